#pragma once

#include <functional>
#include <map>

// Hears the kernel say that a network link gained its carrier (a cable
// plugged in, the other end's link up again, a Wi-Fi association), from its
// netlink link notices. GIO's network monitor follows routes and addresses,
// which stay while a carrier is lost, so it misses a link that comes back.
// Calls `gained` on the thread-default GLib main context of the thread that
// builds it (which must run that context); nothing polls. Without netlink it
// hears nothing.
class LinkStateWatch
{
public:
    explicit LinkStateWatch(std::function<void()> gained);
    ~LinkStateWatch();

    LinkStateWatch(const LinkStateWatch&) = delete;
    LinkStateWatch& operator=(const LinkStateWatch&) = delete;

    // Reads the notices waiting on the socket (the main context calls it).
    void ReadNotices();

private:
    int m_socket = -1;
    unsigned m_source = 0;
    // Whether each link (by index) has its carrier, since its first notice.
    std::map<int, bool> m_carrier;
    std::function<void()> m_gained;
};
