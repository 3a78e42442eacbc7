#pragma once

#include <wx/string.h>

#include <cstddef>
#include <string>

// The computations of the challenge login, apart from any network traffic:
// how the login travels in the challenge request, where the challenge and
// salt sit in the device's answer, the key and hash that prove the
// password, and the session cookie. All of them are safe to call from
// several threads at once.
class ChallengeLogin
{
public:
    // Every UTF-8 byte of `login` as "%" and its lower-case hexadecimal
    // value without leading zero ("ab" gives "%61%62").
    static wxString EncodeLogin(const wxString& login);

    // A challenge answer is a few short elements; anything much larger is
    // refused unread.
    static constexpr std::size_t MaxAnswerBytes = 64 * 1024;

    // Looks for "session" on the chain of first children below the root of
    // `document` and takes the text of its "challenge" and "salt" children.
    // What the document does not hold is left as it was, and so is
    // everything when the document is malformed or beyond the limits of
    // UntrustedXml (no DOCTYPE, nesting, size, element count).
    static void ReadChallenge(const wxString& document, wxString& challenge, wxString& salt);

    // The key is crypt(3) of the password with the device's salt (the whole
    // result, salt prefix included). False when crypt refuses the salt.
    static bool Key(const wxString& password, const wxString& salt, std::string& key);

    // HMAC-MD5 of the challenge keyed with `key`, as 32 lower-case hex digits.
    static bool Hash(const std::string& key, const wxString& challenge, wxString& hash);

    // The "Cookie" value for the share list request: the device's
    // "Set-Cookie" value up to its last ";", then ";login=<login>;". False
    // when the result would carry a control character (a line break would
    // end the header early and start another).
    static bool Cookie(const wxString& setCookie, const wxString& login, wxString& cookie);
};
