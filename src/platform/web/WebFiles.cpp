// The browser's side of the file guard: there are no signals to wait for,
// and the data folder lives in memory until it is copied to the browser's
// storage (IndexedDB), which happens when each file is in place.

#include "platform/QuitSignals.h"

extern "C" void web_flush_data();

namespace plat {

void StartQuitOnSignals() {}

FileWriteGuard::FileWriteGuard() = default;

FileWriteGuard::~FileWriteGuard() {
    web_flush_data();
}

}  // namespace plat
