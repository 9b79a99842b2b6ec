// Every main-menu item: the overlay while its module is open, the module
// (or the placeholder of a module not built yet), the name recorded and
// counted, the overlay released, also when the module raises; and the items
// with rules of their own.
#include "support/forms/forced_update_form.h"
#include <gtest/gtest.h>

#include "core/forms/overlay.h"
#include "core/forms/periodo_form.h"
#include "core/system/globals.h"
#include "platform/report/preview.h"
#include "platform/report/testing/page_reading.h"
#include "platform/ui/testing/helpers.h"
#include "reports/forms/listagem_sintetica.h"
#include "reports/forms/movimentacao_estoque.h"
#include "shell/main/inicializa_sistema.h"
#include "shell/main/menu_handlers.h"
#include "shell/main/menu_tree.h"
#include "sales/common/customization.h"
#include "shell/main/module_registry.h"
#include "shell/main/shell_globals.h"
#include "shell/main/testing/shell_fixture.h"

namespace quinvo::shell::testing {
namespace {

using namespace quinvo::ui;
using ui::testing::ScriptedDialogs;

class ModuleOpening : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    CriaEmpresa(1, "EMPRESA", "FANTASIA");
    form_ = CriaEMostra();
    // Every module the menu opens has a form of its own here (a placeholder
    // alone is not counted as a use); the prompts of their own stay out.
    std::vector<std::pair<std::string, std::string>> modulos{{"TVendas1Form1", "Vendas"}};
    for (const ItemMenu* item : FolhasMenuPrincipal())
      if (!item->classe.empty()) modulos.emplace_back(item->classe, item->titulo);
    for (const auto& [classe, titulo] : modulos) {
      if (ModuloRegistrado(classe)) continue;
      RegistraModulo(classe, [titulo = titulo](TComponent* o) { return new TForm(o, "ModuloDeTeste", titulo); });
      registrados_.push_back(classe);
    }
  }
  void TearDown() override {
    for (const std::string& c : registrados_) RemoveRegistroModulo(c);
    ShellTest::TearDown();
  }
  std::vector<std::string> registrados_;
  TMenuItem* Menu(std::string_view nome) { return form_->Find<TMenuItem>(nome); }
  int Cliques(const std::string& modulo) {
    return Contagem("select coalesce(sum(Cliques), 0) from CadAtalhos where Modulos = '" + modulo + "'");
  }
  // Scripts the placeholder of the next module: records its caption and
  // whether the overlay was up.
  void EsperaModulo(ScriptedDialogs& s, std::string* legenda, bool* com_overlay) {
    s.Modal<TForm>([legenda, com_overlay](TForm& f) {
      *legenda = f.Caption();
      *com_overlay = core::TransparenciaForm1 != nullptr;
      f.SetModalResult(mrOk);
    });
  }
  TMenuPrincipalForm1* form_ = nullptr;
};

TEST_F(ModuleOpening, EveryPatternItemOpensItsModuleUnderTheOverlayAndCountsIt) {
  for (const ItemMenu* item : FolhasMenuPrincipal()) {
    if (item->tipo != TipoItem::Padrao && item->tipo != TipoItem::SemTransparencia) continue;
    if (ItemRodaRotina(*item)) continue;  // a report routine, below
    SCOPED_TRACE(std::string(item->nome));
    ScriptedDialogs s;
    std::string legenda;
    bool com_overlay = false;
    EsperaModulo(s, &legenda, &com_overlay);
    ModuloAtual.clear();
    // The ranking keeps 11 rows: start each item from an empty count.
    Executa("delete from CadAtalhos");
    ASSERT_TRUE(ui::testing::Click(Menu(item->nome)));
    s.ExpectAllUsed();
    EXPECT_EQ(legenda, item->titulo);
    EXPECT_EQ(com_overlay, item->tipo == TipoItem::Padrao);
    EXPECT_EQ(core::TransparenciaForm1, nullptr);
    EXPECT_EQ(Application->FindComponent("ModuloDeTeste"), nullptr);  // freed
    EXPECT_EQ(ModuloAtual, item->modulo);
    EXPECT_EQ(Contagem("select count(*) from CadAtalhos"), item->modulo.empty() ? 0 : 1);
    if (!item->modulo.empty()) EXPECT_EQ(Cliques(std::string(item->modulo)), 1);
  }
}

