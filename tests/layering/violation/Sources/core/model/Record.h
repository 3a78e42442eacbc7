#include "core/base/Text.h"
#include "core/loop/Loop.h"
