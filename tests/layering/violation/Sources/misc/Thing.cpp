#include "core/base/Text.h"
