#pragma once
// "Baixar Pagamentos Manual ou por CNAB": writes slip payments off from a
// CNAB return of an account, through the bank-API payment poll, or (F2) as
// paid at their due dates over a period.
#include <functional>
#include <string>
#include <vector>

#include "finance/billing/data/write_off.h"

#include "platform/db/datasource.h"
#include "platform/db/query.h"
#include "platform/ui/db/dbctrls.h"
#include "platform/ui/vcl.h"

namespace quinvo::billing {

class TCobRetornoCNABForm1 : public ui::TForm {
 public:
  explicit TCobRetornoCNABForm1(TComponent* owner);
  void FormShow();
  void DBLookupComboBox1Click();
  void SpeedButton1Click();  // "Baixar"
  void TornarPago();         // F2
  void SpeedButton2Click();  // "Gravar"
  void SpeedButton3Click();  // "Imprimir"
  // The review list (the work table Pagamentos) and its totals.
  void MostrarRevisao(const std::vector<LinhaPagamento>& linhas);
  std::vector<LinhaPagamento> Revisao() const;
  // The return file the "Baixar por CNAB" way reads; the file dialog asks
  // for it (tests set it).
  std::function<std::string()> EscolherArquivo;

  ui::TPanel *PanelBlue, *PanelClose, *PanelBotton;
  ui::TGroupBox* GroupBox2;
  ui::TDBLookupComboBox* DBLookupComboBox1;
  ui::TComboBox* ComboBox2;
  ui::TRadioButton *RadioButton1, *RadioButton2;
  ui::TSpeedButton *SpeedButton1, *SpeedButton2, *SpeedButton3;
  ui::TDBGrid* DBGrid1;
  ui::TLabel *Label6, *Label7;
  ui::TMemo* Memo1;  // write-offs that failed
  db::Query* ZQuery3;
  db::DataSource *DataSource1, *DataSource2;
};
inline TCobRetornoCNABForm1* CobRetornoCNABForm1 = nullptr;

}  // namespace quinvo::billing
