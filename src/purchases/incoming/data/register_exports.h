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

namespace quinvo::purchases {

// An invoice of the register as the exports take it.
struct NotaExportada {
  int Sequencial = 0, CodFornecedor = 0, NumeroNF = 0;
  std::string Fornecedor, ChaveAcesso;
  std::optional<Date> DataEntrada, DataVencto;
  double ValorICMS = 0, ValorIPI = 0, ValorNF = 0;
  std::optional<double> ValorVencto;
};

// The invoices of the month in the register's order.
std::vector<NotaExportada> NotasDoMes(db::Connection& c, int empresa, int mes, int ano, std::string_view ordem);

// "NFEntradas_3_2025.csv"
std::string NomeCSVRegistro(int mes, int ano);

// The register CSV: heading, column line, one invoice line followed by its
// item lines (the own product code of a linked supplier code), and the two
// summary lines; "|" separated, CR LF, UTF-8.
std::string TextoCSVRegistro(db::Connection& c, const std::vector<NotaExportada>& notas, const std::string& titulo,
                             const std::string& resumo_total, const std::string& resumo_icms);

// The payables of the free ledger, one per invoice; an invoice already sent
// (a "NF ENTRADA" row of the company with its number and supplier under the
// free ledger) is skipped. One transaction; the rows written.
int ExportarContaCorrente(db::Connection& c, int empresa, const Date& hoje, const std::vector<NotaExportada>& notas);

// Writes the DANFE PDF of an NF-e text to a file; false when it cannot.
using EscritorDANFE = std::function<bool(const std::string& xml, const std::filesystem::path& pdf)>;

struct ArquivoContador {
  std::filesystem::path zip;  // empty: nothing to send
  int notas = 0;              // invoices with a file in it
};

// "XMLPDF_Fornec_3_2025.zip" under `pasta_tmp`: for each invoice with a key,
// its XML (from its downloaded record, or else from the folder of the
// database in `pasta_ads`) and its DANFE PDF, under their bare names. No
// archive when no invoice has a file.
ArquivoContador ArquivoContabilidade(db::Connection& c, int empresa, int mes, int ano,
                                     const std::vector<NotaExportada>& notas, const std::filesystem::path& pasta_xml,
                                     const std::filesystem::path& pasta_ads, const std::filesystem::path& pasta_tmp,
                                     const EscritorDANFE& danfe);

// The text of a file named `nome` in `pasta`, the letter case not minded.
std::optional<std::filesystem::path> AchaSemCaixa(const std::filesystem::path& pasta, const std::string& nome);

}  // namespace quinvo::purchases
