/*
 * Reads sales from Firebird, decides through the listing rules which of them to list, and writes
 * the resulting rows into the SQLite table NFSaida. LeVendas turns the filters into a vector of
 * sales, and CarregarNFSaida takes that vector, fetches the details of each sale that passes the
 * rules and inserts a row where one results. The duplicate check spans calls, because the numbers
 * already in NFSaida seed the state of the next load. A fresh listing therefore needs
 * LimparNFSaida first, while LeNFSaida reads the finished table back. The small converters at the
 * top settle how NULL, blank text and the zero date pass between the databases and the structs.
 */
#include "invoicing/register/data/register_listing.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>

#include "platform/base/text.h"

namespace quinvo::invoicing::registro {

namespace {

using Linha = std::vector<db::Value>;

// The unsigned char parameter matters: std::toupper is undefined for negative values, which
// accented bytes can be where char is signed.
std::string Maiusculas(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
  return s;
}

std::string Texto(const db::Value& v) { return v.IsNull() ? std::string() : text::Trim(v.ToText()); }
std::optional<double> Real(const db::Value& v) {
  if (v.IsNull()) return std::nullopt;
  return v.ToDouble();
}
std::optional<long long> Inteiro(const db::Value& v) {
  if (v.IsNull()) return std::nullopt;
  return v.ToInt64();
}
// 1899-12-30 is day zero of the serial date format, so a stored 0 reads as that day. It is treated
// as no date, like NULL or an invalid one.
std::optional<Date> Dia(const db::Value& v) {
  if (v.IsNull()) return std::nullopt;
  const Date d = v.ToDate();
  if (!d.Valid() || d == Date{1899, 12, 30}) return std::nullopt;
  return d;
}

db::Value Nulo(const std::optional<double>& v) { return v ? db::Value(*v) : db::Value(); }
db::Value Nulo(const std::optional<long long>& v) { return v ? db::Value(*v) : db::Value(); }
db::Value Nulo(const std::optional<int>& v) { return v ? db::Value(*v) : db::Value(); }
db::Value Nulo(const std::optional<Date>& v) { return v ? db::Value(*v) : db::Value(); }
// Empty text is stored as NULL; Texto turns it back into an empty string on reading.
db::Value Nulo(const std::string& v) { return v.empty() ? db::Value() : db::Value(v); }

// Reuses one prepared statement per text.
class Consultas {
 public:
  explicit Consultas(db::Connection& c) : c_(c) {}
  // Values bind by position from 0, so their order must follow the question marks in the text. All
  // rows are fetched before returning, which lets the same text run again for the next sale.
  std::vector<Linha> Todas(const std::string& sql, const Linha& valores) {
    auto& st = st_[sql];
    if (!st) st = c_.Prepare(sql);
    for (std::size_t i = 0; i < valores.size(); ++i) st->Bind(static_cast<int>(i), valores[i]);
    st->Execute();
    std::vector<Linha> out;
    Linha l;
    while (st->Fetch(l)) out.push_back(l);
    return out;
  }

