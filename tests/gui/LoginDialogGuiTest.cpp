// The login dialog of the Volumes page: the account it stores for the
// current device (record, settings, credential store), and end to end with
// a simulated device, whose volumes are listed through the challenge login
// and mounted with stand-in SMB tools.
#include "VolumesWorld.h"
#include "VelAuthentificationForShareListingTestAccess.h"
#include "VelBoxConfigurationTestAccess.h"
#include "VelShareOnListTestAccess.h"

#include "core/credentials/CredentialStore.h"
#include "core/engine/DispatcherWindows.h"
#include "ui/dialogs/VelBoxPreferences.h"
#include "ui/login/VelAuthentificationForShareListing.h"
#include "support/SimulatedDevice.h"

#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/translation.h>

#include <string>
#include <vector>

namespace
{
VelAuthentificationForShareListing* Login()
{
    return App().GetConfiguration()->GetLogin();
}

// What the user enters in the dialog before OK; `guest` picks the guest
// choice, and the other fields then stay as the choice leaves them.
struct Account
{
    bool guest;
    wxString name;
    wxString password;
    bool remember;
};

wxString Setting(const wxString& mac, const char* entry)
{
    return SettingsStore().Config().Read(SettingsStore::DeviceKey(mac, entry), "<absent>");
}

bool Remembered(const wxString& mac, const wxString& user, wxString& password)
{
    return App().GetCredentials()->Lookup(mac, user, password);
}

// Two devices of the tests that go from one device to another. (Not
// "Office": the simulated device of that name may still say goodbye while
// the next test runs.)
const char* const DeskMac = "02:00:00:00:00:33";
const char* const BackupMac = "02:00:00:00:00:32";

DeviceSpec DeskSpec()
{
    DeviceSpec spec{"Desk", DeskMac};
    spec.ip = "192.168.1.33";
    return spec;
}

DeviceSpec BackupSpec()
{
    DeviceSpec spec{"Backup", BackupMac};
    spec.ip = "192.168.1.32";
    return spec;
}

// The toolkit's failed checks (such as "EndModal called twice") while it
// lives, instead of their report on standard error.
class FailedChecks
{
public:
    FailedChecks() : m_previous(wxSetAssertHandler(&FailedChecks::Record)) { Recorded().clear(); }
    ~FailedChecks() { wxSetAssertHandler(m_previous); }
    static std::vector<std::string>& Recorded()
    {
        static std::vector<std::string> recorded;
        return recorded;
    }

private:
    static void Record(const wxString&, int, const wxString&, const wxString& condition, const wxString& message)
    {
        Recorded().push_back((condition + ": " + message).utf8_string());
    }
    wxAssertHandler_t m_previous;
};
} // namespace

class LoginTest : public VolumesTest
{
protected:
    // Opens the dialog with "Authentication…", lets `inside` act in it,
    // and returns once its run has ended.
    static void WithLoginDialog(const std::function<void(VelAuthentificationForShareListing&)>& inside)
    {
        WhileModal(Login(), [] { ClickButton(Window(), VelBoxConfiguration::AuthenticationId); },
                   [inside] { inside(*Login()); });
    }

    static void LogInAs(const Account& account)
    {
        WithLoginDialog([account](VelAuthentificationForShareListing& dialog) {
            if (account.guest)
            {
                Choose(Controls(dialog).GetGuestChoice());
                EXPECT_EQ("Guest", Controls(dialog).GetNameField()->GetValue());
                EXPECT_FALSE(Controls(dialog).GetNameField()->IsEnabled());
                EXPECT_FALSE(Controls(dialog).GetPasswordField()->IsEnabled());
                EXPECT_FALSE(Controls(dialog).GetRememberBox()->IsEnabled());
            }
            else
            {
                Choose(Controls(dialog).GetRegisteredChoice());
                EXPECT_TRUE(Controls(dialog).GetNameField()->IsEnabled());
                Controls(dialog).GetNameField()->ChangeValue(account.name);
                Controls(dialog).GetPasswordField()->ChangeValue(account.password);
                Controls(dialog).GetRememberBox()->SetValue(account.remember);
            }
            ClickButton(&dialog, VelAuthentificationForShareListing::OkId);
        });
        // The dispatcher stores the account once it has the dialog's event.
        Settle(50);
    }

