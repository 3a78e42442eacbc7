#pragma once

#include "listing/VelShareListing.h"
