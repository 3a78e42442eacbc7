/*
 * A button that pops up a small menu of Wake Up, Preferences and Quit beneath itself. For the
 * chosen command it posts the matching application event. The menu is made fresh on each click and
 * deleted when the popup returns. Its commands come back to the button through the id range bound
 * in the constructor.
 */
#include "ui/configuration/ProgramMenuButton.h"

#include "ui/accessibility/Accessible.h"
#include "core/model/VelEvent.h"

#include <wx/intl.h>
#include <wx/menu.h>

#include <memory>

ProgramMenuButton::ProgramMenuButton(wxWindow* parent, const wxPoint& position, const wxSize& size)
    : wxButton(parent, wxID_ANY, _("Menu") + wxString::FromUTF8(" \u25BE"), position, size, 0, wxDefaultValidator,
               "button")
{
    // Readers hear "Menu" without the arrow sign appended to the visible label.
    Accessible::SetName(this, _("Menu"));
    Bind(wxEVT_BUTTON, &ProgramMenuButton::OnClicked, this);
    // The range 1 to 3 also covers PreferencesCommand, which lies between its ends.
    Bind(wxEVT_MENU, &ProgramMenuButton::OnMenuCommand, this, WakeOnLanCommand, QuitCommand);
}

wxMenu* ProgramMenuButton::NewMenu()
{
    auto* menu = new wxMenu;
    menu->Append(WakeOnLanCommand, _("Wake Up a Device…"));
    menu->AppendSeparator();
    menu->Append(PreferencesCommand, _("Preferences…"));
    menu->Append(QuitCommand, _("Quit Vantrel"));
    return menu;
}

void ProgramMenuButton::Carry(int command)
{
    switch (command)
    {
    case WakeOnLanCommand: VelEvent::ShowWakeOnLan().Post(); break;
    case PreferencesCommand: VelEvent::ShowPreferences().Post(); break;
    case QuitCommand: VelEvent::QuitRequest().Post(); break;
    // Ids outside the menu's commands do nothing.
    default: break;
    }
}

void ProgramMenuButton::OnClicked(wxCommandEvent&)
{
    std::unique_ptr<wxMenu> menu(NewMenu());
    // A y of the button's height puts the menu's top at the button's bottom edge.
    PopupMenu(menu.get(), 0, GetSize().GetHeight());
}

void ProgramMenuButton::OnMenuCommand(wxCommandEvent& event)
{
    Carry(event.GetId());
}
