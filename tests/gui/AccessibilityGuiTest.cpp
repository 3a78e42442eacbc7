// The windows as a screen reader meets them: a real AT-SPI client
// (tests/gui/atspi-tree) reads the program's accessibility tree over the
// private accessibility bus of the test's session while the program's loop
// runs, and acts on it as a reader's user does.
#include "VolumesWorld.h"
#include "VelBoxConfigurationTestAccess.h"

#include "ui/configuration/VelBox.h"
#include "ui/configuration/VelBoxConfirm.h"
#include "ui/dialogs/VelBoxPreferences.h"
#include "ui/dialogs/VelWakeOnLanMessage.h"
#include "ui/dialogs/VelWakeOnLan.h"
#include "ui/login/VelAuthentificationForShareListing.h"

#include <nlohmann/json.hpp>

#include <wx/process.h>
#include <wx/utils.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

namespace
{
using nlohmann::json;

// One object of the tree, as the client saw it.
struct Seen
{
    std::string window, role, name, parentRole, parentName;
    std::set<std::string> states;
    json relations;
    std::vector<std::string> actions;

    bool Has(const char* state) const { return states.count(state) > 0; }
    std::string Where() const { return "\"" + name + "\" (" + role + ") in \"" + window + "\""; }
};

class Client : public wxProcess
{
public:
    bool Ended() const { return m_ended; }
    int Status() const { return m_status; }

private:
    void OnTerminate(int, int status) override
    {
        m_ended = true;
        m_status = status;
    }
    bool m_ended = false;
    int m_status = -1;
};

// Runs the client until it ends (the loop answers its calls meanwhile);
// with `act`, it then runs the action of the object of that name.
std::vector<Seen> ReadTree(const wxString& act = wxString(), bool* acted = nullptr)
{
    const std::string output = wxFileName::CreateTempFileName("vantrel-atspi").utf8_string();
    Client client;
    std::vector<wxString> command = {wxString(ATSPI_TREE), wxString::Format("%d", int(::getpid())), output};
    if (!act.empty())
        command.push_back(act);
    std::vector<const wxChar*> argv;
    for (const wxString& word : command)
        argv.push_back(word.wc_str());
    argv.push_back(nullptr);
    const long pid = wxExecute(const_cast<wxChar**>(argv.data()), wxEXEC_ASYNC, &client);
    EXPECT_NE(0, pid);
    EXPECT_TRUE(YieldUntil([&] { return client.Ended(); }, 90)) << "the AT-SPI client did not end";
    EXPECT_EQ(0, client.Status()) << "the AT-SPI client failed";

    std::vector<Seen> objects;
    std::ifstream stream(output);
    const json tree = json::parse(stream, nullptr, false);
    wxRemoveFile(output);
    if (tree.is_discarded())
    {
        ADD_FAILURE() << "the AT-SPI client wrote no tree";
        return objects;
    }
    for (const json& object : tree["objects"])
    {
        Seen seen{object["window"], object["role"], object["name"], object["parentRole"], object["parentName"],
                  {}, object["relations"], object["actions"]};
        for (const json& state : object["states"])
            seen.states.insert(state.get<std::string>());
        objects.push_back(seen);
    }
    if (acted)
        *acted = tree.value("acted", false);
    return objects;
}

std::vector<Seen> WithRole(const std::vector<Seen>& objects, const std::string& role)
{
    std::vector<Seen> found;
    for (const Seen& object : objects)
    {
        if (object.role == role)
            found.push_back(object);
    }
    return found;
}

const Seen* Named(const std::vector<Seen>& objects, const std::string& name)
{
    for (const Seen& object : objects)
    {
        if (object.name == name)
            return &object;
    }
    return nullptr;
}

// Every control a keyboard can reach says what it is and what it does; no
// label that does not show speaks for another object.
void ExpectEveryFocusableNamed(const std::vector<Seen>& objects)
{
    static const std::set<std::string> vague = {"unknown", "panel", "filler", "invalid", "redundant object"};
    size_t focusable = 0;
    for (const Seen& object : objects)
    {
        if (!object.Has("showing"))
            continue;
        for (const json& relation : object.relations)
        {
            if (relation["type"] != "labelled-by")
                continue;
            for (const json& showing : relation["showing"])
                EXPECT_TRUE(showing.get<bool>()) << object.Where() << " is labelled by a hidden text";
        }
        if (!object.Has("focusable"))
            continue;
        ++focusable;
        EXPECT_FALSE(object.name.empty()) << object.Where() << " has no name";
        EXPECT_EQ(0u, vague.count(object.role)) << object.Where() << " has no proper role";
    }
    EXPECT_GT(focusable, 3u) << "the tree holds no focusable control: the reader saw nothing";
}

// The volume rows of Office: each says its name, what its picture shows,
// its protocol and its automatic mount.
struct RowCase
{
    const char* name;
    bool selected;
};

class Accessibility : public VolumesTest
{
protected:
    static constexpr const char* BackupMac = "02:00:00:00:00:32";
    static constexpr const char* BackupRow = "Backup, SK mini, 192.168.1.32";
    static constexpr const char* OfficeRow = "Office, SK mini, 192.168.1.31";

