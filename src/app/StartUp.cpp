#include "app/StartUp.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "app/Dialogs.h"
#include "app/MainWindow.h"
#include "app/WindowParts.h"
#include "common/UserError.h"

namespace framara::app {
namespace {

const QString kNoHangulFont =
    "한글을 표시할 글꼴이 없습니다. fonts-nanum 패키지를 설치하세요.\n"
    "No font for Hangul is installed: install the package fonts-nanum.";

}  // namespace

QString InstallQtTranslation(QCoreApplication& application) {
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  // The application owns the translator, which must outlive this function because Qt keeps only a
  // pointer to it.
  auto* translator = new QTranslator(&application);
  for (const QLocale& locale : {QLocale::system(), QLocale(QLocale::Korean, QLocale::SouthKorea)}) {
    if (translator->load(locale, "qtbase", "_", folder)) {
      QCoreApplication::installTranslator(translator);
      return translator->language();
    }
  }
  delete translator;
  return QString();
}

bool HangulFontInstalled() {
  return !QFontDatabase::families(QFontDatabase::Korean).isEmpty();
}

int RunFramara(Dialogs& dialogs, const std::string& settingsPath, const QStringList& paths,
               const std::function<int()>& eventLoop) {
  if (!HangulFontInstalled()) dialogs.Message(kNoHangulFont, kApplicationTitle);
  try {
    MainWindow mainWindow(dialogs, settingsPath);
    mainWindow.show();
    // After the window shows, so that a notice about the paths opens over it.
    if (!paths.isEmpty()) mainWindow.AddPictures(paths);
    return eventLoop();
  } catch (const UserError& error) {
    // An error with words of its own, such as a settings file that cannot be read, says them.
    dialogs.Message(FromUtf8(error.what()), kApplicationTitle);
    return 0;
  } catch (...) {
    dialogs.Message(TextOf(Message::StartUpFailed), kApplicationTitle);
    return 0;
  }
}

}  // namespace framara::app
