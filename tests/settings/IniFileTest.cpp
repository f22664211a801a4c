/*
 * Pins down how a settings file is parsed, edited in memory and written back, byte for byte. The
 * IniFile tests share one order: put a text in the fixture's folder if one is needed, make an
 * IniFile, which takes the text as it is at that moment, then read or write through it. Writes
 * change only the text held in memory until Save puts it on disk, where the tests read it back.
 * Refusals arrive as UserError, from the constructor for a file too large and from the write or
 * Save for a path that cannot be written. The last test covers the default path alone.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include "SettingsFolder.h"
#include "common/UserError.h"
#include "settings/IniFile.h"

namespace framara::settings {
namespace {

using IniFileTest = SettingsFolder;

TEST_F(IniFileTest, ReadsStringsByTheFileRules) {
  std::string path = PathOf("framara.ini");
  // The byte order mark has to be skipped, or the first line would not start with '[' and its
  // section would be lost. The second line has a blank after its closing quote, so blanks must go
  // before the quotes are matched. Line ends are mixed on purpose: CR LF and LF both count.
  Put(path,
      "\xEF\xBB\xBF[Setting]\r\n"
      "signature_file = \"/home/me/sign.bmp\" \r\n"
      "QUOTED_ONCE=''a''\n"
      "MISMATCHED=\"a'\n"
      "EMPTY=\n"
      "; HIDDEN=comment\n"
      "UTF8=\xED\x95\x9C\xEA\xB8\x80\n"
      "TWICE=first\n"
      "TWICE=second\n"
      "[OTHER]\n"
      "ONLY_HERE=x\n"
      "[SETTING]\n"
      "SECOND_SECTION=ignored\n");
  IniFile file(path);
  struct Case {
    const char* name;
    const char* section;
    const char* key;
    std::string expected;
  };
  const Case cases[] = {
      {"names in any case, blanks and quotes removed", "SETTING", "SIGNATURE_FILE",
       "/home/me/sign.bmp"},
      {"one pair of quotes only", "SETTING", "QUOTED_ONCE", "'a'"},
      {"quotes that do not match stay", "SETTING", "MISMATCHED", "\"a'"},
      {"an empty value is empty text", "SETTING", "EMPTY", ""},
      {"a comment is no key", "SETTING", "HIDDEN", "fallback"},
      {"UTF-8 text as it stands", "SETTING", "UTF8", "\xED\x95\x9C\xEA\xB8\x80"},
      {"the first of two keys", "SETTING", "TWICE", "first"},
      {"a key of another section", "SETTING", "ONLY_HERE", "fallback"},
      {"the first of two sections of one name", "SETTING", "SECOND_SECTION", "fallback"},
      {"a missing section", "IO", "OUTPUT_DIRECTORY", "fallback"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(file.ReadString(row.section, row.key, "fallback"), row.expected);
  }
}

TEST_F(IniFileTest, TakesAtMost2047BytesWithoutCuttingACharacter) {
  std::string path = PathOf("framara.ini");
  std::string ascii(3000, 'a');
  // The three-byte character takes bytes 2047 to 2049, so a plain cut at 2047 would keep its first
  // byte alone. The value has to stop at 2046 instead.
  std::string wide = std::string(2046, 'b') + "\xED\x95\x9C" + "tail";
  Put(path, "[S]\nASCII=" + ascii + "\nWIDE=" + wide + "\n");
  IniFile file(path);
  EXPECT_EQ(file.ReadString("S", "ASCII", ""), std::string(2047, 'a'));
  EXPECT_EQ(file.ReadString("S", "WIDE", ""), std::string(2046, 'b'));
}

TEST_F(IniFileTest, ReadsIntegersAndBooleansByTheFileRules) {
  struct Case {
    const char* name;
    const char* value;
    int expected;  // with the fallback 7
  };
  // The whole text must be a number, or the fallback is given. Hexadecimal is taken as 32 bits, so
  // $FFFFFFFF is -1, while decimal 2147483648, one above the largest int, is refused. Plain
  // values: 0x280 is 2 * 256 + 8 * 16 = 640.
  const Case cases[] = {
      {"decimal", "640", 640},
      {"negative", "-5", -5},
      {"plus sign", "+12", 12},
      {"blanks around", "  42  ", 42},
      {"0x hexadecimal", "0x280", 640},
      {"0X hexadecimal", "0X1f", 31},
      {"dollar hexadecimal", "$FF", 255},
      {"32-bit hexadecimal wraps", "$FFFFFFFF", -1},
      {"0x alone", "0x", 7},
      {"sign before 0x", "-0x10", 7},
      {"trailing text", "12px", 7},
      {"words", "abc", 7},
      {"empty", "", 7},
      {"beyond 32 bits", "2147483648", 7},
      {"quoted", "\"15\"", 15},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    std::string path = PathOf("framara.ini");
    Put(path, std::string("[RESIZE]\nFIXED_WIDTH=") + row.value + "\n");
    IniFile file(path);
    EXPECT_EQ(file.ReadInteger("RESIZE", "FIXED_WIDTH", 7), row.expected);
    // The fallback true goes with the fallback 7: a text that is no number gives 7 above and true
    // here.
    EXPECT_EQ(file.ReadBool("RESIZE", "FIXED_WIDTH", true), row.expected != 0);
  }
}

TEST_F(IniFileTest, WritesChangeOnlyTheirOwnLine) {
  std::string path = PathOf("framara.ini");
  // The last line has no line break, so a key added to [IO] needs one put before it, or it would
  // run on from "/old". Added lines take the CR LF of the file.
  Put(path,
      "; kept\r\n"
      "[SETTING]\r\n"
      "Quality = 80\r\n"
      "OTHER=x\r\n"
      "\r\n"
      "[IO]\r\n"
      "OUTPUT_DIRECTORY=/old");
  IniFile file(path);
  // The old line is found in any case and replaced where it stands, with the key spelled as the
  // caller gives it and the blanks around '=' gone.
  file.WriteInteger("setting", "QUALITY", 95);
  // A new key goes after the last filled line of its section, before the blank line that sets off
  // [IO].
  file.WriteString("SETTING", "SIGNATURE_FILE", "/s.bmp");
  file.WriteString("IO", "DIRECTORY_SELECT", "1");
  file.WriteBool("COLOR", "COLOR1", false);
  file.Save();
  EXPECT_EQ(Get(path),
            "; kept\r\n"
            "[SETTING]\r\n"
            "QUALITY=95\r\n"
            "OTHER=x\r\n"
            "SIGNATURE_FILE=/s.bmp\r\n"
            "\r\n"
            "[IO]\r\n"
            "OUTPUT_DIRECTORY=/old\r\n"
            "DIRECTORY_SELECT=1\r\n"
            "[COLOR]\r\n"
            "COLOR1=0\r\n");
}

TEST_F(IniFileTest, FirstWriteCreatesTheFile) {
  std::string path = PathOf("framara.ini");
  IniFile file(path);
  file.WriteBool("USEORNOT", "INNER_BORDER", true);
  file.WriteString("USEORNOT", "MID_BORDER", "0");
  // A line break inside a value becomes a blank; kept, it would make the rest of the value a key
  // of its own.
  file.WriteString("IO", "OUTPUT_DIRECTORY", "/a\nINJECTED=1");
  EXPECT_FALSE(std::filesystem::exists(path)) << "nothing is written before the save";
  file.Save();
  EXPECT_EQ(Get(path),
            "[USEORNOT]\nINNER_BORDER=1\nMID_BORDER=0\n[IO]\nOUTPUT_DIRECTORY=/a INJECTED=1\n");
  EXPECT_EQ(file.ReadString("IO", "INJECTED", "none"), "none");
}

TEST_F(IniFileTest, SaveMakesTheFilesFolder) {
  std::string path = PathOf("config/framara/framara.ini");
  IniFile file(path);
  file.WriteInteger("SETTING", "QUALITY", 90);
  file.Save();
  EXPECT_EQ(Get(path), "[SETTING]\nQUALITY=90\n");
}

TEST_F(IniFileTest, AnswersFromTheTextReadWhenItWasMade) {
  std::string path = PathOf("framara.ini");
  Put(path, "[SETTING]\nQUALITY=80\n");
  IniFile file(path);
  // This later text is never seen: Save writes the whole text held in memory, so the [IO] section
  // put here is gone from the final file.
  Put(path, "[SETTING]\nQUALITY=10\n[IO]\nDIRECTORY_SELECT=0\n");
  EXPECT_EQ(file.ReadInteger("SETTING", "QUALITY", 0), 80);
  file.WriteInteger("SETTING", "QUALITY", 90);
  EXPECT_EQ(file.ReadInteger("SETTING", "QUALITY", 0), 90) << "a write is read back at once";
  file.Save();
  EXPECT_EQ(Get(path), "[SETTING]\nQUALITY=90\n");
}

TEST_F(IniFileTest, RefusedWritesRaiseAndLeaveTheFileAsItWas) {
  std::string readOnly = PathOf("read-only.ini");
  Put(readOnly, "[IO]\nOUTPUT_DIRECTORY=/old\n");
  chmod(readOnly.c_str(), 0444);
  std::string folderInTheWay = PathOf("folder.ini");
  std::filesystem::create_directory(folderInTheWay);
  const std::pair<std::string, std::errc> cases[] = {
      {readOnly, std::errc::permission_denied},
      {folderInTheWay, std::errc::is_a_directory},
  };
  for (const auto& [path, reason] : cases) {
    SCOPED_TRACE(path);
    // Made outside the try, so opening a read-only file, or a folder in the file's place, must not
    // raise; only the write or the save may.
    IniFile file(path);
    try {
      file.WriteString("IO", "OUTPUT_DIRECTORY", "/new");
      file.Save();
      ADD_FAILURE() << "the write was not refused";
    } catch (const UserError& error) {
      EXPECT_EQ(error.Kind(), Message::UnableToWrite);
      EXPECT_EQ(error.Reason(), std::make_error_code(reason));
    }
  }
  EXPECT_EQ(Get(readOnly), "[IO]\nOUTPUT_DIRECTORY=/old\n");
  EXPECT_TRUE(std::filesystem::is_directory(folderInTheWay));
}

// A settings file is a few hundred bytes; a huge one (millions of short lines) took seconds and
// gigabytes to read. Up to 1 MB it reads as ever, beyond it it is refused by name.
TEST_F(IniFileTest, AFileLargerThanOneMegabyteIsRefusedByName) {
  const std::string head = "[SETTING]\nQUALITY=77\n";
  struct Case {
    const char* name;
    std::size_t size;
    bool refused;
  };
  const Case cases[] = {
      {"exactly 1 MB", 1 << 20, false},
      {"one byte more", (1 << 20) + 1, true},
      {"millions of short lines", 6 << 20, true},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    const std::string path = PathOf("large.ini");
    // The lines are 4 bytes and the head is 21, so the loop can overshoot, and the resize then
    // cuts the text to the exact size. For 1 MB, 262139 lines give 1048577 bytes and one is cut,
    // the last line break.
    std::string text = head;
    while (text.size() < row.size) text += "K=1\n";
    text.resize(row.size, ';');
    Put(path, text);
    try {
      // The size is checked on construction, so a refused file never gets as far as a read.
      IniFile file(path);
      EXPECT_FALSE(row.refused);
      EXPECT_EQ(file.ReadInteger("SETTING", "QUALITY", 0), 77);
    } catch (const UserError& error) {
      EXPECT_TRUE(row.refused);
      EXPECT_EQ(std::string(error.what()), "The settings file " + path +
                                               " is larger than 1 MB and is not read: move it "
                                               "away or make it smaller");
    }
  }
}

TEST(SettingsFilePathTest, IsTheExecutablePathWithTheIniExtension) {
  // realpath needs room for PATH_MAX bytes here, and the ASSERT ends the test before an unfilled
  // buffer could be read.
  char resolved[PATH_MAX];
  ASSERT_NE(realpath("/proc/self/exe", resolved), nullptr);
  // The test program has no extension, so ".ini" is appended.
  EXPECT_EQ(SettingsFilePath(), std::string(resolved) + ".ini");
}

}  // namespace
}  // namespace framara::settings
