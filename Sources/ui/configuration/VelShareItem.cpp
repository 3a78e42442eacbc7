#include "ui/configuration/VelShareItem.h"

#include "ui/accessibility/Accessible.h"
#include "ui/configuration/RowFocus.h"
#include "ui/configuration/VolumeRowOwner.h"
#include "core/model/SpokenText.h"
#include "core/model/VelDevice.h"
#include "core/model/VelEvent.h"
#include "core/model/VelShare.h"
#include "core/volumes/OpenOrMount.h"
#include "core/volumes/VolumeJobs.h"
#include "core/model/DeviceModels.h"
#include "ui/controls/Images.h"
#include "ui/controls/KvProgressIndicator.h"
#include "ui/controls/VelMessage.h"
#include "ui/configuration/VelMenuProtocol.h"

#include <wx/checkbox.h>
#include <wx/dcclient.h>

namespace
{
const wxColour HighlightColour(61, 123, 218);
const wxColour EvenRowColour(237, 243, 254);
const wxPoint PicturePosition(15, 15);
const wxPoint BadgePosition(37, 33);
const wxPoint NamePosition(57, 15);
const wxPoint ProtocolPosition(65, 35);
// Where the keyboard opens the volume menu: under the volume's name.
const wxPoint KeyboardMenuPosition(57, 35);
} // namespace

wxBEGIN_EVENT_TABLE(VelShareItem, ListRow)
    EVT_PAINT(VelShareItem::OnPaint)
    EVT_LEFT_DOWN(VelShareItem::OnLeftDown)
    EVT_LEFT_DCLICK(VelShareItem::OnLeftDClick)
    EVT_RIGHT_DOWN(VelShareItem::OnRightDown)
    EVT_CHECKBOX(0, VelShareItem::OnAutoMount)
wxEND_EVENT_TABLE()

VelShareItem::VelShareItem(wxWindow* parent, VolumeRowOwner& list, const wxPoint& position, VelShare* share,
                           VelDevice* device, int index)
    : ListRow(parent, position, wxSize(Width, Height)),
      m_share(share),
      m_device(device),
      m_index(index),
      m_list(list)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_autoMount = new wxCheckBox(this, 0, wxString(), wxPoint(340, 15), wxDefaultSize, 0, wxDefaultValidator, "check");
    m_progress = new KvProgressIndicator(this, Images::Load("progress_16x16.png"), wxPoint(35, 30));
    m_autoMount->SetValue(share->AutoMount);
    Accessible::SetName(m_autoMount, SpokenText::AutoMountBox(share->ShareName));
    Accessible::MarkAsListItem(this, [this] { SelectRow(); });
    ShowMountState();
    // The row is the list's one Tab stop; Space reaches the box from it.
    m_autoMount->DisableFocusFromKeyboard();
    m_progress->DisableFocusFromKeyboard();
    Bind(wxEVT_KEY_DOWN, &VelShareItem::OnKeyDown, this);
}

// Painting asks for the picture every time: it is looked up only when it
// changes.
void VelShareItem::SetPicture(Picture picture)
{
    if (picture == m_picture && m_icon.IsOk())
        return;
    m_picture = picture;
    m_icon = Images::VolumeStateImage(picture);
}

wxColour VelShareItem::BackgroundColour() const
{
    if (IsSelected())
        return HighlightColour;
    return m_index % 2 ? *wxWHITE : EvenRowColour;
}

void VelShareItem::SelectRow()
{
    if (m_retired)
        return;
    m_list.ChooseRow(this);
}

// Nothing may reach the row from now on: not the window, which would read
// it after it is gone, nor a screen reader's action.
void VelShareItem::Retire()
{
    m_list.Retiring(this);
    m_retired = true;
    m_share = nullptr;
    m_device = nullptr;
    Hide();
}

bool VelShareItem::IsMounted() const
{
    // An unavailable volume stays mounted for the user until they unmount
    // it, whatever became of the session's mount meanwhile.
    return m_share->MountState == ShareUnavailable ||
           m_list.Volumes().IsMounted(m_device->Network.ip, m_device->DeviceName, m_share->ShareName);
}

// Only SMB volumes are mounted, automatically too; the others show the
// picture of their protocol. A mount under way shows the not-mounted drive
// with the small indicator turning.
void VelShareItem::ShowMountState()
{
    if (!m_share)
        return;
    Describe();
    const wxString& protocol = m_share->Protocol;
    m_autoMount->Enable(protocol == "samba");
    if (protocol != "samba")
    {
        SetPicture(protocol == "http" || protocol == "ftp" ? IconNames::NetworkPicture : IconNames::NotMountedPicture);
        m_progress->StopAndHide();
        return;
    }
    const int state = m_share->MountState;
    SetPicture(state == ShareMounted || state == ShareMountFailed || state == ShareUnavailable
                   ? IconNames::MountedPicture
                   : IconNames::NotMountedPicture);
    if (state == ShareMounting)
    {
        if (!m_progress->IsTurning())
            m_progress->Run(true);
    }
    else
        m_progress->StopAndHide();
}

// Readers hear of a change only when the text differs.
void VelShareItem::Describe()
{
    Accessible::SetName(this, SpokenText::VolumeRow(*m_share, m_autoMount->GetValue()));
}

