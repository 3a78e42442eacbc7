/*
 * Checks VelEvent: what a default event holds, and how Clone gives each string its own buffer
 * (shown by different wc_str pointers). It checks where each named constructor puts its arguments
 * in Kind, Text, Detail, Name and the id. It also checks Post across threads: events arrive whole
 * and in each poster's order, and are dropped after CloseChannel. Drain and
 * ArrivedAtTheApplication run the application object's pending events on the test thread, where
 * EventSink or a local counter sees them.
 */
#include "core/model/VelEvent.h"
#include "support/EventSink.h"

#include <gtest/gtest.h>

#include <wx/app.h>

#include <atomic>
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
    // The marker's address is only compared and never dereferenced, so any distinct pointer would
    // do.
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
    // Different wc_str pointers show that the clone's strings do not share buffers with the
    // original, so a queued clone stays whole after the original is gone.
    EXPECT_NE(event.Text.wc_str(), clone->Text.wc_str());
    EXPECT_NE(event.Detail.wc_str(), clone->Detail.wc_str());
    EXPECT_NE(event.Name.wc_str(), clone->Name.wc_str());
}

// The account the login dialog chose travels with CredentialsChanged, in
// buffers of its own.
TEST(VelEvent, CredentialsChangedCarriesACopyOfTheAccount)
{
    const VelEvent event = VelEvent::CredentialsChanged("mac", {"bob", "s3cret", false, true});
    std::unique_ptr<VelEvent> clone(static_cast<VelEvent*>(event.Clone()));
    EXPECT_EQ("bob", clone->Account.UserName);
    EXPECT_EQ("s3cret", clone->Account.Password);
    EXPECT_FALSE(clone->Account.Guest);
    EXPECT_TRUE(clone->Account.Remember);
    EXPECT_NE(event.Account.UserName.wc_str(), clone->Account.UserName.wc_str());
    EXPECT_NE(event.Account.Password.wc_str(), clone->Account.Password.wc_str());
}

namespace
{
// What the main loop does between two waits.
void Drain()
{
    // ProcessPendingEvents handles queued events on this thread, which is where the collector
    // receives them.
    wxAppConsole::GetInstance()->ProcessPendingEvents();
}
} // namespace

// Several threads post while the poster's strings die right after posting;
// the receiving thread must see every event whole and in each poster's order.
TEST(VelEventThreads, EventsPostedFromWorkersArriveWholeAndInOrder)
{
    // 4 posters × 250 events each gives 1000 events in all.
    constexpr int Posters = 4;
    constexpr int PerPoster = 250;
    EventSink collector;

    std::vector<std::thread> posters;
    for (int poster = 0; poster < Posters; ++poster)
    {
        posters.emplace_back([poster] {
            for (int i = 0; i < PerPoster; ++i)
            {
                VelEvent event;
                event.Kind = DeviceResolved;
                // The id carries the poster number, which the checks below use to group events.
                event.SetId(poster);
                event.Name = wxString::Format("poster %d", poster);
                event.Text = wxString::Format("\"IP=10.0.%d.%d\"", poster, i);
                // The text is 64 + i copies of one character per poster; for example, poster 1's
                // first event holds 64 × U+00EA. A mixed-up or cut text therefore shows up in both
                // content and length.
                event.Detail = wxString(wxUniChar(0x00e9 + poster), 64 + i);
                event.Record.network.ip = wxString::Format("10.0.%d.%d", poster, i);
                event.Post();
            }
        });
    }
    // Drain while the posters run, so that queueing and handling overlap.
    size_t handled = 0;
    // At most 100000 rounds, so a lost event cannot keep the loop going forever; it stops early
    // once all 1000 have arrived.
    for (int round = 0; round < 100000 && handled < Posters * PerPoster; ++round)
    {
        Drain();
        handled = collector.events.size();
    }
    for (std::thread& poster : posters)
        poster.join();
    // A last drain picks up events posted after the final round.
    Drain();

    ASSERT_EQ(static_cast<size_t>(Posters * PerPoster), collector.events.size());
    std::vector<int> next(Posters, 0);
    for (const auto& event : collector.events)
    {
        const int poster = event->GetId();
        ASSERT_GE(poster, 0);
        ASSERT_LT(poster, Posters);
        // next[poster] counts the events seen from that poster so far, and it equals i only if
        // that poster's events arrive in the order they were posted.
        const int i = next[poster]++;
        EXPECT_EQ(DeviceResolved, event->Kind);
        EXPECT_EQ(wxString::Format("poster %d", poster), event->Name);
        EXPECT_EQ(wxString::Format("\"IP=10.0.%d.%d\"", poster, i), event->Text);
        EXPECT_EQ(wxString(wxUniChar(0x00e9 + poster), 64 + i), event->Detail);
        EXPECT_EQ(wxString::Format("10.0.%d.%d", poster, i), event->Record.network.ip);
    }
}

