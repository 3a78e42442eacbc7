/*
 * A one-shot timer posts its stored event when it fires, and destruction stops it first.
 */
#include "core/engine/DelayedEvent.h"

DelayedEvent::DelayedEvent(const VelEvent& event, int milliseconds) : m_event(event)
{
    StartOnce(milliseconds);
}

DelayedEvent::~DelayedEvent()
{
    Stop();
}

void DelayedEvent::Notify()
{
    m_event.Post();
}
