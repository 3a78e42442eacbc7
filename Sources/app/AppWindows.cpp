/*
 * Adapts the dispatcher's window calls to the application's real windows, which it reaches through
 * HiddenWindows and the tray. Queries and updates for the configuration window and its login,
 * confirm and unsaved dialogs go through Configuration(), which never builds that window. While it
 * does not exist they do nothing, or answer null, false or 0. ShowConfiguration, ShowMessage,
 * ShowPreferences, ShowWakeOnLan and a login RunModal do build their window on first use.
 * Device-list changes reach the configuration window and the tray as queued DeviceListChanged
 * command events, not as direct calls.
 */
#include "app/AppWindows.h"

#include "ui/configuration/VelBoxConfiguration.h"
#include "app/HiddenWindows.h"
#include "core/model/VelEvent.h"
#include "ui/configuration/VelBox.h"
#include "ui/configuration/VelBoxConfirm.h"
#include "ui/dialogs/VelBoxPreferences.h"
#include "ui/controls/VelMessage.h"
#include "ui/dialogs/VelWakeOnLan.h"
#include "ui/dialogs/VelWakeOnLanMessage.h"
#include "ui/login/VelAuthentificationForShareListing.h"
#include "ui/tray/VelTaskbar.h"


namespace
{
// The MAC travels in the event's string and the change kind in its int. The event type and id
// match those VelApp binds for the taskbar and the configuration window.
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
    m_windows.hidden->ClearNoDeviceYet();
}

wxString AppWindows::SelectedDeviceMac() const
{
    return m_windows.hidden->CurrentDeviceMac();
}

// A configuration window built later loads the current device from its
// record, as these would.
void AppWindows::RefreshCurrentDevice()
{
    if (VelBoxConfiguration* window = Configuration())
        window->RefreshVolumes();
}

bool AppWindows::VolumeListHasRows() const
{
    const VelBoxConfiguration* window = Configuration();
    // No window means no rows, so the answer is false.
    return window && window->HasVolumeRows();
}

void AppWindows::ClearVolumeRows()
{
    if (VelBoxConfiguration* window = Configuration())
        window->ClearVolumeRows();
}

void AppWindows::RefreshVolumeList()
{
    if (VelBoxConfiguration* window = Configuration())
        window->RefreshVolumeRows();
}

void AppWindows::DisableListingButtons()
{
    if (VelBoxConfiguration* window = Configuration())
        window->EnableListingButtons(false);
}

void AppWindows::ShowConfiguration()
{
    m_windows.hidden->Configuration().ShowAndRaise();
}

void AppWindows::NotifyConfiguration(const wxString& mac, DeviceListChange change)
{
    VelBoxConfiguration* window = Configuration();
    // Without a window, HiddenWindows does to the records what the window's row handling would do:
    // a gone device is marked leaving and its record is forgotten once, and a returning one is
    // unmarked.
    if (!window)
    {
        if (change == DeviceGone)
            m_windows.hidden->DeviceGoneWithoutWindow(mac);
        else
            m_windows.hidden->DeviceAddedWithoutWindow(mac);
        return;
    }
    // AddPendingEvent queues the event, so the window handles it later in the main loop rather
    // than inside this call.
    wxCommandEvent event = DeviceListChanged(mac, change);
    window->GetEventHandler()->AddPendingEvent(event);
}

void AppWindows::DeviceMoved(const wxString& mac, const NetworkSettings& before)
{
    if (VelBoxConfiguration* window = Configuration())
        window->ShowDeviceMoved(mac, before);
}

void AppWindows::NotifyTray()
{
    // The tray only needs to learn that something changed, so an empty MAC and DeviceAdded are
    // enough to reach its bound StartBlinking.
    wxCommandEvent event = DeviceListChanged(wxString(), DeviceAdded);
    m_windows.taskbar->AddPendingEvent(event);
}

void AppWindows::ShowMessage(const wxString& text)
{
    // The message is parented to the configuration window, which is built here if it does not
    // exist yet.
    new VelMessage(&m_windows.hidden->Configuration(), text);
}

VelBoxConfiguration* AppWindows::Configuration() const
{
    // Unlike HiddenWindows::Configuration this never builds the window, so queries made through it
    // keep the window unbuilt.
    return m_windows.hidden->ExistingConfiguration();
}

// The administration password dialog exists from an Apply until it is
// dismissed; the others as long as their windows.
wxDialog* AppWindows::Find(Dialog dialog) const
{
    const VelBoxConfiguration* window = Configuration();
    switch (dialog)
    {
    case Dialog::Login: return window ? window->GetLogin() : nullptr;
    case Dialog::AdminPassword: return window ? window->GetConfirm() : nullptr;
    case Dialog::UnsavedChanges: return window ? window->GetUnsaved() : nullptr;
    // The Wake-on-LAN result dialog belongs to HiddenWindows, not to the configuration window, so
    // it can exist without one.
    case Dialog::WakeOnLanResult: return m_windows.hidden->ExistingWakeOnLanMessage();
    }
    // Reached only for a Dialog value that none of the cases above names.
    return nullptr;
}

bool AppWindows::DialogExists(Dialog dialog) const
{
    return Find(dialog) != nullptr;
}

bool AppWindows::IsShown(Dialog dialog) const
{
    const wxDialog* window = Find(dialog);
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
    // The login's answer comes from its own GetLastResult rather than wxDialog's return code; with
    // no window it is 0.
    if (dialog == Dialog::Login)
        return Configuration() ? Configuration()->GetLogin()->GetLastResult() : 0;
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
    // A login run builds the configuration window if needed, while the other dialogs run only if
    // Find has them.
    if (dialog == Dialog::Login)
        m_windows.hidden->Configuration().GetLogin()->RunModal();
    else if (wxDialog* window = Find(dialog))
        window->ShowModal();
}

// Only a configuration window that exists can have one.
VelBoxConfirm* AppWindows::Confirm() const
{
    const VelBoxConfiguration* window = Configuration();
    return window ? window->GetConfirm() : nullptr;
}

void AppWindows::StartAdminProgress()
{
    if (VelBoxConfirm* confirm = Confirm())
        confirm->StartProgress();
}

void AppWindows::ShowAdminFailed(const wxString& deviceName)
{
    if (VelBoxConfirm* confirm = Confirm())
        confirm->ShowFailed(deviceName);
}

void AppWindows::ShowAdminApplied()
{
    if (VelBoxConfirm* confirm = Confirm())
        confirm->ShowApplied();
}

void AppWindows::ShowPreferences()
{
    VelBoxPreferences& preferences = m_windows.hidden->Preferences();
    preferences.Show();
    preferences.Raise();
}

// HiddenWindows answers from the preferences when they exist, otherwise from its stored flag.
bool AppWindows::IsVosselEnabled() const
{
    return m_windows.hidden->IsVosselEnabled();
}

void AppWindows::ShowVosselStatus(int status)
{
    m_windows.hidden->ShowVosselStatus(status);
}

void AppWindows::ShowWakeOnLan()
{
    VelWakeOnLan& wakeOnLan = m_windows.hidden->WakeOnLan();
    wakeOnLan.ResetAndShow();
    wakeOnLan.Raise();
}

void AppWindows::ShowWakeOnLanProgress(const wxString& detail)
{
    if (VelWakeOnLanMessage* result = m_windows.hidden->ExistingWakeOnLanMessage())
        result->ShowProgress(detail);
}

void AppWindows::ExitMainLoop()
{
    // Calls the function given at construction; VelApp passes its own ExitMainLoop.
    m_exitMainLoop();
}
