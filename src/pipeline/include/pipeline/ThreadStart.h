#pragma once

#include <functional>
#include <thread>

namespace framara {

// Starts a thread that runs `body`. A system that has no thread to give (a limit on threads
// or on address space) raises std::system_error, which the callers answer by doing the work
// on fewer threads; tests give a starter of their own to make it fail.
using ThreadStarter = std::function<std::thread(std::function<void()> body)>;

inline std::thread StartThread(std::function<void()> body) {
  return std::thread(std::move(body));
}

}  // namespace framara
