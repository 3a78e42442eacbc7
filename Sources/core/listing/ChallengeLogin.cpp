#include "core/listing/ChallengeLogin.h"

#include <crypt.h>
#include <glib.h>

#include "core/base/UntrustedXml.h"

#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace
{
// Finds "session" on the chain of first children below the root, the way
// the devices build their answer, and keeps the text of its "challenge" and
// "salt" children; nothing else of the answer is kept.
class ChallengeReader : public UntrustedXml::Reader
{
public:
    bool Open(const char* name, const char**, int depth) override
    {
        const bool onChain = IsFirstChildOnChain(depth);
        NoteChild(depth - 1);
        m_firstChildSeen.resize(depth + 1, false);
        m_firstChildSeen[depth] = false;
        m_chainDepth = onChain ? depth : m_chainDepth;
        if (m_sessionDepth == 0 && onChain && depth > 1 && std::strcmp(name, "session") == 0)
        {
            m_sessionDepth = depth;
            return false;
        }
        return m_sessionDepth != 0 && depth == m_sessionDepth + 1 && IsWanted(name);
    }

    void Close(const char* name, const std::string& text, int depth) override
    {
        // Whatever opens after the chain's last element has closed is off it.
        if (depth == m_chainDepth)
            m_chainDepth = -1;
        if (m_sessionDepth == 0 || depth != m_sessionDepth + 1)
            return;
        if (std::strcmp(name, "challenge") == 0)
            m_challenge = text;
        else if (std::strcmp(name, "salt") == 0)
            m_salt = text;
    }

    // Text before an element's first child element is a first child of its
    // own, which has no children: the chain ends there.
    void Text(int depth) override { NoteChild(depth); }

    std::optional<std::string> m_challenge;
    std::optional<std::string> m_salt;

private:
    static bool IsWanted(const char* name)
    {
        return std::strcmp(name, "challenge") == 0 || std::strcmp(name, "salt") == 0;
    }

    bool IsFirstChildOnChain(int depth) const
    {
        return depth == 1 || (m_chainDepth == depth - 1 && !m_firstChildSeen[depth - 1]);
    }

    void NoteChild(int parentDepth)
    {
        if (parentDepth >= 1 && static_cast<size_t>(parentDepth) < m_firstChildSeen.size())
            m_firstChildSeen[parentDepth] = true;
    }

    std::vector<bool> m_firstChildSeen;
    int m_chainDepth = 0;
    int m_sessionDepth = 0;
};

// Depth, element count, text of the challenge and salt, attribute values.
const UntrustedXml::Limits ChallengeLimits{ChallengeLogin::MaxAnswerBytes, 16, 256, 1024, 1024};

bool HasControlCharacter(const wxString& text)
{
    for (wxUniChar c : text)
    {
        if (c < 0x20 || c == 0x7f)
            return true;
    }
    return false;
}
} // namespace

wxString ChallengeLogin::EncodeLogin(const wxString& login)
{
    wxString encoded;
    for (unsigned char byte : login.utf8_string())
        encoded += wxString::Format("%%%x", byte);
    return encoded;
}

void ChallengeLogin::ReadChallenge(const wxString& document, wxString& challenge, wxString& salt)
{
    ChallengeReader reader;
    if (!UntrustedXml::Read(document.utf8_string(), ChallengeLimits, reader))
        return;
    if (reader.m_challenge)
        challenge = wxString::FromUTF8(reader.m_challenge->data(), reader.m_challenge->size());
    if (reader.m_salt)
        salt = wxString::FromUTF8(reader.m_salt->data(), reader.m_salt->size());
}

bool ChallengeLogin::Key(const wxString& password, const wxString& salt, std::string& key)
{
    // crypt_rn works in a buffer of its own, so listings may run at once.
    auto work = std::make_unique<crypt_data>();
    const char* result = crypt_rn(password.utf8_str(), salt.utf8_str(), work.get(), sizeof(crypt_data));
    // libxcrypt signals failure with null or, in other modes, with a token
    // starting with "*" that must never be taken for a key.
    if (!result || result[0] == '*')
        return false;
    key = result;
    return true;
}

bool ChallengeLogin::Hash(const std::string& key, const wxString& challenge, wxString& hash)
{
    const std::string message = challenge.utf8_string();
    gchar* digest = g_compute_hmac_for_data(G_CHECKSUM_MD5, reinterpret_cast<const guchar*>(key.data()), key.size(),
                                            reinterpret_cast<const guchar*>(message.data()), message.size());
    if (!digest)
        return false;
    hash = wxString::FromAscii(digest);
    g_free(digest);
    return true;
}

bool ChallengeLogin::Cookie(const wxString& setCookie, const wxString& login, wxString& cookie)
{
    const size_t lastSemicolon = setCookie.rfind(';');
    const wxString kept = lastSemicolon == wxString::npos ? wxString() : setCookie.substr(0, lastSemicolon);
    const wxString value = kept + ";login=" + login + ";";
    if (HasControlCharacter(value))
        return false;
    cookie = value;
    return true;
}
