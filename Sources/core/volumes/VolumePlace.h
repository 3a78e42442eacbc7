#pragma once

#include <wx/string.h>

// Where a volume is: its SMB address on the network and the folder it is
// mounted on here. Both the kernel method and GIO mount it there.
class VolumePlace
{
public:
    // "//IP/SHARE", the volume's SMB address.
    static wxString SmbAddress(const wxString& ip, const wxString& share);
    // "$HOME/kelvo_mount/<device>/<share>". Names come from the network, so
    // each is kept to one path component: "/" and NUL are escaped, as are
    // names that are "." or "..".
    static wxString MountFolder(const wxString& device, const wxString& share);
};
