// The tray icon's menus and blinking, driven through the icon and its menus
// as the toolkit drives them.
#include "GuiTest.h"

#include "GuiPlaces.h"
#include "core/model/VelListDevice.h"
#include "core/volumes/VolumePlace.h"
#include "support/EventSink.h"
#include "support/FakeTools.h"
#include "ui/tray/VelTaskbar.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/menu.h>


#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
// One line per entry: "-" for a separator, "id label" for an item,
// "> label" for a submenu followed by its entries indented by two spaces.
void Describe(const wxMenu& menu, const std::string& indent, std::vector<std::string>& lines)
{
    // Walks the entries in the order the menu holds them, so the lines come out top to bottom as
    // the menu shows them; depth shows only in the indent, since a label may itself start with
    // spaces.
    for (const wxMenuItem* item : menu.GetMenuItems())
    {
        // A separator is tested first, so it always gives "-" and never an id line.
        if (item->IsSeparator())
            lines.push_back(indent + "-");
        else if (item->IsSubMenu())
        {
            lines.push_back(indent + "> " + item->GetItemLabel().utf8_string());
            // Recursion adds two spaces per level: an item of a submenu comes out as, for example,
            // "  10000 Docs".
            Describe(*item->GetSubMenu(), indent + "  ", lines);
        }
        else
            lines.push_back(indent + std::to_string(item->GetId()) + " " + item->GetItemLabel().utf8_string());
    }
}

// The entry point the tests call: it starts at the top level with no indent and returns the
// collected lines.
std::vector<std::string> Describe(const wxMenu& menu)
{
    std::vector<std::string> lines;
    Describe(menu, "", lines);
    return lines;
}

// "id label" of an item whose label the catalogue translates.
std::string Translated(int id, const char* label)
{
    // The label goes through the catalogue, so the expected line matches in either language run;
    // in English, Translated(401, "Preferences…") gives "401 Preferences…".
    return std::to_string(id) + " " + wxGetTranslation(wxString::FromUTF8(label)).utf8_string();
}

// Built when asked for: the catalogue is loaded once the application runs.
std::vector<std::string> FixedCommands()
{
    // The six entries that close every layout below, after whatever the devices add: two
    // separators and the commands with ids 403, 400, 401 and 402, in that order.
    return {"-",
            Translated(403, "Wake Up a Device…"),
            Translated(400, "Configuration Window…"),
            "-",
            Translated(401, "Preferences…"),
            Translated(402, "Quit Vantrel")};
}

// Takes the first list by value and appends to that copy, so Then({"0 Office"}, FixedCommands())
// gives seven lines and leaves its arguments untouched.
std::vector<std::string> Then(std::vector<std::string> lines, const std::vector<std::string>& more)
{
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

// Devices put into the application's device list for one test, and taken
// out again.
class TrayMenus : public testing::Test
{
protected:
    void SetUp() override
    {
        m_taskbar = App().GetTaskbar();
        m_opened.clear();
        // Keeps the mount table's file name for tests that write lines into it, then empties the
        // table so that no volume counts as mounted until a test says so.
        m_table = GuiPlaces::MountTable();
        GuiPlaces::EmptyMountTable();
    }
    void TearDown() override
    {
        // Clearing the shared device list, the mount table and the programs a test put in place
        // lets the next test start from the same empty state.
        App().GetDevices()->Clear();
        GuiPlaces::EmptyMountTable();
        GuiPlaces::RemovePrograms();
    }

    VelDevice& AddDevice(const wxString& name, const wxString& ip, const wxString& model, int status,
                         const std::vector<wxString>& shares)
    {
        auto device = new VelDevice;
        device->DeviceName = name;
        device->Network.ip = ip;
        device->Model = model;
        // The MAC comes from the list's count before this device is appended: right after a Clear,
        // the first device gets 02:10:20:00:00:00, the second 02:10:20:00:00:01.
        device->MacAddress = wxString::Format("02:10:20:00:00:%02x", static_cast<int>(App().GetDevices()->GetCount()));
        device->ShareListStatus = status;
        for (const wxString& shareName : shares)
        {
            auto share = new VelShare;
            share->ShareName = shareName;
            device->Shares->Append(share);
        }
        App().GetDevices()->Append(device);
        // The list keeps the pointer; the returned reference no longer holds once the record is
        // removed from the list.
        return *device;
    }

    // The unique_ptr deletes the menu when the test's scope ends, which is what the checks on
    // VolumeItemCount after a closing brace rely on.
    std::unique_ptr<wxMenu> NewMenu() { return std::unique_ptr<wxMenu>(m_taskbar->NewMenu()); }

    // What choosing an item does: the menu holding it sees it first, then
    // its parent menus, then the tray icon.
    void Choose(wxMenu& holder, int id)
    {
        // The menu, and its parents, get the first chance; only when none handles the id does it
        // go to the tray icon as a menu event.
        if (holder.SendEvent(id))
            return;
        wxCommandEvent choice(wxEVT_MENU, id);
        m_taskbar->ProcessEvent(choice);
    }

    static wxMenu& Submenu(wxMenu& menu, size_t position)
    {
        // Positions count every entry, and the device submenus come first; the entry at `position`
        // has to be a submenu, since its submenu is dereferenced unchecked.
        return *menu.FindItemByPosition(position)->GetSubMenu();
    }

    VelTaskbar* m_taskbar = nullptr;
    std::string m_table;
    // The web pages the application opened.
    std::vector<wxString>& m_opened = GuiPlaces::WebPagesOpened();
};
} // namespace

