#include "core/volumes/GioVolumes.h"

#include "core/base/NativeText.h"
#include "core/model/MountFailure.h"
#include "core/base/WorkerThread.h"
#include "core/launch/SessionBus.h"
#include "core/model/VelEvent.h"
#include "core/volumes/FolderHelper.h"
#include "core/volumes/FreshMounts.h"
#include "core/volumes/MountLink.h"
#include "core/volumes/MountQuestion.h"
#include "core/volumes/MountStruct.h"
#include "core/volumes/SmbName.h"
#include "core/volumes/UnmountStruct.h"
#include "core/volumes/VolumeChecks.h"
#include "core/volumes/VolumePlace.h"

#include <gio/gio.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <mutex>
#include <set>
#include <thread>
#include <utility>
#include <vector>

namespace
{
const char* const GvfsDaemon = "org.gtk.vfs.Daemon";

struct Unref
{
    void operator()(gpointer object) const { g_object_unref(object); }
};
template <typename T> using GRef = std::unique_ptr<T, Unref>;
using GText = std::unique_ptr<char, decltype(&g_free)>;

// One mount under way; owned by the GIO callbacks it passes through, all on
// the user-interface thread. At most one step of it is pending at a time (a
// GIO call, or a check of its folder on a worker), and that step's
// callback owns it: a job given up at its time limit is deleted by the
// callback of its last step, whenever (if ever) that comes.
struct MountJob
{
    explicit MountJob(const MountStruct& request)
        : share(request.Share), device(request.Device), ip(request.Ip), mac(request.Mac),
          address(VolumePlace::SmbAddress(request.Ip, request.Share)),
          folderText(VolumePlace::MountFolder(request.Device, request.Share)),
          folder(NativeText::From(folderText)), user(request.IsGuest() ? "" : request.User.utf8_string()),
          password(request.IsGuest() ? "" : request.Password.utf8_string()), openAfter(request.OpenAfter),
          question(request.IsGuest())
    {
    }

    wxString share, device, ip, mac, address, folderText;
    std::string folder, user, password; // empty for the guest account
    bool openAfter;
    MountQuestion question;
    InFlight::Claim claim;
    GRef<GFile> file;
    GRef<GMountOperation> operation;
    GRef<GCancellable> cancellable{g_cancellable_new()};
    guint timeout = 0;
    GRef<GMount> kept;      // a mount the gone server left, while it is checked
    bool abandoned = false; // failed at its time limit: its answers are ignored
};

struct UnmountJob
{
    wxString share, device, ip, mac;
    std::string folder;
    std::string path; // the mount's local path, as it was recorded
};

// A mount of the session: its root's location and local path.
struct HeldMount
{
    std::string root;
    std::string path;
    bool operator==(const HeldMount& other) const { return root == other.root && path == other.path; }
};

// Never destroyed: a callback that arrives while the program exits finds
// it still in place.
struct State
{
    std::mutex mutex; // guards mounts, read from any thread
    std::vector<HeldMount> mounts;
    // The rest belongs to the user-interface thread.
    GVolumeMonitor* monitor = nullptr;
    std::vector<gulong> handlers;
    std::set<MountJob*> running;
    // Given up at their time limit, each waiting for its last callback.
    std::set<MountJob*> abandoned;
    int unmounting = 0;
};

State& Shared()
{
    static State* const state = new State;
    return *state;
}

HeldMount Describe(GMount* mount)
{
    GRef<GFile> root(g_mount_get_root(mount));
    GText uri(g_file_get_uri(root.get()), &g_free);
    GText path(g_file_get_path(root.get()), &g_free);
    return {uri ? uri.get() : "", path ? path.get() : ""};
}

// The session's SMB mounts as the monitor knows them; MountsChanged when
// they differ from what was known.
void Refresh()
{
    State& state = Shared();
    std::vector<HeldMount> now;
    GList* mounts = g_volume_monitor_get_mounts(state.monitor);
    for (GList* node = mounts; node; node = node->next)
    {
        HeldMount held = Describe(G_MOUNT(node->data));
        if (held.root.rfind("smb://", 0) == 0)
            now.push_back(std::move(held));
    }
    g_list_free_full(mounts, g_object_unref);
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        if (now == state.mounts)
            return;
        state.mounts = std::move(now);
    }
    VelEvent::MountsChanged().Post();
}

