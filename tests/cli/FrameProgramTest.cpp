// Runs the built framara-cli, for what only its main() does: the command words, and a frame
// run with no display and no terminal.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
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
  std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 60 " +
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

// A FIFO named as a picture or as the signature holds nothing up: it is no regular file.
TEST_F(FrameProgramTest, FifosAreRefusedAtOnce) {
  ASSERT_EQ(mkfifo(PathOf("fifo.jpg").c_str(), 0600), 0);
  ASSERT_EQ(mkfifo(PathOf("sign.bmp").c_str(), 0600), 0);
  Put(PathOf("framara.ini"), "[SETTING]\nSIGNATURE_FILE=" + PathOf("sign.bmp") + "\n");

  // `timeout` turns a hang into a failure instead of a stuck test.
  Finished exif = RunProgram("exif " + PathOf("fifo.jpg"), PathOf("err.txt"));
  EXPECT_EQ(exif.Status, 0);
  EXPECT_NE(exif.Out.find("\"valid\": false"), std::string::npos) << exif.Out;

  Finished frame = RunProgram("frame --settings " + PathOf("framara.ini") + " --output " +
                                  PathOf("out") + " " + MakeJpeg("a.jpg", 8, 8),
                              PathOf("err.txt"));
  EXPECT_EQ(frame.Status, 1);
  EXPECT_NE(Get(PathOf("err.txt")).find("Cannot open file " + PathOf("sign.bmp")),
            std::string::npos)
      << Get(PathOf("err.txt"));
}

// SIGTERM in the middle of a batch removes the temporary files of the pictures being written
// and ends the program by the signal; every picture written before it is whole.
TEST_F(FrameProgramTest, ATerminatedBatchLeavesNoTemporaryFiles) {
  std::string arguments;
  const std::string first = MakeJpeg("p.jpg", 3000, 2000);
  for (int i = 0; i < 40; ++i) {
    const std::string copy = PathOf("p" + std::to_string(i) + ".jpg");
    fs::copy_file(first, copy);
    arguments += " " + copy;
  }
  Put(PathOf("framara.ini"), "[RESIZE]\nUSE_AUTO_RESIZE=0\n");
  const std::string command = std::string(FRAMARA_CLI) + " frame --jobs 2 --settings " +
                              PathOf("framara.ini") + " --output " + PathOf("out") + arguments +
                              " </dev/null >/dev/null 2>&1";
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    execl("/bin/sh", "sh", "-c", ("exec " + command).c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  // Signalled once a picture is being written: a temporary file has appeared.
  const auto writing = [this] {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(PathOf("out"), error)) {
      if (entry.path().filename().string().starts_with(".")) return true;
    }
    return false;
  };
  for (int wait = 0; wait < 20000 && !writing(); ++wait) usleep(500);
  kill(child, SIGTERM);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the batch ended before the signal";
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  for (const auto& entry : fs::directory_iterator(PathOf("out"))) {
    EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << entry.path();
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

}  // namespace
}  // namespace framara::cli
