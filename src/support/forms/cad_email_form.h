#pragma once
// The e-mail accounts ("Cadastro de E-mail") and their signature ("Assinatura
// de E-mail"). F2 sends a test message, F3 edits the signature, F4 and F5
// change the password and the Yahoo app password, F6 makes a relay account.
#include "platform/db/datasource.h"
#include "platform/ui/db/dbctrls.h"
#include "platform/ui/vcl.h"

namespace quinvo::support {

class TCadEmailForm1 : public ui::TForm {
 public:
  explicit TCadEmailForm1(TComponent* owner);
  ui::TPanel* PanelBlue;
  ui::TPanel* PanelClose;
  ui::TPanel* PanelMin;
  ui::TGroupBox* GroupBox1;
  ui::TEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5;
  ui::TComboBox* ComboBox1;
  ui::TSpeedButton* SpeedButton1;
  ui::TSpeedButton* SpeedButton2;
  ui::TDBGrid* DBGrid1;
  db::DataSource* DataSource1;
  ui::TPanel* PanelStatusBar;

  void FormShow();
  void SpeedButton1Click();
  void SpeedButton2Click();
  void FormKeyDown(ui::WORD& key);

 private:
  void Testar();
  void Assinatura();
  void AlterarSenha(const char* coluna, const char* titulo, const char* prompt, const char* recusa);
  void ContaRelay();
};
inline TCadEmailForm1* CadEmailForm1 = nullptr;

class TCadEmailAssinaturaForm1 : public ui::TForm {
 public:
  explicit TCadEmailAssinaturaForm1(TComponent* owner);
  ui::TPanel* PanelBlue;
  ui::TPanel* PanelClose;
  ui::TGroupBox* GroupBox1;
  ui::TMemo* Memo1;
  ui::TSpeedButton* SpeedButton1;
  ui::TSpeedButton* SpeedButton2;
};
inline TCadEmailAssinaturaForm1* CadEmailAssinaturaForm1 = nullptr;

}  // namespace quinvo::support
