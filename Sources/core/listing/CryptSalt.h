#pragma once

#include <optional>
#include <string>

// The device chooses the crypt(3) method and its cost through the salt it
// hands out with the challenge. A salt asking for a very high cost would
// keep a listing thread busy for hours, so only the methods and costs a
// device can sensibly use are accepted: traditional DES ("ab"), "$1$",
// "$5$" and "$6$" without "rounds=" or with at most MaxShaRounds, and
// "$2a$", "$2b$", "$2y$" with a cost of at most MaxBcryptCost. Each of these
// derives a key in well under a second.
//
// A device that lowers the method from one login to the next makes the
// answer cheaper to crack offline (a two-character DES salt is), which is
// what a host standing in for the device would do: the method of the first
// login that got the list is kept for the device (its pin, by name), and a
// challenge asking for a weaker one is refused unanswered.
class CryptSalt
{
public:
    static constexpr unsigned long MaxShaRounds = 100000;
    static constexpr int MaxBcryptCost = 11;

    // The methods, weakest first: the one place that orders them.
    enum class Method
    {
        Des,
        Md5,
        Sha256,
        Sha512,
        Bcrypt,
    };

    static bool IsAcceptable(const std::string& salt);

    // The method an acceptable salt asks for; nothing for any other salt.
    static std::optional<Method> MethodOf(const std::string& salt);
    // The name a pin is kept under ("des", "md5", "sha256", "sha512",
    // "bcrypt"), and the method of a name (nothing for any other text).
    static std::string Name(Method method);
    static std::optional<Method> FromName(const std::string& name);

    // Whether a challenge with `salt` asks for a weaker method than the
    // `pinned` one's (a name; empty or unknown: no pin, nothing is weaker).
    static bool IsWeakerThanPin(const std::string& salt, const std::string& pinned);
    // The pin to keep after a login with the method named `used` got the
    // list: `used` when it is stronger than `pinned` or nothing is pinned,
    // `pinned` otherwise.
    static std::string RaisedPin(const std::string& pinned, const std::string& used);
};
