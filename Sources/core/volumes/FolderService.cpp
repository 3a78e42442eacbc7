/*
 * Carries out one folder-helper request per call. Serve checks the argument count and that the
 * path is absolute, then dispatches on the verb. The reads and look requests probe the folder with
 * stat and a first readdir, repeated by Retried. The link requests pass straight to MountLink, and
 * their outcome is turned into a reply word. Any malformed request gets an empty reply.
 */
#include "core/volumes/FolderService.h"

#include "core/volumes/MountLink.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

namespace
{
using Clock = std::chrono::steady_clock;

// Its attributes and its first entry: both go to the server when the
// volume is a network mount.
bool ReadsFolder(const std::string& folder)
{
    struct stat info;
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return false;
    std::unique_ptr<DIR, int (*)(DIR*)> entries(::opendir(folder.c_str()), &::closedir);
    if (!entries)
        return false;
    // errno is cleared so that a null readdir on an empty folder, with errno still 0, counts as
    // read, while a read error that sets errno does not.
    errno = 0;
    return ::readdir(entries.get()) != nullptr || errno == 0;
}

// A decimal count within [0, most], or -1.
int Count(const std::string& text, int most)
{
    // At most six digits keeps atoi within int; a sign, a space or empty text gives -1, and so
    // does "12" with most 10.
    if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    const int value = std::atoi(text.c_str());
    return value <= most ? value : -1;
}

// Asks `attempt` until it succeeds: `tries` times, then again every step
// while the window lasts (a mount just made may fail for a moment).
template <typename Attempt> bool Retried(int tries, int windowMs, Attempt attempt)
{
    const auto until = Clock::now() + std::chrono::milliseconds(windowMs);
    for (int asked = 0; asked < tries; ++asked)
    {
        if (attempt())
            return true;
    }
    // With windowMs 0 this loop never runs, so only the first `tries` attempts count.
    while (Clock::now() < until)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(FolderService::RetryStepMs));
        if (attempt())
            return true;
    }
    return false;
}

std::string OutcomeWord(MountLink::Outcome outcome)
{
    switch (outcome)
    {
    case MountLink::Outcome::Ready: return FolderService::Ready;
    case MountLink::Outcome::Occupied: return FolderService::Occupied;
    case MountLink::Outcome::Failed: break;
    }
    return FolderService::Failed;
}

std::string LookAt(const std::string& folder, int windowMs)
{
    bool ours = false, live = false, reads = false;
    Retried(1, windowMs, [&] {
        live = !MountLink::LiveTarget(folder).empty();
        ours = live || MountLink::IsOurs(folder);
        // A link of ours whose target is not live is not read and yields "1 0 0"; because the
        // attempt then returns false, it is looked at again every step until the window ends.
        reads = (live || !ours) && ReadsFolder(folder);
        return reads;
    });
    const auto bit = [](bool value) { return value ? "1" : "0"; };
    return std::string(bit(ours)) + " " + bit(live) + " " + bit(reads);
}
} // namespace

std::string FolderService::Serve(const std::vector<std::string>& request)
{
    // Only reads takes four arguments and every other verb exactly three, so a look with a fourth
    // argument is refused.
    if (request.size() != 3 && !(request.size() == 4 && request[0] == Reads))
        return {};
    const std::string& verb = request[0];
    const std::string& path = request[1];
    if (path.empty() || path[0] != '/')
        return {};
    if (verb == Reads)
    {
        const int tries = Count(request[2], MaxTries);
        const int window = Count(request[3], MaxWindowMs);
        if (tries < 1 || window < 0)
            return {};
        // For tries 3 and window 500 there are three immediate attempts, then one every 100 ms
        // until about 500 ms have passed since the start.
        return Retried(tries, window, [&] { return ReadsFolder(path); }) ? Yes : No;
    }
    if (verb == Look)
    {
        const int window = Count(request[2], MaxWindowMs);
        return window < 0 ? std::string() : LookAt(path, window);
    }
    if (verb == CheckLink)
        return OutcomeWord(MountLink::Check(path, request[2]));
    if (verb == PlaceLink)
        return OutcomeWord(MountLink::Place(path, request[2]));
    if (verb == RemoveLink)
    {
        MountLink::Remove(path, request[2]);
        return Done;
    }
    return {};
}
