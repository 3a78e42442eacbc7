#include "core/volumes/VolumeJobs.h"

#include "core/volumes/FileManagers.h"
#include "core/volumes/GioVolumes.h"
#include "core/volumes/FolderHelper.h"
#include "core/volumes/FreshMounts.h"
#include "core/base/InFlight.h"
#include "core/base/InstallPaths.h"
#include "core/volumes/MountStruct.h"
#include "core/volumes/MountTable.h"
#include "core/volumes/SmbName.h"
#include "core/base/NativeText.h"
#include "core/base/TimedCall.h"
#include "core/base/ToolRunner.h"
#include "core/volumes/UnmountStruct.h"
#include "core/volumes/VolumeChecks.h"
#include "core/volumes/VolumePlace.h"
#include "core/model/VelEvent.h"
#include "core/base/WorkerThread.h"

#include <atomic>
#include <cerrno>
#include <sys/stat.h>

namespace
{
const char* const MountTool = "smbmount";
const char* const UnmountTool = "smbumount";

std::atomic<int> method{MountMethod::Cifs};

// The tool found on PATH (an administrator's replacement), else the
// program's own from its private folder (or the one `places` name).
ToolRunner::Command PrepareTool(const SystemPlaces& places, std::vector<std::string> arguments,
                                const std::string* password = nullptr)
{
    ToolRunner::Command command = ToolRunner::Prepare(arguments, password);
    if (!command.program.empty())
        return command;
    arguments.front() = places.toolsFolder.empty()
                            ? NativeText::From(InstallPaths::PrivateProgram(arguments.front()))
                            : places.toolsFolder + "/" + arguments.front();
    return ToolRunner::Prepare(arguments, password);
}

bool UsesGio()
{
    return method == MountMethod::Gio;
}

// Texts cross to the worker as UTF-8 bytes (for the events it posts) or
// native bytes (for the system), never as wxStrings shared with this thread.
struct MountJob
{
    std::string share;
    std::string device;
    std::string mac;
    std::string addressText;
    std::string folderText;
    std::string folder;
    ToolRunner::Command command;
    bool openAfter = false;
    std::chrono::seconds limit{0};
    // The share's one mount in flight.
    InFlight::Claim claim;
};

wxString FromUtf8(const std::string& text)
{
    return wxString::FromUTF8(text.data(), text.size());
}

// What `mkdir -p` does; the folders it creates are their owner's alone.
bool MakeFolders(const std::string& folder)
{
    for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1))
    {
        const std::string part = folder.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            break;
    }
    struct stat info;
    return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

void RunMount(MountJob& job)
{
    if (!MakeFolders(job.folder))
    {
        job.claim.reset();
        VelEvent::MountPointFailed(FromUtf8(job.addressText), FromUtf8(job.folderText), FromUtf8(job.mac)).Post();
        return;
    }
    // The tool may wait on a server that stopped answering: past the limit
    // the mount has failed, the share is free again, and the tool is left
    // to end on its own.
    auto status = std::make_shared<int>(ToolRunner::NotStarted);
    const ToolRunner::Command command = job.command;
    const bool ended = TimedCall::Run([command, status] { *status = ToolRunner::Run(command); },
                                      job.limit);
    job.claim.reset();
    if (ended && *status == 0)
    {
        if (job.openAfter)
            FreshMounts::Mark(job.folder);
        VelEvent::VolumeMounted(FromUtf8(job.share), FromUtf8(job.device), job.openAfter, FromUtf8(job.mac)).Post();
    }
    else
        VelEvent::MountFailed(FromUtf8(job.addressText), FromUtf8(job.folderText), FromUtf8(job.mac)).Post();
}
} // namespace

VolumeJobs::VolumeJobs(const SystemPlaces& places) : m_places(places)
{
}

void VolumeJobs::UseMethod(MountMethod::Kind used)
{
    method = used;
}

MountMethod::Kind VolumeJobs::Method()
{
    return static_cast<MountMethod::Kind>(method.load());
}

bool VolumeJobs::IsMounted(const wxString& ip, const wxString& device, const wxString& share) const
{
    if (UsesGio())
        return GioVolumes::IsMounted(ip, share);
    return IsMounted(ReadMountTable(), ip, device, share);
}

MountTable VolumeJobs::ReadMountTable() const
{
    return MountTable(m_places.mountTable);
}

bool VolumeJobs::IsMounted(const MountTable& table, const wxString& ip, const wxString& device, const wxString& share)
{
    if (UsesGio())
        return GioVolumes::IsMounted(ip, share);
    return table.Holds(NativeText::From(VolumePlace::SmbAddress(ip, share)),
                       NativeText::From(VolumePlace::MountFolder(device, share)));
}

