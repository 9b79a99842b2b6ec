#pragma once
// The small modal dialogs of the slip features: the report choice, the
// details of the pre-printed slip (the current row of ConfigContaBLPI) and
// the list of slips refused for e-mail.
#include "platform/report/text_grid.h"
#include "platform/ui/vcl.h"

namespace quinvo::billing {

// "Menu Relatório de Boletos": "Posição dos Boletos" or "Listagem de
// Boletos Emitidos", read after it closes.
class TCobBoletoImpForm1 : public ui::TForm {
 public:
  explicit TCobBoletoImpForm1(TComponent* owner);
  ui::TPanel *PanelBlue, *PanelClose;
  ui::TGroupBox* GroupBox1;
  ui::TRadioButton *RadioButton1, *RadioButton2;
  ui::TSpeedButton* SpeedButton1;
};

// The fixed texts of the pre-printed slip.
struct DetalhesPreImpresso {
  std::string LocalPagto, Cedente, Agencia_CodCedente, EspecieDoc, Aceite, Cip, Cense, Carteira, EspecieMoeda,
      Instrucoes, ContraApresentacao;
};

// "Detalhes para o Boleto Pré-Impresso": OK writes the controls back to
// the current ConfigContaBLPI row (the first row when the table is empty).
class TCobBoletoPreImpDetForm1 : public ui::TForm {
 public:
  explicit TCobBoletoPreImpDetForm1(TComponent* owner);
  void BitBtn1Click();
  // The row as the controls show it.
  DetalhesPreImpresso Detalhes() const;
  // The row as stored, which the prints read once the dialog is closed
  // (closing without OK keeps it unchanged); all empty without a row.
  static DetalhesPreImpresso Gravados();
  ui::TPanel *PanelBlue, *PanelClose;
  ui::TEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6, *Edit7, *Edit8, *Edit9;
  ui::TMemo* Memo1;
  ui::TCheckBox* CheckBox1;
  ui::TBitBtn* BitBtn1;
};

// "Boleto(s) Recusado(s)": one refused slip per line; "Imprimir Recusas"
// prints the list.
class TCobBoletoRecusadoForm1 : public ui::TForm {
 public:
  explicit TCobBoletoRecusadoForm1(TComponent* owner);
  // "Imprimir Recusas": the list through the shared report component.
  void BitBtn1Click();
  // The list on the report component (70 x 84, 10 cpi).
  void ImprimirRecusas(report::TRDprint& rd);
  ui::TPanel *PanelBlue, *PanelClose;
  ui::TMemo* Memo1;
  ui::TBitBtn* BitBtn1;
};

// "Menu Impressão" of the duplicates: "Folha Pré-impresso" or "Impressão
// Completa", read after it closes.
class TCobDuplicataImpForm1 : public ui::TForm {
 public:
  explicit TCobDuplicataImpForm1(TComponent* owner);
  ui::TPanel *PanelBlue, *PanelClose;
  ui::TGroupBox* GroupBox1;
  ui::TRadioButton *RadioButton1, *RadioButton2;
  ui::TSpeedButton* SpeedButton1;
};

}  // namespace quinvo::billing
