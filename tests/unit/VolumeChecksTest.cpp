/*
 * Tests TimedCall and AddressProbe using a real loopback listener. TimedCall must return false
 * once its limit passes while the late callable keeps running. AddressProbe must answer only for a
 * port that accepts connections, and must refuse a closed port quickly.
 */
#include "core/base/TimedCall.h"
#include "core/base/AddressProbe.h"
#include "core/volumes/VolumeChecks.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace
{
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A loopback port that takes connections, and its number.
struct Listener
{
    Listener()
    {
        // Zero-initialising leaves sin_port at 0, so bind lets the system pick a free port, and
        // getsockname reads it back.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(sock, 4);
        socklen_t length = sizeof address;
        ::getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
    }
    ~Listener() { ::close(sock); }
    int sock = ::socket(AF_INET, SOCK_STREAM, 0);
    int port = 0;
};
} // namespace

TEST(TimedCall, WaitsNoLongerThanItsLimitAndLetsTheLateCallEnd)
{
    // Shared ownership keeps the flag alive for the callable, which outlives Run's return.
    auto ended = std::make_shared<std::atomic<bool>>(false);
    const auto start = Clock::now();
    EXPECT_FALSE(TimedCall::Run(
        [ended] {
            std::this_thread::sleep_for(600ms);
            *ended = true;
        },
        100ms));
    // A 600ms sleep against a 100ms limit: finishing under 400ms shows Run stopped waiting at its
    // limit.
    EXPECT_LT(Clock::now() - start, 400ms);
    EXPECT_FALSE(*ended);
    // Allows up to 100 × 20ms, about 2s, for the abandoned call to finish.
    for (int tries = 0; tries < 100 && !*ended; ++tries)
        std::this_thread::sleep_for(20ms);
    EXPECT_TRUE(*ended) << "the late call ran to its end";

    auto value = std::make_shared<int>(0);
    EXPECT_TRUE(TimedCall::Run([value] { *value = 7; }, 2000ms));
    EXPECT_EQ(7, *value);
}

TEST(VolumeChecks, APortAnswersWhenItTakesTheConnectionWithinTheLimit)
{
    int closedPort = 0;
    {
        const Listener listener;
        EXPECT_TRUE(AddressProbe::Answers("127.0.0.1", listener.port, 2000ms));
        EXPECT_FALSE(AddressProbe::Answers("not an address", listener.port, 2000ms));
        closedPort = listener.port;
    }
    // The listener's destructor has closed the port, so a connect there is refused rather than
    // left to time out.
    const auto start = Clock::now();
    EXPECT_FALSE(AddressProbe::Answers("127.0.0.1", closedPort, 2000ms)) << "a closed port";
    EXPECT_LT(Clock::now() - start, 1000ms) << "refused at once";
}
