// What the run keeps of a picture's look: upright by its EXIF orientation, its colour profile,
// thin bands in their colour, and its camera data on request.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "FakeRunHost.h"
#include "codec/JpegCodec.h"
#include "codec/JpegMarkers.h"
#include "exif/ExifPayload.h"
#include "exif/ExifWriter.h"
#include "imaging/Orientation.h"
#include "pipeline/RunConversion.h"
#include "support/ColourFixtures.h"
#include "support/TempDir.h"
#include "support/TestJpeg.h"

namespace framara {
namespace {

using testing::OrientationExif;
using testing::PixelAt;
using testing::ReadFileBytes;
using testing::Rgb;
using testing::Segment;

std::string IccChunk(int number, int count, const std::string& part) {
  return std::string("ICC_PROFILE\0", 12) + static_cast<char>(number) + static_cast<char>(count) +
         part;
}

// An asymmetric picture: no turn or mirror of it looks like another.
Rgb Asymmetric(int x, int y) {
  return {static_cast<std::uint8_t>(20 + 30 * x), static_cast<std::uint8_t>(40 + 50 * y),
          static_cast<std::uint8_t>((x * 7 + y * 13) % 5 * 50)};
}

class PictureQualityTest : public ::testing::Test {
 protected:
  PictureQualityTest() {
    host_.Controls.OutputDirectory = dir_.Path("out");
    host_.Controls.UseInnerBorder = host_.Controls.UseMidBorder = false;
    host_.Controls.UseOuterBorder = false;
    host_.Controls.UseAutoResize = false;
    host_.Controls.Quality = 95;
  }

  // The source written by libjpeg with `segments` right after its start of image.
  std::string AddSource(const std::string& name, int width, int height,
                        const std::string& segments) {
    const std::string plain = dir_.Path(name + ".plain");
    testing::WriteTestJpeg(plain, width, height, Asymmetric, 100);
    const std::string bytes = ReadFileBytes(plain);
    const std::string path = dir_.Path(name);
    testing::WriteFileBytes(path, bytes.substr(0, 2) + segments + bytes.substr(2));
    host_.Rows = {path};
    return path;
  }

  const TPixelBuffer& Preview() {
    host_.Previews.clear();
    RunConversion(host_.Sources(), host_.Options(), host_.Hosts(), RunMode::Preview);
    EXPECT_EQ(host_.Previews.size(), 1u);
    return host_.Previews.back();
  }

  std::vector<JpegMarker> OutputMarkers(const std::string& name) {
    RunConversion(host_.Sources(), host_.Options(), host_.Hosts(), RunMode::Run);
    output_ = std::make_unique<JpegDecoder>(host_.Controls.OutputDirectory + "/" + name);
    return output_->Markers();
  }

