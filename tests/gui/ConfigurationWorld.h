#pragma once

#include "core/settings/SettingsStore.h"

#include "GuiTest.h"
#include "VelBoxConfigurationTestAccess.h"
#include "support/Announcements.h"

#include "ui/configuration/VelBoxConfiguration.h"
#include "ui/configuration/VelDeviceOnList.h"
#include "ui/configuration/VelElement.h"
#include "core/model/VelDevice.h"
#include "core/model/VelEvent.h"
#include "core/model/VelListDevice.h"
#include "ui/configuration/VelIPTextCtrl.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>

#include <vector>

// A device as its DNS-SD announcement describes it. The default model
// cannot list shares, so announcing one starts no network exchange.
struct DeviceSpec
{
    wxString name;
    wxString mac;
    wxString ip = "192.168.1.20";
    bool dhcp = false;
    wxString model = "SK mini";
    wxString mask = "255.255.255.0";
    wxString gateway = "192.168.1.1";
    wxString dns = "192.168.1.2";
    wxString wins = "0.0.0.0";
    wxString version = "2.0.1";

    std::vector<wxString> Txt() const
    {
        return Announcements::Txt(model, mac, ip,
                                  {"VERSION=" + version, "WINS=" + wins, "DNS=" + dns, "GTWY=" + gateway,
                                   "MASK=" + mask, wxString("DHCP=") + (dhcp ? "yes" : "no")});
    }
};

// Counts the application events the windows post, on their way to the
// dispatcher (which still handles them).
class PostedEvents
{
public:
    PostedEvents() { wxTheApp->Bind(VelEventType, &PostedEvents::OnEvent, this); }
    ~PostedEvents() { wxTheApp->Unbind(VelEventType, &PostedEvents::OnEvent, this); }

    std::vector<wxString> TextsOf(int kind) const
    {
        std::vector<wxString> texts;
        for (const VelEvent& event : m_events)
        {
            if (event.Kind == kind)
                texts.push_back(event.Text);
        }
        return texts;
    }
    size_t CountOf(int kind) const { return TextsOf(kind).size(); }
    // Every posted event of `kind`, in order.
    std::vector<VelEvent> Of(int kind) const
    {
        std::vector<VelEvent> events;
        for (const VelEvent& event : m_events)
        {
            if (event.Kind == kind)
                events.push_back(event);
        }
        return events;
    }
    void Clear() { m_events.clear(); }

private:
    void OnEvent(VelEvent& event)
    {
        m_events.push_back(event);
        event.Skip();
    }
    std::vector<VelEvent> m_events;
};

// The configuration window of the application under test, driven through
// its own handlers and the application's events. Every test starts and ends
// with no device known and the window hidden.
class ConfigurationTest : public testing::Test
{
protected:
    void SetUp() override { ForgetEveryDevice(); }
    void TearDown() override
    {
        ForgetEveryDevice();
        Window()->Hide();
    }

    static VelBoxConfiguration* Window() { return App().GetConfiguration(); }
    static VelDeviceOnList* List() { return Window()->GetDeviceList(); }
    static VelListDevice& Devices() { return *App().GetDevices(); }

    // Announces the device over the DNS-SD road and waits for its row.
    static VelDevice* Announce(const DeviceSpec& spec)
    {
        const size_t rows = List()->GetRowCount();
        Announcements::Resolved(spec.name, spec.Txt()).Post();
        EXPECT_TRUE(YieldUntil([&] { return List()->GetRowCount() == rows + 1; })) << spec.name;
        return Devices().FindByMac(spec.mac);
    }

    // Devices named "Device 1", "Device 2", … with MACs 02:00:00:00:00:01, …
    static std::vector<VelDevice*> AnnounceNumbered(int count, bool dhcp = false)
    {
        std::vector<VelDevice*> devices;
        for (int i = 1; i <= count; ++i)
        {
            DeviceSpec spec;
            spec.name = wxString::Format("Device %d", i);
            spec.mac = wxString::Format("02:00:00:00:00:%02d", i);
            spec.ip = wxString::Format("192.168.1.%d", 20 + i);
            spec.dhcp = dhcp;
            devices.push_back(Announce(spec));
        }
        return devices;
    }