    // Opens the dialog for the current device and has the preferences
    // interrupt it; `inside` acts in the dialog before that.
    static void SuspendLoginDialog(const std::function<void(VelAuthentificationForShareListing&)>& inside)
    {
        WithLoginDialog([inside](VelAuthentificationForShareListing& dialog) {
            inside(dialog);
            VelEvent::ShowPreferences().Post();
        });
        EXPECT_EQ(DispatcherWindows::LoginSuspended, Login()->GetLastResult());
        EXPECT_TRUE(Login()->IsShown());
        // On the screen, as the user finds it: the toolkit counts a dialog
        // as shown again when the server maps it after a quick Hide().
        Settle(200);
    }

    // Desk, shown on the Volumes page.
    static VelDevice* AnnounceDesk()
    {
        VelDevice* device = Announce(DeskSpec());
        Window()->ShowAndRaise();
        Controls(Window()).GetNotebook()->ChangeSelection(VelBoxConfiguration::VolumesPage);
        return device;
    }

    void TearDown() override
    {
        if (Login()->IsShown())
            Login()->Hide();
        App().GetPreferences()->Hide();
        for (const char* mac : {DeskMac, BackupMac})
            SettingsStore().Config().DeleteGroup(wxString("/") + mac);
        for (const char* mac : {Mac, DeskMac, BackupMac})
            App().GetCredentials()->Erase(mac, "bob");
        VolumesTest::TearDown();
    }
};

TEST_F(LoginTest, GuestStoresTheGuestAccount)
{
    VelDevice* device = AnnounceOffice();
    device->UserName = "bob";
    device->Password = "old";
    PostedEvents posted;
    LogInAs({true, "", "", false});
    EXPECT_EQ(wxID_OK, Login()->GetLastResult());
    // On a busy machine the dispatcher, and the window manager that unmaps
    // the dialog, may take their time: what is checked is waited for.
    EXPECT_TRUE(YieldUntil([] { return !Login()->IsShown(); }));
    EXPECT_TRUE(YieldUntil([&] { return device->UserName == "Guest"; }));
    EXPECT_EQ("", device->Password);
    EXPECT_TRUE(YieldUntil([] { return Setting(Mac, SettingsEntry::Username) == "Guest"; }));
    EXPECT_EQ("", Setting(Mac, SettingsEntry::Password));
    EXPECT_EQ("1", Setting(Mac, SettingsEntry::AuthenAs));
    EXPECT_EQ("Authenticated as Guest", Controls(Window()).GetAuthLabel()->GetLabel());
    EXPECT_TRUE(YieldUntil([] { return Controls(Window()).GetAuthLabel()->IsShown(); }));
    EXPECT_TRUE(YieldUntil([&] { return !posted.TextsOf(CredentialsChanged).empty(); }));
    Settle(50);
    EXPECT_EQ(std::vector<wxString>{Mac}, posted.TextsOf(CredentialsChanged)) << "posted once";
}

// The password is the account's for this run either way; it is kept beyond
// the run by the credential store only when asked, never in the settings.
TEST_F(LoginTest, RegisteredUserWithAndWithoutRememberingThePassword)
{
    VelDevice* device = AnnounceOffice();
    for (bool remember : {true, false})
    {
        SCOPED_TRACE(remember);
        PostedEvents posted;
        LogInAs({false, "bob", "secret", remember});
        EXPECT_EQ("bob", device->UserName);
        EXPECT_EQ("secret", device->Password);
        EXPECT_EQ("bob", Setting(Mac, SettingsEntry::Username));
        EXPECT_EQ("", Setting(Mac, SettingsEntry::Password)) << "never the password in the settings file";
        EXPECT_EQ(remember ? "1" : "0", Setting(Mac, SettingsEntry::Remember));
        EXPECT_EQ("0", Setting(Mac, SettingsEntry::AuthenAs));
        wxString stored;
        EXPECT_EQ(remember, Remembered(Mac, "bob", stored));
        EXPECT_EQ(remember ? "secret" : "", stored);
        EXPECT_EQ("Authenticated as bob", Controls(Window()).GetAuthLabel()->GetLabel());
        Settle(50);
        EXPECT_EQ(std::vector<wxString>{Mac}, posted.TextsOf(CredentialsChanged));
    }
}

