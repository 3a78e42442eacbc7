/*
 * Wraps one libcurl easy handle, loaded through CurlLibrary, for plain HTTP GET requests to an
 * IPv4 host. The constructor sets every fixed option once. Each Get then sets the URL, headers,
 * credentials and a stack Sink, performs the transfer and frees its header list. The two callbacks
 * fill the caller's Response through that Sink, and abort the transfer by returning 0 once a
 * header or body limit would be passed. A handle is created only for a dotted-quad host and a
 * loaded library, and Get fails at once without one.
 */
#include "core/listing/HttpClient.h"

#include "core/listing/CurlLibrary.h"

#include <arpa/inet.h>

#include <cstring>

namespace
{
bool IsDottedQuad(const std::string& host)
{
    in_addr address;
    // inet_pton returns 1 only for a complete dotted-quad IPv4 address, so a host name or an IPv6
    // address gets no handle.
    return inet_pton(AF_INET, host.c_str(), &address) == 1;
}

// What the transfer callbacks collect, with the counts that bound it.
struct Sink
{
    HttpClient::Response* response;
    // Counts the lines of every response in the transfer, interim ones included, since nothing
    // resets it at a new status line.
    int headerLines = 0;
};

bool StartsWithNoCase(const char* data, std::size_t size, const char* prefix)
{
    const std::size_t length = std::strlen(prefix);
    // The length check keeps strncasecmp from reading past the end of a header line, which libcurl
    // does not end with a zero byte.
    return size >= length && strncasecmp(data, prefix, length) == 0;
}

std::string TrimmedValue(const char* data, std::size_t size)
{
    std::size_t begin = 0;
    while (begin < size && (data[begin] == ' ' || data[begin] == '\t'))
        ++begin;
    std::size_t end = size;
    while (end > begin && (data[end - 1] == '\r' || data[end - 1] == '\n' || data[end - 1] == ' ' ||
                           data[end - 1] == '\t'))
        --end;
    // Example: " \tsid=7; Path=/\r\n" gives "sid=7; Path=/".
    return std::string(data + begin, end - begin);
}

// Returning anything but size makes libcurl abort the transfer.
size_t OnHeaderLine(char* data, size_t, size_t size, void* user)
{
    // libcurl passes 1 as the element size, so the third argument is the line's byte count, line
    // end included.
    Sink& sink = *static_cast<Sink*>(user);
    if (size > HttpClient::MaxHeaderLineBytes || ++sink.headerLines > HttpClient::MaxHeaderLines)
        return 0;
    // A new status line starts a new response (after an interim 1xx one).
    if (StartsWithNoCase(data, size, "HTTP/"))
        sink.response->setCookie.clear();
    static const char setCookie[] = "Set-Cookie:";
    if (StartsWithNoCase(data, size, setCookie))
        sink.response->setCookie = TrimmedValue(data + sizeof setCookie - 1, size - (sizeof setCookie - 1));
    return size;
}

size_t OnBodyBytes(char* data, size_t, size_t size, void* user)
{
    std::string& body = static_cast<Sink*>(user)->response->body;
    // body never grows past MaxBodyBytes, so the subtraction cannot wrap; with 10 bytes of room
    // left, a 20-byte chunk gives 0 and aborts the transfer.
    if (size > HttpClient::MaxBodyBytes - body.size())
        return 0;
    body.append(data, size);
    return size;
}

bool IsSuccessStatus(long status)
{
    // A 4xx or 5xx status, or any value below 100, is a failure.
    return status >= 100 && status < 400;
}
} // namespace

HttpClient::HttpClient(const wxString& host) : m_host(host.utf8_string())
{
    if (!IsDottedQuad(m_host))
        return;
    m_curlLibrary = CurlLibrary::Get();
    if (!m_curlLibrary)
        return;
    m_curl = m_curlLibrary->easyInit();
    if (m_curl)
        SetFixedOptions();
}

HttpClient::~HttpClient()
{
    // A handle exists only after the library was found, so m_curlLibrary is set whenever m_curl
    // is.
    if (m_curl)
        m_curlLibrary->easyCleanup(m_curl);
}

