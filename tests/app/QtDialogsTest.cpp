/*
 * Drives the real QtDialogs through windows that block until someone answers them. Each test first
 * queues a zero-delay timer and only then makes the blocking call; the timer fires inside the
 * event loop that the open window runs, finds that window among the top-level widgets, notes what
 * it shows and closes it. The call then returns, and the test compares its result and the notes
 * with what it expected. Queued after the call instead, the timer would never get its turn, since
 * nothing else closes the window.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "app/QtDialogs.h"

namespace framara::app {
namespace {

// What the message box on the screen showed.
struct BoxSeen {
  QString text;
  QString caption;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  Qt::TextFormat format = Qt::AutoText;
  QMessageBox::StandardButtons buttons;
  bool operator==(const BoxSeen&) const = default;
};

// GoogleTest finds this by argument lookup and prints the fields when a comparison fails.
void PrintTo(const BoxSeen& box, std::ostream* out) {
  *out << box.text.toStdString() << " | " << box.caption.toStdString() << " | icon " << box.icon
       << " | format " << box.format << " | buttons " << box.buttons.toInt();
}

QMessageBox* OpenBox() {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    auto* box = qobject_cast<QMessageBox*>(window);
    // Closed boxes that still exist are passed over, so the result is a box on the screen or null.
    if (box && box->isVisible()) return box;
  }
  return nullptr;
}

// Reads the next message box once it is open and closes it with `press`.
void CloseNextBox(BoxSeen& seen, QMessageBox::StandardButton press) {
  // `seen` is held by reference and filled later, so it must outlive the blocking call that
  // follows; `press` is copied.
  QTimer::singleShot(0, [&seen, press] {
    QMessageBox* box = OpenBox();
    // ASSERT leaves only this lambda, not the test around it.
    ASSERT_NE(box, nullptr);
    // Everything is read before the click, which ends the box.
    seen = {box->text(), box->windowTitle(), box->icon(), box->textFormat(),
            box->standardButtons()};
    box->button(press)->click();
  });
}

TEST(QtDialogsTest, BoxesShowTheirTextAsItIsWithTheirIconAndButtons) {
  // The tags and the ampersand would change or vanish if the box read the text as markup, so an
  // equal text with PlainText covers both.
  const QString text = "Cannot open file /photos/<b>one</b> & two.jpg.";
  struct Case {
    const char* name;
    // Message and Error give no result to check, so the rows use the comma operator to return true
    // once the box has closed.
    std::function<bool(QtDialogs&)> open;
    QMessageBox::StandardButton press;
    BoxSeen expected;
    bool answer;
  };
  const Case cases[] = {
      {"notice",
       [&](QtDialogs& d) { return d.Message(text, "알림"), true; },
       QMessageBox::Ok,
       {text, "알림", QMessageBox::NoIcon, Qt::PlainText, QMessageBox::Ok},
       true},
      {"error display",
       [&](QtDialogs& d) { return d.Error(text, "Framara"), true; },
       QMessageBox::Ok,
       {text, "Framara", QMessageBox::Critical, Qt::PlainText, QMessageBox::Ok},
       true},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    QtDialogs dialogs;
    BoxSeen seen;
    CloseNextBox(seen, row.press);
    EXPECT_EQ(row.open(dialogs), row.answer);
    EXPECT_EQ(seen, row.expected);
  }
}

// A question shows its answers as buttons in their order, the first one the default, and
// tells which one was pressed; Esc gives the escape answer.
TEST(QtDialogsTest, QuestionsAnswerWithTheIndexOfTheButtonPressed) {
  const QStringList answers = {"덮어쓰기", "모두 덮어쓰기", "취소"};
  struct Case {
    const char* name;
    std::function<void(QMessageBox&)> answer;
    int expected;
  };
  const Case cases[] = {
      {"second button",
       [](QMessageBox& box) {
         // The button is found by its text, so the case does not depend on where the box places
         // it; its expected answer 1 is the position in `answers`.
         for (QAbstractButton* button : box.buttons()) {
           if (button->text() == "모두 덮어쓰기") button->click();
         }
       },
       1},
      {"default button", [](QMessageBox& box) { box.defaultButton()->click(); }, 0},
      {"Esc",
       [](QMessageBox& box) {
         // sendEvent delivers the key at once, so the box has handled Esc before the lambda ends.
         QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
         QApplication::sendEvent(&box, &escape);
       },
       2},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    QStringList shownAnswers;
    QString shownText;
    QTimer::singleShot(0, [&] {
      QMessageBox* box = OpenBox();
      ASSERT_NE(box, nullptr);
      shownText = box->text();
      for (QAbstractButton* button : box->buttons()) shownAnswers << button->text();
      row.answer(*box);
    });
    QtDialogs dialogs;
    // The last argument is the escape answer: 2 is the index of "취소", which is what the Esc row
    // expects.
    EXPECT_EQ(dialogs.Choose(QMessageBox::Question, "a <b>name</b>", "Framara", answers, 2),
              row.expected);
    EXPECT_EQ(shownText, "a <b>name</b>");
    // Equal size plus membership of each answer accepts the buttons in whatever order the box
    // lists them.
    EXPECT_EQ(shownAnswers.size(), answers.size());
    for (const QString& answer : answers)
      EXPECT_TRUE(shownAnswers.contains(answer)) << answer.toStdString();
  }
}

// The picture picker opens in the folder it is given and hands back every file chosen in it.
TEST(QtDialogsTest, FilePickerOpensInTheGivenFolderAndReturnsSeveralFiles) {
  QTemporaryDir folder;
  // Three files exist but two get chosen, so b.jpg in the result would show that the whole folder
  // came back.
  for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) {
    QFile file(folder.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  QString openedIn;
  // Starts at a mode other than the expected one, so the check below fails if the timer never
  // finds the picker.
  QFileDialog::FileMode mode = QFileDialog::AnyFile;
  QTimer::singleShot(0, [&] {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<QFileDialog*>(window);
      if (!dialog || !dialog->isVisible()) continue;
      openedIn = dialog->directory().absolutePath();
      mode = dialog->fileMode();
      // Several names go into the picker as quoted names with a space between them.
      dialog->selectFile(R"("a.jpg" "c.jpg")");
      static_cast<QDialog*>(dialog)->accept();  // QFileDialog::accept, which is protected there
    }
  });
  QtDialogs dialogs;
  const QStringList chosen = dialogs.OpenFiles("*.jpg", folder.path());
  EXPECT_EQ(openedIn, QDir(folder.path()).absolutePath());
  EXPECT_EQ(mode, QFileDialog::ExistingFiles);
  EXPECT_EQ(chosen, (QStringList{folder.filePath("a.jpg"), folder.filePath("c.jpg")}));
}

}  // namespace
}  // namespace framara::app
