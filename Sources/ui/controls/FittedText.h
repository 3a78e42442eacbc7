#pragma once

#include <wx/gdicmn.h>

#include <vector>

class wxButton;
class wxControl;
class wxStaticText;
class wxWindow;

// Texts of the windows laid out at fixed places in a client area of a fixed
// size. They are drawn in the desktop's fonts, which may be larger than the
// ones the places were chosen for (GNOME's are): a text then takes more
// lines within the room it has, a button grows to its label, and the
// window keeps its size with nothing cut.
class FittedText
{
public:
    // Wraps `text` to `width` and sizes it to its lines. GTK's own size for
    // a wrapped label counts its lines unwrapped, and a label keeps the size
    // it had before its font changed.
    static void Wrap(wxStaticText& text, int width);
    // Breaks the label of `control` (a check box, a button) into lines when
    // the control would be wider than `width`, and sizes the control to its
    // label; a screen reader still reads the label as one line. True when
    // the label was broken.
    static bool FitLabel(wxControl& control, int width);
    // Places `buttons` in a row from right to left, the first ending at
    // `right`, `gap` apart, their bottoms at `bottom`, each at least `least`
    // large and as wide as its label asks. When they would reach left of
    // `left`, they share the room between, their labels on more lines.
    static void PlaceRow(const std::vector<wxButton*>& buttons, int left, int right, int bottom, const wxSize& least,
                         int gap);

private:
    static wxString Broken(wxWindow& window, const wxString& text, int width);
};
