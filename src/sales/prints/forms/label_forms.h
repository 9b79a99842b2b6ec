#pragma once
// The label print of the sales entry ("Imprimir Etiquetas"): the choice of
// the kind of labels, the number prompt, the quantity grid, the port choice.
#include <string>

#include "platform/report/label_printer.h"
#include "platform/report/text_grid.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/vcl.h"

namespace quinvo::sales::prints {

class TVendasFormaImpEtiqSelecPortaForm1 : public ui::TForm {
 public:
  explicit TVendasFormaImpEtiqSelecPortaForm1(TComponent* owner);
  ui::TPanel *PanelBlue, *PanelClose;
  ui::TLabel* Label1;
  ui::TComboBox* ComboBox1;
  ui::TSpeedButton* SpeedButton1;
  // FormShow: the serial ports, "USB:" + each USB label printer, "RAW:" +
  // each installed printer.
  void CarregaPortas();
};
inline TVendasFormaImpEtiqSelecPortaForm1* VendasFormaImpEtiqSelecPortaForm1 = nullptr;

class TVendasFormaImpEtiquetasForm1 : public ui::TForm {
 public:
  explicit TVendasFormaImpEtiquetasForm1(TComponent* owner);
  ui::TPanel *PanelBlue, *PanelClose;
  ui::TGroupBox* GroupBox1;
  ui::TRadioButton *RadioButton1, *RadioButton2;  // "Baseado no Nº do Pedido ou NFe", "Digitação Livre"
  ui::TBitBtn* BitBtn1;
};
inline TVendasFormaImpEtiquetasForm1* VendasFormaImpEtiquetasForm1 = nullptr;

class TVendasQtdeEtiquetasForm1 : public ui::TForm {
 public:
  // The sale layout (6 columns) when the choice dialog has "Baseado no Nº do
  // Pedido ou NFe" selected, the free layout otherwise; every cell but the
  // headings and the first column can be typed in.
  explicit TVendasQtdeEtiquetasForm1(TComponent* owner);
  ui::TPanel *PanelBlue, *PanelClose, *Panel3;
  ui::TStringGrid* StringGrid1;
  ui::TEdit* Edit1;  // "Nome do Cliente"
  ui::TSpeedButton* SpeedButton1;
};
inline TVendasQtdeEtiquetasForm1* VendasQtdeEtiquetasForm1 = nullptr;

// The label command and its two runs; the run of a sale reads the open
// number prompt ("Selecione uma Opção") of the command.
void ImprimirEtiquetas();
void ImprimirEtiquetasPorVenda();
void ImprimirEtiquetasDigitacaoLivre();

// The shared text engine and label driver (MD_Comum's, or the program's own).
report::TRDprint& RDprintEtiquetas();
report::TFiscETQ& FiscETQEtiquetas();

}  // namespace quinvo::sales::prints
