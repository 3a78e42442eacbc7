#pragma once

#include <string>
#include <tuple>
#include <utility>

// One announcement of the browsed service as the Avahi library reports it.
// An instance name is unique only on one network interface, for one
// protocol and in one domain: two devices on two networks (or one on IPv4
// and another on IPv6) may be announced under the same name.
struct ServiceInstance
{
    ServiceInstance(std::string name, int interface = -1, int protocol = -1, std::string domain = {})
        : name(std::move(name)), interface(interface), protocol(protocol), domain(std::move(domain))
    {
    }

    std::string name; // UTF-8, as the library delivers it
    int interface;
    int protocol;
    std::string domain;

    bool operator<(const ServiceInstance& other) const
    {
        return std::tie(name, interface, protocol, domain) <
               std::tie(other.name, other.interface, other.protocol, other.domain);
    }
};
