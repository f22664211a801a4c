#pragma once

#include <sys/types.h>

#include <csignal>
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

// Whether a test may send `signal` to a busy program from outside. The thread checker runs a
// SIGPIPE handler at once, as it runs a fault's, wherever the thread is, even inside its own
// bookkeeping; there a SIGPIPE from outside can break the checker rather than the program.
constexpr bool MaySendFromOutside(int signal) {
#if defined(__SANITIZE_THREAD__)
  return signal != SIGPIPE;
#else
  return signal > 0;
#endif
}

// Readies a child process, before it runs the program, for the row's signal: no core file
// (some of the signals would write one), and the signal ignored or caught as the row says.
void PrepareChildFor(const SignalCase& row);

// The id of a process that has ended and been waited for, so that no process has it (until the
// system hands it out again, which takes a while).
pid_t GoneProcessId();

}  // namespace framara::testing
