#include "finance/ledger/forms/conta_corrente_dialogs.h"

namespace quinvo::finance {

ui::TForm* CriaMenuRelatorios(TComponent* owner) {
  return new DialogoConta(owner, "ContaCorrenteMenuImpForm1", "Relatório de Conta Corrente",
                          "   Relatório de Conta Corrente", 400, 200);
}

ui::TForm* CriaMenuRelatoriosPlano(TComponent* owner) {
  return new DialogoConta(owner, "ContaCorrenteMenuImpPCForm1", "Relatório de Plano de Contas",
                          "   Relatório de Plano de Contas", 400, 200);
}

}  // namespace quinvo::finance
