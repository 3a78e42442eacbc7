// The share-list parse on arbitrary bytes, as a device (or anyone on the
// network) could send them: it must neither crash, nor hang, nor let a small
// document grow into a large tree.
#include "core/ShareListParser.h"

#include <wx/init.h>
#include <wx/string.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static wxInitializer toolkit;
    const char* bytes = reinterpret_cast<const char*>(data);
    wxString text = wxString::FromUTF8(bytes, size);
    // Bytes that are not UTF-8 still reach the parser, one character each.
    if (text.empty() && size > 0)
        text = wxString(bytes, wxConvISO8859_1, size);
    std::vector<std::unique_ptr<VelShare>> shares;
    if (!ShareListParser::Parse(text, shares) && !shares.empty())
        __builtin_trap();
    return 0;
}
