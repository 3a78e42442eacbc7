#pragma once

#include <chrono>
#include <string>

// Whether a device still answers at an address: a TCP connection to its web
// interface (port 80, which every device serves and its share list comes
// from) is accepted within the time limit. A host that refuses it, or no
// host at all, does not count. Blocks for up to `limit`: run it on a worker.
class AddressProbe
{
public:
    static constexpr std::chrono::milliseconds Limit{2000};
    static constexpr int WebPort = 80;

    // `ip` is dotted-decimal IPv4; anything else does not answer.
    static bool Answers(const std::string& ip, int port = WebPort, std::chrono::milliseconds limit = Limit);

    // What came back from a connection attempt: a host that refuses it is
    // there all the same (a device whose web server restarts, a host that
    // holds the address); only silence means nobody is.
    enum class Reply
    {
        Accepted,
        Refused,
        Silent,
    };
    static Reply Contact(const std::string& ip, int port = WebPort, std::chrono::milliseconds limit = Limit);
};
