#include "core/base/InFlight.h"

#include <mutex>
#include <set>

namespace
{
std::mutex mutex;
std::set<std::string> claimed;

void Release(std::string* key)
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        claimed.erase(*key);
    }
    delete key;
}
} // namespace

InFlight::Claim InFlight::Take(const std::string& key)
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (!claimed.insert(key).second)
            return nullptr;
    }
    // The claim holds its key, released with the last copy.
    return Claim(new std::string(key), [](void* held) { Release(static_cast<std::string*>(held)); });
}
