#include "cli/FrameCommand.h"

#include <sys/stat.h>

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "cli/FrameHost.h"
#include "cli/PrintableText.h"
#include "cli/Version.h"
#include "frontend/PictureSources.h"
#include "pipeline/RunConversion.h"
#include "pipeline/WorkerPool.h"
#include "settings/IniFile.h"
#include "settings/SettingKeys.h"
#include "settings/SettingValues.h"

namespace framara::cli {

const char* const kFrameUsage =
    R"(Usage: framara-cli frame [--settings FILE] [--set SECTION.KEY=VALUE]... [--output DIR]
                          [--overwrite] [--jobs N] [--memory MB] PATH...

Frames JPEG pictures and writes them as the Framara window does with the same settings.

  PATH             a JPEG file, or a directory: its entries matching "*.jp*g" (case
                   ignored) are taken in name order. Pictures are numbered in the order
                   of the arguments.
  --settings FILE  the settings file to use (default: the window's own, named at the
                   end). Its main sections are taken as the window takes them at
                   start-up; CONFIG is read by the run. A key it lacks, or whose value
                   is not of its kind (a number that is none), reads as the key's
                   default; a value not understood is named on standard error.
  --set SECTION.KEY=VALUE
                   use VALUE for that setting in this run, as if the settings file held
                   it (the file is not changed), e.g. --set SETTING.QUALITY=90 or
                   --set RESIZE.FIXED_WIDTH=1024; every other setting stays as it was.
                   A value the setting does not take (a switch but 0 or 1, a number
                   outside its range, a name it does not know) is bad usage. May be
                   given more than once. RESIZE.FILTER takes lanczos (the default) or
                   bilinear.
  --output DIR     the output directory. Without it: with SAVE_TO_OUTPUT on, "output"
                   inside the last PATH when it is a directory, or beside it when it is
                   a file; with SAVE_TO_OUTPUT off, OUTPUT_DIRECTORY (by default
                   "framara" in the user's pictures folder, XDG_PICTURES_DIR or
                   ~/Pictures). A missing output directory is made.
  --overwrite      replace existing output files without asking.
  -j, --jobs N     frame N pictures at once, each on a thread of its own (default:
                   the number of cores). Names, numbers, the page, the questions and
                   every line shown keep the order of the pictures, and the files are
                   those one job writes.
  --memory MB      let the pictures framed at once hold at most MB MiB of memory, as
                   CONFIG.MEMORY_MB does (default: a quarter of the physical memory). A
                   picture that would pass it waits until others are done; one that
                   alone needs more fails.
  -h, --help       show this text.
  --version        show the version.

An existing output file, and an existing HTML page photo.html, is replaced when
OVERWRITE is on in the settings file or --overwrite is given. Otherwise the question is
asked (y/N) when standard input and standard error are terminals; without a terminal
the file is skipped with a line on standard error. A run that writes no picture leaves
the page as it is, and the page lists only the pictures written. Whatever --overwrite
says, a picture is never written over a source of the run (the same file, however it
is reached) or over a picture this run wrote, and a picture this run wrote is not
framed again: such a picture fails. A picture that fails is reported with its error
and the next one is taken; an error that ends the batch (an output directory that
cannot be created, a signature that cannot be read) counts the pictures it kept from
being framed as failed. While standard error is a terminal a progress line shows the
picture being framed. A summary of written, skipped and failed pictures on standard
output ends the run.

Exit status: 0 when every picture was written whole, 1 when any was skipped or failed,
when a picture's data ended early or is damaged (it is written as far as it could be
decoded, with a warning), when the HTML page was skipped or could not be written, when no
picture was found, when the settings file is larger than 1 MB (it is not read) or when
standard output could not be written; 2 for bad usage.

The window's settings file is framara.ini beside the programs when one is there already
(a portable copy) or they run from their build folder, otherwise framara/framara.ini in
$XDG_CONFIG_HOME (default ~/.config). Here that is
)";