namespace
{
AnnouncedDevice Record()
{
    AnnouncedDevice record;
    record.mac = "mac";
    record.model = "SK mini";
    record.network.ip = "10.0.0.2";
    record.network.dhcp = true;
    return record;
}
} // namespace

// The record travels as a value, and only with the kinds that carry one.
TEST(VelEvent, RecordsTravelWithTheirKinds)
{
    // Both kinds that carry a record must keep it through Clone.
    for (const VelEvent& event : {VelEvent::DeviceResolved("Office", Record()),
                                  VelEvent::LegacyDeviceFound("Office", Record())})
    {
        const std::unique_ptr<wxEvent> clone(event.Clone());
        const AnnouncedDevice& record = static_cast<const VelEvent&>(*clone).Record;
        EXPECT_EQ("mac", record.mac);
        EXPECT_EQ("SK mini", record.model);
        EXPECT_EQ("10.0.0.2", record.network.ip);
        EXPECT_TRUE(record.network.dhcp);
    }
    const VelEvent apply = VelEvent::ApplyNetworkSettings("mac", "Office", Record().network, "admin pw");
    EXPECT_EQ("mac", apply.Record.mac);
    EXPECT_EQ("10.0.0.2", apply.Record.network.ip);
    const std::unique_ptr<wxEvent> applyClone(apply.Clone());
    const VelEvent& cloned = static_cast<const VelEvent&>(*applyClone);
    EXPECT_EQ("admin pw", cloned.AdminPassword);
    EXPECT_NE(apply.AdminPassword.wc_str(), cloned.AdminPassword.wc_str()) << "a buffer of its own";
    // DeviceRemoved carries no record, and MountRequest carries no admin password.
    EXPECT_TRUE(VelEvent::DeviceRemoved("Office", "mac").Record.mac.empty());
    EXPECT_TRUE(VelEvent::MountRequest("Docs", "Office", true, "mac").AdminPassword.empty());
}

