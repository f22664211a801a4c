// Runs the built framara-cli, for what only its main() does: the command words, and a frame
// run with no display and no terminal.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>

#include "CliFolder.h"

namespace framara::cli {
namespace {

namespace fs = std::filesystem;

struct Finished {
  int Status = -1;
  std::string Out;
};

// Runs the program with its standard input at its end and no display in its environment.
Finished RunProgram(const std::string& arguments, const std::string& errFile) {
  std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " +
                        std::string(FRAMARA_CLI) + " " + arguments + " </dev/null 2>" + errFile;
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

}  // namespace
}  // namespace framara::cli