void OnMountsChanged(GVolumeMonitor*, GMount*, gpointer)
{
    Refresh();
}

void Remember(const HeldMount& held)
{
    State& state = Shared();
    std::lock_guard<std::mutex> lock(state.mutex);
    for (const HeldMount& known : state.mounts)
    {
        if (known.root == held.root)
            return;
    }
    state.mounts.push_back(held);
}

void Forget(const wxString& ip, const wxString& share)
{
    State& state = Shared();
    std::lock_guard<std::mutex> lock(state.mutex);
    std::vector<HeldMount>& mounts = state.mounts;
    for (auto held = mounts.begin(); held != mounts.end();)
        held = SmbName::SameVolume(held->root, ip, share) ? mounts.erase(held) : held + 1;
}

GVolumeMonitor* Monitor()
{
    State& state = Shared();
    if (!state.monitor)
        state.monitor = g_volume_monitor_get();
    return state.monitor;
}

// The session's mount of the volume, or null.
GMount* FindMount(const wxString& ip, const wxString& share)
{
    GMount* found = nullptr;
    GList* mounts = g_volume_monitor_get_mounts(Monitor());
    for (GList* node = mounts; node && !found; node = node->next)
    {
        if (SmbName::SameVolume(Describe(G_MOUNT(node->data)).root, ip, share))
            found = G_MOUNT(g_object_ref(node->data));
    }
    g_list_free_full(mounts, g_object_unref);
    return found;
}

// Nothing of the job is reached any more but its pending step's callback.
void Detach(MountJob* job)
{
    if (job->timeout)
        g_source_remove(job->timeout);
    job->timeout = 0;
    // gvfs may keep the operation a while longer: it must not find the job.
    if (job->operation)
        g_signal_handlers_disconnect_by_data(job->operation.get(), job);
    Shared().running.erase(job);
}

void End(MountJob* job)
{
    Detach(job);
    delete job;
}

void Fail(MountJob* job, MountFailure reason = MountFailureUnknown)
{
    VelEvent::MountFailed(job->address, job->folderText, job->mac, reason).Post();
    End(job);
}

// gvfs's SMB backend says most of what went wrong only in its message, as
// the system's text for the error number ("Failed to mount Windows share:
// No such file or directory").
bool EndsWithErrorText(const char* message, int number)
{
    return message && g_str_has_suffix(message, g_strerror(number));
}

MountFailure FailureOf(const GError* error, const MountQuestion& question)
{
    if (question.WasRefused() || g_error_matches(error, G_IO_ERROR, G_IO_ERROR_PERMISSION_DENIED))
        return MountFailureAccountRefused;
    if (!error || error->domain != G_IO_ERROR)
        return MountFailureUnknown;
    switch (error->code)
    {
    case G_IO_ERROR_NOT_FOUND: return MountFailureShareMissing;
    case G_IO_ERROR_HOST_NOT_FOUND:
    case G_IO_ERROR_HOST_UNREACHABLE:
    case G_IO_ERROR_NETWORK_UNREACHABLE:
    case G_IO_ERROR_CONNECTION_REFUSED:
    case G_IO_ERROR_TIMED_OUT:
    case G_IO_ERROR_CANCELLED: return MountFailureUnreachable;
    default: break;
    }
    const char* message = error->message;
    if (EndsWithErrorText(message, ENOENT))
        return MountFailureShareMissing;
    if (EndsWithErrorText(message, EACCES) || EndsWithErrorText(message, EPERM))
        return MountFailureAccountRefused;
    for (int number : {ECONNREFUSED, ETIMEDOUT, EHOSTUNREACH, ENETUNREACH, EHOSTDOWN})
    {
        if (EndsWithErrorText(message, number))
            return MountFailureUnreachable;
    }
    return MountFailureUnknown;
}

