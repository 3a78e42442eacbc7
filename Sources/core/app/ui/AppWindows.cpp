/*
 * Forwards the requests of the app's event handling to its real windows, which come in the Windows
 * set given at construction: the configuration window, the tray icon, the preferences and the
 * wake-on-LAN windows. Most calls go straight through. Device-list changes are queued as
 * DeviceListChangedEvent, with the MAC in the string and the change in the int, and are handled
 * later by the receiving window. Dialog calls go through Find, which maps each Dialog value to the
 * live wxDialog. Each of them does nothing, or answers false, 0 or empty, when that dialog does
 * not exist.
 */
#include "core/app/ui/AppWindows.h"

#include "configuration/VelBoxConfiguration.h"
#include "core/model/VelDevice.h"
#include "core/model/VelEvent.h"
#include "configuration/VelBox.h"
#include "configuration/VelBoxConfirm.h"
#include "dialogs/VelBoxPreferences.h"
#include "dialogs/VelMessage.h"
#include "dialogs/VelWakeOnLan.h"
#include "dialogs/VelWakeOnLanMessage.h"
#include "listing/ui/VelAuthentificationForShareListing.h"
#include "tray/VelTaskbar.h"


namespace
{
// The receiver reads the MAC back with GetString and the change with GetInt, so both ends must
// keep this packing.
wxCommandEvent DeviceListChanged(const wxString& mac, DeviceListChange change)
{
    wxCommandEvent event(DeviceListChangedEvent, DeviceListChangedId);
    event.SetString(mac);
    event.SetInt(change);
    return event;
}
} // namespace

AppWindows::AppWindows(const Windows& windows, std::function<void()> exitMainLoop)
    : m_windows(windows), m_exitMainLoop(std::move(exitMainLoop))
{
}

void AppWindows::ClearNoDeviceYet()
{
    m_windows.configuration->ClearNoDeviceYet();
}

wxString AppWindows::SelectedDeviceMac() const
{
    const VelDevice* device = m_windows.configuration->GetCurrentDevice();
    return device ? device->MacAddress : wxString();
}

void AppWindows::RefreshCurrentDevice()
{
    m_windows.configuration->RefreshVolumes();
}

bool AppWindows::VolumeListHasRows() const
{
    return m_windows.configuration->HasVolumeRows();
}

void AppWindows::ClearVolumeRows()
{
    m_windows.configuration->ClearVolumeRows();
}

void AppWindows::RefreshVolumeList()
{
    m_windows.configuration->RefreshVolumeRows();
}

void AppWindows::DisableListingButtons()
{
    m_windows.configuration->EnableListingButtons(false);
}

void AppWindows::ShowConfiguration()
{
    m_windows.configuration->ShowAndRaise();
}

void AppWindows::NotifyConfiguration(const wxString& mac, DeviceListChange change)
{
    wxCommandEvent event = DeviceListChanged(mac, change);
    // AddPendingEvent queues a copy, so the configuration window handles it on a later pass of the
    // event loop, not inside this call.
    m_windows.configuration->GetEventHandler()->AddPendingEvent(event);
}

void AppWindows::NotifyTray()
{
    wxCommandEvent event = DeviceListChanged(wxString(), DeviceAdded);
    // The tray gets no MAC and always DeviceAdded, whatever changed.
    m_windows.taskbar->AddPendingEvent(event);
}

void AppWindows::ShowMessage(const wxString& text)
{
    // The message window is created with the configuration window as its parent, and no pointer to
    // it is kept here.
    new VelMessage(m_windows.configuration, text);
}

// The administration password dialog exists from an Apply until it is
// dismissed; the others as long as their windows.
wxDialog* AppWindows::Find(Dialog dialog) const
{
    switch (dialog)
    {
    case Dialog::Login: return m_windows.configuration->GetLogin();
    case Dialog::AdminPassword: return m_windows.configuration->GetConfirm();
    case Dialog::UnsavedChanges: return m_windows.configuration->GetUnsaved();
    case Dialog::WakeOnLanResult: return m_windows.wakeOnLanMessage;
    }
    // Reached only for a value outside the enumeration.
    return nullptr;
}

bool AppWindows::DialogExists(Dialog dialog) const
{
    return Find(dialog) != nullptr;
}

bool AppWindows::IsShown(Dialog dialog) const
{
    const wxDialog* window = Find(dialog);
    // False both when the dialog does not exist and when it exists but is hidden.
    return window && window->IsShown();
}

bool AppWindows::IsRunningModal(Dialog dialog) const
{
    const wxDialog* window = Find(dialog);
    return window && window->IsModal();
}

void AppWindows::EndModal(Dialog dialog, int code)
{
    if (wxDialog* window = Find(dialog))
        window->EndModal(code);
}

int AppWindows::LastReturnCode(Dialog dialog) const
{
    // The login dialog reports through its own GetLastResult. For the other dialogs this is the
    // wxDialog return code, and 0 when the dialog does not exist.
    if (dialog == Dialog::Login)
        return m_windows.configuration->GetLogin()->GetLastResult();
    const wxDialog* window = Find(dialog);
    return window ? window->GetReturnCode() : 0;
}

void AppWindows::ShowModeless(Dialog dialog)
{
    if (wxDialog* window = Find(dialog))
        window->Show();
}

// The login dialog hands a quit that ends its run on.
void AppWindows::RunModal(Dialog dialog)
{
    // ShowModal blocks until EndModal is called on the same dialog, so any caller waiting on it
    // resumes only then.
    if (dialog == Dialog::Login)
        m_windows.configuration->GetLogin()->RunModal();
    else if (wxDialog* window = Find(dialog))
        window->ShowModal();
}

void AppWindows::StartAdminProgress()
{
    // The admin calls below do nothing when no password dialog exists, which is the case outside
    // an Apply.
    if (VelBoxConfirm* confirm = m_windows.configuration->GetConfirm())
        confirm->StartProgress();
}

void AppWindows::ShowAdminFailed(const wxString& deviceName)
{
    if (VelBoxConfirm* confirm = m_windows.configuration->GetConfirm())
        confirm->ShowFailed(deviceName);
}

void AppWindows::ShowAdminApplied()
{
    if (VelBoxConfirm* confirm = m_windows.configuration->GetConfirm())
        confirm->ShowApplied();
}

wxString AppWindows::TakeAdminPassword()
{
    VelBoxConfirm* confirm = m_windows.configuration->GetConfirm();
    // Empty when there is no password dialog, the same as an empty entry.
    return confirm ? confirm->TakeAdminPassword() : wxString();
}

void AppWindows::ShowPreferences()
{
    // Raise brings the window to the front when Show finds it already shown.
    m_windows.preferences->Show();
    m_windows.preferences->Raise();
}

bool AppWindows::IsVosselEnabled() const
{
    return m_windows.preferences->IsVosselEnabled();
}

void AppWindows::ShowVosselStatus(int status)
{
    m_windows.preferences->ShowVosselStatus(status);
}

void AppWindows::ShowWakeOnLan()
{
    // The dialog is reset before it is shown, so an earlier run's entries are not shown again.
    m_windows.wakeOnLan->ResetAndShow();
    m_windows.wakeOnLan->Raise();
}

void AppWindows::ExitMainLoop()
{
    // Only the callback given at construction ends the loop; this class does not reach the
    // application itself.
    m_exitMainLoop();
}
