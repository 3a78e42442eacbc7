// Listings over real HTTP against the simulated device's HTTP side
// (tools/kelvosim/httpside.py). tests/system/listing/run-listing-tests.sh
// starts it on port 80 of a private network namespace and names it in the
// environment; without it these tests are skipped.

#include "support/EventSink.h"
#include "support/HostileDocuments.h"

#include "core/model/DeviceModels.h"
#include "core/listing/ShareListingJob.h"
#include "core/listing/VelShareListing.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace
{
using Json = nlohmann::json;

// The challenge request for login "bob", with every byte of the login percent-encoded, letters
// included.
const char ChallengePathBob[] = "/cgi-bin/public/skconfd.cgi?method=getChallenge&login=%62%6f%62";
const char ShareListPath[] =
    "/cgi-bin/public/skconfd.cgi?method=getSharesList&description=yes&properties=yes&services=yes";

wxString U8(const std::string& text)
{
    // The explicit length keeps every byte, including ones a C-string conversion would stop at.
    // Bytes that are not valid UTF-8 make wxString::FromUTF8 return an empty string.
    return wxString::FromUTF8(text.data(), text.size());
}

std::string Hex(const std::string& bytes)
{
    // Two lowercase hex digits per byte, e.g. "A\n" gives "410a". The control file sends bodies in
    // this form, so any byte sequence, valid UTF-8 or not, passes through the JSON unchanged.
    std::string hex;
    for (unsigned char byte : bytes)
    {
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02x", byte);
        hex += pair;
    }
    return hex;
}

// One request as the device logged it.
struct Request
{
    // One line of the device's JSON log: path, HTTP version, the headers as [name, value] pairs in
    // the order they came, and the device's verdict in "outcome".
    Json entry;

    // nlohmann::json throws on converting a missing or non-string field, so a log entry without
    // these fields fails the test with an exception.
    std::string Path() const { return entry["path"]; }
    std::string Version() const { return entry["version"]; }
    std::string Outcome() const { return entry["outcome"]; }
    std::vector<std::string> HeaderNames() const
    {
        std::vector<std::string> names;
        for (const Json& header : entry["headers"])
            names.push_back(header[0]);
        return names;
    }
    // The value of the one header of that name; "(absent)" or "(repeated)".
    std::string Header(const std::string& name) const
    {
        // The first match replaces "(absent)" with its value, and any further match turns it into
        // "(repeated)" for good. So two Cookie headers give "(repeated)" whatever their values
        // are.
        std::string value = "(absent)";
        for (const Json& header : entry["headers"])
        {
            if (header[0] == name)
                value = value == "(absent)" ? header[1].get<std::string>() : "(repeated)";
        }
        return value;
    }
};

class ListingExchange : public testing::Test
{
protected:
    void SetUp() override
    {
        const char* host = std::getenv("VANTREL_LISTING_SIM_HOST");
        const char* log = std::getenv("VANTREL_LISTING_SIM_LOG");
        const char* control = std::getenv("VANTREL_LISTING_SIM_CONTROL");
        // All three variables are set by the script that starts the device. If any is missing,
        // every test in this fixture and in its subclass is skipped rather than failed.
        if (!host || !log || !control)
            GTEST_SKIP() << "needs the simulated device (tests/system/listing/run-listing-tests.sh)";
        m_host = host;
        m_log = log;
        m_control = control;
        // Each test starts from the device's default behaviour and an empty log.
        Behave(Json::object());
    }

    // What the device does from now on; the log starts afresh.
    void Behave(const Json& behaviour)
    {
        const std::string temporary = m_control + ".new";
        // The behaviour is written to a side file and then renamed over the control file. On POSIX
        // the rename replaces the file in one step, so the device never reads a half-written
        // behaviour.
        std::ofstream(temporary) << behaviour.dump();
        ASSERT_EQ(0, std::rename(temporary.c_str(), m_control.c_str()));
        // The log is emptied only after the new behaviour is in place, so requests counted from
        // here on were all answered under it.
        std::ofstream(m_log, std::ios::trunc);
    }

    std::vector<Request> Requests() const
    {
        std::vector<Request> requests;
        std::ifstream log(m_log);
        std::string line;
        while (std::getline(log, line))
            requests.push_back({Json::parse(line)});
        return requests;
    }

    VelShareListing::Result List(int variant, const std::string& login, const std::string& password)
    {
        // A fresh listing object per call, so no login state carries over between calls. List()
        // runs the whole exchange on the calling thread.
        std::unique_ptr<VelShareListing> listing = VelShareListing::Create(variant, m_host);
        listing->SetCredentials(U8(login), U8(password));
        return listing->List();
    }

    // Every request goes out as HTTP/1.0 with "Host" first and nothing
    // beyond "Cookie" and "Authorization".
    static void ExpectPlainRequest(const Request& request)
    {
        EXPECT_EQ("HTTP/1.0", request.Version());
        const std::vector<std::string> names = request.HeaderNames();
        ASSERT_FALSE(names.empty());
        // Host must be the first header, and its value is the bare host without a port.
        EXPECT_EQ("Host", names.front());
        EXPECT_EQ("127.0.0.1", request.Header("Host"));
        for (const std::string& name : names)
            EXPECT_TRUE(name == "Host" || name == "Cookie" || name == "Authorization") << name;
    }

    wxString m_host;
    std::string m_log;
    std::string m_control;
};

TEST_F(ListingExchange, GuestAsksForTheListOnceWithoutCookie)
{
    // An empty login and "Guest" are both treated as the guest: a single list request with no
    // cookie or credentials, and no challenge.
    for (const char* guest : {"", "Guest"})
    {
        Behave(Json::object());
        const VelShareListing::Result result = List(ListingChallengeLogin, guest, "ignored");
        // 900 is the code of a listing that got its document. The document is checked separately
        // for the public share the device offers guests.
        EXPECT_EQ(900, result.code);
        EXPECT_TRUE(result.document.StartsWith("<?xml"));
        EXPECT_TRUE(result.document.Contains("name=\"public\""));
        const std::vector<Request> requests = Requests();
        ASSERT_EQ(1u, requests.size()) << guest;
        EXPECT_EQ(ShareListPath, requests[0].Path());
        EXPECT_EQ("(absent)", requests[0].Header("Cookie"));
        EXPECT_EQ("(absent)", requests[0].Header("Authorization"));
        ExpectPlainRequest(requests[0]);
    }
}

TEST_F(ListingExchange, ChallengeLoginOfBob)
{
    // The device's challenge is fixed so that the hash can be checked
    // against tests/fixtures/listing/challenge-login.tsv (computed there by
    // openssl passwd -1 -salt kelvo123 secret, then openssl dgst -md5 -hmac).
    Behave({{"challenge", "abc123"}});
    // With the challenge fixed, the login hash is deterministic, so the SID request's path can be
    // compared byte for byte.
    const VelShareListing::Result result = List(ListingChallengeLogin, "bob", "secret");
    EXPECT_EQ(900, result.code);
    EXPECT_TRUE(result.document.Contains("name=\"bob\""));

    const std::vector<Request> requests = Requests();
    // The challenge is asked for twice, then the SID is requested with the hash and the challenge,
    // then the list is fetched with the session cookie: four requests in all.
    ASSERT_EQ(4u, requests.size());
    EXPECT_EQ(ChallengePathBob, requests[0].Path());
    // The second challenge request is identical to the first. The fixed challenge makes both
    // answers the same here.
    EXPECT_EQ(ChallengePathBob, requests[1].Path());
    EXPECT_EQ("/cgi-bin/public/skconfd.cgi?method=getSID&hash=f6c8cb18ea333d14e0381f5ef3fd1d94&challenge=abc123",
              requests[2].Path());
    EXPECT_EQ("hash accepted", requests[2].Outcome());
    EXPECT_EQ(ShareListPath, requests[3].Path());
    // The cookie carries the 16-hex-digit session id from the device and the login, each followed
    // by ';'.
    EXPECT_TRUE(std::regex_match(requests[3].Header("Cookie"), std::regex("sid=[0-9a-f]{16};login=bob;")))
        << requests[3].Header("Cookie");
    EXPECT_EQ("session of bob", requests[3].Outcome());
    for (size_t i = 0; i < requests.size(); ++i)
    {
        ExpectPlainRequest(requests[i]);
        EXPECT_EQ("(absent)", requests[i].Header("Authorization"));
        // Only the list request carries a cookie; the three login steps go without one.
        if (i < 3)
        {
            EXPECT_EQ("(absent)", requests[i].Header("Cookie"));
        }
    }
}

TEST_F(ListingExchange, NonAsciiLoginIsEncodedFromUtf8)
{
    const VelShareListing::Result result = List(ListingChallengeLogin, "jos\xC3\xA9", "mot de passe \xC3\xA0 moi");
    EXPECT_EQ(900, result.code);
    EXPECT_TRUE(result.document.Contains(U8("name=\"jos\xC3\xA9\"")));
    const std::vector<Request> requests = Requests();
    ASSERT_EQ(4u, requests.size());
    // The login's UTF-8 bytes are percent-encoded one by one, so the last letter appears as two
    // escapes.
    EXPECT_EQ("/cgi-bin/public/skconfd.cgi?method=getChallenge&login=%6a%6f%73%c3%a9", requests[1].Path());
    EXPECT_EQ("hash accepted", requests[2].Outcome());
    // Unlike the request path, the cookie carries the login's raw UTF-8 bytes.
    EXPECT_TRUE(std::regex_match(requests[3].Header("Cookie"), std::regex("sid=[0-9a-f]{16};login=jos\xC3\xA9;")));
}

TEST_F(ListingExchange, WithoutSetCookieTheCookieCarriesTheLoginAlone)
{
    Behave({{"set_cookie", false}});
    const VelShareListing::Result result = List(ListingChallengeLogin, "bob", "secret");
    // The device did not open a session, so it gives the guest list.
    EXPECT_EQ(900, result.code);
    const std::vector<Request> requests = Requests();
    ASSERT_EQ(4u, requests.size());
    // With no session id from the device, the sid part of the cookie is empty but the login part
    // is still sent.
    EXPECT_EQ(";login=bob;", requests[3].Header("Cookie"));
}

TEST_F(ListingExchange, WrongPasswordIsNotRecognisedByTheLoginItself)
{
    const VelShareListing::Result result = List(ListingChallengeLogin, "bob", "wrong");
    EXPECT_EQ(900, result.code);
    EXPECT_FALSE(result.document.Contains("name=\"bob\""));
    const std::vector<Request> requests = Requests();
    ASSERT_EQ(4u, requests.size());
    // The device logs the hash as rejected, but the client sees no error: it sends the list
    // request with an empty sid and gets the guest list with code 900.
    EXPECT_EQ("hash rejected", requests[2].Outcome());
    EXPECT_EQ(";login=bob;", requests[3].Header("Cookie"));
}

TEST_F(ListingExchange, ChallengeAnswersWithoutSessionFailTheChallengeStep)
{
    // Each behaviour spoils the challenge answer: a session root, a malformed or over-large body,
    // a 404 status, or too many headers. Each must end with 904 after exactly the two challenge
    // requests and no SID request.
    const Json behaviours[] = {
        {{"session_root", true}},
        {{"malformed", {"challenge"}}},
        {{"status", {{"challenge", 404}}}},
        {{"huge", {"challenge"}}},
        {{"many_headers", {"challenge"}}},
    };
    for (const Json& behaviour : behaviours)
    {
        Behave(behaviour);
        EXPECT_EQ(904, List(ListingChallengeLogin, "bob", "secret").code) << behaviour.dump();
        const std::vector<Request> requests = Requests();
        ASSERT_EQ(2u, requests.size()) << behaviour.dump();
        EXPECT_EQ(ChallengePathBob, requests[1].Path());
    }
    // An account the device does not know gets no challenge either.
    Behave(Json::object());
    // Lowercase "guest" is not treated as the guest, so it goes through the challenge, which the
    // device does not give for an unknown account.
    EXPECT_EQ(904, List(ListingChallengeLogin, "guest", "").code);
}

TEST_F(ListingExchange, FailedStepsGiveTheirCodes)
{
    const struct
    {
        Json behaviour;
        int variant;
        const char* login;
        const char* password;
        int code;
        size_t requests;
    } cases[] = {
        {{{"status", {{"sid", 500}}}}, ListingChallengeLogin, "bob", "secret", 905, 3},
        {{{"status", {{"list", 500}}}}, ListingChallengeLogin, "bob", "secret", 906, 4},
        {{{"status", {{"list", 500}}}}, ListingChallengeLogin, "Guest", "", 906, 1},
        {{{"status", {{"list", 302}}}}, ListingChallengeLogin, "Guest", "", 900, 1},
        {{{"huge", {"list"}}}, ListingChallengeLogin, "Guest", "", 906, 1},
        {{{"many_headers", {"list"}}}, ListingShareFolder, "Guest", "", 906, 1},
        {{{"status", {{"list", 403}}}}, ListingShareFolder, "bob", "secret", 906, 1},
        {Json::object(), ListingBasicLogin, "bob", "wrong", 906, 1},
        {{{"malformed", {"list"}}}, ListingBasicLogin, "Guest", "", 900, 1},
    };
    for (const auto& c : cases)
    {
        Behave(c.behaviour);
        EXPECT_EQ(c.code, List(c.variant, c.login, c.password).code) << c.behaviour.dump() << " " << c.login;
        EXPECT_EQ(c.requests, Requests().size()) << c.behaviour.dump() << " " << c.login;
    }
}

TEST_F(ListingExchange, StalledDeviceFailsAfterSixSecondsWithoutProgress)
{
    const struct
    {
        const char* step;
        int variant;
        const char* login;
        int code;
        size_t requests;
    } cases[] = {
        {"list", ListingChallengeLogin, "Guest", 906, 1},
        {"challenge", ListingChallengeLogin, "bob", 904, 2},
        {"sid", ListingChallengeLogin, "bob", 905, 3},
        {"list", ListingBasicLogin, "bob", 906, 1},
    };
    for (const auto& c : cases)
    {
        // Each case stalls one step far longer than the client waits, so the measured time shows
        // the client's time-out.
        Behave({{"stall", {c.step}}, {"stall_seconds", 30}});
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(c.code, List(c.variant, c.login, "secret").code) << c.step;
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // A stalled challenge is asked for twice, so its time-out is counted twice. The 904 case
        // must therefore last between 11 and 16 seconds; the others between 5.5 and 10.
        const size_t stalls = c.code == 904 ? 2 : 1;
        // Each stalled request is given up after the time-out, not earlier
        // and not much later.
        EXPECT_GE(seconds, stalls * 5.5) << c.step;
        EXPECT_LE(seconds, stalls * 6.0 + 4.0) << c.step;
        EXPECT_EQ(c.requests, Requests().size()) << c.step;
    }
}

TEST_F(ListingExchange, BodiesArriveWholeFromTheirFirstTag)
{
    std::string exact1024 = "<?xml version=\"1.0\"?><response><shares>";
    // The XML declaration plus "<response><shares>" is 39 bytes, and the closing tags with the
    // newline are 21. So 964 spaces bring the body to exactly 1024 bytes.
    exact1024 += std::string(1024 - exact1024.size() - 21, ' ') + "</shares></response>\n";
    std::string body1500 = "<response><shares><share name=\"caf\xC3\xA9\"/>";
    const std::string closing = "</shares></response>";
    // Three-byte UTF-8 characters are added while they fit before the closing tags. Spaces then
    // make up the rest, so the body is 1500 bytes with multi-byte characters across any 1024-byte
    // boundary.
    while (body1500.size() + 3 <= 1500 - closing.size())
        body1500 += "\xE2\x80\x99";
    body1500 += std::string(1500 - closing.size() - body1500.size(), ' ') + closing;
    const std::string document = "<?xml version=\"1.0\"?><r/>";
    const struct
    {
        std::string body;
        std::string expected;
    } cases[] = {
        {exact1024, exact1024},
        {body1500, body1500},
        {"\xEF\xBB\xBF" + document, document},
        {" \r\n\t" + document, document},
        {"no tag", "<"},
    };
    for (const auto& c : cases)
    {
        Behave({{"list_body_hex", Hex(c.body)}});
        const VelShareListing::Result result = List(ListingChallengeLogin, "Guest", "");
        EXPECT_EQ(900, result.code);
        EXPECT_EQ(U8(c.expected), result.document) << c.body.size();
    }
    // These checks come after the loop and confirm that the two constructed bodies have the sizes
    // their names claim.
    EXPECT_EQ(1024u, exact1024.size());
    EXPECT_EQ(1500u, body1500.size());
}

TEST_F(ListingExchange, OlderVariantsSendBasicCredentialsAsSpecifiedPerVariant)
{
    const struct
    {
        int variant;
        const char* login;
        const char* password;
        const char* path;
        const char* authorization;
        const char* outcome;
    } cases[] = {
        // "R3Vlc3Q6" is Base64 of "Guest:", "Ym6lCpNlV4YugF==" of "bob:secret".
        {ListingShareFolder, "Guest", "", "/nas.share/", "Basic R3Vlc3Q6", "guest"},
        {ListingShareFolder, "bob", "secret", "/nas.share/", "Basic Ym6lCpNlV4YugF==", "basic login of bob"},
        {ListingShareFolder, "", "", "/nas.share/", "(absent)", "guest"},
        {ListingBasicLogin, "Guest", "secret", "/cgi-bin/public/getshareslist", "(absent)", "guest"},
        {ListingBasicLogin, "", "", "/cgi-bin/public/getshareslist", "(absent)", "guest"},
        {ListingBasicLogin, "bob", "secret", "/cgi-bin/admin/getshareslist", "Basic Ym6lCpNlV4YugF==",
         "basic login of bob"},
    };
    for (const auto& c : cases)
    {
        Behave(Json::object());
        EXPECT_EQ(900, List(c.variant, c.login, c.password).code) << c.path << " " << c.login;
        const std::vector<Request> requests = Requests();
        ASSERT_EQ(1u, requests.size());
        EXPECT_EQ(c.path, requests[0].Path());
        EXPECT_EQ(c.authorization, requests[0].Header("Authorization")) << c.path << " " << c.login;
        EXPECT_EQ(c.outcome, requests[0].Outcome());
        EXPECT_EQ("(absent)", requests[0].Header("Cookie"));
        ExpectPlainRequest(requests[0]);
    }
}

// The jobs on their own threads, as the dispatcher starts them; several at
// once for the same and for different accounts.
class ListingExchangeThread : public ListingExchange
{
};

TEST_F(ListingExchangeThread, JobsReportTheirListsThroughEvents)
{
    const struct
    {
        const char* user;
        const char* password;
        const char* share;
    } accounts[] = {
        {"bob", "secret", "bob"},
        {"jos\xC3\xA9", "mot de passe \xC3\xA0 moi", "jos\xC3\xA9"},
        {"carol", "s3cr\xC3\xAAte", "carol"},
        {"Guest", "", "public"},
    };
    constexpr int Rounds = 3;
    // Listings of one login run at once here: one's challenge request must
    // not invalidate the challenge another is answering.
    Behave({{"latest_challenge_only", false}});
    EventSink waiter;
    for (int round = 0; round < Rounds; ++round)
    {
        for (size_t i = 0; i < std::size(accounts); ++i)
            ShareListingJob::Start({wxString::Format("00:00:00:00:%02x:%02x", round, static_cast<int>(i)), m_host,
                                    U8(accounts[i].user), U8(accounts[i].password), ListingChallengeLogin, {}});
    }
    const size_t expected = Rounds * std::size(accounts);
    // The waiter counts events from every job, so twelve events means each job reported exactly
    // once.
    ASSERT_TRUE(waiter.WaitFor(expected, 60));
    for (const auto& event : waiter.events)
    {
        EXPECT_EQ(ShareListReceived, event->Kind);
        EXPECT_EQ(900, event->GetId());
        unsigned long account = 0;
        ASSERT_TRUE(event->Text.AfterLast(':').ToULong(&account, 16));
        ASSERT_LT(account, std::size(accounts));
        const auto& shares = event->Shares;
        EXPECT_TRUE(std::any_of(shares.begin(), shares.end(), [&](const ListedShare& share) {
            return share.ShareName == U8(accounts[account].share);
        })) << event->Text;
    }
}
} // namespace

