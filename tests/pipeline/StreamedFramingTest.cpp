// A picture framed and encoded row by row, with its decoding on one thread and its encoding on
// another, gives the file that framing the whole canvas and then encoding it gives.
// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "FakeRunHost.h"
#include "FramedOptions.h"
#include "codec/JpegCodec.h"
#include "common/UserError.h"
#include "pipeline/AdjustPicture.h"
#include "pipeline/FrameSource.h"
#include "pipeline/OutputFiles.h"
#include "support/MemoryJpeg.h"
#include "support/Pictures.h"
#include "support/TempDir.h"
#include "support/TestJpeg.h"
#include "text/CaptionFont.h"

namespace framara {
namespace {

using testing::FramedOptions;
using testing::ReadFileBytes;

// A source picture as a camera or an editor may store it.
struct Source {
  int Width = 0, Height = 0;
  int LumaH = 2, LumaV = 2;  // 4:2:0; 2 x 1 is 4:2:2 and 1 x 1 is 4:4:4
  bool Gray = false;
  bool Progressive = false;
  std::string Segments;  // written right after the start of image
};

// Detail in every pixel, so that any row or column out of place shows in the file.
std::uint8_t Sample(int x, int y, int channel) {
  return static_cast<std::uint8_t>((x * 37 + y * 91 + channel * 53 + (x * y) % 29 * 7) & 0xFF);
}

std::string EncodeSource(const Source& source) {
  const int components = source.Gray ? 1 : 3;
  std::vector<std::uint8_t> pixels;
  for (int y = 0; y < source.Height; ++y) {
    for (int x = 0; x < source.Width; ++x) {
      for (int channel = 0; channel < components; ++channel)
        pixels.push_back(Sample(x, y, channel));
    }
  }
  testing::MemoryJpegStorage storage;
  if (!source.Gray) {
    storage.LumaH = source.LumaH;
    storage.LumaV = source.LumaV;
  }
  storage.Progressive = source.Progressive;
  storage.Jfif = true;
  const std::string bytes = testing::EncodeMemoryJpeg(
      source.Width, source.Height, components, source.Gray ? JCS_GRAYSCALE : JCS_RGB,
      source.Gray ? JCS_GRAYSCALE : JCS_YCbCr, pixels, 90, storage);
  return bytes.substr(0, 2) + source.Segments + bytes.substr(2);
}

// An Exif block with only the Orientation: the caption's record is valid with it, so the
// caption is drawn.
std::string ExifWithOrientation(int orientation) {
  return testing::Segment(0xE1, testing::OrientationExif(orientation));
}

std::string IccSegment() {
  return testing::Segment(0xE2, std::string("ICC_PROFILE\0\x01\x01", 14) + std::string(40, 'p'));
}

struct Case {
  const char* name;
  Source source;
  std::function<void(ConversionOptions&)> change;
  bool signature = true;
};

class StreamedFramingTest : public ::testing::Test {
 protected:
  // The file written through the whole canvas and the one written row by row.
  std::pair<std::string, std::string> WriteBothWays(const Case& row) {
    const std::string path = dir_.Path(std::string(row.name) + ".jpg");
    testing::WriteFileBytes(path, EncodeSource(row.source));
    ConversionOptions options = FramedOptions();
    if (row.change) row.change(options);
    const TPixelBuffer* signature = row.signature ? &signature_ : nullptr;
    const RunDate date{2024, 3, 7};

    options.OutputDirectory = dir_.Path("whole");
    std::filesystem::create_directories(options.OutputDirectory);
    const FramedPicture framed = FrameSource(path, options, signature, font_, host_);
    const std::string whole = OutputPlaceOf(path, 1, options, date).Path;
    EncodeFile(framed.Canvas, framed.Source, whole, options).Commit();

    options.OutputDirectory = dir_.Path("rows");
    std::filesystem::create_directories(options.OutputDirectory);
    const std::string rows = OutputPlaceOf(path, 1, options, date).Path;
    FrameIntoFile(path, rows, options, signature, font_, host_).File->Commit();
    return {ReadFileBytes(whole), ReadFileBytes(rows)};
  }

