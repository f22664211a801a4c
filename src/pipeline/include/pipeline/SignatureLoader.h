#pragma once

#include <string>

#include "imaging/PixelBuffer.h"

namespace framara {

// Loads a BMP file (any variant the image library reads) into the pixel layout. A missing
// file raises "Cannot open file %s"; a file that is not a readable BMP raises
// "Bitmap image is not valid".
TPixelBuffer LoadSignature(const std::string& path);

}  // namespace framara
