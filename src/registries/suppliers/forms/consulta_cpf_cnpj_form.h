#pragma once
// The taxpayer-registry query of the supplier registry: asks the state tax
// authority for the CPF or CNPJ typed on the registry screen, shows the
// answer and, on request, stores it into the supplier registry.
#include <functional>
#include <vector>

#include "nfe/services/web_services.h"
#include "platform/ui/vcl.h"

namespace quinvo::nfe {
class TFiscNFe;
}

namespace quinvo::registries {

class TCadFornecedoresConsultaCPFCNPJForm1 : public ui::TForm {
 public:
  explicit TCadFornecedoresConsultaCPFCNPJForm1(TComponent* owner);
  ui::TPanel *PanelBlue, *PanelClose;
  ui::TLabel* Label1;
  ui::TMemo* Memo1;
  ui::TSpeedButton *SpeedButton1, *SpeedButton2;

 private:
  void Consultar();
  void AtualizarCadastro();
  std::vector<nfe::TInfCadCollectionItem> registros_;
};
inline TCadFornecedoresConsultaCPFCNPJForm1* CadFornecedoresConsultaCPFCNPJForm1 = nullptr;

}  // namespace quinvo::registries
