#pragma once

#include <cstdint>
#include <string>

namespace framara {

// The most pixels a decoded picture or a canvas may have (768 MiB of pixel memory). A file
// or a setting that asks for more is refused before any memory is taken for it.
constexpr std::int64_t kMaxPicturePixels = std::int64_t{1} << 28;

// The size as messages show it: "W x H".
std::string PictureSizeText(std::int64_t width, std::int64_t height);

// Raises "The borders leave no room for the picture (W x H)" for a side of zero or below and
// "The picture is too large to be framed (W x H)" above kMaxPicturePixels.
void RequireFramableSize(std::int64_t width, std::int64_t height);

}  // namespace framara
