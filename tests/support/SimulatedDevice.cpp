/*
 * Runs the kelvosim simulator through nsenter, inside the namespaces of the process named by
 * VANTREL_DEVICE_SIDE_PID, and tracks it by pid. The constructor spawns it and polls for a ready
 * file whose path it passes to the simulator. Withdraw sends SIGTERM, falls back to SIGKILL and
 * reaps the child; the destructor withdraws and then removes the ready file. An m_pid of -1 marks
 * that no child is left, and Withdraw then does nothing.
 */
#include "support/SimulatedDevice.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

extern char** environ;

namespace
{
using Clock = std::chrono::steady_clock;

// An unset variable gives an empty string rather than a null pointer.
std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Waits (bounded) for the child to end; true when it did.
bool Reap(pid_t pid, double seconds, int* status)
{
    // Polls every 20 ms, so a 5 s wait is at most about 250 checks.
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < deadline)
    {
        // With WNOHANG, waitpid returns 0 while the child runs; only a return equal to pid counts
        // as reaped.
        if (waitpid(pid, status, WNOHANG) == pid)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}
} // namespace

SimulatedDevice::SimulatedDevice(const std::vector<std::string>& options)
{
    // Together with the pid this names each instance apart; the second device in process 4242 uses
    // /tmp/kelvosim-ready-4242-2.
    static int serial = 0;
    m_readyFile = "/tmp/kelvosim-ready-" + std::to_string(getpid()) + "-" + std::to_string(++serial);
    // Removes a leftover file of that name so WaitReady cannot mistake it for this simulator's
    // signal.
    unlink(m_readyFile.c_str());

    // Enter the device side's network and mount namespaces (its own Avahi
    // daemon and bus); the simulator ends by itself if it is forgotten.
    std::vector<std::string> argv = {"nsenter", "-t", Environment("VANTREL_DEVICE_SIDE_PID"), "-n", "-m", "--",
                                     "/usr/bin/python3", "-m", "kelvosim", "--ready-file", m_readyFile,
                                     "--lifetime", "120"};
    // Caller options come after the fixed ones.
    argv.insert(argv.end(), options.begin(), options.end());
    std::vector<char*> args;
    // The pointers point into argv's strings, which must stay unchanged until the spawn is done.
    for (std::string& arg : argv)
        args.push_back(arg.data());
    args.push_back(nullptr);

    // KELVOSIM_PARENT is concatenated with the literal at compile time; these two entries come
    // before the inherited environment.
    std::vector<std::string> env = {"PYTHONPATH=" KELVOSIM_PARENT, "PYTHONDONTWRITEBYTECODE=1"};
    for (char** entry = environ; *entry; ++entry)
        env.emplace_back(*entry);
    std::vector<char*> envp;
    for (std::string& entry : env)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    // posix_spawnp looks up nsenter on PATH; when spawning fails, m_ready stays false and there is
    // nothing to withdraw.
    if (posix_spawnp(&m_pid, "nsenter", nullptr, nullptr, args.data(), envp.data()) != 0)
    {
        m_pid = -1;
        return;
    }
    m_ready = WaitReady(20);
}

SimulatedDevice::~SimulatedDevice()
{
    Withdraw();
    unlink(m_readyFile.c_str());
}

bool SimulatedDevice::Withdraw()
{
    if (m_pid < 0)
        return false;
    int status = 0;
    // Status stays 0 unless a reap succeeds; an exit caused by a signal is not WIFEXITED and
    // yields false.
    kill(m_pid, SIGTERM);
    if (!Reap(m_pid, 5, &status))
    {
        kill(m_pid, SIGKILL);
        Reap(m_pid, 5, &status);
    }
    m_pid = -1;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string SimulatedDevice::DeviceIp()
{
    return Environment("VANTREL_DEVICE_IP");
}

bool SimulatedDevice::WaitReady(double seconds)
{
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    struct stat info;
    while (Clock::now() < deadline)
    {
        // The ready file's existence is the only signal taken that the device is up.
        if (stat(m_readyFile.c_str(), &info) == 0)
            return true;
        int status = 0;
        // A simulator that ends before becoming ready is reaped here, so the destructor will not
        // signal a pid that is gone.
        if (waitpid(m_pid, &status, WNOHANG) == m_pid)
        {
            m_pid = -1;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}
