/*
 * Moves tax rows between the calculation page's structs and two work tables, and remembers IVA and
 * IPI rates per NCM on a second connection. LeLinhasST returns the substitution rows in rowid
 * order; GravaLinhasST empties the table and inserts its vector in sequence, so the page gets its
 * rows back in the order it gave them. Both table replacements run through EmTransacao, while
 * MemorizaIVA and MemorizaIPI write row by row with no transaction of their own. A missing origin
 * rate or IVA goes to the table as NULL and comes back as missing, not as zero.
 */
#include "sales/items/data/calc_page_data.h"

#include "platform/base/decimal_number.h"
#include "platform/base/text.h"
#include "platform/db/query.h"

namespace quinvo::sales {
namespace {

using N = DecimalNumber;

// NULL reads as zero here, so a column where "not given" matters needs its own test, as
// OrigemVazia has.
N Num(const db::Value& v) { return v.IsNull() ? N() : N::FromDouble(v.ToDouble()); }
std::string Txt(const db::Value& v) { return v.IsNull() ? std::string() : text::Trim(v.ToText()); }
db::Value Real(const N& v) { return db::Value(v.ToDouble()); }

// Runs f between StartTransaction and Commit and passes on whatever f throws after undoing its
// work. It starts the transaction without looking for one already open.
template <class F>
void EmTransacao(db::Connection& c, F&& f) {
  c.StartTransaction();
  try {
    f();
    c.Commit();
  } catch (...) {
    // A failure may already have ended the transaction; rolling back then could raise a second
    // error in place of the original one.
    if (c.InTransaction()) c.Rollback();
    throw;
  }
}

}  // namespace

// The indexes into v follow the SELECT list, so a column added in the middle shifts those after
// it.
std::vector<LinhaSTTabela> LeLinhasST(db::Connection& work) {
  auto st = work.Prepare(
      "SELECT NumeroLanc, CodGrupo, CodProduto, NCM, AliquotaICMSVenda, AliquotaICMSOrigem, IVA, BaseICMSRed, "
      "ValorICMSRed, ReducaoICMS, BaseCalcICMSSB, TotalICMSSB, TotalProdutos, TotalICMS, TotalIPI, ReducaoICMSProd "
      "FROM VendasCalcSBTrib ORDER BY rowid");
  st->Execute();
  std::vector<LinhaSTTabela> r;
  std::vector<db::Value> v;
  while (st->Fetch(v)) {
    LinhaSTTabela l;
    l.NumeroLanc = v[0].IsNull() ? 0 : static_cast<int>(v[0].ToDouble());
    l.CodGrupo = Txt(v[1]);
    l.CodProduto = Txt(v[2]);
    l.linha.NCM = Txt(v[3]);
    l.linha.AliquotaICMSVenda = Num(v[4]);
    l.linha.AliquotaICMSOrigem = Num(v[5]);
    // Num has just turned a NULL origin rate into 0; this flag keeps it apart from a real rate of
    // 0 and makes GravaLinhasST write NULL again.
    l.linha.OrigemVazia = Txt(v[5]).empty();
    l.linha.IVA = Txt(v[6]);
    l.BaseICMSRed = Num(v[7]);
    l.ValorICMSRed = Num(v[8]);
    l.linha.ReducaoICMS = Num(v[9]);
    l.linha.BaseCalcICMSSB = Num(v[10]);
    l.linha.TotalICMSSB = Num(v[11]);
    l.linha.TotalProdutos = Num(v[12]);
    l.linha.TotalICMS = Num(v[13]);
    l.linha.TotalIPI = Num(v[14]);
    l.ReducaoICMSProd = Num(v[15]);
    r.push_back(l);
  }
  return r;
}

void LimpaLinhasST(db::Connection& work) { work.ExecuteDirect("DELETE FROM VendasCalcSBTrib"); }

void GravaLinhasST(db::Connection& work, const std::vector<LinhaSTTabela>& linhas) {
  EmTransacao(work, [&] {
    // Deleting inside the transaction means that a failed insert brings the old rows back. With an
    // empty vector the table simply ends up empty.
    LimpaLinhasST(work);
    auto ins = work.Prepare(
        "INSERT INTO VendasCalcSBTrib (NumeroLanc, CodGrupo, CodProduto, NCM, AliquotaICMSVenda, AliquotaICMSOrigem, "
        "IVA, BaseICMSRed, ValorICMSRed, ReducaoICMS, BaseCalcICMSSB, TotalICMSSB, TotalProdutos, TotalICMS, "
        "TotalIPI, ReducaoICMSProd) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (const LinhaSTTabela& l : linhas) {
      // The entries stand in the order of the INSERT's column list, since binding goes by position
      // alone.
      const db::Value valores[] = {db::Value(l.NumeroLanc),
                                   db::Value(l.CodGrupo),
                                   db::Value(l.CodProduto),
                                   db::Value(l.linha.NCM),
                                   Real(l.linha.AliquotaICMSVenda),
                                   l.linha.OrigemVazia ? db::Value() : Real(l.linha.AliquotaICMSOrigem),
                                   l.linha.IVA.empty() ? db::Value() : db::Value(l.linha.IVA),
                                   Real(l.BaseICMSRed),
                                   Real(l.ValorICMSRed),
                                   Real(l.linha.ReducaoICMS),
                                   Real(l.linha.BaseCalcICMSSB),
                                   Real(l.linha.TotalICMSSB),
                                   Real(l.linha.TotalProdutos),
                                   Real(l.linha.TotalICMS),
                                   Real(l.linha.TotalIPI),
                                   Real(l.ReducaoICMSProd)};
      // 16 is the number of columns, of placeholders and of entries in valores; the four places
      // change together.
      for (int i = 0; i < 16; ++i) ins->Bind(i, valores[i]);
      ins->Execute();
    }
  });
}

void GravaLinhasDifal(db::Connection& work, const std::vector<DifalRow>& linhas) {
  EmTransacao(work, [&] {
    work.ExecuteDirect("DELETE FROM VendasDIFALCST00");
    auto ins = work.Prepare(
        "INSERT INTO VendasDIFALCST00 (NumeroLanc, CodGrupo, CodProduto, AliquotaICMS, BaseCalcICMS, ValorICMS) "
        "VALUES (?, ?, ?, ?, ?, ?)");
    // One prepared statement serves all rows; each pass binds all six parameters again, so no
    // value carries over from the row before.
    for (const DifalRow& l : linhas) {
      ins->Bind(0, db::Value(l.NumeroLanc));
      ins->Bind(1, db::Value(l.CodGrupo));
      ins->Bind(2, db::Value(l.CodProduto));
      ins->Bind(3, Real(l.AliquotaICMS));
      ins->Bind(4, Real(l.BaseCalcICMS));
      ins->Bind(5, Real(l.ValorICMS));
      ins->Execute();
    }
  });
}

namespace {
// The IVA as the grid shows it: a number read from the work table ("50.000000")
// without its trailing zeros and with the decimal comma ("50", "40,5"); the
// mode numbers (-1, -2, -4) stay as they are.
std::string TextoIVA(std::string t) {
  // Without a separator the text returns here, which keeps the zero of "50" from being cut to "5".
  // Text with other characters, such as "abc", also returns merely trimmed.
  t = text::Trim(t);
  const size_t p = t.find_first_of(".,");
  if (p == std::string::npos || t.find_first_not_of("0123456789-.,") != std::string::npos) return t;
  // "40.500000" becomes "40,500000" and then "40,5"; "50.000000" shrinks to "50," and then "50".
  // The zeros stop at the comma, so "0.000000" still gives "0".
  t[p] = ',';
  while (!t.empty() && t.back() == '0') t.pop_back();
  if (!t.empty() && t.back() == ',') t.pop_back();
  return t;
}
}  // namespace

// Each pair is looked up just before it is written, so an NCM listed twice is inserted by the
// first pair and updated by the second: the last IVA stays.
void MemorizaIVA(db::Connection& banco, const std::vector<std::pair<std::string, std::string>>& ncm_iva,
                 const std::string& uf) {
  for (const auto& [ncm, texto] : ncm_iva) {
    const std::string iva = TextoIVA(texto);
    if (text::Trim(iva).empty() || text::Trim(ncm).empty()) continue;
    auto achou = banco.Prepare("SELECT COUNT(*) FROM TabelaIVAUF WHERE NCM = ? AND UF = ?");
    achou->Bind(0, db::Value(ncm));
    achou->Bind(1, db::Value(uf));
    achou->Execute();
    std::vector<db::Value> v;
    const bool existe = achou->Fetch(v) && v[0].ToInt64() > 0;
    // Fetches to the end so that the SELECT is finished before the same connection writes. The
    // answer is already in existe, so v may be overwritten.
    while (achou->Fetch(v)) {
    }
    const auto numero = DecimalNumber::TryParse(iva);
    if (!numero) continue;  // the column is a number: a text that is none is not remembered
    // Both statements take rate, NCM and state in that order, which lets one set of binds serve
    // either.
    auto st = banco.Prepare(existe ? "UPDATE TabelaIVAUF SET AliquotaIVA = ? WHERE NCM = ? AND UF = ?"
                                   : "INSERT INTO TabelaIVAUF (AliquotaIVA, NCM, UF) VALUES (?, ?, ?)");
    st->Bind(0, db::Value(numero->ToDouble()));
    st->Bind(1, db::Value(ncm));
    st->Bind(2, db::Value(uf));
    st->Execute();
  }
}

// Here the update comes first and the count after it, so a known NCM takes the new rate and an
// unknown one falls through to the insert. A rate of 0 is written like any other.
void MemorizaIPI(db::Connection& banco, const std::vector<std::pair<std::string, double>>& ncm_ipi) {
  for (const auto& [ncm, ipi] : ncm_ipi) {
    if (text::Trim(ncm).empty()) continue;
    // For an NCM not in the table this changes no row and raises nothing; the count below decides
    // whether to insert.
    auto up = banco.Prepare("UPDATE TabelaTIPI SET AliquotaIPI = ? WHERE NCM = ?");
    up->Bind(0, db::Value(ipi));
    up->Bind(1, db::Value(ncm));
    up->Execute();
    auto achou = banco.Prepare("SELECT COUNT(*) FROM TabelaTIPI WHERE NCM = ?");
    achou->Bind(0, db::Value(ncm));
    achou->Execute();
    std::vector<db::Value> v;
    const bool existe = achou->Fetch(v) && v[0].ToInt64() > 0;
    while (achou->Fetch(v)) {
    }
    if (existe) continue;
    auto ins = banco.Prepare("INSERT INTO TabelaTIPI (NCM, AliquotaIPI) VALUES (?, ?)");
    ins->Bind(0, db::Value(ncm));
    ins->Bind(1, db::Value(ipi));
    ins->Execute();
  }
}

// Matches NCM and state exactly as passed. A missing row and a NULL rate both give an empty text,
// and the rate is returned as the field's trimmed text, without passing through TextoIVA.
std::string IVAMemorizado(db::Connection& banco, const std::string& ncm, const std::string& uf) {
  db::Query q;
  q.SetConnection(&banco);
  q.SQL.Add("Select * FROM TabelaIVAUF");
  q.SQL.Add("WHERE");
  q.SQL.Add("NCM = :Par0 and");
  q.SQL.Add("UF  = :Par1");
  q.ParamByName("Par0")->SetAsString(ncm);
  q.ParamByName("Par1")->SetAsString(uf);
  q.Open();
  std::string r;
  if (!q.IsEmpty()) r = Txt(q.FieldByName("AliquotaIVA")->AsVariant());
  q.Close();
  return r;
}

}  // namespace quinvo::sales
