#include "settings/SettingValues.h"

#include <limits>
#include <optional>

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
      return key.Range.value_or(kAnyInteger);
    case KeyType::String:
      break;
  }
  return std::nullopt;
}

}  // namespace

std::string ValueRule(const SettingKey& key) {
  const std::optional<ControlRange> range = NumberRange(key);
  if (!range) return "any text";
  if (key.Type == KeyType::Boolean) return "0 or 1";
  const std::string kind = key.Type == KeyType::Colour ? "a colour number" : "a whole number";
  return kind + " from " + std::to_string(range->Min) + " to " + std::to_string(range->Max);
}

bool Understood(const SettingKey& key, std::string_view text) {
  return !NumberRange(key) || FileInteger(text).has_value();
}

bool AcceptsValue(const SettingKey& key, std::string_view text) {
  const std::optional<ControlRange> range = NumberRange(key);
  if (!range) return true;
  const std::optional<int> number = FileInteger(text);
  return number && *number >= range->Min && *number <= range->Max;
}

std::vector<UnknownValue> UnknownValues(const IniFile& file) {
  std::vector<UnknownValue> unknown;
  for (const SettingKey& key : kSettingKeys) {
    std::optional<std::string> value =
        file.ReadText(std::string(key.Section), std::string(key.Key));
    if (value && !Understood(key, *value)) unknown.push_back({&key, std::move(*value)});
  }
  return unknown;
}

}  // namespace framara::settings
