#include "settings/Settings.h"

#include <algorithm>
#include <string>
#include <type_traits>

#include "common/IntegerText.h"
#include "common/UserError.h"
#include "settings/SettingKeys.h"
#include "settings/UserFolders.h"

namespace framara::settings {
namespace {

// The record type a member pointer belongs to.
template <typename Member>
struct RecordOf;
template <typename Value, typename Record>
struct RecordOf<Value Record::*> {
  using Type = Record;
};

// The decimal texts of the table's own defaults.
constexpr int TableNumber(std::string_view text) {
  int value = 0;
  for (char digit : text) value = value * 10 + (digit - '0');
  return value;
}

// Calls visit(key, member) for each key that fills a member of Record, in table order.
template <typename Record, typename Visit>
constexpr void ForEachKeyOf(Visit visit) {
  for (const SettingKey& key : kSettingKeys) {
    std::visit(
        [&](auto member) {
          if constexpr (std::is_same_v<typename RecordOf<decltype(member)>::Type, Record>) {
            visit(key, member);
          }
        },
        key.Field);
  }
}

// A text default of the table as the record takes it: kPicturesFolder replaced.
std::string TableText(std::string_view text) {
  if (!text.starts_with(kPicturesFolder)) return std::string(text);
  const std::string pictures = PicturesFolder();
  return pictures.empty() ? "" : pictures + std::string(text.substr(kPicturesFolder.size()));
}

// A value as the table writes it.
void SetFromTable(std::string_view text, bool& value) {
  value = TableNumber(text) != 0;
}
void SetFromTable(std::string_view text, int& value) {
  value = TableNumber(text);
}
void SetFromTable(std::string_view text, std::uint32_t& value) {
  value = static_cast<std::uint32_t>(TableNumber(text));
}
void SetFromTable(std::string_view text, std::string& value) {
  value = TableText(text);
}

template <typename Record>
Record Defaults() {
  Record record;
  ForEachKeyOf<Record>(
      [&](const SettingKey& key, auto member) { SetFromTable(key.Default, record.*member); });
  return record;
}

void ReadValue(const IniFile& file, const SettingKey& key, bool& value) {
  value =
      file.ReadBool(std::string(key.Section), std::string(key.Key), TableNumber(key.Default) != 0);
}

void ReadValue(const IniFile& file, const SettingKey& key, int& value) {
  value =
      file.ReadInteger(std::string(key.Section), std::string(key.Key), TableNumber(key.Default));
}

// A hand-edited colour beyond 24 bits keeps its red, green and blue bytes.
void ReadValue(const IniFile& file, const SettingKey& key, std::uint32_t& value) {
  int read =
      file.ReadInteger(std::string(key.Section), std::string(key.Key), TableNumber(key.Default));
  value = static_cast<std::uint32_t>(read) & 0xFFFFFFu;
}

// A number field shows its value as decimal text.
void ReadValue(const IniFile& file, const SettingKey& key, std::string& value) {
  if (key.Type == KeyType::Integer) {
    int number = 0;
    ReadValue(file, key, number);
    value = std::to_string(number);
  } else {
    value = file.ReadString(std::string(key.Section), std::string(key.Key), TableText(key.Default));
  }
}

void WriteValue(IniFile& file, const SettingKey& key, bool value) {
  file.WriteBool(std::string(key.Section), std::string(key.Key), value);
}

void WriteValue(IniFile& file, const SettingKey& key, int value) {
  file.WriteInteger(std::string(key.Section), std::string(key.Key), value);
}

void WriteValue(IniFile& file, const SettingKey& key, std::uint32_t value) {
  WriteValue(file, key, static_cast<int>(value));
}

// A number field's text must be an integer; otherwise the save stops before its key.
void WriteValue(IniFile& file, const SettingKey& key, const std::string& value) {
  if (key.Type == KeyType::Integer) {
    WriteValue(file, key, IntegerOrThrow(value));
  } else {
    file.WriteString(std::string(key.Section), std::string(key.Key), value);
  }
}

bool SkippedAfterSwitch(const SettingKey& key, const ConfigSettings& record) {
  return key.ReadOnlyAfter && !(record.*key.ReadOnlyAfter);
}
bool SkippedAfterSwitch(const SettingKey&, const MainSettings&) {
  return false;
}

// Each key in table order: a key the file lacks reads its default, and one read only after
// a switch that is off keeps it.
template <typename Record>
Record Read(const IniFile& file) {
  Record record = Defaults<Record>();
  ForEachKeyOf<Record>([&](const SettingKey& key, auto member) {
    if (!SkippedAfterSwitch(key, record)) ReadValue(file, key, record.*member);
  });
  return record;
}

// The keys change the text in memory and the file is written once. A number text that is not
// an integer stops the save before its key; what came before it is written all the same.
template <typename Record>
void Write(IniFile& file, const Record& record) {
  try {
    ForEachKeyOf<Record>(
        [&](const SettingKey& key, auto member) { WriteValue(file, key, record.*member); });
  } catch (const UserError&) {
    file.Save();
    throw;
  }
  file.Save();
}

}  // namespace

MainSettings DefaultMainSettings() {
  return Defaults<MainSettings>();
}

ConfigSettings DefaultConfigSettings() {
  return Defaults<ConfigSettings>();
}

MainSettings LoadMainSettings(const IniFile& file) {
  return Read<MainSettings>(file);
}

MainSettings ClampedToControls(MainSettings values) {
  ForEachKeyOf<MainSettings>([&](const SettingKey& key, auto member) {
    if constexpr (std::is_same_v<decltype(member), int MainSettings::*>) {
      if (key.Range) values.*member = std::clamp(values.*member, key.Range->Min, key.Range->Max);
    }
  });
  return values;
}

void SaveMainSettings(IniFile& file, const MainSettings& values) {
  Write(file, values);
}

ConfigSettings LoadConfigSettings(const IniFile& file) {
  return Read<ConfigSettings>(file);
}

void SaveConfigSettings(IniFile& file, const ConfigSettings& values) {
  Write(file, values);
}

std::optional<std::size_t> ChoiceIndex(std::span<const std::string_view> choices,
                                       std::string_view text) {
  const auto lower = [](char character) {
    return character >= 'A' && character <= 'Z' ? static_cast<char>(character + 32) : character;
  };
  for (std::size_t index = 0; index < choices.size(); ++index) {
    if (std::ranges::equal(choices[index], text, {}, {}, lower)) return index;
  }
  return std::nullopt;
}

}  // namespace framara::settings
