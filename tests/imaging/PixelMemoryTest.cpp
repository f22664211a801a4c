#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>

#include "imaging/PixelBuffer.h"

namespace framara {
namespace {

constexpr std::int64_t kHugePage = std::int64_t{2} << 20;

// Buffers on both sides of the size from which pixel memory is mapped in huge pages: each is
// zero-filled to its last byte, its rows lie in it, and it survives a move and a release.
TEST(PixelMemoryTest, SmallAndPictureSizedBuffersAreZeroFilledAndMovable) {
  struct Case {
    const char* name;
    int width, height;
  };
  const Case cases[] = {
      {"just below one huge page", 1000, 699},  // 2 097 000 bytes
      {"just above one huge page", 1000, 700},  // 2 100 000 bytes
      {"several huge pages, odd stride", 2001, 1501},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TPixelBuffer buffer(c.width, c.height);
    const std::uint8_t* begin = buffer.PixelData;
    const std::uint8_t* end = begin + buffer.DataSize;
    EXPECT_TRUE(std::all_of(begin, end, [](std::uint8_t byte) { return byte == 0; }));
    if (buffer.DataSize >= kHugePage) {
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(buffer.PixelData) % kHugePage, 0u);
    }
    EXPECT_EQ(buffer.Rows[c.height - 1] + buffer.RowStride, end);
    buffer.PixelData[0] = 1;
    buffer.PixelData[buffer.DataSize - 1] = 2;
    TPixelBuffer moved(std::move(buffer));
    TPixelBuffer target(1, 1);
    target = std::move(moved);
    EXPECT_EQ(target.PixelData[0], 1);
    EXPECT_EQ(target.PixelData[target.DataSize - 1], 2);
  }
}

}  // namespace
}  // namespace framara