// A step's callback that finds its job given up ends it, and goes no
// further.
bool EndedIfAbandoned(MountJob* job)
{
    if (!job->abandoned)
        return false;
    Shared().abandoned.erase(job);
    delete job;
    return true;
}

// Calls on the folder leave the user-interface thread: the folder may be a
// link into a mount whose server stopped answering.
void InFolderWorker(std::function<void()> work)
{
    if (!WorkerThread::Start(std::move(work)))
        std::fputs("Impossible de créer le thread 1\n", stderr);
}

// Answered once: the account (the guest account anonymously where the
// server allows it), never saved by gvfs; a second question means the
// answer was refused.
void OnAskPassword(GMountOperation* operation, const char*, const char*, const char* domain, GAskPasswordFlags flags,
                   gpointer data)
{
    MountJob& job = *static_cast<MountJob*>(data);
    switch (job.question.Next(flags & G_ASK_PASSWORD_ANONYMOUS_SUPPORTED))
    {
    case MountQuestion::Answer::Abort: g_mount_operation_reply(operation, G_MOUNT_OPERATION_ABORTED); return;
    case MountQuestion::Answer::Anonymous: g_mount_operation_set_anonymous(operation, TRUE); break;
    case MountQuestion::Answer::Account:
        g_mount_operation_set_username(operation, job.user.empty() ? "guest" : job.user.c_str());
        g_mount_operation_set_password(operation, job.password.c_str());
        if (domain)
            g_mount_operation_set_domain(operation, domain);
        break;
    }
    g_mount_operation_set_password_save(operation, G_PASSWORD_SAVE_NEVER);
    g_mount_operation_reply(operation, G_MOUNT_OPERATION_HANDLED);
}

// gvfs asks questions (an unknown certificate, say) that only a person can
// answer, and no prompt of gvfs's own may appear instead.
void OnAskQuestion(GMountOperation* operation, const char*, const char**, gpointer)
{
    g_mount_operation_reply(operation, G_MOUNT_OPERATION_ABORTED);
}

// The folder becomes the link to the mount's local path; the outcome is
// reported once it has, and the share is free again only then.
void PlaceLink(MountJob* job, const std::string& path)
{
    const std::string folder = job->folder;
    const std::string address = job->address.utf8_string();
    const std::string folderText = job->folderText.utf8_string();
    const std::string device = job->device.utf8_string();
    const std::string mac = job->mac.utf8_string();
    const std::string share = job->share.utf8_string();
    const bool openAfter = job->openAfter;
    InFlight::Claim claim = std::move(job->claim);
    const FolderHelper helper;
    InFolderWorker([=]() mutable {
        // Without gvfsd-fuse there is no local path: the folder stays as it
        // is and the volume is opened by its location.
        const bool ready =
            path.empty() || helper.Place(folder, path, VolumeChecks::Limit) == MountLink::Outcome::Ready;
        claim.reset();
        if (ready)
        {
            if (openAfter)
                FreshMounts::Mark(folder);
            VelEvent::VolumeMounted(wxString::FromUTF8(share), wxString::FromUTF8(device), openAfter,
                                    wxString::FromUTF8(mac))
                .Post();
        }
        else
            VelEvent::MountPointFailed(wxString::FromUTF8(address), wxString::FromUTF8(folderText),
                                       wxString::FromUTF8(mac))
                .Post();
    });
}

void OnFound(GObject* source, GAsyncResult* result, gpointer data)
{
    auto* job = static_cast<MountJob*>(data);
    GRef<GMount> mount(g_file_find_enclosing_mount_finish(G_FILE(source), result, nullptr));
    if (EndedIfAbandoned(job))
        return;
    if (!mount)
    {
        Fail(job);
        return;
    }
    const HeldMount held = Describe(mount.get());
    Remember(held);
    PlaceLink(job, held.path);
    End(job);
}

