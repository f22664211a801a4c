#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "settings/IniFile.h"
#include "settings/SettingKeys.h"

namespace framara::settings {

// The values a key takes, as a message names them: "0 or 1", "a whole number from 0 to 100",
// "lanczos or bilinear".
std::string ValueRule(const SettingKey& key);

// True when the file's reads take `text` as a value of the key's type, or as one of its
// choices. A value they do not take reads as the key's default.
bool Understood(const SettingKey& key, std::string_view text);

// True when `text` is understood and lies within what the key takes: a switch 0 or 1, a
// colour of 24 bits, a number within its control's range, one of the choices. What a value
// given for one run must be, since nothing would tell otherwise that it was read as
// something else.
bool AcceptsValue(const SettingKey& key, std::string_view text);

// A key whose value in the file is not understood.
struct UnknownValue {
  const SettingKey* Key;
  std::string Value;  // as the file's reads take it
};

// The keys of `file` whose values are not understood, in table order.
std::vector<UnknownValue> UnknownValues(const IniFile& file);

}  // namespace framara::settings
