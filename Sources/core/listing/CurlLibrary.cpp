#include "core/listing/CurlLibrary.h"

#include <dlfcn.h>

#include <mutex>

namespace
{
// The soname of the libcurl the program is built against (Debian's libcurl4).
const char* const LibraryName = "libcurl.so.4";

template <typename Function> bool Find(void* library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}
} // namespace

// curl_global_init is not safe to run twice at the same time: the first
// listing job to start opens and initialises the library for the whole
// program, which keeps it until it ends.
const CurlLibrary* CurlLibrary::Get()
{
    static std::once_flag once;
    static CurlLibrary library;
    static bool opened = false;
    std::call_once(once, [] { opened = library.Open(); });
    return opened ? &library : nullptr;
}

bool CurlLibrary::Open()
{
    void* library = dlopen(LibraryName, RTLD_NOW | RTLD_LOCAL);
    CURLcode (*globalInit)(long) = nullptr;
    return library && Find(library, "curl_global_init", globalInit) && Find(library, "curl_easy_init", easyInit) &&
           Find(library, "curl_easy_setopt", easySetopt) && Find(library, "curl_easy_perform", easyPerform) &&
           Find(library, "curl_easy_getinfo", easyGetinfo) && Find(library, "curl_easy_cleanup", easyCleanup) &&
           Find(library, "curl_slist_append", slistAppend) && Find(library, "curl_slist_free_all", slistFreeAll) &&
           globalInit(CURL_GLOBAL_DEFAULT) == CURLE_OK;
}
