#pragma once

// A desktop logging out, a `kill` and Ctrl+C in the terminal (SIGTERM,
// SIGHUP, SIGINT) end the game at once, wherever it is: in a wait, an
// animation, a message box or a long computation. Nothing is saved at exit,
// as with Quit; a file being replaced at that moment is finished first, so
// the score and settings files are always whole.
//
// The signals are blocked in every thread and taken by one watching thread,
// which waits for any file write in progress (plat::QuitHold, System.h) and
// then lets the signal end the process with its usual status. A signal the game was started with
// ignored (nohup, a background job) stays ignored.
namespace plat {

// Call once at start-up, before any other thread starts: threads inherit
// the blocked signals.
void StartQuitOnSignals();

// Held while a program the game waits for runs in a process group of its
// own: a quit signal meanwhile ends that whole group too, so that nothing
// the game started outlives it.
class ChildGroupGuard {
  public:
    explicit ChildGroupGuard(int processGroup);
    ~ChildGroupGuard();
    ChildGroupGuard(const ChildGroupGuard&) = delete;
    ChildGroupGuard& operator=(const ChildGroupGuard&) = delete;

  private:
    int group_;
};

}  // namespace plat