// Each named constructor puts its arguments where the dispatcher reads them.
TEST(VelEvent, NamedConstructorsFillTheirKindsFields)
{
    const struct
    {
        VelEvent event;
        int kind;
        const char* text;
        const char* detail;
        const char* name;
        // The id carries OpenAfterMount when opening after the mount is asked for,
        // AutoMountChosen's flag as 1 or 0, and the number given to ShareListReceived,
        // VosselStatus or ConfigurationTimedOut.
        int id;
    } cases[] = {
        {VelEvent::DeviceResolved("Office", Record()), DeviceResolved, "mac", "", "Office", 0},
        {VelEvent::LegacyDeviceFound("Office", Record()), LegacyDeviceFound, "mac", "Office", "", 0},
        {VelEvent::DeviceRemoved("Office", "mac"), DeviceRemoved, "mac", "", "Office", 0},
        {VelEvent::LegacyDeviceLost("mac", "Office"), LegacyDeviceLost, "mac", "Office", "", 0},
        {VelEvent::DeviceResolveFailed("Office"), DeviceResolveFailed, "", "", "Office", 0},
        {VelEvent::DeviceForgotten("mac"), DeviceForgotten, "mac", "", "", 0},
        {VelEvent::ShareListReceived("mac", 906, {}), ShareListReceived, "mac", "", "", 906},
        {VelEvent::DeviceSelected("mac"), DeviceSelected, "mac", "", "", 0},
        {VelEvent::ShareListRefresh("mac"), ShareListRefresh, "mac", "", "", 0},
        {VelEvent::CredentialsChanged("mac", {}), CredentialsChanged, "mac", "", "", 0},
        {VelEvent::ShowWakeOnLan(), ShowWakeOnLan, "", "", "", 0},
        {VelEvent::ShowConfiguration(), ShowConfiguration, "", "", "", 0},
        {VelEvent::ShowPreferences(), ShowPreferences, "", "", "", 0},
        {VelEvent::VosselStatus(604), VosselStatus, "", "", "", 604},
        {VelEvent::QuitRequest(), QuitRequest, "", "", "", 0},
        {VelEvent::ApplyNetworkSettings("mac", "Office", Record().network, "pw"), ApplyNetworkSettings, "mac", "", "Office",
         0},
        {VelEvent::VosselFailed("mac", "10.0.0.2"), VosselFailed, "mac", "10.0.0.2", "", 0},
        {VelEvent::VosselApplied("mac", "10.0.0.2"), VosselApplied, "mac", "10.0.0.2", "", 0},
        {VelEvent::MountRequest("Docs", "Office", true, "mac"), MountRequest, "Docs", "Office", "mac", OpenAfterMount},
        {VelEvent::MountRequest("Docs", "Office", false, "mac"), MountRequest, "Docs", "Office", "mac", 0},
        {VelEvent::VolumeMounted("Docs", "Office", true, "mac"), VolumeMounted, "Docs", "Office", "mac",
         OpenAfterMount},
        {VelEvent::VolumeMounted("Docs", "Office", false, "mac"), VolumeMounted, "Docs", "Office", "mac", 0},
        {VelEvent::UnmountRequest("Office", "Docs", "mac"), UnmountRequest, "Office", "Docs", "mac", 0},
        {VelEvent::UnmountDone("Docs", "Office", "mac"), UnmountDone, "Docs", "Office", "mac", 0},
        {VelEvent::FtpOpenRequest("Docs", "Office", "mac"), FtpOpenRequest, "Docs", "Office", "mac", 0},
        {VelEvent::MountPointFailed("//ip/Docs", "/m", "mac"), MountPointFailed, "//ip/Docs", "/m", "mac", 0},
        {VelEvent::MountFailed("//ip/Docs", "/m", "mac"), MountFailed, "//ip/Docs", "/m", "mac", 0},
        {VelEvent::UnmountFailed("Docs", "Office", "mac"), UnmountFailed, "Docs", "Office", "mac", 0},
        {VelEvent::ProtocolChosen("mac", "Docs", "ftp"), ProtocolChosen, "mac", "Docs", "ftp", 0},
        {VelEvent::AutoMountChosen("mac", "Docs", true), AutoMountChosen, "mac", "Docs", "", 1},
        {VelEvent::AutoMountChosen("mac", "Docs", false), AutoMountChosen, "mac", "Docs", "", 0},
        {VelEvent::ConfigurationTimedOut("mac", 3), ConfigurationTimedOut, "mac", "", "", 3},
        {VelEvent::MountsChanged(), MountsChanged, "", "", "", 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(VelEventType, c.event.GetEventType());
        EXPECT_EQ(c.kind, c.event.Kind);
        EXPECT_EQ(c.text, c.event.Text);
        EXPECT_EQ(c.detail, c.event.Detail);
        EXPECT_EQ(c.name, c.event.Name);
        EXPECT_EQ(c.id, c.event.GetId());
    }
}

namespace
{
// The VelEvents the (default) application object has pending, handled now.
size_t ArrivedAtTheApplication()
{
    // Counts the VelEvents the application object dispatches while the counter is bound.
    struct Counter
    {
        size_t count = 0;
        void On(VelEvent&) { ++count; }
    } counter;
    wxAppConsole* application = wxAppConsole::GetInstance();
    // Binding just before processing and unbinding right after keeps the stack-held counter from
    // being called once this function returns.
    application->Bind(VelEventType, &Counter::On, &counter);
    application->ProcessPendingEvents();
    application->Unbind(VelEventType, &Counter::On, &counter);
    return counter.count;
}
} // namespace

// Jobs that end while the application shuts down: once the channel is
// closed their results are dropped, and the handler that received events
// until then can be destroyed at once. ThreadSanitizer and AddressSanitizer
// catch a Post() that still reads or queues into it.
TEST(VelEventThreads, ResultsPostedAfterTheChannelClosedAreDropped)
{
    constexpr int Jobs = 4;
    constexpr int MaxPostsPerJob = 20000;
    // Stands in for the application being torn down.
    auto application = std::make_unique<wxEvtHandler>();
    VelEvent::OpenChannel(application.get());
    // Posts counted as before or after the close. Each job stops after 20000 posts, or once 200 ×
    // 4 = 800 late posts have been made in total.
    std::atomic<int> posted{0};
    std::atomic<bool> closed{false};
    std::atomic<int> postedAfterClose{0};

    std::vector<std::thread> jobs;
    for (int job = 0; job < Jobs; ++job)
    {
        jobs.emplace_back([&, job] {
            // Each job goes on for a while after the close, bounded in count.
            for (int i = 0; i < MaxPostsPerJob && postedAfterClose.load() < 200 * Jobs; ++i)
            {
                // The flag is read before posting; it is set only after CloseChannel returns, so a
                // post counted as late started after the channel was closed.
                const bool afterClose = closed.load();
                VelEvent::UnmountDone(wxString::Format("share %d", i), wxString::Format("job %d", job), "mac").Post();
                ++(afterClose ? postedAfterClose : posted);
            }
        });
    }
    // Waits until at least 100 posts have been made, so the close lands in the middle of the
    // stream.
    EventSink::WaitUntil([&] { return posted.load() >= 100; }, 10);

    VelEvent::CloseChannel();
    closed = true;
    // The handler is destroyed while jobs are still posting; any Post that still reached it would
    // be caught by the sanitizers.
    application.reset();
    for (std::thread& job : jobs)
        job.join();

    // At least one post after the close is needed, or the dropping path was never exercised.
    EXPECT_GE(postedAfterClose.load(), 1);
    // Late results must not be redirected to the application object either.
    EXPECT_EQ(0u, ArrivedAtTheApplication()) << "a late result reached the default target";
    // Reopens the channel with no handler argument for the tests that follow.
    VelEvent::OpenChannel();
}
