/*
 * Creates the untitled message dialog ten pixels wider than the width its caller passes.
 */
#include "VelWakeOnLanMessage.h"

VelWakeOnLanMessage::VelWakeOnLanMessage(wxWindow* parent, int width)
    : wxDialog(parent, wxID_ANY, wxEmptyString, wxPoint(200, 200), wxSize(width + 10, 175),
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX, "dialog")
{
}
