// Runs the built framara-cli, for what only its main() does: the command words, and a frame
// run with no display and no terminal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "CliFolder.h"
#include "exif/ExifWriter.h"
#include "support/TerminatedAmid.h"
#include "support/TestJpeg.h"

namespace framara::cli {
namespace {

namespace fs = std::filesystem;

struct Finished {
  int Status = -1;
  std::string Out;
};

// Runs the program with its standard input at its end and no display in its environment, to
// which `environment` ("NAME=value", "-u NAME") is applied.
Finished RunProgram(const std::string& arguments, const std::string& errFile,
                    const std::string& environment = "", const std::string& program = FRAMARA_CLI) {
  std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " + environment +
                        " timeout 60 " + program + " " + arguments + " </dev/null 2>" + errFile;
  Finished finished;
  std::FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return finished;
  char buffer[256];
  while (std::size_t read = std::fread(buffer, 1, sizeof buffer, pipe)) {
    finished.Out.append(buffer, read);
  }
  int status = pclose(pipe);
  finished.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return finished;
}

// Runs the program through the shell with `redirections`, its standard output going to
// `output` (SIGPIPE ignored, as a caller may have it), and gives its exit status.
int RunRedirected(const std::string& arguments, const std::string& redirections, int output) {
  const std::string command =
      "exec " + std::string(FRAMARA_CLI) + " " + arguments + " " + redirections;
  const pid_t child = fork();
  if (child == 0) {
    std::signal(SIGPIPE, SIG_IGN);
    if (output >= 0) dup2(output, 1);
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A whole JPEG: its start and end markers where they belong, and a picture libjpeg reads.
bool IsWholeJpeg(const std::string& path) {
  const std::string bytes = testing::ReadFileBytes(path);
  if (!bytes.starts_with("\xFF\xD8") || !bytes.ends_with("\xFF\xD9")) return false;
  return testing::ReadTestJpeg(path).Width > 0;
}

using FrameProgramTest = CliFolder;

TEST_F(FrameProgramTest, CommandWords) {
  struct Case {
    const char* name;
    const char* arguments;
    int status;
    const char* inOutput;
  };
  const Case cases[] = {
      {"help", "--help", 0, "frame"},
      {"no command", "", 2, ""},
      {"unknown command", "crop x.jpg", 2, ""},
      {"frame help", "frame --help", 0, "--overwrite"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    Finished finished = RunProgram(row.arguments, PathOf("err.txt"));
    EXPECT_EQ(finished.Status, row.status) << Get(PathOf("err.txt"));
    EXPECT_NE(finished.Out.find(row.inOutput), std::string::npos);
  }
  // The build folder can be written, so the settings file is the one beside the programs.
  const std::string beside = fs::path(FRAMARA_CLI).parent_path().string() + "/framara.ini";
  EXPECT_TRUE(RunProgram("--help", PathOf("err.txt")).Out.ends_with("  " + beside + "\n"));
}

// Both programs and each command answer --help and --version without a display, before the
// window's toolkit starts; the help ends with the settings file's path.
TEST_F(FrameProgramTest, HelpAndVersionNeedNoDisplay) {
  const std::string build = fs::path(FRAMARA_CLI).parent_path().string();
  struct Case {
    const char* name;
    const char* program;
    const char* arguments;
    std::string begins;
    std::string ends;
  };
  const Case cases[] = {
      {"window help", FRAMARA_WINDOW, "--help", "Usage: framara ",
       "Here that is\n  " + build + "/framara.ini\n"},
      {"window help among paths", FRAMARA_WINDOW, "a.jpg -h", "Usage: framara ", ".ini\n"},
      {"window version", FRAMARA_WINDOW, "--version", "framara 1.", "\n"},
      {"command line version", FRAMARA_CLI, "--version", "framara-cli 1.", "\n"},
      {"frame help", FRAMARA_CLI, "frame -h", "Usage: framara-cli frame ",
       "Here that is\n  " + build + "/framara.ini\n"},
      {"frame version", FRAMARA_CLI, "frame --version", "framara-cli 1.", "\n"},
      {"exif help", FRAMARA_CLI, "exif --help", "Usage: framara-cli exif ", "2 for bad usage.\n"},
      {"exif short help", FRAMARA_CLI, "exif -h a.jpg", "Usage: framara-cli exif ",
       "2 for bad usage.\n"},
      {"exif version", FRAMARA_CLI, "exif --version", "framara-cli 1.", "\n"},
      {"settings help", FRAMARA_CLI, "settings --help", "Usage: framara-cli settings ",
       "Here that is\n  " + build + "/framara.ini\n"},
      {"settings version", FRAMARA_CLI, "settings --set SETTING.QUALITY=90 --version",
       "framara-cli 1.", "\n"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    const Finished finished = RunProgram(row.arguments, PathOf("err.txt"), "", row.program);
    EXPECT_EQ(finished.Status, 0);
    EXPECT_EQ(Get(PathOf("err.txt")), "");
    EXPECT_TRUE(finished.Out.starts_with(row.begins)) << finished.Out;
    EXPECT_TRUE(finished.Out.ends_with(row.ends)) << finished.Out;
  }
}

// A value --set gives that its setting does not take is bad usage, named with its key, and
// nothing is written: it would otherwise be read as the setting's default without a word.
TEST_F(FrameProgramTest, ASetValueTheSettingDoesNotTakeIsBadUsage) {
  const std::string picture = MakeJpeg("a.jpg", 16, 16);
  Put(PathOf("framara.ini"), "");
  struct Case {
    const char* name;
    const char* setting;
    const char* rule;
  };
  const Case cases[] = {
      {"a width with its unit", "SETTING.MID_BORDER=20px",
       "SETTING.MID_BORDER takes a whole number from -2147483648 to 2147483647, not '20px'"},
      {"a word", "setting.mid_border=abc", "a whole number from -2147483648 to 2147483647"},
      {"a number in exponent form", "SETTING.MID_BORDER=1e3", "not '1e3'"},
      {"a number beyond 32 bits", "SETTING.MID_BORDER=99999999999", "not '99999999999'"},
      {"no value", "RESIZE.FIXED_WIDTH=", "RESIZE.FIXED_WIDTH takes a whole number"},
      {"beyond the control's range", "SETTING.QUALITY=101",
       "SETTING.QUALITY takes a whole number from 0 to 100, not '101'"},
      {"a switch but 0 or 1", "USEORNOT.BOTTOM_SPACE=yes",
       "USEORNOT.BOTTOM_SPACE takes 0 or 1, not 'yes'"},
      {"a colour beyond 24 bits", "COLOR.COLOR1=$1000000",
       "COLOR.COLOR1 takes a colour number from 0 to 16777215, not '$1000000'"},
      {"a name the key does not know", "RESIZE.FILTER=bicubic",
       "RESIZE.FILTER takes lanczos or bilinear, not 'bicubic'"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    const Finished run = RunProgram("frame --settings " + PathOf("framara.ini") + " --output " +
                                        PathOf("out") + " --set '" + row.setting + "' " + picture,
                                    PathOf("err.txt"));
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Out, "");
    const std::string err = Get(PathOf("err.txt"));
    EXPECT_TRUE(err.starts_with("framara-cli frame: setting ")) << err;
    EXPECT_NE(err.find(row.rule), std::string::npos) << err;
    EXPECT_NE(err.find("--help"), std::string::npos) << err;
  }
  EXPECT_FALSE(fs::exists(PathOf("out")));
}

// A value in the settings file that is not of its key's kind reads as the key's default, as
// in the window, and the command names the file and the key once, however many pictures.
TEST_F(FrameProgramTest, ValuesTheSettingsFileDoesNotUnderstandAreNamedOnce) {
  fs::create_directory(PathOf("trip"));
  MakeJpeg("trip/a.jpg", 40, 30);
  MakeJpeg("trip/b.jpg", 40, 30, 1);
  const std::string settings = PathOf("framara.ini");
  Put(settings,
      "[SETTING]\nMID_BORDER=abc\nQUALITY=90\nSIGNATURE_FILE=\n"
      "[RESIZE]\nFIXED_WIDTH=20px\nFILTER=bicubic\n[USEORNOT]\nBOTTOM_SPACE=on\n");
  Put(PathOf("plain.ini"), "[SETTING]\nQUALITY=90\n");
  const std::string frame = "frame -j 2 --overwrite --settings ";

  const Finished run = RunProgram(
      frame + settings + " --output " + PathOf("out") + " " + PathOf("trip"), PathOf("err.txt"));
  EXPECT_EQ(run.Status, 0);
  // In the order of the keys in the window, whatever their order in the file.
  EXPECT_EQ(Get(PathOf("err.txt")),
            "framara-cli frame: " + settings +
                ": USEORNOT.BOTTOM_SPACE takes 0 or 1, not 'on'; 0 is used\n"
                "framara-cli frame: " +
                settings +
                ": SETTING.MID_BORDER takes a whole number from -2147483648 to 2147483647, "
                "not 'abc'; 5 is used\n"
                "framara-cli frame: " +
                settings +
                ": RESIZE.FIXED_WIDTH takes a whole number from -2147483648 to 2147483647, "
                "not '20px'; 640 is used\n"
                "framara-cli frame: " +
                settings +
                ": RESIZE.FILTER takes lanczos or bilinear, not 'bicubic'; lanczos is used\n");
  ASSERT_EQ(RunProgram(
                frame + PathOf("plain.ini") + " --output " + PathOf("plain") + " " + PathOf("trip"),
                PathOf("err.txt"))
                .Status,
            0);
  EXPECT_EQ(Get(PathOf("err.txt")), "");
  for (const char* name : {"a.jpg", "b.jpg"}) {
    EXPECT_EQ(Get(PathOf(std::string("out/") + name)), Get(PathOf(std::string("plain/") + name)))
        << name;
  }
}

// A file that lacks a key frames as no file at all: one holding only colours, or only the
// advanced dialog's section as its first save leaves it, resizes to the default width.
TEST_F(FrameProgramTest, AKeyTheFileLacksFramesWithItsDefault) {
  const std::string picture = MakeJpeg("wide.jpg", 800, 200);
  struct Case {
    const char* name;
    const char* settings;
  };
  const Case cases[] = {
      {"colours only", "[COLOR]\nCOLOR2=16777215\n"},
      {"the dialog's section only", "[CONFIG]\nGRAYSCALE=0\nOVERWRITE=0\n"},
      {"no section", ""},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    Put(PathOf("framara.ini"), row.settings);
    const Finished run = RunProgram("frame --overwrite --settings " + PathOf("framara.ini") +
                                        " --output " + PathOf("out") + " " + picture,
                                    PathOf("err.txt"));
    ASSERT_EQ(run.Status, 0) << Get(PathOf("err.txt"));
    // 640 wide, and the three default bands of 1, 5 and 1 pixels on each side.
    EXPECT_EQ(testing::ReadTestJpeg(PathOf("out/wide.jpg")).Width, 654);
  }
}

// The framed picture keeps the camera's small Exif block unless the settings turn it off:
// the make, the model and the date, as framara-cli exif reads them back.
TEST_F(FrameProgramTest, TheCameraDataIsKeptUnlessTurnedOff) {
  CameraFields camera;
  camera.Make = "Framara Optics";
  camera.Model = "FR-100";
  camera.DateTimeOriginal = "2024:06:16 16:03:55";
  camera.FNumber = ExifRational{8, 1};
  const std::string plain = Get(MakeJpeg("plain.jpg", 32, 24));
  Put(PathOf("shot.jpg"), plain.substr(0, 2) +
                              testing::Segment(0xE1, BuildExifPayload(camera, 32, 24)) +
                              plain.substr(2));
  struct Case {
    const char* name;
    const char* settings;
    bool kept;
  };
  const Case cases[] = {
      {"no section", "", true},
      {"a file without the key", "[SETTING]\nQUALITY=90\n[CONFIG]\nKEEP_ICC=1\n", true},
      {"turned off", "[CONFIG]\nKEEP_EXIF=0\n", false},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    Put(PathOf("framara.ini"), row.settings);
    ASSERT_EQ(RunProgram("frame --overwrite --settings " + PathOf("framara.ini") + " --output " +
                             PathOf("out") + " " + PathOf("shot.jpg"),
                         PathOf("err.txt"))
                  .Status,
              0)
        << Get(PathOf("err.txt"));
    const Finished exif = RunProgram("exif " + PathOf("out/shot.jpg"), PathOf("err.txt"));
    for (const char* field : {"Framara Optics", "FR-100", "2024:06:16 16:03:55"}) {
      EXPECT_EQ(exif.Out.find(field) != std::string::npos, row.kept) << field << "\n" << exif.Out;
    }
  }
}

// A fixed width of 1 or 2 gives a picture that narrow under both filters, its other side
// kept at one pixel at least; a resize beyond the picture limit names the picture and the
// size it would have had, and the picture is framed at its own size.
TEST_F(FrameProgramTest, TheFixedWidthIsKeptDownToOnePixelAndAnImpossibleOneNamed) {
  const std::string wide = MakeJpeg("wide.jpg", 300, 50);
  const std::string tall = MakeJpeg("tall.jpg", 90, 120);
  Put(PathOf("framara.ini"),
      "[USEORNOT]\nINNER_BORDER=0\nMID_BORDER=0\nOUTER_BORDER=0\n"
      "[RESIZE]\nUSE_AUTO_RESIZE=1\nOPTION1=0\nOPTION2=1\n");
  struct Case {
    const char* name;
    const char* fixedWidth;
    const char* filter;
    const std::string& picture;
    int width, height;
    std::string err;
  };
  const Case cases[] = {
      {"1, lanczos", "1", "lanczos", wide, 1, 1, ""},
      {"1, bilinear", "1", "bilinear", wide, 1, 1, ""},
      {"2, lanczos", "2", "lanczos", wide, 2, 1, ""},
      {"2, bilinear", "2", "bilinear", wide, 2, 1, ""},
      {"2 as the height", "2", "bilinear", tall, 1, 2, ""},
      {"beyond the limit", "100000000", "lanczos", tall, 90, 120,
       tall + ": the picture cannot be resized to 75000000 x 100000000, more than the "
              "268435456 pixels a picture may have; it is framed at its own size\n"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    const Finished run = RunProgram("frame --overwrite --settings " + PathOf("framara.ini") +
                                        " --set RESIZE.FIXED_WIDTH=" + row.fixedWidth +
                                        " --set RESIZE.FILTER=" + row.filter + " --output " +
                                        PathOf("out") + " " + row.picture,
                                    PathOf("err.txt"));
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(Get(PathOf("err.txt")), row.err);
    const testing::ReadBack written =
        testing::ReadTestJpeg(PathOf("out/" + fs::path(row.picture).filename().string()));
    EXPECT_EQ(written.Width, row.width);
    EXPECT_EQ(written.Height, row.height);
  }
}

// A file that cannot be written is named with the system's reason, and a picture's line names
// its source once.
TEST_F(FrameProgramTest, FileErrorsNameThePathAndTheSystemsReason) {
  const std::string picture = MakeJpeg("a.jpg", 16, 16);
  Put(PathOf("empty.jpg"), "");
  Put(PathOf("framara.ini"), "");
  Put(PathOf("file"), "a file where a folder would go");
  fs::create_directories(PathOf("taken/a.jpg"));  // a folder where the picture would go
  const std::string longPrefix(NAME_MAX, 'n');
  struct Case {
    const char* name;
    std::string arguments;
    std::string err;
  };
  const Case cases[] = {
      {"an output name too long",
       "--set CONFIG.BATCH_FILENAME_CONVERSION=1 --set CONFIG.PREFIX=" + longPrefix + " --output " +
           PathOf("out") + " " + picture,
       picture + ": Cannot create file " + PathOf("out/" + longPrefix + "001.jpg") +
           ": File name too long\n"},
      {"an output folder under a file", "--output " + PathOf("file/out") + " " + picture,
       "framara-cli frame: Cannot create directory. " + PathOf("file/out") + ": Not a directory\n"},
      {"a folder in the output's place", "--overwrite --output " + PathOf("taken") + " " + picture,
       picture + ": Cannot create file " + PathOf("taken/a.jpg") + ": Is a directory\n"},
      {"a source that is no picture", "--output " + PathOf("out") + " " + PathOf("empty.jpg"),
       "The file is not a JPEG picture that can be read: " + PathOf("empty.jpg") + "\n"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    const Finished run = RunProgram(
        "frame --settings " + PathOf("framara.ini") + " " + row.arguments, PathOf("err.txt"));
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(Get(PathOf("err.txt")), row.err);
  }
}

TEST_F(FrameProgramTest, FramesWithoutADisplayAndSkipsWithoutATerminal) {
  std::string picture = MakeJpeg("a.jpg", 40, 30);
  Put(PathOf("framara.ini"), "[USEORNOT]\nBOTTOM_SPACE=1\n[SETTING]\nWRITE_EXIF=1\n");
  std::string arguments = "frame --settings " + PathOf("framara.ini") + " " + picture;

  Finished first = RunProgram(arguments, PathOf("err.txt"));
  EXPECT_EQ(first.Status, 0) << Get(PathOf("err.txt"));
  EXPECT_EQ(first.Out, "1 written, 0 skipped, 0 failed\n");
  EXPECT_TRUE(fs::is_regular_file(PathOf("output/a.jpg")));

  Finished second = RunProgram(arguments, PathOf("err.txt"));
  EXPECT_EQ(second.Status, 1);
  EXPECT_EQ(second.Out, "0 written, 1 skipped, 0 failed\n");
  EXPECT_EQ(Get(PathOf("err.txt")),
            "Skipped " + PathOf("output/a.jpg") + ": the file exists (--overwrite replaces it)\n");
}

// A picture whose scan data is garbled is written as the library decodes it, with a warning
// that names it and gives the library's reason, and the batch is no success.
TEST_F(FrameProgramTest, AGarbledScanIsWrittenWithAWarning) {
  const std::string picture = PathOf("garbled.jpg");
  Put(picture, testing::GarbleScanData(Get(MakeJpeg("whole.jpg", 320, 240)), 30));
  Put(PathOf("framara.ini"), "");

  Finished run = RunProgram(
      "frame --settings " + PathOf("framara.ini") + " --output " + PathOf("out") + " " + picture,
      PathOf("err.txt"));

  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Out, "1 written, 0 skipped, 0 failed, 1 with damaged data\n");
  EXPECT_EQ(Get(PathOf("err.txt")), picture +
                                        ": the picture data is damaged (Corrupt JPEG data: bad "
                                        "Huffman code); the damaged part may look wrong\n");
  EXPECT_GT(testing::ReadTestJpeg(PathOf("out/garbled.jpg")).Width, 0);
}

// With standard error closed, the page's temporary file, opened first, would get descriptor 2
// and the warnings of the cut pictures would be written into it. With any of the standard
// streams closed, each file written holds its own bytes only.
TEST_F(FrameProgramTest, ClosedStandardStreamsNeverReachTheFilesWritten) {
  const std::string whole = Get(MakeJpeg("whole.jpg", 160, 120));
  std::string pictures;
  for (int i = 0; i < 4; ++i) {
    const std::string cut = PathOf("cut" + std::to_string(i) + ".jpg");
    Put(cut, whole.substr(0, whole.size() / 2));
    pictures += " " + cut;
  }
  Put(PathOf("page.ini"), "[CONFIG]\nAUTO_CREATE_HTML=1\n");
  struct Case {
    const char* name;
    const char* redirections;
  };
  const Case cases[] = {
      {"standard error closed", "2>&-"},
      {"all three closed", "0<&- 1>&- 2>&-"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    const std::string out = PathOf(std::string("out-") + row.name);
    const std::string arguments =
        "frame -j 4 --settings " + PathOf("page.ini") + " --output '" + out + "'" + pictures;
    // Every picture is written, with its data ending early.
    EXPECT_EQ(RunRedirected(arguments, row.redirections, -1), 1);
    for (int i = 0; i < 4; ++i) {
      EXPECT_TRUE(IsWholeJpeg(out + "/cut" + std::to_string(i) + ".jpg")) << i;
    }
    const std::string page = Get(out + "/photo.html");
    EXPECT_EQ(page.find("ends early"), std::string::npos) << page;
    EXPECT_EQ(page.find("written"), std::string::npos) << page;
    EXPECT_NE(page.find("cut3.jpg"), std::string::npos) << page;
  }
}

// Output that cannot be written is an error, as for any tool whose output is its result: a
// full disk, or a reader that went away while SIGPIPE is ignored.
TEST_F(FrameProgramTest, StandardOutputThatCannotBeWrittenFailsTheCommand) {
  const std::string picture = MakeJpeg("a.jpg", 16, 16);
  Put(PathOf("plain.ini"), "[RESIZE]\nUSE_AUTO_RESIZE=0\n");
  const std::string frame =
      "frame --overwrite --settings " + PathOf("plain.ini") + " --output " + PathOf("out");
  struct Case {
    const char* name;
    std::string arguments;
    bool closedPipe;
    const char* reason;
  };
  const Case cases[] = {
      {"exif to a full disk", "exif " + picture, false, "No space left on device"},
      {"frame to a full disk", frame + " " + picture, false, "No space left on device"},
      {"exif into a closed pipe", "exif " + picture, true, "Broken pipe"},
      {"frame into a closed pipe", frame + " " + picture, true, "Broken pipe"},
      {"help to a full disk", "--help", false, "No space left on device"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    int ends[2] = {-1, -1};
    if (row.closedPipe) {
      ASSERT_EQ(pipe(ends), 0);
      close(ends[0]);
    } else {
      ends[1] = open("/dev/full", O_WRONLY);
      ASSERT_GE(ends[1], 0);
    }
    const int status = RunRedirected(row.arguments, "2>" + PathOf("err.txt"), ends[1]);
    close(ends[1]);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(Get(PathOf("err.txt")),
              std::string("framara-cli: cannot write to standard output: ") + row.reason + "\n");
  }
  // The pictures themselves were written all the same.
  EXPECT_TRUE(IsWholeJpeg(PathOf("out/a.jpg")));
}

// An installed copy keeps its settings in the user's configuration folder even where it may
// write its own folder (root and /usr/bin); a portable copy, with a settings file beside it,
// and the build folder keep theirs beside the program.
TEST_F(FrameProgramTest, SettingsLieBesideOnlyAPortableCopyOrTheBuildFolder) {
  const std::string installed = PathOf("prefix/bin/framara-cli");
  fs::create_directories(PathOf("prefix/bin"));
  fs::copy_file(FRAMARA_CLI, installed);
  const std::string home = "HOME=" + PathOf("home");
  struct Case {
    const char* name;
    std::string environment;
    bool portable;
    std::string expected;
  };
  const Case cases[] = {
      {"installed", "-u XDG_CONFIG_HOME " + home, false,
       PathOf("home/.config/framara/framara.ini")},
      {"installed, configuration folder named", home + " XDG_CONFIG_HOME=" + PathOf("cfg"), false,
       PathOf("cfg/framara/framara.ini")},
      {"a portable copy", "-u XDG_CONFIG_HOME " + home, true, PathOf("prefix/bin/framara.ini")},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    if (row.portable) Put(PathOf("prefix/bin/framara.ini"), "[SETTING]\nQUALITY=90\n");
    const Finished help = RunProgram("--help", PathOf("err.txt"), row.environment, installed);
    EXPECT_EQ(help.Status, 0) << Get(PathOf("err.txt"));
    EXPECT_TRUE(help.Out.ends_with("Here that is\n  " + row.expected + "\n")) << help.Out;
  }
}

// Without a folder of its own in the settings, the output goes to "framara" in the user's
// pictures folder, made when the run writes into it; one that cannot be made is named.
TEST_F(FrameProgramTest, TheBuiltInOutputFolderIsMadeInThePicturesFolder) {
  const std::string picture = MakeJpeg("a.jpg", 16, 16);
  Put(PathOf("fixed.ini"), "[SETTING]\nSAVE_TO_OUTPUT=0\n[RESIZE]\nUSE_AUTO_RESIZE=0\n");
  fs::create_directories(PathOf("home/.config"));
  Put(PathOf("home/blocked"), "a file where a folder would go");
  const std::string environment = "-u XDG_CONFIG_HOME HOME=" + PathOf("home");
  const std::string arguments = "frame --settings " + PathOf("fixed.ini") + " " + picture;
  struct Case {
    const char* name;
    const char* userDirs;
    int status;
    std::string written;
    std::string error;
  };
  const Case cases[] = {
      {"the desktop's pictures folder, not there yet", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", 0,
       PathOf("home/Bilder/framara/a.jpg"), ""},
      {"no user folders file", nullptr, 0, PathOf("home/Pictures/framara/a.jpg"), ""},
      {"a file in the way", "XDG_PICTURES_DIR=\"$HOME/blocked\"\n", 1, "",
       "framara-cli frame: Cannot create directory. " + PathOf("home/blocked/framara") +
           ": Not a directory\n"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    fs::remove(PathOf("home/.config/user-dirs.dirs"));
    if (row.userDirs) Put(PathOf("home/.config/user-dirs.dirs"), row.userDirs);
    const Finished run = RunProgram(arguments, PathOf("err.txt"), environment);
    EXPECT_EQ(run.Status, row.status);
    EXPECT_EQ(Get(PathOf("err.txt")), row.error);
    EXPECT_TRUE(row.written.empty() || IsWholeJpeg(row.written));
  }
}

// Another user who can write the output folder plants links where the page and a picture
// go: the run replaces the links, and the files they point to keep their bytes.
TEST_F(FrameProgramTest, WritesReplaceLinksInTheOutputFolderAndNeverFollowThem) {
  std::string picture = MakeJpeg("a.jpg", 16, 16);
  Put(PathOf("framara.ini"), "[CONFIG]\nAUTO_CREATE_HTML=1\n");
  fs::create_directories(PathOf("out"));
  Put(PathOf("mine.txt"), "the user's own file");
  Put(PathOf("mine.jpg"), "another of the user's files");
  fs::create_symlink(PathOf("mine.txt"), PathOf("out/photo.html"));
  fs::create_symlink(PathOf("mine.jpg"), PathOf("out/a.jpg"));

  Finished run = RunProgram("frame --overwrite --settings " + PathOf("framara.ini") + " --output " +
                                PathOf("out") + " " + picture,
                            PathOf("err.txt"));

  EXPECT_EQ(run.Status, 0) << Get(PathOf("err.txt"));
  EXPECT_EQ(Get(PathOf("mine.txt")), "the user's own file");
  EXPECT_EQ(Get(PathOf("mine.jpg")), "another of the user's files");
  EXPECT_FALSE(fs::is_symlink(PathOf("out/photo.html")));
  EXPECT_FALSE(fs::is_symlink(PathOf("out/a.jpg")));
  EXPECT_NE(Get(PathOf("out/photo.html")).find("a.jpg"), std::string::npos);
}

// The folder of the originals as the output folder: every original keeps its bytes, the
// batch fails, and each picture is named with the reason.
TEST_F(FrameProgramTest, FramingIntoTheSourceFolderReplacesNoOriginal) {
  fs::create_directories(PathOf("photos"));
  const std::string a = Get(MakeJpeg("photos/a.jpg", 16, 16, 1));
  const std::string b = Get(MakeJpeg("photos/b.jpg", 16, 16, 2));
  Put(PathOf("framara.ini"), "");

  Finished run = RunProgram("frame --settings " + PathOf("framara.ini") + " --output " +
                                PathOf("photos") + " --overwrite " + PathOf("photos"),
                            PathOf("err.txt"));

  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Out, "0 written, 0 skipped, 2 failed\n");
  EXPECT_EQ(Get(PathOf("err.txt")), "The output " + PathOf("photos/a.jpg") +
                                        " would replace its own source\n" + "The output " +
                                        PathOf("photos/b.jpg") + " would replace its own source\n");
  EXPECT_EQ(Get(PathOf("photos/a.jpg")), a);
  EXPECT_EQ(Get(PathOf("photos/b.jpg")), b);
}

// A FIFO named as a picture or as the signature holds nothing up: it is no regular file.
TEST_F(FrameProgramTest, FifosAreRefusedAtOnce) {
  ASSERT_EQ(mkfifo(PathOf("fifo.jpg").c_str(), 0600), 0);
  ASSERT_EQ(mkfifo(PathOf("sign.bmp").c_str(), 0600), 0);
  Put(PathOf("framara.ini"), "[SETTING]\nSIGNATURE_FILE=" + PathOf("sign.bmp") + "\n");

  // `timeout` turns a hang into a failure instead of a stuck test.
  Finished exif = RunProgram("exif " + PathOf("fifo.jpg"), PathOf("err.txt"));
  EXPECT_EQ(exif.Status, 1);
  EXPECT_EQ(Get(PathOf("err.txt")),
            "framara-cli exif: " + PathOf("fifo.jpg") + ": not a regular file\n");

  Finished frame = RunProgram("frame --settings " + PathOf("framara.ini") + " --output " +
                                  PathOf("out") + " " + MakeJpeg("a.jpg", 8, 8),
                              PathOf("err.txt"));
  EXPECT_EQ(frame.Status, 1);
  EXPECT_NE(Get(PathOf("err.txt")).find("Cannot open file " + PathOf("sign.bmp")),
            std::string::npos)
      << Get(PathOf("err.txt"));
}

// Whether the folder holds a hidden file: the program writes nothing else of that kind there.
bool HoldsTemporaryFile(const std::string& folder) {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    if (entry.path().filename().string().starts_with(".")) return true;
  }
  return false;
}

// A signal in the middle of a batch removes the temporary files of the pictures being written
// and ends the program by the signal, whichever signal that ends a program by default it is;
// every picture written before it is whole. A signal that was ignored when the program started
// (`nohup framara-cli frame ... &`) stays ignored, and the batch is written whole.
TEST_F(FrameProgramTest, ASignalledBatchLeavesNoTemporaryFiles) {
  const testing::SignalCase cases[] = {
      {"SIGTERM", SIGTERM},
      {"SIGPIPE", SIGPIPE},
      {"SIGXFSZ", SIGXFSZ},
      {"SIGUSR1", SIGUSR1},
      {"SIGALRM", SIGALRM},
      {"SIGQUIT", SIGQUIT},
      {"SIGHUP under nohup", SIGHUP, testing::SignalAtStart::kIgnored},
  };
  std::string arguments;
  const std::string first = MakeJpeg("p.jpg", 3000, 2000);
  constexpr int kPictures = 40;
  for (int i = 0; i < kPictures; ++i) {
    const std::string copy = PathOf("p" + std::to_string(i) + ".jpg");
    fs::copy_file(first, copy);
    arguments += " " + copy;
  }
  Put(PathOf("framara.ini"), "[RESIZE]\nUSE_AUTO_RESIZE=0\n");
  const std::string command = std::string(FRAMARA_CLI) + " frame --jobs 2 --settings " +
                              PathOf("framara.ini") + " --output " + PathOf("out") + arguments +
                              " </dev/null >/dev/null 2>&1";
  for (const testing::SignalCase& row : cases) {
    SCOPED_TRACE(row.name);
    if (!testing::MaySendFromOutside(row.signal)) continue;
    fs::remove_all(PathOf("out"));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      testing::PrepareChildFor(row);
      execl("/bin/sh", "sh", "-c", ("exec " + command).c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    // Signalled once a picture is being written: a temporary file has appeared.
    for (int wait = 0; wait < 20000 && !HoldsTemporaryFile(PathOf("out")); ++wait) usleep(500);
    kill(child, row.signal);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (row.atStart != testing::SignalAtStart::kDefault) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
      EXPECT_EQ(std::distance(fs::directory_iterator(PathOf("out")), {}), kPictures);
    } else {
      ASSERT_TRUE(WIFSIGNALED(status)) << "the batch ended before the signal";
      EXPECT_EQ(WTERMSIG(status), row.signal);
    }
    EXPECT_FALSE(HoldsTemporaryFile(PathOf("out")));
  }
}

// A limit on threads that leaves fewer than --jobs asks for: the batch goes on with the
// workers it got, says so once, and writes every picture. The limit binds only a user without
// the privilege to pass it, so the program runs under the limit as a user of its own.
TEST_F(FrameProgramTest, AThreadLimitLeavesFewerWorkersAndEveryPictureWritten) {
  if (geteuid() != 0 || std::system("command -v setpriv >/dev/null") != 0) {
    GTEST_SKIP() << "running as another user under a thread limit needs root and setpriv";
  }
  std::string arguments;
  for (int i = 0; i < 4; ++i)
    arguments += " " + MakeJpeg("p" + std::to_string(i) + ".jpg", 90, 60, i);
  Put(PathOf("framara.ini"), "");
  fs::permissions(folder_.Root(), fs::perms::all);
  // A user that runs nothing else, so that its count of threads is this program's alone. The
  // leak checker's thread at exit would need one more.
  const std::string user = std::to_string(50000 + getpid() % 10000);
  const std::string command =
      "setpriv --reuid=" + user + " --regid=" + user +
      " --clear-groups bash -c 'ulimit -u 3 && ASAN_OPTIONS=detect_leaks=0 exec " + FRAMARA_CLI +
      " frame -j 4 --settings " + PathOf("framara.ini") + " --output " + PathOf("out") + arguments +
      "' </dev/null >" + PathOf("out.txt") + " 2>" + PathOf("err.txt");
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << Get(PathOf("err.txt"));
  EXPECT_EQ(Get(PathOf("out.txt")), "4 written, 0 skipped, 0 failed\n");
  const std::string notice = "of 4 worker threads could be started";
  const std::string err = Get(PathOf("err.txt"));
  EXPECT_NE(err.find(notice), std::string::npos) << err;
  EXPECT_EQ(err.find(notice), err.rfind(notice)) << "said more than once";
  for (int i = 0; i < 4; ++i)
    EXPECT_TRUE(fs::is_regular_file(PathOf("out/p" + std::to_string(i) + ".jpg")));
}

// A source of the longest name the file system takes is framed under that name.
TEST_F(FrameProgramTest, FramesASourceOfTheLongestName) {
  const std::string name = std::string(NAME_MAX - 4, 'l') + ".jpg";
  const std::string picture = MakeJpeg(name, 40, 30);
  Put(PathOf("framara.ini"), "[CONFIG]\nAUTO_CREATE_HTML=1\n");
  Finished run = RunProgram(
      "frame --settings " + PathOf("framara.ini") + " --output " + PathOf("out") + " " + picture,
      PathOf("err.txt"));
  EXPECT_EQ(run.Status, 0) << Get(PathOf("err.txt"));
  EXPECT_EQ(run.Out, "1 written, 0 skipped, 0 failed\n");
  EXPECT_TRUE(fs::is_regular_file(PathOf("out/" + name)));
  EXPECT_FALSE(HoldsTemporaryFile(PathOf("out")));
}

// A batch killed outright leaves its temporary files; the next batch into that folder removes
// them, and keeps those of a process that still runs and every other file.
TEST_F(FrameProgramTest, ABatchRemovesTheTemporaryFilesOfBatchesThatAreGone) {
  fs::create_directories(PathOf("out"));
  const std::string gone = std::to_string(testing::GoneProcessId());
  const std::string left = PathOf("out/.framara-" + gone + "-Ab3xYz.tmp");
  const std::string running = PathOf("out/.framara-" + std::to_string(getpid()) + "-Ab3xYz.tmp");
  const std::string lookAlike = PathOf("out/.framara-" + gone + "-Ab3xYz.tmp.jpg");
  for (const std::string& path : {left, running, lookAlike}) Put(path, "half a picture");
  Put(PathOf("framara.ini"), "");

  Finished run = RunProgram("frame --settings " + PathOf("framara.ini") + " --output " +
                                PathOf("out") + " " + MakeJpeg("a.jpg", 16, 16),
                            PathOf("err.txt"));

  EXPECT_EQ(run.Status, 0) << Get(PathOf("err.txt"));
  EXPECT_FALSE(fs::exists(left));
  EXPECT_TRUE(fs::exists(running));
  EXPECT_TRUE(fs::exists(lookAlike));
}

}  // namespace
}  // namespace framara::cli
