#include "core/discovery/GenericAvahi.h"

#include "core/base/Utf8Text.h"

#include <avahi-client/client.h>
#include <avahi-client/lookup.h>
#include <avahi-common/error.h>
#include <avahi-common/simple-watch.h>
#include <avahi-common/strlst.h>

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>

// Avahi calls these with the object as its user data.
class AvahiCallbacks
{
public:
    static void Client(AvahiClient* client, AvahiClientState state, void* self)
    {
        static_cast<GenericAvahi*>(self)->client_callback(client, state);
    }

    static void Browse(AvahiServiceBrowser* browser, AvahiIfIndex interface, AvahiProtocol protocol,
                       AvahiBrowserEvent event, const char* name, const char* type, const char* domain,
                       AvahiLookupResultFlags, void* self)
    {
        static_cast<GenericAvahi*>(self)->browse_callback(browser, interface, protocol, event, name, type, domain);
    }

    static void Resolve(AvahiServiceResolver* resolver, AvahiIfIndex interface, AvahiProtocol protocol,
                        AvahiResolverEvent event, const char* name, const char*, const char* domain, const char*,
                        const AvahiAddress*, uint16_t, AvahiStringList* txt, AvahiLookupResultFlags, void* self)
    {
        static_cast<GenericAvahi*>(self)->resolve_callback(resolver, event,
                                                           GenericAvahi::Instance(name, interface, protocol, domain),
                                                           txt);
    }
};

GenericAvahi::GenericAvahi() : m_quitSignal(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
}

GenericAvahi::~GenericAvahi()
{
    free_objects();
    if (m_quitSignal >= 0)
        close(m_quitSignal);
}

int GenericAvahi::run()
{
    // Without the quit signal the loop could never be ended: that counts as
    // a poll object that could not be made.
    poll = m_quitSignal >= 0 ? avahi_simple_poll_new() : nullptr;
    if (!poll)
    {
        std::fputs("Failed to create simple poll object.\n", stderr);
        return free_objects();
    }
    avahi_simple_poll_set_func(poll, &GenericAvahi::PollWithQuitSignal, this);

    // The client waits for a daemon that is not running yet (or any more)
    // instead of failing; the browser is made once the daemon runs.
    if (!ConnectClient())
        return free_objects();

    avahi_simple_poll_loop(poll);
    result = 0;
    return free_objects();
}

void GenericAvahi::quit()
{
    if (m_quitSignal < 0)
        return;
    const uint64_t one = 1;
    // A full counter (impossible in practice) still leaves the signal raised.
    [[maybe_unused]] const ssize_t written = write(m_quitSignal, &one, sizeof one);
}

int GenericAvahi::free_objects()
{
    FreeClient();
    if (poll)
        avahi_simple_poll_free(poll);
    poll = nullptr;
    return result;
}

std::vector<std::string> GenericAvahi::TxtItems(const AvahiStringList* txt)
{
    std::vector<std::string> items;
    for (const AvahiStringList* item = txt; item; item = item->next)
        items.push_back(Utf8Text::Sanitize(reinterpret_cast<const char*>(item->text), item->size));
    return items;
}

void GenericAvahi::service_removed(const ServiceInstance&)
{
}

void GenericAvahi::service_resolved(const ServiceInstance&, const std::vector<std::string>&)
{
}

void GenericAvahi::resolve_failed(const ServiceInstance&)
{
}

ServiceInstance GenericAvahi::Instance(const char* name, int interface, int protocol, const char* domain)
{
    return ServiceInstance{name ? name : "", interface, protocol, domain ? domain : ""};
}

bool GenericAvahi::ConnectClient()
{
    int error = 0;
    client = avahi_client_new(avahi_simple_poll_get(poll), AVAHI_CLIENT_NO_FAIL, &AvahiCallbacks::Client,
                              this, &error);
    if (!client)
        std::fprintf(stderr, "Failed to create client: %s\n", avahi_strerror(error));
    return client != nullptr;
}

// Called with the client being created too, before avahi_client_new has
// returned it: `from` is the client, whatever the member holds yet.
void GenericAvahi::client_callback(AvahiClient* from, int state)
{
    switch (state)
    {
    case AVAHI_CLIENT_S_RUNNING:
        m_daemonMissing = false;
        m_everRunning = true;
        if (!browser)
            Browse(from);
        break;
    case AVAHI_CLIENT_CONNECTING:
        ReportDaemonMissing();
        break;
    case AVAHI_CLIENT_FAILURE:
        if (avahi_client_errno(from) == AVAHI_ERR_DISCONNECTED)
            Reconnect();
        else
            avahi_simple_poll_quit(poll);
        break;
    default:
        break;
    }
}

