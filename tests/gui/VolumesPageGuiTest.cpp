// The Volumes page of the configuration window: the volume list in each
// share-list state, its rows, their popup menu, what a double click and
// the auto-mount box do, and the mount state a row shows.
#include "VolumesWorld.h"

#include "ui/controls/KvProgressIndicator.h"
#include "ui/configuration/VelMenuProtocol.h"

#include <wx/bmpbuttn.h>
#include <wx/checkbox.h>
#include <wx/dcmemory.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

// Last: Xlib defines macros (Status, None) that other headers use as names.
#include "ScreenCapture.h"
#include "VelBoxConfigurationTestAccess.h"
#include "VelShareItemTestAccess.h"
#include "VelShareOnListTestAccess.h"


namespace
{
// One case of the share-list table: the status code set on the device, the account it lists as,
// and what the panel must then show. The error, connect and spinner flags say whether the error
// picture, the connect button and the turning spinner appear.
struct StatusCase
{
    int code;
    const char* account;
    const char* message; // empty: no message shown
    bool error;
    bool connect;
    bool spinner;
};

// Read in order by ThePanelShowsEachShareListStatus, all on one device. The SidFailed case has an
// empty account and expects "as guest", while a named account such as "bob" appears as it is. Only
// ShareListUnavailable expects the connect button, and only ShareListRequested expects the
// spinner.
const StatusCase StatusCases[] = {
    {ShareListParsed, "Guest", "", false, false, false},
    {ShareListEmpty, "Guest", "No shared volume.", false, false, false},
    {ShareListRequested, "Guest", "", false, false, true},
    {ShareListChallengeFailed, "Guest", "Could not list volumes as guest. Please check authentication.", true, false,
     false},
    {ShareListSidFailed, "", "Could not list volumes as guest. Please check authentication.", true, false, false},
    {ShareListRequestFailed, "user1", "Could not list volumes as user1. Please check authentication.", true, false,
     false},
    {ShareListNoAddress, "bob", "Could not list volumes as bob. Please check authentication.", true, false, false},
    {ShareListWeakerLogin, "bob",
     "Could not list volumes as bob: the device asked for a weaker login than it used before, so the password was "
     "not sent.",
     true, false, false},
    {ShareListUnavailable, "Guest", "Could not list volumes. Device stopped responding.", true, true, false},
};

// Flattens a menu into the labels a user reads, top to bottom, with "---" for each separator, so a
// whole menu compares in one EXPECT_EQ. For example, a mounted SMB-only row gives "Preferred
// protocol:", " smb", "---", "Unmount Mounted".
std::vector<wxString> MenuLabels(const wxMenu& menu)
{
    std::vector<wxString> labels;
    for (const wxMenuItem* item : menu.GetMenuItems())
        labels.push_back(item->IsSeparator() ? wxString("---") : item->GetItemLabelText());
    return labels;
}

// What a screen reader's "select" does to a row: ATK's own call on the
// row's object, as the accessibility bridge makes it (looked up at run
// time; the tests do not build against GTK). True when the row took it.
bool RunReaderAction(wxWindow* row)
{
    using ObjectOf = void* (*)(void*);
    using DoAction = int (*)(void*, int);
    // Both symbols are looked up in the running process with RTLD_DEFAULT, so the test binary
    // needs no link-time GTK or ATK dependency. If either one is missing, the test fails instead
    // of calling through a null pointer.
    const auto objectOf = reinterpret_cast<ObjectOf>(dlsym(RTLD_DEFAULT, "gtk_widget_get_accessible"));
    const auto doAction = reinterpret_cast<DoAction>(dlsym(RTLD_DEFAULT, "atk_action_do_action"));
    if (!objectOf || !doAction)
    {
        ADD_FAILURE() << "GTK's accessibility calls are missing";
        return false;
    }
    // Action index 0 is the row's first ATK action. A non-zero return means the row accepted it,
    // and zero means it refused.
    return doAction(objectOf(row->GetHandle()), 0) != 0;
}

// The colour the panel paints at `y` (in its scrolled area) under the rows.
wxColour PanelColourAt(VelShareOnList* list, int y)
{
    // The bitmap is at least the visible area and at least the virtual area, so a y below the last
    // row still falls inside the picture.
    const wxSize size = list->GetVirtualSize();
    wxBitmap picture(std::max(size.x, list->GetClientSize().x), std::max(size.y, list->GetClientSize().y));
    wxMemoryDC dc(picture);
    // Black first: any pixel that OnDraw leaves untouched reads back as black, which
    // StripesContinueBelowTheRows uses to tell "nothing painted" from a stripe.
    dc.SetBackground(*wxBLACK_BRUSH);
    dc.Clear();
    // Paints only the panel's own drawing into the memory DC, off screen. The row child windows
    // are not drawn here, so the stripes show even where rows sit.
    list->OnDraw(dc);
    // Deselects the bitmap so its pixels can be converted to an image.
    dc.SelectObject(wxNullBitmap);
    const wxImage image = picture.ConvertToImage();
    // Samples the fixed column x = 20, so only y decides which stripe is checked.
    return wxColour(image.GetRed(20, y), image.GetGreen(20, y), image.GetBlue(20, y));
}

// The stripe colour of even rows and of a selected row, as the row tests compare it.
const wxColour LightBlue(237, 243, 254);
} // namespace

