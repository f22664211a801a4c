#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "settings/IniText.h"

namespace framara::settings {

// The settings file: plain UTF-8 INI text, read once when the object is made and held in
// memory; nobody holds the file open. Reads answer from the text held, writes change it, and
// Save() puts it in the file. Section and key names match without regard to case.
class IniFile {
 public:
  // A file that is missing or cannot be read holds no text. A file larger than 1 MB is not
  // read: it raises the UserError "The settings file %s is larger than 1 MB ...".
  explicit IniFile(std::string path);
  const std::string& Path() const { return path_; }

  // The key's value as the reads below take it (blanks around it and one pair of quotes
  // removed), or nothing when the key is missing.
  std::optional<std::string> ReadText(const std::string& section, const std::string& key) const;
  bool ReadBool(const std::string& section, const std::string& key, bool fallback) const;
  int ReadInteger(const std::string& section, const std::string& key, int fallback) const;
  std::string ReadString(const std::string& section, const std::string& key,
                         const std::string& fallback) const;

  // Each write changes the text held; the file is unchanged until Save().
  void WriteBool(const std::string& section, const std::string& key, bool value);
  void WriteInteger(const std::string& section, const std::string& key, int value);
  void WriteString(const std::string& section, const std::string& key, const std::string& value);

  // Replaces the file with the text held, in one write, making its folder when missing. A refused
  // write raises the UserError "Unable to write to %s" with the file's path, and so does a file
  // that exists but could not be read: rewriting it from nothing would drop every line it holds.
  void Save();

 private:
  std::string path_;
  IniText text_;
  std::optional<std::error_code> unreadable_;  // why a file that may be there was not read
};

// The file's own integer rule: hexadecimal after "$", or after "0x"/"0X" when the value is
// longer than two characters; otherwise decimal digits with an optional sign. Nothing for
// any other text and for a value beyond 32 bits: the reads then give their fallback.
std::optional<int> FileInteger(std::string_view text);

// The settings file beside the running program: its executable's real path with the
// extension replaced by ".ini" (".ini" appended when it has none).
std::string SettingsFilePath();

}  // namespace framara::settings
