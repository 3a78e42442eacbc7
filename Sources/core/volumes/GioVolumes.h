#pragma once

#include "core/base/InFlight.h"

#include <wx/string.h>

#include <chrono>
#include <string>

class MountStruct;
class UnmountStruct;

// Volumes mounted in user space through GIO and gvfs's SMB backend, with no
// administrator step: the volume "smb://IP/SHARE" is mounted by the gvfs
// daemon of the user's session, gvfsd-fuse gives it a local path, and the
// volume's folder becomes a link to that path (MountLink).
//
// Every call is asynchronous on GLib's default main context, which the
// toolkit's main loop runs: start them on the user-interface thread, which
// never waits for a server. Outcomes come as VelEvents (VolumeMounted,
// MountPointFailed, MountFailed, UnmountDone, UnmountFailed); a mount made
// or removed by anyone, the file manager included, posts MountsChanged.
class GioVolumes
{
public:
    // GIO offers the "smb" scheme and the gvfs daemon is on the session bus
    // or can be started there. Never starts a bus of its own.
    static bool CanMount();

    // Follows the session's mounts from now on.
    static void Watch();
    // Stops following them, cancels the mounts under way and gives their
    // answers up to `limit` to arrive; what is still running then is left
    // to end with the process.
    static void StopWatching(std::chrono::milliseconds limit);

    // GIO holds a mount whose root is the volume's location (server and
    // share without regard to case), whoever made it. Safe from any thread.
    static bool IsMounted(const wxString& ip, const wxString& share);
    // The local path of that mount ("" without gvfsd-fuse, or unmounted).
    static std::string LocalPath(const wxString& ip, const wxString& share);

    // Mounts with the request's account (the guest account anonymously),
    // answering gvfs's question once and never letting it save the
    // password. `claim` is the share's one mount in flight; the request's
    // names have been checked. `again`: a mount of the volume that the
    // session still holds (its server went away) is kept if it answers
    // within VolumeChecks::Limit; if not, it is unmounted first and the
    // folder's link follows the new one. A mount still running after
    // `limit` fails at once, is cancelled, and its late answer is ignored.
    static void StartMount(const MountStruct& request, InFlight::Claim claim, bool again,
                           std::chrono::seconds limit);
    static void StartUnmount(const UnmountStruct& request);
};
