#pragma once

#include "core/wake/WakeDestination.h"

#include <wx/dialog.h>

#include <functional>
#include <string>

class VelListDevice;
class wxBitmapBundle;
class wxButton;
class wxComboBox;

// Wakes a sleeping device: the user picks a remembered device that is not on
// the network now, or types a name or a MAC address, and the magic packet
// goes out; the outcome is shown by the result dialog.
class VelWakeOnLan : public wxDialog
{
public:
    static constexpr int DeviceBoxId = 0;

    // `devices`, the devices on the network now, belongs to the application;
    // `destination`: where the packet goes.
    VelWakeOnLan(const wxString& title, const wxBitmapBundle& icon, const VelListDevice& devices,
                 const WakeDestination& destination);

    // How a result (headline, detail) is shown: the application's result
    // dialog, set once it exists.
    void SetResultShower(std::function<void(const wxString&, const wxString&)> show)
    {
        m_showResult = std::move(show);
    }

    void ResetAndShow();
    void SendWakeUp();

private:
    friend class VelWakeOnLanTestAccess;

    void LayOut();
    void OnClose(wxCloseEvent& event);
    void OnWake(wxCommandEvent& event);
    void OnCharHook(wxKeyEvent& event);
    // Tab between the device box and the wake button; false for any other
    // focused control.
    bool MoveFocusAcross();
    wxString MacTextOf(const wxString& choice) const;

    wxButton* m_wakeButton;
    wxComboBox* m_deviceBox;
    int m_width;
    const VelListDevice& m_devices;
    std::function<void(const wxString&, const wxString&)> m_showResult;
    const WakeDestination m_destination;

    wxDECLARE_EVENT_TABLE();
};
