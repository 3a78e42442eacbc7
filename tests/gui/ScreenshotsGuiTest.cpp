// Pictures of the configuration window and its dialogs as the screen shows
// them, written as PNG files to the folder VANTREL_SCREENSHOTS names (the
// build tree's "screenshots"), for a person to look at.
#include "VolumesWorld.h"

#include "ui/configuration/VelBox.h"
#include "ui/controls/KvProgressIndicator.h"
#include "ui/configuration/VelBoxConfirm.h"
#include "ui/controls/VelMessage.h"
#include "ui/login/VelAuthentificationForShareListing.h"

#include <wx/checkbox.h>
#include <wx/filename.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>

#include <set>

// Last: Xlib defines macros (Status, None) that other headers use as names.
#include "ScreenCapture.h"
#include "VelAuthentificationForShareListingTestAccess.h"
#include "VelBoxConfigurationTestAccess.h"
#include "VelBoxConfirmTestAccess.h"
#include "VelShareItemTestAccess.h"

namespace
{
// Returns an empty string when VANTREL_SCREENSHOTS is unset, and Save then only checks the picture
// without writing it.
wxString ScreenshotFolder()
{
    wxString folder;
    return wxGetEnv("VANTREL_SCREENSHOTS", &folder) ? folder : wxString();
}

// Saves the picture; it must show more than a plain area, and every control
// must lie inside the window's client area.
void Save(wxWindow* window, const wxString& name)
{
    // Capture raises, refreshes and updates the window and lets it settle, so the layout checks
    // below see the window as painted.
    const wxImage picture = Capture(window);
    ExpectControlsInsideClientArea(window);
    // Under a driven Wayland session the whole window must also be on screen; with neither that
    // nor an X display the screen cannot be read, so only the control check runs.
    if (UnderDrivenWaylandSession())
        ExpectWholeOnScreen(window);
    else if (!OnX11Display())
        return;
    ASSERT_TRUE(picture.IsOk()) << name;
    // Samples every third pixel each way and packs red, green and blue into one 24-bit key; a
    // 300×200 capture gives 100×67 = 6700 samples, and more than 10 distinct keys count as showing
    // something.
    std::set<unsigned long> colours;
    for (int y = 0; y < picture.GetHeight(); y += 3)
    {
        for (int x = 0; x < picture.GetWidth(); x += 3)
            colours.insert(picture.GetRed(x, y) << 16 | picture.GetGreen(x, y) << 8 | picture.GetBlue(x, y));
    }
    EXPECT_GT(colours.size(), 10u) << name << " shows nothing";
    const wxString folder = ScreenshotFolder();
    // Without a folder the checks above still run, but no file is written.
    if (folder.empty())
        return;
    // Creates any missing parent folders too, so a fresh build tree needs no setup.
    wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    EXPECT_TRUE(picture.SaveFile(folder + "/" + PictureFileName(name), wxBITMAP_TYPE_PNG)) << name;
}

// Every control of the page lies inside it, at least as tall as its text.
void ExpectInside(wxWindow* page)
{
    // Starts at 0,0 because each child's rect is relative to the page's client area.
    const wxRect inside(page->GetClientSize());
    for (wxWindow* child : page->GetChildren())
    {
        // Hidden controls and static lines are left out of both the containment and the height
        // checks.
        if (!child->IsShown() || child->GetName() == "staticLine")
            continue;
        const wxRect area = child->GetRect();
        EXPECT_TRUE(inside.Contains(area)) << child->GetName() << " \"" << child->GetLabel() << "\" at " << area.x
                                           << "," << area.y << " " << area.width << "x" << area.height
                                           << " is not inside the page of " << inside.width << "x" << inside.height;
        // Empty labels and a lone space carry no text, so only controls showing text must be at
        // least one character tall.
        if (!child->GetLabel().empty() && child->GetLabel() != " ")
        {
            EXPECT_GE(area.height, child->GetCharHeight()) << child->GetLabel();
        }
    }
}

// Device i of the loop below takes Models[i - 1], so devices 2 to 6 get "Stordeck Tower" through
// "Unknown".
const char* const Models[] = {"SK mini", "Stordeck Tower", "KelvoAtrium", "KelvoCloister", "Stordeck", "Unknown"};
} // namespace

