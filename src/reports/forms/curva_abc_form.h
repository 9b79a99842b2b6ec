#pragma once
// "Curva A B C": clients, products or services of a period ranked by their
// share of the sales, classed A to D; printed (TRelatCurvaABCForm1) and
// exported as "|"-separated text.

#include "platform/db/datasource.h"
#include "platform/report/document.h"
#include "platform/ui/db/dbctrls.h"
#include "platform/ui/maskedit.h"
#include "platform/ui/vcl.h"
#include "reports/abc_curve.h"

namespace quinvo::reports {

// The banded ranking: its title set by the form, then shown.
class TRelatCurvaABCForm1 {
 public:
  std::string Titulo;
  std::vector<LinhaABC> Linhas;
  report::Document Documento() const { return RelatorioCurvaABC(Titulo, Linhas); }
  void Preview() const;
};

class TCurvaABCForm1 : public ui::TForm {
 public:
  explicit TCurvaABCForm1(TComponent* owner);
  ~TCurvaABCForm1() override;
  ui::TPanel *PanelBlue, *PanelClose, *Panel1;
  ui::TGroupBox *GroupBox1, *GroupBox4;
  ui::TRadioButton *RadioButton1, *RadioButton2, *RadioButton3;
  ui::TMaskEdit *MaskEdit1, *MaskEdit2;
  ui::TBitBtn* BitBtn1;
  ui::TDBGrid* DBGrid1;
  db::DataSource* DataSource1;
  ui::TSpeedButton *SpeedButton3, *SpeedButton1;  // "Imprimir", "Exportar"

  void Reinicia();
  void Pesquisar();
  void Imprimir();
  void Exportar();
  const std::vector<LinhaABC>& Resultado() const { return resultado_; }

 private:
  TipoCurva Tipo() const;
  void Libera();
  std::vector<LinhaABC> resultado_;
  Date de_, ate_;
};
inline TCurvaABCForm1* CurvaABCForm1 = nullptr;

}  // namespace quinvo::reports
