/*
 * Clicks the save and cancel buttons of the main window and its advanced settings dialog, then
 * compares the settings file with the exact text expected. Most tests write a settings file,
 * change controls found by object name, press a button and read the file back. The fixture makes
 * the main window on first use and the dialog lives inside it, so settings the controls should
 * show have to be written before that first use. Control state also carries over from one opening
 * of the dialog to the next within a test. Notices, errors and opened addresses are read from the
 * scripted dialogs.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>
#include <functional>

#include "WindowFixture.h"
#include "app/AdvancedSettingsDialog.h"
#include "settings/UserFolders.h"

namespace framara::app {
namespace {

using testing::Find;

// The main sections as a save from nothing writes them with the defaults.
const QByteArray kBuiltInMainText =
    "[USEORNOT]\nINNER_BORDER=1\nMID_BORDER=1\nOUTER_BORDER=1\nBOTTOM_SPACE=0\n"
    "[SETTING]\nINNER_BORDER=1\nMID_BORDER=5\nOUTER_BORDER=1\nBOTTOM_SPACE=20\n"
    "SIGNATURE_FILE=\nLEFT_ALIGN=0\nQUALITY=95\nWRITE_EXIF=1\nSAVE_TO_OUTPUT=1\n"
    "[IO]\nDIRECTORY_SELECT=1\nOUTPUT_DIRECTORY=" +
    QByteArray::fromStdString(settings::PicturesFolder()) +
    "/framara\n"
    "[RESIZE]\nUSE_AUTO_RESIZE=1\nFIXED_WIDTH=640\nOPTION1=1\nOPTION2=1\n"
    "SHARPEN_BEFORE_RESIZE=0\nGAUSSIAN_BLUR_AFTER_RESIZE=0\nEMBOSS_AFTER_RESIZE=0\n"
    "INVERT_AFTER_RESIZE=0\nSHARP_LEVEL=0\nBLUR_LEVEL=0\n"
    "[COLOR]\nCOLOR1=0\nCOLOR2=16777215\nCOLOR3=0\nCOLOR4=16777215\n";

// The dialog's keys of the RESIZE section as a save writes them with the defaults.
const QByteArray kBuiltInResizeQualityText = "[RESIZE]\nFILTER=lanczos\nSHARPEN_AFTER_RESIZE=0\n";

class SettingsSaveTest : public testing::WindowTest {
 protected:
  // Makes the main window if the test has none yet, because the dialog is looked up among its
  // children. A call therefore also fixes the moment at which the settings file is first read.
  AdvancedSettingsDialog& Dialog() { return *Find<AdvancedSettingsDialog>(Window(), "Form2"); }
  template <typename Control>
  Control* InDialog(const char* name) {
    return Find<Control>(Dialog(), name);
  }
  // Opens the advanced settings dialog from its button and presses `button` in it.
  void OpenDialogAndPress(const char* button) {
    // The scripted dialogs run this handler inside the click on Button9 below, so the press
    // happens while the dialog counts as open and the helper returns once it is closed. The
    // handler stays set until the next call replaces it.
    dialogs_.OnModal = [button](QDialog& dialog) { Find<QPushButton>(dialog, button)->click(); };
    Find<QPushButton>(Window(), "Button9")->click();
  }
};

TEST_F(SettingsSaveTest, MainSaveWritesEveryKeyInLoadOrder) {
  MainWindow& window = Window();
  Find<QPushButton>(window, "Button7")->click();
  EXPECT_EQ(SettingsText(), kBuiltInMainText);
  ASSERT_EQ(dialogs_.Messages.size(), 1u);
  EXPECT_EQ(dialogs_.Messages[0].Text, "성공적으로 저장되었습니다");
  EXPECT_EQ(dialogs_.Messages[0].Caption, "Framara");
}

TEST_F(SettingsSaveTest, MainSaveKeepsLoadedValuesAndOtherLinesAndStoresTheFixedDirectory) {
  // Has to come before Window(), which loads the file. The text mixes a comment, a foreign key, an
  // out-of-range quality and a section with a single key, to show what a save leaves alone and
  // where it adds lines.
  WriteSettings(
      "; hand-written\n[CONFIG]\nGRAYSCALE=1\n[SETTING]\nQUALITY=150\n"
      "INNER_BORDER=-5\nOTHER=kept\n[IO]\nOUTPUT_DIRECTORY=/srv/framed\n");
  MainWindow& window = Window();
  Find<QCheckBox>(window, "CheckBox13")->setChecked(true);  // field shows a derived directory
  Find<QPushButton>(window, "Button7")->click();
  // Existing keys are rewritten where they stand, missing keys go to the end of their section, and
  // missing sections follow at the end of the file. QUALITY=150 comes back as 100, while
  // INNER_BORDER=-5 passes unchanged. OUTPUT_DIRECTORY keeps /srv/framed although the field showed
  // another directory at the time of the save.
  EXPECT_EQ(SettingsText(),
            "; hand-written\n[CONFIG]\nGRAYSCALE=1\n[SETTING]\nQUALITY=100\n"
            "INNER_BORDER=-5\nOTHER=kept\nMID_BORDER=5\nOUTER_BORDER=1\nBOTTOM_SPACE=20\n"
            "SIGNATURE_FILE=\nLEFT_ALIGN=0\nWRITE_EXIF=1\nSAVE_TO_OUTPUT=1\n"
            "[IO]\nOUTPUT_DIRECTORY=/srv/framed\nDIRECTORY_SELECT=1\n"
            "[USEORNOT]\nINNER_BORDER=1\nMID_BORDER=1\nOUTER_BORDER=1\nBOTTOM_SPACE=0\n"
            "[RESIZE]\nUSE_AUTO_RESIZE=1\nFIXED_WIDTH=640\nOPTION1=1\nOPTION2=1\n"
            "SHARPEN_BEFORE_RESIZE=0\nGAUSSIAN_BLUR_AFTER_RESIZE=0\nEMBOSS_AFTER_RESIZE=0\n"
            "INVERT_AFTER_RESIZE=0\nSHARP_LEVEL=0\nBLUR_LEVEL=0\n"
            "[COLOR]\nCOLOR1=0\nCOLOR2=16777215\nCOLOR3=0\nCOLOR4=16777215\n");
}

TEST_F(SettingsSaveTest, MainSaveStopsAtAnInvalidNumberOrARefusedWrite) {
  MainWindow& window = Window();
  Find<QLineEdit>(window, "Edit2")->setText("abc");
  Find<QPushButton>(window, "Button7")->click();
  ASSERT_EQ(dialogs_.Errors.size(), 1u);
  EXPECT_EQ(dialogs_.Errors[0].Text, "'abc' is not a valid integer value.");
  EXPECT_EQ(dialogs_.Errors[0].Caption, "Framara");
  // Keys are written one after another, so those ahead of the bad number are already in the file.
  // Edit2 feeds MID_BORDER of SETTING, hence the text ends after that section's INNER_BORDER=1.
  EXPECT_EQ(SettingsText(),
            "[USEORNOT]\nINNER_BORDER=1\nMID_BORDER=1\nOUTER_BORDER=1\nBOTTOM_SPACE=0\n"
            "[SETTING]\nINNER_BORDER=1\n");
  EXPECT_TRUE(dialogs_.Messages.empty());

  // A valid number again, so that the second save gets past the conversion and can fail on the
  // file alone.
  Find<QLineEdit>(window, "Edit2")->setText("5");
  // Mode 0444 takes away write permission from the owner too. The refusal depends on the tests
  // running as an ordinary user, since root may write regardless of the mode.
  ASSERT_EQ(chmod(SettingsPath().c_str(), 0444), 0);
  Find<QPushButton>(window, "Button7")->click();
  ASSERT_EQ(dialogs_.Errors.size(), 2u);
  EXPECT_EQ(
      dialogs_.Errors[1].Text,
      "Unable to write to " + QString::fromStdString(SettingsPath()) + ": Permission denied.");
  EXPECT_TRUE(dialogs_.Messages.empty());
}

TEST_F(SettingsSaveTest, DialogShowsStoredTextsOnlyWhenTheirSwitchWasOn) {
  struct Case {
    const char* name;
    const char* config;
    QString address;
    bool batch;
    QString prefix;
    QString scheme;
    int index;
  };
  const Case cases[] = {
      {"switches off hide the stored texts",
       "[CONFIG]\nAUTO_CREATE_HTML=0\nAUTO_SRC_URL=http://site/\nBATCH_FILENAME_CONVERSION=0\n"
       "PREFIX=img_\nSELINDEX=1\n",
       "http://", false, "photo-", "일련번호(숫자3자리)", 0},
      {"switches on show them",
       "[CONFIG]\nAUTO_CREATE_HTML=1\nAUTO_SRC_URL=http://site/\nBATCH_FILENAME_CONVERSION=1\n"
       "PREFIX=img_\nSELINDEX=1\n",
       "http://site/", true, "img_", "년월일-일련번호", 1},
      {"no scheme selected", "[CONFIG]\nBATCH_FILENAME_CONVERSION=1\nSELINDEX=-1\n", "http://",
       true, "photo-", "선택하세요", -1},
      {"unknown scheme selects nothing", "[CONFIG]\nBATCH_FILENAME_CONVERSION=1\nSELINDEX=7\n",
       "http://", true, "photo-", "선택하세요", -1},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    WriteSettings(row.config);
    // A separate dialog for each row, because the one inside the main window would keep the
    // controls of the first file it loaded.
    AdvancedSettingsDialog dialog(nullptr, dialogs_, SettingsPath());
    EXPECT_EQ(Find<QLineEdit>(dialog, "Edit1")->text(), row.address);
    EXPECT_EQ(Find<QCheckBox>(dialog, "CheckBox4")->isChecked(), row.batch);
    EXPECT_EQ(Find<QLineEdit>(dialog, "Edit2")->text(), row.prefix);
    EXPECT_EQ(Find<QComboBox>(dialog, "ComboBox1")->currentText(), row.scheme);
    EXPECT_EQ(Find<QComboBox>(dialog, "ComboBox1")->currentIndex(), row.index);
  }
}

TEST_F(SettingsSaveTest, DialogSaveWritesEveryKeyAndCancelKeepsTheControls) {
  WriteSettings("[CONFIG]\nAUTO_CREATE_HTML=0\nAUTO_SRC_URL=http://site/\n");
  InDialog<QCheckBox>("CheckBox1")->setChecked(true);
  OpenDialogAndPress("Button2");  // cancel: nothing written, the tick stays
  EXPECT_EQ(SettingsText(), "[CONFIG]\nAUTO_CREATE_HTML=0\nAUTO_SRC_URL=http://site/\n");
  EXPECT_TRUE(InDialog<QCheckBox>("CheckBox1")->isChecked());

  // The tick set before the cancel is still there, so the save below writes GRAYSCALE=1 without
  // setting it again.
  InDialog<QComboBox>("ComboBox1")->setCurrentIndex(-1);
  OpenDialogAndPress("Button1");
  EXPECT_EQ(
      SettingsText(),
      "[CONFIG]\nAUTO_CREATE_HTML=0\nAUTO_SRC_URL=http://\nGRAYSCALE=1\nOVERWRITE=0\n"
      "BATCH_FILENAME_CONVERSION=0\nPREFIX=photo-\nSELINDEX=-1\n"
      "AUTO_ROTATE=1\nKEEP_ICC=1\nCHROMA=auto\nKEEP_EXIF=1\nMEMORY_MB=0\nOUTPUT_COLOUR=keep\n" +
          kBuiltInResizeQualityText + "[SETTING]\nOPTIMIZE=auto\nPROGRESSIVE=0\n");
  EXPECT_EQ(dialogs_.ModalCount, 2);
  // Unlike the main window's save, a successful save from the dialog gives no notice.
  EXPECT_TRUE(dialogs_.Messages.empty());
}

TEST_F(SettingsSaveTest, DialogSavesTheSchemeTheBoxShows) {
  struct Case {
    const char* name;
    std::function<void(QComboBox&)> choose;
    const char* written;
  };
  // Typing into an editable box leaves its current index at 0, so the last row passes only if the
  // save goes by the text shown and writes -1 when that text is no item.
  const Case cases[] = {
      {"second item", [](QComboBox& box) { box.setCurrentIndex(1); }, "SELINDEX=1\n"},
      {"nothing selected", [](QComboBox& box) { box.setCurrentIndex(-1); }, "SELINDEX=-1\n"},
      {"text typed over the first item", [](QComboBox& box) { box.setEditText("직접 입력"); },
       "SELINDEX=-1\n"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    // The dialog keeps the previous row's choice, so the box is put back to its first item before
    // the row acts on it.
    InDialog<QComboBox>("ComboBox1")->setCurrentIndex(0);
    row.choose(*InDialog<QComboBox>("ComboBox1"));
    OpenDialogAndPress("Button1");
    EXPECT_TRUE(SettingsText().contains(row.written)) << SettingsText().toStdString();
  }
}

TEST_F(SettingsSaveTest, DialogSaveFromNothingAndBanner) {
  OpenDialogAndPress("Button1");
  EXPECT_EQ(
      SettingsText(),
      "[CONFIG]\nGRAYSCALE=0\nAUTO_CREATE_HTML=0\nAUTO_SRC_URL=http://\nOVERWRITE=0\n"
      "BATCH_FILENAME_CONVERSION=0\nPREFIX=photo-\nSELINDEX=0\n"
      "AUTO_ROTATE=1\nKEEP_ICC=1\nCHROMA=auto\nKEEP_EXIF=1\nMEMORY_MB=0\nOUTPUT_COLOUR=keep\n" +
          kBuiltInResizeQualityText + "[SETTING]\nOPTIMIZE=auto\nPROGRESSIVE=0\n");
  EXPECT_EQ(Dialog().size(), QSize(330, 610));
  EXPECT_EQ(Dialog().windowTitle(), "고급설정");
  InDialog<QToolButton>("Image1")->click();
  ASSERT_EQ(dialogs_.Addresses.size(), 1u);
  EXPECT_EQ(dialogs_.Addresses[0],
            AdvancedSettingsDialog::BannerAddress(QCoreApplication::applicationDirPath()));
}

// The banner opens the README the install puts into the documentation folder beside the
// program's folder, whatever the prefix.
TEST_F(SettingsSaveTest, TheBannerOpensTheInstalledReadme) {
  for (const QString prefix : {"/usr", "/home/someone/.local", "/opt/framara"}) {
    SCOPED_TRACE(prefix.toStdString());
    const QUrl address = AdvancedSettingsDialog::BannerAddress(prefix + "/bin");
    EXPECT_EQ(address.scheme(), "file");
    EXPECT_EQ(address.toLocalFile(), prefix + "/share/doc/framara/README.md");
  }
}

// A key without a control keeps what the file holds when the dialog saves.
TEST_F(SettingsSaveTest, DialogSaveKeepsTheMemoryBudgetOfTheFile) {
  // Makes the window and its dialog while the file has no budget yet. The 2048 written next must
  // then be picked up later than that, or the save would put the default 0 over it.
  OpenDialogAndPress("Button2");
  WriteSettings("[CONFIG]\nMEMORY_MB=2048\n");
  OpenDialogAndPress("Button1");
  EXPECT_TRUE(SettingsText().contains("MEMORY_MB=2048\n")) << SettingsText().toStdString();
}

// The picture-quality controls show what the file holds and save what they show.
TEST_F(SettingsSaveTest, DialogPictureQualityControls) {
  WriteSettings("[CONFIG]\nAUTO_ROTATE=0\nKEEP_ICC=1\nCHROMA=444\nKEEP_EXIF=1\n");
  AdvancedSettingsDialog dialog(nullptr, dialogs_, SettingsPath());
  EXPECT_FALSE(Find<QCheckBox>(dialog, "CheckBox5")->isChecked());
  EXPECT_TRUE(Find<QCheckBox>(dialog, "CheckBox6")->isChecked());
  EXPECT_EQ(Find<QComboBox>(dialog, "ComboBox2")->currentIndex(), 2);
  EXPECT_TRUE(Find<QCheckBox>(dialog, "CheckBox7")->isChecked());

  WriteSettings("[CONFIG]\nCHROMA=422\n");  // a value the box does not offer reads as auto
  InDialog<QCheckBox>("CheckBox5")->setChecked(false);
  InDialog<QComboBox>("ComboBox2")->setCurrentIndex(1);
  OpenDialogAndPress("Button1");
  // KEEP_EXIF, which the file lacks, shows and saves its default: the camera data kept.
  for (const char* line : {"AUTO_ROTATE=0\n", "KEEP_ICC=1\n", "CHROMA=420\n", "KEEP_EXIF=1\n"}) {
    EXPECT_TRUE(SettingsText().contains(line)) << line << SettingsText().toStdString();
  }
  // A fresh dialog closes the circle: index 1 was saved as CHROMA=420, and 420 has to load as
  // index 1 again.
  AdvancedSettingsDialog reloaded(nullptr, dialogs_, SettingsPath());
  EXPECT_EQ(Find<QComboBox>(reloaded, "ComboBox2")->currentIndex(), 1);
}

// The keys the dialog shows no control for are saved as the file held them.
TEST_F(SettingsSaveTest, DialogSaveKeepsTheKeysItHasNoControlFor) {
  WriteSettings("[CONFIG]\nOUTPUT_COLOUR=srgb\n[SETTING]\nOPTIMIZE=1\nPROGRESSIVE=1\n");
  OpenDialogAndPress("Button1");
  for (const char* line : {"OUTPUT_COLOUR=srgb\n", "OPTIMIZE=1\n", "PROGRESSIVE=1\n"}) {
    EXPECT_TRUE(SettingsText().contains(line)) << line << SettingsText().toStdString();
  }
}

// The filter box and the sharpen after the resize show what the file holds and save what
// they show; the red label under auto resize names the filter of the saved settings.
TEST_F(SettingsSaveTest, DialogResizeQualityControlsAndTheFilterLabel) {
  struct Case {
    const char* name;
    const char* stored;
    int filterIndex, sharpen;
    QString label;
  };
  // An unknown filter name falls back to index 0 in the box and to Lanczos in the label, and a
  // strength of 250 is cut to the box's maximum of 100.
  const Case cases[] = {
      {"built in", "", 0, 0, "* Resize using Lanczos 3 resampling"},
      {"bilinear", "[RESIZE]\nFILTER=bilinear\nSHARPEN_AFTER_RESIZE=30\n", 1, 30,
       "* Resize using bilinear interpolation"},
      {"a name the box does not offer", "[RESIZE]\nFILTER=bicubic\n", 0, 0,
       "* Resize using Lanczos 3 resampling"},
      {"a strength beyond the box", "[RESIZE]\nSHARPEN_AFTER_RESIZE=250\n", 0, 100,
       "* Resize using Lanczos 3 resampling"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    WriteSettings(row.stored);
    // The label and the dialog take their values when the window is made, so a row needs a window
    // of its own instead of the shared Window().
    MainWindow window(dialogs_, SettingsPath());
    auto* dialog = Find<AdvancedSettingsDialog>(window, "Form2");
    EXPECT_EQ(Find<QComboBox>(*dialog, "ComboBox3")->currentIndex(), row.filterIndex);
    EXPECT_EQ(Find<QComboBox>(*dialog, "ComboBox3")->count(), 2);
    EXPECT_EQ(Find<QSpinBox>(*dialog, "LMDSpinEdit1")->value(), row.sharpen);
    EXPECT_EQ(Find<QLabel>(window, "Label12")->text(), row.label);
  }
  // A saved change of filter renames the label at once; a cancelled one does not.
  WriteSettings("");
  InDialog<QComboBox>("ComboBox3")->setCurrentIndex(1);
  InDialog<QSpinBox>("LMDSpinEdit1")->setValue(45);
  OpenDialogAndPress("Button2");
  EXPECT_EQ(Find<QLabel>(Window(), "Label12")->text(), "* Resize using Lanczos 3 resampling");
  // Neither control is set again: the cancelled opening left filter 1 and strength 45 in place,
  // and this save writes them.
  OpenDialogAndPress("Button1");
  EXPECT_EQ(Find<QLabel>(Window(), "Label12")->text(), "* Resize using bilinear interpolation");
  EXPECT_TRUE(SettingsText().contains("[RESIZE]\nFILTER=bilinear\nSHARPEN_AFTER_RESIZE=45\n"))
      << SettingsText().toStdString();
}

TEST_F(SettingsSaveTest, RefusedDialogSaveKeepsTheDialogOpen) {
  WriteSettings("[CONFIG]\nGRAYSCALE=0\n");
  ASSERT_EQ(chmod(SettingsPath().c_str(), 0444), 0);
  // Shown directly, not through Button9, because the scripted ShowModal returns at once and never
  // makes the dialog visible. Being visible first is what lets the check below tell a refused save
  // from one that closes the dialog.
  Dialog().show();
  InDialog<QPushButton>("Button1")->click();
  ASSERT_EQ(dialogs_.Errors.size(), 1u);
  EXPECT_EQ(
      dialogs_.Errors[0].Text,
      "Unable to write to " + QString::fromStdString(SettingsPath()) + ": Permission denied.");
  EXPECT_TRUE(Dialog().isVisible());
  Dialog().hide();
}

}  // namespace
}  // namespace framara::app
