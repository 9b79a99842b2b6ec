#pragma once
// The program's entry: one copy per user session, the splash, the data
// modules and the main form in their fixed order, then the event loop.
#include <functional>
#include <string>
#include <vector>

#include "platform/base/component.h"

namespace quinvo::ui {
class TForm;
}

namespace quinvo::core {

inline constexpr const char* kMensagemJaAberto = "O Sistema QUINV já está aberto!";

// Places later parts plug into. Without a main form factory a small window
// titled "Quinvo" stands in for the main menu.
struct EtapasInicio {
  std::function<ui::TForm*(TComponent* owner)> cria_form_principal;
  // Data modules created after the main form (the local work database, the
  // central customer database), in order; an error is shown and the start
  // goes on.
  std::vector<std::function<void(TComponent* owner)>> modulos_apos_form_principal;
};
EtapasInicio& Inicio();

// Runs the program; returns the process exit code.
int ExecutaPrograma(int argc, char** argv);

}  // namespace quinvo::core
