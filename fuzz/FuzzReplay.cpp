// Replays kept inputs through one fuzz target's entry function, in an ordinary build without
// libFuzzer: `replay PATH...` feeds every file named, and every file of every folder named.
// A fault shows as a crash, a sanitizer report in the sanitizer build, a failed check of the
// fuzz target, or an input that takes longer than the fuzzers allow; the exit status is then
// not zero.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;

// The fuzzers stop an input after ten seconds; the replay allows the same.
constexpr std::chrono::seconds kInputTimeLimit{10};

// The files a path names: itself, or the files of the folder in name order.
std::vector<fs::path> FilesOf(const fs::path& path) {
  if (!fs::is_directory(path)) return {path};
  std::vector<fs::path> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(path)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// Feeds one file to the entry function; its name goes out first, so that a crash names it.
bool Replay(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    std::cerr << "cannot read " << file.string() << "\n";
    return false;
  }
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
  std::cerr << "replaying " << file.string() << std::endl;
  const auto start = std::chrono::steady_clock::now();
  LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  if (std::chrono::steady_clock::now() - start > kInputTimeLimit) {
    std::cerr << file.string() << " took longer than " << kInputTimeLimit.count() << " s\n";
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  int replayed = 0, failed = 0;
  for (int i = 1; i < argc; ++i) {
    for (const fs::path& file : FilesOf(argv[i])) {
      ++replayed;
      if (!Replay(file)) ++failed;
    }
  }
  std::cerr << replayed << " inputs replayed, " << failed << " failed\n";
  return replayed > 0 && failed == 0 ? 0 : 1;
}
