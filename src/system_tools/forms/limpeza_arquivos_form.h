#pragma once
// "Limpeza de Arquivos": the purge of old records by period, NF-e numbers or
// order numbers (system_tools/purge.h does the deleting).
#include "platform/ui/vcl.h"
#include "system_tools/purge.h"

namespace quinvo::system_tools {

class TLimpezaArquivosForm1 : public ui::TForm {
 public:
  explicit TLimpezaArquivosForm1(TComponent* owner);
  ~TLimpezaArquivosForm1() override;

  ui::TPanel* PanelBlue;
  ui::TPanel* PanelClose;
  ui::TPanel* Panel1;
  ui::TMemo* Memo1;
  ui::TMaskEdit* MaskEdit1;
  ui::TMaskEdit* MaskEdit2;
  ui::TEdit* Edit1;
  ui::TEdit* Edit2;
  ui::TEdit* Edit3;
  ui::TEdit* Edit4;
  ui::TRadioButton* RadioButton1;
  ui::TRadioButton* RadioButton2;
  ui::TRadioButton* RadioButton3;
  ui::TRadioButton* RadioButton4;
  ui::TRadioButton* RadioButton5;
  ui::TProgressBar* ProgressBar1;
  ui::TSpeedButton* SpeedButton1;

  // "Limpar": the passes whose criteria are filled.
  void Limpeza();
  void SpeedButton1Click();

  // The purge's ways to the screen; tests and the program may replace them.
  InterfaceLimpeza Interface;
};
inline TLimpezaArquivosForm1* LimpezaArquivosForm1 = nullptr;

// The notice of Memo1, line by line.
const std::vector<std::string>& AvisoLimpeza();

}  // namespace quinvo::system_tools
