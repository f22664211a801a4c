#include "TestFiles.h"

#include "support/TempDir.h"

namespace framara::fixture {

std::string WriteTestFile(const std::string& name, std::string_view bytes) {
  // One folder for the whole test program, removed when it ends.
  static const testing::TempDir folder;
  const std::string path = folder.Path(name);
  testing::WriteFileBytes(path, bytes);
  return path;
}

}  // namespace framara::fixture
