#pragma once

#include "core/listing/VelShareListing.h"
