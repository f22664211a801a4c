// Writes the marker fuzzer's seed inputs into the folder given: a profile in one and in three
// chunks, an Exif block with an Orientation after a profile chunk, and an Adobe marker.
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// One input marker: the code, two length bytes and the payload.
std::string Marker(char code, const std::string& payload) {
  return std::string{code, static_cast<char>(payload.size() >> 8),
                     static_cast<char>(payload.size() & 0xFF)} +
         payload;
}

std::string IccChunk(int number, int count, const std::string& part) {
  return Marker('\xE2', std::string("ICC_PROFILE\0", 12) + static_cast<char>(number) +
                            static_cast<char>(count) + part);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::filesystem::path folder = argv[1];
  std::filesystem::create_directories(folder);
  const std::string exif =
      Marker('\xE1', std::string("Exif\0\0MM\0\x2A\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01\0\x06"
                                 "\0\0\0\0\0\0",
                                 32));
  const std::vector<std::pair<std::string, std::string>> seeds = {
      {"profile-one-chunk", IccChunk(1, 1, "profile bytes")},
      {"profile-three-chunks", IccChunk(2, 3, "two") + IccChunk(1, 3, "one") + IccChunk(3, 3, "3")},
      {"exif-after-profile", IccChunk(1, 1, "p") + exif},
      {"adobe-ycck", Marker('\xEE', std::string("Adobe\0\x64\0\0\0\0\x02", 12))},
  };
  for (const auto& [name, bytes] : seeds) {
    std::ofstream(folder / name, std::ios::binary) << bytes;
  }
  return 0;
}
