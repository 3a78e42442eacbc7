#include "listing/VelShareListing.h"
#include "listing/VelShareListingLinux1.h"
