/*
 * Puts a picture's size into words and throws when it is empty or too large.
 */
#include "codec/PictureLimits.h"

#include "common/UserError.h"

namespace framara {

std::string PictureSizeText(std::int64_t width, std::int64_t height) {
  return std::to_string(width) + " x " + std::to_string(height);
}

void RequireFramableSize(std::int64_t width, std::int64_t height) {
  const std::string size = PictureSizeText(width, height);
  // Comes before the area test because two negative sides would multiply to a positive area.
  if (width <= 0 || height <= 0) throw UserError(Message::NoRoomForPicture, size);
  if (width * height > kMaxPicturePixels) throw UserError(Message::PictureTooLarge, size);
}

}  // namespace framara
