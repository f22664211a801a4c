#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "settings/Settings.h"

namespace framara::settings {

enum class KeyType { Boolean, Integer, String, Colour };

// The range a control holds; a value read outside it is clamped when it reaches the control.
struct ControlRange {
  int Min = 0;
  int Max = 0;
};

// The member of the window's or the dialog's record that a key fills. An integer key may fill
// a text: the number fields hold their value as the text the control shows.
using SettingField =
    std::variant<bool MainSettings::*, int MainSettings::*, std::string MainSettings::*,
                 std::uint32_t MainSettings::*, bool ConfigSettings::*, int ConfigSettings::*,
                 std::string ConfigSettings::*>;

// A default that begins with this stands for the user's pictures folder (settings/UserFolders.h),
// found when the default is taken; without a home folder the default is empty.
inline constexpr std::string_view kPicturesFolder = "$XDG_PICTURES_DIR";

// One key of the settings file, with its one default: the value held before anything is
// read, and read for the key wherever the file lacks it or holds no value of its type. The
// default is written as the file would hold it, but for kPicturesFolder.
struct SettingKey {
  std::string_view Section;
  std::string_view Key;
  KeyType Type;
  SettingField Field;
  std::string_view Default;
  std::optional<ControlRange> Range = std::nullopt;
  // The key is read only right after this switch was read as true.
  bool ConfigSettings::*ReadOnlyAfter = nullptr;
  // The texts a key of a few named values may hold, the default first, letter case aside;
  // empty for any text.
  std::span<const std::string_view> Choices = {};
};

// The resize filters, as RESIZE.FILTER names them.
inline constexpr std::string_view kResizeFilterChoices[] = {"lanczos", "bilinear"};
// The colour samplings of CONFIG.CHROMA, the output colours of CONFIG.OUTPUT_COLOUR and the
// Huffman tables of SETTING.OPTIMIZE.
inline constexpr std::string_view kChromaChoices[] = {"auto", "420", "444"};
inline constexpr std::string_view kOutputColourChoices[] = {"keep", "srgb"};
inline constexpr std::string_view kOptimizeChoices[] = {"auto", "0", "1"};

// Every key, in the order the loads read and the saves write: the five main sections, then
// the advanced dialog's keys: CONFIG, the resize quality keys of RESIZE and the encoder's keys.
inline constexpr std::array<SettingKey, 46> kSettingKeys = [] {
  using M = MainSettings;
  using C = ConfigSettings;
  using T = KeyType;
  // clang-format off
  return std::array<SettingKey, 46>{{
    {"USEORNOT", "INNER_BORDER",               T::Boolean, &M::InnerBorderOn,           "1"},
    {"USEORNOT", "MID_BORDER",                 T::Boolean, &M::MidBorderOn,             "1"},
    {"USEORNOT", "OUTER_BORDER",               T::Boolean, &M::OuterBorderOn,           "1"},
    {"USEORNOT", "BOTTOM_SPACE",               T::Boolean, &M::BottomSpaceOn,           "0"},
    {"SETTING",  "INNER_BORDER",               T::Integer, &M::InnerBorder,             "1"},
    {"SETTING",  "MID_BORDER",                 T::Integer, &M::MidBorder,               "5"},
    {"SETTING",  "OUTER_BORDER",               T::Integer, &M::OuterBorder,             "1"},
    {"SETTING",  "BOTTOM_SPACE",               T::Integer, &M::BottomSpace,             "20"},
    {"SETTING",  "SIGNATURE_FILE",             T::String,  &M::SignatureFile,           ""},
    {"SETTING",  "LEFT_ALIGN",                 T::Boolean, &M::LeftAlign,               "0"},
    {"SETTING",  "QUALITY",                    T::Integer, &M::Quality,                 "95",      ControlRange{0, 100}},
    {"SETTING",  "WRITE_EXIF",                 T::Boolean, &M::WriteExif,               "1"},
    {"SETTING",  "SAVE_TO_OUTPUT",             T::Boolean, &M::OutputUnderSource,       "1"},
    {"IO",       "DIRECTORY_SELECT",           T::Boolean, &M::DirectoryMode,           "1"},
    {"IO",       "OUTPUT_DIRECTORY",           T::String,  &M::OutputDirectory,         "$XDG_PICTURES_DIR/framara"},
    {"RESIZE",   "USE_AUTO_RESIZE",            T::Boolean, &M::UseAutoResize,           "1"},
    {"RESIZE",   "FIXED_WIDTH",                T::Integer, &M::FixedWidth,              "640"},
    {"RESIZE",   "OPTION1",                    T::Boolean, &M::NoUpscale,               "1"},
    {"RESIZE",   "OPTION2",                    T::Boolean, &M::PortraitByHeight,        "1"},
    {"RESIZE",   "SHARPEN_BEFORE_RESIZE",      T::Boolean, &M::SharpenBeforeResize,     "0"},
    {"RESIZE",   "GAUSSIAN_BLUR_AFTER_RESIZE", T::Boolean, &M::GaussianBlurAfterResize, "0"},
    {"RESIZE",   "EMBOSS_AFTER_RESIZE",        T::Boolean, &M::EmbossAfterResize,       "0"},
    {"RESIZE",   "INVERT_AFTER_RESIZE",        T::Boolean, &M::InvertAfterResize,       "0"},
    {"RESIZE",   "SHARP_LEVEL",                T::Integer, &M::SharpLevel,              "0",       ControlRange{0, 10}},
    {"RESIZE",   "BLUR_LEVEL",                 T::Integer, &M::BlurLevel,               "0",       ControlRange{0, 5}},
    {"COLOR",    "COLOR1",                     T::Colour,  &M::InnerColour,             "0"},
    {"COLOR",    "COLOR2",                     T::Colour,  &M::MidColour,               "16777215"},
    {"COLOR",    "COLOR3",                     T::Colour,  &M::OuterColour,             "0"},
    {"COLOR",    "COLOR4",                     T::Colour,  &M::BottomColour,            "16777215"},
    {"CONFIG",   "GRAYSCALE",                  T::Boolean, &C::Grayscale,               "0"},
    {"CONFIG",   "AUTO_CREATE_HTML",           T::Boolean, &C::AutoCreateHtml,          "0"},
    {"CONFIG",   "AUTO_SRC_URL",               T::String,  &C::AutoSrcUrl,              "http://", std::nullopt, &C::AutoCreateHtml},
    {"CONFIG",   "OVERWRITE",                  T::Boolean, &C::Overwrite,               "0"},
    {"CONFIG",   "BATCH_FILENAME_CONVERSION",  T::Boolean, &C::BatchFilenameConversion, "0"},
    {"CONFIG",   "PREFIX",                     T::String,  &C::Prefix,                  "photo-",  std::nullopt, &C::BatchFilenameConversion},
    {"CONFIG",   "SELINDEX",                   T::Integer, &C::NumberingStyle,          "0",       std::nullopt, &C::BatchFilenameConversion},
    {"CONFIG",   "AUTO_ROTATE",                T::Boolean, &C::AutoRotate,              "1"},
    {"CONFIG",   "KEEP_ICC",                   T::Boolean, &C::KeepIcc,                 "1"},
    {"CONFIG",   "CHROMA",                     T::String,  &C::Chroma,                  "auto",    std::nullopt, nullptr, kChromaChoices},
    {"CONFIG",   "KEEP_EXIF",                  T::Boolean, &C::KeepExif,                "1"},
    {"CONFIG",   "MEMORY_MB",                  T::Integer, &C::MemoryMb,                "0"},
    {"CONFIG",   "OUTPUT_COLOUR",              T::String,  &C::OutputColour,            "keep",    std::nullopt, nullptr, kOutputColourChoices},
    {"RESIZE",   "FILTER",                     T::String,  &C::ResizeFilter,            "lanczos", std::nullopt, nullptr, kResizeFilterChoices},
    {"RESIZE",   "SHARPEN_AFTER_RESIZE",       T::Integer, &C::SharpenAfterResize,      "0",       ControlRange{0, 100}},
    {"SETTING",  "OPTIMIZE",                   T::String,  &C::Optimize,                "auto",    std::nullopt, nullptr, kOptimizeChoices},
    {"SETTING",  "PROGRESSIVE",                T::Boolean, &C::Progressive,             "0"},
  }};
  // clang-format on
}();

// The place of `text` among `choices`, letter case aside; none for a text that names none.
std::optional<std::size_t> ChoiceIndex(std::span<const std::string_view> choices,
                                       std::string_view text);

}  // namespace framara::settings
