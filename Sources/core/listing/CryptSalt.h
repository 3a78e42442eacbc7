#pragma once

#include <string>

// The device chooses the crypt(3) method and its cost through the salt it
// hands out with the challenge. A salt asking for a very high cost would
// keep a listing thread busy for hours, so only the methods and costs a
// device can sensibly use are accepted: traditional DES ("ab"), "$1$",
// "$5$" and "$6$" without "rounds=" or with at most MaxShaRounds, and
// "$2a$", "$2b$", "$2y$" with a cost of at most MaxBcryptCost. Each of these
// derives a key in well under a second.
class CryptSalt
{
public:
    static constexpr unsigned long MaxShaRounds = 100000;
    static constexpr int MaxBcryptCost = 11;

    static bool IsAcceptable(const std::string& salt);
};
