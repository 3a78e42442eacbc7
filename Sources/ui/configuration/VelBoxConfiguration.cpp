#include "ui/configuration/VelBoxConfiguration.h"

#include "ui/configuration/ProgramMenuButton.h"

#include "ui/accessibility/Accessible.h"
#include "ui/controls/FixedClientSize.h"
#include "ui/configuration/VelDeviceOnList.h"
#include "ui/configuration/VelElement.h"
#include "ui/configuration/VelShareOnList.h"
#include "core/model/AccountChoice.h"
#include "core/model/VelDevice.h"
#include "core/model/VelEvent.h"
#include "core/model/VelListDevice.h"
#include "ui/controls/IPValidator.h"
#include "ui/controls/Images.h"
#include "ui/controls/PictureButton.h"
#include "ui/configuration/VelBox.h"
#include "ui/configuration/VelBoxConfirm.h"
#include "core/model/DeviceModels.h"
#include "ui/configuration/VelIPTextCtrl.h"
#include "ui/login/VelAuthentificationForShareListing.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/hyperlink.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>

#include <algorithm>

namespace
{
const wxSize NotebookSize(425, 395);
constexpr int WindowHeight = 400;
// The device list and the gap before the notebook.
constexpr int LeftColumn = 150;
const wxSize AddressSize(120, 20);
// Around the identity texts and the address entries. GTK 3 draws entries
// and texts taller than the pixel sizes they are given, and with wider
// margins the buttons at the foot of the page would not fit in it.
constexpr int IdentityBorder = 2;
constexpr int AddressBorder = 2;
const char* const DialogTitle = "Velmora";

// The separator lines that frame the volume table and its header.
struct FrameLine
{
    wxPoint position;
    wxSize size;
    long style;
};
const FrameLine VolumeFrame[] = {
    {{5, 73}, {415, 8}, wxLI_HORIZONTAL}, {{2, 48}, {5, 273}, wxLI_VERTICAL},
    {{5, 45}, {415, 8}, wxLI_HORIZONTAL}, {{5, 316}, {415, 8}, wxLI_HORIZONTAL},
    {{415, 48}, {5, 273}, wxLI_VERTICAL}, {{300, 48}, {5, 45}, wxLI_VERTICAL},
};

const char* const AddressLabels[AddressFieldCount] = {
    wxTRANSLATE("IP Address:"),  wxTRANSLATE("Subnet Mask:"),  wxTRANSLATE("Gateway Address:"),
    wxTRANSLATE("DNS Address:"), wxTRANSLATE("WINS Address:"),
};

wxStaticText* Label(wxWindow* parent, const wxString& text, long style = 0)
{
    return new wxStaticText(parent, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, style, "staticText");
}
} // namespace

wxBEGIN_EVENT_TABLE(VelBoxConfiguration, wxDialog)
    EVT_RADIOBUTTON(DhcpId, VelBoxConfiguration::OnDhcpSelected)
    EVT_RADIOBUTTON(ManualId, VelBoxConfiguration::OnManualSelected)
    EVT_BUTTON(ApplyId, VelBoxConfiguration::OnApply)
    EVT_BUTTON(RevertId, VelBoxConfiguration::OnRevertClicked)
    EVT_BUTTON(AuthenticationId, VelBoxConfiguration::OnAuthentication)
    EVT_BUTTON(ReloadId, VelBoxConfiguration::OnReload)
    EVT_COMMAND_RANGE(IpField, WinsField, wxEVT_TEXT, VelBoxConfiguration::OnAddressChanged)
    EVT_CLOSE(VelBoxConfiguration::OnClose)
    EVT_NOTEBOOK_PAGE_CHANGED(NotebookId, VelBoxConfiguration::OnPageChanged)
wxEND_EVENT_TABLE()

