/*
 * These tests run the share-list reader in the same two steps Parse mirrors. Read turns the UTF-8
 * document into ListedShare entries and reports whether it is well formed, then ToRecord makes a
 * VelShare record from each entry. The cases cover attribute reading and defaults, which elements
 * count as shares, letter case, non-ASCII text, and refusal of malformed, document-type, deeply
 * nested and oversized input. A refused document must yield no shares at all.
 */
#include "core/model/ShareListParser.h"

#include <gtest/gtest.h>

#include <chrono>

namespace
{
using Shares = std::vector<std::unique_ptr<VelShare>>;

// The document read as the listing job reads it, then turned into records
// as the dispatcher does.
Shares Parse(const wxString& text, bool expectWellFormed = true)
{
    std::vector<ListedShare> listed;
    // The well-formed result is checked on every call, and records are still built from whatever
    // Read left in listed.
    EXPECT_EQ(expectWellFormed, ShareListParser::Read(text.utf8_string(), listed)) << text;
    Shares shares;
    for (const ListedShare& share : listed)
        shares.push_back(ShareListParser::ToRecord(share));
    return shares;
}

wxString Document(const wxString& shares)
{
    // The wrapper places the shares in the first child of the root, which is the only level read.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<response>\n <shares>\n" + shares + " </shares>\n</response>\n";
}
} // namespace

TEST(ShareListParser, ReadsEveryAttributeOfAShareWithPathAndProtocols)
{
    const Shares shares = Parse(Document(
        "  <share name=\"Docs\" status=\"enabled\" external=\"no\">\n"
        "   <path>/mnt/docs</path>\n"
        "   <protocols http=\"yes\" proftpd=\"no\" netatalk=\"maybe\" samba=\"yes\"/>\n"
        "  </share>\n"));
    ASSERT_EQ(1u, shares.size());
    const VelShare& share = *shares[0];
    EXPECT_EQ("Docs", share.ShareName);
    EXPECT_EQ("enabled", share.Status);
    EXPECT_EQ("no", share.External);
    EXPECT_EQ("yes", share.Http);
    EXPECT_EQ("no", share.Proftpd);
    EXPECT_EQ("maybe", share.Netatalk);
    EXPECT_EQ("yes", share.Samba);
    // Protocol, AutoMount and MountState never come from the document; a new record has no chosen
    // protocol, no automount and is not mounted.
    EXPECT_EQ("", share.Protocol);
    EXPECT_FALSE(share.AutoMount);
    EXPECT_EQ(ShareNotMounted, share.MountState);
}

TEST(ShareListParser, ProtocolsAsOnlyChildAreRead)
{
    const Shares shares = Parse(Document("<share name=\"A\" status=\"enabled\" external=\"yes\">"
                                         "<protocols http=\"no\" proftpd=\"yes\" netatalk=\"no\" samba=\"no\"/></share>"));
    ASSERT_EQ(1u, shares.size());
    EXPECT_EQ("no", shares[0]->Http);
    EXPECT_EQ("yes", shares[0]->Proftpd);
}

TEST(ShareListParser, AbsentAttributesReadAsDefaultValue)
{
    // Missing attributes come back as the literal text default-value, while a present samba
    // attribute is read normally.
    const Shares shares = Parse(Document("<share><path/><protocols samba=\"yes\"/></share>"));
    ASSERT_EQ(1u, shares.size());
    const VelShare& share = *shares[0];
    EXPECT_EQ("default-value", share.ShareName);
    EXPECT_EQ("default-value", share.Status);
    EXPECT_EQ("default-value", share.External);
    EXPECT_EQ("default-value", share.Http);
    EXPECT_EQ("default-value", share.Proftpd);
    EXPECT_EQ("default-value", share.Netatalk);
    EXPECT_EQ("yes", share.Samba);
}

// Together with the two tests above, these cases show that protocols are read only as the first
// child or right after path. After any other element they are ignored, and the protocol fields
// stay empty.
TEST(ShareListParser, ShareWithoutProtocolsKeepsEmptyProtocolFields)
{
    const struct
    {
        const char* body;
    } cases[] = {
        {"<share name=\"A\" status=\"enabled\"/>"},
        {"<share name=\"A\" status=\"enabled\"><path/></share>"},
        {"<share name=\"A\" status=\"enabled\"><other/><protocols samba=\"yes\"/></share>"},
        {"<share name=\"A\" status=\"enabled\"><path/><other/><protocols samba=\"yes\"/></share>"},
    };
    for (const auto& c : cases)
    {
        const Shares shares = Parse(Document(c.body));
        ASSERT_EQ(1u, shares.size()) << c.body;
        EXPECT_EQ("A", shares[0]->ShareName);
        EXPECT_EQ("", shares[0]->Samba) << c.body;
        EXPECT_EQ("", shares[0]->Http) << c.body;
    }
}

TEST(ShareListParser, OnlyShareElementsOfTheFirstChildOfTheRootCount)
{
    // Here the root is not named response, so only position matters: the non-share element in the
    // first list is skipped and the second list is ignored.
    const Shares shares = Parse(
        "<any><list><share name=\"one\"/><volume name=\"skipped\"/><share name=\"two\"/></list>"
        "<list><share name=\"second list\"/></list></any>");
    ASSERT_EQ(2u, shares.size());
    EXPECT_EQ("one", shares[0]->ShareName);
    EXPECT_EQ("two", shares[1]->ShareName);
}

