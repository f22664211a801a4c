#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "codec/JpegMarkers.h"

namespace framara {

// What the outputs' colours are: "keep" leaves RGB pictures in the colours their profile
// describes (and carries it), "srgb" converts every picture a profile describes into sRGB.
enum class OutputColour { Keep, Srgb };

// The colour space of an ICC profile's samples, read from its header: a profile whose header
// is not one, or a device link, an abstract or a named-colour profile, describes no picture.
enum class ProfileSpace { None, Gray, Rgb, Cmyk };
ProfileSpace SpaceOfProfile(std::string_view profile);

// The profile of every picture converted to sRGB: the colour engine's own sRGB, serialised.
const std::string& SrgbProfile();
// An RGB profile compatible with Adobe RGB (1998): its primaries, its D65 white and a gamma of
// 563/256, for camera files that say so only in their Exif block.
const std::string& AdobeRgbCompatibleProfile();

// True for a camera file in Adobe RGB without a profile: the Exif ColorSpace is 65535
// (uncalibrated) and the interoperability index "R03".
bool ExifMarksAdobeRgb(std::span<const JpegMarker> markers);

// The samples a decoder hands over, one picture row at a time: gray (1 byte a pixel), blue,
// green and red (3), or CMYK in either convention (4).
enum class DecodedSamples { Gray, Bgr, Cmyk, InvertedCmyk };

// Decoded samples converted through a source profile into sRGB pixels (blue, green, red).
// Perceptual rendering: a print profile's perceptual table maps its paper and its deepest black
// to the screen's white and black, where the colorimetric one leaves the black a dark gray;
// matrix profiles (RGB, gray) render the same under either intent.
class SrgbConversion {
 public:
  // Nullopt when the colour engine cannot read the profile or make a conversion from it for
  // these samples.
  static std::optional<SrgbConversion> From(std::string_view profile, DecodedSamples samples);

  // `width` pixels of samples into as many pixels. For Bgr samples the two rows may be one.
  void ToBgr(const std::uint8_t* samples, std::uint8_t* bgr, int width) const;

 private:
  explicit SrgbConversion(std::shared_ptr<void> transform) : transform_(std::move(transform)) {}

  std::shared_ptr<void> transform_;
};

// How a file's colours become an output's: the conversion its decoded samples go through, if
// any, and the profile that then describes the pixels, if any.
//
// A profile counts only where it describes the file's samples (a gray profile for a gray file,
// RGB for a colour file, CMYK for a CMYK or YCCK file). CMYK through its profile, and a gray
// file through its profile unless the output is gray under Keep, are converted to sRGB; a
// colour file through its profile (or the Adobe RGB one of its Exif block) only under Srgb.
// The pixels are then described by sRGB's profile, by the file's own (or the Adobe RGB one)
// when kept, and by none after the fixed CMYK formula. A gray output is described only by a
// gray file's own profile.
struct PictureColours {
  DecodedSamples Samples = DecodedSamples::Bgr;  // what the conversion takes
  std::optional<SrgbConversion> Conversion;
  std::optional<std::string> PixelProfile;
};

// The file's colour components: 1, 3, or 4 for CMYK and YCCK.
PictureColours PlanPictureColours(std::span<const JpegMarker> markers, int fileComponents,
                                  OutputColour colour, bool grayOutput);

}  // namespace framara
