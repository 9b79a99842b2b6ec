#pragma once
// The windows of a finished quote, order or voucher: the print options
// ("Orçamentos | Vales | Pedidos") and the payment link form.
#include <string>
#include <vector>

#include "platform/ui/maskedit.h"
#include "platform/ui/vcl.h"

namespace quinvo::vendas {

class TMenuVendasORVLPDForm1 : public ui::TForm {
 public:
  // `com_link`: the payment-link offer is shown (its caption blinks).
  TMenuVendasORVLPDForm1(TComponent* owner, bool com_link);
  ui::TPanel* PanelBlue;
  ui::TPanel* PanelClose;
  ui::TGroupBox* GroupBox1;
  ui::TRadioButton *RadioButton2, *RadioButton3;  // "Visualizar para impressão", "... GERAR PDF e enviar por e-mail"
  ui::TCheckBox *CheckBox1, *CheckBox2;           // "... Simplificada", "Gerar Link de Pagamento"
  ui::TSpeedButton* SpeedButton1;  // "OK"
  ui::TTimer* Timer1;
};
inline TMenuVendasORVLPDForm1* MenuVendasORVLPDForm1 = nullptr;

// The payment link of a sale, sent by the user by e-mail or WhatsApp; the
// payment-link service fills Edit1 and the message, and wires the sending
// (and frees the form after a failure).
class TVendasEnviarLinkPagtoForm1 : public ui::TForm {
 public:
  explicit TVendasEnviarLinkPagtoForm1(TComponent* owner);
  ~TVendasEnviarLinkPagtoForm1() override;
  // Shows only the page of one channel (the designed height back) and
  // enables "Enviar".
  void MostraPagina(ui::TTabSheet* pagina);
  // Centred in the work area, 14 pixels above the middle.
  void AjustaForm();
  ui::TPanel* PanelBlue;
  ui::TPanel* PanelClose;
  ui::TEdit* Edit1;
  ui::TSpeedButton* SpeedButton1;  // copies the link
  ui::TBitBtn* BitBtn1;            // "Enviar por E-mail"
  ui::TBitBtn* BitBtn2;            // "Enviar por WhatsApp"
  ui::TPageControl* PageControl1;
  ui::TTabSheet *TabSheet1, *TabSheet2;
  ui::TComboBox *ComboBox1, *ComboBox2, *ComboBox3;  // "De", "Para", "Com cópia para"
  ui::TMaskEdit* MaskEdit1;                          // "Telefone Celular com DDD"
  ui::TSpeedButton* SpeedButton2;                    // "Enviar"
  // The message both channels send (the link's text), kept with the form.
  std::vector<std::string> Mensagem;
  int AlturaProjetada = 0;
};
inline TVendasEnviarLinkPagtoForm1* VendasEnviarLinkPagtoForm1 = nullptr;

}  // namespace quinvo::vendas
