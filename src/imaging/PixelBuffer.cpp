#include "imaging/PixelBuffer.h"

#include <sys/mman.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <new>
#include <utility>
#include <vector>

namespace framara {

namespace {

// Copies pixel `x` of `row` to pixel `to` of `target`.
void CopyPixel(const std::uint8_t* row, std::int64_t x, std::uint8_t* target, std::int64_t to) {
  std::memcpy(target + 3 * to, row + 3 * x, 3);
}

constexpr std::size_t kHugePage = std::size_t{2} << 20;

// Fresh anonymous memory of `bytes` rounded up to whole huge pages, aligned to a huge page
// and advised to be backed by them. The kernel hands it out zero-filled, as calloc does.
std::uint8_t* MapHugePages(std::size_t bytes, std::size_t& mappedBytes) {
  mappedBytes = (bytes + kHugePage - 1) / kHugePage * kHugePage;
  // One huge page more than needed, so that an aligned start lies inside; the two ends that
  // fall outside the aligned run are given back at once.
  const std::size_t reserved = mappedBytes + kHugePage;
  void* mapping =
      mmap(nullptr, reserved, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapping == MAP_FAILED) throw std::bad_alloc();
  auto* start = static_cast<std::uint8_t*>(mapping);
  const std::size_t head =
      (kHugePage - reinterpret_cast<std::uintptr_t>(start) % kHugePage) % kHugePage;
  if (head > 0) munmap(start, head);
  munmap(start + head + mappedBytes, kHugePage - head);
  // Without huge pages the memory is just as good, only slower to fault in.
  madvise(start + head, mappedBytes, MADV_HUGEPAGE);
  return start + head;
}

}  // namespace

void FreePixelMemory::operator()(std::uint8_t* memory) const {
  if (MappedBytes > 0) {
    munmap(memory, MappedBytes);
  } else {
    std::free(memory);
  }
}

TPixelBuffer::TPixelBuffer(int width, int height) {
  Width = std::max(width, 0);
  Height = std::max(height, 0);
  Initialize();
}

TPixelBuffer::TPixelBuffer(const TPixelGrid& source) {
  Width = std::max(source.Width, 0);
  Height = std::max(source.Height, 0);
  Initialize();
  for (int y = 0; y < Height; ++y) std::memcpy(Rows[y], source.Rows[y], RowStride);
}

TPixelBuffer::TPixelBuffer(TPixelBuffer&& other) noexcept
    : TPixelGrid(std::exchange(static_cast<TPixelGrid&>(other), TPixelGrid{})),
      memory_(std::move(other.memory_)),
      rowTable_(std::move(other.rowTable_)) {}

TPixelBuffer& TPixelBuffer::operator=(TPixelBuffer&& other) noexcept {
  if (this != &other) {
    static_cast<TPixelGrid&>(*this) = std::exchange(static_cast<TPixelGrid&>(other), TPixelGrid{});
    memory_ = std::move(other.memory_);
    rowTable_ = std::move(other.rowTable_);
  }
  return *this;
}

TPixelBuffer::~TPixelBuffer() = default;

// Sets the row geometry from Width and Height, allocates the zero-filled pixel memory and
// points the row table into it. A row longer than the 32-bit stride allows, or memory that
// cannot be had, throws std::bad_alloc.
void TPixelBuffer::Initialize() {
  RowFill = Width % 4;
  const std::int64_t stride = 3 * std::int64_t{Width} + RowFill;
  if (stride > std::numeric_limits<std::int32_t>::max()) throw std::bad_alloc();
  RowStride = static_cast<std::int32_t>(stride);
  DataSize = stride * Height;
  AllocatePixels();
  PixelData = memory_.get();
  if (Height > 0) rowTable_ = std::make_unique<std::uint8_t*[]>(Height);
  Rows = rowTable_.get();
  for (int y = 0; y < Height; ++y) Rows[y] = PixelData + std::int64_t{y} * RowStride;
}

// Zero-filled pixel memory of DataSize bytes: mapped in huge pages for a picture-sized
// buffer, from the heap otherwise.
void TPixelBuffer::AllocatePixels() {
  if (static_cast<std::uint64_t>(DataSize) >= kHugePage) {
    if (static_cast<std::uint64_t>(DataSize) > std::numeric_limits<std::size_t>::max() / 2) {
      throw std::bad_alloc();
    }
    std::size_t mappedBytes = 0;
    std::uint8_t* pixels = MapHugePages(static_cast<std::size_t>(DataSize), mappedBytes);
    memory_ = std::unique_ptr<std::uint8_t, FreePixelMemory>(pixels, FreePixelMemory{mappedBytes});
    return;
  }
  // One byte at least, so that PixelData is a real address even for an empty picture.
  auto* pixels = static_cast<std::uint8_t*>(std::calloc(std::max<std::int64_t>(DataSize, 1), 1));
  if (!pixels) throw std::bad_alloc();
  memory_ = std::unique_ptr<std::uint8_t, FreePixelMemory>(pixels, FreePixelMemory{});
}

void TPixelBuffer::Draw(TPixelGrid& target, int x, int y) const {
  const std::int64_t firstColumn = std::max<std::int64_t>(0, -std::int64_t{x});
  const std::int64_t endColumn = std::min<std::int64_t>(Width, std::int64_t{target.Width} - x);
  const std::int64_t firstRow = std::max<std::int64_t>(0, -std::int64_t{y});
  const std::int64_t endRow = std::min<std::int64_t>(Height, std::int64_t{target.Height} - y);
  if (firstColumn >= endColumn) return;
  for (std::int64_t row = firstRow; row < endRow; ++row) {
    std::memcpy(target.Rows[row + y] + 3 * (firstColumn + x), Rows[row] + 3 * firstColumn,
                3 * (endColumn - firstColumn));
  }
}

namespace {

// The bilinear interpolation of SmoothResize in 15-bit fixed point, for a source of
// width x height pixels (at least two wide) and a destination of another size. `rowsAt(upper,
// lower)` gives the two source rows of each destination row, asked for in top-down order.
// Positions are 64-bit so that sources wider or taller than 65536 pixels give the same results
// as the 32-bit arithmetic gives below.
template <typename RowPair>
void Interpolate(int width, int height, TPixelBuffer& destination, RowPair rowsAt) {
  const int targetWidth = destination.Width;
  const int targetHeight = destination.Height;
  const std::int64_t stepX = (std::int64_t{width - 1} * 32768) / targetWidth;
  const std::int64_t stepY = (std::int64_t{height - 1} * 32768) / targetHeight;
  std::int64_t positionY = 0;
  for (int i = 0; i < targetHeight; ++i, positionY += stepY) {
    const std::int64_t upperRow = positionY >> 15;
    const int fractionY = static_cast<int>(positionY & 32767);
    const int inverseY = 32768 - fractionY;
    const auto [upper, lower] = rowsAt(upperRow, upperRow < height - 1 ? upperRow + 1 : upperRow);
    std::uint8_t* target = destination.Rows[i];
    std::int64_t positionX = 0;
    for (int j = 0; j < targetWidth; ++j, positionX += stepX, target += 3) {
      const std::int64_t offset = 3 * (positionX >> 15);
      const int fractionX = static_cast<int>(positionX & 32767);
      const int upperRight = (fractionX * inverseY) >> 15;
      const int upperLeft = inverseY - upperRight;
      const int lowerRight = (fractionX * fractionY) >> 15;
      const int lowerLeft = fractionY - lowerRight;
      for (int byte = 0; byte < 3; ++byte) {
        const std::int64_t left = offset + byte;
        target[byte] =
            static_cast<std::uint8_t>((upper[left] * upperLeft + upper[left + 3] * upperRight +
                                       lower[left] * lowerLeft + lower[left + 3] * lowerRight) >>
                                      15);
      }
    }
  }
}

using RowPointers = std::pair<const std::uint8_t*, const std::uint8_t*>;

}  // namespace

void TPixelBuffer::SmoothResize(TPixelBuffer& destination) const {
  if (destination.Width < 1 || destination.Height < 1 || Width < 1 || Height < 1) return;
  if (Width == 1) return Resize(destination);
  if (destination.Width == Width && destination.Height == Height) {
    std::memcpy(destination.PixelData, PixelData, DataSize);
    return;
  }
  Interpolate(Width, Height, destination, [this](std::int64_t upper, std::int64_t lower) {
    return RowPointers(Rows[upper], Rows[lower]);
  });
}

void SmoothResizeRows(int width, int height, const RowSource& source, TPixelBuffer& destination) {
  if (destination.Width < 1 || destination.Height < 1 || width < 2 || height < 1) return;
  if (destination.Width == width && destination.Height == height) {
    for (int y = 0; y < height; ++y) source.Read(destination.Rows[y]);
    return;
  }
  // Source row y is read into slot y mod 2. A destination row asks for two neighbouring rows
  // at or below those of the row before, so both are still in the window, and the rows above
  // the upper one that were not read are never asked for again.
  const std::size_t rowBytes = 3 * static_cast<std::size_t>(width);
  std::vector<std::uint8_t> window(2 * rowBytes);
  std::int64_t rowsPassed = 0;
  const auto skipTo = [&](std::int64_t y) {
    if (rowsPassed < y) source.Skip(static_cast<int>(y - rowsPassed));
    rowsPassed = std::max(rowsPassed, y);
  };
  const auto rowAt = [&](std::int64_t y) -> const std::uint8_t* {
    skipTo(y);
    if (rowsPassed == y) source.Read(window.data() + rowsPassed++ % 2 * rowBytes);
    return window.data() + y % 2 * rowBytes;
  };
  Interpolate(width, height, destination, [&](std::int64_t upper, std::int64_t lower) {
    const std::uint8_t* upperRow = rowAt(upper);  // before the lower one, which may be below it
    return RowPointers(upperRow, rowAt(lower));
  });
  skipTo(height);
}

// Nearest neighbour: 16.16 fixed-point sampling when either direction shrinks, otherwise
// replication of each source pixel into a block of the scaled size.
void TPixelBuffer::Resize(TPixelBuffer& destination) const {
  const int targetWidth = destination.Width;
  const int targetHeight = destination.Height;
  if (targetWidth < 1 || targetHeight < 1 || Width < 1 || Height < 1) return;
  if (targetWidth == Width && targetHeight == Height) {
    std::memcpy(destination.PixelData, PixelData, DataSize);
    return;
  }
  // Single-precision scale factors; the quotient is taken wide and rounded once to float.
  const float factorX = static_cast<float>(static_cast<long double>(targetWidth) / Width);
  const float factorY = static_cast<float>(static_cast<long double>(targetHeight) / Height);
  if (factorX < 1 || factorY < 1) {
    const std::int64_t stepX = (std::int64_t{Width} * 65536) / targetWidth;
    const std::int64_t stepY = (std::int64_t{Height} * 65536) / targetHeight;
    std::int64_t positionY = 0;
    for (int i = 0; i < targetHeight; ++i, positionY += stepY) {
      const std::uint8_t* source = Rows[positionY >> 16];
      std::int64_t positionX = 0;
      for (int j = 0; j < targetWidth; ++j, positionX += stepX) {
        CopyPixel(source, positionX >> 16, destination.Rows[i], j);
      }
    }
    return;
  }
  // The block sizes round factor + 0.5 to the nearest integer, ties to even (the default
  // floating-point rounding mode); the block positions truncate the extended-precision
  // products.
  const auto blockWidth = static_cast<std::int64_t>(std::nearbyint(factorX + 0.5L));
  const auto blockHeight = static_cast<std::int64_t>(std::nearbyint(factorY + 0.5L));
  std::vector<std::uint8_t> line(3 * std::size_t(targetWidth));
  for (int y = 0; y < Height; ++y) {
    for (int x = 0; x < Width; ++x) {
      const auto first = static_cast<std::int64_t>(static_cast<long double>(x) * factorX);
      const std::int64_t end = std::min<std::int64_t>(first + blockWidth, targetWidth);
      for (std::int64_t to = first; to < end; ++to) CopyPixel(Rows[y], x, line.data(), to);
    }
    const auto first = static_cast<std::int64_t>(static_cast<long double>(y) * factorY);
    const std::int64_t end = std::min<std::int64_t>(first + blockHeight, targetHeight);
    for (std::int64_t row = first; row < end; ++row) {
      std::memcpy(destination.Rows[row], line.data(), line.size());
    }
  }
}

}  // namespace framara
