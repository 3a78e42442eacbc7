#pragma once

#include "core/VelEvent.h"

#include <wx/app.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

// Stands in for the application (it receives every posted VelEvent while it
// lives) and, when handed to a Vossel receiver, for the LOOK browser (it
// records the command events 6002 and 6003). Events are handled the way the
// main loop would: by processing pending events, here while waiting.
class DiscoveryListener : public wxEvtHandler
{
public:
    struct Command
    {
        int id;
        wxString text;
    };

    DiscoveryListener()
    {
        Bind(VelEventType, &DiscoveryListener::OnVelEvent, this);
        Bind(wxEventTypeTag<wxThreadEvent>(LookAnswerType), &DiscoveryListener::OnCommand, this, LookAnswerId);
        Bind(wxEventTypeTag<wxThreadEvent>(LookRestartType), &DiscoveryListener::OnCommand, this, LookRestartId);
        VelEvent::SetTarget(this);
    }
    ~DiscoveryListener() override { VelEvent::SetTarget(nullptr); }

    // Handles pending events until `done` holds or `seconds` have passed.
    static bool WaitUntil(const std::function<bool()>& done, double seconds)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        for (;;)
        {
            wxAppConsole::GetInstance()->ProcessPendingEvents();
            if (done())
                return true;
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    // Handles what is pending for `seconds`, for checks that nothing comes.
    static void Settle(double seconds)
    {
        WaitUntil([] { return false; }, seconds);
    }

    size_t CountOf(int kind) const
    {
        size_t count = 0;
        for (const auto& event : events)
            count += event->Kind == kind ? 1 : 0;
        return count;
    }

    // The first event of `kind` with `id` (any id when -1); null when none.
    const VelEvent* Find(int kind, int id = -1) const
    {
        for (const auto& event : events)
        {
            if (event->Kind == kind && (id == -1 || event->GetId() == id))
                return event.get();
        }
        return nullptr;
    }

    std::vector<std::unique_ptr<VelEvent>> events;
    std::vector<Command> commands;

private:
    void OnVelEvent(VelEvent& event) { events.emplace_back(static_cast<VelEvent*>(event.Clone())); }
    void OnCommand(wxThreadEvent& event) { commands.push_back({event.GetId(), event.GetString()}); }
};
