#include "settings/IniFile.h"

#include <climits>
#include <cstdio>
#include <filesystem>

#include "common/AtomicFile.h"
#include "common/IntegerText.h"
#include "common/RegularFile.h"
#include "common/UserError.h"

namespace framara::settings {
namespace {

constexpr std::size_t kLongestString = 2047;
// A settings file holds about forty short lines; one much larger is no settings file, and its
// lines would take many times its size in memory.
constexpr std::size_t kLargestFile = 1 << 20;

std::string_view WithoutBlanks(std::string_view text) {
  auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string_view WithoutQuotes(std::string_view text) {
  bool quoted = text.size() >= 2 && (text.front() == '"' || text.front() == '\'') &&
                text.back() == text.front();
  return quoted ? text.substr(1, text.size() - 2) : text;
}

// At most kLongestString bytes, cut before a UTF-8 sequence rather than through it.
std::string_view Limited(std::string_view text) {
  if (text.size() <= kLongestString) return text;
  std::size_t length = kLongestString;
  while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
  return text.substr(0, length);
}

// A line break inside a value would end its line and turn the rest into lines of their own.
std::string OnOneLine(std::string_view value) {
  std::string line(value);
  for (char& c : line) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return line;
}

std::string ChangedExtension(const std::string& path) {
  auto slash = path.rfind('/');
  auto dot = path.rfind('.');
  std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  bool hasExtension = dot != std::string::npos && dot > nameStart;
  return (hasExtension ? path.substr(0, dot) : path) + ".ini";
}

}  // namespace

IniFile::IniFile(std::string path) : path_(std::move(path)), text_("") {
  std::error_code reason;
  if (std::optional<std::string> text = ReadRegularFile(path_, kLargestFile + 1, reason)) {
    if (text->size() > kLargestFile) throw UserError(Message::SettingsFileTooLarge, path_);
    text_ = IniText(*text);
  } else if (reason != std::errc::no_such_file_or_directory) {
    unreadable_ = reason;
  }
}

std::optional<std::string> IniFile::ReadText(const std::string& section,
                                             const std::string& key) const {
  auto raw = text_.RawValue(section, key);
  if (!raw) return std::nullopt;
  return std::string(Limited(WithoutQuotes(WithoutBlanks(*raw))));
}

std::string IniFile::ReadString(const std::string& section, const std::string& key,
                                const std::string& fallback) const {
  return ReadText(section, key).value_or(fallback);
}

int IniFile::ReadInteger(const std::string& section, const std::string& key, int fallback) const {
  return FileInteger(ReadString(section, key, {})).value_or(fallback);
}

bool IniFile::ReadBool(const std::string& section, const std::string& key, bool fallback) const {
  return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

void IniFile::WriteString(const std::string& section, const std::string& key,
                          const std::string& value) {
  text_.SetValue(section, key, OnOneLine(value));
}

void IniFile::WriteInteger(const std::string& section, const std::string& key, int value) {
  WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(const std::string& section, const std::string& key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

void IniFile::Save() {
  if (unreadable_) throw UserError(Message::UnableToWrite, path_, *unreadable_);
  // A file in the user's configuration folder may not have its folder yet; one that cannot
  // be made fails the write below with the usual error.
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ignored);
  AtomicFile file(path_, Message::UnableToWrite);
  const std::string bytes = text_.Text();
  std::fwrite(bytes.data(), 1, bytes.size(), file.Stream());
  file.Commit();
}

std::optional<int> FileInteger(std::string_view text) {
  bool zeroX = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  if (zeroX) {
    // Built by appending: GCC 12 at -O3 warns falsely about "$" + std::string.
    std::string hexadecimal = "$";
    hexadecimal.append(text.substr(2));
    return ParseInteger(hexadecimal);
  }
  if (text.starts_with('$')) return ParseInteger(text);
  std::string_view digits = text.starts_with('-') || text.starts_with('+') ? text.substr(1) : text;
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) {
    return std::nullopt;
  }
  return ParseInteger(text);
}

std::string SettingsFilePath() {
  char resolved[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", resolved, sizeof resolved - 1);
  std::string executable =
      length > 0 ? std::string(resolved, static_cast<std::size_t>(length)) : std::string("framara");
  return ChangedExtension(executable);
}

}  // namespace framara::settings
