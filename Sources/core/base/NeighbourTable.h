#pragma once

#include <optional>
#include <string>

// The kernel's neighbour table (IPv4 ARP entries), read through rtnetlink:
// which hardware address answered for an address on the local link. A host
// that announces a device's MAC address with its own address cannot make
// this table show that MAC for that address unless its interface carries it,
// so it is the evidence that the device itself is there. The entry exists
// only once something was sent to the address (a TCP contact fills it).
class NeighbourTable
{
public:
    // The hardware address, "00:1A:2B:3C:4D:5E", of the live entry for
    // `ipv4` (dotted decimal); nothing when there is none (no entry, one
    // that failed or is still incomplete, an address across a router), or
    // when the table could not be read.
    static std::optional<std::string> LinkAddressOf(const std::string& ipv4);
};
