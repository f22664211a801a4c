/*
 * Builds the main window from a settings file, or from none, and compares what its controls show
 * with expected values. An expectation is a control name, a property name and a value, and
 * ExpectShown reads it through Qt's property system, so one table serves check boxes, edit fields,
 * labels and sliders alike. The settings must be on disk before the window is built, which is why
 * the tests write them first. Messages and errors the window raises land in scripted dialogs,
 * where the tests look them up.
 */
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QVariant>
#include <QWidget>
#include <cstdio>
#include <string>

#include "WindowFixture.h"
#include "app/ColourSwatch.h"

namespace framara::app {
namespace {

using testing::Find;

// The family fontconfig's own command matches first for `pattern` on this machine.
std::string FcMatchFamily(const std::string& pattern) {
  // The format prints the first family name without a line break, so the output can be compared as
  // it is. The single quotes keep the shell from touching the pattern, which therefore must not
  // contain one itself.
  const std::string command = "fc-match -f '%{family[0]}' '" + pattern + "'";
  FILE* output = popen(command.c_str(), "r");
  // A command that cannot be started gives an empty family, and so does one that prints nothing;
  // the caller expects a non-empty name, so either case fails the test.
  if (output == nullptr) return {};
  std::string family;
  char buffer[256];
  while (const std::size_t count = std::fread(buffer, 1, sizeof buffer, output)) {
    family.append(buffer, count);
  }
  pclose(output);
  return family;
}

// One expected property of one control after start-up.
struct Shown {
  const char* control;
  const char* property;
  QVariant value;
};

void ExpectShown(const QObject& window, const std::vector<Shown>& expected) {
  for (const Shown& item : expected) {
    SCOPED_TRACE(std::string(item.control) + "." + item.property);
    // A property the control does not have reads as an invalid QVariant, which differs from the
    // expected value, so a misspelt property name fails here.
    EXPECT_EQ(Find<QWidget>(window, item.control)->property(item.property), item.value);
  }
}

// What a start without a settings file shows: the key table's defaults.
const std::vector<Shown> kDefaults = {
    {"CheckBox1", "checked", true},
    {"CheckBox2", "checked", true},
    {"CheckBox3", "checked", true},
    {"CheckBox4", "checked", false},
    {"Edit1", "text", "1"},
    {"Edit2", "text", "5"},
    {"Edit3", "text", "1"},
    {"Edit4", "text", "20"},
    {"LMDTrackBar1", "value", 95},
    {"Label11", "text", "95"},
    {"CheckBox5", "checked", true},
    {"Edit12", "text", "640"},
    {"Edit12", "enabled", true},
    {"CheckBox6", "checked", true},
    {"CheckBox7", "checked", true},
    {"CheckBox12", "checked", true},
    {"CheckBox12", "enabled", false},
    {"Edit8", "enabled", false},
    {"CheckBox13", "checked", true},
    {"Edit7", "text", "사진 파일/디렉토리를 선택하세요"},
    {"Edit7", "readOnly", true},
    {"Button10", "enabled", false},
    {"RadioButton2", "checked", true},
    {"RadioButton1", "checked", false},
    {"RadioButton4", "checked", true},
    {"RadioButton3", "checked", false},
    {"Label13", "text", "없음"},
    {"Edit5", "text", ""},
    {"LMDSpinEdit1", "value", 0},
    {"LMDSpinEdit2", "value", 0},
};

class MainWindowStartUpTest : public testing::WindowTest {};

// The row without a settings file has to stay first, because nothing in the loop removes the file
// a later row writes.
TEST_F(MainWindowStartUpTest, ControlsShowTheLoadedValues) {
  struct Case {
    const char* name;
    const char* settings;  // nullptr: no settings file at all
    std::vector<Shown> shown;
  };
  // QUALITY=150 ends at 100, the levels -3 and 9 end at 0 and 5, and 0x280 is hexadecimal for 640
  // (2 * 256 + 8 * 16). INNER_BORDER=-5 is shown unchanged, and BOTTOM_SPACE=2 ticks its box.
  const Case cases[] = {
      {"no settings file", nullptr, kDefaults},
      {"only the dialog's section, as its first save leaves it: as without a file",
       "[CONFIG]\nGRAYSCALE=1\n", kDefaults},
      {"out of range, negative and hexadecimal values",
       "[USEORNOT]\nBOTTOM_SPACE=2\n[SETTING]\nINNER_BORDER=-5\nQUALITY=150\nWRITE_EXIF=1\n"
       "SAVE_TO_OUTPUT=0\n[IO]\nDIRECTORY_SELECT=0\nOUTPUT_DIRECTORY=/srv/out\n"
       "[RESIZE]\nUSE_AUTO_RESIZE=1\nFIXED_WIDTH=0x280\nSHARP_LEVEL=-3\nBLUR_LEVEL=9\n"
       "[COLOR]\nCOLOR1=255\n",
       {{"CheckBox4", "checked", true},
        {"CheckBox12", "enabled", true},
        {"Edit8", "enabled", true},
        {"Button12", "enabled", true},
        {"Edit1", "text", "-5"},
        {"LMDTrackBar1", "value", 100},
        {"Label11", "text", "100"},
        {"Edit12", "text", "640"},
        {"LMDSpinEdit2", "value", 0},
        {"LMDSpinEdit1", "value", 5},
        {"Edit7", "text", "/srv/out"},
        {"Edit7", "readOnly", false},
        {"Button10", "enabled", true},
        {"RadioButton1", "checked", true},
        {"RadioButton2", "checked", false}}},
      {"non-numeric width gives the default",
       "[RESIZE]\nUSE_AUTO_RESIZE=0\nFIXED_WIDTH=wide\n",
       {{"Edit12", "text", "640"}, {"Edit12", "enabled", false}}},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    // Fresh for each row, so a message from one start cannot count against the next, and declared
    // before the window so that it outlives it.
    testing::ScriptedDialogs dialogs;
    if (row.settings) WriteSettings(row.settings);
    MainWindow window(dialogs, SettingsPath());
    ExpectShown(window, row.shown);
    EXPECT_TRUE(dialogs.Messages.empty());
  }
}

TEST_F(MainWindowStartUpTest, BuiltInColoursAndWindowFrame) {
  MainWindow& window = Window();
  Colour expected[] = {0x000000, 0xFFFFFF, 0x000000, 0xFFFFFF};
  const char* names[] = {"Panel1", "Panel2", "Panel3", "Panel4"};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(names[i]);
    EXPECT_EQ(Find<ColourSwatch>(window, names[i])->colour(), expected[i]);
  }
  EXPECT_EQ(window.windowTitle(), "Framara Ver 1.0a");
  EXPECT_EQ(window.size(), QSize(583, 586));
  EXPECT_FALSE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_EQ(window.font().pixelSize(), 12);
  // The pattern carries the window font's pixel size because fontconfig rules may depend on it.
  const std::string korean = FcMatchFamily("sans-serif:lang=ko:pixelsize=12");
  EXPECT_FALSE(korean.empty());
  EXPECT_EQ(window.font().family().toStdString(), korean);
  // fontconfig answers with the nearest face even when none covers Korean, so equal names alone
  // would not show that the font has Korean letters.
  EXPECT_TRUE(
      QFontDatabase::families(QFontDatabase::Korean).contains(QString::fromStdString(korean)));
  auto* dialog = Find<QWidget>(window, "Form2");
  auto* progress = Find<QWidget>(window, "Form3");
  // Both secondary windows can be found by name right after start-up, yet must not be on screen.
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_FALSE(progress->isVisible());
  EXPECT_EQ(progress->size(), QSize(345, 135));
  EXPECT_TRUE(progress->windowFlags() & Qt::FramelessWindowHint);
}

// The bitmap is 12 pixels wide and 30 high, and its height wins over both keys: the margin becomes
// 30 instead of 20, and its switch is on although the file says 0.
TEST_F(MainWindowStartUpTest, SignatureNamedInTheSettingsSetsTheBottomMargin) {
  QString signature = MakePicture("sig.bmp", 12, 30, "BMP");
  WriteSettings("[USEORNOT]\nBOTTOM_SPACE=0\n[SETTING]\nBOTTOM_SPACE=20\nSIGNATURE_FILE=\"" +
                signature.toUtf8() + "\"\n");
  MainWindow& window = Window();
  ExpectShown(window, {{"CheckBox4", "checked", true},
                       {"Edit4", "text", "30"},
                       {"Edit8", "text", signature},
                       {"Edit8", "enabled", true},
                       {"Button12", "enabled", true},
                       {"CheckBox12", "enabled", true}});
  EXPECT_TRUE(dialogs_.Messages.empty());
}

TEST_F(MainWindowStartUpTest, MissingSignatureIsReportedAndChangesNothingElse) {
  QString missing = Path("gone.bmp");
  WriteSettings("[SETTING]\nBOTTOM_SPACE=20\nSIGNATURE_FILE=" + missing.toUtf8() + "\n");
  MainWindow& window = Window();
  // ASSERT ends the test when the message did not come, since the next lines index it.
  ASSERT_EQ(dialogs_.Messages.size(), 1u);
  EXPECT_EQ(dialogs_.Messages[0].Text, "서명파일을 열 수 없습니다. 경로를 확인하세요.");
  EXPECT_EQ(dialogs_.Messages[0].Caption, "Framara");
  // The path stays in the field, while the margin keeps the file's 20 and its switch stays off.
  ExpectShown(window, {{"Edit8", "text", missing},
                       {"CheckBox4", "checked", false},
                       {"Edit4", "text", "20"},
                       {"Edit8", "enabled", false}});
  EXPECT_TRUE(dialogs_.Errors.empty());
}

}  // namespace
}  // namespace framara::app
