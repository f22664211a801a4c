#include <gtest/gtest.h>

#include "SettingsFolder.h"
#include "settings/SettingDescriptions.h"
#include "settings/SettingReference.h"
#include "settings/Settings.h"

namespace framara::settings {
namespace {

// A key added to the table without a description fails here, naming it; so does a description
// left behind by a key that was removed or renamed.
TEST(SettingReferenceTest, EveryKeyAndSectionIsDescribedAndEveryDescriptionIsOfAKey) {
  for (const SettingKey& key : kSettingKeys) {
    EXPECT_NE(DescriptionOf(key), nullptr)
        << QualifiedName(key) << " needs a row in settings/SettingDescriptions.h";
  }
  for (std::string_view section : SectionsInTableOrder()) {
    EXPECT_NE(DescriptionOfSection(section), nullptr)
        << "the section " << section << " needs a row in settings/SettingDescriptions.h";
  }
  for (const KeyDescription& description : kKeyDescriptions) {
    EXPECT_NE(FindSettingKey(std::string(description.Section) + "." + std::string(description.Key)),
              nullptr)
        << description.Section << "." << description.Key << " is described but no key";
    EXPECT_FALSE(description.Meaning.empty()) << description.Key;
  }
  for (const SectionDescription& description : kSectionDescriptions) {
    EXPECT_FALSE(KeysOfSection(description.Section).empty())
        << "the section " << description.Section << " is described but holds no key";
  }
}

// The example file spells every key at its default, but the one whose default is the pictures
// folder, which stays a comment: read back, it gives the default records.
using SettingReferenceFileTest = SettingsFolder;

TEST_F(SettingReferenceFileTest, TheExampleFileReadsAsTheDefaults) {
  Put(PathOf("framara.ini"), ExampleSettingsText());
  const IniFile example(PathOf("framara.ini"));

  EXPECT_EQ(LoadMainSettings(example), DefaultMainSettings());
  EXPECT_EQ(LoadConfigSettings(example), DefaultConfigSettings());
  for (const SettingKey& key : kSettingKeys) {
    const bool spelled = !key.Default.starts_with(kPicturesFolder);
    EXPECT_EQ(example.ReadText(std::string(key.Section), std::string(key.Key)).has_value(), spelled)
        << QualifiedName(key);
  }
}

TEST(SettingReferenceTest, ThePageTellsEachKeyInItsSectionWithValuesAndDefault) {
  const std::string roff = ReferenceRoff();
  std::size_t at = 0;
  for (std::string_view section : SectionsInTableOrder()) {
    at = roff.find(".SS \"[" + std::string(section) + "]\"\n", at);
    ASSERT_NE(at, std::string::npos) << section;
    for (const SettingKey* key : KeysOfSection(section)) {
      at = roff.find(".TP\n.B " + std::string(key->Key) + "\n", at);
      ASSERT_NE(at, std::string::npos) << QualifiedName(*key);
    }
  }
  EXPECT_NE(roff.find("Values: a whole number from 0 to 100.\nDefault: 95.\n"), std::string::npos);
  EXPECT_NE(roff.find("Values: auto, 420 or 444.\nDefault: \"auto\".\n"), std::string::npos);
  // Key names in the sentences are bold; nothing else is.
  EXPECT_NE(roff.find("The pictures are resized to \\fBFIXED_WIDTH\\fR.\n"), std::string::npos);
  EXPECT_NE(roff.find("from the picture's EXIF block"), std::string::npos);
}

TEST(SettingReferenceTest, FindSettingKeyIgnoresLetterCase) {
  struct Case {
    const char* name;
    const char* text;
    const char* found;  // the qualified name found, or null for none
  };
  const Case cases[] = {
      {"as written", "SETTING.QUALITY", "SETTING.QUALITY"},
      {"lower case", "setting.quality", "SETTING.QUALITY"},
      {"same key, other section", "useornot.inner_border", "USEORNOT.INNER_BORDER"},
      {"no section", "QUALITY", nullptr},
      {"unknown key", "SETTING.QUALITIES", nullptr},
      {"trailing blank", "SETTING.QUALITY ", nullptr},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    const SettingKey* key = FindSettingKey(row.text);
    if (!row.found) {
      EXPECT_EQ(key, nullptr);
    } else {
      ASSERT_NE(key, nullptr);
      EXPECT_EQ(QualifiedName(*key), row.found);
    }
  }
}

}  // namespace
}  // namespace framara::settings
