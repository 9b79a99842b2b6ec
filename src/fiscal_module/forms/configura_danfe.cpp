// The DANFE configuration of the fiscal data module.
// The CT-e printer first: its model names a member "emit", a Qt keyword.
#include "prints/cte/fisc_cte_dacte_rl.h"
#include "prints/mdfe/fisc_mdfe_damdfe_rl.h"
#include "prints/nfse/fisc_nfsex_danfse_class.h"

#include <filesystem>

#include "core/company/company_logos.h"
#include "core/company/company_settings.h"
#include "core/data/md.h"
#include "core/settings/installation_settings.h"
#include "core/system/globals.h"
#include "core/text/text_routines.h"
#include "fiscal_module/forms/company_fields.h"
#include "fiscal_module/forms/md_comum.h"
#include "nfe/component/fisc_nfe.h"
#include "platform/os/atomic_file.h"
#include "platform/os/paths.h"
#include "platform/ui/application.h"
#include "prints/danfe/fisc_nfe_danfe_rl.h"
#include "prints/danfe/fisc_nfe_danfe_fpdf.h"
#include "prints/templates/fisc_nfe_danfe_fr.h"

namespace quinvo {

namespace fs = std::filesystem;
using prints::TFiscNFeDANFEClass;

namespace {

constexpr const char* kCreditoImpressos = "Quinvo - Sistema de Gestão Empresarial";

std::string Campo(int n) { return ExtraiCampo(n, "|", TextoEmpresa); }

int Numero(int n, int padrao) { return static_cast<int>(NumeroCampoEmpresa(n, padrao)); }

Date HojeDanfe() { return TMD_Comum::Hoje ? TMD_Comum::Hoje() : Date::Today(); }

}  // namespace

void TMD_Comum::ConfiguraDanfe(const std::string& tiponf) {
  TFiscNFeDANFEClass* tres[] = {FiscNFeDANFeRL1, FiscNFeDANFeFPDF1, FiscNFeDANFEFR1};
  auto& rl = *FiscNFeDANFeRL1;
  auto& fr = *FiscNFeDANFEFR1;
  // 1. No logo until one is found.
  for (auto* p : tres) p->Logo.clear();
  // 2. Scale switch, also on the CT-e, NFS-e and MDF-e printers.
  std::string escala = Campo(102);
  bool alterar = escala == "Sim" || escala.empty();
  for (auto* p : tres) p->AlterarEscalaPadrao = alterar;
  for (prints::TFiscDFeReport* p : std::initializer_list<prints::TFiscDFeReport*>{
           FiscCTeDACTeRL1, FiscNFSeXDANFSeRL1, FiscMDFeDAMDFeRL1})
    p->AlterarEscalaPadrao = alterar;
  // 3. Font of the banded printer.
  std::string fonte = Campo(112);
  rl.Fonte().Nome = fonte == "nfCourierNew" ? prints::nfCourierNew
                    : fonte == "nfArial"    ? prints::nfArial
                                            : prints::nfTimesNewRoman;
  // 4. PDF folder, by month when asked (the first document's issue date).
  std::string base = PastaXMLNFe + std::to_string(CodEmpresaAtual) + "_XML_PDF_NFe";
  std::string pasta = base;
  if (Campo(91) == "SIM") {
    int ano, mes;
    if (FiscNFe1->NotasFiscais().Count() > 0) {
      auto p = dfe::DecodeDateTime(FiscNFe1->NotasFiscais().Items(0).NFe().Ide.dEmi);
      ano = p.year, mes = p.month;
    } else {
      Date h = HojeDanfe();
      ano = h.year, mes = h.month;
    }
    pasta = base + "\\" + std::to_string(ano) + "\\" + std::to_string(mes);
    paths::Ensure(paths::Resolve(pasta));
  }
  for (auto* p : tres) p->SetPathPDF(pasta);
  // 5. Logo: the company's file, else the stored logo written out.
  std::string logo = Campo(25);
  if (!logo.empty()) {
    std::error_code ec;
    std::string escolhido;
    if (fs::is_regular_file(paths::Resolve(logo), ec)) {
      escolhido = logo;
    } else {
      if (MD) quinvo::GravarLogosEmpresa(*MD->ZConnection1, CodEmpresaAtual, logo, Campo(26));
      if (fs::is_regular_file(paths::Resolve(kArquivoLogoDanfe), ec)) escolhido = kArquivoLogoDanfe;
    }
    if (!escolhido.empty())
      for (auto* p : tres) p->Logo = paths::Resolve(escolhido).string();
  }
  // 6.-10. Logo size, code width, decimals, font sizes, invoice and values.
  for (auto* p : tres) p->ExpandeLogoMarca = Campo(51) == "Sim";
  rl.LarguraCodProd = Numero(53, 60);
  for (auto* p : tres) {
    p->CasasDecimais().SetqCom(Numero(55, 4));
    p->CasasDecimais().SetvUnCom(Numero(54, 4));
  }
  rl.Fonte().TamanhoFonteDemaisCampos = Numero(92, 8);
  rl.Fonte().TamanhoFonteEndereco = Numero(93, 0);
  rl.Fonte().TamanhoFonteInformacoesComplementares = Numero(94, 7);
  rl.Fonte().TamanhoFonteRazaoSocial = Numero(95, 8);
  for (auto* p : tres) {
    p->ExibeCampoFatura = true;
    p->ImprimeValor = prints::iuComercial;
  }
  // 11. Layout: the tax-reform one from 01/12/2026 or in homologation.
  bool reforma = EmpresaEmitirNFReformaTrib == "SIM" &&
                 (HojeDanfe() >= Date{2026, 12, 1} || Campo(33).substr(0, 1) == "2");
  struct Orientacao {
    const char* campo;
    dfe::TFiscTipoImpressao tipo;
    const char* classico;
    const char* rtc;
  };
  static const Orientacao kOrientacoes[] = {
      {"Retrato", dfe::tiRetrato, "C:\\Quinvo\\NFe\\DANFeRetrato_Basic_2.fr3", "C:\\Quinvo\\NFe\\DANFeRetrato_RTC_2.fr3"},
      {"Paisagem", dfe::tiPaisagem, "C:\\Quinvo\\NFe\\DANFePaisagem_Basic.fr3",
       "C:\\Quinvo\\NFe\\DANFePaisagem_RTC_2.fr3"},
  };
  std::string tipo = Campo(50);
  for (const auto& o : kOrientacoes) {
    if (tipo != o.campo) continue;
    for (auto* p : tres) {
      p->SetTipoDANFE(o.tipo);
      p->LeiauteDANFE = reforma ? prints::ldReformaTributaria : prints::ldPadrao;
      if (reforma) p->ImprimeCodigoProduto = true;
    }
    fr.FastFile = reforma ? o.rtc : o.classico;
  }
  // 12. Event template.
  fr.FastFileEvento = "C:\\Quinvo\\NFe\\EVENTOS_1.fr3";
  // 13. Commercial and taxable values when a document has an item in two units.
  for (int i = 0; i < FiscNFe1->NotasFiscais().Count(); ++i) {
    const auto& det = FiscNFe1->NotasFiscais().Items(i).NFe().Det;
    for (int k = 0; k < det.Count(); ++k) {
      if (det.Items(k).Prod.uTrib != det.Items(k).Prod.uCom) {
        for (auto* p : tres) p->ImprimeValor = prints::iuComercialETributavel;
        break;
      }
    }
  }
  // 14. Output settings; the credit line is the installation's wording.
  const std::string credito = core::LeConfiguracao("SistemaDANFe", kCreditoImpressos);
  for (auto* p : tres) {
    p->Cancelada = false;
    p->MostraPreview = true;
    p->MostraStatus = false;
    p->Impressora.clear();
    p->Sistema = credito;
  }
  // 15.-16. The attached printer and its scale.
  std::string modelo = Campo(114);
  TFiscNFeDANFEClass* ligado = modelo == "Fortes Report" || modelo.empty()
                                   ? static_cast<TFiscNFeDANFEClass*>(FiscNFeDANFeRL1)
                                   : static_cast<TFiscNFeDANFEClass*>(FiscNFeDANFEFR1);
  ligado->SetFiscNFe(FiscNFe1);
  std::string nova = Campo(115);
  ligado->NovaEscala = nova == "96 Pixels Padrão" || nova.empty() ? 96 : ui::Screen->PixelsPerInch();
  // 17. The cancelled mark (not on the PDF printer).
  bool cancelada = tiponf == "CANCELADA" || tiponf == "C";
  rl.Cancelada = cancelada;
  fr.Cancelada = cancelada;
}

void TMD_Comum::TipoReport(const std::string& report) {
  if (!report.empty() && report != "DANFeRL") FiscNFeDANFeFPDF1->SetFiscNFe(FiscNFe1);
  else FiscNFeDANFeRL1->SetFiscNFe(FiscNFe1);
}

}  // namespace quinvo
