#pragma once

#include "core/model/VelEvent.h"

#include <wx/timer.h>

// Posts an application event once, after a delay, on the user-interface
// thread; destroying it first cancels the post.
class DelayedEvent : public wxTimer
{
public:
    DelayedEvent(const VelEvent& event, int milliseconds);
    ~DelayedEvent() override;

    void Notify() override;

private:
    VelEvent m_event;
};