TEST_F(ModuleOpening, ThePlaceholderNamesTheModule) {
  RemoveRegistroModulo("TCadClientesForm1");
  RemoveRegistroModulo("TContaCorrenteForm1");
  ScriptedDialogs s;
  s.Modal<TModuloIndisponivelForm1>([](TModuloIndisponivelForm1& f) {
    EXPECT_EQ(f.Label1->Caption(), "Cadastro de Clientes");
    EXPECT_EQ(f.Label2->Caption(), "Módulo ainda não disponível nesta versão.");
    EXPECT_EQ(f.PanelBlue->Caption(), "   Cadastro de Clientes");
    ui::testing::Click(f.BitBtn1);
  });
  ModuloAtual.clear();
  ui::testing::Click(Menu("InclusoeManuteno1"));
  // Escape closes it as its OK button does.
  s.Modal<TModuloIndisponivelForm1>([](TModuloIndisponivelForm1& f) { ui::testing::Key(&f, VK_ESCAPE); });
  ui::testing::Click(Menu("ContaCorrente1"));
  s.ExpectAllUsed();
  EXPECT_EQ(ModuloIndisponivelForm1, nullptr);
  // Only the notice was shown: no module was used, so none is counted.
  EXPECT_EQ(ModuloAtual, "");
  EXPECT_EQ(Contagem("select count(*) from CadAtalhos"), 0);
  EXPECT_EQ(form_->SpeedButton(2)->Caption(), "");
}

TEST_F(ModuleOpening, AModuleThatRaisesLeavesNoOverlayAndCountsNothing) {
  ModuloAtual = "antes";
  ScriptedDialogs s;
  s.Modal<TForm>([](TForm&) { throw Exception("falha do módulo"); });
  ui::testing::Click(Menu("Cancelarl2"));
  s.ExpectAllUsed();
  EXPECT_EQ(core::TransparenciaForm1, nullptr);
  EXPECT_EQ(ModuloAtual, "antes");
  EXPECT_EQ(Cliques("Manutenção de Nota Fiscal (Cancelar)"), 0);
  EXPECT_TRUE(s.Shown("falha do módulo."));
}

TEST_F(ModuleOpening, ARegisteredModuleFormIsOpenedInsteadOfThePlaceholder) {
  struct TNumeroNF : TForm {
    explicit TNumeroNF(TComponent* o) : TForm(o, "NumeroNFForm1", "Número NF") {
      PageControl1 = new TPageControl(this, "PageControl1", this);
      TabSheet1 = new TTabSheet(this, "TabSheet1", PageControl1);
      TabSheet2 = new TTabSheet(this, "TabSheet2", PageControl1);
      PageControl1->SetActivePage(TabSheet2);
    }
    TPageControl* PageControl1;
    TTabSheet *TabSheet1, *TabSheet2;
  };
  RegistraModulo("TNumeroNFForm1", [](TComponent* o) { return new TNumeroNF(o); });
  ScriptedDialogs s;
  s.Modal<TNumeroNF>([](TNumeroNF& f) {
    EXPECT_EQ(f.PageControl1->ActivePage(), f.TabSheet1);  // opened on its first tab
    f.SetModalResult(mrOk);
  });
  ui::testing::Click(Menu("NmerodaNotaFiscal1"));
  s.ExpectAllUsed();
  RemoveRegistroModulo("TNumeroNFForm1");
  EXPECT_EQ(ModuloAtual, "Número de Nota Fiscal");
}

TEST_F(ModuleOpening, VoidingNumbersEndsOnTheFirstOfNovember2026) {
  struct Caso {
    Date hoje;
    bool abre;
  } casos[] = {{{2026, 10, 31}, true}, {{2026, 11, 1}, false}, {{2027, 1, 5}, false}};
  for (const Caso& c : casos) {
    Hoje = [d = c.hoje] { return d; };
    ScriptedDialogs s;
    std::string legenda;
    bool overlay = false;
    if (c.abre) EsperaModulo(s, &legenda, &overlay);
    ModuloAtual.clear();
    ui::testing::Click(Menu("Inutilizar1"));
    s.ExpectAllUsed();
    EXPECT_EQ(s.Shown(kMensagemInutilizacao), !c.abre);
    EXPECT_EQ(ModuloAtual, c.abre ? "Manutenção de Nota Fiscal (Inutilizar)" : "");
    if (c.abre) {
      EXPECT_EQ(legenda, "Inutilizar Número");
      EXPECT_TRUE(overlay);
    }
  }
}

