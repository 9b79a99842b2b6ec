/*
 * Carries out the schema changes of the upgrade steps on the database that the shared context
 * points to. Plain statements go through the context's scratch query when it has one and otherwise
 * straight to the connection, while statements with values are prepared on the connection. A step
 * object reads its table's column list once, when it is built, and its add and drop methods decide
 * from that list whether to act. Where a new column also gets a value, the order is add,
 * reconnect, write.
 */
#include "core/upgrades/step_tools.h"

#include "core/schema/create_tables.h"
#include "core/upgrades/catalog.h"
#include "platform/base/component.h"
#include "platform/base/exception.h"
#include "platform/db/query.h"

namespace quinvo::upgrades {

const schema::TableDef& TabelaModelo(std::string_view tabela) {
  for (const schema::TableDef& t : schema::AllTables())
    if (SameText(t.name, tabela)) return t;
  throw Exception("Tabela " + std::string(tabela) + " fora do modelo de dados.");
}

// The listed columns are searched first. The key is a fallback, because a table can name its key
// without listing it as a column, and it then counts as Integer.
std::string TipoModelo(std::string_view tabela, std::string_view coluna) {
  const schema::TableDef& t = TabelaModelo(tabela);
  for (const schema::ColumnDef& col : t.columns)
    if (SameText(col.name, coluna)) return std::string(col.type);
  if (SameText(coluna, t.pk)) return "Integer";
  throw Exception("Coluna " + std::string(coluna) + " sem definição na tabela " + std::string(tabela) + ".");
}

db::Connection& Conexao(schema::ContextoAtualizacao& c) {
  if (!c.conexao) throw Exception("Atualização sem conexão com o banco de dados.");
  return *c.conexao;
}

// ParamCheck is off while the text is loaded and run, so that a colon inside a trigger body is not
// taken for a parameter. The query is shared, so its old setting is put back on the failing path
// too. Without a scratch query the lines are joined with line breaks, which keeps the last word of
// one line apart from the first word of the next.
void Executa(schema::ContextoAtualizacao& c, const std::vector<std::string>& linhas) {
  if (c.query1) {
    db::Query& q = *c.query1;
    q.Close();
    q.SQL.Clear();
    bool old_check = q.ParamCheck;
    q.ParamCheck = false;
    for (const auto& l : linhas) q.SQL.Add(l);
    try {
      q.ExecSQL();
    } catch (...) {
      q.ParamCheck = old_check;
      throw;
    }
    q.ParamCheck = old_check;
    q.Close();
    return;
  }
  std::string sql;
  for (const auto& l : linhas) sql += (sql.empty() ? "" : "\n") + l;
  Conexao(c).ExecuteDirect(sql);
}

void Executa(schema::ContextoAtualizacao& c, const std::string& sql) { Executa(c, std::vector<std::string>{sql}); }

void ExecutaComValores(schema::ContextoAtualizacao& c, const std::string& sql,
                       const std::vector<db::Value>& valores) {
  auto st = Conexao(c).Prepare(sql);
  for (size_t i = 0; i < valores.size(); ++i) st->Bind(static_cast<int>(i), valores[i]);
  st->Execute();
}

void Reabre(schema::ContextoAtualizacao& c) {
  if (c.criacao.reconecta) {
    c.criacao.reconecta();
  } else {
    db::Connection& conn = Conexao(c);
    conn.Disconnect();
    conn.Connect();
  }
  Conexao(c).ClearMetadataCache();
}

void ProcessaMensagens(schema::ContextoAtualizacao& c) {
  if (c.processa_mensagens) c.processa_mensagens();
}

// The list is not refreshed by later changes: after Acrescenta adds a column, Tem still answers
// false for it, and after Remove it still answers true. A step should therefore add or drop a
// given column once per object.
Passo::Passo(schema::ContextoAtualizacao& c, std::string_view tabela)
    : c_(c), tabela_(tabela), colunas_(ColunasTabela(Conexao(c), tabela)) {}

bool Passo::Tem(std::string_view coluna) const { return ContemNome(colunas_, coluna); }

bool Passo::Acrescenta(std::string_view coluna) {
  if (Tem(coluna)) return false;
  // TipoModelo is evaluated before the statement is sent, so a column unknown to the model throws
  // with the table unchanged.
  Executa(c_, "Alter Table " + tabela_ + " ADD " + std::string(coluna) + " " + TipoModelo(tabela_, coluna));
  return true;
}

void Passo::Acrescenta(std::initializer_list<std::string_view> colunas) {
  for (std::string_view col : colunas) Acrescenta(col);
}

void Passo::AcrescentaCarimbo() {
  bool acrescentou = false;
  // The |= operator does not short-circuit, so the remaining columns are still tried after one was
  // added.
  for (std::string_view col : {"VersaoRegistro", "AlteradoPor", "AlteradoEm"}) acrescentou |= Acrescenta(col);
  // Every other writer of the row raises the stamp through the table's trigger.
  const schema::StampedTable* t = schema::StampedTableOf(tabela_);
  // The trigger is tested apart from the columns: a table that already has all three but lacks the
  // trigger still gets it.
  if (!t || TriggerExiste(Conexao(c_), schema::StampTriggerOf(*t))) return;
  if (acrescentou) Reabre(c_);
  Executa(c_, schema::CreateStampTriggerStatement(*t));
}

// A column that was already there ends the call before any write, so running the step again does
// not overwrite values stored since.
bool Passo::AcrescentaComValor(std::string_view coluna, const db::Value& valor, const Linha& escolhe, bool processa) {
  if (!Acrescenta(coluna)) return false;
  Reabre(c_);
  GravaTodas(coluna, valor, escolhe, processa);
  return true;
}

bool Passo::AcrescentaNaPrimeiraLinha(std::string_view coluna, const db::Value& valor) {
  if (!Acrescenta(coluna)) return false;
  Reabre(c_);
  GravaPrimeira(coluna, valor);
  return true;
}

bool Passo::AcrescentaEmNulos(std::string_view coluna, const db::Value& valor) {
  if (!Acrescenta(coluna)) return false;
  Reabre(c_);
  GravaNulos(coluna, valor);
  return true;
}

// Borrows the scratch query when there is one, so its previous text and result set are lost. It is
// left closed and empty on success and on failure alike.
void Passo::GravaTodas(std::string_view coluna, const db::Value& valor, const Linha& escolhe, bool processa) {
  db::Query own(nullptr);
  db::Query* q = c_.query1;
  if (!q) {
    own.SetConnection(&Conexao(c_));
    q = &own;
  }
  q->Close();
  q->SQL.Clear();
  q->SQL.Add("select * from " + tabela_);
  q->Open();
  try {
    while (!q->Eof()) {
      if (!escolhe || escolhe(*q)) {
        q->Edit();
        q->FieldByName(coluna)->SetValue(valor);
        q->Post();
      }
      // Outside the row test on purpose of the count: rows that `escolhe` refuses also let the
      // messages be handled.
      if (processa) ProcessaMensagens(c_);
      q->Next();
    }
  } catch (...) {
    q->Close();
    q->SQL.Clear();
    throw;
  }
  q->Close();
  q->SQL.Clear();
}

void Passo::GravaPrimeira(std::string_view coluna, const db::Value& valor) {
  // The first row of a plain scan, as "select * from" returns it.
  ExecutaComValores(c_, "Update " + tabela_ + " Set " + std::string(coluna) + " = ? Rows 1", {valor});
}

void Passo::GravaNulos(std::string_view coluna, const db::Value& valor) {
  ExecutaComValores(c_, "Update " + tabela_ + " Set " + std::string(coluna) + " = ? Where " + std::string(coluna) +
                            " is null",
                    {valor});
}

int Passo::Tamanho(std::string_view coluna) const { return TamanhoDeclarado(Conexao(c_), tabela_, coluna); }

void Passo::Retipa(std::string_view coluna, std::string_view tipo) {
  Executa(c_, "Alter Table " + tabela_ + " Alter " + std::string(coluna) + " Type " + std::string(tipo));
}

bool Passo::Remove(std::string_view coluna) {
  if (!Tem(coluna)) return false;
  Executa(c_, "Alter Table " + tabela_ + " DROP " + std::string(coluna));
  return true;
}

}  // namespace quinvo::upgrades
