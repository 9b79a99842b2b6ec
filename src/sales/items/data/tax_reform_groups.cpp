/*
 * Keeps the tax-reform groups of a sale item in one work table per group, with a single set of
 * functions driven by the list in GruposRT. Table and column names are joined into the SQL text,
 * while values are always bound. GravaGrupoRT makes sure the row exists, updates it, reads it back
 * and drops it when its value columns are empty; after the work commit it clears the stored row as
 * well. CopiaGruposRT goes through the same list to carry an item's groups to another key.
 */
#include "sales/items/data/tax_reform_groups.h"

#include "platform/base/exception.h"
#include "platform/base/text.h"
#include "sales/taxes/tax_reform.h"

namespace quinvo::sales {
namespace {

// Its three placeholders are in the order BindChave fills them; the two change together.
const char* const kChave = "NumeroLanc = ? AND CodGrupo = ? AND CodProduto = ?";

// primeiro is the index of the key's first placeholder: 0 when the key stands alone, 1 after
// NumeroVenda, or the number of SET columns in an update.
void BindChave(db::Statement& st, int primeiro, const ChaveItemRT& c) {
  st.Bind(primeiro, db::Value(c.NumeroLanc));
  st.Bind(primeiro + 1, db::Value(c.CodGrupo));
  st.Bind(primeiro + 2, db::Value(c.CodProduto));
}

bool ExisteLinha(db::Connection& work, const GrupoRT& g, const ChaveItemRT& c) {
  auto st = work.Prepare(std::string("SELECT 1 FROM ") + g.tabela + " WHERE " + kChave);
  BindChave(*st, 0, c);
  st->Execute();
  std::vector<db::Value> row;
  const bool existe = st->Fetch(row);
  while (st->Fetch(row)) {
  }
  return existe;
}

// Column names come from the dialogs' own tables; still, only plain
// identifiers reach the statement text.
const std::string& Coluna(const std::string& nome) {
  // A column name can't be bound as a parameter, so a space, quote or comma in it raises before
  // the statement is built.
  for (char ch : nome) {
    if (!text::IsAsciiAlnum(ch) && ch != '_') throw Exception("Coluna inválida: " + nome);
  }
  return nome;
}

}  // namespace

// Built on first use and kept until the program ends, so references to its entries stay valid. An
// entry added here is also copied by CopiaGruposRT.
const std::vector<GrupoRT>& GruposRT() {
  static const std::vector<GrupoRT> g = {
      {"VendasItensIS", {"vBCIS", "pIS", "pISEspec", "uTrib", "qTrib", "vIS"}},
      {"VendasItensIBSCBS", {}},
      {"VendasItensCredPresOper", {"IDCredPres", "vBCCredPres", "cCredPres"}},
      {"VendasItensCredPresIBS", {"pCredPres", "vCredPres"}},
      {"VendasItensCredPresCBS", {"pCredPres", "vCredPres"}},
      {"VendasItensCompraGov", {"pIBSUF", "vIBSUF", "pIBSMun", "vIBSMun", "pCBS", "vCBS"}},
      {"VendasItensTransfCred", {"vIBS", "vCBS"}},
      {"VendasItensCredPresIBSZFM", {"competApur", "tpCredPresIBSZFM", "vCredPresIBSZFM"}},
  };
  return g;
}

const GrupoRT& GrupoRTDe(std::string_view tabela) {
  for (const GrupoRT& g : GruposRT()) {
    if (tabela == g.tabela) return g;
  }
  throw Exception("Tabela de tributos da reforma desconhecida: " + std::string(tabela));
}

db::Value NumeroRT(std::string_view texto) {
  auto v = ValorArmazenadoRT(texto);
  // NULL stands for "no value", and that is what lets CamposVazios see the field as empty later.
  return v ? db::Value(v->ToDouble()) : db::Value();
}

db::Value TextoRT(std::string_view texto) {
  const std::string t = text::Trim(texto);
  return t.empty() ? db::Value() : db::Value(t);
}

// A stored 0 has the text "0" and counts as filled, so the empty test relies on NumeroRT having
// turned such values into NULL.
bool CamposVazios(const std::vector<db::Value>& valores) {
  for (const db::Value& v : valores) {
    if (v.IsNull()) continue;
    if (text::Trim(v.ToText()).empty()) continue;
    return false;
  }
  return true;
}

int NumeroVendaDoItem(std::string_view num_venda_item) {
  // "1234|5" gives "1234"; without a bar, find returns npos and the whole text is taken.
  const std::string campo = text::Trim(num_venda_item.substr(0, num_venda_item.find('|')));
  // Nine digits at most stay below the int limit of 2147483647, so stoi can't overflow. A sign is
  // not a digit, so "-5" gives 0.
  if (campo.empty() || !text::AllDigits(campo) || campo.size() > 9) return 0;
  return std::stoi(campo);
}

// SELECT * makes the result follow the table's own columns, the key columns included;
// CopiaGruposRT has to replace those.
CamposRT LeGrupoRT(db::Connection& work, const GrupoRT& g, const ChaveItemRT& c) {
  auto st = work.Prepare(std::string("SELECT * FROM ") + g.tabela + " WHERE " + kChave);
  BindChave(*st, 0, c);
  st->Execute();
  CamposRT r;
  std::vector<db::Value> row;
  if (st->Fetch(row)) {
    for (int i = 0; i < st->ColumnCount(); ++i) r.emplace_back(st->Column(i).name, row[i]);
    while (st->Fetch(row)) {
    }
  }
  return r;
}

void ExcluiGrupoRTGravado(db::Connection& banco, const GrupoRT& g, const ChaveItemRT& c, int numero_venda_em_aberto) {
  int numero = NumeroVendaDoItem(c.NumVendaItem);
  // With NumVendaItem "120|1" and sale 350 being continued, the government-purchase row is deleted
  // under 350 and any other group's under 120.
  if (std::string_view(g.tabela) == "VendasItensCompraGov" && numero_venda_em_aberto >= 1) {
    numero = numero_venda_em_aberto;
  }
  if (numero <= 0) return;
  auto st = banco.Prepare(std::string("DELETE FROM ") + g.tabela + " WHERE NumeroVenda = ? AND " + kChave);
  st->Bind(0, db::Value(numero));
  BindChave(*st, 1, c);
  st->Execute();
}

GravacaoRT GravaGrupoRT(db::Connection& work, db::Connection* banco, const GrupoRT& g, const ChaveItemRT& c,
                        const CamposRT& campos, int numero_venda_em_aberto) {
  bool vazio = false;
  work.StartTransaction();
  try {
    // A new row starts with its key alone, so new and existing rows both get their values from the
    // UPDATE below.
    if (!ExisteLinha(work, g, c)) {
      auto ins = work.Prepare(std::string("INSERT INTO ") + g.tabela +
                              " (NumeroLanc, CodGrupo, CodProduto) VALUES (?, ?, ?)");
      BindChave(*ins, 0, c);
      ins->Execute();
    }
    // An UPDATE with no SET columns would be invalid SQL. The empty test below still runs on the
    // row as it stands.
    if (!campos.empty()) {
      std::string sets;
      for (const auto& [coluna, valor] : campos) sets += (sets.empty() ? "" : ", ") + Coluna(coluna) + " = ?";
      auto up = work.Prepare(std::string("UPDATE ") + g.tabela + " SET " + sets + " WHERE " + kChave);
      int i = 0;
      for (const auto& [coluna, valor] : campos) up->Bind(i++, valor);
      // i now equals the number of columns: with two of them the values took 0 and 1, and the key
      // takes 2 to 4.
      BindChave(*up, i, c);
      up->Execute();
    }
    // Tests the row read back and not campos, since a call may write just some columns: a vCBS
    // filled earlier keeps the row even when this call sets pIBSUF to NULL.
    if (!g.campos_vazio.empty()) {
      std::string lista;
      for (const char* col : g.campos_vazio) lista += (lista.empty() ? "" : ", ") + std::string(col);
      auto st = work.Prepare("SELECT " + lista + " FROM " + g.tabela + " WHERE " + kChave);
      BindChave(*st, 0, c);
      st->Execute();
      std::vector<db::Value> row;
      vazio = st->Fetch(row) && CamposVazios(row);
      while (st->Fetch(row)) {
      }
      if (vazio) ApagaGrupoRT(work, g, c);
    }
    work.Commit();
  } catch (...) {
    if (work.InTransaction()) work.Rollback();
    throw;
  }
  // Runs after the work commit and on another connection, so an error here reaches the caller with
  // the work row already gone.
  if (vazio && banco) ExcluiGrupoRTGravado(*banco, g, c, numero_venda_em_aberto);
  return vazio ? GravacaoRT::kRemovido : GravacaoRT::kGravado;
}

void ApagaGrupoRT(db::Connection& work, const GrupoRT& g, const ChaveItemRT& c) {
  auto del = work.Prepare(std::string("DELETE FROM ") + g.tabela + " WHERE " + kChave);
  BindChave(*del, 0, c);
  del->Execute();
}

void CopiaGruposRT(db::Connection& work, const ChaveItemRT& de, const ChaveItemRT& para) {
  work.StartTransaction();
  try {
    for (const GrupoRT& g : GruposRT()) {
      // Reading comes before deleting, so copying an item onto its own key puts the row back
      // instead of losing it.
      CamposRT linha = LeGrupoRT(work, g, de);
      ApagaGrupoRT(work, g, para);
      // The target's row is already deleted by now: a group the source lacks ends up missing on
      // the target too.
      if (linha.empty()) continue;
      std::string colunas, marcas;
      for (auto& [coluna, valor] : linha) {
        if (coluna == "NumeroLanc") valor = db::Value(para.NumeroLanc);
        if (coluna == "CodGrupo") valor = db::Value(para.CodGrupo);
        if (coluna == "CodProduto") valor = db::Value(para.CodProduto);
        colunas += (colunas.empty() ? "" : ", ") + Coluna(coluna);
        marcas += marcas.empty() ? "?" : ", ?";
      }
      auto ins = work.Prepare(std::string("INSERT INTO ") + g.tabela + " (" + colunas + ") VALUES (" + marcas + ")");
      int i = 0;
      for (const auto& [coluna, valor] : linha) ins->Bind(i++, valor);
      ins->Execute();
    }
    work.Commit();
  } catch (...) {
    if (work.InTransaction()) work.Rollback();
    throw;
  }
}

}  // namespace quinvo::sales