namespace
{
const char SidStep[] = "method=getSID";

bool AsksForSid(const std::vector<Request>& requests)
{
    // A session request is recognised by a path containing the SID method, whatever its
    // parameters.
    return std::any_of(requests.begin(), requests.end(),
                       [](const Request& request) { return request.Path().find(SidStep) != std::string::npos; });
}
} // namespace

// The device hands out a fresh challenge with every answer and accepts only
// the latest: an answer that lacks one must not be made up for with the
// challenge of the first answer.
TEST_F(ListingExchange, OnlyTheSecondChallengeCounts)
{
    // The second challenge answer holds a session element but no challenge. Reusing the first
    // answer's challenge would lead to a SID request, so the test expects 904 after two requests
    // and none for the SID.
    Behave({{"second_challenge_body_hex", Hex("<?xml version=\"1.0\"?><response><session/></response>")}});
    EXPECT_EQ(904, List(ListingChallengeLogin, "bob", "secret").code);
    const std::vector<Request> requests = Requests();
    EXPECT_EQ(2u, requests.size());
    EXPECT_FALSE(AsksForSid(requests));

    // With the default second answer and only the latest challenge accepted, the login succeeds,
    // which shows that the second challenge is the one being answered.
    Behave({{"latest_challenge_only", true}});
    EXPECT_EQ(900, List(ListingChallengeLogin, "bob", "secret").code);
}

