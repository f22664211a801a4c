// The window and framara-cli frame hand the run the same options for the same settings file.
#include <gtest/gtest.h>

#include <sstream>
#include <utility>

#include "WindowFixture.h"
#include "app/FileListBox.h"
#include "cli/FrameCommand.h"
#include "cli/FrameHost.h"

namespace framara::app {
namespace {

using testing::Find;
using Fields = std::vector<std::pair<std::string, std::string>>;

// A terminal that nobody sits at: it refuses questions and progress display and has no input, so
// building the host in the test cannot wait for a user.
class NoTerminal : public cli::Terminal {
 public:
  bool CanAsk() const override { return false; }
  bool ShowsProgress() const override { return false; }
  // Returns at once instead of reading standard input; an empty optional tells the caller that
  // there is no line, which an empty string would not.
  std::optional<std::string> ReadLine() override { return std::nullopt; }
};

// Every option the run takes from its host, by name, so that a difference names its field.
Fields FieldsOf(const ControlValues& controls, const AdvancedOptions& advanced) {
  Fields fields;
  // Turns a value of any streamable type into text, so switches, numbers and strings fit one list.
  // A bool streams as 0 or 1: a set UseInnerBorder becomes the pair ("UseInnerBorder", "1").
  auto add = [&](const char* name, const auto& value) {
    std::ostringstream text;
    text << value;
    fields.emplace_back(name, text.str());
  };
  // The list is kept by hand: an option that is not added here can differ between the two sides
  // without failing the test. The order matters only in that both sides pass through this one
  // function, so equal positions hold the same name.
  add("OutputDirectory", controls.OutputDirectory);
  add("UseInnerBorder", controls.UseInnerBorder);
  add("InnerBorderText", controls.InnerBorderText);
  add("InnerColor", controls.InnerColor);
  add("UseMidBorder", controls.UseMidBorder);
  add("MidBorderText", controls.MidBorderText);
  add("MidColor", controls.MidColor);
  add("UseOuterBorder", controls.UseOuterBorder);
  add("OuterBorderText", controls.OuterBorderText);
  add("OuterColor", controls.OuterColor);
  add("UseBottomSpace", controls.UseBottomSpace);
  add("BottomSpaceText", controls.BottomSpaceText);
  add("BottomColor", controls.BottomColor);
  add("SignatureFile", controls.SignatureFile);
  add("LeftAlign", controls.LeftAlign);
  add("WriteExif", controls.WriteExif);
  add("UseAutoResize", controls.UseAutoResize);
  add("FixedWidthText", controls.FixedWidthText);
  add("NoUpscale", controls.NoUpscale);
  add("PortraitByHeight", controls.PortraitByHeight);
  add("SharpenBeforeResize", controls.SharpenBeforeResize);
  add("GaussianBlurAfterResize", controls.GaussianBlurAfterResize);
  add("EmbossAfterResize", controls.EmbossAfterResize);
  add("InvertAfterResize", controls.InvertAfterResize);
  add("SharpLevel", controls.SharpLevel);
  add("BlurLevel", controls.BlurLevel);
  add("Quality", controls.Quality);
  add("Grayscale", advanced.Grayscale);
  add("AutoCreateHtml", advanced.AutoCreateHtml);
  add("AutoSrcUrl", advanced.AutoSrcUrl);
  add("Overwrite", advanced.Overwrite);
  add("BatchFilenameConversion", advanced.BatchFilenameConversion);
  add("Prefix", advanced.Prefix);
  add("SelIndex", advanced.SelIndex);
  return fields;
}

// Adds nothing to WindowTest; it only gives these tests their own suite name.
class OptionParityTest : public testing::WindowTest {};

TEST_F(OptionParityTest, TheWindowAndTheCommandLineTakeTheSameOptionsFromOneFile) {
  const QString album = MakeFolder("album");
  MakePicture("album/a.jpg", 8, 6, "JPG");
  // Made before the table because one row writes this path into its settings. The picture's height
  // of 13 differs from that row's BOTTOM_SPACE=40, so a side using the height and a side using the
  // setting would not agree.
  const std::string signature = MakePicture("sign.bmp", 9, 13, "BMP").toStdString();
  struct Case {
    const char* name;
    // Owns its text, since the signature row is joined at run time; a pointer into that temporary
    // string would dangle once the table is built.
    std::string settings;  // empty: no settings file
  };
  // Rows hold input only, no expected values. Window and command line are checked against each
  // other, so a change made alike in both still passes.
  const Case cases[] = {
      {"no settings file: the defaults", ""},
      {"only another section: the defaults for the rest", "[CONFIG]\nGRAYSCALE=1\n"},
      {"every switch off",
       "[USEORNOT]\nINNER_BORDER=0\nMID_BORDER=0\nOUTER_BORDER=0\nBOTTOM_SPACE=0\n"
       "[SETTING]\nLEFT_ALIGN=0\nWRITE_EXIF=0\nSAVE_TO_OUTPUT=0\n"
       "[IO]\nDIRECTORY_SELECT=0\nOUTPUT_DIRECTORY=/srv/framed\n"
       "[RESIZE]\nUSE_AUTO_RESIZE=0\nOPTION1=0\nOPTION2=0\nSHARPEN_BEFORE_RESIZE=0\n"
       "GAUSSIAN_BLUR_AFTER_RESIZE=0\nEMBOSS_AFTER_RESIZE=0\nINVERT_AFTER_RESIZE=0\n"
       "[CONFIG]\nGRAYSCALE=0\nAUTO_CREATE_HTML=0\nOVERWRITE=0\nBATCH_FILENAME_CONVERSION=0\n"},
      {"every switch on",
       "[USEORNOT]\nINNER_BORDER=1\nMID_BORDER=1\nOUTER_BORDER=1\nBOTTOM_SPACE=1\n"
       "[SETTING]\nLEFT_ALIGN=1\nWRITE_EXIF=1\nSAVE_TO_OUTPUT=1\n"
       "[RESIZE]\nUSE_AUTO_RESIZE=1\nOPTION1=1\nOPTION2=1\nSHARPEN_BEFORE_RESIZE=1\n"
       "GAUSSIAN_BLUR_AFTER_RESIZE=1\nEMBOSS_AFTER_RESIZE=1\nINVERT_AFTER_RESIZE=1\n"
       "SHARP_LEVEL=4\nBLUR_LEVEL=2\n"
       "[CONFIG]\nGRAYSCALE=1\nAUTO_CREATE_HTML=1\nAUTO_SRC_URL=http://site/\nOVERWRITE=1\n"
       "BATCH_FILENAME_CONVERSION=1\nPREFIX=img_\nSELINDEX=1\n"},
      {"switches in turn on and off",
       "[USEORNOT]\nINNER_BORDER=1\nMID_BORDER=0\nOUTER_BORDER=1\nBOTTOM_SPACE=0\n"
       "[SETTING]\nLEFT_ALIGN=1\nWRITE_EXIF=0\nSAVE_TO_OUTPUT=0\n[IO]\nDIRECTORY_SELECT=1\n"
       "[RESIZE]\nUSE_AUTO_RESIZE=1\nOPTION1=0\nOPTION2=1\nSHARPEN_BEFORE_RESIZE=0\n"
       "GAUSSIAN_BLUR_AFTER_RESIZE=1\nEMBOSS_AFTER_RESIZE=0\nINVERT_AFTER_RESIZE=1\n"
       "[CONFIG]\nGRAYSCALE=1\nAUTO_CREATE_HTML=0\nOVERWRITE=1\nBATCH_FILENAME_CONVERSION=0\n"},
      {"a signature switches the margin on with its height",
       "[USEORNOT]\nBOTTOM_SPACE=0\n[SETTING]\nBOTTOM_SPACE=40\nWRITE_EXIF=1\nSIGNATURE_FILE=\"" +
           signature + "\"\n"},
      {"a signature that cannot be read",
       "[USEORNOT]\nBOTTOM_SPACE=0\n[SETTING]\nWRITE_EXIF=1\nSIGNATURE_FILE=/nowhere/sign.bmp\n"},
      {"odd values",
       "[SETTING]\nINNER_BORDER=-5\nMID_BORDER=$10\nOUTER_BORDER=0x3\nBOTTOM_SPACE=abc\n"
       "QUALITY=150\nSAVE_TO_OUTPUT=7\n"
       "[IO]\nOUTPUT_DIRECTORY=\" /srv/사진 \"\n"
       "[RESIZE]\nFIXED_WIDTH=0x280\nSHARP_LEVEL=-3\nBLUR_LEVEL=9\n"
       "[COLOR]\nCOLOR1=255\nCOLOR2=-1\nCOLOR3=$FF00\nCOLOR4=0x1000000\n"},
  };
  for (const Case& row : cases) {
    // All rows share the same assertions, so a failure needs the row's name to be traced.
    SCOPED_TRACE(row.name);
    // Clears what the previous row wrote; otherwise a row with empty settings would run on its
    // predecessor's file. The result is ignored, as there may be nothing to remove.
    QFile::remove(Path("framara.ini"));
    if (!row.settings.empty()) WriteSettings(QByteArray::fromStdString(row.settings));
    // The dialogs outlive each row's window, so notices left from an earlier row would be counted
    // against this one.
    dialogs_.Messages.clear();

    // The window after its start-up, with the album dropped onto its list.
    MainWindow window(dialogs_, SettingsPath());
    // Emits the list's signal directly, without a real drop event. The same album path goes to
    // FrameOutputDirectory below, so both sides start from one source folder.
    emit Find<FileListBox>(window, "LMDListBox1")->PathsDropped({album});
    const RunInput input = window.RunInputNow();
    const Fields fromWindow = FieldsOf(input.Options.Controls, input.Options.Advanced);

    // framara-cli frame SETTINGS-FILE ALBUM, its host made as the command makes it.
    std::ostringstream err;
    // Stream, terminal, file and settings are declared before the host and are therefore destroyed
    // after it.
    NoTerminal terminal;
    const settings::IniFile file(SettingsPath());
    const settings::MainSettings loaded = settings::LoadMainSettings(file);
    // The empty first argument, the nullopt and the default FrameHostOptions add no choices of
    // their own, leaving the settings and the album path to decide the options.
    cli::FrameHost frameHost({}, loaded,
                             cli::FrameOutputDirectory(loaded, std::nullopt, album.toStdString()),
                             file, cli::FrameHostOptions{}, err, terminal);
    const RunOptions fromHost = frameHost.Options();
    const Fields fromCommandLine = FieldsOf(fromHost.Controls, fromHost.Advanced);

    // An expectation, not an assertion, so the notices and the remaining rows are still checked
    // after a difference.
    EXPECT_EQ(fromWindow, fromCommandLine);
    std::string windowMessages;
    for (const auto& message : dialogs_.Messages)
      windowMessages += message.Text.toStdString() + "\n";
    // Compares wording, number and order: two notices A and B must reach the stream as "A\nB\n",
    // and a window without notices requires an empty stream. Captions are not compared.
    EXPECT_EQ(windowMessages, err.str()) << "the same notices at start-up";
  }
}

}  // namespace
}  // namespace framara::app
