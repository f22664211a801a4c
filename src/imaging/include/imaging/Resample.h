#pragma once

#include <cstdint>

#include "imaging/PixelBuffer.h"
#include "imaging/PixelGrid.h"

namespace framara {

// Fills `destination` (already built at the target size, any size >= 1x1) from `source` with a
// separable Lanczos 3 filter scaled to the reduction (support 3 * max(1, scale) source pixels),
// pixel centres mapped onto pixel centres, every source row and column used. Upscaling uses the
// same kernel. Near the edges the filter keeps only the taps inside the picture, scaled to sum
// to one. Rows are filtered first, their results clamped to 0..255, then columns; in fixed point,
// within one level of the exact filter, and a constant picture stays exactly constant. The
// destination's filler bytes are not written.
void LanczosResize(const TPixelGrid& source, TPixelGrid& destination);

// The same result, byte for byte, for a source of width x height arriving row by row from the
// top through `source.Read` (every row read once, in order; Skip never called), holding only the
// rows the vertical filter needs at a time (a ring of horizontally-resampled rows).
void LanczosResizeRows(int width, int height, const RowSource& source, TPixelGrid& destination);

// The most memory LanczosResizeRows holds at once besides the source's rows, for a source of
// width x height and a target of targetWidth x targetHeight (all >= 1): the ring of
// horizontally-resampled rows, a row of sums, and the weights of both passes.
std::int64_t LanczosResizeRowsBytes(int width, int height, int targetWidth, int targetHeight);

// LanczosResize in portable code alone, without the processor's wider vector instructions where
// LanczosResize uses them: the same bytes, so that tests can compare the two.
void LanczosResizePortable(const TPixelGrid& source, TPixelGrid& destination);

}  // namespace framara
