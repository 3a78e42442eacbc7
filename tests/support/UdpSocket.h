#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

// A plain UDP socket of the test's own: sends datagrams, holds a port, or
// receives what is sent to it.
class UdpSocket
{
public:
    UdpSocket() : m_fd(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0))
    {
        const int on = 1;
        setsockopt(m_fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    }
    ~UdpSocket() { Close(); }
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;

    // Binds without SO_REUSEADDR, so that nobody else can bind the port.
    bool Hold(unsigned short port)
    {
        sockaddr_in address = Address("0.0.0.0", port);
        return bind(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }

    // Binds `port` of 127.0.0.1, or a free one; the port bound, 0 when that
    // fails.
    unsigned short BindLoopback(unsigned short port = 0)
    {
        sockaddr_in address = Address("127.0.0.1", port);
        socklen_t length = sizeof address;
        if (bind(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
            getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return 0;
        return ntohs(address.sin_port);
    }

    // Binds with SO_REUSEADDR, sharing the port with the protocol's other
    // listeners (the Vossel receiver, simulated devices): every one of them
    // gets its own copy of a broadcast.
    bool Listen(unsigned short port)
    {
        const int on = 1;
        setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        return Hold(port);
    }

    // One datagram, whole, waiting at most `milliseconds`; false when none
    // came.
    bool Receive(std::string& bytes, int milliseconds)
    {
        pollfd ready{m_fd, POLLIN, 0};
        if (poll(&ready, 1, milliseconds) != 1)
            return false;
        char buffer[65536];
        const ssize_t size = recv(m_fd, buffer, sizeof buffer, 0);
        if (size < 0)
            return false;
        bytes.assign(buffer, static_cast<size_t>(size));
        return true;
    }

    // The same; empty when none came.
    std::string Receive(int milliseconds)
    {
        std::string bytes;
        Receive(bytes, milliseconds);
        return bytes;
    }

    bool Send(const std::string& bytes, unsigned short port, const char* to = "127.0.0.1")
    {
        sockaddr_in address = Address(to, port);
        return sendto(m_fd, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&address),
                      sizeof address) == static_cast<ssize_t>(bytes.size());
    }

    void Close()
    {
        if (m_fd >= 0)
            close(m_fd);
        m_fd = -1;
    }

private:
    static sockaddr_in Address(const char* ip, unsigned short port)
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        inet_pton(AF_INET, ip, &address.sin_addr);
        return address;
    }

    int m_fd;
};
