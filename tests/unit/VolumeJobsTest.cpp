#include "support/EventSink.h"
#include "support/FakeTools.h"
#include "support/ScopedPathPrefix.h"
#include "support/TempHome.h"

#include "core/base/WorkerThread.h"
#include "core/volumes/FreshMounts.h"
#include "core/volumes/MountLink.h"
#include "core/volumes/MountMethod.h"
#include "core/volumes/MountStruct.h"
#include "core/volumes/SystemPlaces.h"
#include "core/volumes/UnmountStruct.h"
#include "core/volumes/VolumeJobs.h"
#include "core/volumes/VolumePlace.h"

#include <gtest/gtest.h>

#include <wx/filename.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <thread>

namespace
{
// Names that a shell would take apart or expand. (A share name cannot hold
// a backslash: the mount tools would split the address there.)
const wxString HostileDevice = "Office \"A\" $HOME `id` ;x a\\b";
const wxString HostileShare = "Share 'x' $(reboot) `uname`";
const wxString TestIp = "192.0.2.10";
// Every outcome carries the MAC address of the device it was asked for.
const wxString TestMac = "02:00:00:00:00:42";

MountStruct Request(const wxString& user, const wxString& password, bool openAfter,
                    const wxString& device = HostileDevice, const wxString& share = HostileShare)
{
    MountStruct request;
    request.Device = device;
    request.Share = share;
    request.Ip = TestIp;
    request.Mac = TestMac;
    request.User = user;
    request.Password = password;
    request.OpenAfter = openAfter;
    return request;
}

std::string Utf8(const wxString& text)
{
    return text.utf8_string();
}

// The fake tools first on PATH, an empty mount table of the test's own and a
// fresh HOME; everything restored afterwards.
class VolumeJobsThreads : public testing::Test
{
protected:
    void SetUp() override
    {
        m_tools.Add("smbmount");
        m_tools.Add("smbumount");
        m_table = Utf8(m_home.File("mtab"));
        std::ofstream(m_table).flush();
        m_places.mountTable = m_table;
        m_places.fileManagers = {m_tools.Folder() + "/no-konqueror", m_tools.Folder() + "/no-nautilus"};
        m_places.defaultHandler = m_tools.Folder() + "/no-gio";
    }

    // The jobs as the dispatcher makes them, with the test's places.
    VolumeJobs Jobs() const { return VolumeJobs(m_places); }

    void AddMountEntry(const std::string& source, const std::string& folder, const std::string& type)
    {
        std::ofstream(m_table, std::ios::app) << Escaped(source) << " " << Escaped(folder) << " " << type
                                              << " rw,relatime 0 0\n";
    }

    // The mount table writes spaces and tabs as octal escapes.
    static std::string Escaped(const std::string& text)
    {
        std::string escaped;
        for (char c : text)
            escaped += c == ' ' ? std::string("\\040") : c == '\t' ? std::string("\\011") : std::string(1, c);
        return escaped;
    }

    std::string Folder(const wxString& device = HostileDevice, const wxString& share = HostileShare) const
    {
        return Utf8(VolumePlace::MountFolder(device, share));
    }
    std::string Address(const wxString& share = HostileShare) const
    {
        return Utf8(VolumePlace::SmbAddress(TestIp, share));
    }

    TempHome m_home;
    FakeTools m_tools;
    ScopedPathPrefix m_path{m_tools.Folder()};
    EventSink m_events;
    std::string m_table;
    SystemPlaces m_places;
};
} // namespace

