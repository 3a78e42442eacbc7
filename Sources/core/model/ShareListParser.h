#pragma once

#include "core/model/ListedShare.h"
#include "core/model/VelShare.h"

#include <wx/string.h>

#include <memory>
#include <string>
#include <vector>

// Reads a device's share-list document: the children named "share" of the
// document element's first child element, each with the attributes "name",
// "status", "external" and, on an optional "path" child followed by a
// "protocols" child, "http", "proftpd", "netatalk" and "samba". An absent
// attribute reads as "default-value".
//
// The document comes from the network and is read by UntrustedXml: no
// document type declaration, bounded size, nesting and element count, time
// linear in the document. It is read on the listing thread; the
// user-interface thread only ever sees the shares it yields.
class ShareListParser
{
public:
    static constexpr size_t MaxBytes = 1024 * 1024;
    static constexpr int MaxDepth = 64;
    static constexpr size_t MaxElements = 32768;
    // A share's name and flags are short; a document with a longer
    // attribute value is refused.
    static constexpr size_t MaxAttributeBytes = 4096;
    // Shares beyond this many are left out (with one line on standard
    // output): every share costs the user-interface thread work and a menu
    // item.
    static constexpr size_t MaxShares = 1024;

    // Every "share" element, in document order, whatever its status, up to
    // MaxShares. `document` is the body as it came (not necessarily UTF-8):
    // bytes that are not UTF-8 are replaced, not a reason to refuse the
    // list. False for a document that is not well formed (or is refused);
    // `shares` is then left empty.
    static bool Read(const std::string& document, std::vector<ListedShare>& shares);

    static std::unique_ptr<VelShare> ToRecord(const ListedShare& listed);
};
