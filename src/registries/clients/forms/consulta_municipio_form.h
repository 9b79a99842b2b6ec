#pragma once
// The client registry's small lookups: the IBGE codes of the municipalities
// named like the one typed (MunicipioConsulta), and the SUFRAMA dialog.
//
// The municipalities come from the IBGE reference table ("municipios-ibge.tsv"
// of the reference folder) when it is there, so the lookup needs no
// connection; without it the IBGE service answers (and its cache file).
#include <optional>
#include <string>
#include <vector>

#include "dfe/services/suframa.h"
#include "dfe/states/ibge.h"
#include "platform/ui/vcl.h"

namespace quinvo::registries {

// The memo lists the municipalities found; the user reads the code and types
// it into the form (the dialog writes nothing back).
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

// Whether the municipality lookup answers offline (the reference table is there).
bool ConsultaMunicipioLocal();

// Shows its memo and closes with "X"; it sends no query.
class TCadClientesConsultaSuframaForm1 : public ui::TForm {
 public:
  explicit TCadClientesConsultaSuframaForm1(TComponent* owner);
  ui::TPanel* PanelBlue;
  ui::TPanel* PanelClose;
  ui::TMemo* memResposta;
  // The registration query, ready for a call (proxy port 8080).
  dfe::TFiscSuframa FiscSuframa1;
};
inline TCadClientesConsultaSuframaForm1* CadClientesConsultaSuframaForm1 = nullptr;

}  // namespace quinvo::registries
