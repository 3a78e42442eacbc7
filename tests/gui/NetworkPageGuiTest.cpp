// The Network page: the DHCP choice, the address entries, Apply and Revert,
// edits kept per device, and closing with unsaved edits.
#include "ConfigurationWorld.h"

#include "configuration/VelBox.h"

#include <wx/stattext.h>

TEST_F(ConfigurationTest, ManualOnADhcpDeviceAndBack)
{
    const auto devices = AnnounceNumbered(1, true);
    Choose(Window()->GetManualRadio());
    EXPECT_TRUE(AddressesEnabled());
    EXPECT_TRUE(ApplyAndRevertEnabled());
    Choose(Window()->GetDhcpRadio());
    EXPECT_FALSE(AddressesEnabled());
    EXPECT_FALSE(ApplyAndRevertEnabled()) << "back to what the device reports";
}

TEST_F(ConfigurationTest, DhcpOnAManualDeviceIsAnEdit)
{
    AnnounceNumbered(1, false);
    Choose(Window()->GetDhcpRadio());
    EXPECT_FALSE(AddressesEnabled());
    EXPECT_TRUE(ApplyAndRevertEnabled());
    // Choosing Manual is an edit even on a manual device.
    Choose(Window()->GetManualRadio());
    EXPECT_TRUE(AddressesEnabled());
    EXPECT_TRUE(ApplyAndRevertEnabled());
}

TEST_F(ConfigurationTest, TypingWithManualChosenEnablesApplyAndRevert)
{
    AnnounceNumbered(1, false);
    Window()->GetAddressCtrl(DnsField)->SetValue("192.168.1.3");
    EXPECT_TRUE(ApplyAndRevertEnabled());
}

TEST_F(ConfigurationTest, RevertShowsTheReportedSettingsAgain)
{
    const auto devices = AnnounceNumbered(2, true);
    Choose(Window()->GetManualRadio());
    Type(IpField, "192.168.1.99");
    EXPECT_EQ("192.168.1.99", Shown(IpField));
    ClickButton(Window(), VelBoxConfiguration::RevertId);
    EXPECT_TRUE(Window()->GetDhcpRadio()->GetValue());
    EXPECT_EQ("192.168.1.21", Shown(IpField));
    EXPECT_FALSE(AddressesEnabled());
    EXPECT_FALSE(ApplyAndRevertEnabled());
    EXPECT_TRUE(RowOf(devices[0])->Pending().HasPending()) << "the row follows when it is left";
    Click(RowOf(devices[1]));
    EXPECT_FALSE(RowOf(devices[0])->Pending().HasPending());
}

TEST_F(ConfigurationTest, EditsAreKeptPerDeviceAcrossRowSwitches)
{
    const auto devices = AnnounceNumbered(2, false);
    Type(IpField, "192.168.001.050");
    EXPECT_EQ("192.168.1.50", Shown(IpField)) << "an accepted address is written back in canonical form";
    Type(MaskField, "255.255.0.255");
    EXPECT_EQ("255.255.255.0", Shown(MaskField)) << "a refused mask gives way to the device's";
    Type(GatewayField, "10.0.0");
    EXPECT_EQ("192.168.1.1", Shown(GatewayField));

    Click(RowOf(devices[1]));
    EXPECT_EQ("192.168.1.22", Shown(IpField)) << "the other device shows its own values";
    EXPECT_FALSE(ApplyAndRevertEnabled());
    Choose(Window()->GetDhcpRadio());

    Click(RowOf(devices[0]));
    EXPECT_EQ("192.168.1.50", Shown(IpField));
    EXPECT_TRUE(Window()->GetManualRadio()->GetValue());
    EXPECT_TRUE(ApplyAndRevertEnabled());
    // A refused text now gives way to the pending value, not the reported one.
    Type(IpField, "0.0.0.0");
    EXPECT_EQ("192.168.1.50", Shown(IpField));

    Click(RowOf(devices[1]));
    EXPECT_TRUE(Window()->GetDhcpRadio()->GetValue());
    EXPECT_FALSE(AddressesEnabled());
    EXPECT_TRUE(ApplyAndRevertEnabled());
}

namespace
{
// Closes the window and answers the unsaved-changes question with the
// button `answer`, after `look` has seen it.
void CloseAndAnswer(VelBoxConfiguration* window, int answer, const std::function<void(VelBox&)>& look)
{
    VelBox* question = window->GetUnsaved();
    WhileModal(question, [window] { window->Close(); },
               [question, answer, look] {
                   question->UpdateMessage();
                   look(*question);
                   ClickButton(question, answer);
               });
}
} // namespace

