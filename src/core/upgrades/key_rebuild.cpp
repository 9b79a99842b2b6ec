// Tables that older versions created without a primary key get a generated
// integer key: the rows go to a holding table, the table is created anew
// with the key first, and the rows come back in a fixed order so that the
// trigger numbers them from 1. Every stretch is resumable: the holding table
// is only dropped once its rows are in the new table.
#include <string>
#include <vector>

#include "core/schema/create_tables.h"
#include "core/upgrades/catalog.h"
#include "core/upgrades/step_tools.h"
#include "core/upgrades/steps_internal.h"
#include "platform/base/component.h"

namespace quinvo::upgrades {

namespace {

using Ctx = schema::ContextoAtualizacao;

struct Reconstrucao {
  const char* modelo;   // name in the data model
  const char* tabela;   // T
  const char* holding;  // T_1
  std::vector<const char*> dados;
  const char* ordem;
  const char* chave;
  const char* indice_antigo;
  // The connection is closed and opened between the drop of the old index
  // and the drop of the table.
  bool reabre_entre_quedas;
};

const Reconstrucao kMovEstoqueItens{
    "MovEstoqueItens",
    "MOVESTOQUEITENS",
    "MOVESTOQUEITENS_1",
    {"CODMOVIMENTO", "NUMEROVENDA", "DATAMOV", "QTDEMOV", "QTDEATUAL", "VALORUNITITEM", "VALORTOTALITEM"},
    "CODMOVIMENTO",
    "IDMOVESTOQUEITENS",
    "MOVESTOQUEITENS_IDX1",
    true};

const Reconstrucao kVendasFatura{"VendasFatura",  "VENDASFATURA",   "VENDASFATURA_1",
                                 {"NUMEROVENDA", "NUMEROFAT", "VENCIMENTOFAT", "VALORFAT"},
                                 "NUMEROVENDA",   "IDNUMEROVENDA", "VENDASFATURA_IDX1",
                                 false};

int64_t Count(db::Connection& conn, const std::string& table) {
  auto st = conn.Prepare("select count(*) from " + table);
  st->Execute();
  std::vector<db::Value> row;
  return st->Fetch(row) ? row[0].ToInt64() : 0;
}

class Rebuild {
 public:
  Rebuild(Ctx& c, const Reconstrucao& r) : c_(c), r_(r), model_(TabelaModelo(r.modelo)) {}

  void Run() {
    db::Connection& conn = Conexao(c_);
    std::vector<std::string> tables = conn.GetTableNames();
    std::vector<std::string> unkeyed = TabelasSemChavePrimaria(conn);
    bool t_exists = ContemNome(tables, r_.tabela);
    bool h_exists = ContemNome(tables, r_.holding);
    bool t_keyed = t_exists && !ContemNome(unkeyed, r_.tabela);

    if (t_keyed) {
      if (!h_exists) {
        EnsureKeyObjects();
        return;
      }
      // A run stopped after the old table was dropped: its rows are in T_1.
      // The copy back empties T_1 in its own transaction, so rows still
      // there never reached T: they are added, after any row entered since.
      std::vector<std::string> cols = CommonColumns(conn.GetColumnNames(r_.holding));
      if (Count(conn, r_.holding) > 0) {
        EnsureKeyObjects();
        if (Count(conn, r_.tabela) == 0) RestartGenerator();
        Copy(r_.holding, r_.tabela, cols, /*empty_source=*/true);
      }
      Reabre(c_);
      Executa(c_, std::string("Drop Table ") + r_.holding);
      Reabre(c_);
      EnsureKeyObjects();
      return;
    }
    if (!t_exists) {
      if (!h_exists) return;
      std::vector<std::string> cols = CommonColumns(conn.GetColumnNames(r_.holding));
      CreateKeyed(cols);
      Copy(r_.holding, r_.tabela, cols, true);
      Finish();
      return;
    }

    // The table as an older version left it.
    if (h_exists) {
      Reabre(c_);
      Executa(c_, std::string("Drop Table ") + r_.holding);
    }
    std::vector<std::string> cols = HoldingColumns(conn.GetColumnNames(r_.tabela));
    Reabre(c_);
    std::vector<std::string> defs;
    for (const auto& col : cols) defs.push_back("  " + col + " " + TipoModelo(r_.modelo, col));
    Executa(c_, CreateStatement(r_.holding, defs));
    Reabre(c_);
    std::vector<std::string> copied = CommonColumns(Conexao(c_).GetColumnNames(r_.tabela));
    Copy(r_.tabela, r_.holding, copied);

    if (IndiceExiste(Conexao(c_), r_.indice_antigo, r_.tabela))
      Executa(c_, std::string("Drop Index ") + r_.indice_antigo);
    if (r_.reabre_entre_quedas) Reabre(c_);
    Executa(c_, std::string("Drop Table ") + r_.tabela);
    Reabre(c_);
    CreateKeyed(cols);
    Copy(r_.holding, r_.tabela, cols, true);
    Finish();
  }

