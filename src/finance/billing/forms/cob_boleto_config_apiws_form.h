#pragma once
// " Configura C/C para Consumir API ou WS": the web-API set-ups of the
// company's slip accounts, and from them (administrators only) the API or
// web-service credentials of the current set-up. Secrets are masked on
// screen and sealed at rest.
#include <vector>

#include "finance/billing/data/account_settings.h"
#include "platform/db/datasource.h"
#include "platform/db/query.h"
#include "platform/ui/db/dbctrls.h"
#include "platform/ui/vcl.h"

namespace quinvo::billing {

class TCobBoletoConfigAPIWSForm1 : public ui::TForm {
 public:
  explicit TCobBoletoConfigAPIWSForm1(TComponent* owner);
  void FormShow();
  void DBLookupComboBox1Click();
  void Mostra();                    // the current set-up into the controls
  void SpeedButton1Click();         // "Novo"
  void SpeedButton2Click();         // "Gravar"
  void SpeedButton3Click();         // "Excluir"
  void Avanca(int passo);           // "Avançar" (+1), "Voltar" (-1)
  void SpeedButton6Click();         // the credentials
  int IdAtual() const { return indice_ >= 0 && indice_ < static_cast<int>(configs_.size()) ? configs_[indice_].ID : 0; }

  ui::TPanel *PanelBlue, *PanelClose, *Panel2;
  ui::TDBLookupComboBox* DBLookupComboBox1;
  ui::TLabel* Label3;
  ui::TEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6, *Edit7, *Edit8, *Edit9, *Edit10;
  ui::TComboBox *ComboBox1, *ComboBox2, *ComboBox3, *ComboBox4, *ComboBox5;
  ui::TCheckBox *CheckBox1, *CheckBox2;
  ui::TMemo *Memo1, *Memo2;
  ui::TSpeedButton *SpeedButton1, *SpeedButton2, *SpeedButton3, *SpeedButton4, *SpeedButton5, *SpeedButton6;
  db::Query* Contas;
  db::DataSource* DataSource1;

 private:
  void Limpa();
  std::vector<ConfigAPIWS> configs_;
  int indice_ = -1;
  bool novo_ = false;
};
inline TCobBoletoConfigAPIWSForm1* CobBoletoConfigAPIWSForm1 = nullptr;

// " Credênciais para API" of one set-up.
class TCobBoletoAPICredForm1 : public ui::TForm {
 public:
  TCobBoletoAPICredForm1(TComponent* owner, int id_api);
  void SpeedButton1Click();  // "Gravar"
  void SpeedButton2Click();  // "Excluir"
  ui::TPanel *PanelBlue, *PanelClose;
  ui::TEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5;
  ui::TMemo* Memo1;
  ui::TSpeedButton *SpeedButton1, *SpeedButton2;

 private:
  int id_api_;
};

// " Credênciais para WS" of one set-up.
class TCobBoletoWSCredForm1 : public ui::TForm {
 public:
  TCobBoletoWSCredForm1(TComponent* owner, int id_api);
  void SpeedButton1Click();
  void SpeedButton2Click();
  ui::TPanel *PanelBlue, *PanelClose;
  ui::TEdit *Edit1, *Edit2, *Edit3, *Edit4;
  ui::TSpeedButton *SpeedButton1, *SpeedButton2;

 private:
  int id_api_;
};

}  // namespace quinvo::billing
