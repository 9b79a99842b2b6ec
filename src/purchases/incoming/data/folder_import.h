#pragma once
// The import of every listed XML file of a folder: in NF-e mode each goods
// invoice addressed to the company becomes an incoming invoice with its
// items, its downloaded-document record, its product rows and, on request,
// its payables (the supplier created from the issuer when missing); in CT-e
// mode each freight document sent by the company becomes an incoming
// invoice of its carrier. Every file is copied into the supplier-XML folder
// and the received products can be written as a CSV of the product
// registry's layout. One transaction per file: a failing file is named and
// leaves nothing behind.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/datetime.h"
#include "platform/db/connection.h"
#include "purchases/incoming/data/incoming_store.h"

namespace quinvo::purchases {

struct OpcoesPasta {
  bool nfe = false, cte = false;            // the import menu's document kind
  bool conta_corrente = false;              // "Enviar para o Conta Corrente"
  std::optional<ContaPagaveis> conta;       // the chosen bank; none: free entry
  std::optional<int> idpc;                  // the payables' expense account
  bool produtos = false;                    // "Gerar TXT dos Produtos" (NF-e only)
  bool sem_credito_cst10 = false;           // "Não gerar crédito de ICMS para CST 010"
  std::string cnpj_empresa;                 // settings field 4, as written there
  Date hoje;
  std::filesystem::path pasta_xml;          // "<c>_XML_Fornecedores"; empty: no copy
  std::filesystem::path arquivo_produtos;   // "CadProdutosFornec_CSV.csv"
};

struct ResultadoPasta {
  int importados = 0;  // documents entered
  int ignorados = 0;   // documents skipped (homologation, numbered 0, another recipient, entered before)
  std::vector<std::string> falhas;  // files that could not be imported, with the reason
};

// `antes_arquivo` is told the line of each file ("NFe = " or "CTe = " and
// its name) before the file is read. The supplier-XML folder is created
// first.
ResultadoPasta ImportarPastaXML(db::Connection& c, int empresa, const std::filesystem::path& pasta,
                                const std::vector<std::string>& nomes, const OpcoesPasta& o,
                                const std::function<void(const std::string&)>& antes_arquivo = {});

// The import of one downloaded NF-e after its confirmation, `xml` the text
// of its full file, in one transaction. When its recipient is the company
// (`o.cnpj_empresa`, digits compared): the supplier rewritten from the
// issuer (found by its CPF or CNPJ, a foreign one by its name, else
// appended); for an issuer with a number the invoice and its items (none
// twice); with `o.conta_corrente` one payable per installment, numbered
// with the installment letters (none twice); the record's XML text and
// its product rows (upper-cased, linked to the own products their supplier
// code is bound to). In every case its record is marked imported and, when
// it had the acknowledgement and no refusal, confirmed. A document without
// its summary row is skipped. An error throws and writes nothing.
ResultadoPasta ImportarNFeBaixada(db::Connection& c, int empresa, const std::string& xml, const OpcoesPasta& o);

// A CT-e of the distribution addressed to the company, entered as the CT-e
// import from a file does: its carrier found or created, the incoming
// invoice, the payables of its duplicates when `o.conta_corrente` (none
// twice), its record and text, the file "<key>-cte.xml" in `o.pasta_xml`.
// A CT-e entered before is counted as skipped.
ResultadoPasta ImportarCTeBaixado(db::Connection& c, int empresa, const std::string& xml, const OpcoesPasta& o);

// "Importação realizada com sucesso!", followed by the files that failed
// and why when any did.
std::string MensagemImportacao(const ResultadoPasta& r);

}  // namespace quinvo::purchases