 private:
  // Held by reference, so the connection must outlive this object and its prepared statements.
  db::Connection& c_;
  std::map<std::string, std::unique_ptr<db::Statement>> st_;
};

}  // namespace

std::vector<VendaListada> LeVendas(db::Connection& fb, const FiltrosListagem& f) {
  const ConsultaVendas q = MontaConsultaVendas(f);
  // The positional markers :Par0, :Par1, ... stand in their order.
  std::string sql = q.Texto();
  // Runs from the highest index down because :Par1 is also the start of :Par10. Going upwards,
  // replacing :Par1 would turn :Par10 into "?0". One value is bound per index, so each marker has
  // to occur once in the text.
  for (std::size_t i = q.valores.size(); i-- > 0;) {
    const std::string marca = ":Par" + std::to_string(i);
    for (std::size_t p = sql.find(marca); p != std::string::npos; p = sql.find(marca)) sql.replace(p, marca.size(), "?");
  }
  auto st = fb.Prepare(sql);
  for (std::size_t i = 0; i < q.valores.size(); ++i) {
    const auto& v = q.valores[i];
    // Only the field named by tipo is used; a value that is neither text nor integer is bound as a
    // date.
    st->Bind(static_cast<int>(i), v.tipo == ConsultaVendas::Valor::Texto     ? db::Value(v.texto)
                                  : v.tipo == ConsultaVendas::Valor::Inteiro ? db::Value(v.inteiro)
                                                                             : db::Value(v.data));
  }
  st->Execute();
  // Keys are upper-cased on both sides, so lookups do not depend on the case in which the driver
  // reports column names.
  std::map<std::string, int> col;
  for (int i = 0; i < st->ColumnCount(); ++i) col[Maiusculas(st->Column(i).name)] = i;
  auto at = [&](const Linha& l, const char* nome) -> const db::Value& {
    // Static because the lambda returns a reference: a column absent from the query reads as this
    // NULL value.
    static const db::Value nada;
    auto it = col.find(Maiusculas(nome));
    return it == col.end() ? nada : l[static_cast<std::size_t>(it->second)];
  };
  std::vector<VendaListada> vendas;
  Linha l;
  while (st->Fetch(l)) {
    VendaListada v;
    v.NumeroVenda = static_cast<int>(at(l, "NumeroVenda").ToInt64());
    v.NumeroCli = static_cast<int>(at(l, "NumeroCli").ToInt64());
    v.DataEmissao = at(l, "DataEmissao").ToDate();
    v.DataSaida = Dia(at(l, "DataSaida"));
    v.NumeroNF = Inteiro(at(l, "NumeroNF"));
    v.NumeroNFe = Inteiro(at(l, "NumeroNFe"));
    v.NumeroNFSe = Inteiro(at(l, "NumeroNFSe"));
    v.NumeroCTe = Inteiro(at(l, "NumeroCTe"));
    v.Nome = Texto(at(l, "Nome"));
    v.Situacao = Texto(at(l, "Situacao"));
    v.TotalProd = Real(at(l, "TotalProd"));
    v.TotalGeral = Real(at(l, "TotalGeral"));
    v.TotalICMS = Real(at(l, "TotalICMS"));
    v.BaseCalcICMS = Real(at(l, "BaseCalcICMS"));
    v.TotalICMSSB = Real(at(l, "TotalICMSSB"));
    v.TotalIPI = Real(at(l, "TotalIPI"));
    v.TotalPIS = Real(at(l, "TotalPIS"));
    v.TotalCOFINS = Real(at(l, "TotalCOFINS"));
    v.TotalISS = Real(at(l, "TotalISS"));
    v.TotalServ = Real(at(l, "TotalServ"));
    v.ValorFrete = Real(at(l, "ValorFrete"));
    vendas.push_back(std::move(v));
  }
  return vendas;
}

ContextoListagem ContextoDe(db::Connection& fb, TipoListagem tipo, int cod_empresa, const Date& ate,
                            const std::string& regime) {
  ContextoListagem c;
  c.tipo = tipo;
  c.cod_empresa = cod_empresa;
  c.ate = ate;
  c.regime = regime;
  auto st = fb.Prepare("SELECT ExibirModulos, ExibirTotTodasNFs FROM Customizacao");
  st->Execute();
  Linha l;
  // Only the first row counts, and the inner loop just drains the rest. With no row, both settings
  // keep their defaults.
  if (st->Fetch(l)) {
    c.exibir_modulos = Texto(l[0]);
    c.exibir_tot_todas_nfs = Texto(l[1]);
    while (st->Fetch(l)) {
    }
  }
  return c;
}

void LimparNFSaida(db::Connection& local) { local.Prepare("DELETE FROM NFSaida")->Execute(); }

int CarregarNFSaida(db::Connection& fb, db::Connection& local, const ContextoListagem& c,
                    const std::vector<VendaListada>& vendas, TotaisNFSaida& t, const GanchosListagem& ganchos) {
  t.ZeraPorTipo();
  Consultas q(fb);
  EstadoListagem estado;
  {
    // Runs before any insert. A row with NumeroNF 120 and a NULL NumeroCT puts 120 in both NF sets
    // and nothing in numeros_ct.
    auto st = local.Prepare("SELECT NumeroNF, NumeroCT FROM NFSaida");
    st->Execute();
    Linha r;
    while (st->Fetch(r)) {
      if (!r[0].IsNull()) {
        estado.numeros_nf.insert(r[0].ToInt64());
        estado.numeros_nf2.insert(r[0].ToInt64());
      }
      if (!r[1].IsNull()) estado.numeros_ct.insert(r[1].ToInt64());
    }
  }
  auto grava = local.Prepare(
      "INSERT INTO NFSaida (NumeroVenda, CodEmpresa, DataEmissao, DataSaida, NumeroNF, NumeroCT, Nome, TipoNF, "
      "FormaPagto, TotalProd, TotalISS, ValorTotal, ValorICMS, ValorICMSST, ValorIPI, ValorPIS, ValorCOFINS, "
      "ValorFrete, Situacao, CFOP) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
  int escritas = 0;
  // Covers the work table only; the UPDATE on fb further down is not part of this transaction.
  local.StartTransaction();
  try {
    for (const VendaListada& v : vendas) {
      if (ganchos.mensagens) ganchos.mensagens();
      // Comes before the filter below, so a cancelled NF-e gets its hook even when it is not
      // listed.
      if (NFeCancelada(v) && ganchos.cancelada) ganchos.cancelada(v);
      // Tested before the detail queries, so a rejected sale costs no further reads.
      if (!CabeNaListagem(c, v, estado)) continue;
      DetalhesVenda d;
      for (const auto& p : q.Todas("SELECT Pago, VencimentoFat, ValorPagto, ValorFat FROM CtrlFaturamento WHERE "
                                   "CodEmpresa = ? AND NumeroVenda = ? AND NumeroCli = ? ORDER BY VencimentoFat",
                                   {c.cod_empresa, v.NumeroVenda, v.NumeroCli})) {
        if (ganchos.mensagens) ganchos.mensagens();
        d.parcelas.push_back({Texto(p[0]), Dia(p[1]), p[2].IsNull() ? 0 : p[2].ToDouble(),
                              p[3].IsNull() ? 0 : p[3].ToDouble()});
      }
      if (ListaDeMercadorias(c.tipo)) {
        const auto cfop = q.Todas("SELECT CodFiscalOP FROM VendasCodFiscalOP WHERE NumeroVenda = ?", {v.NumeroVenda});
        if (!cfop.empty()) d.cfop = Texto(cfop.front()[0]);
      }
      const auto forma =
          q.Todas("SELECT FormaPagto FROM VendasFaturaFormaPagto WHERE NumeroVenda = ?", {v.NumeroVenda});
      if (!forma.empty()) d.forma_pagto = Texto(forma.front()[0]);
      // Items are read only for sales whose classification needs them. A NULL ValorTotalItem stays
      // empty, whereas NULL IPI and ICMS become 0.
      if (PrecisaItens(c, v)) {
        for (const auto& i : q.Todas("SELECT SitTributaria, CFOP, ValorTotalItem, ValorIPI, ValorICMS FROM VendasItens "
                                     "WHERE NumeroVenda = ? ORDER BY NumeroLanc",
                                     {v.NumeroVenda})) {
          if (ganchos.mensagens) ganchos.mensagens();
          d.itens.push_back({Texto(i[0]), Texto(i[1]), Real(i[2]), i[3].IsNull() ? 0 : i[3].ToDouble(),
                             i[4].IsNull() ? 0 : i[4].ToDouble()});
        }
      }
      const ResultadoVenda r = ClassificaVenda(c, v, d, estado, t);
      // Handled before the check for a row, so the repaired total is saved even when the sale
      // yields none.
      if (r.icms_reparado) {
        auto up = fb.Prepare("UPDATE Vendas SET TotalICMS = ? WHERE NumeroVenda = ?");
        up->Bind(0, *r.icms_reparado);
        up->Bind(1, v.NumeroVenda);
        up->Execute();
      }
      if (!r.linha) continue;
      const LinhaNFSaida& l = *r.linha;
      // The work table's situation column holds one character of the code.
      const std::string situacao(text::FirstChars(l.Situacao, 1));
      // The order must match the column list of the INSERT: 20 columns, 20 values.
      const Linha valores = {l.NumeroVenda,      Nulo(l.CodEmpresa),  db::Value(l.DataEmissao), Nulo(l.DataSaida),
                             Nulo(l.NumeroNF),   Nulo(l.NumeroCT),    Nulo(l.Nome),             Nulo(l.TipoNF),
                             Nulo(l.FormaPagto), Nulo(l.TotalProd),   Nulo(l.TotalISS),         Nulo(l.ValorTotal),
                             Nulo(l.ValorICMS),  Nulo(l.ValorICMSST), Nulo(l.ValorIPI),         Nulo(l.ValorPIS),
                             Nulo(l.ValorCOFINS), Nulo(l.ValorFrete), Nulo(situacao),           Nulo(l.CFOP)};
      // Every position is bound again on each pass, NULLs included, so nothing carries over from
      // the previous sale.
      for (std::size_t i = 0; i < valores.size(); ++i) grava->Bind(static_cast<int>(i), valores[i]);
      grava->Execute();
      ++escritas;
    }
  } catch (...) {
    // Ends the transaction before the exception leaves. If the fourth insert fails, the first
    // three rows stay, but the caller gets the exception instead of a count.
    local.Commit();
    throw;
  }
  local.Commit();
  return escritas;
}

// Indexes follow the SELECT list, so a column added there shifts those after it. Without an ORDER
// BY the row order is not guaranteed. Situacao comes back as the single character stored by the
// load, and NULL amounts stay empty rather than becoming 0.
std::vector<LinhaNFSaida> LeNFSaida(db::Connection& local) {
  auto st = local.Prepare(
      "SELECT NumeroVenda, CodEmpresa, DataEmissao, DataSaida, NumeroNF, NumeroCT, Nome, TipoNF, FormaPagto, "
      "TotalProd, TotalISS, ValorTotal, ValorICMS, ValorICMSST, ValorIPI, ValorPIS, ValorCOFINS, ValorFrete, "
      "Situacao, CFOP FROM NFSaida");
  st->Execute();
  std::vector<LinhaNFSaida> out;
  Linha r;
  while (st->Fetch(r)) {
    LinhaNFSaida l;
    l.NumeroVenda = static_cast<int>(r[0].ToInt64());
    if (!r[1].IsNull()) l.CodEmpresa = static_cast<int>(r[1].ToInt64());
    l.DataEmissao = r[2].ToDate();
    l.DataSaida = Dia(r[3]);
    l.NumeroNF = Inteiro(r[4]);
    l.NumeroCT = Inteiro(r[5]);
    l.Nome = Texto(r[6]);
    l.TipoNF = Texto(r[7]);
    l.FormaPagto = Texto(r[8]);
    l.TotalProd = Real(r[9]);
    l.TotalISS = Real(r[10]);
    l.ValorTotal = Real(r[11]);
    l.ValorICMS = Real(r[12]);
    l.ValorICMSST = Real(r[13]);
    l.ValorIPI = Real(r[14]);
    l.ValorPIS = Real(r[15]);
    l.ValorCOFINS = Real(r[16]);
    l.ValorFrete = Real(r[17]);
    l.Situacao = Texto(r[18]);
    l.CFOP = Texto(r[19]);
    out.push_back(std::move(l));
  }
  return out;
}

}  // namespace quinvo::invoicing::registro
