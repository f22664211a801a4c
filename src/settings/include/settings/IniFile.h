#pragma once

#include <string>

namespace framara::settings {

// The settings file: plain UTF-8 INI text. Nobody holds it open; every operation opens it by
// path, reads or writes, and lets it go. Section and key names match without regard to case.
class IniFile {
 public:
  explicit IniFile(std::string path) : path_(std::move(path)) {}
  const std::string& Path() const { return path_; }

  // True when the file exists and holds at least one section line.
  bool HasSections() const;

  bool ReadBool(const std::string& section, const std::string& key, bool fallback) const;
  int ReadInteger(const std::string& section, const std::string& key, int fallback) const;
  std::string ReadString(const std::string& section, const std::string& key,
                         const std::string& fallback) const;

  // Each write takes effect in the file at once; a refused write raises the UserError
  // "Unable to write to %s" with the file's path.
  void WriteBool(const std::string& section, const std::string& key, bool value);
  void WriteInteger(const std::string& section, const std::string& key, int value);
  void WriteString(const std::string& section, const std::string& key, const std::string& value);

 private:
  std::string path_;
};

// The settings file of the running program: its executable's real path with the extension
// replaced by ".ini" (".ini" appended when it has none).
std::string SettingsFilePath();

}  // namespace framara::settings