TEST(ShareListParser, NamesAreComparedWithLetterCase)
{
    // Share and Protocols in capitals are not recognised, so only B counts and its samba field
    // stays empty.
    const Shares shares = Parse(Document("<Share name=\"A\"/><share name=\"B\"><Protocols samba=\"yes\"/></share>"));
    ASSERT_EQ(1u, shares.size());
    EXPECT_EQ("B", shares[0]->ShareName);
    EXPECT_EQ("", shares[0]->Samba);
}

TEST(ShareListParser, StatusIsKeptAsTheDeviceSentIt)
{
    const Shares shares = Parse(Document("<share name=\"A\" status=\"disabled\"/><share name=\"B\" status=\"Enabled\"/>"));
    ASSERT_EQ(2u, shares.size());
    EXPECT_EQ("disabled", shares[0]->Status);
    EXPECT_EQ("Enabled", shares[1]->Status);
}

TEST(ShareListParser, WellFormedDocumentsWithoutSharesGiveNone)
{
    // All of these are well formed, since Parse expects that by default, and none yields a share.
    const char* documents[] = {
        "<response/>",
        "<response>text only</response>",
        "<response><shares/></response>",
        "<response><!-- none --><shares>\n</shares></response>",
    };
    for (const char* document : documents)
        EXPECT_TRUE(Parse(document).empty()) << document;
}

TEST(ShareListParser, CommentsAndTextBetweenElementsAreSkipped)
{
    const Shares shares = Parse("<r><!-- c --> text <l> <!-- c --> <share name=\"A\"> x <path/> y "
                                "<protocols http=\"yes\"/></share></l></r>");
    ASSERT_EQ(1u, shares.size());
    EXPECT_EQ("yes", shares[0]->Http);
}

TEST(ShareListParser, NonAsciiNamesSurvive)
{
    const wxString name = wxString::FromUTF8("Caf\xC3\xA9 \xE2\x80\x99 \xF0\x9F\x93\x81");
    const Shares shares = Parse(Document("<share name=\"" + name + "\" status=\"enabled\"/>"));
    ASSERT_EQ(1u, shares.size());
    EXPECT_EQ(name, shares[0]->ShareName);
}

TEST(ShareListParser, MalformedDocumentsAreRejected)
{
    // The cases are: empty input, plain text, an unclosed share, a missing root end tag,
    // mismatched tags, a repeated attribute and an undefined entity.
    const char* documents[] = {
        "",
        "not xml",
        "<response><shares><share name=\"A\"></shares></response>",
        "<response><shares><share name=\"A\"/></shares>",
        "<a></b>",
        "<a b=\"1\" b=\"2\"/>",
        "<a>&undefined;</a>",
    };
    for (const char* document : documents)
        EXPECT_TRUE(Parse(document, false).empty()) << document;
}

// No document type: no entity can be declared, so none can be expanded, and
// no external file can be read.
TEST(ShareListParser, DocumentTypeDeclarationsAreRefused)
{
    // Any document type declaration rejects the whole document, whether bare, with an internal
    // subset or with an external identifier, even when the shares inside are valid.
    const char* documents[] = {
        "<!DOCTYPE r><r><l><share name=\"A\"/></l></r>",
        "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
        "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">"
        "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\"><!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">"
        "<!ENTITY g \"&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;\"><!ENTITY h \"&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;\">]>"
        "<r><l><share name=\"&h;\"/></l></r>",
        "<!DOCTYPE r SYSTEM \"file:///etc/passwd\"><r><l><share name=\"A\"/></l></r>",
    };
    for (const char* document : documents)
        EXPECT_TRUE(Parse(document, false).empty()) << document;
}

TEST(ShareListParser, DeepNestingIsRefusedBeforeParsing)
{
    const int depth = 200000;
    wxString deep;
    for (int i = 0; i < depth; ++i)
        deep += "<a x=\"/>\">";
    EXPECT_TRUE(Parse(deep, false).empty());

    wxString allowed;
    // Just inside MaxDepth the document is accepted, but the share lies far below the first child
    // of the root, so none is found.
    for (int i = 0; i < ShareListParser::MaxDepth - 2; ++i)
        allowed += "<a>";
    allowed += "<share name=\"deep\"/>";
    for (int i = 0; i < ShareListParser::MaxDepth - 2; ++i)
        allowed += "</a>";
    EXPECT_TRUE(Parse(allowed).empty()); // well formed, but no share at the share level
}

TEST(ShareListParser, NestingInsideCommentsAndValuesIsNotCounted)
{
    wxString comment = "<r><!--";
    // A thousand tags inside a comment, escaped brackets in an attribute value and tags inside
    // CDATA all count neither as nesting nor as elements.
    for (int i = 0; i < 1000; ++i)
        comment += "<a>";
    comment += "--><l><share name=\"A\" x=\"&lt;b&gt;/&gt;\"/></l><![CDATA[<a><a><a>]]></r>";
    const Shares shares = Parse(comment);
    ASSERT_EQ(1u, shares.size());
    EXPECT_EQ("A", shares[0]->ShareName);
}

TEST(ShareListParser, OversizedDocumentsAreRefused)
{
    wxString big = "<r><l>";
    // Padding is appended until the length passes MaxBytes; all the text is ASCII, so the
    // character count equals the UTF-8 byte count.
    while (big.length() <= ShareListParser::MaxBytes)
        big += "<share name=\"padding padding padding padding\"/>";
    big += "</l></r>";
    EXPECT_TRUE(Parse(big, false).empty());
}