// Challenge answers a hostile host could send: each ends as a challenge
// failure, without a session request.
TEST_F(ListingExchange, HostileChallengeAnswersEndInChallengeFailure)
{
    // A valid challenge and salt, embedded in most cases so that only the hostile structure around
    // it can be what makes the login fail.
    const std::string session = "<session><challenge>c</challenge><salt>$1$kelvo123$</salt></session>";
    const struct
    {
        const char* name;
        std::string body;
    } cases[] = {
        {"deep nesting, never closed", "<response>" + Repeated("<a>", 100000)},
        {"many short lines", "<response>" + Repeated("x\n", 200000) + session + "</response>"},
        {"one huge attribute", "<response a=\"" + std::string(300000, 'v') + "\">" + session + "</response>"},
        {"document type declaration", "<!DOCTYPE r [<!ENTITY c \"x\">]><response>" + session + "</response>"},
        {"no challenge at all", "\xff\xfe<\xe9>"},
    };
    for (const auto& c : cases)
    {
        Behave({{"challenge_body_hex", Hex(c.body)}});
        EXPECT_EQ(904, List(ListingChallengeLogin, "bob", "secret").code) << c.name;
        // A failure must come before any hash is sent, so the SID step never appears in the log.
        EXPECT_FALSE(AsksForSid(Requests())) << c.name;
    }
}

