// The Network page: the DHCP choice, the address entries, Apply and Revert,
// edits kept per device, and closing with unsaved edits.
#include "ConfigurationWorld.h"
#include "VelBoxTestAccess.h"
#include "VelBoxConfigurationTestAccess.h"

#include "ui/configuration/VelBox.h"

#include <wx/stattext.h>

#include <algorithm>
#include <functional>
#include <utility>

TEST_F(ConfigurationTest, ManualOnADhcpDeviceAndBack)
{
    const auto devices = AnnounceNumbered(1, true);
    Choose(Controls(Window()).GetManualRadio());
    EXPECT_TRUE(AddressesEnabled());
    EXPECT_TRUE(ApplyAndRevertEnabled());
    Choose(Controls(Window()).GetDhcpRadio());
    EXPECT_FALSE(AddressesEnabled());
    EXPECT_FALSE(ApplyAndRevertEnabled()) << "back to what the device reports";
}

TEST_F(ConfigurationTest, DhcpOnAManualDeviceIsAnEdit)
{
    AnnounceNumbered(1, false);
    Choose(Controls(Window()).GetDhcpRadio());
    EXPECT_FALSE(AddressesEnabled());
    EXPECT_TRUE(ApplyAndRevertEnabled());
    // Manual again is what the device reports: nothing is pending.
    Choose(Controls(Window()).GetManualRadio());
    EXPECT_TRUE(AddressesEnabled());
    EXPECT_FALSE(ApplyAndRevertEnabled());
}

TEST_F(ConfigurationTest, TypingWithManualChosenEnablesApplyAndRevert)
{
    AnnounceNumbered(1, false);
    Controls(Window()).GetAddressCtrl(DnsField)->SetValue("192.168.1.3");
    EXPECT_TRUE(ApplyAndRevertEnabled());
}

TEST_F(ConfigurationTest, RevertShowsTheReportedSettingsAgain)
{
    const auto devices = AnnounceNumbered(2, true);
    Choose(Controls(Window()).GetManualRadio());
    Type(IpField, "192.168.1.99");
    EXPECT_EQ("192.168.1.99", Shown(IpField));
    ClickButton(Window(), VelBoxConfiguration::RevertId);
    EXPECT_TRUE(Controls(Window()).GetDhcpRadio()->GetValue());
    EXPECT_EQ("192.168.1.21", Shown(IpField));
    EXPECT_FALSE(AddressesEnabled());
    EXPECT_FALSE(ApplyAndRevertEnabled());
    EXPECT_FALSE(RowOf(devices[0])->Pending().IsModified(*devices[0])) << "nothing is pending after Revert";
    Click(RowOf(devices[1]));
    EXPECT_FALSE(RowOf(devices[0])->Pending().IsModified(*devices[0]));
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
    Choose(Controls(Window()).GetDhcpRadio());

    Click(RowOf(devices[0]));
    EXPECT_EQ("192.168.1.50", Shown(IpField));
    EXPECT_TRUE(Controls(Window()).GetManualRadio()->GetValue());
    EXPECT_TRUE(ApplyAndRevertEnabled());
    // A refused text gives way to what the device reports.
    Type(IpField, "0.0.0.0");
    EXPECT_EQ("192.168.1.21", Shown(IpField));

    Click(RowOf(devices[1]));
    EXPECT_TRUE(Controls(Window()).GetDhcpRadio()->GetValue());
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
                  Unwrapped(Controls(question).GetMessageText()->GetLabel()));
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
    Choose(Controls(Window()).GetDhcpRadio());
    Click(RowOf(devices[3]));
    Type(WinsField, "192.168.1.9");
    Window()->ShowAndRaise();
    CloseAndAnswer(Window(), VelBox::DiscardId, [](VelBox& question) {
        EXPECT_EQ(3, question.GetModifiedCount());
        EXPECT_EQ("3 Stordecks have unsaved modifications. Do you want to review these changes before closing?",
                  Unwrapped(Controls(question).GetMessageText()->GetLabel()));
    });
    EXPECT_FALSE(Window()->IsShown()) << "discarding closes the window";
    for (VelDevice* device : devices)
        EXPECT_FALSE(RowOf(device)->Pending().IsModified(*device)) << device->DeviceName;
    EXPECT_EQ("0.0.0.0", Shown(WinsField)) << "the page shows the current device's reported settings";
    EXPECT_TRUE(Controls(Window()).GetManualRadio()->GetValue());
    EXPECT_FALSE(ApplyAndRevertEnabled());

    Window()->ShowAndRaise();
    Window()->Close();
    EXPECT_FALSE(Window()->IsShown()) << "nothing left to ask about";
}