  testing::TempDir dir_;
  testing::FakeRunHost host_;
  std::unique_ptr<JpegDecoder> output_;
};

bool SamePixels(const TPixelGrid& a, const TPixelGrid& b) {
  if (a.Width != b.Width || a.Height != b.Height) return false;
  for (int y = 0; y < a.Height; ++y) {
    if (!std::equal(a.Rows[y], a.Rows[y] + 3 * a.Width, b.Rows[y])) return false;
  }
  return true;
}

TEST_F(PictureQualityTest, EachOrientationIsTurnedUprightOnlyWhenAsked) {
  const std::string plain = AddSource("plain.jpg", 6, 4, "");
  JpegDecoder decoder(plain);
  TPixelBuffer stored(decoder.Width(), decoder.Height());
  decoder.DecodeInto(stored, 0, 0, false);
  for (int orientation = 1; orientation <= 8; ++orientation) {
    SCOPED_TRACE(orientation);
    AddSource("turned.jpg", 6, 4, Segment(kApp1Marker, OrientationExif(orientation)));
    host_.Advanced.AutoRotate = true;
    EXPECT_TRUE(SamePixels(Preview(), TurnUpright(stored, orientation)));
    host_.Advanced.AutoRotate = false;
    EXPECT_TRUE(SamePixels(Preview(), stored));
  }
}

// A portrait shot stored sideways is portrait for the resize rule: 40 x 20 stored with
// Orientation 6 is 20 x 40 upright, so a fixed width of 10 becomes its height.
TEST_F(PictureQualityTest, ThePortraitRuleSeesTheUprightSides) {
  AddSource("portrait.jpg", 40, 20, Segment(kApp1Marker, OrientationExif(6)));
  host_.Advanced.AutoRotate = true;
  host_.Controls.UseAutoResize = true;
  host_.Controls.FixedWidthText = "10";
  const TPixelBuffer& canvas = Preview();
  EXPECT_EQ(canvas.Width, 5);
  EXPECT_EQ(canvas.Height, 10);
}

TEST_F(PictureQualityTest, TheColourProfileIsKeptInColourOnly) {
  // A long RGB profile: its header says what it describes, the rest is never read.
  std::string profile = std::string(70000, 'p') + "end";
  profile.replace(12, 12, "mntrRGB XYZ ");
  profile.replace(36, 4, "acsp");
  const struct {
    const char* name;
    std::string segments;
  } sources[] = {
      {"one chunk", Segment(kApp2Marker, IccChunk(1, 1, profile.substr(0, 60000)))},
      {"three chunks, Exif after them",
       Segment(kApp2Marker, IccChunk(1, 3, profile.substr(0, 30000))) +
           Segment(kApp2Marker, IccChunk(2, 3, profile.substr(30000, 30000))) +
           Segment(kApp2Marker, IccChunk(3, 3, profile.substr(60000))) +
           Segment(kApp1Marker, OrientationExif(1))},
  };
  for (const auto& source : sources) {
    SCOPED_TRACE(source.name);
    AddSource("profiled.jpg", 8, 8, source.segments);
    const JpegDecoder sourceFile(host_.Rows[0]);
    const std::optional<std::string> sourceProfile = AssembleIccProfile(sourceFile.Markers());
    ASSERT_TRUE(sourceProfile);
    host_.Advanced.KeepIcc = true;
    host_.Advanced.Grayscale = false;
    // Compared as a whole, so that a mismatch does not print the long profiles.
    EXPECT_TRUE(AssembleIccProfile(OutputMarkers("profiled.jpg")) == sourceProfile);
    host_.Advanced.Overwrite = true;
    host_.Advanced.Grayscale = true;
    EXPECT_FALSE(AssembleIccProfile(OutputMarkers("profiled.jpg")));
    host_.Advanced.Grayscale = false;
    host_.Advanced.KeepIcc = false;
    EXPECT_FALSE(AssembleIccProfile(OutputMarkers("profiled.jpg")));
  }
}

// The output carries the profile of its own colours, whichever path the picture takes: decoded
// into the canvas rows as it is, or held whole to be resized or turned.
TEST_F(PictureQualityTest, TheOutputCarriesTheProfileOfItsColours) {
  using testing::FileColours;
  const std::string cmyk =
      testing::FlatJpeg(FileColours::InvertedCmyk, {0, 255, 255, 255},
                        testing::ProfileSegment(testing::GrayInkCmykProfile()));
  const std::string gray = testing::FlatJpeg(FileColours::Gray, {128},
                                             testing::ProfileSegment(testing::LinearGrayProfile()));
  const std::string adobeRgb = testing::FlatJpeg(FileColours::Rgb, {64, 160, 64},
                                                 testing::ColourSpaceExifSegment(0xFFFF, "R03"));
  using enum OutputColour;
  const std::optional<std::string> srgb = SrgbProfile(), adobe = AdobeRgbCompatibleProfile();
  const std::optional<std::string> none;
  const struct {
    const char* name;
    std::string source;
    OutputColour colour;
    bool keepIcc;
    std::optional<std::string> profile;
    Rgb centre;
  } cases[] = {
      {"CMYK: converted, sRGB's profile", cmyk, Keep, true, srgb, {118, 118, 118}},
      {"CMYK without KEEP_ICC: converted, no profile", cmyk, Keep, false, none, {118, 118, 118}},
      {"gray: converted, sRGB's profile", gray, Keep, true, srgb, {188, 188, 188}},
      {"camera Adobe RGB: the compatible profile", adobeRgb, Keep, true, adobe, {64, 160, 64}},
      {"camera Adobe RGB, sRGB output", adobeRgb, Srgb, true, srgb, {0, 161, 52}},
  };
  host_.Advanced.Overwrite = true;
  for (const auto& c : cases) {
    for (const bool resized : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (resized ? ", resized" : ""));
      host_.Controls.UseAutoResize = resized;
      host_.Controls.NoUpscale = false;
      host_.Controls.FixedWidthText = "16";
      host_.Advanced.OutputColours = c.colour;
      host_.Advanced.KeepIcc = c.keepIcc;
      testing::WriteFileBytes(dir_.Path("colours.jpg"), c.source);
      host_.Rows = {dir_.Path("colours.jpg")};
      EXPECT_TRUE(AssembleIccProfile(OutputMarkers("colours.jpg")) == c.profile);
      const Rgb centre = testing::ReadTestJpeg(dir_.Path("out/colours.jpg")).At(4, 4);
      EXPECT_NEAR(centre.Red, c.centre.Red, 3);
      EXPECT_NEAR(centre.Green, c.centre.Green, 3);
      EXPECT_NEAR(centre.Blue, c.centre.Blue, 3);
    }
  }
}

// The camera data, the photographer's name and copyright included, is written only on request,
// with the framed picture's own size; its orientation is the source's where the pixels were
// left as stored, so that viewers still turn them, and 1 over pixels turned upright.
TEST_F(PictureQualityTest, CameraDataIsWrittenOnlyOnRequest) {
  CameraFields camera;
  camera.Make = "Framara Optics";
  camera.Model = "FR-100";
  camera.Artist = "Ann Example";
  camera.Copyright = std::string("(c) Ann\0(c) Bob", 15);
  camera.Orientation = 6;
  camera.FNumber = ExifRational{8, 1};
  AddSource("shot.jpg", 12, 8, Segment(kApp1Marker, BuildExifPayload(camera, 12, 8)));
  host_.Advanced.Overwrite = true;
  host_.Controls.UseOuterBorder = true;
  host_.Controls.OuterBorderText = "2";
  EXPECT_EQ(FindExifPayload(OutputMarkers("shot.jpg")), std::nullopt);

  host_.Advanced.KeepExif = true;
  struct Case {
    const char* name;
    bool autoRotate;
    std::uint16_t orientation;
    int width, height;  // of the framed picture
  };
  for (const Case& c :
       {Case{"turned upright", true, 1, 12, 16}, Case{"left as stored", false, 6, 16, 12}}) {
    SCOPED_TRACE(c.name);
    host_.Advanced.AutoRotate = c.autoRotate;
    const std::optional<std::string_view> written = FindExifPayload(OutputMarkers("shot.jpg"));
    ASSERT_TRUE(written);
    CameraFields expected = camera;
    expected.Orientation = c.orientation;
    EXPECT_EQ(CameraFieldsOf(*written), expected);
    EXPECT_EQ(output_->Width(), c.width);
    EXPECT_EQ(*written, BuildExifPayload(expected, c.width, c.height));
  }
}

// A 1 px blue inner band beside a red middle band at quality 95: the automatic sampling keeps
// its colour within a few levels, the 2 x 2 sampling of "420" mixes it with the red.
TEST_F(PictureQualityTest, AOnePixelBandKeepsItsColourUnderAutomaticSampling) {
  AddSource("band.jpg", 16, 16, "");
  host_.Advanced.Overwrite = true;
  host_.Controls.UseInnerBorder = host_.Controls.UseMidBorder = true;
  host_.Controls.InnerBorderText = "1";
  host_.Controls.MidBorderText = "3";
  host_.Controls.InnerColor = 0xFF0000;  // blue, as 0x00BBGGRR
  host_.Controls.MidColor = 0x0000FF;    // red
  const auto bandError = [&](const char* chroma) {
    host_.Advanced.Chroma = chroma;
    RunConversion(host_.Sources(), host_.Options(), host_.Hosts(), RunMode::Run);
    const testing::ReadBack framed = testing::ReadTestJpeg(dir_.Path("out/band.jpg"));
    const Rgb band = framed.At(3, 10);  // the inner band's column, beside the red at 0..2
    return std::max({std::abs(band.Red - 0), std::abs(band.Green - 0), std::abs(band.Blue - 255)});
  };
  EXPECT_LE(bandError("auto"), 8);
  EXPECT_GT(bandError("420"), 40);
}

}  // namespace
}  // namespace framara
