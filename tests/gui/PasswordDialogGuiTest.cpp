// Apply through the administration password dialog: its three states, the
// command it has sent, the outcomes and their late arrival.
#include "ConfigurationWorld.h"
#include "VelBoxConfigurationTestAccess.h"
#include "VelBoxConfirmTestAccess.h"

#include "ui/controls/KvProgressIndicator.h"
#include "ui/configuration/VelBoxConfirm.h"
#include "support/UdpSocket.h"

#include <wx/frame.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <chrono>

namespace
{
// The dialog of the Apply under way, once it is running.
VelBoxConfirm* Confirm()
{
    return App().GetConfiguration()->GetConfirm();
}

// This acts like a key press in the box: ChangeValue sets the text without sending a text-changed
// event. A wxEVT_TEXT_ENTER carrying the same text then goes through the box's own handler chain,
// so the dialog sends just as it would on Enter.
void PressEnterIn(wxTextCtrl* box, const wxString& typed)
{
    box->ChangeValue(typed);
    wxCommandEvent enter(wxEVT_TEXT_ENTER, box->GetId());
    enter.SetEventObject(box);
    enter.SetString(typed);
    box->GetEventHandler()->ProcessEvent(enter);
}

// The prompt asks for the password of `device`, then says how it travels.
bool PromptNames(const VelBoxConfirm& dialog, const wxString& device)
{
    // The whole label is compared after Unwrapped, so a prompt with another device name or any
    // other wording fails.
    return Unwrapped(Controls(dialog).GetPrompt()->GetLabel()) ==
           "Please enter the administration password for " + device +
               ". It is sent across the local network in clear.";
}

// Before sending, the prompt, label, box and Send are shown and Send is usable. Close is present
// but disabled, and Cancel is shown.
bool InPasswordState(const VelBoxConfirm& dialog)
{
    return Controls(dialog).GetPrompt()->IsShown() && Controls(dialog).GetPasswordLabel()->IsShown() &&
           Controls(dialog).GetPasswordBox()->IsShown() && Controls(dialog).GetSendButton()->IsShown() &&
           Controls(dialog).GetSendButton()->IsEnabled() && !Controls(dialog).GetCloseButton()->IsEnabled() &&
           Controls(dialog).GetCancelButton()->IsShown();
}

// After sending, the entry and Send are hidden, Close is shown but disabled, and Cancel stays
// usable. The status reads the loading message. The progress indicator is not part of this check;
// the first test looks at it only after the datagram has arrived.
bool InWorkingState(const VelBoxConfirm& dialog)
{
    return !Controls(dialog).GetPrompt()->IsShown() && !Controls(dialog).GetPasswordLabel()->IsShown() &&
           !Controls(dialog).GetPasswordBox()->IsShown() && !Controls(dialog).GetSendButton()->IsShown() &&
           Controls(dialog).GetCloseButton()->IsShown() && !Controls(dialog).GetCloseButton()->IsEnabled() &&
           Controls(dialog).GetCancelButton()->IsShown() && Controls(dialog).GetCancelButton()->IsEnabled() &&
           Controls(dialog).GetStatusText()->GetLabel() == wxString::FromUTF8("Loading configuration…");
}

// Once an outcome arrives, only Close is left as a shown button, and it is enabled. The spinner is
// hidden. The status message is not checked here, because each test compares its own text.
bool InOutcomeState(const VelBoxConfirm& dialog)
{
    return !Controls(dialog).GetPasswordBox()->IsShown() && !Controls(dialog).GetCancelButton()->IsShown() &&
           !Controls(dialog).GetSendButton()->IsShown() && Controls(dialog).GetCloseButton()->IsShown() &&
           Controls(dialog).GetCloseButton()->IsEnabled() && !Controls(dialog).GetProgress()->IsShown();
}
} // namespace

// Apply runs the dialog modally; `inside` drives it and must end it.
class ApplyTest : public ConfigurationTest
{
protected:
    // Apply queues `inside` with CallAfter and then clicks Apply. The click opens the dialog
    // modally, and the modal loop runs the queued call, so `inside` always meets a dialog that
    // already exists. `inside` has to end that modal loop through Cancel, Close or the close box;
    // until it does, ClickButton does not return.
    void Apply(const std::function<void(VelBoxConfirm&)>& inside)
    {
        // The dialog exists once Apply has run; it runs modally right away.
        wxTheApp->CallAfter([inside] {
            // A failed ASSERT here returns from the queued lambda only, so `inside` is skipped
            // rather than called on a null dialog.
            ASSERT_NE(nullptr, Confirm());
            EXPECT_TRUE(Confirm()->IsModal());
            inside(*Confirm());
        });
        // This returns only after the modal loop, started inside the click, has been ended by
        // `inside`.
        ClickButton(Window(), VelBoxConfiguration::ApplyId);
    }
};

