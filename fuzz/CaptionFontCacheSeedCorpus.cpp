// Writes the caption font cache fuzzer's seed inputs into the folder given: a record without
// a face, and one with a face, paths present and absent, and glyphs with and without pixels.
#include <filesystem>
#include <fstream>
#include <string>

#include "CaptionFontCache.h"

int main(int argc, char** argv) {
  using namespace framara;
  if (argc != 2) return 2;
  const std::filesystem::path folder = argv[1];
  std::filesystem::create_directories(folder);
  CaptionFontRecord empty;
  empty.Fingerprint.Setting = std::string("11\0\0HOME=/root\0", 15);
  CaptionFontRecord glyphs = empty;
  glyphs.Fingerprint.Paths = {StateOf("/"), StateOf("/no/such/file")};
  glyphs.Found = true;
  glyphs.Ascent = 10;
  glyphs.Glyphs[U' '] = {192, 0, 0, 0, 0, {}};
  glyphs.Glyphs[U'A'] = {448, 0, 8, 3, 2, {0, 80, 255, 255, 80, 0}};
  glyphs.Glyphs[U'\uAC00'] = {704, 1, 9, 1, 1, {128}};
  std::ofstream(folder / "no-face", std::ios::binary) << EncodeCaptionFontRecord(empty);
  std::ofstream(folder / "three-glyphs", std::ios::binary) << EncodeCaptionFontRecord(glyphs);
  return 0;
}
