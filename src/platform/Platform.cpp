#include "platform/Platform.h"

#include <cstdio>
#include <cstdlib>

namespace plat {

namespace {
Platform* current = nullptr;
}

Platform& ThePlatform() {
    if (!current) {
        std::fputs("vortle: no platform set\n", stderr);
        std::abort();
    }
    return *current;
}

void SetPlatform(Platform* platform) {
    current = platform;
}

}  // namespace plat