TEST_F(VolumeJobsThreads, MountRunsTheToolWithEachNameAsOneArgumentAndThePasswordOnlyInItsEnvironment)
{
    const wxString password = "s3cr$t `x` \"q\" 'p' ;rm";
    ASSERT_EQ(VolumeJobs::Start::Started, Jobs().StartMount(Request("bob", password, false)));
    ASSERT_TRUE(m_events.WaitFor(1));

    const auto calls = m_tools.Calls();
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ("smbmount", calls[0].program);
    const std::vector<std::string> expected = {Address(), Folder(), "-o", "username=bob"};
    EXPECT_EQ(expected, calls[0].arguments);
    EXPECT_TRUE(calls[0].hasPassword);
    EXPECT_EQ(Utf8(password), calls[0].password);
    for (const std::string& argument : calls[0].arguments)
        EXPECT_EQ(std::string::npos, argument.find(Utf8(password))) << argument;
    EXPECT_EQ(nullptr, std::getenv("PASSWD"));
    EXPECT_TRUE(wxFileName::DirExists(VolumePlace::MountFolder(HostileDevice, HostileShare)));

    const VelEvent& event = *m_events.events[0];
    EXPECT_EQ(VolumeMounted, event.Kind);
    EXPECT_EQ(HostileShare, event.Text);
    EXPECT_EQ(HostileDevice, event.Detail);
    EXPECT_EQ(TestMac, event.Name);
    EXPECT_EQ(0, event.GetId());
}

// The guest account (no user name, or "Guest" as the login dialog stores
// it) is no user of the server's: the tool is asked for a guest mount. A
// PASSWD that Vantrel itself was started with reaches no tool.
TEST_F(VolumeJobsThreads, TheGuestAccountMountsAsGuestWithoutAnyPassword)
{
    for (const char* user : {"", "Guest"})
    {
        SCOPED_TRACE(user);
        m_events.events.clear();
        const size_t before = m_tools.Calls().size();
        ::setenv("PASSWD", "inherited", 1);
        const VolumeJobs::Start started = Jobs().StartMount(Request(user, "ignored", false));
        ::unsetenv("PASSWD");
        ASSERT_EQ(VolumeJobs::Start::Started, started);
        ASSERT_TRUE(m_events.WaitFor(1));

        const auto calls = m_tools.Calls();
        ASSERT_EQ(before + 1, calls.size());
        const std::vector<std::string> expected = {Address(), Folder(), "-o", "guest"};
        EXPECT_EQ(expected, calls.back().arguments);
        EXPECT_FALSE(calls.back().hasPassword);
        EXPECT_EQ(VolumeMounted, m_events.events[0]->Kind);
    }
}

TEST_F(VolumeJobsThreads, SuccessfulMountAsksToOpenOnlyWhenTheRequestDid)
{
    const struct
    {
        bool openAfter;
        int id;
    } cases[] = {{false, 0}, {true, 1}};
    for (const auto& c : cases)
    {
        m_events.events.clear();
        ASSERT_EQ(VolumeJobs::Start::Started, Jobs().StartMount(Request("bob", "pw", c.openAfter)));
        ASSERT_TRUE(m_events.WaitFor(1));
        EXPECT_EQ(VolumeMounted, m_events.events[0]->Kind);
        EXPECT_EQ(c.id, m_events.events[0]->GetId()) << "open after: " << c.openAfter;
    }
}

TEST_F(VolumeJobsThreads, FailingToolReportsMountFailedAndLeavesTheFolder)
{
    m_tools.SetStatus("smbmount", 32);
    ASSERT_EQ(VolumeJobs::Start::Started, Jobs().StartMount(Request("bob", "pw", true)));
    ASSERT_TRUE(m_events.WaitFor(1));

    const VelEvent& event = *m_events.events[0];
    EXPECT_EQ(MountFailed, event.Kind);
    EXPECT_EQ(wxString::FromUTF8(Address()), event.Text);
    EXPECT_EQ(VolumePlace::MountFolder(HostileDevice, HostileShare), event.Detail);
    EXPECT_EQ(TestMac, event.Name);
    EXPECT_TRUE(wxFileName::DirExists(event.Detail));
}

TEST_F(VolumeJobsThreads, MissingToolReportsMountFailed)
{
    ::setenv("PATH", "/nonexistent", 1);
    m_places.toolsFolder = "/nonexistent";
    ASSERT_EQ(VolumeJobs::Start::Started, Jobs().StartMount(Request("", "", false)));
    ASSERT_TRUE(m_events.WaitFor(1));
    EXPECT_EQ(MountFailed, m_events.events[0]->Kind);
}

