/*
 * Checks that TXT items read through Avahi come back in the order sent, with each bad item
 * repaired on its own. It also checks that VelAvahi's browsing hooks post DeviceRemoved,
 * DeviceResolved and DeviceResolveFailed events with names decoded from UTF-8. TxtRecord builds an
 * Avahi string list and reads it back through GenericAvahi::TxtItems. HookedAvahi makes the hooks
 * callable from the test.
 */
#include "support/EventSink.h"
#include "core/model/AnnouncedDevice.h"
#include "core/discovery/GenericAvahi.h"
#include "core/discovery/VelAvahi.h"

#include <gtest/gtest.h>

#include <avahi-common/malloc.h>
#include <avahi-common/strlst.h>

#include <string>
#include <vector>

namespace
{
// This marks one repaired byte in the expected items. The NUL becomes one R, and the three bad
// bytes of the TYPE item become three.
const std::string R = "\xEF\xBF\xBD";

// A TXT record with the items in this order.
class TxtRecord
{
public:
    explicit TxtRecord(const std::vector<std::string>& items)
    {
        // Items are added from last to first, because each addition returns the new head of the
        // list.
        for (auto item = items.rbegin(); item != items.rend(); ++item)
            m_list = avahi_string_list_add_arbitrary(m_list, reinterpret_cast<const uint8_t*>(item->data()),
                                                     item->size());
    }
    // The list is owned here, and copying is deleted so it is freed only once.
    ~TxtRecord() { avahi_string_list_free(m_list); }
    TxtRecord(const TxtRecord&) = delete;
    TxtRecord& operator=(const TxtRecord&) = delete;

    std::vector<std::string> Items() const { return GenericAvahi::TxtItems(m_list); }

private:
    AvahiStringList* m_list = nullptr;
};

// Exposes the hooks the browsing thread calls.
class HookedAvahi : public VelAvahi
{
public:
    using VelAvahi::resolve_failed;
    using VelAvahi::service_removed;
    using VelAvahi::service_resolved;
};
} // namespace

TEST(GenericAvahiTxtItems, ItemsComeInOrderAsTheyWereSent)
{
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"NAME=SK mini"},
        {"NAME=SK mini", "MAC=02-10-20-11-22-33", "DHCP=true"},
        {"VERSION=2.1 \xCE\xB2"}, // non-ASCII stays UTF-8, not "\206"
        {"TYPE=a\\b"},
        {"NAME=\"quoted\" and spaced"},
        {""},
    };
    for (const std::vector<std::string>& items : cases)
        EXPECT_EQ(items, TxtRecord(items).Items());
}

// A bad item must not cost the other items: no NUL (it would end a C
// string), and valid UTF-8 throughout (the toolkit's decoder refuses a whole
// string for one bad byte).
TEST(GenericAvahiTxtItems, BadItemsSpoilNothingElse)
{
    // The length 12 keeps the bytes after the NUL, where the literal alone would end at it.
    const std::vector<std::string> spoilt = {
        std::string("NAME=SK\0mini", 12),
        "TYPE=\xFF\xFE\x80",
        "VERSION=1\"2",
        "IP=192.168.1.9",
        "MAC=02-10-20-11-22-33",
    };
    const std::vector<std::string> items = TxtRecord(spoilt).Items();
    EXPECT_EQ((std::vector<std::string>{"NAME=SK" + R + "mini", "TYPE=" + R + R + R, "VERSION=1\"2",
                                        "IP=192.168.1.9", "MAC=02-10-20-11-22-33"}),
              items);
    std::vector<wxString> decoded;
    for (const std::string& item : items)
    {
        decoded.push_back(wxString::FromUTF8(item.data(), item.size()));
        ASSERT_FALSE(decoded.back().empty());
    }

    // The repaired items still parse. The MAC sent with '-' comes back with ':', and the model
    // keeps the repaired byte.
    const std::optional<AnnouncedDevice> record = AnnouncedDevice::FromTxtItems(decoded);
    ASSERT_TRUE(record);
    EXPECT_EQ("192.168.1.9", record->network.ip);
    EXPECT_EQ("02:10:20:11:22:33", record->mac);
    EXPECT_EQ("1\"2", record->version);
    EXPECT_EQ(wxString::FromUTF8("SK\xEF\xBF\xBDmini"), record->model);
}

TEST(VelAvahiHooks, EachHookPostsItsEventWithDecodedStrings)
{
    EventSink listener;
    HookedAvahi avahi;
    avahi.service_removed({"B\xC3\xBCro Kelvo"});
    avahi.service_resolved({"caf\xFF"}, {"NAME=SK mini", "VERSION=\xC3\xA9", "IP=10.0.0.2", "MAC=02:10:20:11:22:33"});
    // The IP here is no address, so of the four hook calls this is the one that posts nothing.
    avahi.service_resolved({"Refused"}, {"NAME=SK mini", "IP=\xC3\xA9", "MAC=02:10:20:11:22:33"});
    avahi.resolve_failed({"Office"});
    ASSERT_TRUE(EventSink::WaitUntil([&] { return listener.events.size() == 3; }, 5));
    // Waiting a little longer lets an unexpected fourth event arrive before the count is checked.
    EventSink::Settle(0.05);
    ASSERT_EQ(3u, listener.events.size()) << "a record that names no device is not posted";

    EXPECT_EQ(DeviceRemoved, listener.events[0]->Kind);
    EXPECT_EQ(wxString::FromUTF8("B\xC3\xBCro Kelvo"), listener.events[0]->Name);
    EXPECT_TRUE(listener.events[0]->Text.empty());

    EXPECT_EQ(DeviceResolved, listener.events[1]->Kind);
    // The bad byte in the instance name is replaced, and the rest of the name is kept.
    EXPECT_EQ(wxString::FromUTF8("caf\xEF\xBF\xBD"), listener.events[1]->Name);
    EXPECT_EQ("SK mini", listener.events[1]->Record.model);
    EXPECT_EQ(wxString::FromUTF8("\xC3\xA9"), listener.events[1]->Record.version);
    EXPECT_EQ("10.0.0.2", listener.events[1]->Record.network.ip);
    // For a resolution, Text holds the device's MAC in its colon form.
    EXPECT_EQ("02:10:20:11:22:33", listener.events[1]->Text);

    EXPECT_EQ(DeviceResolveFailed, listener.events[2]->Kind);
    EXPECT_EQ("Office", listener.events[2]->Name);
}

TEST(VelAvahiLifecycle, StopIsSafeWithoutStartAndTwice)
{
    VelAvahi avahi;
    avahi.stop();
    avahi.stop();
    avahi.quit();
    EXPECT_EQ(1, avahi.free_objects()); // never ran
}
