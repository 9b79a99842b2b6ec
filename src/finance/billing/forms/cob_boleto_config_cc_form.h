#pragma once
// "Configura C/C para Gerar Boletos": adds slip accounts of the company,
// shows them in a grid edited in place and deletes the current one.
#include "finance/billing/data/account_settings.h"
#include "platform/db/datasource.h"
#include "platform/db/query.h"
#include "platform/ui/db/dbctrls.h"
#include "platform/ui/vcl.h"

namespace quinvo::billing {

class TCobBoletoConfigCCForm1 : public ui::TForm {
 public:
  explicit TCobBoletoConfigCCForm1(TComponent* owner);
  void FormShow();
  void SpeedButton2Click();   // "Gravar"
  void SpeedButton21Click();  // "Excluir"
  NovaConta Controles() const;

  ui::TPanel *PanelBlue, *PanelClose;
  ui::TEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6, *Edit7, *Edit8, *Edit9, *Edit10, *Edit11, *Edit13, *Edit14,
      *Edit15, *Edit16, *Edit17, *Edit18, *Edit19;
  ui::TCheckBox* CheckBox1;
  ui::TComboBox *ComboBox1, *ComboBox2, *ComboBox3;
  ui::TDBGrid* DBGrid5;
  ui::TSpeedButton *SpeedButton2, *SpeedButton21;
  db::Query* Contas;
  db::DataSource* DataSource1;
};
inline TCobBoletoConfigCCForm1* CobBoletoConfigCCForm1 = nullptr;

}  // namespace quinvo::billing
