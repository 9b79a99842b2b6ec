#pragma once
// "Lançamento(s) em Aberto": the client's open launches of the launch type;
// the user continues one ("Selecione"), starts a new one ("Novo") or deletes
// the selected ones for good.
#include "platform/db/datasource.h"
#include "platform/db/query.h"
#include "platform/ui/db/dbctrls.h"
#include "platform/ui/vcl.h"

namespace quinvo::sales::entry {

class TVendasExistForm1 : public ui::TForm {
 public:
  // `lista`: the open list of Vendas rows (the caller's query).
  TVendasExistForm1(TComponent* owner, db::Query* lista);
  void SpeedButton1Click(TObject* sender);  // "Selecione"
  void SpeedButton2Click(TObject* sender);  // "Novo"
  void SpeedButton3Click(TObject* sender);  // "Excluir Selecionado"
  // Deletes the launch of the list's current row.
  void ExcluirLancamento();
  void DataSource1DataChange(db::DataSource* sender, db::Field* field);
  void DBGrid1DrawColumnCell(TObject* sender, const ui::TRect& rect, int data_col, ui::TColumn* column,
                             ui::TGridDrawState state);
  void FormCreate(TObject* sender);
  void FormShow(TObject* sender);

  ui::TPanel* PanelBlue;
  ui::TPanel* PanelClose;
  ui::TDBGrid* DBGrid1;
  db::DataSource* DataSource1;
  ui::TSpeedButton *SpeedButton1, *SpeedButton2, *SpeedButton3;

 private:
  void FechaConsultasDoLancamento();
  db::Query* lista_;
};
inline TVendasExistForm1* VendasExistForm1 = nullptr;

}  // namespace quinvo::sales::entry
