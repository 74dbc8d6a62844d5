/*
 * Reads the switch from the environment on each call; only the exact text "1" turns it on, so
 * unset, empty or "true" gives false.
 */
#include "app/TestHooks.h"

#include <cstdlib>
#include <cstring>

bool SkipTitleHold() {
    const char* value = std::getenv("VORTLE_SKIP_TITLE");
    return value != nullptr && std::strcmp(value, "1") == 0;
}
