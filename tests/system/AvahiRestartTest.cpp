// DNS-SD browsing while the application side's avahi-daemon is stopped and
// started again (app-avahi), as at login, on upgrades or restarts.
#include "support/SimulatedDevice.h"
#include "core/discovery/VelAvahi.h"
#include "support/EventSink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace
{
// Restarts the application side's avahi-daemon and tracks whether it was left stopped.
struct AvahiRestart : testing::Test
{
    ~AvahiRestart() override
    {
        // The other tests need the daemon.
        if (stopped)
            Daemon("start");
    }

    bool Daemon(const std::string& action)
    {
        // The app-avahi script lies next to this source file;
        // /src/tests/system/AvahiRestartTest.cpp gives /src/tests/system/app-avahi.
        const std::string script = std::string(__FILE__).substr(0, std::string(__FILE__).rfind('/')) + "/app-avahi";
        const bool done = std::system((script + " " + action).c_str()) == 0;
        // A stop marks the daemon stopped even if the script failed, so the destructor still tries
        // to start it; a start clears the mark only when it succeeded.
        if (action == "stop")
            stopped = true;
        else if (done)
            stopped = false;
        return done;
    }

    bool Resolved(const wxString& name, double seconds)
    {
        // Each poll scans every event received so far for a DeviceResolved with that name.
        return EventSink::WaitUntil(
            [&] {
                return std::any_of(listener.events.begin(), listener.events.end(), [&](const auto& event) {
                    return event->Kind == DeviceResolved && event->Name == name;
                });
            },
            seconds);
    }

    // Counts newline characters, so a last line without one is not counted.
    static size_t Lines(const std::string& text) { return std::count(text.begin(), text.end(), '\n'); }

    EventSink listener;
    bool stopped = false;
};
} // namespace

TEST_F(AvahiRestart, DeviceAnnouncedAfterARestartIsResolved)
{
    VelAvahi avahi;
    ASSERT_TRUE(avahi.start());
    SimulatedDevice before({"--no-vossel", "--name", "Kelvo Before", "--mac", "02:10:20:11:23:01"});
    ASSERT_TRUE(before.IsReady());
    ASSERT_TRUE(Resolved("Kelvo Before", 15));

    testing::internal::CaptureStderr();
    // && skips the start when the stop fails; stopped stays true and the destructor starts the
    // daemon.
    const bool restarted = Daemon("stop") && Daemon("start");
    EventSink::Settle(0.5);
    SimulatedDevice after({"--no-vossel", "--name", "Kelvo After", "--mac", "02:10:20:11:23:02"});
    const bool found = after.IsReady() && Resolved("Kelvo After", 30);
    // Stopping before GetCapturedStderr keeps anything the browser writes while it stops in the
    // captured text.
    avahi.stop();
    const std::string diagnostic = testing::internal::GetCapturedStderr();
    // The assertions come after capturing ends, so a failing ASSERT cannot leave stderr captured.
    ASSERT_TRUE(restarted);
    EXPECT_TRUE(found);
    // A restart must cost exactly one diagnostic line.
    EXPECT_EQ(1u, Lines(diagnostic)) << diagnostic;
    EXPECT_NE(std::string::npos, diagnostic.find("Avahi daemon gone")) << diagnostic;
}

TEST_F(AvahiRestart, ProgramStartedBeforeTheDaemonFindsDevicesOnceItRuns)
{
    // The daemon is down before VelAvahi starts, which is what makes start() report the message
    // checked below.
    ASSERT_TRUE(Daemon("stop"));
    testing::internal::CaptureStderr();
    VelAvahi avahi;
    const bool started = avahi.start();
    EventSink::Settle(1);
    const bool daemonUp = Daemon("start");
    SimulatedDevice late({"--no-vossel", "--name", "Kelvo Late", "--mac", "02:10:20:11:23:03"});
    const bool found = late.IsReady() && Resolved("Kelvo Late", 30);
    avahi.stop();
    const std::string diagnostic = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(started);
    ASSERT_TRUE(daemonUp);
    EXPECT_TRUE(found);
    // That message must be the whole of stderr; the later recovery writes nothing.
    EXPECT_EQ("Failed to create client: Daemon not running\n", diagnostic);
}
