#include "core/launch/SessionBus.h"

#include <glib.h>

#include <string>
#include <sys/stat.h>

bool SessionBus::IsConfigured()
{
    const char* address = g_getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address)
        return true;
    // The bus of a systemd user session, found without an address.
    const char* runtime = g_getenv("XDG_RUNTIME_DIR");
    struct stat info;
    return runtime && ::stat((std::string(runtime) + "/bus").c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}
