// Documents a hostile host could send instead of a challenge answer or a
// share list. Each must end in the right result quickly: the test program
// runs these under a ctest time limit that a parser quadratic in its input
// (or one that recurses per nesting level) cannot meet.
#include "support/DispatcherWorld.h"
#include "support/HostileDocuments.h"

#include "core/model/ShareListParser.h"
#include "core/listing/ChallengeLogin.h"
#include "core/listing/ShareListingJob.h"
#include "core/listing/VelShareListing.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
const std::string Session = "<session><challenge>c0ffee</challenge><salt>$1$kelvo123$</salt></session>";
} // namespace

TEST(HostileDocument, ShareListsEndInTheRightCode)
{
    for (const HostileShareList& c : HostileShareLists())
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