TEST_F(ModuleOpening, CurrentAccountNeedsAScreenOf1024x768) {
  struct Caso {
    int largura, altura;
    bool abre;
  } casos[] = {{1000, 700, false}, {1000, 800, true}, {1280, 700, true}};
  for (const Caso& c : casos) {
    FixaTela(c.largura, c.altura, 0);
    form_->Timer1->SetEnabled(false);
    ScriptedDialogs s;
    std::string legenda;
    bool overlay = false;
    if (c.abre) EsperaModulo(s, &legenda, &overlay);
    ModuloAtual.clear();
    ui::testing::Click(Menu("ContaCorrente1"));
    s.ExpectAllUsed();
    EXPECT_EQ(s.Shown(kMensagemResolucaoContaCorrente), !c.abre) << c.largura << "x" << c.altura;
    EXPECT_EQ(ModuloAtual, c.abre ? "Conta Corrente" : "");
    EXPECT_TRUE(form_->Timer1->Enabled());
    EXPECT_EQ(core::TransparenciaForm1, nullptr);
  }
  EXPECT_EQ(MesAtual, 3);
  EXPECT_EQ(AnoAtual, 2026);
}

// The ledger opens with the period dialog preset with the current month,
// which stays for the ledger's own use.
TEST_F(ModuleOpening, TheLedgerPeriodIsTheCurrentMonth) {
  struct Caso {
    Date hoje;
    const char* de;
    const char* ate;
  } casos[] = {{{2026, 3, 15}, "01/03/2026", "31/03/2026"},
               {{2028, 2, 3}, "01/02/2028", "29/02/2028"},
               {{2027, 2, 28}, "01/02/2027", "28/02/2027"},
               {{2026, 12, 31}, "01/12/2026", "31/12/2026"}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.de);
    Hoje = [d = c.hoje] { return d; };
    ScriptedDialogs s;
    std::string de, ate;
    s.Modal<TForm>([&](TForm& f) {
      ASSERT_NE(core::PeriodoForm1, nullptr);
      de = core::PeriodoForm1->MaskEdit1->Text();
      ate = core::PeriodoForm1->MaskEdit2->Text();
      f.SetModalResult(mrOk);
    });
    ui::testing::Click(Menu("ContaCorrente1"));
    s.ExpectAllUsed();
    EXPECT_EQ(de, c.de);
    EXPECT_EQ(ate, c.ate);
    EXPECT_NE(core::PeriodoForm1, nullptr);
    EXPECT_EQ(MesAtual, c.hoje.month);
    EXPECT_EQ(AnoAtual, c.hoje.year);
  }
  core::LiberaPeriodoForm1();
}

TEST_F(ModuleOpening, PublicNFeQueryPageByEnvironment) {
  struct Caso {
    const char* ambiente;
    const char* url;
  } casos[] = {{"1 - PRODUÇÃO", kConsultaNFeProducao},
               {"2 - HOMOLOGAÇÃO", kConsultaNFeHomologacao},
               {"", kConsultaNFeHomologacao},
               {"2", ""},
               {"OUTRO", ""}};
  for (const Caso& c : casos) EXPECT_EQ(PaginaConsultaNFe(c.ambiente), c.url) << c.ambiente;

  std::vector<std::string> abertas;
  AbreNavegador = [&](const std::string& url) {
    EXPECT_NE(core::TransparenciaForm1, nullptr);
    abertas.push_back(url);
  };
  Executa("update CadEmpresas set AmbienteNFe = '1 - PRODUÇÃO'");
  InicializaSistema(form_);
  ui::testing::Click(Menu("ConsultarNFe1"));
  ASSERT_EQ(abertas.size(), 1u);
  EXPECT_EQ(abertas[0], kConsultaNFeProducao);
  EXPECT_EQ(core::TransparenciaForm1, nullptr);
}

