/*
 * Turns the command line into one batch run and its exit status. RunFrameCommand has Parse and
 * SourcePaths work out the options and the sources, then FrameSources loads the settings with the
 * overrides, finds the output directory and the rows, and gives them to a FrameHost, on which
 * RunBatch runs or plans the conversion. The host's counts then decide the summary and the status.
 * Failures travel as exceptions: UsageError and PathError end in status 2, UserError in 1, while
 * an error inside the batch is caught by RunBatch and turned into counts.
 */
#include "cli/FrameCommand.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <stdexcept>

#include "cli/FrameHost.h"
#include "cli/PipeFolder.h"
#include "cli/PrintableText.h"
#include "cli/Version.h"
#include "frontend/PictureSources.h"
#include "pipeline/RunConversion.h"
#include "pipeline/WorkerPool.h"
#include "settings/IniFile.h"
#include "settings/SettingKeys.h"
#include "settings/SettingValues.h"

namespace framara::cli {

// The text stops after "Here that is" because RunFrameCommand prints the path of the default
// settings file right behind it.
const char* const kFrameUsage =
    R"(Usage: framara-cli frame [--settings FILE] [--set SECTION.KEY=VALUE]... [--output DIR]
                          [--overwrite] [--jobs N] [--memory MB] [-r] [-n] [-q | -v]
                          [--files-from LIST [-0]] PATH...

Frames JPEG pictures and writes them as the Framara window does with the same settings.

  PATH             a JPEG file, or a directory: its entries matching "*.jp*g" (case
                   ignored) are taken in name order. Pictures are numbered in the order
                   of the arguments. "-" is one picture read from standard input, named
                   stdin.jpg (held in a temporary file in $TMPDIR, removed at the end).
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
                   ~/Pictures). A missing output directory is made. "--output -"
                   writes the one framed picture to standard output instead (more than
                   one picture is bad usage); the summary is then left out.
  --overwrite      replace existing output files without asking.
  -j, --jobs N     frame N pictures at once, each on a thread of its own (default:
                   the number of cores). Names, numbers, the page, the questions and
                   every line shown keep the order of the pictures, and the files are
                   those one job writes.
  --memory MB      let the pictures framed at once hold at most MB MiB of memory, as
                   CONFIG.MEMORY_MB does (default: a quarter of the physical memory). A
                   picture that would pass it waits until others are done; one that
                   alone needs more fails.
  -r, --recursive  take the pictures of each directory's subdirectories too, depth
                   first in name order (links to directories are not followed, the
                   output directory is left out).
  --files-from LIST
                   take the paths listed in the file LIST too ("-": standard input),
                   one a line, after the PATHs; each is taken as a PATH is.
  -0, --null       the paths of LIST end with a NUL instead (as find -print0 writes).
  -n, --dry-run    tell what would be written where, which files would be replaced or
                   skipped and which pictures would fail (by the same rules as a run),
                   and the page; nothing is written, no directory made, no picture
                   decoded. The lines go to standard output.
  -q, --quiet      tell errors, skipped files and damaged data only: no progress line,
                   no summary. The exit status tells the rest.
  -v, --verbose    a line for each picture written: its source, its output path and its
                   size in bytes, on standard output (on standard error with
                   "--output -").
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
pictures done of all, their share, the pictures a second and the time left, redrawn in
place a few times a second and cleared at the end; without a terminal there is none. A
summary of written, skipped and failed pictures on standard output ends the run.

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

// Bad usage, thrown from the parsing helpers and from FrameSources alike. RunFrameCommand catches
// it, prints its text with a pointer to --help and returns 2.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Has to stay within four digits, the longest text JobsOf accepts.
constexpr int kMostJobs = 1024;
constexpr int kMostMemory = 1 << 24;  // 16 TiB

// One --set: a key of the settings file and the text it is given.
struct SettingOverride {
  // Section and key are held in upper case, the form in which OverrideOf compares them with the
  // known keys.
  std::string Section;
  std::string Key;
  std::string Value;
};

