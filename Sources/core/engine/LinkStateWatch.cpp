/*
 * Watches the kernel's network link notices and calls back when a link it already knows regains
 * its carrier. The constructor opens a netlink route socket subscribed to link notices and hands
 * it to GLib, which calls ReadNotices whenever it is readable. ReadNotices empties the socket,
 * keeps each link's last carrier state by index, and makes at most one call per read. A link's
 * first notice is only recorded, never counted as gained. If the socket cannot be opened or bound,
 * no source is added and the callback never runs.
 */
#include "core/engine/LinkStateWatch.h"

#include <glib-unix.h>

#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
gboolean OnReadable(gint, GIOCondition, gpointer self)
{
    static_cast<LinkStateWatch*>(self)->ReadNotices();
    // Keeping the source means every later notice also reaches ReadNotices.
    return G_SOURCE_CONTINUE;
}

// A system has a handful of links; anything beyond is not followed.
constexpr size_t MaxLinks = 256;
// IFF_LOWER_UP, the carrier (linux/if.h, which clashes with net/if.h).
constexpr unsigned CarrierFlag = 0x10000;
} // namespace

LinkStateWatch::LinkStateWatch(std::function<void()> gained) : m_gained(std::move(gained))
{
    // Non-blocking, so the loop in ReadNotices ends when the socket is empty instead of stalling
    // the main context.
    m_socket = socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_ROUTE);
    if (m_socket < 0)
        return;
    sockaddr_nl address{};
    address.nl_family = AF_NETLINK;
    address.nl_groups = RTMGRP_LINK;
    if (bind(m_socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
    {
        // Reset to -1 so the destructor does not close it again; m_source stays 0.
        close(m_socket);
        m_socket = -1;
        return;
    }
    // The source holds `this`, so it must be removed before the object goes, as the destructor
    // does.
    m_source = g_unix_fd_add(m_socket, G_IO_IN, &OnReadable, this);
}

LinkStateWatch::~LinkStateWatch()
{
    // Removed before closing, so no callback can come for a closed socket.
    if (m_source)
        g_source_remove(m_source);
    if (m_socket >= 0)
        close(m_socket);
}

// Only the kernel's notices count; one call for every batch that brought a
// carrier back.
void LinkStateWatch::ReadNotices()
{
    // Gathered across every datagram read here, so one drain makes at most one call.
    bool gained = false;
    alignas(nlmsghdr) char buffer[8192];
    for (;;)
    {
        sockaddr_nl sender{};
        socklen_t senderSize = sizeof sender;
        const ssize_t size =
            recvfrom(m_socket, buffer, sizeof buffer, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&sender), &senderSize);
        // Zero or a failure, including nothing left to read, ends the drain.
        if (size <= 0)
            break;
        if (sender.nl_pid != 0)
            continue;
        // NLMSG_OK and NLMSG_NEXT take an int and count it down while walking.
        int left = static_cast<int>(size);
        for (auto header = reinterpret_cast<const nlmsghdr*>(buffer); NLMSG_OK(header, left);
             header = NLMSG_NEXT(header, left))
        {
            // The length check makes sure a whole ifinfomsg is there before it is read.
            if (header->nlmsg_type != RTM_NEWLINK || header->nlmsg_len < NLMSG_LENGTH(sizeof(ifinfomsg)))
                continue;
            const auto& link = *static_cast<const ifinfomsg*>(NLMSG_DATA(header));
            if (link.ifi_flags & IFF_LOOPBACK)
                continue;
            // Carrier needs the link both up and with its lower layer up.
            const bool carrier = (link.ifi_flags & IFF_UP) && (link.ifi_flags & CarrierFlag);
            const auto known = m_carrier.find(link.ifi_index);
            if (known != m_carrier.end())
            {
                // Only a change from false to true counts: a known false with a notice true is
                // gained; true followed by true is not.
                gained = gained || (carrier && !known->second);
                known->second = carrier;
            }
            else if (m_carrier.size() < MaxLinks)
            {
                m_carrier.emplace(link.ifi_index, carrier);
            }
        }
    }
    if (gained && m_gained)
        m_gained();
}
