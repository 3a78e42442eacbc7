#pragma once

#include <wx/string.h>

// One request for a device's share list, run on a detached thread of its
// own. It reports exactly one ShareListReceived event (id = result code,
// Text = MAC, Detail = the document on success), and never touches a record
// or a window: it works on copies of the strings it is given.
class ShareListingJob
{
public:
    static void Start(const wxString& mac, const wxString& ip, const wxString& user, const wxString& password,
                      int variant);
};
