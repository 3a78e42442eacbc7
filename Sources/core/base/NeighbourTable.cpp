/*
 * Finds the hardware address behind an IPv4 address by dumping the kernel's IPv4 neighbour table
 * over a route netlink socket. The socket is owned by a scoped Socket. AskForDump sends the
 * request and sets a receive timeout, and LinkAddressOf then reads the replies. Each reply message
 * goes to EntryFor, which keeps only a live entry for the wanted address with a six-byte link
 * address.
 */
#include "core/base/NeighbourTable.h"

#include <arpa/inet.h>
#include <linux/neighbour.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace
{
// States in which the entry names the host that answered.
constexpr unsigned LiveStates = NUD_REACHABLE | NUD_STALE | NUD_DELAY | NUD_PROBE | NUD_PERMANENT;
// A dump answers in a few messages; a table larger than this is not read on.
constexpr int MaxReads = 64;
constexpr size_t EthernetLength = 6;

class Socket
{
public:
    // Close-on-exec keeps the socket out of any program started meanwhile, and the destructor
    // closes it on every return path.
    Socket() : m_fd(socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE)) {}
    ~Socket()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int Fd() const { return m_fd; }

private:
    int m_fd;
};

bool AskForDump(int fd)
{
    struct
    {
        nlmsghdr header;
        ndmsg message;
    } request{};
    request.header.nlmsg_len = NLMSG_LENGTH(sizeof(ndmsg));
    request.header.nlmsg_type = RTM_GETNEIGH;
    request.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    request.header.nlmsg_seq = 1;
    request.message.ndm_family = AF_INET;
    const timeval limit{1, 0};
    // The one-second receive timeout makes a silent kernel end recv with an error, so the read
    // loop cannot wait forever.
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    return send(fd, &request, request.header.nlmsg_len, 0) == static_cast<ssize_t>(request.header.nlmsg_len);
}

std::string Written(const unsigned char* bytes)
{
    // Eighteen bytes hold the 17 characters of six groups and their colons, plus the terminating
    // NUL.
    char text[3 * EthernetLength];
    std::snprintf(text, sizeof text, "%02X:%02X:%02X:%02X:%02X:%02X", bytes[0], bytes[1], bytes[2], bytes[3],
                  bytes[4], bytes[5]);
    return text;
}

// The hardware address of `message` when it is the live entry of `wanted`.
std::optional<std::string> EntryFor(const nlmsghdr* message, const in_addr& wanted)
{
    const auto* entry = static_cast<const ndmsg*>(NLMSG_DATA(message));
    // The length is tested first, so the ndmsg fields are read only when the message really holds
    // them.
    if (message->nlmsg_len < NLMSG_LENGTH(sizeof(ndmsg)) || entry->ndm_family != AF_INET ||
        !(entry->ndm_state & LiveStates))
        return std::nullopt;
    bool addressMatches = false;
    const unsigned char* link = nullptr;
    // The attributes follow the aligned ndmsg, and length counts the bytes left for them.
    int length = static_cast<int>(message->nlmsg_len - NLMSG_LENGTH(sizeof(ndmsg)));
    for (const rtattr* attribute = reinterpret_cast<const rtattr*>(
             reinterpret_cast<const char*>(entry) + NLMSG_ALIGN(sizeof(ndmsg)));
         RTA_OK(attribute, length); attribute = RTA_NEXT(attribute, length))
    {
        const size_t size = RTA_PAYLOAD(attribute);
        // Attributes of an unexpected size are ignored. The address must match byte for byte in
        // network order.
        if (attribute->rta_type == NDA_DST && size == sizeof(in_addr))
            addressMatches = std::memcmp(RTA_DATA(attribute), &wanted, sizeof wanted) == 0;
        else if (attribute->rta_type == NDA_LLADDR && size == EthernetLength)
            link = static_cast<const unsigned char*>(RTA_DATA(attribute));
    }
    if (!addressMatches || !link)
        return std::nullopt;
    return Written(link);
}
} // namespace

std::optional<std::string> NeighbourTable::LinkAddressOf(const std::string& ipv4)
{
    in_addr wanted{};
    // Anything but dotted-decimal IPv4 is refused before a socket is opened.
    if (inet_pton(AF_INET, ipv4.c_str(), &wanted) != 1)
        return std::nullopt;
    Socket netlink;
    if (netlink.Fd() < 0 || !AskForDump(netlink.Fd()))
        return std::nullopt;
    std::optional<std::string> found;
    alignas(nlmsghdr) char buffer[16384];
    for (int read = 0; read < MaxReads; ++read)
    {
        const ssize_t got = recv(netlink.Fd(), buffer, sizeof buffer, 0);
        // A timeout, an error or a closed socket all give nothing, even after a match, because the
        // dump was not read to its end.
        if (got <= 0)
            return std::nullopt;
        int left = static_cast<int>(got);
        for (const auto* message = reinterpret_cast<const nlmsghdr*>(buffer); NLMSG_OK(message, left);
             message = NLMSG_NEXT(message, left))
        {
            if (message->nlmsg_type == NLMSG_DONE)
                return found;
            if (message->nlmsg_type == NLMSG_ERROR)
                return std::nullopt;
            // The first match is kept, but reading goes on until NLMSG_DONE, and an error message
            // drops the whole result.
            if (!found)
                found = EntryFor(message, wanted);
        }
    }
    // Reached only after MaxReads reads without NLMSG_DONE; whatever was found so far is returned.
    return found;
}
