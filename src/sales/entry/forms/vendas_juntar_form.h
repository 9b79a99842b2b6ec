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
  // `pagina_itens`: the items page whose document type boxes ("Gerar ...")
  // the merge reads (by name); may be nullptr.
  TVendasJuntarForm1(TComponent* owner, ui::TForm* pagina_itens);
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
  ui::TForm* pagina_itens_;
};
inline TVendasJuntarForm1* VendasJuntarForm1 = nullptr;

// Fills the items page's merge slot.
void RegistrarJuntarVenda();

}  // namespace quinvo::sales::entry
