/*
 * Prints the loaded NF-e and writes its PDF, and deletes the files of its status queries. Both
 * functions work on the first note of the fiscal module's component and do nothing when it holds
 * none.
 */
#include "invoicing/nfe_issue/forms/danfe_venda.h"

#include <filesystem>

#include "core/system/globals.h"
#include "core/text/text_routines.h"
#include "dfe/base/access_key.h"
#include "fiscal_module/forms/md_comum.h"
#include "nfe/component/fisc_nfe.h"
#include "platform/os/paths.h"

namespace quinvo::invoicing {

std::string ImprimirDANFEVenda() {
  TMD_Comum& m = *CriaMD_Comum(nullptr);
  nfe::TFiscNFe& comp = *m.FiscNFe1;
  if (comp.NotasFiscais().Count() == 0) return {};
  m.ConfiguraDanfe("");
  // A pointer into the component's own list, so the list must stay loaded until both prints are
  // done.
  nfe::TNFe* nota = &comp.NotasFiscais().Items(0).NFe();
  comp.DANFE()->ImprimirDANFE(nota);
  m.TipoReport(ExtraiCampo(113, "|", TextoEmpresa));
  comp.DANFE()->ImprimirDANFEPDF(nota);
  return comp.DANFE()->ArquivoPDF();
}

void ApagarConsultasSituacaoNFeVenda() {
  if (!MD_Comum) return;
  nfe::TFiscNFe& comp = *MD_Comum->FiscNFe1;
  if (comp.NotasFiscais().Count() == 0) return;
  // The answers of status queries made while issuing are not kept.
  const std::string chave = dfe::RemoverPrefixoChave(comp.NotasFiscais().Items(0).NFe().infNFe.ID);
  // Unlike the print, the cleanup never creates the module.
  const std::filesystem::path pasta = paths::Resolve(comp.Configuracoes().Arquivos().PathSalvar());
  // With an error code, a file that is absent or cannot be deleted raises no exception.
  std::error_code ec;
  for (const char* sufixo : {"-ped-sit.xml", "-sit.xml"}) std::filesystem::remove(pasta / (chave + sufixo), ec);
}

}  // namespace quinvo::invoicing
