#pragma once

#include <wx/icon.h>
#include <wx/taskbar.h>
#include <wx/timer.h>

// The program's icon in the notification area: opens the tray menu on a
// click, turns its commands into application events, and blinks briefly
// when a device appears.
class VelTaskbar : public wxTaskBarIcon
{
public:
    // The tray menu's fixed commands.
    enum Command
    {
        ConfigurationCommand = 400,
        PreferencesCommand = 401,
        QuitCommand = 402,
        WakeOnLanCommand = 403,
    };

    VelTaskbar(const wxIcon& defaultIcon, const wxIcon& blinkingIcon);
    ~VelTaskbar() override;

    // DeviceListChanged handler: one blink sequence, not prolonged by
    // devices reported while it runs.
    void StartBlinking(wxCommandEvent& event);
    bool IsBlinking() const { return m_blinkTimer.IsRunning(); }

protected:
    wxMenu* CreatePopupMenu() override;

private:
    void OnLeftUp(wxTaskBarIconEvent& event);
    void OnBlinkTick(wxTimerEvent& event);
    void OnMenuCommand(wxCommandEvent& event);
    void ShowIcon(const wxIcon& icon);

    int m_blinkStep = 0;
    wxIcon m_defaultIcon;
    wxIcon m_blinkingIcon;
    wxTimer m_blinkTimer;

    wxDECLARE_EVENT_TABLE();
};
