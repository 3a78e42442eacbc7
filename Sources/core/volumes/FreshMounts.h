#pragma once

#include <chrono>
#include <string>

// The volumes whose mount, made to open them, was just reported done, by
// their folders: the open that follows is owed the server's answer to the
// mount, even while the folder does not serve yet (gvfsd-fuse answers with
// errors for a moment on a mount that replaced another). Safe from any
// thread.
class FreshMounts
{
public:
    // A mark older than this is forgotten.
    static constexpr std::chrono::seconds Kept{10};

    // The mount of the volume at `folder`, to be opened, was just reported
    // done.
    static void Mark(const std::string& folder);
    // Whether it was, within Kept; the mark goes either way.
    static bool Take(const std::string& folder);
};
