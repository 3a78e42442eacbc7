/*
 * Gives each new device record an empty share list of its own.
 */
#include "VelDevice.h"

VelDevice::VelDevice() : Shares(std::make_unique<VelListShare>())
{
}
