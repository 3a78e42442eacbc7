#pragma once

#include <wx/string.h>

// One share as a device's share list describes it: the values a listing
// thread reads from the document and posts, deep-copied, to the
// user-interface thread, which turns them into share records.
struct ListedShare
{
    wxString ShareName;
    wxString Status;
    wxString External;
    wxString Http;
    wxString Proftpd;
    wxString Netatalk;
    wxString Samba;
};
