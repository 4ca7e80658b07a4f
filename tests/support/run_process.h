#pragma once
// Runs a program of ours as a user's shell would, with exactly the given
// environment, and collects its exit status, stdout and stderr.

#include <string>
#include <vector>

namespace clutchcast::testing {

struct SpawnResult {
    int status = -1;  // the exit status, or -1 when a signal ended the program
    int signal = 0;   // that signal
    std::string out;
    std::string err;
};

// Where the child's stdout goes: a pipe the test reads, nowhere (closed), or
// a device on which every write fails for want of space.
enum class Stdout { Pipe, Closed, Full };

// Runs argv[0] (a path) with exactly these environment entries ("NAME=value").
SpawnResult Spawn(std::vector<std::string> argv, const std::vector<std::string>& environment,
                  Stdout stdoutTo = Stdout::Pipe);

}  // namespace clutchcast::testing
