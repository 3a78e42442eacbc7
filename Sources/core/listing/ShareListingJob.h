#pragma once

#include "core/listing/ListingRequest.h"

class VelEvent;

// One request for a device's share list, run on a detached thread of its
// own. It reports exactly one ShareListReceived event, and never touches a
// record or a window: it works on a copy of the request it is given. The
// document is read on the job's thread; one that cannot be read is a
// failed request, never an empty list.
class ShareListingJob
{
public:
    // Nothing happens for a variant that has no share list, nor while a
    // listing of the same device runs: that one's result answers this
    // request too.
    static void Start(const ListingRequest& request);

    // The event that reports `code` for the device `mac`; for a listed
    // `document`, the shares read from it (or the request's failure code
    // when it cannot be read) and the crypt method of the login that got
    // it.
    static VelEvent ResultEvent(const wxString& mac, int code, const wxString& document,
                                const wxString& cryptMethod = wxString());
};