TEST_F(ApplyTest, TheCommandGoesOutWithTheTypedPasswordAndTheFailureOfAnotherDeviceIsNotShown)
{
    // The devices are Device 1 and Device 2, with MACs ending in 01 and 02. Device 1 is the one
    // the dialog names, so the command is for it. Its account name and password are set so the
    // test can later check that they survive.
    const auto devices = AnnounceNumbered(2, false);
    devices[0]->UserName = "bob";
    devices[0]->Password = "account pw";
    // The typed address becomes the fifth field of the expected datagram, and Manual puts false in
    // the third.
    Type(IpField, "192.168.1.60");
    Choose(Controls(Window()).GetManualRadio());
    // Where the devices listen: the command is broadcast, and this host
    // hears its own broadcasts.
    UdpSocket requests;
    // If the port cannot be bound, the test stops before the dialog opens, because otherwise
    // Receive could never see the command.
    ASSERT_TRUE(requests.Listen(4445));

    Apply([&](VelBoxConfirm& dialog) {
        EXPECT_TRUE(InPasswordState(dialog));
        EXPECT_TRUE(PromptNames(dialog, "Device 1")) << Controls(dialog).GetPrompt()->GetLabel();
        PressEnterIn(Controls(dialog).GetPasswordBox(), "admin secret");
        EXPECT_TRUE(InWorkingState(dialog));
        // Once sent, the password box is emptied.
        EXPECT_EQ("", Controls(dialog).GetPasswordBox()->GetValue()) << "the entry forgets the password";

        // The dispatcher sends the command and starts the spinner.
        std::string datagram;
        bool received = false;
        // `received` is sticky: after one datagram has arrived, later polls no longer call
        // Receive, which could overwrite `datagram` or wait again. Each Receive waits with a limit
        // of 20.
        EXPECT_TRUE(YieldUntil([&] { return received = received || requests.Receive(datagram, 20); }));
        // The command is slash-separated: CONF, the target MAC, the Manual/DHCP flag (false here,
        // true in the DHCP test below), the typed password, and then the address values from the
        // form.
        EXPECT_EQ("CONF/02:00:00:00:00:01/false/admin secret/192.168.1.60/255.255.255.0/192.168.1.1/"
                  "192.168.1.2/0.0.0.0",
                  datagram);
        EXPECT_TRUE(Controls(dialog).GetProgress()->IsShown());
        EXPECT_TRUE(Controls(dialog).GetProgress()->IsTurning());

        // A failure of another device leaves the dialog waiting.
        VelEvent::VosselFailed("02:00:00:00:00:02", "192.168.1.22").Post();
        Settle();
        EXPECT_TRUE(InWorkingState(dialog));

        // A failure of this device is shown.
        VelEvent::VosselFailed("02:00:00:00:00:01", "192.168.1.21").Post();
        EXPECT_TRUE(YieldUntil([&] { return InOutcomeState(dialog); }));
        EXPECT_EQ("The network configuration could not be applied on Device 1.",
                  Unwrapped(Controls(dialog).GetStatusText()->GetLabel()));
        // Dismissing with Close destroys the dialog, which the next line waits for. The close box
        // in the last tests keeps it instead.
        ClickButton(&dialog, VelBoxConfirm::CloseId);
    });
    EXPECT_TRUE(YieldUntil([] { return Confirm() == nullptr; })) << "dismissed: destroyed";
    EXPECT_TRUE(Window()->IsShown());
    // The administration password typed in the dialog does not replace the device's stored account
    // credentials.
    EXPECT_EQ("account pw", devices[0]->Password) << "the account password is not the administration password";
    EXPECT_EQ("bob", devices[0]->UserName);
    // A failure removes no row, so both devices stay listed.
    EXPECT_EQ(2u, List()->GetRowCount());
}

