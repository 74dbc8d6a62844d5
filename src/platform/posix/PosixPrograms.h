#pragma once

// The programs the POSIX system starts (PosixPrograms.cpp), as the quit
// signals' watcher sees them.

namespace plat {

// Ends every program the game is waiting for, with everything it started.
void EndRunningPrograms();

}  // namespace plat
