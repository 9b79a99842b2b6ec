#pragma once
// The Obrelta edition's entry: its data module and the opening of its menu
// from the main form's edition button.
#include "platform/base/datetime.h"
#include <functional>

#include "platform/db/datamodule.h"

namespace quinvo::db {
class Connection;
class Query;
}  // namespace quinvo::db

namespace quinvo::system_tools {

// The edition's data module: a query on the main connection for its work.
class TMD_Obrelta : public db::TDataModule {
 public:
  TMD_Obrelta(TComponent* owner, db::Connection* conexao);
  ~TMD_Obrelta() override;
  db::Query* ZQuery1;
};
inline TMD_Obrelta* MD_Obrelta = nullptr;

// The period dialog holds the current month, the edition module exists, the
// contract tables are made ready (CriaTabelasContratosObrelta, the column
// changes on `principal`) and `mostra_menu` shows the edition menu; then the
// dialog and the module go. An error ends it without a message and without
// the menu.
void AbreControlesObrelta(db::Connection& conn, db::Query& principal, const Date& hoje,
                          const std::function<void()>& mostra_menu);

}  // namespace quinvo::system_tools
