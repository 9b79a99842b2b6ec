/*
 * Reads, writes and deletes incoming invoices in NFEntradas together with the rows that hang on
 * them: payables in ContaCorrente, downloaded-document records with their XML text, ICMS rows and
 * items. The related rows are found by document number, partner and access key, so the write and
 * delete paths must agree on codes, name lengths and installment numbering. Report and
 * consolidation routines take a second connection, `trabalho`, whose own NFEntradas table serves
 * as a work table. Writes that touch several rows run in one transaction with a single commit at
 * the end. Typed boxes pass through small converters that differ in one respect, whether blank or
 * unreadable text becomes NULL, zero, no value or an error. The last functions fetch stored XML by
 * key and put the files of an own invoice on disk.
 */
#include "purchases/incoming/data/incoming_store.h"

#include "core/text/text_routines.h"
#include "core/text/utf8.h"
#include "platform/base/convert.h"
#include "platform/base/refused_value.h"
#include "platform/base/text.h"
#include "invoicing/register/data/cancel_files.h"
#include "invoicing/register/events/stored_files.h"
#include "platform/os/paths.h"
#include "purchases/incoming/data/named_sql.h"
#include "registries/common/sql_rows.h"

namespace quinvo::purchases {

namespace sql = registries::sql;
using text::IsBlank;
using text::Trim;
using text::TrimView;

namespace {

std::optional<Date> DataOpcional(const db::Value& v) {
  if (v.IsNull()) return std::nullopt;
  return v.ToDate();
}

// A NULL amount counts as 0, so rows read back from the work table can be used in sums directly.
double Numero(const db::Value& v) { return v.IsNull() ? 0.0 : v.ToDouble(); }

// The inverse of DataOpcional: a missing date is bound as NULL, never as a default date.
db::Value DataOuNulo(const std::optional<Date>& d) { return d ? db::Value(*d) : db::Value(); }

// A typed amount: NULL when the box is empty, 0 when it cannot be read.
db::Value ValorOuNulo(const std::string& texto) {
  if (IsBlank(texto)) return db::Value();
  auto v = convert::TryParseFloat(Trim(texto));
  return db::Value(v ? *v : 0.0);
}

// Dots are taken as thousands separators and dropped, so "1.234,56" becomes "1234,56". The text
// must not use a dot as its decimal mark, since "12.50" would become "1250".
std::string SemPontos(std::string_view t) {
  std::string s;
  for (char ch : t)
    if (ch != '.') s += ch;
  return s;
}

// Used for payable amounts. Unlike ValorOuNulo it has no NULL result: text that does not parse
// gives 0.
double ValorSemPontos(std::string_view t) {
  auto v = convert::TryParseFloat(Trim(SemPontos(t)));
  return v ? *v : 0.0;
}

// Blank, unreadable and impossible dates all come back as no value. A caller that must tell blank
// from wrong asks DataEmBranco first, as CorrigirNFEntrada does; DataEstrita raises the conversion
// error instead.
std::optional<Date> DataDigitada(const std::string& texto) {
  if (DataEmBranco(texto)) return std::nullopt;
  auto d = convert::TryParseDate(Trim(texto));
  if (!d || !d->Valid()) return std::nullopt;
  return d;
}

// The payable numbers of an invoice: the bare number and the 23 letters.
std::vector<std::string> NumerosPagaveis(int numero) {
  // The bare number comes first, then installments 1 to kMaxParcelas inclusive, which makes
  // kMaxParcelas + 1 entries. NumeroParcela has to be the same numbering the payables were written
  // with, or the deletion misses them.
  std::vector<std::string> out{std::to_string(numero)};
  for (int i = 1; i <= kMaxParcelas; ++i) out.push_back(NumeroParcela(std::to_string(numero), i));
  return out;
}

// The payables of one invoice, one number after the other: the bare number
// and every installment letter the store writes, restricted to what the
// store wrote for this invoice (its codes and its partner).
void ExcluiPagaveis(db::Connection& c, int empresa, std::optional<int> cod_fornecedor, const std::string& nome,
                    int numero, const std::function<void()>& mensagens) {
  for (const auto& documento : NumerosPagaveis(numero)) {
    // The callback runs once before each number's DELETE, so several times per invoice and while
    // the caller's transaction is still open.
    if (mensagens) mensagens();
    std::vector<std::string> linhas{"DELETE",
                                    "FROM ContaCorrente",
                                    "WHERE",
                                    "NumDocumento = :Par0 and",
                                    "CodEmpresa   = :Par1 and",
                                    "Codigo in (:Par2, :Par3) and"};
    // The values follow the placeholder numbers: document, company and the two entry codes are
    // fixed as :Par0 to :Par3, and the partner conditions continue from :Par4. Rows of
    // ContaCorrente with other codes are left alone even when number and partner match.
    std::vector<db::Value> par{documento, empresa, std::string(kCodigoNFEntrada), std::string(kCodigoCTeEntrada)};
    // The register keeps the partner's name in 54 characters, the payable
    // in 120: a payable without partner code is the invoice's when its name
    // begins with the register's.
    if (cod_fornecedor) {
      // The outer parentheses are needed because AND binds tighter than OR: without them the name
      // alternative would stand alone and delete payables of other numbers and companies. A name
      // of 70 characters is held as its first 54 in the register, which is what the SUBSTRING
      // compares.
      linhas.push_back(
          "(CodFornecedor = :Par4 or (CodFornecedor is null and SUBSTRING(Descricao FROM 1 FOR 54) = :Par5))");
      par.push_back(*cod_fornecedor);
    } else {
      // With no partner code to go by, a payable that does carry one is never touched, even if its
      // name matches.
      linhas.push_back("CodFornecedor is null and SUBSTRING(Descricao FROM 1 FOR 54) = :Par4");
    }
    // The name is bound last in both branches: it is :Par5 after a partner code and :Par4 without
    // one.
    par.push_back(nome);
    Comando(c, linhas, par);
  }
}

// The downloaded-document record of the key and its text.
void ExcluiBaixado(db::Connection& c, int empresa, const std::string& texto_chave) {
  // An invoice without a key (typed by hand) has none.
  const db::Value chave = texto_chave.empty() ? db::Value() : db::Value(texto_chave);
  // In SQL a comparison with NULL is never true, so an invoice without a key finds no record here
  // and the function ends at the next test.
  Comando baixado(c, {"SELECT *", "FROM NFEntradasBaixadas", "WHERE", "(CodEmpresa) = :Par0 and", "(chNFe)      = :Par1"},
                  {empresa, chave});
  if (!baixado.Proxima()) return;
  // The XML text is tied to the record by IdDFe, not by the key, so the id has to be read before
  // the record is deleted.
  const db::Value id = baixado.Campo("IdDFe");
  Comando(c, {"delete from NFEntradasBaixadasXML where codempresa = :Par0 and IdDFe = :Par1"}, {empresa, id});
  Comando(c, {"DELETE", "FROM NFEntradasBaixadas", "WHERE", "(CodEmpresa) = :Par0 and", "(chNFe)      = :Par1"},
          {empresa, chave});
}

// Writes one unpaid payable of a single installment: the amount goes to both Debito and
// ValorPagto, while Credito and Saldo start at 0. ExcluiPagaveis later finds the row by the code,
// document number and name stored here, so a change to any of them must be made in both places.
void InserePagavel(db::Connection& c, const LancamentoManual& l, const ContaPagaveis& conta, const Date& vencto,
                   const std::string& documento, double valor) {
  // For any other kind of issuer CodFornecedor stays NULL, and the payable can then be recognised
  // only by its name.
  const bool fornecedor = l.tipo_emitente == "FORNECEDOR";
  Comando(c,
          {"INSERT INTO ContaCorrente (NumBanco, CodBanco, Banco, CodEmpresa, DataLanc, DataVencto, NumDocumento, "
           "Codigo, Descricao, Debito, Credito, Pago, Saldo, Transferido, TipoLanc, QtdeParcelas, CodFornecedor, IdPC, "
           "ValorPagto)",
           "VALUES",
           "(:Par0, :Par1, :Par2, :Par3, :Par4, :Par5, :Par6, :Par7, :Par8, :Par9, :Par10, :Par11, :Par12, :Par13, "
           ":Par14, :Par15, :Par16, :Par17, :Par18)"},
          {conta.NumBanco, conta.CodBanco, conta.Banco, l.empresa, l.hoje, vencto, utf8::Left(documento, 54),
           std::string(kCodigoNFEntrada), utf8::Left(l.nome, 120), valor, 0.0, "N", 0.0, "N", "S", 1,
           fornecedor ? db::Value(l.cod_emitente) : db::Value(), l.idpc ? db::Value(*l.idpc) : db::Value(), valor});
}

// Reads the row the command currently stands on, so Proxima must have returned true before the
// call.
NotaRegistro LeNota(const Comando& r) {
  NotaRegistro n;
  n.CodEmpresa = r.Inteiro("CodEmpresa");
  n.DataVencto = DataOpcional(r.Campo("DataVencto"));
  n.CodFornecedor = r.Inteiro("CodFornecedor");
  n.Fornecedor = r.Texto("Fornecedor");
  n.NumeroNF = r.Inteiro("NumeroNF");
  n.DataEntrada = DataOpcional(r.Campo("DataEntrada"));
  n.ValorICMS = r.Numero("ValorICMS");
  n.Especie = r.Texto("Especie");
  n.ValorVencto = r.Numero("ValorVencto");
  n.ValorNF = r.Numero("ValorNF");
  n.ValorIPI = r.Numero("ValorIPI");
  // A NULL type leaves the field unset rather than 0, and GravaConsolidada writes it back as NULL.
  if (const db::Value t = r.Campo("TipoNF"); !t.IsNull()) n.TipoNF = static_cast<int>(t.ToInt64());
  return n;
}

// The number box as the duplicate check reads it: a text that is no whole
// number (of the column's range) stops with the conversion error.
int NumeroEstrito(const std::string& texto) {
  const std::string t = Trim(texto);
  const int64_t n = convert::ParseInteger(t);
  // ParseInteger works in 64 bits, so the range is tested before narrowing: "2147483648" stops
  // with the conversion error instead of wrapping to a negative number.
  if (n < -2147483648LL || n > 2147483647LL) convert::FailInvalid(t, convert::Expected::Integer);
  return static_cast<int>(n);
}

// A date box: none when blank, else the date it holds or the conversion error.
std::optional<Date> DataEstrita(const std::string& texto) {
  if (DataEmBranco(texto)) return std::nullopt;
  return convert::ParseDate(texto);
}

}  // namespace

// The placeholders are company, month and year, in that order. An invoice with a NULL DataEntrada
// belongs to no month and is never selected. When OrdemRegistro returns nothing for `ordem`, the
// query has no ordering line and the row order is up to the database.
std::vector<std::string> LinhasSqlRegistro(std::string_view ordem) {
  std::vector<std::string> l{"SELECT *",
                             "FROM NFEntradas",
                             "WHERE",
                             "CodEmpresa                      = :Par0 and",
                             "EXTRACT(MONTH FROM DataEntrada) = :Par1 and",
                             "EXTRACT(YEAR FROM DataEntrada)  = :Par2"};
  if (const std::string o = OrdemRegistro(ordem); !o.empty()) l.push_back(Trim(o));
  return l;
}

// The same lines as one text, with a line break between them and none at either end.
std::string SqlRegistro(std::string_view ordem) {
  std::string s;
  for (const auto& l : LinhasSqlRegistro(ordem)) s += (s.empty() ? "" : "\n") + l;
  return s;
}

std::vector<NotaRegistro> LerRegistro(db::Connection& c, int empresa, int mes, int ano, std::string_view ordem) {
  std::vector<NotaRegistro> out;
  for (Comando q(c, LinhasSqlRegistro(ordem), {empresa, mes, ano}); q.Proxima();) out.push_back(LeNota(q));
  return out;
}

// The join yields one entry per item of a sale, not one per sale: a sale with three items appears
// three times, each with its item's CFOP but with the full totals of the sale. Totals must
// therefore be summed per NumeroVenda. Sales without items do not appear, nor do those with a NULL
// Situacao, because NULL <> 'C' is not true.
std::vector<NotaPropria> LerNotasProprias(db::Connection& c, int empresa, int mes, int ano) {
  std::vector<NotaPropria> out;
  Comando q(c,
            {"SELECT VE.*, VI.NumeroVenda, VI.CFOP", "FROM Vendas AS VE, VendasItens AS VI", "WHERE",
             "VE.CodEmpresa                      = :Par0 and", "EXTRACT(MONTH FROM VE.DataEmissao) = :Par1 and",
             "EXTRACT(YEAR FROM VE.DataEmissao)  = :Par2 and", "VE.TipoNF                          = :Par3 and",
             "VE.Situacao                       <> :Par4 and", "VI.NumeroVenda                     = VE.NumeroVenda",
             "Order By VE.NumeroNFe"},
            {empresa, mes, ano, "E", "C"});
  while (q.Proxima()) {
    NotaPropria p;
    p.CodEmpresa = q.Inteiro("CodEmpresa");
    p.NumeroCli = q.Inteiro("NumeroCli");
    p.NumeroNFe = q.Inteiro("NumeroNFe");
    p.NumeroVenda = q.Inteiro("NumeroVenda");
    p.Nome = q.Texto("Nome");
    p.Situacao = q.Texto("Situacao");
    p.CFOP = q.Texto("CFOP");
    // The month filter already excludes rows without an issue date, so the default date is only a
    // formal fallback.
    p.DataEmissao = DataOpcional(q.Campo("DataEmissao")).value_or(Date{});
    p.TotalGeral = q.Numero("TotalGeral");
    p.TotalICMS = q.Numero("TotalICMS");
    p.TotalIPI = q.Numero("TotalIPI");
    out.push_back(std::move(p));
  }
  return out;
}

// Replaces the whole content of the work table with the consolidated lines. The deletion and the
// inserts share one transaction, so the table is not committed half filled.
void GravaConsolidada(db::Connection& trabalho, const Consolidacao& c) {
  sql::Transaction t(trabalho);
  sql::Run(trabalho, "DELETE FROM NFEntradas");
  for (const auto& l : c.linhas) {
    const auto& n = l.nota;
    // Texts are cut to their column widths. The sale number is stored only for lines of Tipo 'P';
    // for the others it is NULL, whatever the field holds.
    sql::Insert(trabalho, "NFEntradas",
                {{"CodEmpresa", n.CodEmpresa},
                 {"CodFornecedor", n.CodFornecedor},
                 {"Fornecedor", utf8::Left(n.Fornecedor, 54)},
                 {"NumeroNF", n.NumeroNF},
                 {"DataVencto", DataOuNulo(n.DataVencto)},
                 {"DataEntrada", DataOuNulo(n.DataEntrada)},
                 {"ValorICMS", n.ValorICMS},
                 {"ValorIPI", n.ValorIPI},
                 {"Especie", utf8::Left(n.Especie, 2)},
                 {"ValorVencto", n.ValorVencto},
                 {"ValorNF", n.ValorNF},
                 {"Tipo", std::string(1, l.Tipo)},
                 {"NumeroVenda", l.Tipo == 'P' ? db::Value(l.NumeroVenda) : db::Value()},
                 {"TipoNF", n.TipoNF ? db::Value(*n.TipoNF) : db::Value()}});
  }
  t.Commit();
}

// Enters a typed invoice: header, ICMS row and payables under one commit. A duplicate comes back
// as text in `erro`, while a box that does not convert leaves by exception, so a caller has to
// handle both.
ResultadoManual GravarNFEntradaManual(db::Connection& c, const LancamentoManual& l) {
  ResultadoManual r;
  // The duplicate check takes the number and the entry date as typed; the
  // first due date is read for the header. A box that does not convert
  // stops with the conversion error before anything is written.
  const int numero = NumeroEstrito(l.numero_nf);
  const Date entrada = convert::ParseDate(l.data_entrada);
  const std::optional<Date> vencto1 = DataEstrita(l.vencimento1);
  sql::Transaction t(c);
  Comando dup(c,
              {"SELECT *", "FROM NFEntradas", "WHERE", "CodEmpresa    = :Par0 and", "CodFornecedor = :Par1 and",
               "NumeroNF      = :Par2 and", "DataEntrada   = :Par3"},
              {l.empresa, l.cod_emitente, numero, entrada});
  // The entry date is part of the duplicate key: the same supplier and number with another entry
  // date is accepted as a new invoice.
  if (dup.Proxima()) {
    const auto d = DataOpcional(dup.Campo("DataEntrada"));
    r.erro = "Esta Nota Fiscal já foi lançada para este fornecedor com o vencimento para: " +
             (d ? convert::FormatDate(*d) : std::string());
    return r;
  }
  // A manual entry has one amount box, and its value fills both ValorVencto and ValorNF. An empty
  // box stores NULL in both.
  const db::Value valor_nf = ValorOuNulo(l.valor_nf);
  Comando cabecalho(
      c,
      {"INSERT INTO NFEntradas(CodEmpresa,CodFornecedor,Fornecedor,NumeroNF,ValorICMS,ValorIPI,DataEntrada,DataVencto,"
       "ValorVencto,ValorNF,CodFiscalOP,NatOperacao,TipoNF)",
       "VALUES", "(:Par0, :Par1, :Par2, :Par3, :Par4, :Par5, :Par6, :Par7, :Par8, :Par9, :Par10, :Par11, :Par12)",
       "RETURNING Sequencial"},
      {l.empresa, l.cod_emitente, utf8::Left(l.nome, 54), numero, ValorOuNulo(l.icms), ValorOuNulo(l.ipi), entrada,
       DataOuNulo(vencto1), valor_nf, valor_nf, utf8::Left(l.cfop, 12), utf8::Left(l.natureza, 12), 1});
  // The database assigns Sequencial, and the RETURNING clause hands it back as the single row of
  // the INSERT.
  if (cabecalho.Proxima()) r.sequencial = cabecalho.Inteiro("Sequencial");

  const bool fornecedor = l.tipo_emitente == "FORNECEDOR";
  const db::Value icms = ValorOuNulo(l.icms);
  // The ICMS row is written for suppliers with a positive amount only, and once per company,
  // supplier and number. A second invoice with the same number but another entry date keeps the
  // row already there.
  if (fornecedor && !icms.IsNull() && icms.ToDouble() > 0 &&
      !sql::First(c, "SELECT 1 FROM NFEntradasICMS WHERE CodEmpresa = ? and CodFornecedor = ? and NumeroNF = ?",
                  {l.empresa, l.cod_emitente, numero})) {
    sql::Insert(c, "NFEntradasICMS",
                {{"CodEmpresa", l.empresa},
                 {"CodFornecedor", l.cod_emitente},
                 {"NumeroNF", numero},
                 {"DataVencto", DataOuNulo(vencto1)},
                 {"ValorICMS", icms}});
  }

  // Without a chosen account the invoice is entered with no payables at all.
  if (l.conta) {
    // The amount in the first grid row decides for the whole grid: when it is blank, later rows
    // are ignored and the invoice falls back to one payable on the first due date.
    const bool grade = !l.grade.empty() && !IsBlank(l.grade.front().valor);
    if (grade) {
      // The count box limits the rows taken, and the grid limits the count: "3" takes the first
      // three rows, "30" on a grid of 24 takes 24, and an unreadable, zero or negative count takes
      // none.
      auto qtde = convert::TryParseInteger(Trim(l.qtde_parcelas));
      // Rows past the grid's end would be payables without number or amount.
      const size_t n = std::min(l.grade.size(), static_cast<size_t>(qtde && *qtde > 0 ? *qtde : 0));
      for (size_t i = 0; i < n; ++i) {
        const auto& g = l.grade[i];
        // A row whose due date is blank or unreadable falls due on the day of entry.
        InserePagavel(c, l, *l.conta, DataDigitada(g.vencimento).value_or(l.hoje), Trim(g.numero),
                      ValorSemPontos(g.valor));
        ++r.pagaveis;
      }
    } else if (vencto1) {
      // The single payable carries the bare invoice number, without an installment letter. If
      // there is no first due date either, no payable is written.
      InserePagavel(c, l, *l.conta, *vencto1, Trim(l.numero_nf), ValorSemPontos(l.valor_nf));
      ++r.pagaveis;
    }
  }
  t.Commit();
  return r;
}

// Returns false when the invoice does not exist, and then nothing is deleted. The entry date is
// not part of the selection: every invoice with this company, supplier and number goes.
bool ExcluirNFEntrada(db::Connection& c, int empresa, int cod_fornecedor, int numero_nf,
                      const std::function<void()>& mensagens) {
  sql::Transaction t(c);
  Comando nota(c,
               {"SELECT *", "FROM NFEntradas", "WHERE", "CodEmpresa    = :Par0 and", "CodFornecedor = :Par1 and",
                "NumeroNF      = :Par2"},
               {empresa, cod_fornecedor, numero_nf});
  if (!nota.Proxima()) return false;
  // Key and name must be taken from the row before it is deleted, because the two helpers use them
  // to find the related records.
  const std::string chave = nota.Texto("ChaveAcesso"), fornecedor = nota.Texto("Fornecedor");
  ExcluiBaixado(c, empresa, chave);
  Comando(c,
          {"DELETE", "FROM NFEntradas", "WHERE", "CodEmpresa    = :Par0 and", "CodFornecedor = :Par1 and",
           "NumeroNF      = :Par2"},
          {empresa, cod_fornecedor, numero_nf});
  ExcluiPagaveis(c, empresa, cod_fornecedor, fornecedor, numero_nf, mensagens);
  t.Commit();
  return true;
}

int ExcluirNFEntradasSemFornecedor(db::Connection& c, int empresa) {
  sql::Transaction t(c);
  // The invoices left without a partner, of every company: the first one's
  // record and payables go within the current company.
  Comando nota(c, {"SELECT *", "FROM NFEntradas", "WHERE", "CodFornecedor is null"});
  if (!nota.Proxima()) return 0;
  ExcluiBaixado(c, empresa, nota.Texto("ChaveAcesso"));
  // Passing no partner code restricts the deletion to payables that have none themselves and whose
  // name begins with the invoice's.
  ExcluiPagaveis(c, empresa, std::nullopt, nota.Texto("Fornecedor"), nota.Inteiro("NumeroNF"), {});
  Comando apaga(c, {"DELETE", "FROM NFEntradas", "WHERE", "CodFornecedor is null"});
  const int n = static_cast<int>(apaga.Afetadas());
  t.Commit();
  return n;
}

// Builds the entries report for a period, both end dates included. The rows pass through the work
// table, which removes repeats and keeps their order. That table is not emptied here, so it has to
// be empty on entry: rows already in it would count as repeats and also be read into the report.
RelatorioEntradas DadosRelatorio(db::Connection& c, db::Connection& trabalho, int empresa, const Date& de,
                                 const Date& ate, std::optional<int> fornecedor, std::string_view ordem,
                                 const std::function<void()>& mensagens) {
  RelatorioEntradas r;
  r.de = de;
  r.ate = ate;
  std::vector<std::string> linhas{"SELECT *", "FROM NFEntradas", "WHERE"};
  std::vector<db::Value> par{empresa};
  // The supplier condition takes :Par1 and moves the dates on to :Par2 and :Par3, so each branch
  // adds its lines and its values together.
  if (fornecedor) {
    linhas.insert(linhas.end(), {"(CodEmpresa)    = :Par0 and", "(CodFornecedor) = :Par1 and",
                                 "(DataEntrada)  >= :Par2 and", "(DataEntrada)  <= :Par3"});
    par.insert(par.end(), {*fornecedor, de, ate});
  } else {
    linhas.insert(linhas.end(),
                  {"(CodEmpresa)   = :Par0 and", "(DataEntrada) >= :Par1 and", "(DataEntrada) <= :Par2"});
    par.insert(par.end(), {de, ate});
  }
  if (const std::string o = OrdemRegistro(ordem); !o.empty()) linhas.push_back(Trim(o));
  Comando notas(c, linhas, par);
  // The taxes of the company's own issued invoices are added up only for the report on all
  // suppliers; with one supplier chosen the two totals keep their initial value.
  if (!fornecedor) {
    Comando emitidas(c,
                     {"SELECT CodEmpresa,DataEmissao,NumeroNFe,TotalICMS,TotalIPI", "FROM Vendas", "WHERE",
                      "(CodEmpresa)   = :Par0 and", "(DataEmissao) >= :Par1 and", "(DataEmissao) <= :Par2 and",
                      "(NumeroNFe) is not null"},
                     {empresa, de, ate});
    while (emitidas.Proxima()) {
      r.icms_emitidas += emitidas.Numero("TotalICMS");
      r.ipi_emitidas += emitidas.Numero("TotalIPI");
    }
  }
  // The work table holds the report's rows in the order they are appended:
  // one per issuer and number, one per number in the supplier report.
  sql::Transaction t(trabalho);
  while (notas.Proxima()) {
    if (mensagens) mensagens();
    const int cod = notas.Inteiro("CodFornecedor"), numero = notas.Inteiro("NumeroNF");
    // The lookup uses the connection of the open transaction, so it sees the rows inserted earlier
    // in this loop. The first row in the query's order wins and a repeat is dropped with its
    // amounts: number 500 twice from supplier 12 gives one row, while number 500 from supplier 7
    // is kept as well.
    const bool repetida =
        fornecedor ? sql::First(trabalho, "SELECT 1 FROM NFEntradas WHERE NumeroNF = ?", {numero}).has_value()
                   : sql::First(trabalho, "SELECT 1 FROM NFEntradas WHERE CodFornecedor = ? and NumeroNF = ?",
                                {cod, numero})
                         .has_value();
    if (repetida) continue;
    sql::Insert(trabalho, "NFEntradas",
                {{"CodEmpresa", notas.Inteiro("CodEmpresa")},
                 {"CodFornecedor", cod},
                 {"Fornecedor", utf8::Left(notas.Texto("Fornecedor"), 54)},
                 {"NumeroNF", numero},
                 {"DataVencto", notas.Campo("DataVencto")},
                 {"DataEntrada", notas.Campo("DataEntrada")},
                 {"ValorICMS", notas.Numero("ValorICMS")},
                 {"ValorIPI", notas.Numero("ValorIPI")},
                 {"Especie", utf8::Left(notas.Texto("Especie"), 2)},
                 {"ValorVencto", notas.Numero("ValorVencto")},
                 {"ValorNF", notas.Numero("ValorNF")}});
  }
  t.Commit();
  // Ordering by rowid returns the rows as they were inserted, which carries the order asked for in
  // `ordem` into the report.
  for (const auto& l : sql::All(trabalho,
                                "SELECT CodFornecedor, Fornecedor, NumeroNF, DataEntrada, DataVencto, ValorICMS, "
                                "ValorIPI, Especie, ValorVencto, ValorNF FROM NFEntradas ORDER BY rowid")) {
    // The indexes follow the column list of the SELECT above, so a column added or moved there
    // shifts them.
    LinhaRelatorioEntrada n;
    n.CodFornecedor = sql::Int(l[0]);
    n.Fornecedor = sql::Text(l[1]);
    n.NumeroNF = sql::Int(l[2]);
    n.DataEntrada = DataOpcional(l[3]);
    n.DataVencto = DataOpcional(l[4]);
    n.ValorICMS = Numero(l[5]);
    n.ValorIPI = Numero(l[6]);
    n.Especie = sql::Text(l[7]);
    if (!l[8].IsNull()) n.ValorVencto = l[8].ToDouble();
    n.ValorNF = Numero(l[9]);
    r.notas.push_back(std::move(n));
  }
  return r;
}

namespace {

// A blank box is a valid 0, and no value means text that is not a number. This lets
// CorrigirNFEntrada refuse the latter, where ValorOuNulo would quietly store 0.
std::optional<double> Quantia(const std::string& t) {
  if (IsBlank(t)) return 0.0;
  return convert::TryParseFloat(Trim(t));
}

// Only the ASCII letters a to z change. Bytes of accented UTF-8 characters lie outside that range
// and stay intact, so "José" becomes "JOSé" and the byte length never changes.
std::string Maiusculo(std::string s) {
  for (char& ch : s)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  return s;
}

}  // namespace

// Checks every box before the transaction opens, then rewrites the one register row. There are
// three outcomes: `gravado` set, `erro` set, or neither, which means a blank supplier name or a
// row that no longer exists.
ResultadoCorrecao CorrigirNFEntrada(db::Connection& c, int sequencial, const CorrecaoNota& v) {
  ResultadoCorrecao r;
  if (Trim(v.fornecedor).empty()) return r;
  // Fills `erro` in the result by reference and returns a copy, so each check can refuse in a
  // single statement.
  auto recusa = [&r](const char* erro) {
    r.erro = erro;
    return r;
  };
  const auto numero = convert::TryParseInteger(Trim(v.numero));
  // Zero is accepted and negatives are not. The upper bound is the largest 32-bit integer, which
  // the cast in the UPDATE relies on.
  if (!numero || *numero < 0 || *numero > 2147483647) return recusa("O número da NF não é válido!");
  const auto entrada = DataDigitada(v.data_entrada);
  if (!entrada) return recusa("A data de entrada não é uma data válida!");
  std::optional<Date> vencto;
  // DataDigitada gives no value for blank and for wrong dates alike, so blank is tested first: an
  // empty box stores NULL, an unreadable one is refused.
  if (!DataEmBranco(v.data_vencto)) {
    vencto = DataDigitada(v.data_vencto);
    if (!vencto) return recusa("A data de vencimento não é uma data válida!");
  }
  const auto icms = Quantia(v.icms), ipi = Quantia(v.ipi), valor_vencto = Quantia(v.valor_vencto),
             valor_nf = Quantia(v.valor_nf);
  if (!icms || !ipi || !valor_vencto || !valor_nf) return recusa("Os valores devem ser números!");
  sql::Transaction t(c);
  auto st = sql::Run(c,
                     "UPDATE NFEntradas SET Fornecedor = ?, NumeroNF = ?, CodFiscalOP = ?, DataEntrada = ?, "
                     "ValorICMS = ?, ValorIPI = ?, DataVencto = ?, ValorVencto = ?, ValorNF = ? WHERE Sequencial = ?",
                     {utf8::Left(Maiusculo(Trim(v.fornecedor)), 54), static_cast<int>(*numero),
                      utf8::Left(Maiusculo(Trim(v.cfop)), 12), *entrada, *icms, *ipi, DataOuNulo(vencto),
                      *valor_vencto, *valor_nf, sequencial});
  // Deleted meanwhile by another station: nothing to write.
  if (st->RowsAffected() == 0) return r;
  t.Commit();
  r.gravado = true;
  return r;
}

// Adds one typed item to an invoice. The result is the message to show, and an empty string means
// the item was stored.
std::string LancarItemNFEntrada(db::Connection& c, int sequencial, int empresa, int numero_nf, const ItemDigitado& i) {
  for (const std::string* campo : {&i.codigo, &i.produto, &i.quantidade, &i.unidade, &i.valor_unit, &i.aliquota})
    if (campo->empty()) return "É necessário preencher todos os campos!";
  const auto qtde = convert::TryParseFloat(Trim(i.quantidade));
  const auto unit = convert::TryParseFloat(Trim(i.valor_unit));
  const auto aliq = convert::TryParseFloat(Trim(i.aliquota));
  if (!qtde || !unit || !aliq) return "Quantidade, Valor Unit e % Aliq. IPI devem ser números!";
  // The texts as typed, within their columns.
  sql::Insert(c, "NFEntradasItens",
              {{"Sequencial", sequencial},
               {"CodEmpresa", empresa},
               {"NumeroNF", numero_nf},
               {"CodProduto", utf8::Left(i.codigo, 30)},
               {"Produto", utf8::Left(i.produto, 54)},
               {"Quantidade", *qtde},
               {"Unidade", utf8::Left(i.unidade, 3)},
               {"ValorUnit", *unit},
               {"AliquotaIPI", *aliq}});
  return {};
}

}  // namespace quinvo::purchases

