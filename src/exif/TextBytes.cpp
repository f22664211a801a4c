/*
 * Converts stored text bytes to UTF-8, either from UTF-16 or from bytes of uncertain encoding.
 * Both conversions accept malformed input and build their result with AppendUtf8, which checks
 * nothing, so they must hand it only code points that are not surrogates.
 */
#include "exif/TextBytes.h"

#include <cstdint>

namespace framara {
namespace {

// The length of the UTF-8 sequence at `at`, or 0 when the bytes there are not one.
std::size_t Utf8SequenceLength(std::string_view bytes, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
  const std::uint8_t lead = byte(at);
  std::size_t length = 0;
  std::uint32_t lowest = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, lowest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, lowest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, lowest = 0x10000;
  } else {
    return 0;
  }
  // Must precede the loop, which reads the continuation bytes without a bounds check of its own.
  if (bytes.size() - at < length) return 0;
  // The mask keeps the lead byte's value bits, 0x0F for length 3: E2 82 AC gives 0x2, then 0x82,
  // then 0x20AC.
  std::uint32_t code = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(at + i) & 0x3F);
  }
  const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  // The lower bound rejects overlong forms: E0 80 80 decodes to 0, below 0x800.
  return code >= lowest && code <= 0x10FFFF && !surrogate ? length : 0;
}

void AppendUtf8(std::string& text, char32_t code) {
  const auto byte = [](char32_t value) { return static_cast<char>(value); };
  if (code < 0x80) {
    text += byte(code);
  } else if (code < 0x800) {
    text += {byte(0xC0 | code >> 6), byte(0x80 | (code & 0x3F))};
  } else if (code < 0x10000) {
    text += {byte(0xE0 | code >> 12), byte(0x80 | (code >> 6 & 0x3F)), byte(0x80 | (code & 0x3F))};
  } else {
    text += {byte(0xF0 | code >> 18), byte(0x80 | (code >> 12 & 0x3F)),
             byte(0x80 | (code >> 6 & 0x3F)), byte(0x80 | (code & 0x3F))};
  }
}

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kByteOrderMark = 0xFEFF;
constexpr char32_t kSwappedByteOrderMark = 0xFFFE;

bool IsHighSurrogate(char32_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char32_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace

std::string Utf16AsUtf8(std::string_view bytes, bool bigEndian) {
  std::u16string units;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto first = static_cast<std::uint8_t>(bytes[i]);
    const auto second = static_cast<std::uint8_t>(bytes[i + 1]);
    units.push_back(static_cast<char16_t>(bigEndian ? first << 8 | second : second << 8 | first));
  }
  std::size_t at = 0;
  if (!units.empty() && (units[0] == kByteOrderMark || units[0] == kSwappedByteOrderMark)) {
    if (units[0] == kSwappedByteOrderMark) {
      // A swapped mark shows that the units were read in the wrong order, so the mark overrides
      // bigEndian.
      for (char16_t& unit : units) unit = static_cast<char16_t>(unit << 8 | unit >> 8);
    }
    at = 1;
  }
  std::string text;
  for (; at < units.size(); ++at) {
    const char32_t unit = units[at];
    if (IsHighSurrogate(unit) && at + 1 < units.size() && IsLowSurrogate(units[at + 1])) {
      // A pair carries 20 bits above 0x10000: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
      // The increment consumes the low half.
      AppendUtf8(text, 0x10000 + ((unit - 0xD800) << 10) + (units[++at] - 0xDC00));
    } else {
      AppendUtf8(text, IsHighSurrogate(unit) || IsLowSurrogate(unit) ? kReplacement : unit);
    }
  }
  // The loop above skips an odd last byte; it shows up here as one replacement character.
  if (bytes.size() % 2 != 0) AppendUtf8(text, kReplacement);
  return text;
}

std::string TextBytesAsUtf8(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    const auto byte = static_cast<std::uint8_t>(bytes[i]);
    const std::size_t length = byte < 0x80 ? 1 : Utf8SequenceLength(bytes, i);
    if (length > 0) {
      text.append(bytes.substr(i, length));
      i += length;
    } else {
      // A byte outside valid UTF-8 is taken as the code point of the same number, as in Latin-1: a
      // lone E9 becomes C3 A9. The text can therefore outgrow the reserved size.
      AppendUtf8(text, byte);
      ++i;
    }
  }
  return text;
}

}  // namespace framara
