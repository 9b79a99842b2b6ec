#pragma once
// The record of each signing certificate seen: its serial number and expiry
// date in the company's database and, for a certificate not seen before, in
// the maker's central database under the customer of the issuing company's
// CNPJ.
#include <string>

#include "platform/base/datetime.h"

namespace quinvo::invoicing {

// Never raises and shows nothing. A failure removes the local row again, so
// the next NF-e tries both records once more. An empty serial writes nothing.
void RegistrarValidadeCertificado(const std::string& numeroSerie, const Date& validade);

}  // namespace quinvo::invoicing
