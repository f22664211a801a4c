#include <gtest/gtest.h>

#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>

#include "WindowFixture.h"

namespace framara::app {
namespace {

using testing::Find;

// What the progress window shows at one moment.
struct Progress {
  bool visible;
  QString file;
  QString counter;
  int position;
  int maximum;
  bool closable;
  bool operator==(const Progress&) const = default;
};

void PrintTo(const Progress& p, std::ostream* out) {
  *out << (p.visible ? "visible " : "hidden ") << p.file.toStdString() << " | "
       << p.counter.toStdString() << " | " << p.position << "/" << p.maximum
       << (p.closable ? " closable" : " not closable");
}

// Two small pictures in a list picked in directory mode, written into a fixed folder, with
// the auto resize off and no bottom margin.
class RunFromWindowTest : public testing::WindowTest {
 protected:
  void SetUp() override {
    MakeFolder("photos");
    MakePicture("photos/a.jpg", 40, 30, "JPG");
    MakePicture("photos/b.jpg", 40, 30, "JPG");
    WriteSettings("[SETTING]\nSAVE_TO_OUTPUT=0\n[IO]\nOUTPUT_DIRECTORY=" + Path("out").toUtf8() +
                  "\n[RESIZE]\nUSE_AUTO_RESIZE=0\n");
    dialogs_.Directories.push_back(Path("photos"));
    Press("Button5");
  }
  void Press(const char* button) { Find<QPushButton>(Window(), button)->click(); }
  QWidget& ProgressWidget() { return *Find<QWidget>(Window(), "Form3"); }
  Progress Shown() {
    QWidget& window = ProgressWidget();
    auto* bar = Find<QProgressBar>(window, "ProgressBar1");
    return {window.isVisible(),
            Find<QLabel>(window, "Label2")->text(),
            Find<QLabel>(window, "Label3")->text(),
            bar->value(),
            bar->maximum(),
            Find<QPushButton>(window, "Button1")->isEnabled()};
  }
};

TEST_F(RunFromWindowTest, RunWritesEveryPictureAndEndsWithTheCompletedProgress) {
  Press("Button6");
  EXPECT_TRUE(dialogs_.Errors.empty());
  EXPECT_TRUE(QFile::exists(Path("out/a.jpg")));
  EXPECT_TRUE(QFile::exists(Path("out/b.jpg")));
  EXPECT_EQ(Shown(), (Progress{true, "변환 완료", "2 / 2", 2, 2, true}));
  EXPECT_EQ(dialogs_.Sounds, 1);
  // A file name is never read as markup.
  EXPECT_EQ(Find<QLabel>(ProgressWidget(), "Label2")->textFormat(), Qt::PlainText);

  // A second run without closing the window starts from an empty bar, close button off.
  std::vector<Progress> duringQuestions;
  bool answer = false;
  dialogs_.OnQuestion = [&] {
    duringQuestions.push_back(Shown());
    answer = !answer;
    return !answer;  // Cancel for the first picture, OK for the second
  };
  Press("Button6");
  ASSERT_EQ(duringQuestions.size(), 2u);
  EXPECT_EQ(duringQuestions[0], (Progress{true, "a.jpg", "1 / 2", 0, 2, false}));
  EXPECT_EQ(duringQuestions[1], (Progress{true, "b.jpg", "2 / 2", 1, 2, false}));
  EXPECT_EQ(Shown(), (Progress{true, "변환 완료", "2 / 2", 2, 2, true}));
  EXPECT_EQ(dialogs_.Sounds, 2);

  Find<QPushButton>(ProgressWidget(), "Button1")->click();
  EXPECT_FALSE(ProgressWidget().isVisible());
}

TEST_F(RunFromWindowTest, PreviewShowsTheSelectedRowFramedAndWritesNothing) {
  auto* list = Find<QTreeWidget>(Window(), "LMDListBox1");
  list->setCurrentItem(list->topLevelItem(1));
  QString title;
  QSize outer;
  QRect picture;
  QRect button;
  dialogs_.OnModal = [&](QDialog& window) {
    window.show();
    title = window.windowTitle();
    outer = window.frameGeometry().size();
    picture = Find<QLabel>(window, "Picture")->geometry();
    button = Find<QPushButton>(window, "CloseButton")->geometry();
    Find<QPushButton>(window, "CloseButton")->click();
  };
  Press("Button13");

  EXPECT_TRUE(dialogs_.Errors.empty());
  EXPECT_EQ(dialogs_.ModalCount, 1);
  EXPECT_EQ(title, "미리보기");
  // 40 x 30 with bands of 1, 5 and 1 on every side: a canvas of 54 x 44.
  EXPECT_EQ(outer, QSize(79, 124));
  EXPECT_EQ(picture, QRect(10, 10, 54, 44));
  EXPECT_EQ(button, QRect(79 / 2 - 40, 124 - 60, 80, 22));
  EXPECT_FALSE(QFile::exists(Path("out/a.jpg")));
  EXPECT_FALSE(QFile::exists(Path("out/b.jpg")));
  EXPECT_EQ(Shown(), (Progress{false, "Label2", "1/100", 0, 100, false}));
  EXPECT_EQ(dialogs_.Sounds, 0);
}

TEST_F(RunFromWindowTest, ClosingTheMainWindowDuringARunEndsItWithoutAskingMore) {
  Window().show();
  Press("Button6");  // the pictures exist now, so the next run asks before each one
  dialogs_.OnQuestion = [this] {
    Press("Button8");
    return true;
  };
  Press("Button6");
  EXPECT_EQ(dialogs_.Questions.size(), 1u);
  EXPECT_TRUE(dialogs_.Errors.empty());
  EXPECT_FALSE(ProgressWidget().isVisible());
  EXPECT_EQ(dialogs_.Sounds, 1);
  EXPECT_FALSE(Window().isVisible());
}

TEST_F(RunFromWindowTest, ControlsChangedDuringARunCountFromTheNextPicture) {
  Press("Button6");  // the pictures exist now, so the next run asks before the first one
  MakeFolder("elsewhere");
  dialogs_.OnQuestion = [this] {
    Find<QLineEdit>(Window(), "Edit7")->setText(Path("elsewhere"));
    return true;
  };
  Press("Button6");
  EXPECT_EQ(dialogs_.Questions.size(), 1u);
  EXPECT_FALSE(QFile::exists(Path("elsewhere/a.jpg")));
  EXPECT_TRUE(QFile::exists(Path("elsewhere/b.jpg")));
  EXPECT_TRUE(dialogs_.Errors.empty());
}

TEST_F(RunFromWindowTest, RunErrorsAreShownAndLeaveTheProgressAsItWas) {
  Press("Button11");
  Press("Button6");
  ASSERT_EQ(dialogs_.Messages.size(), 1u);
  EXPECT_EQ(dialogs_.Messages[0].Text, "변환할 파일을 선택해 주세요");
  EXPECT_EQ(dialogs_.Messages[0].Caption, "알림");
  EXPECT_FALSE(ProgressWidget().isVisible());

  QString missing = Path("photos/missing.jpg");
  dialogs_.Files.push_back(missing);
  Find<QWidget>(Window(), "RadioButton1")->setProperty("checked", true);
  Press("Button5");
  Press("Button6");
  ASSERT_EQ(dialogs_.Errors.size(), 1u);
  EXPECT_EQ(dialogs_.Errors[0].Text, "Cannot open file " + missing + ".");
  EXPECT_EQ(dialogs_.Errors[0].Caption, "Framara");
  EXPECT_EQ(Shown(), (Progress{true, "missing.jpg", "1 / 1", 0, 1, false}));
  EXPECT_EQ(dialogs_.Sounds, 0);
}

}  // namespace
}  // namespace framara::app
