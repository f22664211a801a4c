#include "common/TemporaryFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <ctime>
#include <new>
#include <string_view>
#include <utility>

namespace framara {
namespace {

// A slot is free, being filled, holding a path the handler may remove, or taken by the handler
// (then never used again: the process is ending).
enum SlotState : int { kFree, kFilling, kHeld, kRemoving };

struct Slot {
  std::atomic<int> State{kFree};
  char Path[PATH_MAX];
};

constexpr int kChunkSlots = 64;

// The table is a list of chunks: the first holds every file of a usual batch, and each chunk
// added when all slots are taken stays until the process ends, so that the handler can walk
// the list while other threads add to it.
struct Chunk {
  std::array<Slot, kChunkSlots> Slots;
  std::atomic<Chunk*> Next{nullptr};
};

// Zero from the start, with nothing to run at start-up.
constinit Chunk first{};

// Threads between creating a temporary file and recording it.
std::atomic<int> creating{0};

// Set by the handler before it removes the files: no file is created after that.
std::atomic<bool> ending{false};

constexpr std::string_view kNameStart = ".framara-";
constexpr std::string_view kRandomPart = "XXXXXX";
constexpr std::string_view kNameEnd = ".tmp";

// The signals that end the process by default and are not faults of its own (see the header).
template <class Action>
void ForEachEndingSignal(Action&& action) {
  for (const int signal : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2,
                           SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGIO, SIGPWR, SIGSTKFLT}) {
    action(signal);
  }
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) action(signal);
}

const sigset_t& EndingSignals() {
  static const sigset_t signals = [] {
    sigset_t set;
    sigemptyset(&set);
    ForEachEndingSignal([&set](int signal) { sigaddset(&set, signal); });
    return set;
  }();
  return signals;
}

Slot& SlotAt(int index) {
  Chunk* chunk = &first;
  for (; index >= kChunkSlots; index -= kChunkSlots) chunk = chunk->Next.load();
  return chunk->Slots[static_cast<std::size_t>(index)];
}

// Claims a free slot for filling, adding a chunk when every one is taken; null when there is
// no memory for one. `index` gets the slot's number.
Slot* ClaimSlot(int& index) {
  Chunk* chunk = &first;
  for (int base = 0;; base += kChunkSlots) {
    for (int at = 0; at < kChunkSlots; ++at) {
      int expected = kFree;
      if (chunk->Slots[static_cast<std::size_t>(at)].State.compare_exchange_strong(expected,
                                                                                   kFilling)) {
        index = base + at;
        return &chunk->Slots[static_cast<std::size_t>(at)];
      }
    }
    Chunk* next = chunk->Next.load();
    if (!next) {
      Chunk* added = new (std::nothrow) Chunk;
      if (!added) return nullptr;
      // Another thread may have added one first: then its chunk is taken and this one dropped.
      if (chunk->Next.compare_exchange_strong(next, added)) {
        next = added;
      } else {
        delete added;
      }
    }
    chunk = next;
  }
}

// Removes every recorded file. Safe inside a signal handler.
void RemoveAll() {
  for (Chunk* chunk = &first; chunk; chunk = chunk->Next.load()) {
    for (Slot& slot : chunk->Slots) {
      // Taken, so that no thread refills the path while it is being removed.
      int expected = kHeld;
      if (slot.State.compare_exchange_strong(expected, kRemoving)) unlink(slot.Path);
    }
  }
}

// Waits, a second at most, for the files being created to be recorded. The creating threads
// hold the ending signals back, so the handler never waits on its own thread.
void AwaitCreations() {
  const timespec pause{0, 1000000};
  for (int waited = 0; creating.load() > 0 && waited < 1000; ++waited) nanosleep(&pause, nullptr);
}

[[noreturn]] void AwaitEnd() {
  for (;;) pause();
}

void RemoveAndEnd(int signal) {
  // A second ending signal, on another thread: the first one's handler ends the process. (The
  // handler holds every ending signal back on its own thread.)
  if (ending.exchange(true)) AwaitEnd();
  RemoveAll();
  AwaitCreations();
  RemoveAll();
  // Held back until the handler returns, then the default action ends the process.
  ::signal(signal, SIG_DFL);
  raise(signal);
}

