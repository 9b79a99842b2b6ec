#pragma once
// What the exclusive-access check and the upgrade procedure need of the user
// interface. The program start fills it with the message box, the
// application and the upgrade progress form; without it messages go to the
// standard error and nothing is shown.
#include <functional>
#include <memory>
#include <string>

#include "core/schema/upgrade.h"

namespace quinvo {

struct InterfaceManutencao {
  std::function<void()> beep;
  std::function<void(const std::string&)> mensagem;
  // A splash or the upgrade progress form exists: the program is starting.
  std::function<bool()> durante_inicio;
  // Asks the application to end.
  std::function<void()> termina;
  std::function<void()> processa_mensagens;
  std::function<std::unique_ptr<schema::ProgressoAtualizacao>()> cria_progresso;
};

void DefineInterfaceManutencao(InterfaceManutencao ui);
const InterfaceManutencao& InterfaceManutencaoAtual();

}  // namespace quinvo
