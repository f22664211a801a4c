/*
 * Writes and reads JPEG files for tests through libjpeg, and builds or damages JPEG bytes in
 * memory. Both WriteTestJpeg overloads lead to WriteJpeg, which asks the pixel function for each
 * position; ReadTestJpeg returns the size, the markers and the decoded RGB pixels. The library
 * calls depend on their order: parameters are set between creating the object and starting it, and
 * all lines are passed before finishing.
 */
#include "support/TestJpeg.h"

// jpeglib.h takes size_t and FILE from the two headers before it.
// clang-format off
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include <cstdint>
#include <stdexcept>

namespace framara::testing {

namespace {

// The script in the library's form; it lives as long as the scans given.
std::vector<jpeg_scan_info> LibraryScript(const std::vector<TestScan>& scans) {
  std::vector<jpeg_scan_info> script;
  for (const TestScan& scan : scans) {
    jpeg_scan_info info{};
    // The count serves as the next free index. The library's array has four places, so a scan may
    // name at most four components.
    for (const int component : scan.Components)
      info.component_index[info.comps_in_scan++] = component;
    info.Ss = scan.Ss;
    info.Se = scan.Se;
    info.Ah = scan.Ah;
    info.Al = scan.Al;
    script.push_back(info);
  }
  return script;
}

// Baseline, progressive in the library's sequence, or (with scans) in the given scans.
void WriteJpeg(const std::string& path, int width, int height, const PixelFunction& pixel,
               int quality, bool grayscale, bool progressive, const std::vector<TestScan>& scans) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) throw std::runtime_error("cannot write fixture " + path);
  jpeg_compress_struct info{};
  jpeg_error_mgr error{};
  // On a fatal error the library's standard handler prints a message and exits the process; it
  // does not throw.
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, file);
  info.image_width = width;
  info.image_height = height;
  info.input_components = grayscale ? 1 : 3;
  info.in_color_space = grayscale ? JCS_GRAYSCALE : JCS_RGB;
  // Needs the input colour space set above, and resets the other parameters, so quality and scans
  // must follow it.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  if (progressive) jpeg_simple_progression(&info);
  const std::vector<jpeg_scan_info> script = LibraryScript(scans);
  if (!script.empty()) {
    // Replaces the sequence chosen above. The library keeps only the pointer, so script must live
    // until compression has finished.
    info.scan_info = script.data();
    info.num_scans = static_cast<int>(script.size());
  }
  std::vector<JSAMPLE> row(static_cast<std::size_t>(width) * info.input_components);
  jpeg_start_compress(&info, TRUE);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      Rgb value = pixel(x, y);
      if (grayscale) {
        // A gray file takes its samples from Green alone.
        row[x] = value.Green;
      } else {
        row[3 * x] = value.Red;
        row[3 * x + 1] = value.Green;
        row[3 * x + 2] = value.Blue;
      }
    }
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::fclose(file);
}

}  // namespace

void WriteTestJpeg(const std::string& path, int width, int height, const PixelFunction& pixel,
                   int quality, bool grayscale, bool progressive) {
  WriteJpeg(path, width, height, pixel, quality, grayscale, progressive, {});
}

void WriteTestJpeg(const std::string& path, int width, int height, const PixelFunction& pixel,
                   int quality, bool grayscale, const std::vector<TestScan>& scans) {
  // With an empty list this gives the library's usual progressive sequence.
  WriteJpeg(path, width, height, pixel, quality, grayscale, true, scans);
}