TEST_F(VolumesTest, ThePanelShowsEachShareListStatus)
{
    VelDevice* device = AnnounceOffice();
    ASSERT_NE(nullptr, device);
    // Every case runs on the same window and device, so each case must reach its state from the
    // previous case's state, not from a fresh start.
    for (const StatusCase& status : StatusCases)
    {
        SCOPED_TRACE(status.code);
        // As the dispatcher leaves them when it asks for a list again.
        Controls(Window()).GetAuthButton()->Disable();
        Controls(Window()).GetReloadButton()->Disable();
        device->ShareListStatus = status.code;
        device->UserName = status.account;
        // RefreshCurrentDevice makes the window take up the changed status and user name, and the
        // checks read the panel only after Settle.
        Window()->RefreshCurrentDevice();
        Settle(50);
        EXPECT_EQ(status.code, VolumeList()->GetState());
        const wxString message = status.message;
        // An empty expected message means the label must be hidden, so its text is compared only
        // when the case has one.
        EXPECT_EQ(!message.empty(), Controls(VolumeList()).GetMessage()->IsShown());
        if (!message.empty())
        {
            EXPECT_EQ(message, Unwrapped(Controls(VolumeList()).GetMessage()->GetLabel()));
        }
        EXPECT_EQ(status.error, Controls(VolumeList()).GetErrorIcon()->IsShown());
        EXPECT_EQ(status.connect, Controls(VolumeList()).GetConnectButton()->IsShown());
        EXPECT_EQ(status.spinner, Controls(VolumeList()).GetSpinner()->IsShown());
        // While a list is requested the spinner must both show and turn, and it must do neither in
        // any other case.
        EXPECT_EQ(status.spinner, Controls(VolumeList()).GetSpinner()->IsTurning());
        // While a list is asked for the buttons stay as they were.
        EXPECT_EQ(!status.spinner, Controls(Window()).GetAuthButton()->IsEnabled());
        // Both buttons were disabled above, so they must come back enabled in every case except
        // ShareListRequested.
        EXPECT_EQ(!status.spinner, Controls(Window()).GetReloadButton()->IsEnabled());
    }
}

TEST_F(VolumesTest, ReloadEmptiesTheListAndShowsTheNewStatus)
{
    VelDevice* device = AnnounceOffice();
    // One listed volume first, so the reload has a row to remove.
    ListVolumes({{"Docs"}});
    ClickButton(Window(), VelBoxConfiguration::ReloadId);
    // The reload's outcome arrives later, so the test waits for ShareListUnavailable rather than a
    // fixed time.
    ASSERT_TRUE(YieldUntil([&] { return device->ShareListStatus == ShareListUnavailable; }));
    Settle(50);
    EXPECT_FALSE(VolumeList()->HasRows()) << "the rows went with the device's volumes";
    EXPECT_TRUE(Controls(Window()).GetAuthButton()->IsEnabled()) << "the model has no list: nothing runs";
    // ShareListUnavailable is the one status in StatusCases that shows the connect button.
    EXPECT_TRUE(Controls(VolumeList()).GetConnectButton()->IsShown());
}

TEST_F(VolumesTest, TheReloadPictureFitsItsButton)
{
    // The button keeps its fixed size; what it would need for the whole
    // picture, padding and border included, must not be more.
    const wxBitmapButton* reload = Controls(Window()).GetReloadButton();
    const wxSize needed = reload->GetBestSize();
    // The button stays at 25x25, and its best size may exceed that by at most one pixel in each
    // direction.
    EXPECT_EQ(wxSize(25, 25), reload->GetSize());
    EXPECT_LE(needed.x, 25 + 1) << "a wider button would cut the picture";
    EXPECT_LE(needed.y, 25 + 1);
}

