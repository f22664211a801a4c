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
// Sharpens for screens: each byte moves away from its 3 x 3 binomial blur by amount / 100 of
// their difference (amount 0 to 100; 0 leaves every byte as it is).
void UnsharpMask(TPixelGrid& grid, int amount);

}  // namespace framara
