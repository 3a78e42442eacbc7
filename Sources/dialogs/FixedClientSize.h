#pragma once

#include <wx/gdicmn.h>

class wxTopLevelWindow;

// The size of a window that is laid out at fixed positions: the size of its
// content (its client area), which a window manager frames with its title
// bar and borders, and which stays that size: the window manager is told the
// window cannot be resized, and GTK does not shrink it to what its content
// asks for when it is shown again.
class FixedClientSize
{
public:
    static void Apply(wxTopLevelWindow& window, const wxSize& size);
};