// Resizable for GTK only: GTK sizes a window that is not to what its content
// asks for whenever that content is laid out again, and a window of
// sizer-laid pages asks for almost nothing (under a window manager it
// shrank to one pixel's width). The size hints of FixedClientSize keep the
// user from resizing it all the same.
VelBoxConfiguration::VelBoxConfiguration(const wxString& title, const wxBitmapBundle& icon, VelListDevice* devices,
                                         const SystemPlaces& places, WebBrowser webBrowser)
    : wxDialog(nullptr, wxID_ANY, title, wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER, "dialog"),
      m_validator(std::make_unique<IPValidator>()),
      m_devices(devices),
      m_volumes(places)
{
    SetIcons(Images::Icons(icon, this));
    m_notebook = new wxNotebook(this, NotebookId, wxPoint(LeftColumn - 5, 0), wxDefaultSize, wxNB_FIXEDWIDTH,
                                "notebook");
    m_networkPage = new wxPanel(m_notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "panel");
    m_volumesPage = new wxPanel(m_notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "panel");
    m_notebook->AddPage(m_networkPage, _("Network"), true);
    m_notebook->AddPage(m_volumesPage, _("Volumes"));
    Accessible::SetName(m_notebook, _("Device settings"));
    BuildNetworkPage();
    // The volume list enables the Volumes page's buttons.
    m_authButton = new wxButton(m_volumesPage, AuthenticationId, _("Authentication…"), wxDefaultPosition,
                                wxSize(120, 25), 0, wxDefaultValidator, "button");
    m_reloadButton = new PictureButton(m_volumesPage, ReloadId, Images::Load("reload.png"), wxSize(25, 25));
    Accessible::SetName(m_reloadButton, _("Reload volumes"));
    BuildVolumesPage(std::move(webBrowser));
    Bind(ConfirmDismissedEvent, &VelBoxConfiguration::OnConfirmDismissed, this, ConfirmDismissedId);
    m_deviceList = new VelDeviceOnList(this, *this, wxID_ANY, wxPoint(0, 0),
                                       wxSize(VelDeviceOnList::Width, WindowHeight), 0);
    // Tab follows the window from left to right.
    m_deviceList->MoveBeforeInTabOrder(m_notebook);
    m_login = new VelAuthentificationForShareListing(this, wxID_ANY, DialogTitle);
    m_unsaved = new VelBox(this, this, wxID_ANY, DialogTitle, 0, wxString());
}

void VelBoxConfiguration::SetCredentials(CredentialStore* credentials)
{
    m_login->SetCredentials(credentials);
}

bool VelBoxConfiguration::HasVolumeRows() const
{
    return m_volumeList->HasRows();
}

void VelBoxConfiguration::ClearVolumeRows()
{
    m_volumeList->ClearRows();
}

void VelBoxConfiguration::RefreshVolumeRows()
{
    m_volumeList->RefreshRows();
}

void VelBoxConfiguration::EnableListingButtons(bool enable)
{
    m_authButton->Enable(enable);
    m_reloadButton->Enable(enable);
}

// The guest account is stored by its untranslated name.
void VelBoxConfiguration::ShowAccount(const wxString& userName)
{
    const wxString account = userName == GuestAccount ? _("Guest") : userName;
    m_authLabel->SetLabel(wxString::Format(_("Authenticated as %s"), account));
}

void VelBoxConfiguration::ShowChosenAccount(const wxString& mac, const wxString& userName)
{
    const VelDevice* device = GetCurrentDevice();
    if (device && device->MacAddress == mac)
        ShowAccount(userName);
}

VelBoxConfiguration::~VelBoxConfiguration()
{
    Unbind(ConfirmDismissedEvent, &VelBoxConfiguration::OnConfirmDismissed, this, ConfirmDismissedId);
    // The entries outlive this destructor by a moment (the toolkit destroys
    // children afterwards); nothing of theirs may reach the window then.
    for (VelIPTextCtrl* control : m_addressCtrls)
        control->ForgetOwner();
}

