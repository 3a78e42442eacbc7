#include "core/volumes/GioVolumes.h"

#include "core/base/NativeText.h"
#include "core/model/VelEvent.h"
#include "core/volumes/MountLink.h"
#include "core/volumes/MountQuestion.h"
#include "core/volumes/MountStruct.h"
#include "core/volumes/SmbName.h"
#include "core/volumes/UnmountStruct.h"
#include "core/volumes/VolumePlace.h"

#include <gio/gio.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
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
// the user-interface thread.
struct MountJob
{
    explicit MountJob(const MountStruct& request)
        : share(request.Share), device(request.Device), ip(request.Ip),
          address(VolumePlace::SmbAddress(request.Ip, request.Share)),
          folderText(VolumePlace::MountFolder(request.Device, request.Share)),
          folder(NativeText::From(folderText)), user(request.User.utf8_string()),
          password(request.Password.utf8_string()), openAfter(request.OpenAfter), question(request.User.empty())
    {
    }

    wxString share, device, ip, address, folderText;
    std::string folder, user, password;
    bool openAfter;
    MountQuestion question;
    InFlight::Claim claim;
    GRef<GFile> file;
    GRef<GMountOperation> operation;
    GRef<GCancellable> cancellable{g_cancellable_new()};
    guint timeout = 0;
};

struct UnmountJob
{
    wxString share, device, ip;
    std::string folder;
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

void End(MountJob* job)
{
    if (job->timeout)
        g_source_remove(job->timeout);
    // gvfs may keep the operation a while longer: it must not find the job.
    if (job->operation)
        g_signal_handlers_disconnect_by_data(job->operation.get(), job);
    Shared().running.erase(job);
    delete job;
}

void Fail(MountJob* job)
{
    VelEvent::MountFailed(job->address, job->folderText, job->device).Post();
    End(job);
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

void OnFound(GObject* source, GAsyncResult* result, gpointer data)
{
    auto* job = static_cast<MountJob*>(data);
    GRef<GMount> mount(g_file_find_enclosing_mount_finish(G_FILE(source), result, nullptr));
    if (!mount)
    {
        Fail(job);
        return;
    }
    const HeldMount held = Describe(mount.get());
    Remember(held);
    job->claim.reset();
    // Without gvfsd-fuse there is no local path: the folder stays as it is
    // and the volume is opened by its location.
    if (!held.path.empty() && MountLink::Place(job->folder, held.path) != MountLink::Outcome::Ready)
        VelEvent::MountPointFailed(job->address, job->folderText, job->device).Post();
    else
        VelEvent::VolumeMounted(job->share, job->device, job->openAfter).Post();
    End(job);
}

void OnMounted(GObject* source, GAsyncResult* result, gpointer data)
{
    auto* job = static_cast<MountJob*>(data);
    GError* error = nullptr;
    const bool mounted = g_file_mount_enclosing_volume_finish(G_FILE(source), result, &error) ||
                         g_error_matches(error, G_IO_ERROR, G_IO_ERROR_ALREADY_MOUNTED);
    if (error)
    {
        if (!mounted)
            std::fprintf(stderr, "Mount of %s failed: %s\n", job->address.utf8_str().data(), error->message);
        g_error_free(error);
    }
    if (!mounted)
    {
        Fail(job);
        return;
    }
    g_file_find_enclosing_mount_async(job->file.get(), G_PRIORITY_DEFAULT, job->cancellable.get(), OnFound, job);
}

gboolean OnMountTooLong(gpointer data)
{
    auto* job = static_cast<MountJob*>(data);
    job->timeout = 0;
    g_cancellable_cancel(job->cancellable.get());
    return G_SOURCE_REMOVE;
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
        VelEvent::UnmountFailed(job->share, job->device).Post();
        return;
    }
    MountLink::Remove(job->folder);
    Forget(job->ip, job->share);
    VelEvent::UnmountDone(job->share, job->device).Post();
}

bool SessionBusNamed()
{
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address)
        return true;
    // The bus of a systemd user session, found without an address.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat info;
    return runtime && ::stat((std::string(runtime) + "/bus").c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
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
    if (!SessionBusNamed() || !GioOffersSmb())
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

void GioVolumes::StopWatching(int seconds)
{
    State& state = Shared();
    for (gulong handler : state.handlers)
        g_signal_handler_disconnect(state.monitor, handler);
    state.handlers.clear();
    for (MountJob* job : state.running)
        g_cancellable_cancel(job->cancellable.get());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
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

void GioVolumes::StartMount(const MountStruct& request, InFlight::Claim claim)
{
    auto* job = new MountJob(request);
    job->claim = std::move(claim);
    Shared().running.insert(job);
    // A folder of the user's there stops the mount before it starts.
    if (MountLink::Check(job->folder) != MountLink::Outcome::Ready)
    {
        VelEvent::MountPointFailed(job->address, job->folderText, job->device).Post();
        End(job);
        return;
    }
    job->file.reset(g_file_new_for_uri(SmbName::Location(request.Ip, request.Share).c_str()));
    job->operation.reset(g_mount_operation_new());
    g_signal_connect(job->operation.get(), "ask-password", G_CALLBACK(OnAskPassword), job);
    g_signal_connect(job->operation.get(), "ask-question", G_CALLBACK(OnAskQuestion), job);
    job->timeout = g_timeout_add_seconds(MountSeconds, OnMountTooLong, job);
    g_file_mount_enclosing_volume(job->file.get(), G_MOUNT_MOUNT_NONE, job->operation.get(), job->cancellable.get(),
                                  OnMounted, job);
}

void GioVolumes::StartUnmount(const UnmountStruct& request)
{
    auto job = std::make_unique<UnmountJob>();
    job->share = request.Share;
    job->device = request.Device;
    job->ip = request.Ip;
    job->folder = NativeText::From(VolumePlace::MountFolder(request.Device, request.Share));
    GRef<GMount> mount(FindMount(request.Ip, request.Share));
    if (!mount)
    {
        // Gone already (unmounted elsewhere): only the link is left to go.
        MountLink::Remove(job->folder);
        Forget(request.Ip, request.Share);
        VelEvent::UnmountDone(job->share, job->device).Post();
        return;
    }
    ++Shared().unmounting;
    g_mount_unmount_with_operation(mount.get(), G_MOUNT_UNMOUNT_NONE, nullptr, nullptr, OnUnmounted, job.release());
}
