/*
 * Each kind keeps its own one-minute window, starting at its first line. All kinds share one
 * mutex, so lines from different threads never mix.
 */
#include "core/base/Diagnostics.h"

#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>

namespace
{
using Clock = std::chrono::steady_clock;

struct Window
{
    Clock::time_point start;
    int printed = 0;
};

std::mutex mutex;
// One entry per kind; the kinds are the program's own texts, a handful.
std::map<std::string, Window> windows;
} // namespace

void Diagnostics::Print(const std::string& kind, const std::string& line)
{
    std::lock_guard<std::mutex> lock(mutex);
    const Clock::time_point now = Clock::now();
    Window& window = windows[kind];
    if (window.printed == 0 || now - window.start >= std::chrono::minutes(1))
        window = {now, 0};
    ++window.printed;
    if (window.printed <= MaxPerMinute)
        std::printf("%s\n", line.c_str());
    else if (window.printed == MaxPerMinute + 1)
        std::printf("(more \"%s\" lines held back for a minute)\n", kind.c_str());
    // Flushed every time, so lines show at once even when standard output is a pipe.
    std::fflush(stdout);
}
