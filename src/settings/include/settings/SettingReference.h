#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "settings/SettingKeys.h"

namespace framara::settings {

// The settings reference as the key table and its descriptions (settings/SettingDescriptions.h)
// give it. A key without a description raises std::logic_error naming it.

// The sections in the order they first appear in the table, and the keys of one in table
// order: the order the reference and the example file tell them in.
std::vector<std::string_view> SectionsInTableOrder();
std::vector<const SettingKey*> KeysOfSection(std::string_view section);
// Every key in that order: section by section.
std::vector<const SettingKey*> KeysBySection();

// "SECTION.KEY", as --set names a key, and the key a name of that form names, letter case
// aside; none for a name of no key.
std::string QualifiedName(const SettingKey& key);
const SettingKey* FindSettingKey(std::string_view qualifiedName);

// The values a key takes, and its default, as sentences of the reference say them.
std::string ValuesText(const SettingKey& key);
std::string DefaultText(const SettingKey& key);

// The roff text of every section and key, for the manual page's list of keys.
std::string ReferenceRoff();

// A settings file holding every key at its default, each after a comment of what it
// does; a default that names the pictures folder stays a comment, as the file cannot spell it.
std::string ExampleSettingsText();

}  // namespace framara::settings