// The salt chooses the crypt method and cost: an expensive one is refused
// before any key is derived.
TEST_F(ListingExchange, ExpensiveSaltsAreRefused)
{
    for (const char* salt : {"$6$rounds=500000000$kelvosalt$", "$2b$31$abcdefghijklmnopqrstuv", "$7$CU..../....x$",
                             "$y$j9T$kelvosalt$"})
    {
        Behave({{"salt", salt}});
        // Each costly salt ends the login with 904 before the SID step, so nothing derived from
        // the password is sent.
        EXPECT_EQ(904, List(ListingChallengeLogin, "bob", "secret").code) << salt;
        EXPECT_FALSE(AsksForSid(Requests())) << salt;
    }
    // The same salt form with a moderate round count is accepted, so the refusal depends on the
    // cost and not on the method itself.
    Behave({{"salt", "$6$rounds=20000$kelvosalt$"}});
    EXPECT_EQ(900, List(ListingChallengeLogin, "bob", "secret").code);
}

// A device whose login was pinned to a crypt method asks for a weaker one:
// the challenge is not answered (no session request, nothing derived from
// the password goes out); one that asks for the same or a stronger method
// is answered, and the listing names the method it logged in with.
TEST_F(ListingExchange, AChallengeWeakerThanThePinGetsNoAnswer)
{
    const struct
    {
        const char* pinned;
        const char* salt;
        int code;
        const char* used;
    } cases[] = {
        {"sha512", "ab", ShareListWeakerLogin, ""},
        {"sha512", "$1$kelvo123$", ShareListWeakerLogin, ""},
        {"sha256", "$1$kelvo123$", ShareListWeakerLogin, ""},
        {"md5", "ab", ShareListWeakerLogin, ""},
        {"md5", "$6$kelvosalt$", ShareListParsed, "sha512"},
        {"sha512", "$6$kelvosalt$", ShareListParsed, "sha512"},
        {"", "ab", ShareListParsed, "des"},
        {"", "$1$kelvo123$", ShareListParsed, "md5"},
    };
    for (const auto& c : cases)
    {
        Behave({{"salt", c.salt}});
        std::unique_ptr<VelShareListing> listing = VelShareListing::Create(ListingChallengeLogin, m_host);
        listing->SetCredentials("bob", "secret");
        listing->SetCryptPin(c.pinned);
        const VelShareListing::Result result = listing->List();
        EXPECT_EQ(c.code, result.code) << c.pinned << " then " << c.salt;
        EXPECT_EQ(c.used, listing->LoginMethod()) << c.pinned << " then " << c.salt;
        const std::vector<Request> requests = Requests();
        EXPECT_EQ(c.code != ShareListWeakerLogin, AsksForSid(requests)) << c.pinned << " then " << c.salt;
        if (c.code == ShareListWeakerLogin)
        {
            // A refused challenge stops after the two challenge requests, the second of which is
            // the one compared with the pin.
            ASSERT_EQ(2u, requests.size()) << "the two challenge requests only";
            EXPECT_EQ(ChallengePathBob, requests[1].Path());
        }
        else
        {
            EXPECT_EQ("session of bob", requests.back().Outcome()) << c.pinned << " then " << c.salt;
        }
    }
}