TEST_F(ApplyTest, AnAppliedConfigurationRemovesTheRowAndTheNextApplyStartsAfresh)
{
    const auto devices = AnnounceNumbered(3, true);
    // Selecting device 2's row makes it the target, and the prompt names it.
    Click(RowOf(devices[1]));
    Choose(Controls(Window()).GetManualRadio());
    PostedEvents posted;
    Apply([&](VelBoxConfirm& dialog) {
        EXPECT_TRUE(PromptNames(dialog, "Device 2"));
        // Send is clicked with nothing typed; the dialog still goes to the working state.
        ClickButton(&dialog, VelBoxConfirm::SendId);
        EXPECT_TRUE(InWorkingState(dialog));
        VelEvent::VosselApplied("02:00:00:00:00:02", "192.168.1.22").Post();
        EXPECT_TRUE(YieldUntil([&] { return InOutcomeState(dialog); }));
        EXPECT_EQ("New configuration applied. The disk will reappear in a few moments.",
                  Unwrapped(Controls(dialog).GetStatusText()->GetLabel()));
        // A success from the target device removes its row, leaving 2 of 3.
        EXPECT_TRUE(YieldUntil([] { return List()->GetRowCount() == 2; })) << "the device's row goes";
        ClickButton(&dialog, VelBoxConfirm::CloseId);
    });
    EXPECT_TRUE(YieldUntil([] { return Confirm() == nullptr; }));
    // PostedEvents records what is posted during the test: exactly one DeviceForgotten, for MAC
    // 02.
    EXPECT_EQ(std::vector<wxString>{"02:00:00:00:00:02"}, posted.TextsOf(DeviceForgotten));
    EXPECT_FALSE(Devices().HasMac("02:00:00:00:00:02"));
    // With device 2 gone, device 1 becomes current and is the only highlighted row.
    EXPECT_EQ(devices[0], Window()->GetCurrentDevice()) << "the first remaining row becomes current";
    EXPECT_EQ(std::vector<VelElement*>{RowOf(devices[0])}, Highlighted());

    // A fresh dialog, naming the device selected now.
    Click(RowOf(devices[2]));
    Choose(Controls(Window()).GetManualRadio());
    // A second Apply opens in the password state for the device selected now, not in the outcome
    // state the first dialog ended in.
    Apply([&](VelBoxConfirm& dialog) {
        EXPECT_TRUE(InPasswordState(dialog));
        EXPECT_TRUE(PromptNames(dialog, "Device 3"));
        ClickButton(&dialog, VelBoxConfirm::CancelId);
    });
    EXPECT_TRUE(YieldUntil([] { return Confirm() == nullptr; }));
}

// Cancel closes the dialog; the command still waits for its answer: a
// forged one from another host changes nothing, the device's own success
// has its row go (it comes back at its new address).
TEST_F(ApplyTest, CancelWhileWorkingAndALateOutcome)
{
    const auto devices = AnnounceNumbered(2, false);
    Choose(Controls(Window()).GetDhcpRadio());
    Apply([&](VelBoxConfirm& dialog) {
        PressEnterIn(Controls(dialog).GetPasswordBox(), "pw");
        EXPECT_TRUE(InWorkingState(dialog));
        ClickButton(&dialog, VelBoxConfirm::CancelId);
        // Cancel ends the modal loop at once, although the command is still waiting for its
        // answer.
        EXPECT_FALSE(dialog.IsModal());
    });
    EXPECT_TRUE(YieldUntil([] { return Confirm() == nullptr; }));
    const VelDevice* current = Window()->GetCurrentDevice();
    // This success carries MAC 01 but address .99. Settle(300) gives it time to be handled, and
    // afterwards the row count, the absent dialog and the current device must all be unchanged.
    VelEvent::VosselApplied("02:00:00:00:00:01", "192.168.1.99").Post();
    Settle(300);
    EXPECT_EQ(2u, List()->GetRowCount()) << "anyone on the network can send OK_CONF";
    EXPECT_EQ(nullptr, Confirm());
    EXPECT_EQ(current, Window()->GetCurrentDevice());

    // The same MAC with address .21 is accepted even after the dialog is gone, and only that
    // device's row goes.
    VelEvent::VosselApplied("02:00:00:00:00:01", "192.168.1.21").Post();
    EXPECT_TRUE(YieldUntil([] { return List()->GetRowCount() == 1; })) << "the device's own answer counts";
    EXPECT_FALSE(Devices().HasMac("02:00:00:00:00:01"));
    EXPECT_TRUE(Devices().HasMac("02:00:00:00:00:02"));
}

