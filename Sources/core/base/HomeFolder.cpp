/*
 * Resolves HOME with realpath and writes it back; an empty, unset or unresolvable HOME stays
 * unchanged.
 */
#include "core/base/HomeFolder.h"

#include <cstdlib>
#include <memory>

void HomeFolder::MakeCanonical()
{
    const char* home = std::getenv("HOME");
    if (!home || !*home)
        return;
    std::unique_ptr<char, decltype(&std::free)> real(::realpath(home, nullptr), &std::free);
    if (real)
        ::setenv("HOME", real.get(), 1);
}
