#include "app/StartUp.h"

#include "app/Dialogs.h"
#include "app/TForm1.h"

namespace framara::app {

int RunFramara(Dialogs& dialogs, const std::string& settingsPath,
               const std::function<int()>& eventLoop) {
  try {
    TForm1 mainWindow(dialogs, settingsPath);
    mainWindow.show();
    return eventLoop();
  } catch (...) {
    dialogs.Message(TextOf(Message::StartUpFailed), kApplicationTitle);
    return 0;
  }
}

}  // namespace framara::app
