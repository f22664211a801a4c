/*
 * Joins the key table kSettingKeys with the description tables and turns the result into two
 * texts: roff for the manual page and a commented settings file. ReferenceRoff and
 * ExampleSettingsText both walk the sections, then the keys of each section, and pass the prose
 * through Roff or Comment. A section or key without a description ends either of them with a
 * std::logic_error. The lookups return pointers into the tables, or null when nothing matches, so
 * callers free nothing.
 */
#include "settings/SettingReference.h"

#include <algorithm>
#include <initializer_list>
#include <stdexcept>

#include "settings/SettingDescriptions.h"
#include "settings/SettingValues.h"

namespace framara::settings {
namespace {

// Counted in bytes, with the leading ";" but without the line end.
constexpr std::size_t kCommentWidth = 78;

// The parts one after the other. Built by appending: GCC 12 at -O3 warns falsely about a
// literal + std::string.
std::string Joined(std::initializer_list<std::string_view> parts) {
  // The parts may be views of temporaries, such as QualifiedName(key): those live until the
  // caller's full expression ends, and by then the result holds its own copy.
  std::string text;
  for (std::string_view part : parts) text.append(part);
  return text;
}

const KeyDescription& DescribedOrThrow(const SettingKey& key) {
  if (const KeyDescription* description = DescriptionOf(key)) return *description;
  throw std::logic_error(Joined(
      {"the key ", QualifiedName(key), " has no description in settings/SettingDescriptions.h"}));
}

const SectionDescription& DescribedOrThrow(std::string_view section) {
  if (const SectionDescription* description = DescriptionOfSection(section)) return *description;
  throw std::logic_error(
      Joined({"the section ", section, " has no description in settings/SettingDescriptions.h"}));
}

bool IsNameCharacter(char character) {
  return (character >= 'A' && character <= 'Z') || (character >= '0' && character <= '9') ||
         character == '_';
}

bool IsTableName(std::string_view word) {
  return std::ranges::any_of(
      kSettingKeys, [&](const SettingKey& key) { return key.Key == word || key.Section == word; });
}

// Plain text as roff input: backslashes escaped, the table's key and section names in bold,
// and each sentence on a line of its own (a line that would begin with a control character
// begins with the zero-width \&).
std::string Roff(std::string_view text) {
  std::string roff;
  bool lineStart = true;
  for (std::size_t at = 0; at < text.size();) {
    if (lineStart && (text[at] == '.' || text[at] == '\'')) roff += "\\&";
    lineStart = false;
    std::size_t end = at;
    while (end < text.size() && IsNameCharacter(text[end])) ++end;
    // Only capitals, digits and underscores make up a run, so lower-case prose falls through to
    // the last branch and is copied one character at a time.
    if (end > at && IsTableName(text.substr(at, end - at))) {
      roff += Joined({"\\fB", text.substr(at, end - at), "\\fR"});
      at = end;
    } else if (text[at] == ' ' && at > 0 && text[at - 1] == '.') {
      // The blank after a full stop turns into the line break: "is 1. Their" gives "is 1." and
      // "Their" on two lines. The stop in "photo.html" has no blank after it and stays inside its
      // line.
      roff += '\n';
      lineStart = true;
      ++at;
    } else {
      roff += text[at] == '\\' ? "\\e" : std::string(1, text[at]);
      ++at;
    }
  }
  return roff + "\n";
}

// Text as comment lines of at most kCommentWidth characters, broken at blanks.
std::string Comment(std::string_view text) {
  std::string comment;
  std::string line = ";";
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t blank = text.find(' ', at);
    std::string_view word =
        text.substr(at, blank == std::string_view::npos ? text.npos : blank - at);
    // The added 1 is the blank before the word: a line of 70 takes a word of 7 (78) but not one of
    // 8 (79). The first test keeps a word too long for any line from leaving a bare ";" line
    // before it; such a word gets an overlong line of its own.
    if (line.size() > 1 && line.size() + 1 + word.size() > kCommentWidth) {
      comment.append(line).append("\n");
      line.resize(1);  // the ";" every line begins with
    }
    line.append(" ").append(word);
    at = blank == std::string_view::npos ? text.size() : blank + 1;
  }
  return comment.append(line).append("\n");
}

}  // namespace

