#pragma once

#include "core/model/VelEvent.h"

#include <wx/app.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

// Stands in for the application while it lives: every posted VelEvent comes
// here, and so do the Vossel receiver's command events when the sink is
// handed to the receiver as its LOOK browser. Events are handled the way
// the main loop would: by processing pending events, here while waiting.
class EventSink : public wxEvtHandler
{
public:
    struct Command
    {
        int id;
        wxString text;
    };

    // `forward`, when given, also sees every VelEvent as it is handled (a
    // dispatcher, say, as in the application).
    explicit EventSink(std::function<void(const VelEvent&)> forward = {}) : m_forward(std::move(forward))
    {
        Bind(VelEventType, &EventSink::OnVelEvent, this);
        Bind(LookAnswerEvent, &EventSink::OnCommand, this, LookAnswerId);
        Bind(LookRestartEvent, &EventSink::OnCommand, this, LookRestartId);
        VelEvent::OpenChannel(this);
    }
    ~EventSink() override { VelEvent::OpenChannel(nullptr); }

    // Handles pending events until `done` holds or `seconds` have passed.
    static bool WaitUntil(const std::function<bool()>& done, double seconds = 10)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        for (;;)
        {
            wxAppConsole::GetInstance()->ProcessPendingEvents();
            if (done())
                return true;
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    // Handles what is pending for `seconds`, for checks that nothing comes.
    static void Settle(double seconds)
    {
        WaitUntil([] { return false; }, seconds);
    }

    // Until `count` events have arrived in all.
    bool WaitFor(size_t count, double seconds = 10)
    {
        return WaitUntil([&] { return events.size() >= count; }, seconds);
    }

    // Until an event of `kind` has arrived.
    bool WaitForKind(int kind, double seconds = 10)
    {
        return WaitUntil([&] { return CountOf(kind) > 0; }, seconds);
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
    void OnVelEvent(VelEvent& event)
    {
        events.emplace_back(static_cast<VelEvent*>(event.Clone()));
        if (m_forward)
            m_forward(event);
    }
    void OnCommand(wxThreadEvent& event) { commands.push_back({event.GetId(), event.GetString()}); }

    std::function<void(const VelEvent&)> m_forward;
};
