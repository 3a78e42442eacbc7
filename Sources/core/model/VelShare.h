#pragma once

#include <wx/string.h>

// VelShare::MountState.
enum ShareMountState
{
    ShareNotMounted = 0,
    ShareMounting = 1,    // a mount job runs; its outcome replaces this
    ShareMounted = 2,
    ShareMountFailed = 3, // the last mount failed
    // Mounted, but its device or its path does not answer; it is mounted
    // again at its folder when the device is back, unless the user
    // unmounts it meanwhile.
    ShareUnavailable = 4,
};

// One shared volume of a device, as the device's share list describes it.
class VelShare
{
public:
    wxString ShareName;
    wxString Status;     // "enabled" for a usable share
    wxString External;
    wxString Http;       // "yes" when published over HTTP
    wxString Netatalk;   // ... over AFP
    wxString Proftpd;    // ... over FTP
    wxString Samba;      // ... over SMB
    wxString Protocol;   // the user's choice: "samba", "http", "ftp" or "afp"
    bool AutoMount = false;
    ShareMountState MountState = ShareNotMounted;
};