    // Office with its volumes (the current device) and Backup below it.
    void ShowTwoDevices()
    {
        ListOneVolumeOfEachKind();
        DeviceSpec backup{"Backup", BackupMac};
        backup.ip = "192.168.1.32";
        Announce(backup);
        Settle(100);
    }
};
} // namespace

TEST_F(Accessibility, TheDeviceAndVolumeListsReadAsTheyShow)
{
    ShowTwoDevices();
    // The rows follow their records, as the dispatcher changes them.
    Row(0)->GetShare()->MountState = ShareMounting;
    Row(4)->GetShare()->MountState = ShareMountFailed;
    Window()->RefreshVolumeRows();
    const std::vector<Seen> objects = ReadTree();
    ExpectEveryFocusableNamed(objects);

    const RowCase devices[] = {{OfficeRow, true}, {BackupRow, false}};
    for (const RowCase& row : devices)
    {
        const Seen* seen = Named(objects, row.name);
        ASSERT_NE(nullptr, seen) << row.name;
        EXPECT_EQ("list item", seen->role) << row.name;
        EXPECT_EQ("list", seen->parentRole) << row.name;
        EXPECT_EQ("Devices", seen->parentName) << row.name;
        EXPECT_TRUE(seen->Has("selectable")) << row.name;
        EXPECT_EQ(row.selected, seen->Has("selected")) << row.name;
        EXPECT_EQ(std::vector<std::string>{"select"}, seen->actions) << row.name;
    }

    const RowCase volumes[] = {
        {"Docs, mounting, protocol samba, not mounted automatically", true},
        {"Web, opened over the network, protocol http, not mounted automatically", false},
        {"Files, opened over the network, protocol ftp, not mounted automatically", false},
        {"Mac, not mounted, protocol afp, not mounted automatically", false},
        {"Mounted, mount failed, protocol samba, not mounted automatically", false},
    };
    for (const RowCase& row : volumes)
    {
        const Seen* seen = Named(objects, row.name);
        ASSERT_NE(nullptr, seen) << row.name;
        EXPECT_EQ("list item", seen->role) << row.name;
        EXPECT_EQ("Volumes", seen->parentName) << row.name;
        EXPECT_TRUE(seen->Has("selectable")) << row.name;
        EXPECT_EQ(row.selected, seen->Has("selected")) << row.name;
    }
    for (const char* volume : {"Docs", "Web", "Files", "Mac", "Mounted"})
    {
        const Seen* box = Named(objects, std::string("Mount ") + volume + " automatically");
        ASSERT_NE(nullptr, box) << volume;
        EXPECT_EQ("check box", box->role);
    }
    const Seen* reload = Named(objects, "Reload volumes");
    ASSERT_NE(nullptr, reload);
    EXPECT_EQ("push button", reload->role);
}

// The row's action is what a click does: the device becomes the window's
// current device and its row the highlighted one, and the reader hears it.
TEST_F(Accessibility, ADeviceChosenThroughItsActionIsSelectedInTheWindow)
{
    ShowTwoDevices();
    bool acted = false;
    ReadTree(BackupRow, &acted);
    EXPECT_TRUE(acted);
    ASSERT_TRUE(YieldUntil([&] {
        const VelDevice* current = Window()->GetCurrentDevice();
        return current && current->MacAddress == BackupMac;
    }));
    ASSERT_EQ(1u, Highlighted().size());
    EXPECT_EQ(BackupMac, Highlighted().front()->GetDevice()->MacAddress);

    const std::vector<Seen> objects = ReadTree();
    const Seen* backup = Named(objects, BackupRow);
    const Seen* office = Named(objects, OfficeRow);
    ASSERT_NE(nullptr, backup);
    ASSERT_NE(nullptr, office);
    EXPECT_TRUE(backup->Has("selected"));
    EXPECT_FALSE(office->Has("selected"));
}

