/*
 * Keeps the time each folder was marked, in one map under one mutex. Take answers whether that
 * mark is younger than Kept and erases it either way, so a mark serves one open only. A Take with
 * no Mark gives false.
 */
#include "core/volumes/FreshMounts.h"

#include <map>
#include <mutex>

namespace
{
using Clock = std::chrono::steady_clock;

struct Marks
{
    std::mutex mutex;
    std::map<std::string, Clock::time_point> made;
};

// Never destroyed: a mount job ending while the program exits still finds
// it.
Marks& Shared()
{
    static Marks* const marks = new Marks;
    return *marks;
}
} // namespace

void FreshMounts::Mark(const std::string& folder)
{
    Marks& marks = Shared();
    std::lock_guard<std::mutex> lock(marks.mutex);
    // A second Mark for the same folder restarts its clock.
    marks.made[folder] = Clock::now();
}

bool FreshMounts::Take(const std::string& folder)
{
    Marks& marks = Shared();
    std::lock_guard<std::mutex> lock(marks.mutex);
    const auto mark = marks.made.find(folder);
    if (mark == marks.made.end())
        return false;
    const bool fresh = Clock::now() - mark->second < Kept;
    marks.made.erase(mark);
    return fresh;
}
