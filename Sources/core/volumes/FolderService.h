#pragma once

#include <string>
#include <vector>

// What the folder helper (libexec/vantrel/vantrel-folder-helper) does: the
// calls on a volume's folder, its link or the mount behind it, which a
// stalled server may hold in the kernel for good. The program runs the
// helper (FolderHelper) and never makes these calls itself. One request a
// run, given as arguments; the reply is one line on standard output. No
// shell and no other program is involved; paths are byte strings in the
// current multibyte encoding. The helper's environment holds only what
// MountLink::FuseRoot reads.
class FolderService
{
public:
    static constexpr const char* ProgramName = "vantrel-folder-helper";

    // Requests, and the words of their replies.
    // reads PATH TRIES WINDOW_MS: "yes" when the folder is read (its
    // attributes and first entry), asked TRIES times, then again every
    // RetryStep while WINDOW_MS have not passed; "no" otherwise.
    static constexpr const char* Reads = "reads";
    // look FOLDER WINDOW_MS: "OURS LIVE READS", three of "0" or "1": the
    // folder is a link of ours, leading to a live folder, and the folder is
    // read (asked only when it is live or no link of ours), asked again
    // within the window while it is not read.
    static constexpr const char* Look = "look";
    // check FOLDER TARGET, place FOLDER TARGET: MountLink's Check and Place
    // ("" for no target): "ready", "occupied" or "failed".
    static constexpr const char* CheckLink = "check";
    static constexpr const char* PlaceLink = "place";
    // remove FOLDER RECORDED: MountLink::Remove: "done".
    static constexpr const char* RemoveLink = "remove";
    static constexpr const char* Yes = "yes";
    static constexpr const char* No = "no";
    static constexpr const char* Ready = "ready";
    static constexpr const char* Occupied = "occupied";
    static constexpr const char* Failed = "failed";
    static constexpr const char* Done = "done";

    static constexpr int MaxWindowMs = 10000;
    static constexpr int MaxTries = 10;
    static constexpr int RetryStepMs = 100;

    // Carries out the request (the arguments after the program's name):
    // the reply line, without its line end; empty for a request it does not
    // know, which is answered by nothing.
    static std::string Serve(const std::vector<std::string>& request);
};
