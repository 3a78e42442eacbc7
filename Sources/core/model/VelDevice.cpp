/*
 * Gives each device its own empty share list at construction.
 */
#include "core/model/VelDevice.h"

VelDevice::VelDevice() : Shares(std::make_unique<VelListShare>())
{
}
