#include "core/base/InFlight.h"

#include <mutex>
#include <set>

namespace
{
struct Claims
{
    std::mutex mutex;
    std::set<std::string> keys;
};

// Never destroyed: a worker still running at exit releases its claim into
// it after the program's statics are gone.
Claims& Claimed()
{
    static Claims* const claims = new Claims;
    return *claims;
}

void Release(std::string* key)
{
    {
        Claims& claimed = Claimed();
        std::lock_guard<std::mutex> lock(claimed.mutex);
        claimed.keys.erase(*key);
    }
    delete key;
}
} // namespace

InFlight::Claim InFlight::Take(const std::string& key)
{
    {
        Claims& claimed = Claimed();
        std::lock_guard<std::mutex> lock(claimed.mutex);
        if (!claimed.keys.insert(key).second)
            return nullptr;
    }
    // The claim holds its key, released with the last copy.
    return Claim(new std::string(key), [](void* held) { Release(static_cast<std::string*>(held)); });
}