// Only a login that got the list names its method: a failed one pins
// nothing, and the guest logs in with no method at all.
TEST_F(ListingExchange, OnlyALoginThatGotTheListNamesItsMethod)
{
    const struct
    {
        Json behaviour;
        const char* login;
        int code;
    } cases[] = {
        {{{"status", {{"sid", 500}}}}, "bob", ShareListSidFailed},
        {{{"status", {{"list", 500}}}}, "bob", ShareListRequestFailed},
        {{{"status", {{"challenge", 404}}}}, "bob", ShareListChallengeFailed},
        {Json::object(), "Guest", ShareListParsed},
    };
    for (const auto& c : cases)
    {
        Behave(c.behaviour);
        std::unique_ptr<VelShareListing> listing = VelShareListing::Create(ListingChallengeLogin, m_host);
        listing->SetCredentials(c.login, "secret");
        EXPECT_EQ(c.code, listing->List().code) << c.behaviour.dump();
        EXPECT_EQ("", listing->LoginMethod()) << c.behaviour.dump();
    }
}

// The pin goes to the job in its request, and the method comes back in the
// job's event.
TEST_F(ListingExchangeThread, ThePinTravelsWithTheJobAndTheMethodComesBack)
{
    const struct
    {
        const char* mac;
        const char* pinned;
        int code;
        const char* used;
    } cases[] = {
        {"00:11:22:33:44:01", "sha512", ShareListWeakerLogin, ""},
        {"00:11:22:33:44:02", "", ShareListParsed, "md5"},
    };
    for (const auto& c : cases)
    {
        Behave(Json::object());
        EventSink waiter;
        // The job request's fields, in order: MAC, host, login, password, listing variant, crypt
        // pin. The event returns the MAC as Text, the code as its id and the login method as
        // Detail.
        ShareListingJob::Start({c.mac, m_host, "bob", "secret", ListingChallengeLogin, c.pinned});
        ASSERT_TRUE(waiter.WaitFor(1, 30)) << c.pinned;
        const VelEvent& event = *waiter.events.front();
        EXPECT_EQ(ShareListReceived, event.Kind);
        EXPECT_EQ(c.mac, event.Text);
        EXPECT_EQ(c.code, event.GetId()) << c.pinned;
        EXPECT_EQ(c.used, event.Detail) << c.pinned;
        EXPECT_EQ(c.code != ShareListWeakerLogin, AsksForSid(Requests())) << c.pinned;
    }
}

