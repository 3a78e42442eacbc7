/*
 * Tests MagicPacket by sending to a UDP socket bound on the loopback address and comparing what
 * arrives with the bytes WakeUpPacket expects. Build fills a payload from a MAC text, and
 * SendMagicPacket sends such a packet to a given address and port.
 */
#include "core/wake/MagicPacket.h"
#include "support/UdpSocket.h"
#include "support/WakeUpPacket.h"

#include <gtest/gtest.h>

#include <string>

// The packet is received for real: sent to a port of this test on the
// loopback address instead of the network's broadcast address.
TEST(MagicPacket, SentPacketIsSixFFsSixteenMacsAndZerosUpTo256Bytes)
{
    const std::string office = "\x02\x10\x20\x12\x34\x56";
    const std::string mixed = "\x02\xab\xcd\x12\x34\x56";
    const struct
    {
        // The sender reads MAC texts more loosely than MacAddress::Parse: these separators, even
        // mixed, and either case give the same bytes.
        const char* mac;
        std::string bytes;
    } cases[] = {
        {"02:10:20:12:34:56", office},
        {"02-10-20-12-34-56", office},
        {"02-ab-CD-12-34-56", mixed},
        {"02.AB.cd 12/34_56", mixed},
        {"00:00:00:00:00:00", std::string(6, '\0')},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mac);
        UdpSocket receiver;
        const unsigned short port = receiver.BindLoopback();
        ASSERT_NE(0, port);
        ASSERT_TRUE(MagicPacket::SendMagicPacket(c.mac, "127.0.0.1", port));
        const std::string packet = receiver.Receive(2000);
        EXPECT_EQ(256u, packet.size());
        EXPECT_EQ(WakeUpPacket(c.bytes), packet);
    }
    // The port constant is checked apart, since these sends go to the test's own port.
    EXPECT_EQ(7, MagicPacket::Port);
}

TEST(MagicPacket, TextsThatAreNotMacAddressesSendNothing)
{
    UdpSocket receiver;
    const unsigned short port = receiver.BindLoopback();
    ASSERT_NE(0, port);
    for (const char* mac : {"", "02:10:20:12:34", "02:10:20:12:34:56:", "02:10:20:12:34:5g", "Office",
                            "2:10:20:12:34:56x", "02:10:20:12:34:56 "})
    {
        SCOPED_TRACE(mac);
        MagicPacket::Payload payload{};
        EXPECT_FALSE(MagicPacket::Build(mac, payload));
        // Each text Build refuses is also refused by SendMagicPacket; a single-digit group, one
        // extra character or a trailing space is enough.
        EXPECT_FALSE(MagicPacket::SendMagicPacket(mac, "127.0.0.1", port));
    }
    // A host that is no address makes the send fail as well.
    EXPECT_FALSE(MagicPacket::SendMagicPacket("02:10:20:12:34:56", "not an address", port));
    // All failures share one socket, so one empty receive shows none of them sent anything.
    EXPECT_TRUE(receiver.Receive(200).empty()) << "something was sent";
}
