#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace framara::testing {

// A fresh folder of its own under the system's temporary folder, removed with its contents
// when the object goes. Tests write nowhere else.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Root() const { return root_; }
  // The folder itself, or the path of `name` inside it.
  std::string Path(const std::string& name = {}) const;

 private:
  std::filesystem::path root_;
};

// A whole file as bytes (empty when it cannot be read), and a file written with exactly these
// bytes.
std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, std::string_view bytes);

}  // namespace framara::testing
