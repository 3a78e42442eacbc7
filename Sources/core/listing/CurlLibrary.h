#pragma once

#include <curl/curl.h>

// libcurl, opened at the first listing instead of being linked to the
// program: with it come the TLS, Kerberos and LDAP libraries it is built
// with, some 5 MB that a program waiting in the tray carries for nothing
// until it lists a device's volumes.
class CurlLibrary
{
public:
    // The library, opened and initialised once for the whole program (from
    // any thread), or null when it cannot be opened.
    static const CurlLibrary* Get();

    CURL* (*easyInit)() = nullptr;
    CURLcode (*easySetopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easyPerform)(CURL*) = nullptr;
    CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...) = nullptr;
    void (*easyCleanup)(CURL*) = nullptr;
    curl_slist* (*slistAppend)(curl_slist*, const char*) = nullptr;
    void (*slistFreeAll)(curl_slist*) = nullptr;

private:
    bool Open();
};
