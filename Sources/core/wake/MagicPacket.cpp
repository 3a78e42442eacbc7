/*
 * Builds and broadcasts the Wake-on-LAN payload from a MAC text. ParseMac reads the six
 * hexadecimal pairs into bytes, and Build lays them out after the sync bytes. SendMagicPacket
 * hands the payload to UdpBroadcast only when Build accepted the text.
 */
#include "core/wake/MagicPacket.h"

#include "core/base/UdpBroadcast.h"

#include <algorithm>

namespace
{
constexpr size_t MacTextLength = 17;
constexpr size_t MacBytes = 6;
constexpr size_t SyncBytes = 6;
constexpr size_t MacCopies = 16;

int HexValue(char digit)
{
    if (digit >= '0' && digit <= '9')
        return digit - '0';
    if (digit >= 'a' && digit <= 'f')
        return digit - 'a' + 10;
    if (digit >= 'A' && digit <= 'F')
        return digit - 'A' + 10;
    return -1;
}

// Only the two digit positions of each group are read (0 and 1, 3 and 4, and so on up to 15 and
// 16); the separators at 2, 5, and so on are never looked at. For example, "02:10:20:12:34:56"
// gives 0*16+2 = 2 for its first byte.
bool ParseMac(const std::string& text, std::array<unsigned char, MacBytes>& mac)
{
    if (text.size() != MacTextLength)
        return false;
    for (size_t group = 0; group < MacBytes; ++group)
    {
        const int high = HexValue(text[group * 3]);
        const int low = HexValue(text[group * 3 + 1]);
        if (high < 0 || low < 0)
            return false;
        mac[group] = static_cast<unsigned char>(high * 16 + low);
    }
    return true;
}
} // namespace

bool MagicPacket::Build(const std::string& mac, Payload& payload)
{
    std::array<unsigned char, MacBytes> address{};
    // The payload is filled only after the text parsed, so a refused MAC leaves the caller's
    // payload as it was.
    if (!ParseMac(mac, address))
        return false;
    payload.fill(0);
    std::fill_n(payload.begin(), SyncBytes, 0xFF);
    // Copy n starts at 6 + n*6, so the sixteenth copy ends at byte 102; bytes 102 to 255 keep the
    // zeros from fill.
    for (size_t copy = 0; copy < MacCopies; ++copy)
        std::copy(address.begin(), address.end(), payload.begin() + SyncBytes + copy * MacBytes);
    return true;
}

bool MagicPacket::SendMagicPacket(const std::string& mac, const std::string& destination, unsigned short port)
{
    Payload payload;
    return Build(mac, payload) &&
           UdpBroadcast::Send(payload.data(), payload.size(), port, destination.c_str()) == UdpBroadcast::Outcome::Sent;
}
