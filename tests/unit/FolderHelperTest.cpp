#include "core/base/HelperProcess.h"
#include "core/base/InstallPaths.h"
#include "core/volumes/FolderHelper.h"
#include "core/volumes/FolderService.h"
#include "core/volumes/MountLink.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/filename.h>

#include <chrono>
#include <fstream>
#include <future>
#include <string>
#include <thread>

namespace
{
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A folder of the test's own with stand-in helpers (shell scripts: the
// program under test runs them as it runs its own helper).
class Helpers : public testing::Test
{
protected:
    Helpers()
    {
        char pattern[] = "/tmp/vantrel-helpers-XXXXXX";
        m_folder = ::mkdtemp(pattern);
    }
    ~Helpers() override
    {
        // A stranded stand-in still sleeping is ended with the test.
        for (const char* name : {"holder.pid", "helper.pid"})
        {
            const pid_t pid = Pid(name);
            if (pid > 0)
                ::kill(pid, SIGKILL);
        }
        wxFileName::Rmdir(m_folder, wxPATH_RMDIR_RECURSIVE);
    }

    std::string Script(const std::string& name, const std::string& body) const
    {
        const std::string path = m_folder + "/" + name;
        std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
        ::chmod(path.c_str(), 0755);
        return path;
    }

    HelperProcess::Call Call(const std::string& program) const { return {program, {"a b", "$HOME"}, {"ONLY=this"}}; }

    pid_t Pid(const std::string& name) const
    {
        pid_t pid = 0;
        std::ifstream(m_folder + "/" + name) >> pid;
        return pid;
    }

    // Waits (bounded) until `name` holds a pid.
    pid_t WaitForPid(const std::string& name) const
    {
        for (int tries = 0; tries < 200; ++tries)
        {
            if (const pid_t pid = Pid(name))
                return pid;
            std::this_thread::sleep_for(10ms);
        }
        return 0;
    }

    // A helper the kernel would hold: killing it does not close its output,
    // which a child of its own keeps open (as a call held in the kernel
    // keeps the helper itself) until the test lets go of it.
    std::string Stranded() const
    {
        return Script("stranded", "sleep 60 & echo $! >'" + m_folder + "/holder.pid'\nexec sleep 60");
    }

    static int Threads()
    {
        int count = 0;
        std::unique_ptr<DIR, int (*)(DIR*)> tasks(::opendir("/proc/self/task"), &::closedir);
        while (const dirent* entry = ::readdir(tasks.get()))
            count += entry->d_name[0] != '.';
        return count;
    }

    std::string m_folder;
};

// The real helper, from the build tree's libexec/vantrel as installed.
std::string RealProgram()
{
    return InstallPaths::PrivateProgram(FolderService::ProgramName).utf8_string();
}

std::string Key(const char* name)
{
    return std::string("/volume/") + name + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
}
} // namespace

