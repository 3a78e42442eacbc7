#pragma once

#include <string>
#include <vector>

#include "core/base/ToolRunner.h"

struct SystemPlaces;

// The desktop file managers the program knows, found at fixed paths:
// KDE's konqueror and GNOME's nautilus. Where neither is installed (Plasma
// ships Dolphin, XFCE Thunar, MATE Caja, Cinnamon Nemo), the desktop's
// default handler for folders and locations opens them: `gio open`.
class FileManagers
{
public:
    // The programs at the places given (SystemPlaces::fileManagers and
    // defaultHandler).
    explicit FileManagers(const SystemPlaces& places);

    // The paths of those present, in their order.
    std::vector<std::string> Present() const;

    // `gio open LOCATION`: the location as one argument, no shell.
    ToolRunner::Command DefaultHandler(const std::string& location) const;

    // Opens `folder` (a path or a location) in the first file manager
    // present, or with the default handler, without waiting for it.
    void OpenFolder(const std::string& folder) const;

private:
    std::vector<std::string> m_paths;
    std::string m_defaultHandler;
};