TEST_F(TrayMenus, LayoutsForNoneOneAndSeveralDevices)
{
    // With no devices, the menu is only the fixed commands.
    EXPECT_EQ(FixedCommands(), Describe(*NewMenu()));

    // A lone device whose volume list is empty becomes one entry with id 0, titled with the
    // device's name.
    AddDevice("Office", "127.0.0.2", "Torvik Duo", ShareListEmpty, {});
    EXPECT_EQ(Then({"0 Office"}, FixedCommands()), Describe(*NewMenu()));

    App().GetDevices()->Clear();
    // A lone device with volumes puts them at the top level with ids from 10000 on; their labels
    // carry their own leading spaces, hence "10000      Docs".
    AddDevice("Office", "127.0.0.2", "Torvik Duo", ShareListParsed, {"Docs", "Media", "Music"});
    {
        const auto menu = NewMenu();
        EXPECT_EQ(Then({"0 Office", "10000      Docs", "10001      Media", "10002      Music"}, FixedCommands()),
                  Describe(*menu));
        EXPECT_EQ(3u, m_taskbar->VolumeItemCount());
    }
    // Destroying the menu drops its three volume bindings.
    EXPECT_EQ(0u, m_taskbar->VolumeItemCount()) << "the menu's volume bindings outlive it";

    App().GetDevices()->Clear();
    // Five devices, so each gets a submenu.
    AddDevice("Office", "127.0.0.2", "Torvik Duo", ShareListParsed, {"Docs", "Media"});
    AddDevice("Empty", "127.0.0.3", "Torvik Duo", ShareListEmpty, {});
    AddDevice("Old", "127.0.0.4", "Stordeck", 0, {});
    AddDevice("Mini", "127.0.0.5", "SK mini", ShareListUnavailable, {});
    AddDevice("Backup", "127.0.0.6", "Torvik Quint", ShareListParsed, {"Backups", "Photos"});
    {
        const auto menu = NewMenu();
        const std::string web = "  " + Translated(1, "Web Access…");
        // Volume ids run on across submenus (Office 10000 and 10001, Backup 10002 and 10003),
        // while the other ids restart in each submenu: 0 for "No Volume…" and "Can’t List
        // Volumes…", 2 for a status of 0, and each submenu ends with a separator and Web Access at
        // id 1.
        EXPECT_EQ(Then({"> Office", "  10000 Docs", "  10001 Media", "  -", web,
                        "> Empty", "  " + Translated(0, "No Volume…"), "  -", web,
                        "> Old", "  " + Translated(2, "Connect manually…"), "  -", web,
                        "> Mini", "  " + Translated(0, "Can’t List Volumes…"), "  -", web,
                        "> Backup", "  10002 Backups", "  10003 Photos", "  -", web},
                       FixedCommands()),
                  Describe(*menu));
        // Two volumes of Office plus two of Backup.
        EXPECT_EQ(4u, m_taskbar->VolumeItemCount());
    }
    EXPECT_EQ(0u, m_taskbar->VolumeItemCount()) << "a submenu's volume bindings outlive it";
}