// The process that created a file of the temporary pattern; 0 for any other name.
pid_t CreatorOf(std::string_view name) {
  if (!name.starts_with(kNameStart) || !name.ends_with(kNameEnd)) return 0;
  name.remove_prefix(kNameStart.size());
  name.remove_suffix(kNameEnd.size());
  const std::size_t dash = name.find('-');
  if (dash == std::string_view::npos || dash == 0 || name[0] == '0') return 0;
  const std::string_view random = name.substr(dash + 1);
  const auto alphanumeric = [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  };
  if (random.size() != kRandomPart.size() ||
      !std::all_of(random.begin(), random.end(), alphanumeric)) {
    return 0;
  }
  pid_t creator = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + dash, creator);
  return error == std::errc{} && end == name.data() + dash ? creator : 0;
}

bool IsGone(pid_t process) {
  return kill(process, 0) != 0 && errno == ESRCH;
}

// Creates the file from `pattern` (its random part filled in place) and records it in a slot
// of its own; gives the descriptor, or -1 (errno set).
int CreateInSlot(std::string& pattern, int flags, int& index) {
  Slot* claimed = ClaimSlot(index);
  if (!claimed) {
    errno = ENOMEM;
    return -1;
  }
  const int descriptor = mkostemps(pattern.data(), static_cast<int>(kNameEnd.size()), flags);
  if (descriptor >= 0) std::memcpy(claimed->Path, pattern.c_str(), pattern.size() + 1);
  // The handler reads the path only once the slot holds it.
  claimed->State.store(descriptor >= 0 ? kHeld : kFree);
  return descriptor;
}

}  // namespace

int TemporaryFiles::CreateRecorded(const std::string& folder, int flags, std::string& path,
                                   int& slot) {
  slot = -1;
  std::string pattern = folder + "/" + std::string(kNameStart) + std::to_string(getpid()) + "-" +
                        std::string(kRandomPart) + std::string(kNameEnd);
  if (pattern.size() >= PATH_MAX) {
    errno = ENAMETOOLONG;
    return -1;
  }
  sigset_t previous;
  pthread_sigmask(SIG_BLOCK, &EndingSignals(), &previous);
  creating.fetch_add(1);
  // Either the handler sees this thread creating and waits for its file, or this thread sees
  // the handler at work and creates nothing: it waits, the ending signals held, for the end
  // the handler is about to bring.
  if (ending.load()) {
    creating.fetch_sub(1);
    AwaitEnd();
  }
  int index = -1;
  const int descriptor = CreateInSlot(pattern, flags, index);
  const int saved = errno;
  creating.fetch_sub(1);
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  if (descriptor >= 0) {
    path = std::move(pattern);
    slot = index;
  }
  errno = saved;
  return descriptor;
}

void TemporaryFiles::Release(int slot) {
  if (slot < 0) return;
  // A slot the handler has taken stays taken: the process is ending.
  int expected = kHeld;
  SlotAt(slot).State.compare_exchange_strong(expected, kFree);
}

void TemporaryFiles::AwaitEndIfEnding() {
  if (ending.load()) AwaitEnd();
}

void TemporaryFiles::RemoveOrphans(const std::string& folder) {
  const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return;
  DIR* entries = fdopendir(descriptor);
  if (!entries) {
    close(descriptor);
    return;
  }
  while (const dirent* entry = readdir(entries)) {
    const pid_t creator = CreatorOf(entry->d_name);
    if (creator <= 0 || !IsGone(creator)) continue;
    // Looked at as the entry itself: a link of that name is no file of ours.
    struct stat info {};
    if (fstatat(descriptor, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISREG(info.st_mode) && info.st_uid == geteuid()) unlinkat(descriptor, entry->d_name, 0);
  }
  closedir(entries);
}

void RemoveTemporaryFilesOnSignals() {
  struct sigaction action {};
  action.sa_handler = RemoveAndEnd;
  action.sa_mask = EndingSignals();
  ForEachEndingSignal([&action](int signal) {
    // Only a signal left to its default action: one ignored stays ignored, and one that
    // already has a handler (a profiler's, say) keeps it.
    struct sigaction previous {};
    if (sigaction(signal, nullptr, &previous) != 0) return;
    if ((previous.sa_flags & SA_SIGINFO) != 0 || previous.sa_handler != SIG_DFL) return;
    sigaction(signal, &action, nullptr);
  });
}

}  // namespace framara
