/*
 * Asks isatty afresh on each query and reads answers from std::cin; a last line lacking its
 * newline is still returned.
 */
#include "cli/Terminal.h"

#include <unistd.h>

#include <iostream>

namespace framara::cli {

bool ProcessTerminal::CanAsk() const {
  return isatty(STDIN_FILENO) && isatty(STDERR_FILENO);
}

bool ProcessTerminal::ShowsProgress() const {
  return isatty(STDERR_FILENO);
}

std::optional<std::string> ProcessTerminal::ReadLine() {
  std::string line;
  if (!std::getline(std::cin, line)) return std::nullopt;
  return line;
}

}  // namespace framara::cli
