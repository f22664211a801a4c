#pragma once

#include "imaging/PixelGrid.h"

namespace framara {

// Turns every pixel gray with Y = 0.299 R + 0.587 G + 0.114 B, rounded to the nearest level
// (halves up). Filler bytes are not touched.
void ConvertToGray(TPixelGrid& picture);

}  // namespace framara
