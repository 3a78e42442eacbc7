#pragma once

#include "core/base/HelperProcess.h"
#include "core/volumes/MountLink.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

// The calls on a volume's folder, its link or the mount behind it, each made
// in the folder helper (FolderService) with a time limit, so that a call a
// stalled server holds in the kernel strands the helper and never the
// program, which still quits at once. Each call is keyed by its volume's
// folder: at most one runs per volume, and a volume whose call is stranded
// has no answer at once (HelperProcess). A helper that fails, crashes, is
// killed or answers anything but a reply of its request's form has not
// answered.
//
// Made on the thread that starts the work (the helper's path and the
// environment it is given are read there); its calls run on workers.
class FolderHelper
{
public:
    // `program`: the helper to run; empty for the one installed beside the
    // program.
    explicit FolderHelper(const std::string& program = {});

    // Whether `path` is read (attributes and first entry), asked `tries`
    // times, then again within `window` while it is not: for the volume
    // whose folder is `volume`.
    bool Reads(const std::string& volume, const std::string& path, std::chrono::milliseconds limit, int tries = 1,
               std::chrono::milliseconds window = std::chrono::milliseconds(0)) const;

    // What a volume's folder is, seen to open it.
    struct Look
    {
        bool answered = false; // false: nothing else is known
        bool ours = false;     // a link of Vantrel's
        bool live = false;     // leading to a folder that exists now
        bool reads = false;    // the folder is read
    };
    // Asked again within `window` while the folder is not read.
    Look LookAt(const std::string& folder, std::chrono::milliseconds limit, std::chrono::milliseconds window) const;

    // MountLink's calls on the volume's folder; Failed without an answer.
    MountLink::Outcome Check(const std::string& folder, const std::string& target,
                             std::chrono::milliseconds limit) const;
    MountLink::Outcome Place(const std::string& folder, const std::string& target,
                             std::chrono::milliseconds limit) const;
    // False without an answer (the link may then still be there).
    bool Remove(const std::string& folder, const std::string& recorded, std::chrono::milliseconds limit) const;

private:
    // The reply's one line, without its end; nothing without an answer.
    std::optional<std::string> Ask(const std::string& volume, std::vector<std::string> request,
                                   std::chrono::milliseconds limit) const;
    MountLink::Outcome LinkCall(const char* verb, const std::string& folder, const std::string& target,
                                std::chrono::milliseconds limit) const;

    HelperProcess::Call m_call;
};