void VelShareItem::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    dc.SetBackground(wxBrush(BackgroundColour()));
    dc.Clear();
    if (!m_share)
        return;
    ShowMountState();
    if (m_icon.IsOk())
        dc.DrawBitmap(m_icon.GetBitmapFor(this), PicturePosition, true);
    bool badge = false;
    const wxBitmapBundle badgePicture = Images::MountStateImage(m_share->MountState, badge);
    if (m_share->Protocol == "samba" && badge && badgePicture.IsOk())
        dc.DrawBitmap(badgePicture.GetBitmapFor(this), BadgePosition, true);
    dc.SetTextForeground(TextColour());
    dc.SetFont(GetFont());
    dc.DrawText(m_share->ShareName, NamePosition);
    dc.DrawText(m_share->Protocol, ProtocolPosition);
    RowFocus::DrawMark(*this, dc, TextColour());
}

void VelShareItem::OnLeftDown(wxMouseEvent&)
{
    SelectRow();
}

void VelShareItem::OnLeftDClick(wxMouseEvent&)
{
    Open();
}

void VelShareItem::Open()
{
    if (!m_share)
        return;
    const wxString& protocol = m_share->Protocol;
    if (protocol == "samba")
    {
        OpenOrMount::Post(m_list.Volumes(), m_device->Network.ip, m_device->DeviceName, m_share->ShareName,
                          m_device->MacAddress, true);
    }
    else if (protocol == "http")
    {
        m_list.OpenInBrowser("http://" + m_device->Network.ip + "/");
    }
    else if (protocol == "ftp")
    {
        VelEvent::FtpOpenRequest(m_share->ShareName, m_device->DeviceName, m_device->MacAddress).Post();
    }
    else if (protocol == "afp")
    {
        new VelMessage(wxGetTopLevelParent(this),
                       _("You can’t mount this volume in AFP.") + " " +
                           _("Please use SMB or another protocol to mount this volume from this machine."));
    }
    Refresh();
}

void VelShareItem::OnRightDown(wxMouseEvent&)
{
    OpenMenu(wxDefaultPosition);
}

// The popup runs a loop of its own: the row may be retired meanwhile.
void VelShareItem::OpenMenu(const wxPoint& position)
{
    if (!m_share)
        return;
    SelectRow();
    VelMenuProtocol menu(this);
    m_menu = &menu;
    PopupMenu(&menu, position);
    m_menu = nullptr;
    if (m_retired)
        CallAfter([this] { Destroy(); });
}

// Enter opens the volume as a double click does.
void VelShareItem::OnKeyDown(wxKeyEvent& event)
{
    if (m_list.MoveSelection(this, event.GetKeyCode()))
        return;
    if (RowFocus::IsEnter(event))
        Open();
    else if (RowFocus::AsksForMenu(event))
        OpenMenu(KeyboardMenuPosition);
    else if (event.GetKeyCode() == WXK_SPACE && event.GetModifiers() == wxMOD_NONE)
        ToggleAutoMount();
    else
        event.Skip();
}

// A box the protocol disables stays as it is, as it does under the mouse.
void VelShareItem::ToggleAutoMount()
{
    if (!m_share || !m_autoMount->IsEnabled())
        return;
    m_autoMount->SetValue(!m_autoMount->GetValue());
    TakeAutoMount();
}

void VelShareItem::OnAutoMount(wxCommandEvent&)
{
    TakeAutoMount();
}

void VelShareItem::TakeAutoMount()
{
    if (!m_share)
        return;
    SelectRow();
    const bool checked = m_autoMount->GetValue();
    Describe();
    VelEvent::AutoMountChosen(m_device->MacAddress, m_share->ShareName, checked).Post();
    if (checked)
        VelEvent::MountRequest(m_share->ShareName, m_device->DeviceName, false, m_device->MacAddress).Post();
}

void VelShareItem::OnVolumeMenu(int id)
{
    if (!m_share || !m_device->Shares || DeviceModels::HasFixedProtocol(m_device->ModelCode))
        return;
    switch (id)
    {
    case VelMenuProtocol::MountId:
        VelEvent::MountRequest(m_share->ShareName, m_device->DeviceName, false, m_device->MacAddress).Post();
        break;
    case VelMenuProtocol::HttpId: ChooseProtocol(id, "http"); break;
    case VelMenuProtocol::FtpId: ChooseProtocol(id, "ftp"); break;
    case VelMenuProtocol::AfpId: ChooseProtocol(id, "afp"); break;
    case VelMenuProtocol::SmbId: ChooseProtocol(id, "samba"); break;
    case VelMenuProtocol::UnmountId:
        if (IsMounted())
            VelEvent::UnmountRequest(m_device->DeviceName, m_share->ShareName, m_device->MacAddress).Post();
        break;
    default: break;
    }
}

// The row shows the choice once the dispatcher has put it into the share's
// record (RefreshRows).
void VelShareItem::ChooseProtocol(int menuId, const wxString& protocol)
{
    VelEvent::ProtocolChosen(m_device->MacAddress, m_share->ShareName, protocol).Post();
    if (m_menu && m_menu->FindItem(menuId))
        m_menu->Check(menuId, true);
}
