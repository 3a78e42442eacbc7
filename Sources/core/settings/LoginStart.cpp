/*
 * Turns the login start on and off with direct file-system calls. Enable links the program into
 * KDE's autostart folder and copies the desktop entry into ~/.config/autostart, creating that
 * folder and its parent first. Disable removes both, then any folders left empty. Each step
 * ignores its own failure, so a failed step does not stop the next one.
 */
#include "core/settings/LoginStart.h"

#include <wx/filename.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace
{
const char* const EntryName = "vantrel-gnome-autostart.desktop";

std::string AutostartFolder(const std::string& home)
{
    return home + "/.config/autostart";
}

// An existing folder makes mkdir fail, and that failure is ignored like the rest.
void MakeFolder(const std::string& folder)
{
    ::mkdir(folder.c_str(), 0755);
}

// Copies `source` over `target` (replacing it whole, never half-written).
void CopyFile(const std::string& source, const std::string& target)
{
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return;
    // Written beside the target and renamed over it, so the target is either the old file or a
    // complete copy.
    const std::string temporary = target + ".new";
    const int out = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool copied = out >= 0;
    char buffer[4096];
    // A read that returns 0 ends the copy; a read error or a short write stops it and leaves
    // `copied` false.
    for (ssize_t length; copied && (length = ::read(in, buffer, sizeof buffer)) != 0;)
        copied = length > 0 && ::write(out, buffer, static_cast<size_t>(length)) == length;
    ::close(in);
    if (out >= 0)
        copied = ::close(out) == 0 && copied;
    if (!copied || std::rename(temporary.c_str(), target.c_str()) != 0)
        ::unlink(temporary.c_str());
}

// What `rm -Rf` does to one path.
void RemoveWhatever(const std::string& path)
{
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0)
        return;
    // lstat does not follow links, so only a real folder is removed recursively; a link to a
    // folder is unlinked and its target left alone.
    if (S_ISDIR(info.st_mode))
        wxFileName::Rmdir(wxString::FromUTF8(path), wxPATH_RMDIR_RECURSIVE);
    else
        ::unlink(path.c_str());
}
} // namespace

std::string LoginStart::KdeLink(const std::string& home)
{
    return home + "/.kde/Autostart/Vantrel";
}

std::string LoginStart::AutostartEntry(const std::string& home)
{
    return AutostartFolder(home) + "/" + EntryName;
}

void LoginStart::Enable(const std::string& home, const std::string& executable, const std::string& entry)
{
    ::symlink(executable.c_str(), KdeLink(home).c_str());
    // Parent first, because mkdir does not create missing intermediate folders.
    MakeFolder(home + "/.config");
    MakeFolder(AutostartFolder(home));
    CopyFile(entry, AutostartEntry(home));
}

void LoginStart::Disable(const std::string& home)
{
    // The KDE path may hold a link, a file or a folder, and each is removed.
    RemoveWhatever(KdeLink(home));
    ::unlink(AutostartEntry(home).c_str());
    // Like `rmdir -p`, but never above the home folder.
    for (std::string folder = AutostartFolder(home); folder.size() > home.size() && folder.compare(0, home.size(), home) == 0;
         folder = folder.substr(0, folder.rfind('/')))
    {
        // With home "/h": "/h/.config/autostart" is tried first, then "/h/.config", and the loop
        // stops at the first folder that cannot be removed (one not empty, for instance). "/h"
        // itself fails the size check and is never tried.
        if (::rmdir(folder.c_str()) != 0)
            break;
    }
}
