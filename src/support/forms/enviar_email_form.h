#pragma once
// The send-mail form ("Enviar E-mail") every module opens after producing a
// document, and its address picker ("Endereço de e-mail").
#include "platform/ui/vcl.h"

namespace quinvo::support {

// The line between the contacts and the typed addresses of the lists.
inline constexpr const char* kSeparadorEmails = "------------------------------------------------------------------";

class TEnviarEmailForm1 : public ui::TForm {
 public:
  explicit TEnviarEmailForm1(TComponent* owner);
  ~TEnviarEmailForm1() override;
  ui::TPanel* PanelBlue;
  ui::TPanel* PanelClose;
  ui::TPanel* PanelFerramentas;
  ui::TSpeedButton* CadastrodeEmail1;
  ui::TSpeedButton* Excluiremailsdigitados1;
  ui::TComboBox* ComboBox1;  // De
  ui::TComboBox* ComboBox2;  // Para
  ui::TComboBox* ComboBox3;  // Com cópia para
  ui::TSpeedButton* SpeedButton1;
  ui::TEdit* Edit1;  // Assunto
  ui::TEdit* Edit2;  // Anexar
  ui::TSpeedButton* SpeedButton2;
  ui::TComboBox* ComboBox4;  // Prioridade
  ui::TMemo* Memo1;
  ui::TBitBtn* BitBtn1;
  ui::TOpenDialog* OpenDialog1;

  void FormShow();
  void BitBtn1Click();
  void ComboBox1Exit();
  void Excluiremailsdigitados1Click();
  void CadastrodeEmail1Click();
};
inline TEnviarEmailForm1* EnviarEmailForm1 = nullptr;

// Records the addresses typed in the "Para" (ComboBox2) and "Com cópia para"
// (ComboBox3) boxes of EnviarEmailForm1 into CadEmailDig (ZTbCadEmailDig of
// MD_Tb_Cad, already open) for later suggestions.
void GravaEmailsDigitados();

class TEnderecoEmailForm1 : public ui::TForm {
 public:
  explicit TEnderecoEmailForm1(TComponent* owner);
  ui::TPanel* PanelBlue;
  ui::TPanel* PanelClose;
  ui::TComboBox* ComboBox1;
  ui::TBitBtn* BitBtn1;
  ui::TSpeedButton* SpeedButton1;
  void FormShow();
};
inline TEnderecoEmailForm1* EnderecoEmailForm1 = nullptr;

}  // namespace quinvo::support
