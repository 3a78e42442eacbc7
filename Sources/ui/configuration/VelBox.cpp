/*
 * Asks, when the configuration window closes with unapplied network edits, whether to review them
 * or discard them all. The owner sets the count and device name before running it, and every paint
 * rebuilds the message from them, rewraps it and places the warning below it. Review only hides
 * the dialog; Discard also has the owner drop every edit. Both zero the count. RunModal passes a
 * quit return code on as a quit request.
 */
#include "ui/configuration/VelBox.h"

#include "ui/controls/FittedText.h"
#include "ui/controls/FixedClientSize.h"
#include "ui/controls/Images.h"
#include "ui/configuration/UnsavedChangesOwner.h"
#include "core/model/IconNames.h"
#include "core/model/VelEvent.h"

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/stattext.h>

#include <algorithm>

namespace
{
constexpr int WrapWidth = 300;
constexpr int TextLeft = 80;
constexpr int WarningTop = 70;
constexpr int WarningPointSize = 8;
const wxSize ButtonSize(120, 25);
constexpr int ButtonGap = 10;
constexpr int ButtonsLeft = 10;
constexpr int ButtonsRight = 395;
constexpr int ButtonsBottom = 155;

wxString Warning()
{
    // Rebuilt on each call, so the translation follows the current language.
    return _("If you don’t save, your changes will be lost.");
}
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
    FixedClientSize::Apply(*this, wxSize(400, 160));
    m_messageText = new wxStaticText(this, wxID_ANY, wxString(), wxPoint(TextLeft, 15));
    m_warningText = new wxStaticText(this, wxID_ANY, wxString(), wxPoint(TextLeft, WarningTop));
    m_warningText->SetFont(wxFont(WarningPointSize, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
    m_discardButton = new wxButton(this, DiscardId, _("Discard Changes"), wxDefaultPosition, ButtonSize);
    m_reviewButton = new wxButton(this, ReviewId, _("Review Changes…"), wxDefaultPosition, ButtonSize);
    FittedText::PlaceRow({m_reviewButton, m_discardButton}, ButtonsLeft, ButtonsRight, ButtonsBottom, ButtonSize,
                         ButtonGap);
    PlaceWarning();
}

void VelBox::RunModal()
{
    // A call while the dialog is already modal shows nothing new and rechecks the last run's code.
    if (!IsModal())
        m_returnCode = ShowModal();
    if (m_returnCode == QuitReturnCode)
        VelEvent::QuitRequest().Post();
}

wxString VelBox::Message() const
{
    const wxString question = _("Do you want to review these changes before closing?");
    // For example, a count of 1 gives the device name followed by the question, and 3 gives "3
    // Stordecks have…" followed by the question.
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
    // An empty message (count 0 after Review or Discard) leaves the last text in place while the
    // dialog hides.
    if (message.empty() || message == m_shownMessage)
        return;
    m_shownMessage = message;
    m_messageText->SetLabel(message);
    FittedText::Wrap(*m_messageText, WrapWidth);
    PlaceWarning();
}

// Below the message, which takes more lines in a larger font. Should the
// two then reach the buttons, the warning takes the whole width, under the
// icon too, and so fewer lines.
void VelBox::PlaceWarning()
{
    // For example, a message ending at y 90 puts the warning at 91; a short message leaves it at
    // 70.
    const int top = std::max(WarningTop, m_messageText->GetRect().GetBottom() + 1);
    // Read from the buttons' actual positions, wherever PlaceRow put them.
    const int buttonsTop = std::min(m_discardButton->GetPosition().y, m_reviewButton->GetPosition().y);
    int left = TextLeft;
    m_warningText->SetLabel(Warning());
    FittedText::Wrap(*m_warningText, WrapWidth);
    if (top + m_warningText->GetSize().GetHeight() > buttonsTop)
    {
        left = ButtonsLeft;
        // Set again so the second wrap starts from the plain sentence.
        m_warningText->SetLabel(Warning());
        FittedText::Wrap(*m_warningText, ButtonsRight - ButtonsLeft);
    }
    m_warningText->Move(left, top);
}

void VelBox::OnReview(wxCommandEvent&)
{
    Hide();
    m_count = 0;
}

void VelBox::OnDiscard(wxCommandEvent&)
{
    Hide();
    // The owner must still exist here, since the dialog holds it only as a raw pointer.
    m_owner->DiscardAllChanges();
    m_count = 0;
}

void VelBox::OnPaint(wxPaintEvent&)
{
    // Done before the paint context is made, so a label change is in place before drawing.
    UpdateMessage();
    wxPaintDC dc(this);
    if (m_icon.IsOk())
        dc.DrawBitmap(m_icon.GetBitmapFor(this), 10, 10, true);
}