TEST_F(ConfigurationTest, ClosingWithoutEditsHidesTheWindowAtOnce)
{
    const auto devices = AnnounceNumbered(2, true);
    Window()->ShowAndRaise();
    // Addresses typed while both the page and the device say DHCP change
    // nothing.
    RowOf(devices[1])->Pending().SetHasPending(true);
    NetworkSettings fields = RowOf(devices[1])->Pending().Values();
    fields.ip = "10.1.1.1";
    RowOf(devices[1])->Pending().SetValues(fields);
    Window()->Close();
    EXPECT_FALSE(Window()->IsShown());
    EXPECT_FALSE(Window()->GetUnsaved()->IsShown());
}

TEST_F(ConfigurationTest, ClosingWithOneEditedDeviceNamesItAndReviewKeepsEverything)
{
    const auto devices = AnnounceNumbered(3, false);
    Click(RowOf(devices[1]));
    Type(IpField, "192.168.1.77");
    Window()->ShowAndRaise();
    CloseAndAnswer(Window(), VelBox::ReviewId, [](VelBox& question) {
        EXPECT_EQ(1, question.GetModifiedCount());
        EXPECT_EQ("Device 2 has unsaved modifications. Do you want to review these changes before closing?",
                  Unwrapped(question.GetMessageText()->GetLabel()));
    });
    EXPECT_FALSE(Window()->GetUnsaved()->IsShown());
    EXPECT_TRUE(Window()->IsShown()) << "the window stays for the review";
    EXPECT_EQ("192.168.1.77", Shown(IpField));
    EXPECT_TRUE(ApplyAndRevertEnabled());
    EXPECT_EQ("192.168.1.77", RowOf(devices[1])->Pending().Values().ip);
}

TEST_F(ConfigurationTest, ClosingWithThreeEditedDevicesCountsThemAndDiscardResetsEveryRow)
{
    const auto devices = AnnounceNumbered(4, false);
    Type(IpField, "192.168.1.71");
    Click(RowOf(devices[1]));
    Choose(Window()->GetDhcpRadio());
    Click(RowOf(devices[3]));
    Type(WinsField, "192.168.1.9");
    Window()->ShowAndRaise();
    CloseAndAnswer(Window(), VelBox::DiscardId, [](VelBox& question) {
        EXPECT_EQ(3, question.GetModifiedCount());
        EXPECT_EQ("3 Stordecks have unsaved modifications. Do you want to review these changes before closing?",
                  Unwrapped(question.GetMessageText()->GetLabel()));
    });
    EXPECT_FALSE(Window()->IsShown()) << "discarding closes the window";
    for (VelDevice* device : devices)
        EXPECT_FALSE(RowOf(device)->Pending().IsModified(*device)) << device->DeviceName;
    EXPECT_EQ("0.0.0.0", Shown(WinsField)) << "the page shows the current device's reported settings";
    EXPECT_TRUE(Window()->GetManualRadio()->GetValue());
    EXPECT_FALSE(ApplyAndRevertEnabled());

    Window()->ShowAndRaise();
    Window()->Close();
    EXPECT_FALSE(Window()->IsShown()) << "nothing left to ask about";
}

TEST_F(ConfigurationTest, PagesAskForSharesOnlyWhenTheVolumesPageIsShown)
{
    AnnounceNumbered(1);
    PostedEvents posted;
    wxNotebook* notebook = Window()->GetNotebook();
    notebook->SetSelection(VelBoxConfiguration::VolumesPage);
    notebook->SetSelection(VelBoxConfiguration::NetworkPage);
    notebook->SetSelection(VelBoxConfiguration::VolumesPage);
    Settle();
    EXPECT_EQ(2u, posted.CountOf(ShareListRefresh));
    notebook->SetSelection(VelBoxConfiguration::NetworkPage);

    ClickButton(Window(), VelBoxConfiguration::ReloadId);
    Settle();
    EXPECT_EQ(std::vector<wxString>{"02:00:00:00:00:01"}, posted.TextsOf(DeviceSelected));
}

TEST_F(ConfigurationTest, TheTraySubmenuShowsADeviceOnTheVolumesPage)
{
    const auto devices = AnnounceNumbered(3);
    PostedEvents posted;
    Window()->ShowDeviceVolumes("192.168.1.23");
    EXPECT_EQ(devices[2], Window()->GetCurrentDevice());
    EXPECT_EQ(std::vector<VelElement*>{RowOf(devices[2])}, Highlighted());
    EXPECT_EQ(VelBoxConfiguration::VolumesPage, Window()->GetNotebook()->GetSelection());
    Settle();
    EXPECT_EQ(std::vector<wxString>{"02:00:00:00:00:03"}, posted.TextsOf(ShareListRefresh))
        << "one request, from the selection: the page turned without a notification";
    Window()->GetNotebook()->ChangeSelection(VelBoxConfiguration::NetworkPage);
}
