#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "imaging/PixelBuffer.h"

namespace framara {

// The most pixels a bitmap may declare (96 MiB of pixel memory): far more than any signature
// needs, and refused before any memory is taken for it.
constexpr std::int64_t kMaxBitmapPixels = std::int64_t{1} << 25;

// The pixels of a BMP file's bytes in the buffer's layout. Read: 1, 4 and 8 bits with a
// palette (uncompressed, or run-length encoded at 4 and 8 bits), 16 bits (5-5-5, or colour
// masks), 24 bits, and 32 bits (plain or with colour masks; an alpha channel is dropped, so
// the pixels are drawn opaque), stored bottom-up or top-down, behind a 12-byte core header or
// an info header of 40, 52, 56, 108 or 124 bytes. Pixels a run-length encoding skips take the
// palette's first colour. Anything else, a size above `maxPixels` and pixel data that does
// not lie wholly inside the bytes raise "Bitmap image is not valid".
TPixelBuffer DecodeBmp(std::span<const std::uint8_t> bytes,
                       std::int64_t maxPixels = kMaxBitmapPixels);

// DecodeBmp of the file at `path`. Only a regular file is read; a missing one, or a folder,
// a FIFO or a device, raises "Cannot open file <path>" without waiting on it.
TPixelBuffer ReadBmpFile(const std::string& path);

}  // namespace framara
