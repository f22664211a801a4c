#include "TestFiles.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace framara::fixture {

namespace {

const std::filesystem::path& Folder() {
  // Removed when the test program ends.
  static const struct TestFolder {
    std::filesystem::path Path =
        std::filesystem::temp_directory_path() / ("framara-exif-tests-" + std::to_string(getpid()));
    ~TestFolder() {
      std::error_code ignored;
      std::filesystem::remove_all(Path, ignored);
    }
  } folder;
  return folder.Path;
}

}  // namespace

std::string WriteTestFile(const std::string& name, std::string_view bytes) {
  std::filesystem::create_directories(Folder());
  const std::filesystem::path path = Folder() / name;
  std::ofstream(path, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path.string();
}

}  // namespace framara::fixture
