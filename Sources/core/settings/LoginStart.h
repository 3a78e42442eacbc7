#pragma once

#include <string>

// Starting the program when the user logs in: a link in KDE's autostart
// folder and the installed desktop entry copied into the freedesktop
// autostart folder that GNOME (and most other desktops) read. Done with
// file-system calls, never through a shell, so that no path can change what
// runs. Failures (a missing KDE folder, say) are ignored, as the commands
// they replace ignored theirs.
class LoginStart
{
public:
    // `home`: the user's home folder; `executable`: the running program, which
    // the KDE link points at; `entry`: the installed autostart desktop entry.
    static void Enable(const std::string& home, const std::string& executable, const std::string& entry);

    // Removes the link and the copied entry, then the autostart folder and
    // its parents up to (not including) `home` while they are empty.
    static void Disable(const std::string& home);

    // Where Enable puts its two files.
    static std::string KdeLink(const std::string& home);
    static std::string AutostartEntry(const std::string& home);
};