// A volume row's action selects it, as a click does.
TEST_F(Accessibility, AVolumeChosenThroughItsActionIsSelectedInTheWindow)
{
    ShowTwoDevices();
    const char* const web = "Web, opened over the network, protocol http, not mounted automatically";
    bool acted = false;
    ReadTree(web, &acted);
    EXPECT_TRUE(acted);
    ASSERT_TRUE(YieldUntil([&] { return Window()->GetCurrentVolume() == Row(1); }));
    EXPECT_TRUE(Row(1)->IsSelected());
    EXPECT_FALSE(Row(0)->IsSelected());
    const std::vector<Seen> objects = ReadTree();
    const Seen* seen = Named(objects, web);
    ASSERT_NE(nullptr, seen);
    EXPECT_TRUE(seen->Has("selected"));
}

// What the volume list shows instead of rows: the spinner of a listing
// under way is a busy progress bar; the error picture of a failure has a
// text of its own.
TEST_F(Accessibility, TheListingStatesSayWhatTheyShow)
{
    AnnounceOffice();
    const struct
    {
        int state;
        const char* name;
        const char* role;
        bool busy;
    } cases[] = {
        {ShareListRequested, "Listing volumes", "progress bar", true},
        {ShareListUnavailable, "Volumes could not be listed", "icon", false},
    };
    for (const auto& c : cases)
    {
        VolumeList()->SetState(c.state, wxString());
        Settle(50);
        const std::vector<Seen> objects = ReadTree();
        const Seen* seen = Named(objects, c.name);
        ASSERT_NE(nullptr, seen) << c.name;
        EXPECT_EQ(c.role, seen->role) << c.name;
        EXPECT_TRUE(seen->Has("showing")) << c.name;
        EXPECT_EQ(c.busy, seen->Has("busy")) << c.name;
        EXPECT_EQ(c.busy, seen->Has("indeterminate")) << c.name;
    }
    VolumeList()->SetState(ShareListParsed, wxString());
}

// The Network page's entries are read with their labels.
TEST_F(Accessibility, TheNetworkPageReadsWithItsLabels)
{
    AnnounceOffice();
    Controls(Window()).GetNotebook()->ChangeSelection(VelBoxConfiguration::NetworkPage);
    Settle(100);
    const std::vector<Seen> objects = ReadTree();
    ExpectEveryFocusableNamed(objects);
    for (const char* label : {"IP Address", "Subnet Mask", "Gateway Address", "DNS Address", "WINS Address"})
    {
        const Seen* entry = Named(objects, label);
        ASSERT_NE(nullptr, entry) << label;
        EXPECT_EQ("text", entry->role) << label;
    }
}

// The dialogs: login, preferences and Wake-on-LAN.
TEST_F(Accessibility, TheDialogsReadWithTheirLabels)
{
    AnnounceOffice();
    Window()->GetLogin()->Show();
    App().GetPreferences()->Show();
    App().GetWakeOnLan()->ResetAndShow();
    Settle(200);
    const std::vector<Seen> objects = ReadTree();
    Window()->GetLogin()->Hide();
    App().GetPreferences()->Hide();
    App().GetWakeOnLan()->Hide();

    ExpectEveryFocusableNamed(objects);
    const struct
    {
        const char* name;
        const char* role;
    } controls[] = {{"Name", "text"}, {"Password", "password text"}, {"Device to wake up", "combo box"}};
    for (const auto& control : controls)
    {
        const Seen* seen = Named(objects, control.name);
        ASSERT_NE(nullptr, seen) << control.name;
        EXPECT_EQ(control.role, seen->role) << control.name;
    }
    for (const char* title : {"Velmora", "Vantrel"})
        EXPECT_FALSE(WithRole(objects, "frame").empty()) << title;
}

// The message, the administration password, the unsaved-changes question
// and the Wake-on-LAN result.
TEST_F(Accessibility, TheMessagesAndQuestionsReadWithTheirLabels)
{
    VelDevice* office = AnnounceOffice();
    auto password = new VelBoxConfirm(Window(), wxID_ANY, "Velmora", {office->MacAddress, "Office", office->Network});
    password->Show();
    Window()->GetUnsaved()->SetModifiedCount(2);
    Window()->GetUnsaved()->Show();
    new VelMessage(Window(), "The volume could not be mounted.");
    App().GetWakeOnLanMessage()->Show();
    Settle(200);
    const std::vector<Seen> objects = ReadTree();
    password->Destroy();
    Window()->GetUnsaved()->Hide();
    App().GetWakeOnLanMessage()->Hide();

    ExpectEveryFocusableNamed(objects);
    const Seen* entry = Named(objects, "Admin password");
    ASSERT_NE(nullptr, entry);
    EXPECT_EQ("password text", entry->role);
    for (const char* button : {"Discard Changes", "Review Changes…", "OK", "Cancel"})
        EXPECT_NE(nullptr, Named(objects, button)) << button;
}
