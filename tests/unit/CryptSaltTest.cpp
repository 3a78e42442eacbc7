#include "core/listing/ChallengeLogin.h"
#include "core/listing/CryptSalt.h"

#include <gtest/gtest.h>

// The salts a device can sensibly hand out are accepted, and each derives a
// key: the test program runs this under a ctest time limit that one costly
// derivation would exceed. Everything else is refused before crypt runs.
TEST(CryptSalt, ModestSaltsAreAcceptedAndDeriveAKey)
{
    const char* salts[] = {
        "ab",
        "./",
        "$1$kelvo123$",
        "$1$xY7.q/Zw$",
        "$1$$",
        "$5$kelvosalt$",
        "$6$kelvosalt$",
        "$6$SaltOf16Chars.ab$",
        "$5$rounds=5000$kelvosalt$",
        "$6$rounds=100000$kelvosalt$",
        "$2b$10$abcdefghijklmnopqrstuu",
        "$2a$05$abcdefghijklmnopqrstuu",
        "$2y$11$abcdefghijklmnopqrstuu",
    };
    for (const char* salt : salts)
    {
        EXPECT_TRUE(CryptSalt::IsAcceptable(salt)) << salt;
        std::string key;
        EXPECT_TRUE(ChallengeLogin::Key("secret", salt, key)) << salt;
    }
}

TEST(CryptSalt, CostlyOrUnknownSaltsAreRefused)
{
    const char* salts[] = {
        "$6$rounds=500000000$kelvosalt$",
        "$5$rounds=100001$kelvosalt$",
        "$6$rounds=9999999999$kelvosalt$",
        "$2b$12$abcdefghijklmnopqrstuu",
        "$2b$31$abcdefghijklmnopqrstuu",
        "$2b$10$short",
        "$y$j9T$kelvosalt$",
        "$7$CU..../....kelvosalt$",
        "$gy$j9T$kelvosalt$",
        "_J9..kelv",
        "$1$toolongsalt$",
        "$6$kelvo salt$",
        "$6$kelvosalt$\n",
        "a",
        "",
        "*0",
        "$9$unknown$",
    };
    for (const char* salt : salts)
        EXPECT_FALSE(CryptSalt::IsAcceptable(salt)) << salt;
}
