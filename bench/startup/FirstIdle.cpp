/*
 * Binds an idle handler that, on the first idle event only, prints the realtime clock in
 * nanoseconds and the peak resident size, then ends the main loop.
 */
#include "FirstIdle.h"

#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>

namespace
{
// The process's peak resident size so far, in KiB (0 when unknown).
long PeakResidentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
    {
        // std::stol skips the spaces after the key and stops at the unit, so "VmHWM:   5120 kB"
        // gives 5120.
        if (line.compare(0, 6, "VmHWM:") == 0)
            return std::stol(line.substr(6));
    }
    return 0;
}
} // namespace

void FirstIdle::WatchFor(wxApp& app)
{
    app.Bind(wxEVT_IDLE, [&app](wxIdleEvent& event) {
        static bool seen = false;
        event.Skip();
        if (seen)
            return;
        seen = true;
        timespec now;
        clock_gettime(CLOCK_REALTIME, &now);
        std::printf("%lld %ld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec,
                    PeakResidentKiB());
        std::fflush(stdout);
        app.ExitMainLoop();
    });
}
