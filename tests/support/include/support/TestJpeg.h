#pragma once

#include <string>
#include <vector>

#include "support/Pictures.h"

namespace framara::testing {

// Writes a JPEG straight through libjpeg, independent of the code under test: baseline, or
// progressive in the library's simple scan sequence.
void WriteTestJpeg(const std::string& path, int width, int height, const PixelFunction& pixel,
                   int quality = 100, bool grayscale = false, bool progressive = false);

// One scan of a progressive scan script: the components it codes (by index), its band of
// coefficients Ss..Se and its successive approximation bits.
struct TestScan {
  std::vector<int> Components;
  int Ss = 0, Se = 0, Ah = 0, Al = 0;
};
// The same, progressive in the given scans.
void WriteTestJpeg(const std::string& path, int width, int height, const PixelFunction& pixel,
                   int quality, bool grayscale, const std::vector<TestScan>& scans);

// A JPEG file read back through libjpeg: its size, components, pixels in RGB order (gray
// files give equal channels) and the markers the file carries besides the library's own.
struct ReadBack {
  int Width = 0, Height = 0, Components = 0;
  bool Progressive = false;
  std::vector<int> ExtraMarkers;  // APPn other than the JFIF APP0, and COM
  std::vector<Rgb> Pixels;
  Rgb At(int x, int y) const { return Pixels[static_cast<std::size_t>(y) * Width + x]; }
};
ReadBack ReadTestJpeg(const std::string& path);

// The JPEG file's bytes with `count` bytes of its first scan's entropy-coded data changed, at
// places and to values fixed by `seed`, in the middle half of that data. No byte becomes or
// follows 0xFF, so no marker is made or unmade: the data stays whole but decodes wrongly.
std::string GarbleScanData(std::string jpeg, int count, unsigned seed = 1);

// One marker segment: the marker, two length bytes and the payload.
std::string Segment(std::uint8_t marker, const std::string& payload);
// A big-endian Exif block whose IFD0 holds only the Orientation.
std::string OrientationExif(int orientation);

}  // namespace framara::testing
