#pragma once
// "Imprimir" for carriers: all, the one shown, persons or firms, in the
// order chosen; the carrier report prints one band per carrier (A4
// landscape) with its first extra contact.
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "platform/report/document.h"
#include "platform/ui/vcl.h"
#include "registries/common/print_order.h"

namespace quinvo::registries {

report::Document RelatTransportadoras(db::Connection& conn, const std::vector<int>& codigos);

class TCadTransportadorasMenuImpForm1 : public ui::TForm {
 public:
  // `cod_atual` is the carrier shown in the registry form.
  TCadTransportadorasMenuImpForm1(TComponent* owner, db::Connection& conn, int cod_atual);
  static const OrdensMenu& Ordens();

  ui::TPanel* PanelBlue;
  ui::TPanel* PanelClose;
  ui::TGroupBox* GroupBox1 = nullptr;  // "SELECIONE UMA OPÇÃO"
  ui::TRadioButton* RadioButton1;
  ui::TRadioButton* RadioButton2;
  ui::TRadioButton* RadioButton3;
  ui::TRadioButton* RadioButton4;
  ui::TComboBox* ComboBox1;
  ui::TButton* SpeedButton1;

  // The carriers the options choose, in the chosen order.
  std::vector<int> Escolhidos() const;

 private:
  void OK();
  void Limpa();
  db::Connection& conn_;
  int cod_atual_;
};
inline TCadTransportadorasMenuImpForm1* CadTransportadorasMenuImpForm1 = nullptr;

}  // namespace quinvo::registries
