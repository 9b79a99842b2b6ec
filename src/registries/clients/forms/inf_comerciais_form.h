#pragma once
// "Informações Comerciais": the client's instalments of a period (issued on
// or after its start, due on or before its end) with the totals received and
// still to receive; payments typed into the list are stored in
// CtrlFaturamento, and "Gravar" copies them to the current account.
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
  // A cell typed by the user (the grid's edit), stored at once: "Pago" in
  // capitals, "DataPagto" as dd/mm/yyyy (empty: none), "ValorPagto" a number
  // (empty: none), "Historico" as typed. A value that does not fit throws and
  // the cell shows the stored value again.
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
  void Gravar();
  db::Connection& conn_;
  int cod_;
  std::string nome_;
  QDate inicio_, fim_;
  Auditoria auditoria_;
  std::vector<Parcela> parcelas_;
  bool mostrando_ = false;
};
inline TCadClientesInfComerciaisForm1* CadClientesInfComerciaisForm1 = nullptr;

}  // namespace quinvo::registries