void VelBoxConfiguration::BuildNetworkPage()
{
    wxPanel* page = m_networkPage;
    auto column = new wxBoxSizer(wxVERTICAL);

    auto linkRow = new wxBoxSizer(wxHORIZONTAL);
    linkRow->Add(Label(page, _("Web configuration page:"), wxALIGN_RIGHT), 1, wxALL, 5);
    // The control refuses to be created without any text or alignment; it
    // stays hidden until a device gives it an address.
    m_webLink = new wxHyperlinkCtrl(page, wxID_ANY, " ", wxString(), wxDefaultPosition, wxDefaultSize,
                                    wxHL_ALIGN_LEFT, "hyperlink");
    m_webLink->Hide();
    linkRow->Add(m_webLink, 1, wxALL, 5);
    column->Add(linkRow, 1, wxALL, 2);

    auto identity = new wxGridSizer(2, 0, 0);
    const auto identityCell = [&](const wxString& label, wxStaticText*& value) {
        auto cell = new wxBoxSizer(wxHORIZONTAL);
        cell->Add(Label(page, label, wxALIGN_RIGHT), 0, wxEXPAND | wxALL, IdentityBorder);
        value = Label(page, wxString());
        cell->Add(value, 0, wxEXPAND | wxALL, IdentityBorder);
        identity->Add(cell, 0, wxALL, 2);
    };
    identityCell(_("Model:"), m_modelValue);
    identityCell(_("System Version:"), m_versionValue);
    identity->AddStretchSpacer();
    identity->AddStretchSpacer();
    identityCell(_("MAC Address:"), m_macValue);
    auto identityRow = new wxBoxSizer(wxHORIZONTAL);
    identityRow->Add(identity, 15, wxEXPAND, 0);
    column->Add(identityRow, 1, wxALL, 2);

    column->AddStretchSpacer(1);

    auto choiceRow = new wxBoxSizer(wxHORIZONTAL);
    choiceRow->Add(Label(page, _("Configuration:")), 2, wxEXPAND | wxALL, 8);
    auto choices = new wxBoxSizer(wxVERTICAL);
    m_dhcpRadio = new wxRadioButton(page, DhcpId, _("Automatic (DHCP)"), wxDefaultPosition, wxDefaultSize,
                                    wxRB_GROUP, wxDefaultValidator, "radioButton");
    m_manualRadio = new wxRadioButton(page, ManualId, _("Manual:"), wxDefaultPosition, wxDefaultSize, 0,
                                      wxDefaultValidator, "radioButton");
    choices->Add(m_dhcpRadio, 1, wxEXPAND | wxALL, 1);
    choices->Add(m_manualRadio, 1, wxEXPAND | wxALL, 1);
    choiceRow->Add(choices, 5, wxEXPAND | wxALL, 1);
    column->Add(choiceRow, 2, wxEXPAND | wxALL, 1);

    auto addresses = new wxGridSizer(AddressFieldCount, 2, 0, 0);
    for (int id = 0; id < AddressFieldCount; ++id)
    {
        wxStaticText* label = Label(page, wxGetTranslation(AddressLabels[id]), wxALIGN_RIGHT);
        addresses->Add(label, 0, wxALIGN_RIGHT, 0);
        m_addressCtrls[id] =
            new VelIPTextCtrl(this, page, id, wxString(), wxDefaultPosition, AddressSize, 0, *m_validator);
        Accessible::SetLabel(m_addressCtrls[id], label);
        addresses->Add(m_addressCtrls[id], 0, wxALL, AddressBorder);
    }
    auto addressRow = new wxBoxSizer(wxHORIZONTAL);
    addressRow->AddStretchSpacer(1);
    addressRow->Add(addresses, 5, wxEXPAND | wxALL, 1);
    addressRow->AddStretchSpacer(1);
    column->Add(addressRow, 5, wxEXPAND | wxALL, 1);

    auto buttonRow = new wxBoxSizer(wxHORIZONTAL);
    buttonRow->AddStretchSpacer();
    m_revertButton = new wxButton(page, RevertId, _("Revert Changes"), wxDefaultPosition, wxSize(180, 25), 0,
                                  wxDefaultValidator, "button");
    m_applyButton = new wxButton(page, ApplyId, _("Apply"), wxDefaultPosition, wxSize(100, 25), 0,
                                 wxDefaultValidator, "button");
    buttonRow->Add(m_revertButton, 0, wxALL, 5);
    buttonRow->Add(m_applyButton, 0, wxALL, 5);
    column->Add(buttonRow, 1, wxEXPAND | wxALL, 1);

    page->SetSizer(column);
    page->Layout();
}

