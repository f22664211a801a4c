#include "cli/SettingsCommand.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <variant>

#include "cli/PrintableText.h"
#include "cli/Version.h"
#include "common/UserError.h"
#include "frontend/StartUpSettings.h"
#include "settings/IniFile.h"
#include "settings/SettingReference.h"
#include "settings/SettingValues.h"
#include "settings/Settings.h"

namespace framara::cli {
namespace {

constexpr const char* kSettingsUsage =
    R"(Usage: framara-cli settings [--settings FILE] [--set SECTION.KEY=VALUE]... [--keys]

Prints every key of the settings file with the value a frame run given the same
--settings and --set takes, and where it came from, one key a line:
  ORIGIN<TAB>SECTION.KEY=VALUE
ORIGIN is file:PATH (the settings file holds it), --set, default (the key is
missing, its value is not understood, or its switch is off), or signature:PATH (the
bottom margin a readable signature sets). framara.ini(5) tells what each key does.

  --settings FILE  the settings file to read (default: the window's own, named below).
  --set SECTION.KEY=VALUE
                   take VALUE for that key, as frame --set does. May be given more
                   than once.
  --keys           print only the names of the keys, one a line.
  -h, --help       show this text.
  --version        show the version.

Without --settings the window's settings file is read. Here that is
)";

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One --set: a key and the text it is given.
struct SettingOverride {
  const settings::SettingKey* Key = nullptr;
  std::string Value;
};

struct SettingsArguments {
  std::optional<std::string> SettingsFile;
  std::vector<SettingOverride> Overrides;
  bool KeysOnly = false;
  bool Help = false;
  bool Version = false;
};

// The value of an option given as "--name VALUE" or "--name=VALUE", when `arguments[at]` is it.
std::optional<std::string> OptionValue(const std::vector<std::string>& arguments, std::size_t& at,
                                       const std::string& name) {
  std::optional<std::string> value;
  if (arguments[at].starts_with(name + "=")) {
    value = arguments[at].substr(name.size() + 1);
  } else if (arguments[at] == name && at + 1 < arguments.size()) {
    value = arguments[++at];
  } else if (arguments[at] == name) {
    value = "";
  }
  if (value && value->empty()) throw UsageError("option " + name + " needs a value");
  return value;
}

// "SECTION.KEY=VALUE" naming a key of the settings file, letter case aside, with a value the
// key takes, as frame --set checks it.
SettingOverride OverrideOf(const std::string& text) {
  const std::size_t equals = text.find('=');
  if (equals == std::string::npos || text.find('.') > equals) {
    throw UsageError("option --set needs SECTION.KEY=VALUE, not '" + text + "'");
  }
  const std::string name = text.substr(0, equals);
  const settings::SettingKey* key = settings::FindSettingKey(name);
  if (!key) throw UsageError("unknown setting " + name);
  SettingOverride setting{key, text.substr(equals + 1)};
  if (!settings::AcceptsValue(*key, setting.Value)) {
    throw UsageError("setting " + settings::QualifiedName(*key) + " takes " +
                     settings::ValueRule(*key) + ", not '" + setting.Value + "'");
  }
  return setting;
}

SettingsArguments Parse(const std::vector<std::string>& arguments) {
  SettingsArguments parsed;
  for (std::size_t at = 0; at < arguments.size(); ++at) {
    const std::string& argument = arguments[at];
    if (argument == "--help" || argument == "-h") {
      parsed.Help = true;
    } else if (argument == "--version") {
      parsed.Version = true;
    } else if (argument == "--keys") {
      parsed.KeysOnly = true;
    } else if (std::optional<std::string> setting = OptionValue(arguments, at, "--set")) {
      parsed.Overrides.push_back(OverrideOf(*setting));
    } else if (std::optional<std::string> file = OptionValue(arguments, at, "--settings")) {
      parsed.SettingsFile = file;
    } else {
      throw UsageError("unknown argument " + argument);
    }
  }
  return parsed;
}

// A value as the file would hold it.
std::string FileText(bool value) {
  return value ? "1" : "0";
}
std::string FileText(int value) {
  return std::to_string(value);
}
std::string FileText(std::uint32_t value) {
  return std::to_string(value);
}
std::string FileText(const std::string& value) {
  return value;
}

template <typename Value>
std::string TextOf(Value settings::MainSettings::*member, const settings::MainSettings& main,
                   const settings::ConfigSettings& /*config*/) {
  return FileText(main.*member);
}
template <typename Value>
std::string TextOf(Value settings::ConfigSettings::*member, const settings::MainSettings& /*main*/,
                   const settings::ConfigSettings& config) {
  return FileText(config.*member);
}

// A key's value as the file would hold it, from the record the key fills.
std::string ValueOf(const settings::SettingKey& key, const settings::MainSettings& main,
                    const settings::ConfigSettings& config) {
  return std::visit([&](auto member) { return TextOf(member, main, config); }, key.Field);
}

// True when the run takes the key's value from `file`: the file holds a value the key
// understands, and the switch the key is read after, if any, is on.
bool TakenFromFile(const settings::SettingKey& key, const settings::IniFile& file,
                   const settings::ConfigSettings& config) {
  if (key.ReadOnlyAfter && !(config.*key.ReadOnlyAfter)) return false;
  const std::optional<std::string> text =
      file.ReadText(std::string(key.Section), std::string(key.Key));
  return text && settings::Understood(key, *text);
}

// The settings file's text with the overrides written into it, as a frame run reads it.
settings::IniFile WithOverrides(settings::IniFile file,
                                const std::vector<SettingOverride>& overrides) {
  for (const SettingOverride& setting : overrides) {
    file.WriteString(std::string(setting.Key->Section), std::string(setting.Key->Key),
                     setting.Value);
  }
  return file;
}

// What the start-up says of a signature it cannot read, on standard error.
class ErrorLines : public MessageSink {
 public:
  explicit ErrorLines(std::ostream& err) : err_(err) {}
  void ShowMessage(const std::string& text, const std::string& /*caption*/) override {
    err_ << "framara-cli settings: " << PrintableText(text) << "\n";
  }

