/*
 * Gives the rest of the program one object through which it reaches the application's windows: the
 * configuration window, the preferences, the tray icon and the two Wake-on-LAN windows, whose
 * pointers it copies from the Windows it is given. Changes to the device list reach the
 * configuration window and the tray as queued DeviceListChanged command events, so whoever
 * notifies goes on before either handles them. Every dialog operation goes through Find, which
 * turns a Dialog value into a window or null; on null the operation does nothing or gives a
 * neutral result (false, 0). Quitting goes through the callback handed to the constructor.
 */
#include "AppWindows.h"

#include "configuration/VelBoxConfiguration.h"
#include "core/VelEvent.h"
#include "dialogs/VelBoxPreferences.h"
#include "dialogs/VelMessage.h"
#include "dialogs/VelWakeOnLan.h"
#include "dialogs/VelWakeOnLanMessage.h"
#include "tray/VelTaskbar.h"

namespace
{
wxCommandEvent DeviceListChanged(const wxString& name, DeviceListChange change)
{
    // The id must be DeviceListChangedId, the one VelApp binds the configuration window's and the
    // tray's handlers to; the name travels as the string and the kind of change as the int.
    wxCommandEvent event(DeviceListChangedEvent, DeviceListChangedId);
    event.SetString(name);
    event.SetInt(change);
    return event;
}
} // namespace

AppWindows::AppWindows(const Windows& windows, std::function<void()> exitMainLoop)
    : m_windows(windows), m_exitMainLoop(std::move(exitMainLoop))
{
}

// The configuration window keeps no device rows, pages or buttons yet: it
// has no current device, no volume rows, and the Network page's defaults.
void AppWindows::ClearNoDeviceYet()
{
}

wxString AppWindows::SelectedDeviceMac() const
{
    return wxString();
}

void AppWindows::RefreshCurrentDevice()
{
}

bool AppWindows::VolumeListHasRows() const
{
    return false;
}

void AppWindows::ClearVolumeRows()
{
}

void AppWindows::RefreshVolumeList()
{
}

void AppWindows::DisableListingButtons()
{
}

bool AppWindows::IsDhcpSelected() const
{
    return true;
}

wxString AppWindows::AddressText(Address) const
{
    return wxString();
}

void AppWindows::ShowConfiguration()
{
    m_windows.configuration->ShowAndRaise();
}

void AppWindows::NotifyConfiguration(const wxString& name, DeviceListChange change)
{
    wxCommandEvent event = DeviceListChanged(name, change);
    // AddPendingEvent queues a copy that the main loop handles later, so the configuration window
    // is never re-entered from inside the caller.
    m_windows.configuration->GetEventHandler()->AddPendingEvent(event);
}

void AppWindows::NotifyTray()
{
    // The tray gets no name and always DeviceAdded, since its bound handler, StartBlinking, only
    // needs to know that something changed.
    wxCommandEvent event = DeviceListChanged(wxString(), DeviceAdded);
    m_windows.taskbar->AddPendingEvent(event);
}

void AppWindows::ShowMessage(const wxString& text)
{
    new VelMessage(m_windows.configuration, text);
}

// Only the Wake-on-LAN result exists so far; the login, administration
// password and unsaved-changes dialogs come with the configuration window.
wxDialog* AppWindows::Find(Dialog dialog) const
{
    return dialog == Dialog::WakeOnLanResult ? m_windows.wakeOnLanMessage : nullptr;
}

bool AppWindows::DialogExists(Dialog dialog) const
{
    return Find(dialog) != nullptr;
}

bool AppWindows::IsShown(Dialog dialog) const
{
    const wxDialog* window = Find(dialog);
    // A dialog that does not exist counts as not shown.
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
    const wxDialog* window = Find(dialog);
    // Gives 0 when the dialog does not exist, so callers cannot tell that case from a dialog that
    // ended with code 0.
    return window ? window->GetReturnCode() : 0;
}

void AppWindows::ShowModeless(Dialog dialog)
{
    if (wxDialog* window = Find(dialog))
        window->Show();
}

void AppWindows::RunModal(Dialog dialog)
{
    if (wxDialog* window = Find(dialog))
        window->ShowModal();
}

void AppWindows::StartAdminProgress()
{
}

void AppWindows::ShowAdminFailed(const wxString&)
{
}

void AppWindows::ShowAdminApplied()
{
}

void AppWindows::ShowPreferences()
{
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
    m_windows.wakeOnLan->ResetAndShow();
    m_windows.wakeOnLan->Raise();
}

void AppWindows::ExitMainLoop()
{
    m_exitMainLoop();
}
