#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "cli/ExifCommand.h"
#include "cli/FrameCommand.h"
#include "cli/PrintableText.h"
#include "cli/SettingsCommand.h"
#include "cli/Terminal.h"
#include "cli/Version.h"
#include "common/StandardStreams.h"
#include "common/TemporaryFiles.h"
#include "frontend/SettingsLocation.h"

namespace {

constexpr const char* kUsage = R"(Usage: framara-cli COMMAND ARGUMENTS...

Commands:
  frame   frame JPEG pictures as the Framara window does with the same settings
          (framara-cli frame --help tells more)
  exif    print the EXIF data a picture carries as JSON
  settings
          print the value of every setting and where it came from

framara-cli --help shows this text, framara-cli --version the version; each command
takes --help and --version as well.

Without --settings, frame reads the window's settings file: framara.ini beside the
programs when one is there already (a portable copy) or they run from their build
folder, otherwise framara/framara.ini in $XDG_CONFIG_HOME (default ~/.config).
Here that is
)";

// The status a command ends with: its own, or 1 when what it wrote to standard output was lost
// (a full disk, a reader that went away while SIGPIPE is ignored). std::cout writes through C's
// stdout, whose flush here tells the reason.
int WithOutputChecked(int status) {
  if (const std::optional<std::string> reason = framara::LostStandardOutput()) {
    std::cerr << "framara-cli: cannot write to standard output: " << *reason << "\n";
    return status == 0 ? 1 : status;
  }
  return status;
}

// Every file of the batch is written and closed when the command returns, so the process ends
// there with its output flushed: tearing down the font configuration would only cost time and
// change nothing.
[[noreturn]] void RunFrame(const std::vector<std::string>& arguments) {
  framara::RemoveTemporaryFilesOnSignals();
  framara::cli::ProcessTerminal terminal;
  const int status = WithOutputChecked(framara::cli::RunFrameCommand(
      arguments, std::cout, std::cerr, terminal, framara::CommandLineSettingsFile()));
  std::cerr.flush();
  std::fflush(nullptr);
  std::_Exit(status);
}

}  // namespace

int main(int argc, char** argv) {
  framara::OpenClosedStandardDescriptors();
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (arguments.empty()) {
    std::cerr << kUsage;
    return 2;
  }
  const std::string& command = arguments.front();
  const std::vector<std::string> rest(arguments.begin() + 1, arguments.end());
  if (command == "--help" || command == "-h") {
    std::cout << kUsage << "  " << framara::CommandLineSettingsFile() << "\n";
    return WithOutputChecked(0);
  }
  if (command == "--version") {
    std::cout << framara::cli::kVersionLine;
    return WithOutputChecked(0);
  }
  if (command == "frame") RunFrame(rest);
  if (command == "exif")
    return WithOutputChecked(framara::RunExifCommand(rest, std::cout, std::cerr));
  if (command == "settings") {
    return WithOutputChecked(framara::cli::RunSettingsCommand(rest, std::cout, std::cerr,
                                                              framara::CommandLineSettingsFile()));
  }
  std::cerr << "framara-cli: unknown command " << framara::cli::PrintableText(command) << "\n"
            << kUsage;
  return 2;
}
