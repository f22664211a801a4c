#include <QApplication>

#include "app/Dialogs.h"
#include "app/QtDialogs.h"
#include "app/TForm1.h"
#include "app/WindowParts.h"
#include "settings/IniFile.h"

// Starts Framara: the main window (which loads the settings and creates the advanced
// settings dialog and the progress window), then the event loop until the main window
// closes. Nothing is saved on the way out. A failure during start-up is reported with one
// message and ends the program normally.
int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setFont(framara::app::InterfaceFont());
  framara::app::QtDialogs dialogs;
  try {
    framara::app::TForm1 mainWindow(dialogs, framara::settings::SettingsFilePath());
    mainWindow.show();
    return QApplication::exec();
  } catch (const std::exception&) {
    dialogs.Message("오류가 발생했습니다", framara::app::kApplicationTitle);
    return 0;
  }
}