void VelBoxConfiguration::BuildVolumesPage(WebBrowser webBrowser)
{
    wxPanel* page = m_volumesPage;
    auto column = new wxBoxSizer(wxVERTICAL);

    auto hint = new wxBoxSizer(wxHORIZONTAL);
    hint->Add(Label(page, _("Check the volumes you want to mount automatically:")), 1, wxALL, 5);
    column->Add(hint, 1, wxEXPAND | wxALL, 2);

    auto headers = new wxBoxSizer(wxHORIZONTAL);
    headers->Add(Label(page, _("Volume"), wxALIGN_CENTRE_HORIZONTAL), 2, wxTOP, 18);
    headers->Add(Label(page, _("Auto Mount"), wxALIGN_CENTRE_HORIZONTAL), 1, wxTOP, 18);
    column->Add(headers, 1, wxEXPAND | wxALL, 1);

    m_volumeList =
        new VelShareOnList(*this, page, VolumeListId, wxPoint(0, 0), wxSize(425, 260), 0, std::move(webBrowser));
    // Its height is the share the sizer gives it: taken as a minimum, the
    // creation size would push the account row off the page under GTK 3.
    m_volumeList->SetMinSize(wxSize(0, 0));
    column->Add(m_volumeList, 7, wxEXPAND | wxALL, 5);
    // Tab follows the page from top to bottom.
    m_volumeList->MoveBeforeInTabOrder(m_authButton);

    auto account = new wxBoxSizer(wxHORIZONTAL);
    m_authLabel = Label(page, wxString());
    account->Add(m_authLabel, 2, wxTOP | wxLEFT, 10);
    account->Add(m_authButton, 0, wxALL, 5);
    account->Add(m_reloadButton, 0, wxALL, 5);
    column->Add(account, 1, wxEXPAND | wxALL, 1);

    for (const FrameLine& line : VolumeFrame)
        new wxStaticLine(page, wxID_ANY, line.position, line.size, line.style, "staticLine");

    page->SetSizer(column);
    column->Fit(page);
    page->Layout();
}

void VelBoxConfiguration::OfferProgramMenu()
{
    if (m_programMenu)
        return;
    constexpr int ButtonHeight = 28;
    constexpr int Margin = 4;
    m_deviceList->SetSize(wxSize(VelDeviceOnList::Width, WindowHeight - ButtonHeight - 2 * Margin));
    m_programMenu = new ProgramMenuButton(this, wxPoint(Margin, WindowHeight - ButtonHeight - Margin),
                                          wxSize(VelDeviceOnList::Width - 2 * Margin, ButtonHeight));
    m_programMenu->MoveAfterInTabOrder(m_notebook);
}

void VelBoxConfiguration::ShowAndRaise()
{
    m_notebook->SetSize(NotebookSize);
    FixedClientSize::Apply(*this, wxSize(m_notebook->GetSize().GetWidth() + LeftColumn, WindowHeight));
    Refresh();
    Show();
    Raise();
}

VelDevice* VelBoxConfiguration::GetCurrentDevice() const
{
    return m_current ? m_current->GetDevice() : nullptr;
}

VelIPTextCtrl* VelBoxConfiguration::GetAddressCtrl(int id) const
{
    return id >= 0 && id < AddressFieldCount ? m_addressCtrls[id] : nullptr;
}

void VelBoxConfiguration::RefreshCurrentDevice()
{
    if (!m_current)
    {
        m_notebook->Show();
        return;
    }
    const VelDevice& device = *m_current->GetDevice();
    ShowNetworkPage(device);
    m_modelValue->SetLabel(device.Model);
    m_versionValue->SetLabel(device.Version);
    m_networkPage->Layout();
    ShowVolumes(*m_current->GetDevice());
    m_notebook->Show();
}

void VelBoxConfiguration::RefreshVolumes()
{
    if (VelDevice* device = GetCurrentDevice())
        ShowVolumes(*device);
}

// The current row's settings, its edits included.
void VelBoxConfiguration::ShowNetworkPage(const VelDevice& device)
{
    const PendingNetworkSettings& pending = m_current->Pending();
    const NetworkSettings& fields = pending.Values();
    m_dhcpRadio->Enable();
    (fields.dhcp ? m_dhcpRadio : m_manualRadio)->SetValue(true);
    EnableAddressCtrls(!fields.dhcp);
    ShowWebLink(device, device.Network.ip);
    m_macValue->Enable();
    m_macValue->SetLabel(device.MacAddress);
    ShowFields(fields);
    m_pageRow = m_current;
    EnableApplyAndRevert(pending.IsModified(device));
}

// One row per volume, each with the protocol the user chose for it (the
// dispatcher keeps the choice in the share's record).
void VelBoxConfiguration::ShowVolumes(VelDevice& device)
{
    m_volumeList->ClearRows();
    m_volumeList->SetState(device.ShareListStatus, device.UserName);
    if (!device.Shares)
        return;
    int index = 0;
    for (auto node = device.Shares->GetFirst(); node; node = node->GetNext(), ++index)
        m_volumeList->AddVolume(node->GetData(), &device, index);
    m_volumeList->Refresh();
}

