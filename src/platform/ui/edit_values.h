#pragma once
// Values read from the boxes of a form. Every form reads its number and date
// boxes through these, so a refused value always shows the same clear
// Portuguese message, naming the box by the caption the user sees next to
// it, and nothing is stored from it.
#include <optional>
#include <string>

#include "platform/base/convert.h"
#include "platform/base/refused_value.h"
#include "platform/ui/control.h"

namespace quinvo::ui {

// The caption of the label that names a control: the label right above it
// (overlapping it across) or, failing that, the nearest one on its left on
// the same line; without the closing ":" and the accelerator "&". Empty
// when no label of the same parent names it.
std::string CaptionFor(const TControl* control);

// The number a box holds: 0 when it is empty or blank; text that is not a
// number raises ConversionError with convert::InvalidValueMessage, naming
// the box ("\"abc\" não é um número válido para \"Preço Varejo\"").
double NumberOrZero(const TControl* box);
// The same, null (no value) when the box is empty or blank.
std::optional<double> NumberOrEmpty(const TControl* box);
// A number the box must hold: empty text is refused too.
double RequiredNumber(const TControl* box);
int64_t RequiredInteger(const TControl* box);

}  // namespace quinvo::ui
