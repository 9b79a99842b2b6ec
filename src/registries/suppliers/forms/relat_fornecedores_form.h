#pragma once
// The printed supplier list: the print menu that chooses the suppliers and
// their order, and the list report itself (A4 landscape, one band per
// supplier).
#include <string>
#include <vector>

#include "platform/report/document.h"
#include "platform/ui/vcl.h"

namespace quinvo::registries {

// The order column the print menu chose last; it stays until the program
// ends.
inline std::string OrdemRelatFornecedores = "Nome";

class TCadFornecedoresMenuImpForm1 : public ui::TForm {
 public:
  explicit TCadFornecedoresMenuImpForm1(TComponent* owner);
  ui::TPanel *PanelBlue, *PanelClose, *Panel1;
  ui::TComboBox* ComboBox1;
  ui::TRadioButton *RadioButton1, *RadioButton2, *RadioButton3, *RadioButton4;
  ui::TSpeedButton *SpeedButton1, *SpeedButton2;
  // Four options unchecked, no order, the option group focused.
  void Reinicia();
};

// One supplier row of the list, in the order of its label and value pairs.
struct LinhaRelatFornecedor {
  std::vector<std::string> valores;
};

class TRelatFornecedoresForm1 {
 public:
  // The report over the rows of MD.ZQuery1.
  static report::Document Monta(const std::vector<LinhaRelatFornecedor>& linhas);
};

// The label of each value of a row, in order.
const std::vector<std::pair<std::string, std::string>>& CamposRelatFornecedores();

}  // namespace quinvo::registries
