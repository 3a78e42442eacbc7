#include "ChallengeLogin.h"

#include <crypt.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/params.h>

#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/thread.h>
#include <wx/xml/xml.h>

#include <memory>
#include <mutex>

namespace
{
const wxXmlNode* FindSession(const wxXmlNode* root)
{
    for (const wxXmlNode* node = root->GetChildren(); node; node = node->GetChildren())
    {
        if (node->GetType() == wxXML_ELEMENT_NODE && node->GetName() == "session")
            return node;
    }
    return nullptr;
}

bool HasControlCharacter(const wxString& text)
{
    for (wxUniChar c : text)
    {
        if (c < 0x20 || c == 0x7f)
            return true;
    }
    return false;
}

// The first wxLogNull on a worker thread makes wx set up its bookkeeping of
// per-thread log state, behind a lock the library creates on first use.
// Doing that first use once, under std::call_once, orders it before every
// other listing thread's, in a way ThreadSanitizer can see inside the
// uninstrumented library as well.
void PrepareThreadLogging()
{
    static std::once_flag once;
    if (!wxThread::IsMain())
        std::call_once(once, [] { wxLogNull quiet; });
}

struct MacDeleter
{
    void operator()(EVP_MAC* mac) const { EVP_MAC_free(mac); }
    void operator()(EVP_MAC_CTX* context) const { EVP_MAC_CTX_free(context); }
};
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
    const wxScopedCharBuffer bytes = document.utf8_str();
    wxMemoryInputStream stream(bytes.data(), bytes.length());
    wxXmlDocument xml;
    PrepareThreadLogging();
    {
        // A malformed answer is an ordinary outcome here, not something to
        // tell the user about from a worker thread.
        wxLogNull quiet;
        if (!xml.Load(stream, "UTF-8"))
            return;
    }
    const wxXmlNode* session = FindSession(xml.GetRoot());
    if (!session)
        return;
    for (const wxXmlNode* child = session->GetChildren(); child; child = child->GetNext())
    {
        if (child->GetType() != wxXML_ELEMENT_NODE)
            continue;
        if (child->GetName() == "challenge")
            challenge = child->GetNodeContent();
        else if (child->GetName() == "salt")
            salt = child->GetNodeContent();
    }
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
    std::unique_ptr<EVP_MAC, MacDeleter> mac(EVP_MAC_fetch(nullptr, OSSL_MAC_NAME_HMAC, nullptr));
    if (!mac)
        return false;
    std::unique_ptr<EVP_MAC_CTX, MacDeleter> context(EVP_MAC_CTX_new(mac.get()));
    if (!context)
        return false;
    char digestName[] = "MD5";
    const OSSL_PARAM parameters[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digestName, 0),
                                     OSSL_PARAM_construct_end()};
    const std::string message = challenge.utf8_string();
    unsigned char digest[EVP_MAX_MD_SIZE];
    size_t digestLength = 0;
    if (!EVP_MAC_init(context.get(), reinterpret_cast<const unsigned char*>(key.data()), key.size(), parameters) ||
        !EVP_MAC_update(context.get(), reinterpret_cast<const unsigned char*>(message.data()), message.size()) ||
        !EVP_MAC_final(context.get(), digest, &digestLength, sizeof digest))
        return false;
    hash.clear();
    for (size_t i = 0; i < digestLength; ++i)
        hash += wxString::Format("%02x", digest[i]);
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