void GenericAvahi::Browse(AvahiClient* from)
{
    browser = avahi_service_browser_new(from, AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC, ServiceType, nullptr,
                                        AvahiLookupFlags(0), &AvahiCallbacks::Browse, this);
    if (browser)
        return;
    std::fprintf(stderr, "Failed to create service browser: %s\n", avahi_strerror(avahi_client_errno(from)));
    avahi_simple_poll_quit(poll);
}

// Once per absence of the daemon, not at every state change while it stays
// away.
void GenericAvahi::ReportDaemonMissing()
{
    if (m_daemonMissing)
        return;
    m_daemonMissing = true;
    if (m_everRunning)
        std::fputs("Avahi daemon gone: DNS-SD browsing resumes when it is back.\n", stderr);
    else
        std::fprintf(stderr, "Failed to create client: %s\n", avahi_strerror(AVAHI_ERR_NO_DAEMON));
}

// The daemon went away (stopped, restarted, upgraded): a disconnected client
// cannot be revived, so it is replaced by one that waits for the daemon and
// browses again once it runs. Devices announce themselves again to the new
// browser.
void GenericAvahi::Reconnect()
{
    ReportDaemonMissing();
    FreeClient();
    if (!ConnectClient())
        avahi_simple_poll_quit(poll);
}

// The resolvers, the browser, then the client.
void GenericAvahi::FreeClient()
{
    for (const auto& [key, resolver] : m_resolvers)
        avahi_service_resolver_free(resolver);
    m_resolvers.clear();
    if (browser)
        avahi_service_browser_free(browser);
    browser = nullptr;
    if (client)
        avahi_client_free(client);
    client = nullptr;
}

void GenericAvahi::browse_callback(AvahiServiceBrowser* from, int interface, int protocol, int event,
                                   const char* name, const char* type, const char* domain)
{
    switch (event)
    {
    case AVAHI_BROWSER_NEW:
        StartResolver(avahi_service_browser_get_client(from), Instance(name, interface, protocol, domain), type);
        break;
    case AVAHI_BROWSER_REMOVE:
        StopResolver(Instance(name, interface, protocol, domain));
        service_removed(Instance(name, interface, protocol, domain));
        break;
    case AVAHI_BROWSER_FAILURE:
        avahi_simple_poll_quit(poll);
        break;
    case AVAHI_BROWSER_CACHE_EXHAUSTED:
    case AVAHI_BROWSER_ALL_FOR_NOW:
        break;
    }
}

void GenericAvahi::StartResolver(AvahiClient* from, const ServiceInstance& instance, const char* type)
{
    if (m_resolvers.count(instance))
        return;
    if (m_resolvers.size() >= MaxResolvers)
    {
        if (!m_resolversFullReported)
            std::fprintf(stderr, "More than %zu DNS-SD instances announced: the others are not resolved.\n",
                         MaxResolvers);
        m_resolversFullReported = true;
        return;
    }
    AvahiServiceResolver* resolver = avahi_service_resolver_new(
        from, instance.interface, instance.protocol, instance.name.c_str(), type, instance.domain.c_str(),
        AVAHI_PROTO_UNSPEC, AvahiLookupFlags(0), &AvahiCallbacks::Resolve, this);
    if (!resolver)
        return;
    m_resolvers.emplace(instance, resolver);
    // A new instance is first reported gone, so that whatever it announced
    // before is dropped before the resolved one comes.
    service_removed(instance);
}

void GenericAvahi::StopResolver(const ServiceInstance& instance)
{
    const auto found = m_resolvers.find(instance);
    if (found == m_resolvers.end())
        return;
    avahi_service_resolver_free(found->second);
    m_resolvers.erase(found);
}

// The resolver stays until its instance is withdrawn: it reports the
// instance again whenever its record changes.
void GenericAvahi::resolve_callback(AvahiServiceResolver*, int event, const ServiceInstance& instance,
                                    AvahiStringList* txt)
{
    if (event == AVAHI_RESOLVER_FOUND)
        service_resolved(instance, TxtItems(txt));
    else if (event == AVAHI_RESOLVER_FAILURE)
        resolve_failed(instance);
}

int GenericAvahi::PollWithQuitSignal(struct pollfd* fds, unsigned int count, int timeout, void* self)
{
    GenericAvahi& avahi = *static_cast<GenericAvahi*>(self);
    avahi.m_fds.assign(fds, fds + count);
    avahi.m_fds.push_back({avahi.m_quitSignal, POLLIN, 0});
    int ready = ::poll(avahi.m_fds.data(), avahi.m_fds.size(), timeout);
    if (ready < 0)
        return ready;
    for (unsigned int i = 0; i < count; ++i)
        fds[i].revents = avahi.m_fds[i].revents;
    if (avahi.m_fds.back().revents != 0)
    {
        // On the loop's own thread, where Avahi's quit request is safe.
        avahi_simple_poll_quit(avahi.poll);
        --ready;
    }
    return ready;
}
