#pragma once
// The client registry's small lookups: the IBGE codes of the municipalities
// named like the one typed (MunicipioConsulta), and the SUFRAMA dialog.
#include "dfe/states/ibge.h"
#include "platform/ui/vcl.h"

namespace quinvo::registries {

class TCadClientesConsultaCodMunicipioForm1 : public ui::TForm {
 public:
  explicit TCadClientesConsultaCodMunicipioForm1(TComponent* owner);
  ui::TPanel* PanelBlue;
  ui::TPanel* PanelClose;
  ui::TMemo* Memo1;
  // Cache "FiscIBGE.txt", case and accents ignored.
  dfe::TFiscIBGE* FiscIBGE1;
};
inline TCadClientesConsultaCodMunicipioForm1* CadClientesConsultaCodMunicipioForm1 = nullptr;

// Shows its memo and closes with "X"; it sends no query.
class TCadClientesConsultaSuframaForm1 : public ui::TForm {
 public:
  explicit TCadClientesConsultaSuframaForm1(TComponent* owner);
  ui::TPanel* PanelBlue;
  ui::TPanel* PanelClose;
  ui::TMemo* memResposta;
};
inline TCadClientesConsultaSuframaForm1* CadClientesConsultaSuframaForm1 = nullptr;

}  // namespace quinvo::registries
