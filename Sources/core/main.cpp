/*
 * Has wxWidgets create the VelApp application object and the program's entry point.
 */
#include "VelApp.h"

wxIMPLEMENT_APP(VelApp);
