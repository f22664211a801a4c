#include <gtest/gtest.h>
#include <limits.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "common/AtomicFile.h"
#include "common/TemporaryFiles.h"
#include "support/TempDir.h"
#include "support/TerminatedAmid.h"

namespace framara {
namespace {

namespace fs = std::filesystem;
using testing::ReadFileBytes;

// The sanitizers' own checks open files, so under them a process that has run out of
// descriptors cannot go on.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMayRunOutOfDescriptors = false;
#else
constexpr bool kMayRunOutOfDescriptors = true;
#endif
using testing::WriteFileBytes;

class AtomicFileTest : public ::testing::Test {
 protected:
  std::string PathOf(const std::string& name) const { return folder_.Path(name); }
  std::size_t EntryCount() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder_.Root()), {}));
  }

  testing::TempDir folder_;
};

TEST_F(AtomicFileTest, CommitReplacesTheTargetAndKeepsItsMode) {
  std::string target = PathOf("photo.jpg");
  WriteFileBytes(target, "old");
  chmod(target.c_str(), 0640);
  {
    AtomicFile file(target, Message::CannotCreateFile);
    std::fputs("new", file.Stream());
    EXPECT_EQ(ReadFileBytes(target), "old") << "the target changes only at the commit";
    file.Commit();
  }
  EXPECT_EQ(ReadFileBytes(target), "new");
  struct stat info {};
  ASSERT_EQ(stat(target.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(EntryCount(), 1u) << "no temporary file is left behind";
}

TEST_F(AtomicFileTest, WriterDroppedWithoutCommitLeavesTheTargetAsItWas) {
  std::string target = PathOf("photo.jpg");
  WriteFileBytes(target, "precious");
  {
    AtomicFile file(target, Message::CannotCreateFile);
    std::fputs("half", file.Stream());
  }
  EXPECT_EQ(ReadFileBytes(target), "precious");
  EXPECT_EQ(EntryCount(), 1u);
}

// A file written and flushed on a worker thread is put in place by the thread it is moved
// back to; the writer it was moved from owns nothing more and removes nothing.
TEST_F(AtomicFileTest, AWriterMovedToAnotherThreadIsFlushedThereAndCommittedHere) {
  const std::string target = PathOf("photo.jpg");
  WriteFileBytes(target, "old");
  const mode_t mask = umask(027);
  std::optional<AtomicFile> written;
  std::thread worker([&] {
    AtomicFile file(target, Message::CannotCreateFile);
    std::fputs("new", file.Stream());
    file.Flush();
    written.emplace(std::move(file));
  });
  worker.join();
  EXPECT_EQ(ReadFileBytes(target), "old");
  EXPECT_EQ(EntryCount(), 2u) << "the moved-from writer left the temporary file alone";
  written->Commit();
  EXPECT_EQ(ReadFileBytes(target), "new");
  EXPECT_EQ(EntryCount(), 1u);
  EXPECT_EQ(umask(mask), 027) << "writing never changes the creation mask";
}

// A target that cannot be written is refused with the given kind, the target, and the
// system's reason; a target that was there is left as it was. The tests run as root, so a
// read-only file is refused by its mode bits, not by the system.
TEST_F(AtomicFileTest, ARefusedTargetRaisesTheGivenKindWithTheSystemsReason) {
  WriteFileBytes(PathOf("locked.ini"), "keep");
  chmod(PathOf("locked.ini").c_str(), 0444);
  WriteFileBytes(PathOf("file"), "keep");
  fs::create_directory(PathOf("folder.jpg"));
  struct Case {
    const char* name;
    std::string target;
    std::errc reason;
  };
  const Case cases[] = {
      {"read-only file", PathOf("locked.ini"), std::errc::permission_denied},
      {"missing folder", PathOf("no/such/folder/out.jpg"), std::errc::no_such_file_or_directory},
      {"folder under a file", PathOf("file/out.jpg"), std::errc::not_a_directory},
      {"name too long", PathOf(std::string(NAME_MAX + 1, 'n')), std::errc::filename_too_long},
      {"a folder", PathOf("folder.jpg"), std::errc::is_a_directory},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    try {
      AtomicFile file(row.target, Message::UnableToWrite);
      file.Commit();
      ADD_FAILURE() << "written";
    } catch (const UserError& error) {
      EXPECT_EQ(error.Kind(), Message::UnableToWrite);
      EXPECT_EQ(error.Arguments(), std::vector<std::string>{row.target});
      EXPECT_EQ(error.Reason(), std::make_error_code(row.reason));
    }
  }
  EXPECT_EQ(ReadFileBytes(PathOf("locked.ini")), "keep");
  EXPECT_EQ(ReadFileBytes(PathOf("file")), "keep");
  EXPECT_EQ(EntryCount(), 3u) << "no temporary file is left";
}

// The reason of a limit the process runs into, in a child that lowers it: out of file
// descriptors when the file is created, a file too large when its data is flushed.
TEST_F(AtomicFileTest, ALimitReachedIsToldWithTheSystemsReason) {
  struct Case {
    const char* name;
    int limit;
    rlim_t value;
    std::errc reason;
  };
  const Case cases[] = {
      {"no descriptor left", RLIMIT_NOFILE, 0, std::errc::too_many_files_open},
      {"file size limit", RLIMIT_FSIZE, 1024, std::errc::file_too_large},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    if (row.limit == RLIMIT_NOFILE && !kMayRunOutOfDescriptors) continue;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      std::signal(SIGXFSZ, SIG_IGN);
      const rlimit lowered{row.value, row.value};
      if (setrlimit(row.limit, &lowered) != 0) _exit(2);
      try {
        AtomicFile file(PathOf("big.jpg"), Message::CannotCreateFile);
        const std::string data(1 << 16, 'x');
        std::fwrite(data.data(), 1, data.size(), file.Stream());
        file.Commit();
        _exit(3);
      } catch (const UserError& error) {
        _exit(error.Kind() == Message::CannotCreateFile &&
                      error.Reason() == std::make_error_code(row.reason)
                  ? 0
                  : 1);
      }
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(EntryCount(), 0u);
  }
}

TEST_F(AtomicFileTest, LinkAtTheTargetIsReplacedAndItsFileLeftAlone) {
  const testing::TempDir outside;
  struct Case {
    const char* name;
    mode_t outsideMode;  // 0: the link dangles
  };
  const Case cases[] = {
      {"link to a writable file", 0640},
      {"link to a read-only file", 0444},
      {"dangling link", 0},
  };
  const mode_t mask = umask(0);
  umask(mask);
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    const std::string victim = outside.Path("victim.txt");
    const std::string target = PathOf("photo.html");
    fs::remove(victim);
    fs::remove(target);
    if (row.outsideMode != 0) {
      WriteFileBytes(victim, "precious");
      chmod(victim.c_str(), row.outsideMode);
    }
    fs::create_symlink(victim, target);

    AtomicFile file(target, Message::CannotCreateFile);
    std::fputs("page", file.Stream());
    file.Commit();

    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target)));
    EXPECT_EQ(ReadFileBytes(target), "page");
    struct stat info {};
    ASSERT_EQ(lstat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0666u & ~mask);
    if (row.outsideMode != 0) {
      EXPECT_EQ(ReadFileBytes(victim), "precious");
      ASSERT_EQ(stat(victim.c_str(), &info), 0);
      EXPECT_EQ(info.st_mode & 07777, row.outsideMode);
    } else {
      EXPECT_FALSE(fs::exists(fs::symlink_status(victim))) << "nothing is created outside";
    }
    EXPECT_EQ(EntryCount(), 1u);
  }
}

