#include "tray/Icon.h"
#include "dialogs/Box.h"