TEST_F(VolumeJobsThreads, FolderThatCannotBeCreatedReportsMountPointFailedAndRunsNothing)
{
    // A file where the mount folders' parent should be.
    std::ofstream(Utf8(m_home.File("kelvo_mount"))) << "not a folder\n";
    ASSERT_EQ(VolumeJobs::Start::Started, Jobs().StartMount(Request("bob", "pw", true)));
    ASSERT_TRUE(m_events.WaitFor(1));

    const VelEvent& event = *m_events.events[0];
    EXPECT_EQ(MountPointFailed, event.Kind);
    EXPECT_EQ(wxString::FromUTF8(Address()), event.Text);
    EXPECT_EQ(VolumePlace::MountFolder(HostileDevice, HostileShare), event.Detail);
    EXPECT_EQ(TestMac, event.Name);
    EXPECT_TRUE(m_tools.Calls().empty());
}

TEST_F(VolumeJobsThreads, VolumeInTheMountTableStartsNothingUnlessItsTypeIsNotSmb)
{
    const struct
    {
        const char* type;
        bool counts;
    } cases[] = {{"cifs", true}, {"smbfs", true}, {"smb3", true}, {"nfs", false}, {"fuse.sshfs", false}};
    int runs = 0;
    for (const auto& c : cases)
    {
        std::ofstream(m_table, std::ios::trunc).flush();
        AddMountEntry(Address(), Folder(), c.type);
        m_events.events.clear();
        const VolumeJobs::Start started = Jobs().StartMount(Request("bob", "pw", false));
        if (c.counts)
        {
            EXPECT_EQ(VolumeJobs::Start::AlreadyMounted, started) << c.type;
            continue;
        }
        EXPECT_EQ(VolumeJobs::Start::Started, started) << c.type;
        ASSERT_TRUE(m_events.WaitFor(1));
        ++runs;
    }
    EXPECT_EQ(static_cast<size_t>(runs), m_tools.Calls().size());
    EXPECT_EQ(2, runs);
}

TEST_F(VolumeJobsThreads, MountTableMatchesSourceAndFolderExactly)
{
    AddMountEntry(Address(), Folder(), "cifs");
    EXPECT_TRUE(Jobs().IsMounted(TestIp, HostileDevice, HostileShare));
    EXPECT_FALSE(Jobs().IsMounted("192.0.2.11", HostileDevice, HostileShare));
    EXPECT_FALSE(Jobs().IsMounted(TestIp, "Other", HostileShare));
    EXPECT_FALSE(Jobs().IsMounted(TestIp, HostileDevice, "Share"));
    m_places.mountTable = Utf8(m_home.File("no-such-table"));
    EXPECT_FALSE(Jobs().IsMounted(TestIp, HostileDevice, HostileShare));
}

TEST_F(VolumeJobsThreads, UnmountRunsTheToolOnTheFolderAndReportsTheOutcome)
{
    const struct
    {
        int status;
        int kind;
    } cases[] = {{0, UnmountDone}, {1, UnmountFailed}};
    for (const auto& c : cases)
    {
        m_tools.SetStatus("smbumount", c.status);
        m_events.events.clear();
        UnmountStruct request;
        request.Device = HostileDevice;
        request.Share = HostileShare;
        request.Mac = TestMac;
        ASSERT_TRUE(Jobs().StartUnmount(request));
        ASSERT_TRUE(m_events.WaitFor(1));
        const VelEvent& event = *m_events.events[0];
        EXPECT_EQ(c.kind, event.Kind);
        EXPECT_EQ(HostileShare, event.Text);
        EXPECT_EQ(HostileDevice, event.Detail);
        EXPECT_EQ(TestMac, event.Name);
    }
    const auto calls = m_tools.Calls();
    ASSERT_EQ(2u, calls.size());
    for (const auto& call : calls)
    {
        EXPECT_EQ("smbumount", call.program);
        EXPECT_EQ(std::vector<std::string>{Folder()}, call.arguments);
        EXPECT_FALSE(call.hasPassword);
    }
}

TEST(VolumeJobs, MountFolderKeepsEachNameToOneFolder)
{
    TempHome home;
    const wxString base = home.Path() + "/kelvo_mount/";
    EXPECT_EQ(base + "Office/Docs", VolumePlace::MountFolder("Office", "Docs"));
    EXPECT_EQ(base + "..%2F..%2Fetc/%2E%2E", VolumePlace::MountFolder("../../etc", ".."));
    EXPECT_EQ(base + "%2E/a%2Fb", VolumePlace::MountFolder(".", "a/b"));
    EXPECT_EQ("//192.168.1.20/My Share", VolumePlace::SmbAddress("192.168.1.20", "My Share"));
}