VolumeJobs::Start VolumeJobs::StartMount(const MountStruct& request, bool again) const
{
    const wxString address = VolumePlace::SmbAddress(request.Ip, request.Share);
    const wxString folder = VolumePlace::MountFolder(request.Device, request.Share);
    const std::string nativeAddress = NativeText::From(address);
    MountJob job;
    job.folder = NativeText::From(folder);
    if (IsMounted(request.Ip, request.Device, request.Share) && !(again && UsesGio()))
        return Start::AlreadyMounted;
    job.share = request.Share.utf8_string();
    job.device = request.Device.utf8_string();
    job.mac = request.Mac.utf8_string();
    job.addressText = address.utf8_string();
    job.folderText = folder.utf8_string();
    job.openAfter = request.OpenAfter;
    job.limit = m_places.mountLimit;
    if (!SmbName::IsServer(request.Ip) || !SmbName::IsShare(request.Share))
    {
        // The name would steer the tool (mount.cifs splits its options at
        // ","): nothing is run, the mount fails.
        VelEvent::MountFailed(FromUtf8(job.addressText), FromUtf8(job.folderText), FromUtf8(job.mac)).Post();
        return Start::Started;
    }
    job.claim = InFlight::Take("mount " + job.folder);
    if (!job.claim)
        return Start::AlreadyMounted;
    if (UsesGio())
    {
        GioVolumes::StartMount(request, std::move(job.claim), again, m_places.mountLimit);
        return Start::Started;
    }
    if (request.IsGuest())
    {
        job.command = PrepareTool(m_places, {MountTool, nativeAddress, job.folder, "-o", "guest"});
    }
    else
    {
        const std::string password = NativeText::From(request.Password);
        job.command = PrepareTool(
            m_places, {MountTool, nativeAddress, job.folder, "-o", "username=" + NativeText::From(request.User)},
            &password);
    }
    return WorkerThread::Start([job]() mutable { RunMount(job); }) ? Start::Started : Start::Refused;
}

bool VolumeJobs::StartUnmount(const UnmountStruct& request) const
{
    if (UsesGio())
    {
        GioVolumes::StartUnmount(request);
        return true;
    }
    const ToolRunner::Command command = PrepareTool(
        m_places, {UnmountTool, NativeText::From(VolumePlace::MountFolder(request.Device, request.Share))});
    const std::string share = request.Share.utf8_string();
    const std::string device = request.Device.utf8_string();
    const std::string mac = request.Mac.utf8_string();
    return WorkerThread::Start([command, share, device, mac] {
        if (ToolRunner::Run(command) == 0)
            VelEvent::UnmountDone(FromUtf8(share), FromUtf8(device), FromUtf8(mac)).Post();
        else
            VelEvent::UnmountFailed(FromUtf8(share), FromUtf8(device), FromUtf8(mac)).Post();
    });
}

bool VolumeJobs::StartOpenVolume(const MountStruct& request) const
{
    const FileManagers fileManagers(m_places);
    // Percent-encoded (ASCII), so the same bytes in any encoding.
    const std::string location = SmbName::FtpLocation(request.Ip, request.Share);
    std::vector<ToolRunner::Command> commands;
    for (const std::string& program : fileManagers.Present())
        commands.push_back(ToolRunner::Prepare({program, location}));
    if (commands.empty())
        commands.push_back(fileManagers.DefaultHandler(location));
    // One after the other: the next file manager opens once the previous one
    // has been closed.
    return WorkerThread::Start([commands] {
        for (const ToolRunner::Command& command : commands)
            ToolRunner::Run(command);
    });
}

bool VolumeJobs::OpenMountedFolder(const wxString& ip, const wxString& device, const wxString& share,
                                   const wxString& mac) const
{
    const std::string folder = NativeText::From(VolumePlace::MountFolder(device, share));
    const std::string location = SmbName::Location(ip, share);
    const bool gio = UsesGio();
    const std::string shareText = share.utf8_string();
    const std::string deviceText = device.utf8_string();
    const std::string macText = mac.utf8_string();
    const SystemPlaces places = m_places;
    const FolderHelper helper(m_places.folderHelper);
    const std::chrono::milliseconds window =
        FreshMounts::Take(folder) ? FreshMountWindow : std::chrono::milliseconds(0);
    return WorkerThread::Start([folder, location, gio, shareText, deviceText, macText, places, helper, window] {
        // Following the link, and reading the folder, reach into the mount,
        // which a stalled server may keep from answering: the file manager
        // would hang on it, and the volume is unavailable.
        const FolderHelper::Look look = helper.LookAt(folder, VolumeChecks::Limit, window);
        const bool answers = look.reads && (!gio || look.live);
        // With gvfs, a folder that is no link of ours means that the mount
        // has no local path (no gvfsd-fuse): the volume opens by its
        // location. A link of ours whose target cannot be reached is a
        // volume that does not answer, unless its mount was just reported
        // done: the server answered it, and gvfsd-fuse serves a mount that
        // replaced another with errors for a moment.
        const bool byLocation = !answers && ((gio && look.answered && !look.ours) || window.count() > 0);
        if (!byLocation && !answers)
        {
            VelEvent::VolumeChecked(FromUtf8(shareText), FromUtf8(deviceText), FromUtf8(macText), false).Post();
            return;
        }
        FileManagers(places).OpenFolder(byLocation ? location : folder);
    });
}

void VolumeJobs::OpenFolder(const std::string& location) const
{
    FileManagers(m_places).OpenFolder(location);
}