// What the command line says, before any file is looked at. An optional without a value means the
// option was not given, which differs from any value it could have.
struct FrameArguments {
  std::optional<std::string> SettingsFile;
  // Holds --set and --memory together in the order given, which is also the order they are written
  // into the settings.
  std::vector<SettingOverride> Overrides;
  // "-" stands for standard output, not for a directory of that name.
  std::optional<std::string> OutputDirectory;
  bool Overwrite = false;
  int Jobs = CoreCount();
  bool Help = false;
  bool Version = false;
  std::vector<std::string> Paths;
  // How much is told, whether anything is written, and how the sources are found.
  Verbosity Level = Verbosity::Normal;
  bool DryRun = false;
  bool Recursive = false;
  std::optional<std::string> FilesFrom;
  // Parse refuses it without FilesFrom, as it says how that list is split.
  bool NulSeparated = false;
};

// "--name VALUE" or "--name=VALUE"; true when `arguments[at]` is that option.
bool TakeValue(const std::vector<std::string>& arguments, std::size_t& at, const std::string& name,
               std::optional<std::string>& value) {
  const std::string& argument = arguments[at];
  // The "=" is part of the comparison, so that a longer option beginning with the same name does
  // not match. "--output=-" gives the value "-" and leaves `at` where it is.
  if (argument.starts_with(name + "=")) {
    value = argument.substr(name.size() + 1);
  } else if (argument == name) {
    // Moves `at` onto the value, and the loop in Parse then steps past it. The next argument is
    // taken whatever it looks like: after "--output", even "--overwrite" is the directory's name.
    if (++at == arguments.size()) throw UsageError("option " + name + " needs a value");
    value = arguments[at];
  } else {
    return false;
  }
  // Catches "--name=" as well as an empty argument after the name, so callers can rely on a value
  // that is not empty.
  if (value->empty()) throw UsageError("option " + name + " needs a value");
  return true;
}

// The value of --jobs: a whole number of pictures from 1 to kMostJobs.
int JobsOf(const std::string& text) {
  // The length is limited before std::stoi sees the text, so the number cannot overflow. Signs and
  // spaces are refused because std::stoi would accept them in front.
  const bool digits = !text.empty() && text.size() <= 4 &&
                      text.find_first_not_of("0123456789") == std::string::npos;
  // A text that is no number becomes 0 and so fails the same range test: "abc", "0" and "2000" all
  // end in one message.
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
  // The joined form is tried first: "-j8" gives "8". "--jobs" does not match here, its second
  // character being a dash, and a bare "-j" is too short and goes on to TakeValue.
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
  // The number is written out afresh, so "0512" is stored as "512". As an ordinary override it
  // takes its turn with any --set of the same key.
  return {"CONFIG", "MEMORY_MB", std::to_string(megabytes)};
}

// "SECTION.KEY=VALUE" naming a key of the settings file (letter case as the file ignores it).
SettingOverride OverrideOf(const std::string& text) {
  // The first dot and the first "=" split the text. In "SETTING.QUALITY=90" they are at 7 and 15,
  // so the key is the 7 characters from 8 on and the value starts at 16. Further dots and "="
  // belong to the value.
  const std::size_t dot = text.find('.');
  const std::size_t equals = text.find('=');
  // A dot behind the "=" is part of the value, so "QUALITY=1.5" names no section and is refused.
  if (dot == std::string::npos || equals == std::string::npos || dot > equals) {
    throw UsageError("option --set needs SECTION.KEY=VALUE, not '" + text + "'");
  }
  // Changes the letters a to z and nothing else, independent of the locale; 32 is the distance
  // between the two cases in ASCII. The value is left out of it, as its case may matter in a file
  // name.
  const auto upper = [](std::string word) {
    for (char& character : word) {
      if (character >= 'a' && character <= 'z') character = static_cast<char>(character - 32);
    }
    return word;
  };
  SettingOverride setting{upper(text.substr(0, dot)), upper(text.substr(dot + 1, equals - dot - 1)),
                          text.substr(equals + 1)};
  // The comparison is exact, so the names in kSettingKeys have to be in upper case to be found.
  const auto key =
      std::find_if(settings::kSettingKeys.begin(), settings::kSettingKeys.end(),
                   [&](const settings::SettingKey& candidate) {
                     return candidate.Section == setting.Section && candidate.Key == setting.Key;
                   });
  const std::string name = setting.Section + "." + setting.Key;
  if (key == settings::kSettingKeys.end()) throw UsageError("unknown setting " + name);
  // A value refused here ends the command, whereas the same value in the settings file is only
  // warned of and replaced by the default.
  if (!settings::AcceptsValue(*key, setting.Value)) {
    throw UsageError("setting " + name + " takes " + settings::ValueRule(*key) + ", not '" +
                     setting.Value + "'");
  }
  return setting;
}

