#pragma once
// "Manifesto de Desacordo de CTe": the taker's event of a transport service
// in disagreement (610110) for a CT-e issued against the company, and the
// download of the CT-e schemas it needs.
#include "platform/ui/menus.h"
#include "platform/ui/vcl.h"

namespace quinvo::invoicing::operations {

class TManifestoDesacordoCTeForm1 : public ui::TForm {
 public:
  explicit TManifestoDesacordoCTeForm1(TComponent* owner);
  ui::TPanel* PanelBlue;
  ui::TPanel* PanelClose;
  ui::TMainMenu* MainMenu1;
  ui::TMenuItem* Ferramentas1;    // Ferramentas
  ui::TMenuItem* BaixarSchemas1;  // Ferramentas / Baixar Schemas
  ui::TEdit* Edit1;  // Chave de Acesso CTe
  ui::TEdit* Edit2;  // Motivo do Desacordo
  ui::TSpeedButton* SpeedButton1;  // Enviar p/ Sefaz
  ui::TPageControl* PageControl1;
  ui::TMemo* MemoResp;
  ui::TMemo* WBResposta;
  void SpeedButton1Click();
  void BaixarSchemas1Click();
};
inline TManifestoDesacordoCTeForm1* ManifestoDesacordoCTeForm1 = nullptr;

}  // namespace quinvo::invoicing::operations
