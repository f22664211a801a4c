#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QValidator>

#include "WindowFixture.h"
#include "app/LivePreview.h"
#include "app/PictureThumbnail.h"

namespace framara::app {
namespace {

using testing::Find;

// Lets the window's events through for a while, long enough for the preview's changes to
// settle and be framed.
void Settle() {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 3 * LivePreview::kSettleMilliseconds) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
}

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
  // 변환실행 and 미리보기, each until its run has ended.
  void Convert() {
    Press("Button6");
    AwaitRunEnd();
  }
  void PreviewPicture() {
    Press("Button13");
    AwaitRunEnd();
  }
  void PressInProgress(const char* button) { Find<QPushButton>(ProgressWidget(), button)->click(); }
  void PressEsc(QWidget& window) {
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&window, &escape);
  }
  void PressEscInProgress() { PressEsc(ProgressWidget()); }
  QString ProgressText(const char* label) { return Find<QLabel>(ProgressWidget(), label)->text(); }
  // Output files in place before a run, as text no run writes.
  void PlaceOldOutputs() {
    MakeFolder("out");
    WriteFile("out/a.jpg", "old");
    WriteFile("out/b.jpg", "old");
  }
  bool Rewritten(const QString& name) const {
    return ReadFile("out/" + name).startsWith("\xFF\xD8");
  }
  QWidget& ProgressWidget() { return *Find<QWidget>(Window(), "Form3"); }
  QWidget& PreviewWidget() { return *Find<QWidget>(Window(), "PreviewWindow"); }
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
  Convert();
  EXPECT_TRUE(dialogs_.Errors.empty());
  EXPECT_TRUE(QFile::exists(Path("out/a.jpg")));
  EXPECT_TRUE(QFile::exists(Path("out/b.jpg")));
  EXPECT_EQ(Shown(), (Progress{true, "변환 완료", "2 / 2", 2, 2, true}));
  EXPECT_EQ(dialogs_.Sounds, 1);
  // A file name is never read as markup.
  EXPECT_EQ(Find<QLabel>(ProgressWidget(), "Label2")->textFormat(), Qt::PlainText);

  // A second run without closing the window starts from an empty bar, close button off.
  std::vector<Progress> duringQuestions;
  std::vector<bool> buttonsOnDuringQuestions;
  int asked = 0;
  dialogs_.OnQuestion = [&](const testing::ScriptedDialogs::Shown&) {
    duringQuestions.push_back(Shown());
    buttonsOnDuringQuestions.push_back(Find<QPushButton>(Window(), "Button6")->isEnabled() ||
                                       Find<QPushButton>(Window(), "Button13")->isEnabled());
    return ++asked == 1 ? 4 : 0;  // 취소 for the first picture, 덮어쓰기 for the second
  };
  Convert();
  ASSERT_EQ(duringQuestions.size(), 2u);
  EXPECT_EQ(dialogs_.Questions[0].Text, "동일이름 (a.jpg) 이 존재합니다. 덮어 쓰시겠습니까?");
  EXPECT_EQ(dialogs_.Questions[0].Answers,
            QStringList({"덮어쓰기", "모두 덮어쓰기", "건너뛰기", "모두 건너뛰기", "취소"}));
  EXPECT_EQ(buttonsOnDuringQuestions, (std::vector<bool>{false, false}));
  EXPECT_TRUE(Find<QPushButton>(Window(), "Button6")->isEnabled());
  EXPECT_TRUE(Find<QPushButton>(Window(), "Button13")->isEnabled());
  EXPECT_EQ(duringQuestions[0], (Progress{true, "a.jpg", "1 / 2", 0, 2, false}));
  EXPECT_EQ(duringQuestions[1], (Progress{true, "b.jpg", "2 / 2", 1, 2, false}));
  EXPECT_EQ(Shown(), (Progress{true, "변환 완료", "2 / 2", 2, 2, true}));
  EXPECT_EQ(dialogs_.Sounds, 2);
  EXPECT_TRUE(ProgressText("Label4").startsWith("저장 1 · 건너뜀 1 · 실패 0 · "));
  EXPECT_EQ(ProgressText("Label5"), "건너뜀: a.jpg");

  // The output folder opens through the dialogs; Esc closes the window once the run is over.
  PressInProgress("Button3");
  ASSERT_EQ(dialogs_.Addresses.size(), 1u);
  EXPECT_EQ(dialogs_.Addresses[0], QUrl::fromLocalFile(Path("out")));
  PressEscInProgress();
  EXPECT_FALSE(ProgressWidget().isVisible());
}

