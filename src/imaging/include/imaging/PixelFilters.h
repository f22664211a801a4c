#pragma once

#include "imaging/PixelGrid.h"

namespace framara {

// Filters that rewrite a picture's pixel bytes in place, in scan order (rows from the top,
// pixels from the left); samples outside the picture are clamped to its edges, filler bytes
// are neither read nor written.
void Invert(TPixelGrid& grid);
void Sharpen(TPixelGrid& grid, int amount);
void SplitBlur(TPixelGrid& grid, int amount);
void GaussianBlur(TPixelGrid& grid, int amount);
void Emboss(TPixelGrid& grid);

}  // namespace framara
