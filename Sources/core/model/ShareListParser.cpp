/*
 * Turns a device's share-list body into ListedShare values by streaming it through UntrustedXml
 * with a reader that tracks depth and position; ToRecord then maps each value to a VelShare. Read
 * clears the output, refuses an oversized body and sanitises the rest to UTF-8. The reader appends
 * to `shares` directly as elements open, and Read keeps them only when the whole document is read.
 */
#include "core/model/ShareListParser.h"

#include "core/base/Diagnostics.h"
#include "core/base/UntrustedXml.h"
#include "core/base/Utf8Text.h"

#include <cstring>
#include <string>

namespace
{
const char* const DefaultValue = "default-value";

constexpr int ListDepth = 2;
constexpr int ShareDepth = 3;
constexpr int ShareChildDepth = 4;

wxString Attribute(const char** attributes, const char* name)
{
    // `attributes` alternates names and values and ends with a null name. The first match wins,
    // and an absent attribute yields DefaultValue.
    for (const char** pair = attributes; pair[0]; pair += 2)
    {
        if (std::strcmp(pair[0], name) == 0)
            return wxString::FromUTF8(pair[1]);
    }
    return DefaultValue;
}

// Follows the document's shape element by element: the list is the root's
// first child element; a share's protocols are its first child element, or
// its second after a "path".
class ShareListReader : public UntrustedXml::Reader
{
public:
    explicit ShareListReader(std::vector<ListedShare>& shares) : m_shares(shares) {}

    bool Open(const char* name, const char** attributes, int depth) override
    {
        // Depth 2 is a child of the document element. Only the first such child counts as the
        // list, so a second one is ignored even after the first has closed.
        if (depth == ListDepth)
            m_inList = m_listElements++ == 0;
        else if (depth == ShareDepth)
            OpenShare(name, attributes);
        else if (depth == ShareChildDepth && m_inShare)
            OpenShareChild(name, attributes);
        return false;
    }

    void Close(const char*, const std::string&, int depth) override
    {
        if (depth == ListDepth)
            m_inList = false;
        else if (depth == ShareDepth)
            m_inShare = false;
    }

    size_t LeftOut() const { return m_leftOut; }

private:
    void OpenShare(const char* name, const char** attributes)
    {
        // Cleared first so that the children of a skipped or refused element are not taken as
        // children of the previous share.
        m_inShare = false;
        if (!m_inList || std::strcmp(name, "share") != 0)
            return;
        // Shares past MaxShares are only counted, for the one diagnostic line that Read prints.
        if (m_shares.size() >= ShareListParser::MaxShares)
        {
            ++m_leftOut;
            return;
        }
        m_inShare = true;
        m_shareChildren = 0;
        ListedShare share;
        share.ShareName = Attribute(attributes, "name");
        share.Status = Attribute(attributes, "status");
        share.External = Attribute(attributes, "external");
        m_shares.push_back(share);
    }

    void OpenShareChild(const char* name, const char** attributes)
    {
        // Counts every child of the share, whatever its name, so the position follows document
        // order. Example: <path/> then <protocols/> gives positions 0 and 1 with m_afterPath set,
        // so the protocols are read; a <protocols/> at position 2 is ignored.
        const int position = m_shareChildren++;
        if (position == 0 && std::strcmp(name, "path") == 0)
            m_afterPath = true;
        else if (position == 0)
            m_afterPath = false;
        const bool isProtocolsPlace = position == 0 || (position == 1 && m_afterPath);
        if (!isProtocolsPlace || std::strcmp(name, "protocols") != 0)
            return;
        ListedShare& share = m_shares.back();
        share.Http = Attribute(attributes, "http");
        share.Proftpd = Attribute(attributes, "proftpd");
        share.Netatalk = Attribute(attributes, "netatalk");
        share.Samba = Attribute(attributes, "samba");
    }

    std::vector<ListedShare>& m_shares;
    int m_listElements = 0;
    bool m_inList = false;
    bool m_inShare = false;
    int m_shareChildren = 0;
    bool m_afterPath = false;
    size_t m_leftOut = 0;
};
} // namespace

bool ShareListParser::Read(const std::string& document, std::vector<ListedShare>& shares)
{
    shares.clear();
    if (document.size() > MaxBytes)
        return false;
    const UntrustedXml::Limits limits{MaxBytes * 3, MaxDepth, MaxElements, 0, MaxAttributeBytes};
    ShareListReader reader(shares);
    // Sanitising may triple the size of a hostile body (one replacement per
    // byte); the size that counts is what the device sent.
    if (!UntrustedXml::Read(Utf8Text::Sanitize(document.data(), document.size()), limits, reader))
    {
        // The reader may already have appended shares before the failure, so the output is emptied
        // again.
        shares.clear();
        return false;
    }
    if (reader.LeftOut() > 0)
        Diagnostics::Print("shares left out", "Share list: " + std::to_string(reader.LeftOut()) +
                                                  " shares beyond the first " + std::to_string(MaxShares) + " left out");
    return true;
}

std::unique_ptr<VelShare> ShareListParser::ToRecord(const ListedShare& listed)
{
    auto share = std::make_unique<VelShare>();
    share->ShareName = listed.ShareName;
    share->Status = listed.Status;
    share->External = listed.External;
    share->Http = listed.Http;
    share->Proftpd = listed.Proftpd;
    share->Netatalk = listed.Netatalk;
    share->Samba = listed.Samba;
    return share;
}
