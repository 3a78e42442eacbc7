#pragma once

#include <string>
#include <vector>

#include "core/base/ToolRunner.h"

// The desktop file managers the program knows, found at fixed paths:
// KDE's konqueror and GNOME's nautilus. Where neither is installed (Plasma
// ships Dolphin, XFCE Thunar, MATE Caja, Cinnamon Nemo), the desktop's
// default handler for folders and locations opens them: `gio open`.
class FileManagers
{
public:
    // The paths of those present, konqueror first.
    static std::vector<std::string> Present();

    // `gio open LOCATION`: the location as one argument, no shell.
    static ToolRunner::Command DefaultHandler(const std::string& location);

    // Opens `folder` (a path or a location) in the first file manager
    // present, or with the default handler, without waiting for it.
    static void OpenFolder(const std::string& folder);

    // Where the two programs are looked for; tests point them at programs of
    // their own. Empty texts restore "/usr/bin/konqueror" and
    // "/usr/bin/nautilus".
    static void SetPathsForTests(const std::string& konqueror, const std::string& nautilus);
    // The program run as the default handler (with "open" and the
    // location); empty restores "gio".
    static void SetDefaultHandlerForTests(const std::string& program);
};
