// What the pieces of the incoming invoices form share. Not for other modules.
#pragma once

#include "core/forms/overlay.h"
#include "core/system/globals.h"
#include "platform/ui/application.h"

namespace quinvo::purchases::nf_entrada_internal {

inline constexpr const char* kSemEmitente = "É necessário selecionar se é fornecedor, cliente ou transportador!";

inline int EmpresaAtual() { return CodEmpresaAtual; }

// The window messages processed between the rows of a long step.
inline void Mensagens() { ui::Application->ProcessMessages(); }

// The wait window of a long step (one shown before is freed), painted and
// the messages processed once.
inline void MostraEspera() {
  delete core::MensagemEsperaForm1;
  auto* w = new core::TMensagemEsperaForm1(ui::Application);
  w->Show();
  w->Repaint();
  ui::Application->ProcessMessages();
}

}  // namespace quinvo::purchases::nf_entrada_internal
