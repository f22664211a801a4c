// Runs the built framara-cli's settings command: the values it prints and their origins.
#include <sys/wait.h>

#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>

#include "CliFolder.h"
#include "settings/SettingReference.h"

namespace framara::cli {
namespace {

struct Printed {
  int Status = -1;
  std::string Out;
};

class SettingsProgramTest : public CliFolder {
 protected:
  // Runs the program with `arguments`, its standard input empty and its standard error in
  // err.txt.
  Printed Run(const std::string& arguments) const {
    const std::string command = std::string(FRAMARA_CLI) + " " + arguments + " </dev/null >" +
                                PathOf("out.txt") + " 2>" + PathOf("err.txt");
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Get(PathOf("out.txt"))};
  }
};

// The line `framara-cli settings` printed for `key`: "ORIGIN<TAB>KEY=VALUE", or empty.
std::string SettingLine(const std::string& out, const std::string& key) {
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    if (line.find("\t" + key + "=") != std::string::npos) return line;
  }
  return "";
}

// Each key's value comes from the file when the file holds a value the key understands (and
// the key's switch is on), from --set when given, else from the default.
TEST_F(SettingsProgramTest, TellEachValueAndWhereItCameFrom) {
  const std::string file = PathOf("framara.ini");
  Put(file,
      "[SETTING]\nQUALITY=150\nMID_BORDER=abc\nLEFT_ALIGN=1\n[CONFIG]\n"
      "BATCH_FILENAME_CONVERSION=0\nPREFIX=img_\nAUTO_CREATE_HTML=1\nAUTO_SRC_URL=http://x/\n");
  Put(PathOf("empty.ini"), "");
  struct Case {
    const char* name;
    std::string arguments;
    const char* key;
    std::string line;
  };
  const std::string fromFile = "file:" + file + "\t";
  const std::string withFile = "settings --settings " + file;
  const Case cases[] = {
      {"read from the file, clamped as used", withFile, "SETTING.QUALITY",
       fromFile + "SETTING.QUALITY=100"},
      {"a switch read from the file", withFile, "SETTING.LEFT_ALIGN",
       fromFile + "SETTING.LEFT_ALIGN=1"},
      {"not a number", withFile, "SETTING.MID_BORDER", "default\tSETTING.MID_BORDER=5"},
      {"missing from the file", withFile, "RESIZE.FIXED_WIDTH", "default\tRESIZE.FIXED_WIDTH=640"},
      {"its switch off", withFile, "CONFIG.PREFIX", "default\tCONFIG.PREFIX=photo-"},
      {"its switch on", withFile, "CONFIG.AUTO_SRC_URL",
       fromFile + "CONFIG.AUTO_SRC_URL=http://x/"},
      {"--set over the file", withFile + " --set SETTING.QUALITY=70", "SETTING.QUALITY",
       "--set\tSETTING.QUALITY=70"},
      {"--set in lower case", withFile + " --set=setting.inner_border=3", "SETTING.INNER_BORDER",
       "--set\tSETTING.INNER_BORDER=3"},
      {"--set turns a switch on", withFile + " --set CONFIG.BATCH_FILENAME_CONVERSION=1",
       "CONFIG.PREFIX", fromFile + "CONFIG.PREFIX=img_"},
      {"an empty file", "settings --settings " + PathOf("empty.ini"), "RESIZE.USE_AUTO_RESIZE",
       "default\tRESIZE.USE_AUTO_RESIZE=1"},
      {"--set into an empty file",
       "settings --settings " + PathOf("empty.ini") + " --set RESIZE.FIXED_WIDTH=800",
       "RESIZE.FIXED_WIDTH", "--set\tRESIZE.FIXED_WIDTH=800"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    Printed printed = Run(row.arguments);
    EXPECT_EQ(printed.Status, 0) << Get(PathOf("err.txt"));
    EXPECT_EQ(SettingLine(printed.Out, row.key), row.line);
  }
}

// A readable signature sets the bottom margin at start-up, a run's as the window's; one that
// cannot be read leaves the margin as the file says and is told.
TEST_F(SettingsProgramTest, TellTheMarginASignatureSets) {
  QImage signature(9, 13, QImage::Format_RGB888);
  signature.fill(Qt::red);
  ASSERT_TRUE(signature.save(QString::fromStdString(PathOf("sign.bmp")), "BMP"));
  const std::string file = PathOf("framara.ini");
  Put(file, "[SETTING]\nSIGNATURE_FILE=" + PathOf("sign.bmp") + "\nBOTTOM_SPACE=40\n");

  Printed readable = Run("settings --settings " + file);
  EXPECT_EQ(readable.Status, 0);
  EXPECT_EQ(Get(PathOf("err.txt")), "");
  const std::string fromSignature = "signature:" + PathOf("sign.bmp") + "\t";
  EXPECT_EQ(SettingLine(readable.Out, "SETTING.BOTTOM_SPACE"),
            fromSignature + "SETTING.BOTTOM_SPACE=13");
  EXPECT_EQ(SettingLine(readable.Out, "USEORNOT.BOTTOM_SPACE"),
            fromSignature + "USEORNOT.BOTTOM_SPACE=1");

  Put(file, "[SETTING]\nSIGNATURE_FILE=" + PathOf("missing.bmp") + "\nBOTTOM_SPACE=40\n");
  Printed missing = Run("settings --settings " + file);
  EXPECT_EQ(missing.Status, 0);
  EXPECT_TRUE(Get(PathOf("err.txt")).starts_with("framara-cli settings: "))
      << Get(PathOf("err.txt"));
  EXPECT_EQ(SettingLine(missing.Out, "SETTING.BOTTOM_SPACE"),
            "file:" + file + "\tSETTING.BOTTOM_SPACE=40");
  EXPECT_EQ(SettingLine(missing.Out, "USEORNOT.BOTTOM_SPACE"), "default\tUSEORNOT.BOTTOM_SPACE=0");
}

// Every key once, section by section, for the settings and for the completions' --keys; a key
// of no table, a value its key does not take and a settings file that is not there are usage
// errors, as for frame.
TEST_F(SettingsProgramTest, ListEveryKeyOnce) {
  Put(PathOf("framara.ini"), "");
  Printed all = Run("settings --settings " + PathOf("framara.ini"));
  Printed keys = Run("settings --keys");
  ASSERT_EQ(all.Status, 0);
  ASSERT_EQ(keys.Status, 0);
  std::string expectedKeys;
  for (const settings::SettingKey* key : settings::KeysBySection()) {
    const std::string name = settings::QualifiedName(*key);
    expectedKeys += name + "\n";
    EXPECT_NE(SettingLine(all.Out, name), "") << name;
  }
  EXPECT_EQ(keys.Out, expectedKeys);
  EXPECT_EQ(std::count(all.Out.begin(), all.Out.end(), '\n'), std::ssize(settings::kSettingKeys));

  for (const char* arguments :
       {"settings --set SETTING.NOTHING=1", "settings --set QUALITY",
        "settings --set RESIZE.FILTER=sharpest", "settings --set SETTING.QUALITY=101",
        "settings --settings /nonexistent/framara.ini", "settings -x"}) {
    SCOPED_TRACE(arguments);
    Printed refused = Run(arguments);
    EXPECT_EQ(refused.Status, 2);
    EXPECT_EQ(refused.Out, "");
    EXPECT_TRUE(Get(PathOf("err.txt")).starts_with("framara-cli settings: "));
  }
}

}  // namespace
}  // namespace framara::cli
