#pragma once

#include "core/VelEvent.h"

#include <wx/app.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

// Receives the VelEvents that workers post while it lives, and waits for
// them the way the main loop would: by handling pending events.
class EventWaiter : public wxEvtHandler
{
public:
    EventWaiter()
    {
        Bind(VelEventType, &EventWaiter::OnEvent, this);
        VelEvent::SetTarget(this);
    }
    ~EventWaiter() override { VelEvent::SetTarget(nullptr); }

    // Handles pending events until `count` have arrived or `seconds` passed.
    bool WaitFor(size_t count, double seconds = 10)
    {
        return WaitUntil([&] { return received.size() >= count; }, seconds);
    }

    static bool WaitUntil(const std::function<bool()>& done, double seconds = 10)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done())
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            wxAppConsole::GetInstance()->ProcessPendingEvents();
        }
        return true;
    }

    std::vector<std::unique_ptr<VelEvent>> received;

private:
    void OnEvent(VelEvent& event) { received.emplace_back(static_cast<VelEvent*>(event.Clone())); }
};