void OnMounted(GObject* source, GAsyncResult* result, gpointer data)
{
    auto* job = static_cast<MountJob*>(data);
    GError* error = nullptr;
    const bool mounted = g_file_mount_enclosing_volume_finish(G_FILE(source), result, &error) ||
                         g_error_matches(error, G_IO_ERROR, G_IO_ERROR_ALREADY_MOUNTED);
    const MountFailure reason = mounted ? MountFailureUnknown : FailureOf(error, job->question);
    if (error)
    {
        if (!mounted && !job->abandoned)
            std::fprintf(stderr, "Mount of %s failed: %s\n", job->address.utf8_str().data(), error->message);
        g_error_free(error);
    }
    if (EndedIfAbandoned(job))
        return;
    if (!mounted)
    {
        Fail(job, reason);
        return;
    }
    g_file_find_enclosing_mount_async(job->file.get(), G_PRIORITY_DEFAULT, job->cancellable.get(), OnFound, job);
}

// A mount that does not finish ends on our side: it has failed, its share
// and folder are free again, and gvfs's late answer (to the cancellation,
// or to the mount itself) finds the job given up.
gboolean OnMountTooLong(gpointer data)
{
    auto* job = static_cast<MountJob*>(data);
    job->timeout = 0;
    VelEvent::MountFailed(job->address, job->folderText, job->mac, MountFailureUnreachable).Post();
    job->claim.reset();
    job->abandoned = true;
    Detach(job);
    Shared().abandoned.insert(job);
    g_cancellable_cancel(job->cancellable.get());
    return G_SOURCE_REMOVE;
}

// The folder's check came back from its worker.
struct Checked
{
    MountJob* job;
    bool ready;
};

gboolean OnFolderChecked(gpointer data)
{
    std::unique_ptr<Checked> checked(static_cast<Checked*>(data));
    MountJob* job = checked->job;
    if (EndedIfAbandoned(job))
        return G_SOURCE_REMOVE;
    if (g_cancellable_is_cancelled(job->cancellable.get()))
    {
        Fail(job);
        return G_SOURCE_REMOVE;
    }
    // A folder of the user's there stops the mount before it starts.
    if (!checked->ready)
    {
        VelEvent::MountPointFailed(job->address, job->folderText, job->mac).Post();
        End(job);
        return G_SOURCE_REMOVE;
    }
    g_file_mount_enclosing_volume(job->file.get(), G_MOUNT_MOUNT_NONE, job->operation.get(), job->cancellable.get(),
                                  OnMounted, job);
    return G_SOURCE_REMOVE;
}

void CheckFolder(MountJob* job)
{
    const std::string folder = job->folder;
    const FolderHelper helper;
    const bool started = WorkerThread::Start([job, folder, helper] {
        const bool ready = helper.Check(folder, {}, VolumeChecks::Limit) == MountLink::Outcome::Ready;
        g_idle_add(OnFolderChecked, new Checked{job, ready});
    });
    if (!started)
        g_idle_add(OnFolderChecked, new Checked{job, false});
}

// The mount a gone server left is out of the way (or would not go, and the
// new mount finds it in place): the folder is checked next.
void OnStaleUnmounted(GObject* source, GAsyncResult* result, gpointer data)
{
    auto* job = static_cast<MountJob*>(data);
    g_mount_unmount_with_operation_finish(G_MOUNT(source), result, nullptr);
    if (EndedIfAbandoned(job))
        return;
    Forget(job->ip, job->share);
    CheckFolder(job);
}

