#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "exif/CameraInfo.h"

namespace framara {

class TPixelGrid;
class CaptionFont;

// Longest caption text in bytes; a longer one (only extreme EXIF values give one) is cut.
inline constexpr std::size_t kCaptionTextLimit = 159;

// Where the framing put the bottom margin and the signature, as the caption needs it.
struct CaptionPlace {
  int CanvasWidth = 0;  // W
  int Inset = 0;        // c: the margin's left and right edges are c and W - c
  int MarginTop = 0;    // T
  bool HasSignature = false;
  int SignatureWidth = 0;  // Ws
  bool LeftAlign = false;
};

// The caption line of a record: the model up to its first zero byte without trailing blanks,
// the exposure time (as 1/n up to 1/4 s, longer ones in seconds with one decimal) and the
// f-number. An exposure whose 1/n has no integer n (exactly 0, or one too short for a 32-bit
// n) is shown in seconds. A value the record lacks is left out with its label; a record that
// is not valid, or lacks both values, has no caption.
std::optional<std::string> CameraCaptionText(const CameraInfo& info);

// The caption of one picture: its camera data and the font the run draws every caption in.
// Without a font, or with a record that is not valid, there is no caption.
struct Caption {
  CameraInfo Camera;
  CaptionFont* Font = nullptr;
};

// Draws the camera data line onto the canvas, over everything, glyphs only; `canvas` may hold
// a few of the canvas rows, with the margin top given relative to its first. Nothing when the
// caption has no font or its record gives no caption text.
void DrawCameraCaption(TPixelGrid& canvas, const Caption& caption, const CaptionPlace& place);

}  // namespace framara
