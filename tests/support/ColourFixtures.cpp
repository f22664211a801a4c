/*
 * Makes colour test data in memory: ICC profiles built with Little CMS and 8 by 8 JPEGs of one
 * colour. The profile functions end in Saved, which turns the handle into bytes and closes it.
 * Those bytes can be wrapped by ProfileSegment and, like the Exif segment, passed to FlatJpeg,
 * which places them right after the start of image.
 */
#include "support/ColourFixtures.h"

#include <lcms2.h>

#include "support/MemoryJpeg.h"
#include "support/TestJpeg.h"

namespace framara::testing {
namespace {

// Serialises the profile and closes it.
std::string Saved(cmsHPROFILE profile) {
  cmsUInt32Number size = 0;
  // With no buffer the call only reports the size needed; the second call fills the string.
  cmsSaveProfileToMem(profile, nullptr, &size);
  std::string bytes(size, '\0');
  cmsSaveProfileToMem(profile, bytes.data(), &size);
  cmsCloseProfile(profile);
  return bytes;
}

}  // namespace

std::string GrayInkCmykProfile() {
  cmsHPROFILE profile = cmsCreateProfilePlaceholder(nullptr);
  cmsSetProfileVersion(profile, 4.3);
  cmsSetDeviceClass(profile, cmsSigOutputClass);
  cmsSetColorSpace(profile, cmsSigCmykData);
  cmsSetPCS(profile, cmsSigLabData);
  // The 16 corners of the ink cube, black (the last input) changing fastest.
  cmsUInt16Number table[16 * 3];
  for (int corner = 0; corner < 16; ++corner) {
    const bool black = (corner & 1) != 0;
    // No ink (corner 0) is white, any corner with black is L 0, and the rest are L 50: corner 6
    // gives 50, corner 7 gives 0. With a and b at 0, hues do not matter.
    const cmsCIELab lab{corner == 0 ? 100.0 : black ? 0.0 : 50.0, 0.0, 0.0};
    cmsFloat2LabEncoded(table + 3 * corner, &lab);
  }
  cmsPipeline* inkToLab = cmsPipelineAlloc(nullptr, 4, 3);
  // Null curves are identities, so the grid with two points per ink alone sets the colour.
  cmsPipelineInsertStage(inkToLab, cmsAT_END, cmsStageAllocToneCurves(nullptr, 4, nullptr));
  cmsPipelineInsertStage(inkToLab, cmsAT_END, cmsStageAllocCLut16bit(nullptr, 2, 4, 3, table));
  cmsPipelineInsertStage(inkToLab, cmsAT_END, cmsStageAllocToneCurves(nullptr, 3, nullptr));
  cmsWriteTag(profile, cmsSigAToB0Tag, inkToLab);
  // Writing the tag stored a copy, so the pipeline is still ours to free.
  cmsPipelineFree(inkToLab);
  cmsWriteTag(profile, cmsSigMediaWhitePointTag, cmsD50_XYZ());
  return Saved(profile);
}

std::string LinearGrayProfile() {
  cmsToneCurve* linear = cmsBuildGamma(nullptr, 1.0);
  cmsHPROFILE profile = cmsCreateGrayProfile(cmsD50_xyY(), linear);
  cmsFreeToneCurve(linear);
  return Saved(profile);
}

std::string LinearRgbProfile() {
  const cmsCIExyY white{0.3127, 0.3290, 1.0};
  const cmsCIExyYTRIPLE primaries{{0.64, 0.33, 1.0}, {0.30, 0.60, 1.0}, {0.15, 0.06, 1.0}};
  cmsToneCurve* linear = cmsBuildGamma(nullptr, 1.0);
  cmsToneCurve* curves[3] = {linear, linear, linear};
  cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
  // The three channels share one curve, so it is freed once; the profile holds its own copies.
  cmsFreeToneCurve(linear);
  return Saved(profile);
}

std::string FlatJpeg(FileColours colours, const std::vector<std::uint8_t>& sample,
                     const std::string& segments) {
  const int components = static_cast<int>(sample.size());
  std::vector<std::uint8_t> pixels;
  for (int pixel = 0; pixel < 64; ++pixel)
    pixels.insert(pixels.end(), sample.begin(), sample.end());
  const J_COLOR_SPACE input = components == 1   ? JCS_GRAYSCALE
                              : components == 3 ? JCS_RGB
                                                : JCS_CMYK;
  const J_COLOR_SPACE file = colours == FileColours::Ycck  ? JCS_YCCK
                             : colours == FileColours::Rgb ? JCS_YCbCr
                                                           : input;
  std::string jpeg = EncodeMemoryJpeg(8, 8, components, input, file, pixels, 100);
  if (colours == FileColours::PlainCmyk) {
    // The library's Adobe marker follows the start of image: without it the samples are plain.
    const std::size_t length = (std::uint8_t(jpeg[4]) << 8) | std::uint8_t(jpeg[5]);
    if (std::uint8_t(jpeg[3]) == 0xEE) jpeg.erase(2, 2 + length);
  }
  return jpeg.substr(0, 2) + segments + jpeg.substr(2);
}

std::string ProfileSegment(const std::string& profile) {
  // The length 14 is given because the text holds a zero byte: 12 for the name with its zero, then
  // chunk 1 of 1. The profile must fit one segment, so at most 65519 bytes.
  return Segment(0xE2, std::string("ICC_PROFILE\0\x01\x01", 14) + profile);
}

std::string ColourSpaceExifSegment(std::uint16_t colorSpace, const std::string& index) {
  // Big-endian TIFF: IFD0 at 8 points to the Exif directory at 26, which points to the
  // interoperability directory at 56; the index (at most 3 letters and its zero) is inline.
  const auto u16 = [](unsigned value) {
    return std::string{static_cast<char>(value >> 8), static_cast<char>(value & 0xFF)};
  };
  const auto u32 = [&](unsigned value) { return u16(value >> 16) + u16(value & 0xFFFF); };
  std::string indexValue = index.substr(0, 3);
  indexValue.resize(4, '\0');
  // Offsets count from "MM". A directory takes 2 bytes, 12 per entry and 4 for the next offset: 8
  // + 18 = 26 and 26 + 30 = 56. The colour space fills the first half of its four-byte value,
  // hence the u16(0) after it.
  const std::string tiff = "MM" + u16(42) + u32(8) +                                    //
                           u16(1) + u16(0x8769) + u16(4) + u32(1) + u32(26) + u32(0) +  //
                           u16(2) + u16(0xA001) + u16(3) + u32(1) + u16(colorSpace) + u16(0) +
                           u16(0xA005) + u16(4) + u32(1) + u32(56) + u32(0) +  //
                           u16(1) + u16(0x0001) + u16(2) + u32(4) + indexValue + u32(0);
  return Segment(0xE1, std::string("Exif\0\0", 6) + tiff);
}

}  // namespace framara::testing