TEST_F(ConfigurationTest, ScreenshotsOfTheWindowAndItsDialogs)
{
    DeviceSpec first{"Office", "02:00:00:00:00:01"};
    first.model = "Stordeck Tower";
    Announce(first);
    Window()->ShowAndRaise();
    Controls(Window()).GetNotebook()->ChangeSelection(VelBoxConfiguration::NetworkPage);
    Save(Window(), "configuration-network-1-device");
    ExpectInside(Controls(Window()).GetApplyButton()->GetParent());
    Controls(Window()).GetNotebook()->ChangeSelection(VelBoxConfiguration::VolumesPage);
    Save(Window(), "configuration-volumes-1-device");
    ExpectInside(Controls(Window()).GetAuthButton()->GetParent());

    for (int i = 2; i <= 6; ++i)
    {
        DeviceSpec spec{wxString::Format("Device %d", i), wxString::Format("02:00:00:00:00:%02d", i)};
        spec.model = Models[i - 1];
        spec.ip = wxString::Format("192.168.1.%d", 20 + i);
        spec.dhcp = i % 2 == 0;
        Announce(spec);
    }
    // Selects the third device, so the six-device pictures show a selection that is not the first
    // row.
    Click(List()->GetRow(2));
    Controls(Window()).GetNotebook()->ChangeSelection(VelBoxConfiguration::NetworkPage);
    Save(Window(), "configuration-network-6-devices");
    Controls(Window()).GetNotebook()->ChangeSelection(VelBoxConfiguration::VolumesPage);
    Save(Window(), "configuration-volumes-6-devices");
    Controls(Window()).GetNotebook()->ChangeSelection(VelBoxConfiguration::NetworkPage);

    Choose(Controls(Window()).GetManualRadio());
    // Queued before the Apply click, so it runs from the event loop once the confirmation dialog
    // exists.
    wxTheApp->CallAfter([] {
        VelBoxConfirm& dialog = *Window()->GetConfirm();
        Save(&dialog, "password-dialog-password");
        Controls(dialog).GetPasswordBox()->ChangeValue("secret");
        ClickButton(&dialog, VelBoxConfirm::SendId);
        // The "working" picture needs the progress indicator shown, which happens only after Send.
        YieldUntil([&] { return Controls(dialog).GetProgress()->IsShown(); });
        Save(&dialog, "password-dialog-working");
        // ShowApplied and ShowFailed are called directly, so those states are pictured without any
        // device answering.
        dialog.ShowApplied();
        Save(&dialog, "password-dialog-applied");
        dialog.ShowFailed("Device 3");
        Save(&dialog, "password-dialog-failed");
        ClickButton(&dialog, VelBoxConfirm::CloseId);
    });
    ClickButton(Window(), VelBoxConfiguration::ApplyId);
    // The next steps need the dialog gone, since they change the selection on the main window.
    YieldUntil([] { return Window()->GetConfirm() == nullptr; });

    Click(List()->GetRow(0));
    // Switching to DHCP leaves one device with unsaved changes, so closing the window asks the
    // question.
    Choose(Controls(Window()).GetDhcpRadio());
    VelBox* question = Window()->GetUnsaved();
    WhileModal(question, [] { Window()->Close(); },
               [question] {
                   Save(question, "unsaved-changes-1-device");
                   ExpectNoControlsOverlap(question);
                   ExpectLabelsWhole(question);
                   // Review keeps the first device's change, so the next edit on row 2 leaves two
                   // devices unsaved.
                   ClickButton(question, VelBox::ReviewId);
               });
    Click(List()->GetRow(2));
    Choose(Controls(Window()).GetDhcpRadio());
    WhileModal(question, [] { Window()->Close(); },
               [question] {
                   Save(question, "unsaved-changes-2-devices");
                   ExpectNoControlsOverlap(question);
                   ExpectLabelsWhole(question);
                   ClickButton(question, VelBox::DiscardId);
               });

    // A plain message box built from the translated texts, pictured and then destroyed, since it
    // is not shown modally here.
    auto message = new VelMessage(Window(), wxString::Format(_("The volume %s could not be mounted."), "Docs") + " " +
                                                _("Please check the name of the volume and try again."));
    Save(message, "message");
    message->Destroy();
}

namespace
{
// A share-listing status to set on the device, the account name shown with it, and the suffix of
// the picture's file name.
struct PageState
{
    int code;
    const char* account;
    const char* name;
};
const PageState PageStates[] = {
    {ShareListEmpty, "Guest", "none"},       {ShareListRequested, "Guest", "listing"},
    {ShareListSidFailed, "Guest", "failed-as-guest"}, {ShareListRequestFailed, "bob", "failed-as-bob"},
    {ShareListUnavailable, "Guest", "unavailable"},
};
} // namespace

TEST_F(VolumesTest, ScreenshotsOfTheVolumesPageAndTheLoginDialog)
{
    VelDevice* device = AnnounceOffice();
    // Set before listing, so the Downloads row is drawn with the FTP protocol.
    WriteSetting(SettingsStore::ShareProtocolKey(Mac, "Downloads"), "ftp");
    MarkMounted("Media");
    ListVolumes({{"Docs"}, {"Media"}, {"Backup"}, {"Downloads", "no", "no", "yes"}, {"Photos"}});
    // Mount states are written straight onto the listed shares, and RefreshCurrentDevice redraws
    // the rows with them.
    device->Shares->FindByName("Backup")->MountState = ShareMountFailed;
    device->Shares->FindByName("Photos")->MountState = ShareMounting;
    Window()->RefreshCurrentDevice();
    Save(Window(), "volumes-listed");
    ExpectInside(Controls(Window()).GetAuthButton()->GetParent());
    for (VelShareItem* row : VolumeList()->GetRows())
        EXPECT_LE(Controls(row).GetAutoMountBox()->GetRect().GetRight(), VolumeList()->GetClientSize().GetWidth())
            << "the auto-mount box shows";

    for (const PageState& state : PageStates)
    {
        device->ShareListStatus = state.code;
        device->UserName = state.account;
        Window()->RefreshCurrentDevice();
        // For any state other than parsed, the rows from the earlier listing are removed so the
        // page shows only that state.
        if (state.code != ShareListParsed)
            VolumeList()->ClearRows();
        Save(Window(), wxString("volumes-") + state.name);
        ExpectInside(VolumeList());
    }

    VelAuthentificationForShareListing* login = Window()->GetLogin();
    // The first function clicks Authentication to open the login dialog; the second runs while it
    // is modal and cancels it, so no login is sent.
    WhileModal(login, [] { ClickButton(Window(), VelBoxConfiguration::AuthenticationId); },
               [login] {
                   Save(login, "login-dialog-guest");
                   ExpectInside(login);
                   Choose(Controls(login).GetRegisteredChoice());
                   Controls(login).GetNameField()->ChangeValue("bob");
                   Controls(login).GetPasswordField()->ChangeValue("secret");
                   Save(login, "login-dialog-registered");
                   ClickButton(login, VelAuthentificationForShareListing::CancelId);
               });
}
