/*
 * Sets up one edition's datasets on a single connection without opening them, has the schema code
 * create that edition's tables, then publishes the instance through a shared pointer if none is
 * registered.
 */
#include "editions/jx/md_jx.h"

#include "core/data/md.h"
#include "core/schema/create_tables.h"

namespace quinvo {

TMD_JX::TMD_JX(TComponent* owner, db::Connection* conexao)
    : db::TDataModule(owner, "MD_JX"), conn_(conexao ? conexao : (MD ? MD->ZConnection1 : nullptr)) {
  auto query = [this](const char* name, const char* sql) {
    auto* q = new db::Query(this, name);
    if (conn_) q->SetConnection(conn_);
    // An empty text adds no line, so ZQyGeral starts with no statement and needs one before it is
    // opened.
    if (*sql) q->SQL.Add(sql);
    return q;
  };
  auto table = [this](const char* name, const char* table_name) {
    auto* t = new db::Table(this, name);
    if (conn_) t->SetConnection(conn_);
    t->SetTableName(table_name);
    return t;
  };
  ZQyCadProcessos = query("ZQyCadProcessos", "select * from cadprocessosjx");
  ZQyReforcoBanhoJX = query("ZQyReforcoBanhoJX", "select * from reforcobanhojx");
  ZQyCadProdutos = query("ZQyCadProdutos", "select * from cadprodutos");
  ZQyGeral = query("ZQyGeral", "");
  ZQyVendasItensOSJX = query("ZQyVendasItensOSJX", "select * from vendasitensosjx");
  ZQyVendas = query("ZQyVendas", "select * from vendas");
  ZTbCadCalibracao = table("ZTbCadCalibracao", "CADCALIBRACAO");
  ZTbCadMetrologista = table("ZTbCadMetrologista", "CADMETROLOGISTA");
  ZTbNumeroOSJX = table("ZTbNumeroOSJX", "NUMEROOSJX");
  ZTbCadClientesSepMOIns = table("ZTbCadClientesSepMOIns", "CADCLIENTESSEPMOINS");
  DataModuleCreate();
  // Set last: if table creation throws, the destructor won't run, and an earlier assignment would
  // leave the pointer dangling.
  if (!MD_JX_) MD_JX_ = this;
}

TMD_JX::~TMD_JX() {
  // A second instance was never registered, so destroying it leaves the first one's pointer
  // intact.
  if (MD_JX_ == this) MD_JX_ = nullptr;
}

void TMD_JX::DataModuleCreate() {
  if (!conn_) return;
  if (!conn_->Connected()) conn_->Connect();
  schema::OpcoesCriacao op;
  op.tabelas = &schema::EditionTablesOf("JX");
  op.edicao = "JX";
  // MD's query is lent only when both share a connection; otherwise op.query keeps its default.
  if (MD && conn_ == MD->ZConnection1) op.query = MD->ZQuery1;
  schema::CriaTabelas(*conn_, op);
  // Metadata cached before the tables were created could be out of date.
  conn_->ClearMetadataCache();
}

}  // namespace quinvo
