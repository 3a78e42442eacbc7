#include "VelLOOKBrowser.h"

void VelLOOKBrowser::StartLooking()
{
}

void VelLOOKBrowser::StopLooking()
{
}
