#pragma once
// The four exports of the current account (key F9) into the folder
// "C:\Quinvo\Conta Corrente": the listing as a workbook, the
// bank-reconciliation file of Contimatic, and the receivables and payables
// summed per partner (a workbook, or a text file when the workbook cannot be
// written). Files replace their targets atomically.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "finance/ledger/ledger_rules.h"
#include "platform/base/datetime.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"

namespace quinvo::office {
class SpreadsheetWriter;
}

namespace quinvo::finance {

// One row of the listing shown.
struct LinhaLista {
  int NumLancamento = 0;
  std::optional<Date> DataLanc, DataVencto, DataPagto;
  std::string NumDocumento, Descricao, Pago, Historico, CodBanco;
  double Debito = 0, Credito = 0, Saldo = 0;
  int NumeroCli = 0, CodFornecedor = 0;
};
// What an export runs between two rows (the window repaints).
using EntreLinhas = std::function<void()>;

// The rows of the listing, from its first row; the cursor ends on the last one.
std::vector<LinhaLista> LeListagem(db::Dataset& listagem, const EntreLinhas& entre_linhas = {});

struct ResultadoExportacao {
  bool ok = false;
  std::filesystem::path arquivo;
  std::string mensagem;  // the message box text
};

// How a workbook is stored (tests replace it with a failing one).
using GravaPlanilha = std::function<void(const office::SpreadsheetWriter&, const std::filesystem::path&)>;
void GravaPlanilhaPadrao(const office::SpreadsheetWriter& w, const std::filesystem::path& arquivo);

// "BANCO " + the bank's name, or "BANCO LANÇAMENTO LIVRE".
std::string TituloRazao(bool livre, const std::string& banco);

ResultadoExportacao ExportarExcel(const std::vector<LinhaLista>& linhas, const std::string& titulo,
                                  const std::filesystem::path& pasta, const GravaPlanilha& grava = GravaPlanilhaPadrao);

// The bank-reconciliation file of the month from `listagem`, the window's
// listing reopened on SqlConciliacao; each entry's chart row is looked up.
ResultadoExportacao ExportarContimatic(db::Connection& c, db::Dataset& listagem, MesAno mes,
                                       const std::filesystem::path& pasta, const EntreLinhas& entre_linhas = {});

// "Clientes à Receber" (clientes) or "Fornecedores à Pagar"; `banco` empty
// for the free ledger; the period texts as the period dialog holds them.
// The sums go through the work table ContaCorrenteDebCred of `trabalho`
// (the station's work file), emptied before and after.
ResultadoExportacao ExportarParceiros(db::Connection& c, db::Connection& trabalho, const std::vector<LinhaLista>& linhas,
                                      bool clientes, const std::string& titulo, const std::string& banco,
                                      const std::string& de, const std::string& ate,
                                      const std::filesystem::path& pasta,
                                      const GravaPlanilha& grava = GravaPlanilhaPadrao,
                                      const EntreLinhas& entre_linhas = {});

// Text of the exports: Windows-1252, lines ended by CR LF.
std::string TextoAnsi(const std::vector<std::string>& linhas);

}  // namespace quinvo::finance
