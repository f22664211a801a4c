#include <gtest/gtest.h>

#include "frontend/RunOptions.h"

namespace framara {
namespace {

// The resize quality keys as a run takes them: a filter text named in any letter case, an
// unknown one as the default Lanczos, the sharpen amount held to 0 .. 100.
TEST(RunOptionsTest, ResizeQualityKeysBecomeTheRunsOptions) {
  struct Case {
    const char* name;
    const char* filter;
    int sharpen;
    ResizeFilter expectedFilter;
    int expectedSharpen;
  };
  const Case cases[] = {
      {"built in", "lanczos", 0, ResizeFilter::Lanczos, 0},
      {"bilinear in capitals", "BILINEAR", 40, ResizeFilter::Bilinear, 40},
      {"a filter it does not know", "bicubic", 100, ResizeFilter::Lanczos, 100},
      {"no filter text", "", 0, ResizeFilter::Lanczos, 0},
      {"an amount above the range", "bilinear", 250, ResizeFilter::Bilinear, 100},
      {"an amount below the range", "lanczos", -3, ResizeFilter::Lanczos, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    settings::ConfigSettings config = settings::DefaultConfigSettings();
    config.ResizeFilter = c.filter;
    config.SharpenAfterResize = c.sharpen;
    const AdvancedOptions options = AdvancedOptionsOf(config);
    EXPECT_EQ(options.Filter, c.expectedFilter);
    EXPECT_EQ(options.SharpenAfterResize, c.expectedSharpen);
  }
}

// The colour and encoder keys as a run takes them: their choices in any letter case, any other
// text as the default.
TEST(RunOptionsTest, ColourAndEncoderKeysBecomeTheRunsOptions) {
  struct Case {
    const char* name;
    const char* colour;
    const char* optimize;
    bool progressive;
    OutputColour expectedColour;
    HuffmanTables expectedTables;
  };
  const Case cases[] = {
      {"built in", "keep", "auto", false, OutputColour::Keep, HuffmanTables::BySize},
      {"sRGB as written", "sRGB", "1", true, OutputColour::Srgb, HuffmanTables::Optimised},
      {"standard tables", "srgb", "0", false, OutputColour::Srgb, HuffmanTables::Standard},
      {"texts it does not know", "adobe", "yes", false, OutputColour::Keep, HuffmanTables::BySize},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    settings::ConfigSettings config = settings::DefaultConfigSettings();
    config.OutputColour = c.colour;
    config.Optimize = c.optimize;
    config.Progressive = c.progressive;
    const AdvancedOptions options = AdvancedOptionsOf(config);
    EXPECT_EQ(options.OutputColours, c.expectedColour);
    EXPECT_EQ(options.Tables, c.expectedTables);
    EXPECT_EQ(options.Progressive, c.progressive);
  }
}

}  // namespace
}  // namespace framara
