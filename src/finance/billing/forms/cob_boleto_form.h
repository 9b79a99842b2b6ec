#pragma once
// "Emissão de Boletos" (title " Gerar Boletos em Lote"): the receivables of
// a range of invoice numbers listed in the work table Boletos, the account
// to issue from, the print choice and the rate; "Gerar Boleto" issues the
// selected rows over CNAB or through the bank APIs. F2 moves them to
// duplicates, F3 prints the reports, F4 reissues a remittance, F5 marks the
// receivables without a paid flag as unpaid.
#include <memory>

#include "finance/billing/slip_setup.h"
#include "platform/db/datasource.h"
#include "platform/db/query.h"
#include "platform/ui/db/dbctrls.h"
#include "platform/ui/vcl.h"

namespace quinvo::billing {

class TCobBoletoRecusadoForm1;

class TCobBoletoForm1 : public ui::TForm {
 public:
  explicit TCobBoletoForm1(TComponent* owner);
  ~TCobBoletoForm1() override;

  void FormShow();
  void BitBtn1Click();       // "Pesquisar"
  void DBLookupComboBox1Click();
  void SpeedButton1Click();  // "Gerar Boleto"
  void GerarBoleto();
  void GerarBoletoLoteAPIWS();
  void FormKeyDown(ui::WORD& key);

  ui::TPanel *PanelBlue, *PanelClose, *PanelBotton;
  ui::TEdit *Edit1, *Edit2, *Edit3, *Edit4;
  ui::TComboBox* ComboBox1;
  ui::TRadioButton *RadioButton1, *RadioButton2, *RadioButton3, *RadioButton4, *RadioButton5;
  ui::TBitBtn* BitBtn1;
  ui::TDBGrid* DBGrid1;
  ui::TLabel *Label3, *Label15;
  ui::TDBLookupComboBox *DBLookupComboBox1, *DBLookupComboBox2;
  ui::TGroupBox* GroupBox4;
  ui::TSpeedButton* SpeedButton1;

  db::Query* Contas;   // the company's ConfigBoletos rows
  db::Query* Emails;   // CadEmail
  db::DataSource *DataSource1, *DataSource2, *DataSource3;
  TCobBoletoRecusadoForm1* Recusados = nullptr;

 private:
  // An issue is running: the window repaints between its rows, and a click,
  // key or close of the form waits for its end.
  bool emitindo_ = false;
  bool servico() const;
  // The account row the account box stands on.
  std::optional<ContaBoleto> ContaEscolhida() const;
  void Totaliza(const std::string& prefixo);
};
inline TCobBoletoForm1* CobBoletoForm1 = nullptr;

}  // namespace quinvo::billing
