#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace framara {

// How one fuzz input drives the decoder: five choice bytes, then the file's bytes.
//   0: the path (see JpegFuzzPath) and, for the whole and canvas paths, grayscale when odd
//      after dividing by the number of paths;
//   1, 2: the picture's top-left corner on the canvas, as signed bytes;
//   3, 4: the canvas width and height minus the picture's, as signed bytes.
// The row path reads rows * byte 1 / 255 rows before it finishes the decode.
enum class JpegFuzzPath : std::uint8_t { Whole, Canvas, Rows };
constexpr std::uint8_t kJpegFuzzPaths = 3;
constexpr std::size_t kJpegFuzzChoiceBytes = 5;

struct JpegFuzzChoice {
  JpegFuzzPath Path = JpegFuzzPath::Whole;
  bool Grayscale = false;
  std::int8_t X = 0, Y = 0;
  std::int8_t ExtraWidth = 0, ExtraHeight = 0;
};

// The rows the row path reads before it finishes the decode.
inline int RowsToRead(const JpegFuzzChoice& choice, int height) {
  return static_cast<int>(std::int64_t{height} * static_cast<std::uint8_t>(choice.X) / 255);
}

// The choice read from the first kJpegFuzzChoiceBytes bytes of `data`.
inline JpegFuzzChoice ReadJpegFuzzChoice(const std::uint8_t* data) {
  JpegFuzzChoice choice;
  choice.Path = static_cast<JpegFuzzPath>(data[0] % kJpegFuzzPaths);
  choice.Grayscale = data[0] / kJpegFuzzPaths % 2 == 1;
  choice.X = static_cast<std::int8_t>(data[1]);
  choice.Y = static_cast<std::int8_t>(data[2]);
  choice.ExtraWidth = static_cast<std::int8_t>(data[3]);
  choice.ExtraHeight = static_cast<std::int8_t>(data[4]);
  return choice;
}

inline std::string JpegFuzzInput(const JpegFuzzChoice& choice, std::string_view fileBytes) {
  const auto path = static_cast<std::uint8_t>(choice.Path);
  const std::uint8_t bytes[kJpegFuzzChoiceBytes] = {
      static_cast<std::uint8_t>(path + (choice.Grayscale ? kJpegFuzzPaths : 0)),
      static_cast<std::uint8_t>(choice.X), static_cast<std::uint8_t>(choice.Y),
      static_cast<std::uint8_t>(choice.ExtraWidth), static_cast<std::uint8_t>(choice.ExtraHeight)};
  return std::string(reinterpret_cast<const char*>(bytes), kJpegFuzzChoiceBytes) +
         std::string(fileBytes);
}

}  // namespace framara