TEST_F(ModuleOpening, ItemsWithRulesOfTheirOwn) {
  {
    // In development: the plain message, under the overlay, for both items.
    for (const char* item : {"Contbil1", "FCont1"}) {
      ScriptedDialogs s;
      ui::testing::Click(Menu(item));
      EXPECT_EQ(s.Log().size(), 1u) << item;
      EXPECT_TRUE(s.Shown(kMensagemEmDesenvolvimento)) << item;
      EXPECT_EQ(core::TransparenciaForm1, nullptr);
      EXPECT_TRUE(ModuloAtual.empty());
    }
  }
  {
    // Sales entry: the quick-access hub unless the setting says "Não". The
    // wizard itself is linked in through the reports: a stand-in here.
    const core::FabricaModulo assistente = core::FabricaDoModulo("TVendas1Form1");
    RegistraModulo("TVendas1Form1", [](TComponent* o) { return new TForm(o, "ModuloDeTeste", "Vendas"); });
    struct Restaura {
      core::FabricaModulo f;
      ~Restaura() {
        if (f) core::RegistraModulo("TVendas1Form1", f);
      }
    } restaura{assistente};
    Executa("insert into Customizacao (IntegrarModulosAcessRapido) values ('Sim')");
    ScriptedDialogs s;
    std::string legenda;
    bool overlay = false;
    EsperaModulo(s, &legenda, &overlay);
    ui::testing::Click(Menu("LanamentodeVendas1"));
    EXPECT_EQ(legenda, "Menu Acesso Rápido Faturamentos");
    // The sales settings are read from the table as the entry opens.
    EXPECT_EQ(vendas::CampoCustomizacao(8), "Sim");
    Executa("update Customizacao set IntegrarModulosAcessRapido = 'Não'");
    PaginaVenda = 3;
    EsperaModulo(s, &legenda, &overlay);
    ui::testing::Click(Menu("LanamentodeVendas1"));
    s.ExpectAllUsed();
    EXPECT_EQ(legenda, "Vendas");
    EXPECT_EQ(vendas::CampoCustomizacao(8), "Não");
    EXPECT_EQ(PaginaVenda, 0);
    EXPECT_EQ(ModuloAtual, "Lançamento para Vendas");
  }
  {
    // Incoming invoices set today's date before their form opens.
    DataAtual = Date{};
    Hoje = [] { return Date{2026, 5, 20}; };
    ScriptedDialogs s;
    std::string legenda;
    bool overlay = false;
    EsperaModulo(s, &legenda, &overlay);
    ui::testing::Click(Menu("LanamentodeCompras1"));
    s.ExpectAllUsed();
    EXPECT_EQ(legenda, "Notas Fiscais de Entrada");
    EXPECT_EQ(DataAtual, (Date{2026, 5, 20}));
    // The register opens on that month.
    EXPECT_EQ(MesReferencia, 5);
    EXPECT_EQ(AnoReferencia, 2026);
    EXPECT_EQ(ModuloAtual, "Escriturar Entradas (NF Compras)");
  }
  {
    // The about box is a real module; it records nothing.
    ModuloAtual = "x";
    RegistraModulo("TSobreForm1", [](TComponent* o) { return new TForm(o, "SobreForm1", "Sobre o QUINV"); });
    ScriptedDialogs s;
    std::string legenda;
    bool overlay = false;
    EsperaModulo(s, &legenda, &overlay);
    ui::testing::Click(Menu("SobreoSistema1"));
    s.ExpectAllUsed();
    RemoveRegistroModulo("TSobreForm1");
    EXPECT_EQ(legenda, "Sobre o QUINV");
    EXPECT_TRUE(overlay);
    EXPECT_EQ(ModuloAtual, "x");
  }
}

// The synthetic listing is a routine: the item asks its period under the
// overlay, prints it and records the module.
TEST_F(ModuleOpening, TheSyntheticListingItemRunsItsRoutine) {
  ScriptedDialogs s;
  bool overlay = false;
  s.Modal<core::TPeriodoForm1>([&](core::TPeriodoForm1& p) {
    overlay = core::TransparenciaForm1 != nullptr;
    p.MaskEdit1->SetText("01/03/2024");
    p.MaskEdit2->SetText("31/03/2024");
    ui::testing::Click(p.BitBtn1);
  });
  std::string textos;
  s.Modal<report::TPreviewForm>([&textos](report::TPreviewForm& p) {
    textos = report::testing::DocumentTexts(p.Doc());
    p.Close();
  });
  ModuloAtual.clear();
  ui::testing::Click(Menu("ListagemSintticadeProdutos1"));
  s.ExpectAllUsed();
  EXPECT_TRUE(overlay);
  EXPECT_EQ(core::TransparenciaForm1, nullptr);
  EXPECT_NE(textos.find("Listagem Sintética de Produtos do período de: 01/03/2024 até 31/03/2024\n"), std::string::npos)
      << textos;
  EXPECT_EQ(ModuloAtual, "Listagem Sintética de Produtos");
}