// The kept mount's folder was read (or not) on its worker.
gboolean OnKeptMountChecked(gpointer data)
{
    std::unique_ptr<Checked> checked(static_cast<Checked*>(data));
    MountJob* job = checked->job;
    if (EndedIfAbandoned(job))
        return G_SOURCE_REMOVE;
    GRef<GMount> kept(job->kept.release());
    if (g_cancellable_is_cancelled(job->cancellable.get()))
    {
        Fail(job);
        return G_SOURCE_REMOVE;
    }
    if (checked->ready)
    {
        const HeldMount held = Describe(kept.get());
        Remember(held);
        PlaceLink(job, held.path);
        End(job);
        return G_SOURCE_REMOVE;
    }
    g_mount_unmount_with_operation(kept.get(), G_MOUNT_UNMOUNT_FORCE, nullptr, job->cancellable.get(),
                                   OnStaleUnmounted, job);
    return G_SOURCE_REMOVE;
}

// A mount the gone server left serves through its folder again as soon as
// gvfs has connected it anew, where a new mount at the same place would
// serve only once gvfsd-fuse has given up the old one's daemon, a second
// or more later: it is kept if its folder answers within the limit, and
// unmounted if not. The folder is read as the user's programs read it
// (asking gvfs from here could reach a daemon that has gone, which GIO may
// go on naming for this mount). Without gvfsd-fuse there is no folder to
// serve through: the mount is made anew.
void CheckKeptMount(MountJob* job, GRef<GMount> mount)
{
    const std::string path = Describe(mount.get()).path;
    const std::string folder = job->folder;
    job->kept = std::move(mount);
    const FolderHelper helper;
    const bool started = !path.empty() && WorkerThread::Start([job, path, folder, helper] {
        // The first call after the server's return may find gvfs's
        // connection broken and fail; gvfs connects again for the next.
        const bool answered = helper.Reads(folder, path, VolumeChecks::Limit, 2);
        g_idle_add(OnKeptMountChecked, new Checked{job, answered});
    });
    if (!started)
        g_idle_add(OnKeptMountChecked, new Checked{job, false});
}

// The folder's link goes on a worker, and the unmount is reported once it
// has gone.
void RemoveLinkThenReport(const UnmountJob& job)
{
    const std::string folder = job.folder;
    const std::string recorded = job.path;
    const std::string share = job.share.utf8_string();
    const std::string device = job.device.utf8_string();
    const std::string mac = job.mac.utf8_string();
    const FolderHelper helper;
    InFolderWorker([folder, recorded, share, device, mac, helper] {
        helper.Remove(folder, recorded, VolumeChecks::Limit);
        VelEvent::UnmountDone(wxString::FromUTF8(share), wxString::FromUTF8(device), wxString::FromUTF8(mac)).Post();
    });
}

void OnUnmounted(GObject* source, GAsyncResult* result, gpointer data)
{
    std::unique_ptr<UnmountJob> job(static_cast<UnmountJob*>(data));
    --Shared().unmounting;
    GError* error = nullptr;
    if (!g_mount_unmount_with_operation_finish(G_MOUNT(source), result, &error))
    {
        std::fprintf(stderr, "Unmount of %s failed: %s\n", job->share.utf8_str().data(), error->message);
        g_error_free(error);
        VelEvent::UnmountFailed(job->share, job->device, job->mac).Post();
        return;
    }
    Forget(job->ip, job->share);
    RemoveLinkThenReport(*job);
}

bool BusAnswers(GDBusConnection* bus, const char* method, const char* argument, const char* wanted)
{
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", method,
        argument ? g_variant_new("(s)", argument) : nullptr, nullptr, G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr);
    if (!reply)
        return false;
    bool found = false;
    if (g_variant_is_of_type(reply, G_VARIANT_TYPE("(b)")))
        g_variant_get(reply, "(b)", &found);
    else
    {
        GVariantIter* names = nullptr;
        const char* name = nullptr;
        g_variant_get(reply, "(as)", &names);
        while (!found && g_variant_iter_next(names, "&s", &name))
            found = g_strcmp0(name, wanted) == 0;
        g_variant_iter_free(names);
    }
    g_variant_unref(reply);
    return found;
}

bool GioOffersSmb()
{
    const char* const* schemes = g_vfs_get_supported_uri_schemes(g_vfs_get_default());
    for (; schemes && *schemes; ++schemes)
    {
        if (g_strcmp0(*schemes, "smb") == 0)
            return true;
    }
    return false;
}
} // namespace

