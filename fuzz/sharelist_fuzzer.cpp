// The share-list read on arbitrary bytes, as a device (or anyone on the
// network) could send them: it must neither crash, nor hang, nor take time
// or memory beyond linear in the input, nor yield more shares than its bound.
#include "core/model/ShareListParser.h"

#include <wx/init.h>

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static wxInitializer toolkit;
    const std::string document(reinterpret_cast<const char*>(data), size);
    std::vector<ListedShare> shares;
    const bool read = ShareListParser::Read(document, shares);
    if ((!read && !shares.empty()) || shares.size() > ShareListParser::MaxShares)
        __builtin_trap();
    return 0;
}