  testing::TempDir dir_;
  testing::FakeRunHost host_;
  CaptionFont font_;
  // Taller than the margin, so that it reaches over the bands below it.
  TPixelBuffer signature_ = testing::MakePicture(23, 31, [](int x, int y) {
    return testing::Rgb{255, static_cast<std::uint8_t>(8 * x), static_cast<std::uint8_t>(8 * y)};
  });
};

TEST_F(StreamedFramingTest, RowByRowGivesTheFileOfTheWholeCanvas) {
  const std::string exif = ExifWithOrientation(1);
  const Case cases[] = {
      {"4:2:0 with caption and right signature", {97, 83, 2, 2, false, false, exif}, {}},
      {"4:2:2", {64, 50, 2, 1, false, false, exif}, {}},
      {"4:4:4", {40, 70, 1, 1, false, false, exif}, {}},
      {"gray source", {45, 67, 1, 1, true, false, exif}, {}},
      {"progressive source", {90, 75, 2, 2, false, true, exif}, {}},
      {"progressive 4:4:4", {33, 41, 1, 1, false, true, exif}, {}},
      {"tall and narrow, many windows", {9, 301, 2, 2, false, false, exif}, {}},
      {"one pixel", {1, 1, 2, 2, false, false, exif}, {}},
      {"grayscale output",
       {97, 83, 2, 2, false, false, exif},
       [](ConversionOptions& o) { o.Grayscale = true; }},
      {"grayscale output of a progressive source",
       {64, 48, 2, 2, false, true, exif},
       [](ConversionOptions& o) { o.Grayscale = true; }},
      {"left signature, caption on the right",
       {97, 83, 2, 2, false, false, exif},
       [](ConversionOptions& o) { o.LeftAlign = true; }},
      {"margin off",
       {97, 83, 2, 2, false, false, exif},
       [](ConversionOptions& o) { o.UseBottomSpace = false; }},
      {"margin of height 0: the caption over the bands",
       {97, 83, 2, 2, false, false, exif},
       [](ConversionOptions& o) { o.BottomSpace = 0; }},
      {"no bands",
       {50, 40, 2, 2, false, false, exif},
       [](ConversionOptions& o) {
         o.UseInnerBorder = o.UseMidBorder = o.UseOuterBorder = o.UseBottomSpace = false;
       },
       false},
      {"negative inner band cuts the picture",
       {97, 83, 2, 2, false, false, exif},
       [](ConversionOptions& o) { o.InnerBorder = -12; }},
      {"negative margin cuts the picture's bottom",
       {97, 83, 2, 2, false, false, exif},
       [](ConversionOptions& o) { o.BottomSpace = -40; }},
      {"wide bands and a tall margin",
       {30, 20, 2, 2, false, false, exif},
       [](ConversionOptions& o) {
         o.MidBorder = 37;
         o.BottomSpace = 61;
       }},
      {"no caption record", {97, 83, 2, 2, false, false, ""}, {}},
      {"turned a quarter",
       {97, 83, 2, 2, false, false, ExifWithOrientation(6)},
       [](ConversionOptions& o) { o.AutoRotate = true; }},
      {"mirrored and turned half",
       {97, 83, 1, 1, false, false, ExifWithOrientation(4)},
       [](ConversionOptions& o) {
         o.AutoRotate = true;
         o.Grayscale = true;
       }},
      {"auto resize",
       {200, 150, 2, 2, false, false, exif},
       [](ConversionOptions& o) {
         o.UseAutoResize = true;
         o.FixedWidth = 64;
       }},
      {"auto resize with the sharpen and the filters",
       {200, 150, 2, 1, false, false, exif},
       [](ConversionOptions& o) {
         o.UseAutoResize = o.SharpenBeforeResize = o.GaussianBlurAfterResize = true;
         o.InvertAfterResize = o.EmbossAfterResize = true;
         o.SharpLevel = 3;
         o.BlurLevel = 2;
         o.FixedWidth = 64;
       }},
      {"auto resize in gray",
       {150, 200, 2, 2, false, true, exif},
       [](ConversionOptions& o) {
         o.UseAutoResize = o.PortraitByHeight = o.Grayscale = true;
         o.FixedWidth = 64;
       }},
      {"CHROMA 420 at quality 95",
       {97, 83, 1, 1, false, false, exif},
       [](ConversionOptions& o) {
         o.Chroma = "420";
         o.Quality = 95;
       }},
      {"CHROMA 444 at quality 50",
       {97, 83, 2, 2, false, false, exif},
       [](ConversionOptions& o) {
         o.Chroma = "444";
         o.Quality = 50;
       }},
      {"KEEP_ICC and KEEP_EXIF",
       {97, 83, 2, 2, false, false, exif + IccSegment()},
       [](ConversionOptions& o) { o.KeepIcc = o.KeepExif = true; }},
  };
  ASSERT_TRUE(font_.Found()) << "the caption cases need a font";
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    const auto [whole, rows] = WriteBothWays(row);
    ASSERT_FALSE(whole.empty());
    EXPECT_TRUE(whole == rows) << whole.size() << " vs " << rows.size() << " bytes";
  }
}

// With auto resize, under either filter, both ways of framing give the file of a picture
// decoded whole, every row (at the reduced scale the Lanczos filter takes for a large
// reduction), then resized and framed: reduced a little and a lot, enlarged, by the portrait
// rule, and kept by the no-upscale rule or an equal width. The bilinear decode skips the rows
// its resize never uses. The caption is left out, the oracle having no camera data.
TEST_F(StreamedFramingTest, AutoResizeGivesTheFileOfADecodeOfEveryRow) {
  for (const ResizeFilter filter : {ResizeFilter::Bilinear, ResizeFilter::Lanczos}) {
    SCOPED_TRACE(filter == ResizeFilter::Bilinear ? "bilinear" : "lanczos");
    const auto resize = [=](int fixedWidth, bool noUpscale = false, bool portrait = false) {
      return [=](ConversionOptions& o) {
        o.UseAutoResize = true;
        o.WriteExif = false;
        o.FixedWidth = fixedWidth;
        o.NoUpscale = noUpscale;
        o.PortraitByHeight = portrait;
        o.Filter = filter;
      };
    };
    const Case cases[] = {
        {"4:2:0 to a tenth", {401, 307, 2, 2, false, false, ""}, resize(40)},
        {"4:4:4 to a tenth", {401, 307, 1, 1, false, false, ""}, resize(40)},
        {"4:2:2 reduced a little", {203, 157, 2, 1, false, false, ""}, resize(150)},
        {"4:4:0 to a third", {203, 157, 1, 2, false, false, ""}, resize(67)},
        {"progressive 4:2:0 to a quarter", {203, 157, 2, 2, false, true, ""}, resize(50)},
        {"gray source to a fifth", {203, 157, 1, 1, true, false, ""}, resize(40)},
        {"enlarged", {61, 45, 2, 2, false, false, ""}, resize(150)},
        {"portrait rule", {157, 203, 2, 2, false, false, ""}, resize(40, false, true)},
        {"no upscale keeps it", {61, 45, 2, 2, false, false, ""}, resize(150, true)},
        {"equal width", {203, 157, 2, 2, false, false, ""}, resize(203)},
    };
    for (const Case& row : cases) {
      SCOPED_TRACE(row.name);
      const auto [whole, rows] = WriteBothWays(row);
      ConversionOptions options = FramedOptions();
      row.change(options);
      JpegDecoder decoder(dir_.Path(std::string(row.name) + ".jpg"));
      const PictureSize full{decoder.Width(), decoder.Height()};
      const std::optional<PictureSize> target = AdjustTarget(full, options);
      if (target) ScaleForTarget(decoder, full, *target, options);
      TPixelBuffer picture(decoder.Width(), decoder.Height());
      decoder.DecodeInto(picture, 0, 0, false);
      if (target) picture = *AdjustPicture(picture, *target, {.Filter = filter}, row.name, host_);
      const std::string expected = dir_.Path("every row.jpg");
      EncodeFile(FramePicture(picture, options, &signature_, Caption{}), SourceMetadata{}, expected,
                 options)
          .Commit();
      EXPECT_TRUE(whole == ReadFileBytes(expected));
      EXPECT_TRUE(rows == ReadFileBytes(expected));
    }
  }
}

// A source cut short: the same gray-filled file, and the row path says so as the whole does.
TEST_F(StreamedFramingTest, ACutSourceGivesTheSameFileAndSaysSo) {
  Source source{120, 90, 2, 2, false, false, ExifWithOrientation(1)};
  const std::string bytes = EncodeSource(source);
  const std::string path = dir_.Path("cut.jpg");
  testing::WriteFileBytes(path, bytes.substr(0, bytes.size() / 2));
  const ConversionOptions options = FramedOptions();
  const FramedPicture framed = FrameSource(path, options, nullptr, font_, host_);
  const std::string warning = path + ": the picture data ends early; the missing part is gray";
  EXPECT_EQ(framed.DecodeWarning, warning);
  EncodeFile(framed.Canvas, framed.Source, dir_.Path("whole.jpg"), options).Commit();

  StreamedPicture streamed =
      FrameIntoFile(path, dir_.Path("rows.jpg"), options, nullptr, font_, host_);
  EXPECT_EQ(streamed.DecodeWarning, warning);
  streamed.File->Commit();
  EXPECT_TRUE(ReadFileBytes(dir_.Path("whole.jpg")) == ReadFileBytes(dir_.Path("rows.jpg")));
}

// A broken source is raised; a file that cannot be written is given back once the source is
// read. Neither leaves anything in the output folder.
TEST_F(StreamedFramingTest, ABrokenSourceIsRaisedAndAnUnwritableFileGivenBack) {
  const std::string good = dir_.Path("good.jpg");
  testing::WriteFileBytes(good, EncodeSource({40, 30, 2, 2, false, false, ""}));
  const std::string broken = dir_.Path("broken.jpg");
  testing::WriteFileBytes(broken, ReadFileBytes(good).substr(0, 200) + std::string(300, '\x55'));
  const ConversionOptions options = FramedOptions();
  const std::string out = dir_.Path("out");
  std::filesystem::create_directories(out);

  EXPECT_THROW(FrameIntoFile(broken, out + "/broken.jpg", options, nullptr, font_, host_),
               UserError);
  std::filesystem::create_directories(out + "/good.jpg/inside");  // a folder in the file's place
  const StreamedPicture blocked =
      FrameIntoFile(good, out + "/good.jpg", options, nullptr, font_, host_);
  ASSERT_TRUE(blocked.WriteFailure);
  EXPECT_FALSE(blocked.File);
  try {
    std::rethrow_exception(blocked.WriteFailure);
  } catch (const UserError& error) {
    EXPECT_EQ(error.Kind(), Message::CannotCreateFile);
    EXPECT_EQ(error.Arguments(), std::vector<std::string>{out + "/good.jpg"});
    EXPECT_EQ(error.Reason(), std::make_error_code(std::errc::is_a_directory));
  }
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(out)) ++entries;
  EXPECT_EQ(entries, 1);  // the folder in the way only
}

}  // namespace
}  // namespace framara
