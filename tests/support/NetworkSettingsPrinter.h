#pragma once

#include "core/model/NetworkSettings.h"

#include <ostream>

// How gtest shows network settings that differ from those expected.
inline void PrintTo(const NetworkSettings& settings, std::ostream* out)
{
    *out << (settings.dhcp ? "{DHCP" : "{manual") << ", ip " << settings.ip.utf8_string() << ", mask "
         << settings.mask.utf8_string() << ", gateway " << settings.gateway.utf8_string() << ", dns "
         << settings.dns.utf8_string() << ", wins " << settings.wins.utf8_string() << "}";
}
