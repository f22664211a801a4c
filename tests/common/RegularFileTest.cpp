#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "common/RegularFile.h"
#include "common/UserError.h"
#include "support/TempDir.h"

namespace framara {
namespace {

namespace fs = std::filesystem;
using testing::WriteFileBytes;

class RegularFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFileBytes(PathOf("photo.jpg"), std::string("pic\0ture", 8));
    fs::create_directory(PathOf("folder.jpg"));
    ASSERT_EQ(mkfifo(PathOf("fifo.jpg").c_str(), 0600), 0);
    fs::create_symlink(PathOf("photo.jpg"), PathOf("link.jpg"));
    fs::create_symlink(PathOf("fifo.jpg"), PathOf("link-to-fifo.jpg"));
  }

  std::string PathOf(const std::string& name) const { return folder_.Path(name); }

  testing::TempDir folder_;
};

// Reads the file on a thread of its own, so that an open that waits (as a FIFO's does when it
// is opened the usual way) fails the test instead of hanging it. The waiting open is then
// released by opening the FIFO for writing.
std::optional<std::optional<std::string>> ReadWithoutWaiting(const std::string& path) {
  std::promise<std::optional<std::string>> read;
  std::future<std::optional<std::string>> result = read.get_future();
  std::thread reader([&] { read.set_value(ReadRegularFile(path)); });
  const bool waited = result.wait_for(std::chrono::seconds(5)) == std::future_status::timeout;
  if (waited) close(open(path.c_str(), O_WRONLY));
  reader.join();
  if (waited) return std::nullopt;
  return result.get();
}

TEST_F(RegularFileTest, ReadsRegularFilesAndRefusesEverythingElseAtOnce) {
  // The reason of a refusal: the system's, none for a FIFO, which the system would open.
  struct Case {
    const char* name;
    bool readable;
    int reason;
  };
  const Case cases[] = {
      {"photo.jpg", true, 0},        {"link.jpg", true, 0},  {"missing.jpg", false, ENOENT},
      {"folder.jpg", false, EISDIR}, {"fifo.jpg", false, 0}, {"link-to-fifo.jpg", false, 0},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    const auto content = ReadWithoutWaiting(PathOf(row.name));
    ASSERT_TRUE(content) << "the read waited";
    if (row.readable) {
      ASSERT_TRUE(*content);
      EXPECT_EQ(**content, std::string("pic\0ture", 8));
    } else {
      EXPECT_FALSE(*content);
      try {
        OpenRegularFileOrThrow(PathOf(row.name));
        ADD_FAILURE() << "opened";
      } catch (const UserError& error) {
        EXPECT_EQ(error.Kind(), Message::CannotOpenFile);
        EXPECT_EQ(error.Arguments(), std::vector<std::string>{PathOf(row.name)});
        EXPECT_EQ(error.Reason().value(), row.reason);
      }
    }
  }
}

// The stream a caller gets reads as one opened the usual way: blocking, as a FIFO never is.
TEST_F(RegularFileTest, GivesABlockingStream) {
  const FileHandle file = OpenRegularFile(PathOf("photo.jpg"));
  ASSERT_TRUE(file);
  EXPECT_EQ(fcntl(fileno(file.get()), F_GETFL) & O_NONBLOCK, 0);
  EXPECT_NE(fcntl(fileno(file.get()), F_GETFD) & FD_CLOEXEC, 0);
}

}  // namespace
}  // namespace framara
