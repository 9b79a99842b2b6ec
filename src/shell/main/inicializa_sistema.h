#pragma once
// The start-up routine: brings the running program into its working state
// (fiscal data module, default company, customization, missing tables, the
// table data modules, menu rights, shortcut buttons, timers). It runs when
// the main form is shown, and again after F5, the customization form and an
// idle reset. An error in its early steps is taken as a database older than
// the program: after a confirmation the schema upgrade runs and the start
// begins again.
//
// The routines of later steps plug in through EtapasInicializacao; a step
// whose routine is not there is left out (a download group with nothing to
// run does not show the splash nor ask for the internet).
#include <functional>
#include <istream>
#include <string>

#include "platform/ui/vcl.h"

namespace quinvo::shell {

struct EtapasInicializacao {
  using Rotina = std::function<void(TObject* Sender)>;
  Rotina BaixaArquivosSuporte;
  Rotina BaixaImagens;
  // First online group, in this order.
  Rotina ExcluirArquivos, AtualizaTabelaIBPT, BaixaSchemasNFe, BaixaModelosFastReport;
  // Second to fourth online groups.
  Rotina AtualizaTabelaClassTrib, AtualizaTabelaCSTIBSCBS, AtualizaTabelaCredPres;
  // Menu rights: every gated item enabled, or disabled until a login.
  std::function<void()> LiberaTodosMenus, BloqueiaMenus;
  // The edition button from the edition setting and the company's CNPJ.
  std::function<void(const std::string& edicao, const std::string& cnpj)> ConfiguraBotaoEdicao;
  // Starts the separate backup program on the backup computer, after it
  // passed the check of downloaded programs.
  std::function<void()> IniciaProgramaBackup;
};
EtapasInicializacao& Etapas();

// The start-up routine; `Sender` is handed on to the routines it calls.
void InicializaSistema(TObject* Sender);

// The text of the confirmation before the schema upgrade.
inline constexpr const char* kPerguntaAtualizacao =
    "A T E N Ç Ã O!\r\rÉ EXTREMAMENTE IMPORTANTE QUE A PARTIR DE AGORA NENHUM USUÁRIO ESTEJA UTILIZANDO O "
    "SISTEMA QUINV.\r\rFeche o programa QUINV de TODAS as máquinas da rede e clique em OK para continuar."
    "\r\r\rSE DESEJAR INTERROMPER A ATUALIZAÇÃO POR ESTE COMPUTADOR, CLIQUE EM CANCELAR";

// Draws the picture of `stream` (from its start) stretched over the whole
// client area of `image` on white. No stream, or an empty one, clears the
// picture; an image without width or height is left alone. Throws when the
// stream holds no readable picture.
void CarregaImagemAjustada(std::istream* stream, ui::TImage* image);

}  // namespace quinvo::shell
