/*
 * A SIGTERM handler only sets an atomic flag, which Caught reads later.
 */
#include "app/EarlyTermination.h"

#include <csignal>

namespace
{
volatile std::sig_atomic_t caught = 0;
} // namespace

void EarlyTermination::Catch()
{
    std::signal(SIGTERM, [](int) { caught = 1; });
}

bool EarlyTermination::Caught()
{
    return caught != 0;
}