namespace
{
// File managers of the test's own at the two fixed paths; konqueror stays
// open a moment and nautilus notes whether konqueror had been closed.
class FileManagerThreads : public VolumeJobsThreads
{
protected:
    void SetUp() override
    {
        VolumeJobsThreads::SetUp();
        const std::string closed = m_tools.Folder() + "/konqueror-closed";
        m_konqueror = m_tools.Add("konqueror", "sleep 0.3; : > '" + closed + "'");
        m_nautilus = m_tools.Add("nautilus", "[ -e '" + closed + "' ] && echo after > '" + m_tools.Folder() +
                                                 "/order' || echo before > '" + m_tools.Folder() + "/order'");
    }

    bool WaitForCalls(size_t count)
    {
        return EventSink::WaitUntil([&] { return m_tools.Calls().size() >= count; });
    }

    std::string Order() const
    {
        std::string order;
        std::ifstream(m_tools.Folder() + "/order") >> order;
        return order;
    }

    // What a mounted volume has: its folder.
    static void MakeMountedFolder()
    {
        wxFileName::Mkdir(VolumePlace::MountFolder("Office", "My Share"), 0700, wxPATH_MKDIR_FULL);
    }

    std::string m_konqueror;
    std::string m_nautilus;
};

// A share name holding what would cut or change a location unescaped.
MountStruct FtpRequest()
{
    MountStruct request;
    request.Device = "Office";
    request.Ip = "192.168.1.20";
    request.Share = "My Share #1?100%";
    return request;
}

const std::string FtpLocation = "ftp://192.168.1.20/My%20Share%20%231%3F100%25";
} // namespace

TEST_F(FileManagerThreads, FtpVolumeOpensInKonquerorThenInNautilusOnceKonquerorIsClosed)
{
    m_places.fileManagers = {m_konqueror, m_nautilus};
    ASSERT_TRUE(Jobs().StartOpenVolume(FtpRequest()));
    ASSERT_TRUE(WaitForCalls(2));
    ASSERT_TRUE(EventSink::WaitUntil([&] { return !Order().empty(); }));

    const auto calls = m_tools.Calls();
    EXPECT_EQ("konqueror", calls[0].program);
    EXPECT_EQ("nautilus", calls[1].program);
    for (const auto& call : calls)
        EXPECT_EQ(std::vector<std::string>{FtpLocation}, call.arguments);
    EXPECT_EQ("after", Order());
}

TEST_F(FileManagerThreads, FtpVolumeOpensInNautilusAloneWhenKonquerorIsMissing)
{
    m_places.fileManagers = {m_tools.Folder() + "/no-konqueror", m_nautilus};
    ASSERT_TRUE(Jobs().StartOpenVolume(FtpRequest()));
    ASSERT_TRUE(WaitForCalls(1));
    ASSERT_TRUE(EventSink::WaitUntil([&] { return !Order().empty(); }));
    const auto calls = m_tools.Calls();
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ("nautilus", calls[0].program);
    EXPECT_EQ(std::vector<std::string>{FtpLocation}, calls[0].arguments);
}

TEST_F(FileManagerThreads, MountedFolderOpensInTheFirstFileManagerOnly)
{
    const struct
    {
        bool konqueror;
        const char* expected;
    } cases[] = {{true, "konqueror"}, {false, "nautilus"}};
    MakeMountedFolder();
    for (const auto& c : cases)
    {
        std::remove((m_tools.Folder() + "/calls").c_str());
        std::remove((m_tools.Folder() + "/order").c_str());
        m_places.fileManagers = {c.konqueror ? m_konqueror : m_tools.Folder() + "/none", m_nautilus};
        ASSERT_TRUE(Jobs().OpenMountedFolder("192.168.1.20", "Office", "My Share", "02:10:20:00:00:01"));
        ASSERT_TRUE(WaitForCalls(1));
        if (c.konqueror)
            EventSink::WaitUntil([&] { return wxFileName::FileExists(m_tools.Folder() + "/konqueror-closed"); });
        else
            EventSink::WaitUntil([&] { return !Order().empty(); });
        const auto calls = m_tools.Calls();
        ASSERT_EQ(1u, calls.size());
        EXPECT_EQ(c.expected, calls[0].program);
        EXPECT_EQ(std::vector<std::string>{Utf8(VolumePlace::MountFolder("Office", "My Share"))}, calls[0].arguments);
    }
}

