/*
 * Turns current-account rows into files: a listing workbook, a monthly reconciliation CSV and a
 * per-partner summary. LeListagem copies the open dataset into plain LinhaLista rows, which
 * ExportarExcel and ExportarParceiros consume, while ExportarContimatic walks the dataset itself
 * because it needs the chart id of the row. The exporters report through ResultadoExportacao: a
 * std::exception raised while building or saving becomes a message with ok left false, so callers
 * test ok instead of catching. ExportarParceiros also keeps its running sums in a work table on a
 * second connection, so two runs must not share that table at the same time.
 */
#include "finance/ledger/data/ledger_exports.h"

#include "core/text/text_routines.h"
#include "finance/ledger/data/ledger_sql.h"
#include "platform/base/convert.h"
#include "platform/base/text.h"
#include "platform/codec/codec.h"
#include "platform/db/field.h"
#include "platform/office/spreadsheet.h"
#include "platform/os/atomic_file.h"

namespace quinvo::finance {

namespace fs = std::filesystem;
namespace sql = registries::sql;

namespace {

std::string Data(const std::optional<Date>& d) { return d ? convert::FormatDate(*d) : std::string(); }

// A null value and a date that fails Valid() both become "no date", so later code needs a single
// test and Data prints an empty cell for either.
std::optional<Date> DataDe(const db::Value& v) {
  if (v.IsNull()) return std::nullopt;
  const Date d = v.ToDate();
  return d.Valid() ? std::optional<Date>(d) : std::nullopt;
}

// WriteFileAtomic reports failure by its return value; it is turned into an exception here so that
// the exporters' catch blocks see it like any other error.
void GravaTexto(const fs::path& arquivo, const std::vector<std::string>& linhas) {
  if (!os::WriteFileAtomic(arquivo, TextoAnsi(linhas)))
    throw Exception("Não foi possível gravar o arquivo " + arquivo.string());
}

}  // namespace

// The text is joined first and encoded in one go. If TryEncode fails, the whole joined text is
// returned unconverted, so a file never mixes two encodings. The last line also ends in CR LF.
std::string TextoAnsi(const std::vector<std::string>& linhas) {
  std::string s;
  for (const auto& l : linhas) s += l + "\r\n";
  std::string out;
  if (codec::TryEncode(s, codec::CodePage::Win1252, out)) return out;
  return s;
}

// A replacement for this function must signal failure by throwing: it returns nothing, and the
// exporters take a normal return as a stored file.
void GravaPlanilhaPadrao(const office::SpreadsheetWriter& w, const fs::path& arquivo) { w.Save(arquivo); }

std::string TituloRazao(bool livre, const std::string& banco) {
  return livre ? "BANCO LANÇAMENTO LIVRE" : "BANCO " + banco;
}

// Reads by column name, so the listing may come from queries with different column sets. The
// callback runs after every row, the last included, and must leave the dataset's cursor alone
// because the loop depends on it.
std::vector<LinhaLista> LeListagem(db::Dataset& q, const EntreLinhas& entre_linhas) {
  std::vector<LinhaLista> out;
  if (!q.Active()) return out;
  // A column the query lacks gives a null value instead of an error; the helpers below then turn
  // it into 0, and DataDe into no date.
  auto v = [&](const char* campo) -> db::Value {
    if (auto* f = q.FindField(campo)) return f->AsVariant();
    return {};
  };
  auto n = [&](const char* campo) { return v(campo).IsNull() ? 0.0 : v(campo).ToDouble(); };
  auto i = [&](const char* campo) { return v(campo).IsNull() ? 0 : static_cast<int>(v(campo).ToInt64()); };
  auto t = [&](const char* campo) { return sql::Text(v(campo)); };
  for (q.First(); !q.Eof(); q.Next()) {
    LinhaLista l;
    l.NumLancamento = i("NumLancamento");
    l.DataLanc = DataDe(v("DataLanc"));
    l.DataVencto = DataDe(v("DataVencto"));
    l.DataPagto = DataDe(v("DataPagto"));
    l.NumDocumento = t("NumDocumento");
    l.Descricao = t("Descricao");
    l.Debito = n("Debito");
    l.Credito = n("Credito");
    l.Saldo = n("Saldo");
    l.Pago = t("Pago");
    l.Historico = t("Historico");
    l.NumeroCli = i("NumeroCli");
    l.CodFornecedor = i("CodFornecedor");
    l.CodBanco = t("CodBanco");
    out.push_back(std::move(l));
    if (entre_linhas) entre_linhas();
  }
  // The walk leaves the listing on its last entry.
  if (!q.IsEmpty()) q.Last();
  return out;
}

// Sheet layout: title in row 1, row 2 empty, headings in row 3, entries from row 4. Amounts and
// dates are written as formatted text, not as numeric cells.
ResultadoExportacao ExportarExcel(const std::vector<LinhaLista>& linhas, const std::string& titulo,
                                  const fs::path& pasta, const GravaPlanilha& grava) {
  ResultadoExportacao r;
  r.arquivo = pasta / "ListaGeralContaCorrente.xlsx";
  try {
    office::SpreadsheetWriter w;
    w.Text(1, 1, titulo);
    // Headings and the celulas array below are matched by position, eleven of each. A column added
    // to one must be added at the same place in the other.
    const char* cabecalho[] = {"NUMLANCAMENTO", "DATALANC", "DATAVENCTO", "DATAPAGTO", "NUMDOCUMENTO", "DESCRICAO",
                               "DEBITO",        "CREDITO",  "SALDO",      "PAGO",      "HISTORICO"};
    for (size_t c = 0; c < std::size(cabecalho); ++c) w.Text(3, c + 1, cabecalho[c]);
    size_t linha = 4;
    for (const auto& l : linhas) {
      const std::string celulas[] = {std::to_string(l.NumLancamento), Data(l.DataLanc),  Data(l.DataVencto),
                                     Data(l.DataPagto),               l.NumDocumento,     l.Descricao,
                                     FormataValor(l.Debito),          FormataValor(l.Credito), FormataValor(l.Saldo),
                                     l.Pago,                          l.Historico};
      for (size_t c = 0; c < std::size(celulas); ++c) w.Text(linha, c + 1, celulas[c]);
      ++linha;
    }
    // ok is set only after the save returns, so an exception from grava leaves it false while
    // arquivo still names the intended target.
    grava(w, r.arquivo);
    r.ok = true;
    r.mensagem = "Arquivo criado com sucesso em C:\\Quinvo\\Conta Corrente com o nome ListaGeralContaCorrente.xlsx";
  } catch (const std::exception&) {
    r.mensagem = "Não foi possível exportar para Excel!";
  }
  return r;
}

// Builds all lines in memory and writes them once at the end, so an error in the walk leaves no
// partial file. The dataset must already be open on the month's entries; mes only goes into the
// file name, and does not filter. March 2025 gives ConciliacaoBancariaContimatic_3_2025.csv,
// without a leading zero.
ResultadoExportacao ExportarContimatic(db::Connection& c, db::Dataset& q, MesAno mes, const fs::path& pasta,
                                       const EntreLinhas& entre_linhas) {
  ResultadoExportacao r;
  r.arquivo = pasta / ("ConciliacaoBancariaContimatic_" + std::to_string(mes.mes) + "_" + std::to_string(mes.ano) +
                       ".csv");
  try {
    std::vector<std::string> linhas = {std::string(kCabecalhoConciliacao)};
    auto v = [&](const char* campo) -> db::Value {
      if (auto* f = q.FindField(campo)) return f->AsVariant();
      return {};
    };
    for (q.First(); !q.Eof(); q.Next()) {
      LinhaConciliacao l;
      l.vencimento = v("DataVencto").ToDate();
      // The entry's chart row.
      const db::Value idpc = v("IdPC");
      // plano stays empty both for an entry without IdPC and for an id with no chart row.
      // tem_plano passes that on to LinhaContimatic, while a chart row with a null CodReduzido
      // leaves cod_reduzido at its default.
      std::optional<sql::Row> plano;
      if (!idpc.IsNull()) plano = sql::First(c, "SELECT CodReduzido, Codigo FROM CadCodPlanoContas WHERE IdPC = ?", {idpc});
      l.tem_plano = plano.has_value();
      if (plano && !(*plano)[0].IsNull()) l.cod_reduzido = sql::Int((*plano)[0]);
      if (plano) l.codigo_plano = sql::Text((*plano)[1]);
      l.cod_banco = sql::Text(v("CodBanco"));
      l.debito = v("Debito").IsNull() ? 0 : v("Debito").ToDouble();
      l.credito = v("Credito").IsNull() ? 0 : v("Credito").ToDouble();
      l.descricao = sql::Text(v("Descricao"));
      l.documento = sql::Text(v("NumDocumento"));
      linhas.push_back(LinhaContimatic(l));
      if (entre_linhas) entre_linhas();
    }
    GravaTexto(r.arquivo, linhas);
    r.ok = true;
    r.mensagem = "Arquivo criado com sucesso em C:\\Quinvo\\Conta Corrente";
  } catch (const std::exception&) {
    r.mensagem = "Não foi possível exportar para CSV Contimatic!";
  }
  return r;
}

// Works in three stages: sum the open entries per partner in the work table, read the sums back in
// code order, then write them as a workbook or, if that throws, as text. Both outputs use the same
// sums, so the fallback does not query again.
ResultadoExportacao ExportarParceiros(db::Connection& c, db::Connection& trabalho, const std::vector<LinhaLista>& linhas,
                                      bool clientes, const std::string& titulo, const std::string& banco,
                                      const std::string& de, const std::string& ate, const fs::path& pasta,
                                      const GravaPlanilha& grava, const EntreLinhas& entre_linhas) {
  ResultadoExportacao r;
  // The period texts are stripped before they enter the name, since a slash left in a date would
  // be taken as a folder separator.
  const std::string base = std::string(clientes ? "ClientesReceberContaCorrente_" : "FornecedoresPagarContaCorrente_") +
                           (banco.empty() ? "LancLivre_" : ComponenteArquivo(banco) + "_") +
                           RemoveCaracteresEspeciais(de) + "_" + RemoveCaracteresEspeciais(ate);
  // Empties the work table on leaving the try block, whether by success or by exception. Its own
  // errors are swallowed because an exception leaving a destructor would end the program; the next
  // run's initial DELETE covers rows left behind.
  struct Esvazia {
    db::Connection& t;
    ~Esvazia() {
      try {
        sql::Run(t, "DELETE FROM ContaCorrenteDebCred");
      } catch (const std::exception&) {
      }
    }
  };
  try {
    // One work row per partner: its name, the documents joined by the
    // separator and the amounts summed.
    sql::Run(trabalho, "DELETE FROM ContaCorrenteDebCred");
    Esvazia esvazia{trabalho};
    const char* separador = clientes ? "_" : ",";
    for (const auto& l : linhas) {
      const int codigo = clientes ? l.NumeroCli : l.CodFornecedor;
      const double valor = clientes ? l.Credito : l.Debito;
      // Only open entries of a known partner with an amount on the wanted side count. Pago is
      // trimmed because a padded "S " must still read as paid; an empty Pago counts as open.
      if (valor > 0 && text::TrimView(l.Pago) != "S" && codigo > 0) {
        auto row = sql::First(trabalho, "SELECT NumDocumento, Valor FROM ContaCorrenteDebCred WHERE NumeroCliFornec = ?",
                              {codigo});
        if (!row) {
          // The name is looked up only on a partner's first entry. A partner without a master row
          // still gets a line, with an empty name.
          auto nome = sql::First(c, clientes ? "SELECT Nome FROM CadClientes WHERE CodCliente = ?"
                                             : "SELECT Nome FROM CadFornecedores WHERE CodFornecedor = ?",
                                 {codigo});
          sql::Run(trabalho,
                   "INSERT INTO ContaCorrenteDebCred (NumeroCliFornec, Nome, NumDocumento, Valor) VALUES (?, ?, ?, ?)",
                   {codigo, nome ? sql::Text((*nome)[0]) : std::string(), l.NumDocumento, valor});
        } else {
          // Later entries add to the stored row. Client 12 with 100.00 on document A1 and 50.00 on
          // A2 ends as 150.00 and "A1_A2"; for a supplier the documents would read "A1,A2".
          const double soma = AplicaLancamento((*row)[1].IsNull() ? 0.0 : (*row)[1].ToDouble(), 0, valor);
          sql::Run(trabalho, "UPDATE ContaCorrenteDebCred SET NumDocumento = ?, Valor = ? WHERE NumeroCliFornec = ?",
                   {sql::Text((*row)[0]) + separador + l.NumDocumento, soma, codigo});
        }
      }
      if (entre_linhas) entre_linhas();
    }
    // nomes and somas are parallel: index i means the same partner in both, so they must be filled
    // together.
    std::vector<std::string> nomes;
    std::vector<SomaParceiro> somas;
    for (const auto& w : sql::All(trabalho, "SELECT NumeroCliFornec, Nome, NumDocumento, Valor FROM ContaCorrenteDebCred "
                                            "ORDER BY NumeroCliFornec")) {
      nomes.push_back(sql::Text(w[1]));
      somas.push_back({sql::Int(w[0]), sql::Text(w[2]), w[3].IsNull() ? 0.0 : w[3].ToDouble()});
    }
    r.arquivo = pasta / (base + ".xlsx");
    try {
      office::SpreadsheetWriter w;
      w.Text(1, 1, titulo);
      w.Text(3, 1, "Nome");
      w.Text(3, 2, "Valor");
      w.Text(3, 3, "Num. Documento");
      double total = 0;
      size_t linha = 4;
      for (size_t i = 0; i < somas.size(); ++i, ++linha) {
        w.Text(linha, 1, nomes[i]);
        w.Text(linha, 2, FormataValor(somas[i].valor));
        w.Text(linha, 3, somas[i].documentos);
        total = AplicaLancamento(total, 0, somas[i].valor);
      }
      // After the loop linha is the row below the last partner, so the total follows directly.
      // With no partners it lands in row 4 with a zero total.
      w.Text(linha, 1, clientes ? "Total a Receber" : "Total a Pagar");
      w.Text(linha, 2, FormataValor(total));
      grava(w, r.arquivo);
    } catch (const std::exception&) {
      // No workbook: the same content as text, under the name of the old
      // spreadsheet files.
      r.arquivo = pasta / (base + ".xls");
      std::vector<std::string> texto = {titulo, clientes ? "NOME|CREDITO|NUM DOCUMENTO" : "NOME|DEBITO|NUM DOCUMENTO"};
      double total = 0;
      for (size_t i = 0; i < somas.size(); ++i) {
        texto.push_back(nomes[i] + "|" + FormataValor(somas[i].valor) + "|" + somas[i].documentos);
        total = AplicaLancamento(total, 0, somas[i].valor);
      }
      texto.push_back(std::string(clientes ? "Total a Receber|" : "Total a Pagar|") + FormataValor(total) + "|");
      GravaTexto(r.arquivo, texto);
    }
    r.ok = true;
    r.mensagem = "Arquivo criado com sucesso em C:\\Quinvo\\Conta Corrente";
  } catch (const std::exception&) {
    r.mensagem = "Não foi possível exportar para Excel!";
  }
  return r;
}

}  // namespace quinvo::finance
