/*
 * Shows the current device's volumes as rows in a scrolled panel, or the state of its share list
 * when there are none to show. SetState records a status code, puts its text in the message and
 * lets PartsOf decide which of the message, error picture, connect button and spinner show.
 * ClearRows and AddVolume rebuild the rows, each placed one RowPitch below the last, with one
 * scroll unit per row. The rows call back through ChooseRow, MoveSelection and Retiring, which
 * keep the owner's current volume in step with the selected row. The stripes behind the rows are
 * drawn only once a list has been parsed.
 */
#include "ui/configuration/VelShareOnList.h"

#include "ui/accessibility/Accessible.h"
#include "ui/configuration/RowFocus.h"
#include "ui/configuration/VolumeListOwner.h"
#include "ui/configuration/VelShareItem.h"
#include "core/volumes/VolumeJobs.h"
#include "core/base/NativeText.h"
#include "core/model/AccountChoice.h"
#include "core/model/ShareListCode.h"
#include "core/model/VelDevice.h"
#include "ui/controls/Images.h"
#include "ui/controls/KvProgressIndicator.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

namespace
{
// Room the message and the centred controls leave for the scroll bar.
constexpr int ScrollBarRoom = 38;
constexpr int MessageHeight = 35;
const wxPoint SpinnerPosition(196, 77);
constexpr int ConnectButtonY = 172;
const wxColour StripeColour(237, 243, 254);

// What the panel shows for a status: the message, the error picture, the
// "Connect manually…" button; the spinner turns only while a list is asked
// for, and the stripes show under the rows of a list obtained.
struct StateParts
{
    bool message;
    bool error;
    bool connect;
};

// Any code not listed here, such as a listing under way or a parsed list, shows none of the three
// parts; the spinner is handled apart in ShowStateParts.
StateParts PartsOf(int state)
{
    switch (state)
    {
    case ShareListEmpty: return {true, false, false};
    case ShareListChallengeFailed:
    case ShareListSidFailed:
    case ShareListRequestFailed:
    case ShareListWeakerLogin:
    case ShareListNoAddress: return {true, true, false};
    case ShareListUnavailable: return {true, true, true};
    default: return {false, false, false};
    }
}
} // namespace

wxBEGIN_EVENT_TABLE(VelShareOnList, wxScrolledWindow)
    EVT_BUTTON(VelShareOnList::ConnectManuallyId, VelShareOnList::OnConnectManually)
wxEND_EVENT_TABLE()

VelShareOnList::VelShareOnList(VolumeListOwner& owner, wxWindow* parent, wxWindowID id, const wxPoint& position,
                               const wxSize& size, long style, std::function<void(const wxString&)> webBrowser)
    : wxScrolledWindow(parent, id, position, size, style, "panel"),
      m_state(903),
      m_owner(owner),
      m_openInBrowser(std::move(webBrowser))
{
    const int w = size.GetWidth();
    const int h = size.GetHeight();
    // The message starts at half the panel's height, the error picture sits above it, and its
    // width leaves ScrollBarRoom free.
    m_message = new wxStaticText(this, wxID_ANY, wxString(), wxPoint(10, h / 2), wxSize(w - ScrollBarRoom, MessageHeight),
                                 wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE, "staticText");
    // Scrolling is vertical only, one unit per row, with no rows until AddVolume sets the range.
    SetScrollbars(1, RowPitch, 1, 0, 0, 0);
    SetBackgroundColour(*wxWHITE);

    m_errorPicture = Images::Load("error_32x32.png");
    // A picture that failed to load is still placed as if it were 32 by 32, so the layout below
    // stays the same.
    const wxSize pictureSize = m_errorPicture.IsOk() ? m_errorPicture.GetDefaultSize() : wxSize(32, 32);
    // Centred on (w - 18) / 2 and ending 20 pixels above the middle; for w = 400 and a 32-pixel
    // picture, x = 191 - 16 = 175.
    m_errorIcon = new wxStaticBitmap(
        this, wxID_ANY, m_errorPicture,
        wxPoint((w - 18) / 2 - pictureSize.GetWidth() / 2, h / 2 - pictureSize.GetHeight() - 20), wxDefaultSize, 0,
        "staticBitmap");
    m_spinner = new KvProgressIndicator(this, Images::Load("progress_32x32.png"), SpinnerPosition);
    m_spinner->StopAndHide();
    Accessible::SetName(m_spinner, _("Listing volumes"));
    Accessible::SetName(m_errorIcon, _("Volumes could not be listed"));
    Accessible::MarkAsList(this, _("Volumes"));

    const wxString connectLabel = _("Connect manually…");
    // The button is centred by its label's width in the panel's font, measured before the button
    // exists.
    const int labelWidth = GetTextExtent(connectLabel).GetWidth();
    m_connectButton = new wxButton(this, ConnectManuallyId, connectLabel,
                                   wxPoint((w - 18) / 2 - labelWidth / 2, ConnectButtonY), wxDefaultSize, 0,
                                   wxDefaultValidator, "button");
    // The initial state's parts are applied before the panel first shows.
    ShowStateParts();
    Show();
}

