#include "support/TerminatedAmid.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <thread>

#include "common/TemporaryFiles.h"

namespace framara::testing {

int TerminatedAmid(const std::function<void()>& work) {
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    RemoveTemporaryFilesOnSignals();
    // The signal comes once the work has been done a few times, however slow the build.
    std::atomic<int> done{0};
    for (int thread = 0; thread < 4; ++thread) {
      std::thread([&work, &done] {
        for (;;) {
          work();
          done.fetch_add(1);
        }
      }).detach();
    }
    while (done.load() < 8) std::this_thread::yield();
    raise(SIGTERM);
    _exit(0);  // not reached: the signal ends the child
  }
  int status = 0;
  return waitpid(child, &status, 0) == child ? status : -1;
}

void PrepareChildFor(const SignalCase& row) {
  const rlimit noCore{0, 0};
  setrlimit(RLIMIT_CORE, &noCore);
  if (row.atStart == SignalAtStart::kIgnored) signal(row.signal, SIG_IGN);
  if (row.atStart == SignalAtStart::kCaught) signal(row.signal, [](int) {});
}

pid_t GoneProcessId() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  int status = 0;
  waitpid(child, &status, 0);
  return child;
}

}  // namespace framara::testing
