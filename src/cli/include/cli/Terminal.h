#pragma once

#include <optional>
#include <string>

namespace framara::cli {

// What the command needs to know of the terminal it runs in; tests script it.
class Terminal {
 public:
  virtual ~Terminal() = default;
  // A question can be asked: standard input and standard error are both terminals.
  virtual bool CanAsk() const = 0;
  // A progress line can be kept up to date: standard error is a terminal.
  virtual bool ShowsProgress() const = 0;
  // One line typed on standard input, or nothing at its end.
  virtual std::optional<std::string> ReadLine() = 0;
  // How many columns a line on standard error may take before it wraps.
  virtual int Columns() const { return 80; }
};

// The terminal of this process.
class ProcessTerminal : public Terminal {
 public:
  bool CanAsk() const override;
  bool ShowsProgress() const override;
  std::optional<std::string> ReadLine() override;
  int Columns() const override;
};

}  // namespace framara::cli
