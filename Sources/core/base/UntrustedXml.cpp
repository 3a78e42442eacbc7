/*
 * Reads a size-limited XML document with expat in one call, passing elements to a caller's Reader.
 * Read refuses an oversized document before creating a parser, makes a Pass the parser's user
 * data, and parses the whole text with the final flag set. Pass keeps a stack of open elements
 * that mirrors the nesting. Start enforces the count, depth and attribute bounds and asks the
 * reader whether to keep text. Characters appends kept text within its bound, and End hands that
 * text to the reader and pops the element. Any breach stops the parser and marks the pass refused.
 */
#include "core/base/UntrustedXml.h"

#include <expat.h>

#include <cstring>
#include <memory>
#include <vector>

namespace
{
struct ParserDeleter
{
    // Lets unique_ptr free the parser on every return from Read.
    void operator()(XML_ParserStruct* parser) const { XML_ParserFree(parser); }
};

// One pass over one document: the open elements' kept text, and the counts
// the limits bound.
class Pass
{
public:
    Pass(XML_Parser parser, const UntrustedXml::Limits& limits, UntrustedXml::Reader& reader)
        : m_parser(parser), m_limits(limits), m_reader(reader)
    {
    }

    static void XMLCALL OnStart(void* self, const XML_Char* name, const XML_Char** attributes)
    {
        // `self` is the Pass that Read installed with XML_SetUserData.
        static_cast<Pass*>(self)->Start(name, attributes);
    }
    static void XMLCALL OnEnd(void* self, const XML_Char* name) { static_cast<Pass*>(self)->End(name); }
    static void XMLCALL OnText(void* self, const XML_Char* text, int length)
    {
        static_cast<Pass*>(self)->Characters(text, static_cast<std::size_t>(length));
    }
    static void XMLCALL OnDoctype(void* self, const XML_Char*, const XML_Char*, const XML_Char*, int)
    {
        // Any document type declaration is refused, whether or not it has an internal subset.
        static_cast<Pass*>(self)->Refuse();
    }

    bool Refused() const { return m_refused; }

private:
    struct OpenElement
    {
        bool keepsText;
        std::string text;
    };

    // After a refusal expat may still deliver what it holds; none of it counts.
    void Start(const char* name, const char** attributes)
    {
        if (m_refused)
            return;
        // The count is raised before it is compared: with elements = 2, the third start is
        // refused. With depth = 1 the root opens (stack size 0), and a child (stack size 1) is
        // refused.
        if (++m_elements > m_limits.elements || static_cast<int>(m_open.size()) >= m_limits.depth ||
            HasLongAttribute(attributes))
            return Refuse();
        const int depth = static_cast<int>(m_open.size()) + 1;
        // The reader's answer from Open decides whether this element's character data is
        // collected.
        m_open.push_back({m_reader.Open(name, attributes, depth), std::string()});
    }

    void End(const char* name)
    {
        // Character data or ends outside any open element are ignored.
        if (m_refused || m_open.empty())
            return;
        const int depth = static_cast<int>(m_open.size());
        // The depth given is the element's own level, the same one that Open received.
        m_reader.Close(name, m_open.back().text, depth);
        m_open.pop_back();
    }

    void Characters(const char* text, std::size_t length)
    {
        if (m_refused || m_open.empty())
            return;
        OpenElement& element = m_open.back();
        if (element.keepsText)
        {
            // Written as a subtraction so that size plus length cannot overflow. Kept text never
            // exceeds the limit, so it does not underflow either: with a limit of 10 and 7 kept, 4
            // more bytes exceed the 3 left and the pass is refused.
            if (length > m_limits.text - element.text.size())
                return Refuse();
            element.text.append(text, length);
        }
        else if (!IsWhiteSpace(text, length))
        {
            m_reader.Text(static_cast<int>(m_open.size()));
        }
    }

    bool HasLongAttribute(const char** attributes) const
    {
        // expat's array alternates names and values and ends with a null name; only the values'
        // lengths are bounded.
        for (const char** pair = attributes; pair[0]; pair += 2)
        {
            if (std::strlen(pair[1]) > m_limits.attribute)
                return true;
        }
        return false;
    }

    static bool IsWhiteSpace(const char* text, std::size_t length)
    {
        for (std::size_t i = 0; i < length; ++i)
        {
            if (text[i] != ' ' && text[i] != '\t' && text[i] != '\r' && text[i] != '\n')
                return false;
        }
        return true;
    }

    void Refuse()
    {
        // The parser is stopped only on the first refusal; later refusals only set the flag again.
        if (!m_refused)
            XML_StopParser(m_parser, XML_FALSE);
        m_refused = true;
    }

    XML_Parser m_parser;
    const UntrustedXml::Limits& m_limits;
    UntrustedXml::Reader& m_reader;
    std::vector<OpenElement> m_open;
    std::size_t m_elements = 0;
    bool m_refused = false;
};
} // namespace

bool UntrustedXml::Read(const std::string& document, const Limits& limits, Reader& reader)
{
    if (document.size() > limits.bytes)
        return false;
    // Naming UTF-8 here overrides any encoding declaration in the document.
    std::unique_ptr<XML_ParserStruct, ParserDeleter> parser(XML_ParserCreate("UTF-8"));
    if (!parser)
        return false;
    Pass pass(parser.get(), limits, reader);
    XML_SetUserData(parser.get(), &pass);
    XML_SetElementHandler(parser.get(), &Pass::OnStart, &Pass::OnEnd);
    XML_SetCharacterDataHandler(parser.get(), &Pass::OnText);
    XML_SetStartDoctypeDeclHandler(parser.get(), &Pass::OnDoctype);
    const XML_Status status =
        XML_Parse(parser.get(), document.data(), static_cast<int>(document.size()), XML_TRUE);
    // The refusal flag is checked as well as the status, so a breach fails the read even if expat
    // reports success.
    return status == XML_STATUS_OK && !pass.Refused();
}