// The stock movement: its option menu, then the period, under the overlay.
TEST_F(ModuleOpening, TheStockMovementItemRunsItsRoutine) {
  ScriptedDialogs s;
  bool overlay = false;
  s.Modal<reports::TCadProdutosAjusteEstMenuImpForm1>([&](reports::TCadProdutosAjusteEstMenuImpForm1& m) {
    overlay = core::TransparenciaForm1 != nullptr;
    ui::testing::Click(m.SpeedButton1);  // no option ticked
  });
  s.Modal<core::TPeriodoForm1>([](core::TPeriodoForm1& p) {
    p.MaskEdit1->SetText("01/03/2024");
    p.MaskEdit2->SetText("31/03/2024");
    ui::testing::Click(p.BitBtn1);
  });
  ModuloAtual.clear();
  ui::testing::Click(Menu("Movimentao1"));
  s.ExpectAllUsed();
  EXPECT_TRUE(overlay);
  EXPECT_EQ(s.LastText(), "Nenhum dado para ser exibido!");
  EXPECT_EQ(core::TransparenciaForm1, nullptr);
  EXPECT_EQ(ModuloAtual, "Movimentação (Estoque)");
}

// When the updater's window was found, the updater replaces this program:
// the application ends at once, silently, under the overlay; otherwise the
// overlay goes and work goes on.
TEST_F(ModuleOpening, ForcedUpdateEndsTheProgramOnlyWhenTheUpdatersWindowWasFound) {
  for (bool iniciado : {false, true}) {
    SCOPED_TRACE(iniciado);
    ScriptedDialogs s;
    support::JanelaAtualizadorFTP = 0;
    terminou_ = 0;
    bool overlay = false;
    // The form keeps the updater's window when it found one.
    s.Modal<TForm>([iniciado, &overlay](TForm& f) {
      overlay = core::TransparenciaForm1 != nullptr;
      support::JanelaAtualizadorFTP = iniciado ? 42 : 0;
      f.SetModalResult(mrOk);
    });
    ui::testing::Click(Menu("ForarAtualizao1"));
    s.ExpectAllUsed();
    EXPECT_TRUE(overlay);
    EXPECT_EQ(terminou_, iniciado ? 1 : 0);
    EXPECT_EQ(core::TransparenciaForm1 != nullptr, iniciado);
    EXPECT_TRUE(s.Texts("message").empty()) << s.LastText();
    core::LiberaTransparencia();
  }
  support::JanelaAtualizadorFTP = 0;
}

TEST_F(ModuleOpening, ShortcutButtonsOpenTheirModule) {
  Executa("insert into CadAtalhos (Modulos, Cliques) values ('Posição dos Vales', 4)");
  Executa("insert into CadAtalhos (Modulos, Cliques) values ('Nome Desconhecido', 3)");
  InicializaSistema(form_);
  ASSERT_EQ(form_->SpeedButton(2)->Caption(), "Posição dos Vales");
  ASSERT_EQ(form_->SpeedButton(3)->Caption(), "Nome Desconhecido");
  {
    ScriptedDialogs s;
    std::string legenda;
    bool overlay = false;
    EsperaModulo(s, &legenda, &overlay);
    ui::testing::Click(form_->SpeedButton(2));
    s.ExpectAllUsed();
    EXPECT_EQ(legenda, "Posição de Orcamentos | Pedidos | Vales");
    // The module records its own name, which now ranks first.
    EXPECT_EQ(ModuloAtual, "Posição dos ORÇ | PED | VALES");
  }
  {
    ScriptedDialogs s;
    ui::testing::Click(form_->SpeedButton(3));
    EXPECT_TRUE(s.Log().empty());
    EXPECT_EQ(ModuloAtual, "Nome Desconhecido");
  }
}

}  // namespace
}  // namespace quinvo::shell::testing