TEST_F(TrayMenus, VolumeItemMountsOrOpensByTheMountTableEveryTime)
{
    AddDevice("Office", "127.0.0.2", "Torvik Duo", ShareListParsed, {"Docs", "Media"});
    // Marks only Media as mounted, at the folder VolumePlace::MountFolder gives for it; Docs has
    // no line, so it counts as not mounted.
    std::ofstream(m_table) << "//127.0.0.2/Media " << VolumePlace::MountFolder("Office", "Media").utf8_string()
                           << " cifs rw 0 0\n";
    EventSink events;
    // Two menus in a row must give the same events, which shows the mount table is read on each
    // choice and not once per menu.
    for (int popup = 0; popup < 2; ++popup)
    {
        SCOPED_TRACE(popup);
        const auto menu = NewMenu();
        // Volume ids follow the order of the shares: FirstVolumeId is Docs, the next one Media.
        Choose(*menu, VelTaskbar::FirstVolumeId);
        Choose(*menu, VelTaskbar::FirstVolumeId + 1);
        ASSERT_TRUE(events.WaitFor(2));
        EXPECT_EQ(MountRequest, events.events[0]->Kind);
        EXPECT_EQ("Docs", events.events[0]->Text);
        EXPECT_EQ("Office", events.events[0]->Detail);
        EXPECT_EQ(OpenAfterMount, events.events[0]->GetId());
        EXPECT_EQ(VolumeMounted, events.events[1]->Kind) << "a mounted volume is only opened";
        EXPECT_EQ("Media", events.events[1]->Text);
        EXPECT_EQ(OpenAfterMount, events.events[1]->GetId());
        // Emptied so that the second menu's events are found again at indices 0 and 1.
        events.events.clear();
    }
}

// A menu kept on show is replaced by a newer one before it is destroyed:
// the newer one's volume items must keep their bindings when the older one
// goes, and carry the newer records.
TEST_F(TrayMenus, AMenuBuiltWhileAnOlderLivesKeepsItsVolumeItems)
{
    AddDevice("Office", "127.0.0.2", "Torvik Duo", ShareListParsed, {"Docs", "Media"});
    AddDevice("Backup", "127.0.0.6", "Torvik Quint", ShareListParsed, {"Photos"});
    auto older = NewMenu();
    // Office's two volumes and Backup's one.
    ASSERT_EQ(3u, m_taskbar->VolumeItemCount());

    App().GetDevices()->Clear();
    AddDevice("Cellar", "127.0.0.3", "Torvik Duo", ShareListParsed, {"Music", "Films"});
    const auto newer = NewMenu();
    // Building the newer menu already dropped the older one's bindings while that menu still
    // exists.
    EXPECT_EQ(2u, m_taskbar->VolumeItemCount()) << "the older menu's bindings are gone, the newer one's made";
    older.reset();
    EXPECT_EQ(2u, m_taskbar->VolumeItemCount()) << "destroying the older menu leaves the newer one's bindings";

    EventSink events;
    // FirstVolumeId + 1 is the second share of the only device now, so the event must name Films
    // and Cellar, the newer records.
    Choose(*newer, VelTaskbar::FirstVolumeId + 1);
    ASSERT_TRUE(events.WaitFor(1));
    EXPECT_EQ(MountRequest, events.events[0]->Kind);
    EXPECT_EQ("Films", events.events[0]->Text);
    EXPECT_EQ("Cellar", events.events[0]->Detail);
}

