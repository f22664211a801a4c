/*
 * Answers what the command asks of its terminal through POSIX calls on the standard descriptors,
 * and reads replies from std::cin.
 */
#include "cli/Terminal.h"

#include <sys/ioctl.h>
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

int ProcessTerminal::Columns() const {
  winsize size{};
  // A terminal may report zero columns, which would leave no width for a line.
  if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0) return Terminal::Columns();
  return size.ws_col;
}

}  // namespace framara::cli
