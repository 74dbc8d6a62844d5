#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

// Starting the outside programs the game runs (the desktop's tools, the mail
// programs), without a shell: the arguments reach the program as they are.

// Starts argv[0], looked up on PATH, with its standard input read from
// stdinFd and its standard output written to stdoutFd (/dev/null for -1 in
// either) and its errors to /dev/null. With ownGroup it leads a process group
// of its own, so that it can be ended with everything it starts. 0 when it
// started, else the error of posix_spawnp.
int SpawnProgram(const std::vector<std::string>& argv, int stdoutFd, pid_t* pid, int stdinFd = -1,
                 bool ownGroup = false);

// A file in memory holding the bytes, positioned at its start, for a
// program's standard input; -1 when it cannot be made.
int InputFile(std::string_view bytes);
