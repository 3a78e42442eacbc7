/*
 * Defines the program's entry point, through which wxWidgets creates and runs VelApp.
 */
#include "core/ui/VelApp.h"

wxIMPLEMENT_APP(VelApp);
