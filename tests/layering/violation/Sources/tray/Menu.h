#pragma once

#include "tray/Icon.h"
