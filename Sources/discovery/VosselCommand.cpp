#include "VosselCommand.h"

bool VosselCommand::Build(const NetworkSettings&, std::string&)
{
    return false;
}

bool VosselCommand::Send(const NetworkSettings&)
{
    return false;
}