TEST_F(LoginTest, TheNextRunShowsTheRememberedAccount)
{
    VelDevice* device = AnnounceOffice();
    LogInAs({false, "bob", "secret", true});
    device->Password.clear(); // as a new run knows it: from the credential store only
    WithLoginDialog([](VelAuthentificationForShareListing& dialog) {
        EXPECT_TRUE(Controls(dialog).GetRegisteredChoice()->GetValue());
        EXPECT_EQ("bob", Controls(dialog).GetNameField()->GetValue());
        EXPECT_TRUE(YieldUntil([&] { return Controls(dialog).GetPasswordField()->GetValue() == "secret"; }));
        EXPECT_TRUE(Controls(dialog).GetRememberBox()->GetValue());
        EXPECT_NE(wxString::npos, Unwrapped(Controls(dialog).GetExplanation()->GetLabel()).find("volumes of Office."));
        ClickButton(&dialog, VelAuthentificationForShareListing::CancelId);
    });
}

TEST_F(LoginTest, GuestTypedAsARegisteredNameReadsAsGuest)
{
    VelDevice* device = AnnounceOffice();
    LogInAs({false, "Guest", "", false});
    EXPECT_EQ("Guest", device->UserName);
    EXPECT_EQ("Authenticated as Guest", Controls(Window()).GetAuthLabel()->GetLabel());
    EXPECT_EQ("Guest", Setting(Mac, SettingsEntry::Username));
}

TEST_F(LoginTest, CancelStoresNothing)
{
    VelDevice* device = AnnounceOffice();
    device->UserName = "ann";
    device->Password = "kept";
    Controls(Window()).GetAuthLabel()->SetLabel("before");
    PostedEvents posted;
    WithLoginDialog([](VelAuthentificationForShareListing& dialog) {
        Choose(Controls(dialog).GetRegisteredChoice());
        Controls(dialog).GetNameField()->ChangeValue("carl");
        Controls(dialog).GetPasswordField()->ChangeValue("secret");
        Controls(dialog).GetRememberBox()->SetValue(true);
        ClickButton(&dialog, VelAuthentificationForShareListing::CancelId);
    });
    EXPECT_EQ(wxID_CANCEL, Login()->GetLastResult());
    EXPECT_EQ("ann", device->UserName);
    EXPECT_EQ("kept", device->Password);
    for (const char* entry : {SettingsEntry::Username, SettingsEntry::Password, SettingsEntry::Remember,
                              SettingsEntry::AuthenAs})
        EXPECT_EQ("<absent>", Setting(Mac, entry)) << entry;
    wxString stored;
    EXPECT_FALSE(Remembered(Mac, "carl", stored));
    EXPECT_EQ("before", Controls(Window()).GetAuthLabel()->GetLabel());
    Settle(50);
    EXPECT_EQ(0u, posted.CountOf(CredentialsChanged));
}

