#pragma once

#include <wx/string.h>

#include <cstddef>
#include <string>

typedef void CURL;
class CurlLibrary;

// A minimal HTTP/1.0 client for a device's web interface, on top of libcurl:
// one GET at a time to port 80 of an IPv4 address, with only the headers the
// devices expect ("Host", and "Cookie" and "Authorization" once set). Every
// limit is fixed, so that a device that misbehaves costs a bounded amount of
// time and memory. One object per listing; not shared between threads.
class HttpClient
{
public:
    // A device that makes no progress for this long fails the request.
    static constexpr long NoProgressSeconds = 6;
    // Even a device that trickles bytes is given up after this long.
    static constexpr long MaxRequestSeconds = 60;
    static constexpr std::size_t MaxBodyBytes = 4 * 1024 * 1024;
    static constexpr std::size_t MaxHeaderLineBytes = 8 * 1024;
    static constexpr int MaxHeaderLines = 100;

    struct Response
    {
        long status = 0;
        std::string body;
        // The value of the last "Set-Cookie" header, empty if none came.
        std::string setCookie;
    };

    // `host` must be an IPv4 address in dotted decimal form; any other text
    // makes every request fail without network traffic.
    explicit HttpClient(const wxString& host);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Sent as Basic "Authorization" with every later request once either is
    // not empty; both empty send none.
    void SetBasicCredentials(const wxString& user, const wxString& password);

    // Sent as the "Cookie" header with every later request.
    void SetCookie(const wxString& cookie);

    // Sends a GET for `path` (which must start with "/"). True when the device
    // answered with a status 1xx, 2xx or 3xx; `response` then holds the
    // whole body. A connection failure, a time-out, an error status or an
    // answer beyond the limits is false.
    bool Get(const wxString& path, Response& response);

private:
    void SetFixedOptions();

    const CurlLibrary* m_curlLibrary = nullptr;
    CURL* m_curl = nullptr;
    std::string m_host;
    std::string m_user;
    std::string m_password;
    std::string m_cookie;
    bool m_hasCookie = false;
};
