#pragma once
// The documents the NF-e being issued refers to, kept in the work table
// NFRef of the local work file while the sale is built: the issue page
// writes them, the NF-e build and the posting (the commission of a returned
// sale) read them; and the keys of the documents a debit note of advance
// payment refers to, in VendasNFAntecPagto.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/connection.h"

namespace quinvo::invoicing {

using DocumentoReferenciado = std::pair<int, std::string>;  // NumeroNF, ChaveAcesso

// The rows in the order they were typed.
std::vector<DocumentoReferenciado> LerNFRef(db::Connection& trabalho);
// Makes the table hold exactly `documentos`, in one transaction.
void GravarNFRef(db::Connection& trabalho, const std::vector<DocumentoReferenciado>& documentos);

// The access key of the company's NF-e of number `numero` (company database):
// the first sale of the company carrying that NF-e number (Vendas) and its
// stored key (VendasChaveProtNFe); empty when either is missing.
std::string ChaveDaNFeDaEmpresa(db::Connection& empresa, int cod_empresa, int64_t numero);

// The keys of the documents paid in advance that a debit note refers to
// (work table VendasNFAntecPagto), which the posting stores with the sale.
std::vector<std::string> LerNFAntecPagto(db::Connection& trabalho);
// Makes the table hold exactly `chaves`, in one transaction.
void GravarNFAntecPagto(db::Connection& trabalho, const std::vector<std::string>& chaves);

}  // namespace quinvo::invoicing
