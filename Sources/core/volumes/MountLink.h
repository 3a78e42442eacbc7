#pragma once

#include <string>

// The volume's folder, $HOME/kelvo_mount/<device>/<share>, as a symbolic
// link to where a user-space mount put the volume, so that whatever found
// the volume in its folder before finds it there still. Only an empty
// folder or a link of ours gives way: a link is ours when it leads into
// gvfsd-fuse's root (FuseRoot) or to the mount's path the caller recorded.
// A folder with content, a file, or a link elsewhere (to a file, to a
// folder of the user's, to a drive not there now) belongs to the user and
// is left as it is. Paths are byte strings in the current multibyte
// encoding. Safe from any thread.
class MountLink
{
public:
    enum class Outcome
    {
        Ready,    // absent, an empty folder, a link of ours, or already the link asked for
        Occupied, // something of the user's is there
        Failed,   // the parent folders could not be made, or the link
    };

    // Whether `folder` may become a link to `target` (empty: to anything);
    // makes the parent folders (owner-only) on the way.
    static Outcome Check(const std::string& folder, const std::string& target = {});
    // Makes `folder` the link to `target`, an empty folder or a link of
    // ours there giving way.
    static Outcome Place(const std::string& folder, const std::string& target);
    // Removes `folder` when it is a link of ours (`recorded`: the path of
    // the mount it was made for, when known); anything else is left.
    static void Remove(const std::string& folder, const std::string& recorded = {});
    // Where the link points when `folder` is a link of ours whose target is
    // a folder now; empty otherwise.
    static std::string LiveTarget(const std::string& folder);
    // Whether `folder` is a link of ours (`recorded` as for Remove).
    static bool IsOurs(const std::string& folder, const std::string& recorded = {});

    // Where gvfsd-fuse gives mounts their local paths: "gvfs" in the user's
    // runtime folder ($XDG_RUNTIME_DIR, else the cache folder).
    static std::string FuseRoot();
};