TEST_F(RunFromWindowTest, PreviewShowsTheSelectedRowFramedAndWritesNothing) {
  auto* list = Find<QTreeWidget>(Window(), "LMDListBox1");
  list->setCurrentItem(list->topLevelItem(1));
  PreviewPicture();

  // The preview stays open beside the main window, whose buttons are on again.
  QWidget& preview = PreviewWidget();
  EXPECT_TRUE(preview.isVisible());
  EXPECT_TRUE(Find<QPushButton>(Window(), "Button6")->isEnabled());
  EXPECT_TRUE(Find<QPushButton>(Window(), "Button13")->isEnabled());
  EXPECT_TRUE(dialogs_.Errors.empty());
  EXPECT_EQ(dialogs_.ModalCount, 0);
  EXPECT_EQ(preview.windowTitle(), "미리보기");
  // 40 x 30 with bands of 1, 5 and 1 on every side: a canvas of 54 x 44.
  EXPECT_EQ(preview.frameGeometry().size(), QSize(79, 124));
  EXPECT_EQ(Find<QWidget>(preview, "PictureArea")->geometry(), QRect(10, 10, 54, 44));
  EXPECT_EQ(Find<QPushButton>(preview, "CloseButton")->geometry(),
            QRect(79 / 2 - 40, 124 - 60, 80, 22));
  EXPECT_FALSE(QFile::exists(Path("out/a.jpg")));
  EXPECT_FALSE(QFile::exists(Path("out/b.jpg")));
  EXPECT_EQ(Shown(), (Progress{false, "Label2", "1/100", 0, 100, false}));
  EXPECT_EQ(dialogs_.Sounds, 0);
  Find<QPushButton>(preview, "CloseButton")->click();
  EXPECT_FALSE(preview.isVisible());
}

// While the preview is open, a changed band, colour or resize frames it again once the
// changes settle; a width that cannot be read keeps the last picture, with no message.
TEST_F(RunFromWindowTest, TheOpenPreviewFollowsTheOptions) {
  PreviewPicture();
  QWidget& preview = PreviewWidget();
  const auto shownSize = [&] { return Find<QLabel>(preview, "PictureSize")->toolTip(); };
  const auto shownPixel = [&](int x, int y) {
    return QColor(Find<QLabel>(preview, "Picture")->pixmap().toImage().pixel(x, y));
  };
  ASSERT_EQ(shownSize(), "54 × 44");

  Find<QLineEdit>(Window(), "Edit3")->setText("4");  // the outer band
  Settle();
  EXPECT_EQ(shownSize(), "60 × 50");

  dialogs_.Colours.push_back(QColor(200, 10, 30));
  Press("Button2");  // the middle band's colour
  Settle();
  EXPECT_EQ(shownPixel(4 + 2, 25), QColor(200, 10, 30));

  Find<QLineEdit>(Window(), "Edit3")->setText("");
  Settle();
  EXPECT_EQ(shownSize(), "60 × 50");
  EXPECT_TRUE(dialogs_.Errors.empty());
  EXPECT_TRUE(dialogs_.Messages.empty());

  Find<QCheckBox>(Window(), "CheckBox5")->setChecked(true);  // auto resize
  Find<QLineEdit>(Window(), "Edit12")->setText("20");
  Find<QLineEdit>(Window(), "Edit3")->setText("1");
  Settle();
  EXPECT_EQ(shownSize(), "34 × 29");

  // Grayscale saved in the advanced settings turns the open preview gray.
  const auto isGray = [](QColor c) { return c.red() == c.green() && c.green() == c.blue(); };
  EXPECT_FALSE(isGray(shownPixel(17, 14)));
  Find<QCheckBox>(*Find<QWidget>(Window(), "Form2"), "CheckBox1")->setChecked(true);
  dialogs_.OnModal = [](QDialog& dialog) { Find<QPushButton>(dialog, "Button1")->click(); };
  Press("Button9");
  Settle();
  EXPECT_TRUE(isGray(shownPixel(17, 14)));

  // Closed, the preview lets its window and picture go, and changes frame nothing.
  Find<QPushButton>(preview, "CloseButton")->click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  Find<QLineEdit>(Window(), "Edit3")->setText("9");
  Settle();
  EXPECT_FALSE(Window().Preview().IsOpen());
  EXPECT_EQ(Window().Preview().Window(), nullptr);
  EXPECT_EQ(Window().findChild<QWidget*>("PreviewWindow"), nullptr);

  // Opened again, it shows the picture under the options as they are now.
  PreviewPicture();
  EXPECT_TRUE(PreviewWidget().isVisible());
  EXPECT_EQ(Find<QLabel>(PreviewWidget(), "PictureSize")->toolTip(), "50 × 45");
}

