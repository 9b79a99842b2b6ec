#include "sales/posting/data/sale_outputs.h"

#include <string>

#include "core/settings/installation_settings.h"
#include "core/system/globals.h"
#include "core/text/text_routines.h"
#include "fiscal_module/forms/md_comum.h"
#include "nfse/component/fisc_nfsex.h"
#include "platform/base/exception.h"
#include "platform/os/paths.h"
#include "platform/ui/application.h"
#include "prints/templates/fisc_nfsex_danfse_fr.h"
#include "prints/nfse/fisc_nfsex_danfse_class.h"
#include "sales/common/sale_slots.h"

namespace quinvo {

namespace {

std::string Campo(int n) { return ExtraiCampo(n, "|", TextoEmpresa); }

// The footer's system identification of the DANFSe (installation setting).
constexpr const char* kSistemaPadrao = "Quinvo - Sistema de Gestão Empresarial";

nfse::IFiscNFSeXDANFSe& DANFSe(TMD_Comum& m) {
  nfse::IFiscNFSeXDANFSe* d = m.FiscNFSeX1->DANFSE();
  if (!d) throw Exception(kSemDANFSe);
  return *d;
}

// Each note of the component's list through `saida` (the note hands the
// printer the settings' provider and environment).
void CadaNota(TMD_Comum& m, void (nfse::TNotaFiscal::*saida)()) {
  DANFSe(m);
  nfse::TNotasFiscais& notas = m.FiscNFSeX1->NotasFiscais();
  if (notas.Count() == 0) throw Exception("Nenhuma NFS-e carregada para a impressão.");
  for (int i = 0; i < notas.Count(); ++i) (notas.Items(i).*saida)();
}

void PreparaDANFSe(const vendas::NFSeConcluida& n) {
  TMD_Comum& m = *CriaMD_Comum(nullptr);
  if (n.nacional) {
    nfse::TNotasFiscais& notas = m.FiscNFSeX1->NotasFiscais();
    notas.Clear();
    if (!notas.LoadFromFile(n.ArquivoXML)) throw Exception("Não foi possível ler o XML da NFS-e: " + n.ArquivoXML);
  }
  prints::TFiscNFSeXDANFSeRL& p = *m.FiscNFSeXDANFSeRL1;
  p.SetPathPDF("");
  const std::string escala = Campo(102);
  p.AlterarEscalaPadrao = escala == "Sim" || escala.empty();
  p.NovaEscala = ui::Screen->PixelsPerInch();
  p.Logo = Campo(74);
  p.Prefeitura = Campo(75);
  const std::string pasta = n.Movimento == "NFSe" ? n.PastaMunicipal : n.PastaNacional;
  paths::Ensure(paths::Resolve(pasta));
  p.SetPathPDF(pasta);
  // The printer is shared with the other DANFSe prints: the kind, the city
  // and the cancelled mark of an earlier print do not carry over.
  p.TipoDANFSE = n.nacional ? prints::tpPadraoNacional : prints::tpGeral;
  p.MostraStatus = false;
  p.Cancelada = false;
  p.ExpandeLogoMarca = Campo(51) == "Sim";
  p.Sistema = core::LeConfiguracao("SistemaDANFSe", kSistemaPadrao);
}

// Filled once the posting's code is in the program.
const bool kSlotsDaVenda = (LigaSlotsDaVenda(vendas::Slots()), true);

}  // namespace

void LigaSlotsDaVenda(vendas::SlotsVenda& s) {
  s.RDprintComum = []() -> report::TRDprint* { return MD_Comum ? MD_Comum->RDprint1 : nullptr; };
  s.EtiquetadoraComum = []() -> report::TFiscETQ* { return MD_Comum ? MD_Comum->FiscETQ1 : nullptr; };
  s.NFSePadraoNacional = [] {
    return MD_Comum && MD_Comum->FiscNFSeX1 &&
           MD_Comum->FiscNFSeX1->Configuracoes().Geral().Provedor == nfse::proPadraoNacional;
  };
  s.PrepararDANFSe = PreparaDANFSe;
  s.GerarPDFDANFSe = [] {
    TMD_Comum& m = *CriaMD_Comum(nullptr);
    CadaNota(m, static_cast<void (nfse::TNotaFiscal::*)()>(&nfse::TNotaFiscal::ImprimirPDF));
    return m.FiscNFSeXDANFSeRL1->ArquivoPDF();
  };
  s.ImprimirDANFSe = [] { CadaNota(*CriaMD_Comum(nullptr), &nfse::TNotaFiscal::Imprimir); };
}

}  // namespace quinvo
