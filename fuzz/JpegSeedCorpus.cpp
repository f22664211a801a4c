// Writes tiny JPEG files of every kind the decoder meets as fuzz inputs into the folder given:
// baseline in three samplings, gray, progressive, restart markers, arithmetic coding, optimised
// tables and CMYK, each with the choice bytes of every decode path.
// jpeglib.h takes size_t and FILE from the two headers before it.
// clang-format off
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "JpegFuzzInput.h"
#include "support/MemoryJpeg.h"

namespace {

constexpr int kWidth = 19, kHeight = 13;

struct Seed {
  const char* Name;
  J_COLOR_SPACE ColorSpace = JCS_RGB;
  int LumaWidthFactor = 2, LumaHeightFactor = 2;  // the sampling: 2 x 2 is 4:2:0
  bool Progressive = false;
  int RestartInterval = 0;
  bool Arithmetic = false;
  bool Optimize = false;
};

int ComponentsOf(J_COLOR_SPACE space) {
  return space == JCS_GRAYSCALE ? 1 : space == JCS_CMYK ? 4 : 3;
}

// A small picture with edges and gradients, so that every block has coefficients.
std::vector<JSAMPLE> Samples(int components) {
  std::vector<JSAMPLE> samples;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      for (int c = 0; c < components; ++c) {
        samples.push_back(static_cast<JSAMPLE>((x * 13 + y * 7 + c * 60) ^ (x > 9 ? 0x80 : 0)));
      }
    }
  }
  return samples;
}

// The library's default error handler ends the process, which suits this small program.
std::string Encode(const Seed& seed) {
  const int components = ComponentsOf(seed.ColorSpace);
  const J_COLOR_SPACE fileSpace = seed.ColorSpace == JCS_RGB ? JCS_YCbCr : seed.ColorSpace;
  framara::testing::MemoryJpegStorage storage;
  storage.LumaH = seed.LumaWidthFactor;
  storage.LumaV = seed.LumaHeightFactor;
  storage.Progressive = seed.Progressive;
  storage.RestartInterval = seed.RestartInterval;
  storage.Arithmetic = seed.Arithmetic;
  storage.Optimize = seed.Optimize;
  storage.Jfif = fileSpace != JCS_CMYK;
  return framara::testing::EncodeMemoryJpeg(kWidth, kHeight, components, seed.ColorSpace, fileSpace,
                                            Samples(components), 75, storage);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: jpeg_seed_corpus FOLDER\n";
    return 2;
  }
  const Seed seeds[] = {
      {.Name = "baseline-444", .LumaWidthFactor = 1, .LumaHeightFactor = 1},
      {.Name = "baseline-422", .LumaHeightFactor = 1},
      {.Name = "baseline-420"},
      {.Name = "gray", .ColorSpace = JCS_GRAYSCALE, .LumaWidthFactor = 1, .LumaHeightFactor = 1},
      {.Name = "progressive-420", .Progressive = true},
      {.Name = "progressive-gray",
       .ColorSpace = JCS_GRAYSCALE,
       .LumaWidthFactor = 1,
       .LumaHeightFactor = 1,
       .Progressive = true},
      {.Name = "restart-markers", .RestartInterval = 1},
      {.Name = "arithmetic", .Arithmetic = true},
      {.Name = "optimized-tables", .Optimize = true},
      {.Name = "cmyk", .ColorSpace = JCS_CMYK, .LumaWidthFactor = 1, .LumaHeightFactor = 1},
  };
  using framara::JpegFuzzPath;
  const struct {
    const char* Name;
    framara::JpegFuzzChoice Choice;
  } choices[] = {
      {"whole", {}},
      {"whole-gray", {.Grayscale = true}},
      {"canvas", {JpegFuzzPath::Canvas, false, -3, 2, -5, 4}},
      {"canvas-gray", {JpegFuzzPath::Canvas, true, 4, -2, 6, -3}},
      {"rows", {JpegFuzzPath::Rows, false, static_cast<std::int8_t>(127), 0, 0, 0}},
  };
  const std::filesystem::path folder = argv[1];
  std::filesystem::create_directories(folder);
  for (const Seed& seed : seeds) {
    const std::string file = Encode(seed);
    for (const auto& choice : choices) {
      const std::string input = framara::JpegFuzzInput(choice.Choice, file);
      std::ofstream(folder / (std::string(seed.Name) + "-" + choice.Name), std::ios::binary)
          .write(input.data(), static_cast<std::streamsize>(input.size()));
    }
  }
  return 0;
}
