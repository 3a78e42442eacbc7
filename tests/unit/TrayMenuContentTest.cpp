/*
 * Checks that TrayMenuContent::Of yields a text that changes exactly when something the tray menu
 * shows or acts on changes. Each case fills a fresh two-device list with Fill, takes its content,
 * applies one Change and compares the content again. The first test expects a difference after
 * every change and the second expects the same text. The comparisons work only because Fill builds
 * identical lists each time, with the same names, addresses, models and share order.
 */
#include "core/model/ShareListCode.h"
#include "core/model/TrayMenuContent.h"
#include "core/model/VelListDevice.h"
#include "core/model/DeviceModels.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
// Append puts the new share last, so "public" then "music" keeps that order; FirstShare and the
// GetLast calls in the cases below rely on it.
void AddShare(VelDevice& device, const wxString& name)
{
    auto share = new VelShare;
    share->ShareName = name;
    device.Shares->Append(share);
}

// Two devices, the first with two shares.
void Fill(VelListDevice& devices)
{
    for (const char* name : {"Office", "Cellar"})
    {
        auto device = new VelDevice;
        device->DeviceName = name;
        device->Network.ip = wxString("10.0.0.") + (name[0] == 'O' ? "1" : "2");
        device->Model = "Torvik Duo";
        // Both devices start as ShareListParsed, and the changes that set ShareListEmpty or
        // ShareListRequested are measured against this state.
        device->ShareListStatus = ShareListParsed;
        devices.Append(device);
    }
    // Only Office gets shares, so "shares cleared" and the share-name split act on a device that
    // has some.
    AddShare(*devices.GetFirst()->GetData(), "public");
    AddShare(*devices.GetFirst()->GetData(), "music");
}

VelDevice& First(VelListDevice& devices)
{
    return *devices.GetFirst()->GetData();
}

VelShare& FirstShare(VelListDevice& devices)
{
    return *First(devices).Shares->GetFirst()->GetData();
}

// One labelled mutation of a filled list; its label is printed when the expectation fails.
struct Change
{
    const char* what;
    std::function<void(VelListDevice&)> apply;
};
} // namespace

TEST(TrayMenuContent, ChangesTheMenuShowsOrActsOnChangeTheContent)
{
    const Change changes[] = {
        {"a device added", [](VelListDevice& d) { d.Append(new VelDevice); }},
        {"a device gone", [](VelListDevice& d) { d.DeleteNode(d.GetLast()); }},
        {"a device renamed", [](VelListDevice& d) { First(d).DeviceName = "Office 2"; }},
        {"a new address", [](VelListDevice& d) { First(d).Network.ip = "10.0.0.9"; }},
        {"a legacy device", [](VelListDevice& d) { First(d).Model = DeviceModels::LegacyModel; }},
        {"an empty share list", [](VelListDevice& d) { d.GetLast()->GetData()->ShareListStatus = ShareListEmpty; }},
        {"a share added", [](VelListDevice& d) { AddShare(First(d), "backup"); }},
        {"a share renamed", [](VelListDevice& d) { FirstShare(d).ShareName = "private"; }},
        {"shares cleared", [](VelListDevice& d) { First(d).Shares->Clear(); }},
        {"a volume unavailable", [](VelListDevice& d) { FirstShare(d).MountState = ShareUnavailable; }},
        // The same names, cut differently.
        {"a name moved between devices",
         [](VelListDevice& d) {
             // The names still join to "OfficeCellar", so this case fails unless the content keeps
             // device names apart instead of just joining them.
             First(d).DeviceName = "OfficeC";
             d.GetLast()->GetData()->DeviceName = "ellar";
         }},
        {"a share name split", [](VelListDevice& d) {
             // "publicmu" plus "sic" joins to "publicmusic" as before, so share names must be
             // delimited in the content for this change to show.
             FirstShare(d).ShareName = "publicmu";
             First(d).Shares->GetLast()->GetData()->ShareName = "sic";
         }},
    };
    VelListDevice reference;
    Fill(reference);
    // The reference is taken once; every change below starts from its own freshly filled list, so
    // changes never accumulate.
    const wxString before = TrayMenuContent::Of(reference);
    for (const Change& change : changes)
    {
        VelListDevice devices;
        Fill(devices);
        // This makes sure Fill is repeatable; without it, a difference below could come from how
        // the list was built rather than from the change.
        ASSERT_EQ(before, TrayMenuContent::Of(devices)) << "equal lists give equal content";
        change.apply(devices);
        EXPECT_NE(before, TrayMenuContent::Of(devices)) << change.what;
    }
}

TEST(TrayMenuContent, ChangesTheMenuDoesNotShowKeepTheContent)
{
    const Change changes[] = {
        {"a mount state other than unavailable", [](VelListDevice& d) { FirstShare(d).MountState = ShareMounted; }},
        {"a protocol choice", [](VelListDevice& d) { FirstShare(d).Protocol = "http"; }},
        {"an account", [](VelListDevice& d) { First(d).UserName = "bob", First(d).Password = "secret"; }},
        {"a network setting", [](VelListDevice& d) { First(d).Network.mask = "255.255.0.0"; }},
        {"a listing under way", [](VelListDevice& d) { First(d).ShareListStatus = ShareListRequested; }},
        {"another current model", [](VelListDevice& d) { First(d).Model = "Torvik Quint"; }},
    };
    for (const Change& change : changes)
    {
        VelListDevice devices;
        Fill(devices);
        // Unlike the first test, the baseline comes from the same list just before the change.
        const wxString before = TrayMenuContent::Of(devices);
        change.apply(devices);
        EXPECT_EQ(before, TrayMenuContent::Of(devices)) << change.what;
    }
}
