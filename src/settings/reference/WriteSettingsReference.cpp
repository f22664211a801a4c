// Writes the settings reference at build time: the manual page, its list of keys made from
// the key table into the template's @KEYS@ line, and the example settings file.
//
//   framara-settings-reference TEMPLATE PAGE EXAMPLE
#include <exception>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "settings/SettingReference.h"

namespace {

constexpr std::string_view kKeysLine = "@KEYS@\n";

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in) throw std::runtime_error("cannot read " + path);
  return text.str();
}

void WriteWhole(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string PageOf(std::string page) {
  const std::size_t keys = page.find(kKeysLine);
  if (keys == std::string::npos) throw std::runtime_error("the template has no @KEYS@ line");
  return page.replace(keys, kKeysLine.size(), framara::settings::ReferenceRoff());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: framara-settings-reference TEMPLATE PAGE EXAMPLE\n";
    return 2;
  }
  try {
    WriteWhole(argv[2], PageOf(ReadWhole(argv[1])));
    WriteWhole(argv[3], framara::settings::ExampleSettingsText());
  } catch (const std::exception& error) {
    std::cerr << "framara-settings-reference: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