TEST_F(RunFromWindowTest, ClosingTheMainWindowDuringARunAsksFirst) {
  Window().show();
  PlaceOldOutputs();
  // 계속 변환: the window stays and the run goes on.
  dialogs_.OnQuestion = [this](const testing::ScriptedDialogs::Shown&) {
    if (dialogs_.Questions.size() == 1) Press("Button8");
    return 1;  // 계속 변환 to the closing, 모두 덮어쓰기 to the overwrite question
  };
  Convert();
  ASSERT_EQ(dialogs_.Questions.size(), 2u);
  EXPECT_EQ(dialogs_.Questions[1].Answers, QStringList({"종료", "계속 변환"}));
  EXPECT_TRUE(Window().isVisible());
  EXPECT_TRUE(Rewritten("b.jpg"));
  EXPECT_EQ(dialogs_.Sounds, 1);

  // 종료: the run ends after the picture in hand, without asking more.
  PlaceOldOutputs();
  dialogs_.Questions.clear();
  dialogs_.OnQuestion = [this](const testing::ScriptedDialogs::Shown& question) {
    if (question.Caption == "덮어쓰기 확인") Press("Button8");
    return 0;
  };
  Convert();
  EXPECT_EQ(dialogs_.Questions.size(), 2u);
  EXPECT_TRUE(dialogs_.Errors.empty());
  EXPECT_TRUE(Rewritten("a.jpg"));
  EXPECT_FALSE(Rewritten("b.jpg"));
  EXPECT_FALSE(ProgressWidget().isVisible());
  EXPECT_EQ(dialogs_.Sounds, 1);
  EXPECT_FALSE(Window().isVisible());
}

