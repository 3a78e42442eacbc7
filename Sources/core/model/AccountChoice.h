#pragma once

#include <wx/string.h>

// The guest account's user name, as it is stored and as the devices know
// it; the interface shows it translated, but it is never stored so.
constexpr const char* GuestAccount = "Guest";

// The account chosen for a device in the login dialog, as its OK hands it
// on (copied, like every text an event carries).
struct AccountChoice
{
    wxString UserName; // GuestAccount for the guest account
    wxString Password; // the password typed; empty for the guest account
    bool Guest = false;
    bool Remember = false;
};
