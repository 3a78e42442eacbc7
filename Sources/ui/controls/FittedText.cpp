/*
 * Keeps labels within fixed places when fonts grow. Wrap sizes a static text to its wrapped lines,
 * and FitLabel breaks a control's label through Broken, which runs wxTextWrapper into a LineJoiner
 * that rebuilds the label with newline characters. PlaceRow lays buttons out from the right and
 * asks FitLabel to break labels only when the row would not fit.
 */
#include "ui/controls/FittedText.h"

#include "ui/accessibility/Accessible.h"

#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/textwrapper.h>

#include <algorithm>

namespace
{
// The lines of a text broken at its spaces, joined again.
class LineJoiner : public wxTextWrapper
{
public:
    wxString text;

protected:
    void OnOutputLine(const wxString& line) override { text += line; }
    // wxTextWrapper calls this between output lines, so the result has no trailing newline.
    void OnNewLine() override { text += '\n'; }
};
} // namespace

void FittedText::Wrap(wxStaticText& text, int width)
{
    text.Wrap(width);
    const wxSize best = text.GetBestSize();
    // Capped at `width`, since a word that cannot be broken leaves the best width wider.
    text.SetSize(std::min(best.GetWidth(), width), best.GetHeight());
}

// What the control draws around its label (a check box's mark, a button's
// padding) stays; only the label's own width is left to break it to.
bool FittedText::FitLabel(wxControl& control, int width)
{
    const wxString label = control.GetLabel();
    // For a check box 120 wide with 100 of label, around is 20; a width of 80 then breaks the
    // label to 60.
    const int around = control.GetBestSize().GetWidth() - control.GetTextExtent(label).GetWidth();
    const bool broken = control.GetBestSize().GetWidth() > width;
    if (broken)
    {
        control.SetLabel(Broken(control, label, width - around));
        // A screen reader keeps the unbroken label as the control's name.
        Accessible::SetName(&control, label);
    }
    control.SetSize(control.GetBestSize());
    return broken;
}

void FittedText::PlaceRow(const std::vector<wxButton*>& buttons, int left, int right, int bottom,
                          const wxSize& least, int gap)
{
    const int count = static_cast<int>(buttons.size());
    int wanted = gap * (count - 1);
    for (const wxButton* button : buttons)
        wanted += std::max(least.GetWidth(), button->GetBestSize().GetWidth());
    const bool share = wanted > right - left;
    // The room each button gets when sharing: from 0 to 300 with a gap of 10, three buttons get
    // (300 - 20) / 3 = 93.
    const int shared = count > 0 ? (right - left - gap * (count - 1)) / count : 0;
    int x = right;
    for (wxButton* button : buttons)
    {
        // FitLabel runs only when sharing; otherwise the label is left as it is.
        const bool broken = share && FitLabel(*button, shared);
        const wxSize best = button->GetBestSize();
        // Only a broken button grows taller than `least`.
        const wxSize size(std::max(least.GetWidth(), best.GetWidth()),
                          broken ? std::max(least.GetHeight(), best.GetHeight()) : least.GetHeight());
        // The first button in the vector ends at `right`; each later one lies further left.
        x -= size.GetWidth();
        button->SetSize(x, bottom - size.GetHeight(), size.GetWidth(), size.GetHeight());
        x -= gap;
    }
}

wxString FittedText::Broken(wxWindow& window, const wxString& text, int width)
{
    LineJoiner lines;
    lines.Wrap(&window, text, width);
    return lines.text;
}
