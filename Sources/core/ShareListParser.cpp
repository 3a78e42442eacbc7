#include "ShareListParser.h"

#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>

namespace
{
const char* const DefaultValue = "default-value";

const wxXmlNode* FirstElement(const wxXmlNode* node)
{
    while (node && node->GetType() != wxXML_ELEMENT_NODE)
        node = node->GetNext();
    return node;
}

const wxXmlNode* NextElement(const wxXmlNode& node)
{
    return FirstElement(node.GetNext());
}

bool StartsWith(const std::string& text, size_t at, const char* prefix)
{
    return text.compare(at, std::char_traits<char>::length(prefix), prefix) == 0;
}

// Where `end` ends after `from`, or npos.
size_t After(const std::string& text, size_t from, const char* end)
{
    const size_t found = text.find(end, from);
    return found == std::string::npos ? found : found + std::char_traits<char>::length(end);
}

// The end of the tag that opens at `from`: its ">", looked for outside quoted
// attribute values (which may hold ">"); npos when it never ends.
size_t TagEnd(const std::string& text, size_t from)
{
    char quote = 0;
    for (size_t at = from; at < text.size(); ++at)
    {
        const char c = text[at];
        if (quote)
            quote = c == quote ? 0 : quote;
        else if (c == '"' || c == '\'')
            quote = c;
        else if (c == '>')
            return at;
    }
    return std::string::npos;
}

// The deepest element nesting of a document, counted the way an XML parser
// would for any well-formed one: comments, processing instructions and CDATA
// sections hold no elements, and attribute values may hold ">" and "/".
// A document this scan misreads is malformed and refused by the parser.
int NestingDepth(const std::string& text)
{
    int depth = 0;
    int deepest = 0;
    size_t at = 0;
    while ((at = text.find('<', at)) != std::string::npos)
    {
        if (StartsWith(text, at, "<!--"))
            at = After(text, at + 4, "-->");
        else if (StartsWith(text, at, "<![CDATA["))
            at = After(text, at + 9, "]]>");
        else if (StartsWith(text, at, "<?"))
            at = After(text, at + 2, "?>");
        else
        {
            const size_t end = TagEnd(text, at + 1);
            if (end == std::string::npos)
                break;
            if (text[at + 1] == '/')
                --depth;
            else if (text[end - 1] != '/')
                deepest = std::max(deepest, ++depth);
            at = end + 1;
        }
        if (at == std::string::npos)
            break;
    }
    return deepest;
}
} // namespace

bool ShareListParser::IsAcceptable(const std::string& document)
{
    return document.size() <= MaxBytes && document.find("<!DOCTYPE") == std::string::npos &&
           NestingDepth(document) <= MaxDepth;
}

bool ShareListParser::Parse(const wxString& text, std::vector<std::unique_ptr<VelShare>>& shares)
{
    shares.clear();
    const std::string bytes = text.utf8_string();
    if (!IsAcceptable(bytes))
        return false;
    wxMemoryInputStream stream(bytes.data(), bytes.size());
    wxXmlDocument document;
    {
        // A malformed document is an expected outcome, not a message for
        // the user.
        wxLogNull quiet;
        if (!document.Load(stream, "UTF-8", wxXMLDOC_NONE))
            return false;
    }
    const wxXmlNode* list = document.GetRoot() ? FirstElement(document.GetRoot()->GetChildren()) : nullptr;
    for (const wxXmlNode* element = list ? FirstElement(list->GetChildren()) : nullptr; element;
         element = NextElement(*element))
    {
        if (element->GetName() == "share")
            shares.push_back(ReadShare(*element));
    }
    return true;
}

std::unique_ptr<VelShare> ShareListParser::ReadShare(const wxXmlNode& element)
{
    auto share = std::make_unique<VelShare>();
    share->ShareName = element.GetAttribute("name", DefaultValue);
    share->Status = element.GetAttribute("status", DefaultValue);
    share->External = element.GetAttribute("external", DefaultValue);
    const wxXmlNode* protocols = FirstElement(element.GetChildren());
    if (protocols && protocols->GetName() == "path")
        protocols = NextElement(*protocols);
    if (protocols && protocols->GetName() == "protocols")
    {
        share->Http = protocols->GetAttribute("http", DefaultValue);
        share->Proftpd = protocols->GetAttribute("proftpd", DefaultValue);
        share->Netatalk = protocols->GetAttribute("netatalk", DefaultValue);
        share->Samba = protocols->GetAttribute("samba", DefaultValue);
    }
    return share;
}
