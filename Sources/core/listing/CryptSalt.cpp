#include "core/listing/CryptSalt.h"

#include <regex>

namespace
{
// The characters crypt(3) salts are written in.
const char SaltCharacters[] = "[./0-9A-Za-z]";

bool Matches(const std::string& salt, const std::string& pattern, std::smatch& match)
{
    return std::regex_match(salt, match, std::regex(pattern));
}

bool IsModestShaSalt(const std::string& salt)
{
    std::smatch match;
    if (!Matches(salt, std::string("\\$[56]\\$(rounds=([0-9]{1,9})\\$)?") + SaltCharacters + "{0,16}\\$?", match))
        return false;
    return !match[2].matched || std::stoul(match[2].str()) <= CryptSalt::MaxShaRounds;
}

bool IsModestBcryptSalt(const std::string& salt)
{
    std::smatch match;
    if (!Matches(salt, std::string("\\$2[aby]\\$([0-9]{2})\\$") + SaltCharacters + "{22}", match))
        return false;
    return std::stoi(match[1].str()) <= CryptSalt::MaxBcryptCost;
}
} // namespace

bool CryptSalt::IsAcceptable(const std::string& salt)
{
    std::smatch match;
    return Matches(salt, std::string(SaltCharacters) + "{2}", match) ||
           Matches(salt, std::string("\\$1\\$") + SaltCharacters + "{0,8}\\$?", match) || IsModestShaSalt(salt) ||
           IsModestBcryptSalt(salt);
}
