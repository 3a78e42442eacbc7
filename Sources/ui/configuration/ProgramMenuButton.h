#pragma once

#include <wx/button.h>

// The configuration window's own menu, for a desktop where no tray shows the
// program's icon: the tray menu's commands that are not the window itself
// (Wake Up a Device…, Preferences…, Quit Vantrel), popped up under the
// button.
class ProgramMenuButton : public wxButton
{
public:
    enum Command
    {
        WakeOnLanCommand = 1,
        PreferencesCommand,
        QuitCommand,
    };

    ProgramMenuButton(wxWindow* parent, const wxPoint& position, const wxSize& size);

private:
    // The menu the button pops up.
    static wxMenu* NewMenu();
    // What a command of that menu does: posts its application event.
    static void Carry(int command);
    void OnClicked(wxCommandEvent& event);
    void OnMenuCommand(wxCommandEvent& event);
};
