#pragma once

#include <wx/string.h>

// How volumes are mounted, from the settings entry "MountMethod":
// "gio" in user space through GIO and gvfs (no administrator needed),
// "cifs" through the smbmount/smbumount tools (kernel mounts), or "auto"
// (the default, and what any other text means), which takes GIO where it
// can mount SMB.
class MountMethod
{
public:
    enum Kind
    {
        Auto,
        Gio,
        Cifs,
    };

    static Kind Parse(const wxString& entry);
    // The method used for a setting: Gio or Cifs. `gioCanMount`: GIO offers
    // the "smb" scheme and the gvfs daemon is on the session bus or can be
    // started there.
    static Kind Resolve(Kind setting, bool gioCanMount);
    // The line said once on standard error.
    static const char* Announcement(Kind used);
};
