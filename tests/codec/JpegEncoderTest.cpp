// The encoder's settings reach the file: the colour sampling, and the Exif block and the
// profile chunks after the library's own marker. The samples it makes itself give the file the
// library makes from the pixels.
#include <gtest/gtest.h>

// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "codec/JpegCodec.h"
#include "imaging/PixelBuffer.h"
#include "support/MemoryJpeg.h"

namespace framara {
namespace {

// What a reader finds in an encoded file: its markers in file order and the first
// component's sampling factors.
struct EncodedFile {
  std::vector<std::pair<int, std::string>> Markers;
  int Horizontal = 0, Vertical = 0;
};

std::string EncodedBytes(const TPixelGrid& picture, const EncodeSettings& settings) {
  char* bytes = nullptr;
  std::size_t size = 0;
  std::FILE* stream = open_memstream(&bytes, &size);
  EncodeJpeg(picture, stream, settings);
  std::fclose(stream);
  std::string file(bytes, size);
  std::free(bytes);
  return file;
}

EncodedFile Encode(const EncodeSettings& settings) {
  const std::string file = EncodedBytes(TPixelBuffer(24, 16), settings);

  jpeg_decompress_struct info{};
  jpeg_error_mgr error{};
  info.err = jpeg_std_error(&error);
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(file.data()), file.size());
  for (int code = JPEG_APP0; code <= JPEG_APP0 + 15; ++code) jpeg_save_markers(&info, code, 0xFFFF);
  jpeg_read_header(&info, TRUE);
  EncodedFile encoded{{}, info.comp_info[0].h_samp_factor, info.comp_info[0].v_samp_factor};
  for (jpeg_saved_marker_ptr marker = info.marker_list; marker; marker = marker->next) {
    encoded.Markers.emplace_back(
        marker->marker - JPEG_APP0,
        std::string(reinterpret_cast<char*>(marker->data), marker->data_length));
  }
  jpeg_destroy_decompress(&info);
  return encoded;
}

std::vector<int> MarkerCodes(const EncodedFile& file) {
  std::vector<int> codes;
  for (const auto& [code, payload] : file.Markers) codes.push_back(code);
  return codes;
}

TEST(JpegEncoderTest, PlainSettingsWriteOnlyTheLibrarysMarkerWithHalvedColour) {
  const EncodedFile file = Encode(EncodeSettings::Plain(90));
  EXPECT_EQ(MarkerCodes(file), std::vector<int>{0});
  EXPECT_EQ(file.Horizontal, 2);
  EXPECT_EQ(file.Vertical, 2);
}

TEST(JpegEncoderTest, WritesTheSamplingTheExifBlockAndTheProfileChunksInOrder) {
  EncodeSettings settings = EncodeSettings::Plain(95);
  settings.Sampling = {1, 1};
  settings.ExifPayload = std::string("Exif\0\0MM", 8);
  settings.IccChunks = {"ICC_PROFILE one", "ICC_PROFILE two"};
  const EncodedFile file = Encode(settings);
  EXPECT_EQ(MarkerCodes(file), (std::vector<int>{0, 1, 2, 2}));
  EXPECT_EQ(file.Markers[1].second, settings.ExifPayload);
  EXPECT_EQ(file.Markers[2].second, "ICC_PROFILE one");
  EXPECT_EQ(file.Markers[3].second, "ICC_PROFILE two");
  EXPECT_EQ(file.Horizontal, 1);
  EXPECT_EQ(file.Vertical, 1);
}

// Which profile suits a gray picture is the caller's choice (a gray one): it is written too.
TEST(JpegEncoderTest, AGrayscalePictureCarriesTheProfileItIsGiven) {
  EncodeSettings settings = EncodeSettings::Plain(95, true);
  settings.ExifPayload = std::string("Exif\0\0II", 8);
  settings.IccChunks = {"ICC_PROFILE one"};
  EXPECT_EQ(MarkerCodes(Encode(settings)), (std::vector<int>{0, 1, 2}));
}

// The library's own encode of the pixels, row by row from blue-green-red, with its own colour
// conversion and padding.
std::string LibraryBytes(const TPixelGrid& picture, int quality, bool gray,
                         ChromaSampling sampling) {
  std::vector<std::uint8_t> pixels;
  for (int y = 0; y < picture.Height; ++y) {
    pixels.insert(pixels.end(), picture.Rows[y], picture.Rows[y] + 3 * picture.Width);
  }
  testing::MemoryJpegStorage storage;
  storage.Jfif = true;
  if (!gray) {
    storage.LumaH = sampling.Horizontal;
    storage.LumaV = sampling.Vertical;
  }
  return testing::EncodeMemoryJpeg(picture.Width, picture.Height, 3, JCS_EXT_BGR,
                                   gray ? JCS_GRAYSCALE : JCS_YCbCr, pixels, quality, storage);
}

// Every colour level against every other in turn, and noise, so that every weight and every
// rounding of the conversion shows in the coefficients.
void FillTestPattern(TPixelBuffer& picture) {
  std::uint32_t noise = 12345;
  for (int y = 0; y < picture.Height; ++y) {
    for (int x = 0; x < picture.Width; ++x) {
      noise = noise * 1103515245u + 12345u;
      std::uint8_t* pixel = picture.Rows[y] + 3 * x;
      pixel[0] = static_cast<std::uint8_t>(x * 7 + y);
      pixel[1] = static_cast<std::uint8_t>(y * 5 + (x >> 3));
      pixel[2] = static_cast<std::uint8_t>(noise >> 24);
    }
  }
}

TEST(JpegEncoderTest, TheEncodersOwnSamplesGiveTheLibrarysFile) {
  struct Case {
    const char* name;
    int width, height, quality;
    bool gray;
    ChromaSampling sampling;
  };
  const Case cases[] = {
      {"4:4:4, whole blocks", 64, 48, 95, false, {1, 1}},
      {"4:4:4, a block cut on both sides", 37, 29, 95, false, {1, 1}},
      {"4:4:4, one pixel", 1, 1, 90, false, {1, 1}},
      {"4:4:4, one row of many blocks", 257, 1, 100, false, {1, 1}},
      {"4:4:4, a tall column", 3, 70, 50, false, {1, 1}},
      {"4:4:4, every level", 256, 256, 100, false, {1, 1}},
      {"gray, a block cut on both sides", 37, 29, 95, true, {1, 1}},
      {"gray from a subsampled setting", 45, 19, 80, true, {2, 2}},
      {"4:2:0 goes through the library", 37, 29, 85, false, {2, 2}},
      {"4:2:2 goes through the library", 30, 17, 92, false, {2, 1}},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    TPixelBuffer picture(row.width, row.height);
    FillTestPattern(picture);
    EncodeSettings settings = EncodeSettings::Plain(row.quality, row.gray);
    settings.Sampling = row.sampling;
    EXPECT_EQ(EncodedBytes(picture, settings),
              LibraryBytes(picture, row.quality, row.gray, row.sampling));
  }
}

// The pixels of an encoded file as the library decodes them, and whether it is progressive.
struct DecodedFile {
  std::vector<std::uint8_t> Pixels;
  bool Progressive = false;
};

DecodedFile DecodeBytes(const std::string& file) {
  jpeg_decompress_struct info{};
  jpeg_error_mgr error{};
  info.err = jpeg_std_error(&error);
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(file.data()), file.size());
  jpeg_read_header(&info, TRUE);
  jpeg_start_decompress(&info);
  DecodedFile decoded{{}, info.progressive_mode != 0};
  const std::size_t rowBytes = std::size_t{info.output_width} * info.output_components;
  decoded.Pixels.resize(rowBytes * info.output_height);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = decoded.Pixels.data() + info.output_scanline * rowBytes;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return decoded;
}

