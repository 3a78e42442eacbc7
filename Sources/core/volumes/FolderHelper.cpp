/*
 * Turns each volume operation into a request for the folder helper program and reads the helper's
 * one-line reply. The constructor fixes the helper's path and a reduced environment once; every
 * call copies that setup, adds its own arguments and runs it through HelperProcess::Run, keyed by
 * the volume's folder and bounded by a time limit. Ask keeps only a reply that is one line ending
 * in a newline, and each public method then compares that line with the replies FolderService
 * defines, treating anything else as no answer.
 */
#include "core/volumes/FolderHelper.h"

#include "core/base/InstallPaths.h"
#include "core/base/NativeText.h"
#include "core/volumes/FolderService.h"

#include <cstdlib>

namespace
{
// What MountLink::FuseRoot reads, and nothing else of the program's
// environment.
std::vector<std::string> HelperEnvironment()
{
    // Each variable is passed only when it is set; an unset one is left out rather than passed
    // empty.
    std::vector<std::string> environment;
    for (const char* name : {"XDG_RUNTIME_DIR", "XDG_CACHE_HOME", "HOME"})
    {
        if (const char* value = std::getenv(name))
            environment.push_back(std::string(name) + "=" + value);
    }
    return environment;
}

std::string Milliseconds(std::chrono::milliseconds duration)
{
    // Clamps the window to the range 0 to FolderService::MaxWindowMs, so that -5 ms is sent as "0"
    // and anything above the maximum is sent as the maximum itself.
    const long long bounded = std::min<long long>(std::max<long long>(0, duration.count()), FolderService::MaxWindowMs);
    return std::to_string(bounded);
}
} // namespace

FolderHelper::FolderHelper(const std::string& program)
{
    // An empty path means the helper installed beside the program, converted to native text.
    m_call.program =
        program.empty() ? NativeText::From(InstallPaths::PrivateProgram(FolderService::ProgramName)) : program;
    m_call.environment = HelperEnvironment();
}

std::optional<std::string> FolderHelper::Ask(const std::string& volume, std::vector<std::string> request,
                                             std::chrono::milliseconds limit) const
{
    // Works on a copy, so the shared m_call keeps no arguments between calls.
    HelperProcess::Call call = m_call;
    call.arguments = std::move(request);
    const std::optional<std::string> reply = HelperProcess::Run(volume, call, limit);
    // A line; what it says is compared whole, so a second line is no reply
    // of any form.
    if (!reply || reply->empty() || reply->back() != '\n')
        return std::nullopt;
    // Drops only the final newline, so "1 0 1\n" gives "1 0 1".
    return reply->substr(0, reply->size() - 1);
}

bool FolderHelper::Reads(const std::string& volume, const std::string& path, std::chrono::milliseconds limit,
                         int tries, std::chrono::milliseconds window) const
{
    const std::optional<std::string> reply =
        Ask(volume, {FolderService::Reads, path, std::to_string(tries), Milliseconds(window)}, limit + window);
    return reply && *reply == FolderService::Yes;
}

FolderHelper::Look FolderHelper::LookAt(const std::string& folder, std::chrono::milliseconds limit,
                                        std::chrono::milliseconds window) const
{
    const std::optional<std::string> reply = Ask(folder, {FolderService::Look, folder, Milliseconds(window)},
                                                 limit + window);
    Look look;
    // The only accepted form is three flags separated by single spaces, such as "1 0 1"; any other
    // length or separator means no answer.
    if (!reply || reply->size() != 5 || (*reply)[1] != ' ' || (*reply)[3] != ' ')
        return look;
    // Stores whether the character is '1' and returns true only for '1' or '0'.
    const auto bit = [&](size_t at, bool& value) {
        value = (*reply)[at] == '1';
        return value || (*reply)[at] == '0';
    };
    // "1 0 1" gives ours and reads set with live clear; "1 x 1" stops at the second flag, and the
    // fresh Look returned then drops the value already stored in ours.
    look.answered = bit(0, look.ours) && bit(2, look.live) && bit(4, look.reads);
    return look.answered ? look : Look();
}

MountLink::Outcome FolderHelper::LinkCall(const char* verb, const std::string& folder, const std::string& target,
                                          std::chrono::milliseconds limit) const
{
    const std::optional<std::string> reply = Ask(folder, {verb, folder, target}, limit);
    // Any other line, like a missing reply, counts as Failed.
    if (reply && *reply == FolderService::Ready)
        return MountLink::Outcome::Ready;
    if (reply && *reply == FolderService::Occupied)
        return MountLink::Outcome::Occupied;
    return MountLink::Outcome::Failed;
}

MountLink::Outcome FolderHelper::Check(const std::string& folder, const std::string& target,
                                       std::chrono::milliseconds limit) const
{
    return LinkCall(FolderService::CheckLink, folder, target, limit);
}

MountLink::Outcome FolderHelper::Place(const std::string& folder, const std::string& target,
                                       std::chrono::milliseconds limit) const
{
    return LinkCall(FolderService::PlaceLink, folder, target, limit);
}

bool FolderHelper::Remove(const std::string& folder, const std::string& recorded, std::chrono::milliseconds limit) const
{
    const std::optional<std::string> reply = Ask(folder, {FolderService::RemoveLink, folder, recorded}, limit);
    // Only the Done reply counts as removed.
    return reply && *reply == FolderService::Done;
}
