#include "app/StartUp.h"

#include "app/Dialogs.h"
#include "app/MainWindow.h"

namespace framara::app {

int RunFramara(Dialogs& dialogs, const std::string& settingsPath,
               const std::function<int()>& eventLoop) {
  try {
    MainWindow mainWindow(dialogs, settingsPath);
    mainWindow.show();
    return eventLoop();
  } catch (...) {
    dialogs.Message(TextOf(Message::StartUpFailed), kApplicationTitle);
    return 0;
  }
}

}  // namespace framara::app
