/*
 * Checks the running application as a whole: the state it starts in, its texts in the language of
 * the run, the pictures it chooses, its notices and its shutdown. The expected values follow
 * GuiScenario::current, which tells whether the run is in French and whether Vossel support is on.
 * Windows are reached through App(), and the tray's commands are sent as menu events straight to
 * the tray icon. The shutdown test ends the main loop and calls OnExit itself, so it runs in a
 * program of its own.
 */
#include "GuiTest.h"

#include "ui/configuration/VelBoxConfiguration.h"
#include "core/model/VelListDevice.h"
#include "ui/controls/Images.h"
#include "ui/dialogs/VelBoxPreferences.h"
#include "ui/controls/VelMessage.h"
#include "ui/dialogs/VelWakeOnLan.h"
#include "ui/dialogs/VelWakeOnLanMessage.h"
#include "core/discovery/VelLOOKBrowser.h"
#include "ui/tray/VelTaskbar.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// Used for every literal holding non-ASCII characters, such as "…" or "’", not only for French
// ones.
wxString French(const char* utf8)
{
    return wxString::FromUTF8(utf8);
}

void ClickOk(wxWindow* notice)
{
    // Button 0 of a notice is its OK button.
    ClickButton(notice, 0);
}
} // namespace

TEST(Startup, VosselSettingDecidesTheButtonAndTheStatus)
{
    const GuiScenario& scenario = GuiScenario::current;
    VelBoxPreferences* preferences = App().GetPreferences();
    ASSERT_NE(nullptr, preferences);
    EXPECT_EQ(scenario.vosselOn, preferences->IsVosselEnabled());
    const wxString label = preferences->GetVosselButton()->GetLabel();
    const wxString status = Unwrapped(preferences->GetVosselStatusText());
    // In a French run the check does not depend on the setting: the texts expected are those of
    // support switched off.
    if (scenario.french)
    {
        EXPECT_EQ("Activer", label);
        EXPECT_EQ(French("Activez la prise en charge de Vossel pour détecter et configurer les disques réseau Kelvo "
                         "de la génération précédente."),
                  status);
    }
    else if (scenario.vosselOn)
    {
        EXPECT_EQ("Deactivate", label);
        EXPECT_EQ("Vossel Support is active.", status);
    }
    else
    {
        EXPECT_EQ("Activate", label);
        EXPECT_EQ("Activate Vossel Support to detect and configure previous generation of Kelvo network disks.",
                  status);
    }
}

TEST(Startup, TextsFollowTheLanguageExactly)
{
    const bool french = GuiScenario::current.french;
    // In English, the key comes back unchanged.
    EXPECT_EQ(french ? French("Quitter Vantrel") : wxString("Quit Vantrel"), wxGetTranslation("Quit Vantrel"));
    EXPECT_EQ(french ? French("Réveiller un appareil…") : French("Wake Up a Device…"),
              wxGetTranslation(French("Wake Up a Device…")));
    // Both ports are filled into the translated text, so the numbers must show in either language;
    // only the English text begins with "Vossel Support couldn".
    const wxString portsText = wxString::Format(
        wxGetTranslation(French("Vossel Support couldn’t be started: another application is using the ports %d and "
                                "%d (UDP). Please quit this application to use Vossel Support.")),
        4445, 4446);
    EXPECT_NE(wxNOT_FOUND, portsText.Find("4445"));
    EXPECT_NE(wxNOT_FOUND, portsText.Find("4446"));
    EXPECT_EQ(!french, portsText.StartsWith("Vossel Support couldn"));
}

TEST(Startup, WindowsStartHiddenAroundAnEmptyDeviceList)
{
    ASSERT_NE(nullptr, App().GetDevices());
    EXPECT_EQ(0u, App().GetDevices()->GetCount());
    EXPECT_FALSE(App().GetConfiguration()->IsShown());
    EXPECT_FALSE(App().GetPreferences()->IsShown());
    EXPECT_FALSE(App().GetWakeOnLan()->IsShown());
    EXPECT_FALSE(App().GetWakeOnLanMessage()->IsShown());
    EXPECT_EQ("Vantrel", App().GetConfiguration()->GetTitle());
    EXPECT_NE(nullptr, App().GetTaskbar());
    EXPECT_NE(nullptr, App().GetAvahi());
    EXPECT_NE(nullptr, App().GetLookBrowser());
    // The result dialog is as wide as the Wake-on-LAN dialog plus its margin.
    EXPECT_EQ(App().GetWakeOnLan()->GetSize().GetWidth() + 10, App().GetWakeOnLanMessage()->GetSize().GetWidth());
}

