#include "core/listing/VelShareListing.h"
#include "core/listing/VelShareListingLinux1.h"
