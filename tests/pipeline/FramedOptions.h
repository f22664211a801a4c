#pragma once

#include "pipeline/ConversionOptions.h"

namespace framara::testing {

// Three bands, a margin with its caption, a signature: what most runs draw.
inline ConversionOptions FramedOptions() {
  ConversionOptions options;
  options.UseInnerBorder = options.UseMidBorder = options.UseOuterBorder = true;
  options.InnerBorder = 1;
  options.MidBorder = 5;
  options.OuterBorder = 2;
  options.InnerColor = 0x0000FF;
  options.MidColor = 0x00FF00;
  options.OuterColor = 0x123456;
  options.UseBottomSpace = true;
  options.BottomSpace = 20;
  options.BottomColor = 0xEEEEEE;
  options.WriteExif = true;
  options.Quality = 90;
  options.Overwrite = true;
  return options;
}

}  // namespace framara::testing
