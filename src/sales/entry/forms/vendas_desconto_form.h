#pragma once
// "Desconto(s)": the discount of one item in reais or in percent, within
// the product's discount limit; and "Cálculo da Tributação Substituto
// Tributário": the ICMS retained earlier by ST from the purchase data.
#include "platform/ui/vcl.h"

namespace quinvo::sales::entry {

class TVendasDescontoForm1 : public ui::TForm {
 public:
  explicit TVendasDescontoForm1(TComponent* owner);
  void BitBtn1Click(TObject* sender);
  // The user's typing in one box empties the other and names the kind.
  void Edit2Change(TObject* sender);
  void Edit3Change(TObject* sender);
  // The key filter of both boxes.
  void Edit2KeyPress(TObject* sender, wchar_t& key);
  void PanelCloseClick(TObject* sender);
  void FormCreate(TObject* sender);
  void FormShow(TObject* sender);
  void FormCloseQuery(TObject* sender, bool& can_close);

  ui::TPanel* PanelBlue;
  ui::TPanel* PanelClose;
  ui::TLabel *Label1, *Label2;
  ui::TEdit* Edit2;  // "Desconto em R$"
  ui::TEdit* Edit3;  // "Desconto em %"
  ui::TCheckBox* CheckBox1;
  ui::TBitBtn* BitBtn1;

 private:
  // Both boxes "0", set by code (no change of the user).
  void Zera();
  bool fechando_por_ok_ = false;
  bool por_codigo_ = false;
};
inline TVendasDescontoForm1* VendasDescontoForm1 = nullptr;

class TCalculoSBTributarioForm1 : public ui::TForm {
 public:
  explicit TCalculoSBTributarioForm1(TComponent* owner);
  void BitBtn1Click(TObject* sender);
  // "OK".
  void SpeedButton1Click(TObject* sender);
  // The key filter of the five boxes.
  void Edit1KeyPress(TObject* sender, wchar_t& key);
  void FormCreate(TObject* sender);
  void FormShow(TObject* sender);
  void FormCloseQuery(TObject* sender, bool& can_close);

  ui::TPanel* PanelBlue;
  ui::TPanel* PanelClose;
  ui::TEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5;
  ui::TGroupBox* GroupBox1;
  ui::TRadioButton *RadioButton1, *RadioButton2;
  ui::TBitBtn* BitBtn1;
  ui::TLabel* Label5;
  ui::TSpeedButton* SpeedButton1;
};
inline TCalculoSBTributarioForm1* CalculoSBTributarioForm1 = nullptr;

}  // namespace quinvo::sales::entry
