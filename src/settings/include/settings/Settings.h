#pragma once

#include <cstdint>
#include <string>

#include "settings/IniFile.h"

namespace framara::settings {

// The main window's options as its controls hold them: switches, the texts of the number
// fields, the two strengths, the quality, and the four colours (0x00BBGGRR). Default values
// are the built-in values, which hold when the file has no section at all.
struct MainSettings {
  // USEORNOT
  bool InnerBorderOn = true;
  bool MidBorderOn = true;
  bool OuterBorderOn = true;
  bool BottomSpaceOn = false;
  // SETTING
  std::string InnerBorder = "1";
  std::string MidBorder = "5";
  std::string OuterBorder = "1";
  std::string BottomSpace = "20";
  std::string SignatureFile;
  bool LeftAlign = false;
  int Quality = 95;
  bool WriteExif = true;
  bool SaveToOutput = true;
  // IO
  bool DirectorySelect = true;
  std::string OutputDirectory = "/tmp";
  // RESIZE
  bool UseAutoResize = true;
  std::string FixedWidth = "640";
  bool Option1 = true;  // no upscale
  bool Option2 = true;  // portrait by height
  bool SharpenBeforeResize = false;
  bool GaussianBlurAfterResize = false;
  bool EmbossAfterResize = false;
  bool InvertAfterResize = false;
  int SharpLevel = 0;
  int BlurLevel = 0;
  // COLOR
  std::uint32_t Color1 = 0x000000;
  std::uint32_t Color2 = 0xFFFFFF;
  std::uint32_t Color3 = 0x000000;
  std::uint32_t Color4 = 0xFFFFFF;

  bool operator==(const MainSettings&) const = default;
};

// The advanced settings dialog's options (section CONFIG).
struct ConfigSettings {
  bool Grayscale = false;
  bool AutoCreateHtml = false;
  std::string AutoSrcUrl = "http://";
  bool Overwrite = false;
  bool BatchFilenameConversion = false;
  std::string Prefix = "photo-";
  int SelIndex = 0;

  bool operator==(const ConfigSettings&) const = default;
};

// Main load: the 29 keys of the five main sections, read only when the file has sections.
// Values are as read (no range clamping: the controls clamp).
MainSettings LoadMainSettings(const IniFile& file);
// The loaded values as the window's controls take them: the quality and the two strengths
// clamped to the ranges their controls hold.
MainSettings ClampedToControls(MainSettings values);
// Main save: the 29 keys in load order. A number text that is not an integer raises
// "'%s' is not a valid integer value" before its key; a refused write raises
// "Unable to write to %s"; the keys before either stay written.
void SaveMainSettings(IniFile& file, const MainSettings& values);

// Dialog load: CONFIG with its conditional reads, over the built-in values.
ConfigSettings LoadConfigSettings(const IniFile& file);
// Dialog save: all seven CONFIG keys.
void SaveConfigSettings(IniFile& file, const ConfigSettings& values);

// Run read: CONFIG as a run takes it. Without any section in the file every switch is false,
// both texts are empty and SelIndex is 0; a text whose switch was not read is empty.
ConfigSettings ReadRunConfig(const IniFile& file);

}  // namespace framara::settings
