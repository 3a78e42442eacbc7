/*
 * Classifies crypt(3) salts with whole-string regular expressions, one per method, each bounding
 * the salt's length and cost. The Methods table is the only mapping between methods and the names
 * that pins are stored under. Because the enum's order ranks strength, comparing pins is a plain
 * less-than on Method values.
 */
#include "core/listing/CryptSalt.h"

#include <iterator>
#include <regex>

namespace
{
struct MethodName
{
    CryptSalt::Method method;
    const char* name;
    const char* prefix; // of its salts; DES salts have none
};

// Listed in enum order; MethodOf walks it from the end so that DES's empty prefix, which any salt
// starts with, is tried last.
const MethodName Methods[] = {
    {CryptSalt::Method::Des, "des", ""},
    {CryptSalt::Method::Md5, "md5", "$1$"},
    {CryptSalt::Method::Sha256, "sha256", "$5$"},
    {CryptSalt::Method::Sha512, "sha512", "$6$"},
    {CryptSalt::Method::Bcrypt, "bcrypt", "$2"},
};

// The characters crypt(3) salts are written in.
const char SaltCharacters[] = "[./0-9A-Za-z]";

bool Matches(const std::string& salt, const std::string& pattern, std::smatch& match)
{
    // regex_match needs the whole salt to match, so any trailing text fails. The pattern is
    // compiled again on each call.
    return std::regex_match(salt, match, std::regex(pattern));
}

bool IsModestShaSalt(const std::string& salt)
{
    std::smatch match;
    // The nine-digit cap keeps stoul in range. For example "$5$rounds=5000$abc$" gives 5000 and
    // passes, while "$6$rounds=1000000$x" matches the pattern but fails the bound.
    if (!Matches(salt, std::string("\\$[56]\\$(rounds=([0-9]{1,9})\\$)?") + SaltCharacters + "{0,16}\\$?", match))
        return false;
    return !match[2].matched || std::stoul(match[2].str()) <= CryptSalt::MaxShaRounds;
}

bool IsModestBcryptSalt(const std::string& salt)
{
    std::smatch match;
    // For example "$2b$10$" followed by 22 salt characters is accepted, while a cost of "12" is
    // over MaxBcryptCost.
    if (!Matches(salt, std::string("\\$2[aby]\\$([0-9]{2})\\$") + SaltCharacters + "{22}", match))
        return false;
    return std::stoi(match[1].str()) <= CryptSalt::MaxBcryptCost;
}
} // namespace

bool CryptSalt::IsAcceptable(const std::string& salt)
{
    std::smatch match;
    // Exactly two salt characters is DES; MD5 takes up to eight salt characters after "$1$" and
    // has no cost to bound.
    return Matches(salt, std::string(SaltCharacters) + "{2}", match) ||
           Matches(salt, std::string("\\$1\\$") + SaltCharacters + "{0,8}\\$?", match) || IsModestShaSalt(salt) ||
           IsModestBcryptSalt(salt);
}

// An acceptable salt that begins with "$" names its method's prefix; any
// other acceptable salt is two characters, for DES.
std::optional<CryptSalt::Method> CryptSalt::MethodOf(const std::string& salt)
{
    if (!IsAcceptable(salt))
        return std::nullopt;
    for (auto entry = std::rbegin(Methods); entry != std::rend(Methods); ++entry)
    {
        // rfind from position 0 is a prefix test; "$2" covers "$2a$", "$2b$" and "$2y$" alike.
        if (salt.rfind(entry->prefix, 0) == 0)
            return entry->method;
    }
    return std::nullopt;
}

std::string CryptSalt::Name(Method method)
{
    for (const MethodName& entry : Methods)
    {
        if (entry.method == method)
            return entry.name;
    }
    return std::string();
}

std::optional<CryptSalt::Method> CryptSalt::FromName(const std::string& name)
{
    for (const MethodName& entry : Methods)
    {
        if (name == entry.name)
            return entry.method;
    }
    return std::nullopt;
}

bool CryptSalt::IsWeakerThanPin(const std::string& salt, const std::string& pinned)
{
    const std::optional<Method> pin = FromName(pinned);
    const std::optional<Method> asked = MethodOf(salt);
    // With a pin, an unacceptable salt counts as weaker. For example pin "sha512" with salt "ab"
    // gives Des < Sha512, so true; with no pin, nothing is weaker.
    return pin && (!asked || *asked < *pin);
}

std::string CryptSalt::RaisedPin(const std::string& pinned, const std::string& used)
{
    const std::optional<Method> pin = FromName(pinned);
    const std::optional<Method> method = FromName(used);
    // An unknown `used` name, or a method no stronger than the pin, keeps the old pin. For example
    // pinned "md5" and used "sha256" gives "sha256"; pinned "" and used "des" gives "des".
    if (!method || (pin && *method <= *pin))
        return pinned;
    return used;
}
