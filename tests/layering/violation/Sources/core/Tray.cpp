// A core source that reaches for the display: check-layers must refuse it.
#include "tray/VelTaskbar.h"

#include <wx/menu.h>
#include <wx/string.h>
