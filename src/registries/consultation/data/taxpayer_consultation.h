#pragma once
// The taxpayer-registry consultation shared by the client, carrier and
// supplier registries: the lines of an answer as the dialog shows them, and copying
// the answer's first record into a client, a carrier or a supplier.
#include <functional>
#include <string>
#include <vector>

#include "nfe/services/web_services.h"
#include "platform/db/connection.h"

namespace quinvo::registries {

// The lines the answer box gets for a record with a name; a record without
// a name gives the answer's reason alone.
std::vector<std::string> LinhasConsultaCadastro(const nfe::TInfCadCollectionItem& registro, const std::string& xMotivo);

// The documents typed in the registry form (empty when a box holds only its
// mask), as stored there with their punctuation.
struct DocumentoConsultado {
  std::string CPF, CNPJ;
};

using AuditoriaConsulta = std::function<void(const std::string& operacao)>;

// Updates the client whose CPF_CNPJ is the typed document (the CNPJ when
// both are typed), or inserts one with the document and its Tipo, from the
// record; one transaction, the audit (called first) inside it. The audit
// text is "ALTEROU CADASTRO - CLIENTE "
// with the stored name, or "CADASTRO NOVO - CLIENTE " with the answer's.
// The client's code.
int AtualizaClienteConsultado(db::Connection& conn, const DocumentoConsultado& doc,
                              const nfe::TInfCadCollectionItem& registro, const AuditoriaConsulta& auditoria);
// The same for a carrier (CPF or CNPJ column), with "... - TRANSPORTADORA ".
int AtualizaTransportadoraConsultada(db::Connection& conn, const DocumentoConsultado& doc,
                                     const nfe::TInfCadCollectionItem& registro, const AuditoriaConsulta& auditoria);
// The same for a supplier (CPF or CNPJ column; of two suppliers with the
// document, the first by name), with "... - FORNECEDOR ";
// only the name, trade name, IE, UF, CEP and address columns are written.
int AtualizaFornecedorConsultado(db::Connection& conn, const DocumentoConsultado& doc,
                                 const nfe::TInfCadCollectionItem& registro, const AuditoriaConsulta& auditoria);

}  // namespace quinvo::registries
