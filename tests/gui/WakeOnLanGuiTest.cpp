// The Wake-on-LAN dialog and its result, driven through their handlers; the
// magic packet is received for real on a loopback port of the test's own.
#include "DesktopSession.h"
#include "GuiPlaces.h"
#include "GuiTest.h"
#include "VelWakeOnLanTestAccess.h"

#include "core/model/AnnouncedDevice.h"
#include "core/model/VelEvent.h"
#include "core/settings/SettingsStore.h"
#include "core/model/VelListDevice.h"
#include "ui/dialogs/VelWakeOnLan.h"
#include "ui/dialogs/VelWakeOnLanMessage.h"
#include "support/UdpSocket.h"
#include "support/WakeUpPacket.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/combobox.h>

#include <functional>
#include <string>

namespace
{
const char* const OfficeMac = "02:10:20:12:34:56";
const char* const OnlineMac = "02:10:20:77:88:99";

// Sends a char-hook key event straight to the window's handler, so the dialogs' key handling
// (Return, Escape, Tab) runs synchronously without a real keyboard or focus.
void PressKey(wxWindow* window, int key)
{
    wxKeyEvent press(wxEVT_CHAR_HOOK);
    press.m_keyCode = key;
    press.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(press);
}

// Each test gets the application's single Wake-on-LAN dialog and result window, three remembered
// devices and a loopback receiver on the port the application sends to.
class WakeOnLan : public testing::Test
{
protected:
    void SetUp() override
    {
        m_dialog = App().GetWakeOnLan();
        m_result = App().GetWakeOnLanMessage();
        // BindLoopback returns the bound port; any other value (for example when the port is
        // taken) stops the test, since no packet could be received.
        ASSERT_EQ(GuiPlaces::WakeUpPort, m_receiver.BindLoopback(GuiPlaces::WakeUpPort))
            << "the application's Wake-on-LAN packets go to that port";
        Remember(OfficeMac, "Office", "Torvik Quint");
        Remember("02:10:20:00:00:01", "Duo", "Torvik Duo"); // cannot be woken
        Remember(OnlineMac, "Online", "Tower Network");
        // Online is also put on the device list, so it counts as on the network; together with Duo
        // this leaves Office as the only listed entry. TearDown clears the list again.
        auto online = new VelDevice;
        online->MacAddress = OnlineMac;
        App().GetDevices()->Append(online);
    }
    void TearDown() override
    {
        App().GetDevices()->Clear();
        m_dialog->Hide();
    }

    static void Remember(const wxString& mac, const wxString& name, const wxString& model)
    {
        SettingsStore settings;
        settings.Config().Write(SettingsStore::DeviceKey(mac, SettingsEntry::Name), name);
        settings.Config().Write(SettingsStore::DeviceKey(mac, SettingsEntry::Model), model);
    }

    // Runs `send`, which shows the result modally; the result is read while
    // it is shown and then closed with `key`.
    void SendAndClose(const std::function<void()>& send, int key, const wxString& picture = wxString())
    {
        // Reset before each send so values from an earlier send cannot satisfy the checks below.
        m_shownModal = false;
        m_headline.clear();
        m_detail.clear();
        // The modal loop draws the dialog before the answer comes.
        wxTimer answer;
        // The timer fires inside the modal loop that send() starts, so it reads the result while
        // it is shown modally and then presses the key that ends that loop; send() returns only
        // after that key.
        answer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            m_shownModal = m_result->IsShown() && m_result->IsModal();
            m_headline = Unwrapped(m_result->Headline());
            m_detail = Unwrapped(m_result->Detail());
            if (!picture.empty())
                SaveScreenshot(m_result, picture);
            PressKey(m_result, key);
        });
        // With a picture the key is pressed after 800 ms instead of 300, leaving time for the
        // capture after drawing.
        answer.StartOnce(picture.empty() ? 300 : 800);
        send();
        EXPECT_TRUE(m_shownModal);
        EXPECT_FALSE(m_result->IsShown()) << "the key did not close the result";
        // Every caller closes with Return or Escape, and both must leave return code 0.
        EXPECT_EQ(0, m_result->LastReturnCode());
    }

    // Sets the combo box text directly, so text that is not one of the listed entries can be tried
    // too.
    void Choose(const wxString& text) { Controls(m_dialog).DeviceBox()->SetValue(text); }

    void ClickWake()
    {
        // A wxID_OK button event on the Wake button's own handler, as a mouse click would produce.
        wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
        click.SetEventObject(Controls(m_dialog).WakeButton());
        Controls(m_dialog).WakeButton()->GetEventHandler()->ProcessEvent(click);
    }

    // Exact message texts are checked only in the English scenario; the French one checks
    // behaviour alone.
    static bool English() { return !GuiScenario::current.french; }

    VelWakeOnLan* m_dialog = nullptr;
    VelWakeOnLanMessage* m_result = nullptr;
    UdpSocket m_receiver;
    bool m_shownModal = false;
    wxString m_headline;
    wxString m_detail;
};
} // namespace