// Filled without the text-change notification: a device just loaded shows
// no edit, whichever way it gets its address.
void VelBoxConfiguration::ShowFields(const NetworkSettings& fields)
{
    for (int id = 0; id < AddressFieldCount; ++id)
    {
        m_addressCtrls[id]->ChangeValue(fields.Field(id));
        m_addressCtrls[id]->MarkRefused(false);
    }
}

void VelBoxConfiguration::ShowWebLink(const VelDevice& device, const wxString& ip)
{
    const wxString host = DeviceModels::HasAdminPath(device.ModelFamily) ? ip + "/nas.admin" : ip;
    m_webLink->SetURL("http://" + host + "/");
    m_webLink->SetLabel(device.DeviceName);
    m_webLink->Refresh();
    m_webLink->Show();
}

void VelBoxConfiguration::EnableAddressCtrls(bool enable)
{
    for (VelIPTextCtrl* control : m_addressCtrls)
        control->Enable(enable);
}

// They always go together: an enabled Revert means the page shows edits.
void VelBoxConfiguration::EnableApplyAndRevert(bool enable)
{
    m_applyButton->Enable(enable);
    m_revertButton->Enable(enable);
}

void VelBoxConfiguration::ShowDeviceMoved(const wxString& mac, const NetworkSettings& before)
{
    for (VelElement* row : m_deviceList->GetRows())
    {
        const VelDevice& device = *row->GetDevice();
        if (device.MacAddress != mac)
            continue;
        if (!row->Pending().Values().Modifies(before))
            row->Pending().Discard(device);
        row->Refresh();
        if (row == m_current)
            ShowNetworkPage(device);
    }
}

void VelBoxConfiguration::ShowDeviceVolumes(const wxString& mac)
{
    const std::vector<VelElement*> rows = m_deviceList->GetRows();
    for (VelElement* row : rows)
    {
        if (row->GetDevice()->MacAddress == mac)
            m_deviceList->ChooseRow(row);
    }
    m_notebook->ChangeSelection(VolumesPage);
}

void VelBoxConfiguration::OnDeviceListChanged(wxCommandEvent& event)
{
    VelDevice* device = m_devices->FindByMac(event.GetString());
    if (!device)
        return;
    switch (event.GetInt())
    {
    case DeviceAdded: m_deviceList->AddDevice(device); break;
    case DeviceGone:
        if (device == GetCurrentDevice())
        {
            // The record goes once its row has: no volume row may outlive it.
            m_volumeList->ClearRows();
            m_deviceList->LeaveCurrentRow();
            m_deviceList->RemoveDevice(device);
            if (m_deviceList->GetRowCount() > 0)
                m_deviceList->ChooseRow(m_deviceList->GetRow(0));
        }
        else if (m_deviceList->GetRowCount() > 0)
        {
            m_deviceList->RemoveDevice(device);
        }
        break;
    default: break;
    }
}

NetworkSettings VelBoxConfiguration::PageFields() const
{
    NetworkSettings fields;
    fields.dhcp = m_dhcpRadio->GetValue();
    for (int id = 0; id < AddressFieldCount; ++id)
        fields.SetField(id, m_addressCtrls[id]->GetValue());
    return fields;
}

void VelBoxConfiguration::OnDhcpSelected(wxCommandEvent&)
{
    if (!IsReady() || !m_dhcpRadio->GetValue())
        return;
    EnableAddressCtrls(false);
    TakeUpNetworkFields();
}

void VelBoxConfiguration::OnManualSelected(wxCommandEvent&)
{
    if (!IsReady() || !m_manualRadio->GetValue())
        return;
    EnableAddressCtrls(true);
    TakeUpNetworkFields();
}

void VelBoxConfiguration::OnAddressChanged(wxCommandEvent& event)
{
    if (VelIPTextCtrl* control = GetAddressCtrl(event.GetId()))
        control->MarkRefused(false);
    if (IsReady())
        TakeUpNetworkFields();
}

void VelBoxConfiguration::OnRevertClicked(wxCommandEvent&)
{
    OnRevert();
}

void VelBoxConfiguration::OnRevert()
{
    if (!IsReady())
        return;
    const VelDevice& device = *GetCurrentDevice();
    m_current->Pending().Discard(device);
    ShowNetworkPage(device);
}