// A volume whose folder cannot be read is not opened (a file manager would
// wait on it): it is reported unanswered, for its device.
TEST_F(FileManagerThreads, AMountedFolderThatCannotBeReadOpensNothingAndIsReported)
{
    m_places.fileManagers = {m_konqueror, m_nautilus};
    ASSERT_TRUE(Jobs().OpenMountedFolder("192.168.1.20", "Office", "Gone", "02:10:20:00:00:01"));
    ASSERT_TRUE(m_events.WaitFor(1));
    const VelEvent& event = *m_events.events[0];
    EXPECT_EQ(VolumeChecked, event.Kind);
    EXPECT_EQ("Gone", event.Text);
    EXPECT_EQ("02:10:20:00:00:01", event.Name);
    EXPECT_EQ(0, event.GetId());
    EXPECT_TRUE(m_tools.Calls().empty());
}

namespace
{
// The GIO method, with gvfsd-fuse's folder in `runtime`, for one test.
struct UserSpaceMounts
{
    explicit UserSpaceMounts(const std::string& runtime) : before(VolumeJobs::Method())
    {
        const char* kept = std::getenv("XDG_RUNTIME_DIR");
        if (kept)
            runtimeBefore = std::make_unique<std::string>(kept);
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        VolumeJobs::UseMethod(MountMethod::Gio);
    }
    ~UserSpaceMounts()
    {
        VolumeJobs::UseMethod(before);
        if (runtimeBefore)
            ::setenv("XDG_RUNTIME_DIR", runtimeBefore->c_str(), 1);
        else
            ::unsetenv("XDG_RUNTIME_DIR");
    }
    MountMethod::Kind before;
    std::unique_ptr<std::string> runtimeBefore;
};

// The GIO method; no known file manager, the default handler recording.
class GvfsFolderThreads : public FileManagerThreads
{
protected:
    void SetUp() override
    {
        FileManagerThreads::SetUp();
        m_gio = std::make_unique<UserSpaceMounts>(Utf8(m_home.File("run")));
        m_places.fileManagers = {m_tools.Folder() + "/none", m_tools.Folder() + "/none"};
        m_places.defaultHandler = m_tools.Add("opener");
    }
    // The jobs read the environment this puts back (XDG_RUNTIME_DIR): the
    // ones a test started end first.
    void TearDown() override
    {
        EXPECT_TRUE(WorkerThread::WaitForAll(std::chrono::seconds(10)));
        m_gio.reset();
    }

    // Office's "My Share" folder made a link of ours into gvfsd-fuse's
    // folder, to a target not there; the target, empty on failure.
    std::string LinkIntoFuse() const
    {
        const std::string folder = Utf8(VolumePlace::MountFolder("Office", "My Share"));
        const std::string target = MountLink::FuseRoot() + "/smb-share:server=192.168.1.20,share=my share";
        const bool made = wxFileName::Mkdir(wxFileName(folder).GetPath(), 0700, wxPATH_MKDIR_FULL) &&
                          ::symlink(target.c_str(), folder.c_str()) == 0;
        return made ? target : std::string();
    }

    std::unique_ptr<UserSpaceMounts> m_gio;
};
} // namespace

