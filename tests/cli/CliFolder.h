#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace framara::cli {

// A fresh folder per test, with helpers to make the files a command reads.
class CliFolder : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::string PathOf(const std::string& name) const;
  // A photo-like JPEG of that size whose pixels depend on `seed`.
  std::string MakeJpeg(const std::string& name, int width, int height, int seed = 0) const;
  static void Put(const std::string& path, const std::string& text);
  static std::string Get(const std::string& path);

  std::filesystem::path folder_;
};

}  // namespace framara::cli
