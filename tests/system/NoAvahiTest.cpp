// Run by netns-run --no-avahi: a system bus, and no Avahi daemon on it.
#include "core/discovery/VelAvahi.h"
#include "support/EventSink.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace
{
// Sends this process's standard error to a file while it lives.
class StandardErrorCapture
{
public:
    StandardErrorCapture() : m_path("/tmp/vantrel-stderr-" + std::to_string(getpid()))
    {
        std::fflush(stderr);
        m_saved = dup(STDERR_FILENO);
        const int file = open(m_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        dup2(file, STDERR_FILENO);
        close(file);
    }
    ~StandardErrorCapture()
    {
        Restore();
        unlink(m_path.c_str());
    }

    std::string Text()
    {
        Restore();
        std::ifstream in(m_path);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    void Restore()
    {
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        dup2(m_saved, STDERR_FILENO);
        close(m_saved);
        m_saved = -1;
    }

    std::string m_path;
    int m_saved = -1;
};
} // namespace

TEST(NoAvahi, ClientFailureIsWrittenAndNothingElseHappens)
{
    EventSink listener;
    StandardErrorCapture capture;
    VelAvahi avahi;
    ASSERT_TRUE(avahi.start());
    // The thread ends by itself: stop() only joins it.
    avahi.stop();
    EXPECT_EQ("Failed to create client: Daemon not running\n", capture.Text());
    EventSink::Settle(0.2);
    EXPECT_TRUE(listener.events.empty());
}
