/*
 * Finds legacy devices by broadcasting a four-byte LOOK datagram to the Vossel request port when a
 * randomly delayed one-shot timer fires. It keeps one record per MAC address from the answers that
 * the receiver posts here as thread events. Each answer is parsed into a VelLOOKDevice, and only a
 * MAC not yet known is stored and posted as found. StopLooking posts a lost event for every
 * record, clears them and joins the receiver. A restart event re-arms the send timer, and also the
 * ageing check when that is not pending.
 */
#include "VelLOOKBrowser.h"

#include "VelVossel.h"
#include "core/Diagnostics.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace
{
// Four bytes with no terminating NUL, since the array is initialised from characters rather than a
// string literal.
constexpr char LookRequest[] = {'L', 'O', 'O', 'K'};

void BroadcastLookRequest(int fd)
{
    const int on = 1;
    // SO_BROADCAST is required to send to the broadcast address. When either option fails, nothing
    // is sent.
    if (setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0 ||
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0)
    {
        std::printf("Error setting options for socket");
        return;
    }
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(VelVossel::RequestPort);
    to.sin_addr.s_addr = htonl(INADDR_BROADCAST);
    if (sendto(fd, LookRequest, sizeof LookRequest, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) !=
        static_cast<ssize_t>(sizeof LookRequest))
        std::printf("Error sending datagram");
}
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
    Bind(wxEventTypeTag<wxThreadEvent>(LookAnswerType), &VelLOOKBrowser::OnAnswer, this, LookAnswerId);
    Bind(wxEventTypeTag<wxThreadEvent>(LookRestartType), &VelLOOKBrowser::OnRestart, this, LookRestartId);
    // The receiver is given this browser on construction, and the destructor takes it back before
    // the timers stop.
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
    // The ageing check runs once per start; OnRestart re-arms it only when it is no longer
    // pending.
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

void VelLOOKBrowser::SendLookRequest()
{
    // A fresh socket is made for each request and closed after it. When the socket cannot be made,
    // this round is skipped silently.
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return;
    BroadcastLookRequest(fd);
    close(fd);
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
        // The record is copied before erase, because erase invalidates the element. Every record
        // with the same Name goes, and i is left as it is because the next record slides into
        // place.
        const VelLOOKDevice lost = m_devices[i];
        lost.LostEvent().Post();
        m_devices.erase(std::remove_if(m_devices.begin(), m_devices.end(),
                                       [&lost](const VelLOOKDevice& device) { return device.Name == lost.Name; }),
                        m_devices.end());
    }
}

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
    const std::optional<VelLOOKDevice> device = VelLOOKDevice::FromAnswer(event.GetString());
    if (!device)
    {
        Diagnostics::Print("LOOK answer", "LOOK answer without a valid MAC and IP address ignored");
        return;
    }
    // A repeated answer for a known MAC is ignored: the stored record is not updated and nothing
    // is posted again.
    if (Knows(device->MAC))
        return;
    m_devices.push_back(*device);
    device->FoundEvent().Post();
}

void VelLOOKBrowser::OnRestart(wxThreadEvent&)
{
    m_sendTimer.Stop();
    StartSendTimer();
    if (!m_ageingTimer.IsRunning())
        m_ageingTimer.StartOnce(AgeingDelayMs);
}

void VelLOOKBrowser::StartSendTimer()
{
    // The delay is FirstSendDelayMs plus a whole number of seconds from 0 to 9; a draw of 4, for
    // example, adds 4000 ms.
    std::uniform_int_distribution<int> extraSeconds(0, 9);
    m_sendTimer.StartOnce(FirstSendDelayMs + extraSeconds(m_random) * 1000);
}

bool VelLOOKBrowser::Knows(const wxString& mac) const
{
    // MACs are compared as exact text, so the same address in another letter case or with other
    // separators counts as a different device.
    return std::any_of(m_devices.begin(), m_devices.end(),
                       [&mac](const VelLOOKDevice& device) { return device.MAC == mac; });
}
