#pragma once
// The import of issued NF-e and CT-e files as sales: per file one
// transaction (the NF-e branch), the recipient found or registered as a
// client, the sale with its details, items and installments, the optional
// current-account entries and product file, and the XML and DANFE stored in
// the company's XML folder. A sale imported before is only brought up to date.
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "invoicing/register/data/billing.h"
#include "invoicing/register/data/cancel_files.h"
#include "platform/base/datetime.h"
#include "platform/db/connection.h"

namespace quinvo::invoicing::registro {

struct OpcoesImportacaoXML {
  int cod_empresa = 0;
  std::string cnpj_empresa;  // company settings field 4, compared as text
  PastaEmpresaNFe pasta;     // the company's XML folder (field 91 splits by month)
  // "Enviar para o Conta Corrente" and the choice of its dialog.
  bool conta_corrente = false;
  TipoContaCorrente conta = TipoContaCorrente::Nenhum;
  std::optional<int> num_banco;
  std::string cod_banco, banco;
  // "Gerar TXT dos Produtos": the file written (replaced at the start).
  std::optional<std::filesystem::path> arquivo_produtos;
  Date hoje;
  // The DANFE of a stored NF-e written as `pdf` (situation "C" prints it
  // cancelled); false when it could not be made (the import goes on).
  std::function<bool(const std::filesystem::path& xml, const std::string& situacao,
                     const std::filesystem::path& pdf)>
      gera_pdf;
  // Called before each file (the dialog's tree node of the file and its
  // progress line).
  std::function<void(const std::string& arquivo)> progresso;
};

struct ResultadoImportacaoXML {
  int importados = 0;  // files with at least one document written
  int ignorados = 0;   // files without a document of the firm to write
  int falhos = 0;      // the file whose fault stopped the run (0 or 1)
  std::string arquivo_falho, erro;
  // The company folder of the last document written (empty: none).
  std::filesystem::path pasta_atual;
  bool Ok() const { return falhos == 0; }
};

// Every file of `arquivos` (names in `pasta`), in order. A file that fails
// rolls back its own rows and stops the run; the files before it stay. The
// product file is written by the NF-e import only.
ResultadoImportacaoXML ImportarXMLNFeVenda(db::Connection& fb, const std::filesystem::path& pasta,
                                           const std::vector<std::string>& arquivos, const OpcoesImportacaoXML& o);
ResultadoImportacaoXML ImportarXMLCTeVenda(db::Connection& fb, const std::filesystem::path& pasta,
                                           const std::vector<std::string>& arquivos, const OpcoesImportacaoXML& o);

}  // namespace quinvo::invoicing::registro
