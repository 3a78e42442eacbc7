#include "core/volumes/MountLink.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <memory>

namespace
{
bool MakeParents(const std::string& folder)
{
    const size_t last = folder.rfind('/');
    if (last == 0 || last == std::string::npos)
        return true;
    for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1))
    {
        const std::string part = folder.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (slash == last)
            break;
    }
    struct stat info;
    return ::stat(folder.substr(0, last).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string LinkTarget(const std::string& path)
{
    char buffer[PATH_MAX];
    const ssize_t length = ::readlink(path.c_str(), buffer, sizeof buffer);
    return length > 0 && static_cast<size_t>(length) < sizeof buffer ? std::string(buffer, length) : std::string();
}

bool IsEmptyFolder(const std::string& path)
{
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
    {
        // A link of ours from an earlier mount (its target perhaps gone with
        // that mount) gives way; a link elsewhere is the user's.
        const bool ours = LiveTarget(folder).empty() || (!target.empty() && LinkTarget(folder) == target);
        return ours ? Outcome::Ready : Outcome::Occupied;
    }
    return S_ISDIR(info.st_mode) && IsEmptyFolder(folder) ? Outcome::Ready : Outcome::Occupied;
}

MountLink::Outcome MountLink::Place(const std::string& folder, const std::string& target)
{
    const Outcome allowed = Check(folder, target);
    if (allowed != Outcome::Ready)
        return allowed;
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
    if (::symlink(target.c_str(), folder.c_str()) != 0)
        return errno == EEXIST ? Outcome::Occupied : Outcome::Failed;
    return Outcome::Ready;
}

void MountLink::Remove(const std::string& folder)
{
    struct stat info;
    if (::lstat(folder.c_str(), &info) == 0 && S_ISLNK(info.st_mode))
        ::unlink(folder.c_str());
}

std::string MountLink::LiveTarget(const std::string& folder)
{
    struct stat info;
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
        return {};
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return {};
    return LinkTarget(folder);
}
