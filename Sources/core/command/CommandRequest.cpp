/*
 * Sorts actions into those sent to the running program and those that start it; Help and Version
 * belong to neither.
 */
#include "core/command/CommandRequest.h"

bool CommandRequest::IsRemote() const
{
    switch (action)
    {
    case Action::List:
    case Action::Mount:
    case Action::Unmount:
    case Action::Open:
    case Action::Wake:
    case Action::ConfirmAddress:
    case Action::DeclineAddress:
    case Action::Show: return true;
    default: return false;
    }
}

bool CommandRequest::IsStart() const
{
    return action == Action::Start || action == Action::LoginStart || action == Action::Background;
}