namespace
{
// What choosing one of the tray menu's commands does.
void ChooseTrayCommand(VelTaskbar::Command command)
{
    // The command's value is the event id the tray icon dispatches on.
    wxCommandEvent choice(wxEVT_MENU, command);
    App().GetTaskbar()->ProcessEvent(choice);
}
} // namespace

TEST(Startup, TrayCommandsReachTheWindows)
{
    ChooseTrayCommand(VelTaskbar::PreferencesCommand);
    EXPECT_TRUE(YieldUntil([] { return App().GetPreferences()->IsShown(); }));
    App().GetPreferences()->Close();
    EXPECT_FALSE(App().GetPreferences()->IsShown()) << "closing the preferences only hides them";
}

TEST(Pictures, ChoosersReadTheRightFilesAndFallBack)
{
    wxString model = "Torvik Duo";
    const wxBitmap duo = Images::DeviceImage(model).GetBitmap(wxDefaultSize);
    // DeviceImage takes the model by reference and rewrites it: "Torvik Duo" becomes "Torvik_Duo".
    EXPECT_EQ("Torvik_Duo", model);
    ASSERT_TRUE(duo.IsOk());
    EXPECT_EQ(wxSize(48, 48), duo.GetSize());

    // A model without a picture of its own shows the application icon.
    wxString unknown = "Model From The Future";
    const wxBitmap fallback = Images::DeviceImage(unknown).GetBitmap(wxDefaultSize);
    ASSERT_TRUE(fallback.IsOk());
    const wxImage expected = Images::Load("Application_icon_48x48.png").GetBitmap(wxDefaultSize).ConvertToImage();
    const wxImage shown = fallback.ConvertToImage();
    ASSERT_EQ(expected.GetSize(), shown.GetSize());
    // Three bytes a pixel, RGB, so the whole picture is compared; the 48 × 48 device picture is
    // 6912 bytes, compared below with the icon.
    EXPECT_EQ(0, memcmp(expected.GetData(), shown.GetData(), expected.GetWidth() * expected.GetHeight() * 3));
    EXPECT_NE(0, memcmp(expected.GetData(), duo.ConvertToImage().GetData(), 48 * 48 * 3));

    // Each of the four volume pictures, 0 to 3, is 32 × 32.
    for (int picture : {0, 1, 2, 3})
    {
        const auto chosen = static_cast<IconNames::VolumePicture>(picture);
        EXPECT_EQ(wxSize(32, 32), Images::VolumeStateImage(chosen).GetDefaultSize()) << picture;
    }
    bool visible = false;
    // The flag tells whether the mount picture is shown at all: a mounted share has a 16 × 16
    // picture, a share not mounted none.
    EXPECT_EQ(wxSize(16, 16), Images::MountStateImage(ShareMounted, visible).GetDefaultSize());
    EXPECT_TRUE(visible);
    EXPECT_FALSE(Images::MountStateImage(ShareNotMounted, visible).IsOk());
    EXPECT_FALSE(visible);
    EXPECT_FALSE(Images::Load("no_such_picture.png").IsOk());
}

