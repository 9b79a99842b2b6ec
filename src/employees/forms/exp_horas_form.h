#pragma once
// "Exportar Horas": the hours of a period as the PNT file, mailed to the
// accountant; the entries not sent before are marked as sent once the file is
// written, before the mail form opens.
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/extctrls.h"
#include "platform/ui/vcl.h"

namespace quinvo::employees {

class TCadFuncionarios1Form1;

struct EmailPNT {
  std::string assunto, anexo;
  std::vector<std::string> corpo;
};

class TCadFuncionariosExpHorasForm1 : public ui::TForm {
 public:
  TCadFuncionariosExpHorasForm1(TComponent* owner, TCadFuncionarios1Form1* registro);
  ui::TPanel* PanelBlue;
  ui::TDateTimePicker *DateTimePicker1, *DateTimePicker2;
  ui::TRadioButton *RadioButton1, *RadioButton2;
  ui::TButton* SpeedButton1;
  ui::TProgressBar* ProgressBar1;

  void Exportar();
  void Reinicia();

 private:
  TCadFuncionarios1Form1* registro_;
};

}  // namespace quinvo::employees