const KeyDescription* DescriptionOf(const SettingKey& key) {
  const auto found = std::ranges::find_if(kKeyDescriptions, [&](const KeyDescription& row) {
    // Both names must match, as one key name can stand in two sections: INNER_BORDER is a switch
    // in USEORNOT and a width in SETTING.
    return row.Section == key.Section && row.Key == key.Key;
  });
  return found == std::end(kKeyDescriptions) ? nullptr : &*found;
}

const SectionDescription* DescriptionOfSection(std::string_view section) {
  const auto found = std::ranges::find(kSectionDescriptions, section, &SectionDescription::Section);
  return found == std::end(kSectionDescriptions) ? nullptr : &*found;
}

std::vector<std::string_view> SectionsInTableOrder() {
  std::vector<std::string_view> sections;
  for (const SettingKey& key : kSettingKeys) {
    // A section takes the place of its first key, even if more of its keys follow later in the
    // table.
    if (std::ranges::find(sections, key.Section) == sections.end()) sections.push_back(key.Section);
  }
  return sections;
}

std::vector<const SettingKey*> KeysOfSection(std::string_view section) {
  std::vector<const SettingKey*> keys;
  for (const SettingKey& key : kSettingKeys) {
    if (key.Section == section) keys.push_back(&key);
  }
  return keys;
}

std::vector<const SettingKey*> KeysBySection() {
  std::vector<const SettingKey*> keys;
  for (std::string_view section : SectionsInTableOrder()) {
    // Keys A.x, B.y, A.z in the table come out as A.x, A.z, B.y.
    const std::vector<const SettingKey*> ofSection = KeysOfSection(section);
    keys.insert(keys.end(), ofSection.begin(), ofSection.end());
  }
  return keys;
}

std::string QualifiedName(const SettingKey& key) {
  return Joined({key.Section, ".", key.Key});
}

const SettingKey* FindSettingKey(std::string_view qualifiedName) {
  const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
  const auto found = std::ranges::find_if(kSettingKeys, [&](const SettingKey& key) {
    // Only the caller's text goes through upper, so "io.output_directory" finds
    // IO.OUTPUT_DIRECTORY. The table's names are compared as they stand: one with a lower-case
    // letter would never be found.
    return std::ranges::equal(QualifiedName(key), qualifiedName, {}, {}, upper);
  });
  return found == kSettingKeys.end() ? nullptr : &*found;
}

std::string ValuesText(const SettingKey& key) {
  const KeyDescription& description = DescribedOrThrow(key);
  // The description's own words win over the rule derived from type and range.
  return description.Values.empty() ? ValueRule(key) : std::string(description.Values);
}

std::string DefaultText(const SettingKey& key) {
  if (key.Default.empty()) return "empty";
  return key.Type == KeyType::String ? Joined({"\"", key.Default, "\""}) : std::string(key.Default);
}

std::string ReferenceRoff() {
  std::string roff;
  for (std::string_view section : SectionsInTableOrder()) {
    roff += Joined({".SS \"[", section, "]\"\n", Roff(DescribedOrThrow(section).Text)});
    for (const SettingKey* key : KeysOfSection(section)) {
      // Roff ends its text with a line break, which puts .br at the start of a line, where roff
      // takes it as a request. The values then begin on a new line under the meaning.
      roff += Joined({".TP\n.B ", key->Key, "\n", Roff(DescribedOrThrow(*key).Meaning), ".br\n"});
      roff += Roff(Joined({"Values: ", ValuesText(*key), ". Default: ", DefaultText(*key), "."}));
    }
  }
  return roff;
}

std::string ExampleSettingsText() {
  std::string text = Comment(
      "The settings of Framara, every key at its default value. framara.ini(5) tells what each "
      "key does. Copy this file to ~/.config/framara/framara.ini and change what you need.");
  for (std::string_view section : SectionsInTableOrder()) {
    text += Joined({"\n[", section, "]\n", Comment(DescribedOrThrow(section).Text)});
    for (const SettingKey* key : KeysOfSection(section)) {
      text += Joined({"\n", Comment(Joined({DescribedOrThrow(*key).Meaning,
                                            " Values: ", ValuesText(*key), "."}))});
      // A default that begins with kPicturesFolder depends on the user, so no fixed value can be
      // spelled out. The key is written as a comment, ";KEY=", and a copied file leaves it
      // missing; loading then works the folder out through TableText.
      const bool spelled = !key->Default.starts_with(kPicturesFolder);
      text += Joined({spelled ? "" : ";", key->Key, "=", spelled ? key->Default : "", "\n"});
    }
  }
  return text;
}

}  // namespace framara::settings
