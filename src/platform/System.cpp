#include "platform/System.h"

#include <atomic>

namespace plat {

namespace {
std::atomic<System*> installed{nullptr};
}  // namespace

System& TheSystem() {
    System* system = installed.load(std::memory_order_acquire);
    return system ? *system : NativeSystem();
}

void SetSystem(System* system) {
    installed.store(system, std::memory_order_release);
}

}  // namespace plat
