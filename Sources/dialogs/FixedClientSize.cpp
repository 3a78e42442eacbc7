/*
 * Pins a window's client area by setting its minimum, maximum and current client size to one
 * value.
 */
#include "dialogs/FixedClientSize.h"

#include <wx/toplevel.h>

void FixedClientSize::Apply(wxTopLevelWindow& window, const wxSize& size)
{
    window.SetMinClientSize(size);
    window.SetMaxClientSize(size);
    window.SetClientSize(size);
}
