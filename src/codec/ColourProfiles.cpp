// Colour profiles through lcms2: what a profile describes, the profiles the outputs carry,
// and the conversion of decoded samples into sRGB.
#include "codec/ColourProfiles.h"

#include <lcms2.h>

#include <vector>

#include "exif/ExifPayload.h"

namespace framara {
namespace {

// ICC header fields: the device class at 12, the colour space at 16, "acsp" at 36.
constexpr std::size_t kIccHeaderBytes = 128;
constexpr std::string_view kIccSignature = "acsp";

constexpr std::uint16_t kExifDirectoryTag = 0x8769;
constexpr std::uint16_t kColorSpaceTag = 0xA001;
constexpr std::uint16_t kInteroperabilityDirectoryTag = 0xA005;
constexpr std::uint16_t kInteroperabilityIndexTag = 0x0001;
// Exif's ColorSpace value for anything but sRGB. It names no space by itself, so ExifMarksAdobeRgb
// asks for the interoperability index as well.
constexpr std::uint32_t kUncalibrated = 0xFFFF;

struct ProfileCloser {
  void operator()(void* profile) const { cmsCloseProfile(profile); }
};
using ProfileHandle = std::unique_ptr<void, ProfileCloser>;

// The first save, with no buffer, just reports the size; the second fills the string. Failure of
// either gives an empty string, for which SpaceOfProfile returns None.
std::string Serialised(cmsHPROFILE profile) {
  cmsUInt32Number size = 0;
  std::string bytes;
  if (cmsSaveProfileToMem(profile, nullptr, &size)) {
    bytes.resize(size);
    if (!cmsSaveProfileToMem(profile, bytes.data(), &size)) bytes.clear();
  }
  return bytes;
}

// The Adobe RGB profile as version 2: a viewer that cannot read a version 4 profile would show
// the picture as sRGB, which for this one is wrong.
std::string BuildAdobeRgbCompatible() {
  const cmsCIExyY white{0.3127, 0.3290, 1.0};
  const cmsCIExyYTRIPLE primaries{{0.64, 0.33, 1.0}, {0.21, 0.71, 1.0}, {0.15, 0.06, 1.0}};
  cmsToneCurve* gamma = cmsBuildGamma(nullptr, 563.0 / 256.0);
  cmsToneCurve* curves[3] = {gamma, gamma, gamma};
  const ProfileHandle profile(cmsCreateRGBProfile(&white, &primaries, curves));
  // The profile keeps its own copies of the curves, so the one curve behind all three channels is
  // freed once, and before the null check, so that a failure frees it too.
  cmsFreeToneCurve(gamma);
  if (!profile) return {};
  cmsMLU* description = cmsMLUalloc(nullptr, 1);
  cmsMLUsetASCII(description, "en", "US", "Adobe RGB (1998) compatible");
  cmsWriteTag(profile.get(), cmsSigProfileDescriptionTag, description);
  cmsMLUfree(description);
  cmsSetProfileVersion(profile.get(), 2.1);
  return Serialised(profile.get());
}

cmsUInt32Number EngineFormat(DecodedSamples samples) {
  switch (samples) {
    case DecodedSamples::Gray:
      return TYPE_GRAY_8;
    case DecodedSamples::Bgr:
      return TYPE_BGR_8;
    case DecodedSamples::Cmyk:
      return TYPE_CMYK_8;
    case DecodedSamples::InvertedCmyk:
      // The reversed format reads 255 as no ink, so inverted samples reach the engine without
      // being flipped first.
      return TYPE_CMYK_8_REV;
  }
  return TYPE_BGR_8;
}

ProfileSpace SpaceOfSamples(DecodedSamples samples) {
  switch (samples) {
    case DecodedSamples::Gray:
      return ProfileSpace::Gray;
    case DecodedSamples::Bgr:
      return ProfileSpace::Rgb;
    case DecodedSamples::Cmyk:
    case DecodedSamples::InvertedCmyk:
      return ProfileSpace::Cmyk;
  }
  return ProfileSpace::None;
}

// The index lies two steps down: the Exif directory points to the interoperability directory,
// which holds it. If either is absent the result is empty, which compares unequal to "R03".
std::optional<std::string> InteroperabilityIndex(const ExifPayloadReader& reader,
                                                 const std::vector<ExifEntry>& exif) {
  const std::optional<std::uint32_t> offset =
      reader.UnsignedOf(exif, kInteroperabilityDirectoryTag);
  if (!offset) return std::nullopt;
  const std::optional<ExifEntry> index =
      FindEntry(reader.Directory(*offset), kInteroperabilityIndexTag);
  return index ? reader.Text(*index) : std::nullopt;
}

// The profile that describes a file's samples: its own when it describes them, for a colour
// file in Adobe RGB by its Exif block the compatible one, else none.
std::optional<std::string> SourceProfile(std::span<const JpegMarker> markers, ProfileSpace file) {
  std::optional<std::string> profile = AssembleIccProfile(markers);
  // An embedded profile for another space, say GRAY in a three-component file, counts as absent,
  // so the Exif block may still decide.
  if (profile && SpaceOfProfile(*profile) == file) return profile;
  if (file == ProfileSpace::Rgb && ExifMarksAdobeRgb(markers)) return AdobeRgbCompatibleProfile();
  return std::nullopt;
}

ProfileSpace SpaceOfFile(int components) {
  return components == 1   ? ProfileSpace::Gray
         : components == 4 ? ProfileSpace::Cmyk
                           : ProfileSpace::Rgb;
}

DecodedSamples SamplesOf(ProfileSpace file, std::span<const JpegMarker> markers) {
  if (file == ProfileSpace::Gray) return DecodedSamples::Gray;
  if (file == ProfileSpace::Rgb) return DecodedSamples::Bgr;
  return UsesInvertedCmyk(markers) ? DecodedSamples::InvertedCmyk : DecodedSamples::Cmyk;
}

}  // namespace

ProfileSpace SpaceOfProfile(std::string_view profile) {
  // The length test comes first because substr throws when it starts past the end; after it, the
  // offsets read here all lie inside the header.
  if (profile.size() < kIccHeaderBytes || profile.substr(36, 4) != kIccSignature) {
    return ProfileSpace::None;
  }
  const std::string_view deviceClass = profile.substr(12, 4);
  // Device links, abstract profiles and named colour profiles do not describe a device's samples,
  // so they are turned away even when the field at 16 reads "RGB ".
  if (deviceClass == "link" || deviceClass == "abst" || deviceClass == "nmcl") {
    return ProfileSpace::None;
  }
  const std::string_view space = profile.substr(16, 4);
  if (space == "GRAY") return ProfileSpace::Gray;
  if (space == "RGB ") return ProfileSpace::Rgb;
  if (space == "CMYK") return ProfileSpace::Cmyk;
  return ProfileSpace::None;
}

const std::string& SrgbProfile() {
  // Built on the first call and kept for the process; a failure is kept too, as an empty string.
  static const std::string profile = [] {
    const ProfileHandle srgb(cmsCreate_sRGBProfile());
    return srgb ? Serialised(srgb.get()) : std::string();
  }();
  return profile;
}

const std::string& AdobeRgbCompatibleProfile() {
  static const std::string profile = BuildAdobeRgbCompatible();
  return profile;
}

bool ExifMarksAdobeRgb(std::span<const JpegMarker> markers) {
  const std::optional<std::string_view> payload = FindExifPayload(markers);
  const std::optional<ExifPayloadReader> reader =
      payload ? ExifPayloadReader::Open(*payload) : std::nullopt;
  if (!reader) return false;
  const std::optional<std::uint32_t> offset =
      reader->UnsignedOf(reader->Directory(reader->FirstDirectory()), kExifDirectoryTag);
  if (!offset) return false;
  const std::vector<ExifEntry> exif = reader->Directory(*offset);
  // Both must hold: ColorSpace 0xFFFF with index "R98" is not taken as Adobe RGB, nor is "R03"
  // with ColorSpace 1.
  return reader->UnsignedOf(exif, kColorSpaceTag) == kUncalibrated &&
         InteroperabilityIndex(*reader, exif) == "R03";
}

std::optional<SrgbConversion> SrgbConversion::From(std::string_view profile,
                                                   DecodedSamples samples) {
  if (SpaceOfProfile(profile) != SpaceOfSamples(samples)) return std::nullopt;
  const ProfileHandle source(
      cmsOpenProfileFromMem(profile.data(), static_cast<cmsUInt32Number>(profile.size())));
  const ProfileHandle srgb(cmsCreate_sRGBProfile());
  if (!source || !srgb) return std::nullopt;
  // The engine compensates the black point under the perceptual intent wherever a profile is
  // of version 4, as its own sRGB is. Marked as version 2 here, sRGB leaves that to the
  // source: a version 2 print profile's perceptual table is rendered as it stands.
  cmsSetProfileVersion(srgb.get(), 2.1);
  // The sample format must agree with the source profile's space, hence the check at the top. Both
  // profiles may close on return, since a finished transform no longer needs them. NOCACHE drops
  // the engine's memory of the last pixel, state that threads sharing a transform would otherwise
  // have in common.
  cmsHTRANSFORM transform =
      cmsCreateTransform(source.get(), EngineFormat(samples), srgb.get(), TYPE_BGR_8,
                         INTENT_PERCEPTUAL, cmsFLAGS_HIGHRESPRECALC | cmsFLAGS_NOCACHE);
  if (!transform) return std::nullopt;
  return SrgbConversion(std::shared_ptr<void>(transform, cmsDeleteTransform));
}

void SrgbConversion::ToBgr(const std::uint8_t* samples, std::uint8_t* bgr, int width) const {
  // Without the test, the cast would turn a width of -1 into 4294967295 pixels, far past both
  // rows.
  if (width > 0)
    cmsDoTransform(transform_.get(), samples, bgr, static_cast<cmsUInt32Number>(width));
}

// Chooses between converting to sRGB and passing the samples through with their profile. With a
// usable profile, a CMYK file is to be converted whatever `colour` says, as is a gray one bound
// for colour output; an RGB file under Keep passes through. A file without a profile gets the
// default plan.
PictureColours PlanPictureColours(std::span<const JpegMarker> markers, int fileComponents,
                                  OutputColour colour, bool grayOutput) {
  const ProfileSpace file = SpaceOfFile(fileComponents);
  const std::optional<std::string> profile = SourceProfile(markers, file);
  PictureColours colours;
  if (!profile) return colours;
  const bool keptAsIs = colour == OutputColour::Keep &&
                        (file == ProfileSpace::Rgb || (file == ProfileSpace::Gray && grayOutput));
  colours.Samples = SamplesOf(file, markers);
  if (!keptAsIs) colours.Conversion = SrgbConversion::From(*profile, colours.Samples);
  if (colours.Conversion) {
    // An RGB profile does not describe one-channel pixels, so gray output goes without one.
    if (!grayOutput) colours.PixelProfile = SrgbProfile();
  } else if ((file == ProfileSpace::Gray) == grayOutput && file != ProfileSpace::Cmyk) {
    // Reached when the samples pass through, by choice or because no conversion could be made. The
    // source profile is attached where it still fits the output: an RGB file written as gray gets
    // none.
    colours.PixelProfile = profile;
  }
  return colours;
}

}  // namespace framara