TEST_F(VolumesTest, RowsShowTheirProtocolAndMountState)
{
    ListOneVolumeOfEachKind();
    // ListOneVolumeOfEachKind gives five rows, in the order of the expected table below.
    ASSERT_EQ(5u, VolumeList()->GetRows().size());

    struct Expected
    {
        const char* protocol;
        VelShareItem::Picture picture;
        bool autoMount;
    };
    // Only the two samba rows enable the auto-mount box. http and ftp show the network picture,
    // afp shows the not-mounted drive, and the fifth, an already mounted samba volume, shows the
    // mounted drive.
    const Expected expected[] = {
        {"samba", IconNames::NotMountedPicture, true}, {"http", IconNames::NetworkPicture, false},
        {"ftp", IconNames::NetworkPicture, false},     {"afp", IconNames::NotMountedPicture, false},
        {"samba", IconNames::MountedPicture, true},
    };
    for (size_t i = 0; i < 5; ++i)
    {
        SCOPED_TRACE(i);
        VelShareItem* row = Row(i);
        EXPECT_EQ(expected[i].protocol, row->GetShare()->Protocol);
        EXPECT_EQ(expected[i].picture, row->GetPicture());
        EXPECT_EQ(expected[i].autoMount, Controls(row).GetAutoMountBox()->IsEnabled());
        // Rows stack at RowPitch intervals from y = 0. For example, the third row (i = 2) sits at
        // 2 * RowPitch.
        EXPECT_EQ(static_cast<int>(i) * VelShareOnList::RowPitch, row->GetPosition().y);
        // Even rows are light blue and odd rows white. A selected row is counted as light blue
        // whatever its background, which is how the selected row 0 still matches the even-row
        // expectation.
        EXPECT_EQ(i % 2 ? *wxWHITE : LightBlue, row->IsSelected() ? LightBlue : row->BackgroundColour());
        EXPECT_FALSE(Controls(row).GetProgress()->IsShown());
    }
    EXPECT_TRUE(Row(0)->IsSelected()) << "the first row is selected";
    EXPECT_EQ(Row(0), Window()->GetCurrentVolume());
    EXPECT_FALSE(Row(1)->IsSelected());
}

TEST_F(VolumesTest, StripesContinueBelowTheRows)
{
    AnnounceOffice();
    ListVolumes({{"Docs"}, {"Media"}});
    const int pitch = VelShareOnList::RowPitch;
    // Two rows fill y from 0 to 2 * RowPitch. The points below them check that the pattern carries
    // on past the rows: light blue, then white.
    EXPECT_EQ(LightBlue, PanelColourAt(VolumeList(), 2 * pitch + 10)) << "a third stripe, as an even row";
    EXPECT_EQ(*wxWHITE, PanelColourAt(VolumeList(), 3 * pitch + 10));
    EXPECT_EQ(*wxLIGHT_GREY, PanelColourAt(VolumeList(), 2 * pitch + 60)) << "the line under a stripe";

    // With ShareListEmpty no list was obtained, so the area below must stay unpainted and read
    // back as PanelColourAt's black fill.
    Devices().FindByMac(Mac)->ShareListStatus = ShareListEmpty;
    Window()->RefreshCurrentDevice();
    EXPECT_EQ(*wxBLACK, PanelColourAt(VolumeList(), 3 * pitch + 10)) << "stripes only under a list obtained";
}

TEST_F(VolumesTest, ARowFollowsItsMountFromStartToOutcome)
{
    VelDevice* device = AnnounceOffice();
    ListVolumes({{"Docs"}, {"Media"}});
    // The mount tool waits until the test lets it go on.
    const std::string gate = m_tools.Folder() + "/go";
    // The fake smbmount checks for the gate file every 0.05 s, up to 200 times, so the mount stays
    // in progress until the test creates the file or about 10 s pass.
    m_tools.Add("smbmount", "for i in $(seq 1 200); do [ -f '" + gate + "' ] && break; sleep 0.05; done");

    Row(0)->Open();
    VelShare* share = device->Shares->FindByName("Docs");
    // Open starts the mount, and the test waits until the share model reports it in progress
    // before looking at the row.
    ASSERT_TRUE(YieldUntil([&] { return share->MountState == ShareMounting; }));
    Window()->Refresh();
    Settle(100);
    // The row is made to read the share's state at this point, before its indicator and picture
    // are checked.
    Row(0)->ShowMountState();
    EXPECT_TRUE(Controls(Row(0)).GetProgress()->IsShown());
    EXPECT_TRUE(Controls(Row(0)).GetProgress()->IsTurning());
    EXPECT_EQ(IconNames::NotMountedPicture, Row(0)->GetPicture());
    EXPECT_FALSE(Controls(Row(1)).GetProgress()->IsShown()) << "only the volume being mounted";

    // The volume is marked mounted first and the gate opened after, so by the time smbmount exits
    // the volume already appears mounted.
    MarkMounted("Docs");
    std::ofstream(gate).close();
    ASSERT_TRUE(YieldUntil([&] { return share->MountState == ShareMounted; }));
    Row(0)->ShowMountState();
    EXPECT_FALSE(Controls(Row(0)).GetProgress()->IsShown());
    EXPECT_EQ(IconNames::MountedPicture, Row(0)->GetPicture());
    // A mount started by Open also opens the folder. The last recorded tool call must be the file
    // manager, with the volume's mount folder as its first argument.
    ASSERT_TRUE(YieldUntil([&] { return m_tools.Calls().size() >= 2; })) << "the folder is opened";
    EXPECT_EQ("nautilus", m_tools.Calls().back().program);
    EXPECT_EQ(VolumePlace::MountFolder("Office", "Docs").utf8_string(), m_tools.Calls().back().arguments.at(0));
}