// The dialog is for the device Apply was pressed for: the window showing
// another device meanwhile (the tray's device submenu) changes neither the
// command's device nor the prompt.
TEST_F(ApplyTest, TheCommandGoesToTheDeviceApplyWasPressedFor)
{
    const auto devices = AnnounceNumbered(2, false);
    Choose(Controls(Window()).GetDhcpRadio());
    UdpSocket requests;
    ASSERT_TRUE(requests.Listen(4445));
    Apply([&](VelBoxConfirm& dialog) {
        // The window now shows device 2 while the dialog for device 1 is open.
        Window()->ShowDeviceVolumes(devices[1]->MacAddress);
        EXPECT_EQ(devices[1], Window()->GetCurrentDevice());
        EXPECT_TRUE(PromptNames(dialog, "Device 1"));
        PressEnterIn(Controls(dialog).GetPasswordBox(), "pw of 1");
        std::string datagram;
        bool received = false;
        EXPECT_TRUE(YieldUntil([&] { return received = received || requests.Receive(datagram, 20); }));
        // rfind(prefix, 0) == 0 means the datagram starts with the prefix. `true` comes from the
        // DHCP choice, and nothing after the password is compared.
        EXPECT_EQ(0u, datagram.rfind("CONF/02:00:00:00:00:01/true/pw of 1/", 0)) << datagram;
        ClickButton(&dialog, VelBoxConfirm::CancelId);
    });
    EXPECT_TRUE(YieldUntil([] { return Confirm() == nullptr; }));
    // ChangeSelection, unlike SetSelection, sends no page-change events, so the notebook returns
    // to the network page without running its handlers.
    Controls(Window()).GetNotebook()->ChangeSelection(VelBoxConfiguration::NetworkPage);
}

// The device went away while its password was typed: nothing is sent, and
// the dialog says the configuration could not be applied on it.
TEST_F(ApplyTest, ADeviceThatVanishesUnderTheOpenDialogGetsNoCommand)
{
    const auto devices = AnnounceNumbered(2, false);
    Choose(Controls(Window()).GetDhcpRadio());
    UdpSocket requests;
    ASSERT_TRUE(requests.Listen(4445));
    Apply([&](VelBoxConfirm& dialog) {
        // The device is removed while its prompt is open, and the test waits until the device list
        // no longer holds its MAC.
        VelEvent::DeviceRemoved("Device 1", "02:00:00:00:00:01").Post();
        EXPECT_TRUE(YieldUntil([] { return !Devices().HasMac("02:00:00:00:00:01"); }));
        PressEnterIn(Controls(dialog).GetPasswordBox(), "pw");
        // Pressing Enter then leads straight to the failure outcome, with no command sent.
        EXPECT_TRUE(YieldUntil([&] { return InOutcomeState(dialog); }));
        EXPECT_EQ("The network configuration could not be applied on Device 1.",
                  Unwrapped(Controls(dialog).GetStatusText()->GetLabel()));
        std::string datagram;
        // Receive must time out after waiting 300. If anything did arrive, the message prints it.
        EXPECT_FALSE(requests.Receive(datagram, 300)) << "no command went out: " << datagram;
        ClickButton(&dialog, VelBoxConfirm::CloseId);
    });
    EXPECT_TRUE(YieldUntil([] { return Confirm() == nullptr; }));
}

// Closed with its close box before sending, the dialog gives way to a fresh
// one for the device selected at the next Apply.
TEST_F(ApplyTest, AfterTheCloseBoxTheNextApplyIsForTheDeviceSelectedThen)
{
    const auto devices = AnnounceNumbered(2, false);
    Choose(Controls(Window()).GetDhcpRadio());
    // Closing with the close box in the password state keeps the dialog, as the next line
    // requires.
    Apply([](VelBoxConfirm& dialog) { dialog.Close(); });
    ASSERT_NE(nullptr, Confirm());
    Click(RowOf(devices[1]));
    Choose(Controls(Window()).GetDhcpRadio());
    Apply([](VelBoxConfirm& dialog) {
        EXPECT_TRUE(InPasswordState(dialog));
        // After device 2 is selected, the next Apply shows a dialog in the password state aimed at
        // MAC 02.
        EXPECT_EQ("02:00:00:00:00:02", dialog.GetTarget().mac);
        EXPECT_TRUE(PromptNames(dialog, "Device 2"));
        ClickButton(&dialog, VelBoxConfirm::CancelId);
    });
    EXPECT_TRUE(YieldUntil([] { return Confirm() == nullptr; }));
}

