#pragma once

#include <cstddef>
#include <string>

// The one way a document from the network is read: expat's streaming
// interface, in time linear in the document, keeping nothing but what the
// reader asks for. A document type declaration is refused outright (so no
// entity can be declared, let alone expanded), and the document's size,
// element nesting, element count and the text kept per element are bounded;
// the length of an attribute value is bounded too; a document beyond any
// bound is refused like a malformed one.
class UntrustedXml
{
public:
    struct Limits
    {
        std::size_t bytes;
        int depth;
        std::size_t elements;
        // Character data kept for one element that asked for it.
        std::size_t text;
        std::size_t attribute;
    };

    // What a document means to its caller, told one element at a time.
    class Reader
    {
    public:
        virtual ~Reader() = default;
        // An element opens `depth` levels down (the root is 1). `attributes`
        // alternates names and values and ends with null. True to have the
        // element's own character data kept for Close.
        virtual bool Open(const char* name, const char** attributes, int depth) = 0;
        // `text`: the element's character data outside its child elements,
        // when Open asked for it; empty otherwise.
        virtual void Close(const char* name, const std::string& text, int depth) = 0;
        // Character data between elements that is not white space, `depth`
        // being the enclosing element's.
        virtual void Text(int depth) { (void)depth; }
    };

    // `document` must be valid UTF-8 (Utf8Text::Sanitize makes it so); any
    // encoding declaration is overridden. True when the whole document was
    // read within the limits; the reader may have been told about a part
    // of a document that then turned out malformed.
    static bool Read(const std::string& document, const Limits& limits, Reader& reader);
};
