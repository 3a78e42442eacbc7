#pragma once

#include "core/listing/VelShareListing.h"

// Models that publish a fixed share folder document. There is no guest
// case: whatever login and password were given go out as Basic credentials
// (only both empty send none).
class VelShareListingWindows1 : public VelShareListing
{
public:
    using VelShareListing::VelShareListing;

    Result List() override;
};
