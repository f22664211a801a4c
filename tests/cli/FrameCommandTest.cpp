/*
 * Runs the `frame` command inside the test process and checks its exit status, the two texts it
 * prints and the files it leaves in the test's folder. A test first puts settings and pictures in
 * that folder, then calls `Frame`, which hands the arguments, two string streams and a scripted
 * terminal to `RunFrameCommand` and returns the result as an `Outcome`. The expected files come
 * from one of two places: a direct `RunConversion` with the same controls, or a second command run
 * whose settings should mean the same. Status 0 stands for a run without trouble, 1 for one that
 * skipped, failed or found something, and 2 for arguments the command refuses.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QImage>
#include <deque>
#include <sstream>

#include "CliFolder.h"
#include "cli/FrameCommand.h"
#include "common/UserError.h"
#include "frontend/RunOptions.h"
#include "pipeline/RunConversion.h"
#include "support/TestJpeg.h"

namespace framara::cli {
namespace {

namespace fs = std::filesystem;

// Plays a user whose answers are fixed beforehand. One flag drives both `CanAsk` and
// `ShowsProgress`, so an interactive terminal gets questions and progress lines together and a
// non-interactive one gets neither.
class ScriptedTerminal : public Terminal {
 public:
  explicit ScriptedTerminal(bool interactive, std::deque<std::string> answers = {})
      : interactive_(interactive), answers_(std::move(answers)) {}
  bool CanAsk() const override { return interactive_; }
  bool ShowsProgress() const override { return interactive_; }
  std::optional<std::string> ReadLine() override {
    // Running out of answers looks like the end of input, so a run that asks more than the test
    // planned goes on instead of waiting.
    if (answers_.empty()) return std::nullopt;
    std::string answer = answers_.front();
    answers_.pop_front();
    return answer;
  }
  // Tells that no answer is left over. It is also true for a terminal that was given no answers,
  // and it does not reveal a question asked after the last answer was used, so tests that care
  // look for the question's text as well.
  bool AnsweredAll() const { return answers_.empty(); }

 private:
  bool interactive_;
  std::deque<std::string> answers_;
};

// Drives the run as the window would, telling nothing and asking nothing: an existing file is
// kept and a picture's error ends the run.
class SilentReport final : public RunReport {
 public:
  void ShowMessage(const std::string&, const std::string&) override {}
};

// The controls of a window that started without a settings file.
ControlValues WindowDefaults() {
  return ControlValuesOf(settings::DefaultMainSettings(), "");
}

// The advanced options a run reads without a settings file.
AdvancedOptions AdvancedDefaults() {
  return AdvancedOptionsOf(settings::DefaultConfigSettings());
}

// What one command run left behind, copied out of the streams so that tests can compare it after
// `Frame` returns.
struct Outcome {
  // Starts at a value that no test expects, so an outcome that was never filled in cannot pass for
  // 0, 1 or 2.
  int Status = -1;
  std::string Out;
  std::string Err;
};

// Adds to `CliFolder` the ways to run the command and to read back a folder of results. Tests pass
// absolute paths made with `PathOf`, so results do not depend on the working directory.
class FrameCommandTest : public CliFolder {
 protected:
  Outcome Frame(const std::vector<std::string>& arguments, Terminal& terminal) {
    std::ostringstream out, err;
    Outcome outcome;
    // The last argument is the settings file to read when no `--settings` is given. It points into
    // the test's folder, which keeps the settings of whoever runs the tests out of the result.
    // Unless a test writes default.ini, the file does not exist, and that is no error, unlike a
    // missing file named by `--settings`.
    outcome.Status = RunFrameCommand(arguments, out, err, terminal, PathOf("default.ini"));
    outcome.Out = out.str();
    outcome.Err = err.str();
    return outcome;
  }
  Outcome Frame(const std::vector<std::string>& arguments) {
    // Without a terminal of its own, a run can neither ask nor draw progress, so an output that
    // exists is skipped and the error text holds nothing but messages.
    ScriptedTerminal noTerminal(false);
    return Frame(arguments, noTerminal);
  }

  // The files the run writes for `rows` with these controls, by name.
  std::map<std::string, std::string> ReferenceOutput(
      const std::vector<std::string>& rows, ControlValues controls,
      AdvancedOptions advanced = AdvancedDefaults()) {
    // `controls` is a copy, so the caller's values stay as they were. The reference files go to a
    // folder of their own, and comparing them with the command's output by file name leaves the
    // differing folders out of it.
    controls.OutputDirectory = PathOf("reference");
    SilentReport report;
    // The rows go in as one batch with one report, in the order given. With batch names the order
    // decides which picture gets which number, so a caller must list the pictures as the command
    // would take them.
    RunConversion({rows}, {controls, advanced, {2024, 5, 6}}, {report}, RunMode::Run);
    return FilesIn(controls.OutputDirectory);
  }

  // Reads a folder into a map from file name to bytes. The map sorts by name, so two folders
  // compare equal whatever order the file system lists them in, and a missing or extra file shows
  // up as well as a changed one.
  static std::map<std::string, std::string> FilesIn(const std::string& directory) {
    std::map<std::string, std::string> files;
    // Looks at one level and throws when the directory does not exist, so a run that created no
    // output folder fails the test here instead of comparing as empty.
    for (const auto& entry : fs::directory_iterator(directory)) {
      files[entry.path().filename().string()] = Get(entry.path().string());
    }
    return files;
  }
};

// Checks the command against the window's path: the settings text on one side, the control values
// it should turn into on the other, and equal bytes for three pictures.
TEST_F(FrameCommandTest, WritesWhatTheWindowWritesAfterLoadingTheSameSettings) {
  std::string settings = PathOf("framara.ini");
  // Several values are chosen to need conversion or limiting. `OUTER_BORDER=0x3` is hexadecimal
  // for 3, `QUALITY=150` must come down to 100, `SHARP_LEVEL=40` to 10 and `BLUR_LEVEL=9` to 5.
  // The colours are decimal: 255 is 0x0000FF, 65280 is 0x00FF00 and 8421504 is 0x808080.
  Put(settings,
      "[USEORNOT]\nBOTTOM_SPACE=1\nMID_BORDER=0\n"
      "[SETTING]\nINNER_BORDER=2\nOUTER_BORDER=0x3\nBOTTOM_SPACE=14\nQUALITY=150\nWRITE_EXIF=1\n"
      "[RESIZE]\nUSE_AUTO_RESIZE=1\nFIXED_WIDTH=32\nSHARPEN_BEFORE_RESIZE=1\nSHARP_LEVEL=40\n"
      "GAUSSIAN_BLUR_AFTER_RESIZE=1\nBLUR_LEVEL=9\n"
      "[COLOR]\nCOLOR1=255\nCOLOR3=65280\nCOLOR4=8421504\n");
  fs::create_directory(PathOf("trip"));
  std::string wide = MakeJpeg("trip/wide.jpg", 48, 30, 1);
  // The capital extension checks that searching a directory finds JPEG names in either letter
  // case; were it missed, the summary would say 2 written instead of 3.
  std::string tall = MakeJpeg("trip/Tall.JPEG", 20, 36, 2);
  std::string single = MakeJpeg("single.jpg", 24, 24, 3);

  Outcome outcome =
      Frame({"--settings", settings, "--output", PathOf("out"), single, PathOf("trip")});

  EXPECT_EQ(outcome.Status, 0) << outcome.Err;
  EXPECT_EQ(outcome.Out, "3 written, 0 skipped, 0 failed\n");
  // Starts from the defaults and changes just what the settings file changes. `USE_AUTO_RESIZE=1`
  // has no line here because auto resize is already on in the defaults.
  ControlValues window = WindowDefaults();
  window.UseMidBorder = false;
  window.UseBottomSpace = true;
  window.InnerBorderText = "2";
  window.OuterBorderText = "3";
  window.BottomSpaceText = "14";
  window.Quality = 100;
  window.WriteExif = true;
  window.FixedWidthText = "32";
  window.SharpenBeforeResize = true;
  window.SharpLevel = 10;
  window.GaussianBlurAfterResize = true;
  window.BlurLevel = 5;
  window.InnerColor = 0x0000FF;
  window.OuterColor = 0x00FF00;
  window.BottomColor = 0x808080;
  EXPECT_EQ(FilesIn(PathOf("out")), ReferenceOutput({single, tall, wide}, window));
}

// The file asks for a margin of 40 and does not switch it on, yet the expected controls have it on
// with a height of 13. The signature's own height wins over `BOTTOM_SPACE`.
TEST_F(FrameCommandTest, AReadableSignatureSwitchesTheMarginOnWithItsHeight) {
  // Width and height differ, so taking the width by mistake would give a margin of 9 and other
  // bytes than the expected 13.
  QImage signature(9, 13, QImage::Format_RGB888);
  signature.fill(Qt::red);
  ASSERT_TRUE(signature.save(QString::fromStdString(PathOf("sign.bmp")), "BMP"));
  std::string settings = PathOf("framara.ini");
  // The path stands in quotes in the settings file but without them in the expected controls, so
  // the reader has to strip them before opening the file.
  Put(settings, "[SETTING]\nSIGNATURE_FILE=\"" + PathOf("sign.bmp") +
                    "\"\nBOTTOM_SPACE=40\nWRITE_EXIF=1\n[RESIZE]\nUSE_AUTO_RESIZE=0\n");
  std::string picture = MakeJpeg("picture.jpg", 30, 20);

  Outcome outcome = Frame({"--settings", settings, "--output", PathOf("out"), picture});

  EXPECT_EQ(outcome.Status, 0) << outcome.Err;
  ControlValues window = WindowDefaults();
  window.UseAutoResize = false;
  window.UseBottomSpace = true;
  window.BottomSpaceText = "13";
  window.SignatureFile = PathOf("sign.bmp");
  window.WriteExif = true;
  EXPECT_EQ(FilesIn(PathOf("out")), ReferenceOutput({picture}, window));
}

// Covers the `[CONFIG]` section, which feeds the advanced options instead of the window's
// controls. The folder comparison includes the page that `AUTO_CREATE_HTML=1` asks for, so its
// address prefix is checked too.
TEST_F(FrameCommandTest, ConfigReachesTheRunThroughTheSettingsFile) {
  std::string settings = PathOf("framara.ini");
  Put(settings,
      "[CONFIG]\nGRAYSCALE=1\nAUTO_CREATE_HTML=1\nAUTO_SRC_URL=http://x/\n"
      "BATCH_FILENAME_CONVERSION=1\nPREFIX=img_\nSELINDEX=0\n");
  std::string second = MakeJpeg("b.jpg", 16, 12, 1);
  std::string first = MakeJpeg("a.jpg", 12, 16, 2);

  // The pictures are given as b.jpg, then a.jpg, and must be numbered in that order: img_001.jpg
  // comes from b.jpg. Their sizes are 16 x 12 and 12 x 16, so sorting them by name would swap the
  // files and break the comparison.
  Outcome outcome = Frame({"--settings", settings, "--output", PathOf("out"), second, first});

  EXPECT_EQ(outcome.Status, 0) << outcome.Err;
  AdvancedOptions advanced = AdvancedDefaults();
  advanced.Grayscale = advanced.AutoCreateHtml = advanced.BatchFilenameConversion = true;
  advanced.AutoSrcUrl = "http://x/";
  advanced.Prefix = "img_";
  std::map<std::string, std::string> written = FilesIn(PathOf("out"));
  EXPECT_EQ(written, ReferenceOutput({second, first}, WindowDefaults(), advanced));
  // `count` on a map is 0 or 1, so a sum of 2 means that both names exist. Without this line, two
  // equally misnamed folders would still compare equal.
  EXPECT_EQ(written.count("img_001.jpg") + written.count("img_002.jpg"), 2u);
}

// A signature concerns the whole batch, so one bad path fails both pictures. The error text must
// hold two things: the Korean message, which says that the signature file cannot be opened and the
// path should be checked, and the cause with the file's name.
TEST_F(FrameCommandTest, AnUnreadableSignatureIsReportedAndEndsTheRunAsInTheWindow) {
  std::string settings = PathOf("framara.ini");
  Put(settings, "[SETTING]\nSIGNATURE_FILE=" + PathOf("missing.bmp") + "\n");
  Outcome outcome = Frame({"--settings", settings, "--output", PathOf("out"),
                           MakeJpeg("a.jpg", 8, 8), MakeJpeg("b.jpg", 8, 8)});
  EXPECT_EQ(outcome.Status, 1);
  EXPECT_NE(outcome.Err.find("서명파일을 열 수 없습니다. 경로를 확인하세요.\n"), std::string::npos);
  EXPECT_NE(outcome.Err.find("Cannot open file " + PathOf("missing.bmp")), std::string::npos);
  EXPECT_EQ(outcome.Out, "0 written, 0 skipped, 2 failed\n") << "no picture was framed";
}

// A signature cut short, or whose pixels would lie past its end, is no valid bitmap; the
// command line names it.
TEST_F(FrameCommandTest, AnInvalidSignatureIsNamed) {
  // 4 x 2 pixels of 24 bits: 54 bytes of headers, then the pixel data at the offset given.
  const auto bitmap = [](char offset, std::size_t pixelBytes) {
    // The lengths are passed explicitly because the literals hold zero bytes, at the first of
    // which a plain C string would end. The pieces add up to 10 + 1 + 3 + 16 + 24 = 54 bytes of
    // headers; a change to one of them must keep that sum, or the offsets used below no longer
    // fit.
    return std::string("BM\x46\0\0\0\0\0\0\0", 10) + offset + std::string("\0\0\0", 3) +
           std::string("\x28\0\0\0\x04\0\0\0\x02\0\0\0\x01\0\x18\0", 16) + std::string(24, '\0') +
           std::string(pixelBytes, '\x7f');
  };
  // A row of 4 pixels takes 12 bytes, so two rows need 24. `cut` has the right offset, 0x36 = 54,
  // but 10 bytes of pixels. `pastTheEnd` has all 24, but its offset 0x70 = 112 lies beyond the
  // file's 78 bytes.
  const std::string cut = bitmap('\x36', 10), pastTheEnd = bitmap('\x70', 24);
  for (const std::string& bytes : {cut, pastTheEnd}) {
    // The two sizes differ, 64 and 78 bytes, so the number in a failure tells which bitmap it was.
    SCOPED_TRACE(bytes.size());
    Put(PathOf("sign.bmp"), bytes);
    Put(PathOf("framara.ini"), "[SETTING]\nSIGNATURE_FILE=" + PathOf("sign.bmp") + "\n");
    const Outcome outcome = Frame(
        {"--settings", PathOf("framara.ini"), "--output", PathOf("out"), MakeJpeg("a.jpg", 8, 8)});
    EXPECT_EQ(outcome.Status, 1);
    EXPECT_NE(outcome.Err.find("Bitmap image is not valid: " + PathOf("sign.bmp")),
              std::string::npos)
        << outcome.Err;
  }
  Put(PathOf("sign.bmp"), bitmap('\x36', 24));  // whole, the same bitmap frames
  // Runs into the same output folder without `--overwrite`. Status 0 therefore also shows that the
  // refused runs left no out/a.jpg, since an existing one would be skipped and give status 1.
  EXPECT_EQ(Frame({"--settings", PathOf("framara.ini"), "--output", PathOf("out"), PathOf("a.jpg")})
                .Status,
            0);
}

// Unless told otherwise, the output goes to a folder named output inside the last PATH, or beside
// it when the last PATH is a file. A fixed directory from the settings replaces that rule, and
// `--output` is tried over the default.
TEST_F(FrameCommandTest, OutputDirectoryFollowsTheWindowsRule) {
  fs::create_directory(PathOf("photos"));
  fs::create_directory(PathOf("elsewhere"));
  std::string picture = MakeJpeg("photos/a.jpg", 8, 8);
  std::string elsewhere = MakeJpeg("elsewhere/b.jpg", 8, 8);
  struct Case {
    const char* name;
    std::string settings;
    std::vector<std::string> arguments;
    std::string expected;
  };
  // In the second row the two files lie in different folders and the last one decides, so
  // everything goes to photos/output and nothing is looked for under elsewhere.
  const Case cases[] = {
      {"save under output, last PATH a directory", "", {PathOf("photos")}, PathOf("photos/output")},
      {"save under output, last PATH a file", "", {elsewhere, picture}, PathOf("photos/output")},
      {"fixed output directory",
       "[SETTING]\nSAVE_TO_OUTPUT=0\n[IO]\nOUTPUT_DIRECTORY=" + PathOf("fixed") + "\n",
       {picture},
       PathOf("fixed")},
      {"--output wins", "", {"--output=" + PathOf("given"), picture}, PathOf("given")},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    // Written again for each row, even when the text is empty, so that the fixed directory of one
    // row does not carry over into the next.
    Put(PathOf("framara.ini"), row.settings);
    std::vector<std::string> arguments = {"--settings", PathOf("framara.ini")};
    arguments.insert(arguments.end(), row.arguments.begin(), row.arguments.end());
    Outcome outcome = Frame(arguments);
    EXPECT_EQ(outcome.Status, 0) << outcome.Err;
    EXPECT_TRUE(fs::is_regular_file(row.expected + "/a.jpg"));
    // The first two rows share photos/output. Left in place, a.jpg from the first would be skipped
    // in the second, and its status would be 1.
    fs::remove_all(row.expected);
  }
}

// Four runs with the same arguments build on one another: no terminal, a terminal that declines,
// one that accepts, and `--overwrite`. The text "kept" in the output marks a file that was not
// touched.
TEST_F(FrameCommandTest, AnExistingOutputIsSkippedWithoutATerminalAndReplacedWhenAsked) {
  std::string picture = MakeJpeg("a.jpg", 8, 8);
  std::string output = PathOf("out/a.jpg");
  const std::vector<std::string> arguments = {"--settings", PathOf("none.ini"), "--output",
                                              PathOf("out"), picture};
  Put(PathOf("none.ini"), "");
  fs::create_directory(PathOf("out"));
  Put(output, "kept");

  Outcome skipped = Frame(arguments);
  // A skipped picture already makes the batch count as not fully done, so the status is 1 although
  // nothing failed.
  EXPECT_EQ(skipped.Status, 1);
  EXPECT_EQ(skipped.Out, "0 written, 1 skipped, 0 failed\n");
  EXPECT_NE(skipped.Err.find("Skipped " + output), std::string::npos) << skipped.Err;
  EXPECT_EQ(Get(output), "kept");
  EXPECT_EQ(skipped.Err.find('\r'), std::string::npos) << "no progress line without a terminal";

  ScriptedTerminal declining(true, {"n"});
  Outcome declined = Frame(arguments, declining);
  EXPECT_EQ(declined.Status, 1);
  // The Korean question says that a file of this name exists and asks whether to overwrite it. The
  // capital N marks no as the default answer.
  EXPECT_NE(declined.Err.find("동일이름 (a.jpg) 이 존재합니다. 덮어 쓰시겠습니까? [y/N] "),
            std::string::npos)
      << declined.Err;
  EXPECT_EQ(Get(output), "kept");

  ScriptedTerminal accepting(true, {"y"});
  Outcome accepted = Frame(arguments, accepting);
  EXPECT_EQ(accepted.Status, 0) << accepted.Err;
  EXPECT_EQ(accepted.Out, "1 written, 0 skipped, 0 failed\n");
  EXPECT_TRUE(accepting.AnsweredAll());
  // Position 0 means that the progress line is the very first thing told, before the question: a
  // carriage return, the sequence that clears to the end of the line, then 0 of 1 pictures done.
  EXPECT_EQ(accepted.Err.find("\r\033[K[0/1] 0%: a.jpg"), 0u) << "progress line on a terminal";
  // These bytes serve twice: they must differ from "kept" now, and the `--overwrite` run further
  // down must produce them again, which relies on framing the same picture twice giving the same
  // file.
  std::string replaced = Get(output);
  EXPECT_NE(replaced, "kept");

  // Puts the marker back. Without it the comparison at the end would hold even if the last run
  // wrote nothing.
  Put(output, "kept");
  std::vector<std::string> overwriting = arguments;
  overwriting.insert(overwriting.begin(), "--overwrite");
  // The answer is there to be left over: if `--overwrite` still asked, the "n" would be used up
  // and `AnsweredAll` would be true.
  ScriptedTerminal unasked(true, {"n"});
  Outcome overwritten = Frame(overwriting, unasked);
  EXPECT_EQ(overwritten.Status, 0) << overwritten.Err;
  EXPECT_FALSE(unasked.AnsweredAll()) << "--overwrite asks nothing";
  EXPECT_EQ(Get(output), replaced);
}

// The sources and the outputs that must never meet, with --overwrite or without: an output
// that is a source (its own folder, reached by a link, or the settings' fixed output folder),
// and two sources of one output name. Nothing the user had is replaced, the message names
// the files and advises no --overwrite, and the batch fails.
TEST_F(FrameCommandTest, NoSourceAndNoFileOfTheRunIsWrittenOver) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;  // after the settings file; "@" is the test's folder
    std::string settings;
    std::string summary;
    std::vector<std::string> errors;  // lines of standard error, "@" for the test's folder
  };
  const Case cases[] = {
      {"the output folder is the source folder",
       {"--output", "@/photos", "@/photos"},
       "",
       "0 written, 0 skipped, 2 failed\n",
       {"The output @/photos/a.jpg would replace its own source",
        "The output @/photos/b.jpg would replace its own source"}},
      {"the output folder is a link to the source folder",
       {"--output", "@/link", "@/photos/a.jpg"},
       "",
       "0 written, 0 skipped, 1 failed\n",
       {"@/photos/a.jpg: The output @/link/a.jpg would replace its own source"}},
      {"the settings' output folder is the source folder",
       {"@/photos/b.jpg"},
       "[SETTING]\nSAVE_TO_OUTPUT=0\n[IO]\nOUTPUT_DIRECTORY=@/photos\n",
       "0 written, 0 skipped, 1 failed\n",
       {"The output @/photos/b.jpg would replace its own source"}},
      {"two sources of one output name",
       {"--output", "@/out", "@/photos/a.jpg", "@/more/a.jpg"},
       "",
       "1 written, 0 skipped, 1 failed\n",
       {"The output @/out/a.jpg of @/more/a.jpg was already written from "
        "@/photos/a.jpg in this run"}},
  };
  // Replaces each "@" with the test's folder. The search goes on behind the inserted path, because
  // a folder whose own path held an "@" would otherwise be expanded again and again without end.
  const auto withFolder = [this](std::string text) {
    for (auto at = text.find('@'); at != std::string::npos; at = text.find('@', at)) {
      text.replace(at, 1, folder_.Path());
      at += folder_.Path().size();
    }
    return text;
  };
  fs::create_directories(PathOf("photos"));
  fs::create_directories(PathOf("more"));
  // Makes photos reachable under a second name. The output @/link/a.jpg and the source
  // @/photos/a.jpg differ as text, so comparing path strings would not notice that they are one
  // file.
  fs::create_directory_symlink(PathOf("photos"), PathOf("link"));
  // Keeps the bytes of the three sources as they were made. They are created once for all rows, so
  // a run that damaged one would also spoil the rows after it.
  const std::map<std::string, std::string> sources = {
      {"photos/a.jpg", Get(MakeJpeg("photos/a.jpg", 8, 8, 1))},
      {"photos/b.jpg", Get(MakeJpeg("photos/b.jpg", 8, 8, 2))},
      {"more/a.jpg", Get(MakeJpeg("more/a.jpg", 12, 8, 3))}};
  for (const Case& row : cases) {
    for (const bool overwrite : {false, true}) {
      SCOPED_TRACE(std::string(row.name) + (overwrite ? ", --overwrite" : ""));
      fs::remove_all(PathOf("out"));
      Put(PathOf("run.ini"), withFolder(row.settings));
      std::vector<std::string> arguments = {"--settings", PathOf("run.ini")};
      if (overwrite) arguments.push_back("--overwrite");
      for (const std::string& argument : row.arguments) arguments.push_back(withFolder(argument));

      const Outcome outcome = Frame(arguments);

      EXPECT_EQ(outcome.Status, 1);
      EXPECT_EQ(outcome.Out, row.summary);
      std::string errors;
      for (const std::string& line : row.errors) errors += withFolder(line) + "\n";
      // Compares the whole error text, not a part of it, so a stray hint to use `--overwrite`,
      // which would not help here, fails the test too.
      EXPECT_EQ(outcome.Err, errors);
      for (const auto& [name, bytes] : sources) EXPECT_EQ(Get(PathOf(name)), bytes) << name;
    }
  }
  // Looks at what the last row left in out, so the row with two sources of one name must stay
  // last: a row after it would clear the folder first. Framing adds 14 to the width, which gives
  // 22 for the first picture, 8 wide, and would give 26 for the second, 12 wide.
  EXPECT_EQ(testing::ReadTestJpeg(PathOf("out/a.jpg")).Width, 8 + 14);  // the first picture
}

// The page follows the pictures' rule: an earlier photo.html is skipped without --overwrite
// and without a terminal, asked about on one, replaced with --overwrite; a run that writes no
// picture leaves it, and it lists only the pictures written.
TEST_F(FrameCommandTest, AnEarlierPageIsReplacedAsAPictureIs) {
  const std::string page = PathOf("out/photo.html");
  const std::string line = "<img src=\"http://a.jpg\"><br><br>\r\n";
  struct Case {
    const char* name;
    bool overwrite;
    std::deque<std::string> answers;  // a terminal's, when there are any
    std::string summary;
    int status;
    std::string page;
  };
  // The status is 1 in every row because broken.jpg fails each time. What tells the rows apart is
  // the summary, the page's content and the messages.
  const Case cases[] = {
      {"no terminal",
       false,
       {},
       "1 written, 0 skipped, 1 failed, the page photo.html skipped\n",
       1,
       "the user's page"},
      {"declined on a terminal",
       false,
       {"n"},
       "1 written, 0 skipped, 1 failed, the page photo.html skipped\n",
       1,
       "the user's page"},
      {"accepted on a terminal", false, {"y"}, "1 written, 0 skipped, 1 failed\n", 1, line},
      {"--overwrite", true, {}, "1 written, 0 skipped, 1 failed\n", 1, line},
  };
  MakeJpeg("a.jpg", 8, 8);
  Put(PathOf("broken.jpg"), "not a picture");
  Put(PathOf("page.ini"), "[CONFIG]\nAUTO_CREATE_HTML=1\n");
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    fs::remove_all(PathOf("out"));
    // Starting from an empty folder leaves the page as the one output that exists, so the single
    // answer in a row can only be spent on it.
    fs::create_directories(PathOf("out"));
    Put(page, "the user's page");
    std::vector<std::string> arguments = {"--settings",  PathOf("page.ini"), "--output",
                                          PathOf("out"), PathOf("a.jpg"),    PathOf("broken.jpg")};
    if (row.overwrite) arguments.push_back("--overwrite");
    // A row with answers gets an interactive terminal and a row without gets none, so the
    // `--overwrite` row runs without a terminal.
    ScriptedTerminal terminal(!row.answers.empty(), row.answers);

    const Outcome outcome = Frame(arguments, terminal);

    EXPECT_EQ(outcome.Status, row.status);
    EXPECT_EQ(outcome.Out, row.summary);
    EXPECT_EQ(Get(page), row.page);
    const bool skippedLine =
        outcome.Err.find("Skipped " + page + ": the file exists (--overwrite replaces it)\n") !=
        std::string::npos;
    // The notice must appear exactly when the page was kept, whether it was declined or could not
    // be asked about.
    EXPECT_EQ(skippedLine, row.page != line) << outcome.Err;
    const bool asked =
        outcome.Err.find("동일이름 (photo.html) 이 존재합니다. 덮어 쓰시겠습니까? [y/N] ") !=
        std::string::npos;
    EXPECT_EQ(asked, !row.answers.empty());
    EXPECT_TRUE(terminal.AnsweredAll());
  }

  // Every picture skipped: the page stays, and is no more asked about.
  Put(page, "the user's page");
  // out still holds a.jpg from the last row, so the one question now concerns the picture.
  // Declining it leaves nothing written, and the page must then appear neither in a question nor
  // in the summary.
  ScriptedTerminal declining(true, {"n"});
  const Outcome skipped = Frame(
      {"--settings", PathOf("page.ini"), "--output", PathOf("out"), PathOf("a.jpg")}, declining);
  EXPECT_EQ(skipped.Out, "0 written, 1 skipped, 0 failed\n");
  EXPECT_EQ(skipped.Err.find("photo.html"), std::string::npos) << skipped.Err;
  EXPECT_EQ(Get(page), "the user's page");
}

TEST_F(FrameCommandTest, AFailingPictureIsReportedAndTheBatchGoesOn) {
  std::string first = MakeJpeg("1.jpg", 8, 8, 1);
  std::string broken = PathOf("2.jpg");
  Put(broken, "not a picture");
  std::string third = MakeJpeg("3.jpg", 8, 8, 3);
  Put(PathOf("none.ini"), "");

  // Gives the test's folder itself as the PATH. It also holds none.ini, which is not counted: the
  // summary adds up to the three .jpg files.
  Outcome outcome =
      Frame({"--settings", PathOf("none.ini"), "--output", PathOf("out"), folder_.Path()});

  EXPECT_EQ(outcome.Status, 1);
  EXPECT_EQ(outcome.Out, "2 written, 0 skipped, 1 failed\n");
  // The full comparison shows that one bad picture causes one line and that the two good ones are
  // told about only in the summary.
  EXPECT_EQ(outcome.Err, "The file is not a JPEG picture that can be read: " + broken + "\n");
  EXPECT_TRUE(fs::is_regular_file(PathOf("out/1.jpg")));
  EXPECT_FALSE(fs::exists(PathOf("out/2.jpg")));
  EXPECT_TRUE(fs::is_regular_file(PathOf("out/3.jpg")));
}

// A picture cut inside its data is still written, with a warning that names it; a page that
// cannot be written is no success either.
TEST_F(FrameCommandTest, ACutPictureAndAnUnwrittenPageAreReportedAndFailTheBatch) {
  const std::string whole = Get(MakeJpeg("whole.jpg", 64, 64));
  const std::string cut = PathOf("cut.jpg");
  // Keeping the first two thirds of the bytes leaves the headers whole and ends the file within
  // the picture data.
  Put(cut, whole.substr(0, whole.size() * 2 / 3));
  Put(PathOf("page.ini"), "[CONFIG]\nAUTO_CREATE_HTML=1\n");
  // A directory cannot be opened as a file for writing, so creating the page fails whoever runs
  // the test, without relying on file permissions.
  fs::create_directories(PathOf("out/photo.html"));  // a folder where the page goes

  Outcome outcome = Frame(
      {"--settings", PathOf("page.ini"), "--output", PathOf("out"), PathOf("whole.jpg"), cut});

  EXPECT_EQ(outcome.Status, 1);
  EXPECT_EQ(outcome.Out,
            "2 written, 0 skipped, 0 failed, 1 with damaged data, the page photo.html not "
            "written\n");
  EXPECT_NE(outcome.Err.find(cut + ": the picture data ends early"), std::string::npos)
      << outcome.Err;
  EXPECT_NE(outcome.Err.find("Cannot create file " + PathOf("out/photo.html")), std::string::npos)
      << outcome.Err;
  EXPECT_TRUE(fs::is_regular_file(PathOf("out/cut.jpg")));

  // Removes the directory, which works because it is empty, so that the second run can create the
  // page and show status 0 under otherwise equal settings.
  fs::remove(PathOf("out/photo.html"));
  // `--overwrite` is needed because whole.jpg was already written by the first run; skipping it
  // would give status 1 again.
  outcome = Frame({"--settings", PathOf("page.ini"), "--output", PathOf("out"), "--overwrite",
                   PathOf("whole.jpg")});
  EXPECT_EQ(outcome.Status, 0);
  EXPECT_EQ(outcome.Out, "1 written, 0 skipped, 0 failed\n");
}

// Any number of jobs writes the files and the page one job writes and tells the same, in the
// same order: a caption on every picture, a broken picture in the middle, outputs that exist
// (skipped without a terminal, asked about on one), with the source names or batch names.
TEST_F(FrameCommandTest, AnyNumberOfJobsWritesAndTellsWhatOneJobDoes) {
  struct Case {
    const char* name;
    std::string config;
    std::vector<std::string> existing;
  };
  const Case cases[] = {
      {"source names", "", {"p03.jpg", "p08.jpg"}},
      {"batch names",
       "BATCH_FILENAME_CONVERSION=1\nPREFIX=trip-\n",
       {"trip-004.jpg", "trip-010.jpg"}},
  };
  fs::create_directory(PathOf("trip"));
  for (int i = 0; i < 11; ++i) {
    // The leading zero keeps name order equal to number order: p10 sorts after p09, whereas an
    // unpadded p10 would come before p2. The place of the broken picture and the batch numbers
    // depend on that order.
    const std::string name = "trip/p" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".jpg";
    if (i == 5) {
      Put(PathOf(name), "not a picture");
    } else {
      // The sizes vary, with widths from 40 to 130 around the fixed width of 64, and the last
      // argument differs too, so a picture written under another one's name would show up in the
      // comparison.
      MakeJpeg(name, 40 + 9 * i, 30 + 5 * (i % 4), i);
    }
  }
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    const std::string settings = PathOf("jobs.ini");
    Put(settings,
        "[USEORNOT]\nBOTTOM_SPACE=1\n[SETTING]\nWRITE_EXIF=1\n[RESIZE]\nUSE_AUTO_RESIZE=1\n"
        "FIXED_WIDTH=64\n[CONFIG]\nAUTO_CREATE_HTML=1\n" +
            row.config);
    struct Run {
      Outcome outcome;
      std::map<std::string, std::string> files;
      std::string questions;
    };
    std::vector<Run> runs;
    // One job comes first as the reference. 15 is more than the 11 pictures and 8 is fewer, so
    // both idle and reused workers are covered.
    for (const char* jobs : {"1", "15", "8"}) {
      for (bool terminal : {false, true}) {
        fs::remove_all(PathOf("out"));
        fs::create_directory(PathOf("out"));
        for (const std::string& name : row.existing) Put(PathOf("out/" + name), "older " + name);
        // The first existing output is declined and the second replaced, so the order of the
        // questions shows in the files. Runs without a terminal get the same answers but cannot
        // read them, which is why `AnsweredAll` is checked just for terminal runs.
        ScriptedTerminal answering(terminal, {"n", "y"});
        Run run;
        run.outcome = Frame(
            {"--settings", settings, "--output", PathOf("out"), "--jobs", jobs, PathOf("trip")},
            answering);
        run.files = FilesIn(PathOf("out"));
        // What a terminal run told, without the progress lines each later line clears.
        std::string rest = run.outcome.Err;
        const std::string clear = "\r\033[K";
        // Cuts the error text at each clear sequence and looks at the pieces in turn. When no
        // further sequence is found, `at` is `npos`, and erasing that many characters empties
        // `rest` and ends the loop.
        for (std::size_t at; !rest.empty();
             rest.erase(0, at == std::string::npos ? at : at + clear.size())) {
          at = rest.find(clear);
          const std::string told = rest.substr(0, at);
          // Drops a piece that starts with "[" and holds no line break, such as "[0/11] 0%:
          // p00.jpg". Questions and finished message lines are kept, in the order they were told.
          if (!told.starts_with('[') || told.find('\n') != std::string::npos) run.questions += told;
        }
        if (terminal) {
          EXPECT_TRUE(answering.AnsweredAll());
        }
        runs.push_back(std::move(run));
      }
    }
    EXPECT_EQ(runs[0].outcome.Status, 1);
    // Eleven pictures less one broken and two existing make 8. With a terminal the "y" turns one
    // of the two skipped into written, hence 9 and 1 in the next check.
    EXPECT_EQ(runs[0].outcome.Out, "8 written, 2 skipped, 1 failed\n");
    EXPECT_EQ(runs[1].outcome.Out, "9 written, 1 skipped, 1 failed\n");
    EXPECT_EQ(runs[0].files.size(), 11u) << "ten pictures and the page";
    for (std::size_t i = 2; i < runs.size(); ++i) {
      SCOPED_TRACE(i);
      // Runs alternate between no terminal and terminal, so even indexes are compared with
      // `runs[0]` and odd ones with `runs[1]`, the two runs with one job.
      const Run& one = runs[i % 2];
      EXPECT_EQ(runs[i].outcome.Status, one.outcome.Status);
      EXPECT_EQ(runs[i].outcome.Out, one.outcome.Out);
      // Compared through a plain bool because `EXPECT_EQ` would print the bytes of every JPEG in
      // both maps on failure.
      EXPECT_TRUE(runs[i].files == one.files) << "the files differ";
      EXPECT_EQ(runs[i].questions, one.questions);
      // The full error text is compared only without a terminal. Terminal runs also contain
      // progress lines, so for them the filtered `questions` have to do.
      if (i % 2 == 0) {
        EXPECT_EQ(runs[i].outcome.Err, one.outcome.Err);
      }
    }
  }
}

// A file named with terminal escapes is written under its own name, and every line that names
// it shows the escapes as text.
TEST_F(FrameCommandTest, NamesAreShownWithTheirControlCharactersEscaped) {
  const std::string hostile = "\x1b]2;owned\a\x1b[2J.jpg";
  MakeJpeg(hostile, 8, 8);
  Put(PathOf("broken\x1b[2J.jpg"), "not a picture");
  Put(PathOf("none.ini"), "");
  fs::create_directories(PathOf("out"));
  // An older file of the same name makes the run print the name in its "Skipped" line, while the
  // broken picture covers the error line.
  Put(PathOf("out/" + hostile), "older");

  Outcome outcome =
      Frame({"--settings", PathOf("none.ini"), "--output", PathOf("out"), folder_.Path()});
  // The run has no terminal and so draws no progress line, which means that an escape byte found
  // here could only come from a file name.
  EXPECT_EQ(outcome.Err.find('\x1b'), std::string::npos) << outcome.Err;
  EXPECT_NE(outcome.Err.find("Skipped " + PathOf("out/") + "\\x1b]2;owned\\x07\\x1b[2J.jpg"),
            std::string::npos)
      << outcome.Err;
  EXPECT_NE(outcome.Err.find("read: " + PathOf("broken\\x1b[2J.jpg")), std::string::npos);

  // The argument is the raw name, and the old file must change under that same name: escaping is
  // for display and must not reach the path that is written.
  outcome = Frame({"--settings", PathOf("none.ini"), "--output", PathOf("out"), "--overwrite",
                   PathOf(hostile)});
  EXPECT_EQ(outcome.Status, 0);
  EXPECT_NE(Get(PathOf("out/" + hostile)), "older");
}

// --set gives a setting for one run as if the file held it, read by the file's own rules,
// and leaves the file as it is.
TEST_F(FrameCommandTest, SetOverridesASettingForOneRun) {
  const std::string picture = MakeJpeg("a.jpg", 64, 48);
  Put(PathOf("base.ini"), "[SETTING]\nQUALITY=70\n");
  // `$5A` is 5 x 16 + 10 = 90, so that row must match a file with `QUALITY=90`. The first row also
  // writes a section and key in lower case, and the last gives a choice in mixed case.
  const struct {
    const char* name;
    std::vector<std::string> sets;
    std::string fileHolding;
  } cases[] = {
      {"two keys",
       {"SETTING.QUALITY=90", "resize.fixed_width=32"},
       "[SETTING]\nQUALITY=90\n[RESIZE]\nFIXED_WIDTH=32\n"},
      {"a number in the file's hexadecimal", {"SETTING.QUALITY=$5A"}, "[SETTING]\nQUALITY=90\n"},
      {"an advanced setting",
       {"CONFIG.GRAYSCALE=1"},
       "[SETTING]\nQUALITY=70\n[CONFIG]\nGRAYSCALE=1\n"},
      {"the resize filter, in any letter case",
       {"RESIZE.FILTER=BiLinear", "RESIZE.USE_AUTO_RESIZE=1", "RESIZE.FIXED_WIDTH=40"},
       "[SETTING]\nQUALITY=70\n[RESIZE]\nFILTER=bilinear\nUSE_AUTO_RESIZE=1\nFIXED_WIDTH=40\n"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    std::vector<std::string> arguments = {"--settings", PathOf("base.ini"), "--output",
                                          PathOf("set"), "--overwrite"};
    for (const std::string& set : row.sets) arguments.insert(arguments.end(), {"--set", set});
    arguments.push_back(picture);
    // An assertion that ends the test, because the output names repeat from row to row: after a
    // failed run the comparison below would read the previous row's pictures.
    ASSERT_EQ(Frame(arguments).Status, 0);
    Put(PathOf("held.ini"), row.fileHolding);
    ASSERT_EQ(Frame({"--settings", PathOf("held.ini"), "--output", PathOf("held"), "--overwrite",
                     picture})
                  .Status,
              0);
    EXPECT_EQ(Get(PathOf("set/a.jpg")), Get(PathOf("held/a.jpg")));
    EXPECT_EQ(Get(PathOf("base.ini")), "[SETTING]\nQUALITY=70\n");
  }
  // A file without any section frames with the defaults, auto resize on among them; --set
  // changes its own setting and leaves those.
  const std::string wide = MakeJpeg("wide.jpg", 800, 60);
  Put(PathOf("empty.ini"), "");
  ASSERT_EQ(Frame({"--settings", PathOf("empty.ini"), "--output", PathOf("set"), "--overwrite",
                   "--set", "SETTING.QUALITY=90", wide})
                .Status,
            0);
  // This file has sections, so it spells out the values that a file without any section gets by
  // default. The comparison fails if adding one setting with `--set` makes the empty file lose
  // them.
  Put(PathOf("held.ini"), "[SETTING]\nQUALITY=90\nWRITE_EXIF=1\n[RESIZE]\nUSE_AUTO_RESIZE=1\n");
  ASSERT_EQ(
      Frame({"--settings", PathOf("held.ini"), "--output", PathOf("held"), "--overwrite", wide})
          .Status,
      0);
  EXPECT_EQ(Get(PathOf("set/wide.jpg")), Get(PathOf("held/wide.jpg")));
  EXPECT_EQ(Get(PathOf("empty.ini")), "");
  // An unknown key, a key without its section, a key without "=" and a choice that does not exist.
  // They count as bad usage, status 2, and the message points to `--help`.
  for (const char* wrong :
       {"SETTING.NO_SUCH_KEY=1", "QUALITY=90", "SETTING.QUALITY", "RESIZE.FILTER=bicubic"}) {
    SCOPED_TRACE(wrong);
    const Outcome outcome = Frame({"--settings", PathOf("base.ini"), "--set", wrong, picture});
    EXPECT_EQ(outcome.Status, 2);
    EXPECT_NE(outcome.Err.find("--help"), std::string::npos);
  }
  const Outcome refused =
      Frame({"--settings", PathOf("base.ini"), "--set", "resize.filter=", picture});
  EXPECT_EQ(refused.Status, 2);
  // The key was typed in lower case but is named in capitals, and an empty value is refused like
  // any other value outside the list.
  EXPECT_NE(refused.Err.find("setting RESIZE.FILTER takes lanczos or bilinear, not ''"),
            std::string::npos)
      << refused.Err;
}

// A value of a settings file that its key does not take is named once, and the run takes the
// key's default for it; the choices' letter case does not matter.
TEST_F(FrameCommandTest, ASettingsFileValueTheKeyDoesNotTakeIsNamed) {
  const std::string picture = MakeJpeg("a.jpg", 64, 48);
  // Three values, two of them wrong. `OUTPUT_COLOUR=sRGB` is accepted despite its capitals and
  // must therefore cause no message.
  Put(PathOf("odd.ini"), "[CONFIG]\nCHROMA=1x1\nOUTPUT_COLOUR=sRGB\n[SETTING]\nOPTIMIZE=yes\n");
  const Outcome odd =
      Frame({"--settings", PathOf("odd.ini"), "--output", PathOf("odd"), "--overwrite", picture});
  // A wrong value in the file is a warning and the run still succeeds, whereas the same value
  // given by `--set` is bad usage with status 2.
  EXPECT_EQ(odd.Status, 0);
  EXPECT_EQ(odd.Err, "framara-cli frame: " + PathOf("odd.ini") +
                         ": CONFIG.CHROMA takes auto, 420 or 444, not '1x1'; auto is used\n"
                         "framara-cli frame: " +
                         PathOf("odd.ini") +
                         ": SETTING.OPTIMIZE takes auto, 0 or 1, not 'yes'; auto is used\n");
  Put(PathOf("plain.ini"), "[CONFIG]\nCHROMA=auto\n");
  const Outcome plain = Frame({"--settings", PathOf("plain.ini"), "--output", PathOf("plain"),
                               "--overwrite", "--set", "CONFIG.CHROMA=AUTO", picture});
  EXPECT_EQ(plain.Status, 0);
  EXPECT_EQ(plain.Err, "");
  // Equal bytes show that the default really took the place of the refused values, beyond what the
  // message claims.
  EXPECT_EQ(Get(PathOf("odd/a.jpg")), Get(PathOf("plain/a.jpg")));
}

// A batch name prefix that climbs out of the output folder ends the batch before anything is
// written, above the output folder or in it.
TEST_F(FrameCommandTest, APrefixThatLeavesTheOutputFolderWritesNothing) {
  // From deep/er/out, the two steps up in "../../x-" lead to deep, so the first picture would
  // become deep/x-001.jpg. That is the path checked at the end.
  Put(PathOf("climb.ini"), "[CONFIG]\nBATCH_FILENAME_CONVERSION=1\nPREFIX=../../x-\n");
  // The folders above the output exist beforehand, so an output folder that is missing afterwards
  // was refused and did not fail for want of a parent.
  fs::create_directories(PathOf("deep/er"));
  const Outcome outcome = Frame({"--settings", PathOf("climb.ini"), "--output",
                                 PathOf("deep/er/out"), MakeJpeg("a.jpg", 8, 8)});
  EXPECT_EQ(outcome.Status, 1);
  EXPECT_NE(outcome.Err.find("The file name prefix '../../x-' may not hold a '/'"),
            std::string::npos)
      << outcome.Err;
  EXPECT_EQ(outcome.Out, "0 written, 0 skipped, 1 failed\n");
  EXPECT_FALSE(fs::exists(PathOf("deep/er/out")));
  EXPECT_FALSE(fs::exists(PathOf("deep/x-001.jpg")));
}

// --memory stands for CONFIG.MEMORY_MB: a picture that alone needs more than the budget fails
// with its name, and the batch goes on.
TEST_F(FrameCommandTest, APictureBeyondTheMemoryBudgetFailsAndTheBatchGoesOn) {
  const std::string small = MakeJpeg("1.jpg", 40, 30, 1);
  // The sharpen holds the whole picture: 2.4 MB of pixels.
  const std::string large = MakeJpeg("2.jpg", 1000, 800, 2);
  Put(PathOf("none.ini"), "[RESIZE]\nUSE_AUTO_RESIZE=1\nSHARPEN_BEFORE_RESIZE=1\n");
  const std::vector<std::string> files = {small, large};
  // The same limit of 1 MB is given once as an option and once as a setting. The small picture
  // needs 40 x 30 x 3 = 3600 bytes and fits, the large one 1000 x 800 x 3 = 2400000 and does not.
  for (const bool byOption : {true, false}) {
    SCOPED_TRACE(byOption ? "--memory 1" : "--set CONFIG.MEMORY_MB=1");
    // Without this, 1.jpg from the first round would be skipped in the second and the summary
    // would differ.
    fs::remove_all(PathOf("out"));
    std::vector<std::string> arguments = {"--settings", PathOf("none.ini"), "--output",
                                          PathOf("out")};
    arguments.push_back(byOption ? "--memory" : "--set");
    arguments.push_back(byOption ? "1" : "CONFIG.MEMORY_MB=1");
    arguments.insert(arguments.end(), files.begin(), files.end());
    const Outcome outcome = Frame(arguments);
    EXPECT_EQ(outcome.Status, 1);
    EXPECT_EQ(outcome.Out, "1 written, 0 skipped, 1 failed\n");
    // Stops at the opening bracket, so what the message adds after it can change without breaking
    // the test.
    EXPECT_NE(outcome.Err.find(large +
                               ": The picture needs more memory than the run may hold at "
                               "once: " +
                               large + " ("),
              std::string::npos)
        << outcome.Err;
    EXPECT_TRUE(fs::is_regular_file(PathOf("out/1.jpg")));
    EXPECT_FALSE(fs::exists(PathOf("out/2.jpg")));
  }
}

// Arguments that cannot be carried out give status 2, apart from the 1 of a run that started and
// did not fully succeed, and leave standard output empty.
TEST_F(FrameCommandTest, BadUsageExitsWithTwoAndSaysWhy) {
  std::string picture = MakeJpeg("a.jpg", 8, 8);
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    std::string message;
  };
  // For jobs, 0 and 1025 are the numbers just outside the range. The rows also try the ways to
  // write an option: a separate value, "=", and a value joined to the short form as in `-jmany`.
  // "2G" is refused as a whole instead of being read as 2.
  const Case cases[] = {
      {"unknown option", {"--quality", "90", picture}, "unknown option --quality"},
      {"no path", {"--overwrite"}, "no PATH given"},
      {"missing path",
       {PathOf("missing.jpg")},
       "no such file or directory: " + PathOf("missing.jpg")},
      {"option without its value", {picture, "--output"}, "option --output needs a value"},
      {"no jobs", {"--jobs", "0", picture}, "option --jobs needs a number from 1 to 1024, not '0'"},
      {"jobs that are no number",
       {"-jmany", picture},
       "option --jobs needs a number from 1 to 1024, not 'many'"},
      {"too many jobs",
       {"--jobs=1025", picture},
       "option --jobs needs a number from 1 to 1024, not '1025'"},
      {"jobs without a value", {picture, "-j"}, "option -j needs a value"},
      {"no memory",
       {"--memory", "0", picture},
       "option --memory needs a number of MB from 1 to 16777216, not '0'"},
      {"memory that is no number",
       {"--memory=2G", picture},
       "option --memory needs a number of MB from 1 to 16777216, not '2G'"},
      {"missing settings file",
       {"--settings", PathOf("missing.ini"), picture},
       "no such settings file: " + PathOf("missing.ini")},
      {"a sampling the key does not take",
       {"--set", "CONFIG.CHROMA=4:4:4", picture},
       "setting CONFIG.CHROMA takes auto, 420 or 444, not '4:4:4'"},
      {"an empty choice",
       {"--set", "SETTING.OPTIMIZE=", picture},
       "setting SETTING.OPTIMIZE takes auto, 0 or 1, not ''"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    Outcome outcome = Frame(row.arguments);
    EXPECT_EQ(outcome.Status, 2);
    // The program's name before the message and the line break after it make this match a complete
    // line; other text, such as a pointer to the help, may follow.
    EXPECT_NE(outcome.Err.find("framara-cli frame: " + row.message + "\n"), std::string::npos)
        << outcome.Err;
    EXPECT_EQ(outcome.Out, "");
  }
  // With a.jpg directly in the test's folder and no `--output`, output is where a picture would
  // have gone, so its absence shows that nothing was started.
  EXPECT_FALSE(fs::exists(PathOf("output"))) << "nothing is framed on bad usage";
}

// Help needs no PATH and is a success. The parts are searched one by one, so the wording around
// them can change, but an option dropped from the text is noticed.
TEST_F(FrameCommandTest, HelpDocumentsEveryOptionAndTheExitStatus) {
  Outcome outcome = Frame({"--help"});
  EXPECT_EQ(outcome.Status, 0);
  for (const char* part :
       {"--settings FILE", "--output DIR", "--overwrite", "--jobs N", "--memory MB", "PATH",
        "*.jp*g", "progress line", "summary", "Exit status", "XDG_CONFIG_HOME", "--recursive",
        "--files-from LIST", "--null", "--dry-run", "--quiet", "--verbose", "--output -",
        "standard input"}) {
    EXPECT_NE(outcome.Out.find(part), std::string::npos) << part;
  }
  EXPECT_TRUE(outcome.Out.ends_with("  " + PathOf("default.ini") + "\n"))
      << "the help names the settings file read without --settings";
}

// The default file and one given by --settings alike: named, and nothing is framed.
TEST_F(FrameCommandTest, ASettingsFileTooLargeToReadEndsTheCommand) {
  const std::string picture = MakeJpeg("a.jpg", 8, 8);
  for (const bool given : {false, true}) {
    SCOPED_TRACE(given ? "given by --settings" : "the default file");
    const std::string settings = PathOf(given ? "given.ini" : "default.ini");
    // Two megabytes of semicolons after a valid section line. The content asks for nothing, so
    // size is the one reason to refuse the file.
    Put(settings, "[SETTING]\n" + std::string(2 << 20, ';'));
    std::vector<std::string> arguments = {"--output", PathOf("out"), picture};
    // In the second round default.ini is still there and still too large. The exact error text
    // names given.ini alone, so a file given by `--settings` replaces the default one and is not
    // read in addition to it.
    if (given) arguments.insert(arguments.begin(), {"--settings", settings});
    Outcome outcome = Frame(arguments);
    EXPECT_EQ(outcome.Status, 1);
    EXPECT_EQ(outcome.Err, "framara-cli frame: " +
                               FormatMessage(Message::SettingsFileTooLarge, settings) + "\n");
    EXPECT_EQ(outcome.Out, "");
  }
  EXPECT_FALSE(fs::exists(PathOf("out/a.jpg")));
}

TEST_F(FrameCommandTest, NoPicturesInTheGivenPathsIsNoSuccess) {
  fs::create_directory(PathOf("empty"));
  Outcome outcome = Frame({PathOf("empty")});
  // The folder exists, so the arguments are valid and the status is 1, not the 2 that a missing
  // path gets.
  EXPECT_EQ(outcome.Status, 1);
  EXPECT_NE(outcome.Err.find("no pictures"), std::string::npos);
}

}  // namespace
}  // namespace framara::cli
