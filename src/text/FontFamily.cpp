/*
 * Builds fontconfig patterns from a name and pixel size, and asks fontconfig which family fits one
 * best.
 */
#include "text/FontFamily.h"

#include "FontPattern.h"

namespace framara {

FcPattern* SubstitutedPattern(FcConfig* config, const char* name, double pixelSize) {
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name));
  if (pattern == nullptr) return nullptr;
  FcPatternAddDouble(pattern, FC_PIXEL_SIZE, pixelSize);
  // The size is already in the pattern, so configuration rules that test it can apply; the
  // defaults come last and fill only what is still unset.
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  return pattern;
}

std::optional<std::string> MatchedFontFamily(const std::string& pattern, double pixelSize) {
  if (FcInit() != FcTrue) return std::nullopt;
  FcPattern* wanted = SubstitutedPattern(nullptr, pattern.c_str(), pixelSize);
  if (wanted == nullptr) return std::nullopt;
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, wanted, &result);
  FcPatternDestroy(wanted);
  std::optional<std::string> family;
  FcChar8* name = nullptr;
  if (match != nullptr && FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch) {
    // The name points into the match, so it is copied before the match is destroyed.
    family = reinterpret_cast<const char*>(name);
  }
  if (match != nullptr) FcPatternDestroy(match);
  return family;
}

}  // namespace framara
