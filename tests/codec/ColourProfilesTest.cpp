// A picture's colours through its profile: what the decoder gives for each kind of file and
// profile, and the profile that then describes its pixels.
#include <gtest/gtest.h>
#include <lcms2.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "codec/ColourProfiles.h"
#include "codec/JpegCodec.h"
#include "imaging/PixelBuffer.h"
#include "support/ColourFixtures.h"
#include "support/TempDir.h"

namespace framara {
namespace {

using testing::ColourSpaceExifSegment;
using testing::FileColours;
using testing::FlatJpeg;
using testing::ProfileSegment;

// Which profile the decoder is expected to report for the pixels it gave: nothing, the bytes
// embedded in the file, or exactly what SrgbProfile() or AdobeRgbCompatibleProfile() returns.
enum class Described { None, Own, Srgb, AdobeRgb };

// One pixel's levels and the decoder's report on them; Profile is nullopt, not an empty string,
// when the decoder names no profile.
struct Decoded {
  int Red = 0, Green = 0, Blue = 0;
  std::optional<std::string> Profile;
};

// JpegDecoder reads from a path, so the bytes go through a temporary file. SetOutputColour comes
// before DecodeInto so that the decode follows that choice, and both calls get the same
// grayOutput.
Decoded Decode(const std::string& jpeg, OutputColour colour, bool grayOutput) {
  testing::TempDir dir;
  const std::string path = dir.Path("source.jpg");
  testing::WriteFileBytes(path, jpeg);
  JpegDecoder decoder(path);
  decoder.SetOutputColour(colour, grayOutput);
  TPixelBuffer picture(8, 8);
  decoder.DecodeInto(picture, 0, 0, grayOutput);
  // Rows hold blue, green, red at three bytes a pixel, so 3 * 4 bytes into row 4 is column 4, near
  // the middle of the 8 x 8 picture. The return below swaps the order to red, green, blue.
  const std::uint8_t* pixel = picture.Rows[4] + 3 * 4;
  return {pixel[2], pixel[1], pixel[0], decoder.PixelProfile()};
}

// The expected profile has to fit the pixels given, not the file: a CMYK file converted in colour
// reports sRGB, while one that falls back to the ink formula reports nothing, even with a profile
// embedded.
TEST(ColourProfilesTest, EachFileIsDecodedThroughTheProfileThatDescribesIt) {
  const std::string cmyk = testing::GrayInkCmykProfile();
  const std::string gray = testing::LinearGrayProfile();
  const std::string rgb = testing::LinearRgbProfile();
  // Adobe RGB is recognised by two Exif values together: ColorSpace 0xFFFF (uncalibrated) and
  // interoperability index R03. The last two cases change one of them at a time and expect an
  // unmarked picture.
  const std::string adobeRgb = ColourSpaceExifSegment(0xFFFF, "R03");
  // A header that says CMYK with nothing after it: no engine reads a conversion from it.
  std::string headerOnly(128, '\0');
  // Bytes 12 to 23 of an ICC header are the device class, the colour space and the connection
  // space, four characters each; "acsp" at byte 36 is the signature. Both replacements keep the
  // length at 128.
  headerOnly.replace(12, 12, "prtrCMYKLab ").replace(36, 4, "acsp");
  using enum FileColours;
  using enum OutputColour;
  // The sample has one value per component of the file: four for CMYK and YCCK, one for gray,
  // three for colour. In an inverted file 0 is full ink, so {0, 255, 255, 255} there and {255, 0,
  // 0, 0} in a plain one are the same cyan.
  struct Case {
    const char* name;
    FileColours file;
    std::vector<std::uint8_t> sample;
    std::string segments;
    OutputColour colour;
    bool grayOutput;
    int red, green, blue;
    Described described;
  };
  // The linear profiles make a conversion easy to see: 128 / 255 is 0.502 of full light, which
  // sRGB's curve encodes as 0.737, or level 188. In the Adobe RGB case converted to sRGB, linear
  // red comes out at about -0.076 and is clipped to 0. The ink formula turns inverted cyan into 0,
  // 255, 255.
  const Case cases[] = {
      {"CMYK: full cyan through the profile is its gray",
       InvertedCmyk,
       {0, 255, 255, 255},
       ProfileSegment(cmyk),
       Keep,
       false,
       118,
       118,
       118,
       Described::Srgb},
      {"YCCK: the same",
       Ycck,
       {0, 255, 255, 255},
       ProfileSegment(cmyk),
       Keep,
       false,
       118,
       118,
       118,
       Described::Srgb},
      {"plain CMYK: the same",
       PlainCmyk,
       {255, 0, 0, 0},
       ProfileSegment(cmyk),
       Keep,
       false,
       118,
       118,
       118,
       Described::Srgb},
      {"CMYK: black ink is black",
       InvertedCmyk,
       {255, 255, 255, 0},
       ProfileSegment(cmyk),
       Srgb,
       false,
       0,
       0,
       0,
       Described::Srgb},
      {"CMYK, gray output: the gray of the profile, no profile",
       InvertedCmyk,
       {0, 255, 255, 255},
       ProfileSegment(cmyk),
       Keep,
       true,
       118,
       118,
       118,
       Described::None},
      {"CMYK without a profile: the ink formula",
       InvertedCmyk,
       {0, 255, 255, 255},
       "",
       Keep,
       false,
       0,
       255,
       255,
       Described::None},
      {"CMYK with an RGB profile: the ink formula, no profile",
       InvertedCmyk,
       {0, 255, 255, 255},
       ProfileSegment(rgb),
       Keep,
       false,
       0,
       255,
       255,
       Described::None},
      {"CMYK with an unreadable profile: the ink formula, no profile",
       InvertedCmyk,
       {0, 255, 255, 255},
       ProfileSegment(headerOnly),
       Keep,
       false,
       0,
       255,
       255,
       Described::None},
      {"gray, colour output: through its profile",
       Gray,
       {128},
       ProfileSegment(gray),
       Keep,
       false,
       188,
       188,
       188,
       Described::Srgb},
      {"gray, gray output: its levels and its profile",
       Gray,
       {128},
       ProfileSegment(gray),
       Keep,
       true,
       128,
       128,
       128,
       Described::Own},
      {"gray, gray output, sRGB: converted, no profile",
       Gray,
       {128},
       ProfileSegment(gray),
       Srgb,
       true,
       188,
       188,
       188,
       Described::None},
      {"colour: as stored, with its profile",
       Rgb,
       {128, 128, 128},
       ProfileSegment(rgb),
       Keep,
       false,
       128,
       128,
       128,
       Described::Own},
      {"colour, sRGB: converted",
       Rgb,
       {128, 128, 128},
       ProfileSegment(rgb),
       Srgb,
       false,
       188,
       188,
       188,
       Described::Srgb},
      {"colour, gray output: no profile",
       Rgb,
       {128, 128, 128},
       ProfileSegment(rgb),
       Keep,
       true,
       128,
       128,
       128,
       Described::None},
      {"colour with a gray profile: no profile",
       Rgb,
       {128, 128, 128},
       ProfileSegment(gray),
       Srgb,
       false,
       128,
       128,
       128,
       Described::None},
      {"camera Adobe RGB: as stored, with the compatible profile",
       Rgb,
       {64, 160, 64},
       adobeRgb,
       Keep,
       false,
       64,
       160,
       64,
       Described::AdobeRgb},
      {"camera Adobe RGB, sRGB: its green beyond sRGB's",
       Rgb,
       {64, 160, 64},
       adobeRgb,
       Srgb,
       false,
       0,
       161,
       52,
       Described::Srgb},
      {"camera Adobe RGB with its own profile: its own",
       Rgb,
       {64, 160, 64},
       adobeRgb + ProfileSegment(rgb),
       Keep,
       false,
       64,
       160,
       64,
       Described::Own},
      {"uncalibrated without R03: unmarked",
       Rgb,
       {64, 160, 64},
       ColourSpaceExifSegment(0xFFFF, "R98"),
       Keep,
       false,
       64,
       160,
       64,
       Described::None},
      {"R03 under sRGB's ColorSpace: unmarked",
       Rgb,
       {64, 160, 64},
       ColourSpaceExifSegment(1, "R03"),
       Keep,
       false,
       64,
       160,
       64,
       Described::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Decoded decoded = Decode(FlatJpeg(c.file, c.sample, c.segments), c.colour, c.grayOutput);
    // Quality 100 and the library's colour conversions keep a flat colour within a few levels.
    EXPECT_NEAR(decoded.Red, c.red, 3);
    // Green alone would not show the Adobe RGB conversion, since 160 becomes 161, within the
    // tolerance; red (64 to 0) and blue (64 to 52) do.
    EXPECT_NEAR(decoded.Green, c.green, 3);
    EXPECT_NEAR(decoded.Blue, c.blue, 3);
    // Gray files that expect their own profile embed the gray one, colour files the RGB one. No
    // CMYK case expects Own, so the choice does not matter for them.
    const std::string own = c.file == Gray ? gray : rgb;
    switch (c.described) {
      case Described::None:
        // No profile does not mean no conversion: gray output asked for in sRGB goes from 128 to
        // 188 and still reports none.
        EXPECT_FALSE(decoded.Profile);
        break;
      case Described::Own:
        // Comparing the optional with a string also fails when it is empty, so a missing profile
        // is caught here. EXPECT_TRUE keeps the binary profile bytes out of a failure message.
        EXPECT_TRUE(decoded.Profile == own);
        break;
      case Described::Srgb:
        EXPECT_TRUE(decoded.Profile == SrgbProfile());
        break;
      case Described::AdobeRgb:
        EXPECT_TRUE(decoded.Profile == AdobeRgbCompatibleProfile());
        break;
    }
  }
}

// The built profile has Adobe RGB (1998)'s colorants as the profile connection space holds them
// (adapted to D50, as published for it) and its gamma of 563/256.
TEST(ColourProfilesTest, TheAdobeRgbCompatibleProfileHasItsPrimariesAndGamma) {
  const std::string& bytes = AdobeRgbCompatibleProfile();
  ASSERT_EQ(SpaceOfProfile(bytes), ProfileSpace::Rgb);
  cmsHPROFILE profile = cmsOpenProfileFromMem(bytes.data(), bytes.size());
  ASSERT_TRUE(profile);
  // The three colorants add up to the D50 white point, about 0.9642, 1.0000, 0.8252, which is a
  // quick check when a number here is edited.
  const struct {
    cmsTagSignature tag;
    double x, y, z;
  } colorants[] = {{cmsSigRedColorantTag, 0.6097559, 0.3111242, 0.0194811},
                   {cmsSigGreenColorantTag, 0.2052401, 0.6256560, 0.0608902},
                   {cmsSigBlueColorantTag, 0.1492240, 0.0632197, 0.7448387}};
  for (const auto& colorant : colorants) {
    // cmsReadTag gives null for an absent tag, and otherwise a pointer into memory that the
    // profile owns: it must not be freed here, nor used after cmsCloseProfile.
    const auto* xyz = static_cast<const cmsCIEXYZ*>(cmsReadTag(profile, colorant.tag));
    ASSERT_TRUE(xyz);
    EXPECT_NEAR(xyz->X, colorant.x, 0.001);
    EXPECT_NEAR(xyz->Y, colorant.y, 0.001);
    EXPECT_NEAR(xyz->Z, colorant.z, 0.001);
  }
  const auto* curve = static_cast<const cmsToneCurve*>(cmsReadTag(profile, cmsSigGreenTRCTag));
  ASSERT_TRUE(curve);
  // 563 / 256 is 2.19921875. The first 0.001 is how far the curve may stray from a pure power law:
  // beyond it cmsEstimateGamma returns -1, so a curve of another shape fails as well as a wrong
  // exponent.
  EXPECT_NEAR(cmsEstimateGamma(curve, 0.001), 563.0 / 256.0, 0.001);
  cmsCloseProfile(profile);
}

// SpaceOfProfile needs no more than the 128 header bytes to name a space, as the rows built from a
// bare header show. The device class counts as well as the space: a device link gives None
// although its space is "RGB ".
TEST(ColourProfilesTest, AProfileDescribesWhatItsHeaderSays) {
  std::string header(128, '\0');
  header.replace(36, 4, "acsp");
  // Works on a copy of the header, so the rows stay independent. Both arguments must be four
  // characters long, padded with a space if need be, or the later fields would move.
  const auto with = [&](const char* deviceClass, const char* space) {
    std::string profile = header;
    profile.replace(12, 4, deviceClass);
    profile.replace(16, 4, space);
    return profile;
  };
  // The signature row overwrites "acsp" in an otherwise valid header, and the short one drops just
  // the last byte, 128 to 127, so each fails for a single reason.
  const struct {
    const char* name;
    std::string profile;
    ProfileSpace space;
  } cases[] = {
      {"a display RGB profile", with("mntr", "RGB "), ProfileSpace::Rgb},
      {"a print CMYK profile", with("prtr", "CMYK"), ProfileSpace::Cmyk},
      {"a scanner gray profile", with("scnr", "GRAY"), ProfileSpace::Gray},
      {"a Lab colour space", with("spac", "Lab "), ProfileSpace::None},
      {"a device link", with("link", "RGB "), ProfileSpace::None},
      {"no signature", with("mntr", "RGB ").replace(36, 4, "xxxx"), ProfileSpace::None},
      {"shorter than a header", with("mntr", "RGB ").substr(0, 127), ProfileSpace::None},
      {"the sRGB profile", SrgbProfile(), ProfileSpace::Rgb},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SpaceOfProfile(c.profile), c.space);
  }
}

}  // namespace
}  // namespace framara