// The small indicator has no background of its own: around its picture
// the row's colour shows, at rest and selected.
TEST_F(VolumesTest, TheMountIndicatorShowsTheRowColourAroundItsPicture)
{
    // The check reads pixels off the screen, so it is skipped wherever SKIP_WITHOUT_REAL_INPUT
    // decides that cannot work.
    SKIP_WITHOUT_REAL_INPUT();
    VelDevice* device = AnnounceOffice();
    ListVolumes({{"Docs"}});
    VelShare* share = device->Shares->FindByName("Docs");
    // The state is set directly, with no mount running, which is enough for ShowMountState to show
    // the indicator.
    share->MountState = ShareMounting;
    Window()->ShowAndRaise();
    Controls(Window()).GetNotebook()->ChangeSelection(VelBoxConfiguration::VolumesPage);
    // The same row is checked deselected and then selected, so the colour around the indicator
    // must follow the row's colour change.
    for (const bool selected : {false, true})
    {
        SCOPED_TRACE(selected ? "selected" : "at rest");
        if (selected)
            Row(0)->SelectRow();
        else
            Row(0)->Deselect();
        Row(0)->ShowMountState();
        ASSERT_TRUE(Controls(Row(0)).GetProgress()->IsShown());
        Window()->Raise();
        // In a driven Wayland session the window is also activated explicitly before its pixels
        // are read.
        if (UnderDrivenWaylandSession())
        {
            ASSERT_TRUE(ActivateOnScreen(Window()));
        }
        // Refresh followed by Update forces a repaint now, and Settle gives it time to reach the
        // screen before the pixel is read.
        Row(0)->Refresh();
        Row(0)->Update();
        Settle(300);
        // The indicator's top right corner, where the picture is transparent
        // whatever the turn it is drawn at, and the row shows nothing else.
        const KvProgressIndicator& spinner = *Controls(Row(0)).GetProgress();
        const wxPoint corner = spinner.GetScreenPosition() + wxPoint(spinner.GetSize().x - 1, 0);
        // Colours are compared as HTML strings, so a mismatch prints readable #RRGGBB values.
        EXPECT_EQ(Row(0)->BackgroundColour().GetAsString(wxC2S_HTML_SYNTAX),
                  ScreenColourAt(corner).GetAsString(wxC2S_HTML_SYNTAX));
    }
    // Sets the share back to not mounted and lets the row show it, so the indicator is hidden
    // again after the test.
    share->MountState = ShareNotMounted;
    Row(0)->ShowMountState();
}

TEST_F(VolumesTest, AFailedMountReplacesTheIndicatorByTheErrorBadge)
{
    VelDevice* device = AnnounceOffice();
    ListVolumes({{"Docs"}});
    // smbmount is made to exit with status 1, so the mount that the auto-mount box starts fails.
    m_tools.SetStatus("smbmount", 1);
    Controls(Row(0)).GetAutoMountBox()->SetValue(true);
    // SetValue emits no wxEVT_CHECKBOX, so TakeAutoMount is called so the row acts on the ticked
    // box.
    Row(0)->TakeAutoMount();
    VelShare* share = device->Shares->FindByName("Docs");
    ASSERT_TRUE(YieldUntil([&] { return share->MountState == ShareMountFailed; }));
    Row(0)->ShowMountState();
    EXPECT_FALSE(Controls(Row(0)).GetProgress()->IsShown());
    EXPECT_EQ(IconNames::MountedPicture, Row(0)->GetPicture()) << "the drive with the error badge";
    EXPECT_TRUE(YieldUntil([] { return !Messages().empty(); })) << "the failure is told";
}

