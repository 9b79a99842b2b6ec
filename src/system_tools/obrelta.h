#pragma once
// The Obrelta edition's entry: its data module and the opening of its menu
// from the main form's edition button.
#include "platform/base/datetime.h"
#include <functional>

#include "platform/db/datamodule.h"

#include "platform/db/datasource.h"
#include "platform/db/query.h"

namespace quinvo::system_tools {

// The edition's data module on the main connection: a general query and the
// consumption control's lists and entries, which the control and its report
// menu share. The queries get their text when they are opened.
class TMD_Obrelta : public db::TDataModule {
 public:
  TMD_Obrelta(TComponent* owner, db::Connection* conexao);
  ~TMD_Obrelta() override;
  // Links each of the fourteen data sources to its dataset.
  void DataModuleCreate();
  db::Query* ZQuery1;

  db::Table* ZTbCadFuncionarios_Ref;  // all employees (meals)
  db::Query* ZQyCadFornecedores_Ref;  // restaurants
  db::Query* ZQyLancRefeicoes;
  db::Table* ZTbCadVeiculos;  // all vehicles
  db::Query* ZQyCadFuncionarios_Comb;
  db::Query* ZQyCadFornecedores_Comb;  // filling stations
  db::Query* ZQyLancCombustiveis;
  db::Query* ZQyCadFuncionarios_Tel;
  db::Query* ZQyLancTelefones;
  db::Query* ZQyCadFuncionarios_Manut;
  db::Query* ZQyCadFornecedores_Manut;  // workshops
  db::Query* ZQyLancManutVeic;
  db::Query* ZQyCadFuncionarios_Desp;
  db::Query* ZQyLancDespesas;

  // The contract data: the companies, the clients, the contracts and their
  // detail lines; each contract form gives the queries their text.
  db::Table* ZTbCadEmpresas;
  db::Query *ZQyCadClientes, *ZQyLancContratos, *ZQyLancDetContratos;

  db::DataSource *DS_TbCadFuncionarios_Ref, *DS_TbCadFornecedores_Ref, *DS_TbLancRefeicoes, *DS_TbCadVeiculos,
      *DS_TbCadFuncionarios_Comb, *DS_TbCadFornecedores_Comb, *DS_TbLancCombustiveis, *DS_TbCadFuncionarios_Tel,
      *DS_TbLancTelefones, *DS_QyCadFuncionarios_Manut, *DS_QyCadFornecedores_Manut, *DS_TbLancManutVeic,
      *DS_QyCadFuncionarios_Desp, *DS_TbLancDespesas;

  // After opening, an entry list's date field takes the mask of dates typed
  // as day, month and four-digit year.
  void ZQyLancRefeicoesAfterOpen(db::Dataset* d);
  void ZQyLancCombustiveisAfterOpen(db::Dataset* d);
  void ZQyLancTelefonesAfterOpen(db::Dataset* d);
  void ZQyLancManutVeicAfterOpen(db::Dataset* d);
  void ZQyLancDespesasAfterOpen(db::Dataset* d);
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
