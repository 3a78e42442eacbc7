#include <wx/menu.h>
#include "core/base/Text.h"
#include "Icon.h"
#include "Menu.h"