TEST_F(VolumesTest, TheVolumeMenuOffersWhatTheShareAllows)
{
    AnnounceOffice();
    VolumeSpec smbOnly{"Mounted"};
    VolumeSpec none{"Bare", "no"};
    VolumeSpec all{"All", "yes", "yes", "yes", "yes"};
    // In Capital, every flag except the last is in a different case or has a trailing space, and
    // its menu offers afp alone. So only an exact lower-case "yes" counts.
    VolumeSpec capital{"Capital", "Yes", "YES", "yes ", "yes"};
    MarkMounted("Mounted");
    ListVolumes({smbOnly, none, all, capital});

    // The item order depends on the state. A mounted volume lists its protocols first and Unmount
    // last, while an unmounted one puts Mount first and the protocols after.
    EXPECT_EQ((std::vector<wxString>{"Preferred protocol:", " smb", "---", "Unmount Mounted"}),
              MenuLabels(VelMenuProtocol(Row(0))));
    EXPECT_EQ((std::vector<wxString>{"Mount Bare", "---", "Preferred protocol:"}), MenuLabels(VelMenuProtocol(Row(1))));
    EXPECT_EQ((std::vector<wxString>{"Mount All", "---", "Preferred protocol:", " http", " ftp", " afp", " smb"}),
              MenuLabels(VelMenuProtocol(Row(2))));
    EXPECT_EQ((std::vector<wxString>{"Mount Capital", "---", "Preferred protocol:", " afp"}),
              MenuLabels(VelMenuProtocol(Row(3))));
    VelMenuProtocol menu(Row(2));
    // Walks the ids from MountId to SmbId as a consecutive range. Each id must exist in the full
    // menu and start unchecked.
    for (int id = VelMenuProtocol::MountId; id <= VelMenuProtocol::SmbId; ++id)
    {
        ASSERT_NE(nullptr, menu.FindItem(id)) << id;
        EXPECT_FALSE(menu.IsChecked(id)) << "nothing is checked when the menu opens";
    }
}

TEST_F(VolumesTest, ProtocolChoicesAreStoredAndSurviveTheNextListing)
{
    AnnounceOffice();
    const VolumeSpec all{"All", "yes", "yes", "yes", "yes"};
    ListVolumes({{"Docs"}, all});
    // The stored choice lives under a key built from the device's MAC and the volume name.
    const wxString key = SettingsStore::ShareProtocolKey(Mac, "All");

    struct Choice
    {
        int id;
        const char* protocol;
        VelShareItem::Picture picture;
        bool autoMount;
    };
    // The last choice goes back to ftp, so the listing below must restore ftp and not smb. Of all
    // the choices, only samba enables the auto-mount box.
    const Choice choices[] = {
        {VelMenuProtocol::HttpId, "http", IconNames::NetworkPicture, false},
        {VelMenuProtocol::FtpId, "ftp", IconNames::NetworkPicture, false},
        {VelMenuProtocol::AfpId, "afp", IconNames::NotMountedPicture, false},
        {VelMenuProtocol::SmbId, "samba", IconNames::NotMountedPicture, true},
        {VelMenuProtocol::FtpId, "ftp", IconNames::NetworkPicture, false},
    };
    for (const Choice& choice : choices)
    {
        SCOPED_TRACE(choice.protocol);
        // Calls the menu handler directly instead of opening the menu.
        Row(1)->OnVolumeMenu(choice.id);
        Settle(50);
        EXPECT_EQ(choice.protocol, Row(1)->GetShare()->Protocol);
        EXPECT_EQ(choice.protocol, ReadSetting(key));
        EXPECT_EQ(choice.picture, Row(1)->GetPicture());
        EXPECT_EQ(choice.autoMount, Controls(Row(1)).GetAutoMountBox()->IsEnabled());
    }
    EXPECT_EQ("<absent>", ReadSetting(SettingsStore::ShareProtocolKey(Mac, "Docs"))) << "the other volume";

    // Listing the same volumes again builds new rows, which must read the stored protocol back.
    ListVolumes({{"Docs"}, all});
    ASSERT_NE(nullptr, Row(1));
    EXPECT_EQ("ftp", Row(1)->GetShare()->Protocol) << "still in force after the device is listed again";
    EXPECT_EQ(IconNames::NetworkPicture, Row(1)->GetPicture());
    EXPECT_FALSE(Controls(Row(1)).GetAutoMountBox()->IsEnabled());
}

