#pragma once

#include <cstdint>
#include <span>

#include "imaging/PixelGrid.h"

namespace framara {

// How a file's CMYK samples are stored: inverted (0 is full ink, 255 none), as print software
// writes them beside an Adobe APP14, or plain (0 no ink, 255 full ink).
enum class CmykConvention { Plain, Inverted };

// The screen colour of one CMYK sample, each channel rounded to the nearest level: the ink
// coverages multiply, so red = (1 - cyan) x (1 - black) in coverage terms.
TPixel CmykToPixel(std::uint8_t cyan, std::uint8_t magenta, std::uint8_t yellow, std::uint8_t black,
                   CmykConvention convention);

// A row of CMYK samples, four bytes per pixel as the library delivers them (YCCK files
// arrive converted to CMYK), into blue-green-red pixels, as many as both spans hold.
void CmykRowToBgr(std::span<const std::uint8_t> cmyk, std::span<std::uint8_t> bgr,
                  CmykConvention convention);

// A row of blue-green-red pixels into the samples a JPEG codes, exactly as the codec's own
// colour conversion makes them (its 16-bit fixed point, its rounding): luminance, and unless
// `blueDifference` is null the two colour differences. Each span holds `width` samples.
void BgrRowToYcc(const std::uint8_t* bgr, int width, std::uint8_t* luminance,
                 std::uint8_t* blueDifference, std::uint8_t* redDifference);

}  // namespace framara
