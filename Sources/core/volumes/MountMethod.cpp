/*
 * Turns the settings text into a mount method and resolves Auto into a concrete method from
 * whether GIO can mount SMB.
 */
#include "core/volumes/MountMethod.h"

MountMethod::Kind MountMethod::Parse(const wxString& entry)
{
    // Surrounding space and case are ignored: " GIO " gives Gio; "auto", "" or any other text
    // gives Auto.
    const wxString text = entry.Strip(wxString::both).Lower();
    if (text == "gio")
        return Gio;
    if (text == "cifs")
        return Cifs;
    return Auto;
}

MountMethod::Kind MountMethod::Resolve(Kind setting, bool gioCanMount)
{
    // An explicit setting is kept even when GIO cannot mount.
    if (setting == Auto)
        return gioCanMount ? Gio : Cifs;
    return setting;
}

const char* MountMethod::Announcement(Kind used)
{
    return used == Gio ? "Volumes are mounted in user space through GIO (gvfs).\n"
                       : "Volumes are mounted with smbmount and smbumount (mount.cifs).\n";
}
