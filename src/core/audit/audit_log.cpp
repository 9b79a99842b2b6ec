/*
 * Writes audit rows with parameterised inserts, one per call. Each routine first picks its query:
 * the table data module's own when it exists, else one kept by name in the main data module. It
 * then replaces the query's text, fills the parameters and executes. No transaction is started or
 * ended here, so a row stays or goes with the caller's work.
 */
#include "core/audit/audit_log.h"

#include <memory>

#include "core/data/md.h"
#include "core/tabledata/table_modules.h"
#include "core/text/utf8.h"
#include "platform/base/datetime.h"

namespace quinvo {

namespace {

// Before the table data module exists (the schema upgrade runs ahead of it),
// queries of this unit on the main connection write the rows.
db::Query* Own(const char* name) {
  if (!MD) throw Exception("Módulo de dados principal não criado.");
  // Looked up by name first, so later calls reuse the query made by the first one instead of
  // adding another.
  if (auto* q = MD->Find<db::Query>(name)) return q;
  auto* q = new db::Query(MD, name);
  q->SetConnection(MD->ZConnection1);
  return q;
}

db::Query& QueryOperacao() {
  // The module and its query are tested separately, since either may still be null during
  // start-up.
  if (MD_Tb && MD_Tb->ZQyTabOpSistema) return *MD_Tb->ZQyTabOpSistema;
  return *Own("ZQyTabOpSistemaLog");
}
db::Query& QueryProduto() {
  if (MD_Tb && MD_Tb->ZQyTabOpSistemaProd) return *MD_Tb->ZQyTabOpSistemaProd;
  return *Own("ZQyTabOpSistemaProdLog");
}

// The limit counts characters, not bytes, so an accented letter counts as one and is never split
// in half.
std::string Cut(std::string_view s, size_t n) { return utf8::Left(s, n); }

}  // namespace

void GravaLogOperacao(std::string_view modulo, std::string_view operacao, std::string_view usuario,
                      std::string_view nome_pc) {
  db::Query& q = QueryOperacao();
  // The query is reused between calls: without emptying the text, the new lines would be appended
  // to the previous insert.
  q.Close();
  q.SQL.Clear();
  q.SQL.Add("Insert Into TabOpSistema (Data, Hora, Modulo, Operacao, Usuario, NomePC)");
  q.SQL.Add("Values (:Par0, :Par1, :Par2, :Par3, :Par4, :Par5)");
  // The clock is read once for both columns, so the date and the time cannot fall on different
  // sides of midnight.
  DateTime now = NowLocal();
  q.ParamByName("Par0")->SetAsDateTime(now);
  q.ParamByName("Par1")->SetAsDateTime(now);
  q.ParamByName("Par2")->SetAsString(Cut(modulo, 54));
  q.ParamByName("Par3")->SetAsString(Cut(operacao, 120));
  q.ParamByName("Par4")->SetAsString(Cut(usuario, 54));
  q.ParamByName("Par5")->SetAsString(Cut(nome_pc, 54));
  q.ExecSQL();
  q.Close();
}

void GravaLogOperacaoProduto(std::string_view cod_grupo, std::string_view cod_produto, std::string_view modulo,
                             double qtde_ant, double qtde_mov, double qtde_atual, std::string_view operacao,
                             std::string_view usuario, std::string_view nome_pc) {
  db::Query& q = QueryProduto();
  q.Close();
  q.SQL.Clear();
  q.SQL.Add("Insert Into TabOpSistemaProd (Data, Hora, CodGrupo, CodProduto, QtdeAnt, QtdeMov, QtdeAtual,");
  q.SQL.Add("  Modulo, Operacao, Usuario, NomePC)");
  q.SQL.Add("Values (:Par0, :Par1, :Par2, :Par3, :Par4, :Par5, :Par6, :Par7, :Par8, :Par9, :Par10)");
  DateTime now = NowLocal();
  // Here the moment is split into its date and its time, where the operation log passes the whole
  // value twice.
  q.ParamByName("Par0")->SetAsDate(DatePart(now));
  q.ParamByName("Par1")->SetAsTime(TimePart(now));
  q.ParamByName("Par2")->SetAsString(cod_grupo);
  q.ParamByName("Par3")->SetAsString(cod_produto);
  q.ParamByName("Par4")->SetAsFloat(qtde_ant);
  q.ParamByName("Par5")->SetAsFloat(qtde_mov);
  q.ParamByName("Par6")->SetAsFloat(qtde_atual);
  q.ParamByName("Par7")->SetAsString(modulo);
  q.ParamByName("Par8")->SetAsString(operacao);
  q.ParamByName("Par9")->SetAsString(usuario);
  q.ParamByName("Par10")->SetAsString(nome_pc);
  q.ExecSQL();
  q.Close();
}

}  // namespace quinvo
