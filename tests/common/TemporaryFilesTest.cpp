#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "common/TemporaryFiles.h"
#include "support/TempDir.h"
#include "support/TerminatedAmid.h"

namespace framara {
namespace {

namespace fs = std::filesystem;
using testing::ReadFileBytes;
using testing::WriteFileBytes;

// What a program killed outright (or crashed) left in a folder is removed by the next one:
// exactly the temporary files of processes that are gone. Anything else keeps its place: a
// process that still runs may be writing its file, and a name that only looks like one, a
// link, a folder or another user's file is no file of ours.
TEST(TemporaryFilesTest, OrphansOfProcessesThatAreGoneAreRemovedAndNothingElse) {
  enum Kind { kFile, kLink, kFolder, kOtherUsersFile };
  struct Case {
    const char* name;
    std::string entry;
    Kind kind;
    bool removed;
  };
  const std::string gone = std::to_string(testing::GoneProcessId());
  const std::string alive = std::to_string(getppid());
  const Case cases[] = {
      {"a process that is gone", ".framara-" + gone + "-Ab3xYz.tmp", kFile, true},
      {"another of it", ".framara-" + gone + "-000000.tmp", kFile, true},
      {"a process that runs", ".framara-" + alive + "-Ab3xYz.tmp", kFile, false},
      {"this process", ".framara-" + std::to_string(getpid()) + "-Ab3xYz.tmp", kFile, false},
      {"a link of the name", ".framara-" + gone + "-Link00.tmp", kLink, false},
      {"a folder of the name", ".framara-" + gone + "-Fold00.tmp", kFolder, false},
      {"another user's file", ".framara-" + gone + "-User00.tmp", kOtherUsersFile, false},
      {"another ending", ".framara-" + gone + "-Ab3xYz.tmp.jpg", kFile, false},
      {"no leading dot", "framara-" + gone + "-Ab3xYz.tmp", kFile, false},
      {"another program", ".framaro-" + gone + "-Ab3xYz.tmp", kFile, false},
      {"a random part too short", ".framara-" + gone + "-Ab3xY.tmp", kFile, false},
      {"a random part too long", ".framara-" + gone + "-Ab3xYzz.tmp", kFile, false},
      {"a sign in the random part", ".framara-" + gone + "-Ab3_Yz.tmp", kFile, false},
      {"a leading zero", ".framara-0" + gone + "-Ab3xYz.tmp", kFile, false},
      {"no process id", ".framara--Ab3xYz.tmp", kFile, false},
      {"a negative process id", ".framara--" + gone + "-Ab3xYz.tmp", kFile, false},
      {"a process id out of range", ".framara-99999999999999999999-Ab3xYz.tmp", kFile, false},
      {"the process group's", ".framara-0-Ab3xYz.tmp", kFile, false},
      {"letters for the process id", ".framara-pid-Ab3xYz.tmp", kFile, false},
  };
  const testing::TempDir folder;
  const testing::TempDir outside;
  const std::string linked = outside.Path("photo.jpg");
  WriteFileBytes(linked, "the user's photo");
  for (const Case& row : cases) {
    const std::string path = folder.Path(row.entry);
    if (row.kind == kLink) {
      fs::create_symlink(linked, path);
    } else if (row.kind == kFolder) {
      fs::create_directory(path);
    } else {
      WriteFileBytes(path, "kept");
    }
    // Only the superuser can give a file away; elsewhere that row is a file of this user.
    if (row.kind == kOtherUsersFile && (geteuid() != 0 || chown(path.c_str(), 65534, 65534) != 0)) {
      fs::remove(path);
    }
  }

  TemporaryFiles::RemoveOrphans(folder.Root().string());

  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    if (row.kind == kOtherUsersFile && geteuid() != 0) continue;
    EXPECT_EQ(fs::exists(fs::symlink_status(folder.Path(row.entry))), !row.removed);
  }
  EXPECT_EQ(ReadFileBytes(linked), "the user's photo");
}

}  // namespace
}  // namespace framara
