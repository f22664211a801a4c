#pragma once

#include <signal.h>

namespace framara {

// The temporary files that are being written, kept where a signal handler can reach them: a
// fixed table of paths, claimed and released without locks, so that the handler reads it
// without taking memory or a lock.
class TemporaryFiles {
 public:
  // Records `path` (a copy) and gives the slot to release, or -1 when every slot is taken
  // (the file is then simply not removed on a signal).
  static int Register(const char* path);
  static void Release(int slot);
  // Removes every recorded file. Safe inside a signal handler.
  static void RemoveAll();

  // Held by a thread from just before it creates a temporary file until the file is recorded:
  // the ending signals wait meanwhile, in this thread, and the handler running on another
  // thread waits for the file to be recorded before it removes the files, so that a file
  // created the moment a signal comes is removed too. A thread that starts creating once the
  // handler is at work waits here for the process to end.
  class Creating {
   public:
    Creating();
    ~Creating();
    Creating(const Creating&) = delete;
    Creating& operator=(const Creating&) = delete;

   private:
    sigset_t previous_;
  };
};

// On SIGINT, SIGTERM and SIGHUP: removes the temporary files being written, then ends the
// process by the same signal, so that its parent sees the usual status (128 + the signal in a
// shell).
void RemoveTemporaryFilesOnSignals();

}  // namespace framara