// With gvfs, a volume's folder that is a link of Vantrel's into gvfsd-fuse's
// folder whose target cannot be reached (gvfsd-fuse failing on it, or the
// mount gone) is a volume that does not answer: nothing is opened, by the
// folder or by the location. A folder that is no link (no gvfsd-fuse) opens
// by the location.
TEST_F(GvfsFolderThreads, WithGvfsALinkOfOursLeadingNowhereOpensNothingAndNoLinkOpensTheLocation)
{
    const wxString folder = VolumePlace::MountFolder("Office", "My Share");
    ASSERT_FALSE(LinkIntoFuse().empty());

    ASSERT_TRUE(Jobs().OpenMountedFolder("192.168.1.20", "Office", "My Share", "02:10:20:00:00:01"));
    ASSERT_TRUE(m_events.WaitFor(1));
    EXPECT_EQ(VolumeChecked, m_events.events[0]->Kind);
    EXPECT_EQ(0, m_events.events[0]->GetId());
    EXPECT_TRUE(m_tools.Calls().empty());

    ASSERT_EQ(0, ::unlink(Utf8(folder).c_str()));
    ASSERT_TRUE(Jobs().OpenMountedFolder("192.168.1.20", "Office", "My Share", "02:10:20:00:00:01"));
    ASSERT_TRUE(WaitForCalls(1));
    EXPECT_EQ((std::vector<std::string>{"open", "smb://192.168.1.20/My%20Share"}), m_tools.Calls()[0].arguments);
    EXPECT_EQ(1u, m_events.events.size()) << "nothing more reported";
}

// A mount just reported done whose folder does not answer yet (gvfsd-fuse
// serves a mount that replaced another with errors for a moment) is asked
// again for a while, then opened by its location: never reported
// unanswered. One whose folder answers within that while opens as its
// folder.
TEST_F(GvfsFolderThreads, AMountJustMadeIsAskedAgainAndNeverReportedUnanswered)
{
    const wxString folder = VolumePlace::MountFolder("Office", "My Share");
    const std::string target = LinkIntoFuse();
    ASSERT_FALSE(target.empty());

    FreshMounts::Mark(Utf8(folder));
    const auto began = std::chrono::steady_clock::now();
    ASSERT_TRUE(Jobs().OpenMountedFolder("192.168.1.20", "Office", "My Share", "02:10:20:00:00:01"));
    ASSERT_TRUE(WaitForCalls(1));
    EXPECT_GE(std::chrono::steady_clock::now() - began, VolumeJobs::FreshMountWindow) << "asked again meanwhile";
    EXPECT_EQ((std::vector<std::string>{"open", "smb://192.168.1.20/My%20Share"}), m_tools.Calls()[0].arguments);
    EXPECT_TRUE(m_events.events.empty()) << "not reported unanswered";

    EXPECT_FALSE(FreshMounts::Take(Utf8(folder))) << "the first open took the mark";
    FreshMounts::Mark(Utf8(folder));
    ASSERT_TRUE(Jobs().OpenMountedFolder("192.168.1.20", "Office", "My Share", "02:10:20:00:00:01"));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_TRUE(wxFileName::Mkdir(target, 0700, wxPATH_MKDIR_FULL));
    ASSERT_TRUE(WaitForCalls(2));
    EXPECT_EQ((std::vector<std::string>{"open", Utf8(folder)}), m_tools.Calls()[1].arguments);
    EXPECT_TRUE(m_events.events.empty());
}

// Neither known file manager (Dolphin, Thunar, Caja, Nemo desktops): the
// desktop's default handler gets the folder and the FTP location, each as
// one argument.
TEST_F(FileManagerThreads, WithNeitherKnownFileManagerTheDefaultHandlerOpens)
{
    const std::string opener = m_tools.Add("opener");
    m_places.fileManagers = {m_tools.Folder() + "/none", m_tools.Folder() + "/none"};
    m_places.defaultHandler = opener;
    MakeMountedFolder();
    ASSERT_TRUE(Jobs().OpenMountedFolder("192.168.1.20", "Office", "My Share", "02:10:20:00:00:01"));
    ASSERT_TRUE(WaitForCalls(1));
    ASSERT_TRUE(Jobs().StartOpenVolume(FtpRequest()));
    ASSERT_TRUE(WaitForCalls(2));
    const auto calls = m_tools.Calls();
    EXPECT_EQ("opener", calls[0].program);
    EXPECT_EQ((std::vector<std::string>{"open", Utf8(VolumePlace::MountFolder("Office", "My Share"))}),
              calls[0].arguments);
    EXPECT_EQ("opener", calls[1].program);
    EXPECT_EQ((std::vector<std::string>{"open", FtpLocation}), calls[1].arguments);
}

