#pragma once

#include <cstdio>
#include <cstdlib>

namespace framara {

// A check of a fuzz target beyond the sanitizers: a failed one names itself and aborts, which
// the fuzzer reports as a crash and keeps the input of.
inline void Require(bool condition, const char* failure) {
  if (condition) return;
  std::fprintf(stderr, "%s\n", failure);
  std::abort();
}

}  // namespace framara