 private:
  std::ostream& err_;
};

// Each key with the value a frame run takes and its origin. The start-up's rules apply as
// they do for a run: values clamped to their controls' ranges, and a readable signature
// switching the bottom margin on with the bitmap's height.
void PrintSettings(const SettingsArguments& parsed, const std::string& path, std::ostream& out,
                   std::ostream& err) {
  const settings::IniFile file(path);
  const settings::IniFile effective = WithOverrides(file, parsed.Overrides);
  const settings::MainSettings loaded = settings::LoadMainSettings(effective);
  ErrorLines messages(err);
  const settings::MainSettings shown = StartUpSettings(loaded, messages);
  const settings::MainSettings clamped = settings::ClampedToControls(loaded);
  const settings::ConfigSettings config = settings::LoadConfigSettings(effective);
  for (const settings::SettingKey* key : settings::KeysBySection()) {
    const std::string value = ValueOf(*key, shown, config);
    const bool overridden = std::ranges::any_of(
        parsed.Overrides, [&](const SettingOverride& setting) { return setting.Key == key; });
    const std::string origin = value != ValueOf(*key, clamped, config)
                                   ? "signature:" + shown.SignatureFile
                               : overridden                        ? "--set"
                               : TakenFromFile(*key, file, config) ? "file:" + path
                                                                   : "default";
    out << PrintableText(origin) << "\t" << settings::QualifiedName(*key) << "="
        << PrintableText(value) << "\n";
  }
}

bool IsRegularFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

int RunSettingsCommand(const std::vector<std::string>& arguments, std::ostream& out,
                       std::ostream& err, const std::string& defaultSettings) {
  SettingsArguments parsed;
  try {
    parsed = Parse(arguments);
    if (parsed.SettingsFile && !IsRegularFile(*parsed.SettingsFile)) {
      throw UsageError("no such settings file: " + *parsed.SettingsFile);
    }
  } catch (const UsageError& error) {
    err << "framara-cli settings: " << PrintableText(error.what())
        << "\nTry 'framara-cli settings --help'.\n";
    return 2;
  }
  if (parsed.Help) {
    out << kSettingsUsage << "  " << defaultSettings << "\n";
  } else if (parsed.Version) {
    out << kVersionLine;
  } else if (parsed.KeysOnly) {
    for (const settings::SettingKey* key : settings::KeysBySection()) {
      out << settings::QualifiedName(*key) << "\n";
    }
  } else {
    try {
      PrintSettings(parsed, parsed.SettingsFile.value_or(defaultSettings), out, err);
    } catch (const UserError& error) {  // a settings file that is not read
      err << "framara-cli settings: " << PrintableText(error.what()) << "\n";
      return 1;
    }
  }
  return 0;
}

}  // namespace framara::cli