// Its whole output when it exits with status 0 in time; anything else is no
// answer: a failure, a crash, a kill, too much written, a missing program.
TEST_F(Helpers, AHelperAnswersOnlyByExitingCleanlyWithABoundedOutput)
{
    const std::string tooMuch(HelperProcess::MaxReply + 1, 'x');
    const struct
    {
        const char* name;
        std::string body;
        bool answers;
    } cases[] = {
        {"echoes", "printf '%s|%s|%s|%s\\n' \"$1\" \"$2\" \"$ONLY\" \"${HOME-unset}\"", true},
        {"fails", "echo yes; exit 3", false},
        {"crashes", "echo yes; kill -SEGV $$", false},
        {"killed", "echo yes; kill -KILL $$", false},
        {"floods", "printf '%s' '" + tooMuch + "'", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto reply = HelperProcess::Run(Key(c.name), Call(Script(c.name, c.body)), 5000ms);
        EXPECT_EQ(c.answers, reply.has_value());
        if (c.answers && reply)
        {
            EXPECT_EQ("a b|$HOME|this|unset\n", *reply) << "each argument whole, the given environment only";
        }
    }
    EXPECT_FALSE(HelperProcess::Run(Key("missing"), Call(m_folder + "/absent"), 5000ms));
    EXPECT_TRUE(HelperProcess::Run(Key("missing"), Call(Script("ok", "echo ok")), 5000ms)) << "its key is free";
}

// A helper killed while the program waits for it (the user, the OOM killer)
// is no answer at once, and the program carries on.
TEST_F(Helpers, AHelperKilledWhileItRunsIsNoAnswerAtOnce)
{
    const std::string sleeper = Script("sleeper", "echo $$ >'" + m_folder + "/helper.pid'\nexec sleep 60");
    auto call = std::async(std::launch::async, [&] { return HelperProcess::Run(Key("v"), Call(sleeper), 20000ms); });
    const pid_t pid = WaitForPid("helper.pid");
    ASSERT_GT(pid, 0);
    const auto killed = Clock::now();
    ::kill(pid, SIGKILL);
    ASSERT_EQ(std::future_status::ready, call.wait_for(5s));
    EXPECT_FALSE(call.get());
    EXPECT_LT(Clock::now() - killed, 3s);
    EXPECT_TRUE(HelperProcess::Run(Key("v"), Call(Script("ok", "echo ok")), 5000ms)) << "its key is free";
}

// One call per volume: a volume whose helper is stranded has no answer at
// once, without a helper or a thread more, however often it is asked, while
// other volumes answer; once the stranded helper has gone it answers again.
TEST_F(Helpers, AVolumeWhoseHelperIsStrandedHasNoAnswerAtOnceUntilItGoes)
{
    const std::string marker = m_folder + "/ran";
    const std::string marking = Script("marking", "echo x >>'" + marker + "'; echo ok");
    const auto began = Clock::now();
    EXPECT_FALSE(HelperProcess::Run(Key("stuck"), Call(Stranded()), 300ms));
    EXPECT_LT(Clock::now() - began, 2s) << "the limit holds";
    ASSERT_GT(WaitForPid("holder.pid"), 0);

    const int threads = Threads();
    const auto asked = Clock::now();
    for (int call = 0; call < 50; ++call)
        EXPECT_FALSE(HelperProcess::Run(Key("stuck"), Call(marking), 2000ms));
    EXPECT_LT(Clock::now() - asked, 1s) << "each at once";
    EXPECT_FALSE(wxFileName::FileExists(marker)) << "no helper started for the stuck volume";
    EXPECT_LE(Threads(), threads) << "nothing piles up";
    EXPECT_TRUE(HelperProcess::Run(Key("other"), Call(marking), 2000ms)) << "another volume answers";

    ::kill(Pid("holder.pid"), SIGKILL);
    bool answered = false;
    for (int tries = 0; tries < 100 && !answered; ++tries)
    {
        answered = HelperProcess::Run(Key("stuck"), Call(marking), 2000ms).has_value();
        if (!answered)
            std::this_thread::sleep_for(20ms);
    }
    EXPECT_TRUE(answered) << "the volume answers again once its helper has gone";
}

// A call still running within its limit is waited for: a second call on the
// volume runs after it, not refused.
TEST_F(Helpers, ASecondCallOnAVolumeWaitsForTheFirstWithinItsLimit)
{
    const std::string slow = Script("slow", "sleep 0.4; echo first");
    auto first = std::async(std::launch::async, [&] { return HelperProcess::Run(Key("v"), Call(slow), 3000ms); });
    std::this_thread::sleep_for(100ms);
    const auto second = HelperProcess::Run(Key("v"), Call(Script("fast", "echo second")), 3000ms);
    ASSERT_TRUE(second);
    EXPECT_EQ("second\n", *second);
    EXPECT_EQ("first\n", first.get().value_or("none"));

    auto third = std::async(std::launch::async, [&] { return HelperProcess::Run(Key("v"), Call(slow), 3000ms); });
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(HelperProcess::Run(Key("v"), Call(Script("fast", "echo second")), 100ms))
        << "a second call whose own limit passes first has no answer";
    EXPECT_TRUE(third.get());
}

// The program quits: a call running ends at once, and no other starts.
TEST_F(Helpers, StopAllEndsTheCallsAtOnce)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string sleeper = Script("sleeper", "echo $$ >'" + m_folder + "/helper.pid'\nexec sleep 60");
    EXPECT_EXIT(
        {
            auto call =
                std::async(std::launch::async, [&] { return HelperProcess::Run(Key("v"), Call(sleeper), 20000ms); });
            if (WaitForPid("helper.pid") <= 0)
                std::_Exit(2);
            HelperProcess::StopAll();
            const bool ended = call.wait_for(2s) == std::future_status::ready && !call.get();
            const bool refused = !HelperProcess::Run(Key("w"), Call(Script("ok", "echo ok")), 2000ms);
            ::kill(Pid("helper.pid"), SIGKILL);
            wxFileName::Rmdir(m_folder, wxPATH_RMDIR_RECURSIVE);
            std::_Exit(ended && refused ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

namespace
{
class RealHelper : public Helpers
{
protected:
    RealHelper() : m_helper(RealProgram()), m_volume(m_folder + "/volume") {}

    static std::string Program() { return RealProgram(); }

    FolderHelper m_helper;
    std::string m_volume;
};
} // namespace

TEST_F(RealHelper, ItIsBesideTheProgram)
{
    struct stat info;
    ASSERT_EQ(0, ::stat(Program().c_str(), &info)) << Program();
    EXPECT_TRUE(info.st_mode & S_IXUSR);
}

// A folder that answers, one that is missing, a FIFO (no folder: answered
// at once, nothing opened that would wait for a writer).
TEST_F(RealHelper, ReadsAFolderThatAnswersAndNothingElse)
{
    ASSERT_EQ(0, ::mkdir(m_volume.c_str(), 0700));
    const std::string fifo = m_folder + "/fifo";
    ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
    EXPECT_TRUE(m_helper.Reads(m_volume, m_volume, 2000ms));
    EXPECT_FALSE(m_helper.Reads(m_volume, m_volume + "/absent", 2000ms));
    const auto began = Clock::now();
    EXPECT_FALSE(m_helper.Reads(m_volume, fifo, 2000ms));
    EXPECT_LT(Clock::now() - began, 1500ms);
}

// A folder that appears while the helper asks again within its window (a
// mount that serves a moment after it was made) is read.
TEST_F(RealHelper, AFolderThatAnswersWithinTheWindowIsRead)
{
    auto appears = std::async(std::launch::async, [&] {
        std::this_thread::sleep_for(400ms);
        return ::mkdir(m_volume.c_str(), 0700);
    });
    EXPECT_TRUE(m_helper.Reads(m_volume, m_volume, 2000ms, 1, 2000ms));
    EXPECT_EQ(0, appears.get());
    const auto began = Clock::now();
    EXPECT_FALSE(m_helper.Reads(m_volume, m_volume + "/absent", 2000ms, 1, 300ms));
    EXPECT_GE(Clock::now() - began, 300ms) << "asked again for the window";
}

// What a volume's folder is, for opening it: a link of ours that leads to
// a live folder, one that leads nowhere, a plain folder (the kernel method,
// or no gvfsd-fuse).
TEST_F(RealHelper, LooksAtAVolumesFolder)
{
    const std::string runtime = m_folder + "/run";
    ASSERT_EQ(0, ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1));
    const FolderHelper helper(Program());
    const std::string target = runtime + "/gvfs/smb-share:server=192.0.2.1,share=docs";
    ASSERT_EQ(0, ::symlink(target.c_str(), m_volume.c_str()));
    FolderHelper::Look look = helper.LookAt(m_volume, 2000ms, 0ms);
    EXPECT_TRUE(look.answered && look.ours);
    EXPECT_FALSE(look.live || look.reads) << "leads nowhere";

    ASSERT_TRUE(wxFileName::Mkdir(target, 0700, wxPATH_MKDIR_FULL));
    look = helper.LookAt(m_volume, 2000ms, 0ms);
    EXPECT_TRUE(look.answered && look.ours && look.live && look.reads);

    ASSERT_EQ(0, ::unlink(m_volume.c_str()));
    ASSERT_EQ(0, ::mkdir(m_volume.c_str(), 0700));
    look = helper.LookAt(m_volume, 2000ms, 0ms);
    EXPECT_TRUE(look.answered && look.reads);
    EXPECT_FALSE(look.ours || look.live);
    ::unsetenv("XDG_RUNTIME_DIR");
}

// The link's calls, made by the helper, with MountLink's outcomes.
TEST_F(RealHelper, PlacesChecksAndRemovesTheLink)
{
    const std::string target = m_folder + "/mount";
    ASSERT_EQ(0, ::mkdir(target.c_str(), 0700));
    EXPECT_EQ(MountLink::Outcome::Ready, m_helper.Check(m_volume, "", 2000ms));
    EXPECT_EQ(MountLink::Outcome::Ready, m_helper.Place(m_volume, target, 2000ms));
    EXPECT_TRUE(MountLink::IsOurs(m_volume, target)) << "the link to the mount";
    EXPECT_TRUE(m_helper.Remove(m_volume, target, 2000ms));
    struct stat info;
    EXPECT_NE(0, ::lstat(m_volume.c_str(), &info)) << "the link went";
    std::ofstream(m_volume) << "the user's\n";
    EXPECT_EQ(MountLink::Outcome::Occupied, m_helper.Place(m_volume, target, 2000ms));
}

// A request the helper does not know, or a path it refuses, has no answer.
TEST_F(RealHelper, RefusesWhatItDoesNotKnow)
{
    for (const std::vector<std::string>& request : std::vector<std::vector<std::string>>{
             {"reads", "relative", "1", "0"},
             {"reads", "/tmp", "0", "0"},
             {"reads", "/tmp", "1", "99999999"},
             {"reads", "/tmp", "1", "-1"},
             {"look", "/tmp"},
             {"unlink", "/tmp", "x"},
             {}})
    {
        EXPECT_EQ("", FolderService::Serve(request)) << (request.empty() ? "" : request[0]);
        EXPECT_FALSE(HelperProcess::Run(Key("refused"), {Program(), request, {}}, 2000ms));
    }
}

// A helper that hangs (the kernel holding it on a stalled mount, stood in
// for by one that never ends): the volume does not answer within the limit,
// and at once while it hangs; another volume still answers.
TEST_F(Helpers, AVolumeWhoseHelperHangsDoesNotAnswer)
{
    const FolderHelper hanging(Stranded());
    const std::string volume = m_folder + "/hangs";
    const auto began = Clock::now();
    EXPECT_FALSE(hanging.Reads(volume, volume, 300ms));
    EXPECT_LT(Clock::now() - began, 2s);
    const auto again = Clock::now();
    EXPECT_FALSE(FolderHelper(RealProgram()).Reads(volume, "/", 2000ms));
    EXPECT_LT(Clock::now() - again, 500ms) << "at once";
    EXPECT_TRUE(FolderHelper(RealProgram()).Reads(m_folder, "/", 2000ms));
}

// The helper's reply is read as untrusted: only the whole of one line of
// its request's form counts.
TEST_F(Helpers, OnlyAReplyOfTheRequestsFormCounts)
{
    const struct
    {
        const char* written;
        bool reads;
        bool looked;
    } cases[] = {
        {"yes\\n", true, false},      {"yes", false, false},         {"yes\\nyes\\n", false, false},
        {"yess\\n", false, false},    {" yes\\n", false, false},     {"1 1 1\\n", false, true},
        {"1 1 1 1\\n", false, false}, {"1 2 1\\n", false, false},    {"1 1 1", false, false},
        {"0 0 0\\n", false, true},    {"\\n", false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.written);
        const FolderHelper helper(Script("replies", std::string("printf '") + c.written + "'"));
        EXPECT_EQ(c.reads, helper.Reads(m_folder, m_folder, 2000ms));
        EXPECT_EQ(c.looked, helper.LookAt(m_folder, 2000ms, 0ms).answered);
    }
}
