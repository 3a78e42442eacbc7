/*
 * Decides whether a volume's folder may become, or already is, a symbolic link to a user-space
 * mount, and places or removes that link. Check makes the parent folders and classifies what lies
 * at the folder; Place calls Check first, then swaps an empty folder or a link of ours for the new
 * link. Ownership of a link rests on IsOurs, which accepts a target equal to the recorded mount
 * path or one lying inside FuseRoot.
 */
#include "core/volumes/MountLink.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>

namespace
{
bool MakeParents(const std::string& folder)
{
    // With the last "/" at position 0 or absent, the parent is the root or the path is relative,
    // and nothing is made.
    const size_t last = folder.rfind('/');
    if (last == 0 || last == std::string::npos)
        return true;
    // Makes each prefix up to the last "/": for "/h/u/kelvo_mount/dev/share" that is "/h", "/h/u",
    // "/h/u/kelvo_mount" and "/h/u/kelvo_mount/dev", stopping before "share".
    for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1))
    {
        const std::string part = folder.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (slash == last)
            break;
    }
    struct stat info;
    // stat follows links, so a parent that is a link to a folder also passes.
    return ::stat(folder.substr(0, last).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string LinkTarget(const std::string& path)
{
    char buffer[PATH_MAX];
    const ssize_t length = ::readlink(path.c_str(), buffer, sizeof buffer);
    // An error, an empty target, or a target filling the whole buffer (possibly cut short) gives
    // "".
    return length > 0 && static_cast<size_t>(length) < sizeof buffer ? std::string(buffer, length) : std::string();
}

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// An absolute path that no ".." component leads out of `root`.
bool LiesInside(const std::string& path, const std::string& root)
{
    // The "/" after root keeps "/run/gvfsx" from counting as inside "/run/gvfs".
    if (root.empty() || path.compare(0, root.size() + 1, root + "/") != 0)
        return false;
    return path.find("/../") == std::string::npos && (path.size() < 3 || path.compare(path.size() - 3, 3, "/..") != 0);
}

bool IsEmptyFolder(const std::string& path)
{
    // A folder that cannot be opened counts as not empty, so Check reports Occupied.
    std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir(path.c_str()), &::closedir);
    if (!folder)
        return false;
    while (const dirent* entry = ::readdir(folder.get()))
    {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            return false;
    }
    return true;
}
} // namespace

MountLink::Outcome MountLink::Check(const std::string& folder, const std::string& target)
{
    if (!MakeParents(folder))
        return Outcome::Failed;
    struct stat info;
    if (::lstat(folder.c_str(), &info) != 0)
        return errno == ENOENT ? Outcome::Ready : Outcome::Failed;
    if (S_ISLNK(info.st_mode))
        return IsOurs(folder, target) ? Outcome::Ready : Outcome::Occupied;
    // A file, a folder with entries, or any other kind of entry is left to the user.
    return S_ISDIR(info.st_mode) && IsEmptyFolder(folder) ? Outcome::Ready : Outcome::Occupied;
}

MountLink::Outcome MountLink::Place(const std::string& folder, const std::string& target)
{
    const Outcome allowed = Check(folder, target);
    if (allowed != Outcome::Ready)
        return allowed;
    // The link asked for is already there and is kept as it is.
    if (LinkTarget(folder) == target)
        return Outcome::Ready;
    struct stat info;
    if (::lstat(folder.c_str(), &info) == 0)
    {
        // rmdir removes only an empty folder, unlink only a link: whatever
        // arrived there since the check is kept.
        if ((S_ISDIR(info.st_mode) ? ::rmdir(folder.c_str()) : ::unlink(folder.c_str())) != 0)
            return Outcome::Occupied;
    }
    // EEXIST means something appeared at the folder after its removal, and it is left there.
    if (::symlink(target.c_str(), folder.c_str()) != 0)
        return errno == EEXIST ? Outcome::Occupied : Outcome::Failed;
    return Outcome::Ready;
}

void MountLink::Remove(const std::string& folder, const std::string& recorded)
{
    if (IsOurs(folder, recorded))
        ::unlink(folder.c_str());
}

std::string MountLink::LiveTarget(const std::string& folder)
{
    struct stat info;
    // IsOurs without a recorded path accepts only targets under FuseRoot; stat then follows the
    // link to require a folder at its target.
    if (!IsOurs(folder) || ::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return {};
    return LinkTarget(folder);
}

// Where gvfsd-fuse mounts, as GLib names the user's runtime folder: the
// environment is read at each call, not once for the run.
std::string MountLink::FuseRoot()
{
    // Each fallback is taken only when the variable before it is unset or empty.
    std::string runtime = Environment("XDG_RUNTIME_DIR");
    if (runtime.empty())
    {
        runtime = Environment("XDG_CACHE_HOME");
        if (runtime.empty())
            runtime = Environment("HOME") + "/.cache";
    }
    return runtime + "/gvfs";
}

// Whatever else a link leads to (a file, a folder of the user's, a drive
// that is not there now) was made by the user.
bool MountLink::IsOurs(const std::string& folder, const std::string& recorded)
{
    struct stat info;
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
        return false;
    const std::string target = LinkTarget(folder);
    // An unreadable or empty target is never ours, even with an empty `recorded`.
    return !target.empty() && ((!recorded.empty() && target == recorded) || LiesInside(target, FuseRoot()));
}
