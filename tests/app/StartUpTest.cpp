#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QTranslator>
#include <QWidget>
#include <stdexcept>

#include "WindowFixture.h"
#include "app/FileListBox.h"
#include "app/StartUp.h"
#include "common/UserError.h"

namespace framara::app {
namespace {

// A dialogs seam whose first notice fails, as a broken desktop service would while the main
// window is being made.
class FirstNoticeFails : public testing::ScriptedDialogs {
 public:
  void Message(const QString& text, const QString& caption) override {
    if (!failed_) {
      failed_ = true;
      throw std::runtime_error("no notice");
    }
    ScriptedDialogs::Message(text, caption);
  }

 private:
  bool failed_ = false;
};

bool MainWindowShown() {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->objectName() == "Form1" && window->isVisible()) return true;
  }
  return false;
}

class StartUpTest : public testing::WindowTest {};

TEST_F(StartUpTest, AnErrorThatEscapesStartUpIsShownOnceAndEndsWithZero) {
  enum class Settings { Plain, GoneSignature, TooLarge };
  struct Case {
    const char* name;
    Settings settings;  // a gone signature: its start-up notice fails while the window is made
    std::function<int()> eventLoop;
    bool loopRuns;
    int result;
    QStringList messages;
  };
  const QStringList failure = {"오류가 발생했습니다"};
  const QStringList tooLarge = {
      QString::fromStdString(FormatMessage(Message::SettingsFileTooLarge, SettingsPath()))};
  const Case cases[] = {
      {"the window runs until it closes", Settings::Plain, [] { return 7; }, true, 7, {}},
      {"the event loop fails", Settings::Plain, []() -> int { throw std::runtime_error("x"); },
       true, 0, failure},
      {"an error of any kind", Settings::Plain, []() -> int { throw 42; }, true, 0, failure},
      {"making the main window fails", Settings::GoneSignature, [] { return 7; }, false, 0,
       failure},
      {"a settings file too large to read", Settings::TooLarge, [] { return 7; }, false, 0,
       tooLarge},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    const QByteArray texts[] = {QByteArray(),
                                "[SETTING]\nSIGNATURE_FILE=" + Path("gone.bmp").toUtf8(),
                                "[SETTING]\n" + QByteArray(2 << 20, ';')};
    WriteSettings(texts[static_cast<int>(row.settings)]);
    FirstNoticeFails failing;
    testing::ScriptedDialogs plain;
    testing::ScriptedDialogs& dialogs = row.settings == Settings::GoneSignature ? failing : plain;
    bool loopRan = false;
    int result = RunFramara(dialogs, SettingsPath(), {}, [&] {
      loopRan = true;
      EXPECT_TRUE(MainWindowShown());
      return row.eventLoop();
    });
    EXPECT_EQ(result, row.result);
    EXPECT_EQ(loopRan, row.loopRuns);
    EXPECT_FALSE(MainWindowShown());
    QStringList messages;
    for (const auto& shown : dialogs.Messages) {
      messages << shown.Text;
      EXPECT_EQ(shown.Caption, "Framara");
    }
    EXPECT_EQ(messages, row.messages);
  }
}

}  // namespace
}  // namespace framara::app

namespace framara::app {
namespace {

// Qt has no translation for the C locale or English, so there the Korean one is installed
// and the standard buttons speak Korean.
TEST(QtTranslationTest, StandardButtonsSpeakKoreanByDefault) {
  const QLocale::Language system = QLocale::system().language();
  if (system != QLocale::C && system != QLocale::English) {
    GTEST_SKIP() << "the system's language has a translation of its own";
  }
  const QString language = InstallQtTranslation(*QCoreApplication::instance());
  EXPECT_TRUE(language.startsWith("ko")) << language.toStdString();
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "취소");
  for (QTranslator* translator : QCoreApplication::instance()->findChildren<QTranslator*>()) {
    QCoreApplication::removeTranslator(translator);
    delete translator;
  }
}

// The files and folders the program is started with (the desktop's "Open with") are listed
// as a drop lists them: the pictures of a folder in its order, a picture file itself, and
// nothing for a file that is no picture.
TEST_F(StartUpTest, PathsGivenAtStartAreListed) {
  QDir(Path("")).mkdir("trip");
  const QString second = MakePicture("trip/b.jpg", 4, 4, "JPG");
  const QString first = MakePicture("trip/a.jpg", 4, 4, "JPG");
  const QString single = MakePicture("single.jpeg", 4, 4, "JPG");
  WriteFile("notes.txt", "not a picture");
  testing::ScriptedDialogs dialogs;
  QStringList listed;
  RunFramara(dialogs, SettingsPath(), {Path("trip"), single, Path("notes.txt")}, [&] {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (window->objectName() != "Form1") continue;
      const auto* list = window->findChild<FileListBox*>("LMDListBox1");
      for (int row = 0; row < list->RowCount(); ++row) listed << list->RowPath(row);
    }
    return 0;
  });
  EXPECT_EQ(listed, (QStringList{first, second, single}));
}

}  // namespace
}  // namespace framara::app
