/*
 * Builds and runs the dialog that asks about unsaved device changes. Its label is rebuilt from the
 * count and the device name each time it paints. Review only hides it, while Discard hides it and
 * tells the owner to drop every change. When the modal run ends with the quit code, it posts a
 * quit request. Both buttons set the count to zero, so a later paint keeps the last label instead
 * of blanking it.
 */
#include "configuration/VelBox.h"

#include "dialogs/FixedClientSize.h"
#include "dialogs/Images.h"
#include "configuration/UnsavedChangesOwner.h"
#include "core/model/IconNames.h"
#include "core/model/VelEvent.h"

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/stattext.h>

namespace
{
constexpr int WrapWidth = 300;
constexpr int WarningPointSize = 8;
const wxSize ButtonSize(120, 25);
} // namespace

wxBEGIN_EVENT_TABLE(VelBox, wxDialog)
    EVT_BUTTON(ReviewId, VelBox::OnReview)
    EVT_BUTTON(DiscardId, VelBox::OnDiscard)
    EVT_PAINT(VelBox::OnPaint)
wxEND_EVENT_TABLE()

VelBox::VelBox(wxWindow* parent, UnsavedChangesOwner* owner, wxWindowID id, const wxString& title, int count,
               const wxString& deviceName)
    : wxDialog(parent, id, title, wxDefaultPosition, wxDefaultSize, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX,
               "dialog"),
      m_count(count),
      m_deviceName(deviceName),
      m_icon(Images::Load(IconNames::ApplicationIcon)),
      m_owner(owner)
{
    // Every child sits at a fixed pixel position inside this 400×160 client area, with the text to
    // the right of the icon drawn at (10,10).
    FixedClientSize::Apply(*this, wxSize(400, 160));
    // Starts empty, and OnPaint fills it through UpdateMessage.
    m_messageText = new wxStaticText(this, wxID_ANY, wxString(), wxPoint(80, 15));
    auto warning = new wxStaticText(this, wxID_ANY, _("If you don’t save, your changes will be lost."),
                                    wxPoint(80, 70));
    warning->SetFont(wxFont(WarningPointSize, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
    warning->Wrap(WrapWidth);
    m_discardButton = new wxButton(this, DiscardId, _("Discard Changes"), wxPoint(145, 130), ButtonSize);
    m_reviewButton = new wxButton(this, ReviewId, _("Review Changes…"), wxPoint(275, 130), ButtonSize);
}

void VelBox::RunModal()
{
    // A call made while the dialog is already modal opens no second loop and only checks the code
    // kept from the earlier run.
    if (!IsModal())
        m_returnCode = ShowModal();
    if (m_returnCode == QuitReturnCode)
        VelEvent::QuitRequest().Post();
}

wxString VelBox::Message() const
{
    const wxString question = _("Do you want to review these changes before closing?");
    // For example, a count of 1 with the name X gives "X has unsaved modifications." plus the
    // question, and 3 gives "3 Stordecks have…". Zero or a negative count gives empty text, which
    // UpdateMessage ignores.
    if (m_count == 1)
        return wxString::Format(_("%s has unsaved modifications."), m_deviceName) + " " + question;
    if (m_count > 1)
        return wxString::Format(_("%d Stordecks have unsaved modifications."), m_count) + " " + question;
    return wxString();
}

// Changing a label repaints the dialog, so the text is touched only when
// the message changed.
void VelBox::UpdateMessage()
{
    const wxString message = Message();
    if (message.empty() || message == m_shownMessage)
        return;
    m_shownMessage = message;
    m_messageText->SetLabel(message);
    m_messageText->Wrap(WrapWidth);
}

void VelBox::OnReview(wxCommandEvent&)
{
    Hide();
    // A zero count makes Message empty, so later paints leave the current label alone.
    m_count = 0;
}

void VelBox::OnDiscard(wxCommandEvent&)
{
    Hide();
    m_owner->DiscardAllChanges();
    m_count = 0;
}

void VelBox::OnPaint(wxPaintEvent&)
{
    // The label is refreshed first, so a count or name changed since the last paint appears in
    // this one.
    UpdateMessage();
    wxPaintDC dc(this);
    if (m_icon.IsOk())
        dc.DrawBitmap(m_icon.GetBitmapFor(this), 10, 10, true);
}
