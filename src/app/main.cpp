#include <QApplication>
#include <QFileInfo>
#include <QStringList>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "app/QtDialogs.h"
#include "app/StartUp.h"
#include "app/WindowParts.h"
#include "common/StandardStreams.h"
#include "common/TemporaryFiles.h"
#include "frontend/SettingsLocation.h"

namespace {

constexpr std::string_view kUsage = R"(Usage: framara [PATH]...

Opens the Framara window, which frames JPEG pictures in batches: borders, a bottom margin
with a signature and the camera data, resizing and filters, written as new JPEG files.

  PATH        a JPEG file, or a directory whose "*.jp*g" entries are listed; the window
              starts with these pictures in its list.
  -h, --help  show this text.
  --version   show the version.

The options of the Qt toolkit, such as -platform NAME, are taken as well. framara-cli
frames pictures with the same settings without a window.

The settings file is framara.ini beside the program when one is there already (a portable
copy) or it runs from its build folder, otherwise framara/framara.ini in $XDG_CONFIG_HOME
(default ~/.config). Here that is
)";

enum class Asked { Window, Help, Version };

// What the options before "--" ask for: --help or --version, else the window.
Asked WhatIsAsked(int argc, char** argv) {
  for (int at = 1; at < argc; ++at) {
    const std::string_view argument = argv[at];
    if (argument == "--") break;
    if (argument == "--help" || argument == "-h") return Asked::Help;
    if (argument == "--version") return Asked::Version;
  }
  return Asked::Window;
}

// Prints the help or the version; 1 when standard output could not take it.
int Answer(Asked asked) {
  if (asked == Asked::Help) {
    std::cout << kUsage << "  " << framara::WindowSettingsFile() << "\n";
  } else {
    std::cout << "framara " FRAMARA_VERSION "\n";
  }
  if (const std::optional<std::string> reason = framara::LostStandardOutput()) {
    std::cerr << "framara: cannot write to standard output: " << *reason << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  framara::OpenClosedStandardDescriptors();
  // Answered before the application object exists, so that they need no display.
  if (const Asked asked = WhatIsAsked(argc, argv); asked != Asked::Window) return Answer(asked);
  framara::RemoveTemporaryFilesOnSignals();
  QApplication application(argc, argv);
  QApplication::setFont(framara::app::InterfaceFont());
  framara::app::InstallQtTranslation(application);
  framara::app::QtDialogs dialogs;
  // The pictures and folders named on the command line (the desktop's %F), as full paths.
  QStringList paths;
  for (const QString& argument : QApplication::arguments().mid(1)) {
    paths << QFileInfo(argument).absoluteFilePath();
  }
  return framara::app::RunFramara(dialogs, framara::WindowSettingsFile(), paths,
                                  [] { return QApplication::exec(); });
}
