#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <string>

class QCoreApplication;

namespace framara::app {

class Dialogs;

// Qt's own translations (standard buttons, file, folder and colour dialogs) for the system's
// language, or Korean, the language of the window's texts, when there is none for it.
// Returns the language installed, empty when no translation could be loaded.
QString InstallQtTranslation(QCoreApplication& application);

// True when an installed font family holds Hangul.
bool HangulFontInstalled();

// The program's life: creates the main window (which loads the settings and creates the
// advanced settings dialog and the progress window), lists the pictures of `paths` (files and
// folders, as a drop lists them), shows it and runs `eventLoop` until the main window closes;
// nothing is saved on the way out. Without a font for Hangul it first
// warns once, naming the package that brings one. An error that escapes any of that is
// shown once, as its own text for a UserError (a settings file too large to read) and as
// "오류가 발생했습니다" for any other, and the program ends normally, with 0.
int RunFramara(Dialogs& dialogs, const std::string& settingsPath, const QStringList& paths,
               const std::function<int()>& eventLoop);

}  // namespace framara::app
