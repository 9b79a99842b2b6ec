#pragma once
// Slips mailed to the payer's billing contacts (CadClientesContatosExt with
// EnviarBL "S") through the chosen sender account of CadEmail: the batch
// issue's one message per sale with its PDFs, and the single slip's.
#include <functional>
#include <string>
#include <vector>

#include "finance/billing/data/batch_issue.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"

namespace quinvo::dfe {
class TDIZiRareSMTP;
}

namespace quinvo::billing {

// The body lines of a slip message; `digitos` names the invoice (batch) or
// the document (single slip), whose last line drops the opening parenthesis.
std::vector<std::string> CorpoEmailBoleto(const Pagador& cliente, const std::string& digitos, const std::string& cedente,
                                          const std::string& campos_empresa, bool avulso);

// The batch issue's messages (sales in the order met), `entre` run between
// sales. Raises on the first failure, the mail component cleared (the later
// sales get no mail); answers how many were sent.
int EnviarBoletosLote(db::Connection& c, const std::vector<std::pair<int, int>>& vendas, const ContaBoleto& conta,
                      const db::Dataset& conta_email, const std::string& copia, dfe::TDIZiRareSMTP& mail,
                      const std::string& campos_empresa, const std::function<void()>& entre = {});

// The single slip's message, under the wait window, always over STARTTLS;
// a failure never stops the issue and the caller shows nothing: its text is
// answered (empty when sent, or when the payer has no billing contact).
std::string EnviarBoletoAvulso(db::Connection& c, const Pagador& cliente, const std::string& documento, const std::string& pdf,
                        const ContaBoleto& conta, const db::Dataset& conta_email, dfe::TDIZiRareSMTP& mail,
                        const std::string& campos_empresa);

}  // namespace quinvo::billing