// --quiet, --verbose, --dry-run, --recursive, --files-from and -0, the options of what is told
// and of how the sources are found; true when `arguments[at]` is one of them.
bool TakeHabitOption(const std::vector<std::string>& arguments, std::size_t& at,
                     FrameArguments& parsed) {
  const std::string& argument = arguments[at];
  if (argument == "-q" || argument == "--quiet") {
    // --quiet and --verbose set the same field, so the later of the two holds.
    parsed.Level = Verbosity::Quiet;
  } else if (argument == "-v" || argument == "--verbose") {
    parsed.Level = Verbosity::Verbose;
  } else if (argument == "-n" || argument == "--dry-run") {
    parsed.DryRun = true;
  } else if (argument == "-r" || argument == "--recursive") {
    parsed.Recursive = true;
  } else if (argument == "-0" || argument == "--null") {
    parsed.NulSeparated = true;
  } else {
    // Passes on the false of TakeValue for an argument it does not know, which lets Parse report
    // it as unknown.
    return TakeValue(arguments, at, "--files-from", parsed.FilesFrom);
  }
  return true;
}

// Reads all arguments, even behind --help or --version: those just set a flag, so an unknown
// option after them is still bad usage. Throws a UsageError at the first argument that is wrong.
FrameArguments Parse(const std::vector<std::string>& arguments) {
  FrameArguments parsed;
  bool optionsEnded = false;
  // The helpers take `at` by reference and move it when an option's value is an argument of its
  // own.
  for (std::size_t at = 0; at < arguments.size(); ++at) {
    const std::string& argument = arguments[at];
    // Once "--" was seen, everything is a path. A "-" behind it still means standard input, since
    // the later steps see the text alone; a file of that name has to be given as "./-".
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
               !TakeJobs(arguments, at, parsed.Jobs) && !TakeHabitOption(arguments, at, parsed)) {
      // Reached when every helper returned false. They do so without moving `at`, so the order in
      // which they are tried does not matter to an option none of them knows.
      throw UsageError("unknown option " + argument);
    }
  }
  // The presence of a list is enough here, as it is not read yet. An empty list passes and ends
  // later as a run without pictures.
  if (!parsed.Help && !parsed.Version && parsed.Paths.empty() && !parsed.FilesFrom) {
    throw UsageError("no PATH given");
  }
  if (parsed.NulSeparated && !parsed.FilesFrom) throw UsageError("option -0 needs --files-from");
  return parsed;
}

// The paths of a --files-from list ("-" for standard input), one a line or, with -0, each
// ended by a NUL; empty ones are left out.
std::vector<std::string> ReadPathList(const std::string& name, bool nulSeparated) {
  std::ifstream file;
  // Points at standard input or at `file`, which is declared outside the branch so that it lives
  // as long as the reading.
  std::istream* list = &std::cin;
  if (name != "-") {
    file.open(name, std::ios::binary);
    if (!file) throw UsageError("cannot read the list " + name + ": " + std::strerror(errno));
    list = &file;
  }
  std::vector<std::string> paths;
  // A last path without its separator is still taken: "a\n\nb" gives "a" and "b". With -0 a line
  // feed is an ordinary character, so names that hold one come through whole.
  for (std::string path; std::getline(*list, path, nulSeparated ? '\0' : '\n');) {
    if (!path.empty()) paths.push_back(std::move(path));
  }
  // Tests bad and not fail, because running into the end of the list sets the fail bit too.
  if (list->bad()) throw UsageError("cannot read the list " + name);
  return paths;
}

