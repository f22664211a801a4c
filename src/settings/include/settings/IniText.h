#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace framara::settings {

// The lines of an INI text, kept byte for byte with their own line ends, so that changing one
// value rewrites only that value. Section and key names match without regard to ASCII case; of
// two sections or keys of the same name the first counts.
class IniText {
 public:
  explicit IniText(std::string_view text);

  // The raw text after the key's equals sign, or nothing when the key is missing.
  std::optional<std::string_view> RawValue(std::string_view section, std::string_view key) const;
  // Rewrites the key's line in its place as "KEY=value"; a missing key is appended at the end
  // of its section, a missing section at the end of the text.
  void SetValue(std::string_view section, std::string_view key, std::string_view value);

  std::string Text() const;

 private:
  struct Line {
    std::string Content;  // without its line end
    std::string Ending;   // "\n", "\r\n", or empty for a last line without one
  };
  struct Section {
    std::size_t Header;  // index of the section line
    std::size_t End;     // index one past its last line
  };

  std::optional<Section> FindSection(std::string_view name) const;
  std::optional<std::size_t> FindKey(const Section& section, std::string_view key) const;
  std::string NewLineEnding() const;
  void EndLastLine();

  std::string byteOrderMark_;  // kept in front of the first line when the text had one
  std::vector<Line> lines_;
};

}  // namespace framara::settings