TEST_F(ConfigurationTest, PagesAskForSharesOnlyWhenTheVolumesPageIsShown)
{
    AnnounceNumbered(1);
    PostedEvents posted;
    wxNotebook* notebook = Controls(Window()).GetNotebook();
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
    // The first and the third device behind one address (two devices on
    // one host): the one asked for is shown, not the last at that address.
    std::vector<VelDevice*> devices;
    for (int i = 1; i <= 3; ++i)
    {
        DeviceSpec spec;
        spec.name = wxString::Format("Device %d", i);
        spec.mac = wxString::Format("02:00:00:00:00:%02d", i);
        spec.ip = i == 2 ? "192.168.1.22" : "192.168.1.23";
        devices.push_back(Announce(spec));
    }
    Window()->ShowDeviceVolumes("02:00:00:00:00:01");
    EXPECT_EQ(devices[0], Window()->GetCurrentDevice());
    Settle();
    Controls(Window()).GetNotebook()->ChangeSelection(VelBoxConfiguration::NetworkPage);
    PostedEvents posted;
    Window()->ShowDeviceVolumes("02:00:00:00:00:03");
    EXPECT_EQ(devices[2], Window()->GetCurrentDevice());
    EXPECT_EQ(std::vector<VelElement*>{RowOf(devices[2])}, Highlighted());
    EXPECT_EQ(VelBoxConfiguration::VolumesPage, Controls(Window()).GetNotebook()->GetSelection());
    Settle();
    EXPECT_EQ(std::vector<wxString>{"02:00:00:00:00:03"}, posted.TextsOf(ShareListRefresh))
        << "one request, from the selection: the page turned without a notification";
    Controls(Window()).GetNotebook()->ChangeSelection(VelBoxConfiguration::NetworkPage);
}

// The page is loaded again when the Volumes page is looked at, when a share
// list arrives or fails, and when another device appears: the edits stay,
// with Apply and Revert, and closing asks about them.
TEST_F(ConfigurationTest, EditsSurviveEveryReloadOfThePage)
{
    const auto devices = AnnounceNumbered(1, false);
    Controls(Window()).GetAddressCtrl(IpField)->SetValue("192.168.1");
    const std::vector<std::pair<const char*, std::function<void()>>> reloads = {
        {"the Volumes page looked at",
         [] {
             Controls(Window()).GetNotebook()->SetSelection(VelBoxConfiguration::VolumesPage);
             Settle();
             Controls(Window()).GetNotebook()->SetSelection(VelBoxConfiguration::NetworkPage);
         }},
        {"a share list failed", [&] { VelEvent::ShareListReceived(devices[0]->MacAddress, 906, {}).Post(); }},
        {"the device selected again", [&] { VelEvent::DeviceSelected(devices[0]->MacAddress).Post(); }},
        {"another device appeared",
         [] {
             DeviceSpec spec;
             spec.name = "Late";
             spec.mac = "02:00:00:00:00:42";
             Announce(spec);
         }},
    };
    for (const auto& reload : reloads)
    {
        SCOPED_TRACE(reload.first);
        reload.second();
        Settle();
        EXPECT_EQ("192.168.1", Shown(IpField));
        EXPECT_TRUE(ApplyAndRevertEnabled());
    }
    VelElement* modified = nullptr;
    EXPECT_EQ(1, Window()->CountModifiedRows(&modified));
    EXPECT_EQ(RowOf(devices[0]), modified);
}

