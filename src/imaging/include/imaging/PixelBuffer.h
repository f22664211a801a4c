#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "imaging/PixelGrid.h"

namespace framara {

// Releases a buffer's pixel memory: frees it from the heap, or unmaps `MappedBytes` of a
// mapping.
struct FreePixelMemory {
  std::size_t MappedBytes = 0;
  void operator()(std::uint8_t* memory) const;
};

// A TPixelGrid that owns its pixel memory and row table. The pixel memory is one block of
// DataSize bytes; a buffer that cannot be allocated throws std::bad_alloc to the caller.
// Picture-sized memory (2 MiB and more) is mapped 2 MiB aligned and advised for huge pages,
// so that a camera picture costs a few dozen page faults rather than tens of thousands.
class TPixelBuffer : public TPixelGrid {
 public:
  // A zero-filled buffer of that size (negative sizes count as 0).
  TPixelBuffer(int width, int height);
  // A copy of another picture's pixels, filler bytes included.
  explicit TPixelBuffer(const TPixelGrid& source);
  TPixelBuffer(TPixelBuffer&& other) noexcept;
  TPixelBuffer& operator=(TPixelBuffer&& other) noexcept;
  TPixelBuffer(const TPixelBuffer&) = delete;
  TPixelBuffer& operator=(const TPixelBuffer&) = delete;
  virtual ~TPixelBuffer();

  // Copies all pixels into `target` with pixel (0, 0) at (x, y); what falls outside the
  // target is clipped. The target's filler bytes are never touched.
  void Draw(TPixelGrid& target, int x, int y) const;

  // Fills `destination` (built at the target size) by bilinear interpolation.
  void SmoothResize(TPixelBuffer& destination) const;
  // Fills `destination` by nearest neighbour.
  void Resize(TPixelBuffer& destination) const;

 private:
  void Initialize();
  void AllocatePixels();

  std::unique_ptr<std::uint8_t, FreePixelMemory> memory_;
  std::unique_ptr<std::uint8_t*[]> rowTable_;
};

// SmoothResize of a source of width x height pixels, at least two wide, that arrives row by
// row: each call of `readRow` fills the 3 * width bytes it is given with the next source row,
// from the top. Only two source rows are held at a time, and reading stops at the last row
// the destination needs; the destination comes out byte for byte as SmoothResize of the whole
// source makes it (the equal-size copy reads the rows straight into the destination).
void SmoothResizeRows(int width, int height, const std::function<void(std::uint8_t*)>& readRow,
                      TPixelBuffer& destination);

}  // namespace framara
