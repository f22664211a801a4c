#include <QApplication>

#include "app/QtDialogs.h"
#include "app/StartUp.h"
#include "app/WindowParts.h"
#include "settings/IniFile.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setFont(framara::app::InterfaceFont());
  framara::app::QtDialogs dialogs;
  return framara::app::RunFramara(dialogs, framara::settings::SettingsFilePath(),
                                  [] { return QApplication::exec(); });
}
