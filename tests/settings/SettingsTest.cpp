/*
 * Checks how the main record and the dialog's record are read from and written to one settings
 * file. The fixture points XDG_CONFIG_HOME into a fresh folder whose user-dirs.dirs names the
 * pictures folder, so the default output folder is known. Most tests put a text on disk, load it
 * through an IniFile and compare the result with the default record, changed where the text
 * differs. Saves are checked by the exact text left on disk or by loading it back. The two records
 * share the sections RESIZE and SETTING, so several tests make sure that neither takes or disturbs
 * the other's keys.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "SettingsFolder.h"
#include "common/UserError.h"
#include "settings/SettingKeys.h"
#include "settings/Settings.h"
#include "support/ScopedVariable.h"

namespace framara::settings {
namespace {

// The user's pictures folder is /srv/photos here, whoever runs the tests.
class SettingsTest : public SettingsFolder {
 protected:
  SettingsTest() {
    std::filesystem::create_directories(PathOf("config"));
    Put(PathOf("config/user-dirs.dirs"), "XDG_PICTURES_DIR=\"/srv/photos\"\n");
  }
  // Built after the base class's folder_, which PathOf needs, and before the constructor body, so
  // the variable already names the folder when the body creates it.
  testing::ScopedVariable configHome_{"XDG_CONFIG_HOME", PathOf("config")};
};

// What a main save writes for the defaults, in load order.
constexpr const char* kDefaultMainText =
    "[USEORNOT]\nINNER_BORDER=1\nMID_BORDER=1\nOUTER_BORDER=1\nBOTTOM_SPACE=0\n"
    "[SETTING]\nINNER_BORDER=1\nMID_BORDER=5\nOUTER_BORDER=1\nBOTTOM_SPACE=20\nSIGNATURE_FILE=\n"
    "LEFT_ALIGN=0\nQUALITY=95\nWRITE_EXIF=1\nSAVE_TO_OUTPUT=1\n"
    "[IO]\nDIRECTORY_SELECT=1\nOUTPUT_DIRECTORY=/srv/photos/framara\n"
    "[RESIZE]\nUSE_AUTO_RESIZE=1\nFIXED_WIDTH=640\nOPTION1=1\nOPTION2=1\n"
    "SHARPEN_BEFORE_RESIZE=0\nGAUSSIAN_BLUR_AFTER_RESIZE=0\nEMBOSS_AFTER_RESIZE=0\n"
    "INVERT_AFTER_RESIZE=0\nSHARP_LEVEL=0\nBLUR_LEVEL=0\n"
    "[COLOR]\nCOLOR1=0\nCOLOR2=16777215\nCOLOR3=0\nCOLOR4=16777215\n";

// The advanced dialog's keys of the RESIZE section, as a dialog save writes them.
constexpr const char* kDefaultResizeQualityText = "FILTER=lanczos\nSHARPEN_AFTER_RESIZE=0\n";

// The stored texts AUTO_SRC_URL, PREFIX and SELINDEX are written even while their switches are 0,
// although a load then ignores them. Key order counts, since the tests compare the whole file
// text.
constexpr const char* kDefaultConfigText =
    "[CONFIG]\nGRAYSCALE=0\nAUTO_CREATE_HTML=0\nAUTO_SRC_URL=http://\nOVERWRITE=0\n"
    "BATCH_FILENAME_CONVERSION=0\nPREFIX=photo-\nSELINDEX=0\n"
    "AUTO_ROTATE=1\nKEEP_ICC=1\nCHROMA=auto\nKEEP_EXIF=1\nMEMORY_MB=0\nOUTPUT_COLOUR=keep\n";

// The encoder's keys, which the dialog's record holds and which go into SETTING.
constexpr const char* kDefaultEncoderText = "OPTIMIZE=auto\nPROGRESSIVE=0\n";

TEST_F(SettingsTest, TheDefaultsAreTheKeyTables) {
  MainSettings defaults = DefaultMainSettings();
  EXPECT_TRUE(defaults.InnerBorderOn && defaults.MidBorderOn && defaults.OuterBorderOn);
  EXPECT_FALSE(defaults.BottomSpaceOn);
  EXPECT_TRUE(defaults.UseAutoResize && defaults.WriteExif && defaults.OutputUnderSource);
  EXPECT_EQ(defaults.OutputDirectory, "/srv/photos/framara");
  EXPECT_EQ(defaults.Quality, 95);
  EXPECT_EQ(defaults.MidBorder, "5");
  // The same colour as the decimal 16777215 in the saved text.
  EXPECT_EQ(defaults.BottomColour, 0xFFFFFFu);
  // Members not named here take their initial values, so the comparison covers the settings that
  // start out off or zero as well.
  EXPECT_EQ(DefaultConfigSettings(), (ConfigSettings{.AutoSrcUrl = "http://",
                                                     .Prefix = "photo-",
                                                     .AutoRotate = true,
                                                     .KeepIcc = true,
                                                     .Chroma = "auto",
                                                     .KeepExif = true,
                                                     .OutputColour = "keep",
                                                     .Optimize = "auto",
                                                     .ResizeFilter = "lanczos"}));
}

// Whatever else a file holds, a key it lacks reads the one default: after the dialog's first
// save (CONFIG alone) the window starts with auto resize and the camera data line as without
// a file, and a file of colours alone frames at the default size. A number that is none reads
// the default too.
TEST_F(SettingsTest, AKeyTheFileLacksReadsItsDefault) {
  struct Case {
    const char* name;
    const char* text;  // nullptr: no file
  };
  // A QUALITY above the first section header does not count as SETTING.QUALITY. In the last row
  // the whole value must be an integer: "20px" and "1e3" are refused rather than cut to 20 and 1,
  // "yes" and "on" are no switch values, 99999999999 is too large, and an empty AUTO_ROTATE stays
  // on instead of turning into 0.
  const Case cases[] = {
      {"no file", nullptr},
      {"empty file", ""},
      {"keys without a section", "QUALITY=10\n"},
      {"the dialog's section only", "[CONFIG]\nGRAYSCALE=0\n"},
      {"colours only", "[COLOR]\nCOLOR1=0\n"},
      {"another section only", "[IO]\n"},
      {"numbers that are none",
       "[SETTING]\nMID_BORDER=20px\nQUALITY=1e3\nWRITE_EXIF=yes\n"
       "[RESIZE]\nUSE_AUTO_RESIZE=on\nFIXED_WIDTH=99999999999\n[CONFIG]\nAUTO_ROTATE=\n"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    std::string path = PathOf("framara.ini");
    // Clears the file of the row before, so that a null text means no file wherever its row
    // stands. For the first row there is nothing to remove, and the result is ignored.
    std::remove(path.c_str());
    if (row.text) Put(path, row.text);
    IniFile file(path);
    EXPECT_EQ(LoadMainSettings(file), DefaultMainSettings());
    EXPECT_EQ(LoadConfigSettings(file), DefaultConfigSettings());
  }
}

TEST_F(SettingsTest, PictureQualityKeysAreReadAndWritten) {
  std::string path = PathOf("framara.ini");
  Put(path, "[CONFIG]\nAUTO_ROTATE=0\nKEEP_ICC=0\nCHROMA=420\nKEEP_EXIF=1\nMEMORY_MB=2048\n");
  ConfigSettings expected = DefaultConfigSettings();
  expected.AutoRotate = false;
  expected.KeepIcc = false;
  expected.Chroma = "420";
  expected.KeepExif = true;
  expected.MemoryMb = 2048;
  EXPECT_EQ(LoadConfigSettings(IniFile(path)), expected);
  // A second, new file: what is loaded from it can only come from the save, not from the text put
  // above.
  IniFile file(PathOf("saved.ini"));
  SaveConfigSettings(file, expected);
  EXPECT_EQ(LoadConfigSettings(file), expected);
}

// The resize quality keys live in RESIZE but belong to the dialog's record.
TEST_F(SettingsTest, ResizeQualityKeysAreReadAndWritten) {
  std::string path = PathOf("framara.ini");
  // The FILTER under CONFIG is a decoy: the load must take "Bilinear" from RESIZE, and it keeps
  // the capitals as written.
  Put(path, "[RESIZE]\nFILTER=Bilinear\nSHARPEN_AFTER_RESIZE=35\n[CONFIG]\nFILTER=lanczos\n");
  ConfigSettings expected = DefaultConfigSettings();
  expected.ResizeFilter = "Bilinear";
  expected.SharpenAfterResize = 35;
  EXPECT_EQ(LoadConfigSettings(IniFile(path)), expected);
  IniFile file(PathOf("saved.ini"));
  SaveConfigSettings(file, expected);
  EXPECT_EQ(LoadConfigSettings(file), expected);
  EXPECT_EQ(LoadMainSettings(IniFile(path)).FixedWidth, "640") << "the main keys are untouched";
}

TEST_F(SettingsTest, ChoicesAreMatchedWithoutLetterCase) {
  struct Case {
    const char* name;
    const char* text;
    std::optional<std::size_t> index;
  };
  // The whole text has to match, so neither a prefix nor a longer word is taken for "lanczos". No
  // match gives no index rather than 0, which would pass for the first choice.
  const Case cases[] = {
      {"first", "lanczos", 0},
      {"second", "bilinear", 1},
      {"capitals", "BiLinear", 1},
      {"unknown", "bicubic", std::nullopt},
      {"a longer text", "lanczos3", std::nullopt},
      {"a shorter text", "lanc", std::nullopt},
      {"empty", "", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ChoiceIndex(kResizeFilterChoices, c.text), c.index);
  }
}

TEST_F(SettingsTest, MainLoadReadsValuesAsTheControlsShowThem) {
  std::string path = PathOf("framara.ini");
  // Both hexadecimal spellings are read: $10 is 16 and 0x280 is 2*256 + 8*16 = 640. The quotes
  // around the signature path are dropped and its blank is kept. OUTER_BORDER=9 stands in the
  // wrong section, so the border stays at 1. COLOR2=-1 has all bits set, of which the lower 24
  // remain.
  Put(path,
      "[USEORNOT]\nBOTTOM_SPACE=2\nINNER_BORDER=0\n"
      "[SETTING]\nINNER_BORDER=-5\nMID_BORDER=$10\nQUALITY=150\n"
      "SIGNATURE_FILE=\"/home/me/my sign.bmp\"\nLEFT_ALIGN=1\n"
      "[RESIZE]\nFIXED_WIDTH=0x280\nOUTER_BORDER=9\nSHARP_LEVEL=-3\nBLUR_LEVEL=9\n"
      "[COLOR]\nCOLOR1=255\nCOLOR2=-1\n"
      "[IO]\nOUTPUT_DIRECTORY=/srv/out\n");
  MainSettings loaded = LoadMainSettings(IniFile(path));
  EXPECT_TRUE(loaded.BottomSpaceOn) << "any integer but 0 is true";
  EXPECT_FALSE(loaded.InnerBorderOn);
  EXPECT_EQ(loaded.InnerBorder, "-5");
  EXPECT_EQ(loaded.MidBorder, "16") << "a number field shows decimal text";
  EXPECT_EQ(loaded.OuterBorder, "1") << "a key counts only in its own section";
  EXPECT_EQ(loaded.FixedWidth, "640");
  EXPECT_EQ(loaded.SignatureFile, "/home/me/my sign.bmp");
  EXPECT_TRUE(loaded.LeftAlign);
  EXPECT_EQ(loaded.InnerColour, 0x0000FFu);
  EXPECT_EQ(loaded.MidColour, 0xFFFFFFu) << "only the 24 colour bits are kept";
  EXPECT_EQ(loaded.OutputDirectory, "/srv/out");
  EXPECT_EQ(loaded.Quality, 150) << "the load itself does not clamp";

  // Clamping is a separate step after the load: 150 falls to the upper end 100, -3 rises to 0 and
  // 9 falls to 5.
  MainSettings shown = ClampedToControls(loaded);
  EXPECT_EQ(shown.Quality, 100);
  EXPECT_EQ(shown.SharpLevel, 0);
  EXPECT_EQ(shown.BlurLevel, 5);
  EXPECT_EQ(shown.InnerBorder, "-5") << "widths have no range";
}

// The output folder is "framara" in the user's pictures folder unless the file names one:
// never a folder every user may write, such as /tmp.
TEST_F(SettingsTest, TheOutputFolderIsInThePicturesFolderUnlessTheFileNamesOne) {
  struct Case {
    const char* name;
    const char* text;
    const char* expected;
  };
  // A missing key and an empty value differ: only the missing key brings the default folder, while
  // an empty value is kept as an empty path.
  const Case cases[] = {
      {"no section", "QUALITY=10\n", "/srv/photos/framara"},
      {"sections without the key", "[IO]\nDIRECTORY_SELECT=0\n", "/srv/photos/framara"},
      {"a folder named", "[IO]\nOUTPUT_DIRECTORY=/tmp\n", "/tmp"},
      {"an empty value named", "[IO]\nOUTPUT_DIRECTORY=\n", ""},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    Put(PathOf("framara.ini"), row.text);
    EXPECT_EQ(LoadMainSettings(IniFile(PathOf("framara.ini"))).OutputDirectory, row.expected);
  }
}

TEST_F(SettingsTest, MainSaveFromNothingWritesEveryKeyInLoadOrder) {
  std::string path = PathOf("framara.ini");
  IniFile file(path);
  SaveMainSettings(file, DefaultMainSettings());
  // The text is read while the IniFile still exists, so the save itself must have put it on disk.
  EXPECT_EQ(Get(path), kDefaultMainText);
  SaveConfigSettings(file, DefaultConfigSettings());
  std::string expected = std::string(kDefaultMainText) + kDefaultConfigText;
  // CONFIG is new and goes to the end, but keys for a section that exists join the end of that
  // section: the filter keys land just before [COLOR], the encoder keys just before [IO]. Each
  // position is searched in the text as it then stands, so the first insertion does not upset the
  // second.
  expected.insert(expected.find("[COLOR]"), kDefaultResizeQualityText);
  expected.insert(expected.find("[IO]"), kDefaultEncoderText);
  EXPECT_EQ(Get(path), expected);
}

TEST_F(SettingsTest, DialogSaveBeforeAnyMainSavePutsConfigFirst) {
  std::string path = PathOf("framara.ini");
  IniFile file(path);
  SaveConfigSettings(file, DefaultConfigSettings());
  SaveMainSettings(file, DefaultMainSettings());
  // The dialog's RESIZE and SETTING keys make those sections, which the main save's keys join.
  const std::string main = kDefaultMainText;
  const auto keysOf = [&](const std::string& section) {
    // The header is the name plus three characters: "[IO]\n" is 2 + 3 = 5 long. COLOR is the last
    // section, so the search for the next '[' finds nothing and the oversized length makes substr
    // run to the end of the text.
    const std::size_t start = main.find("[" + section + "]\n") + section.size() + 3;
    return main.substr(start, main.find('[', start) - start);
  };
  // Sections stand in the order in which a save first needed them: CONFIG, RESIZE and SETTING from
  // the dialog, then USEORNOT, IO and COLOR from the main save. Within a shared section the
  // dialog's keys come first.
  EXPECT_EQ(Get(path), std::string(kDefaultConfigText) + "[RESIZE]\n" + kDefaultResizeQualityText +
                           keysOf("RESIZE") + "[SETTING]\n" + kDefaultEncoderText +
                           keysOf("SETTING") + "[USEORNOT]\n" + keysOf("USEORNOT") + "[IO]\n" +
                           keysOf("IO") + "[COLOR]\n" + keysOf("COLOR"));
}

TEST_F(SettingsTest, SavedValuesLoadBack) {
  MainSettings main = DefaultMainSettings();
  main.BottomSpaceOn = true;
  main.InnerBorder = "-5";
  main.BottomSpace = "0x20";
  main.SignatureFile = "/home/me/서명.bmp";
  main.Quality = 0;
  main.WriteExif = false;
  main.OutputDirectory = "/srv/framed";
  main.FixedWidth = " 800";
  main.BlurLevel = 3;
  // Three different bytes, so a mix-up of the colour parts would show.
  main.BottomColour = 0x123456;
  // Both switches must be on here: with them off, the link text, prefix and numbering style would
  // load as their defaults and the comparison would fail.
  ConfigSettings config{.Grayscale = true,
                        .AutoCreateHtml = true,
                        .AutoSrcUrl = "https://x/",
                        .Overwrite = true,
                        .BatchFilenameConversion = true,
                        .Prefix = "img_",
                        .NumberingStyle = -1};
  IniFile file(PathOf("framara.ini"));
  SaveMainSettings(file, main);
  SaveConfigSettings(file, config);

  // Number fields come back as plain decimal text: "0x20" as "32", and " 800" without its leading
  // blank. The other fields return unchanged, though both records went into one file.
  MainSettings expected = main;
  expected.BottomSpace = "32";
  expected.FixedWidth = "800";
  EXPECT_EQ(LoadMainSettings(file), expected);
  EXPECT_EQ(LoadConfigSettings(file), config);
}

TEST_F(SettingsTest, ConfigTextsAreReadOnlyAfterTheirSwitch) {
  ConfigSettings switchedOn = DefaultConfigSettings();
  switchedOn.AutoCreateHtml = true;
  switchedOn.BatchFilenameConversion = true;
  ConfigSettings textsRead = switchedOn;
  textsRead.AutoSrcUrl = "https://x/";
  textsRead.Prefix = "img_";
  textsRead.NumberingStyle = 1;
  struct Case {
    const char* name;
    const char* text;
    ConfigSettings expected;
  };
  // The stored texts differ from the defaults, so reading them with the switches off would show in
  // the first row. The last row shows that a switch alone does not empty its texts.
  const Case cases[] = {
      {"switches off: stored texts are not read",
       "[CONFIG]\nAUTO_CREATE_HTML=0\nAUTO_SRC_URL=https://x\nBATCH_FILENAME_CONVERSION=0\n"
       "PREFIX=img_\nSELINDEX=1\n",
       DefaultConfigSettings()},
      {"switches on: the texts are read",
       "[CONFIG]\nAUTO_CREATE_HTML=1\nAUTO_SRC_URL=https://x/\nBATCH_FILENAME_CONVERSION=1\n"
       "PREFIX=img_\nSELINDEX=1\n",
       textsRead},
      {"switches on, texts missing: their defaults",
       "[CONFIG]\nAUTO_CREATE_HTML=1\nBATCH_FILENAME_CONVERSION=1\n", switchedOn},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    std::string path = PathOf("framara.ini");
    Put(path, row.text);
    EXPECT_EQ(LoadConfigSettings(IniFile(path)), row.expected);
  }
}

// Keys are written one by one in load order, so a failed save leaves a mix. USEORNOT and the inner
// border 7 come before 'abc' and are stored; the middle border keeps 5, and the 9 for the outer
// border is never reached.
TEST_F(SettingsTest, MainSaveStopsBeforeANumberFieldThatIsNotAnInteger) {
  std::string path = PathOf("framara.ini");
  IniFile file(path);
  SaveMainSettings(file, DefaultMainSettings());
  MainSettings changed = DefaultMainSettings();
  changed.InnerBorderOn = false;
  changed.InnerBorder = "7";
  changed.MidBorder = "abc";
  changed.OuterBorder = "9";
  try {
    SaveMainSettings(file, changed);
    ADD_FAILURE() << "the save went through";
  } catch (const UserError& error) {
    EXPECT_STREQ(error.what(), "'abc' is not a valid integer value");
  }
  MainSettings stored = LoadMainSettings(file);
  EXPECT_FALSE(stored.InnerBorderOn);
  EXPECT_EQ(stored.InnerBorder, "7") << "keys before the field stay written";
  EXPECT_EQ(stored.MidBorder, "5");
  EXPECT_EQ(stored.OuterBorder, "1") << "keys after it keep their old values";
}

TEST_F(SettingsTest, RefusedWriteStopsTheSaveAndLeavesTheFile) {
  std::string path = PathOf("framara.ini");
  Put(path, "[CONFIG]\nGRAYSCALE=0\n");
  // Only the file is made read-only; its folder stays writable. A save that put a new file in its
  // place without regard to the mode would go through and fail this test.
  chmod(path.c_str(), 0444);
  IniFile file(path);
  try {
    SaveConfigSettings(file, ConfigSettings{.Grayscale = true});
    ADD_FAILURE() << "the save went through";
  } catch (const UserError& error) {
    EXPECT_EQ(std::string(error.what()), "Unable to write to " + path + ": Permission denied");
  }
  EXPECT_EQ(Get(path), "[CONFIG]\nGRAYSCALE=0\n");
}

}  // namespace
}  // namespace framara::settings