namespace {

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

constexpr int kMostJobs = 1024;
constexpr int kMostMemory = 1 << 24;  // 16 TiB

// One --set: a key of the settings file and the text it is given.
struct SettingOverride {
  std::string Section;
  std::string Key;
  std::string Value;
};

struct FrameArguments {
  std::optional<std::string> SettingsFile;
  std::vector<SettingOverride> Overrides;
  std::optional<std::string> OutputDirectory;
  bool Overwrite = false;
  int Jobs = CoreCount();
  bool Help = false;
  bool Version = false;
  std::vector<std::string> Paths;
};

// "--name VALUE" or "--name=VALUE"; true when `arguments[at]` is that option.
bool TakeValue(const std::vector<std::string>& arguments, std::size_t& at, const std::string& name,
               std::optional<std::string>& value) {
  const std::string& argument = arguments[at];
  if (argument.starts_with(name + "=")) {
    value = argument.substr(name.size() + 1);
  } else if (argument == name) {
    if (++at == arguments.size()) throw UsageError("option " + name + " needs a value");
    value = arguments[at];
  } else {
    return false;
  }
  if (value->empty()) throw UsageError("option " + name + " needs a value");
  return true;
}

// The value of --jobs: a whole number of pictures from 1 to kMostJobs.
int JobsOf(const std::string& text) {
  const bool digits = !text.empty() && text.size() <= 4 &&
                      text.find_first_not_of("0123456789") == std::string::npos;
  const int jobs = digits ? std::stoi(text) : 0;
  if (jobs < 1 || jobs > kMostJobs) {
    throw UsageError("option --jobs needs a number from 1 to " + std::to_string(kMostJobs) +
                     ", not '" + text + "'");
  }
  return jobs;
}

// "-j N", "-jN", "--jobs N" or "--jobs=N"; true when `arguments[at]` is that option.
bool TakeJobs(const std::vector<std::string>& arguments, std::size_t& at, int& jobs) {
  std::optional<std::string> value;
  const std::string& argument = arguments[at];
  if (argument.starts_with("-j") && argument.size() > 2) {
    value = argument.substr(2);
  } else if (!TakeValue(arguments, at, "--jobs", value) && !TakeValue(arguments, at, "-j", value)) {
    return false;
  }
  jobs = JobsOf(*value);
  return true;
}

// The value of --memory, a whole number of MiB from 1 to kMostMemory, as the setting it
// stands for.
SettingOverride MemoryOf(const std::string& text) {
  const bool digits = !text.empty() && text.size() <= 7 &&
                      text.find_first_not_of("0123456789") == std::string::npos;
  const int megabytes = digits ? std::stoi(text) : 0;
  if (megabytes < 1 || megabytes > kMostMemory) {
    throw UsageError("option --memory needs a number of MB from 1 to " +
                     std::to_string(kMostMemory) + ", not '" + text + "'");
  }
  return {"CONFIG", "MEMORY_MB", std::to_string(megabytes)};
}

// "SECTION.KEY=VALUE" naming a key of the settings file (letter case as the file ignores it).
SettingOverride OverrideOf(const std::string& text) {
  const std::size_t dot = text.find('.');
  const std::size_t equals = text.find('=');
  if (dot == std::string::npos || equals == std::string::npos || dot > equals) {
    throw UsageError("option --set needs SECTION.KEY=VALUE, not '" + text + "'");
  }
  const auto upper = [](std::string word) {
    for (char& character : word) {
      if (character >= 'a' && character <= 'z') character = static_cast<char>(character - 32);
    }
    return word;
  };
  SettingOverride setting{upper(text.substr(0, dot)), upper(text.substr(dot + 1, equals - dot - 1)),
                          text.substr(equals + 1)};
  const auto key =
      std::find_if(settings::kSettingKeys.begin(), settings::kSettingKeys.end(),
                   [&](const settings::SettingKey& candidate) {
                     return candidate.Section == setting.Section && candidate.Key == setting.Key;
                   });
  const std::string name = setting.Section + "." + setting.Key;
  if (key == settings::kSettingKeys.end()) throw UsageError("unknown setting " + name);
  if (!settings::AcceptsValue(*key, setting.Value)) {
    throw UsageError("setting " + name + " takes " + settings::ValueRule(*key) + ", not '" +
                     setting.Value + "'");
  }
  return setting;
}

FrameArguments Parse(const std::vector<std::string>& arguments) {
  FrameArguments parsed;
  bool optionsEnded = false;
  for (std::size_t at = 0; at < arguments.size(); ++at) {
    const std::string& argument = arguments[at];
    if (optionsEnded || argument == "-" || !argument.starts_with('-')) {
      parsed.Paths.push_back(argument);
    } else if (argument == "--") {
      optionsEnded = true;
    } else if (argument == "--help" || argument == "-h") {
      parsed.Help = true;
    } else if (argument == "--version") {
      parsed.Version = true;
    } else if (argument == "--overwrite") {
      parsed.Overwrite = true;
    } else if (std::optional<std::string> setting; TakeValue(arguments, at, "--set", setting)) {
      parsed.Overrides.push_back(OverrideOf(*setting));
    } else if (std::optional<std::string> memory; TakeValue(arguments, at, "--memory", memory)) {
      parsed.Overrides.push_back(MemoryOf(*memory));
    } else if (!TakeValue(arguments, at, "--settings", parsed.SettingsFile) &&
               !TakeValue(arguments, at, "--output", parsed.OutputDirectory) &&
               !TakeJobs(arguments, at, parsed.Jobs)) {
      throw UsageError("unknown option " + argument);
    }
  }
  if (!parsed.Help && !parsed.Version && parsed.Paths.empty()) {
    throw UsageError("no PATH given");
  }
  return parsed;
}

bool IsRegularFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The error that ended a batch as the command line tells it: an unreadable signature named.
std::string BatchErrorText(const std::string& text, const settings::MainSettings& loaded) {
  if (text != FormatMessage(Message::BitmapNotValid)) return text;
  return text + ": " + loaded.SignatureFile;
}

// Says once for each key of the settings file whose value its reads do not take, and what
// the run uses instead.
void WarnOfUnknownValues(const settings::IniFile& file, std::ostream& err) {
  for (const settings::UnknownValue& unknown : settings::UnknownValues(file)) {
    const settings::SettingKey& key = *unknown.Key;
    err << "framara-cli frame: " << PrintableText(file.Path()) << ": " << key.Section << "."
        << key.Key << " takes " << settings::ValueRule(key) << ", not '"
        << PrintableText(unknown.Value) << "'; " << key.Default << " is used\n";
  }
}

// Frames the rows in run mode; the exit status as RunFrameCommand gives it.
int FrameRows(std::vector<std::string> rows, const FrameArguments& parsed, std::ostream& out,
              std::ostream& err, Terminal& terminal, const std::string& settingsPath) {
  // The overrides change the text held in memory and are read by the file's own rules.
  settings::IniFile file(settingsPath);
  for (const SettingOverride& setting : parsed.Overrides) {
    file.WriteString(setting.Section, setting.Key, setting.Value);
  }
  WarnOfUnknownValues(file, err);
  const settings::MainSettings loaded = settings::LoadMainSettings(file);
  const std::string outputDirectory =
      FrameOutputDirectory(loaded, parsed.OutputDirectory, parsed.Paths.back());
  FrameHost host(std::move(rows), loaded, outputDirectory, file, parsed.Overwrite, parsed.Jobs, err,
                 terminal);
  BatchCount count;
  try {
    RunConversion(host, RunMode::Run);
    count = host.Count();
  } catch (const std::exception& error) {
    host.EndProgressLine();
    err << "framara-cli frame: " << PrintableText(BatchErrorText(error.what(), loaded)) << "\n";
    // The error ended the batch: every picture it did not come to failed with it.
    count = host.Count();
    count.Failed = host.RowCount() - count.Written - count.Skipped;
  }
  out << count.Written << " written, " << count.Skipped << " skipped, " << count.Failed
      << " failed";
  if (count.Warned > 0) out << ", " << count.Warned << " with damaged data";
  if (count.PageNotWritten) out << ", the page photo.html not written";
  if (count.PageSkipped) out << ", the page photo.html skipped";
  out << "\n";
  const bool whole = count.Skipped == 0 && count.Failed == 0 && count.Warned == 0;
  return whole && !count.PageNotWritten && !count.PageSkipped ? 0 : 1;
}

}  // namespace

