#pragma once

#include "core/model/NetworkSettings.h"
#include "core/volumes/VolumeJobs.h"
#include "ui/configuration/DeviceListOwner.h"
#include "ui/configuration/NetworkFieldOwner.h"
#include "ui/configuration/UnsavedChangesOwner.h"
#include "ui/configuration/VolumeListOwner.h"
#include "ui/login/LoginDialogOwner.h"

#include <wx/dialog.h>

#include <functional>
#include <memory>

class IPValidator;
class CredentialStore;
class VelAuthentificationForShareListing;
class VelBox;
class VelBoxConfirm;
class VelDevice;
class VelDeviceOnList;
class VelElement;
class VelIPTextCtrl;
class VelListDevice;
class VelShareItem;
class VelShareOnList;
class ProgramMenuButton;
class wxBitmapBundle;
class wxBitmapButton;
class wxBookCtrlEvent;
class wxButton;
class wxHyperlinkCtrl;
class wxNotebook;
class wxPanel;
class wxRadioButton;
class wxStaticText;

// The configuration window: the devices on the left, the current device's
// network settings and volumes on the right. Closing it only hides it. It
// reads the device records, changes them only through events, and keeps
// each device's unapplied network edits in the device's row.
class VelBoxConfiguration : public wxDialog,
                            public NetworkFieldOwner,
                            public LoginDialogOwner,
                            public DeviceListOwner,
                            public VolumeListOwner,
                            public UnsavedChangesOwner
{
public:
    // Control ids; they repeat across control kinds (handlers are bound by
    // event type and id together). The address entries take the ids of
    // their AddressField.
    enum ControlId
    {
        ApplyId = 0,
        DhcpId = 2,
        ManualId = 3,
        RevertId = 4,
        VolumeListId = 5,
        AuthenticationId = 6,
        ReloadId = 7,
        NotebookId = 8,
    };
    static constexpr int NetworkPage = 0;
    static constexpr int VolumesPage = 1;

    using WebBrowser = std::function<void(const wxString& address)>;

    // `devices`: the application's device list, which outlives the window;
    // `places`: where the volumes find the system's files and programs;
    // `webBrowser` opens the volumes' web pages.
    VelBoxConfiguration(const wxString& title, const wxBitmapBundle& icon, VelListDevice* devices,
                        const SystemPlaces& places, WebBrowser webBrowser);
    ~VelBoxConfiguration() override;

    void ShowAndRaise();
    // Where no tray shows the program's icon, the window offers the tray
    // menu's other commands from a menu of its own, under the device list.
    // For good: a tray that shows up later changes nothing here.
    void OfferProgramMenu();
    // Loads the current device into the pages.
    void RefreshCurrentDevice() override;
    // Loads the current device's volumes again (its share list changed);
    // the Network page stays as it is.
    void RefreshVolumes();

    // Makes the row of the device with this MAC address the selected one
    // and turns to the "Volumes" page, without a page-change notification
    // (the tray's device submenu does this before it asks for the window).
    // Not by address: devices behind one address are still two.
    void ShowDeviceVolumes(const wxString& mac);

    // The device with this MAC address moved to another address (its
    // settings were `before`): its row takes the new settings unless the
    // user edited them, and the current row's page shows them.
    void ShowDeviceMoved(const wxString& mac, const NetworkSettings& before);

    // DeviceListChanged: the device whose MAC address is the event's string
    // was added or updated (integer 0) or went away (1).
    void OnDeviceListChanged(wxCommandEvent& event);

    // The first device announcement; until then the window's handlers do
    // nothing and closing only hides it.
    void ClearNoDeviceYet() { m_noDeviceYet = false; }
    bool IsWaitingForFirstDevice() const { return m_noDeviceYet; }

    // The device list's view of the window.
    const VelListDevice* Devices() const override { return m_devices; }
    VelElement* GetCurrentRow() const override { return m_current; }
    void SetCurrentRow(VelElement* row) override
    {
        m_current = row;
        m_pageRow = nullptr;
    }
    // The current row's device; null when no row is current.
    VelDevice* GetCurrentDevice() const override;
    // The selected row of the volume list; null when none is.
    VelShareItem* GetCurrentVolume() const override { return m_currentVolume; }
    void SetCurrentVolume(VelShareItem* row) override { m_currentVolume = row; }

    // Where the login dialog keeps remembered passwords.
    void SetCredentials(CredentialStore* credentials);

    // The login dialog's view of the window.
    wxWindow* LoginParent() override { return this; }
    const VelDevice* LoginDevice() const override { return GetCurrentDevice(); }
    void ShowChosenAccount(const wxString& mac, const wxString& userName) override;
    // The "Authenticated as" line of the Volumes page.
    void ShowAccount(const wxString& userName) override;

    // Network page.
    void OnRevert();
    // Puts the device's reported settings back into the row's pending
    // settings (and on the page for the current row), and hides the window.
    void DiscardRowChanges(VelElement* row, VelDevice* device);
    // The unsaved-changes question's Discard: every row's edits go.
    void DiscardAllChanges() override;
    wxString GetNetworkFieldValue(int id) const override;
    void TakeUpNetworkFields() override;
    // The rows whose pending settings would change their device; the first
    // of them in `first` (null when none).
    int CountModifiedRows(VelElement** first) const;
    // The DHCP choice and the five texts as the page shows them.
    NetworkSettings PageFields() const;

    // Volumes page: its rows, and the login and reload buttons, which wait
    // while a listing runs.
    bool HasVolumeRows() const;
    void ClearVolumeRows();
    void RefreshVolumeRows();
    void EnableListingButtons(bool enable) override;
    const VolumeJobs& Volumes() const override { return m_volumes; }

    // The device list, and the dialogs the application runs over the window.
    VelDeviceOnList* GetDeviceList() const { return m_deviceList; }
    VelBoxConfirm* GetConfirm() const { return m_confirm; }
    VelBox* GetUnsaved() const { return m_unsaved; }
    VelAuthentificationForShareListing* GetLogin() const { return m_login; }

private:
    friend class VelBoxConfigurationTestAccess;

    // The entry of an AddressField.
    VelIPTextCtrl* GetAddressCtrl(int id) const;
    void BuildNetworkPage();
    void BuildVolumesPage(WebBrowser webBrowser);
    void ShowFields(const NetworkSettings& fields);
    void ShowNetworkPage(const VelDevice& device);
    void DestroyConfirm();
    void EnableAddressCtrls(bool enable);
    void EnableApplyAndRevert(bool enable);
    void ShowWebLink(const VelDevice& device, const wxString& ip);
    void ShowVolumes(VelDevice& device);
    bool IsReady() const { return !m_noDeviceYet && m_current; }

    void OnDhcpSelected(wxCommandEvent& event);
    void OnManualSelected(wxCommandEvent& event);
    void OnApply(wxCommandEvent& event);
    void OnRevertClicked(wxCommandEvent& event);
    void OnAuthentication(wxCommandEvent& event);
    void OnReload(wxCommandEvent& event);
    void OnAddressChanged(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnPageChanged(wxBookCtrlEvent& event);
    void OnConfirmDismissed(wxCommandEvent& event);

    VelElement* m_current = nullptr;
    // The row whose settings the Network page shows: only its fields are
    // taken up, so that an entry that hears late of losing the focus (after
    // another row became current, before it is shown) writes into no row.
    VelElement* m_pageRow = nullptr;
    VelShareItem* m_currentVolume = nullptr;
    std::unique_ptr<IPValidator> m_validator;
    wxStaticText* m_authLabel = nullptr;
    wxStaticText* m_macValue = nullptr;
    wxRadioButton* m_dhcpRadio = nullptr;
    wxRadioButton* m_manualRadio = nullptr;
    VelIPTextCtrl* m_addressCtrls[AddressFieldCount] = {};
    wxStaticText* m_modelValue = nullptr;
    wxStaticText* m_versionValue = nullptr;
    wxButton* m_applyButton = nullptr;
    wxButton* m_authButton = nullptr;
    wxButton* m_revertButton = nullptr;
    wxBitmapButton* m_reloadButton = nullptr;
    bool m_noDeviceYet = true;
    wxHyperlinkCtrl* m_webLink = nullptr;
    VelListDevice* m_devices;
    VolumeJobs m_volumes;
    VelDeviceOnList* m_deviceList = nullptr;
    VelShareOnList* m_volumeList = nullptr;
    wxNotebook* m_notebook = nullptr;
    wxPanel* m_networkPage = nullptr;
    wxPanel* m_volumesPage = nullptr;
    VelBoxConfirm* m_confirm = nullptr;
    VelAuthentificationForShareListing* m_login = nullptr;
    VelBox* m_unsaved = nullptr;
    ProgramMenuButton* m_programMenu = nullptr; // owned by the window

    wxDECLARE_EVENT_TABLE();
};
