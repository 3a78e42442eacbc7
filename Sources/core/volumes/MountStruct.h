#pragma once

#include "core/model/AccountChoice.h"

#include <wx/string.h>

// What a mount asks for: one volume of one device, with the account to use.
// Also the arguments of opening a volume over FTP (no account, OpenAfter
// false) and the payload of the tray menu's volume items.
class MountStruct
{
public:
    wxString User;     // empty or GuestAccount: the guest account
    wxString Password;
    wxString Share;
    wxString Device;
    wxString Ip;
    wxString Mac; // the device's: two devices may share a name
    bool OpenAfter = false; // open the volume in the file manager once mounted

    // The guest account is no user of the server's: it mounts anonymously,
    // with no user name and no password.
    bool IsGuest() const { return User.empty() || User == GuestAccount; }
};
