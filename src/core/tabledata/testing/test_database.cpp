/*
 * Sets up a database for one test in a strict order: database, main module, connection, tables,
 * then the three table modules, which take their connection from MD. Teardown runs backwards, so
 * nothing outlives the connection it uses.
 */
#include "core/tabledata/testing/test_database.h"

#include "core/schema/create_tables.h"
#include "core/schema/table_def.h"
#include "platform/base/exception.h"
#include "platform/base/component.h"

namespace quinvo::tabledata {

BancoTeste::BancoTeste(std::initializer_list<std::string_view> tabelas, db::testing::FbMode modo) {
  // The modules register in globals, so two of these objects cannot live at once; the second would
  // work on the first one's modules.
  if (MD || MD_Tb || MD_Tb_Cad || MD_Tb_Vend) throw Exception("Módulos de dados de outro teste ainda existem.");
  db_ = std::make_unique<db::testing::FbTestDatabase>(modo);
  md_ = std::make_unique<TMD>(nullptr, false);
  db_->Configure(*md_->ZConnection1);
  md_->ZConnection1->Connect();

  schema::TableList escolhidas;
  if (tabelas.size() > 0) {
    for (std::string_view nome : tabelas) {
      bool achou = false;
      for (const schema::TableDef& t : schema::AllTables()) {
        if (!SameText(t.name, nome)) continue;
        escolhidas.push_back(t);
        achou = true;
      }
      if (!achou) throw Exception("Tabela sem definição: " + std::string(nome));
    }
  }
  schema::OpcoesCriacao op;
  op.query = md_->ZQuery1;
  op.reconecta = [this] { md_->Reconecta(); };
  // With no names given, op.tabelas stays unset and the whole data model is created.
  if (!escolhidas.empty()) op.tabelas = &escolhidas;
  schema::CriaTabelas(*md_->ZConnection1, op);
  md_->Reconecta();

  tb_ = std::make_unique<TMD_Tb>();
  tb_cad_ = std::make_unique<TMD_Tb_Cad>();
  tb_vend_ = std::make_unique<TMD_Tb_Vend>();
}

BancoTeste::~BancoTeste() {
  tb_vend_.reset();
  tb_cad_.reset();
  tb_.reset();
  md_.reset();
  db_.reset();
}

void BancoTeste::SemModulosTabelas() {
  tb_vend_.reset();
  tb_cad_.reset();
  tb_.reset();
}

void BancoTeste::Executa(std::string_view sql) { md_->ZConnection1->ExecuteDirect(sql); }

}  // namespace quinvo::tabledata
