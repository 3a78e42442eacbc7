#include "VelAvahi.h"

VelAvahi::~VelAvahi()
{
    stop();
}

void VelAvahi::start()
{
}

void VelAvahi::quit()
{
}

void VelAvahi::stop()
{
    quit();
}
