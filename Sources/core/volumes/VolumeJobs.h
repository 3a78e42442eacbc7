#pragma once

#include "core/volumes/MountMethod.h"
#include "core/volumes/SystemPlaces.h"

#include <wx/string.h>

#include <chrono>
#include <string>

class MountStruct;
class MountTable;
class UnmountStruct;

// Mounting, unmounting and opening volumes, by one of two methods: the
// smbmount/smbumount tools (kernel mounts; each job on a detached thread of
// its own with copies of the texts it needs) or GIO in user space
// (GioVolumes). Either reports back with VelEvents: VolumeMounted,
// MountPointFailed or MountFailed for a mount, UnmountDone or UnmountFailed
// for an unmount; opening reports nothing. The starters run on the
// user-interface thread. The system's programs and files are found at the
// places the object is made with.
class VolumeJobs
{
public:
    explicit VolumeJobs(const SystemPlaces& places = SystemPlaces());

    // The method of every job from now on (Gio or Cifs; Cifs until set).
    static void UseMethod(MountMethod::Kind method);
    static MountMethod::Kind Method();

    // Whether the volume is mounted: with the tools, the mount table holds
    // it on its folder; with GIO, the session holds a mount of its location.
    bool IsMounted(const wxString& ip, const wxString& device, const wxString& share) const;
    // The mount table as it is now, read once for many volumes in a row.
    MountTable ReadMountTable() const;
    static bool IsMounted(const MountTable& table, const wxString& ip, const wxString& device, const wxString& share);

    enum class Start
    {
        Started,
        AlreadyMounted, // or being mounted: nothing was started and nothing will be reported
        Refused,        // the system refused the thread
    };

    // Creates the mount folder (owner-only) and runs (the first on PATH,
    // else the program's own)
    // `smbmount //IP/SHARE FOLDER -o guest|username=USER`, the password going
    // only into the tool's environment as PASSWD. An IP or share name that
    // SmbName refuses runs nothing and is reported as MountFailed; a share
    // being mounted is not mounted a second time. A mount still running
    // after the places' mount limit is reported as MountFailed and its share
    // is free again; whatever it does later is ignored.
    //
    // `again`: the volume was mounted when its device went away and the
    // device is back. A user-space mount that the gone server left is kept
    // if it answers again, else unmounted first, and the folder's link
    // follows the mount; a kernel mount still in the table is kept (the
    // kernel reconnects it), and reported AlreadyMounted.
    Start StartMount(const MountStruct& request, bool again = false) const;
    // Runs `smbumount FOLDER` (or unmounts the GIO mount and removes the
    // folder's link). False when the thread was refused.
    bool StartUnmount(const UnmountStruct& request) const;
    // Opens "ftp://IP/SHARE" (the share percent-encoded) in each file
    // manager present, one after the other (or with the desktop's default
    // handler). False when the thread was refused.
    bool StartOpenVolume(const MountStruct& request) const;
    // How long the folder of a mount just reported done is asked again
    // while it does not answer yet.
    static constexpr std::chrono::milliseconds FreshMountWindow{2000};

    // Opens a mounted volume's folder in the first file manager present;
    // a GIO mount without a local path opens by its "smb://" location. The
    // folder's link is followed, and the folder read, in the folder helper
    // from a worker: when that does not answer in time (or the folder cannot
    // be read) nothing is opened and VolumeChecked reports the volume
    // unanswered. The first open after the volume's mount was reported done
    // (FreshMounts) asks its folder again for FreshMountWindow, and opens it
    // by its location if it still does not answer. False when the thread
    // was refused.
    bool OpenMountedFolder(const wxString& ip, const wxString& device, const wxString& share,
                           const wxString& mac) const;
    // Opens a folder or a location ("smb://IP") in the first file manager
    // present, or with the default handler.
    void OpenFolder(const std::string& location) const;

private:
    SystemPlaces m_places;
};
