// The resamplers against another tool's resize of the same picture, for
// bench/resample_quality.sh: resizes a binary PPM to the size of a reference PPM of 8 or 16 bits
// and prints the PSNR in dB of the result against the reference rounded to 8 bits. It also
// makes the zone plate those comparisons use.
//   framara_resample_check lanczos|smooth SOURCE.ppm REFERENCE.ppm
//   framara_resample_check zoneplate WIDTH HEIGHT OUT.ppm
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "imaging/PixelBuffer.h"
#include "imaging/Resample.h"

namespace framara {
namespace {

// A binary PPM of 8 or 16 bits a sample, the 16-bit samples rounded to 8 bits.
std::optional<TPixelBuffer> ReadPpm(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::string magic;
  int width = 0, height = 0, maximum = 0;
  file >> magic >> width >> height >> maximum;
  file.get();
  if (!file || magic != "P6" || (maximum != 255 && maximum != 65535) || width < 1 || height < 1) {
    return std::nullopt;
  }
  const int sampleBytes = maximum == 255 ? 1 : 2;
  TPixelBuffer picture(width, height);
  std::vector<unsigned char> row(3 * sampleBytes * static_cast<std::size_t>(width));
  for (int y = 0; y < height; ++y) {
    file.read(reinterpret_cast<char*>(row.data()), static_cast<std::streamsize>(row.size()));
    for (int i = 0; i < 3 * width; ++i) {
      const int value = sampleBytes == 1 ? row[i] : (row[2 * i] << 8 | row[2 * i + 1]);
      const int byte = sampleBytes == 1 ? value : (value + 128) / 257;
      picture.Rows[y][i / 3 * 3 + 2 - i % 3] = static_cast<std::uint8_t>(byte);  // RGB to BGR
    }
  }
  if (!file) return std::nullopt;
  return picture;
}

double Psnr(const TPixelGrid& a, const TPixelGrid& b) {
  double squares = 0;
  for (int y = 0; y < a.Height; ++y) {
    for (int i = 0; i < 3 * a.Width; ++i) {
      const double difference = a.Rows[y][i] - b.Rows[y][i];
      squares += difference * difference;
    }
  }
  const double mean = squares / (3.0 * a.Width * a.Height);
  return 10 * std::log10(255.0 * 255.0 / mean);
}

bool WritePpm(const TPixelGrid& picture, const std::string& path) {
  std::ofstream file(path, std::ios::binary);
  file << "P6\n" << picture.Width << ' ' << picture.Height << "\n255\n";
  for (int y = 0; y < picture.Height; ++y) {
    for (int x = 0; x < picture.Width; ++x) {
      const std::uint8_t* pixel = picture.Rows[y] + 3 * x;
      const char rgb[3] = {char(pixel[2]), char(pixel[1]), char(pixel[0])};
      file.write(rgb, 3);
    }
  }
  return bool(file);
}

// Rings of a cosine whose frequency grows with the distance from the centre, from nothing to
// half a cycle per pixel in the corners.
TPixelBuffer ZonePlate(int width, int height) {
  TPixelBuffer picture(width, height);
  const double corner = std::hypot(width / 2.0, height / 2.0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const double dx = x + 0.5 - width / 2.0, dy = y + 0.5 - height / 2.0;
      const double phase = std::numbers::pi * 0.5 * (dx * dx + dy * dy) / corner;
      const auto value = static_cast<std::uint8_t>(std::lround(127.5 + 127.5 * std::cos(phase)));
      for (int b = 0; b < 3; ++b) picture.Rows[y][3 * x + b] = value;
    }
  }
  return picture;
}

int Run(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "zoneplate" && argc == 5) {
    return WritePpm(ZonePlate(std::atoi(argv[2]), std::atoi(argv[3])), argv[4]) ? 0 : 1;
  }
  if ((command == "lanczos" || command == "smooth") && argc == 4) {
    const std::optional<TPixelBuffer> source = ReadPpm(argv[2]);
    const std::optional<TPixelBuffer> reference = ReadPpm(argv[3]);
    if (!source || !reference) {
      std::cerr << argv[source ? 3 : 2] << ": not a binary PPM of 8 or 16 bits\n";
      return 1;
    }
    TPixelBuffer destination(reference->Width, reference->Height);
    if (command == "lanczos") {
      LanczosResize(*source, destination);
    } else {
      source->SmoothResize(destination);
    }
    std::printf("%.1f\n", Psnr(destination, *reference));
    return 0;
  }
  std::cerr << "usage: framara_resample_check lanczos|smooth SOURCE.ppm REFERENCE.ppm\n"
               "       framara_resample_check zoneplate WIDTH HEIGHT OUT.ppm\n";
  return 2;
}

}  // namespace
}  // namespace framara

int main(int argc, char** argv) {
  return framara::Run(argc, argv);
}