// The sources of the run: the PATHs, then those of the --files-from list. Standard input is
// read once, as the picture "-" or as the list.
std::vector<std::string> SourcePaths(const FrameArguments& parsed) {
  // Counts the uses of standard input. The PATH "-" together with --files-from - makes 1 + 1 = 2,
  // and so does "-" given twice; both are too many.
  const auto readsInput = [&parsed](const std::vector<std::string>& paths) {
    return std::ranges::count(paths, "-") + (parsed.FilesFrom == "-" ? 1 : 0) > 1;
  };
  const std::string twice = "standard input is read once: give - as one PATH or as --files-from";
  // Checked before the list is read too, so that a list on a terminal is not waited for.
  if (readsInput(parsed.Paths)) throw UsageError(twice);
  std::vector<std::string> sources = parsed.Paths;
  if (parsed.FilesFrom) {
    std::ranges::move(ReadPathList(*parsed.FilesFrom, parsed.NulSeparated),
                      std::back_inserter(sources));
  }
  // The list may itself hold a "-", which the first check could not know: with "-" among the PATHs
  // as well, the count is now 2.
  if (readsInput(sources)) throw UsageError(twice);
  return sources;
}

// The rows of the sources, in their order: "-" is the copy of standard input at `inputCopy`.
std::vector<std::string> CollectRows(const std::vector<std::string>& sources,
                                     const PictureSearch& search, const std::string& inputCopy) {
  std::vector<std::string> rows;
  for (const std::string& source : sources) {
    if (source == "-") {
      // The path is enough at this point; FrameSources fills the file behind it after its checks
      // on the rows.
      rows.push_back(inputCopy);
    } else {
      // Each source is searched on its own, which keeps the order of the arguments. A picture
      // reached through two sources gets two rows.
      std::ranges::move(CollectPictures({source}, search), std::back_inserter(rows));
    }
  }
  return rows;
}

// Follows symbolic links, so a link to a regular file passes. A directory, a pipe or a path that
// cannot be looked up does not.
bool IsRegularFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The error that ended a batch as the command line tells it: an unreadable signature named.
std::string BatchErrorText(const std::exception& error, const settings::MainSettings& loaded) {
  const auto* userError = dynamic_cast<const UserError*>(&error);
  // Any other error is told by its own text; this one does not say which file it means, so the
  // signature's path from the settings is added.
  if (!userError || userError->Kind() != Message::BitmapNotValid) return error.what();
  return std::string(error.what()) + ": " + loaded.SignatureFile;
}

// Says once for each key of the settings file whose value its reads do not take, and what
// the run uses instead.
void WarnOfUnknownValues(const settings::IniFile& file, std::ostream& err) {
  for (const settings::UnknownValue& unknown : settings::UnknownValues(file)) {
    const settings::SettingKey& key = *unknown.Key;
    // The path and the value come from outside the program and go through PrintableText, while the
    // key, the rule and the default are the program's own texts.
    err << "framara-cli frame: " << PrintableText(file.Path()) << ": " << key.Section << "."
        << key.Key << " takes " << settings::ValueRule(key) << ", not '"
        << PrintableText(unknown.Value) << "'; " << key.Default << " is used\n";
  }
}

// The settings file with the --set overrides in the text held in memory, read by the file's
// own rules.
settings::IniFile SettingsWithOverrides(const std::string& settingsPath,
                                        const std::vector<SettingOverride>& overrides) {
  settings::IniFile file(settingsPath);
  for (const SettingOverride& setting : overrides) {
    // Written in the order of the command line, and before anything reads the settings, so that
    // every later read meets the overrides.
    file.WriteString(setting.Section, setting.Key, setting.Value);
  }
  return file;
}

