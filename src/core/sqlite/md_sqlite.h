#pragma once
// The data module of the local SQLite work file "C:\Quinvo\TMP\QuinvArqTMP.db3":
// its connection, free queries, one table component per work table and the
// queries of the tax-reform staging tables. Every connect creates the
// missing work tables and migrates older layouts.
#include <functional>
#include <string>
#include <string_view>

#include "core/sqlite/work_database.h"
#include "platform/base/exception.h"
#include "platform/db/datamodule.h"
#include "platform/db/query.h"
#include "platform/db/sqlite_connection.h"

namespace quinvo {

class TMD_SQLite : public db::TDataModule {
 public:
  // Opens (or creates) the work file and connects; raises
  // "Erro de conexão com o banco de dados! <path> - <message>" on failure.
  // `caminho` empty: the program's fixed path.
  explicit TMD_SQLite(TComponent* owner = nullptr, std::string caminho = {});
  ~TMD_SQLite() override;

  db::SqliteConnection* FDConnection1;
  db::Query *Query1, *Query2, *Query3;
  // Table components: "Tb" + table name, plus these.
  db::Table *TbVendasItensTMP, *TbVendasItensTMP_Copia, *TbVendasItensVLCupom, *TbDuplicatas, *TbBoletos,
      *TbNFSaida, *TbNFSaida2, *Table4;
  db::Query *QyVendasItensIS, *QyVendasItensIBSCBS, *QyVendasItensTransfCred, *QyVendasItensCredPresIBSZFM,
      *QyVendasCompraGov1, *QyVendasItensCredPresOper, *QyVendasItensCredPresIBS, *QyVendasItensCredPresCBS,
      *QyVendasItensCompraGov;

  // The table component of a work table ("VendasItensTMP" -> TbVendasItensTMP);
  // nullptr when there is none.
  db::Table* Tabela(std::string_view nome) const;
  const std::string& Caminho() const { return caminho_; }
  // What the last after-connect procedure did.
  const sqlite::ResultadoTabelasTrabalho& UltimaAtualizacao() const { return ultima_; }

  static std::string CaminhoPadrao();

 private:
  void AbreArquivo();
  void AposConectar(db::Connection* c);

  std::string caminho_;
  sqlite::ResultadoTabelasTrabalho ultima_;
};

inline TMD_SQLite* MD_SQLite = nullptr;

}  // namespace quinvo