// A program ended by a signal in the middle of writing leaves no temporary file behind and
// ends by that signal, whichever signal that ends a program by default it is; a signal that
// was ignored when the program started (by nohup, or by a shell for a job in the background)
// stays ignored, one that had a handler (a profiler's) keeps it, and the program goes on
// writing. Each case runs in a child process of its own.
TEST_F(AtomicFileTest, AnEndingSignalRemovesTheTemporaryFilesAndEndsTheProgramByIt) {
  const testing::SignalCase cases[] = {
      {"SIGTERM", SIGTERM},
      {"SIGINT", SIGINT},
      {"SIGHUP", SIGHUP},
      {"SIGQUIT", SIGQUIT},
      {"SIGPIPE, a reader gone", SIGPIPE},
      {"SIGXFSZ, the file size limit", SIGXFSZ},
      {"SIGXCPU, the processor time limit", SIGXCPU},
      {"SIGALRM", SIGALRM},
      {"SIGUSR1", SIGUSR1},
      {"SIGUSR2", SIGUSR2},
      {"SIGVTALRM", SIGVTALRM},
      {"SIGPROF", SIGPROF},
      {"SIGIO", SIGIO},
      {"SIGPWR", SIGPWR},
      {"the first real-time signal", SIGRTMIN},
      {"the last real-time signal", SIGRTMAX},
      {"SIGHUP ignored at start", SIGHUP, testing::SignalAtStart::kIgnored},
      {"SIGINT ignored at start", SIGINT, testing::SignalAtStart::kIgnored},
      {"SIGPIPE ignored at start", SIGPIPE, testing::SignalAtStart::kIgnored},
      {"SIGPROF with a handler of its own", SIGPROF, testing::SignalAtStart::kCaught},
  };
  constexpr int kWentOn = 3;
  for (const testing::SignalCase& row : cases) {
    SCOPED_TRACE(row.name);
    for (const auto& entry : fs::directory_iterator(folder_.Root())) fs::remove(entry.path());
    WriteFileBytes(PathOf("kept.jpg"), "old");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      testing::PrepareChildFor(row);
      RemoveTemporaryFilesOnSignals();
      AtomicFile first(PathOf("kept.jpg"), Message::CannotCreateFile);
      // Moved, as a picture's file is handed from a worker to the run.
      std::optional<AtomicFile> second;
      second.emplace(AtomicFile(PathOf("new.jpg"), Message::CannotCreateFile));
      std::fputs("half", first.Stream());
      std::fflush(first.Stream());
      raise(row.signal);
      // Reached only when the signal is ignored.
      first.Commit();
      second.reset();
      _exit(kWentOn);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (row.atStart != testing::SignalAtStart::kDefault) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == kWentOn) << status;
      EXPECT_EQ(ReadFileBytes(PathOf("kept.jpg")), "half");
    } else {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == row.signal) << status;
      EXPECT_EQ(ReadFileBytes(PathOf("kept.jpg")), "old");
    }
    EXPECT_EQ(EntryCount(), 1u);  // only the file that was there before
  }
}

