// The preferences, clicked through their own handlers.
#include "DesktopSession.h"
#include "GuiTest.h"
#include "VelBoxPreferencesTestAccess.h"

#include "core/settings/LoginStart.h"
#include "core/settings/SettingsStore.h"
#include "ui/dialogs/VelBoxPreferences.h"
#include "core/discovery/VelLOOKBrowser.h"
#include "core/discovery/VelVossel.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filename.h>
#include <wx/stattext.h>

#include <sys/stat.h>

#include <string>

namespace
{
// Every test uses the one preferences dialog the application holds, so a state left by one test is
// seen by the next.
VelBoxPreferences& Preferences()
{
    return *App().GetPreferences();
}

// Like a user click: the box's value is set, then wxEVT_CHECKBOX with that value as its int goes
// through the box's own handler.
void Tick(wxCheckBox* box, bool value)
{
    box->SetValue(value);
    wxCommandEvent click(wxEVT_CHECKBOX, box->GetId());
    click.SetInt(value);
    click.SetEventObject(box);
    box->GetEventHandler()->ProcessEvent(click);
}

void ClickVosselButton()
{
    wxButton* button = Preferences().GetVosselButton();
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

// A missing key reads as "<absent>", so an entry that was never written cannot pass for "0" or
// "1".
wxString Setting(const char* key)
{
    SettingsStore settings;
    return settings.Config().Read(key, "<absent>");
}

bool Exists(const std::string& path)
{
    struct stat info;
    // lstat checks the path itself, so a symbolic link counts even when its target is missing.
    return ::lstat(path.c_str(), &info) == 0;
}

std::string Home()
{
    return std::getenv("HOME");
}
} // namespace

TEST(Preferences, LoginStartOnThenOffLeavesNothing)
{
    // The KDE autostart folders are created first so a link can be made there. mkdir failing on an
    // existing folder is ignored.
    const std::string home = Home();
    ::mkdir((home + "/.kde").c_str(), 0755);
    ::mkdir((home + "/.kde/Autostart").c_str(), 0755);

    Tick(Controls(Preferences()).GetAutostartBox(), true);
    EXPECT_EQ("1", Setting(SettingsEntry::LoadAtOpenSession));
    EXPECT_TRUE(Exists(LoginStart::KdeLink(home)));
    EXPECT_TRUE(Exists(LoginStart::AutostartEntry(home)));

    Tick(Controls(Preferences()).GetAutostartBox(), false);
    EXPECT_EQ("0", Setting(SettingsEntry::LoadAtOpenSession));
    EXPECT_FALSE(Exists(LoginStart::KdeLink(home)));
    EXPECT_FALSE(Exists(LoginStart::AutostartEntry(home)));
    // Turning the option off also leaves no ~/.config/autostart folder behind.
    EXPECT_FALSE(Exists(home + "/.config/autostart"));
}

TEST(Preferences, BlinkBoxWritesItsEntryAtOnce)
{
    Tick(Controls(Preferences()).GetBlinkBox(), true);
    EXPECT_EQ("1", Setting(SettingsEntry::ActivateBuble));
    Tick(Controls(Preferences()).GetBlinkBox(), false);
    EXPECT_EQ("0", Setting(SettingsEntry::ActivateBuble));
}

// Each click switches legacy discovery and the receiver; the status follows
// what the receiver reports.
TEST(Preferences, VosselButtonSwitchesLegacyDiscovery)
{
    // Two clicks return the option to this starting state, which the last line checks.
    const bool startedOn = Preferences().IsVosselEnabled();
    const VelLOOKBrowser& browser = *App().GetLookBrowser();
    for (int click = 0; click < 2; ++click)
    {
        // `on` is the state this click is expected to produce.
        const bool on = !Preferences().IsVosselEnabled();
        SCOPED_TRACE(on ? "switching on" : "switching off");
        ClickVosselButton();
        EXPECT_EQ(on, Preferences().IsVosselEnabled());
        EXPECT_EQ(on ? "1" : "0", Setting(SettingsEntry::Vossel));
        EXPECT_EQ(wxGetTranslation(on ? "Deactivate" : "Activate"), Preferences().GetVosselButton()->GetLabel());
        // The browser's send timer and the Vossel receiver both run exactly when the option is on.
        EXPECT_EQ(on, browser.SendTimer().IsRunning());
        EXPECT_EQ(on, VelVossel::Instance().IsRunning());
        const wxString expected = wxGetTranslation(
            on ? "Vossel Support is active."
               : "Activate Vossel Support to detect and configure previous generation of Kelvo network disks.");
        // The status text follows what the receiver reports, so it may change later and is polled.
        EXPECT_TRUE(YieldUntil([&] { return Unwrapped(Preferences().GetVosselStatusText()) == expected; }))
            << Preferences().GetVosselStatusText();
    }
    EXPECT_EQ(startedOn, Preferences().IsVosselEnabled());
}

TEST(Preferences, Picture)
{
    // The dialog is shown only for the screenshot and the layout checks, then hidden again.
    Preferences().Show();
    SaveScreenshot(&Preferences(), "preferences");
    ExpectNoControlsOverlap(&Preferences());
    ExpectLabelsWhole(&Preferences());
    Preferences().Hide();
}
