#pragma once

#include <cstdint>
#include <string>

#include "settings/IniFile.h"

namespace framara::settings {

// The main window's options as its controls hold them: switches, the texts of the number
// fields, the two strengths, the quality, and the four colours (0x00BBGGRR). The key table
// holds every default: DefaultMainSettings() gives the values held before anything is read.
struct MainSettings {
  // USEORNOT
  bool InnerBorderOn = false;
  bool MidBorderOn = false;
  bool OuterBorderOn = false;
  bool BottomSpaceOn = false;
  // SETTING
  std::string InnerBorder{};
  std::string MidBorder{};
  std::string OuterBorder{};
  std::string BottomSpace{};
  std::string SignatureFile{};
  bool LeftAlign = false;
  int Quality = 0;
  bool WriteExif = false;          // the camera data line in the bottom margin
  bool OutputUnderSource = false;  // "output" in or beside the source instead of OutputDirectory
  // IO
  bool DirectoryMode = false;  // the source picker takes directories rather than files
  std::string OutputDirectory{};
  // RESIZE
  bool UseAutoResize = false;
  std::string FixedWidth{};
  bool NoUpscale = false;         // a picture narrower than the fixed width keeps its size
  bool PortraitByHeight = false;  // a portrait picture takes the fixed width as its height
  bool SharpenBeforeResize = false;
  bool GaussianBlurAfterResize = false;
  bool EmbossAfterResize = false;
  bool InvertAfterResize = false;
  int SharpLevel = 0;
  int BlurLevel = 0;
  // COLOR
  std::uint32_t InnerColour = 0;
  std::uint32_t MidColour = 0;
  std::uint32_t OuterColour = 0;
  std::uint32_t BottomColour = 0;

  bool operator==(const MainSettings&) const = default;
};

// The advanced settings dialog's options (section CONFIG, and the encoder's keys in SETTING).
struct ConfigSettings {
  bool Grayscale = false;
  bool AutoCreateHtml = false;
  std::string AutoSrcUrl{};
  bool Overwrite = false;
  bool BatchFilenameConversion = false;
  std::string Prefix{};
  int NumberingStyle = 0;   // 0: serial number, 1: date and serial; -1: none picked
  bool AutoRotate = false;  // turn each picture upright by its EXIF orientation
  bool KeepIcc = false;     // write the profile of the output's colours into the output
  std::string Chroma{};     // colour sampling: "auto", "420" or "444"
  bool KeepExif = false;    // write a small Exif block of the camera data into the output
  int MemoryMb = 0;  // MiB of pictures a run holds at once; 0: a quarter of the physical memory
  // "keep" the colours a profile describes, or convert them to "srgb".
  std::string OutputColour{};
  // The encoder's two keys, in SETTING: Huffman tables "auto" (optimised while the picture is
  // small), "0" or "1", and progressive scans.
  std::string Optimize{};
  bool Progressive = false;
  // Section RESIZE, though the dialog holds them.
  std::string ResizeFilter{};  // "lanczos" or "bilinear"
  int SharpenAfterResize = 0;  // the unsharp mask after the resize, 0 (none) to 100

  bool operator==(const ConfigSettings&) const = default;
};

// The records as they are before anything is read, and as a file without any of their keys
// reads: the key table's defaults.
MainSettings DefaultMainSettings();
ConfigSettings DefaultConfigSettings();

// Main load: the 29 keys of the five main sections, each key the file lacks or holds no
// value of its type for at its default. Values are as read (no range clamping: the controls
// clamp).
MainSettings LoadMainSettings(const IniFile& file);
// The loaded values as the window's controls take them: the quality and the two strengths
// clamped to the ranges their controls hold.
MainSettings ClampedToControls(MainSettings values);
// Main save: the 29 keys in load order, written to the file at once. A number text that is
// not an integer raises "'%s' is not a valid integer value" before its key, and the keys
// before it are written; a refused write raises "Unable to write to %s".
void SaveMainSettings(IniFile& file, const MainSettings& values);

// CONFIG and the dialog's RESIZE keys as the dialog and the run read them: a text read only
// after its switch keeps its default while the switch is off.
ConfigSettings LoadConfigSettings(const IniFile& file);
// Dialog save: all CONFIG keys and the dialog's RESIZE keys, written to the file at once.
void SaveConfigSettings(IniFile& file, const ConfigSettings& values);

}  // namespace framara::settings