namespace quinvo::purchases {

// Looks for the stored XML of a key among the NF-e records first and the CT-e records second; the
// flag in the result is true for a CT-e. Each search takes two steps, from the key to the record's
// IdDFe and from there to the text.
std::optional<DocumentoGuardado> XMLGuardado(db::Connection& c, int empresa, const std::string& chave,
                                             bool com_numero) {
  // A record without a key (an NF-e entered without its protocol) is no
  // document of an empty key.
  if (chave.empty()) return std::nullopt;
  if (Comando b(c, {"select * from NFEntradasBaixadas", "where", "CodEmpresa = :Par0 and", "chNFe      = :Par1"},
                {empresa, chave});
      b.Proxima()) {
    std::vector<std::string> linhas{"select * from NFEntradasBaixadasXML", "where", "CodEmpresa = :Par0 and"};
    std::vector<db::Value> par{empresa, b.Campo("IdDFe")};
    // With `com_numero` the text must also carry the record's invoice number, bound as :Par2. A
    // record whose number is NULL then matches no text.
    if (com_numero) {
      linhas.insert(linhas.end(), {"IdDFe      = :Par1 and", "NumeroNFe  = :Par2"});
      par.push_back(b.Campo("NumeroNFe"));
    } else {
      linhas.push_back("IdDFe      = :Par1");
    }
    // A record found without its text does not end the search: control goes on to the CT-e tables.
    if (Comando x(c, linhas, par); x.Proxima()) return DocumentoGuardado{false, x.Texto("XML")};
  }
  if (Comando b(c, {"select * from CTEntradasBaixadas", "where", "CodEmpresa = :Par0 and", "chCTe      = :Par1"},
                {empresa, chave});
      b.Proxima())
    if (Comando x(c, {"select * from CTEntradasBaixadasXML", "where", "CodEmpresa = :Par0 and", "IdDFe      = :Par1"},
                  {empresa, b.Campo("IdDFe")});
        x.Proxima())
      return DocumentoGuardado{true, x.Texto("XML")};
  return std::nullopt;
}

// The key counts only when the sale's row holds a protocol; a key stored with a blank protocol
// gives no value, the same as no row at all.
std::optional<std::string> ChaveAutorizadaDaVenda(db::Connection& c, int numero_venda) {
  Comando v(c, {"SELECT *", "FROM VendasChaveProtNFe", "WHERE", "NumeroVenda = :Par0"}, {numero_venda});
  if (!v.Proxima() || Trim(v.Texto("Protocolo")).empty()) return std::nullopt;
  return Trim(v.Texto("ChaveAcesso"));
}

NFePropria ArquivosNFePropria(db::Connection& c, int numero_venda, const std::string& chave,
                              const std::filesystem::path& pasta) {
  namespace reg = invoicing::registro;
  NFePropria n;
  n.pasta = pasta;
  std::error_code ec;
  // With an error_code this call does not throw, and a folder that already exists is no error.
  std::filesystem::create_directories(n.pasta, ec);
  // This has to come before the file lookup, which searches the same folder for the key followed
  // by "-NFe.XML".
  reg::RestaurarArquivosXMLNFe(c, numero_venda, chave, n.pasta);
  n.arquivo = reg::AchaArquivo(n.pasta, chave + "-NFe.XML");
  // Without the invoice file the result carries only the folder, and the correction letter is not
  // looked up.
  if (!n.arquivo) return n;
  // The letter's text and its sequence are filled only when the sale has a stored letter. The loop
  // overwrites `seq_cce` on each row, so letters 1, 2 and 3 leave "3".
  if (Comando x(c, {"SELECT * FROM VendasXMLNFeCCe", "WHERE", "(NumeroVenda) = :Par0"}, {numero_venda}); x.Proxima()) {
    n.cce = x.Texto("XML");
    // The last row of the letters in their sequence.
    for (Comando seq(c, {"SELECT *", "FROM VendasCCe", "WHERE", "NumeroVenda = :Par0", "Order By SeqEvento"},
                     {numero_venda});
         seq.Proxima();)
      n.seq_cce = Trim(seq.Texto("SeqEvento"));
  }
  return n;
}


}  // namespace quinvo::purchases