// A row click does not move the focus, so the entry never judged the partial
// address: Apply does, sends nothing and marks it. Manual settings need an
// IP address and a mask.
TEST_F(ConfigurationTest, ApplyRefusesPartialOrMissingAddressesAndSendsNothing)
{
    const auto devices = AnnounceNumbered(2, false);
    const struct
    {
        const char* name;
        std::vector<std::pair<int, const char*>> typed;
        std::vector<int> marked;
    } cases[] = {
        {"a partial IP address", {{IpField, "192.168.1"}}, {IpField}},
        {"no IP address nor mask", {{IpField, ""}, {MaskField, ""}}, {IpField, MaskField}},
        {"a partial gateway", {{GatewayField, "10.0"}}, {GatewayField}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        PostedEvents posted;
        Click(RowOf(devices[0]));
        for (const auto& field : c.typed)
            Controls(Window()).GetAddressCtrl(field.first)->SetValue(field.second);
        Click(RowOf(devices[1]));
        Click(RowOf(devices[0]));
        ClickButton(Window(), VelBoxConfiguration::ApplyId);
        Settle();
        EXPECT_EQ(nullptr, Window()->GetConfirm()) << "no password is asked for";
        EXPECT_EQ(0u, posted.CountOf(ApplyNetworkSettings));
        for (int id = 0; id < AddressFieldCount; ++id)
        {
            const bool marked = std::find(c.marked.begin(), c.marked.end(), id) != c.marked.end();
            EXPECT_EQ(marked, Controls(Window()).GetAddressCtrl(id)->IsMarkedRefused()) << id;
        }
        ClickButton(Window(), VelBoxConfiguration::RevertId);
        for (int id = 0; id < AddressFieldCount; ++id)
            EXPECT_FALSE(Controls(Window()).GetAddressCtrl(id)->IsMarkedRefused()) << id;
    }
}

// Nothing pending is nothing to ask about, nor to review.
TEST_F(ConfigurationTest, AfterRevertClosingAsksNothing)
{
    const auto devices = AnnounceNumbered(2, false);
    Type(IpField, "192.168.1.99");
    Click(RowOf(devices[1]));
    Click(RowOf(devices[0]));
    ClickButton(Window(), VelBoxConfiguration::RevertId);
    Click(RowOf(devices[1]));
    Window()->ShowAndRaise();
    // A user closes a raised window after the window manager has activated
    // it, and the focus moves that brings have arrived.
    Settle(200);
    Window()->Close();
    EXPECT_FALSE(Window()->IsShown());
    std::string edited;
    for (VelDevice* device : devices)
    {
        if (RowOf(device)->Pending().IsModified(*device))
            edited += " " + device->DeviceName.utf8_string();
    }
    // What closing found to ask about. (Whether the question IsShown()
    // cannot tell: under a window manager, GTK may mark it shown again on
    // the late map event of an earlier test's question.)
    EXPECT_EQ(0, Window()->GetUnsaved()->GetModifiedCount()) << "rows edited:" << edited;
}

// A row becomes current before it is loaded; an entry that hears only then
// that it lost the focus (the toolkit may tell it late) still shows the
// previous row's settings, which must not become the new row's edits.
TEST_F(ConfigurationTest, AnEntryLosingTheFocusLateWritesIntoNoOtherRow)
{
    const auto devices = AnnounceNumbered(2, false);
    Window()->SetCurrentRow(RowOf(devices[1]));
    VelIPTextCtrl* ip = Controls(Window()).GetAddressCtrl(IpField);
    wxFocusEvent left(wxEVT_KILL_FOCUS, ip->GetId());
    left.SetEventObject(ip);
    ip->GetEventHandler()->ProcessEvent(left);
    Window()->RefreshCurrentDevice();
    EXPECT_EQ(devices[1]->Network.ip, Shown(IpField));
    EXPECT_FALSE(RowOf(devices[1])->Pending().IsModified(*devices[1]));
    EXPECT_FALSE(ApplyAndRevertEnabled());
}

// Leaving an entry without changing it is no edit.
TEST_F(ConfigurationTest, LeavingAnEntryUnchangedEnablesNothing)
{
    AnnounceNumbered(1, false);
    for (int id = 0; id < AddressFieldCount; ++id)
    {
        Type(id, Shown(id));
        EXPECT_FALSE(ApplyAndRevertEnabled()) << id;
    }
}

// After "Discard Changes" every row shows what its device reports, with
// Apply and Revert disabled.
TEST_F(ConfigurationTest, AfterDiscardTheRowsHoldNothingPending)
{
    const auto devices = AnnounceNumbered(2, false);
    Type(IpField, "192.168.1.71");
    Click(RowOf(devices[1]));
    Type(DnsField, "192.168.1.72");
    Window()->ShowAndRaise();
    CloseAndAnswer(Window(), VelBox::DiscardId, [](VelBox& question) { EXPECT_EQ(2, question.GetModifiedCount()); });
    for (VelDevice* device : devices)
    {
        Click(RowOf(device));
        EXPECT_FALSE(ApplyAndRevertEnabled()) << device->DeviceName;
        EXPECT_EQ(device->Network.ip, Shown(IpField));
        EXPECT_EQ(device->Network.dns, Shown(DnsField));
    }
}