TEST_F(TrayMenus, DeviceItemsOpenWebPagesFileManagersAndTheConfigurationWindow)
{
    AddDevice("Office", "127.0.0.2", "Torvik Duo", ShareListParsed, {});
    {
        const auto menu = NewMenu();
        // A lone device with no volumes: its entry, id 0, opens the device's web page.
        Choose(*menu, 0);
        EXPECT_EQ(std::vector<wxString>{"http://127.0.0.2/"}, m_opened);
    }
    m_opened.clear();
    AddDevice("Old", "127.0.0.4", "Stordeck", 0, {});
    AddDevice("Mini", "127.0.0.5", "SK mini", ShareListUnavailable, {});
    FakeTools tools;
    GuiPlaces::Put(GuiPlaces::Konqueror, tools.Add("konqueror"));
    EventSink events;
    const auto menu = NewMenu();
    // Submenu 1 is Old and submenu 0 is Office; id 1 is Web Access in each, so the pages open in
    // the order chosen.
    Choose(Submenu(*menu, 1), 1);
    Choose(Submenu(*menu, 0), 1);
    EXPECT_EQ((std::vector<wxString>{"http://127.0.0.4/", "http://127.0.0.2/"}), m_opened)
        << "each submenu opens its own device's page";

    // Id 2 of a device with status 0 starts the file manager on the device's smb address.
    Choose(Submenu(*menu, 1), 2);
    ASSERT_TRUE(EventSink::WaitUntil([&] { return !tools.Calls().empty(); }));
    EXPECT_EQ("konqueror", tools.Calls()[0].program);
    EXPECT_EQ(std::vector<std::string>{"smb://127.0.0.4"}, tools.Calls()[0].arguments);

    // Submenu 2 is Mini; its id 0 entry asks for the configuration window.
    Choose(Submenu(*menu, 2), 0);
    ASSERT_TRUE(events.WaitForKind(ShowConfiguration));
}

namespace
{
// An entry of a menu built while its device was there, chosen after the
// device went (an X11 popup keeps handling events): where it sits, in a
// menu of `devices` devices whose first one goes.
struct EntryOfAGoneDevice
{
    const char* name;
    // Decides which entries the submenu of the device that goes holds.
    const char* model; // of the device that goes
    int status;
    // One device puts its entries at the top level; two put them into submenus.
    int devices;
    // The id chosen in the menu that holds the entry.
    int id;
};
const EntryOfAGoneDevice EntriesOfAGoneDevice[] = {
    {"the lone device's title", "Torvik Duo", ShareListEmpty, 1, 0},
    {"Web Access…", "Torvik Duo", ShareListEmpty, 2, 1},
    {"Connect manually…", "Stordeck", 0, 2, 2},
    {"No Volume…", "Torvik Duo", ShareListEmpty, 2, 0},
    {"Can’t List Volumes…", "SK mini", ShareListUnavailable, 2, 0},
};
} // namespace

TEST_F(TrayMenus, AnEntryChosenAfterItsDeviceWentDoesNothing)
{
    FakeTools tools;
    GuiPlaces::Put(GuiPlaces::Konqueror, tools.Add("konqueror"));
    for (const EntryOfAGoneDevice& entry : EntriesOfAGoneDevice)
    {
        SCOPED_TRACE(entry.name);
        // The MAC is copied at once: the returned record is freed by the removal below.
        const wxString mac = AddDevice("Office", "127.0.0.2", entry.model, entry.status, {}).MacAddress;
        if (entry.devices > 1)
            AddDevice("Backup", "127.0.0.6", "Torvik Quint", ShareListEmpty, {});
        const auto menu = NewMenu();
        // With two devices, the entry sits in the first submenu, the one of the device that goes.
        wxMenu& holder = entry.devices > 1 ? Submenu(*menu, 0) : *menu;
        // As the dispatcher removes a record: the record is freed.
        App().GetDevices()->RemoveByMac(mac);
        EventSink events;
        Choose(holder, entry.id);
        // Gives any asynchronous action 0.2 seconds to show up before the checks.
        EventSink::Settle(0.2);
        EXPECT_TRUE(m_opened.empty()) << "a web page was opened: " << m_opened.front();
        EXPECT_TRUE(tools.Calls().empty()) << "a file manager was started";
        EXPECT_TRUE(events.events.empty()) << "the configuration window was asked for";
        // Emptied, so the next row's first device gets the MAC 02:10:20:00:00:00 again.
        App().GetDevices()->Clear();
    }
}

