// The habits of the command line, through the built framara-cli: the progress line on a
// terminal, --quiet and --verbose, --dry-run, recursive folders, lists of paths, and a
// picture from standard input to standard output.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "CliFolder.h"
#include "support/TestJpeg.h"

namespace framara::cli {
namespace {

namespace fs = std::filesystem;

// The outcome of one run through the shell. Frame fills all three fields, while FrameOnTerminal
// leaves Err empty because the terminal merges both streams into Out. Status is the exit code, or
// -1 when the shell itself did not exit normally.
struct Ran {
  int Status = -1;
  std::string Out;
  std::string Err;
};

// Commands run with the test's own folder as the current one, so names stay relative and the
// expected messages can be written out as fixed text.
class CommandLineHabitsTest : public CliFolder {
 protected:
  // Frame passes "tmp" as TMPDIR and both runners pass none.ini as the settings file. With a
  // TMPDIR of its own, a test can check for leftovers without meeting files of other processes.
  void SetUp() override {
    fs::create_directory(PathOf("tmp"));
    Put(PathOf("none.ini"), "");
  }

  // `framara-cli frame --settings none.ini ARGUMENTS` run in the test folder through the
  // shell, standard input from `input`, TMPDIR the folder's "tmp".
  Ran Frame(const std::string& arguments, const std::string& input = "/dev/null") {
    // The redirections belong to the command after `cd`, so `input` and both output files are
    // relative to the test folder. `arguments` goes in unquoted for the shell to split into words.
    // A run that hangs is ended after 60 seconds and gives timeout's own status 124, which no test
    // expects.
    const std::string command = "cd " + PathOf("") + " && TMPDIR=" + PathOf("tmp") +
                                " timeout 60 " + FRAMARA_CLI + " frame --settings none.ini " +
                                arguments + " <" + input + " >stdout.bin 2>stderr.txt";
    Ran ran;
    const int status = std::system(command.c_str());
    // system() returns a wait status, not the exit code: on Linux an exit with 2 arrives as 512,
    // and WEXITSTATUS turns it back into 2.
    ran.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    ran.Out = Get(PathOf("stdout.bin"));
    ran.Err = Get(PathOf("stderr.txt"));
    // Both files go once they are read. If they stayed, Listing would show them, and a test
    // comparing the folder before and after a run would see a difference the program did not make.
    fs::remove(PathOf("stdout.bin"));
    fs::remove(PathOf("stderr.txt"));
    return ran;
  }

  // What a terminal shows of the same command (in Out): standard output and standard error,
  // both on a pseudo-terminal (line ends as the terminal writes them, CR LF).
  Ran FrameOnTerminal(const std::string& arguments) {
    // With -e script returns the status of the command it ran, and -q keeps its own start and end
    // messages out of the text. Its log goes to /dev/null, since the terminal's text is taken from
    // its standard output. The command stands in single quotes, so `arguments` must not contain
    // one.
    const std::string command = "cd " + PathOf("") + " && script -qefc '" + FRAMARA_CLI +
                                " frame --settings none.ini " + arguments +
                                "' /dev/null </dev/null >terminal.txt 2>&1";
    Ran ran;
    const int status = std::system(command.c_str());
    ran.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    ran.Out = Get(PathOf("terminal.txt"));
    fs::remove(PathOf("terminal.txt"));
    return ran;
  }

  // Every file and folder below `folder` with its bytes (a folder with none).
  std::map<std::string, std::string> Listing(const std::string& folder) const {
    // The map sorts by path, so two listings compare equal whatever order the directory iterator
    // gives.
    std::map<std::string, std::string> listing;
    for (const auto& entry : fs::recursive_directory_iterator(PathOf(folder))) {
      const std::string name = fs::relative(entry.path(), PathOf("")).string();
      // The marker makes a folder an entry too, so a new but empty folder also changes the
      // listing.
      listing[name] = entry.is_regular_file() ? Get(entry.path().string()) : "<folder>";
    }
    return listing;
  }

