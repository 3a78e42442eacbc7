#pragma once

#include "ListingRequest.h"

// One request for a device's share list, run on a detached thread of its
// own. It reports exactly one ShareListReceived event, and never touches a
// record or a window: it works on a copy of the request it is given.
class ShareListingJob
{
public:
    // Nothing happens for a variant that has no share list.
    static void Start(const ListingRequest& request);
};
