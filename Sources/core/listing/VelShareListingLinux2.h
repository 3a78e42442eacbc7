#pragma once

#include "core/listing/VelShareListing.h"

// Older models with a share list CGI: a public list for guests, an
// administrative one behind Basic authentication for registered users.
class VelShareListingLinux2 : public VelShareListing
{
public:
    using VelShareListing::VelShareListing;

    Result List() override;
};
