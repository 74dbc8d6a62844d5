/*
 * Holds the pointer to the installed system and the defaults a System may inherit.
 */
#include "platform/System.h"

#include <atomic>
#include <cerrno>
#include <system_error>

namespace plat {

namespace {
std::atomic<System*> installed{nullptr};
}  // namespace

bool System::RemoveFile(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
    // A missing file leaves ec clear, so it counts as removed.
    if (ec) {
        errno = ec.value();
        return false;
    }
    return true;
}

bool System::LowerThisThreadsPriority() {
    return false;
}

System& TheSystem() {
    // Pairs with the release store in SetSystem: the object is seen fully built.
    System* system = installed.load(std::memory_order_acquire);
    return system ? *system : NativeSystem();
}

void SetSystem(System* system) {
    installed.store(system, std::memory_order_release);
}

}  // namespace plat
