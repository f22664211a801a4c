#pragma once

#include <functional>
#include <string>

namespace framara::app {

class Dialogs;

// The program's life: creates the main window (which loads the settings and creates the
// advanced settings dialog and the progress window), shows it and runs `eventLoop` until the
// main window closes; nothing is saved on the way out. An error that escapes any of that is
// shown once as "오류가 발생했습니다" and the program ends normally, with 0.
int RunFramara(Dialogs& dialogs, const std::string& settingsPath,
               const std::function<int()>& eventLoop);

}  // namespace framara::app