TEST(TrayBlinking, OneSequenceOfFiveTicksNotRestartedWhileItRuns)
{
    VelTaskbar& taskbar = *App().GetTaskbar();
    wxCommandEvent deviceFound(DeviceListChangedEvent, DeviceListChangedId);
    // The tick is delivered by hand instead of waiting on the timer; the const_cast is needed
    // because the event takes the timer by non-const reference.
    wxTimerEvent tick(const_cast<wxTimer&>(taskbar.BlinkTimer()));
    const auto Tick = [&] { taskbar.ProcessEvent(tick); };

    ASSERT_FALSE(taskbar.IsBlinking());
    taskbar.ProcessEvent(deviceFound);
    EXPECT_TRUE(taskbar.IsBlinking());
    EXPECT_TRUE(taskbar.ShowsBlinkingIcon());
    EXPECT_EQ(0, taskbar.BlinkStep());

    // Icon after ticks 1 to 4: starting from the blinking icon at step 0, tick 1 shows it, tick 2
    // hides it, and so on.
    const bool expectedIcons[] = {true, false, true, false};
    for (int step = 0; step < 4; ++step)
    {
        Tick();
        EXPECT_EQ(expectedIcons[step], taskbar.ShowsBlinkingIcon()) << "tick " << step;
        EXPECT_EQ(step + 1, taskbar.BlinkStep());
        if (step == 1)
        {
            // Arrives after the second tick, with the step at 2.
            taskbar.ProcessEvent(deviceFound);
            EXPECT_EQ(2, taskbar.BlinkStep()) << "a device found meanwhile restarted the sequence";
        }
    }
    EXPECT_TRUE(taskbar.IsBlinking());
    // The fifth tick ends the sequence: the normal icon returns and the step stays at 4.
    Tick();
    EXPECT_FALSE(taskbar.IsBlinking());
    EXPECT_FALSE(taskbar.ShowsBlinkingIcon());
    EXPECT_EQ(4, taskbar.BlinkStep());

    // Only once a sequence has ended does a new device start another one at step 0, which again
    // ends after five ticks.
    taskbar.ProcessEvent(deviceFound);
    EXPECT_TRUE(taskbar.IsBlinking()) << "a later device starts a new sequence";
    EXPECT_EQ(0, taskbar.BlinkStep());
    for (int step = 0; step < 5; ++step)
        Tick();
    EXPECT_FALSE(taskbar.IsBlinking());
}

// A picture of the richest layout, taken in a run of its own: under Xvfb,
// without a window manager, a popped-up menu keeps its grab after it closes,
// and nothing else of the run would be drawn afterwards.
TEST_F(TrayMenus, Picture)
{
    AddDevice("Office", "127.0.0.2", "Torvik Duo", ShareListParsed, {"Docs", "Media", "Music"});
    AddDevice("Old", "127.0.0.4", "Stordeck", 0, {});
    AddDevice("Mini", "127.0.0.5", "SK mini", ShareListUnavailable, {});
    const auto menu = NewMenu();
    auto frame = new wxFrame(nullptr, wxID_ANY, "menu", wxPoint(0, 0), wxSize(420, 300));
    frame->Show();
    Settle(200);
    bool shown = false;
    wxTimer shooter;
    // PopupMenu runs the menu's own loop, so the timer fires while the menu is up: it takes the
    // picture and then closes the menu, which lets PopupMenu return.
    shooter.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        shown = true;
        SaveScreenshot(frame->GetScreenRect(), "tray-menu-several-devices");
        PopDown(*menu);
    });
    shooter.StartOnce(400);
    frame->PopupMenu(menu.get(), 0, 0);
    frame->Destroy();
    EXPECT_TRUE(shown);
}
