// The challenge login's handling of what a device sends: the challenge
// answer (cut to its first tag, parsed, searched for the session) and the
// "Set-Cookie" value turned into the share list request's "Cookie".
// Input: the "Set-Cookie" value, a line break, then the challenge answer body.
#include "core/listing/ChallengeLogin.h"
#include "core/listing/VelShareListing.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{
void Check(bool condition)
{
    if (!condition)
        std::abort();
}

bool IsLowerHex(wxUniChar c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

void CheckEncodedLogin(const wxString& login)
{
    const wxString encoded = ChallengeLogin::EncodeLogin(login);
    Check(encoded.length() >= 2 * login.utf8_string().size());
    for (wxUniChar c : encoded)
        Check(c == '%' || IsLowerHex(c));
}

void CheckCookie(const wxString& setCookie, const wxString& login)
{
    wxString cookie;
    if (!ChallengeLogin::Cookie(setCookie, login, cookie))
        return;
    const wxString tail = ";login=" + login + ";";
    Check(cookie.EndsWith(tail));
    const wxString kept = cookie.substr(0, cookie.length() - tail.length());
    Check(setCookie.StartsWith(kept));
    Check(kept.empty() || setCookie[kept.length()] == ';');
    for (wxUniChar c : cookie)
        Check(c >= 0x20 && c != 0x7f);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t lineEnd = input.find('\n');
    const std::string setCookie = input.substr(0, lineEnd);
    const std::string body = lineEnd == std::string::npos ? std::string() : input.substr(lineEnd + 1);

    const wxString text = VelShareListing::ReadBody(body);
    Check(text.StartsWith("<"));
    wxString challenge = "before";
    wxString salt = "before";
    ChallengeLogin::ReadChallenge(text, challenge, salt);

    CheckEncodedLogin(challenge);
    CheckCookie(wxString::FromUTF8(setCookie.data(), setCookie.size()), salt);
    return 0;
}