// Share names (and addresses) the device chose so that they would steer the
// mount tool: the job runs nothing and reports the mount failure.
TEST_F(VolumeJobsThreads, NamesThatWouldSteerTheToolRunNothing)
{
    const struct
    {
        const char* ip;
        const char* share;
    } cases[] = {
        {"192.0.2.10", "Docs,vers=1.0,noperm"}, {"192.0.2.10", "a\\b"},      {"192.0.2.10", "a/b"},
        {"192.0.2.10", "a\nb"},                 {"192.0.2.10", "a\x7f"},    {"192.0.2.10", ""},
        {"192.0.2.10,ip=1.2.3.4", "Docs"},      {"192.0.2.10/x", "Docs"},  {"host.example", "Docs"},
        {"192.0.2.010", "Docs"},
    };
    for (const auto& c : cases)
    {
        m_events.events.clear();
        MountStruct request = Request("bob", "pw", false, "Office", wxString::FromUTF8(c.share));
        request.Ip = c.ip;
        EXPECT_EQ(VolumeJobs::Start::Started, Jobs().StartMount(request)) << c.share;
        ASSERT_TRUE(m_events.WaitFor(1)) << c.share;
        EXPECT_EQ(MountFailed, m_events.events[0]->Kind) << c.share;
        EXPECT_EQ(TestMac, m_events.events[0]->Name) << c.share;
    }
    EXPECT_TRUE(m_tools.Calls().empty());
}

TEST_F(VolumeJobsThreads, MountFoldersAreTheirOwnersAlone)
{
    ASSERT_EQ(VolumeJobs::Start::Started, Jobs().StartMount(Request("bob", "pw", false, "Office", "Docs")));
    ASSERT_TRUE(m_events.WaitFor(1));
    const wxString folder = VolumePlace::MountFolder("Office", "Docs");
    for (const wxString& path : {folder, folder.BeforeLast('/'), folder.BeforeLast('/').BeforeLast('/')})
    {
        struct stat info;
        ASSERT_EQ(0, ::stat(Utf8(path).c_str(), &info)) << path;
        EXPECT_EQ(0700u, info.st_mode & 07777) << path;
    }
}

// A share being mounted is not mounted again: the second request starts
// nothing, and once the first is done a new one may run.
TEST_F(VolumeJobsThreads, ShareBeingMountedIsNotMountedTwice)
{
    m_tools.Add("smbmount", "sleep 1");
    ASSERT_EQ(VolumeJobs::Start::Started, Jobs().StartMount(Request("bob", "pw", false)));
    EXPECT_EQ(VolumeJobs::Start::AlreadyMounted, Jobs().StartMount(Request("bob", "pw", true)));
    ASSERT_TRUE(m_events.WaitFor(1));
    EXPECT_FALSE(m_events.WaitFor(2, 0.5));
    EXPECT_EQ(1u, m_tools.Calls().size());

    ASSERT_EQ(VolumeJobs::Start::Started, Jobs().StartMount(Request("bob", "pw", false)));
    ASSERT_TRUE(m_events.WaitFor(2));
    EXPECT_EQ(2u, m_tools.Calls().size());
}

// A mount tool that waits on a server that stopped answering: past the
// limit the mount has failed, the share is free for a new mount at once,
// and the tool's late end reports nothing more.
TEST_F(VolumeJobsThreads, AMountPastItsTimeLimitFailsAndFreesItsShare)
{
    m_places.mountLimit = std::chrono::seconds(1);
    m_tools.Add("smbmount", "sleep 3");
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(VolumeJobs::Start::Started, Jobs().StartMount(Request("bob", "pw", false)));
    ASSERT_TRUE(m_events.WaitFor(1, 2.5));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2500));
    EXPECT_EQ(MountFailed, m_events.events[0]->Kind);
    m_tools.Add("smbmount");
    EXPECT_EQ(VolumeJobs::Start::Started, Jobs().StartMount(Request("bob", "pw", false)))
        << "the share is free again";
    ASSERT_TRUE(m_events.WaitFor(2));
    EXPECT_EQ(VolumeMounted, m_events.events[1]->Kind);
    EXPECT_FALSE(m_events.WaitFor(3, 3)) << "the late tool's end reported nothing";
}
