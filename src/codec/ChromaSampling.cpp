/*
 * Lets an explicit "444" or "420" decide the sampling outright; any other setting defers to
 * quality, where 89 gives {2, 2} and 90 gives {1, 1}.
 */
#include "codec/ChromaSampling.h"

namespace framara {

namespace {

constexpr ChromaSampling kFullColour{1, 1};
constexpr ChromaSampling kHalfColour{2, 2};
constexpr int kFullColourFromQuality = 90;

}  // namespace

ChromaSampling ChromaSamplingFor(std::string_view setting, int quality) {
  if (setting == "444") return kFullColour;
  if (setting == "420") return kHalfColour;
  return quality >= kFullColourFromQuality ? kFullColour : kHalfColour;
}

}  // namespace framara