void HttpClient::SetFixedOptions()
{
    // Keeps libcurl from using signals for its time-outs, which matters when transfers run outside
    // the main thread.
    m_curlLibrary->easySetopt(m_curl, CURLOPT_NOSIGNAL, 1L);
    // Only plain HTTP may be used, on port 80 with HTTP/1.0, whatever the URL says.
    m_curlLibrary->easySetopt(m_curl, CURLOPT_PROTOCOLS_STR, "http");
    m_curlLibrary->easySetopt(m_curl, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_0));
    m_curlLibrary->easySetopt(m_curl, CURLOPT_PORT, 80L);
    // Devices are on the local network: never through a proxy named in the
    // environment, never follow a redirection elsewhere.
    m_curlLibrary->easySetopt(m_curl, CURLOPT_PROXY, "");
    m_curlLibrary->easySetopt(m_curl, CURLOPT_FOLLOWLOCATION, 0L);
    m_curlLibrary->easySetopt(m_curl, CURLOPT_CONNECTTIMEOUT, NoProgressSeconds);
    // With a limit of 1 byte per second over NoProgressSeconds, a transfer that stalls for 6
    // seconds fails even after it has connected.
    m_curlLibrary->easySetopt(m_curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    m_curlLibrary->easySetopt(m_curl, CURLOPT_LOW_SPEED_TIME, NoProgressSeconds);
    m_curlLibrary->easySetopt(m_curl, CURLOPT_TIMEOUT, MaxRequestSeconds);
    // Refuses up front a body whose announced length is over the limit; OnBodyBytes catches a body
    // that comes without a length.
    m_curlLibrary->easySetopt(m_curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(MaxBodyBytes));
    m_curlLibrary->easySetopt(m_curl, CURLOPT_HEADERFUNCTION, OnHeaderLine);
    m_curlLibrary->easySetopt(m_curl, CURLOPT_WRITEFUNCTION, OnBodyBytes);
}

void HttpClient::SetBasicCredentials(const wxString& user, const wxString& password)
{
    m_user = user.utf8_string();
    m_password = password.utf8_string();
}

void HttpClient::SetCookie(const wxString& cookie)
{
    m_cookie = "Cookie: " + cookie.utf8_string();
    m_hasCookie = true;
}

bool HttpClient::Get(const wxString& path, Response& response)
{
    // Clearing first means a failed request never leaves fields of an earlier response behind.
    response = Response();
    if (!m_curl)
        return false;

    const std::string url = "http://" + m_host + path.utf8_string();
    Sink sink{&response};
    // libcurl adds "Accept: */*" unless told otherwise; devices get only the
    // headers they are known to read.
    curl_slist* headers = m_curlLibrary->slistAppend(nullptr, "Accept:");
    if (headers && m_hasCookie)
        headers = m_curlLibrary->slistAppend(headers, m_cookie.c_str());
    // A failed append leaves no list, so the request is not sent at all rather than sent with the
    // default header.
    if (!headers)
        return false;

    m_curlLibrary->easySetopt(m_curl, CURLOPT_URL, url.c_str());
    m_curlLibrary->easySetopt(m_curl, CURLOPT_HTTPHEADER, headers);
    // The Sink lives on this stack frame; the callbacks use it only during easyPerform below.
    m_curlLibrary->easySetopt(m_curl, CURLOPT_HEADERDATA, &sink);
    m_curlLibrary->easySetopt(m_curl, CURLOPT_WRITEDATA, &sink);
    const bool withCredentials = !m_user.empty() || !m_password.empty();
    // Both cases are set on every call, so credentials set back to empty stop being sent; a null
    // USERNAME and PASSWORD drop the earlier ones.
    m_curlLibrary->easySetopt(m_curl, CURLOPT_HTTPAUTH, withCredentials ? CURLAUTH_BASIC : CURLAUTH_NONE);
    m_curlLibrary->easySetopt(m_curl, CURLOPT_USERNAME, withCredentials ? m_user.c_str() : nullptr);
    m_curlLibrary->easySetopt(m_curl, CURLOPT_PASSWORD, withCredentials ? m_password.c_str() : nullptr);

    const CURLcode result = m_curlLibrary->easyPerform(m_curl);
    // The handle is detached from the list before the list is freed, so no later transfer reads
    // freed memory.
    m_curlLibrary->easySetopt(m_curl, CURLOPT_HTTPHEADER, nullptr);
    m_curlLibrary->slistFreeAll(headers);
    if (result != CURLE_OK)
        return false;
    // This is the code of the last response received, so an interim 1xx is replaced by the status
    // that followed it.
    m_curlLibrary->easyGetinfo(m_curl, CURLINFO_RESPONSE_CODE, &response.status);
    return IsSuccessStatus(response.status);
}
