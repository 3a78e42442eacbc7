#pragma once

#include <wx/app.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

// What the benchmarks that drive the application in-process share: running
// its main loop's work until something holds, and the figures.
namespace MainLoopTiming
{
using Clock = std::chrono::steady_clock;

// Handles the application's events until `done` holds or `seconds` passed.
inline bool RunUntil(const std::function<bool()>& done, double seconds)
{
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (!done() && Clock::now() < end)
    {
        wxTheApp->Yield(true);
        if (!wxTheApp->ProcessIdle())
            wxMilliSleep(1);
    }
    return done();
}

inline double Seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

inline double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}
} // namespace MainLoopTiming