TEST_F(VolumesTest, MenuMountAndUnmountAskTheDispatcher)
{
    AnnounceOffice();
    MarkMounted("Mounted");
    ListVolumes({{"Docs"}, {"Mounted"}});
    PostedEvents posted;
    Row(0)->OnVolumeMenu(VelMenuProtocol::MountId);
    // Unmounting Docs, which is not in the mount table, posts nothing, so only the unmount of
    // Mounted reaches the dispatcher.
    Row(0)->OnVolumeMenu(VelMenuProtocol::UnmountId);
    Row(1)->OnVolumeMenu(VelMenuProtocol::UnmountId);
    Settle(50);
    const std::vector<VelEvent> mounts = posted.Of(MountRequest);
    ASSERT_EQ(1u, mounts.size());
    // The field order differs between requests: a mount request carries the volume in Text and the
    // device in Detail, and an unmount request has them the other way round.
    EXPECT_EQ("Docs", mounts[0].Text);
    EXPECT_EQ("Office", mounts[0].Detail);
    EXPECT_EQ(0, mounts[0].GetId()) << "mounted without opening";
    const std::vector<VelEvent> unmounts = posted.Of(UnmountRequest);
    ASSERT_EQ(1u, unmounts.size()) << "only the volume the mount table holds";
    EXPECT_EQ("Office", unmounts[0].Text);
    EXPECT_EQ("Mounted", unmounts[0].Detail);
}

TEST_F(VolumesTest, TheVolumeMenuDoesNothingForModelCodeOne)
{
    VelDevice* device = AnnounceOffice();
    ListVolumes({{"Docs"}});
    // The model code is changed after listing, so the rows exist and the menu handler itself must
    // ignore each id.
    device->ModelCode = 1;
    PostedEvents posted;
    // Every id from MountId through UnmountId is tried. None may post a mount, and the protocol
    // must stay samba with nothing stored.
    for (int id = VelMenuProtocol::MountId; id <= VelMenuProtocol::UnmountId; ++id)
        Row(0)->OnVolumeMenu(id);
    Settle(50);
    EXPECT_EQ(0u, posted.CountOf(MountRequest));
    EXPECT_EQ("samba", Row(0)->GetShare()->Protocol);
    EXPECT_EQ("<absent>", ReadSetting(SettingsStore::ShareProtocolKey(Mac, "Docs")));
}

TEST_F(VolumesTest, DoubleClickOpensByProtocol)
{
    ListOneVolumeOfEachKind();
    PostedEvents posted;
    for (size_t i = 0; i < 5; ++i)
    {
        // A synthetic double click is sent straight to each row's handler, so no pointer or
        // visible window is needed.
        wxMouseEvent click(wxEVT_LEFT_DCLICK);
        click.SetEventObject(Row(i));
        Row(i)->GetEventHandler()->ProcessEvent(click);
    }
    Settle(100);

    // Of the five rows, only the unmounted samba volume Docs posts a mount request. The already
    // mounted one reports VolumeMounted and is opened directly.
    const std::vector<VelEvent> mounts = posted.Of(MountRequest);
    ASSERT_EQ(1u, mounts.size());
    EXPECT_EQ("Docs", mounts[0].Text);
    EXPECT_EQ(OpenAfterMount, mounts[0].GetId()) << "mounted, then opened";
    // The mount of Docs reports too, later.
    const std::vector<VelEvent> opened = posted.Of(VolumeMounted);
    ASSERT_LE(1u, opened.size());
    EXPECT_EQ("Mounted", opened[0].Text);
    EXPECT_EQ("Office", opened[0].Detail);
    EXPECT_EQ(Mac, opened[0].Name);
    EXPECT_EQ(OpenAfterMount, opened[0].GetId());
    // The http volume goes to the browser at the device's address, the ftp volume posts an
    // FtpOpenRequest, and the afp volume raises a message.
    EXPECT_EQ((std::vector<wxString>{"http://192.168.1.31/"}), m_opened);
    const std::vector<VelEvent> ftp = posted.Of(FtpOpenRequest);
    ASSERT_EQ(1u, ftp.size());
    EXPECT_EQ("Files", ftp[0].Text);
    EXPECT_EQ("Office", ftp[0].Detail);
    EXPECT_EQ(Mac, ftp[0].Name) << "the device goes by its MAC address";

    const std::vector<wxWindow*> messages = Messages();
    ASSERT_EQ(1u, messages.size()) << "the AFP volume is refused with a message";
    bool told = false;
    // Any static text child of the message may carry the expected sentence.
    for (wxWindow* child : messages[0]->GetChildren())
    {
        if (auto text = dynamic_cast<wxStaticText*>(child))
            told = told || Unwrapped(text->GetLabel()) == "You can’t mount this volume in AFP. Please use SMB or "
                                                           "another protocol to mount this volume from this machine.";
    }
    EXPECT_TRUE(told);
}

