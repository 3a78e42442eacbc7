/*
 * Builds share-list bodies that a hostile host could send and pairs each with the ShareListCode
 * and share count a parser must end in. Repeated, ShareList and Shares compose the bodies, and
 * HostileShareLists returns the table of named cases. The table is built afresh on every call, so
 * bodies of about a megabyte are allocated each time.
 */
#pragma once

// Share lists a hostile host could send, with the result each must end in;
// the parser's tests read them directly and the listing's tests over HTTP.
#include "core/model/ShareListCode.h"
#include "core/model/ShareListParser.h"

#include <string>
#include <vector>

// Reserving first means the string is allocated only once; times 0 gives an empty string.
inline std::string Repeated(const std::string& piece, size_t times)
{
    std::string text;
    text.reserve(piece.size() * times);
    for (size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}

// Wraps the given text in the response and shares elements that a share list expects.
inline std::string ShareList(const std::string& inside)
{
    return "<?xml version=\"1.0\"?><response><shares>" + inside + "</shares></response>";
}

// Names the shares s0, s1 and so on, all enabled; Shares(2) gives s0 and s1.
inline std::string Shares(size_t count)
{
    std::string shares;
    for (size_t i = 0; i < count; ++i)
        shares += "<share name=\"s" + std::to_string(i) + "\" status=\"enabled\"/>";
    return shares;
}

struct HostileShareList
{
    const char* name;
    std::string body;
    // The code the parse must end with.
    ShareListCode code;
    // How many shares must come out; on a failed parse this is 0.
    size_t shares;
};

// The bound case expects exactly MaxShares shares with ShareListParsed, so the 500 extra shares
// are dropped rather than failing the list; the padding case holds 70000 sixteen-byte comments,
// 1,120,000 bytes.
inline std::vector<HostileShareList> HostileShareLists()
{
    return {
        {"deep nesting, never closed", Repeated("<a>", 300000), ShareListRequestFailed, 0},
        {"deep nesting, closed", Repeated("<a>", 5000) + Repeated("</a>", 5000), ShareListRequestFailed, 0},
        {"many short lines", ShareList("<share name=\"A\"/>" + Repeated("x\n", 500000)), ShareListParsed, 1},
        {"many short lines inside a share", ShareList("<share name=\"A\">" + Repeated("x\n", 500000) + "</share>"),
         ShareListParsed, 1},
        {"one huge attribute", ShareList("<share name=\"" + std::string(1000000, 'n') + "\"/>"),
         ShareListRequestFailed, 0},
        {"document type declaration", "<!DOCTYPE r [<!ENTITY a \"b\">]>" + ShareList("<share name=\"&a;\"/>"),
         ShareListRequestFailed, 0},
        {"a byte that is not UTF-8", ShareList("<share name=\"caf\xE9\"/>"), ShareListParsed, 1},
        {"more shares than the bound", ShareList(Shares(ShareListParser::MaxShares + 500)), ShareListParsed,
         ShareListParser::MaxShares},
        {"many empty elements", ShareList(Repeated("<x/>", 200000)), ShareListRequestFailed, 0},
        {"larger than the bound", ShareList(Repeated("<!-- padding -->", 70000)), ShareListRequestFailed, 0},
        {"not a document", "no tag at all", ShareListRequestFailed, 0},
    };
}
