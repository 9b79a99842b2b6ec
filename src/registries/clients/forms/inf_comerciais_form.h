#pragma once
// "Informações Comerciais": the client's instalments of a period (issued on
// or after its start, due on or before its end) with the totals received and
// still to receive; payments typed into the list are stored in
// CtrlFaturamento row by row as the user leaves a row, and "Gravar" copies
// them to the current account.
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <QDate>

#include "platform/db/connection.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/vcl.h"
#include "registries/clients/data/client_store.h"

namespace quinvo::registries {

class TCadClientesInfComerciaisForm1 : public ui::TForm {
 public:
  TCadClientesInfComerciaisForm1(TComponent* owner, db::Connection& conn, int cod_cliente, std::string nome,
                                 QDate inicio, QDate fim, Auditoria auditoria);

  ui::TPanel* PanelBlue;
  ui::TPanel* PanelClose;
  ui::TStringGrid* DBGrid1;
  ui::TLabel* Label1;  // received
  ui::TLabel* Label2;  // to receive
  ui::TButton* SpeedButton1;

  // The grid columns, in order; 4 to 7 are editable.
  static const std::vector<std::string>& Colunas();
  // The pick list of the "Histórico" column.
  static const std::vector<const char*>& ItensHistorico();
  // A cell typed by the user (the grid's edit), held with its row: "Pago" in
  // capitals, "DataPagto" as dd/mm/yyyy (empty: none), "ValorPagto" a number
  // (empty: none), "Historico" as typed. A text that is no date or number
  // throws and the cell shows the row's value again. The row's edits are
  // stored together when the user leaves the row or presses "Gravar".
  void EditaCelula(int col, int row, const std::string& texto);

 private:
  struct Parcela {
    int NumeroVenda = 0;
    std::string NumeroFat, Pago, Historico;
    QDate Emissao, Vencimento, DataPagto;
    double ValorFat = 0;
    std::optional<double> ValorPagto;
  };
  void Carrega();
  void Mostra();
  void MostraLinha(int row);
  void MostraIndicador();
  // Stores the row being edited (one UPDATE); a refusal throws and the row
  // shows again as stored.
  void GravaLinha();
  void Gravar();
  db::Connection& conn_;
  int cod_;
  std::string nome_;
  QDate inicio_, fim_;
  Auditoria auditoria_;
  std::vector<Parcela> parcelas_;
  bool mostrando_ = false;
  // The row holding edits not yet stored (0: none), the columns edited and
  // the row as stored.
  int linha_editada_ = 0;
  std::set<int> alteradas_;
  Parcela guardada_;
};
inline TCadClientesInfComerciaisForm1* CadClientesInfComerciaisForm1 = nullptr;

}  // namespace quinvo::registries