    // The device of that name went away, as the DNS-SD browser reports it:
    // with the MAC address its announcement named.
    static void Withdraw(const wxString& name)
    {
        const size_t records = Devices().GetCount();
        wxString mac;
        for (auto node = Devices().GetFirst(); node && mac.empty(); node = node->GetNext())
        {
            if (node->GetData()->DeviceName == name)
                mac = node->GetData()->MacAddress;
        }
        VelEvent::DeviceRemoved(name, mac).Post();
        EXPECT_TRUE(YieldUntil([&] { return Devices().GetCount() < records; })) << name;
    }

    // A withdrawn device keeps its record while it has mounted volumes
    // (they show unavailable): the world's volumes are let go first.
    static void ForgetEveryDevice()
    {
        for (auto node = Devices().GetFirst(); node; node = node->GetNext())
        {
            for (auto share = node->GetData()->Shares->GetFirst(); share; share = share->GetNext())
                share->GetData()->MountState = ShareNotMounted;
        }
        for (int round = 0; round < 50 && !Devices().IsEmpty(); ++round)
            Withdraw(Devices().GetFirst()->GetData()->DeviceName);
        ASSERT_EQ(0u, List()->GetRowCount());
        ASSERT_TRUE(Devices().IsEmpty());
        ForgetAccountAddresses();
    }

    // The tests announce one MAC at several addresses: each starts, as on a
    // first start, with no address on record for a device's account (which
    // would have the program ask the user about the next one).
    static void ForgetAccountAddresses()
    {
        SettingsStore settings;
        wxFileConfig& config = settings.Config();
        config.SetPath("/");
        std::vector<wxString> groups;
        wxString group;
        long cookie = 0;
        for (bool more = config.GetFirstGroup(group, cookie); more; more = config.GetNextGroup(group, cookie))
            groups.push_back(group);
        for (const wxString& device : groups)
        {
            config.DeleteEntry("/" + device + "/" + SettingsEntry::AccountAddress);
            config.DeleteEntry("/" + device + "/" + SettingsEntry::DeclinedAddresses);
        }
    }

    static VelElement* RowOf(const VelDevice* device)
    {
        for (VelElement* row : List()->GetRows())
        {
            if (row->GetDevice() == device)
                return row;
        }
        return nullptr;
    }

    // A click on the row, as the row receives it.
    static void Click(VelElement* row)
    {
        ASSERT_NE(nullptr, row);
        wxMouseEvent down(wxEVT_LEFT_DOWN);
        down.SetEventObject(row);
        row->GetEventHandler()->ProcessEvent(down);
    }

    // The user picks a radio button: it is checked, then it reports it.
    static void Choose(wxRadioButton* radio)
    {
        radio->SetValue(true);
        wxCommandEvent picked(wxEVT_RADIOBUTTON, radio->GetId());
        picked.SetEventObject(radio);
        picked.SetInt(1);
        radio->GetEventHandler()->ProcessEvent(picked);
    }

    // The user replaces the text of an address entry and leaves it.
    static void Type(int field, const wxString& text)
    {
        VelIPTextCtrl* control = Controls(Window()).GetAddressCtrl(field);
        control->SetValue(text);
        wxFocusEvent left(wxEVT_KILL_FOCUS, control->GetId());
        left.SetEventObject(control);
        control->GetEventHandler()->ProcessEvent(left);
    }

    static wxString Shown(int field) { return Controls(Window()).GetAddressCtrl(field)->GetValue(); }

    static bool ApplyAndRevertEnabled()
    {
        const bool apply = Controls(Window()).GetApplyButton()->IsEnabled();
        EXPECT_EQ(apply, Controls(Window()).GetRevertButton()->IsEnabled()) << "Apply and Revert go together";
        return apply;
    }

    static bool AddressesEnabled()
    {
        const bool first = Controls(Window()).GetAddressCtrl(0)->IsEnabled();
        for (int id = 1; id < AddressFieldCount; ++id)
            EXPECT_EQ(first, Controls(Window()).GetAddressCtrl(id)->IsEnabled()) << id;
        return first;
    }

    static std::vector<VelElement*> Highlighted()
    {
        std::vector<VelElement*> rows;
        for (VelElement* row : List()->GetRows())
        {
            if (row->IsSelected())
                rows.push_back(row);
        }
        return rows;
    }
};
