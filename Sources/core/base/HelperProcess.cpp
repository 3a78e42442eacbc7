#include "core/base/HelperProcess.h"

#include <gio/gio.h>

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>

namespace
{
// Never destroyed: a stranded helper's watcher frees its key whenever the
// helper goes, the program's statics gone or not.
struct Keys
{
    std::mutex mutex;
    std::condition_variable freed;
    std::map<std::string, bool> busy; // key -> its helper is stranded
    std::set<GCancellable*> running;
    bool stopped = false;
};

Keys& Shared()
{
    static Keys* const keys = new Keys;
    return *keys;
}

using Clock = std::chrono::steady_clock;

// The key for this call, waiting until `deadline` for a previous call that
// still runs within its own limit; false at once for a stranded one.
bool Take(const std::string& key, Clock::time_point deadline)
{
    Keys& keys = Shared();
    std::unique_lock<std::mutex> lock(keys.mutex);
    while (true)
    {
        if (keys.stopped)
            return false;
        const auto held = keys.busy.find(key);
        if (held == keys.busy.end())
        {
            keys.busy.emplace(key, false);
            return true;
        }
        if (held->second || keys.freed.wait_until(lock, deadline) == std::cv_status::timeout)
            return false;
    }
}

void Release(const std::string& key)
{
    Keys& keys = Shared();
    std::lock_guard<std::mutex> lock(keys.mutex);
    keys.busy.erase(key);
    keys.freed.notify_all();
}

void Strand(const std::string& key)
{
    Keys& keys = Shared();
    std::lock_guard<std::mutex> lock(keys.mutex);
    keys.busy[key] = true;
}

// The call's cancellable, cancelled by StopAll while it is listed.
bool Enlist(GCancellable* cancellable)
{
    Keys& keys = Shared();
    std::lock_guard<std::mutex> lock(keys.mutex);
    keys.running.insert(cancellable);
    return !keys.stopped;
}

void Dismiss(GCancellable* cancellable)
{
    Keys& keys = Shared();
    std::lock_guard<std::mutex> lock(keys.mutex);
    keys.running.erase(cancellable);
}

struct Unref
{
    void operator()(gpointer object) const { g_object_unref(object); }
};
template <typename T> using GRef = std::unique_ptr<T, Unref>;

GSubprocess* Spawn(const HelperProcess::Call& call)
{
    GRef<GSubprocessLauncher> launcher(
        g_subprocess_launcher_new(GSubprocessFlags(G_SUBPROCESS_FLAGS_STDOUT_PIPE | G_SUBPROCESS_FLAGS_STDERR_SILENCE)));
    std::vector<const char*> environment;
    for (const std::string& entry : call.environment)
        environment.push_back(entry.c_str());
    environment.push_back(nullptr);
    g_subprocess_launcher_set_environ(launcher.get(), const_cast<char**>(environment.data()));
    std::vector<const char*> arguments{call.program.c_str()};
    for (const std::string& argument : call.arguments)
        arguments.push_back(argument.c_str());
    arguments.push_back(nullptr);
    return g_subprocess_launcher_spawnv(launcher.get(), arguments.data(), nullptr);
}

// One call's exchange with its helper, on the calling thread's own main
// context: the output read to its end, then the exit awaited, or the limit.
struct Exchange
{
    GSubprocess* process;
    GInputStream* output;
    GCancellable* cancellable;
    std::string reply;
    char buffer[256];
    int pending = 0;
    bool ended = false;  // the output reached its end
    bool exited = false; // and the helper exited with status 0
};

void OnExited(GObject*, GAsyncResult* result, gpointer data)
{
    auto& exchange = *static_cast<Exchange*>(data);
    --exchange.pending;
    exchange.exited = g_subprocess_wait_finish(exchange.process, result, nullptr) &&
                      g_subprocess_get_if_exited(exchange.process) && g_subprocess_get_exit_status(exchange.process) == 0;
}

void ReadMore(Exchange& exchange);

void OnRead(GObject*, GAsyncResult* result, gpointer data)
{
    auto& exchange = *static_cast<Exchange*>(data);
    --exchange.pending;
    const gssize read = g_input_stream_read_finish(exchange.output, result, nullptr);
    if (read < 0)
        return;
    if (read == 0)
    {
        exchange.ended = true;
        ++exchange.pending;
        g_subprocess_wait_async(exchange.process, exchange.cancellable, OnExited, &exchange);
        return;
    }
    exchange.reply.append(exchange.buffer, static_cast<size_t>(read));
    if (exchange.reply.size() > HelperProcess::MaxReply)
        g_cancellable_cancel(exchange.cancellable);
    else
        ReadMore(exchange);
}

void ReadMore(Exchange& exchange)
{
    ++exchange.pending;
    g_input_stream_read_async(exchange.output, exchange.buffer, sizeof exchange.buffer, G_PRIORITY_DEFAULT,
                              exchange.cancellable, OnRead, &exchange);
}

gboolean OnLimit(gpointer cancellable)
{
    g_cancellable_cancel(static_cast<GCancellable*>(cancellable));
    return G_SOURCE_REMOVE;
}

// Runs the exchange until it ends or `limit` cancels it; every callback has
// come back when this returns.
void Converse(Exchange& exchange, std::chrono::milliseconds limit)
{
    GMainContext* context = g_main_context_new();
    g_main_context_push_thread_default(context);
    GSource* timer = g_timeout_source_new(static_cast<guint>(std::max<long long>(0, limit.count())));
    g_source_set_callback(timer, OnLimit, exchange.cancellable, nullptr);
    g_source_attach(timer, context);
    ReadMore(exchange);
    while (exchange.pending > 0)
        g_main_context_iteration(context, TRUE);
    g_source_destroy(timer);
    g_source_unref(timer);
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
}

// A helper that did not end is killed; one the kernel holds ends only once
// it lets go. Its key stays taken until the helper has gone (its output
// closed), watched by a thread of its own that the exit does not wait for:
// one per stranded key at most.
void Abandon(const std::string& key, GSubprocess* process)
{
    g_subprocess_force_exit(process);
    Strand(key);
    try
    {
        std::thread([key, process] {
            GInputStream* output = g_subprocess_get_stdout_pipe(process);
            char drained[256];
            while (g_input_stream_read(output, drained, sizeof drained, nullptr, nullptr) > 0)
            {
            }
            g_object_unref(process);
            Release(key);
        }).detach();
    }
    catch (const std::system_error&)
    {
        g_object_unref(process);
        Release(key);
    }
}
} // namespace

