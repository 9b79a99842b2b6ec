#include "reports/forms/listagem_sintetica.h"

#include <memory>

#include "core/data/md.h"
#include "core/forms/overlay.h"
#include "core/forms/periodo_form.h"
#include "core/settings/installation_settings.h"
#include "core/system/globals.h"
#include "core/text/text_routines.h"
#include "fiscal_module/forms/md_comum.h"
#include "platform/base/convert.h"
#include "platform/base/text.h"
#include "platform/ui/dialogs.h"
#include "reports/data/price_list_data.h"
#include "reports/data/synthetic_listing_data.h"

namespace quinvo::reports {

using namespace quinvo::ui;

namespace {
constexpr const char* kFalha = "Não foi possível gerar o relatório!";
void Aviso(const std::string& t) { Dialogs().MessageBox(t, "Aviso", MB_OK | MB_ICONWARNING); }
}  // namespace

void ImprimeListagemSinteticaProdutos() {
  core::TPeriodoForm1* periodo = core::CriaPeriodoForm1();
  struct Libera {
    ~Libera() { core::LiberaPeriodoForm1(); }
  } libera;
  periodo->ShowModal();
  const core::PeriodoLido p = core::LePeriodo(*periodo);
  if (!p.erro.empty()) {
    Aviso(p.erro);
    Aviso(kFalha);
    return;
  }
  if (!p.informado || !MD) return;
  const Date de{p.inicio.year(), p.inicio.month(), p.inicio.day()};
  const Date ate{p.fim.year(), p.fim.month(), p.fim.day()};
  std::unique_ptr<report::TRDprint> proprio;
  if (!MD_Comum || !MD_Comum->RDprint1) proprio = std::make_unique<report::TRDprint>(nullptr, "RDprint1");
  report::TRDprint& r = proprio ? *proprio : *MD_Comum->RDprint1;
  try {
    std::unique_ptr<core::TEsperaScope> espera = std::make_unique<core::TEsperaScope>();
    Application->ProcessMessages();
    db::Connection& c = *MD->ZConnection1;
    CabecalhoSintetica cab;
    // The main window's company label, as it reads there.
    cab.empresa = ExtraiCampo(2, "|", TextoEmpresa) + " | " + ExtraiCampo(3, "|", TextoEmpresa);
    cab.de = periodo->MaskEdit1->Text();
    cab.ate = periodo->MaskEdit2->Text();
    cab.administrador = UsuarioLogado.empty() || UsuarioAdministrador(c, UsuarioLogado);
    // The client whose invoices a non-administrator does not see: an
    // installation setting, its CPF or CNPJ written as the registry stores it.
    cab.cliente_oculto = text::Trim(core::LeConfiguracao("ClienteOcultoListagem"));
    const std::vector<NotaSintetica> notas = NotasSinteticas(c, CodEmpresaAtual, de, ate);
    const std::vector<ProdutoSintetico> produtos =
        cab.administrador ? ProdutosSinteticos(c, CodEmpresaAtual, de, ate) : std::vector<ProdutoSintetico>{};
    ListagemSintetica(r, cab, notas, produtos);
    espera.reset();
  } catch (const std::exception&) {
    r.Abortar();
    Aviso(kFalha);
    return;
  }
  r.Fechar();
}

}  // namespace quinvo::reports
