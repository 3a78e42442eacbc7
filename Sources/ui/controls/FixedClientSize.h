#pragma once

#include <wx/clntdata.h>
#include <wx/gdicmn.h>

class wxSizeEvent;
class wxTopLevelWindow;

// The size of a window that is laid out at fixed positions: the size of its
// content (its client area), which a window manager frames with its title
// bar and borders, and which stays that size: the window manager is told the
// window cannot be resized, and GTK does not shrink it to what its content
// asks for when it is shown again.
// Where GTK draws the title bar itself (client-side decorations: GNOME Shell
// and other Wayland compositors), the toolkit learns the size of that frame
// only once the window is on the screen, and until then counts it inside
// the size hints: the window keeps the size once the frame is known.
// Kept as the window's client object, so that it goes with the window.
class FixedClientSize : public wxClientData
{
public:
    static void Apply(wxTopLevelWindow& window, const wxSize& size);

private:
    FixedClientSize(wxTopLevelWindow& window, const wxSize& size);
    void Resize();
    void OnSize(wxSizeEvent& event);
    wxSize Decorations() const;

    wxTopLevelWindow& m_window;
    wxSize m_size;
    wxSize m_decorations;
};
