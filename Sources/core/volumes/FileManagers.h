#pragma once

#include <string>
#include <vector>

// The desktop file managers the program knows, found at fixed paths:
// KDE's konqueror and GNOME's nautilus.
class FileManagers
{
public:
    // The paths of those present, konqueror first.
    static std::vector<std::string> Present();

    // Opens `folder` in the first file manager present without waiting for
    // it; nothing happens when neither is present.
    static void OpenFolder(const std::string& folder);

    // Where the two programs are looked for; tests point them at programs of
    // their own. Empty texts restore "/usr/bin/konqueror" and
    // "/usr/bin/nautilus".
    static void SetPathsForTests(const std::string& konqueror, const std::string& nautilus);
};
