/*
 * A DispatcherWindows whose action methods each append one text line to the public calls vector
 * and whose query methods answer from public fields the test sets beforehand. Arguments are
 * written into the line as UTF-8 and dialogs by name, so a test can drive the dispatcher and
 * compare calls with the exact sequence it expects. The query methods record nothing, so only
 * actions appear in calls.
 */
#pragma once

#include "core/engine/DispatcherWindows.h"

#include <map>
#include <string>
#include <vector>

// Windows that record what the dispatcher asks of them, one line per call,
// and answer from state the test sets.
class FakeWindows : public DispatcherWindows
{
public:
    // The recorded lines in call order, for example "EndModal(Login,1)".
    std::vector<std::string> calls;

    // Returned as is by SelectedDeviceMac, so an untouched fake reports an empty MAC address.
    wxString selectedMac;
    bool volumeRows = false;
    bool vosselEnabled = false;
    // DialogExists reads this map with at(), so every dialog it is asked about must keep an entry;
    // erasing one makes the query throw std::out_of_range. By default only AdminPassword is
    // absent.
    std::map<Dialog, bool> exists = {{Dialog::Login, true},
                                     {Dialog::AdminPassword, false},
                                     {Dialog::UnsavedChanges, true},
                                     {Dialog::WakeOnLanResult, true}};
    // Unlike exists, a dialog missing from shown or modal reads as false (see Flag).
    std::map<Dialog, bool> shown;
    std::map<Dialog, bool> modal;
    // LastReturnCode answers 0 for any dialog without an entry here.
    std::map<Dialog, int> lastCode;

    // Gives the text used in recorded lines; a value outside the four cases becomes "?".
    static std::string NameOf(Dialog dialog)
    {
        switch (dialog)
        {
        case Dialog::Login: return "Login";
        case Dialog::AdminPassword: return "AdminPassword";
        case Dialog::UnsavedChanges: return "UnsavedChanges";
        case Dialog::WakeOnLanResult: return "WakeOnLanResult";
        }
        return "?";
    }

    void ClearNoDeviceYet() override { Record("ClearNoDeviceYet"); }
    wxString SelectedDeviceMac() const override { return selectedMac; }
    void RefreshCurrentDevice() override { Record("RefreshCurrentDevice"); }
    bool VolumeListHasRows() const override { return volumeRows; }
    void ClearVolumeRows() override { Record("ClearVolumeRows"); }
    void RefreshVolumeList() override { Record("RefreshVolumeList"); }
    void DisableListingButtons() override { Record("DisableListingButtons"); }
    void ShowConfiguration() override { Record("ShowConfiguration"); }
    void NotifyConfiguration(const wxString& mac, DeviceListChange change) override
    {
        // The change is written through std::to_string, so it appears as its number, not a name.
        Record("NotifyConfiguration(" + mac.utf8_string() + "," + std::to_string(change) + ")");
    }
    void NotifyTray() override { Record("NotifyTray"); }
    void DeviceMoved(const wxString& mac, const NetworkSettings& before) override
    {
        // Only the old IP address of the previous settings is recorded; the other fields of before
        // are ignored.
        Record("DeviceMoved(" + mac.utf8_string() + "," + before.ip.utf8_string() + ")");
    }
    void ShowMessage(const wxString& text) override { Record("ShowMessage(" + text.utf8_string() + ")"); }

    bool DialogExists(Dialog dialog) const override { return exists.at(dialog); }
    bool IsShown(Dialog dialog) const override { return Flag(shown, dialog); }
    bool IsRunningModal(Dialog dialog) const override { return Flag(modal, dialog); }
    void EndModal(Dialog dialog, int code) override
    {
        Record("EndModal(" + NameOf(dialog) + "," + std::to_string(code) + ")");
    }
    int LastReturnCode(Dialog dialog) const override
    {
        const auto found = lastCode.find(dialog);
        return found == lastCode.end() ? 0 : found->second;
    }
    void ShowModeless(Dialog dialog) override { Record("ShowModeless(" + NameOf(dialog) + ")"); }
    void RunModal(Dialog dialog) override { Record("RunModal(" + NameOf(dialog) + ")"); }
    void StartAdminProgress() override { Record("StartAdminProgress"); }
    void ShowAdminFailed(const wxString& deviceName) override
    {
        Record("ShowAdminFailed(" + deviceName.utf8_string() + ")");
    }
    void ShowAdminApplied() override { Record("ShowAdminApplied"); }

    void ShowPreferences() override { Record("ShowPreferences"); }
    bool IsVosselEnabled() const override { return vosselEnabled; }
    void ShowVosselStatus(int status) override { Record("ShowVosselStatus(" + std::to_string(status) + ")"); }
    void ShowWakeOnLan() override { Record("ShowWakeOnLan"); }
    void ShowWakeOnLanProgress(const wxString& detail) override
    {
        Record("ShowWakeOnLanProgress(" + detail.utf8_string() + ")");
    }
    void ExitMainLoop() override { Record("ExitMainLoop"); }

private:
    // Every action method goes through here, which keeps calls in the order the dispatcher made
    // them.
    void Record(const std::string& call) { calls.push_back(call); }
    // True only when the dialog has an entry and that entry is true.
    static bool Flag(const std::map<Dialog, bool>& flags, Dialog dialog)
    {
        const auto found = flags.find(dialog);
        return found != flags.end() && found->second;
    }
};
