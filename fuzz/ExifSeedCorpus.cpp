// Writes the camera files of the test fixtures as fuzz inputs into the folder given.
#include <filesystem>
#include <fstream>
#include <iostream>

#include "ExifFixture.h"
#include "ExifFuzzInput.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: exif_seed_corpus FOLDER\n";
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::filesystem::create_directories(folder);
  for (const framara::fixture::CameraFile& file : framara::fixture::CameraFiles()) {
    const bool tiff = file.Name.ends_with(".tif");
    const std::string input = framara::FuzzInput(tiff, file.Bytes);
    std::ofstream(folder / file.Name, std::ios::binary)
        .write(input.data(), static_cast<std::streamsize>(input.size()));
  }
  return 0;
}
