#pragma once
// "Remover Vales": lists the stored vouchers of one client of the chosen
// company with their items and deletes a whole voucher; then the wizard
// discards its staged items and runs its cancel command.
#include <functional>

#include "platform/db/datasource.h"
#include "platform/db/query.h"
#include "platform/ui/db/dbctrls.h"
#include "platform/ui/vcl.h"

namespace quinvo::sales::entry {

class TVendasRemoveValeForm1 : public ui::TForm {
 public:
  explicit TVendasRemoveValeForm1(TComponent* owner);
  void BitBtn1Click(TObject* sender);
  void SpeedButton1Click(TObject* sender);

  ui::TPanel* PanelBlue;
  ui::TPanel* PanelClose;
  ui::TLabel* Label1;
  ui::TEdit* Edit1;
  ui::TBitBtn* BitBtn1;
  ui::TDBGrid* DBGrid1;
  ui::TDBGrid* DBGrid2;
  ui::TSpeedButton* SpeedButton1;
  db::DataSource* DataSource1;
  db::DataSource* DataSource2;
  db::Query* ZQuery1;
  db::Query* ZQuery2;
  db::Query* ZQuery3;  // the deletions

  // Set by the wizard: discards the staged items (stock given back) and
  // runs CANCELAR OPERAÇÃO.
  std::function<void()> OnDescartaItens;
  std::function<void()> OnCancelarOperacao;

 private:
  void ItensDoVale();
};
inline TVendasRemoveValeForm1* VendasRemoveValeForm1 = nullptr;

// Deletes every row of the sale in the fifteen sale tables through `q`, in
// one transaction of its connection (a failure leaves the sale whole).
void ExcluiVendaCompleta(db::Query& q, int numero_venda);

}  // namespace quinvo::sales::entry
