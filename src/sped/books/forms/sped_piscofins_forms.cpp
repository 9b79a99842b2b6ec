#include "sped/books/forms/sped_piscofins_forms.h"

#include "core/forms/module_registry.h"
#include "core/forms/theme.h"

namespace quinvo::sped::books {

using namespace quinvo::ui;

namespace {
const core::ModuleRegistration kMenu{"TGerarSpedPISCOFINSMenuForm1",
                                     [](TComponent* o) { return new TGerarSpedPISCOFINSMenuForm1(o); }};
constexpr int kLarguraMenu = 190;
}  // namespace

TGerarSpedPISCOFINSMenuForm1::TGerarSpedPISCOFINSMenuForm1(TComponent* owner)
    : TFormSped(owner, "GerarSpedPISCOFINSMenuForm1", "Menu Gerar Sped PIS COFINS", "   Sped PIS COFINS",
                kLarguraMenu + 900, 600),
      pagina_(this, nullptr) {
  GerarSpedPISCOFINSMenuForm1 = this;
  SetGlobal(GerarSpedPISCOFINSMenuForm1);
  PanelMenu = new TPanel(this, "PanelMenu", Panel1);
  PanelMenu->SetAlign(alLeft);
  PanelMenu->SetWidth(kLarguraMenu);
  PanelMenu->SetBevelOuter(bvNone);
  Panel2 = new TPanel(this, "Panel2", Panel1);
  Panel2->SetAlign(alClient);
  Panel2->SetBevelOuter(bvNone);
  pagina_ = PaginaMenu(this, Panel2);
  const auto b = CriaBotoesMenu(this, PanelMenu, pagina_,
                                {{"Configurar Sped  PIS e COFINS", "TCadEmpresasSpedPISCOFINSForm1"},
                                 {"Dados do Contador", "TSpedContadorForm1"},
                                 {"Gerar Sped PIS COFINS", "TGerarSpedPISCOFINSForm1"}});
  SpeedButton1 = b[0];
  SpeedButton2 = b[1];
  SpeedButton3 = b[2];
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnClose = [this](TObject*, TCloseAction&) { FechaFormulariosMenu(); };
  Created();
}

TGerarSpedPISCOFINSMenuForm1::~TGerarSpedPISCOFINSMenuForm1() {
  pagina_.Fecha();
  if (GerarSpedPISCOFINSMenuForm1 == this) GerarSpedPISCOFINSMenuForm1 = nullptr;
}

void TGerarSpedPISCOFINSMenuForm1::FechaFormulariosMenu() { pagina_.Fecha(); }

}  // namespace quinvo::sped::books
