#pragma once

#include <wx/string.h>

// Where the program's installed data lives, derived from the running
// executable: <prefix>/libexec/vantrel/Vantrel (the program, which the
// launcher <prefix>/bin/Vantrel runs) reads <prefix>/share/icons/vantrel/...
// The build tree has the same layout, so a program run from it finds its
// data the same way.
class InstallPaths
{
public:
    // The program's own folder under the prefix.
    static constexpr const char* ProgramFolder = "/libexec/vantrel";

    // "<prefix>" for the program "<prefix>/libexec/vantrel/Vantrel", or for
    // an executable "<prefix>/bin/<name>".
    static wxString PrefixFor(const wxString& executable);
    // "<prefix>/share/icons/vantrel/icons/", with the trailing "/".
    static wxString IconsFolderFor(const wxString& executable);
    // "<prefix>/share/icons/vantrel/internat/", with the trailing "/".
    static wxString CatalogFolderFor(const wxString& executable);
    // "<prefix>/share/icons/vantrel/status/", with the trailing "/": the
    // tray icon's SVG sources, for status notifier hosts.
    static wxString StatusIconsFolderFor(const wxString& executable);

    // The same for the running program; computed afresh at every call.
    static wxString Prefix();
    static wxString IconsFolder();
    static wxString CatalogFolder();
    static wxString StatusIconsFolder();
    static wxString AutostartEntry();
    // The command users run, which a login start or a link should name.
    static wxString Launcher();
    // A program of the program's own beside it, out of PATH:
    // "<prefix>/libexec/vantrel/<name>".
    static wxString PrivateProgram(const wxString& name);
};
