/*
 * Works the main window as a user does, by clicking, ticking, selecting rows, dropping files and
 * triggering menu actions, then checks what the controls show and what ReadControls returns.
 * Answers to dialogs are queued in dialogs_ before the click that opens them, and an empty answer
 * stands for a cancelled dialog. The same object records titles, filters, start folders, messages
 * and errors for the checks afterwards. Steps inside a test build on the state the earlier ones
 * left, so their order matters.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <QTreeWidget>
#include <functional>

#include "WindowFixture.h"
#include "app/ColourSwatch.h"
#include "app/FileListBox.h"
#include "app/PictureThumbnail.h"
#include "app/WindowParts.h"
#include "support/ScopedVariable.h"
#include "support/TestJpeg.h"

namespace framara::app {
namespace {

using testing::Find;

// The helpers reach the window through Window(), so a test that needs a settings file or an
// environment variable has to set it up before calling the first of them.
class MainWindowTest : public testing::WindowTest {
 protected:
  template <typename Control>
  Control* Get(const char* name) {
    return Find<Control>(Window(), name);
  }
  // A disabled button ignores click(), so whatever enables it must be switched on first. The
  // handler runs before click() returns, so dialog answers have to be queued by then and results
  // can be checked right after.
  void Click(const char* button) { Get<QPushButton>(button)->click(); }
  // setChecked emits toggled when the state changes and does not emit clicked, so rules checked
  // this way have to hang on the state and not on a mouse click. Setting the state a box already
  // has does nothing.
  void Tick(const char* box, bool on) { Get<QCheckBox>(box)->setChecked(on); }
  // A row reads as its number, a space and its path, such as "3 /x/c.jpg", in the order shown.
  QStringList Rows() {
    QStringList rows;
    auto* list = Get<QTreeWidget>("LMDListBox1");
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
      rows << list->topLevelItem(i)->text(0) + " " + list->topLevelItem(i)->text(1);
    }
    return rows;
  }
  void SelectRow(int row) {
    auto* list = Get<QTreeWidget>("LMDListBox1");
    list->setCurrentItem(list->topLevelItem(row));
  }
  // The mode is set first because Button5 asks for files or for a folder depending on it; the
  // window stays in file mode afterwards. The path need not exist, and several tests add names
  // that were never written.
  void AddFile(const QString& path) {
    Get<QRadioButton>("RadioButton1")->setChecked(true);
    dialogs_.FileLists.push_back({path});
    Click("Button5");
  }
  // The counterpart of AddFile for folder mode: the answer goes into the folder queue, and the
  // list is refilled instead of extended when the folder has pictures.
  void PickFolder(const QString& path) {
    Get<QRadioButton>("RadioButton2")->setChecked(true);
    dialogs_.Directories.push_back(path);
    Click("Button5");
  }
  // The label showing exactly `text`; a missing one fails the test at once.
  QLabel* LabelShowing(const QString& text) {
    for (QLabel* label : Window().findChildren<QLabel*>()) {
      if (label->text() == text) return label;
    }
    throw std::runtime_error("no label shows " + text.toStdString());
  }
  // Reading the property by name lets labels and edit fields share one helper; a control without a
  // text property would give an empty string.
  QString Text(const char* field) {
    auto* widget = Get<QWidget>(field);
    return widget->property("text").toString();
  }
};

TEST_F(MainWindowTest, EnableRulesFollowTheirSwitchWhicheverWayItChanges) {
  struct Case {
    const char* name;
    const char* box;
    std::vector<const char*> controls;
  };
  const Case cases[] = {
      {"bottom margin", "CheckBox4", {"Edit8", "Button12", "CheckBox12"}},
      {"auto resize",
       "CheckBox5",
       {"Edit12", "CheckBox6", "CheckBox7", "CheckBox8", "CheckBox9", "CheckBox10", "CheckBox11",
        "LMDSpinEdit1", "LMDSpinEdit2"}},
  };
  const char* alwaysEnabled[] = {"RadioButton3", "RadioButton4", "Edit1",
                                 "Button1",      "Edit4",        "Button4"};
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    // Three steps take a switch through both directions whatever its start: CheckBox4 starts off
    // and changes at once, while CheckBox5 starts on, so its first step checks the state after
    // start-up.
    for (bool on : {true, false, true}) {
      Tick(row.box, on);
      for (const char* control : row.controls) {
        SCOPED_TRACE(control);
        EXPECT_EQ(Get<QWidget>(control)->isEnabled(), on);
      }
      for (const char* control : alwaysEnabled) EXPECT_TRUE(Get<QWidget>(control)->isEnabled());
    }
  }
  // A disabled control keeps its value, and the camera data switch counts only while enabled.
  Tick("CheckBox12", true);
  Tick("CheckBox4", false);
  EXPECT_TRUE(Get<QCheckBox>("CheckBox12")->isChecked());
  EXPECT_FALSE(Window().ReadControls().WriteExif);
  Tick("CheckBox4", true);
  EXPECT_TRUE(Window().ReadControls().WriteExif);
}

TEST_F(MainWindowTest, ColourDialogStartsOnTheLastChosenColourAndSetsOneSwatch) {
  // The answers are used in click order: the first goes to Button3, the invalid colour cancels
  // Button1, and the red goes to Button4.
  dialogs_.Colours = {QColor(10, 20, 30), QColor(), QColor(200, 0, 0)};
  Click("Button3");
  Click("Button1");  // cancelled
  Click("Button4");
  ASSERT_EQ(dialogs_.ColourStarts.size(), 3u);
  EXPECT_EQ(dialogs_.ColourStarts[0], QColor(Qt::black));
  EXPECT_EQ(dialogs_.ColourStarts[1], QColor(10, 20, 30));
  // The cancelled dialog left the remembered colour alone, so the third one still starts on the
  // first choice.
  EXPECT_EQ(dialogs_.ColourStarts[2], QColor(10, 20, 30));
  EXPECT_EQ(Get<ColourSwatch>("Panel1")->colour(), 0x000000u);
  EXPECT_EQ(Get<ColourSwatch>("Panel2")->colour(), 0xFFFFFFu);
  // A Colour holds red in its lowest byte: 10, 20, 30 are 0x0A, 0x14, 0x1E and give 0x1E140A, and
  // a red of 200 gives 0x0000C8.
  EXPECT_EQ(Get<ColourSwatch>("Panel3")->colour(), 0x1E140Au);
  EXPECT_EQ(Get<ColourSwatch>("Panel4")->colour(), 0x0000C8u);
  EXPECT_EQ(Window().ReadControls().OuterColor, 0x1E140Au);
}

TEST_F(MainWindowTest, PickedSignatureSetsTheMarginHeightOrShowsTheError) {
  Tick("CheckBox4", true);  // the picker is reachable only with the margin on
  QString signature = MakePicture("sig.bmp", 40, 17, "BMP");
  WriteFile("broken.bmp", "BM not a bitmap");
  // One answer for each of the three clicks: a file that fails to decode, a cancelled pick and a
  // good bitmap.
  dialogs_.Files = {Path("broken.bmp"), QString(), signature};

  Click("Button12");
  ASSERT_EQ(dialogs_.Errors.size(), 1u);
  EXPECT_EQ(dialogs_.Errors[0].Text, "Bitmap image is not valid.");
  EXPECT_EQ(dialogs_.Errors[0].Caption, "Framara");
  // The path is taken over even though decoding failed; the margin height stays at its default of
  // 20.
  EXPECT_EQ(Text("Edit8"), Path("broken.bmp"));
  EXPECT_EQ(Text("Edit4"), "20");

  Click("Button12");  // cancelled
  EXPECT_EQ(Text("Edit8"), Path("broken.bmp"));

  Click("Button12");
  EXPECT_EQ(Text("Edit8"), signature);
  // The height of the 40 by 17 bitmap replaces the margin's 20.
  EXPECT_EQ(Text("Edit4"), "17");
  EXPECT_TRUE(Get<QCheckBox>("CheckBox4")->isChecked());
  // The bracketed letters match either case, so SIG.BMP is offered as well as sig.bmp.
  EXPECT_EQ(dialogs_.FileFilters.back(), "*.bmp (*.[bB][mM][pP])");
  EXPECT_EQ(dialogs_.Errors.size(), 1u);
}

TEST_F(MainWindowTest, RadioPairsAndQualityLabel) {
  Get<QRadioButton>("RadioButton3")->setChecked(true);
  EXPECT_FALSE(Get<QRadioButton>("RadioButton4")->isChecked());
  EXPECT_TRUE(Window().ReadControls().LeftAlign);
  AddFile(Path("x.jpg"));
  Get<QRadioButton>("RadioButton2")->setChecked(true);
  // The four radio buttons form two independent pairs: choosing RadioButton2 releases RadioButton1
  // but leaves the alignment pair alone.
  EXPECT_FALSE(Get<QRadioButton>("RadioButton1")->isChecked());
  EXPECT_EQ(Rows(), QStringList{"1 " + Path("x.jpg")});  // switching mode keeps the list
  Get<QSlider>("LMDTrackBar1")->setValue(42);
  EXPECT_EQ(Text("Label11"), "42");
  Get<QSpinBox>("LMDSpinEdit1")->setValue(9);
  // QSpinBox limits a value to its range, so 9 ends at the maximum of 5.
  EXPECT_EQ(Get<QSpinBox>("LMDSpinEdit1")->value(), 5);
}

TEST_F(MainWindowTest, RowNumbersAreSetOnceAndRemovalKeepsTheOthers) {
  for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) AddFile(Path(name));
  // With no row selected the preview target is the first row; it falls back to that row again once
  // the selected one is removed.
  EXPECT_EQ(Text("Label13"), Path("a.jpg"));
  EXPECT_EQ(Get<QLabel>("Label13")->textFormat(), Qt::PlainText);  // a path is never markup
  SelectRow(1);
  EXPECT_EQ(Text("Label13"), Path("b.jpg"));
  Get<QAction>("N1")->trigger();
  EXPECT_EQ(Text("Label13"), Path("a.jpg"));
  AddFile(Path("b.jpg"));
  // Removing row 2 leaves the numbers 1 and 3. The new row is numbered by the list's length, two
  // rows left plus one, so 3 appears twice; numbers do not identify a row. The path b.jpg is
  // accepted again because its earlier row is gone.
  EXPECT_EQ(Rows(),
            (QStringList{"1 " + Path("a.jpg"), "3 " + Path("c.jpg"), "3 " + Path("b.jpg")}));
  EXPECT_EQ(Text("Edit5"), Path("b.jpg"));

  Get<QAction>("N1")->trigger();  // nothing selected now
  ASSERT_EQ(dialogs_.Messages.size(), 1u);
  EXPECT_EQ(dialogs_.Messages[0].Text, "선택된 파일이 없습니다");
  EXPECT_EQ(Rows().size(), 3);

  dialogs_.FileLists.push_back({});  // a cancelled pick changes nothing
  Click("Button5");
  EXPECT_EQ(Rows().size(), 3);

  Get<QAction>("A1")->trigger();
  EXPECT_TRUE(Rows().isEmpty());
  EXPECT_EQ(Text("Label13"), "없음");
  // Clearing the list resets the preview target but leaves the source field as it was.
  EXPECT_EQ(Text("Edit5"), Path("b.jpg"));
  AddFile(Path("b.jpg"));
  SelectRow(0);
  Get<QAction>("N1")->trigger();
  EXPECT_EQ(Text("Label13"), "없음");
  // One pattern covers both endings in either case, since the star matches nothing in .jpg and the
  // E in .JPEG.
  EXPECT_EQ(dialogs_.FileFilters.front(), "*.JPG, *.JPEG (*.[jJ][pP]*[gG])");
}

TEST_F(MainWindowTest, DirectoryModeRefillsTheListFromTheFolderPictures) {
  QString photos = MakeFolder("photos");
  // Written out of order to show that the list is sorted by name. The name d.jpg.txt must be left
  // out because it does not end like a picture.
  for (const char* name : {"c.JPEG", "a.JPG", "d.jpg.txt", "b.jpeg"}) {
    WriteFile(QString("photos/") + name, "x");
  }
  // A folder with a picture's name is listed too, as the match goes by name.
  MakeFolder("photos/e.jpg");
  QString empty = MakeFolder("empty");
  AddFile(Path("old.jpg"));

  // The trailing slash must be dropped, or the row paths and the output folder would contain a
  // double one.
  PickFolder(photos + "/");
  EXPECT_EQ(dialogs_.DirectoryTitles.back(), "사진이 들어있는 디렉토리를 선택해 주세요");
  EXPECT_EQ(Text("Edit5"), photos);
  // Picking a folder replaces old.jpg and starts the numbers at 1 again, where picking files
  // appends.
  EXPECT_EQ(Rows(), (QStringList{"1 " + photos + "/a.JPG", "2 " + photos + "/b.jpeg",
                                 "3 " + photos + "/c.JPEG", "4 " + photos + "/e.jpg"}));
  EXPECT_EQ(Text("Label13"), photos + "/a.JPG");
  EXPECT_EQ(Text("Edit7"), photos + "/output");

  PickFolder(empty);  // no pictures: only the source field changes
  EXPECT_EQ(Text("Edit5"), empty);
  EXPECT_EQ(Rows().size(), 4);
  EXPECT_EQ(Text("Edit7"), photos + "/output");
  // Switching the box off and on works the output folder out anew from the source field, which now
  // names the empty folder.
  Tick("CheckBox13", false);
  Tick("CheckBox13", true);
  EXPECT_EQ(Text("Edit7"), empty + "/output");

  dialogs_.Directories.push_back(QString());
  Click("Button5");
  EXPECT_EQ(Text("Edit5"), empty);
}

TEST_F(MainWindowTest, OutputFieldFallsBackToTheStartUpDirectory) {
  WriteSettings("[SETTING]\nSAVE_TO_OUTPUT=1\n[IO]\nOUTPUT_DIRECTORY=/srv/framed\n");
  auto* field = Get<QLineEdit>("Edit7");
  // With CheckBox13 on, the output folder follows the source; no source is chosen yet, so the
  // field shows a prompt instead of the folder from the settings.
  EXPECT_EQ(field->text(), "사진 파일/디렉토리를 선택하세요");
  EXPECT_TRUE(field->isReadOnly());

  Tick("CheckBox13", false);
  EXPECT_EQ(field->text(), "/srv/framed");
  EXPECT_FALSE(field->isReadOnly());
  EXPECT_TRUE(Get<QPushButton>("Button10")->isEnabled());
  dialogs_.Directories = {QString("/srv/other"), QString()};
  Click("Button10");
  EXPECT_EQ(dialogs_.DirectoryTitles.back(), "변경된 파일을 저장할 디렉토리를 선택해 주세요");
  EXPECT_EQ(field->text(), "/srv/other");
  Click("Button10");  // cancelled
  EXPECT_EQ(field->text(), "/srv/other");
  EXPECT_EQ(Window().ReadControls().OutputDirectory, "/srv/other");

  Tick("CheckBox13", true);
  EXPECT_FALSE(Get<QPushButton>("Button10")->isEnabled());
  Tick("CheckBox13", false);
  // The field returns to the folder loaded at start-up and not to /srv/other: the folder picked in
  // between is not kept once the box has been ticked.
  EXPECT_EQ(field->text(), "/srv/framed");
}

// A settings file that names no output folder gives "framara" in the user's pictures folder,
// never /tmp.
TEST_F(MainWindowTest, WithoutAFolderInTheSettingsTheOutputGoesToThePicturesFolder) {
  MakeFolder("config");
  WriteFile("config/user-dirs.dirs", "XDG_PICTURES_DIR=\"/srv/photos\"\n");
  // Set before the first use of the window, because the default output folder depends on it. The
  // pictures folder comes from user-dirs.dirs in this directory, and "framara" is appended to it.
  const framara::testing::ScopedVariable configHome("XDG_CONFIG_HOME",
                                                    Path("config").toStdString());
  WriteSettings("[SETTING]\nSAVE_TO_OUTPUT=1\n[IO]\nDIRECTORY_SELECT=1\n");
  Tick("CheckBox13", false);
  EXPECT_EQ(Text("Edit7"), "/srv/photos/framara");
}

TEST_F(MainWindowTest, DroppedFilesAndFoldersAreAppendedLikePicks) {
  QString album = MakeFolder("album");
  WriteFile("album/2.jpg", "x");
  WriteFile("album/1.jpg", "x");
  WriteFile("single.jpg", "x");
  WriteFile("notes.txt", "x");
  AddFile(Path("first.jpg"));

  // The text file is skipped and the folder is opened up into its pictures in name order, although
  // 2.jpg was written first. Unlike a picked folder, a dropped one extends the list.
  EXPECT_TRUE(DropOntoList({Path("single.jpg"), Path("notes.txt"), album}));

  EXPECT_EQ(Rows(), (QStringList{"1 " + Path("first.jpg"), "2 " + Path("single.jpg"),
                                 "3 " + album + "/1.jpg", "4 " + album + "/2.jpg"}));
  // The last item dropped becomes the source, and the output folder follows it.
  EXPECT_EQ(Text("Edit5"), album);
  EXPECT_EQ(Text("Label13"), Path("first.jpg"));
  EXPECT_EQ(Text("Edit7"), album + "/output");
}

// The list never holds one file twice, whether it comes again through the picker, a drop or
// the program's command line, by the same path or another that reaches it; a notice tells
// how many were left out, and none opens when nothing was.
TEST_F(MainWindowTest, AFileTheListHoldsIsRefusedWithANotice) {
  const QString album = MakeFolder("album");
  WriteFile("album/a.jpg", "x");
  WriteFile("album/b.jpg", "x");
  WriteFile("album/c.jpg", "x");
  // The link gives the album's files a second path, so comparing path texts alone would let them
  // in twice. ASSERT, because the cases below need it.
  ASSERT_TRUE(QFile::link(album, Path("link")));
  struct Case {
    const char* name;
    std::function<void()> add;
    QStringList newRows;
    QString notice;  // empty: none
  };
  // The rows build on each other and on a.jpg, added first. Picking a, b, a leaves out both a's:
  // 2. Dropping the album finds a and b held and adds c, which then comes again through the link:
  // 3. The linked folder on the command line brings a, b and c, now held: 3.
  const Case cases[] = {
      {"picked files, one of them twice",
       [&] {
         Get<QRadioButton>("RadioButton1")->setChecked(true);
         dialogs_.FileLists.push_back({album + "/a.jpg", album + "/b.jpg", album + "/a.jpg"});
         Click("Button5");
       },
       {album + "/b.jpg"},
       "이미 목록에 있는 파일 2개는 다시 추가하지 않았습니다."},
      {"a dropped folder and a file through a linked folder",
       [&] {
         DropOntoList({album, Path("link") + "/c.jpg"});
       },
       {album + "/c.jpg"},
       "이미 목록에 있는 파일 3개는 다시 추가하지 않았습니다."},
      {"the command line",
       [&] { Window().AddPictures({Path("link")}); },
       {},
       "이미 목록에 있는 파일 3개는 다시 추가하지 않았습니다."},
      {"nothing held yet", [&] { AddFile(Path("new.jpg")); }, {Path("new.jpg")}, ""},
  };
  AddFile(album + "/a.jpg");
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    const QStringList before = Rows();
    // Dropped before each step, so the count below is of this row's notices alone.
    dialogs_.Messages.clear();
    row.add();
    QStringList added;
    // New rows are appended, so those past the old length are the added ones. The cut after the
    // first space removes the number and keeps any spaces in the path.
    for (const QString& line : Rows().mid(before.size())) added << line.section(' ', 1);
    EXPECT_EQ(added, row.newRows);
    ASSERT_EQ(dialogs_.Messages.size(), row.notice.isEmpty() ? 0u : 1u);
    if (!row.notice.isEmpty()) {
      EXPECT_EQ(dialogs_.Messages[0].Text, row.notice);
    }
  }
}

TEST_F(MainWindowTest, PickedFilesGoInTogetherAndDeleteRemovesEverySelectedRow) {
  QString album = MakeFolder("album");
  QStringList picked;
  for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg"}) picked << album + "/" + name;
  Get<QRadioButton>("RadioButton1")->setChecked(true);
  EXPECT_EQ(Text("Label14"), "파일 0개");
  dialogs_.FileLists = {picked};
  Click("Button5");
  EXPECT_EQ(Text("Label14"), "파일 4개");
  // Of several files picked together the last one is shown as the source.
  EXPECT_EQ(Text("Edit5"), album + "/d.jpg");

  auto* list = Get<FileListBox>("LMDListBox1");
  SelectRow(1);
  // Adds row 3 to the selection without making it current, so two rows are selected while row 1
  // stays the preview target.
  list->topLevelItem(3)->setSelected(true);
  EXPECT_EQ(Text("Label13"), album + "/b.jpg");  // the current row of the selected ones
  PressDelete();
  EXPECT_EQ(Rows(), (QStringList{"1 " + album + "/a.jpg", "3 " + album + "/c.jpg"}));
  EXPECT_EQ(Text("Label14"), "파일 2개");
  EXPECT_EQ(Text("Label13"), album + "/a.jpg");
  PressDelete();  // nothing selected: nothing happens, and no box opens
  EXPECT_EQ(Rows().size(), 2);
  EXPECT_TRUE(dialogs_.Messages.empty());

  // The picker opens where the last source was picked, a file's folder or a picked folder.
  dialogs_.FileLists = {{}, {}};
  Click("Button5");
  QString other = MakeFolder("other");
  PickFolder(other);
  Get<QRadioButton>("RadioButton1")->setChecked(true);
  Click("Button5");
  // The first pick had no source yet and got an empty folder. The second starts in the folder of
  // d.jpg, the third in the folder just picked; the cancelled pick between them changed nothing.
  EXPECT_EQ(dialogs_.FileListFolders, (std::vector<QString>{QString(), album, other}));
  Get<QAction>("A1")->trigger();
  EXPECT_EQ(Text("Label14"), "파일 0개");
}

TEST_F(MainWindowTest, LongPreviewTargetIsCutInTheMiddleWithTheWholePathAsTooltip) {
  auto* target = Get<MiddleElidedLabel>("Label13");
  EXPECT_TRUE(target->toolTip().isEmpty());
  // The 120 letters make the path wider than the label, so it has to be cut.
  const QString path = Path(QString(120, u'x') + "/IMG_0042.jpg");
  AddFile(path);
  // Shown so that the layout gives the label the width the cut depends on.
  Window().show();
  EXPECT_EQ(target->text(), path);
  EXPECT_EQ(target->toolTip(), path);
  // text() keeps the whole path, and ShownText() gives the shortened form that is painted.
  const QString shown = target->ShownText();
  // Elided to the label's width: a text as wide as the label fits.
  EXPECT_LE(target->fontMetrics().horizontalAdvance(shown), target->width());
  EXPECT_TRUE(shown.contains(u'…')) << shown.toStdString();
  EXPECT_TRUE(shown.startsWith(path.left(3))) << shown.toStdString();
  EXPECT_TRUE(shown.endsWith("G_0042.jpg")) << shown.toStdString();
  Get<QAction>("A1")->trigger();
  // A text that fits is shown whole and needs no tooltip.
  EXPECT_EQ(target->ShownText(), "없음");
  EXPECT_TRUE(target->toolTip().isEmpty());
}

TEST_F(MainWindowTest, CaptionsBesideAFieldAreGreyedWithIt) {
  struct Case {
    const char* name;
    const char* box;
    std::vector<const char*> captions;
  };
  const Case cases[] = {
      {"bottom margin", "CheckBox4", {"서명 bitmap 삽입 : "}},
      {"auto resize",
       "CheckBox5",
       {"( 너비지정 : ", "px 로 변경하기 : 높이는 비율조정) ",
        "( Sharpen 강도 :", "( Blur 강도 :"}},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    for (bool on : {false, true, false}) {
      Tick(row.box, on);
      for (const char* caption : row.captions) {
        SCOPED_TRACE(caption);
        // Captions are found by their exact text, trailing spaces included, so a changed wording
        // fails in LabelShowing.
        EXPECT_EQ(LabelShowing(caption)->isEnabled(), on);
      }
    }
  }
  // A caption of a field no rule switches off stays as it is.
  EXPECT_TRUE(LabelShowing("( '아래여백'이 체크 되어야 선택가능)")->isEnabled());
}

TEST_F(MainWindowTest, ThumbnailShowsTheSelectedPictureUprightAndSmall) {
  const QString wide = MakePicture("wide.jpg", 800, 600, "JPG");
  const QString tall = MakePicture("tall.jpg", 300, 400, "JPG");
  const QString tiny = MakePicture("tiny.jpg", 40, 20, "JPG");
  // Stored wide, to be turned a quarter: shown tall.
  MakePicture("stored.jpg", 800, 600, "JPG");
  const QByteArray stored = ReadFile("stored.jpg");
  const std::string exif = framara::testing::Segment(0xE1, framara::testing::OrientationExif(6));
  // A JPEG starts with a two-byte marker, and the Exif segment belongs right behind it, so the
  // file is split after two bytes. Orientation 6 asks for a quarter turn clockwise.
  WriteFile("turned.jpg", stored.left(2) + QByteArray::fromStdString(exif) + stored.mid(2));
  WriteFile("broken.jpg", "not a picture");
  for (const QString& path : {wide, tall, tiny, Path("turned.jpg"), Path("broken.jpg")}) {
    AddFile(path);
  }
  auto* thumbnail = Get<PictureThumbnail>("Image1");
  struct Case {
    const char* name;
    int row;
    QSize size;
  };
  // Large pictures are scaled to a height of 72 with their proportions kept: 800 * 72 / 600 = 96
  // and 300 * 72 / 400 = 54. The turned one counts as 600 by 800 and also gives 54. A 40 by 20
  // picture is not enlarged, and an unreadable one leaves an empty image of size 0 by 0.
  const Case cases[] = {
      {"landscape", 0, {96, 72}},
      {"portrait", 1, {54, 72}},
      {"smaller than the box", 2, {40, 20}},
      {"turned upright by its orientation", 3, {54, 72}},
      {"unreadable", 4, {0, 0}},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    QEventLoop reading;
    // Connected before the row is selected, so the end of the read cannot be missed. The timer
    // ends the wait if no signal comes, and the size check then decides.
    QObject::connect(thumbnail, &PictureThumbnail::PictureShown, &reading, &QEventLoop::quit);
    QTimer::singleShot(5000, &reading, &QEventLoop::quit);
    SelectRow(row.row);
    reading.exec();
    const QImage shown = thumbnail->pixmap().toImage();
    EXPECT_EQ(shown.size(), row.size);
    // An empty image has no centre pixel to compare.
    if (shown.isNull()) continue;
    // The picture's colour, give or take the JPEG's rounding.
    const QColor centre = shown.pixelColor(shown.rect().center());
    EXPECT_NEAR(centre.red(), 200, 4);
    EXPECT_NEAR(centre.green(), 120, 4);
    EXPECT_NEAR(centre.blue(), 40, 4);
  }
  // A list cleared while a picture is read: the read's end shows nothing beside no target.
  SelectRow(0);
  Get<QAction>("A1")->trigger();
  // Checked once before events run, for the clearing itself, and again after the wait, for a read
  // that finishes late.
  EXPECT_TRUE(thumbnail->pixmap().isNull());
  QEventLoop reading;
  QObject::connect(thumbnail, &PictureThumbnail::PictureShown, &reading, &QEventLoop::quit);
  QTimer::singleShot(1000, &reading, &QEventLoop::quit);  // far longer than the read takes
  reading.exec();
  EXPECT_TRUE(thumbnail->pixmap().isNull());
}

}  // namespace
}  // namespace framara::app
