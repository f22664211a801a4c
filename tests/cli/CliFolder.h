#pragma once

#include <gtest/gtest.h>

#include <string>

#include "support/TempDir.h"

namespace framara::cli {

// A fresh folder per test, with helpers to make the files a command reads.
class CliFolder : public ::testing::Test {
 protected:
  std::string PathOf(const std::string& name) const { return folder_.Path(name); }
  // A photo-like JPEG of that size whose pixels depend on `seed`.
  std::string MakeJpeg(const std::string& name, int width, int height, int seed = 0) const;
  static void Put(const std::string& path, const std::string& text) {
    testing::WriteFileBytes(path, text);
  }
  static std::string Get(const std::string& path) { return testing::ReadFileBytes(path); }

  testing::TempDir folder_;
};

}  // namespace framara::cli