ReadBack ReadTestJpeg(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) throw std::runtime_error("cannot read " + path);
  jpeg_decompress_struct info{};
  jpeg_error_mgr error{};
  info.err = jpeg_std_error(&error);
  jpeg_create_decompress(&info);
  jpeg_stdio_src(&info, file);
  // Markers are kept only if asked for before the header is read; 0xFFFF keeps them at full
  // length.
  for (int marker = JPEG_APP0; marker <= JPEG_APP0 + 15; ++marker) {
    jpeg_save_markers(&info, marker, 0xFFFF);
  }
  jpeg_save_markers(&info, JPEG_COM, 0xFFFF);
  jpeg_read_header(&info, TRUE);
  ReadBack result;
  result.Width = info.image_width;
  result.Height = info.image_height;
  result.Components = info.num_components;
  result.Progressive = info.progressive_mode;
  for (auto* marker = info.marker_list; marker; marker = marker->next) {
    // The JFIF marker is the library's own and not counted as extra. The explicit 5 includes the
    // zero byte in the comparison.
    bool jfif = marker->marker == JPEG_APP0 && marker->data_length >= 5 &&
                std::string(reinterpret_cast<char*>(marker->data), 5) == std::string("JFIF\0", 5);
    if (!jfif) result.ExtraMarkers.push_back(marker->marker);
  }
  // Reading the header sets a default output space, so this must come after it. Gray files thus
  // also give three samples per pixel.
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  std::vector<JSAMPLE> row(static_cast<std::size_t>(info.output_width) * 3);
  while (info.output_scanline < info.output_height) {
    JSAMPROW rows[] = {row.data()};
    jpeg_read_scanlines(&info, rows, 1);
    for (int x = 0; x < result.Width; ++x) {
      result.Pixels.push_back({row[3 * x], row[3 * x + 1], row[3 * x + 2]});
    }
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  std::fclose(file);
  return result;
}

std::string GarbleScanData(std::string jpeg, int count, unsigned seed) {
  const std::size_t scan = jpeg.find("\xFF\xDA", 0, 2);
  if (scan == std::string::npos) throw std::runtime_error("no scan to garble");
  const std::size_t start =
      scan + 2 +
      (static_cast<std::uint8_t>(jpeg[scan + 2]) << 8 | static_cast<std::uint8_t>(jpeg[scan + 3]));
  std::size_t end = start;  // the first marker after the data: a 0xFF not followed by 0
  while ((end = jpeg.find('\xFF', end)) != std::string::npos && end + 1 < jpeg.size() &&
         jpeg[end + 1] == '\0') {
    end += 2;
  }
  if (end == std::string::npos) end = jpeg.size();
  // Changes fall in the middle half of the data: with 400 bytes span is 200, and positions run
  // from start + 100 to start + 299.
  const std::size_t span = (end - start) / 2;
  if (span < 2 * static_cast<std::size_t>(count)) throw std::runtime_error("scan too short");
  std::uint32_t state = seed;
  // The same seed gives the same damage. The lowest bits of such a generator repeat quickly, so
  // eight are dropped.
  const auto next = [&state] { return (state = state * 1664525u + 1013904223u) >> 8; };
  for (int changed = 0; changed < count;) {
    const std::size_t at = start + span / 2 + next() % span;
    const char value = static_cast<char>(next() % 0xFF);  // never 0xFF
    // Bytes that are 0xFF or follow one are left alone, so no marker appears and no stuffed zero
    // is lost. An equal value is drawn again, since it would change nothing.
    if (jpeg[at] == '\xFF' || jpeg[at - 1] == '\xFF' || jpeg[at] == value) continue;
    jpeg[at] = value;
    ++changed;
  }
  return jpeg;
}

std::string Segment(std::uint8_t marker, const std::string& payload) {
  // The length counts its own two bytes, so a payload may hold at most 65533.
  const std::size_t length = payload.size() + 2;
  return std::string{'\xFF', static_cast<char>(marker), static_cast<char>(length >> 8),
                     static_cast<char>(length & 0xFF)} +
         payload;
}

std::string OrientationExif(int orientation) {
  // This is the payload for Segment, without marker and length. The 25 bytes end with the high
  // byte of the value; the orientation is its low byte, and the six zeros are two of padding and
  // four for no further directory.
  return std::string("Exif\0\0MM\0\x2A\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01\0", 25) +
         static_cast<char>(orientation) + std::string(6, '\0');
}

}  // namespace framara::testing
