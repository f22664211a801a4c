#include "common/TemporaryFiles.h"

#include <limits.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>

namespace framara {
namespace {

// A slot is free, being filled, or holding a path the handler may remove.
enum SlotState : int { kFree, kFilling, kHeld };

struct Slot {
  std::atomic<int> State{kFree};
  char Path[PATH_MAX]{};
};

// Enough for every picture a batch has in flight, the page and the settings file. Zero from
// the start, with nothing to run at start-up, so that a megabyte of pages is touched only as
// slots are used.
constinit std::array<Slot, 256> slots{};

// Threads between creating a temporary file and recording it.
std::atomic<int> creating{0};

// Set by the handler before it removes the files: no file is created after that.
std::atomic<bool> ending{false};

sigset_t EndingSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&signals, signal);
  return signals;
}

// Waits, a second at most, for the files being created to be recorded. The creating threads
// hold the ending signals back, so the handler never waits on its own thread.
void AwaitCreations() {
  const timespec pause{0, 1000000};
  for (int waited = 0; creating.load() > 0 && waited < 1000; ++waited) nanosleep(&pause, nullptr);
}

void RemoveAndEnd(int signal) {
  ending.store(true);
  TemporaryFiles::RemoveAll();
  AwaitCreations();
  TemporaryFiles::RemoveAll();
  ::signal(signal, SIG_DFL);
  raise(signal);
}

}  // namespace

int TemporaryFiles::Register(const char* path) {
  if (std::strlen(path) >= PATH_MAX) return -1;
  for (std::size_t index = 0; index < slots.size(); ++index) {
    int expected = kFree;
    if (!slots[index].State.compare_exchange_strong(expected, kFilling)) continue;
    std::strcpy(slots[index].Path, path);
    slots[index].State.store(kHeld);
    return static_cast<int>(index);
  }
  return -1;
}

void TemporaryFiles::Release(int slot) {
  if (slot >= 0) slots[static_cast<std::size_t>(slot)].State.store(kFree);
}

void TemporaryFiles::RemoveAll() {
  for (Slot& slot : slots) {
    if (slot.State.load() == kHeld) unlink(slot.Path);
  }
}

int TemporaryFiles::CreateRecorded(char* pattern, int flags, int& slot) {
  const sigset_t signals = EndingSignals();
  sigset_t previous;
  pthread_sigmask(SIG_BLOCK, &signals, &previous);
  creating.fetch_add(1);
  // Either the handler sees this thread creating and waits for its file, or this thread sees
  // the handler at work and creates nothing: it waits, the ending signals held, for the end
  // the handler is about to bring.
  if (ending.load()) {
    creating.fetch_sub(1);
    for (;;) pause();
  }
  const int descriptor = mkostemp(pattern, flags);
  const int saved = errno;
  slot = descriptor >= 0 ? Register(pattern) : -1;
  creating.fetch_sub(1);
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  errno = saved;
  return descriptor;
}

void RemoveTemporaryFilesOnSignals() {
  struct sigaction action {};
  action.sa_handler = RemoveAndEnd;
  sigemptyset(&action.sa_mask);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

}  // namespace framara
