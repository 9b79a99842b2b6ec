#pragma once
// "Juntar Pedidos | Vales | Orçamentos": the client's open orders, quotes
// and vouchers above, the items of the chosen one below; "OK" merges the
// selected items into the sale in progress.
#include "platform/ui/db/dbctrls.h"
#include "platform/ui/vcl.h"

#include <optional>
#include <string>

namespace quinvo::db {
class Query;
}
namespace quinvo::report {
class TRDprint;
}

namespace quinvo::sales::entry {

class TVendasJuntarForm1 : public ui::TForm {
 public:
  // The document type boxes of the items page ("Gerar ...") are read
  // through the sale screen (LerTelaVenda).
  explicit TVendasJuntarForm1(TComponent* owner);
  void SpeedButton1Click(TObject* sender);  // "OK"

  ui::TPanel *PanelBlue, *PanelClose;
  db::Query *ZQuery1, *ZQuery2;
  db::DataSource *DataSource1, *DataSource2;
  ui::TDBGrid *DBGrid1, *DBGrid2;
  ui::TLabel* Label1;
  ui::TSpeedButton* SpeedButton1;
  // The missing-items report (84 columns, 70 lines, shown in the preview).
  report::TRDprint* RDprint1;

 private:
  void DataSource1DataChange();
  // The client's voucher billing; nullopt without a CadClientesVale row.
  std::optional<std::string> FaturamentoVale() const;
  // Days a voucher of the current row is overdue (0 when not).
  int DiasVencido() const;
};
inline TVendasJuntarForm1* VendasJuntarForm1 = nullptr;

// Fills the items page's merge slot.
void RegistrarJuntarVenda();

}  // namespace quinvo::sales::entry
