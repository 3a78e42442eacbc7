// A normal user mounts, opens, writes and unmounts the volumes of a real
// Samba server through the program, with no administrator step: run by
// run-smb-tests, which starts smbd and the simulated devices and runs this
// program as a user of its own on a private session bus where gvfs can be
// started.
#include "gui/GuiTest.h"

#include "core/model/AccountChoice.h"
#include "core/model/VelEvent.h"
#include "core/model/VelListDevice.h"
#include "gui/GuiPlaces.h"
#include "core/volumes/GioVolumes.h"
#include "core/volumes/MountLink.h"
#include "core/volumes/SmbName.h"
#include "core/volumes/VolumeJobs.h"
#include "core/volumes/VolumePlace.h"
#include "ui/controls/VelMessage.h"
#include "support/Announcements.h"
#include "support/FakeTools.h"
#include "support/ScopedPathPrefix.h"
#include "ui/tray/VelTaskbar.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

namespace
{
const char* const GuestMac = "02:10:20:00:5b:01";
const char* const AccountMac = "02:10:20:00:5b:02";

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string Contents(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

bool IsLink(const std::string& path)
{
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

VelShare* Share(const char* mac, const wxString& name)
{
    VelDevice* device = App().GetDevices()->FindByMac(mac);
    return device ? device->Shares->FindByName(name) : nullptr;
}

int StateOf(const char* mac, const wxString& name)
{
    const VelShare* share = Share(mac, name);
    return share ? share->MountState : -1;
}

std::string Folder(const wxString& device, const wxString& share)
{
    return VolumePlace::MountFolder(device, share).utf8_string();
}

int Messages()
{
    int count = 0;
    for (wxWindow* window : wxTopLevelWindows)
        count += window->IsShown() && dynamic_cast<VelMessage*>(window) ? 1 : 0;
    return count;
}

void CloseMessages()
{
    for (wxWindow* window : wxTopLevelWindows)
    {
        if (dynamic_cast<VelMessage*>(window))
            window->Destroy();
    }
    Settle(50);
}

// The tray menu's volume item for `share` in the submenu of `device` (its
// label the share's name, or that name marked unavailable), or null.
wxMenuItem* TrayItem(wxMenu& menu, const wxString& device, const wxString& share)
{
    for (wxMenuItem* item : menu.GetMenuItems())
    {
        wxMenu* submenu = item->GetSubMenu();
        if (!submenu || item->GetItemLabelText().Strip(wxString::both) != device)
            continue;
        for (wxMenuItem* volume : submenu->GetMenuItems())
        {
            const wxString label = volume->GetItemLabelText().Strip(wxString::both);
            if (label == share || label == wxString::Format(_("%s (unavailable)"), share))
                return volume;
        }
    }
    return nullptr;
}

// Chooses that item as a click does: the menu holding it sees it first,
// then the tray icon.
bool ChooseFromTray(const wxString& device, const wxString& share)
{
    VelTaskbar& taskbar = *App().GetTaskbar();
    std::unique_ptr<wxMenu> menu(taskbar.NewMenu());
    wxMenuItem* volume = TrayItem(*menu, device, share);
    if (!volume)
        return false;
    if (!volume->GetMenu()->SendEvent(volume->GetId()))
    {
        wxCommandEvent choice(wxEVT_MENU, volume->GetId());
        taskbar.ProcessEvent(choice);
    }
    return true;
}

// The label of that item; empty when there is none.
wxString TrayLabel(const wxString& device, const wxString& share)
{
    std::unique_ptr<wxMenu> menu(App().GetTaskbar()->NewMenu());
    const wxMenuItem* volume = TrayItem(*menu, device, share);
    return volume ? volume->GetItemLabelText().Strip(wxString::both) : wxString();
}

// An order to the server's side (run-smb-tests): "stop" or "continue".
void OrderServer(const char* order)
{
    std::ofstream(Environment("VANTREL_SMB_CONTROL")) << order << "\n";
}

// How late the user-interface thread answers: a call queued to it every
// 20 ms from another thread, each timed from its queueing to its run. A wait
// on a stalled volume shows as a freeze (a stalled server answers nothing
// until it goes on) or as one of the 2-second limits: the bound checked here
// stays below those, since a test machine shared with other work can hold
// the thread up for a second now and then; the goal of 100 ms is measured by
// bench/unavailable.
constexpr long AnswerBoundMs = 1900;
class AnswerTimes
{
public:
    AnswerTimes()
        : m_thread([this] {
              for (int round = 0; round < 3000 && !m_stop; ++round)
              {
                  const auto queued = std::chrono::steady_clock::now();
                  wxTheApp->CallAfter([this, queued] {
                      const auto late = std::chrono::steady_clock::now() - queued;
                      const long ms = std::chrono::duration_cast<std::chrono::milliseconds>(late).count();
                      m_worst = std::max(m_worst.load(), ms);
                  });
                  std::this_thread::sleep_for(std::chrono::milliseconds(20));
              }
          })
    {
    }
    ~AnswerTimes()
    {
        m_stop = true;
        m_thread.join();
        Settle(100); // the calls still queued run while this object lives
    }
    long WorstMs() const { return m_worst; }

private:
    std::atomic<bool> m_stop{false};
    std::atomic<long> m_worst{0};
    std::thread m_thread;
};

// How many of the session's mounts went away while it lives, as the
// session's volume monitor tells.
class MountRemovals
{
public:
    MountRemovals()
        : m_monitor(g_volume_monitor_get()),
          m_handler(g_signal_connect(m_monitor, "mount-removed", G_CALLBACK(OnRemoved), &m_count))
    {
    }
    ~MountRemovals()
    {
        g_signal_handler_disconnect(m_monitor, m_handler);
        g_object_unref(m_monitor);
    }
    MountRemovals(const MountRemovals&) = delete;
    MountRemovals& operator=(const MountRemovals&) = delete;
    int Count() const { return m_count; }

private:
    static void OnRemoved(GVolumeMonitor*, GMount*, gpointer count) { ++*static_cast<int*>(count); }

    GVolumeMonitor* m_monitor;
    gulong m_handler;
    int m_count = 0;
};

// The session's mounts of the guest volume.
int GuestMounts()
{
    int count = 0;
    GList* mounts = g_volume_monitor_get_mounts(g_volume_monitor_get());
    for (GList* node = mounts; node; node = node->next)
    {
        GFile* root = g_mount_get_root(G_MOUNT(node->data));
        char* uri = g_file_get_uri(root);
        count += SmbName::SameVolume(uri, "192.0.2.2", "Public") ? 1 : 0;
        g_free(uri);
        g_object_unref(root);
    }
    g_list_free_full(mounts, g_object_unref);
    return count;
}

bool MountGuestVolume()
{
    if (!YieldUntil([] { return Share(GuestMac, "Public") != nullptr; }, 60))
        return false;
    if (StateOf(GuestMac, "Public") != ShareMounted)
        VelEvent::MountRequest("Public", "Guesthouse", false, GuestMac).Post();
    return YieldUntil([] { return StateOf(GuestMac, "Public") == ShareMounted; }, 60);
}

// The file manager and the default handler record what they are given.
class SmbVolumes : public testing::Test
{
protected:
    void SetUp() override
    {
        m_opener = m_tools.Add("opener");
        GuiPlaces::Put(GuiPlaces::DefaultHandler, m_opener);
    }
    void TearDown() override
    {
        CloseMessages();
        GuiPlaces::RemovePrograms();
    }

    static std::string Server(const std::string& share)
    {
        return Environment("VANTREL_SMB_SERVER_FOLDER") + "/" + share;
    }

    FakeTools m_tools;
    std::string m_opener;
};
} // namespace

TEST_F(SmbVolumes, TheAccountVolumeIsMountedAtStartWithTheRememberedPassword)
{
    ASSERT_TRUE(YieldUntil([] { return App().IsMountMethodDecided(); }, 10));
    EXPECT_EQ(MountMethod::Gio, VolumeJobs::Method()) << "gvfs can be started on the session bus";
    ASSERT_TRUE(YieldUntil([] { return StateOf(AccountMac, "Docs") == ShareMounted; }, 90))
        << "state " << StateOf(AccountMac, "Docs");
    const std::string folder = Folder("Office", "Docs");
    EXPECT_TRUE(IsLink(folder)) << "the volume's folder leads to the mount";
    EXPECT_EQ("for bob only\n", Contents(folder + "/private.txt"));
    EXPECT_TRUE(GioVolumes::IsMounted("192.0.2.3", "docs")) << "the share compared without regard to case";
}

TEST_F(SmbVolumes, TheGuestVolumeChosenFromTheTrayIsReadWrittenAndOpened)
{
    ASSERT_TRUE(YieldUntil([] { return Share(GuestMac, "Public") != nullptr; }, 60)) << "the guest device is listed";
    ASSERT_TRUE(ChooseFromTray("Guesthouse", "Public"));
    ASSERT_TRUE(YieldUntil([] { return StateOf(GuestMac, "Public") == ShareMounted; }, 60))
        << "state " << StateOf(GuestMac, "Public");
    const std::string folder = Folder("Guesthouse", "Public");
    EXPECT_EQ("served by smbd\n", Contents(folder + "/hello.txt"));
    {
        std::ofstream written(folder + "/from-the-user.txt");
        written << "written through the link\n";
    }
    EXPECT_EQ("written through the link\n", Contents(Server("Public") + "/from-the-user.txt"));

    ASSERT_TRUE(YieldUntil([&] { return !m_tools.Calls().empty(); }, 10)) << "nothing was opened";
    const FakeTools::Call opened = m_tools.Calls().front();
    EXPECT_EQ("opener", opened.program) << "neither known file manager is installed: the default handler";
    EXPECT_EQ((std::vector<std::string>{"open", folder}), opened.arguments);
}

// A volume unmounted and chosen again a moment later opens: gvfsd-fuse
// serves the folder of a mount that replaced another with errors for a
// moment, but the server did answer the mount.
TEST_F(SmbVolumes, AVolumeUnmountedAndChosenAgainAtOnceOpens)
{
    ASSERT_TRUE(MountGuestVolume());
    for (int round = 0; round < 3; ++round)
    {
        SCOPED_TRACE(round);
        const size_t opened = m_tools.Calls().size();
        VelEvent::UnmountRequest("Guesthouse", "Public", GuestMac).Post();
        ASSERT_TRUE(YieldUntil([] { return StateOf(GuestMac, "Public") == ShareNotMounted; }, 30));
        // A moment later, as a person chooses it again.
        YieldUntil([] { return false; }, 0.5);
        ASSERT_TRUE(ChooseFromTray("Guesthouse", "Public"));
        ASSERT_TRUE(YieldUntil([&] { return m_tools.Calls().size() > opened; }, 20)) << "never opened";
        EXPECT_EQ(ShareMounted, StateOf(GuestMac, "Public")) << "not called unanswered";
    }
}

TEST_F(SmbVolumes, UnmountingRemovesTheLinkAndTheMountAndAWrongPasswordFailsOnce)
{
    ASSERT_TRUE(YieldUntil([] { return StateOf(AccountMac, "Docs") == ShareMounted; }, 60));
    const std::string folder = Folder("Office", "Docs");
    VelEvent::UnmountRequest("Office", "Docs", AccountMac).Post();
    // The session may tell of the mount's end a moment before the unmount
    // itself answers and the link goes.
    ASSERT_TRUE(YieldUntil([] { return StateOf(AccountMac, "Docs") == ShareNotMounted; }, 30));
    EXPECT_TRUE(YieldUntil([&] { return !IsLink(folder); }, 10)) << "the link went with the mount";
    EXPECT_FALSE(GioVolumes::IsMounted("192.0.2.3", "Docs")) << "no GIO mount is left";
    EXPECT_EQ(0, Messages());

    VelDevice& office = *App().GetDevices()->FindByMac(AccountMac);
    office.Password = "wrong";
    VelEvent::MountRequest("Docs", "Office", false, AccountMac).Post();
    ASSERT_TRUE(YieldUntil([] { return StateOf(AccountMac, "Docs") == ShareMountFailed; }, 60));
    Settle(2000);
    EXPECT_EQ(1, Messages()) << "one failure message, no second question";
    EXPECT_FALSE(GioVolumes::IsMounted("192.0.2.3", "Docs"));
    EXPECT_FALSE(IsLink(folder));
    struct stat keyring;
    EXPECT_NE(0, ::stat((Environment("HOME") + "/.local/share/keyrings").c_str(), &keyring))
        << "gvfs saved no password";
    office.Password = "secret";
}

TEST_F(SmbVolumes, AMountRemovedByAnotherProgramShowsAsNotMountedWithinASecond)
{
    if (StateOf(GuestMac, "Public") != ShareMounted)
        VelEvent::MountRequest("Public", "Guesthouse", false, GuestMac).Post();
    ASSERT_TRUE(YieldUntil([] { return StateOf(GuestMac, "Public") == ShareMounted; }, 60));
    ASSERT_EQ(0, std::system("gio mount -u smb://192.0.2.2/Public"));
    EXPECT_TRUE(YieldUntil([] { return StateOf(GuestMac, "Public") == ShareNotMounted; }, 1));
    EXPECT_FALSE(VolumeJobs(App().Places()).IsMounted("192.0.2.2", "Guesthouse", "Public"));
}

// "Guest" chosen in the login dialog: the server, which refuses unknown
// users, serves the volume to the anonymous answer gvfs is given.
TEST_F(SmbVolumes, TheGuestAccountChosenInTheLoginDialogMountsAnonymously)
{
    ASSERT_TRUE(YieldUntil([] { return Share(GuestMac, "Public") != nullptr; }, 60)) << "the guest device is listed";
    if (StateOf(GuestMac, "Public") != ShareNotMounted)
    {
        VelEvent::UnmountRequest("Guesthouse", "Public", GuestMac).Post();
        ASSERT_TRUE(YieldUntil([] { return StateOf(GuestMac, "Public") == ShareNotMounted; }, 30));
    }
    AccountChoice guest;
    guest.UserName = GuestAccount;
    guest.Guest = true;
    VelEvent::CredentialsChanged(GuestMac, guest).Post();
    // The volumes are listed again with the account.
    ASSERT_TRUE(YieldUntil(
        [] {
            const VelDevice* device = App().GetDevices()->FindByMac(GuestMac);
            return device && device->UserName == GuestAccount && Share(GuestMac, "Public");
        },
        60));
    VelEvent::MountRequest("Public", "Guesthouse", false, GuestMac).Post();
    ASSERT_TRUE(YieldUntil(
        [] {
            const int state = StateOf(GuestMac, "Public");
            return state == ShareMounted || state == ShareMountFailed;
        },
        60));
    ASSERT_EQ(ShareMounted, StateOf(GuestMac, "Public")) << "the mount failed";
    // gvfsd-fuse may answer a moment longer for the mount of the same
    // volume that another program removed before.
    const std::string hello = Folder("Guesthouse", "Public") + "/hello.txt";
    EXPECT_TRUE(YieldUntil([&] { return Contents(hello) == "served by smbd\n"; }, 10)) << Contents(hello);
    EXPECT_EQ(0, Messages());
}

// A second device announced under the name of the first, at the same
// server: the volume mounted for the second's MAC address ends mounted on
// the second device's record, which a lookup by the name would never reach
// (it found the first device, and the second's share stayed "mounting").
TEST_F(SmbVolumes, TheVolumeOfTheSecondDeviceOfANameIsMarkedOnThatDevice)
{
    const char* const twinMac = "02:10:20:00:5b:03";
    ASSERT_TRUE(YieldUntil([] { return Share(GuestMac, "Public") != nullptr; }, 60)) << "the guest device is listed";
    if (StateOf(GuestMac, "Public") == ShareMounted)
    {
        ASSERT_EQ(0, std::system("gio mount -u smb://192.0.2.2/Public"));
        ASSERT_TRUE(YieldUntil([] { return StateOf(GuestMac, "Public") == ShareNotMounted; }, 10));
    }
    Announcements::Resolved("Guesthouse", Announcements::Txt("Torvik Duo", twinMac, "192.0.2.2")).Post();
    ASSERT_TRUE(YieldUntil([&] { return Share(twinMac, "Public") != nullptr; }, 60)) << "the second one is listed";

    VelEvent::MountRequest("Public", "Guesthouse", false, twinMac).Post();
    EXPECT_TRUE(YieldUntil([&] { return StateOf(twinMac, "Public") == ShareMounted; }, 60))
        << "state " << StateOf(twinMac, "Public");
    EXPECT_EQ(0, Messages());

    // Unmounted first: a withdrawn device keeps its record while a volume
    // of it is mounted.
    EXPECT_EQ(0, std::system("gio mount -u smb://192.0.2.2/Public"));
    EXPECT_TRUE(YieldUntil([&] { return StateOf(twinMac, "Public") == ShareNotMounted; }, 10));
    VelEvent::DeviceRemoved("Guesthouse", twinMac).Post();
    EXPECT_TRUE(YieldUntil([&] { return !App().GetDevices()->HasMac(twinMac); }, 10));
    EXPECT_TRUE(App().GetDevices()->HasMac(GuestMac)) << "the first device of the name stays";
}

// MountMethod=cifs, or a session where gvfs cannot be started: the volume
// goes through smbmount as it always did.
TEST_F(SmbVolumes, TheKernelMethodRunsSmbmountAsBefore)
{
    ASSERT_TRUE(YieldUntil([] { return App().IsMountMethodDecided(); }, 10));
    EXPECT_EQ(MountMethod::Cifs, VolumeJobs::Method());
    m_tools.Add("smbmount");
    const ScopedPathPrefix path(m_tools.Folder());
    ASSERT_TRUE(YieldUntil([] { return Share(GuestMac, "Public") != nullptr; }, 60)) << "the guest device is listed";
    ASSERT_TRUE(ChooseFromTray("Guesthouse", "Public"));
    // The account volume's automatic mount may come first.
    const auto publicMount = [&] {
        for (const FakeTools::Call& call : m_tools.Calls())
        {
            if (!call.arguments.empty() && call.arguments.front() == "//192.0.2.2/Public")
                return std::make_unique<FakeTools::Call>(call);
        }
        return std::unique_ptr<FakeTools::Call>();
    };
    ASSERT_TRUE(YieldUntil([&] { return publicMount() != nullptr; }, 20));
    const FakeTools::Call mount = *publicMount();
    EXPECT_EQ("smbmount", mount.program);
    EXPECT_EQ((std::vector<std::string>{"//192.0.2.2/Public", Folder("Guesthouse", "Public"), "-o", "guest"}),
              mount.arguments);
    EXPECT_FALSE(mount.hasPassword);
}

// The server stalls under a mounted volume: choosing it never freezes the
// program (the folder's link is followed on a worker, with a time limit),
// the volume shows as unavailable, and choosing it again says so at once.
// Once the server goes on, a probe finds the volume answering again.
TEST_F(SmbVolumes, AStalledServerLeavesTheProgramAnsweringAndTheVolumeShownUnavailable)
{
    ASSERT_TRUE(YieldUntil([] { return Share(GuestMac, "Public") != nullptr; }, 60)) << "the guest device is listed";
    if (StateOf(GuestMac, "Public") != ShareMounted)
        VelEvent::MountRequest("Public", "Guesthouse", false, GuestMac).Post();
    ASSERT_TRUE(YieldUntil([] { return StateOf(GuestMac, "Public") == ShareMounted; }, 60));
    // The process's first notice loads the toolkit's theme and fonts, which
    // takes a while on a loaded machine: that is not what is timed here.
    (new VelMessage(nullptr, "ready"))->Destroy();
    Settle(500);
    const size_t opened = m_tools.Calls().size();
    long worstMs = 0;
    {
        struct GoOn
        {
            ~GoOn() { OrderServer("continue"); }
        } goOn;
        AnswerTimes answers;
        OrderServer("stop");
        Settle(300);
        ASSERT_TRUE(ChooseFromTray("Guesthouse", "Public"));
        EXPECT_TRUE(YieldUntil([] { return StateOf(GuestMac, "Public") == ShareUnavailable; }, 10))
            << "state " << StateOf(GuestMac, "Public");
        EXPECT_EQ(wxString::Format(_("%s (unavailable)"), "Public"), TrayLabel("Guesthouse", "Public"));
        EXPECT_EQ(opened, m_tools.Calls().size()) << "nothing opened into a stalled volume";
        ASSERT_TRUE(ChooseFromTray("Guesthouse", "Public"));
        EXPECT_TRUE(YieldUntil([] { return Messages() == 1; }, 1)) << "told at once that it cannot be reached";
        worstMs = answers.WorstMs();
    }
    EXPECT_LT(worstMs, AnswerBoundMs) << "the user-interface thread answered within " << worstMs << " ms at worst";
    CloseMessages();
    VelEvent::ProbeVolumes().Post();
    EXPECT_TRUE(YieldUntil([] { return StateOf(GuestMac, "Public") == ShareMounted; }, 15))
        << "the server goes on: the volume is mounted again, state " << StateOf(GuestMac, "Public");
}

// The server is killed and the device's announcement withdrawn (a power
// loss): the volume shows as unavailable, its device's row stays for it, and
// the program answers throughout. Once the device is announced again, the
// volume is mounted again at the same folder without a click: the mount the
// gone server left answers again (gvfs connects it anew), and is kept.
TEST_F(SmbVolumes, AVolumeWhoseDeviceWentIsServedAgainThroughTheSameFolderWhenItIsBack)
{
    ASSERT_TRUE(MountGuestVolume());
    const std::string folder = Folder("Guesthouse", "Public");
    ASSERT_EQ("served by smbd\n", Contents(folder + "/hello.txt"));
    {
        AnswerTimes answers;
        OrderServer("kill");
        OrderServer("withdraw");
        EXPECT_TRUE(YieldUntil([] { return StateOf(GuestMac, "Public") == ShareUnavailable; }, 10))
            << "state " << StateOf(GuestMac, "Public");
        ASSERT_TRUE(ChooseFromTray("Guesthouse", "Public")) << "the gone device's row stays for its volume";
        EXPECT_TRUE(YieldUntil([] { return Messages() == 1; }, 1)) << "told at once that it cannot be reached";
        EXPECT_LT(answers.WorstMs(), AnswerBoundMs) << "the user-interface thread answered late";
    }
    CloseMessages();
    MountRemovals removals;
    OrderServer("start");
    OrderServer("announce");
    ASSERT_TRUE(YieldUntil([] { return StateOf(GuestMac, "Public") != ShareUnavailable; }, 60))
        << "the device is announced again";
    const auto back = std::chrono::steady_clock::now();
    EXPECT_TRUE(YieldUntil([] { return StateOf(GuestMac, "Public") == ShareMounted; }, 30))
        << "state " << StateOf(GuestMac, "Public");
    EXPECT_TRUE(IsLink(folder));
    EXPECT_TRUE(YieldUntil([&] { return Contents(folder + "/hello.txt") == "served by smbd\n"; }, 10))
        << "served through the same folder";
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - back).count();
    EXPECT_LT(seconds, 5.0) << "mounted again " << seconds << " s after the announcement";
    EXPECT_EQ(0, Messages()) << "no failure was reported";
    EXPECT_EQ(0, removals.Count()) << "the mount that answered again was kept";
    EXPECT_EQ(1, GuestMounts());
}

// The device is back while its server is stalled: the mount the gone server
// left does not answer, and gives way at the check's limit; once the server
// goes on, the volume is mounted anew and served through the same folder.
TEST_F(SmbVolumes, AMountLeftByTheGoneServerThatDoesNotAnswerGivesWayToANewOne)
{
    ASSERT_TRUE(MountGuestVolume());
    const std::string folder = Folder("Guesthouse", "Public");
    OrderServer("kill");
    OrderServer("withdraw");
    ASSERT_TRUE(YieldUntil([] { return StateOf(GuestMac, "Public") == ShareUnavailable; }, 10))
        << "state " << StateOf(GuestMac, "Public");
    MountRemovals removals;
    {
        struct GoOn
        {
            ~GoOn() { OrderServer("continue"); }
        } goOn;
        OrderServer("start");
        OrderServer("stop");
        OrderServer("announce");
        ASSERT_TRUE(YieldUntil([] { return StateOf(GuestMac, "Public") != ShareUnavailable; }, 60))
            << "the device is announced again";
        // The check's limit passes; gvfs unmounts once the server goes on.
        Settle(3000);
    }
    EXPECT_TRUE(YieldUntil([] { return StateOf(GuestMac, "Public") == ShareMounted; }, 30))
        << "state " << StateOf(GuestMac, "Public");
    EXPECT_TRUE(IsLink(folder));
    EXPECT_TRUE(YieldUntil([&] { return Contents(folder + "/hello.txt") == "served by smbd\n"; }, 10))
        << "served through the same folder";
    EXPECT_EQ(1, removals.Count()) << "the mount that did not answer was unmounted";
    EXPECT_EQ(1, GuestMounts());
    EXPECT_EQ(0, Messages()) << "no failure was reported";
}

// A mount the stalled server never answers ends on our side at its time
// limit: it fails, once, and the volume can be mounted again at once, while
// gvfs's late answer is ignored. Run where the application was made with a
// short mount limit (the scenario smb-gio-short-mounts).
TEST_F(SmbVolumes, AMountThatDoesNotFinishFailsOnOurSideAndFreesTheVolume)
{
    ASSERT_EQ(std::chrono::seconds(3), App().Places().mountLimit) << "run in the scenario smb-gio-short-mounts";
    ASSERT_TRUE(YieldUntil([] { return Share(GuestMac, "Public") != nullptr; }, 60)) << "the guest device is listed";
    if (StateOf(GuestMac, "Public") != ShareNotMounted)
        VelEvent::UnmountRequest("Guesthouse", "Public", GuestMac).Post();
    ASSERT_TRUE(YieldUntil([] { return StateOf(GuestMac, "Public") == ShareNotMounted; }, 30));
    Settle(500);
    {
        struct GoOn
        {
            ~GoOn() { OrderServer("continue"); }
        } goOn;
        AnswerTimes answers;
        OrderServer("stop");
        Settle(300);
        VelEvent::MountRequest("Public", "Guesthouse", false, GuestMac).Post();
        EXPECT_TRUE(YieldUntil([] { return StateOf(GuestMac, "Public") == ShareMounting; }, 2));
        EXPECT_TRUE(YieldUntil([] { return StateOf(GuestMac, "Public") == ShareMountFailed; }, 6))
            << "state " << StateOf(GuestMac, "Public");
        EXPECT_EQ(1, Messages());
        EXPECT_LT(answers.WorstMs(), AnswerBoundMs) << "the user-interface thread answered late";
    }
    Settle(2000);
    EXPECT_EQ(1, Messages()) << "the late answer reported nothing more";
    CloseMessages();
    VelEvent::MountRequest("Public", "Guesthouse", false, GuestMac).Post();
    EXPECT_TRUE(YieldUntil([] { return StateOf(GuestMac, "Public") == ShareMounted; }, 30))
        << "the volume is free for a new mount, state " << StateOf(GuestMac, "Public");
}