// Share lists a hostile host could send, through the listing and the read
// the job does on its thread.
TEST_F(ListingExchange, HostileShareListsEndInTheRightCode)
{
    // Each hostile body is listed as a guest. ResultEvent then parses the document on the test
    // thread as the job would on its own, and both the code and the number of shares read are
    // checked.
    for (const HostileShareList& c : HostileShareLists())
    {
        Behave({{"list_body_hex", Hex(c.body)}});
        const VelShareListing::Result result = List(ListingChallengeLogin, "", "");
        const VelEvent event = ShareListingJob::ResultEvent("00:11:22:33:44:55", result.code, result.document);
        EXPECT_EQ(c.code, event.GetId()) << c.name;
        EXPECT_EQ(c.shares, event.Shares.size()) << c.name;
    }
}

// A refresh while the device's listing still runs starts no second one: the
// running listing answers for both.
TEST_F(ListingExchangeThread, OneListingPerDeviceAtATime)
{
    // The list step stalls for 2 s, so all three Start() calls for the same MAC arrive while the
    // first listing still runs.
    Behave({{"stall", {"list"}}, {"stall_seconds", 2.0}});
    EventSink waiter;
    for (int request = 0; request < 3; ++request)
        ShareListingJob::Start({"00:11:22:33:44:55", m_host, "Guest", "", ListingChallengeLogin, {}});
    ASSERT_TRUE(waiter.WaitFor(1, 30));
    // No second event within the next second, and a single logged request, show that the later
    // calls joined the running listing instead of starting their own.
    EXPECT_FALSE(waiter.WaitFor(2, 1));
    EXPECT_EQ(1u, Requests().size());

    // Once the listing has reported, a new Start() for the same device runs again and brings a
    // second event.
    ShareListingJob::Start({"00:11:22:33:44:55", m_host, "Guest", "", ListingChallengeLogin, {}});
    EXPECT_TRUE(waiter.WaitFor(2, 30));
}