// However many files are being written at once (each picture in flight has one, and a batch
// may have hundreds), a signal removes every one of them, also those created on several
// threads at once as the table grows.
TEST_F(AtomicFileTest, ASignalRemovesEveryTemporaryFileHoweverMany) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    RemoveTemporaryFilesOnSignals();
    constexpr int kThreads = 4;
    constexpr int kFilesEach = 150;
    std::deque<AtomicFile> files[kThreads];
    std::vector<std::thread> threads;
    for (int thread = 0; thread < kThreads; ++thread) {
      threads.emplace_back([this, thread, &files] {
        for (int file = 0; file < kFilesEach; ++file) {
          files[thread].emplace_back(
              PathOf(std::to_string(thread) + "-" + std::to_string(file) + ".jpg"),
              Message::CannotCreateFile);
        }
      });
    }
    for (std::thread& thread : threads) thread.join();
    raise(SIGTERM);
    _exit(0);  // not reached: the signal ends the child
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  EXPECT_EQ(EntryCount(), 0u);
}

// A target of the longest name a folder takes is written all the same: the temporary file's
// name is short, of one pattern, whatever the target's name.
TEST_F(AtomicFileTest, TheTemporaryNameIsShortWhateverTheTargetsName) {
  const std::string longest = std::string(NAME_MAX - 4, 'n') + ".jpg";
  const std::regex temporaryName("\\.framara-" + std::to_string(getpid()) +
                                 "-[A-Za-z0-9]{6}\\.tmp");
  for (const std::string& name : {longest, std::string("a.jpg")}) {
    SCOPED_TRACE(name.size());
    const std::string target = PathOf(name);
    AtomicFile file(target, Message::CannotCreateFile);
    std::fputs("new", file.Stream());
    ASSERT_EQ(EntryCount(), 1u);
    const std::string temporary = fs::directory_iterator(folder_.Root())->path().filename();
    EXPECT_TRUE(std::regex_match(temporary, temporaryName)) << temporary;
    file.Commit();
    EXPECT_EQ(ReadFileBytes(target), "new");
    fs::remove(target);
  }
}

// A signal that comes while other threads keep creating files: whichever file a thread was
// creating at that moment, or would create next, is gone when the program has ended.
TEST_F(AtomicFileTest, ASignalAmidThreadsCreatingFilesLeavesNone) {
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    const std::string target = PathOf("picture.jpg");
    const int status =
        testing::TerminatedAmid([&] { AtomicFile(target, Message::CannotCreateFile); });
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(EntryCount(), 0u);
    for (const auto& entry : fs::directory_iterator(folder_.Root())) fs::remove(entry.path());
  }
}

// A file that the handler of an ending signal removed while its thread was putting it in place
// is no failure of that file: nothing is told of it before the program ends.
TEST_F(AtomicFileTest, AFileRemovedByAnEndingSignalIsNoFailure) {
  const testing::TempDir elsewhere;
  const std::string failures = elsewhere.Path("failures.txt");
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    const int status = testing::TerminatedAmid([&] {
      try {
        AtomicFile file(PathOf("picture.jpg"), Message::CannotCreateFile);
        file.Commit();
      } catch (const UserError&) {
        std::FILE* told = std::fopen(failures.c_str(), "a");
        std::fputs("failed\n", told);
        std::fclose(told);
      }
    });
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_FALSE(fs::exists(failures));
  }
}

}  // namespace
}  // namespace framara
