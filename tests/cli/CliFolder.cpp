/*
 * Writes the JPEG pictures that the command tests read, with pixels computed from position and
 * seed so that equal arguments give equal pixels.
 */
#include "CliFolder.h"

#include <cstdint>

#include "support/TestJpeg.h"

namespace framara::cli {

std::string CliFolder::MakeJpeg(const std::string& name, int width, int height, int seed) const {
  const std::string path = PathOf(name);
  const auto pixel = [&](int x, int y) {
    // The casts keep the low eight bits, so large seeds wrap around instead of saturating.
    return testing::Rgb{.Red = static_cast<std::uint8_t>((x * 255) / width + seed * 40),
                        .Green = static_cast<std::uint8_t>((y * 255) / height + seed * 70),
                        .Blue = static_cast<std::uint8_t>(((x ^ y) * 7 + seed * 30) & 0xFF)};
  };
  testing::WriteTestJpeg(path, width, height, pixel, 75);
  return path;
}

}  // namespace framara::cli