std::string FrameOutputDirectory(const settings::MainSettings& loaded,
                                 const std::optional<std::string>& output,
                                 const std::string& lastPath) {
  if (output) return *output;
  return OutputDirectoryFor(loaded.OutputUnderSource, loaded.OutputDirectory, lastPath);
}

int RunFrameCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
                    Terminal& terminal, const std::string& defaultSettings) {
  FrameArguments parsed;
  std::vector<std::string> rows;
  try {
    parsed = Parse(arguments);
    if (parsed.Help) {
      out << kFrameUsage << "  " << defaultSettings << "\n";
      return 0;
    }
    if (parsed.Version) {
      out << kVersionLine;
      return 0;
    }
    if (parsed.SettingsFile && !IsRegularFile(*parsed.SettingsFile)) {
      throw UsageError("no such settings file: " + *parsed.SettingsFile);
    }
    rows = CollectPictures(parsed.Paths);
  } catch (const std::runtime_error& error) {
    err << "framara-cli frame: " << PrintableText(error.what())
        << "\nTry 'framara-cli frame --help'.\n";
    return 2;
  }
  if (rows.empty()) {
    err << "framara-cli frame: no pictures (*.jp*g) in the given paths\n";
    return 1;
  }
  try {
    return FrameRows(std::move(rows), parsed, out, err, terminal,
                     parsed.SettingsFile.value_or(defaultSettings));
  } catch (const UserError& error) {  // a settings file that is not read
    err << "framara-cli frame: " << PrintableText(error.what()) << "\n";
    return 1;
  }
}

}  // namespace framara::cli
