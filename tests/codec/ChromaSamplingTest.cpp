#include <gtest/gtest.h>

#include "codec/ChromaSampling.h"

namespace framara {
namespace {

TEST(ChromaSamplingTest, SettingAndQualityChooseTheFactors) {
  constexpr ChromaSampling full{1, 1};
  constexpr ChromaSampling half{2, 2};
  struct Case {
    const char* name;
    const char* setting;
    int quality;
    ChromaSampling expected;
  };
  const Case cases[] = {
      {"auto at 95 keeps full colour", "auto", 95, full},
      {"auto at exactly 90 keeps full colour", "auto", 90, full},
      {"auto at 89 halves colour", "auto", 89, half},
      {"auto at 0 halves colour", "auto", 0, half},
      {"auto at 100 keeps full colour", "auto", 100, full},
      {"420 at 95 halves colour", "420", 95, half},
      {"420 at 50 halves colour", "420", 50, half},
      {"444 at 95 keeps full colour", "444", 95, full},
      {"444 at 10 keeps full colour", "444", 10, full},
      {"an empty text reads as auto", "", 95, full},
      {"an unknown text reads as auto", "422", 60, half},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ChromaSamplingFor(c.setting, c.quality), c.expected);
  }
}

}  // namespace
}  // namespace framara
