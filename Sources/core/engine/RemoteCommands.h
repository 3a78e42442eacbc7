#pragma once

#include "core/engine/VolumeOutcome.h"
#include "core/command/CommandReply.h"
#include "core/command/CommandRequest.h"

#include <wx/string.h>

#include <chrono>
#include <functional>
#include <list>

class VelDevice;
class VelEvent;
class VelListDevice;
class VelShare;

// The commands of the command line, carried out in the running program on
// the user-interface thread. A command that names a device the program
// has not heard of yet waits while discovery is young; one for a volume
// waits for its device's share list, and a mount or unmount for its
// outcome. Every wait is bounded.
class RemoteCommands
{
public:
    using Clock = std::chrono::steady_clock;

    using Reply = CommandReply;
    using Answer = std::function<void(const Reply&)>;

    struct Services
    {
        // Posts an application event (VelEvent::Post when left empty).
        std::function<void(const VelEvent&)> post;
        // Sends a Wake-on-LAN packet to a MAC address.
        std::function<bool(const wxString& mac)> wake;
        // The MAC address of a remembered device of that name, else the name.
        std::function<wxString(const wxString& name)> storedMac;
    };

    // How long a new program waits for devices to announce themselves
    // before it calls one unknown.
    static constexpr std::chrono::seconds DiscoveryGrace{5};
    // How long a command waits for a device's share list.
    static constexpr std::chrono::seconds ListingWait{20};
    // How long a command waits for a mount or unmount to end.
    static constexpr std::chrono::seconds JobWait{90};
    // Commands waiting at most; more are refused.
    static constexpr size_t MaxPending = 64;

    // `devices` belongs to the application and outlives this object.
    RemoteCommands(const VelListDevice& devices, Services services, Clock::time_point started);

    // Carries out `request` (List, Mount, Unmount, Open, Wake, ConfirmAddress
    // or DeclineAddress); `answer` is
    // called once, now or later.
    void Run(const CommandRequest& request, Answer answer, Clock::time_point now);
    // Takes up the waiting commands again: after every event, and on a timer.
    void Recheck(Clock::time_point now);
    void Outcome(const VolumeOutcome& outcome);
    bool HasPending() const { return !m_pending.empty(); }

private:
    struct Pending
    {
        CommandRequest request;
        Answer answer;
        Clock::time_point deadline;
        bool jobStarted = false;
        wxString mac;
    };

    // True once the command is answered.
    bool Advance(Pending& pending, Clock::time_point now);
    bool StartVolumeJob(Pending& pending, VelDevice& device, VelShare& share, Clock::time_point now);
    Reply Wake(const CommandRequest& request) const;
    Reply AnswerAddress(const CommandRequest& request) const;
    bool DiscoveryIsYoung(Clock::time_point now) const;
    bool AnyListingUnderWay() const;
    static Reply Failure(ExitStatus status, const wxString& message);
    static Reply MountFailureReply(const Pending& pending, MountFailure reason);

    const VelListDevice& m_devices;
    Services m_services;
    Clock::time_point m_started;
    std::list<Pending> m_pending;
};
