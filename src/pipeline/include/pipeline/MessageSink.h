#pragma once

#include <string>

namespace framara {

// Where a step of the run sends a plain notice (a message box with one OK button in the
// window, a line on standard error on the command line).
class MessageSink {
 public:
  virtual ~MessageSink() = default;
  virtual void ShowMessage(const std::string& text, const std::string& caption) = 0;
};

}  // namespace framara
