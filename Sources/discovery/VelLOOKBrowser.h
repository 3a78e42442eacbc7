#pragma once

#include <wx/event.h>

// Finds devices of the previous generation with the LOOK request.
class VelLOOKBrowser : public wxEvtHandler
{
public:
    void StartLooking();
    void StopLooking();
};
