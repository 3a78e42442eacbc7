#pragma once

#include "app/VelApp.h"
#include "core/volumes/SystemPlaces.h"

#include <wx/app.h>

// For the one source of a test program that runs the application, in place
// of wxIMPLEMENT_APP_NO_MAIN: the toolkit makes the application with the
// places AppPlaces() and the services AppServices() hold when it starts (the
// program's main sets them).
inline SystemPlaces& AppPlaces()
{
    static SystemPlaces places;
    return places;
}

inline VelApp::Services& AppServices()
{
    static VelApp::Services services;
    return services;
}

VelApp& wxGetApp()
{
    return *static_cast<VelApp*>(wxApp::GetInstance());
}

namespace
{
wxAppConsole* CreateAppWithPlaces()
{
    wxAppConsole::CheckBuildOptions(WX_BUILD_OPTIONS_SIGNATURE, "Vantrel tests");
    return new VelApp(AppPlaces(), AppServices());
}

const wxAppInitializer appWithPlaces(&CreateAppWithPlaces);
} // namespace
