// A preview framed again and again from its one decode shows, after every option change, the
// canvas the run frames from the file for the same options.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "FakeRunHost.h"
#include "FramedOptions.h"
#include "common/UserError.h"
#include "pipeline/FrameSource.h"
#include "pipeline/GrayConversion.h"
#include "pipeline/PreviewSource.h"
#include "support/ColourFixtures.h"
#include "support/Pictures.h"
#include "support/TempDir.h"
#include "support/TestJpeg.h"
#include "text/CaptionFont.h"

namespace framara {
namespace {

using testing::Rgb;

// Detail in every pixel, so that a pixel out of place or filtered otherwise shows.
Rgb Detailed(int x, int y) {
  return {static_cast<std::uint8_t>(x * 37 + y * 91), static_cast<std::uint8_t>(x * y % 29 * 7),
          static_cast<std::uint8_t>(x * 5 + y * 3)};
}

// The framing most runs draw, with a resize width ready for the rows that switch it on.
ConversionOptions PreviewedOptions() {
  ConversionOptions options = testing::FramedOptions();
  options.FixedWidth = 64;
  options.NoUpscale = true;
  return options;
}

struct Change {
  const char* name;
  std::function<void(ConversionOptions&)> change;
};

class PreviewSourceTest : public ::testing::Test {
 protected:
  // A 97 x 83 source stored turned a quarter, with its camera record.
  std::string TurnedSource() {
    const std::string plain = dir_.Path("plain.jpg");
    testing::WriteTestJpeg(plain, 97, 83, Detailed, 90);
    const std::string bytes = testing::ReadFileBytes(plain);
    const std::string path = dir_.Path("turned.jpg");
    testing::WriteFileBytes(
        path,
        bytes.substr(0, 2) + testing::Segment(0xE1, testing::OrientationExif(6)) + bytes.substr(2));
    return path;
  }

  // The source of TurnedSource whose camera model is four radical bottoms, a glyph that rises
  // far above the font's ascent: drawn in the margin, it reaches up over the picture.
  std::string TallCaptionSource() {
    const std::string model = "\u23B7\u23B7\u23B7\u23B7";
    std::string exif("Exif\0\0MM\0\x2A\0\0\0\x08\0\x02", 16);
    exif += std::string("\x01\x10\0\x02\0\0\0", 7) + static_cast<char>(model.size() + 1);
    exif += std::string("\0\0\0\x26", 4);  // the model follows the directory, at offset 38
    exif += std::string("\x01\x12\0\x03\0\0\0\x01\0\x06\0\0", 12) + std::string(4, '\0');
    exif += model + '\0';
    const std::string plain = dir_.Path("plain.jpg");
    testing::WriteTestJpeg(plain, 97, 83, Detailed, 90);
    const std::string bytes = testing::ReadFileBytes(plain);
    const std::string path = dir_.Path("tall.jpg");
    testing::WriteFileBytes(path,
                            bytes.substr(0, 2) + testing::Segment(0xE1, exif) + bytes.substr(2));
    return path;
  }

  // The canvas the run frames from the file, gray bands included.
  TPixelBuffer RunCanvas(const std::string& path, const ConversionOptions& options) {
    FramedPicture framed = FrameSource(path, options, &signature_, font_, host_);
    if (options.Grayscale) ConvertToGray(framed.Canvas);
    return std::move(framed.Canvas);
  }

