// The encoder's settings reach the file: the colour sampling, and the Exif block and the
// profile chunks after the library's own marker, with no profile in a grayscale picture.
#include <gtest/gtest.h>

// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include <string>
#include <utility>
#include <vector>

#include "codec/JpegCodec.h"
#include "imaging/PixelBuffer.h"

namespace framara {
namespace {

// What a reader finds in an encoded file: its markers in file order and the first
// component's sampling factors.
struct EncodedFile {
  std::vector<std::pair<int, std::string>> Markers;
  int Horizontal = 0, Vertical = 0;
};

EncodedFile Encode(const EncodeSettings& settings) {
  TPixelBuffer picture(24, 16);
  char* bytes = nullptr;
  std::size_t size = 0;
  std::FILE* stream = open_memstream(&bytes, &size);
  EncodeJpeg(picture, stream, settings);
  std::fclose(stream);
  const std::string file(bytes, size);
  std::free(bytes);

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

TEST(JpegEncoderTest, AGrayscalePictureGetsNoColourProfile) {
  EncodeSettings settings = EncodeSettings::Plain(95, true);
  settings.ExifPayload = std::string("Exif\0\0II", 8);
  settings.IccChunks = {"ICC_PROFILE one"};
  EXPECT_EQ(MarkerCodes(Encode(settings)), (std::vector<int>{0, 1}));
}

}  // namespace
}  // namespace framara