TEST_F(WakeOnLan, ListsRememberedSleepersAndWakesTheChosenOne)
{
    m_dialog->ResetAndShow();
    EXPECT_TRUE(m_dialog->IsShown());
    EXPECT_EQ("00:00:00:00:00:00", Controls(m_dialog).DeviceBox()->GetValue()) << "the first opening";
    // Of the three remembered devices, Duo cannot be woken and Online is on the network, so one
    // entry remains.
    ASSERT_EQ(1u, Controls(m_dialog).DeviceBox()->GetCount()) << "only remembered, wakeable devices not on the network";
    EXPECT_EQ("Office (02:10:20:12:34:56)", Controls(m_dialog).DeviceBox()->GetString(0));

    Choose(Controls(m_dialog).DeviceBox()->GetString(0));
    SendAndClose([&] { ClickWake(); }, WXK_RETURN);
    // Waits up to 2000 ms for the datagram; the expected bytes are the wake-up packet built from
    // Office's MAC.
    EXPECT_EQ(WakeUpPacket("\x02\x10\x20\x12\x34\x56"), m_receiver.Receive(2000));
    if (English())
    {
        EXPECT_EQ("The wakeup signal has been sent to Office (02:10:20:12:34:56). Your device should appear in a "
                  "few moments.",
                  m_headline);
    }
    EXPECT_TRUE(m_dialog->IsShown()) << "the Wake-on-LAN dialog stays open";

    // The typed text stays for the next opening; the list is rebuilt.
    m_dialog->Hide();
    m_dialog->ResetAndShow();
    // After hiding and reopening, the box still holds the chosen entry while the list is rebuilt
    // with the same single entry.
    EXPECT_EQ("Office (02:10:20:12:34:56)", Controls(m_dialog).DeviceBox()->GetValue());
    EXPECT_EQ(1u, Controls(m_dialog).DeviceBox()->GetCount());
}

TEST_F(WakeOnLan, TypedNamesAndAddresses)
{
    m_dialog->ResetAndShow();
    // Lower-case "office" must still find the remembered "Office", and Numpad Enter both sends and
    // closes.
    Choose("office");
    SendAndClose([&] { PressKey(m_dialog, WXK_NUMPAD_ENTER); }, WXK_NUMPAD_ENTER);
    EXPECT_EQ(WakeUpPacket("\x02\x10\x20\x12\x34\x56"), m_receiver.Receive(2000)) << "a remembered name is woken";

    // Dashes and mixed case are accepted as a MAC; the packet carries the bytes 02 ab cd 12 34 56
    // either way.
    Choose("02-ab-CD-12-34-56");
    SendAndClose([&] { PressKey(m_dialog, WXK_RETURN); }, WXK_ESCAPE);
    EXPECT_EQ(WakeUpPacket("\x02\xab\xcd\x12\x34\x56"), m_receiver.Receive(2000));

    Choose("Nobody");
    SendAndClose([&] { ClickWake(); }, WXK_ESCAPE);
    // A 200 ms wait is enough to show that nothing was sent; the result still opens, with the
    // failure text.
    EXPECT_TRUE(m_receiver.Receive(200).empty()) << "a name that is not remembered is no MAC address";
    if (English())
    {
        EXPECT_EQ("The wakeup signal could not be sent to Nobody. Please check your settings and try again.",
                  m_headline);
    }
}

TEST_F(WakeOnLan, PictureOfTheDialog)
{
    m_dialog->ResetAndShow();
    SaveScreenshot(m_dialog, "wake-on-lan");
    ExpectNoControlsOverlap(m_dialog);
    ExpectLabelsWhole(m_dialog);
}

TEST_F(WakeOnLan, PictureOfTheResult)
{
    m_dialog->ResetAndShow();
    Choose("Office (02:10:20:12:34:56)");
    SendAndClose([&] { ClickWake(); }, WXK_RETURN, "wake-on-lan-result");
}