// The simulated device lists "public" for everyone and "bob" for bob.
TEST_F(LoginTest, SimulatedDeviceListsVolumesAsGuestAndAsBobThenMountsOne)
{
    if (SimulatedDevice::DeviceIp().empty())
        GTEST_SKIP() << "needs the test network of netns-run";
    const std::string ip = SimulatedDevice::DeviceIp();
    const std::string control = m_tools.Folder() + "/http-control.json";
    std::ofstream(control) << "{}";
    SimulatedDevice simulated({"--name", "Office", "--mac", Mac, "--ip", ip, "--http", "--http-control", control});
    ASSERT_TRUE(simulated.IsReady());
    ASSERT_TRUE(YieldUntil([] { return List()->GetRowCount() == 1; }, 20)) << "the announcement did not come";
    VelDevice* device = Devices().FindByMac(Mac);
    ASSERT_NE(nullptr, device);
    Window()->ShowAndRaise();
    Controls(Window()).GetNotebook()->ChangeSelection(VelBoxConfiguration::VolumesPage);
    ASSERT_TRUE(YieldUntil([] { return VolumeList()->GetRows().size() == 1; }, 20)) << "listed as guest";
    EXPECT_EQ("public", Row(0)->GetShare()->ShareName);

    LogInAs({false, "bob", "secret", false});
    ASSERT_TRUE(YieldUntil([] { return VolumeList()->GetRows().size() == 2; }, 20)) << "listed as bob";
    EXPECT_EQ("bob", Row(1)->GetShare()->ShareName);
    EXPECT_TRUE(Controls(Window()).GetAuthButton()->IsEnabled());

    // This device refuses the session when the hash does not prove the
    // password (one that answers and lists as guest shows the guest list).
    std::ofstream(control) << R"({"status": {"sid": 403}})";
    LogInAs({false, "bob", "wrong", false});
    EXPECT_TRUE(YieldUntil([&] { return device->ShareListStatus == ShareListSidFailed; }, 20))
        << device->ShareListStatus;
    EXPECT_TRUE(Controls(VolumeList()).GetMessage()->IsShown());
    EXPECT_EQ("Could not list volumes as bob. Please check authentication.",
              Unwrapped(Controls(VolumeList()).GetMessage()->GetLabel()));

    // The SMB tool records the mount in the test's mount table.
    std::ofstream(control) << "{}";
    LogInAs({true, "", "", false});
    ASSERT_TRUE(YieldUntil([] { return VolumeList()->GetRows().size() == 1; }, 20));
    m_tools.Add("smbmount", "printf '%s %s cifs rw 0 0\\n' \"$1\" \"$2\" >> '" + m_mountTable + "'");
    wxMouseEvent click(wxEVT_LEFT_DCLICK);
    click.SetEventObject(Row(0));
    Row(0)->GetEventHandler()->ProcessEvent(click);
    VelShare* share = device->Shares->FindByName("public");
    ASSERT_TRUE(YieldUntil([&] { return share->MountState == ShareMounted; }, 15));
    ASSERT_TRUE(YieldUntil([&] { return m_tools.Calls().size() == 2; }));
    const FakeTools::Call mount = m_tools.Calls()[0];
    EXPECT_EQ("smbmount", mount.program);
    EXPECT_EQ("//" + ip + "/public", mount.arguments.at(0));
    EXPECT_EQ(VolumePlace::MountFolder("Office", "public").utf8_string(), mount.arguments.at(1));
    EXPECT_EQ("nautilus", m_tools.Calls()[1].program) << "opened once mounted";
    EXPECT_EQ(VolumePlace::MountFolder("Office", "public").utf8_string(), m_tools.Calls()[1].arguments.at(0));
}

// The preferences come forward over the dialog; showing the window again
// brings the dialog back, modal, as it was left.
TEST_F(LoginTest, PreferencesSuspendTheDialogAndTheWindowBringsItBack)
{
    AnnounceOffice();
    WithLoginDialog([](VelAuthentificationForShareListing& dialog) {
        Controls(dialog).GetNameField()->ChangeValue("typed");
        VelEvent::ShowPreferences().Post();
    });
    EXPECT_EQ(DispatcherWindows::LoginSuspended, Login()->GetLastResult());
    EXPECT_TRUE(Login()->IsShown()) << "shown without a modal loop";
    EXPECT_FALSE(Login()->IsModal());

    // Queued behind the event, so that it acts inside the modal run the
    // event starts; a run left open is ended after a while.
    wxTimer guard;
    guard.Bind(wxEVT_TIMER, [](wxTimerEvent&) {
        ADD_FAILURE() << "the modal run was not ended";
        if (Login()->IsModal())
            Login()->EndModal(wxID_ABORT);
    });
    guard.StartOnce(20000);
    VelEvent::ShowConfiguration().Post();
    wxTheApp->CallAfter([] {
        EXPECT_TRUE(Login()->IsModal()) << "run again";
        EXPECT_EQ("typed", Controls(Login()).GetNameField()->GetValue()) << "as it was left";
        ClickButton(Login(), VelAuthentificationForShareListing::CancelId);
    });
    EXPECT_TRUE(YieldUntil([] { return Login()->GetLastResult() != DispatcherWindows::LoginSuspended; }, 25));
    guard.Stop();
    EXPECT_EQ(wxID_CANCEL, Login()->GetLastResult());
    EXPECT_FALSE(Login()->IsShown());
    App().GetPreferences()->Hide();
}

