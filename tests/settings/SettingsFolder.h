#pragma once

#include <gtest/gtest.h>

#include <string>

#include "support/TempDir.h"

namespace framara::settings {

// A fresh folder per test for settings files made by the test.
class SettingsFolder : public ::testing::Test {
 protected:
  std::string PathOf(const std::string& name) const { return folder_.Path(name); }
  static void Put(const std::string& path, const std::string& text) {
    testing::WriteFileBytes(path, text);
  }
  static std::string Get(const std::string& path) { return testing::ReadFileBytes(path); }

  testing::TempDir folder_;
};

}  // namespace framara::settings
