#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace framara::testing {

// Small colour profiles made with lcms2 for the tests, serialised as a file holds them, and
// flat JPEG files that carry them.

// A CMYK print profile whose paper is white and whose black ink is black, under which any
// other ink, full cyan too, prints a neutral mid gray (L* 50, sRGB 118).
std::string GrayInkCmykProfile();
// A gray profile with linear levels: 128 is half the light (sRGB 188).
std::string LinearGrayProfile();
// An RGB profile with sRGB's primaries and white but linear levels: 128 is sRGB 188.
std::string LinearRgbProfile();

// The colour spaces of a flat test file. The library marks CMYK and YCCK with the Adobe marker,
// so their samples are stored inverted (0 full ink); plain CMYK has no marker.
enum class FileColours { Gray, Rgb, InvertedCmyk, PlainCmyk, Ycck };

// An 8 x 8 JPEG of one colour at quality 100, its samples as the file stores them (1, 3 or 4),
// with `segments` right after its start of image.
std::string FlatJpeg(FileColours colours, const std::vector<std::uint8_t>& sample,
                     const std::string& segments = "");
// The APP2 segment that carries a small profile.
std::string ProfileSegment(const std::string& profile);
// An Exif APP1 segment whose Exif directory holds only the ColorSpace and a pointer to an
// interoperability directory with that index: 65535 and "R03" for a camera's Adobe RGB.
std::string ColourSpaceExifSegment(std::uint16_t colorSpace, const std::string& index);

}  // namespace framara::testing
