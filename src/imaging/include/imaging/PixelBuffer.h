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

// The rows of a picture as they arrive one after another from the top: each row in turn is
// either read, `Read` filling the 3 * width bytes it is given, or passed over by `Skip`
// together with the rows next to it, which its reader never needs.
struct RowSource {
  std::function<void(std::uint8_t*)> Read;
  std::function<void(int count)> Skip;
};

// SmoothResize of a source of width x height pixels, at least two wide, that arrives row by
// row from `source`: only the rows the destination uses are read, each once, and only two
// are held at a time; the rest, up to the source's last row, are skipped. The destination
// comes out byte for byte as SmoothResize of the whole source makes it (the equal-size copy
// reads the rows straight into the destination).
void SmoothResizeRows(int width, int height, const RowSource& source, TPixelBuffer& destination);

}  // namespace framara
