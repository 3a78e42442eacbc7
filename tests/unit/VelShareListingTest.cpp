/*
 * Checks VelShareListing::ReadBody, which turns a raw listing body into text that starts at its
 * first '<'. A leading byte-order mark, whitespace or junk is dropped, and invalid UTF-8 bytes and
 * NUL become the replacement character. Bodies from just under 1024 bytes to past 4096 must arrive
 * whole.
 */
#include "core/listing/VelShareListing.h"

#include <gtest/gtest.h>

#include <string>

TEST(VelShareListing, BodyTextStartsAtTheFirstTag)
{
    const struct
    {
        std::string body;
        const char* text;
    } cases[] = {
        {"<?xml version=\"1.0\"?><r/>", "<?xml version=\"1.0\"?><r/>"},
        {"\xEF\xBB\xBF<?xml version=\"1.0\"?><r/>", "<?xml version=\"1.0\"?><r/>"},
        {" \r\n\t<?xml version=\"1.0\"?><r/>", "<?xml version=\"1.0\"?><r/>"},
        {"junk<r>x</r>", "<r>x</r>"},
        {"no tag at all", "<"},
        {"", "<"},
        {"<r>caf\xC3\xA9</r>", "<r>caf\xC3\xA9</r>"},
        {std::string("<r>\0</r>", 8), "<r>\xEF\xBF\xBD</r>"},
        {"<r>caf\xE9</r>", "<r>caf\xEF\xBF\xBD</r>"},
    };
    for (const auto& c : cases)
    {
        const wxString expected =
            c.text ? wxString::FromUTF8(c.text) : wxString::FromUTF8(c.body.data(), c.body.size());
        EXPECT_EQ(expected, VelShareListing::ReadBody(c.body)) << c.body;
    }
}

TEST(VelShareListing, BodyOfSeveralBlocksArrivesWhole)
{
    // The sizes sit on either side of 1024 and beyond 4096. Two-byte UTF-8 characters are mixed
    // in, so some may fall across a block boundary.
    for (size_t size : {1023u, 1024u, 1025u, 1500u, 4096u, 5000u})
    {
        std::string body = "<r>";
        while (body.size() < size - 4)
            body += (body.size() % 7 == 0) ? "\xC3\xA9" : "x";
        body.resize(size - 4, 'x');
        body += "</r>";
        ASSERT_EQ(size, body.size());
        EXPECT_EQ(wxString::FromUTF8(body.data(), body.size()), VelShareListing::ReadBody(body)) << size;
    }
}