// Rows that share the fixture "the dialog opened for Desk, then
// interrupted by the preferences": the user selects another device, or
// Desk drops off the network, before OK. The account goes to Desk or,
// once Desk is gone, nowhere.
TEST_F(LoginTest, TheAccountGoesToTheDeviceTheDialogWasOpenedFor)
{
    struct Case
    {
        const char* name;
        bool deskStays;
    };
    for (const Case& c : {Case{"another device selected", true}, Case{"the device went away", false}})
    {
        SCOPED_TRACE(c.name);
        VelDevice* desk = AnnounceDesk();
        VelDevice* backup = Announce(BackupSpec());
        Click(RowOf(desk));
        SuspendLoginDialog([](VelAuthentificationForShareListing& dialog) {
            Choose(Controls(dialog).GetRegisteredChoice());
            Controls(dialog).GetNameField()->ChangeValue("bob");
            Controls(dialog).GetPasswordField()->ChangeValue("secret");
            Controls(dialog).GetRememberBox()->SetValue(true);
        });
        if (c.deskStays)
            Click(RowOf(backup));
        else
            Withdraw("Desk");
        Controls(Window()).GetAuthLabel()->SetLabel("before");
        ClickButton(Login(), VelAuthentificationForShareListing::OkId);
        Settle(50);
        EXPECT_FALSE(Login()->IsShown());

        EXPECT_EQ("", backup->UserName);
        EXPECT_EQ("<absent>", Setting(BackupMac, SettingsEntry::Username));
        EXPECT_EQ("<absent>", Setting(BackupMac, SettingsEntry::Remember));
        wxString stored;
        EXPECT_FALSE(Remembered(BackupMac, "bob", stored));
        EXPECT_EQ("before", Controls(Window()).GetAuthLabel()->GetLabel()) << "the window shows another device";
        EXPECT_EQ(c.deskStays ? "bob" : "<absent>", Setting(DeskMac, SettingsEntry::Username));
        EXPECT_EQ(c.deskStays, Remembered(DeskMac, "bob", stored));
        if (c.deskStays)
        {
            EXPECT_EQ("bob", desk->UserName);
            EXPECT_EQ("secret", stored);
        }
        TearDown();
        SetUp();
    }
}

// Rows that share the fixture "the dialog interrupted by the preferences":
// once the user has finished it, the window does not bring it back.
TEST_F(LoginTest, ADialogFinishedAfterTheInterruptionIsNotBroughtBack)
{
    struct Case
    {
        const char* name;
        std::function<void()> finish;
        int result;
    };
    const Case cases[] = {
        {"OK", [] { ClickButton(Login(), VelAuthentificationForShareListing::OkId); }, wxID_OK},
        {"Cancel", [] { ClickButton(Login(), VelAuthentificationForShareListing::CancelId); }, wxID_CANCEL},
        {"close box", [] { Login()->Close(); }, wxID_CANCEL},
    };
    AnnounceDesk();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SuspendLoginDialog([](VelAuthentificationForShareListing&) {});
        c.finish();
        Settle(50);
        EXPECT_FALSE(Login()->IsShown());
        EXPECT_EQ(c.result, Login()->GetLastResult());

        // Queued behind the event: a modal run the event started is seen
        // (and ended) from inside it.
        bool broughtBack = false;
        VelEvent::ShowConfiguration().Post();
        wxTheApp->CallAfter([&broughtBack] {
            broughtBack = Login()->IsModal();
            if (broughtBack)
                Login()->EndModal(wxID_ABORT);
        });
        Settle(200);
        EXPECT_FALSE(broughtBack);
        App().GetPreferences()->Hide();
    }
}

TEST_F(LoginTest, ASecondPreferencesLeavesTheInterruptedDialogAlone)
{
    AnnounceDesk();
    SuspendLoginDialog([](VelAuthentificationForShareListing& dialog) { Controls(dialog).GetNameField()->ChangeValue("typed"); });
    {
        FailedChecks checks;
        VelEvent::ShowPreferences().Post();
        Settle(100);
        EXPECT_EQ(std::vector<std::string>{}, FailedChecks::Recorded());
    }
    EXPECT_TRUE(Login()->IsShown());
    EXPECT_EQ(DispatcherWindows::LoginSuspended, Login()->GetLastResult());
    EXPECT_EQ("typed", Controls(Login()).GetNameField()->GetValue());
}

