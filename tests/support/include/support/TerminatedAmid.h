#pragma once

#include <sys/types.h>

#include <functional>

namespace framara::testing {

// Runs `work` over and over on four threads of a child process that removes its temporary
// files on the ending signals (as the programs do), sends the child SIGTERM once the work is
// under way, and gives the child's wait status, or -1 when there is no child.
int TerminatedAmid(const std::function<void()>& work);

// What a program has made of a signal before it starts its work: nothing (the default
// action), ignored it (as `nohup` does with SIGHUP), or given it a handler of its own.
enum class SignalAtStart { kDefault, kIgnored, kCaught };

// A row of a table of signals sent to a program.
struct SignalCase {
  const char* name;
  int signal;
  SignalAtStart atStart = SignalAtStart::kDefault;
};

// Readies a child process, before it runs the program, for the row's signal: no core file
// (some of the signals would write one), and the signal ignored or caught as the row says.
void PrepareChildFor(const SignalCase& row);

// The id of a process that has ended and been waited for, so that no process has it (until the
// system hands it out again, which takes a while).
pid_t GoneProcessId();

}  // namespace framara::testing
