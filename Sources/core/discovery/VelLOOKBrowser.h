#pragma once

#include "core/discovery/VelLOOKDevice.h"

#include <wx/event.h>
#include <wx/timer.h>

#include <random>
#include <vector>

class VelVossel;

// Finds devices of the previous generation: broadcasts the LOOK request
// 31 to 40 s after LOOK discovery starts (and again after every error notice
// the Vossel receiver hands over), collects the configuration answers the
// receiver hands over, and reports each new device as LegacyDeviceFound
// (and a known device answering from another address again, for the
// application to decide whether it moved) and, when discovery stops, each
// known device as LegacyDeviceLost (see
// VelLOOKDevice for what the events carry). Everything runs on the
// user-interface thread.
class VelLOOKBrowser : public wxEvtHandler
{
public:
    static constexpr int SendTimerId = 0;
    static constexpr int AgeingTimerId = 1;
    static constexpr int FirstSendDelayMs = 31000; // plus 0 to 9 whole seconds
    static constexpr int AgeingDelayMs = 30000;

    // Registers itself with `receiver` as the handler of its command events
    // 6002 (answer) and 6003 (restart), and unregisters when destroyed.
    explicit VelLOOKBrowser(VelVossel& receiver);
    VelLOOKBrowser();  // with VelVossel::Instance()
    ~VelLOOKBrowser() override;

    VelLOOKBrowser(const VelLOOKBrowser&) = delete;
    VelLOOKBrowser& operator=(const VelLOOKBrowser&) = delete;

    // Starts both timers and the receiver.
    void StartLooking();
    // Stops the timers, posts LegacyDeviceLost for every known device in
    // order, forgets them, and joins the receiver thread. The caller must
    // have set the receiver's stop request (RequestStop(true)) first, or this
    // waits for a thread that does not end.
    void StopLooking();

    // Forgets the device with this MAC address, whose record the
    // application dropped (after a new configuration, say): its next answer
    // is reported as a new device. A device answers only when asked, so a
    // LOOK request is due again 31 to 40 s later unless one already is.
    void Forget(const wxString& mac);

    // What the timers do when they fire; public so that they can be driven
    // without waiting for the timers.
    void SendLookRequest();
    void CheckAgeing();

    const std::vector<VelLOOKDevice>& Devices() const { return m_devices; }
    const wxTimer& SendTimer() const { return m_sendTimer; }
    const wxTimer& AgeingTimer() const { return m_ageingTimer; }

private:
    void OnSendTimer(wxTimerEvent& event);
    void OnAgeingTimer(wxTimerEvent& event);
    void OnAnswer(wxThreadEvent& event);
    void OnRestart(wxThreadEvent& event);
    void StartSendTimer();
    VelLOOKDevice* Find(const wxString& mac);

    VelVossel& m_receiver;
    std::vector<VelLOOKDevice> m_devices;
    wxTimer m_sendTimer;
    wxTimer m_ageingTimer;
    std::minstd_rand m_random;
};
