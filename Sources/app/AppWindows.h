#pragma once

#include "core/engine/DispatcherWindows.h"

#include <functional>

class HiddenWindows;
class VelBoxConfiguration;
class VelBoxConfirm;
class VelTaskbar;
class wxDialog;

// The dispatcher's view of the application's real windows. Windows that do
// not offer an operation yet answer as a window without that state would:
// no current device, no volume rows, no such dialog. A window is built when
// something is to be shown in it; until then what the dispatcher tells it
// is either in the records, which the window reads when it is built, or
// kept by HiddenWindows.
class AppWindows : public DispatcherWindows
{
public:
    // The windows the adapter drives; the application owns them and
    // outlives the adapter.
    struct Windows
    {
        HiddenWindows* hidden = nullptr;
        VelTaskbar* taskbar = nullptr;
    };

    AppWindows(const Windows& windows, std::function<void()> exitMainLoop);

    void ClearNoDeviceYet() override;
    wxString SelectedDeviceMac() const override;
    void RefreshCurrentDevice() override;
    bool VolumeListHasRows() const override;
    void ClearVolumeRows() override;
    void RefreshVolumeList() override;
    void DisableListingButtons() override;
    void ShowConfiguration() override;
    void NotifyConfiguration(const wxString& mac, DeviceListChange change) override;
    void DeviceMoved(const wxString& mac, const NetworkSettings& before) override;
    void NotifyTray() override;
    void ShowMessage(const wxString& text) override;

    bool DialogExists(Dialog dialog) const override;
    bool IsShown(Dialog dialog) const override;
    bool IsRunningModal(Dialog dialog) const override;
    void EndModal(Dialog dialog, int code) override;
    int LastReturnCode(Dialog dialog) const override;
    void ShowModeless(Dialog dialog) override;
    void RunModal(Dialog dialog) override;
    void StartAdminProgress() override;
    void ShowAdminFailed(const wxString& deviceName) override;
    void ShowAdminApplied() override;

    void ShowPreferences() override;
    bool IsVosselEnabled() const override;
    void ShowVosselStatus(int status) override;
    void ShowWakeOnLan() override;
    void ShowWakeOnLanProgress(const wxString& detail) override;
    void ExitMainLoop() override;

private:
    // The window, or null while it has not been built.
    VelBoxConfiguration* Configuration() const;
    VelBoxConfirm* Confirm() const;
    // The dialog's window, or null while it does not exist.
    wxDialog* Find(Dialog dialog) const;

    Windows m_windows;
    std::function<void()> m_exitMainLoop;
};
