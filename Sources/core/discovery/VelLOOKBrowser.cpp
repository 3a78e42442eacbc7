/*
 * Collects devices of the previous generation on the user-interface thread. Two one-shot timers
 * drive the broadcast of the LOOK request and the ageing check. The receiver thread queues answer
 * and restart events, and they arrive here through the handler's event queue. Answers become
 * VelLOOKDevice records, one per MAC address in m_devices. A found event is posted on a device's
 * first answer and again for each new address, and a lost event is posted when discovery stops.
 * The constructor binds all handlers before registering with the receiver.
 */
#include "core/discovery/VelLOOKBrowser.h"

#include "core/discovery/VelVossel.h"
#include "core/base/Diagnostics.h"
#include "core/base/UdpBroadcast.h"

#include <algorithm>
#include <cstdio>

namespace
{
// No terminating zero, so sizeof gives exactly 4 bytes.
constexpr char LookRequest[] = {'L', 'O', 'O', 'K'};
} // namespace

VelLOOKBrowser::VelLOOKBrowser() : VelLOOKBrowser(VelVossel::Instance())
{
}

VelLOOKBrowser::VelLOOKBrowser(VelVossel& receiver)
    : m_receiver(receiver),
      m_sendTimer(this, SendTimerId),
      m_ageingTimer(this, AgeingTimerId),
      m_random(std::random_device{}())
{
    Bind(wxEVT_TIMER, &VelLOOKBrowser::OnSendTimer, this, SendTimerId);
    Bind(wxEVT_TIMER, &VelLOOKBrowser::OnAgeingTimer, this, AgeingTimerId);
    Bind(LookAnswerEvent, &VelLOOKBrowser::OnAnswer, this, LookAnswerId);
    Bind(LookRestartEvent, &VelLOOKBrowser::OnRestart, this, LookRestartId);
    // Registered last, so that every event the receiver queues already has a bound handler.
    m_receiver.SetLookBrowser(this);
}

VelLOOKBrowser::~VelLOOKBrowser()
{
    // After this no receiver thread can queue anything here.
    m_receiver.SetLookBrowser(nullptr);
    m_sendTimer.Stop();
    m_ageingTimer.Stop();
}

void VelLOOKBrowser::StartLooking()
{
    StartSendTimer();
    m_ageingTimer.StartOnce(AgeingDelayMs);
    m_receiver.Start();
}

void VelLOOKBrowser::StopLooking()
{
    m_sendTimer.Stop();
    m_ageingTimer.Stop();
    for (const VelLOOKDevice& device : m_devices)
        device.LostEvent().Post();
    m_devices.clear();
    m_receiver.Join();
}

void VelLOOKBrowser::Forget(const wxString& mac)
{
    // Drops every record with this MAC. When none matched, nothing changes and no request is
    // armed.
    const auto known = std::remove_if(m_devices.begin(), m_devices.end(),
                                      [&mac](const VelLOOKDevice& device) { return device.Record.mac == mac; });
    if (known == m_devices.end())
        return;
    m_devices.erase(known, m_devices.end());
    // A pending request keeps its delay instead of having it drawn again.
    if (!m_sendTimer.IsRunning())
        StartSendTimer();
}

void VelLOOKBrowser::SendLookRequest()
{
    // Only two outcomes are printed. The others pass silently.
    switch (UdpBroadcast::Send(LookRequest, sizeof LookRequest, VelVossel::RequestPort))
    {
    case UdpBroadcast::Outcome::OptionsRefused: std::printf("Error setting options for socket"); break;
    case UdpBroadcast::Outcome::SendFailed: std::printf("Error sending datagram"); break;
    case UdpBroadcast::Outcome::Sent:
    case UdpBroadcast::Outcome::NoSocket:
    case UdpBroadcast::Outcome::BadAddress: break;
    }
}

// Every record is marked seen when it is learnt and nothing clears the mark:
// a device stays known until discovery stops.
void VelLOOKBrowser::CheckAgeing()
{
    for (size_t i = 0; i < m_devices.size();)
    {
        if (m_devices[i].Seen)
        {
            ++i;
            continue;
        }
        // The record is copied because erasing invalidates it. i is not advanced, since the next
        // record moves into slot i.
        const VelLOOKDevice lost = m_devices[i];
        lost.LostEvent().Post();
        m_devices.erase(std::remove_if(m_devices.begin(), m_devices.end(),
                                       [&lost](const VelLOOKDevice& device) { return device.Record.mac == lost.Record.mac; }),
                        m_devices.end());
    }
}

// The send timer is one-shot, so one request goes out per arming. StartLooking, Forget and
// OnRestart arm it again.
void VelLOOKBrowser::OnSendTimer(wxTimerEvent&)
{
    SendLookRequest();
}

void VelLOOKBrowser::OnAgeingTimer(wxTimerEvent&)
{
    CheckAgeing();
}

void VelLOOKBrowser::OnAnswer(wxThreadEvent& event)
{
    const wxString sender = VelVossel::LookAnswerSender(event);
    const std::optional<VelLOOKDevice> device = VelLOOKDevice::FromAnswer(event.GetString(), sender);
    if (!device)
    {
        Diagnostics::Print("LOOK answer", "LOOK answer without a valid MAC and IP address ignored");
        return;
    }
    VelLOOKDevice* known = Find(device->Record.mac);
    if (known && known->Record.network.ip == device->Record.network.ip)
        return;
    // Told with each new address of the device, not with every answer.
    if (device->NamedAnotherAddress())
        Diagnostics::Print("LOOK address", "LOOK answer for " + device->Record.mac.utf8_string() + " names " +
                                               device->AnsweredIp.utf8_string() + " but came from " +
                                               sender.utf8_string() + ": the device is addressed at the sender");
    // Another address: the device may have moved, which the application
    // decides (it asks the old address). Each address is told once.
    if (known)
        *known = *device;
    else
        m_devices.push_back(*device);
    device->FoundEvent().Post();
}

void VelLOOKBrowser::OnRestart(wxThreadEvent&)
{
    // Stopping first makes the random delay start over even if a send was pending. The ageing
    // deadline is not pushed back when that timer is already running.
    m_sendTimer.Stop();
    StartSendTimer();
    if (!m_ageingTimer.IsRunning())
        m_ageingTimer.StartOnce(AgeingDelayMs);
}

void VelLOOKBrowser::StartSendTimer()
{
    std::uniform_int_distribution<int> extraSeconds(0, 9);
    // For example, a draw of 4 gives 31000 + 4000 = 35000 ms. The possible delays run from 31000
    // to 40000 ms in whole seconds.
    m_sendTimer.StartOnce(FirstSendDelayMs + extraSeconds(m_random) * 1000);
}

VelLOOKDevice* VelLOOKBrowser::Find(const wxString& mac)
{
    const auto found = std::find_if(m_devices.begin(), m_devices.end(),
                                    [&mac](const VelLOOKDevice& device) { return device.Record.mac == mac; });
    // The pointer points into m_devices and stays valid only until the vector changes.
    return found == m_devices.end() ? nullptr : &*found;
}
