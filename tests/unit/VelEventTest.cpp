#include "core/VelEvent.h"

#include <gtest/gtest.h>

#include <wx/app.h>

#include <memory>
#include <thread>
#include <vector>

TEST(VelEvent, DefaultEventCarriesNothing)
{
    VelEvent event;
    EXPECT_EQ(VelEventType, event.GetEventType());
    EXPECT_EQ(0, event.Kind);
    EXPECT_TRUE(event.Text.empty());
    EXPECT_TRUE(event.Detail.empty());
    EXPECT_TRUE(event.Name.empty());
}

TEST(VelEvent, CloneCopiesEveryArgumentIntoItsOwnBuffers)
{
    VelEvent event;
    event.Kind = ShareListReceived;
    event.SetId(906);
    int marker = 0;
    event.SetEventObject(reinterpret_cast<wxObject*>(&marker));
    event.Text = "00:11:22:33:44:55";
    event.Detail = wxString::FromUTF8("<shares name=\"caf\xC3\xA9\"/>");
    event.Name = "Office";

    std::unique_ptr<VelEvent> clone(static_cast<VelEvent*>(event.Clone()));
    EXPECT_EQ(ShareListReceived, clone->Kind);
    EXPECT_EQ(906, clone->GetId());
    EXPECT_EQ(reinterpret_cast<wxObject*>(&marker), clone->GetEventObject());
    EXPECT_EQ(event.Text, clone->Text);
    EXPECT_EQ(event.Detail, clone->Detail);
    EXPECT_EQ(event.Name, clone->Name);
    EXPECT_NE(event.Text.wc_str(), clone->Text.wc_str());
    EXPECT_NE(event.Detail.wc_str(), clone->Detail.wc_str());
    EXPECT_NE(event.Name.wc_str(), clone->Name.wc_str());
}

namespace
{
class Collector : public wxEvtHandler
{
public:
    Collector() { Bind(VelEventType, &Collector::OnEvent, this); }
    std::vector<std::unique_ptr<VelEvent>> received;

    // What the main loop does between two waits.
    static void Drain() { wxAppConsole::GetInstance()->ProcessPendingEvents(); }

private:
    void OnEvent(VelEvent& event) { received.emplace_back(static_cast<VelEvent*>(event.Clone())); }
};

struct TargetGuard
{
    explicit TargetGuard(wxEvtHandler* target) { VelEvent::SetTarget(target); }
    ~TargetGuard() { VelEvent::SetTarget(nullptr); }
};
} // namespace

// Several threads post while the poster's strings die right after posting;
// the receiving thread must see every event whole and in each poster's order.
TEST(VelEventThreads, EventsPostedFromWorkersArriveWholeAndInOrder)
{
    constexpr int Posters = 4;
    constexpr int PerPoster = 250;
    Collector collector;
    TargetGuard guard(&collector);

    std::vector<std::thread> posters;
    for (int poster = 0; poster < Posters; ++poster)
    {
        posters.emplace_back([poster] {
            for (int i = 0; i < PerPoster; ++i)
            {
                VelEvent event;
                event.Kind = DeviceResolved;
                event.SetId(poster);
                event.Name = wxString::Format("poster %d", poster);
                event.Text = wxString::Format("\"IP=10.0.%d.%d\"", poster, i);
                event.Detail = wxString(wxUniChar(0x00e9 + poster), 64 + i);
                event.Post();
            }
        });
    }
    // Drain while the posters run, so that queueing and handling overlap.
    size_t handled = 0;
    for (int round = 0; round < 100000 && handled < Posters * PerPoster; ++round)
    {
        collector.Drain();
        handled = collector.received.size();
    }
    for (std::thread& poster : posters)
        poster.join();
    collector.Drain();

    ASSERT_EQ(static_cast<size_t>(Posters * PerPoster), collector.received.size());
    std::vector<int> next(Posters, 0);
    for (const auto& event : collector.received)
    {
        const int poster = event->GetId();
        ASSERT_GE(poster, 0);
        ASSERT_LT(poster, Posters);
        const int i = next[poster]++;
        EXPECT_EQ(DeviceResolved, event->Kind);
        EXPECT_EQ(wxString::Format("poster %d", poster), event->Name);
        EXPECT_EQ(wxString::Format("\"IP=10.0.%d.%d\"", poster, i), event->Text);
        EXPECT_EQ(wxString(wxUniChar(0x00e9 + poster), 64 + i), event->Detail);
    }
}
