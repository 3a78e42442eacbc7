#pragma once

#include "core/discovery/ServiceInstance.h"

#include <poll.h>

#include <map>
#include <string>
#include <vector>

// The library's objects, known here by name only: its headers stay with
// the discovery code.
struct AvahiClient;
struct AvahiServiceBrowser;
struct AvahiServiceResolver;
struct AvahiSimplePoll;
struct AvahiStringList;

// Browses for the devices' DNS-SD service type "_skcp._udp" with the Avahi
// client library, resolves every instance announced, and reports what it sees
// through three hooks. It knows nothing of the application: VelAvahi runs it
// on a thread and turns the hooks into application events.
//
// An instance's resolver lives as long as the instance is announced, so that
// a device whose record changes while it stays published (a new address from
// DHCP, without a goodbye) is reported resolved again with its new record.
//
// Every Avahi call happens on the thread that calls run(), hooks included.
// quit() may be called from any thread, at any time, any number of times.
class GenericAvahi
{
public:
    GenericAvahi();
    virtual ~GenericAvahi();

    GenericAvahi(const GenericAvahi&) = delete;
    GenericAvahi& operator=(const GenericAvahi&) = delete;

    // Creates the poll object and the client, browses whenever the Avahi
    // daemon runs, runs the poll loop until quit() or a failure, frees
    // everything and returns the result (0 when the loop ended normally, 1
    // when something could not be created). Creation failures are written to
    // standard error. A daemon that is not running yet, or goes away, is
    // waited for (one line on standard error each time it is missing), and
    // browsing starts again when it is back.
    int run();

    // Asks the poll loop to end. Avahi's own quit request is not safe from
    // another thread, so this only raises a signal the loop watches; the loop
    // thread then ends itself. A quit before run() makes run() end at once.
    void quit();

    // Frees, each only if present, the browser, the client (with any
    // resolver still pending) and the poll object; returns the result.
    int free_objects();

    // The TXT record's items in order, each made valid UTF-8 (Utf8Text): a
    // bad byte costs that byte only. (Avahi's own text form writes every
    // byte above 126 as a "\ddd" escape, which would hide non-ASCII values.)
    static std::vector<std::string> TxtItems(const AvahiStringList* txt);

    static constexpr const char* ServiceType = "_skcp._udp";
    // Instances followed at once; anyone can announce more, which are then
    // not resolved (one line on standard error).
    static constexpr size_t MaxResolvers = 512;

    // The instance a browser or resolver event is about (null texts read as
    // empty).
    static ServiceInstance Instance(const char* name, int interface, int protocol, const char* domain);

protected:
    // Byte strings in UTF-8 as the library delivers them, valid UTF-8
    // guaranteed for the TXT items. Each names the instance with the
    // interface, protocol and domain it was announced on. Called on the loop
    // thread.
    virtual void service_removed(const ServiceInstance& instance);
    virtual void service_resolved(const ServiceInstance& instance, const std::vector<std::string>& txt);
    virtual void resolve_failed(const ServiceInstance& instance);

private:
    // The library's callbacks (GenericAvahi.cpp) hand the events on to the
    // three handlers below, the library's enumerations as plain numbers.
    friend class AvahiCallbacks;
    void client_callback(AvahiClient* from, int state);
    void browse_callback(AvahiServiceBrowser* from, int interface, int protocol, int event, const char* name,
                         const char* type, const char* domain);
    void resolve_callback(AvahiServiceResolver* resolver, int event, const ServiceInstance& instance,
                          AvahiStringList* txt);
    void Browse(AvahiClient* from);
    void ReportDaemonMissing();
    void Reconnect();
    void FreeClient();
    bool ConnectClient();
    void StartResolver(AvahiClient* from, const ServiceInstance& instance, const char* type);
    void StopResolver(const ServiceInstance& instance);

    // The loop's poll(): Avahi's descriptors plus the quit signal.
    static int PollWithQuitSignal(struct pollfd* fds, unsigned int count, int timeout, void* self);

    AvahiClient* client = nullptr;
    AvahiServiceBrowser* browser = nullptr;
    int result = 1;
    AvahiSimplePoll* poll = nullptr;

    bool m_daemonMissing = false;      // loop thread only
    bool m_everRunning = false;        // loop thread only
    int m_quitSignal = -1;             // eventfd, readable once quit() was called
    std::vector<struct pollfd> m_fds;  // loop thread only
    // The resolver of every instance announced; loop thread only.
    std::map<ServiceInstance, AvahiServiceResolver*> m_resolvers;
    bool m_resolversFullReported = false; // loop thread only
};
