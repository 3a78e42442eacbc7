/*
 * Tests the challenge login helpers of ChallengeLogin: percent-encoding the login, reading
 * challenge and salt out of a session reply, deriving the crypt key and the challenge hash, and
 * building the cookie. Key and Hash are checked against a tab-separated fixture of known answers
 * read at run time. They are checked again from four threads at once, to show the two calls share
 * no state. Refusal cases check both the false result and that the output argument is left as it
 * was.
 */
#include "core/listing/ChallengeLogin.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Reads the byte literals below as UTF-8, so a two-byte sequence such as "\xC3\xA9" reaches the
// code as one character.
wxString U8(const char* text)
{
    return wxString::FromUTF8(text);
}

// One row of tests/fixtures/listing/challenge-login.tsv, computed by
// OpenSSL's command-line tools (see make-challenge-fixtures.sh there).
struct KnownAnswer
{
    std::string password;
    std::string salt;
    std::string key;
    std::string challenge;
    std::string hash;
};

// Builds the fixture path from this source file's own path: the text before the last "/unit/",
// plus "/fixtures/listing/challenge-login.tsv". So .../tests/unit/ChallengeLoginTest.cpp gives
// .../tests/fixtures/listing/challenge-login.tsv.
std::string FixturePath()
{
    const std::string here = __FILE__;
    return here.substr(0, here.rfind("/unit/")) + "/fixtures/listing/challenge-login.tsv";
}

// Reads one KnownAnswer per line, with its fields split at tabs in the order password, salt, key,
// challenge, hash; a field the line lacks stays empty. A file that fails to open yields no
// answers, and the size check in the test then reports this with the path.
std::vector<KnownAnswer> KnownAnswers()
{
    std::vector<KnownAnswer> answers;
    std::ifstream file(FixturePath());
    std::string line;
    while (std::getline(file, line))
    {
        std::istringstream fields(line);
        KnownAnswer answer;
        std::getline(fields, answer.password, '\t');
        std::getline(fields, answer.salt, '\t');
        std::getline(fields, answer.key, '\t');
        std::getline(fields, answer.challenge, '\t');
        std::getline(fields, answer.hash, '\t');
        answers.push_back(answer);
    }
    return answers;
}
} // namespace

