#include "VelTaskbar.h"

#include "core/VelEvent.h"

#include <wx/menu.h>

#include <memory>

namespace
{
constexpr int BlinkTimerId = 0;
constexpr int BlinkPeriodMs = 300;
constexpr int LastBlinkStep = 4;

const wxString Tooltip = "Vantrel";
} // namespace

wxBEGIN_EVENT_TABLE(VelTaskbar, wxTaskBarIcon)
    EVT_TASKBAR_LEFT_UP(VelTaskbar::OnLeftUp)
    EVT_TIMER(BlinkTimerId, VelTaskbar::OnBlinkTick)
    EVT_MENU_RANGE(ConfigurationCommand, WakeOnLanCommand, VelTaskbar::OnMenuCommand)
wxEND_EVENT_TABLE()

VelTaskbar::VelTaskbar(const wxIcon& defaultIcon, const wxIcon& blinkingIcon)
    : m_defaultIcon(defaultIcon), m_blinkingIcon(blinkingIcon), m_blinkTimer(this, BlinkTimerId)
{
    ShowIcon(m_defaultIcon);
}

VelTaskbar::~VelTaskbar()
{
    m_blinkTimer.Stop();
    RemoveIcon();
}

void VelTaskbar::ShowIcon(const wxIcon& icon)
{
    if (icon.IsOk())
        SetIcon(icon, Tooltip);
}

wxMenu* VelTaskbar::CreatePopupMenu()
{
    auto menu = new wxMenu;
    menu->AppendSeparator();
    menu->Append(WakeOnLanCommand, _("Wake Up a Device…"));
    menu->Append(ConfigurationCommand, _("Configuration Window…"));
    menu->AppendSeparator();
    menu->Append(PreferencesCommand, _("Preferences…"));
    menu->Append(QuitCommand, _("Quit Vantrel"));
    return menu;
}

void VelTaskbar::OnLeftUp(wxTaskBarIconEvent&)
{
    std::unique_ptr<wxMenu> menu(CreatePopupMenu());
    PopupMenu(menu.get());
}

void VelTaskbar::OnMenuCommand(wxCommandEvent& event)
{
    switch (event.GetId())
    {
    case ConfigurationCommand: VelEvent::ShowConfiguration().Post(); break;
    case PreferencesCommand: VelEvent::ShowPreferences().Post(); break;
    case QuitCommand: VelEvent::QuitRequest().Post(); break;
    case WakeOnLanCommand: VelEvent::ShowWakeOnLan().Post(); break;
    }
}

void VelTaskbar::StartBlinking(wxCommandEvent&)
{
    if (m_blinkTimer.IsRunning())
        return;
    ShowIcon(m_blinkingIcon);
    m_blinkStep = 0;
    m_blinkTimer.Start(BlinkPeriodMs);
}

void VelTaskbar::OnBlinkTick(wxTimerEvent&)
{
    if (m_blinkStep == LastBlinkStep)
    {
        ShowIcon(m_defaultIcon);
        m_blinkTimer.Stop();
        return;
    }
    ShowIcon(m_blinkStep % 2 ? m_defaultIcon : m_blinkingIcon);
    ++m_blinkStep;
}