TEST_F(VolumesTest, ChoosingAfpThenSmbAgainRestoresTheDriveAndTheBox)
{
    AnnounceOffice();
    ListVolumes({{"All", "yes", "yes", "yes", "yes"}});
    Row(0)->OnVolumeMenu(VelMenuProtocol::AfpId);
    Settle(50);
    // Opening while afp is chosen is refused with one message, as in DoubleClickOpensByProtocol.
    Row(0)->Open();
    Settle(50);
    EXPECT_EQ(1u, Messages().size());
    // Going back to smb must undo afp's effects on the row: the drive picture returns and the
    // auto-mount box is enabled again.
    Row(0)->OnVolumeMenu(VelMenuProtocol::SmbId);
    Settle(50);
    EXPECT_EQ(IconNames::NotMountedPicture, Row(0)->GetPicture());
    EXPECT_TRUE(Controls(Row(0)).GetAutoMountBox()->IsEnabled());
}

TEST_F(VolumesTest, TheAutoMountBoxIsWrittenAtOnceAndMountsWithoutOpening)
{
    AnnounceOffice();
    ListVolumes({{"Docs"}, {"Media"}});
    const wxString key = SettingsStore::AutoMountKey(Mac, "Media");
    PostedEvents posted;

    Controls(Row(1)).GetAutoMountBox()->SetValue(true);
    // SetValue changes the box without an event, so this wxEVT_CHECKBOX, with SetInt giving the
    // new state, makes the row handle it as a user click would.
    wxCommandEvent toggled(wxEVT_CHECKBOX, 0);
    toggled.SetEventObject(Controls(Row(1)).GetAutoMountBox());
    toggled.SetInt(1);
    Controls(Row(1)).GetAutoMountBox()->GetEventHandler()->ProcessEvent(toggled);
    Settle(50);
    // The setting is already written after Settle, before any mount has finished.
    EXPECT_EQ("1", ReadSetting(key));
    EXPECT_TRUE(Row(1)->IsSelected()) << "the row is selected";
    EXPECT_FALSE(Row(0)->IsSelected());
    EXPECT_EQ(Row(1), Window()->GetCurrentVolume());
    ASSERT_TRUE(YieldUntil([&] { return posted.CountOf(MountRequest) == 1; }));
    EXPECT_EQ(0, posted.Of(MountRequest)[0].GetId()) << "mounted without opening";
    ASSERT_TRUE(YieldUntil([&] { return !m_tools.Calls().empty(); })) << "the mount tool ran";
    EXPECT_EQ("smbmount", m_tools.Calls()[0].program);

    // Media is marked mounted before the box is unticked, so an unmount would be possible, yet
    // none must be posted.
    MarkMounted("Media");
    Controls(Row(1)).GetAutoMountBox()->SetValue(false);
    toggled.SetInt(0);
    Controls(Row(1)).GetAutoMountBox()->GetEventHandler()->ProcessEvent(toggled);
    Settle(100);
    EXPECT_EQ("0", ReadSetting(key));
    EXPECT_EQ(1u, posted.CountOf(MountRequest));
    EXPECT_EQ(0u, posted.CountOf(UnmountRequest)) << "unchecking leaves it mounted";

    // A fresh listing rebuilds the rows, so the unticked state must come back from the stored "0".
    ListVolumes({{"Docs"}, {"Media"}});
    EXPECT_FALSE(Controls(Row(1)).GetAutoMountBox()->GetValue()) << "read back from the settings";
}

TEST_F(VolumesTest, TheCurrentDeviceGoingTakesItsVolumeRowsAlong)
{
    AnnounceOffice();
    ListVolumes({{"Docs"}, {"Media"}});
    ASSERT_TRUE(VolumeList()->HasRows());
    // Withdrawing the device must drop its rows and clear the current volume at once, without any
    // wait.
    Withdraw("Office");
    EXPECT_FALSE(VolumeList()->HasRows());
    EXPECT_EQ(nullptr, Window()->GetCurrentVolume());
    // A repaint after the rows are gone must not reach them, and the test passes if it completes.
    Window()->Refresh();
    Settle(100);
}