VelShareOnList::~VelShareOnList() = default;

wxString VelShareOnList::StateText(int code, const wxString& account)
{
    switch (code)
    {
    case ShareListEmpty: return _("No shared volume.");
    case ShareListChallengeFailed:
    case ShareListSidFailed:
    case ShareListRequestFailed:
    case ShareListNoAddress:
        // The account as stored: the guest account by its untranslated name.
        if (account.empty() || account == GuestAccount)
            return _("Could not list volumes as guest. Please check authentication.");
        return wxString::Format(_("Could not list volumes as %s. Please check authentication."), account);
    // This text names `account` as given, without the guest wording of the failures above.
    case ShareListWeakerLogin:
        return wxString::Format(_("Could not list volumes as %s: the device asked for a weaker login than it "
                                  "used before, so the password was not sent."),
                                account);
    case ShareListUnavailable: return _("Could not list volumes. Device stopped responding.");
    // States with no message, a listing under way among them, give an empty text.
    default: return wxString();
    }
}

void VelShareOnList::SetState(int code, const wxString& account)
{
    m_state = code;
    ShowMessage(StateText(code, account));
    // ShowMessage always shows the message, so the parts must be applied after it to hide the
    // message again for a state that has none.
    ShowStateParts();
    Refresh();
}

void VelShareOnList::ShowMessage(const wxString& text)
{
    // Measured from the panel's current size, not the size it was built with.
    const int width = GetSize().GetWidth() - ScrollBarRoom;
    m_message->SetLabel(text);
    m_message->Wrap(width);
    m_message->SetSize(width, MessageHeight);
    m_message->Show();
}

void VelShareOnList::ShowStateParts()
{
    const StateParts parts = PartsOf(m_state);
    m_message->Show(parts.message);
    m_errorIcon->Show(parts.error);
    m_connectButton->Show(parts.connect);
    // While a listing runs the spinner turns and the listing buttons are left as they are.
    if (m_state == ShareListRequested)
    {
        m_spinner->Run(true);
        return;
    }
    m_spinner->StopAndHide();
    // Every other state enables the listing buttons again, each time it is applied.
    m_owner.EnableListingButtons(true);
}

void VelShareOnList::ClearRows()
{
    // The OR keeps a focus seen by an earlier clear when no row has taken it since, as with two
    // clears in a row.
    m_focusReturns = m_focusReturns || RowFocus::IsHeldBy(m_rows);
    for (VelShareItem* row : m_rows)
    {
        // A row whose popup is open is still inside its PopupMenu call; destroying it there would
        // pull it from under OpenMenu, so it retires and destroys itself once the popup returns.
        if (row->IsMenuOpen())
            row->Retire();
        else
            row->Destroy();
    }
    m_rows.clear();
    // No row is left to be the current volume.
    m_owner.SetCurrentVolume(nullptr);
    SetRowScrolling();
}