  // The search resumes one character after each match, so overlapping matches count: "aa" is found
  // twice in "aaa".
  static std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
      ++count;
    return count;
  }
};

TEST_F(CommandLineHabitsTest, AProgressLineOnATerminalOnly) {
  if (std::system("script --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no script(1)";
  constexpr int kPictures = 30;
  fs::create_directory(PathOf("in"));
  // The names run from p100 to p129, all with three digits, so name order is number order and
  // p100.jpg comes first.
  for (int i = 0; i < kPictures; ++i) MakeJpeg("in/p" + std::to_string(100 + i) + ".jpg", 64, 48);

  // The clock starts before the program does, so the measured time covers the whole run and the
  // limit on redraws below can only be too generous.
  const auto started = std::chrono::steady_clock::now();
  const Ran onTerminal = FrameOnTerminal("-j 1 --output out in");
  EXPECT_EQ(onTerminal.Status, 0);
  const std::string& shown = onTerminal.Out;
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
  // Position 0 means nothing was shown before the first progress line. "\r" goes back to the start
  // of the line and "\033[K" erases it, so each redraw replaces the last.
  EXPECT_EQ(shown.find("\r\033[K[0/30] 0%: p100.jpg"), 0u) << shown;
  // Redrawn in place a few times a second, not once a picture, and cleared before the summary.
  const std::size_t draws = Count(shown, "\r\033[K[");
  // The closing "[" in the pattern leaves out the final clearing, which is followed by the
  // summary. The limit grows with time: a run of 0.4 seconds may draw 2 + 2 = 4 times, far fewer
  // than its 30 pictures.
  EXPECT_LE(draws, 2 + static_cast<std::size_t>(took.count() * 5)) << shown;
  EXPECT_TRUE(shown.ends_with("\r\033[K30 written, 0 skipped, 0 failed\r\n")) << shown;

  // The first run filled "out", so the later runs need --overwrite to write the same 30 pictures
  // again.
  const Ran quiet = FrameOnTerminal("--quiet --overwrite --output out in");
  EXPECT_EQ(quiet.Status, 0);
  EXPECT_EQ(quiet.Out, "");

  // Here standard error is a file, so no progress line is expected, and the summary ends in a
  // plain newline instead of CR LF.
  const Ran piped = Frame("--overwrite --output out in");
  EXPECT_EQ(piped.Out, "30 written, 0 skipped, 0 failed\n");
  EXPECT_EQ(piped.Err, "");
}

TEST_F(CommandLineHabitsTest, QuietTellsErrorsOnlyAndVerboseEachPicture) {
  MakeJpeg("a.jpg", 40, 30);
  Put(PathOf("bad.jpg"), "not a picture");
  struct Case {
    const char* name;
    const char* arguments;
    int status;
    const char* out;
    const char* err;
  };
  // The order matters, as the cases share their output folders. The first writes q/a.jpg, which
  // the third then finds and skips with status 1; the fourth writes v/a.jpg, so the fifth needs
  // --overwrite.
  const Case cases[] = {
      {"quiet success says nothing", "-q --output q a.jpg", 0, "", ""},
      {"quiet failure says only the error", "--quiet --output q bad.jpg", 1, "",
       "The file is not a JPEG picture that can be read: bad.jpg\n"},
      {"quiet still says what was skipped", "-q --output q a.jpg", 1, "",
       "Skipped q/a.jpg: the file exists (--overwrite replaces it)\n"},
      {"verbose names the output and its size", "-v --output v a.jpg", 0,
       "a.jpg -> v/a.jpg (SIZE bytes)\n1 written, 0 skipped, 0 failed\n", ""},
      {"the last of the two counts", "-q --verbose --overwrite --output v a.jpg", 0,
       "a.jpg -> v/a.jpg (SIZE bytes)\n1 written, 0 skipped, 0 failed\n", ""},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const Ran ran = Frame(test.arguments);
    EXPECT_EQ(ran.Status, test.status) << ran.Err;
    std::string out = test.out;
    // The size depends on the JPEG encoder, so it is read from the written file after the run.
    // Only v/a.jpg is measured, so SIZE belongs only in cases that write that file.
    if (const std::size_t size = out.find("SIZE"); size != std::string::npos) {
      out.replace(size, 4, std::to_string(fs::file_size(PathOf("v/a.jpg"))));
    }
    EXPECT_EQ(ran.Out, out);
    EXPECT_EQ(ran.Err, test.err);
  }
}

// A dry run tells what the run would write, replace, skip or refuse, under the run's own
// rules, and leaves every folder as it was: no output folder made, no temporary file.
TEST_F(CommandLineHabitsTest, ADryRunTellsTheRunAndWritesNothing) {
  fs::create_directories(PathOf("one"));
  fs::create_directories(PathOf("two"));
  MakeJpeg("one/a.jpg", 40, 30);
  MakeJpeg("one/b.jpg", 40, 30, 1);
  MakeJpeg("two/a.jpg", 40, 30, 2);
  // A real run puts b.jpg into "done", giving the later cases an existing output to skip or
  // replace.
  ASSERT_EQ(Frame("--output done one/b.jpg").Status, 0);
  struct Case {
    const char* name;
    const char* arguments;
    int status;
    const char* out;
    const char* err;
  };
  // No case leaves anything behind, so "new" is still absent each time it is named. A single
  // skipped or failed picture makes the status 1: one/a.jpg and two/a.jpg both lead to new/a.jpg,
  // so the first is counted as to be written and the second as failed.
  const Case cases[] = {
      {"a new folder", "-n --output new one", 0,
       "write one/a.jpg -> new/a.jpg\nwrite one/b.jpg -> new/b.jpg\n"
       "Dry run, nothing written: 2 to be written, 0 skipped, 0 failed\n",
       ""},
      {"an existing output skipped without a terminal", "--dry-run --output done one", 1,
       "write one/a.jpg -> done/a.jpg\n"
       "skip one/b.jpg -> done/b.jpg: the file exists (--overwrite replaces it)\n"
       "Dry run, nothing written: 1 to be written, 1 skipped, 0 failed\n",
       ""},
      {"an existing output replaced", "-n --overwrite --output done one/b.jpg", 0,
       "replace one/b.jpg -> done/b.jpg\n"
       "Dry run, nothing written: 1 to be written, 0 skipped, 0 failed\n",
       ""},
      {"two sources of one name", "-n --output new one/a.jpg two/a.jpg", 1,
       "write one/a.jpg -> new/a.jpg\n"
       "Dry run, nothing written: 1 to be written, 0 skipped, 1 failed\n",
       "The output new/a.jpg of two/a.jpg was already written from one/a.jpg"},
      {"an output that is its own source", "-n --overwrite --output one one/a.jpg", 1,
       "Dry run, nothing written: 0 to be written, 0 skipped, 1 failed\n",
       "The output one/a.jpg would replace its own source"},
      {"the page", "-n --set CONFIG.AUTO_CREATE_HTML=1 --output done one/a.jpg", 0,
       "write one/a.jpg -> done/a.jpg\nwrite the page done/photo.html\n"
       "Dry run, nothing written: 1 to be written, 0 skipped, 0 failed\n",
       ""},
      {"quiet: the exit status alone", "-n -q --output done one", 1, "", ""},
      {"standard input to standard output, neither read nor written", "-n --output - -", 0,
       "write standard input -> standard output\n"
       "Dry run, nothing written: 1 to be written, 0 skipped, 0 failed\n",
       ""},
  };
  // Taken after the real run and covering "tmp" as well, so a leftover temporary file would also
  // show as a difference.
  const auto before = Listing("");
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const Ran ran = Frame(test.arguments);
    EXPECT_EQ(ran.Status, test.status) << ran.Err;
    EXPECT_EQ(ran.Out, test.out);
    // Only the start of the error text is compared, so more may follow the expected words.
    EXPECT_TRUE(ran.Err.starts_with(test.err)) << ran.Err;
    EXPECT_EQ(Listing(""), before);
  }
  // Where the question could be asked, the dry run says so instead of skipping, and asks none.
  if (std::system("script --version >/dev/null 2>&1") == 0) {
    // The exact comparison also shows that no question was printed. The picture counts as skipped,
    // hence status 1.
    const Ran asking = FrameOnTerminal("-n --output done one/b.jpg");
    EXPECT_EQ(asking.Status, 1);
    EXPECT_EQ(asking.Out,
              "ask before replacing one/b.jpg -> done/b.jpg: the file exists (--overwrite "
              "replaces it)\r\nDry run, nothing written: 0 to be written, 1 skipped, 0 failed\r\n");
    EXPECT_EQ(Listing(""), before);
  }
}

// -r takes the pictures of every subfolder in name order, leaving out the output folder,
// and --files-from reads paths one a line or NUL-ended, from a file or standard input.
TEST_F(CommandLineHabitsTest, SourcesFromSubfoldersAndLists) {
  fs::create_directories(PathOf("in/b/deep"));
  fs::create_directories(PathOf("in/output"));
  for (const char* name :
       {"in/c.jpg", "in/a.jpg", "in/b/x.JPG", "in/b/deep/y.jpeg", "in/output/framed.jpg"}) {
    MakeJpeg(name, 16, 16);
  }
  Put(PathOf("in/b/notes.txt"), "");
  // The empty line must be passed over, and the folder in the list stands for its pictures: x.JPG
  // alone, or deep/y.jpeg before it with -r.
  Put(PathOf("lines.txt"), "in/c.jpg\n\nin/b\n");
  // The length is given because the text holds NUL bytes: 16 + 1 + 8 + 1 = 26. Without it the
  // string would end at the first NUL and lose the second path.
  Put(PathOf("nul.txt"), std::string("in/b/deep/y.jpeg\0in/a.jpg\0", 26));
  struct Case {
    const char* name;
    const char* arguments;
    const char* input;
    const char* out;
  };
  // A folder's pictures come sorted by name, but a list keeps its own order, so in/c.jpg stays
  // ahead of in/b.
  const Case cases[] = {
      {"one level", "in", "/dev/null", "write in/a.jpg\nwrite in/c.jpg\n"},
      {"recursive", "-r in", "/dev/null",
       "write in/a.jpg\nwrite in/b/deep/y.jpeg\nwrite in/b/x.JPG\nwrite in/c.jpg\n"},
      {"a list of lines", "--files-from lines.txt", "/dev/null",
       "write in/c.jpg\nwrite in/b/x.JPG\n"},
      {"paths first, then the list", "in/a.jpg --files-from=lines.txt -r", "/dev/null",
       "write in/a.jpg\nwrite in/c.jpg\nwrite in/b/deep/y.jpeg\nwrite in/b/x.JPG\n"},
      {"NUL-ended, from standard input", "--files-from - -0", "nul.txt",
       "write in/b/deep/y.jpeg\nwrite in/a.jpg\n"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const Ran ran = Frame(std::string("-n ") + test.arguments, test.input);
    EXPECT_EQ(ran.Status, 0) << ran.Err;
    // Only the sources matter here: each line up to its arrow.
    std::string sources;
    // Each step takes one newline-ended line and cuts it before the arrow, so "write in/a.jpg ->
    // ..." becomes "write in/a.jpg". The dry run's summary does not begin with "write " and drops
    // out.
    for (std::size_t at = 0; at < ran.Out.size();) {
      const std::size_t end = ran.Out.find('\n', at);
      const std::string line = ran.Out.substr(at, end - at);
      if (line.starts_with("write ")) sources += line.substr(0, line.find(" -> ")) + "\n";
      at = end + 1;
    }
    EXPECT_EQ(sources, test.out) << ran.Out;
  }
}

TEST_F(CommandLineHabitsTest, ListsAndStandardStreamsRefusedInBadUsage) {
  MakeJpeg("a.jpg", 16, 16);
  MakeJpeg("b.jpg", 16, 16);
  struct Case {
    const char* name;
    const char* arguments;
    const char* err;
  };
  // In the third case the first "-" is the list and the second a picture, so both would need
  // standard input. The last case names two existing files, so their number is the reason for
  // refusal.
  const Case cases[] = {
      {"a list that is not there", "--files-from missing.txt",
       "cannot read the list missing.txt: No such file or directory"},
      {"-0 without a list", "-0 a.jpg", "option -0 needs --files-from"},
      {"standard input twice", "--files-from - -", "standard input is read once"},
      {"more than one picture for standard output", "--output - a.jpg b.jpg",
       "option --output - writes one picture, and the paths give 2"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const Ran ran = Frame(test.arguments);
    // Bad usage gives 2, apart from the 1 of a run whose pictures were skipped or failed.
    EXPECT_EQ(ran.Status, 2);
    EXPECT_EQ(ran.Out, "");
    EXPECT_NE(ran.Err.find(test.err), std::string::npos) << ran.Err;
  }
  EXPECT_TRUE(fs::is_empty(PathOf("tmp")));
}

// `cat x.jpg | framara-cli frame --output - - > y.jpg` gives the bytes framing x.jpg into a
// folder gives, and leaves nothing behind in TMPDIR.
TEST_F(CommandLineHabitsTest, APictureFromStandardInputToStandardOutput) {
  MakeJpeg("x.jpg", 120, 80);
  const Ran toFolder = Frame("--output folder x.jpg");
  ASSERT_EQ(toFolder.Status, 0) << toFolder.Err;

  const Ran piped = Frame("--output - -", "x.jpg");
  EXPECT_EQ(piped.Status, 0) << piped.Err;
  EXPECT_EQ(piped.Err, "");
  // Equal bytes also prove that no summary or report was mixed into the picture on standard
  // output.
  EXPECT_EQ(piped.Out, Get(PathOf("folder/x.jpg")));
  EXPECT_TRUE(fs::is_empty(PathOf("tmp")));

  const Ran named = Frame("-v --output named -", "x.jpg");
  EXPECT_EQ(named.Status, 0) << named.Err;
  // A picture from standard input has no file name, so in a folder it becomes stdin.jpg.
  EXPECT_EQ(Get(PathOf("named/stdin.jpg")), piped.Out);
  EXPECT_TRUE(named.Out.starts_with("standard input -> named/stdin.jpg (")) << named.Out;

  const Ran verbose = Frame("--verbose --output - x.jpg");
  EXPECT_EQ(verbose.Out, piped.Out);
  // With the picture on standard output, the verbose report moves to standard error.
  EXPECT_TRUE(verbose.Err.starts_with("x.jpg -> standard output (")) << verbose.Err;

  // What a process ended by a signal left behind goes; a living process keeps its folder.
  const pid_t gone = fork();
  // _exit ends the child without running the test program's exit handlers or flushing its copied
  // output buffers a second time.
  if (gone == 0) _exit(0);
  // Waiting reaps the child; until then its process number would still count as in use.
  ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
  const std::string leftBehind = PathOf("tmp/framara-cli-" + std::to_string(gone) + "-AbC123");
  // The test's own process number is certain to belong to a living process during the run.
  const std::string living = PathOf("tmp/framara-cli-" + std::to_string(getpid()) + "-AbC123");
  fs::create_directories(leftBehind + "/output");
  Put(leftBehind + "/stdin.jpg", "left");
  fs::create_directories(living);
  EXPECT_EQ(Frame("--output - -", "x.jpg").Out, piped.Out);
  EXPECT_FALSE(fs::exists(leftBehind));
  EXPECT_TRUE(fs::exists(living));
  // Removed by hand, since the program rightly keeps it and the last check wants "tmp" empty.
  fs::remove(living);

  Put(PathOf("garbage.bin"), "not a picture");
  const Ran refused = Frame("--output - -", "garbage.bin");
  EXPECT_EQ(refused.Status, 1);
  EXPECT_EQ(refused.Out, "");
  // The message names standard input, not a temporary file.
  EXPECT_EQ(refused.Err, "The file is not a JPEG picture that can be read: standard input\n");
  EXPECT_TRUE(fs::is_empty(PathOf("tmp")));
}

}  // namespace
}  // namespace framara::cli
