/*
 * Parses the controls' text into numbers in two steps: the border and bottom sizes first, then the
 * fixed width, joined with those earlier results.
 */
#include "pipeline/ConversionOptions.h"

#include "common/IntegerText.h"

namespace framara {

StartOptions StartOptionsOf(const ControlValues& controls) {
  return {IntegerOrThrow(controls.InnerBorderText), IntegerOrThrow(controls.MidBorderText),
          IntegerOrThrow(controls.OuterBorderText), IntegerOrThrow(controls.BottomSpaceText),
          controls.SignatureFile};
}

ConversionOptions GatherOptions(const ControlValues& controls, const AdvancedOptions& advanced,
                                const StartOptions& fixed) {
  // While auto resize is off the width text is not parsed.
  const int fixedWidth = controls.UseAutoResize ? IntegerOrThrow(controls.FixedWidthText) : 0;
  return {controls, advanced, fixed, fixedWidth};
}

}  // namespace framara
