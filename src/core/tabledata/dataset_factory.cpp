/*
 * Creates named queries and tables for the data modules and attaches the handlers that preview the
 * next key on insert. A module first creates its datasets and then installs the previews, which
 * find the datasets by component name.
 */
#include "core/tabledata/dataset_factory.h"

#include "core/data/md.h"
#include "core/tabledata/table_modules.h"
#include "platform/base/exception.h"
#include "platform/base/strings.h"

namespace quinvo::tabledata {

// The result is null when neither connection exists; the builders below then leave the dataset
// unconnected.
db::Connection* ConexaoDosModulos(db::Connection* conexao) {
  if (conexao) return conexao;
  return MD ? MD->ZConnection1 : nullptr;
}

db::Query* NovaConsultaSql(TComponent* owner, db::Connection* c, const char* nome, std::string_view sql) {
  auto* q = new db::Query(owner, nome);
  if (c) q->SetConnection(c);
  if (!sql.empty()) q->SQL.Add(std::string(sql));
  return q;
}

db::Query* NovaConsulta(TComponent* owner, db::Connection* c, const char* nome, std::string_view tabela) {
  if (tabela.empty()) return NovaConsultaSql(owner, c, nome, {});
  return NovaConsultaSql(owner, c, nome, "select * from " + std::string(tabela));
}

db::Table* NovaTabela(TComponent* owner, db::Connection* c, const char* nome, std::string_view tabela,
                      std::string_view ordem) {
  auto* t = new db::Table(owner, nome);
  if (c) t->SetConnection(c);
  if (!tabela.empty()) t->SetTableName(tabela);
  if (!ordem.empty()) t->SetIndexFieldNames(ordem);
  return t;
}

void InstalaPrevias(TComponent* owner, std::string_view modulo) {
  for (const PreviaChaveDef& p : PreviasChave()) {
    if (p.modulo != modulo) continue;
    auto* ds = dynamic_cast<db::Dataset*>(owner->FindComponent(p.dataset));
    // A definition row that names no dataset of the owner fails at once, not at the first insert.
    if (!ds) throw Exception("Componente " + std::string(p.dataset) + " não encontrado em " + std::string(modulo) + ".");
    std::string gerador(p.gerador);
    int* global = p.global;
    int* outro = p.outro_global;
    // The handler outlives this loop, so it captures copies of the name and the pointers. MD is
    // looked up at insert time and may therefore be created after the module.
    ds->AfterInsert = [gerador, global, outro](db::Dataset*) {
      if (!MD) throw Exception("Módulo de dados principal não criado.");
      *global = MD->PreviaChave(gerador);
      if (outro) *outro = *global;
    };
  }
}

}  // namespace quinvo::tabledata
