#include "common/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace framara {
namespace {

namespace fs = std::filesystem;

class AtomicFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("framara-atomic-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::string PathOf(const std::string& name) const { return (folder_ / name).string(); }
  static void Put(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
  static std::string Get(const std::string& path) {
    std::stringstream text;
    text << std::ifstream(path).rdbuf();
    return text.str();
  }
  std::size_t EntryCount() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder_), {}));
  }

  fs::path folder_;
};

TEST_F(AtomicFileTest, CommitReplacesTheTargetAndKeepsItsMode) {
  std::string target = PathOf("photo.jpg");
  Put(target, "old");
  chmod(target.c_str(), 0640);
  {
    AtomicFile file(target, Message::CannotCreateFile);
    std::fputs("new", file.Stream());
    EXPECT_EQ(Get(target), "old") << "the target changes only at the commit";
    file.Commit();
  }
  EXPECT_EQ(Get(target), "new");
  struct stat info {};
  ASSERT_EQ(stat(target.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(EntryCount(), 1u) << "no temporary file is left behind";
}

TEST_F(AtomicFileTest, WriterDroppedWithoutCommitLeavesTheTargetAsItWas) {
  std::string target = PathOf("photo.jpg");
  Put(target, "precious");
  {
    AtomicFile file(target, Message::CannotCreateFile);
    std::fputs("half", file.Stream());
  }
  EXPECT_EQ(Get(target), "precious");
  EXPECT_EQ(EntryCount(), 1u);
}

TEST_F(AtomicFileTest, ReadOnlyTargetIsRefusedWithTheGivenText) {
  std::string target = PathOf("locked.ini");
  Put(target, "keep");
  chmod(target.c_str(), 0444);
  try {
    AtomicFile file(target, Message::UnableToWrite);
    FAIL() << "a read-only target was accepted";
  } catch (const UserError& error) {
    EXPECT_EQ(std::string(error.what()), "Unable to write to " + target);
  }
  EXPECT_EQ(Get(target), "keep");
}

TEST_F(AtomicFileTest, MissingFolderFailsWithTheGivenText) {
  std::string target = PathOf("no/such/folder/out.jpg");
  EXPECT_THROW(AtomicFile(target, Message::CannotCreateFile), UserError);
}

TEST_F(AtomicFileTest, LinkedTargetIsWrittenThroughTheLink) {
  std::string real = PathOf("real.jpg");
  std::string link = PathOf("link.jpg");
  Put(real, "old");
  fs::create_symlink(real, link);
  AtomicFile file(link, Message::CannotCreateFile);
  std::fputs("new", file.Stream());
  file.Commit();
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(Get(real), "new");
}

}  // namespace
}  // namespace framara
