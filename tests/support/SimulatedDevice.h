#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// A kelvosim process (tools/kelvosim) running on the device side of the
// test network (netns-run), started with the given options. The constructor
// waits until the device has announced itself and answers; the destructor
// (or Withdraw) terminates it, which withdraws its DNS-SD announcement.
class SimulatedDevice
{
public:
    explicit SimulatedDevice(const std::vector<std::string>& options);
    ~SimulatedDevice();

    SimulatedDevice(const SimulatedDevice&) = delete;
    SimulatedDevice& operator=(const SimulatedDevice&) = delete;

    bool IsReady() const { return m_ready; }
    // Ends the device and waits for it (bounded); true when it ended cleanly.
    bool Withdraw();

    // The device side's address in the test network.
    static std::string DeviceIp();

private:
    bool WaitReady(double seconds);

    pid_t m_pid = -1;
    std::string m_readyFile;
    bool m_ready = false;
};
