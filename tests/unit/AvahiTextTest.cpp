#include "support/EventSink.h"
#include "core/model/RecordParser.h"
#include "discovery/GenericAvahi.h"
#include "discovery/VelAvahi.h"

#include <gtest/gtest.h>

#include <avahi-common/malloc.h>
#include <avahi-common/strlst.h>

#include <string>
#include <vector>

namespace
{
const std::string R = "\xEF\xBF\xBD";

// A TXT record with the items in this order.
class TxtRecord
{
public:
    explicit TxtRecord(const std::vector<std::string>& items)
    {
        for (auto item = items.rbegin(); item != items.rend(); ++item)
            m_list = avahi_string_list_add_arbitrary(m_list, reinterpret_cast<const uint8_t*>(item->data()),
                                                     item->size());
    }
    ~TxtRecord() { avahi_string_list_free(m_list); }
    TxtRecord(const TxtRecord&) = delete;
    TxtRecord& operator=(const TxtRecord&) = delete;

    std::string Text() const { return GenericAvahi::TxtText(m_list); }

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

TEST(GenericAvahiTxtText, ItemsAreQuotedAndSeparatedByOneSpace)
{
    struct Case
    {
        std::vector<std::string> items;
        std::string text;
    };
    const Case cases[] = {
        {{}, ""},
        {{"NAME=SK mini"}, "\"NAME=SK mini\""},
        {{"NAME=SK mini", "MAC=02-10-20-11-22-33", "DHCP=true"},
         "\"NAME=SK mini\" \"MAC=02-10-20-11-22-33\" \"DHCP=true\""},
        {{"VERSION=2.1 \xCE\xB2"}, "\"VERSION=2.1 \xCE\xB2\""}, // non-ASCII stays UTF-8, not "\206"
        {{"TYPE=a\\b"}, "\"TYPE=a\\b\""},
        {{""}, "\"\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text, TxtRecord(c.items).Text());
}

// A bad item must not cost the other items: no NUL in the text (it would
// end it), no quote inside an item (it would shift every later item), and
// valid UTF-8 throughout (the toolkit's decoder refuses a whole string for
// one bad byte).
TEST(GenericAvahiTxtText, BadItemsSpoilNothingElse)
{
    const std::vector<std::string> spoilt = {
        std::string("NAME=SK\0mini", 12),
        "TYPE=\xFF\xFE\x80",
        "VERSION=1\"2",
        "IP=192.168.1.9",
        "MAC=02-10-20-11-22-33",
    };
    const std::string text = TxtRecord(spoilt).Text();
    EXPECT_EQ("\"NAME=SK" + R + "mini\" \"TYPE=" + R + R + R + "\" \"VERSION=1" + R + "2\" \"IP=192.168.1.9\" "
              "\"MAC=02-10-20-11-22-33\"",
              text);
    const wxString decoded = wxString::FromUTF8(text.data(), text.size());
    ASSERT_FALSE(decoded.empty());

    RecordSlots slots;
    RecordParser::ParseTxtRecord("\" " + decoded, slots);
    EXPECT_EQ("192.168.1.9", slots[SlotIp]);
    EXPECT_EQ("02:10:20:11:22:33", slots[SlotMac]);
    EXPECT_EQ(wxString::FromUTF8("1\xEF\xBF\xBD" "2"), slots[SlotVersion]);
}

TEST(VelAvahiHooks, EachHookPostsItsEventWithDecodedStrings)
{
    EventSink listener;
    HookedAvahi avahi;
    avahi.service_removed("B\xC3\xBCro Kelvo");
    avahi.service_resolved("caf\xFF", "\"NAME=SK mini\" \"IP=\xC3\xA9\"");
    avahi.resolve_failed("Office");
    ASSERT_TRUE(EventSink::WaitUntil([&] { return listener.events.size() == 3; }, 5));

    EXPECT_EQ(DeviceRemoved, listener.events[0]->Kind);
    EXPECT_EQ(wxString::FromUTF8("B\xC3\xBCro Kelvo"), listener.events[0]->Name);
    EXPECT_TRUE(listener.events[0]->Text.empty());

    EXPECT_EQ(DeviceResolved, listener.events[1]->Kind);
    EXPECT_EQ(wxString::FromUTF8("caf\xEF\xBF\xBD"), listener.events[1]->Name);
    EXPECT_EQ(wxString::FromUTF8("\"NAME=SK mini\" \"IP=\xC3\xA9\""), listener.events[1]->Text);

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