void VelShareOnList::AddVolume(VelShare* share, VelDevice* device, int index)
{
    // The next free slot: with two rows it is y = 122 logically, turned into window coordinates so
    // that a scrolled panel still places it right.
    const wxPoint position = CalcScrolledPosition(wxPoint(0, static_cast<int>(m_rows.size()) * RowPitch));
    auto row = new VelShareItem(this, *this, position, share, device, index);
    m_rows.push_back(row);
    // The first row added becomes the selected and current one.
    if (m_rows.size() == 1)
    {
        m_owner.SetCurrentVolume(row);
        row->Select();
        // Focus returns only when nothing else has taken it meanwhile; the flag is dropped either
        // way.
        if (m_focusReturns && !FindFocus())
            row->SetFocus();
        m_focusReturns = false;
    }
    SetRowScrolling();
    Refresh();
}

const VolumeJobs& VelShareOnList::Volumes() const
{
    return m_owner.Volumes();
}

void VelShareOnList::ChooseRow(VelShareItem* row)
{
    // The callback deselects the previous current row before recording the new one, so only one
    // row stays highlighted.
    RowFocus::Choose(m_rows, row, [&] {
        if (VelShareItem* selected = m_owner.GetCurrentVolume())
            selected->Deselect();
        m_owner.SetCurrentVolume(row);
    });
}

void VelShareOnList::Retiring(VelShareItem* row)
{
    // Only the current row is cleared, so another row's retiring leaves the selection alone.
    if (m_owner.GetCurrentVolume() == row)
        m_owner.SetCurrentVolume(nullptr);
}

bool VelShareOnList::MoveSelection(VelShareItem* row, int key)
{
    // A key that moves the selection goes through ChooseRow as a click does, so both keep the
    // owner's current volume the same way.
    return RowFocus::MoveSelection(*this, RowPitch, m_rows, row, key, [this](VelShareItem* next) { ChooseRow(next); });
}

void VelShareOnList::SetRowScrolling()
{
    // One vertical unit per row: five rows give a virtual height of 5 × 61 = 305.
    SetScrollbars(1, RowPitch, 1, static_cast<int>(m_rows.size()), 0, 0);
}

// The records may have changed under the rows (a mount's outcome, a
// protocol chosen): each row follows its record at once.
void VelShareOnList::RefreshRows()
{
    Refresh();
    for (VelShareItem* row : m_rows)
    {
        row->ShowMountState();
        row->Refresh();
    }
}

void VelShareOnList::OnDraw(wxDC& dc)
{
    if (m_state == ShareListParsed)
        DrawStripes(dc);
}

// The rows' alternating backgrounds, continued below the last row.
void VelShareOnList::DrawStripes(wxDC& dc) const
{
    const wxSize size = GetVirtualSize();
    // At least the client size, so the stripes fill the visible area when there are few rows.
    const int width = std::max(size.GetWidth(), GetClientSize().GetWidth());
    const int height = std::max(size.GetHeight(), GetClientSize().GetHeight());
    dc.SetPen(wxPen(*wxLIGHT_GREY, 1));
    // The first stripe is coloured, as the background of the row at index 0 is.
    bool coloured = true;
    // Each stripe is a row's 60 pixels plus a grey line at its foot, filling the 61-pixel pitch;
    // for a height of 305, stripes start at 0, 61, … 305.
    for (int y = 0; y <= height; y += RowPitch)
    {
        dc.SetBrush(wxBrush(coloured ? StripeColour : *wxWHITE));
        dc.DrawRectangle(0, y, width - 1, VelShareItem::Height);
        dc.DrawLine(0, y + VelShareItem::Height, width - 1, y + VelShareItem::Height);
        coloured = !coloured;
    }
}

// The address reaches the file manager as one argument, never through a
// shell.
void VelShareOnList::OnConnectManually(wxCommandEvent&)
{
    // Nothing opens when no device is current.
    if (const VelDevice* device = m_owner.GetCurrentDevice())
        m_owner.Volumes().OpenFolder(NativeText::From("smb://" + device->Network.ip));
}
