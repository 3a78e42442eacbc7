#include <wx/menu.h>
#include <wx/string.h>