// Every byte of the UTF-8 form is encoded, letters included, as "%" followed by lower-case hex
// with no leading zero. A tab, byte 9, becomes "%9", not "%09", and the empty login gives the
// empty string.
TEST(ChallengeLogin, EncodesEveryUtf8ByteInShortLowerCaseHex)
{
    const struct
    {
        const char* login;
        const char* encoded;
    } cases[] = {
        {"ab", "%61%62"},
        {"bob", "%62%6f%62"},
        {"\xC3\xA9", "%c3%a9"},
        {"Jos\xC3\xA9", "%4a%6f%73%c3%a9"},
        {"a b&c=d", "%61%20%62%26%63%3d%64"},
        {"\t\n", "%9%a"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.encoded, ChallengeLogin::EncodeLogin(U8(c.login))) << c.login;
}

TEST(ChallengeLogin, FindsSessionOnTheChainOfFirstChildrenOnly)
{
    const struct
    {
        const char* document;
        const char* challenge;
        const char* salt;
    } cases[] = {
        {"<r><session><challenge>c1</challenge><salt>$1$s$</salt></session></r>", "c1", "$1$s$"},
        {"<?xml version=\"1.0\"?>\n<r>\n  <session>\n    <salt>s</salt>\n    <challenge>c</challenge>\n"
         "  </session>\n</r>",
         "c", "s"},
        {"<r><a><b><session><x/><challenge>deep</challenge><salt>s</salt></session></b></a></r>", "deep", "s"},
        // The root itself is never compared.
        {"<session><challenge>c</challenge><salt>s</salt></session>", "old", "oldsalt"},
        // A session that is a second child is off the chain.
        {"<r><status/><session><challenge>c</challenge><salt>s</salt></session></r>", "old", "oldsalt"},
        // What the answer lacks stays from the earlier step.
        {"<r><session><challenge>new</challenge></session></r>", "new", "oldsalt"},
        {"<r><session><salt>newsalt</salt></session></r>", "old", "newsalt"},
        {"<r><session><challenge></challenge><salt>s</salt></session></r>", "", "s"},
        {"<r><session><challenge>a</chall", "old", "oldsalt"},
        {"<", "old", "oldsalt"},
        {"<r><session><challenge>caf\xC3\xA9</challenge><salt>s</salt></session></r>", "caf\xC3\xA9", "s"},
    };
    for (const auto& c : cases)
    {
        // Both outputs start as "old" and "oldsalt", so each case shows which of them
        // ReadChallenge overwrote. A field the session lacks, a session off the first-child chain,
        // or an unreadable document leaves them as they were.
        wxString challenge = "old";
        wxString salt = "oldsalt";
        ChallengeLogin::ReadChallenge(U8(c.document), challenge, salt);
        EXPECT_EQ(U8(c.challenge), challenge) << c.document;
        EXPECT_EQ(U8(c.salt), salt) << c.document;
    }
}

TEST(ChallengeLogin, KeyAndHashMatchIndependentTools)
{
    const std::vector<KnownAnswer> answers = KnownAnswers();
    // At least five rows must be read; fewer means the fixture was not found or is cut short, and
    // the message names the path tried.
    ASSERT_GE(answers.size(), 5u) << FixturePath();
    for (const KnownAnswer& answer : answers)
    {
        std::string key;
        ASSERT_TRUE(ChallengeLogin::Key(U8(answer.password.c_str()), U8(answer.salt.c_str()), key)) << answer.salt;
        EXPECT_EQ(answer.key, key);
        wxString hash;
        // The hash is taken from the fixture's key, not from the one just computed, so a wrong key
        // cannot also fail this check.
        ASSERT_TRUE(ChallengeLogin::Hash(answer.key, U8(answer.challenge.c_str()), hash));
        EXPECT_EQ(answer.hash, hash.utf8_string()) << answer.challenge;
    }
}

TEST(ChallengeLogin, RefusesSaltsThatCryptCannotUse)
{
    for (const char* salt : {"", "*", "*0", "!", "$9$unknown$", "$1", "$6$rounds=x$salt$", ":x"})
    {
        // Key must return false without touching its output: "unchanged" staying in place shows
        // that no partial key is written for a salt crypt cannot use.
        std::string key = "unchanged";
        EXPECT_FALSE(ChallengeLogin::Key("secret", salt, key)) << salt;
        EXPECT_EQ("unchanged", key) << salt;
    }
}

// The kept part runs through the last semicolon of the Set-Cookie value, followed by "login=", the
// raw login and ";". So "a=1; b=2; path=/" keeps "a=1; b=2;". With no semicolon nothing is kept,
// but the leading ";" remains, as in ";login=bob;".
TEST(ChallengeLogin, CookieKeepsTheSetCookieValueUpToItsLastSemicolon)
{
    const struct
    {
        const char* setCookie;
        const char* login;
        const char* cookie;
    } cases[] = {
        {"id=42; path=/", "bob", "id=42;login=bob;"},
        {"", "bob", ";login=bob;"},
        {"id=42", "bob", ";login=bob;"},
        {"a=1; b=2; path=/", "bob", "a=1; b=2;login=bob;"},
        {"id=42;", "Jos\xC3\xA9", "id=42;login=Jos\xC3\xA9;"},
        {"id=42; path=/", "a b", "id=42;login=a b;"},
    };
    for (const auto& c : cases)
    {
        wxString cookie;
        ASSERT_TRUE(ChallengeLogin::Cookie(U8(c.setCookie), U8(c.login), cookie)) << c.setCookie;
        EXPECT_EQ(U8(c.cookie), cookie) << c.setCookie;
    }
}

TEST(ChallengeLogin, CookieRefusesLineBreaksAndControlCharacters)
{
    const struct
    {
        const char* setCookie;
        const char* login;
    } cases[] = {
        {"id=42; path=/", "bob\r\nX-Injected: 1"},
        {"id=42; path=/", "bob\n"},
        {"id=\x01; path=/", "bob"},
        {"id=42\r; path=/", "bob"},
        {"id=42\x7f; path=/", "bob"},
    };
    for (const auto& c : cases)
    {
        // A refused cookie leaves the preset text in place, so a caller never gets a value holding
        // CR, LF, DEL or another control byte, whether it came from the login or from the
        // Set-Cookie value.
        wxString cookie = "unchanged";
        EXPECT_FALSE(ChallengeLogin::Cookie(U8(c.setCookie), U8(c.login), cookie)) << c.login;
        EXPECT_EQ("unchanged", cookie);
    }
}

// Several listings log in at once: the key and hash must not share state.
TEST(ChallengeLoginThread, ConcurrentKeysAndHashesStayCorrect)
{
    const std::vector<KnownAnswer> answers = KnownAnswers();
    ASSERT_FALSE(answers.empty());
    std::vector<std::thread> workers;
    // There is one failure counter per worker, so no two threads write the same element; the
    // counters are read only after every thread has joined.
    std::vector<int> failures(4, 0);
    for (size_t worker = 0; worker < failures.size(); ++worker)
    {
        // Captures the shared vectors by reference and the worker index by copy, since the loop
        // variable changes while the threads run.
        workers.emplace_back([&, worker] {
            for (int round = 0; round < 5; ++round)
            {
                for (const KnownAnswer& answer : answers)
                {
                    std::string key;
                    wxString hash;
                    // Here Hash gets the key this thread just computed, so a key spoiled by
                    // another thread would show up in the hash as well.
                    const bool ok = ChallengeLogin::Key(U8(answer.password.c_str()), U8(answer.salt.c_str()), key) &&
                                    ChallengeLogin::Hash(key, U8(answer.challenge.c_str()), hash);
                    // Mismatches are counted rather than asserted inside the thread; the
                    // expectations run on the main thread after the joins.
                    if (!ok || key != answer.key || hash.utf8_string() != answer.hash)
                        ++failures[worker];
                }
            }
        });
    }
    for (std::thread& worker : workers)
        worker.join();
    for (int failed : failures)
        EXPECT_EQ(0, failed);
}