 private:
  // Data columns of T_1: the listed ones, then every further column of the
  // old table that the data model keeps (an Observacao added before the key
  // existed), in the model's order.
  std::vector<std::string> HoldingColumns(const std::vector<std::string>& old_cols) const {
    std::vector<std::string> out;
    for (const char* d : r_.dados) out.emplace_back(d);
    for (const schema::ColumnDef& m : model_.columns) {
      if (SameText(m.name, r_.chave) || ContemNome(out, m.name) || !ContemNome(old_cols, m.name)) continue;
      out.emplace_back(m.name);
    }
    return out;
  }

  // The data columns that `cols` (a table's actual list) holds.
  std::vector<std::string> CommonColumns(const std::vector<std::string>& cols) const {
    std::vector<std::string> all = HoldingColumns(cols), out;
    for (const auto& a : all)
      if (ContemNome(cols, a)) out.push_back(a);
    return out;
  }

  static std::vector<std::string> CreateStatement(const std::string& table, const std::vector<std::string>& defs) {
    std::vector<std::string> s{"Create Table " + table + " ("};
    for (size_t i = 0; i < defs.size(); ++i) s.push_back(defs[i] + (i + 1 < defs.size() ? "," : ""));
    s.push_back(")");
    return s;
  }

  void CreateKeyed(const std::vector<std::string>& cols) {
    std::vector<std::string> defs{"  " + std::string(r_.chave) + " INTEGER NOT NULL PRIMARY KEY"};
    for (const auto& col : cols) defs.push_back("  " + col + " " + TipoModelo(r_.modelo, col));
    Executa(c_, CreateStatement(r_.tabela, defs));
    Reabre(c_);
    EnsureKeyObjects(/*indexes=*/false);
    RestartGenerator();
    Reabre(c_);
  }

  void EnsureKeyObjects(bool indexes = true) {
    db::Connection& conn = Conexao(c_);
    std::string gen = schema::GeneratorOf(model_);
    std::string trg = schema::TriggerOf(model_);
    if (!GeradorExiste(conn, gen)) Executa(c_, schema::CreateGeneratorStatement(gen));
    if (!TriggerExiste(conn, trg))
      Executa(c_, schema::CreateTriggerStatement(trg, r_.tabela, r_.chave, gen, 0));
    if (!indexes) return;
    for (const schema::IndexDef& i : model_.indexes)
      if (!IndiceExiste(conn, i.name, r_.tabela))
        Executa(c_, "Create Index " + std::string(i.name) + " on " + r_.tabela + " (" + std::string(i.column) + ")");
  }

  void RestartGenerator() { Executa(c_, "Set Generator " + schema::GeneratorOf(model_) + " To 0"); }

  // Copies every row in one transaction, in copy order, column by column,
  // values unchanged; the bar advances and the GUI handles its messages once
  // per row. `empty_source`: the source rows are deleted in the same
  // transaction.
  void Copy(const std::string& from, const std::string& to, const std::vector<std::string>& cols,
            bool empty_source = false) {
    db::Connection& conn = Conexao(c_);
    int total = static_cast<int>(Count(conn, from));
    if (c_.progresso) c_.progresso->DefineSecundaria(true, 0, total);
    std::string list, marks;
    for (const auto& col : cols) {
      list += (list.empty() ? "" : ", ") + col;
      marks += marks.empty() ? "?" : ", ?";
    }
    conn.StartTransaction();
    try {
      auto sel = conn.Prepare("Select " + list + " From " + from + " Order By " + r_.ordem);
      auto ins = conn.Prepare("Insert Into " + to + " (" + list + ") Values (" + marks + ")");
      sel->Execute();
      std::vector<db::Value> row;
      int n = 0;
      while (sel->Fetch(row)) {
        for (size_t i = 0; i < row.size(); ++i) ins->Bind(static_cast<int>(i), row[i]);
        ins->Execute();
        if (c_.progresso) c_.progresso->DefineSecundaria(true, ++n, total);
        ProcessaMensagens(c_);
      }
      sel.reset();
      if (empty_source) conn.ExecuteDirect("Delete From " + from);
      conn.Commit();
    } catch (...) {
      if (conn.InTransaction()) conn.Rollback();
      if (c_.progresso) c_.progresso->DefineSecundaria(false, 0, total);
      throw;
    }
  }

  void Finish() {
    if (c_.progresso) c_.progresso->DefineSecundaria(false, 0, 0);
    Reabre(c_);
    Executa(c_, std::string("Drop Table ") + r_.holding);
    Reabre(c_);
    EnsureKeyObjects();
  }

  Ctx& c_;
  const Reconstrucao& r_;
  const schema::TableDef& model_;
};

}  // namespace

void ReconstroiMovEstoqueItens(Ctx& c) { Rebuild(c, kMovEstoqueItens).Run(); }
void ReconstroiVendasFatura(Ctx& c) { Rebuild(c, kVendasFatura).Run(); }

void AtualizaMovEstoqueItens(Ctx& c) {
  ReconstroiMovEstoqueItens(c);
  Passo(c, "MovEstoqueItens").Acrescenta({"Observacao"});
}

void AtualizaVendasFatura(Ctx& c) { ReconstroiVendasFatura(c); }

}  // namespace quinvo::upgrades
