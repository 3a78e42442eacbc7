/*
 * Lays out the preferences window at fixed positions inside a fixed client size and fills the two
 * check boxes from the stored settings. Each click writes its setting to SettingsStore at once.
 * The Vossel button keeps its own on/off flag, m_vosselEnabled, which each click flips and passes
 * to the switch the application installs. The status line is set from outside through
 * ShowVosselStatus. Closing only hides the window, so the same object and its state last for the
 * run.
 */
#include "ui/dialogs/VelBoxPreferences.h"

#include "ui/accessibility/Accessible.h"
#include "ui/controls/FittedText.h"
#include "ui/controls/FixedClientSize.h"
#include "ui/controls/Images.h"
#include "core/base/InstallPaths.h"
#include "core/settings/LoginStart.h"
#include "core/base/NativeText.h"
#include "core/settings/SettingsStore.h"
#include "core/base/Version.h"
#include "core/model/VelEvent.h"
#include "core/discovery/VelVossel.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcclient.h>
#include <wx/statbmp.h>
#include <wx/utils.h>
#include <wx/stattext.h>

#include <algorithm>

namespace
{
constexpr int AutostartId = 100;
constexpr int BlinkId = 101;
constexpr int VosselId = 102;
constexpr int StatusWidth = 320;
// Shared by FixedClientSize and the label fitting below, so the check box labels stop Margin short
// of the right edge.
const wxSize ClientSize(380, 215);
constexpr int Margin = 10;

wxFont SmallFont(wxFontStyle style)
{
    return wxFont(7, wxFONTFAMILY_SWISS, style, wxFONTWEIGHT_NORMAL);
}
} // namespace

wxBEGIN_EVENT_TABLE(VelBoxPreferences, wxDialog)
    EVT_CHECKBOX(AutostartId, VelBoxPreferences::OnAutostartClicked)
    EVT_CHECKBOX(BlinkId, VelBoxPreferences::OnBlinkClicked)
    EVT_BUTTON(VosselId, VelBoxPreferences::OnVosselClicked)
    EVT_PAINT(VelBoxPreferences::OnPaint)
    EVT_CLOSE(VelBoxPreferences::OnClose)
wxEND_EVENT_TABLE()

VelBoxPreferences::VelBoxPreferences(const wxString& title, const wxBitmapBundle& icon)
    : wxDialog(nullptr, wxID_ANY, title, wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX, "dialog")
{
    FixedClientSize::Apply(*this, ClientSize);
    SetIcons(Images::Icons(icon, this));
    m_autostartBox = new wxCheckBox(this, AutostartId, _("Start Vantrel at login"), wxPoint(20, 25));
    m_blinkBox = new wxCheckBox(this, BlinkId, _("Make menu item icon blink when a device appears"), wxPoint(20, 55));
    // Each label is fitted to the width from its left edge to the right margin: 380 - 20 - 10 =
    // 350 pixels.
    for (wxCheckBox* box : {m_autostartBox, m_blinkBox})
        FittedText::FitLabel(*box, ClientSize.GetWidth() - box->GetPosition().x - Margin);
    // In a larger font the label may reach past 140: the button and the
    // icon then move right of it.
    auto vosselLabel = new wxStaticText(this, wxID_ANY, _("Vossel Support:"), wxPoint(20, 105));
    // A label ending at x = 150 puts the button at 160 and the status icon at 280; a shorter label
    // leaves the button at 140.
    const int buttonLeft = std::max(140, vosselLabel->GetRect().GetRight() + Margin);
    m_vosselButton = new wxButton(this, VosselId, wxEmptyString, wxPoint(buttonLeft, 100), wxSize(100, 25));
    // The button's text only says Activate or Deactivate, so the label beside it names the button
    // for assistive tools.
    Accessible::SetLabel(m_vosselButton, vosselLabel);
    m_statusIcon = new wxStaticBitmap(this, wxID_ANY, Images::Load("grey_16x16.png"),
                                      wxPoint(buttonLeft + 120, 105));
    m_statusText = new wxStaticText(this, wxID_ANY, wxEmptyString, wxPoint(40, 135));
    m_statusText->SetFont(SmallFont(wxFONTSTYLE_ITALIC));
    auto version = new wxStaticText(this, wxID_ANY, VersionLine, wxPoint(15, 180));
    version->SetFont(SmallFont(wxFONTSTYLE_NORMAL));

    // Both boxes start unchecked when no value is stored.
    SettingsStore settings;
    m_autostartBox->SetValue(settings.Config().ReadBool(SettingsEntry::LoadAtOpenSession, false));
    m_blinkBox->SetValue(settings.Config().ReadBool(SettingsEntry::ActivateBuble, false));
}