// Runs the batch (or plans it); what became of its pictures.
BatchCount RunBatch(FrameHost& host, bool dryRun, const settings::MainSettings& loaded,
                    std::ostream& err) {
  try {
    RunConversion(host.Sources(), host.Options(), host.Hosts(),
                  dryRun ? RunMode::DryRun : RunMode::Run);
    return host.Count();
  } catch (const std::exception& error) {
    // Ends the progress line first, so that the error does not land in the middle of it on a
    // terminal.
    host.EndProgressLine();
    err << "framara-cli frame: " << host.Shown(BatchErrorText(error, loaded)) << "\n";
    // The error ended the batch: every picture it did not come to failed with it.
    BatchCount count = host.Count();
    // Set from the total instead of added to, because the failures counted so far are part of the
    // rest: of 10 pictures with 4 written and 1 skipped, 5 failed, whether they were tried or not.
    count.Failed = static_cast<int>(host.Sources().Paths.size()) - count.Written - count.Skipped;
    return count;
  }
}

// The three main counts are named even when they are 0, as in "3 written, 1 skipped, 0 failed".
// Damaged data and the page are mentioned when there is something to tell.
std::string Summary(const BatchCount& count, bool dryRun) {
  std::string summary = dryRun ? "Dry run, nothing written: " : "";
  summary += std::to_string(count.Written) + (dryRun ? " to be written, " : " written, ") +
             std::to_string(count.Skipped) + " skipped, " + std::to_string(count.Failed) +
             " failed";
  if (count.Warned > 0) summary += ", " + std::to_string(count.Warned) + " with damaged data";
  if (count.PageNotWritten) summary += ", the page photo.html not written";
  if (count.PageSkipped) summary += ", the page photo.html skipped";
  return summary + "\n";
}

// Frames the pictures of the sources; the exit status as RunFrameCommand gives it. Raises a
// UsageError or PathError for bad usage, a UserError for a settings file not read or a copy of
// standard input not made.
int FrameSources(const std::vector<std::string>& sources, const FrameArguments& parsed,
                 std::ostream& out, std::ostream& err, Terminal& terminal,
                 const std::string& settingsPath) {
  const settings::IniFile file = SettingsWithOverrides(settingsPath, parsed.Overrides);
  // The overrides are already in `file`, so a value that --set replaced is not warned of.
  WarnOfUnknownValues(file, err);
  const settings::MainSettings loaded = settings::LoadMainSettings(file);
  const bool toOutput = parsed.OutputDirectory == "-";
  const bool fromInput = std::ranges::count(sources, "-") > 0;
  std::optional<PipeFolder> pipe;
  // Exists when either end is a standard stream. The uses of `pipe` below depend on the same two
  // flags, so none of them meets an empty optional.
  if (toOutput || fromInput) pipe.emplace(!parsed.DryRun);
  // Without --output the last source counts, and the paths of a list stand behind the PATHs. An
  // empty list can leave no source at all, hence the test before back().
  const std::string outputDirectory =
      toOutput ? pipe->OutputFolder()
               : FrameOutputDirectory(loaded, parsed.OutputDirectory,
                                      sources.empty() ? std::string() : sources.back());
  // The output directory has to be known by now, since a recursive search leaves it out; otherwise
  // the results of an earlier run would be framed again.
  std::vector<std::string> rows = CollectRows(sources, {parsed.Recursive, outputDirectory},
                                              pipe ? pipe->InputPath() : std::string());
  // The arguments were well formed and just led to nothing, so this is status 1 and not bad usage.
  if (rows.empty()) {
    err << "framara-cli frame: no pictures (*.jp*g) in the given paths\n";
    return 1;
  }
  // The number of pictures is known only after directories and lists were searched, which is why
  // Parse cannot check this.
  if (toOutput && rows.size() > 1) {
    throw UsageError("option --output - writes one picture, and the paths give " +
                     std::to_string(rows.size()));
  }
  // Standard input is read after the checks above, so that bad usage is told without waiting for
  // it. A dry run leaves it unread.
  if (fromInput && !parsed.DryRun) pipe->CopyStandardInput();
  // Standard output is the picture's, when it goes there: the lines go to standard error.
  std::ostream& lines = toOutput && !parsed.DryRun ? err : out;
  // The lines are the whole point of a dry run, so it needs no --verbose. With --quiet the host
  // still gets no stream for them, dry run or not.
  const bool linesWanted = parsed.DryRun || parsed.Level == Verbosity::Verbose;
  FrameHostOptions options{
      .Overwrite = parsed.Overwrite,
      .Jobs = parsed.Jobs,
      .Level = parsed.Level,
      .Lines = linesWanted && parsed.Level != Verbosity::Quiet ? &lines : nullptr,
      .StandardInputCopy = fromInput ? pipe->InputPath() : std::string(),
      .StandardOutputFolder = toOutput ? pipe->OutputFolder() : std::string()};
  // The rows and the options are moved into the host; from here on they are reached through it.
  FrameHost host(std::move(rows), loaded, outputDirectory, file, std::move(options), err, terminal);
  const BatchCount count = RunBatch(host, parsed.DryRun, loaded, err);
  // The picture is first written as a file and copied out when it is done, so a picture that
  // failed or was skipped leaves nothing on standard output.
  if (toOutput && !parsed.DryRun && count.Written == 1) CopyFileTo(count.LastWritten, out);
  // Comparing the addresses tells whether standard output is free for text. With "--output -" it
  // is in a dry run, which therefore has its summary too.
  if (parsed.Level != Verbosity::Quiet && &lines == &out) out << Summary(count, parsed.DryRun);
  // A picture with damaged data was written and still keeps the status from being 0.
  const bool whole = count.Skipped == 0 && count.Failed == 0 && count.Warned == 0;
  return whole && !count.PageNotWritten && !count.PageSkipped ? 0 : 1;
}

}  // namespace

