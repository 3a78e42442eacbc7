/*
 * Derives every installed location from the path of an executable, with plain string edits and no
 * file-system access. Each wrapper fetches the running executable's path again at every call.
 */
#include "core/base/InstallPaths.h"

#include <wx/stdpaths.h>

namespace
{
wxString DropLastComponent(const wxString& path)
{
    return path.BeforeLast('/');
}

wxString RunningExecutable()
{
    return wxStandardPaths::Get().GetExecutablePath();
}
} // namespace

// "/usr/libexec/vantrel/Vantrel" gives "/usr", because its folder ends with ProgramFolder.
// "/usr/bin/tool" gives "/usr" by dropping one more component. A path without any "/" gives an
// empty prefix.
wxString InstallPaths::PrefixFor(const wxString& executable)
{
    const wxString folder = DropLastComponent(executable);
    if (folder.EndsWith(ProgramFolder))
        return folder.Left(folder.length() - wxStrlen(ProgramFolder));
    return DropLastComponent(folder);
}

wxString InstallPaths::IconsFolderFor(const wxString& executable)
{
    return PrefixFor(executable) + "/share/icons/vantrel/icons/";
}

wxString InstallPaths::CatalogFolderFor(const wxString& executable)
{
    // The icons folder without its trailing "/" and its last folder name.
    const wxString icons = IconsFolderFor(executable);
    // "/p/share/icons/vantrel/icons/" loses "" and then "icons", giving
    // "/p/share/icons/vantrel/internat/".
    return DropLastComponent(DropLastComponent(icons)) + "/internat/";
}

wxString InstallPaths::StatusIconsFolderFor(const wxString& executable)
{
    return PrefixFor(executable) + "/share/icons/vantrel/status/";
}

wxString InstallPaths::Prefix()
{
    return PrefixFor(RunningExecutable());
}

wxString InstallPaths::IconsFolder()
{
    return IconsFolderFor(RunningExecutable());
}

wxString InstallPaths::CatalogFolder()
{
    return CatalogFolderFor(RunningExecutable());
}

wxString InstallPaths::StatusIconsFolder()
{
    return StatusIconsFolderFor(RunningExecutable());
}

wxString InstallPaths::Launcher()
{
    return Prefix() + "/bin/Vantrel";
}

wxString InstallPaths::PrivateProgram(const wxString& name)
{
    return Prefix() + ProgramFolder + "/" + name;
}

wxString InstallPaths::AutostartEntry()
{
    return Prefix() + "/share/vantrel/autostart/vantrel-gnome-autostart.desktop";
}
