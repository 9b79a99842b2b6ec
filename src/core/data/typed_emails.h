#pragma once
// The addresses typed in the send-mail form, kept for later suggestions.
#include <string_view>

#include "platform/db/dataset.h"

namespace quinvo {

// Fields 1 to 3 of the "Para" text and 1 to 5 of the "Com cópia para" text
// (separated by ";"), taken as typed; each non-empty one without an equal
// Email row in `cad_email_dig` (the open CadEmailDig table) is appended.
// The send-mail form's GravaEmailsDigitados hands it its two boxes.
void RegistraEmailsDigitados(std::string_view para, std::string_view com_copia, db::Dataset& cad_email_dig);

}  // namespace quinvo
