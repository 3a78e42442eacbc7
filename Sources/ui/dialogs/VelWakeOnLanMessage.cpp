/*
 * Shows the outcome of a wake-up as a bold headline and a wrapped detail beside the application
 * icon, above an OK button. ShowResult fills both texts and runs the dialog modally, unless a run
 * is already going, in which case only the texts change. ShowProgress later replaces only the
 * detail and shows the dialog again without a modal run. OK, Enter, Escape and the close box all
 * go through Dismiss, which ends a modal run and hides. A run that returns QuitReturnCode posts a
 * quit request.
 */
#include "ui/dialogs/VelWakeOnLanMessage.h"

#include "ui/controls/FixedClientSize.h"
#include "ui/controls/Images.h"
#include "core/model/IconNames.h"
#include "core/model/VelEvent.h"

#include <wx/button.h>
#include <wx/panel.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include <algorithm>

namespace
{
constexpr int Height = 175;
constexpr int MinimumButtonWidth = 80;
} // namespace

wxBEGIN_EVENT_TABLE(VelWakeOnLanMessage, wxDialog)
    EVT_CLOSE(VelWakeOnLanMessage::OnClose)
    EVT_BUTTON(wxID_OK, VelWakeOnLanMessage::OnOk)
    EVT_CHAR_HOOK(VelWakeOnLanMessage::OnCharHook)
wxEND_EVENT_TABLE()

VelWakeOnLanMessage::VelWakeOnLanMessage(wxWindow* parent, int width)
    : wxDialog(parent, wxID_ANY, wxEmptyString, wxPoint(200, 200), wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX, "dialog"),
      m_width(width)
{
    FixedClientSize::Apply(*this, wxSize(width + 10, Height));
    auto panel = new wxPanel(this, wxID_ANY, wxPoint(0, 0), wxSize(width + 10, Height));
    panel->SetFont(wxFont(10, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
    m_detail = new wxStaticText(panel, wxID_ANY, wxEmptyString, wxPoint(80, 65));
    m_headline = new wxStaticText(panel, wxID_ANY, wxEmptyString, wxPoint(80, 10));
    m_headline->SetFont(wxFont(10, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD));
    // An empty label on wxID_OK gets the toolkit's stock label.
    m_ok = new wxButton(panel, wxID_OK, wxEmptyString);
    // The stock label's best width, but at least 80.
    const int buttonWidth = std::max(m_ok->GetBestSize().GetWidth(), MinimumButtonWidth);
    // Right-aligned 10 px inside the given width: with 320 and an 80 px button it sits at x 230
    // and ends at 310.
    m_ok->SetSize(width - buttonWidth - 10, 105, buttonWidth, 25);
    m_ok->SetDefault();
    new wxStaticBitmap(panel, wxID_ANY, Images::Load(IconNames::ApplicationIcon), wxPoint(10, 10));
}

// GTK3 wraps a label again at the width it was given, and cuts it to the
// height it had: the text gets the wrapping width and the height its lines
// need at that width.
void VelWakeOnLanMessage::ShowWrapped(wxStaticText* text, const wxString& label) const
{
    // The text starts at x 80 and ends at m_width - 20, so a width of 320 gives 220 px of text.
    const int width = m_width - 100;
    text->SetLabel(label);
    text->Wrap(width);
    text->SetSize(width, text->GetBestHeight(width));
}

void VelWakeOnLanMessage::ShowProgress(const wxString& detail)
{
    ShowWrapped(m_detail, detail);
    // A dialog already on screen only gets the new detail; it is not raised again.
    if (IsShown())
        return;
    Show();
    Raise();
}

wxString VelWakeOnLanMessage::Headline() const
{
    return m_headline->GetLabel();
}

wxString VelWakeOnLanMessage::Detail() const
{
    return m_detail->GetLabel();
}

void VelWakeOnLanMessage::ShowResult(const wxString& headline, const wxString& detail)
{
    CentreOnParent();
    ShowWrapped(m_headline, headline);
    ShowWrapped(m_detail, detail);
    m_ok->SetFocus();
    m_ok->SetDefault();
    // A modal run shows the dialog itself; one already running just takes
    // the new texts.
    if (IsModal())
        return;
    // ShowModal blocks until Dismiss or an EndModal from elsewhere ends it; the code is kept for
    // LastReturnCode.
    m_returnCode = ShowModal();
    if (m_returnCode == QuitReturnCode)
        VelEvent::QuitRequest().Post();
}

void VelWakeOnLanMessage::Dismiss()
{
    // A dialog shown by ShowProgress has no modal loop to end, so Hide still runs in that case.
    if (IsModal())
        EndModal(0);
    Hide();
}

void VelWakeOnLanMessage::OnClose(wxCloseEvent&)
{
    Dismiss();
}

void VelWakeOnLanMessage::OnOk(wxCommandEvent&)
{
    Dismiss();
}

void VelWakeOnLanMessage::OnCharHook(wxKeyEvent& event)
{
    switch (event.GetKeyCode())
    {
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
    case WXK_ESCAPE: Dismiss(); break;
    default: event.Skip();
    }
}
