/*
 * Carries work results to the user-interface thread: copies take fresh string buffers through
 * DeepCopy, and Post queues a clone on the handler set by SetTarget, or else on the application.
 */
#include "VelEvent.h"

#include <wx/app.h>

#include <atomic>

wxDEFINE_EVENT(VelEventType, VelEvent);

namespace
{
// Atomic because Post may run on any thread while SetTarget changes it.
std::atomic<wxEvtHandler*> postTarget{nullptr};

std::vector<ListedShare> DeepCopy(const std::vector<ListedShare>& shares)
{
    std::vector<ListedShare> copies;
    copies.reserve(shares.size());
    // Each text field of each share is copied deeply, keeping the vector's order.
    for (const ListedShare& share : shares)
        copies.push_back({::DeepCopy(share.ShareName), ::DeepCopy(share.Status), ::DeepCopy(share.External),
                          ::DeepCopy(share.Http), ::DeepCopy(share.Proftpd), ::DeepCopy(share.Netatalk),
                          ::DeepCopy(share.Samba)});
    return copies;
}
} // namespace

wxString DeepCopy(const wxString& text)
{
    // The length is passed, so the whole text is copied, embedded null characters included.
    return wxString(text.wc_str(), text.length());
}

VelEvent::VelEvent() : wxEvent(0, wxEVT_NULL)
{
    SetEventType(VelEventType);
}

VelEvent::VelEvent(const VelEvent& other)
    : wxEvent(other),
      Text(DeepCopy(other.Text)),
      Detail(DeepCopy(other.Detail)),
      Kind(other.Kind),
      Name(DeepCopy(other.Name)),
      Shares(DeepCopy(other.Shares))
{
}

VelEvent::~VelEvent() = default;

wxEvent* VelEvent::Clone() const
{
    return new VelEvent(*this);
}

void VelEvent::Post() const
{
    wxEvtHandler* target = postTarget.load();
    // Falls back to the application; with neither, no clone is made and the event is dropped.
    if (!target)
        target = wxAppConsole::GetInstance();
    if (target)
        target->QueueEvent(Clone());
}

void VelEvent::SetTarget(wxEvtHandler* target)
{
    postTarget.store(target);
}