TEST_F(WakeOnLan, TabMovesBetweenTheTwoControlsAndEscapeHides)
{
    m_dialog->ResetAndShow();
    m_dialog->Raise();
    // Raising a window gives focus asynchronously, so this waits up to 3 s for any focus before
    // moving it.
    ASSERT_TRUE(YieldUntil([&] { return wxWindow::FindFocus() != nullptr; }, 3));
    Controls(m_dialog).DeviceBox()->SetFocus();
    ASSERT_TRUE(YieldUntil([&] { return wxWindow::FindFocus() != Controls(m_dialog).WakeButton(); }, 3));
    // Tab from the box moves to the button and a second Tab moves off it, so the dialog has the
    // two stops named by the test.
    PressKey(m_dialog, WXK_TAB);
    EXPECT_TRUE(YieldUntil([&] { return wxWindow::FindFocus() == Controls(m_dialog).WakeButton(); }, 3));
    PressKey(m_dialog, WXK_TAB);
    EXPECT_TRUE(YieldUntil([&] { return wxWindow::FindFocus() != Controls(m_dialog).WakeButton(); }, 3));

    PressKey(m_dialog, WXK_ESCAPE);
    EXPECT_FALSE(m_dialog->IsShown());
    // Escape hides the dialog, and nothing arrives within 100 ms.
    EXPECT_TRUE(m_receiver.Receive(100).empty()) << "Escape sent something";
}

// A name with brackets of its own: the MAC is the entry's last bracketed
// part, not what follows its first "(".
TEST_F(WakeOnLan, ANameWithBracketsWakesItsOwnMac)
{
    const wxString mac = "02:10:20:ab:cd:ef";
    Remember(mac, "Office (main)", "Torvik Quint");
    m_dialog->ResetAndShow();
    const wxString entry = "Office (main) (02:10:20:ab:cd:ef)";
    // Entries are the name followed by the MAC in brackets, even when the name has brackets of its
    // own.
    EXPECT_NE(wxNOT_FOUND, Controls(m_dialog).DeviceBox()->FindString(entry));
    Choose(entry);
    SendAndClose([&] { ClickWake(); }, WXK_RETURN);
    EXPECT_EQ(WakeUpPacket("\x02\x10\x20\xab\xcd\xef"), m_receiver.Receive(2000));
    SettingsStore settings;
    // Deletes the extra device's settings group, the parent of its name key, so later tests see
    // only the three devices of SetUp.
    settings.Config().DeleteGroup(SettingsStore::DeviceKey(mac, SettingsEntry::Name).BeforeLast('/'));
}

// The result follows the device it woke: waiting while the result is
// shown, awake once the device is announced, shown again for that if the
// user had closed it.
TEST_F(WakeOnLan, TheResultFollowsTheWokenDevice)
{
    m_dialog->ResetAndShow();
    Choose("Office (02:10:20:12:34:56)");
    SendAndClose([&] { ClickWake(); }, WXK_RETURN);
    if (English())
    {
        EXPECT_EQ("Waiting for Office (02:10:20:12:34:56)…", m_detail);
    }
    EXPECT_FALSE(m_detail.empty());

    // These TXT items announce Office's MAC; posting DeviceResolved as the DNS-SD browser would
    // makes Office appear on the network.
    const std::optional<AnnouncedDevice> record = AnnouncedDevice::FromTxtItems(
        {"NAME=Torvik Quint", "IP=127.0.0.1", "MAC=02:10:20:12:34:56"});
    ASSERT_TRUE(record);
    VelEvent::DeviceResolved("Office", *record).Post();
    // The result, closed by SendAndClose, must reappear within 5 s once the woken device is
    // announced.
    EXPECT_TRUE(YieldUntil([&] { return m_result->IsShown(); }, 5)) << "shown again with the outcome";
    EXPECT_FALSE(m_result->IsModal()) << "without a modal run of its own";
    if (English())
    {
        EXPECT_EQ("Office (02:10:20:12:34:56) is awake.", Unwrapped(m_result->Detail()));
    }
    // The detail must have moved on from the waiting text.
    EXPECT_NE(m_detail, Unwrapped(m_result->Detail()));
    PressKey(m_result, WXK_ESCAPE);
    EXPECT_FALSE(m_result->IsShown());
}
