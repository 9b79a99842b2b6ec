#pragma once
// "Menu Impressão" of the consumption control: the period, the filters of
// one kind and the order of its report, printed with preview.
#include <array>
#include <string>

#include "editions/obrelta/consumption.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/report/text_grid.h"
#include "platform/ui/db/dbctrls.h"
#include "platform/ui/maskedit.h"
#include "platform/ui/vcl.h"
#include "system_tools/obrelta.h"

namespace quinvo::editions::obrelta {

// The kind the report menu prints ("REFEICOES", "COMBUSTIVEL", …), set by
// the consumption control's print buttons; it keeps the last kind.
inline std::string TipoConsumo;

class TCtrlConsumoMenuImpForm1 : public ui::TForm {
 public:
  // Prints the kind `tipo`; default connection: ZConnection1 of MD.
  TCtrlConsumoMenuImpForm1(TComponent* owner, Consumo tipo, db::Connection* conexao = nullptr);
  ~TCtrlConsumoMenuImpForm1() override;

  // The kind's filter group alone and its sort options' captions.
  void MostraTipo(Consumo tipo);
  void Limpa();               // FormShow and F7
  void SpeedButton1Click();   // "Imprimir"

  ui::TPanel* PanelBlue;
  ui::TPanel* PanelClose;
  ui::TMaskEdit *MaskEdit1, *MaskEdit2;
  std::array<ui::TGroupBox*, 6> GroupBox{};  // [0..4] filters of each kind, [5] "ORDENAR POR"
  std::array<ui::TDBLookupComboBox*, 11> DBLookupComboBox{};  // [1..10]
  ui::TComboBox *ComboBox1, *ComboBox2;
  std::array<ui::TRadioButton*, 6> RadioButton{};  // [1..5]
  ui::TSpeedButton* SpeedButton1;
  report::TRDprint* RDprint2;

 private:
  Consumo tipo_;
  db::Connection* conn_;
  system_tools::TMD_Obrelta* md_;
};
inline TCtrlConsumoMenuImpForm1* CtrlConsumoMenuImpForm1 = nullptr;

}  // namespace quinvo::editions::obrelta