// A given --output wins over both settings, and `lastPath` is then not looked at.
std::string FrameOutputDirectory(const settings::MainSettings& loaded,
                                 const std::optional<std::string>& output,
                                 const std::string& lastPath) {
  if (output) return *output;
  return OutputDirectoryFor(loaded.OutputUnderSource, loaded.OutputDirectory, lastPath);
}

// Works in two stages, each with its own try block: the first settles what was asked and touches
// no settings, the second does the work. Status 0 or 1 comes from FrameSources, 2 from
// usageFailure.
int RunFrameCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
                    Terminal& terminal, const std::string& defaultSettings) {
  // Takes the common base class because UsageError and PathError both end here.
  const auto usageFailure = [&err](const std::exception& error) {
    err << "framara-cli frame: " << PrintableText(error.what())
        << "\nTry 'framara-cli frame --help'.\n";
    return 2;
  };
  // Declared outside the first try block, since the second one needs both.
  FrameArguments parsed;
  std::vector<std::string> sources;
  try {
    parsed = Parse(arguments);
    if (parsed.Help) {
      // Names the default file even when --settings gives another one, as the text before it
      // speaks of the window's own.
      out << kFrameUsage << "  " << defaultSettings << "\n";
      return 0;
    }
    if (parsed.Version) {
      out << kVersionLine;
      return 0;
    }
    // Checked for a file the user named. The default one gets no such test, so its absence is not
    // bad usage.
    if (parsed.SettingsFile && !IsRegularFile(*parsed.SettingsFile)) {
      throw UsageError("no such settings file: " + *parsed.SettingsFile);
    }
    // Can read standard input when --files-from - is given, so it comes after the tests that need
    // no input.
    sources = SourcePaths(parsed);
  } catch (const UsageError& error) {
    return usageFailure(error);
  }
  try {
    return FrameSources(sources, parsed, out, err, terminal,
                        parsed.SettingsFile.value_or(defaultSettings));
  } catch (const UsageError& error) {
    return usageFailure(error);
  } catch (const PathError& error) {
    return usageFailure(error);
  } catch (const UserError& error) {  // a settings file not read, standard input not copied
    err << "framara-cli frame: " << PrintableText(error.what()) << "\n";
    return 1;
  }
}

}  // namespace framara::cli
