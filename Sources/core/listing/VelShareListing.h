#pragma once

#include "core/listing/HttpClient.h"
#include "core/model/ShareListCode.h"

#include <wx/string.h>

#include <memory>
#include <string>

// One conversation with a device about its share list: the HTTP plumbing
// and the steps the variants are built from. A variant object lives for one
// listing and is used by one thread; it never touches a record or a window,
// and leaves reporting the result to its job.
class VelShareListing
{
public:
    struct Result
    {
        int code; // ShareListParsed, or the failure's ShareListCode
        // The share list document for ShareListParsed, empty otherwise.
        wxString document;
    };

    // The conversation of a listing variant (DeviceModels) with `host`, or
    // null when the variant has no share list.
    static std::unique_ptr<VelShareListing> Create(int variant, const wxString& host);
    static bool IsVariant(int variant);

    // `host`: the device's IPv4 address.
    explicit VelShareListing(const wxString& host);
    virtual ~VelShareListing();
    VelShareListing(const VelShareListing&) = delete;
    VelShareListing& operator=(const VelShareListing&) = delete;

    // The variant's whole exchange with the device.
    virtual Result List() = 0;

    void SetCredentials(const wxString& login, const wxString& password);
    // The crypt method pinned for the device (CryptSalt::Name; empty when
    // none is): a challenge asking for a weaker one is not answered.
    void SetCryptPin(const wxString& pinned);
    // After List(): the crypt method (CryptSalt::Name) of the challenge
    // login that got the list; empty without one.
    const wxString& LoginMethod() const { return m_loginMethod; }

    // The body as text: decoded from UTF-8 (a byte that is not UTF-8 becomes
    // U+FFFD, like in every other text from the network) and cut to begin
    // at its first "<"
    // (a body without one gives "<"), so that a byte-order mark or white
    // space before the XML declaration is dropped.
    static wxString ReadBody(const std::string& body);

protected:
    // Empty or exactly "Guest".
    bool IsGuest() const;

    bool Get(const wxString& path, HttpClient::Response& response);

    // The common last step: ShareListParsed with the body, or
    // ShareListRequestFailed.
    Result FetchList(const wxString& path);

    // The challenge login's steps; `pathFormat` holds one "%s" for the login
    // (challenge) or two for the hash and the challenge (SID). A challenge
    // answer counts only with a challenge and a salt CryptSalt accepts.
    bool RequestChallenge(const wxString& pathFormat);
    bool RequestSid(const wxString& pathFormat);
    bool SetSidCookie();
    // False, with a line on standard output, when the challenge's salt asks
    // for a weaker crypt method than the pinned one.
    bool MeetsCryptPin() const;
    // The challenge login got the list: its method becomes LoginMethod().
    void NoteLoginMethod();

    HttpClient m_http;
    wxString m_login;
    wxString m_password;
    wxString m_challenge;
    wxString m_salt;

private:
    // The crypt method of the challenge's salt, by name.
    wxString CryptMethod() const;

    wxString m_cryptPin;
    wxString m_loginMethod;
    // The "Set-Cookie" value of the SID answer.
    wxString m_sidSetCookie;
};
