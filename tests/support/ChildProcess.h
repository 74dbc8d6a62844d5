#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// Other processes of the test program, for what two processes do to one file at once and for
// what a process cut short leaves: each runs a role, a function the test source names at
// namespace scope, and talks to the test through two pipes, a byte at a time. On POSIX a child
// is a fork of the test; on Windows, which has no fork, the test program started again, whose
// main (tests/win/WineTestMain.cpp) runs the role in place of the tests, with the game's folders
// in the test's home. A role therefore takes nothing from the test but its words, the home and
// the files: it sets up the state it works on itself.
namespace child {

// The child's side of the pipes.
class ParentLink {
  public:
    ParentLink(std::intptr_t in, std::intptr_t out) : in_(in), out_(out) {}
    // Waits for the parent's next byte; false when the parent closed its end.
    bool Receive(char* byte);
    bool Send(char byte);

  private:
    std::intptr_t in_, out_;  // file descriptors on POSIX, handles on Windows
};

// What a child runs; its exit status is what it returns.
using Role = int (*)(ParentLink& parent, const std::vector<std::string>& words);

// Names a role for the children: `const child::RoleName kCounting("counting", Counting);`.
struct RoleName {
    RoleName(const char* name, Role role);
};
// The role of that name; nullptr when none has it.
Role FindRole(const std::string& name);

// The home a child on Windows finds the game's folders in: the test's own, set by its fixture.
void SetHome(const std::filesystem::path& home);
const std::filesystem::path& Home();

// A child running a role, started at once. Its end waits for it; a child still running then is
// ended first.
class Process {
  public:
    explicit Process(const std::string& role, const std::vector<std::string>& words = {});
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    bool Started() const { return id_ > 0; }
    // The system's number for the process: valid until this object goes, as long as it
    // lives a process of that number is known to have ended or to run.
    long Id() const { return id_; }
    bool Send(char byte);
    bool Receive(char* byte);
    // Closes the child's input: a role waiting for a byte sees the end.
    void CloseInput();
    // Whether the child still runs.
    bool Running();
    // Ends the child at once (SIGKILL, TerminateProcess).
    void Kill();
    // Waits for the child to end: its exit status, -1 when it was ended or could not be
    // waited for.
    int Wait();

  private:
    long id_ = -1;
    [[maybe_unused]] std::intptr_t process_ = 0;  // the process handle on Windows
    std::intptr_t in_ = -1;                       // the parent's write end of the child's input
    std::intptr_t out_ = -1;                      // the parent's read end of the child's output
    bool done_ = false;
    int status_ = -1;
};

// A process as a save of another instance of the game would have left it: one still writing (a
// child that runs until its object goes) and one cut short (a child that has ended; its object
// keeps its number from being given to another process meanwhile).
class LiveWriter {
  public:
    LiveWriter() : process_("hold") {}
    long Pid() const { return process_.Id(); }

  private:
    Process process_;
};
class GoneWriter {
  public:
    GoneWriter();
    long Pid() const { return process_.Id(); }

  private:
    Process process_;
};

// The temporary file a save of the file by that writer works in.
inline std::filesystem::path TemporaryOf(const std::filesystem::path& file, long writer) {
    return file.parent_path() /
           ("." + file.filename().string() + "." + std::to_string(writer) + ".Ab12Cd");
}

// Runs the steps one at a time, each when the parent sends a byte, and answers each with a
// byte when it is done: the role of another game whose loads and saves the test puts in order
// (OtherGame). 0 when every step ran.
int RunSteps(ParentLink& parent, const std::vector<std::function<void()>>& steps);

}  // namespace child

// Another game in the same home: a child process, started at once, running a role that takes
// its steps with child::RunSteps, so that a test can put the loads and saves of two games in the
// order it needs.
class OtherGame {
  public:
    explicit OtherGame(const std::string& role, const std::vector<std::string>& words = {})
        : process_(role, words) {}

    // Starts the next step without waiting for it.
    bool Go() { return process_.Send('g'); }
    // Waits until the step started last is done; false when the child is gone.
    bool Done() {
        char done = 0;
        return process_.Receive(&done);
    }
    // Runs the next step and waits for it.
    bool Step() { return Go() && Done(); }
    // Waits for the child to end; whether it ran all its steps.
    bool Finish() {
        process_.CloseInput();
        return process_.Wait() == 0;
    }

  private:
    child::Process process_;
};
