#pragma once

#include "core/listing/VelShareListing.h"

// Current models: a guest asks for the share list directly; a registered
// user proves the password with a challenge login first and asks under the
// session cookie the device then issues.
class VelShareListingLinux1 : public VelShareListing
{
public:
    using VelShareListing::VelShareListing;

    Result List() override;
};
