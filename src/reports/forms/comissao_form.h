#pragma once
// "Comissão de Vendedores": a salesperson's commissions of a period and
// type, recalculated and stored, with the unpaid total, the banded list,
// the delete and the list of the salesperson's clients (F2).
#include <functional>
#include <optional>
#include <vector>

#include "platform/db/datasource.h"
#include "platform/db/query.h"
#include "platform/report/document.h"
#include "platform/report/text_grid.h"
#include "platform/ui/db/dbctrls.h"
#include "platform/ui/maskedit.h"
#include "platform/ui/vcl.h"
#include "reports/commissions.h"

namespace quinvo::reports {

// The banded commission list: filled by the form, then shown.
class TRelatComisVendForm1 {
 public:
  std::string LinhaVendedor;
  bool NumeroNFe = false;
  std::vector<LinhaComissao> Linhas;
  TotaisComissao Totais;
  report::Document Documento() const;
  void Preview() const;
};

class TComissaoVendedoresForm1 : public ui::TForm {
 public:
  explicit TComissaoVendedoresForm1(TComponent* owner);
  ~TComissaoVendedoresForm1() override;
  ui::TPanel *PanelBlue, *PanelClose, *PanelStatusBar, *Panel1;
  ui::TDBLookupComboBox* DBLookupComboBox1;
  ui::TMaskEdit *MaskEdit1, *MaskEdit2;
  ui::TComboBox *ComboBox1, *ComboBox2;
  ui::TLabel* Label5;  // "Comissões"
  ui::TCheckBox *CheckBox1, *CheckBox2;
  ui::TBitBtn* BitBtn1;
  ui::TDBGrid* DBGrid1;
  db::DataSource *DataSource1, *DataSource2;
  ui::TLabel* Label6;
  ui::TSpeedButton *SpeedButton1, *SpeedButton2;

  void Reinicia();
  void ComboBox1Click();
  // Each character typed in the grid goes in upper case.
  void DBGrid1KeyPress(wchar_t& key);
  void Localizar();
  void Imprimir();
  void Excluir();
  void TeclaF2();

 private:
  int Vendedor() const;
  std::string NomeVendedor() const;
  bool ComLinhas() const;
  void Libera();
  std::vector<LinhaComissao> linhas_;
  TotaisComissao totais_;
  bool pesquisou_ = false;
  report::TRDprint* proprio_ = nullptr;
};
inline TComissaoVendedoresForm1* ComissaoVendedoresForm1 = nullptr;

}  // namespace quinvo::reports
