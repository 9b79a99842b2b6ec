#pragma once
// The exports of the month's register: the CSV of the invoices with their
// items, the payables of the free ledger, and the archive of the suppliers'
// XML and DANFE PDF files for the accountant.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/datetime.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"

namespace quinvo::purchases {

// An invoice of the register as the exports take it.
struct NotaExportada {
  int Sequencial = 0, NumeroNF = 0;
  std::optional<int> CodFornecedor;  // none: an invoice without a partner
  std::string Fornecedor, ChaveAcesso;
  std::optional<Date> DataEntrada, DataVencto;
  double ValorICMS = 0, ValorIPI = 0, ValorNF = 0;
  std::optional<double> ValorVencto;
};

// The invoices of the register query as it stands, from the first row
// (`mensagens` runs before each); the cursor is left after the last.
std::vector<NotaExportada> NotasDoRegistro(db::Dataset& registro, const std::function<void()>& mensagens = {});
// The invoice of the register's current row.
NotaExportada NotaAtual(const db::Dataset& registro);

// "NFEntradas_3_2025.csv"
std::string NomeCSVRegistro(int mes, int ano);

// The register CSV: heading, column line, one invoice line followed by its
// item lines (the own product code of a linked supplier code), and the two
// summary lines; "|" separated, CR LF, UTF-8. `mensagens` runs before each
// invoice and each item.
std::string TextoCSVRegistro(db::Connection& c, const std::vector<NotaExportada>& notas, const std::string& titulo,
                             const std::string& resumo_total, const std::string& resumo_icms,
                             const std::function<void()>& mensagens = {});

// The payables of the free ledger, one per invoice, however often the
// invoice was sent before (`mensagens` runs before each). One transaction;
// the rows written.
int ExportarContaCorrente(db::Connection& c, int empresa, const Date& hoje, const std::vector<NotaExportada>& notas,
                          const std::function<void()>& mensagens = {});

// Writes the DANFE PDF of an NF-e text to a file; false when it cannot.
using EscritorDANFE = std::function<bool(const std::string& xml, const std::filesystem::path& pdf)>;

struct ArquivoContador {
  std::filesystem::path zip;  // the archive written
  int notas = 0;              // invoices with a file in it
};

// "XMLPDF_Fornec_3_2025.zip" under `pasta_tmp`: for each invoice with a key,
// its XML (from its downloaded record, or else from the folder of the
// database in `pasta_ads`) and its DANFE PDF, under their bare names; an
// archive without entries when no invoice has a file.
ArquivoContador ArquivoContabilidade(db::Connection& c, int empresa, int mes, int ano,
                                     const std::vector<NotaExportada>& notas, const std::filesystem::path& pasta_xml,
                                     const std::filesystem::path& pasta_ads, const std::filesystem::path& pasta_tmp,
                                     const EscritorDANFE& danfe, const std::function<void()>& mensagens = {});

// The DANFE PDF the writer names by the key ("<key>-nfe.pdf", the letter
// case not minded) copied to `nome` in the same folder, over an older copy,
// and then deleted; false when there is none or the copy fails.
bool PDFComNomeDoRegistro(const std::filesystem::path& pasta, const std::string& chave, const std::string& nome);

// The text of a file named `nome` in `pasta`, the letter case not minded.
std::optional<std::filesystem::path> AchaSemCaixa(const std::filesystem::path& pasta, const std::string& nome);

}  // namespace quinvo::purchases