  testing::TempDir dir_;
  testing::FakeRunHost host_;
  CaptionFont font_;
  TPixelBuffer signature_ = testing::MakePicture(23, 31, [](int x, int y) {
    return Rgb{255, static_cast<std::uint8_t>(8 * x), static_cast<std::uint8_t>(8 * y)};
  });
};

// The changes follow one another on the same preview, so that each one frames from what the
// ones before it kept.
TEST_F(PreviewSourceTest, EveryChangeGivesTheCanvasOfTheRun) {
  const Change changes[] = {
      {"as stored", nullptr},
      {"a band colour", [](ConversionOptions& o) { o.MidColor = 0x804020; }},
      {"a band off", [](ConversionOptions& o) { o.UseOuterBorder = false; }},
      {"a taller margin", [](ConversionOptions& o) { o.BottomSpace = 41; }},
      {"the signature on the left", [](ConversionOptions& o) { o.LeftAlign = true; }},
      {"gray, as decoded", [](ConversionOptions& o) { o.Grayscale = true; }},
      {"resized", [](ConversionOptions& o) { o.UseAutoResize = true; }},
      {"resized to another width",
       [](ConversionOptions& o) {
         o.UseAutoResize = true;
         o.FixedWidth = 50;
       }},
      {"resized in gray", [](ConversionOptions& o) { o.UseAutoResize = o.Grayscale = true; }},
      {"sharpened and filtered",
       [](ConversionOptions& o) {
         o.UseAutoResize = o.SharpenBeforeResize = o.GaussianBlurAfterResize = true;
         o.InvertAfterResize = o.EmbossAfterResize = true;
         o.SharpLevel = 3;
         o.BlurLevel = 2;
       }},
      {"resized again after the sharpen", [](ConversionOptions& o) { o.UseAutoResize = true; }},
      {"turned upright", [](ConversionOptions& o) { o.AutoRotate = true; }},
      {"turned upright in gray", [](ConversionOptions& o) { o.AutoRotate = o.Grayscale = true; }},
      {"turned upright, by height",
       [](ConversionOptions& o) { o.AutoRotate = o.UseAutoResize = o.PortraitByHeight = true; }},
      {"reduced to a third, from a reduced decode",
       [](ConversionOptions& o) {
         o.UseAutoResize = true;
         o.FixedWidth = 30;
       }},
      {"the same, sharpened after the resize",
       [](ConversionOptions& o) {
         o.UseAutoResize = true;
         o.FixedWidth = 30;
         o.SharpenAfterResize = 50;
       }},
      {"the same, bilinear from the full decode",
       [](ConversionOptions& o) {
         o.UseAutoResize = true;
         o.FixedWidth = 30;
         o.Filter = ResizeFilter::Bilinear;
       }},
      {"turned upright, by height, from a reduced decode",
       [](ConversionOptions& o) {
         o.AutoRotate = o.UseAutoResize = o.PortraitByHeight = true;
         o.FixedWidth = 30;
       }},
      {"as stored again", nullptr},
  };
  ASSERT_TRUE(font_.Found()) << "the caption needs a font";
  const std::string path = TurnedSource();
  PreviewSource preview(path);
  for (const Change& row : changes) {
    SCOPED_TRACE(row.name);
    ConversionOptions options = PreviewedOptions();
    if (row.change) row.change(options);
    const TPixelBuffer expected = RunCanvas(path, options);
    const TPixelBuffer shown = preview.Frame(options, &signature_, font_, host_);
    ASSERT_EQ(shown.Width, expected.Width);
    ASSERT_EQ(shown.Height, expected.Height);
    EXPECT_TRUE(testing::Memory(shown) == testing::Memory(expected));
  }
}

// The caption is blended over the picture's gray, as the run blends it: a glyph that reaches
// up over the picture darkens the gray pixels, not the coloured ones turned gray afterwards.
TEST_F(PreviewSourceTest, ACaptionOverTheGrayPictureGivesTheCanvasOfTheRun) {
  ASSERT_TRUE(font_.Found()) << "the caption needs a font";
  TPixelBuffer probe = testing::MakePicture(20, 40, [](int, int) { return Rgb{255, 255, 255}; });
  font_.DrawText(probe, 2, 30, "\u23B7");
  const int reach = 30 - font_.Ascent() - 3 - 1;  // the picture's last row above the margin
  if (probe.Rows[reach][3 * 5 + 1] == 255) {
    GTEST_SKIP() << "no font here draws the glyph far enough above its baseline";
  }
  const Change changes[] = {
      {"turned upright in gray", [](ConversionOptions& o) { o.AutoRotate = o.Grayscale = true; }},
      {"resized in gray", [](ConversionOptions& o) { o.UseAutoResize = o.Grayscale = true; }},
  };
  const std::string path = TallCaptionSource();
  PreviewSource preview(path);
  for (const Change& row : changes) {
    SCOPED_TRACE(row.name);
    ConversionOptions options = PreviewedOptions();
    row.change(options);
    const TPixelBuffer expected = RunCanvas(path, options);
    const TPixelBuffer shown = preview.Frame(options, &signature_, font_, host_);
    ASSERT_EQ(shown.Width, expected.Width);
    EXPECT_TRUE(testing::Memory(shown) == testing::Memory(expected));
  }
}

// A file that a profile describes shows the colours the run gives it for the output's colours:
// the gray source's own levels in gray, converted to sRGB in colour or when asked.
TEST_F(PreviewSourceTest, AProfiledPictureFollowsTheOutputsColours) {
  const Change changes[] = {
      {"kept", nullptr},
      {"sRGB", [](ConversionOptions& o) { o.OutputColours = OutputColour::Srgb; }},
      {"gray, kept", [](ConversionOptions& o) { o.Grayscale = true; }},
      {"gray, sRGB",
       [](ConversionOptions& o) { o.Grayscale = true, o.OutputColours = OutputColour::Srgb; }},
      {"resized, sRGB",
       [](ConversionOptions& o) { o.UseAutoResize = true, o.OutputColours = OutputColour::Srgb; }},
      {"gray, kept again", [](ConversionOptions& o) { o.Grayscale = true; }},
  };
  std::vector<std::uint8_t> levels;
  const std::string bytes = testing::FlatJpeg(
      testing::FileColours::Gray, {40}, testing::ProfileSegment(testing::LinearGrayProfile()));
  const std::string path = dir_.Path("gray.jpg");
  testing::WriteFileBytes(path, bytes);
  PreviewSource preview(path);
  for (const Change& row : changes) {
    SCOPED_TRACE(row.name);
    ConversionOptions options = PreviewedOptions();
    options.FixedWidth = 4;
    if (row.change) row.change(options);
    const TPixelBuffer expected = RunCanvas(path, options);
    const TPixelBuffer shown = preview.Frame(options, &signature_, font_, host_);
    ASSERT_EQ(shown.Width, expected.Width);
    EXPECT_TRUE(testing::Memory(shown) == testing::Memory(expected));
    const int inset = static_cast<int>(LayOutFrame(8, 8, options).PictureInset);
    levels.push_back(shown.Rows[inset + 2][3 * (inset + 2)]);
  }
  // Linear 40 (a sixth of the light) is sRGB 110.
  EXPECT_EQ(levels[0], levels[1]);
  EXPECT_NEAR(levels[0], 110, 3);
  EXPECT_NEAR(levels[2], 40, 3);
  EXPECT_NEAR(levels[3], 110, 3);
  EXPECT_NEAR(levels[5], 40, 3);
}

// A canvas the framing refuses raises, and the preview frames on after it.
TEST_F(PreviewSourceTest, ARefusedCanvasLeavesThePreviewWhole) {
  PreviewSource preview(TurnedSource());
  ConversionOptions options = PreviewedOptions();
  options.InnerBorder = -1000;
  EXPECT_THROW(preview.Frame(options, &signature_, font_, host_), UserError);
  options.InnerBorder = 3;
  EXPECT_EQ(preview.Frame(options, &signature_, font_, host_).Width, 97 + 20);
}

TEST_F(PreviewSourceTest, AFileThatIsNoPictureIsRefused) {
  testing::WriteFileBytes(dir_.Path("broken.jpg"), "not a picture");
  testing::WriteFileBytes(dir_.Path("empty.jpg"), "");
  EXPECT_THROW(PreviewSource(dir_.Path("broken.jpg")), UserError);
  EXPECT_THROW(PreviewSource(dir_.Path("empty.jpg")), UserError);
  EXPECT_THROW(PreviewSource(dir_.Path("missing.jpg")), UserError);
}

}  // namespace
}  // namespace framara