// Backup saved as guest, then Desk as bob: the dialog opens for Backup
// with the guest choice and everything that goes with it.
TEST_F(LoginTest, EachDeviceOpensTheDialogWithItsOwnChoice)
{
    VelDevice* desk = AnnounceDesk();
    VelDevice* backup = Announce(BackupSpec());
    Click(RowOf(backup));
    LogInAs({true, "", "", false});
    Click(RowOf(desk));
    LogInAs({false, "bob", "secret", true});
    Click(RowOf(backup));
    WithLoginDialog([](VelAuthentificationForShareListing& dialog) {
        EXPECT_TRUE(Controls(dialog).GetGuestChoice()->GetValue());
        EXPECT_FALSE(Controls(dialog).GetRegisteredChoice()->GetValue());
        EXPECT_EQ("Guest", Controls(dialog).GetNameField()->GetValue());
        EXPECT_EQ("", Controls(dialog).GetPasswordField()->GetValue());
        EXPECT_FALSE(Controls(dialog).GetRememberBox()->GetValue());
        EXPECT_FALSE(Controls(dialog).GetNameField()->IsEnabled());
        EXPECT_FALSE(Controls(dialog).GetPasswordField()->IsEnabled());
        EXPECT_FALSE(Controls(dialog).GetRememberBox()->IsEnabled());
        ClickButton(&dialog, VelAuthentificationForShareListing::OkId);
    });
    Settle(50);
    EXPECT_EQ("Guest", backup->UserName);
    EXPECT_EQ("1", Setting(BackupMac, SettingsEntry::AuthenAs));
    EXPECT_EQ("0", Setting(BackupMac, SettingsEntry::Remember));
    EXPECT_EQ("bob", desk->UserName) << "Desk keeps its account";
}

// The interface in French, with the catalogue the application uses; English
// again afterwards.
class FrenchLoginTest : public LoginTest
{
protected:
    void SetUp() override
    {
        LoginTest::SetUp();
        UseLanguage("fr");
        ASSERT_NE(wxString("Guest"), _("Guest")) << "no French catalogue";
    }
    void TearDown() override
    {
        UseLanguage("en");
        LoginTest::TearDown();
    }

private:
    static void UseLanguage(const char* language)
    {
        auto translations = new wxTranslations;
        translations->SetLanguage(language);
        translations->AddCatalog("internat");
        wxTranslations::Set(translations);
    }
};

// The guest choice writes the translated name into the field; the
// registered choice after it leaves it there.
TEST_F(FrenchLoginTest, GuestThenRegisteredStoresTheGuestAccountByItsOwnName)
{
    VelDevice* device = AnnounceDesk();
    WithLoginDialog([](VelAuthentificationForShareListing& dialog) {
        Choose(Controls(dialog).GetGuestChoice());
        EXPECT_EQ(_("Guest"), Controls(dialog).GetNameField()->GetValue());
        Choose(Controls(dialog).GetRegisteredChoice());
        ClickButton(&dialog, VelAuthentificationForShareListing::OkId);
    });
    Settle(50);
    EXPECT_EQ("Guest", device->UserName);
    EXPECT_EQ("Guest", Setting(DeskMac, SettingsEntry::Username));
    EXPECT_EQ(wxString::Format(_("Authenticated as %s"), _("Guest")), Controls(Window()).GetAuthLabel()->GetLabel());
}

TEST_F(FrenchLoginTest, AFailedGuestListingSaysGuest)
{
    VelDevice* device = AnnounceDesk();
    device->UserName = "Guest";
    device->ShareListStatus = ShareListSidFailed;
    Window()->RefreshCurrentDevice();
    const wxString guestText = _("Could not list volumes as guest. Please check authentication.");
    ASSERT_NE(wxString("Could not list volumes as guest. Please check authentication."), guestText);
    EXPECT_EQ(guestText, Unwrapped(Controls(VolumeList()).GetMessage()->GetLabel()));
}
