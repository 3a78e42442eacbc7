/*
 * Tests DeviceQuery, which looks a device up in a VelListDevice and renders the list as
 * tab-separated text lines or as JSON. The helpers below build devices and shares and append them
 * to the list the query is given. The checks cover the lookup order (MAC before exact name before
 * any-case name), control characters dropped from text lines but escaped in JSON, and mount
 * folders placed under the temporary HOME.
 */
#include "core/command/DeviceQuery.h"
#include "core/model/ShareListCode.h"
#include "core/model/VelListDevice.h"

#include "support/TempHome.h"

#include <gtest/gtest.h>

namespace
{
// Every device built here has a parsed share list and model "Torvik Duo", so only name, MAC and
// address tell devices apart.
VelDevice& AddDevice(VelListDevice& devices, const wxString& name, const wxString& mac, const wxString& ip)
{
    auto device = new VelDevice;
    device->DeviceName = name;
    device->MacAddress = mac;
    device->Network.ip = ip;
    device->Model = "Torvik Duo";
    device->ShareListStatus = ShareListParsed;
    devices.Append(device);
    return *device;
}

// Shares are appended in call order, which is the order the text and JSON list them.
void AddShare(VelDevice& device, const wxString& name, ShareMountState state)
{
    auto share = new VelShare;
    share->ShareName = name;
    share->MountState = state;
    device.Shares->Append(share);
}
} // namespace

TEST(DeviceQuery, FindsADeviceByMacHoweverWrittenThenByNameThenByNameInAnyCase)
{
    VelListDevice devices;
    VelDevice& office = AddDevice(devices, "Office", "02:10:20:00:5b:02", "192.0.2.3");
    VelDevice& lower = AddDevice(devices, "office", "02:10:20:00:5b:03", "192.0.2.4");
    VelDevice& named = AddDevice(devices, "02:10:20:00:5b:03", "02:10:20:00:5b:04", "192.0.2.5");
    const DeviceQuery query(devices);
    // Dashes and upper case still find the MAC stored as "02:10:20:00:5b:02".
    EXPECT_EQ(query.Find("02-10-20-00-5B-02"), &office);
    // An exact name comes first: "office" finds the second device, "Office" the first.
    EXPECT_EQ(query.Find("office"), &lower);
    EXPECT_EQ(query.Find("Office"), &office);
    // "OFFICE" matches no name exactly; both names match it in any case and the first device in
    // list order wins.
    EXPECT_EQ(query.Find("OFFICE"), &office);
    // A MAC address names its device before a device that took it as a name.
    EXPECT_EQ(query.Find("02:10:20:00:5b:03"), &lower);
    // "02:10:20:00:5b:04" is only the third device's MAC, so that device is found.
    EXPECT_EQ(query.Find("02:10:20:00:5b:04"), &named);
    EXPECT_EQ(query.Find("Cellar"), nullptr);
}

TEST(DeviceQuery, ListsDevicesAsLinesAndAsJsonWithHostileNamesKeptInTheirPlace)
{
    // TempHome gives a fresh HOME, under which the mount folders in the output appear.
    TempHome home;
    VelListDevice devices;
    // A name with a quote, a newline and an escape sequence, to check that it stays inside its
    // field.
    VelDevice& office = AddDevice(devices, "Off\"ice\n\x1b[2J", "02:10:20:00:5b:02", "192.0.2.3");
    AddShare(office, "Docs", ShareMounted);
    AddShare(office, "Pub\\lic", ShareNotMounted);
    // Shown at an address the user has not confirmed yet.
    AddDevice(devices, "Cellar", "02:10:20:00:5b:05", "192.0.2.6").Unconfirmed = true;
    const DeviceQuery query(devices);

    const wxString text = query.Text();
    // Two devices give two lines: the name's newline does not start a third, and each device's
    // shares stay on its own line.
    EXPECT_EQ(text.Freq('\n'), 2u) << text;
    EXPECT_FALSE(text.Contains("\x1b")) << text;
    // The address, then each share tab-separated with its mount folder under HOME/kelvo_mount/.
    EXPECT_TRUE(text.Contains("192.0.2.3\tDocs (mounted: " + home.Path() + "/kelvo_mount/")) << text;
    EXPECT_TRUE(text.Contains("Pub\\lic (not mounted)")) << text;
    EXPECT_TRUE(text.EndsWith("Cellar\t192.0.2.6 (unconfirmed)\n")) << text;

    // In JSON the name keeps its characters, escaped; in the folder path the newline and ESC
    // become %0A and %1B.
    const wxString json = query.Json();
    // The folder's names are escaped into one path component each.
    const wxString expected =
        "[{\"name\":\"Off\\\"ice\\n\\u001b[2J\",\"address\":\"192.0.2.3\",\"mac\":\"02:10:20:00:5b:02\","
        "\"model\":\"Torvik Duo\",\"confirmed\":true,\"volumes\":[{\"name\":\"Docs\",\"mounted\":true,\"folder\":\"" +
        home.Path() + "/kelvo_mount/Off\\\"ice%0A%1B[2J/Docs\"},{\"name\":\"Pub\\\\lic\",\"mounted\":false,"
        "\"folder\":\"" + home.Path() + "/kelvo_mount/Off\\\"ice%0A%1B[2J/Pub\\\\lic\"}]},"
        "{\"name\":\"Cellar\",\"address\":\"192.0.2.6\",\"mac\":\"02:10:20:00:5b:05\",\"model\":\"Torvik Duo\","
        "\"confirmed\":false,\"volumes\":[]}]\n";
    EXPECT_EQ(json.utf8_string(), expected.utf8_string());
    // An empty list gives an empty array and a newline.
    EXPECT_EQ(DeviceQuery(VelListDevice()).Json(), "[]\n");
}

// C1 controls too (U+009B is ESC [ in one character): dropped from the lines,
// escaped in JSON, where the names stay whole for scripts to use.
TEST(DeviceQuery, NamesShowNoC1ControlAndKeepTheirOtherCharacters)
{
    TempHome home;
    VelListDevice devices;
    // The name mixes non-ASCII letters with U+009B, ESC and BEL.
    VelDevice& office = AddDevice(devices, wxString::FromUTF8("Büro ☃\u009b2J\x1b]0;x\x07"), "02:10:20:00:5b:02",
                                  "192.0.2.3");
    AddShare(office, wxString::FromUTF8("Do\u0085cs\u009f"), ShareNotMounted);
    const DeviceQuery query(devices);

    EXPECT_EQ(query.Text().utf8_string(), "Büro ☃2J]0;x\t192.0.2.3\tDocs (not mounted)\n");
    const std::string json = query.Json().utf8_string();
    EXPECT_NE(json.find("\"name\":\"Büro ☃\\u009b2J\\u001b]0;x\\u0007\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"name\":\"Do\\u0085cs\\u009f\""), std::string::npos) << json;
    // No raw control character survives anywhere in the JSON.
    for (const char* control : {"\u009b", "\u0085", "\u009f", "\x1b", "\x07"})
        EXPECT_EQ(json.find(control), std::string::npos) << json;
}
