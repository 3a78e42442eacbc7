#include "core/notices/NotificationText.h"

#include <gtest/gtest.h>

TEST(NotificationText, ABodyShowsMarkupFromANameAsText)
{
    struct Case
    {
        const char* text;
        const char* body;
    } const cases[] = {
        {"Docs of Office is mounted.", "Docs of Office is mounted."},
        {"<a href=\"https://example.com/\">Docs</a> of Office", "&lt;a href=\"https://example.com/\"&gt;Docs&lt;/a&gt; of Office"},
        {"<img src=file:///etc/passwd> is on the network.", "&lt;img src=file:///etc/passwd&gt; is on the network."},
        {"<b>Office</b>", "&lt;b&gt;Office&lt;/b&gt;"},
        {"Tom & Jerry", "Tom &amp; Jerry"},
        // An entity is text too, not a character of its own.
        {"&lt;b&gt; &#60;", "&amp;lt;b&amp;gt; &amp;#60;"},
        // Quotes and apostrophes mean nothing outside a tag.
        {"L'appareil \"Büro ☃\"", "L'appareil \"Büro ☃\""},
        {"", ""},
    };
    for (const Case& test : cases)
        EXPECT_EQ(NotificationText::Body(wxString::FromUTF8(test.text)).utf8_string(), test.body) << test.text;
}
