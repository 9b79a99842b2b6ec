/*
 * Splits both address texts into at most eight fields and appends those the table lacks.
 */
#include "core/data/typed_emails.h"

#include <string>
#include <vector>

#include "core/text/text_routines.h"

namespace quinvo {

void RegistraEmailsDigitados(std::string_view para, std::string_view com_copia, db::Dataset& tb) {
  std::vector<std::string> fields;
  for (int i = 1; i <= 3; ++i) fields.push_back(ExtraiCampo(i, ";", para));
  for (int i = 1; i <= 5; ++i) fields.push_back(ExtraiCampo(i, ";", com_copia));
  for (const std::string& email : fields) {
    if (email.empty()) continue;
    // Each new row is posted before the next lookup, so an address present in both texts is found
    // the second time.
    if (tb.Locate("Email", db::Value(email))) continue;
    tb.Append();
    tb.FieldByName("Email")->SetAsString(email);
    tb.Post();
  }
}

}  // namespace quinvo
