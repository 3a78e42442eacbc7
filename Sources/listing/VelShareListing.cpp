/*
 * Shared part of the share-listing variants: a factory choosing the subclass, an HTTP client for
 * one host, the account, and a challenge login in three ordered steps. RequestChallenge fills
 * m_challenge and m_salt; RequestSid hashes the challenge with a key crypt derives from password
 * and salt, and keeps the Set-Cookie header; SetSidCookie gives the client the cookie built from
 * it. Each step returns false on failure and relies on what the one before left.
 */
#include "VelShareListing.h"

#include "ChallengeLogin.h"
#include "VelShareListingLinux1.h"
#include "VelShareListingLinux2.h"
#include "VelShareListingWindows1.h"

#include "discovery/DeviceModels.h"

std::unique_ptr<VelShareListing> VelShareListing::Create(int variant, const wxString& host)
{
    switch (variant)
    {
    case ListingChallengeLogin: return std::make_unique<VelShareListingLinux1>(host);
    case ListingBasicLogin: return std::make_unique<VelShareListingLinux2>(host);
    case ListingShareFolder: return std::make_unique<VelShareListingWindows1>(host);
    default: return nullptr;
    }
}

bool VelShareListing::IsVariant(int variant)
{
    return variant == ListingChallengeLogin || variant == ListingBasicLogin || variant == ListingShareFolder;
}

VelShareListing::VelShareListing(const wxString& host) : m_http(host)
{
}

VelShareListing::~VelShareListing() = default;

void VelShareListing::SetCredentials(const wxString& login, const wxString& password)
{
    m_login = login;
    m_password = password;
}

wxString VelShareListing::ReadBody(const std::string& body)
{
    const wxString text = wxString::FromUTF8(body.data(), body.size());
    const size_t firstTag = text.find('<');
    // Bytes before the first '<' are dropped, so a newline ahead of "<session>" is cut off; a body
    // with no tag becomes "<", which fails to load rather than reading as an empty document.
    return firstTag == wxString::npos ? wxString("<") : text.substr(firstTag);
}

bool VelShareListing::IsGuest() const
{
    return m_login.empty() || m_login == "Guest";
}

bool VelShareListing::Get(const wxString& path, HttpClient::Response& response)
{
    return m_http.Get(path, response);
}

VelShareListing::Result VelShareListing::FetchList(const wxString& path)
{
    HttpClient::Response response;
    if (!Get(path, response))
        return {ShareListRequestFailed, wxString()};
    return {ShareListParsed, ReadBody(response.body)};
}

bool VelShareListing::RequestChallenge(const wxString& pathFormat)
{
    HttpClient::Response response;
    // The format's one %s gets the percent-encoded login, e.g. "ab" as "%61%62".
    if (!Get(wxString::Format(pathFormat, ChallengeLogin::EncodeLogin(m_login)), response))
        return false;
    ChallengeLogin::ReadChallenge(ReadBody(response.body), m_challenge, m_salt);
    return !m_challenge.empty() && !m_salt.empty();
}

bool VelShareListing::RequestSid(const wxString& pathFormat)
{
    std::string key;
    wxString hash;
    // A salt that crypt rejects ends the login before any request is sent.
    if (!ChallengeLogin::Key(m_password, m_salt, key) || !ChallengeLogin::Hash(key, m_challenge, hash))
        return false;
    HttpClient::Response response;
    // The format takes the hex HMAC-MD5 hash first, then the challenge.
    if (!Get(wxString::Format(pathFormat, hash, m_challenge), response))
        return false;
    m_sidSetCookie = wxString::FromUTF8(response.setCookie.data(), response.setCookie.size());
    return true;
}

bool VelShareListing::SetSidCookie()
{
    wxString cookie;
    if (!ChallengeLogin::Cookie(m_sidSetCookie, m_login, cookie))
        return false;
    m_http.SetCookie(cookie);
    return true;
}
