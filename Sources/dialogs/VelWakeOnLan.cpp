/*
 * Creates the Wake-on-LAN dialog with a caption and a close box. Closing it only hides it, so the
 * same object can be shown again.
 */
#include "VelWakeOnLan.h"

namespace
{
constexpr int InitialWidth = 320;
}

wxBEGIN_EVENT_TABLE(VelWakeOnLan, wxDialog)
    EVT_CLOSE(VelWakeOnLan::OnClose)
wxEND_EVENT_TABLE()

VelWakeOnLan::VelWakeOnLan(const wxString& title, const wxIcon& icon)
    : wxDialog(nullptr, wxID_ANY, title, wxPoint(100, 100), wxSize(InitialWidth + 10, 160),
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX, "dialog")
{
    SetIcon(icon);
}

void VelWakeOnLan::OnClose(wxCloseEvent&)
{
    // The window is hidden rather than destroyed.
    Hide();
}
