#pragma once
// "Imprimir" for clients: which clients (all, the one shown, persons or
// firms), an optional registration period and the order; the client report
// prints one block per client with its invoice, billing and delivery
// addresses (A4 landscape).
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "platform/report/document.h"
#include "platform/ui/maskedit.h"
#include "platform/ui/vcl.h"

namespace quinvo::registries {

// The report of the clients `codigos`, in that order.
report::Document RelatClientes(db::Connection& conn, const std::vector<int>& codigos);

class TCadClientesMenuImpForm1 : public ui::TForm {
 public:
  // `cod_atual` is the client shown in the registry form.
  TCadClientesMenuImpForm1(TComponent* owner, db::Connection& conn, int cod_atual);

  // The order list's items and their columns.
  static const std::vector<std::pair<std::string, std::string>>& Ordens();

  ui::TPanel* PanelBlue;
  ui::TPanel* PanelClose;
  ui::TGroupBox* GroupBox1 = nullptr;  // "SELECIONE UMA OPÇÃO"
  ui::TRadioButton* RadioButton1;  // all
  ui::TRadioButton* RadioButton2;  // the one shown
  ui::TRadioButton* RadioButton3;  // persons
  ui::TRadioButton* RadioButton4;  // firms
  ui::TCheckBox* CheckBox1;
  ui::TMaskEdit* MaskEdit1;
  ui::TMaskEdit* MaskEdit2;
  ui::TComboBox* ComboBox1;
  ui::TButton* SpeedButton1;

  // The clients the options choose, in the chosen order.
  std::vector<int> Escolhidos() const;
  void ImprimeClientes();

 private:
  void OK();
  db::Connection& conn_;
  int cod_atual_;
};
inline TCadClientesMenuImpForm1* CadClientesMenuImpForm1 = nullptr;

}  // namespace quinvo::registries