// Each answer of the overwrite question, over two pictures whose outputs exist.
TEST_F(RunFromWindowTest, OverwriteAnswersKeepOrReplaceOneOrAllFiles) {
  struct Case {
    const char* name;
    int answer;
    std::size_t questions;
    bool aRewritten;
    bool bRewritten;
    QString summary;
  };
  const Case cases[] = {
      {"덮어쓰기", 0, 2, true, true, "저장 2 · 건너뜀 0"},
      {"모두 덮어쓰기", 1, 1, true, true, "저장 2 · 건너뜀 0"},
      {"건너뛰기", 2, 2, false, false, "저장 0 · 건너뜀 2"},
      {"모두 건너뛰기", 3, 1, false, false, "저장 0 · 건너뜀 2"},
      {"취소 keeps the file in place and goes on", 4, 2, false, false, "저장 0 · 건너뜀 2"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    PlaceOldOutputs();
    dialogs_.Questions.clear();
    dialogs_.OnQuestion = [&row](const testing::ScriptedDialogs::Shown&) { return row.answer; };
    Convert();
    EXPECT_EQ(dialogs_.Questions.size(), row.questions);
    EXPECT_EQ(Rewritten("a.jpg"), row.aRewritten);
    EXPECT_EQ(Rewritten("b.jpg"), row.bRewritten);
    EXPECT_TRUE(ProgressText("Label4").startsWith(row.summary))
        << ProgressText("Label4").toStdString();
    EXPECT_EQ(ProgressText("Label2"), "변환 완료");
  }
}

// Cancelled while the first picture is in hand (its overwrite question is open): that
// picture is written whole, the next one is not taken and is counted as not converted, and
// no temporary file stays.
TEST_F(RunFromWindowTest, CancelEndsTheRunAfterThePictureInHand) {
  struct Case {
    const char* name;
    std::function<void()> cancel;
  };
  const Case cases[] = {
      {"cancel button", [this] { PressInProgress("Button2"); }},
      {"Esc", [this] { PressEscInProgress(); }},
      {"Esc in the main window", [this] { PressEsc(Window()); }},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    QDir(Path("out")).removeRecursively();
    MakeFolder("out");
    WriteFile("out/a.jpg", "old");
    dialogs_.OnQuestion = [&row](const testing::ScriptedDialogs::Shown&) {
      row.cancel();
      return 0;
    };
    Convert();
    EXPECT_TRUE(QImage(Path("out/a.jpg")).size() == QSize(54, 44));
    EXPECT_EQ(QDir(Path("out")).entryList(QDir::Files | QDir::Hidden), QStringList({"a.jpg"}));
    EXPECT_EQ(Shown(), (Progress{true, "변환 취소", "1 / 2", 1, 2, true}));
    EXPECT_TRUE(ProgressText("Label4").startsWith("저장 1 · 건너뜀 0 · 실패 0 · 미변환 1 · "))
        << ProgressText("Label4").toStdString();
    EXPECT_FALSE(Find<QPushButton>(ProgressWidget(), "Button2")->isEnabled());
    EXPECT_TRUE(dialogs_.Errors.empty());
    EXPECT_EQ(dialogs_.Sounds, 0);
  }
}

// A picture in hand that fails once the run is cancelled is counted as failed without a
// question: the user has already chosen to stop.
TEST_F(RunFromWindowTest, AFailureAfterTheCancelAsksNothing) {
  WriteFile("photos/a.jpg", "not a picture");
  MakeFolder("out");
  WriteFile("out/a.jpg", "old");
  dialogs_.OnQuestion = [this](const testing::ScriptedDialogs::Shown&) {
    PressInProgress("Button2");
    return 0;
  };
  Convert();
  ASSERT_EQ(dialogs_.Questions.size(), 1u);
  EXPECT_EQ(dialogs_.Questions[0].Caption, "덮어쓰기 확인");
  EXPECT_EQ(ProgressText("Label2"), "변환 취소");
  EXPECT_TRUE(ProgressText("Label4").startsWith("저장 0 · 건너뜀 0 · 실패 1 · 미변환 1 · "))
      << ProgressText("Label4").toStdString();
  EXPECT_EQ(ProgressText("Label5"), "실패: a.jpg");
  EXPECT_EQ(ReadFile("out/a.jpg"), "old");
  EXPECT_TRUE(dialogs_.Errors.empty());
}

// The run takes the list and the options at its start. While it goes on, the controls that
// would change them are off; a clear, a removal, a drop or a field changed from outside
// changes neither the list nor the run, and the list still selects, its thumbnail following.
// Afterwards every control is on again.
TEST_F(RunFromWindowTest, TheListAndTheOptionsStayAsTheRunTookThem) {
  MakePicture("photos/c.jpg", 40, 30, "JPG");
  MakePicture("photos/d.jpg", 40, 30, "JPG");
  MakePicture("more.jpg", 40, 30, "JPG");
  dialogs_.Directories.push_back(Path("photos"));
  Press("Button5");
  MakeFolder("out");
  WriteFile("out/a.jpg", "old");  // the first picture asks while the run goes on
  MakeFolder("elsewhere");
  auto* list = Find<QTreeWidget>(Window(), "LMDListBox1");
  const std::vector<std::string> inputs = {
      "Button11", "Button5",  "RadioButton1", "RadioButton2", "CheckBox1", "Edit4",   "CheckBox5",
      "Edit7",    "Button10", "LMDTrackBar1", "Button9",      "Button6",   "Button13"};
  std::vector<std::string> onDuringTheRun;
  bool listOn = false;
  bool dropTaken = true;
  QString thumbnailPath;
  dialogs_.OnQuestion = [&](const testing::ScriptedDialogs::Shown&) {
    for (const std::string& name : inputs) {
      if (Find<QWidget>(Window(), name.c_str())->isEnabled()) onDuringTheRun.push_back(name);
    }
    listOn = list->isEnabled();
    Press("Button11");
    Find<QAction>(Window(), "A1")->trigger();
    list->setCurrentItem(list->topLevelItem(2));
    thumbnailPath = Find<PictureThumbnail>(Window(), "Image1")->PicturePath();
    Find<QAction>(Window(), "N1")->trigger();
    PressDelete();
    dropTaken = DropOntoList({Path("more.jpg")});
    Find<QLineEdit>(Window(), "Edit7")->setText(Path("elsewhere"));
    return 0;
  };

  Convert();

  EXPECT_EQ(onDuringTheRun, std::vector<std::string>{});
  EXPECT_TRUE(listOn);
  EXPECT_EQ(thumbnailPath, Path("photos/c.jpg"));
  EXPECT_FALSE(dropTaken);
  EXPECT_EQ(list->topLevelItemCount(), 4);
  EXPECT_EQ(Find<QLabel>(Window(), "Label14")->text(), "파일 4개");
  for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg"})
    EXPECT_TRUE(Rewritten(name)) << name;
  EXPECT_EQ(QDir(Path("elsewhere")).entryList(QDir::Files), QStringList());
  EXPECT_EQ(Shown(), (Progress{true, "변환 완료", "4 / 4", 4, 4, true}));
  EXPECT_TRUE(ProgressText("Label4").startsWith("저장 4 · 건너뜀 0 · 실패 0 · "))
      << ProgressText("Label4").toStdString();
  for (const std::string& name : inputs) {
    EXPECT_TRUE(Find<QWidget>(Window(), name.c_str())->isEnabled()) << name;
  }
  EXPECT_TRUE(DropOntoList({Path("more.jpg")}));
  EXPECT_EQ(list->topLevelItemCount(), 5);
}

// Closed while the first of six pictures asks, after a clear and a drop were tried: the
// run stops after that picture, its thread ends, the summary counts the five never
// converted, and the window closes with its progress window.
TEST_F(RunFromWindowTest, ClosingDuringARunStopsItAndCountsWhatWasNotConverted) {
  Window().show();
  for (const char* name : {"c.jpg", "d.jpg", "e.jpg", "f.jpg"}) {
    MakePicture(QString("photos/") + name, 40, 30, "JPG");
  }
  MakePicture("more.jpg", 40, 30, "JPG");
  dialogs_.Directories.push_back(Path("photos"));
  Press("Button5");
  MakeFolder("out");
  WriteFile("out/a.jpg", "old");
  dialogs_.OnQuestion = [this](const testing::ScriptedDialogs::Shown& question) {
    if (question.Caption == "덮어쓰기 확인") {
      Press("Button11");
      DropOntoList({Path("more.jpg")});
      Press("Button8");
    }
    return 0;  // 덮어쓰기, and 종료 to the closing
  };

  Convert();

  ASSERT_EQ(dialogs_.Questions.size(), 2u);
  EXPECT_EQ(dialogs_.Questions[1].Answers, QStringList({"종료", "계속 변환"}));
  EXPECT_FALSE(Window().isVisible());
  EXPECT_FALSE(ProgressWidget().isVisible());
  EXPECT_EQ(QDir(Path("out")).entryList(QDir::Files | QDir::Hidden), QStringList({"a.jpg"}));
  EXPECT_TRUE(Rewritten("a.jpg"));
  EXPECT_EQ(Find<QTreeWidget>(Window(), "LMDListBox1")->topLevelItemCount(), 6);
  EXPECT_EQ(ProgressText("Label2"), "변환 취소");
  EXPECT_TRUE(ProgressText("Label4").startsWith("저장 1 · 건너뜀 0 · 실패 0 · 미변환 5 · "))
      << ProgressText("Label4").toStdString();
  EXPECT_TRUE(dialogs_.Errors.empty());
  EXPECT_EQ(dialogs_.Sounds, 0);
}

TEST_F(RunFromWindowTest, EmptyListIsANoticeAndNoRun) {
  Press("Button11");
  Convert();
  ASSERT_EQ(dialogs_.Messages.size(), 1u);
  EXPECT_EQ(dialogs_.Messages[0].Text, "변환할 파일을 선택해 주세요");
  EXPECT_EQ(dialogs_.Messages[0].Caption, "알림");
  EXPECT_FALSE(ProgressWidget().isVisible());
}

// A text file named ab.jpg lies between a.jpg and b.jpg.
TEST_F(RunFromWindowTest, AFailingPictureIsNamedAndSkippedOrStopsTheRun) {
  WriteFile("photos/ab.jpg", "not a picture");
  dialogs_.Directories.push_back(Path("photos"));
  Press("Button5");
  struct Case {
    const char* name;
    int answer;
    bool bWritten;
    Progress end;
    QString counts;
  };
  const Case cases[] = {
      {"건너뛰기",
       0,
       true,
       {true, "변환 완료", "3 / 3", 3, 3, true},
       "저장 2 · 건너뜀 0 · 실패 1 · "},
      // The third picture was taken on by a worker before the second one's error was told,
      // and is dropped unwritten.
      {"중지",
       1,
       false,
       {true, "변환 중지", "3 / 3", 1, 3, true},
       "저장 1 · 건너뜀 0 · 실패 1 · 미변환 1 · "},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    QDir(Path("out")).removeRecursively();
    dialogs_.Questions.clear();
    dialogs_.OnQuestion = [&row](const testing::ScriptedDialogs::Shown&) { return row.answer; };
    Convert();
    ASSERT_EQ(dialogs_.Questions.size(), 1u);
    const QString question = dialogs_.Questions[0].Text;
    EXPECT_TRUE(question.startsWith("ab.jpg 파일을 변환하지 못했습니다."))
        << question.toStdString();
    EXPECT_TRUE(question.contains("JPEG 파일이 아닙니다")) << question.toStdString();
    EXPECT_EQ(dialogs_.Questions[0].Answers, QStringList({"건너뛰기", "중지"}));
    EXPECT_TRUE(dialogs_.Errors.empty());
    EXPECT_TRUE(QFile::exists(Path("out/a.jpg")));
    EXPECT_EQ(QFile::exists(Path("out/b.jpg")), row.bWritten);
    EXPECT_EQ(Shown(), row.end);
    EXPECT_EQ(ProgressText("Label5"), "실패: ab.jpg");
    EXPECT_TRUE(ProgressText("Label4").startsWith(row.counts))
        << ProgressText("Label4").toStdString();
    PressInProgress("Button1");
    EXPECT_FALSE(ProgressWidget().isVisible());
  }
}

// An output folder that is the source folder, or a link to it, and a second picture of one
// name: with the overwrite switch off or on, no original and no file of the run is written
// over, and the question about each failing picture says why.
TEST_F(RunFromWindowTest, NoOriginalAndNoFileOfTheRunIsWrittenOver) {
  MakeFolder("more");
  MakePicture("more/a.jpg", 60, 30, "JPG");
  ASSERT_TRUE(QFile::link(Path("photos"), Path("link")));
  const QByteArray a = ReadFile("photos/a.jpg"), b = ReadFile("photos/b.jpg");
  struct Case {
    const char* name;
    QString outputFolder;
    bool moreListed;  // more/a.jpg picked after the two pictures of photos
    QStringList failed;
    QStringList reasons;
  };
  const Case cases[] = {
      {"the source folder",
       Path("photos"),
       false,
       {"a.jpg", "b.jpg"},
       {"The output " + Path("photos/a.jpg") + " would replace its own source",
        "The output " + Path("photos/b.jpg") + " would replace its own source"}},
      {"a link to the source folder",
       Path("link"),
       false,
       {"a.jpg", "b.jpg"},
       {"The output " + Path("link/a.jpg") + " would replace its own source",
        "The output " + Path("link/b.jpg") + " would replace its own source"}},
      {"two pictures of one name",
       Path("out"),
       true,
       {"a.jpg"},
       {"The output " + Path("out/a.jpg") + " of " + Path("more/a.jpg") +
        " was already written from " + Path("photos/a.jpg") + " in this run"}},
  };
  const QByteArray settings = SettingsText();
  for (const Case& row : cases) {
    for (const bool overwrite : {false, true}) {
      SCOPED_TRACE(std::string(row.name) + (overwrite ? ", overwrite on" : ""));
      QDir(Path("out")).removeRecursively();
      WriteSettings(settings + (overwrite ? "[CONFIG]\nOVERWRITE=1\n" : ""));
      dialogs_.Directories.push_back(Path("photos"));
      Press("Button5");
      if (row.moreListed) {
        Find<QRadioButton>(Window(), "RadioButton1")->setChecked(true);
        dialogs_.FileLists.push_back({Path("more/a.jpg")});
        Press("Button5");
        Find<QRadioButton>(Window(), "RadioButton2")->setChecked(true);
      }
      Find<QLineEdit>(Window(), "Edit7")->setText(row.outputFolder);
      dialogs_.Questions.clear();
      dialogs_.OnQuestion = [](const testing::ScriptedDialogs::Shown&) { return 0; };  // 건너뛰기

      Convert();

      ASSERT_EQ(dialogs_.Questions.size(), static_cast<std::size_t>(row.failed.size()));
      for (qsizetype at = 0; at < row.failed.size(); ++at) {
        const QString& question = dialogs_.Questions[at].Text;
        EXPECT_TRUE(question.startsWith(row.failed[at] + " 파일을 변환하지 못했습니다.\n\n" +
                                        row.reasons[at] + "\n\n"))
            << question.toStdString();
        EXPECT_EQ(dialogs_.Questions[at].Answers, QStringList({"건너뛰기", "중지"}));
      }
      EXPECT_EQ(ReadFile("photos/a.jpg"), a);
      EXPECT_EQ(ReadFile("photos/b.jpg"), b);
      EXPECT_TRUE(ProgressText("Label4").contains("실패 " + QString::number(row.failed.size())))
          << ProgressText("Label4").toStdString();
      if (row.moreListed) {
        EXPECT_EQ(QImage(Path("out/a.jpg")).width(), 40 + 14);  // the first picture's
      }
      PressInProgress("Button1");
    }
  }
}

// An earlier photo.html that this run did not write is asked about as a picture is, answers
// for all included, and is left alone by a run that wrote no picture.
TEST_F(RunFromWindowTest, AnEarlierPageIsAskedAboutAsAPictureIs) {
  struct Case {
    const char* name;
    bool oldPictures;  // out/a.jpg and out/b.jpg there before the run
    int answer;        // to every question
    QStringList asked;
    bool pageReplaced;
  };
  const Case cases[] = {
      {"덮어쓰기", false, 0, {"photo.html"}, true},
      {"건너뛰기", false, 2, {"photo.html"}, false},
      {"모두 덮어쓰기 for the pictures", true, 1, {"a.jpg"}, true},
      {"every picture skipped", true, 3, {"a.jpg"}, false},
  };
  WriteSettings(SettingsText() + "[CONFIG]\nAUTO_CREATE_HTML=1\n");
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    QDir(Path("out")).removeRecursively();
    if (row.oldPictures) PlaceOldOutputs();
    MakeFolder("out");
    WriteFile("out/photo.html", "the user's page");
    dialogs_.Questions.clear();
    dialogs_.OnQuestion = [&row](const testing::ScriptedDialogs::Shown&) { return row.answer; };

    Convert();

    QStringList asked;
    for (const testing::ScriptedDialogs::Shown& question : dialogs_.Questions) {
      EXPECT_EQ(question.Caption, "덮어쓰기 확인");
      asked << question.Text.section('(', 1).section(')', 0, 0);
    }
    EXPECT_EQ(asked, row.asked);
    const QByteArray page = ReadFile("out/photo.html");
    const QByteArray lines =
        "<img src=\"http://a.jpg\"><br><br>\r\n<img src=\"http://b.jpg\"><br><br>\r\n";
    EXPECT_EQ(page, row.pageReplaced ? lines : QByteArray("the user's page"));
    EXPECT_EQ(ProgressText("Label2"), "변환 완료");
    PressInProgress("Button1");
  }
}

// Only what a number is read from can be typed into a number field; an empty one still fails
// the run, and the error names the field.
TEST_F(RunFromWindowTest, NumberFieldsRefuseOtherTextAndErrorsNameTheField) {
  auto* width = Find<QLineEdit>(Window(), "Edit1");
  ASSERT_NE(width->validator(), nullptr);
  struct Case {
    QString text;
    QValidator::State state;
  };
  const Case cases[] = {
      {"12", QValidator::Acceptable},   {"-3", QValidator::Acceptable},
      {" 7", QValidator::Acceptable},   {"$1F", QValidator::Acceptable},
      {"0x1f", QValidator::Acceptable}, {"abc", QValidator::Invalid},
      {"1a", QValidator::Invalid},      {"1.5", QValidator::Invalid},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.text.toStdString());
    QString text = row.text;
    int position = 0;
    EXPECT_EQ(width->validator()->validate(text, position), row.state);
  }
  Find<QLineEdit>(Window(), "Edit3")->setText("");
  Convert();
  ASSERT_EQ(dialogs_.Errors.size(), 1u);
  EXPECT_EQ(dialogs_.Errors[0].Text, "바깥쪽 테두리 : '' is not a valid integer value.");
}

}  // namespace
}  // namespace framara::app
