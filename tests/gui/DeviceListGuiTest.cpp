// The device list panel: rows, selection, removal, painting.
#include "ConfigurationWorld.h"
#include "VelBoxConfigurationTestAccess.h"
#include "VelDeviceOnListTestAccess.h"

#include "ui/controls/Images.h"

#include <wx/dcmemory.h>
#include <wx/hyperlink.h>
#include <wx/stattext.h>

namespace
{
// The row drawn as it looks with `rowCount` rows in the list.
wxImage Drawn(const VelElement& row, size_t rowCount)
{
    // The bitmap is exactly one row's size, so every pixel coordinate read from the returned image
    // is measured from the row's top-left corner.
    wxBitmap bitmap(VelElement::Width, VelElement::Height, 24);
    {
        wxMemoryDC dc(bitmap);
        // Draw is given the row count because the layout depends on it: with 4 rows the picture
        // starts at x 46, and with 5 rows at x 37.
        row.Draw(dc, rowCount);
    }
    return bitmap.ConvertToImage();
}

// Only an exact 255 in all three channels counts as white, so near-white antialiased edge pixels
// count as ink.
bool IsWhite(const wxImage& image, int x, int y)
{
    return image.GetRed(x, y) == 255 && image.GetGreen(x, y) == 255 && image.GetBlue(x, y) == 255;
}

// The first and last columns holding anything but white within rows
// [top, bottom).
std::pair<int, int> InkColumns(const wxImage& image, int top, int bottom)
{
    // The start values make an ink-free band return {width, -1}, with first greater than last, so
    // an empty band is easy to recognise.
    int first = image.GetWidth(), last = -1;
    // The band's top row is included and its bottom row excluded, and every column is scanned;
    // only the outermost ink columns are kept, not the rows they were found in.
    for (int y = top; y < bottom; ++y)
    {
        for (int x = 0; x < image.GetWidth(); ++x)
        {
            if (!IsWhite(image, x, y))
            {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    }
    return {first, last};
}

// Alpha is dropped, so the result compares directly with opaque wxColour(r, g, b) values.
wxColour PixelAt(const wxImage& image, int x, int y)
{
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}
} // namespace

TEST_F(ConfigurationTest, TheFirstDeviceBecomesCurrentAndLaterOnesAreAppended)
{
    DeviceSpec office{"Office", "02:00:00:00:00:01"};
    office.ip = "192.168.1.30";
    // The later checks compare pointers against `first`, so a null result stops the test here.
    VelDevice* first = Announce(office);
    ASSERT_NE(nullptr, first);
    ASSERT_EQ(1u, List()->GetRowCount());
    EXPECT_EQ(first, Window()->GetCurrentDevice());
    EXPECT_TRUE(List()->GetRow(0)->IsSelected());
    // The pages show it.
    EXPECT_EQ("SK mini", Controls(Window()).GetModelValue()->GetLabel());
    EXPECT_EQ("2.0.1", Controls(Window()).GetVersionValue()->GetLabel());
    EXPECT_EQ("02:00:00:00:00:01", Controls(Window()).GetMacValue()->GetLabel());
    EXPECT_TRUE(Controls(Window()).GetManualRadio()->GetValue());
    EXPECT_EQ("192.168.1.30", Shown(IpField));
    EXPECT_EQ("255.255.255.0", Shown(MaskField));
    EXPECT_EQ("192.168.1.1", Shown(GatewayField));
    EXPECT_EQ("192.168.1.2", Shown(DnsField));
    EXPECT_EQ("0.0.0.0", Shown(WinsField));
    EXPECT_TRUE(AddressesEnabled());
    EXPECT_FALSE(ApplyAndRevertEnabled()) << "a device just loaded shows no edit";
    EXPECT_EQ("http://192.168.1.30/", Controls(Window()).GetWebLink()->GetURL());
    EXPECT_EQ("Office", Controls(Window()).GetWebLink()->GetLabel()) << "the link reads the name, not the address";
    EXPECT_TRUE(Controls(Window()).GetWebLink()->IsShown());

    Announce({"Backup", "02:00:00:00:00:02"});
    ASSERT_EQ(2u, List()->GetRowCount());
    EXPECT_EQ(first, Window()->GetCurrentDevice());
    EXPECT_EQ(std::vector<VelElement*>{List()->GetRow(0)}, Highlighted());
    // Rows are 100 pixels tall and stacked with no gap, so row n sits at y = n * 100; the second
    // row is at y 100.
    EXPECT_EQ(wxPoint(0, 100), List()->GetRow(1)->GetPosition());
}

// A model of "SK" adds the nas.admin/ path to the link, while the first test's device links to the
// bare address.
TEST_F(ConfigurationTest, TheWebLinkOfAModelOfFamilyTwoGoesToItsAdministrationPath)
{
    DeviceSpec sk{"Shelf", "02:00:00:00:00:07"};
    sk.model = "SK";
    sk.ip = "127.0.0.2"; // a listing that fails at once
    Announce(sk);
    EXPECT_EQ("http://127.0.0.2/nas.admin/", Controls(Window()).GetWebLink()->GetURL());
}

// Choosing DHCP selects the DHCP radio and disables the address fields, and a freshly loaded
// device still has no pending edit.
TEST_F(ConfigurationTest, ADeviceWithDhcpShowsItsAddressesDisabled)
{
    DeviceSpec dhcp{"Office", "02:00:00:00:00:01"};
    dhcp.dhcp = true;
    Announce(dhcp);
    EXPECT_TRUE(Controls(Window()).GetDhcpRadio()->GetValue());
    EXPECT_FALSE(AddressesEnabled());
    EXPECT_FALSE(ApplyAndRevertEnabled());
}

TEST_F(ConfigurationTest, AClickSelectsTheRowAndAsksForItsShares)
{
    const auto devices = AnnounceNumbered(3);
    // The recorder is created after the announcements, so only events posted from here on are
    // counted.
    PostedEvents posted;
    Click(RowOf(devices[2]));
    EXPECT_EQ(devices[2], Window()->GetCurrentDevice());
    EXPECT_EQ(std::vector<VelElement*>{RowOf(devices[2])}, Highlighted());
    // With no stored account, the label is the prefix followed by an empty name.
    EXPECT_EQ("Authenticated as ", Controls(Window()).GetAuthLabel()->GetLabel()) << "no account stored";
    EXPECT_EQ("192.168.1.23", Shown(IpField));
    // The share request is posted rather than handled at once, so it is only seen after Settle
    // lets the event queue run.
    Settle();
    EXPECT_EQ(std::vector<wxString>{"02:00:00:00:00:03"}, posted.TextsOf(ShareListRefresh));

    // The guest account is named in the catalogue's words.
    devices[1]->UserName = "Guest";
    Click(RowOf(devices[1]));
    EXPECT_EQ("Authenticated as Guest", Controls(Window()).GetAuthLabel()->GetLabel());
    devices[0]->UserName = "ann";
    Click(RowOf(devices[0]));
    EXPECT_EQ("Authenticated as ann", Controls(Window()).GetAuthLabel()->GetLabel());
    // Clicking the current row again goes through the same steps.
    Click(RowOf(devices[0]));
    // Clicking the current row again still leaves exactly one row highlighted.
    EXPECT_EQ(std::vector<VelElement*>{RowOf(devices[0])}, Highlighted());
}

TEST_F(ConfigurationTest, RemovingTheCurrentRowMovesTheSelectionToTheFirstRow)
{
    const auto devices = AnnounceNumbered(3);
    // Device 2 is made current first, so the withdrawal below removes the current row.
    Click(RowOf(devices[1]));
    PostedEvents posted;
    // Withdraw takes the device's name, but the DeviceForgotten event carries its MAC.
    Withdraw("Device 2");
    EXPECT_EQ(std::vector<wxString>{"02:00:00:00:00:02"}, posted.TextsOf(DeviceForgotten));
    ASSERT_EQ(2u, List()->GetRowCount());
    EXPECT_EQ(devices[0], Window()->GetCurrentDevice());
    EXPECT_EQ(std::vector<VelElement*>{RowOf(devices[0])}, Highlighted());
    // Device 3's row moves up from y 200 to y 100 once Device 2's row is gone.
    EXPECT_EQ(wxPoint(0, 100), RowOf(devices[2])->GetPosition()) << "the rows close up";
    // Device 1's IP now shows, so the pages were reloaded for the new current device.
    EXPECT_EQ("192.168.1.21", Shown(IpField));

    // The first row, current, goes: the next one takes its place.
    Withdraw("Device 1");
    ASSERT_EQ(1u, List()->GetRowCount());
    EXPECT_EQ(devices[2], Window()->GetCurrentDevice());
    EXPECT_EQ(std::vector<VelElement*>{RowOf(devices[2])}, Highlighted());
    EXPECT_EQ(wxPoint(0, 0), RowOf(devices[2])->GetPosition());

    // The last row goes: no device is current, the pages keep what they show.
    Withdraw("Device 3");
    EXPECT_EQ(0u, List()->GetRowCount());
    // With no rows left, the current row is null, yet the pages below still show Device 3.
    EXPECT_EQ(nullptr, Window()->GetCurrentRow());
    EXPECT_EQ("192.168.1.23", Shown(IpField));
    EXPECT_EQ("02:00:00:00:00:03", Controls(Window()).GetMacValue()->GetLabel());
    // The count covers everything since the recorder was made: one event for each of the three
    // withdrawals.
    EXPECT_EQ(3u, posted.CountOf(DeviceForgotten));
}

TEST_F(ConfigurationTest, RemovingAnotherRowKeepsTheCurrentOne)
{
    const auto devices = AnnounceNumbered(3);
    Click(RowOf(devices[2]));
    PostedEvents posted;
    Withdraw("Device 1");
    EXPECT_EQ(std::vector<wxString>{"02:00:00:00:00:01"}, posted.TextsOf(DeviceForgotten));
    EXPECT_EQ(devices[2], Window()->GetCurrentDevice());
    EXPECT_EQ(std::vector<VelElement*>{RowOf(devices[2])}, Highlighted());
    // Removing a row above the current one moves the current row up, from y 200 to y 100, but
    // leaves the selection where it was.
    EXPECT_EQ(wxPoint(0, 100), RowOf(devices[2])->GetPosition());
}

TEST_F(ConfigurationTest, NotificationsForUnknownMacsAndRepeatedAnnouncements)
{
    const auto devices = AnnounceNumbered(1);
    // The event carries the MAC as its string and the change as its int, and ProcessEvent handles
    // it at once on the window, so its effect is visible without Settle.
    const auto notify = [](const wxString& mac, DeviceListChange change) {
        wxCommandEvent event(DeviceListChangedEvent, DeviceListChangedId);
        event.SetString(mac);
        event.SetInt(change);
        Window()->GetEventHandler()->ProcessEvent(event);
    };
    // Neither an addition nor a removal for an unknown MAC changes the list.
    notify("02:99:99:99:99:99", DeviceAdded);
    notify("02:99:99:99:99:99", DeviceGone);
    EXPECT_EQ(1u, List()->GetRowCount());

    // Each notification adds a row, even for a device that has one.
    notify(devices[0]->MacAddress, DeviceAdded);
    ASSERT_EQ(2u, List()->GetRowCount());
    // The duplicate row is appended at index 1 and points at the same VelDevice as row 0.
    EXPECT_EQ(devices[0], List()->GetRow(1)->GetDevice());

    PostedEvents posted;
    Withdraw("Device 1");
    EXPECT_EQ(0u, List()->GetRowCount()) << "every row of the device goes";
    // One DeviceForgotten is posted for each row removed, so the device's two rows give two
    // events.
    EXPECT_EQ(2u, posted.CountOf(DeviceForgotten));
}

TEST_F(ConfigurationTest, FiveRowsMakeRoomForTheScrollBar)
{
    const auto devices = AnnounceNumbered(5);
    const VelElement& row = *RowOf(devices[1]); // not highlighted: ink on white
    // Both values match a 48-pixel picture centred in the text widths given below: (140 - 48) / 2
    // = 46 and (122 - 48) / 2 = 37.
    EXPECT_EQ(46, VelElement::PictureX(4));
    EXPECT_EQ(37, VelElement::PictureX(5));

    const wxImage four = Drawn(row, 4);
    const wxImage five = Drawn(row, 5);
    // The band covers the 48 rows the picture occupies, starting at PictureY.
    const auto pictureFour = InkColumns(four, VelElement::PictureY, VelElement::PictureY + 48);
    const auto pictureFive = InkColumns(five, VelElement::PictureY, VelElement::PictureY + 48);
    EXPECT_GE(pictureFour.first, 46);
    // The ink must stay within columns [46, 94), so nothing but the picture is drawn in those
    // rows.
    EXPECT_LT(pictureFour.second, 46 + 48);
    // The leftmost ink is compared instead of PictureX, so transparent margins in the picture
    // cancel out and only the 9-pixel shift is tested.
    EXPECT_EQ(pictureFour.first - 9, pictureFive.first) << "the picture moves from x 46 to x 37";

    // The texts are centred in 140 pixels, then in 122.
    for (int top : {VelElement::NameY, VelElement::ModelY})
    {
        const auto textFour = InkColumns(four, top, top + 14);
        const auto textFive = InkColumns(five, top, top + 14);
        // The midpoint of the outermost ink columns gives the text's centre; ink from 40 to 100,
        // for example, gives 70. The 2.5-pixel tolerance allows for uneven glyph edges.
        EXPECT_NEAR(70, (textFour.first + textFour.second) / 2.0, 2.5) << top;
        EXPECT_NEAR(61, (textFive.first + textFive.second) / 2.0, 2.5) << top;
    }
    // The list scrolls by whole rows.
    int unitX = 0, unitY = 0;
    List()->GetScrollPixelsPerUnit(&unitX, &unitY);
    // One scroll unit equals one 100-pixel row, and the virtual height is 5 rows × 100 = 500.
    EXPECT_EQ(100, unitY);
    EXPECT_EQ(500, List()->GetVirtualSize().GetHeight());
}

TEST_F(ConfigurationTest, TheCurrentRowIsPaintedInBlueWithWhiteText)
{
    const auto devices = AnnounceNumbered(2);
    // devices[0] was announced first, so it is current and drawn highlighted.
    const wxImage highlighted = Drawn(*RowOf(devices[0]), 2);
    EXPECT_EQ(wxColour(61, 123, 218), PixelAt(highlighted, 5, 0));
    EXPECT_EQ(wxColour(71, 143, 238), PixelAt(highlighted, 5, 1));
    // Rows 0 and 1 hold fixed line colours; rows 3 and 98 are sampled near the top and bottom to
    // check a vertical gradient, within 4 per channel.
    const wxColour top = PixelAt(highlighted, 2, 3), bottom = PixelAt(highlighted, 2, 98);
    EXPECT_NEAR(89, top.Red(), 4);
    EXPECT_NEAR(153, top.Green(), 4);
    EXPECT_NEAR(229, top.Blue(), 4);
    EXPECT_NEAR(31, bottom.Red(), 4);
    EXPECT_NEAR(92, bottom.Green(), 4);
    EXPECT_NEAR(207, bottom.Blue(), 4);
    bool whiteText = false;
    for (int x = 0; x < VelElement::Width; ++x)
        whiteText = whiteText || IsWhite(highlighted, x, VelElement::NameY + 6);
    EXPECT_TRUE(whiteText);

    const wxImage plain = Drawn(*RowOf(devices[1]), 2);
    EXPECT_TRUE(IsWhite(plain, 5, 0));
    EXPECT_TRUE(IsWhite(plain, 2, 98));
    bool darkText = false;
    for (int x = 0; x < VelElement::Width; ++x)
        darkText = darkText || PixelAt(plain, x, VelElement::NameY + 6).Red() < 100;
    EXPECT_TRUE(darkText);
}

TEST(DeviceRow, TheMirrorImageIsTheLowerHalfUpsideDownAndFades)
{
    wxImage picture(48, 48);
    picture.InitAlpha();
    for (int y = 0; y < 48; ++y)
    {
        for (int x = 0; x < 48; ++x)
        {
            // Red equals the source row and blue the column, so a mirror pixel's red shows which
            // picture row it came from; column 0 is made fully transparent.
            picture.SetRGB(x, y, static_cast<unsigned char>(y), 0, static_cast<unsigned char>(x));
            picture.SetAlpha(x, y, x == 0 ? 0 : 255);
        }
    }
    const wxImage mirror = VelElement::FadedMirror(picture);
    ASSERT_EQ(wxSize(48, 24), mirror.GetSize());
    for (int row = 0; row < 24; ++row)
    {
        // Mirror row r shows picture row 47 - r: row 0 shows the bottom row, 47, and row 23 shows
        // row 24.
        EXPECT_EQ(47 - row, mirror.GetRed(10, row)) << "row " << row << " shows the picture's row " << 47 - row;
        // With integer division, row 0 gives fade 127 and alpha 128; row 23 gives 23 * 127 / 24 =
        // 121, so fade 248 and alpha 7.
        const int fade = row * 127 / 24 + 127;
        EXPECT_EQ(255 - fade, mirror.GetAlpha(10, row)) << row;
        EXPECT_EQ(0, mirror.GetAlpha(0, row)) << "transparent stays transparent";
    }
    // These fixed spot checks at column 5 confirm both ends of the fade without relying on the
    // loop's own arithmetic.
    EXPECT_EQ(128, mirror.GetAlpha(5, 0));
    EXPECT_EQ(7, mirror.GetAlpha(5, 23));
}

TEST_F(ConfigurationTest, TheEmptyTextFollowsTheDeviceRecords)
{
    wxBitmap canvas(140, 400);
    wxMemoryDC dc(canvas);
    // OnDraw is called directly on a memory DC, and the drawing is what decides whether the
    // empty-list text exists.
    List()->OnDraw(dc);
    wxStaticText* empty = Controls(List()).GetEmptyText();
    ASSERT_NE(nullptr, empty);
    EXPECT_TRUE(empty->IsShown());
    wxString text = empty->GetLabel();
    // The label wraps with newlines; turning them into spaces lets the check ignore where the
    // lines break.
    text.Replace("\n", " ");
    EXPECT_EQ("No Stordecks Available", text);
    // At most 130 pixels wide, the text fits inside the 140-pixel canvas.
    EXPECT_LE(empty->GetSize().GetWidth(), 130);

    // A record without its row yet is enough.
    auto record = new VelDevice;
    record->DeviceName = "Not yet listed";
    record->MacAddress = "02:00:00:00:00:42";
    // The record is appended without any announcement, so no row exists, yet the text still goes:
    // OnDraw checks the records, not the rows.
    Devices().Append(record);
    List()->OnDraw(dc);
    // A null result shows the text control is destroyed rather than hidden.
    EXPECT_EQ(nullptr, Controls(List()).GetEmptyText()) << "the text went";
    Devices().RemoveByMac("02:00:00:00:00:42");
    List()->OnDraw(dc);
    // Removing the record and drawing again creates the text anew.
    ASSERT_NE(nullptr, Controls(List()).GetEmptyText());
    EXPECT_TRUE(Controls(List()).GetEmptyText()->IsShown());
}

// Two devices of the previous generation answer LOOK under one name: each
// gets its row and record, and losing one takes only its own.
TEST_F(ConfigurationTest, TwoLookDevicesWithOneNameAreTwoRows)
{
    std::vector<AnnouncedDevice> records(2);
    records[0].mac = "02:00:00:00:00:61";
    records[1].mac = "02:00:00:00:00:62";
    records[0].network.ip = "192.168.1.61";
    records[1].network.ip = "192.168.1.62";
    for (const AnnouncedDevice& record : records)
        VelEvent::LegacyDeviceFound("Stordeck", record).Post();
    ASSERT_TRUE(YieldUntil([] { return List()->GetRowCount() == 2; })) << "a row each";
    // The rows follow the posting order, each holding the record found by its own MAC.
    EXPECT_EQ(Devices().FindByMac(records[0].mac), List()->GetRow(0)->GetDevice());
    EXPECT_EQ(Devices().FindByMac(records[1].mac), List()->GetRow(1)->GetDevice());

    VelEvent::LegacyDeviceLost(records[0].mac, "Stordeck").Post();
    ASSERT_TRUE(YieldUntil([] { return List()->GetRowCount() == 1; }));
    // Settle runs any events still queued after the row went, so the record checks see their final
    // state.
    Settle();
    EXPECT_FALSE(Devices().HasMac(records[0].mac));
    ASSERT_TRUE(Devices().HasMac(records[1].mac)) << "the other device's record stays";
    EXPECT_EQ(Devices().FindByMac(records[1].mac), List()->GetRow(0)->GetDevice());
}
