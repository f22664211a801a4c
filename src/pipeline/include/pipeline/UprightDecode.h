#pragma once

#include "codec/JpegCodec.h"
#include "imaging/PixelBuffer.h"

namespace framara {

// The picture of `decoder` (whose header is read, no decode begun) decoded in colour and
// turned upright for `orientation`: the pixels of a whole decode turned by TurnUpright, made
// without a second whole copy, since the decode is read a band of rows at a time and each
// band put straight where it lands after the turn. The decode is ended as FinishRows ends
// it, so Warning() is known afterwards.
TPixelBuffer DecodeUpright(JpegDecoder& decoder, int orientation);

// The stored rows such a decode holds at a time besides the upright picture.
inline constexpr int kUprightBandRows = 64;

}  // namespace framara
