#pragma once

#include "VelShare.h"

#include <wx/string.h>

#include <memory>
#include <string>
#include <vector>

class wxXmlNode;

// Reads a device's share-list document: the children named "share" of the
// document element's first child element, each with the attributes "name",
// "status", "external" and, on an optional "path" child followed by a
// "protocols" child, "http", "proftpd", "netatalk" and "samba". An absent
// attribute reads as "default-value".
//
// The document comes from the network. A share list never needs a document
// type declaration, deep nesting or much size, so documents with any of
// these are refused before the XML parser builds anything: no entity can be
// declared (and expanded), and no tree is deep enough to exhaust the stack.
class ShareListParser
{
public:
    static constexpr size_t MaxBytes = 1024 * 1024;
    static constexpr int MaxDepth = 64;

    // Every "share" element, in document order, whatever its status. False
    // for a document that is not well formed (or is refused); `shares` is
    // then left empty.
    static bool Parse(const wxString& text, std::vector<std::unique_ptr<VelShare>>& shares);

private:
    static bool IsAcceptable(const std::string& document);
    static std::unique_ptr<VelShare> ReadShare(const wxXmlNode& element);
};
