#pragma once

#include <cstdint>
#include <memory>

#include "imaging/PixelGrid.h"

namespace framara {

// A TPixelGrid that owns its pixel memory and row table. The pixel memory is one block of
// DataSize bytes; a buffer that cannot be allocated throws std::bad_alloc to the caller.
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

  struct FreeMemory {
    void operator()(std::uint8_t* memory) const;
  };
  std::unique_ptr<std::uint8_t, FreeMemory> memory_;
  std::unique_ptr<std::uint8_t*[]> rowTable_;
};

}  // namespace framara