std::optional<std::string> HelperProcess::Run(const std::string& key, const Call& call, std::chrono::milliseconds limit)
{
    const auto deadline = Clock::now() + limit;
    if (!Take(key, deadline))
        return std::nullopt;
    GSubprocess* process = Spawn(call);
    if (!process)
    {
        Release(key);
        return std::nullopt;
    }
    GRef<GCancellable> cancellable(g_cancellable_new());
    if (!Enlist(cancellable.get()))
        g_cancellable_cancel(cancellable.get());
    Exchange exchange{process, g_subprocess_get_stdout_pipe(process), cancellable.get(), {}, {}};
    Converse(exchange, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()));
    Dismiss(cancellable.get());
    const bool answered = exchange.exited && !g_cancellable_is_cancelled(cancellable.get());
    if (!exchange.ended)
    {
        Abandon(key, process);
        return std::nullopt;
    }
    if (!exchange.exited)
        g_subprocess_force_exit(process);
    g_object_unref(process);
    Release(key);
    if (!answered)
        return std::nullopt;
    return exchange.reply;
}

void HelperProcess::StopAll()
{
    Keys& keys = Shared();
    std::lock_guard<std::mutex> lock(keys.mutex);
    keys.stopped = true;
    for (GCancellable* cancellable : keys.running)
        g_cancellable_cancel(cancellable);
    keys.freed.notify_all();
}