bool GioVolumes::CanMount()
{
    // GIO would start a bus of its own (dbus-launch) where none is named.
    if (!SessionBus::IsConfigured() || !GioOffersSmb())
        return false;
    GRef<GDBusConnection> bus(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr));
    return bus && (BusAnswers(bus.get(), "NameHasOwner", GvfsDaemon, nullptr) ||
                   BusAnswers(bus.get(), "ListActivatableNames", nullptr, GvfsDaemon));
}

void GioVolumes::Watch()
{
    State& state = Shared();
    if (!state.handlers.empty())
        return;
    GVolumeMonitor* monitor = Monitor();
    for (const char* signal : {"mount-added", "mount-removed", "mount-changed"})
        state.handlers.push_back(g_signal_connect(monitor, signal, G_CALLBACK(OnMountsChanged), nullptr));
    Refresh();
}

void GioVolumes::StopWatching(std::chrono::milliseconds limit)
{
    State& state = Shared();
    for (gulong handler : state.handlers)
        g_signal_handler_disconnect(state.monitor, handler);
    state.handlers.clear();
    for (MountJob* job : state.running)
        g_cancellable_cancel(job->cancellable.get());
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while ((!state.running.empty() || state.unmounting > 0) && std::chrono::steady_clock::now() < deadline)
    {
        if (!g_main_context_iteration(nullptr, FALSE))
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

bool GioVolumes::IsMounted(const wxString& ip, const wxString& share)
{
    State& state = Shared();
    std::lock_guard<std::mutex> lock(state.mutex);
    for (const HeldMount& held : state.mounts)
    {
        if (SmbName::SameVolume(held.root, ip, share))
            return true;
    }
    return false;
}

std::string GioVolumes::LocalPath(const wxString& ip, const wxString& share)
{
    State& state = Shared();
    std::lock_guard<std::mutex> lock(state.mutex);
    for (const HeldMount& held : state.mounts)
    {
        if (SmbName::SameVolume(held.root, ip, share))
            return held.path;
    }
    return {};
}

void GioVolumes::StartMount(const MountStruct& request, InFlight::Claim claim, bool again,
                            std::chrono::seconds limit)
{
    auto* job = new MountJob(request);
    job->claim = std::move(claim);
    Shared().running.insert(job);
    job->file.reset(g_file_new_for_uri(SmbName::Location(request.Ip, request.Share).c_str()));
    job->operation.reset(g_mount_operation_new());
    g_signal_connect(job->operation.get(), "ask-password", G_CALLBACK(OnAskPassword), job);
    g_signal_connect(job->operation.get(), "ask-question", G_CALLBACK(OnAskQuestion), job);
    job->timeout = g_timeout_add_seconds(static_cast<guint>(limit.count()), OnMountTooLong, job);
    GRef<GMount> kept(again ? FindMount(request.Ip, request.Share) : nullptr);
    if (kept)
        CheckKeptMount(job, std::move(kept));
    else
        CheckFolder(job);
}

void GioVolumes::StartUnmount(const UnmountStruct& request)
{
    auto job = std::make_unique<UnmountJob>();
    job->share = request.Share;
    job->device = request.Device;
    job->ip = request.Ip;
    job->mac = request.Mac;
    job->folder = NativeText::From(VolumePlace::MountFolder(request.Device, request.Share));
    job->path = LocalPath(request.Ip, request.Share);
    GRef<GMount> mount(FindMount(request.Ip, request.Share));
    if (!mount)
    {
        // Gone already (unmounted elsewhere): only the link is left to go.
        Forget(request.Ip, request.Share);
        RemoveLinkThenReport(*job);
        return;
    }
    ++Shared().unmounting;
    g_mount_unmount_with_operation(mount.get(), G_MOUNT_UNMOUNT_NONE, nullptr, nullptr, OnUnmounted, job.release());
}
