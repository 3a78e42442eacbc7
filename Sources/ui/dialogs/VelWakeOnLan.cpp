/*
 * Builds the Wake-on-LAN dialog and sends a magic packet to the device the user picks or types.
 * LayOut sets the dialog's width once, from the introduction and the label beside the fixed-width
 * device box, and places every control from that width. ResetAndShow refills the box from the
 * settings each time the dialog opens and keeps what was typed. SendWakeUp turns the choice into
 * MAC text, sends the packet to the fixed destination, posts an event when it went out, and hands
 * a headline and a detail to the result shower. A char hook handles the keys: Tab alternates
 * between the two controls, Enter wakes and Escape hides.
 */
#include "ui/dialogs/VelWakeOnLan.h"

#include "ui/accessibility/Accessible.h"
#include "ui/controls/FittedText.h"
#include "ui/controls/FixedClientSize.h"
#include "ui/controls/Images.h"
#include "core/model/VelEvent.h"
#include "core/wake/MagicPacket.h"
#include "core/wake/WakeChoice.h"
#include "core/settings/SettingsStore.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/stattext.h>

#include <algorithm>

namespace
{
// The smallest width the dialog gets; LayOut can only widen m_width from here.
constexpr int InitialWidth = 320;
constexpr int DeviceBoxWidth = 220;
const char* const NoDevice = "00:00:00:00:00:00";

wxFont TextFont()
{
    return wxFont(10, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
}
} // namespace

wxBEGIN_EVENT_TABLE(VelWakeOnLan, wxDialog)
    EVT_CLOSE(VelWakeOnLan::OnClose)
    EVT_BUTTON(wxID_OK, VelWakeOnLan::OnWake)
    EVT_CHAR_HOOK(VelWakeOnLan::OnCharHook)
wxEND_EVENT_TABLE()

VelWakeOnLan::VelWakeOnLan(const wxString& title, const wxBitmapBundle& icon, const VelListDevice& devices,
                           const WakeDestination& destination)
    : wxDialog(nullptr, wxID_ANY, title, wxPoint(100, 100), wxDefaultSize, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX,
               "dialog"),
      m_wakeButton(nullptr),
      m_deviceBox(nullptr),
      m_width(InitialWidth),
      m_devices(devices),
      m_destination(destination)
{
    SetIcons(Images::Icons(icon, this));
    SetFont(TextFont());
    LayOut();
}

// The width grows to fit the introduction (on two lines) and the label with
// the device box; everything else is placed from it.
void VelWakeOnLan::LayOut()
{
    auto introduction = new wxStaticText(this, wxID_ANY,
                                         _("Wake on LAN allows you to power on a remote device on the network."),
                                         wxPoint(20, 15));
    introduction->SetFont(TextFont());
    introduction->SetSize(introduction->GetBestSize());
    // The introduction's best size is one line, so half of it plus 20 on each side fits it on two
    // lines: 560 px gives 560 / 2 + 40 = 320, which keeps the initial width, and 600 px gives 340.
    m_width = std::max(m_width, introduction->GetSize().GetWidth() / 2 + 40);

    auto label = new wxStaticText(this, wxID_ANY, _("Device to wake up:"));
    label->SetFont(TextFont());
    m_deviceBox = new wxComboBox(this, DeviceBoxId, wxEmptyString, wxDefaultPosition, wxSize(DeviceBoxWidth, 20));
    Accessible::SetLabel(m_deviceBox, label);
    const int labelWidth = label->GetBestSize().GetWidth();
    // 20 before the label, 10 between label and box, and 20 after the box: a 100 px label gives
    // 100 + 220 + 50 = 370.
    m_width = std::max(m_width, labelWidth + DeviceBoxWidth + 50);

    m_wakeButton = new wxButton(this, wxID_OK, _("Wake up"));
    m_wakeButton->SetDefault();

    // Both widths are known by now; the client area is 10 wider than m_width and 160 high.
    FixedClientSize::Apply(*this, wxSize(m_width + 10, 160));
    // Wrapping at m_width - 40 leaves 20 on each side of text that starts at x 20.
    FittedText::Wrap(*introduction, m_width - 40);
    label->Move(20, 60);
    m_deviceBox->Move(labelWidth + 30, 60);
    // Ending at W - 20, 115, 80 × 25 or as wide as its label asks.
    FittedText::PlaceRow({m_wakeButton}, 20, m_width - 20, 115, wxSize(80, 25), 0);
}

void VelWakeOnLan::ResetAndShow()
{
    // wxComboBox::Clear empties both the list and the text, so the typed value is saved first and
    // put back.
    const wxString kept = m_deviceBox->GetValue();
    m_deviceBox->Clear();
    m_deviceBox->SetValue(kept.empty() ? wxString(NoDevice) : kept);
    SettingsStore settings;
    // The settings get m_devices, the devices on the network now, to choose which remembered
    // devices to list.
    m_deviceBox->Append(settings.StoredWakeableDevices(m_devices));
    m_wakeButton->SetDefault();
    m_deviceBox->SetFocus();
    Show();
}

// A remembered device's entry names its MAC between its last brackets;
// anything else is a remembered device's name or the MAC text itself.
wxString VelWakeOnLan::MacTextOf(const wxString& choice) const
{
    if (const std::optional<wxString> mac = WakeChoice::BracketedMac(choice))
        return *mac;
    SettingsStore settings;
    return settings.MacForStoredName(choice);
}

void VelWakeOnLan::SendWakeUp()
{
    const wxString choice = m_deviceBox->GetValue();
    const wxString mac = MacTextOf(choice);
    // The MAC goes as UTF-8, with the address and port fixed at construction.
    const bool sent = MagicPacket::SendMagicPacket(mac.utf8_string(), m_destination.address, m_destination.port);
    // The result follows the device until it is announced (the dispatcher
    // tells it what became of the device).
    if (sent)
        VelEvent::WakeUpSent(mac, choice).Post();
    const wxString headline =
        sent ? wxString::Format(_("The wakeup signal has been sent to %s."), choice) + " " +
                   _("Your device should appear in a few moments.")
             : wxString::Format(_("The wakeup signal could not be sent to %s."), choice) + " " +
                   _("Please check your settings and try again.");
    // TRANSLATORS: Wake-on-LAN result, while the device is awaited; %s is
    // the device as the user named it
    const wxString detail = sent ? wxString::Format(_("Waiting for %s…"), choice) : wxString();
    // Until SetResultShower is called nothing is shown, but the packet still goes and the event is
    // still posted.
    if (m_showResult)
        m_showResult(headline, detail);
}

void VelWakeOnLan::OnWake(wxCommandEvent&)
{
    SendWakeUp();
}

void VelWakeOnLan::OnClose(wxCloseEvent&)
{
    Hide();
}

bool VelWakeOnLan::MoveFocusAcross()
{
    const wxWindow* focused = FindFocus();
    if (!focused)
        return false;
    // The parent test also covers a child window of the combo box that holds the focus.
    if (focused == m_deviceBox || focused->GetParent() == m_deviceBox)
        m_wakeButton->SetFocus();
    else if (focused == m_wakeButton)
        m_deviceBox->SetFocus();
    else
        return false;
    return true;
}

void VelWakeOnLan::OnCharHook(wxKeyEvent& event)
{
    switch (event.GetKeyCode())
    {
    case WXK_TAB:
        // Tab from any other control is skipped, so the normal tab order handles it.
        if (!MoveFocusAcross())
            event.Skip();
        break;
    case WXK_RETURN:
    // The key is not skipped, so it goes no further and the wake-up is sent once, whichever
    // control has the focus.
    case WXK_NUMPAD_ENTER: SendWakeUp(); break;
    // Escape and the close box only hide the dialog, so ResetAndShow can show it again.
    case WXK_ESCAPE: Hide(); break;
    default: event.Skip();
    }
}
