/*
 * Makes text fit to print by walking it from the front: PrintableSequence measures the next valid
 * character, which is copied whole, and where it returns 0 a single byte is escaped instead.
 */
#include "cli/PrintableText.h"

#include <cstdint>

namespace framara::cli {
namespace {

void AppendEscaped(std::string& printable, unsigned char byte) {
  static constexpr char kHexDigits[] = "0123456789abcdef";
  printable += "\\x";
  // The high four bits come first: 0x1B gives digits 1 and b, hence \x1b.
  printable += kHexDigits[byte >> 4];
  printable += kHexDigits[byte & 0x0F];
}

// The length of the valid UTF-8 sequence at the start of `text` that encodes no control
// character, or 0.
std::size_t PrintableSequence(std::string_view text) {
  // Reads the first byte unchecked, so callers must pass non-empty text.
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead >= 0x20 && lead < 0x7F) return 1;
  std::size_t length = 0;
  std::uint32_t codePoint = 0;
  // C0 and C1 are left out because they could only start overlong forms of ASCII.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    codePoint = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    codePoint = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    codePoint = lead & 0x07;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0) != 0x80) return 0;
    codePoint = (codePoint << 6) | (next & 0x3F);
  }
  // Overlong forms, surrogates, values beyond Unicode and the C1 controls are refused.
  static constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (codePoint < kSmallest[length] || codePoint > 0x10FFFF) return 0;
  if (codePoint >= 0xD800 && codePoint <= 0xDFFF) return 0;
  // For example, C2 9B decodes to 0x9B and is refused, so it prints as \xc2\x9b.
  if (codePoint >= 0x80 && codePoint <= 0x9F) return 0;
  return length;
}

}  // namespace

std::string PrintableText(std::string_view text) {
  std::string printable;
  printable.reserve(text.size());
  while (!text.empty()) {
    const std::size_t length = PrintableSequence(text);
    if (length == 0) {
      AppendEscaped(printable, static_cast<unsigned char>(text[0]));
      // Drops one byte only, so valid characters right after a broken sequence are still
      // recognized.
      text.remove_prefix(1);
    } else {
      printable.append(text.substr(0, length));
      text.remove_prefix(length);
    }
  }
  return printable;
}

}  // namespace framara::cli
