/*
 * Reads a signed 32-bit integer from text in one pass from left to right: blanks, sign, base
 * prefix, then digits that must reach the end of the text. The throwing form calls the optional
 * one and adds only the error.
 */
#include "common/IntegerText.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <string>

#include "common/UserError.h"

namespace framara {

std::optional<int> ParseInteger(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) {
    negative = text[at] == '-';
    ++at;
  }
  int base = 10;
  if (at < text.size() && text[at] == '$') {
    base = 16;
    ++at;
  } else if (at + 1 < text.size() && text[at] == '0' &&
             (text[at + 1] == 'x' || text[at + 1] == 'X')) {
    base = 16;
    at += 2;
  }
  std::string_view digits = text.substr(at);
  // Catches a bare sign or prefix, such as "-" or "0x", as well as empty text.
  if (digits.empty()) return std::nullopt;
  // An unsigned target makes from_chars refuse a second sign, so "--5" and "$-1" give no value.
  std::uint64_t magnitude = 0;
  auto [end, error] =
      std::from_chars(digits.data(), digits.data() + digits.size(), magnitude, base);
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  // Hexadecimal texts may spell a negative number in 32 bits, as "$FFFFFFFF" for -1.
  const std::uint64_t limit = base == 16 ? 0xFFFFFFFFull
                              : negative
                                  ? 0x80000000ull
                                  : static_cast<std::uint64_t>(std::numeric_limits<int>::max());
  if (magnitude > limit) return std::nullopt;
  auto value = static_cast<std::int64_t>(magnitude);
  // The low 32 bits are reread as signed, so "$FFFFFFFF" becomes -1 and "-$FFFFFFFF" becomes 1.
  // The 64-bit type lets -2147483648 be negated without overflow.
  if (base == 16) value = static_cast<std::int32_t>(static_cast<std::uint32_t>(magnitude));
  return static_cast<int>(negative ? -value : value);
}

int IntegerOrThrow(std::string_view text) {
  if (auto value = ParseInteger(text)) return *value;
  throw UserError(Message::NotValidInteger, text);
}

}  // namespace framara
