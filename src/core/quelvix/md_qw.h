#pragma once
// Data module of the Quelvix edition: the per-item analysis certificates of
// its sales. Creating it makes sure the edition's tables exist in the
// Firebird database and in the local work file and empties the local work
// table; destroying it empties that table again.
#include "core/schema/table_def.h"
#include "platform/db/connection.h"
#include "platform/db/datamodule.h"
#include "platform/db/query.h"
#include "platform/db/sqlite_connection.h"

namespace quinvo {

class TMD_QW : public db::TDataModule {
 public:
  // Default connections: ZConnection1 of MD and FDConnection1 of MD_SQLite.
  explicit TMD_QW(TComponent* owner = nullptr, db::Connection* firebird = nullptr,
                  db::Connection* sqlite = nullptr);
  ~TMD_QW() override;

  db::Query *SQLite_Query1, *SQLite_Query2, *SQLite_Query3;
  db::Table* SQLite_Table1;  // VendasItensCert_QW (local)
  db::Query *ZQuery1, *ZQuery2, *ZQuery3;
  db::Table* ZTable1;        // VendasItensCert_QW (Firebird)

  // The edition's Firebird tables as data.
  static const schema::TableList& TabelasFirebird();

 private:
  void DataModuleCreate();
  void EsvaziaTabelaLocal();
  db::Connection* fb_;
  db::Connection* sqlite_;
};

inline TMD_QW* MD_QW = nullptr;

}  // namespace quinvo
