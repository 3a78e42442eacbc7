#pragma once

#include <chrono>
#include <string>

// The volumes whose mount was just reported done, by their folders: the
// first open of such a volume is owed the server's answer to the mount,
// even while its folder does not serve yet (gvfsd-fuse answers with errors
// for a moment on a mount that replaced another). Safe from any thread.
class FreshMounts
{
public:
    // A mark older than this is forgotten.
    static constexpr std::chrono::seconds Kept{30};

    // The mount of the volume at `folder` was just reported done.
    static void Mark(const std::string& folder);
    // Whether it was, within Kept; the mark goes either way.
    static bool Take(const std::string& folder);
};
