#pragma once

#include <cstdint>

#include "codec/JpegCodec.h"
#include "pipeline/ConversionOptions.h"

namespace framara {

// The most memory SourceFrame and the encoder hold at once for the picture of `decoder`
// (its header read) under `options`, with `orientation` as the options take it: what the
// library keeps for the decode, the upright picture of a turned one (and the band of stored
// rows it is decoded through), the whole decoded picture of a sharpened resize, the rows and
// weights of the resize, the resized picture and a filter's copy of it, the canvas rows
// between the decoder and the encoder, and the encoder's coefficients of the whole canvas
// where its tables or scans need them. A picture that keeps its size and needs no turn holds
// only those rows, whatever its size.
std::int64_t PictureHeldBytes(const JpegDecoder& decoder, int orientation,
                              const ConversionOptions& options);

}  // namespace framara