// Optimised tables and progressive scans change only how the coefficients are coded: the file
// decodes to the same pixels, and optimised tables make it smaller. A small picture gets them
// by size.
TEST(JpegEncoderTest, OptimisedTablesAndProgressiveScansKeepThePixels) {
  const struct {
    const char* name;
    bool gray;
    ChromaSampling sampling;
  } cases[] = {
      {"4:4:4, the encoder's own samples", false, {1, 1}},
      {"4:2:0, the library's samples", false, {2, 2}},
      {"gray", true, {1, 1}},
  };
  TPixelBuffer picture(61, 43);
  FillTestPattern(picture);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EncodeSettings settings = EncodeSettings::Plain(90, c.gray);
    settings.Sampling = c.sampling;
    const std::string standard = EncodedBytes(picture, settings);
    settings.Tables = HuffmanTables::Optimised;
    const std::string optimised = EncodedBytes(picture, settings);
    settings.Tables = HuffmanTables::BySize;
    EXPECT_EQ(EncodedBytes(picture, settings), optimised);
    settings.Tables = HuffmanTables::Standard;
    settings.Progressive = true;
    const std::string progressive = EncodedBytes(picture, settings);

    const DecodedFile reference = DecodeBytes(standard);
    EXPECT_FALSE(reference.Progressive);
    EXPECT_LT(optimised.size(), standard.size());
    EXPECT_TRUE(DecodeBytes(optimised).Pixels == reference.Pixels);
    const DecodedFile scans = DecodeBytes(progressive);
    EXPECT_TRUE(scans.Progressive);
    EXPECT_TRUE(scans.Pixels == reference.Pixels);
  }
}

// Under BySize the tables are optimised while the whole picture's coefficients take at most
// 24 MiB: 2048 x 2048 at full colour resolution, twice that at 4:2:0.
TEST(JpegEncoderTest, TablesAreOptimisedBySizeWithinTheCoefficientBudget) {
  const struct {
    const char* name;
    int width, height;
    bool gray;
    ChromaSampling sampling;
    HuffmanTables tables;
    bool optimised;
  } cases[] = {
      {"4:4:4 at the budget", 2048, 2048, false, {1, 1}, HuffmanTables::BySize, true},
      {"4:4:4, one block row more", 2048, 2056, false, {1, 1}, HuffmanTables::BySize, false},
      {"4:2:0 at the budget", 4096, 2048, false, {2, 2}, HuffmanTables::BySize, true},
      {"4:2:0, one block row more", 4096, 2064, false, {2, 2}, HuffmanTables::BySize, false},
      {"gray at the budget", 4096, 3072, true, {2, 2}, HuffmanTables::BySize, true},
      {"a 24 MP camera picture", 6000, 4000, false, {1, 1}, HuffmanTables::BySize, false},
      {"asked for", 6000, 4000, false, {1, 1}, HuffmanTables::Optimised, true},
      {"refused", 64, 64, false, {1, 1}, HuffmanTables::Standard, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EncodeSettings settings = EncodeSettings::Plain(95, c.gray);
    settings.Sampling = c.sampling;
    settings.Tables = c.tables;
    EXPECT_EQ(UsesOptimisedTables(settings, c.width, c.height), c.optimised);
  }
}

}  // namespace
}  // namespace framara
