#pragma once
// The cancellation event of a listed cancelled NF-e, made sure of on disk
// and in VendasXMLNFeCan: from the database, the file in place, the work
// file of the cancellation send, or a status query at SEFAZ.
#include <functional>
#include <optional>
#include <string>

#include "invoicing/register/listing_rules.h"
#include "platform/db/connection.h"

namespace quinvo::invoicing::registro {

// The status query of an NF-e by its key: SEFAZ's answer text, or nothing
// when the query could not be made or failed.
using ConsultaSituacaoNFe = std::function<std::optional<std::string>(const std::string& chave)>;

struct PastaEmpresaNFe {
  std::string pasta_xml_nfe = "C:\\Quinvo\\XMLNFe\\";
  int cod_empresa = 0;
  std::string separar_mensal;  // company settings field 91
};

// The work for one sale; true when the event file is there. Never raises.
bool VerificarCancelamentoNFe(db::Connection& fb, const VendaListada& v, const PastaEmpresaNFe& pasta,
                              const ConsultaSituacaoNFe& consulta);

// The company's XML folder of a sale issued on `dia`, with its closing
// separator (Windows spelling).
std::string PastaXMLEmpresa(const PastaEmpresaNFe& p, const Date& dia);

}  // namespace quinvo::invoicing::registro
