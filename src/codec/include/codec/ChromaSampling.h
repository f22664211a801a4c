#pragma once

#include <string_view>

namespace framara {

// The sampling factors of the luminance component of a colour JPEG; the two colour components
// keep 1 x 1, so 2 x 2 here halves their resolution both ways and 1 x 1 keeps it full.
struct ChromaSampling {
  int Horizontal = 2;
  int Vertical = 2;

  bool operator==(const ChromaSampling&) const = default;
};

// The sampling for the CHROMA setting at a quality of 0 to 100: "444" full colour resolution,
// "420" the library's default 2 x 2, and "auto" (also any other text) full resolution from
// quality 90 up, where subsampling bleeds thin coloured bands, and 2 x 2 below it.
ChromaSampling ChromaSamplingFor(std::string_view setting, int quality);

}  // namespace framara
