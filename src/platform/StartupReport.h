#pragma once

// A measurement switch for the start-up benchmark (bench/platform), never
// needed by players: with VORTLE_STARTUP_REPORT=1 in the environment, the
// game prints one line to standard output when its first frame is on the
// screen:
//   vortle-startup <main ns> <first frame ns> <peak kB> <libraries> <cpu us>
// the two moments on the system's monotonic clock (CLOCK_MONOTONIC), the
// peak resident memory so far, the number of shared libraries mapped and the
// processor time used so far (all threads, user and system).

namespace plat {

// The moment main() began; called first thing in main().
void NoteMainReached();

// Called by the window each time it has shown a frame; the first call after
// NoteFirstPaint prints the line (once, and only when asked for).
void NoteFramePresented();
// The first paint of the window's content has begun.
void NoteFirstPaint();

}  // namespace plat
