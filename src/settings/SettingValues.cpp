/*
 * Tells which values a key takes, in words for the reference and as tests on a text. ValueRule
 * words the rule, AcceptsValue applies it strictly, and Understood asks only whether the text can
 * be read at all. UnknownValues runs that looser test over a whole settings file. The number
 * limits come from NumberRange, so the wording and the strict test agree.
 */
#include "settings/SettingValues.h"

#include <limits>
#include <optional>
#include <span>

namespace framara::settings {
namespace {

constexpr ControlRange kSwitch{0, 1};
constexpr ControlRange kColour{0, 0xFFFFFF};
constexpr ControlRange kAnyInteger{std::numeric_limits<int>::min(),
                                   std::numeric_limits<int>::max()};

// The numbers a key of a number type takes; none for a text key.
std::optional<ControlRange> NumberRange(const SettingKey& key) {
  switch (key.Type) {
    case KeyType::Boolean:
      return kSwitch;
    case KeyType::Colour:
      return kColour;
    case KeyType::Integer:
      // An integer key without a range of its own takes every int.
      return key.Range.value_or(kAnyInteger);
    case KeyType::String:
      break;
  }
  return std::nullopt;
}

// "a, b or c".
std::string ChoicesText(std::span<const std::string_view> choices) {
  std::string text;
  for (std::size_t index = 0; index < choices.size(); ++index) {
    // For three choices, index 1 puts ", " and index 2, the last, puts " or "; two choices get
    // only " or ".
    if (index > 0) text += index + 1 == choices.size() ? " or " : ", ";
    text += choices[index];
  }
  return text;
}

}  // namespace

std::string ValueRule(const SettingKey& key) {
  // Choices come before the type, so a text key with choices lists them instead of "any text".
  if (!key.Choices.empty()) return ChoicesText(key.Choices);
  const std::optional<ControlRange> range = NumberRange(key);
  if (!range) return "any text";
  if (key.Type == KeyType::Boolean) return "0 or 1";
  const std::string kind = key.Type == KeyType::Colour ? "a colour number" : "a whole number";
  return kind + " from " + std::to_string(range->Min) + " to " + std::to_string(range->Max);
}

bool Understood(const SettingKey& key, std::string_view text) {
  if (!key.Choices.empty()) return ChoiceIndex(key.Choices, text).has_value();
  // The range is left out on purpose of the test: "7" for a 0-or-1 key is understood, though
  // AcceptsValue refuses it. A text key without choices understands everything.
  return !NumberRange(key) || FileInteger(text).has_value();
}

bool AcceptsValue(const SettingKey& key, std::string_view text) {
  const std::optional<ControlRange> range = NumberRange(key);
  if (!range) return Understood(key, text);
  const std::optional<int> number = FileInteger(text);
  // The number is tested for presence first, as FileInteger gives nothing for text that is no
  // integer or goes beyond 32 bits. Both ends of the range are accepted.
  return number && *number >= range->Min && *number <= range->Max;
}

std::vector<UnknownValue> UnknownValues(const IniFile& file) {
  std::vector<UnknownValue> unknown;
  for (const SettingKey& key : kSettingKeys) {
    std::optional<std::string> value =
        file.ReadText(std::string(key.Section), std::string(key.Key));
    // A key the file lacks has no value and is not reported. The entry points at the table's key
    // and takes over the text.
    if (value && !Understood(key, *value)) unknown.push_back({&key, std::move(*value)});
  }
  return unknown;
}

}  // namespace framara::settings
