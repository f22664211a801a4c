#include "CliFolder.h"

#include <jpeglib.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

namespace framara::cli {

void CliFolder::SetUp() {
  folder_ = std::filesystem::temp_directory_path() /
            ("framara-cli-" + std::to_string(getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::filesystem::remove_all(folder_);
  std::filesystem::create_directories(folder_);
}

void CliFolder::TearDown() {
  std::filesystem::remove_all(folder_);
}

std::string CliFolder::PathOf(const std::string& name) const {
  return (folder_ / name).string();
}

std::string CliFolder::MakeJpeg(const std::string& name, int width, int height, int seed) const {
  std::string path = PathOf(name);
  std::FILE* file = std::fopen(path.c_str(), "wb");
  EXPECT_NE(file, nullptr) << path;
  jpeg_compress_struct compress{};
  jpeg_error_mgr errors{};
  compress.err = jpeg_std_error(&errors);
  jpeg_create_compress(&compress);
  jpeg_stdio_dest(&compress, file);
  compress.image_width = static_cast<JDIMENSION>(width);
  compress.image_height = static_cast<JDIMENSION>(height);
  compress.input_components = 3;
  compress.in_color_space = JCS_RGB;
  jpeg_set_defaults(&compress);
  jpeg_start_compress(&compress, TRUE);
  std::vector<JSAMPLE> row(static_cast<std::size_t>(width) * 3);
  while (compress.next_scanline < compress.image_height) {
    int y = static_cast<int>(compress.next_scanline);
    for (int x = 0; x < width; ++x) {
      row[x * 3 + 0] = static_cast<JSAMPLE>((x * 255) / width + seed * 40);
      row[x * 3 + 1] = static_cast<JSAMPLE>((y * 255) / height + seed * 70);
      row[x * 3 + 2] = static_cast<JSAMPLE>(((x ^ y) * 7 + seed * 30) & 0xFF);
    }
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&compress, rows, 1);
  }
  jpeg_finish_compress(&compress);
  jpeg_destroy_compress(&compress);
  std::fclose(file);
  return path;
}

void CliFolder::Put(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::string CliFolder::Get(const std::string& path) {
  std::stringstream text;
  text << std::ifstream(path, std::ios::binary).rdbuf();
  return text.str();
}

}  // namespace framara::cli
