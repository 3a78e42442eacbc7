#pragma once

#include <wx/string.h>

#include <chrono>
#include <map>
#include <optional>
#include <set>

// Decides when the program looks at the network again once the system said
// it changed (a resume, a network change). A burst of such hints makes one
// refresh, SettleDelay after its first hint; nothing is refreshed while the
// system has no network (the refresh waits for it, so that a resume before
// the network is back loses nothing); and no device is asked for its shares
// more than once in MinDeviceInterval, whatever asks: a request that comes
// sooner is put off to the end of that interval, not dropped.
//
// Pure bookkeeping: the caller gives the time, arms one timer for the delay
// a call returns (in place of the one armed before) and calls Take() when it
// fires.
class RefreshCoalescer
{
public:
    using Clock = std::chrono::steady_clock;
    using Duration = std::chrono::milliseconds;

    static constexpr Duration SettleDelay{500};
    static constexpr Duration MinDeviceInterval{2000};

    // What is due when the timer fires.
    struct Batch
    {
        // Everything: the LOOK request, every device's shares, the mounts.
        bool everything = false;
        // Devices whose listing was put off.
        std::set<wxString> devices;

        bool IsEmpty() const { return !everything && devices.empty(); }
    };

    // The system says something changed: everything is due once the burst
    // has settled.
    std::optional<Duration> Hint(Clock::time_point now);
    // Whether the system has a network. While it has none nothing is due
    // (a hint when it comes back makes what waited due).
    void SetNetworkAvailable(bool available) { m_networkAvailable = available; }
    bool IsNetworkAvailable() const { return m_networkAvailable; }

    // A share-list request of the device went out at `now`.
    void Listed(const wxString& mac, Clock::time_point now);
    // Whether a listing of the device may go out now.
    bool MayList(const wxString& mac, Clock::time_point now) const;
    // A listing MayList refused: the device is due once it may be asked.
    std::optional<Duration> PutOff(const wxString& mac, Clock::time_point now);

    // The timer fired: what is due now (nothing while there is no network
    // or before the time). Whatever stays waiting comes with the delay to
    // arm the timer for.
    Batch Take(Clock::time_point now, std::optional<Duration>& rearm);

private:
    std::optional<Duration> DueAt(Clock::time_point due, Clock::time_point now);
    std::optional<Duration> Rearm(Clock::time_point now);
    void ForgetOldListings(Clock::time_point now);

    bool m_networkAvailable = true;
    std::optional<Clock::time_point> m_everythingAt;
    std::map<wxString, Clock::time_point> m_putOff; // device → when it may be listed
    std::map<wxString, Clock::time_point> m_lastListing;
    std::optional<Clock::time_point> m_armedFor;
};
