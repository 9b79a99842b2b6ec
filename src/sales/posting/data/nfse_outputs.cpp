/*
 * Binds the finishing steps to the running program: the DANFSe calls are copied from the sale
 * slots when the struct is built, so a slot changed afterwards does not reach a struct already
 * handed out.
 */
#include "sales/posting/data/nfse_outputs.h"

#include <filesystem>

#include "platform/os/paths.h"
#include "platform/ui/dialogs.h"
#include "sales/common/sale_slots.h"

namespace quinvo::vendas {

bool NFSePadraoNacional() {
  const SlotsVenda& s = Slots();
  return s.NFSePadraoNacional && s.NFSePadraoNacional();
}

SaidasNFSe SaidasNFSeDoPrograma() {
  const SlotsVenda& slots = Slots();
  SaidasNFSe s;
  s.preparar = slots.PrepararDANFSe;
  s.gerar_pdf = slots.GerarPDFDANFSe;
  s.imprimir = slots.ImprimirDANFSe;
  // With an error_code, a failed file lookup gives false instead of an exception.
  s.existe = [](const std::string& f) {
    std::error_code ec;
    return std::filesystem::is_regular_file(paths::Resolve(f), ec);
  };
  s.mensagem = [](const std::string& t) { ui::ShowMessage(t); };
  return s;
}

}  // namespace quinvo::vendas
