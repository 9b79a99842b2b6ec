/*
 * Reads sale items, operation natures and history from the main database (fb) and totals items in
 * work tables of a second connection (local). For the totals by CFOP, the codes from CFOPsDeSaida
 * and the items from ItensCFOP are handed to SomaPorCFOP, while SomaPorProduto needs the items
 * alone. Those two empty their table themselves. AcumulaCFOP does not: it adds to what is there,
 * so a run starts with LimpaAcumulaCFOP, calls AcumulaCFOP per invoice and ends with
 * LeAcumulaCFOP. Rows are turned into structs by column position, so a SELECT list and the struct
 * built from it must change together.
 */
#include "invoicing/register/data/export_rows.h"

#include "core/system/globals.h"
#include "core/text/text_routines.h"
#include "platform/base/text.h"

namespace quinvo::invoicing::registro {

std::vector<ItemExportado> ItensDaVenda(db::Connection& fb, int numero_venda) {
  auto st = fb.Prepare(
      "SELECT CodGrupo, CodProduto, Descricao, CFOP, Quantidade, ValorUnitItem, ValorTotalItem FROM VendasItens "
      "WHERE NumeroVenda = ? ORDER BY NumeroLanc");
  st->Bind(0, numero_venda);
  st->Execute();
  std::vector<ItemExportado> out;
  std::vector<db::Value> l;
  auto texto = [](const db::Value& v) { return v.IsNull() ? std::string() : text::Trim(v.ToText()); };
  // Null amounts become 0.0 here, while the Real function used by the other readers keeps null
  // apart from zero.
  auto real = [](const db::Value& v) { return v.IsNull() ? 0.0 : v.ToDouble(); };
  while (st->Fetch(l))
    out.push_back({texto(l[0]), texto(l[1]), texto(l[2]), texto(l[3]), real(l[4]), real(l[5]), real(l[6])});
  return out;
}

namespace {

std::string Texto(const db::Value& v) { return v.IsNull() ? std::string() : text::Trim(v.ToText()); }
std::optional<double> Real(const db::Value& v) {
  if (v.IsNull()) return std::nullopt;
  return v.ToDouble();
}

}  // namespace

// The group alone switches the filter on: a CFOP passed with an empty group is ignored, and with a
// group both conditions apply.
std::vector<ItemCFOP> ItensCFOP(db::Connection& fb, int numero_venda, const std::string& grupo, const std::string& cfop) {
  std::string sql =
      "SELECT CFOP, CodGrupo, CodProduto, ValorPIS, ValorCOFINS, ValorPISST, ValorCOFINSST, ValorUnitItem, "
      "ValorTotalItem FROM VendasItens WHERE NumeroVenda = ?";
  if (!grupo.empty()) sql += " AND CodGrupo = ? AND CFOP = ?";
  auto st = fb.Prepare(sql + " ORDER BY NumeroLanc");
  st->Bind(0, numero_venda);
  // Must repeat the test used when the SQL was built, since the marks 1 and 2 exist only in the
  // filtered form.
  if (!grupo.empty()) {
    st->Bind(1, grupo);
    st->Bind(2, cfop);
  }
  st->Execute();
  std::vector<ItemCFOP> out;
  std::vector<db::Value> l;
  while (st->Fetch(l))
    out.push_back({Texto(l[0]), Texto(l[1]), Texto(l[2]), Real(l[3]), Real(l[4]), Real(l[5]), Real(l[6]), Real(l[7]),
                   Real(l[8])});
  return out;
}

namespace {

// LeItensTexto reads these columns by position, and they carry the alias I, which each query using
// the list has to give to VendasItens.
constexpr const char* kColunasTexto =
    "I.CodGrupo, I.CodProduto, I.Descricao, I.SitTributaria, I.ClasFiscal, I.Unidade, I.CFOP, I.Quantidade, "
    "I.ValorUnitItem, I.ValorICMS, I.ValorIPI, I.ValorPIS, I.ValorCOFINS, I.ValorTotalItem";

// Expects a statement already executed with kColunasTexto as its columns. The last two fields, the
// unit and group of the registered product, stay empty until ProdutosDosItens fills them.
std::vector<ItemTexto> LeItensTexto(db::Statement& st) {
  std::vector<ItemTexto> out;
  std::vector<db::Value> l;
  while (st.Fetch(l))
    out.push_back({Texto(l[0]), Texto(l[1]), Texto(l[2]), Texto(l[3]), Texto(l[4]), Texto(l[5]), Texto(l[6]),
                   Real(l[7]), Real(l[8]), Real(l[9]), Real(l[10]), Real(l[11]), Real(l[12]), Real(l[13]), {}, {}});
  return out;
}

}  // namespace

// Works in two steps: the sales with that NF-e number are collected first, then the items are read
// sale by sale. The result is therefore ordered by sale and, within a sale, by NumeroLanc.
std::vector<ItemTexto> ItensDaNFe(db::Connection& fb, int cod_empresa, long long numero_nfe, const std::string& ncm,
                                  bool todas_as_vendas) {
  std::vector<int> vendas;
  {
    auto st = fb.Prepare("SELECT NumeroVenda FROM Vendas WHERE CodEmpresa = ? AND NumeroNFe = ? ORDER BY NumeroVenda");
    st->Bind(0, cod_empresa);
    st->Bind(1, numero_nfe);
    st->Execute();
    std::vector<db::Value> l;
    while (st->Fetch(l)) vendas.push_back(static_cast<int>(l[0].ToInt64()));
  }
  // The numbers were read in ascending order, so the sale kept is the one with the lowest
  // NumeroVenda.
  if (!todas_as_vendas && vendas.size() > 1) vendas.resize(1);
  std::vector<ItemTexto> out;
  for (int v : vendas) {
    auto st = fb.Prepare(std::string("SELECT ") + kColunasTexto + " FROM VendasItens I WHERE I.NumeroVenda = ?" +
                         (ncm.empty() ? "" : " AND I.ClasFiscal = ?") + " ORDER BY I.NumeroLanc");
    st->Bind(0, v);
    if (!ncm.empty()) st->Bind(1, ncm);
    st->Execute();
    for (ItemTexto& i : LeItensTexto(*st)) out.push_back(std::move(i));
  }
  return out;
}

std::vector<ItemTexto> ItensTextoDaVenda(db::Connection& fb, int numero_venda) {
  auto st = fb.Prepare(std::string("SELECT ") + kColunasTexto +
                       " FROM VendasItens I WHERE I.NumeroVenda = ? ORDER BY I.NumeroLanc");
  st->Bind(0, numero_venda);
  st->Execute();
  return LeItensTexto(*st);
}

// One prepared statement serves all items and is bound and executed again for each. An item whose
// product is not registered keeps the two fields as they were.
void ProdutosDosItens(db::Connection& fb, std::vector<ItemTexto>& itens) {
  auto st = fb.Prepare("SELECT Unidade, CodGrupo FROM CadProdutos WHERE CodGrupo = ? AND CodProduto = ?");
  for (ItemTexto& i : itens) {
    st->Bind(0, i.CodGrupo);
    st->Bind(1, i.CodProduto);
    st->Execute();
    std::vector<db::Value> l;
    if (st->Fetch(l)) {
      i.UnidadeProduto = Texto(l[0]);
      i.GrupoProduto = Texto(l[1]);
    }
    // Reads the result to its end before the statement is executed again for the next item.
    while (st->Fetch(l)) {
    }
  }
}

namespace {

void Executa(db::Connection& c, const std::string& sql, const std::vector<db::Value>& valores = {}) {
  auto st = c.Prepare(sql);
  for (std::size_t i = 0; i < valores.size(); ++i) st->Bind(static_cast<int>(i), valores[i]);
  st->Execute();
}

db::Value Nulo(const std::optional<double>& v) { return v ? db::Value(*v) : db::Value(); }

}  // namespace

// A null column marks a row that received nothing: seeding sets only the CFOP, and adding an item
// turns the nulls into numbers, even when its amounts are missing and count as 0. With seeds 5101
// and 5102 and two items of 5102 worth 100 and 50, the 5101 row is deleted and 5102 returns with a
// total of 150.
std::vector<TotalCFOP> SomaPorCFOP(db::Connection& local, const std::vector<std::string>& cfops_saida,
                                   const std::vector<ItemCFOP>& itens, const std::function<void()>& mensagens) {
  Executa(local, "DELETE FROM NFSaidaCFOP");
  auto existe = local.Prepare("SELECT count(*) FROM NFSaidaCFOP WHERE CFOP = ?");
  for (const std::string& c : cfops_saida) {
    if (mensagens) mensagens();
    // The list may repeat a code, as several operation natures can share one. Looking it up before
    // each insert keeps a single row per CFOP, so an item's amounts are not added to two rows.
    existe->Bind(0, c);
    existe->Execute();
    std::vector<db::Value> l;
    const bool ha = existe->Fetch(l) && l[0].ToInt64() > 0;
    while (existe->Fetch(l)) {
    }
    if (!ha) Executa(local, "INSERT INTO NFSaidaCFOP (CFOP) VALUES (?)", {c});
  }
  // The update is also the filter: an item whose CFOP was not seeded matches no row and changes
  // nothing.
  for (const ItemCFOP& i : itens)
    Executa(local,
            "UPDATE NFSaidaCFOP SET ValorPIS = COALESCE(ValorPIS, 0) + ?, ValorCOFINS = COALESCE(ValorCOFINS, 0) + ?, "
            "ValorPISST = COALESCE(ValorPISST, 0) + ?, ValorCOFINSST = COALESCE(ValorCOFINSST, 0) + ?, "
            "ValorTotal = COALESCE(ValorTotal, 0) + ? WHERE CFOP = ?",
            {i.ValorPIS.value_or(0), i.ValorCOFINS.value_or(0), i.ValorPISST.value_or(0),
             i.ValorCOFINSST.value_or(0), i.ValorTotalItem.value_or(0), i.CFOP});
  Executa(local,
          "DELETE FROM NFSaidaCFOP WHERE ValorPIS IS NULL AND ValorCOFINS IS NULL AND ValorPISST IS NULL AND "
          "ValorCOFINSST IS NULL AND ValorTotal IS NULL");
  // The table was emptied at the start, so rowid order is the order of first appearance in
  // cfops_saida.
  auto st = local.Prepare(
      "SELECT CFOP, ValorPIS, ValorCOFINS, ValorPISST, ValorCOFINSST, ValorTotal FROM NFSaidaCFOP ORDER BY rowid");
  st->Execute();
  std::vector<TotalCFOP> out;
  std::vector<db::Value> l;
  while (st->Fetch(l)) out.push_back({Texto(l[0]), Real(l[1]), Real(l[2]), Real(l[3]), Real(l[4]), Real(l[5])});
  return out;
}

// Unit values are summed like the totals, not averaged: two items of the same group, product and
// CFOP at 10 and 12 each give a ValorUnit of 22.
std::vector<TotalProduto> SomaPorProduto(db::Connection& local, const std::vector<ItemCFOP>& itens) {
  Executa(local, "DELETE FROM NFGrupoCFOP");
  for (const ItemCFOP& i : itens) {
    auto up = local.Prepare(
        "UPDATE NFGrupoCFOP SET ValorUnit = COALESCE(ValorUnit, 0) + ?, ValorTotal = COALESCE(ValorTotal, 0) + ? "
        "WHERE CodGrupo = ? AND CodProduto = ? AND CFOP = ?");
    const std::vector<db::Value> v = {i.ValorUnitItem.value_or(0), i.ValorTotalItem.value_or(0), i.CodGrupo,
                                      i.CodProduto, i.CFOP};
    for (std::size_t k = 0; k < v.size(); ++k) up->Bind(static_cast<int>(k), v[k]);
    up->Execute();
    // No row changed means this is the first item of its group, product and CFOP. Its null amounts
    // are stored as null; a later item's COALESCE counts them as 0, and so does the reading below.
    if (up->RowsAffected() == 0)
      Executa(local, "INSERT INTO NFGrupoCFOP (CodGrupo, CodProduto, CFOP, ValorUnit, ValorTotal) VALUES (?, ?, ?, ?, ?)",
              {i.CodGrupo, i.CodProduto, i.CFOP, Nulo(i.ValorUnitItem), Nulo(i.ValorTotalItem)});
  }
  auto st = local.Prepare("SELECT CodGrupo, CodProduto, CFOP, ValorUnit, ValorTotal FROM NFGrupoCFOP ORDER BY rowid");
  st->Execute();
  std::vector<TotalProduto> out;
  std::vector<db::Value> l;
  while (st->Fetch(l))
    out.push_back({Texto(l[0]), Texto(l[1]), Texto(l[2]), Real(l[3]).value_or(0), Real(l[4]).value_or(0)});
  return out;
}

void LimpaAcumulaCFOP(db::Connection& local) { Executa(local, "DELETE FROM AcumulaCFOP"); }

// Adds one invoice's items to the table. Calling it twice for the same invoice doubles the
// quantities: 5 and 3 of one CFOP and unit make 8, and a second call makes 16.
void AcumulaCFOP(db::Connection& local, long long numero_nf, const std::vector<ItemTexto>& itens) {
  for (const ItemTexto& i : itens) {
    // The trimmed texts are used for both the search and the insert; otherwise the same unit with
    // trailing blanks would open a second row.
    const std::string cfop = text::Trim(i.CFOP), unidade = text::Trim(i.Unidade);
    auto up = local.Prepare(
        "UPDATE AcumulaCFOP SET Quantidade = COALESCE(Quantidade, 0) + ? WHERE NumeroNF = ? AND CFOP = ? AND "
        "Unidade = ?");
    const std::vector<db::Value> v = {i.Quantidade.value_or(0), numero_nf, cfop, unidade};
    for (std::size_t k = 0; k < v.size(); ++k) up->Bind(static_cast<int>(k), v[k]);
    up->Execute();
    if (up->RowsAffected() == 0)
      Executa(local, "INSERT INTO AcumulaCFOP (NumeroNF, CFOP, Unidade, Quantidade) VALUES (?, ?, ?, ?)",
              {numero_nf, cfop, unidade, i.Quantidade.value_or(0)});
  }
}

// Within an invoice, rowid keeps the CFOP and unit pairs in the order in which they first
// appeared.
std::vector<AcumuladoCFOP> LeAcumulaCFOP(db::Connection& local) {
  auto st = local.Prepare("SELECT NumeroNF, CFOP, Unidade, Quantidade FROM AcumulaCFOP ORDER BY NumeroNF, rowid");
  st->Execute();
  std::vector<AcumuladoCFOP> out;
  std::vector<db::Value> l;
  while (st->Fetch(l))
    out.push_back({l[0].IsNull() ? 0 : l[0].ToInt64(), Texto(l[1]), Texto(l[2]), Real(l[3]).value_or(0)});
  return out;
}

// Repeated codes are left in; SomaPorCFOP stores each once but calls its message callback for
// every entry.
std::vector<std::string> CFOPsDeSaida(db::Connection& fb) {
  auto st = fb.Prepare("SELECT CodFiscalOP FROM NatOperacao WHERE TipoOperacao IN ('SDE', 'SFE')");
  st->Execute();
  std::vector<std::string> out;
  std::vector<db::Value> l;
  while (st->Fetch(l)) out.push_back(Texto(l[0]));
  return out;
}

std::vector<HistoricoVenda> HistoricoDaVenda(db::Connection& fb, int numero_venda) {
  auto st = fb.Prepare("SELECT Data, Situacao FROM VendasHistorico WHERE NumeroVenda = ? ORDER BY Data");
  st->Bind(0, numero_venda);
  st->Execute();
  std::vector<HistoricoVenda> out;
  // A history row without a date gets 30 December 1899, the zero day of OLE dates, so the field
  // always holds a date.
  std::vector<db::Value> l;
  while (st->Fetch(l)) out.push_back({l[0].IsNull() ? Date{1899, 12, 30} : l[0].ToDate(), Texto(l[1])});
  return out;
}

// Takes the fields from the global TextoEmpresa, so the caption reflects what that holds at the
// moment of the call.
std::string LegendaEmpresa() {
  return ExtraiCampo(2, "|", TextoEmpresa) + " | " + ExtraiCampo(3, "|", TextoEmpresa);
}

}  // namespace quinvo::invoicing::registro
