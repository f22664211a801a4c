/*
 * Builds the one-line progress text: counts, percentage, speed, time left and picture name, cut to
 * the terminal's width. The width is measured in columns rather than bytes, so the cut never
 * splits a character of valid UTF-8.
 */
#include "cli/ProgressLine.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "cli/PrintableText.h"

namespace framara::cli {
namespace {

// "M:SS", or "H:MM:SS" from an hour on.
std::string Duration(double seconds) {
  // The cap comes before the rounding, so a huge estimate cannot overflow; it shows as 99:59:59.
  // 3725 seconds give 1:02:05.
  const auto whole = static_cast<long long>(std::llround(std::min(seconds, 359999.0)));
  char text[32];
  if (whole >= 3600) {
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60,
                  whole % 60);
  } else {
    std::snprintf(text, sizeof text, "%lld:%02lld", whole / 60, whole % 60);
  }
  return text;
}

// The columns a code point takes: two for the East Asian wide ranges, one otherwise.
int ColumnsOf(std::uint32_t codePoint) {
  const bool wide = (codePoint >= 0x1100 && codePoint <= 0x115F) ||
                    (codePoint >= 0x2E80 && codePoint <= 0xA4CF) ||
                    (codePoint >= 0xAC00 && codePoint <= 0xD7A3) ||
                    (codePoint >= 0xF900 && codePoint <= 0xFAFF) ||
                    (codePoint >= 0xFE30 && codePoint <= 0xFE4F) ||
                    (codePoint >= 0xFF00 && codePoint <= 0xFF60) ||
                    (codePoint >= 0xFFE0 && codePoint <= 0xFFE6) || codePoint >= 0x20000;
  return wide ? 2 : 1;
}

// The longest start of `text` (valid UTF-8) that takes at most `columns` columns.
std::string_view FittingStart(std::string_view text, int columns) {
  std::size_t at = 0;
  while (at < text.size()) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // The mask keeps the lead byte's payload bits. For E4 B8 AD the length is 3, the mask 0x0F,
    // and the result 0x4E2D, which takes two columns.
    std::uint32_t codePoint = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length && at + i < text.size(); ++i) {
      codePoint = (codePoint << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    }
    columns -= ColumnsOf(codePoint);
    // A character that does not fit is dropped whole: with three columns, only the first of two
    // wide characters stays.
    if (columns < 0) break;
    at += length;
  }
  // A sequence cut short at the end can push `at` past the text, hence the limit.
  return text.substr(0, std::min(at, text.size()));
}

}  // namespace

std::string ProgressLineText(int done, int total, double elapsedSeconds, std::string_view name,
                             int columns) {
  char counts[96];
  // The long long factor keeps the product from overflowing int. The division rounds down, so 199
  // of 200 shows 99%.
  const int percent = total > 0 ? static_cast<int>(100LL * done / total) : 0;
  std::snprintf(counts, sizeof counts, "[%d/%d] %d%%", done, total, percent);
  std::string line = counts;
  if (done > 0 && elapsedSeconds > 0) {
    // 10 of 40 pictures in 5 seconds give a rate of 2.0, and the remaining 30 take 15 seconds,
    // shown as 0:15 left.
    const double rate = done / elapsedSeconds;
    char speed[48];
    std::snprintf(speed, sizeof speed, ", %.1f pictures/s", rate);
    line += speed;
    line += ", " + Duration((total - done) / rate) + " left";
  }
  line += ": " + PrintableText(name);
  // One column stays free so that the text does not wrap, as a carriage return could not reach
  // back to the row above.
  return std::string(FittingStart(line, columns - 1));
}

}  // namespace framara::cli
