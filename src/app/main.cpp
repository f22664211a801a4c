#include <QApplication>
#include <QFileInfo>
#include <QStringList>
#include <cstring>
#include <iostream>

#include "app/QtDialogs.h"
#include "app/StartUp.h"
#include "app/WindowParts.h"
#include "common/StandardStreams.h"
#include "common/TemporaryFiles.h"
#include "frontend/SettingsLocation.h"

int main(int argc, char** argv) {
  framara::OpenClosedStandardDescriptors();
  // Answered before the application object exists, so that it needs no display.
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::cout << "framara " FRAMARA_VERSION "\n";
    return 0;
  }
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
