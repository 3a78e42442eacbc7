// A normal user mounts, opens, writes and unmounts the volumes of a real
// Samba server through the program, with no administrator step: run by
// run-smb-tests, which starts smbd and the simulated devices and runs this
// program as a user of its own on a private session bus where gvfs can be
// started.
#include "gui/GuiTest.h"

#include "core/model/VelEvent.h"
#include "core/model/VelListDevice.h"
#include "gui/GuiPlaces.h"
#include "core/volumes/GioVolumes.h"
#include "core/volumes/MountLink.h"
#include "core/volumes/VolumeJobs.h"
#include "core/volumes/VolumePlace.h"
#include "dialogs/VelMessage.h"
#include "support/FakeTools.h"
#include "support/ScopedPathPrefix.h"
#include "tray/VelTaskbar.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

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

// Chooses the tray menu's volume item labelled `share` in the submenu of
// `device`, as a click does: the menu holding it sees it first, then the
// tray icon.
bool ChooseFromTray(const wxString& device, const wxString& share)
{
    VelTaskbar& taskbar = *App().GetTaskbar();
    std::unique_ptr<wxMenu> menu(taskbar.NewMenu());
    for (wxMenuItem* item : menu->GetMenuItems())
    {
        wxMenu* submenu = item->GetSubMenu();
        if (!submenu || item->GetItemLabelText().Strip(wxString::both) != device)
            continue;
        for (wxMenuItem* volume : submenu->GetMenuItems())
        {
            if (volume->GetItemLabelText().Strip(wxString::both) != share)
                continue;
            if (!submenu->SendEvent(volume->GetId()))
            {
                wxCommandEvent choice(wxEVT_MENU, volume->GetId());
                taskbar.ProcessEvent(choice);
            }
            return true;
        }
    }
    return false;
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
