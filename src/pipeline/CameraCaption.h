#pragma once

#include <string>

namespace framara {

class TPixelBuffer;

// Where the framing put the bottom margin and the signature, as the caption needs it.
struct CaptionPlace {
  int CanvasWidth = 0;     // W
  int Inset = 0;           // c: the margin's left and right edges are c and W - c
  int MarginTop = 0;       // T
  bool HasSignature = false;
  int SignatureWidth = 0;  // Ws
  bool LeftAlign = false;
};

// Draws the camera data line of the picture at `sourcePath` onto the canvas, over
// everything, glyphs only; nothing when the picture has no usable EXIF data.
void DrawCameraCaption(TPixelBuffer& canvas, const std::string& sourcePath,
                       const CaptionPlace& place);

}  // namespace framara
