/*
 * Opens the SQLite work file and gives the rest of the program ready-made connection, query and
 * table components over it. The constructor builds and wires the components first and connects
 * last, because connecting triggers AposConectar, which creates and migrates the work tables and
 * keeps the outcome in ultima_. Table components are generated from AllWorkTables and found again
 * by name through Tabela. The global MD_SQLite points to the first instance that connected, until
 * that instance is destroyed.
 */
#include "core/sqlite/md_sqlite.h"

#include "platform/os/paths.h"
#include "platform/ui/dialogs.h"

namespace quinvo {

std::string TMD_SQLite::CaminhoPadrao() { return paths::Resolve("C:\\Quinvo\\TMP\\QuinvArqTMP.db3").string(); }

// An empty caminho selects the fixed path, so caminho_ is settled before AbreArquivo reads it. If
// AbreArquivo throws, construction fails: the destructor body does not run and MD_SQLite keeps its
// previous value.
TMD_SQLite::TMD_SQLite(TComponent* owner, std::string caminho)
    : db::TDataModule(owner, "MD_SQLite"), caminho_(caminho.empty() ? CaminhoPadrao() : std::move(caminho)) {
  FDConnection1 = new db::SqliteConnection(this, "FDConnection1");
  // Must be set before AbreArquivo runs, or the first connect would skip the creation and
  // migration of the work tables.
  FDConnection1->AfterConnect = [this](db::Connection* c) { AposConectar(c); };
  auto query = [this](const char* name) {
    auto* q = new db::Query(this, name);
    q->SetConnection(FDConnection1);
    return q;
  };
  Query1 = query("Query1");
  Query2 = query("Query2");
  Query3 = query("Query3");
  // An empty order leaves the table without index fields. Nothing is opened here, since the
  // connection is still closed.
  auto table = [this](const std::string& component, std::string_view table_name, std::string_view order = {}) {
    auto* t = new db::Table(this, component);
    t->SetConnection(FDConnection1);
    t->SetTableName(table_name);
    if (!order.empty()) t->SetIndexFieldNames(order);
    return t;
  };
  // A new entry in AllWorkTables gets its component here without further code. Five tables also
  // get a sort column: Boletos, for instance, becomes TbBoletos ordered by NumeroFat, while
  // Balanco becomes TbBalanco with no order.
  for (const sqlite::WorkTableDef& t : sqlite::AllWorkTables()) {
    std::string_view order;
    if (t.name == "VendasItensTMP" || t.name == "VendasItensTMP_Copia" || t.name == "VendasItensVLCupom")
      order = "NumeroLanc";
    else if (t.name == "Duplicatas" || t.name == "Boletos")
      order = "NumeroFat";
    table("Tb" + std::string(t.name), t.name, order);
  }
  // These members are shortcuts to components made by the loop above. The lookup goes by text, so
  // renaming a table definition without changing the name here compiles but leaves the pointer
  // null.
  TbVendasItensTMP = Tabela("VendasItensTMP");
  TbVendasItensTMP_Copia = Tabela("VendasItensTMP_Copia");
  TbVendasItensVLCupom = Tabela("VendasItensVLCupom");
  TbDuplicatas = Tabela("Duplicatas");
  TbBoletos = Tabela("Boletos");
  TbNFSaida = Tabela("NFSaida");
  // A second component on the same table, with a position of its own beside TbNFSaida. Its name
  // also follows the Tb pattern, so Tabela("NFSaida2") finds it although no such table exists;
  // Table4 lacks the prefix and cannot be found that way.
  TbNFSaida2 = table("TbNFSaida2", "NFSaida");
  Table4 = table("Table4", "NFSaidaCFOP");
  // Only stores the SQL text. The query is not opened, because the table it reads may not exist
  // until the connect at the end of the constructor has run.
  auto staged = [&](const char* name, const char* sql) {
    db::Query* q = query(name);
    q->SQL.Add(sql);
    return q;
  };
  QyVendasItensIS = staged("QyVendasItensIS", "select * from VendasItensIS");
  QyVendasItensIBSCBS = staged("QyVendasItensIBSCBS", "select * from VendasItensIBSCBS");
  QyVendasItensTransfCred = staged("QyVendasItensTransfCred", "select * from VendasItensTransfCred");
  QyVendasItensCredPresIBSZFM = staged("QyVendasItensCredPresIBSZFM", "select * from VendasItensCredPresIBSZFM");
  QyVendasCompraGov1 = staged("QyVendasCompraGov1", "select * from VendasCompraGov");
  QyVendasItensCredPresOper = staged("QyVendasItensCredPresOper", "select * from VendasItensCredPresOper");
  QyVendasItensCredPresIBS = staged("QyVendasItensCredPresIBS", "select * from VendasItensCredPresIBS");
  QyVendasItensCredPresCBS = staged("QyVendasItensCredPresCBS", "select * from VendasItensCredPresCBS");
  QyVendasItensCompraGov = staged("QyVendasItensCompraGov", "select * from VendasItensCompraGov");
  // Comes after all the wiring, so that the after-connect handler is in place. The global is set
  // only afterwards, so it never receives an instance whose connect threw; a second instance
  // leaves it unchanged.
  AbreArquivo();
  if (!MD_SQLite) MD_SQLite = this;
}

TMD_SQLite::~TMD_SQLite() {
  // A destructor is noexcept by default, so an exception leaving Disconnect would terminate the
  // program; it is swallowed here.
  try {
    FDConnection1->Disconnect();
  } catch (...) {
  }
  if (MD_SQLite == this) MD_SQLite = nullptr;
}

db::Table* TMD_SQLite::Tabela(std::string_view nome) const {
  // A component of that name but of another type also gives nullptr, because dynamic_cast fails on
  // it.
  return dynamic_cast<db::Table*>(FindComponent("Tb" + std::string(nome)));
}

void TMD_SQLite::AbreArquivo() {
  try {
    // Disconnecting first lets Database be set on a closed connection, even if this is called
    // while one is open.
    FDConnection1->Disconnect();
    FDConnection1->Database = caminho_;
    FDConnection1->Connect();
  } catch (const std::exception& e) {
    // Cleanup has its own handler so that a failing Disconnect cannot replace the connect error,
    // whose text goes into the exception below together with the path.
    try {
      FDConnection1->Disconnect();
    } catch (...) {
    }
    throw Exception("Erro de conexão com o banco de dados! " + caminho_ + " - " + e.what());
  }
}

void TMD_SQLite::AposConectar(db::Connection* c) {
  // A failing statement of the procedure is shown in a message box and ends it;
  // the statements after it wait for the next connect.
  ultima_ = sqlite::CriaTabelasTrabalho(*c, [](const std::string& m) { ui::ShowMessage(m); });
}

}  // namespace quinvo
