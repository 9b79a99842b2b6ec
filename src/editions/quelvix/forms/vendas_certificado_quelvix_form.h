#pragma once
// "Certificado Quelvix": the analysis-certificate data of the staged item
// under the cursor, kept in the work table VendasItensCert_QW (one row per
// item, told apart by NumeroLanc, CodGrupo and CodProduto).
#include "platform/db/dataset.h"
#include "platform/ui/vcl.h"

namespace quinvo::editions::quelvix {

inline constexpr const char* kPreenchaTodos = "É necessário preencher todos os campos!";

class TVendasCertificado_QuelvixForm1 : public ui::TForm {
 public:
  // `itens`: the staged items, on the item (default: MD_SQLite's table).
  explicit TVendasCertificado_QuelvixForm1(TComponent* owner, db::Dataset* itens = nullptr);
  void FormShow();
  void BitBtn1Click();

  ui::TPanel *PanelBlue, *PanelClose;
  ui::TEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6, *Edit7;
  ui::TMaskEdit* MaskEdit1;
  ui::TBitBtn* BitBtn1;

 private:
  db::Dataset* itens_;
};

// Shows the dialog for the current staged item ("É necessário lançar um
// produto!" without one).
void EditarCertificadoQuelvix(db::Dataset* itens = nullptr);

}  // namespace quinvo::editions::quelvix
