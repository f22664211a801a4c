#include "settings/IniText.h"

#include <algorithm>

namespace framara::settings {
namespace {

constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view Trimmed(std::string_view text) {
  auto first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  auto last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

bool SameName(std::string_view a, std::string_view b) {
  auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
  return std::ranges::equal(a, b, {}, upper, upper);
}

// The name of a section line "[NAME]", or nothing for any other line.
std::optional<std::string_view> SectionName(std::string_view line) {
  line = Trimmed(line);
  if (line.empty() || line.front() != '[') return std::nullopt;
  auto close = line.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  return Trimmed(line.substr(1, close - 1));
}

// The key of a line "KEY=value", or nothing for a comment, a blank line or a line without one.
std::optional<std::string_view> KeyName(std::string_view line) {
  std::string_view text = Trimmed(line);
  if (text.empty() || text.front() == ';') return std::nullopt;
  auto equals = line.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  std::string_view key = Trimmed(line.substr(0, equals));
  if (key.empty()) return std::nullopt;
  return key;
}

}  // namespace

IniText::IniText(std::string_view text) {
  if (text.starts_with(kByteOrderMark)) {
    byteOrderMark_ = kByteOrderMark;
    text.remove_prefix(kByteOrderMark.size());
  }
  while (!text.empty()) {
    auto newline = text.find('\n');
    std::string_view content = text.substr(0, newline);
    std::string_view ending;
    if (newline != std::string_view::npos) {
      bool carriageReturn = !content.empty() && content.back() == '\r';
      if (carriageReturn) content.remove_suffix(1);
      ending = carriageReturn ? "\r\n" : "\n";
      text.remove_prefix(newline + 1);
    } else {
      text = {};
    }
    lines_.push_back({std::string(content), std::string(ending)});
  }
}

std::string IniText::Text() const {
  std::string text = byteOrderMark_;
  for (const Line& line : lines_) text += line.Content + line.Ending;
  return text;
}

std::optional<IniText::Section> IniText::FindSection(std::string_view name) const {
  for (std::size_t at = 0; at < lines_.size(); ++at) {
    auto found = SectionName(lines_[at].Content);
    if (!found || !SameName(*found, name)) continue;
    std::size_t end = at + 1;
    while (end < lines_.size() && !SectionName(lines_[end].Content)) ++end;
    return Section{at, end};
  }
  return std::nullopt;
}

std::optional<std::size_t> IniText::FindKey(const Section& section, std::string_view key) const {
  for (std::size_t at = section.Header + 1; at < section.End; ++at) {
    auto found = KeyName(lines_[at].Content);
    if (found && SameName(*found, key)) return at;
  }
  return std::nullopt;
}

std::optional<std::string_view> IniText::RawValue(std::string_view section,
                                                  std::string_view key) const {
  auto found = FindSection(section);
  if (!found) return std::nullopt;
  auto line = FindKey(*found, key);
  if (!line) return std::nullopt;
  std::string_view content = lines_[*line].Content;
  return content.substr(content.find('=') + 1);
}

void IniText::SetValue(std::string_view section, std::string_view key, std::string_view value) {
  // Built by appending: GCC 12 at -O3 warns falsely about concatenated temporaries.
  std::string entry(key);
  entry.append("=").append(value);
  auto found = FindSection(section);
  if (!found) {
    EndLastLine();
    std::string header = "[";
    header.append(section).append("]");
    lines_.push_back({header, NewLineEnding()});
    lines_.push_back({entry, NewLineEnding()});
    return;
  }
  // A written setting is always "KEY=value", whatever blanks a hand edit put around it.
  if (auto line = FindKey(*found, key)) {
    lines_[*line].Content = entry;
    return;
  }
  // After the section's last line that is not blank, so blank lines before the next section
  // stay where they are.
  std::size_t after = found->End;
  while (after - 1 > found->Header && Trimmed(lines_[after - 1].Content).empty()) --after;
  if (lines_[after - 1].Ending.empty()) lines_[after - 1].Ending = NewLineEnding();
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(after), {entry, NewLineEnding()});
}

// New lines end as the text's first line does, or with a line feed.
std::string IniText::NewLineEnding() const {
  for (const Line& line : lines_) {
    if (!line.Ending.empty()) return line.Ending;
  }
  return "\n";
}

void IniText::EndLastLine() {
  if (!lines_.empty() && lines_.back().Ending.empty()) lines_.back().Ending = NewLineEnding();
}

}  // namespace framara::settings
