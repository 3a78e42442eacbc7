/*
 * Builds a fixed-size notice at fixed positions and shows it without blocking. The icon is painted
 * by hand at the top left. Both the OK button and the close box end in Destroy.
 */
#include "ui/controls/VelMessage.h"

#include "ui/controls/FixedClientSize.h"
#include "ui/controls/Images.h"
#include "core/model/IconNames.h"

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/stattext.h>

namespace
{
constexpr int OkId = 0;
}

wxBEGIN_EVENT_TABLE(VelMessage, wxDialog)
    EVT_PAINT(VelMessage::OnPaint)
    EVT_BUTTON(OkId, VelMessage::OnOk)
    EVT_CLOSE(VelMessage::OnClose)
wxEND_EVENT_TABLE()

VelMessage::VelMessage(wxWindow* parent, const wxString& text)
    : wxDialog(parent, wxID_ANY, "Velmora", wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX, "dialog"),
      m_icon(Images::Load(IconNames::ApplicationIcon))
{
    FixedClientSize::Apply(*this, wxSize(400, 150));
    auto message = new wxStaticText(this, wxID_ANY, text, wxPoint(75, 30), wxSize(315, 100));
    // Wrapped at 300 inside a label 315 wide, so the lines break before the label's edge.
    message->Wrap(300);
    new wxButton(this, OkId, _("OK"), wxPoint(290, 115), wxSize(100, 25));
    Show();
}

void VelMessage::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    if (m_icon.IsOk())
        dc.DrawBitmap(m_icon.GetBitmapFor(this), 10, 10, true);
}

void VelMessage::OnOk(wxCommandEvent&)
{
    // Close(true) sends the close event, which OnClose turns into Destroy.
    Close(true);
}

// A closed notice is never shown again, so it is destroyed rather than kept
// hidden for the rest of the run.
void VelMessage::OnClose(wxCloseEvent&)
{
    Destroy();
}
