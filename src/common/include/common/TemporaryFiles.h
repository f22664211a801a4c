#pragma once

namespace framara {

// The temporary files that are being written, kept where a signal handler can reach them: a
// fixed table of paths, claimed and released without locks, so that the handler reads it
// without taking memory or a lock.
class TemporaryFiles {
 public:
  // Creates a new file from `pattern` as mkostemp does (its trailing XXXXXX replaced in
  // place, with `flags`) and records it, so that a signal ending the program removes it: the
  // ending signals wait meanwhile, in this thread, and a handler running on another thread
  // waits for the file to be recorded before it removes the files. A thread that starts once
  // the handler is at work creates nothing and waits for the process to end. Gives the
  // descriptor, or -1 (errno set); `slot` gets the slot to release once the file is gone or
  // renamed.
  static int CreateRecorded(char* pattern, int flags, int& slot);
  static void Release(int slot);
  // Removes every recorded file. Safe inside a signal handler.
  static void RemoveAll();

 private:
  // Records `path` (a copy) and gives its slot, or -1 when every slot is taken (the file is
  // then simply not removed on a signal).
  static int Register(const char* path);
};

// On SIGINT, SIGTERM and SIGHUP: removes the temporary files being written, then ends the
// process by the same signal, so that its parent sees the usual status (128 + the signal in a
// shell).
void RemoveTemporaryFilesOnSignals();

}  // namespace framara
