// Fine: only wxBase.
#include <wx/string.h>
