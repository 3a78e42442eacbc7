#pragma once

#include <string>

// The volume's folder, $HOME/kelvo_mount/<device>/<share>, as a symbolic
// link to where a user-space mount put the volume, so that whatever found
// the volume in its folder before finds it there still. Only an empty
// folder or a link of ours gives way: a folder with content, a file, or a
// link elsewhere belongs to the user and is left as it is. Paths are byte
// strings in the current multibyte encoding. Safe from any thread.
class MountLink
{
public:
    enum class Outcome
    {
        Ready,    // absent, an empty folder, or already the link asked for
        Occupied, // something of the user's is there
        Failed,   // the parent folders could not be made, or the link
    };

    // Whether `folder` may become a link to `target` (empty: to anything);
    // makes the parent folders (owner-only) on the way.
    static Outcome Check(const std::string& folder, const std::string& target = {});
    // Makes `folder` the link to `target`, an empty folder there giving way.
    static Outcome Place(const std::string& folder, const std::string& target);
    // Removes `folder` when it is a symbolic link; a folder or file is left.
    static void Remove(const std::string& folder);
    // Where the link points when `folder` is one whose target is a folder
    // now; empty otherwise (no link, or its target vanished).
    static std::string LiveTarget(const std::string& folder);
};
