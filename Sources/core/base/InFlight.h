#pragma once

#include <memory>
#include <string>

// Work of which at most one may run at a time per key: a device's share
// listing, a share's mount. Safe from any thread.
class InFlight
{
public:
    // Held while the work runs; the key is free again once the last copy
    // is gone.
    using Claim = std::shared_ptr<void>;

    // A claim on `key`, or null when the key is claimed already.
    static Claim Take(const std::string& key);
};
