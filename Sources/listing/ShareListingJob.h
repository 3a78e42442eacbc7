#pragma once

#include <wx/string.h>

class VelEvent;

// One request for a device's share list, run on a detached thread of its
// own. It reports exactly one ShareListReceived event (id = result code,
// Text = MAC, Shares = the shares the document lists), and never touches a
// record or a window: it works on copies of the strings it is given. The
// document is read on the job's thread; one that cannot be read is a
// failed request, never an empty list.
class ShareListingJob
{
public:
    // Starts nothing while a listing of the same device runs: that one's
    // result answers this request too.
    static void Start(const wxString& mac, const wxString& ip, const wxString& user, const wxString& password,
                      int variant);

    // The event that reports `code` for the device `mac`; for a listed
    // `document`, the shares read from it (or the request's failure code
    // when it cannot be read).
    static VelEvent ResultEvent(const wxString& mac, int code, const wxString& document);
};
