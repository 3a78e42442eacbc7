/*
 * Holds the device conversation that every listing variant shares. Create picks the subclass for a
 * variant, and the base keeps the HTTP client, the credentials and the state of a challenge login.
 * A challenge login runs RequestChallenge, MeetsCryptPin, RequestSid and SetSidCookie in that
 * order. Each step uses the m_challenge, m_salt or Set-Cookie value the step before stored, and
 * the resulting cookie goes out with the FetchList request. NoteLoginMethod records the salt's
 * method once the list has come back.
 */
#include "core/listing/VelShareListing.h"

#include "core/listing/ChallengeLogin.h"
#include "core/listing/CryptSalt.h"
#include "core/listing/VelShareListingLinux1.h"
#include "core/listing/VelShareListingLinux2.h"
#include "core/listing/VelShareListingWindows1.h"

#include "core/base/Diagnostics.h"
#include "core/model/DeviceModels.h"
#include "core/base/Utf8Text.h"

std::unique_ptr<VelShareListing> VelShareListing::Create(int variant, const wxString& host)
{
    switch (variant)
    {
    case ListingChallengeLogin: return std::make_unique<VelShareListingLinux1>(host);
    case ListingBasicLogin: return std::make_unique<VelShareListingLinux2>(host);
    case ListingShareFolder: return std::make_unique<VelShareListingWindows1>(host);
    // Null for ListingNone and for any value IsVariant refuses.
    default: return nullptr;
    }
}

bool VelShareListing::IsVariant(int variant)
{
    // Must accept exactly the cases Create builds, since ShareListingJob checks this before
    // calling Create.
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
    const wxString text = Utf8Text::Decode(body.data(), body.size());
    const size_t firstTag = text.find('<');
    // Example: "  <shares/>" gives "<shares/>"; a body with no "<" at all, an empty one included,
    // gives "<".
    return firstTag == wxString::npos ? wxString("<") : text.substr(firstTag);
}

void VelShareListing::SetCryptPin(const wxString& pinned)
{
    m_cryptPin = pinned;
}

bool VelShareListing::IsGuest() const
{
    // The comparison is case-sensitive, so "guest" counts as a registered user.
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
    // Only this answer counts: a challenge or salt the answer lacks must not
    // be taken from an earlier one.
    m_challenge.clear();
    m_salt.clear();
    HttpClient::Response response;
    // The login is encoded by ChallengeLogin before it fills the format's single "%s".
    if (!Get(wxString::Format(pathFormat, ChallengeLogin::EncodeLogin(m_login)), response))
        return false;
    ChallengeLogin::ReadChallenge(ReadBody(response.body), m_challenge, m_salt);
    if (m_challenge.empty() || m_salt.empty())
        return false;
    // The salt's method and cost are checked before the password is ever combined with it.
    if (!CryptSalt::IsAcceptable(m_salt.utf8_string()))
    {
        Diagnostics::Print("salt", "Challenge refused: the device's salt asks for a method or cost not accepted");
        return false;
    }
    return true;
}

bool VelShareListing::RequestSid(const wxString& pathFormat)
{
    std::string key;
    wxString hash;
    // Key and hash are built before anything is sent, so a failure here makes no request.
    if (!ChallengeLogin::Key(m_password, m_salt, key) || !ChallengeLogin::Hash(key, m_challenge, hash))
        return false;
    HttpClient::Response response;
    if (!Get(wxString::Format(pathFormat, hash, m_challenge), response))
        return false;
    // Kept even when empty; SetSidCookie then turns it into the cookie or fails.
    m_sidSetCookie = wxString::FromUTF8(response.setCookie.data(), response.setCookie.size());
    return true;
}

bool VelShareListing::SetSidCookie()
{
    wxString cookie;
    if (!ChallengeLogin::Cookie(m_sidSetCookie, m_login, cookie))
        return false;
    // From here on, every request of this client carries the session cookie, the list request
    // included.
    m_http.SetCookie(cookie);
    return true;
}

bool VelShareListing::MeetsCryptPin() const
{
    // Runs on the salt of the challenge just received, before RequestSid, so a refused salt never
    // meets the password.
    if (!CryptSalt::IsWeakerThanPin(m_salt.utf8_string(), m_cryptPin.utf8_string()))
        return true;
    Diagnostics::Print("crypt downgrade", "Challenge refused: the device asks for crypt method " +
                                              CryptMethod().utf8_string() + ", weaker than the " +
                                              m_cryptPin.utf8_string() +
                                              " it used before; the password was not used and nothing was sent");
    return false;
}

void VelShareListing::NoteLoginMethod()
{
    m_loginMethod = CryptMethod();
}

wxString VelShareListing::CryptMethod() const
{
    const std::optional<CryptSalt::Method> method = CryptSalt::MethodOf(m_salt.utf8_string());
    // A salt whose method CryptSalt does not recognise gives an empty name.
    return method ? wxString::FromUTF8(CryptSalt::Name(*method)) : wxString();
}