// Nobody answers: the command times out with the failure outcome.
TEST_F(ApplyTest, NoAnswerTimesOut)
{
    AnnounceNumbered(1, false);
    Choose(Controls(Window()).GetDhcpRadio());
    Apply([](VelBoxConfirm& dialog) {
        PressEnterIn(Controls(dialog).GetPasswordBox(), "pw");
        EXPECT_TRUE(InWorkingState(dialog));
        const auto start = std::chrono::steady_clock::now();
        // YieldUntil gets a limit of 15. The elapsed time must then be at least 9 seconds, so the
        // outcome comes from a timeout rather than from an immediate failure.
        EXPECT_TRUE(YieldUntil([&] { return InOutcomeState(dialog); }, 15));
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(9));
        EXPECT_EQ("The network configuration could not be applied on Device 1.",
                  Unwrapped(Controls(dialog).GetStatusText()->GetLabel()));
        ClickButton(&dialog, VelBoxConfirm::CloseId);
    });
    EXPECT_TRUE(YieldUntil([] { return Confirm() == nullptr; }));
}

TEST_F(ApplyTest, TheCloseBoxKeepsTheDialogForTheNextApply)
{
    AnnounceNumbered(1, false);
    Choose(Controls(Window()).GetDhcpRadio());
    Apply([](VelBoxConfirm& dialog) {
        ClickButton(&dialog, VelBoxConfirm::SendId);
        // The close box while working keeps the dialog. Its return code is wxID_CANCEL, and the
        // next Apply shows it still working.
        dialog.Close();
    });
    ASSERT_NE(nullptr, Confirm()) << "closed without a dismissal: kept";
    EXPECT_EQ(wxID_CANCEL, Confirm()->GetLastReturnCode());
    Apply([](VelBoxConfirm& dialog) {
        EXPECT_TRUE(InWorkingState(dialog)) << "shown again as it was left";
        ClickButton(&dialog, VelBoxConfirm::CancelId);
    });
    EXPECT_TRUE(YieldUntil([] { return Confirm() == nullptr; }));
}

TEST(ProgressIndicator, TurnsByATwelfthAndComesBackAfterTwelveTicks)
{
    auto frame = new wxFrame(nullptr, wxID_ANY, "spinner");
    wxBitmap picture(32, 32);
    // The spinner is a child of `frame`, so frame->Destroy at the end also destroys it.
    KvProgressIndicator& spinner = *new KvProgressIndicator(frame, picture, wxPoint(150, 80));
    EXPECT_FALSE(spinner.IsShown());
    EXPECT_EQ(0, spinner.GetFrame());
    EXPECT_EQ(wxSize(32, 32), spinner.GetSize());
    EXPECT_EQ(wxPoint(150, 80), spinner.GetPosition());

    spinner.Run(true);
    EXPECT_TRUE(spinner.IsShown());
    EXPECT_TRUE(spinner.IsTurning());
    // Stopping right after Run keeps the timer from moving frames while Tick is called by hand
    // below.
    spinner.Stop();
    for (int tick = 1; tick <= 12; ++tick)
    {
        spinner.Tick();
        // Each Tick advances the frame by one, modulo 12, so tick 12 gives frame 0 again. The
        // angle is -6.28 * frame / 12; for example, tick 3 gives -1.57.
        EXPECT_EQ(tick % 12, spinner.GetFrame());
        EXPECT_DOUBLE_EQ(-6.28 * (tick % 12) / 12, spinner.Angle());
    }
    // Two more ticks leave frame 2. StopAndHide is called twice, and the second call changes
    // nothing, since the frame is still 2.
    spinner.Tick();
    spinner.Tick();
    spinner.StopAndHide();
    EXPECT_FALSE(spinner.IsShown());
    EXPECT_FALSE(spinner.IsTurning());
    spinner.StopAndHide();
    EXPECT_FALSE(spinner.IsShown());
    EXPECT_EQ(2, spinner.GetFrame());

    // The timer turns it, from where it stopped.
    spinner.Run(true);
    // Run(true) restarts the timer from frame 2, and reaching frame 4 takes at least two timer
    // ticks.
    EXPECT_TRUE(YieldUntil([&] { return spinner.GetFrame() >= 4; }, 5));
    // Run(false) keeps the spinner shown but not turning.
    spinner.Run(false);
    EXPECT_TRUE(spinner.IsShown());
    EXPECT_FALSE(spinner.IsTurning());
    frame->Destroy();
}
