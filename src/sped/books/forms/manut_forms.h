#pragma once
// The maintenance of the sales' ICMS/IPI data: the period's NF-e and their
// items in editable grids, and the details dialog of an item's CFOP and
// ICMS situation.
#include <memory>
#include <string>

#include "platform/db/datasource.h"
#include "platform/db/query.h"
#include "platform/ui/db/dbctrls.h"
#include "platform/ui/vcl.h"
#include "sped/books/efd_fiscal.h"
#include "sped/books/forms/sped_fiscal_forms.h"

namespace quinvo::sped::books {

class TVendasEFDFISCALForm1 : public TFormSped {
 public:
  explicit TVendasEFDFISCALForm1(TComponent* owner);
  ~TVendasEFDFISCALForm1() override;
  ui::TComboBox *ComboBox1, *ComboBox2, *ComboBox3, *ComboBox4;
  ui::TCheckBox* CheckBox1;
  ui::TSpeedButton* SpeedButton1;
  // The item's CFOP and ICMS situation, as the origin tag names them.
  std::string CFOPItem, CSTItem;
  void FormShow();
  // The row the choices make for the item's pair.
  EfdFiscalItem Escolhas() const;
};
inline TVendasEFDFISCALForm1* VendasEFDFISCALForm1 = nullptr;

// Opens the details dialog on the item the origin tag names ("GEDF": the
// maintenance form's current item; "VLP": the sale's current staged item)
// and, when confirmed, stores the choices in the row of the item's CFOP and
// ICMS situation. True when the dialog was confirmed.
bool EditaDetalhesEfdItem(const std::string& origem);

class TGerarSpedFISCALManutForm1 : public TFormSped {
 public:
  explicit TGerarSpedFISCALManutForm1(TComponent* owner);
  ~TGerarSpedFISCALManutForm1() override;
  ui::TMaskEdit *MaskEdit1, *MaskEdit2;
  ui::TBitBtn* BitBtn1;
  ui::TDBGrid *DBGrid1, *DBGrid2;
  db::DataSource *DataSource1, *DataSource2;
  std::unique_ptr<db::Query> ZQuery1, ZQuery2;
  ui::TSpeedButton *SpeedButton1, *SpeedButton2;
  void BitBtn1Click();
  void SelecionaItens();
  void SpeedButton1Click();
  void SpeedButton2Click();
};
inline TGerarSpedFISCALManutForm1* GerarSpedFISCALManutForm1 = nullptr;

}  // namespace quinvo::sped::books
