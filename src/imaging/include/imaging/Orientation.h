#pragma once

#include "imaging/PixelBuffer.h"

namespace framara {

// The EXIF Orientation values 1 to 8: how the stored rows must be turned to stand upright.
// 1 is upright as stored; 2 mirrored left to right; 3 turned half round; 4 mirrored top to
// bottom; 5 mirrored over the main diagonal; 6 to be turned a quarter clockwise; 7 mirrored
// over the other diagonal; 8 to be turned a quarter counter-clockwise. Any other value reads
// as 1.
int NormalizedOrientation(int orientation);

// True when the value needs no turn at all.
bool IsUpright(int orientation);

// True for 5 to 8, whose upright picture has width and height swapped.
bool SwapsSides(int orientation);

// The picture turned upright for its Orientation, in a new buffer (Height x Width for 5 to 8);
// its filler bytes are zero. For an upright value the result is a plain copy.
TPixelBuffer TurnUpright(const TPixelGrid& picture, int orientation);

// Puts `band`, the stored rows [top, top + band.Height) of a picture `storedHeight` rows high,
// where TurnUpright puts them in `upright` (sized as TurnUpright sizes it). Every band of the
// picture placed once gives TurnUpright's pixels, while only a band of the stored picture is
// held at a time. The filler bytes of `upright` are never touched.
void PlaceTurnedBand(const TPixelGrid& band, int top, int storedHeight, int orientation,
                     TPixelGrid& upright);

}  // namespace framara
