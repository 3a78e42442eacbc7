// Documents a hostile host could send instead of a challenge answer or a
// share list. Each must end in the right result quickly: the test program
// runs these under a ctest time limit that a parser quadratic in its input
// (or one that recurses per nesting level) cannot meet.
#include "support/DispatcherWorld.h"

#include "core/model/ShareListParser.h"
#include "listing/ChallengeLogin.h"
#include "listing/ShareListingJob.h"
#include "listing/VelShareListing.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
std::string Repeated(const std::string& piece, size_t times)
{
    std::string text;
    text.reserve(piece.size() * times);
    for (size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}

std::string ShareList(const std::string& inside)
{
    return "<?xml version=\"1.0\"?><response><shares>" + inside + "</shares></response>";
}

std::string Shares(size_t count)
{
    std::string shares;
    for (size_t i = 0; i < count; ++i)
        shares += "<share name=\"s" + std::to_string(i) + "\" status=\"enabled\"/>";
    return shares;
}

const std::string Session = "<session><challenge>c0ffee</challenge><salt>$1$kelvo123$</salt></session>";
} // namespace

TEST(HostileDocument, ShareListsEndInTheRightCode)
{
    const struct
    {
        const char* name;
        std::string body;
        int code;
        size_t shares;
    } cases[] = {
        {"deep nesting, never closed", Repeated("<a>", 300000), ShareListRequestFailed, 0},
        {"deep nesting, closed", Repeated("<a>", 5000) + Repeated("</a>", 5000), ShareListRequestFailed, 0},
        {"many short lines", ShareList("<share name=\"A\"/>" + Repeated("x\n", 500000)), ShareListParsed, 1},
        {"many short lines inside a share", ShareList("<share name=\"A\">" + Repeated("x\n", 500000) + "</share>"),
         ShareListParsed, 1},
        {"one huge attribute", ShareList("<share name=\"" + std::string(1000000, 'n') + "\"/>"),
         ShareListRequestFailed, 0},
        {"document type declaration", "<!DOCTYPE r [<!ENTITY a \"b\">]>" + ShareList("<share name=\"&a;\"/>"),
         ShareListRequestFailed, 0},
        {"a byte that is not UTF-8", ShareList("<share name=\"caf\xE9\"/>"), ShareListParsed, 1},
        {"more shares than the bound", ShareList(Shares(ShareListParser::MaxShares + 500)), ShareListParsed,
         ShareListParser::MaxShares},
        {"many empty elements", ShareList(Repeated("<x/>", 200000)), ShareListRequestFailed, 0},
        {"larger than the bound", ShareList(Repeated("<!-- padding -->", 70000)), ShareListRequestFailed, 0},
        {"not a document", "no tag at all", ShareListRequestFailed, 0},
    };
    for (const auto& c : cases)
    {
        const wxString document = VelShareListing::ReadBody(c.body);
        const VelEvent event = ShareListingJob::ResultEvent("00:11:22:33:44:55", ShareListParsed, document);
        EXPECT_EQ(c.code, event.GetId()) << c.name;
        EXPECT_EQ(c.shares, event.Shares.size()) << c.name;
        EXPECT_TRUE(event.Detail.empty()) << c.name;
    }
}

TEST(HostileDocument, NonUtf8ShareNamesAreDecodedLeniently)
{
    const VelEvent event = ShareListingJob::ResultEvent(
        "00:11:22:33:44:55", ShareListParsed, VelShareListing::ReadBody(ShareList("<share name=\"caf\xE9\"/>")));
    ASSERT_EQ(1u, event.Shares.size());
    EXPECT_EQ(wxString::FromUTF8("caf\xEF\xBF\xBD"), event.Shares[0].ShareName);
}

TEST(HostileDocument, ChallengeAnswersYieldNoChallengeUnlessReadable)
{
    const struct
    {
        const char* name;
        std::string body;
        const char* challenge;
    } cases[] = {
        {"deep nesting, never closed", "<response>" + Repeated("<a>", 300000), ""},
        {"deep nesting before the session", Repeated("<a>", 40) + Session + Repeated("</a>", 40), ""},
        {"many short lines", "<response>" + Session + Repeated("x\n", 20000) + "</response>", "c0ffee"},
        {"many short lines beyond the size bound", "<response>" + Session + Repeated("x\n", 200000) + "</response>", ""},
        {"many short lines inside the challenge",
         "<response><session><challenge>" + Repeated("x\n", 300000) + "</challenge></session></response>", ""},
        {"one huge attribute", "<response a=\"" + std::string(300000, 'v') + "\">" + Session + "</response>", ""},
        {"document type declaration", "<!DOCTYPE r [<!ENTITY a \"b\">]><response>" + Session + "</response>", ""},
        {"a byte that is not UTF-8", "<response><session><challenge>c\xE9</challenge></session></response>",
         "c\xEF\xBF\xBD"},
        {"a readable answer", "<response>" + Session + "</response>", "c0ffee"},
    };
    for (const auto& c : cases)
    {
        wxString challenge;
        wxString salt;
        ChallengeLogin::ReadChallenge(VelShareListing::ReadBody(c.body), challenge, salt);
        EXPECT_EQ(wxString::FromUTF8(c.challenge), challenge) << c.name;
    }
}

// The document is read on the listing thread; what reaches the dispatcher
// are the shares it read, and a document in the event's text is never
// parsed on the user-interface thread.
TEST(HostileDocument, DispatcherTakesSharesNotDocuments)
{
    DispatcherWorld world;
    VelEvent withDocument = VelEvent::ShareListReceived(DispatcherWorld::OfficeMac, ShareListParsed, {});
    withDocument.Detail = ShareList(Shares(3));
    world.dispatcher.Dispatch(withDocument);
    EXPECT_TRUE(world.ShareNames(world.Office()).empty());
    EXPECT_EQ(ShareListEmpty, world.Office().ShareListStatus);

    world.dispatcher.Dispatch(
        ShareListingJob::ResultEvent(DispatcherWorld::OfficeMac, ShareListParsed, ShareList(Shares(3))));
    EXPECT_EQ((std::vector<wxString>{"s0", "s1", "s2"}), world.ShareNames(world.Office()));
    EXPECT_EQ(ShareListParsed, world.Office().ShareListStatus);
}