void VelBoxPreferences::ShowVosselStatus(int status)
{
    wxString text;
    // Listening and PortsTaken both show the green icon; every other state falls back to grey.
    wxString picture = "green_16x16.png";
    if (status == VelVossel::Listening)
        text = _("Vossel Support is active.");
    else if (status == VelVossel::PortsTaken)
        text = wxString::Format(_("Vossel Support couldn’t be started: another application is using the ports %d "
                                  "and %d (UDP). Please quit this application to use Vossel Support."),
                                VelVossel::RequestPort, VelVossel::AnswerPort);
    else
    {
        text = _("Activate Vossel Support to detect and configure previous generation of Kelvo network disks.");
        picture = "grey_16x16.png";
    }
    m_statusText->SetLabel(text);
    m_statusIcon->SetBitmap(Images::Load(picture));
    // The icon is given the same sentence as the status text, so it is not announced without a
    // name.
    Accessible::SetName(m_statusIcon, text);
    // 320 pixels rather than 300: with GTK3's fonts the longer sentences
    // would otherwise take a third line and run into the separator.
    FittedText::Wrap(*m_statusText, StatusWidth);
}

wxString VelBoxPreferences::GetVosselStatusText() const
{
    return m_statusText->GetLabel();
}

// The KDE link points at this very installation's launcher: a fixed
// /usr/bin/Vantrel would dangle for any other installation.
void VelBoxPreferences::OnAutostartClicked(wxCommandEvent&)
{
    const std::string home = NativeText::From(wxGetHomeDir());
    if (m_autostartBox->GetValue())
        LoginStart::Enable(home, NativeText::From(InstallPaths::Launcher()),
                           NativeText::From(InstallPaths::AutostartEntry()));
    else
        LoginStart::Disable(home);
    // The box's state is saved after the login link has been changed.
    SettingsStore settings;
    settings.Config().Write(SettingsEntry::LoadAtOpenSession, m_autostartBox->GetValue());
}

void VelBoxPreferences::OnVosselClicked(wxCommandEvent&)
{
    // m_vosselEnabled is still the state before this click: when it was on, the button now offers
    // Activate and an Off status is posted before the switch is called.
    if (m_vosselEnabled)
    {
        m_vosselButton->SetLabel(_("Activate"));
        VelEvent::VosselStatus(VelVossel::Off).Post();
    }
    else
    {
        // Turning on posts no status from here.
        m_vosselButton->SetLabel(_("Deactivate"));
    }
    m_vosselEnabled = !m_vosselEnabled;
    // The switch is empty until SetVosselSwitch is called; a click before that changes only the
    // flag, the label and the stored setting.
    if (m_switchVossel)
        m_switchVossel(m_vosselEnabled);
    SettingsStore settings;
    settings.Config().Write(SettingsEntry::Vossel, m_vosselEnabled);
}

void VelBoxPreferences::OnBlinkClicked(wxCommandEvent&)
{
    SettingsStore settings;
    settings.Config().Write(SettingsEntry::ActivateBuble, m_blinkBox->GetValue());
}

void VelBoxPreferences::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    dc.SetPen(*wxBLACK_PEN);
    // The separator between the settings and the version line below it at y = 180.
    dc.DrawLine(15, 170, 365, 170);
}

void VelBoxPreferences::OnClose(wxCloseEvent&)
{
    // The close event is neither skipped nor vetoed, so the default handling never destroys the
    // dialog and it can be shown again with its state.
    Hide();
}