TEST(Notices, TwoAtOnceAndClosingOneLeavesTheOther)
{
    const wxString longText =
        "The volume //192.168.1.20/Music could not be mounted. The mount point at /home/someone/kelvo_mount/Office/"
        "Music could not be created: please check the permissions.";
    // A weak reference turns null when its window is destroyed, which is what the later waits on
    // !first and !second check.
    wxWeakRef<VelMessage> first(new VelMessage(nullptr, longText));
    wxWeakRef<VelMessage> second(new VelMessage(App().GetConfiguration(), "Second notice"));
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(first->IsShown());
    EXPECT_TRUE(second->IsShown());
    EXPECT_FALSE(first->IsModal());
    EXPECT_EQ("Velmora", first->GetTitle());
    EXPECT_EQ(wxSize(400, 150), first->GetSize());

    // The long text is wrapped to fit its area.
    wxStaticText* text = nullptr;
    // Keeps the first static text among the notice's children.
    for (wxWindow* child : first->GetChildren())
        text = text ? text : wxDynamicCast(child, wxStaticText);
    ASSERT_NE(nullptr, text);
    EXPECT_NE(wxNOT_FOUND, text->GetLabel().Find('\n'));
    EXPECT_EQ(longText, Unwrapped(text->GetLabel()));

    ClickOk(first);
    EXPECT_TRUE(YieldUntil([&] { return !first; })) << "a closed notice goes away for good";
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->IsShown());

    second->Close();
    EXPECT_TRUE(YieldUntil([&] { return !second; }));
}

// Runs in a program of its own (the gui-shutdown test): it ends the
// application's run.
TEST(Shutdown, QuitRequestEndsTheLoopAndEverythingGoesInOrder)
{
    struct Step
    {
        std::string window;
        bool lookBrowserGone, avahiGone, devicesGone, taskbarGone;
    };
    std::vector<Step> steps;
    wxWeakRef<VelTaskbar> taskbar(App().GetTaskbar());
    const auto record = [&](wxWindow* window, const std::string& name) {
        // The window and its name are captured by value, since the handler outlives this call; the
        // event-object check keeps only the window's own destruction.
        window->Bind(wxEVT_DESTROY, [&, window, name](wxWindowDestroyEvent& event) {
            if (event.GetEventObject() == window)
                steps.push_back({name, !App().GetLookBrowser(), !App().GetAvahi(), !App().GetDevices(), !taskbar});
            event.Skip();
        });
    };
    record(App().GetWakeOnLanMessage(), "wake-on-lan result");
    record(App().GetWakeOnLan(), "wake-on-lan");
    record(App().GetPreferences(), "preferences");
    record(App().GetConfiguration(), "configuration");

    // The tray menu's quit command queues a quit request, which ends the
    // main loop.
    ChooseTrayCommand(VelTaskbar::QuitCommand);
    EXPECT_TRUE(MainLoopEnds(10)) << "QuitRequest did not end the main loop";

    // The test calls OnExit itself after the loop has ended; it must return 0.
    EXPECT_EQ(0, App().OnExit());
    GuiScenario::current.exited = true;
    // A job that ends after this finds the channel closed.
    struct Counter
    {
        size_t count = 0;
        void On(VelEvent&) { ++count; }
    } late;
    // The counter is bound to the application only around the post, so it sees whatever the ended
    // application still dispatches.
    wxTheApp->Bind(VelEventType, &Counter::On, &late);
    VelEvent::UnmountDone("Docs", "Office", "00:11:22:33:44:55").Post();
    wxTheApp->ProcessPendingEvents();
    wxTheApp->Unbind(VelEventType, &Counter::On, &late);
    EXPECT_EQ(0u, late.count) << "an event was queued into the ended application";

    // One step for each of the four windows recorded, in the order they went.
    ASSERT_EQ(4u, steps.size());
    EXPECT_EQ("wake-on-lan result", steps[0].window);
    EXPECT_EQ("wake-on-lan", steps[1].window);
    EXPECT_EQ("preferences", steps[2].window);
    EXPECT_EQ("configuration", steps[3].window);
    EXPECT_TRUE(steps[0].lookBrowserGone && steps[0].avahiGone && steps[0].devicesGone)
        << "discovery and the device list go before any window";
    EXPECT_FALSE(steps[1].taskbarGone) << "the tray icon goes after the Wake-on-LAN dialogs";
    EXPECT_TRUE(steps[2].taskbarGone) << "the tray icon goes before the preferences";
    EXPECT_EQ(nullptr, App().GetConfiguration());
    EXPECT_EQ(nullptr, App().GetTaskbar());
}
