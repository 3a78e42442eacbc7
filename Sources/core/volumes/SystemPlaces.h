#pragma once

#include <chrono>
#include <string>
#include <vector>

// Where work on volumes finds what the system offers: the mount table, the
// kernel method's tools when PATH has none, the file managers known by
// their paths, and the desktop's default handler; and how long a mount may
// take. The defaults are the system's; tests pass places of their own.
struct SystemPlaces
{
    std::string mountTable = "/etc/mtab";
    // smbmount and smbumount; empty: the program's private folder,
    // <prefix>/libexec/vantrel.
    std::string toolsFolder;
    // Each used when present, in this order: KDE's konqueror, GNOME's
    // nautilus.
    std::vector<std::string> fileManagers = {"/usr/bin/konqueror", "/usr/bin/nautilus"};
    // Run with "open" and the location where no file manager is present.
    std::string defaultHandler = "gio";
    // The folder helper, which makes every call on a volume's folder; empty:
    // the program's own, <prefix>/libexec/vantrel/vantrel-folder-helper.
    std::string folderHelper;
    // How long a mount may run before it is given up.
    std::chrono::seconds mountLimit{60};
};
