/*
 * Builds the configuration dialog, which only hides when closed. ShowAndRaise sets it to 575×400,
 * repaints it and brings it to the front. Device selection and device-list changes are not handled
 * yet.
 */
#include "VelBoxConfiguration.h"

wxBEGIN_EVENT_TABLE(VelBoxConfiguration, wxDialog)
    EVT_CLOSE(VelBoxConfiguration::OnClose)
wxEND_EVENT_TABLE()

VelBoxConfiguration::VelBoxConfiguration(const wxString& title, const wxIcon& icon)
    : wxDialog(nullptr, wxID_ANY, title, wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX, "dialog")
{
    SetIcon(icon);
}

void VelBoxConfiguration::ShowAndRaise()
{
    SetSize(575, 400);
    Refresh();
    Show();
    Raise();
}

// The window has no device rows or pages yet: nothing to select.
void VelBoxConfiguration::ShowDeviceVolumes(const wxString&)
{
}

void VelBoxConfiguration::OnDeviceListChanged(wxCommandEvent&)
{
}

void VelBoxConfiguration::OnClose(wxCloseEvent&)
{
    // Because the window is hidden rather than destroyed, the next ShowAndRaise shows the same
    // window again.
    Hide();
}
