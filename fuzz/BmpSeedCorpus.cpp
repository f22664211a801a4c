// Writes the bitmap fuzzer's seed corpus into the folder given: one tiny file of each stored
// variant the reader knows, and the files of past faults.
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "BmpFixture.h"

int main(int argc, char** argv) {
  using namespace framara::testing;
  if (argc != 2) return 2;
  const std::filesystem::path folder = argv[1];
  std::filesystem::create_directories(folder);
  BmpFields topDown = Uncompressed(24);
  topDown.Height = -topDown.Height;
  const std::vector<std::pair<std::string, BmpFields>> seeds = {
      {"1-bit", Uncompressed(1)},
      {"4-bit-5-colours", Uncompressed(4, 40, 5)},
      {"8-bit", Uncompressed(8)},
      {"8-bit-core", Uncompressed(8, 12)},
      {"16-bit", Uncompressed(16)},
      {"16-bit-565", Masked(16, 40, {0xF800, 0x07E0, 0x001F})},
      {"24-bit", Uncompressed(24)},
      {"24-bit-top-down", topDown},
      {"24-bit-108", Uncompressed(24, 108)},
      {"32-bit", Uncompressed(32)},
      {"32-bit-alpha-124", Masked(32, 124, {0xFF0000, 0xFF00, 0xFF, 0xFF000000})},
      {"rle8", RunLengthEncoded(8, 6, 3,
                                Raw({0x03, 0x01, 0x00, 0x03, 0x02, 0x03, 0x05, 0x00, 0x00, 0x00,
                                     0x02, 0x02, 0x00, 0x02, 0x01, 0x01, 0x03, 0x03, 0x00, 0x01}))},
      {"rle4", RunLengthEncoded(4, 7, 2,
                                Raw({0x07, 0x12, 0x00, 0x00, 0x00, 0x05, 0x34, 0x56, 0x70, 0x00,
                                     0x02, 0x89, 0x00, 0x00}))},
  };
  for (const auto& [name, fields] : seeds) {
    std::ofstream(folder / (name + ".bmp"), std::ios::binary) << BmpFile(fields);
  }
  // The two faults that once let heap memory into the signature: pixels cut short, and a
  // pixel offset past the end of the file.
  const std::string whole = BmpFile(Uncompressed(24));
  std::ofstream(folder / "24-bit-cut-short.bmp", std::ios::binary)
      << whole.substr(0, whole.size() - 40);
  BmpFields offsetPastEnd = Uncompressed(24);
  offsetPastEnd.PixelOffset = 4096;
  std::ofstream(folder / "24-bit-offset-past-end.bmp", std::ios::binary) << BmpFile(offsetPastEnd);
  return 0;
}