TEST_F(VolumesTest, ConnectManuallyOpensTheDeviceInTheFileManager)
{
    AnnounceOffice();
    ClickButton(VolumeList(), VelShareOnList::ConnectManuallyId);
    ASSERT_TRUE(YieldUntil([&] { return !m_tools.Calls().empty(); }));
    EXPECT_EQ("nautilus", m_tools.Calls()[0].program);
    EXPECT_EQ(std::vector<std::string>{"smb://192.168.1.31"}, m_tools.Calls()[0].arguments);
}

// A picture of a row's popup menu, opened by the right button, taken in a
// run of its own (a popped-up menu keeps its grab under Xvfb). The list is
// rebuilt while the menu is open, as a listing that comes in then does.
TEST_F(VolumesTest, PictureOfTheVolumeMenu)
{
    AnnounceOffice();
    ListVolumes({{"Docs", "yes", "yes", "yes", "yes"}, {"Media"}});
    Settle(300);
    VelShareItem* row = Row(0);
    const wxRect area = Window()->GetScreenRect();
    bool shown = false;
    // The timer fires while the popup runs inside ProcessEvent, so the picture and the checks
    // happen with the menu open.
    wxTimer shooter;
    shooter.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        shown = row->IsMenuOpen();
        // The menu opens at the pointer, wherever the server put it.
        SaveScreenshot(area.Union(wxRect(wxGetMousePosition(), wxSize(250, 200))), "volume-menu");
        // Rebuilding the list while the menu is open must hide the old row but keep it until its
        // menu closes.
        ListVolumes({{"Docs"}, {"Media"}});
        EXPECT_TRUE(row->IsMenuOpen()) << "the row waits for its menu";
        EXPECT_FALSE(row->IsShown());
        // Closing the menu from the timer lets ProcessEvent return.
        if (Controls(row).GetOpenMenu())
            PopDown(*Controls(row).GetOpenMenu());
    });
    shooter.StartOnce(400);
    wxMouseEvent click(wxEVT_RIGHT_DOWN);
    click.SetEventObject(row);
    row->GetEventHandler()->ProcessEvent(click);
    // True only if the timer ran while the row's menu was open.
    EXPECT_TRUE(shown);
    Settle(100);
    ASSERT_EQ(2u, VolumeList()->GetRows().size());
    // Once the menu has closed, the list holds new rows and the old row is no longer among them.
    EXPECT_NE(row, Row(0)) << "rebuilt";
}

// A row retired while its menu was open (the list was rebuilt meanwhile) is
// no longer the window's current volume, and a screen reader's action on it,
// or on a row that does not show, changes nothing.
TEST_F(VolumesTest, ARetiredOrHiddenRowRefusesTheReadersAction)
{
    AnnounceOffice();
    ListVolumes({{"Docs"}, {"Media"}, {"Music"}});
    ASSERT_EQ(3u, VolumeList()->GetRows().size());
    VelShareItem* media = Row(1);
    // RunReaderAction goes through GTK's accessibility object, as a screen reader would, rather
    // than through a wx event.
    EXPECT_TRUE(RunReaderAction(media)) << "a row that shows takes the action";
    // The selection follows later, so the test waits for the window's current volume to become
    // Media.
    ASSERT_TRUE(YieldUntil([&] { return Window()->GetCurrentVolume() == media; }));

    // Retiring the current row must clear the window's current volume immediately, before any
    // event runs.
    media->Retire();
    EXPECT_EQ(nullptr, Window()->GetCurrentVolume()) << "the window let go of the retired row";
    EXPECT_FALSE(RunReaderAction(media));
    VelShareItem* music = Row(2);
    // A hidden row refuses the action too, even though it is still in the list.
    music->Hide();
    EXPECT_FALSE(RunReaderAction(music));

    // An action asked for while the row still showed, run after it went.
    VelShareItem* docs = Row(0);
    // Docs accepts while it shows. After it is retired, that action must not take effect, so after
    // Settle neither the window nor the row counts it as selected.
    EXPECT_TRUE(RunReaderAction(docs));
    docs->Retire();
    Settle(100);
    EXPECT_EQ(nullptr, Window()->GetCurrentVolume());
    EXPECT_FALSE(docs->IsSelected());

    // A new listing must select its first row again, even though the previous current volume was
    // cleared.
    ListVolumes({{"Docs"}, {"Media"}});
    ASSERT_EQ(2u, VolumeList()->GetRows().size());
    EXPECT_EQ(Row(0), Window()->GetCurrentVolume()) << "the rebuilt list selects its first row";
}
