#include "Utf8.h"

#include <array>

namespace framara {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The length of the sequence a lead byte begins, or 0 for a byte no sequence begins with.
int SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead < 0xE0) return 2;
  if (lead >= 0xE0 && lead < 0xF0) return 3;
  if (lead >= 0xF0 && lead < 0xF5) return 4;
  return 0;
}

}  // namespace

std::u32string CodePoints(std::string_view text) {
  // The smallest code point each length may encode; anything below is an overlong form.
  constexpr std::array<char32_t, 5> kLowest = {0, 0, 0x80, 0x800, 0x10000};
  constexpr std::array<unsigned char, 5> kLeadBits = {0, 0x7F, 0x1F, 0x0F, 0x07};
  std::u32string points;
  std::size_t at = 0;
  while (at < text.size()) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const int length = SequenceLength(lead);
    bool valid = length > 0 && static_cast<std::size_t>(length) <= text.size() - at;
    char32_t point = lead & kLeadBits[static_cast<std::size_t>(length)];
    for (int i = 1; valid && i < length; ++i) {
      const auto next = static_cast<unsigned char>(text[at + static_cast<std::size_t>(i)]);
      valid = (next & 0xC0) == 0x80;
      point = point << 6 | (next & 0x3F);
    }
    valid = valid && point >= kLowest[static_cast<std::size_t>(length)] && point <= 0x10FFFF &&
            (point < 0xD800 || point > 0xDFFF);
    points.push_back(valid ? point : kReplacement);
    at += valid ? static_cast<std::size_t>(length) : 1;
  }
  return points;
}

}  // namespace framara
