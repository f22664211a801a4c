#include "codec/PictureLimits.h"

#include <string>

#include "common/UserError.h"

namespace framara {

void RequireFramableSize(std::int64_t width, std::int64_t height) {
  std::string size = std::to_string(width) + " x " + std::to_string(height);
  if (width <= 0 || height <= 0) throw UserError(Message::NoRoomForPicture, size);
  if (width * height > kMaxPicturePixels) throw UserError(Message::PictureTooLarge, size);
}

}  // namespace framara
