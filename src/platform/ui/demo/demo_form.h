#pragma once
// A small client form built from the layer's controls: a borderless title
// bar, masked boxes, a combo, check and radio boxes, tabs, a grid and
// buttons, with F2 to record and Esc to close.
#include "platform/ui/vcl.h"

namespace quinvo::ui::demo {

class TDemoForm1 : public TForm {
 public:
  explicit TDemoForm1(TComponent* owner);

  TPanel* PanelBlue;
  TPanel* PanelClose;
  TPageControl* PageControl1;
  TTabSheet* TabSheet1;
  TTabSheet* TabSheet2;
  TLabel* Label1;
  TEdit* Edit1;
  TLabel* Label2;
  TMaskEdit* MaskEdit1;
  TLabel* Label3;
  TMaskEdit* MaskEdit2;
  TLabel* Label4;
  TMaskEdit* MaskEdit3;
  TLabel* Label5;
  TComboBox* ComboBox1;
  TCheckBox* CheckBox1;
  TRadioGroup* RadioGroup1;
  TGroupBox* GroupBox1;
  TStringGrid* StringGrid1;
  TMemo* Memo1;
  TProgressBar* ProgressBar1;
  TBitBtn* BitBtn1;
  TBitBtn* BitBtn2;
  TPanel* PanelStatusBar;
  TLabel* LabelResultado;

  void BitBtn1Click(TObject* Sender);
  int Gravados = 0;
};
inline TDemoForm1* DemoForm1 = nullptr;

}  // namespace quinvo::ui::demo
