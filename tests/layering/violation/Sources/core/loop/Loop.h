#include "core/model/Record.h"
