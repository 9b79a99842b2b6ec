#pragma once
// The JX edition's data module: its datasets on the main connection, and the
// edition's own two tables (processes and bath reinforcements), made where
// missing when the module is created; the registries and service orders it
// reads are made with the rest of the database at the start. The
// start-up creates it when the edition setting is "JX" and keeps the one
// instance through later re-initialisations; the sales code creates it on
// first use.
#include "platform/db/connection.h"
#include "platform/db/datamodule.h"
#include "platform/db/query.h"

namespace quinvo {

class TMD_JX : public db::TDataModule {
 public:
  // Default connection: ZConnection1 of MD (none: the datasets stay without
  // one and no table is made).
  explicit TMD_JX(TComponent* owner = nullptr, db::Connection* conexao = nullptr);
  ~TMD_JX() override;

  db::Query *ZQyCadProcessos, *ZQyReforcoBanhoJX, *ZQyCadProdutos, *ZQyGeral, *ZQyVendasItensOSJX, *ZQyVendas;
  db::Table *ZTbCadCalibracao, *ZTbCadMetrologista, *ZTbNumeroOSJX, *ZTbCadClientesSepMOIns;

  static inline TMD_JX* MD_JX_ = nullptr;

 private:
  // Makes the edition's two tables where missing (and what a half-made one
  // lacks); a database error reaches the creator.
  void DataModuleCreate();
  db::Connection* conn_;
};

inline TMD_JX*& MD_JX = TMD_JX::MD_JX_;

}  // namespace quinvo