// Every edit goes into the current row at once, so that nothing the page
// shows is lost when it is loaded again or another row is clicked (a click
// on a row need not move the focus, and the entries judge their text only
// when they lose it). Apply and Revert say whether the edits change the
// device's settings.
void VelBoxConfiguration::TakeUpNetworkFields()
{
    if (!m_current || m_current != m_pageRow)
        return;
    PendingNetworkSettings& pending = m_current->Pending();
    pending.SetValues(PageFields());
    EnableApplyAndRevert(pending.IsModified(*m_current->GetDevice()));
}

// The page holds the refused text itself: the field goes back to what the
// device reports.
wxString VelBoxConfiguration::GetNetworkFieldValue(int id) const
{
    const VelDevice* device = GetCurrentDevice();
    return device ? device->Network.Field(id) : wxString();
}

void VelBoxConfiguration::DiscardRowChanges(VelElement* row, VelDevice* device)
{
    if (m_noDeviceYet)
        return;
    if (row && device)
    {
        row->Pending().Discard(*device);
        if (row == m_current)
            ShowNetworkPage(*device);
    }
    Refresh();
    Hide();
}

void VelBoxConfiguration::DiscardAllChanges()
{
    const std::vector<VelElement*> rows = m_deviceList->GetRows();
    for (VelElement* row : rows)
        DiscardRowChanges(row, row->GetDevice());
    OnRevert();
    Refresh(true);
}

int VelBoxConfiguration::CountModifiedRows(VelElement** first) const
{
    int count = 0;
    *first = nullptr;
    for (VelElement* row : m_deviceList->GetRows())
    {
        if (!row->Pending().IsModified(*row->GetDevice()))
            continue;
        if (count++ == 0)
            *first = row;
    }
    return count;
}

void VelBoxConfiguration::OnClose(wxCloseEvent&)
{
    if (m_noDeviceYet)
    {
        Hide();
        return;
    }
    VelElement* modified = nullptr;
    const int count = CountModifiedRows(&modified);
    m_unsaved->SetModifiedCount(count);
    if (count == 1)
        m_unsaved->SetDeviceName(modified->GetDevice()->DeviceName);
    if (count == 0)
        Hide();
    else
        m_unsaved->RunModal();
}

// Nothing is sent while a field is refused: the refused fields are marked
// and the first one takes the focus. A dialog left with its close box while
// its command waits comes back as it was; any other starts afresh, for the
// current device and the page's settings.
void VelBoxConfiguration::OnApply(wxCommandEvent&)
{
    if (!IsReady())
        return;
    if (!m_confirm || !m_confirm->WasSent())
    {
        NetworkSettings settings = PageFields();
        const std::vector<int> refused = settings.RefusedFields();
        for (int id = 0; id < AddressFieldCount; ++id)
            m_addressCtrls[id]->MarkRefused(std::find(refused.begin(), refused.end(), id) != refused.end());
        if (!refused.empty())
        {
            m_addressCtrls[refused.front()]->SetFocus();
            return;
        }
        DestroyConfirm();
        const VelDevice& device = *GetCurrentDevice();
        m_confirm = new VelBoxConfirm(this, wxID_ANY, DialogTitle, {device.MacAddress, device.DeviceName, settings});
    }
    m_confirm->RunModal();
}

void VelBoxConfiguration::DestroyConfirm()
{
    if (!m_confirm)
        return;
    m_confirm->Hide();
    m_confirm->Destroy();
    m_confirm = nullptr;
}

void VelBoxConfiguration::OnAuthentication(wxCommandEvent&)
{
    if (IsReady())
        m_login->ShowFor();
}

void VelBoxConfiguration::OnReload(wxCommandEvent&)
{
    if (IsReady())
        VelEvent::DeviceSelected(GetCurrentDevice()->MacAddress).Post();
}

void VelBoxConfiguration::OnPageChanged(wxBookCtrlEvent& event)
{
    if (!m_noDeviceYet && event.GetSelection() == VolumesPage && m_current)
        VelEvent::ShareListRefresh(GetCurrentDevice()->MacAddress).Post();
}

void VelBoxConfiguration::OnConfirmDismissed(wxCommandEvent&)
{
    DestroyConfirm();
    ShowAndRaise();
}
