// The wizard's main menu: its five top menus in their fixed order, the
// registries of "Cadastros", the look-ups of "Diversos", the item tools of
// "Ferramentas" and the maintenance commands of "Manutenção".
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QUrl>

#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <set>

#include "core/data/md.h"
#include "core/forms/module_registry.h"
#include "core/forms/overlay.h"
#include "core/settings/installation_settings.h"
#include "core/sqlite/md_sqlite.h"
#include "core/system/globals.h"
#include "core/tabledata/table_modules.h"
#include "core/text/text_routines.h"
#include "editions/jx/forms/jx_forms.h"
#include "editions/quelvix/forms/vendas_certificado_quelvix_form.h"
#include "platform/base/exception.h"
#include "platform/base/text.h"
#include "platform/ui/dialogs.h"
#include "sales/common/customization.h"
#include "sales/common/item_commands.h"
#include "sales/common/sale_slots.h"
#include "sales/entry/forms/menu_vendas_form.h"
#include "sales/entry/forms/vendas1_form.h"
#include "sales/entry/forms/vendas1_pages.h"
#include "sales/entry/sale_dialog_globals.h"
#include "sales/entry/forms/vendas_ajustar_contador_form.h"
#include "sales/entry/forms/vendas_customizacao_form.h"
#include "sales/entry/forms/vendas_inf_comerciais_form.h"
#include "sales/entry/forms/vendas_seleciona_cli_form.h"
#include "sales/common/sale_state.h"
#include "sped/books/forms/manut_forms.h"
#include "support/forms/remote_support_form.h"

namespace quinvo::sales::entry {

using namespace quinvo::ui;

namespace {

// The registries of "Cadastros", in menu order.
struct Cadastro {
  // Name given to the menu item and the key of the whole table: CadastroClick, ItemMenu and the
  // per-registry branches compare it letter by letter, so a rename here must be made in those
  // branches too.
  const char* item;
  // Besides being the text shown, it is what DireitosDosCadastros looks for among the user's
  // modules when `por_direito` is set. Rewording such a caption without changing the stored rights
  // would turn the entry off.
  const char* legenda;
  // Class name under which the module registry knows the form. It decides whether the entry is
  // visible and which factory CadastroClick runs.
  const char* classe;
  bool por_direito;  // on only with a module right of the same caption
  // Opening words of the error CadastroClick raises; the text of the caught exception is appended
  // after the two carriage returns.
  const char* falha;
};
// One row drives three places: the entry built by CriaMenu, its enabling in DireitosDosCadastros
// and its opening in CadastroClick. The row order is the menu order, and two rows also serve as
// anchors for the JX entries.
constexpr Cadastro kCadastros[] = {
    {"CadastrodeBancos1", "Cadastro de Bancos", "TCadBancosForm1", true, "Falha no módulo Cadastro de Bancos!\r\r"},
    {"CadastrodeCFOP1", "Cadastro de CFOP", "TCadNatOperacaoForm1", true, "Falha no módulo Cadastro de CFOP!\r\r"},
    {"CadastrodeDecretos1", "Cadastro de Decretos", "TCadDecretosForm1", false,
     "Falha no módulo Cadastro de Decretos!\r\r"},
    {"CadastrodeEmail1", "Cadastro de E-mail", "TCadEmailForm1", true, "Falha no módulo Cadastro de E-Mail!\r\r"},
    {"CadastrodeICMSporUF1", "Cadastro de ICMS por UF", "TVendasCadICMSUFForm1", false,
     "Falha no módulo Cadastro de ICMS por UF!\r\r"},
    {"CadastrodeNCM1", "Cadastro de NCM", "TCadNCMForm1", true, "Falha no módulo Cadastro de NCM!\r\r"},
    {"CadastrodeProdutos1", "Cadastro de Produtos", "TCadProdutosForm1", true,
     "Falha no módulo Cadastro de Produtos!\r\r"},
    {"CadastrodeTransportadoras1", "Cadastro de Transportadoras", "TCadTransportadorasForm1", true,
     "Falha no módulo Cadastro de Transportadoras!\r\r"},
    {"CadastrodeUnidades1", "Cadastro de Unidades", "TCadUnidadesForm1", true,
     "Falha no módulo Cadastro de Unidades!\r\r"},
};


// The bank registry closes the shared bank table; the sale's account lists are bound to it.
void ReabreBancos(const std::string& nome) {
  // Does nothing for the other registries or when the table is still open, so CadastroClick can
  // call it both after a normal close and after a failure.
  if (nome == "CadastrodeBancos1" && MD_Tb_Cad && !MD_Tb_Cad->ZTbCadBancos->Active()) MD_Tb_Cad->ZTbCadBancos->Open();
}

// Looks the address up under a settings key and passes the built-in one along as the default, so
// an installation can point a command elsewhere.
std::string PortalNFe(const char* chave, const char* padrao) { return core::LeConfiguracao(chave, padrao); }

}  // namespace

// Chooses the form the overlay is laid on: the sales menu when it exists, otherwise the wizard.
// Callers ask at the moment of the click, because the menu form may come or go after the wizard's
// menu was built.
ui::TForm* Cobertura(ui::TForm* assistente) { return MenuVendasForm1 ? MenuVendasForm1 : assistente; }

// Builds the item tree first and the visible bar last. ItemMenu and both rights methods search
// this tree, so they can run only after this one. Visibility is settled here by edition and
// registered modules; the rights methods change only whether an item is enabled.
void TVendas1Form1::CriaMenu() {
  MainMenu1 = new TMainMenu(this, "MainMenu1");
  TMenuItem* raiz = MainMenu1->Items();
  // Makes one item under `pai`, owned by the wizard. Without an action OnClick stays unset, which
  // is how plain parents such as "Arquivo" and entries such as "Contabil" are made.
  auto item = [this](TMenuItem* pai, const char* nome, const char* legenda, std::function<void()> acao = {}) {
    auto* m = new TMenuItem(this, nome, pai, legenda);
    // The action is captured by copy because the click comes long after this helper and its
    // arguments are gone.
    if (acao) m->OnClick = [acao](TObject*) { acao(); };
    return m;
  };
  auto* arquivo = item(raiz, "Arquivo1", "Arquivo");
  item(arquivo, "Sair1", "Sair", [this] { Close(); });

  // The JX edition's registries and item details, the Quelvix edition's
  // certificate of the item under the cursor (the last of "Ferramentas").
  // Their dialogs open straight over the wizard: only the "Cadastros"
  // registries of the program lay the overlay.
  const bool jx = vendas::CampoCustomizacao(1) == "JX";
  // Both edition flags are read once, while the menu is being built; a later change of that
  // customization field does not show or hide these entries until a menu is built again.
  const bool quelvix = vendas::CampoCustomizacao(1) == "Quelvix";
  // Takes a factory instead of a form, so the dialog is created at the click and freed as soon as
  // ShowModal returns. The click handlers capture this helper by copy, since it is a local of
  // CriaMenu.
  auto modal = [](auto fabrica) {
    std::unique_ptr<ui::TForm> f(fabrica());
    f->ShowModal();
  };
  auto* cadastros = item(raiz, "Ferramentas1", "Cadastros");
  for (const Cadastro& c : kCadastros) {
    // The name is copied into a string of its own for the handler, which hands it to CadastroClick
    // to find the row again.
    auto* m = item(cadastros, c.item, c.legenda, [this, nome = std::string(c.item)] { CadastroClick(nome); });
    // A registry this program does not have is not offered.
    m->SetVisible(core::ModuloRegistrado(c.classe));
    // The JX registries sit right after the banks and after the ICMS by state.
    if (std::string_view(c.item) == "CadastrodeBancos1")
      item(cadastros, "CapturaClickCadCalibracao", "Cadastro de Calibração", [modal, this] {
        modal([this] { return new editions::jx::TCadCalibracaoForm1(this); });
      })->SetVisible(jx);
    // Adding the JX entry inside the loop is what places it: the entry goes in right after its
    // anchor row, before the next row is added. With the JX edition the order runs ICMS por UF,
    // Metrologista, NCM.
    if (std::string_view(c.item) == "CadastrodeICMSporUF1")
      item(cadastros, "CapturaClickCadMetrologista", "Cadastro de Metrologista", [modal, this] {
        modal([this] { return new editions::jx::TCadMetrologistaForm1(this); });
      })->SetVisible(jx);
  }

  auto* diversos = item(raiz, "Diversos1", "Diversos");
  item(diversos, "InfComerciasCliente1", "Inf. Comercias Cliente", [this] { InfComerciasCliente1Click(this); });
  // The label print, offered when the program holds it.
  item(diversos, "ImprimirEtiquetas1", "Imprimir Etiquetas", [] { vendas::Chama(vendas::Slots().ImprimirEtiquetas); })
      ->SetVisible(static_cast<bool>(vendas::Slots().ImprimirEtiquetas));
  item(diversos, "ComplCadastralCliente1", "Compl. Cadastral Cliente", [this] { ComplCadastralCliente1Click(this); });

  auto* ferramentas = item(raiz, "Ferramentas2", "Ferramentas");
  item(ferramentas, "ImportarItensdoXML1", "Importar Itens do XML", [this] { ImportarItensdoXML1Click(this); });
  item(ferramentas, "ReutilizarItensdeumaNFouPedidosEmitida1", "Reutilizar Itens de uma NF ou Pedido Emitido",
       [this] { ReutilizarItensdeumaNFouPedidosEmitida1Click(this); });
  item(ferramentas, "ListadeProdutosVendidos1", "Lista de Produtos Vendidos",
       [this] { ListadeProdutosVendidos1Click(this); })
      ->SetVisible(core::ModuloRegistrado("TMenuListaProdutosVendidosForm1"));
  item(ferramentas, "NmerodaNotaFiscal1", "Número da Nota Fiscal", [this] { NmerodaNotaFiscal1Click(this); });
  // The factory is asked for again at the click, and a missing one ends the command quietly. The
  // same module test below hides the entry, so the user normally never meets that case.
  auto* tabela = item(ferramentas, "TabeladeSituaoTributria1", "Tabela de Situação Tributária do ICMS", [this] {
    auto fabrica = core::FabricaDoModulo("TTabSitTributariaForm1");
    if (!fabrica) return;
    core::ComTransparencia(Cobertura(this), [&] {
      std::unique_ptr<ui::TForm> f(fabrica(this));
      f->ShowModal();
    });
  });
  tabela->SetVisible(core::ModuloRegistrado("TTabSitTributariaForm1"));
  // The EFD details of the current item's CFOP and ICMS situation; the
  // sibling entries have no command.
  auto* efd = item(ferramentas, "EditarIncluirEFD1", "Editar/Incluir EFD");
  // The only one of the four EFD entries with a handler; the three below it are created without an
  // action.
  item(efd, "Fiscal1", "Fiscal", [this] { Fiscal1Click(this); });
  item(efd, "Contabil1", "Contabil");
  item(efd, "FCont1", "FCont");
  item(efd, "PISCOFINS1", "PIS COFINS");
  // The item commands of the editions work on the staged items of the
  // items page: before that page exists there is no item to work on.
  auto itens_venda = [this]() -> db::Table* {
    // MD is tested along with MD_SQLite because the JX commands dereference MD->ZConnection1 as
    // soon as they get a table back, with no test of their own.
    db::Table* t = MD_SQLite && MD ? MD_SQLite->TbVendasItensTMP : nullptr;
    // The table must be open and hold a row, and the items page must exist. Otherwise the message
    // is shown and nullptr returned, which the callers' `if` turns into no action.
    if (t && t->Active() && !t->IsEmpty() && Pagina("TVendasLancProdutosForm1")) return t;
    ShowMessage("É necessário lançar um produto!");
    return nullptr;
  };

  // The per-item commands, done by the items page on its current item.
  std::map<std::string_view, void (TVendas1Form1::*)(TObject*)> nomeados = {
      {"AplicarDescontonoValorUnitdoProduto1", &TVendas1Form1::AplicarDescontonoValorUnitdoProduto1Click},
      {"AplicarIVAnoProduto1", &TVendas1Form1::AplicarIVAnoProduto1Click},
      {"EditarIncluirCSTIBSCBSIS1", &TVendas1Form1::EditarIncluirCSTIBSCBSIS1Click},
      {"EditarIncluirCSTIBSCBSISResumido1", &TVendas1Form1::EditarIncluirCSTIBSCBSISResumido1Click},
      {"EditarIncluirCalcICMSSTRetAntCompra1", &TVendas1Form1::EditarIncluirCalcICMSSTRetAntCompra1Click},
      {"EditarIncluirCSTIPI1", &TVendas1Form1::EditarIncluirCSTIPI1Click},
      {"EditarIncluirCSTPISeCOFINS1", &TVendas1Form1::EditarIncluirCSTPISeCOFINS1Click},
      {"EditarIncluirDetalhesdoISSQN1", &TVendas1Form1::EditarIncluirDetalhesdoISSQN1Click},
      {"EditarIncluirDiferimentoFCPICMS1", &TVendas1Form1::EditarIncluirDiferimentoFCPICMS1Click},
      {"EditarIncluirModBCICMSeICMSST1", &TVendas1Form1::EditarIncluirModBCICMSeICMSST1Click},
      {"EditarIncluirMotDesICMSReduo1", &TVendas1Form1::EditarIncluirMotDesICMSReduo1Click},
      {"EditarIncluirMotDesICMSST1", &TVendas1Form1::EditarIncluirMotDesICMSST1Click},
      {"EditarIncluirItensdeImportao1", &TVendas1Form1::EditarIncluirItensdeImportao1Click},
      {"EditarIncluirUnidadeTributvelExportao1", &TVendas1Form1::EditarIncluirUnidadeTributvelExportao1Click},
      {"EditarIncluirIndEscalaRelevante1", &TVendas1Form1::EditarIncluirIndEscalaRelevante1Click},
  };
  // The shared command list sets order and captions. A name found in `nomeados` goes to its own
  // Click method, any other straight to ComandoDoItem; the methods in the map only pass their name
  // on, so both routes end in the same place. A command added to the list therefore works without
  // an entry in the map.
  for (const vendas::ComandoItem& c : vendas::kComandosItem) {
    auto* m = new TMenuItem(this, c.nome, ferramentas, c.legenda);
    if (auto h = nomeados.find(c.nome); h != nomeados.end())
      m->OnClick = [this, f = h->second](TObject* s) { (this->*f)(s); };
    else
      m->OnClick = [this, nome = std::string(c.nome)](TObject*) { ComandoDoItem(nome); };
  }
  // The editions' entries come after the design entries: the JX item
  // details, then the Quelvix certificate of the item under the cursor.
  item(ferramentas, "CapturaClickDetalhesOS", "Detalhes da OS", [itens_venda] {
    // The table is passed by reference, so this runs only once itens_venda has returned a real
    // one. The dialog works on whatever row is current at the click.
    if (db::Table* t = itens_venda()) editions::jx::DetalhesOS(*t, *MD->ZConnection1);
  })->SetVisible(jx);
  item(ferramentas, "CapturaClickDetalhesCalibracao", "Detalhes da Calibração", [itens_venda] {
    if (db::Table* t = itens_venda()) editions::jx::DetalhesCalibracao(*t, *MD->ZConnection1);
  })->SetVisible(jx);
  item(ferramentas, "CapturaClickCertificadoQuelvix", "Editar/Incluir Certificado", [itens_venda] {
    if (db::Table* t = itens_venda()) editions::quelvix::EditarCertificadoQuelvix(t);
  })->SetVisible(quelvix);

  auto* manutencao = item(raiz, "Manuteno1", "Manutenção");
  item(manutencao, "ConsultarNFe1", "Consultar NFe", [this] { ConsultarNFe1Click(this); });
  item(manutencao, "DisponibilidadeSefaz1", "Disponibilidade Sefaz", [this] { DisponibilidadeSefaz1Click(this); });
  // A caption of "-" makes a separator line. It still takes an index among its siblings, so
  // removing it would shift every item below.
  item(manutencao, "N1", "-");
  item(manutencao, "SalvarItenspararesgatar1", "1 - Salvar Itens para resgatar",
       [this] { SalvarItenspararesgatar1Click(this); });
  item(manutencao, "ResgatarItenssalvos1", "2 - Resgatar Itens salvos", [this] { ResgatarItenssalvos1Click(this); });
  item(manutencao, "AjustarContadorIndependentePedOS1", "Ajustar Contador Indep. p/ Ped/OS",
       [this] { AjustarContadorIndependentePedOS1Click(this); });
  // The seventh item (index 6, the separator counted).
  item(manutencao, "Customizao1", "Customização", [this] { Customizao1Click(this); });
  // Unlike the registries, this dialog opens straight over the wizard, without the overlay.
  item(manutencao, "BaixarPacoteNFe1", "Baixar Pacote NFe", [this] {
    auto fabrica = core::FabricaDoModulo("TBaixarPacoteNFeForm1");
    if (!fabrica) return;
    std::unique_ptr<ui::TForm> f(fabrica(this));
    f->ShowModal();
  })->SetVisible(core::ModuloRegistrado("TBaixarPacoteNFeForm1"));
  item(manutencao, "ConexoRemota1", "Conexão Remota", [] { support::AbrirConexaoRemota(); });
  // Name and caption come from a shared constant, and the work is done through a slot. Cobertura
  // is evaluated inside the handler, so the slot gets the form that is on top at that time.
  item(manutencao, vendas::kComandoTabelasReforma.nome, vendas::kComandoTabelasReforma.legenda,
       [this] { vendas::Chama(vendas::Slots().AbrirTabelasReforma, Cobertura(this)); });

  PanelToolBar = new TPanel(this, "PanelToolBar", this);
  PanelToolBar->SetAlign(alTop);
  PanelToolBar->SetHeight(25);
  PanelToolBar->SetBevelOuter(bvNone);
  // Only the drawing of the bar depends on the container. Without one, the item tree built above
  // still exists and can be searched by name.
  if (QWidget* host = PanelToolBar->Container()) {
    auto* layout = new QHBoxLayout(host);
    // Layouts have margins by default; in a strip 25 high they would eat into the bar's room.
    layout->setContentsMargins(0, 0, 0, 0);
    QMenuBar* barra = MainMenu1->BuildMenuBar(host);
    // Keeps the bar inside the panel on desktops where Qt would otherwise move it to the system's
    // global menu bar.
    barra->setNativeMenuBar(false);
    layout->addWidget(barra);
  }
}

// Looks in the items page for a menu item with the same name as the wizard's and clicks it, so the
// command's logic lives in one place. The names on both sides must stay equal: a page without that
// item gets the same message as no page at all.
void TVendas1Form1::ComandoDoItem(const std::string& nome) {
  // The items page does the command on the item under its grid's cursor;
  // before that page exists the sale has no item.
  ui::TForm* pagina = Pagina(kPaginaItens);
  TMenuItem* m = pagina ? pagina->Find<TMenuItem>(nome) : nullptr;
  if (!m) {
    ShowMessage("É necessário lançar um produto!");
    return;
  }
  m->Click();
}

// This method and the ones after it give each command a method of its own that can be called
// directly. The string must match the item's name on the items page, as it is the only link
// between the two.
void TVendas1Form1::AplicarDescontonoValorUnitdoProduto1Click(TObject*) {
  ComandoDoItem("AplicarDescontonoValorUnitdoProduto1");
}
void TVendas1Form1::AplicarIVAnoProduto1Click(TObject*) { ComandoDoItem("AplicarIVAnoProduto1"); }
void TVendas1Form1::EditarIncluirCSTIBSCBSIS1Click(TObject*) { ComandoDoItem("EditarIncluirCSTIBSCBSIS1"); }
void TVendas1Form1::EditarIncluirCSTIBSCBSISResumido1Click(TObject*) {
  ComandoDoItem("EditarIncluirCSTIBSCBSISResumido1");
}
void TVendas1Form1::EditarIncluirCalcICMSSTRetAntCompra1Click(TObject*) {
  ComandoDoItem("EditarIncluirCalcICMSSTRetAntCompra1");
}
void TVendas1Form1::EditarIncluirCSTIPI1Click(TObject*) { ComandoDoItem("EditarIncluirCSTIPI1"); }
void TVendas1Form1::EditarIncluirCSTPISeCOFINS1Click(TObject*) { ComandoDoItem("EditarIncluirCSTPISeCOFINS1"); }
void TVendas1Form1::EditarIncluirDetalhesdoISSQN1Click(TObject*) { ComandoDoItem("EditarIncluirDetalhesdoISSQN1"); }
void TVendas1Form1::EditarIncluirDiferimentoFCPICMS1Click(TObject*) {
  ComandoDoItem("EditarIncluirDiferimentoFCPICMS1");
}
void TVendas1Form1::EditarIncluirModBCICMSeICMSST1Click(TObject*) { ComandoDoItem("EditarIncluirModBCICMSeICMSST1"); }
void TVendas1Form1::EditarIncluirMotDesICMSReduo1Click(TObject*) { ComandoDoItem("EditarIncluirMotDesICMSReduo1"); }
void TVendas1Form1::EditarIncluirMotDesICMSST1Click(TObject*) { ComandoDoItem("EditarIncluirMotDesICMSST1"); }
void TVendas1Form1::EditarIncluirItensdeImportao1Click(TObject*) { ComandoDoItem("EditarIncluirItensdeImportao1"); }
void TVendas1Form1::EditarIncluirUnidadeTributvelExportao1Click(TObject*) {
  ComandoDoItem("EditarIncluirUnidadeTributvelExportao1");
}
void TVendas1Form1::EditarIncluirIndEscalaRelevante1Click(TObject*) {
  ComandoDoItem("EditarIncluirIndEscalaRelevante1");
}

// Searches depth first from the root and returns the first exact, case-sensitive match, hidden and
// disabled items included. Needs MainMenu1 to have been created.
TMenuItem* TVendas1Form1::ItemMenu(std::string_view nome) const {
  // Held in a std::function because the lambda calls itself, which needs a named type; it captures
  // itself by reference and is used only within this call.
  std::function<TMenuItem*(TMenuItem*)> busca = [&](TMenuItem* m) -> TMenuItem* {
    if (m->Name() == nome) return m;
    for (int k = 0; k < m->Count(); ++k)
      if (TMenuItem* r = busca(m->Items(k))) return r;
    return nullptr;
  };
  return busca(MainMenu1->Items());
}

// Settles two entries by the user's administrator mark. With nobody logged in or no data module
// there is nothing to query: "Customização" is turned on and the label entry keeps the state it
// had.
void TVendas1Form1::DireitosDoMenu() {
  TMenuItem* customizacao = ItemMenu("Customizao1");
  if (UsuarioLogado.empty() || !MD) {
    customizacao->SetEnabled(true);
    return;
  }
  db::Query q;
  q.SetConnection(MD->ZConnection1);
  q.SQL.Add("SELECT Administrador FROM Permissoes WHERE Usuario = :Par0");
  q.ParamByName("Par0")->SetAsString(UsuarioLogado);
  q.Open();
  // The mark counts only when the trimmed field is exactly "Sim"; "SIM", "S", an empty field or a
  // user with no row all give false. IsEmpty is tested first so that no field is read from an
  // empty result.
  const bool administrador = !q.IsEmpty() && text::Trim(q.Fields(0)->AsString()) == "Sim";
  customizacao->SetEnabled(administrador);
  ItemMenu("ImprimirEtiquetas1")->SetEnabled(administrador);
}

// Turns on the registries whose caption is among the user's modules and turns off the other rows
// marked `por_direito`. Without a logged user or data module every entry keeps its state.
void TVendas1Form1::DireitosDosCadastros() {
  if (UsuarioLogado.empty() || !MD) return;
  db::Query q;
  q.SetConnection(MD->ZConnection1);
  q.SQL.Add("SELECT Modulos FROM PermissoesMod WHERE Senha = :Par0 ORDER BY Modulos");
  q.ParamByName("Par0")->SetAsString(SenhaUsuarioLogado);
  q.Open();
  // Names are trimmed on the way in, since the comparison with the captions is exact: a stored
  // "Cadastro de NCM " with trailing blanks still enables that entry.
  std::set<std::string> modulos;
  for (q.First(); !q.Eof(); q.Next()) modulos.insert(text::Trim(q.Fields(0)->AsString()));
  for (const Cadastro& c : kCadastros)
    if (c.por_direito) ItemMenu(c.item)->SetEnabled(modulos.count(c.legenda) > 0);
}

// Needs only a staged row, not the items page, so its test is looser than the one the edition
// commands use.
void TVendas1Form1::Fiscal1Click(TObject*) {
  db::Dataset* itens = MD_SQLite ? MD_SQLite->TbVendasItensTMP : nullptr;
  if (!itens || !itens->Active() || itens->IsEmpty()) {
    ShowMessage("É necessário lançar um produto!");
    return;
  }
  sped::books::EditaDetalhesEfdItem("VLP");
}

// Opens one registry under the overlay and then refreshes what the wizard shows from it. The order
// matters: remember the product being entered, run and free the form, reopen tables, reload lists,
// and last put the product query back. An unknown name or an unregistered class leaves without any
// effect.
void TVendas1Form1::CadastroClick(const std::string& nome) {
  const Cadastro* c = nullptr;
  for (const Cadastro& k : kCadastros)
    if (nome == k.item) c = &k;
  if (!c) return;
  auto fabrica = core::FabricaDoModulo(c->classe);
  if (!fabrica) return;
  // "Cadastro de Produtos" holds on to the product being entered: the
  // product picked into the items page's code box (full or simple group).
  bool mantido = false;
  if (nome == "CadastrodeProdutos1" && MD) {
    ui::TForm* itens = Pagina("TVendasLancProdutosForm1");
    auto codigo = [itens](const char* caixa) {
      auto* e = itens ? itens->Find<TEdit>(caixa) : nullptr;
      return e && !text::Trim(e->Text()).empty();
    };
    db::Query& p = *MD->ZQyCadProdutos;
    // The product is remembered only if an item is being entered with a code in either box and the
    // shared query stands on a row. The keys must be copied now, because the registry may move or
    // refill that query while it is open.
    if (vendas::VendaAtual.ItemDoCadastro == 1 && (codigo("Edit7") || codigo("Edit16")) && p.Active() &&
        !p.IsEmpty()) {
      CodGrupoSelecionado = p.FieldByName("CodGrupo")->AsString();
      CodProdutoSelecionado = p.FieldByName("CodProduto")->AsString();
      mantido = true;
    }
  }
  try {
    core::ComTransparencia(Cobertura(this), [&] {
      // Set before the factory runs, so the form can already read it while it is being created.
      if (nome == "CadastrodeDecretos1") OrigemChamada = "VD";
      std::unique_ptr<ui::TForm> f(fabrica(this));
      if (nome == "CadastrodeProdutos1")
        for (const char* painel : {"PanelClose", "PanelSpace", "PanelMinimize"})
          if (auto* p = f->Find<TPanel>(painel)) p->SetVisible(true);
      if (nome == "CadastrodeTransportadoras1")
        if (auto* p = f->Find<TPanel>("PanelClose")) p->SetVisible(true);
      if (auto* minimizar = f->Find<TPanel>("PanelMinimize")) {
        const bool esconde = nome == "CadastrodeCFOP1" || nome == "CadastrodeEmail1" || nome == "CadastrodeNCM1" ||
                             nome == "CadastrodeUnidades1";
        if (esconde) minimizar->SetVisible(false);
      }
      f->ShowModal();
      // Frees the form before the tables are reopened, so that anything it closes while being
      // destroyed is already closed when ReabreBancos checks.
      f.reset();
      ReabreBancos(nome);
      if (nome == "CadastrodeTransportadoras1") {
        // The NF-e details page's carrier list: the fixed choices, then every carrier.
        ui::TForm* detalhes = Pagina("TVendasDetalhesNFeForm1");
        // If the details page has not been created or has no such box, there is no list to refresh
        // and the step is skipped.
        auto* lista = detalhes ? detalhes->Find<TComboBox>("ComboBox1") : nullptr;
        if (lista && MD) {
          // Emptied first so that repeated visits to the registry do not pile up duplicates: with
          // two carriers stored, the list holds five entries each time.
          lista->Items().Clear();
          for (const char* fixo : {"RETIRA", "O PRÓPRIO", "NOSSO CARRO"}) lista->Items().Add(fixo);
          db::Query t;
          t.SetConnection(MD->ZConnection1);
          t.SQL.Add("SELECT Nome FROM CADTRANSPORTADORA");
          t.Open();
          for (t.First(); !t.Eof(); t.Next()) lista->Items().Add(text::TrimRight(t.Fields(0)->AsString()));
        }
      }
      // The items page's lists follow the registries they come from: the NCM
      // and unit lists before the client row is reopened, the CFOP list after.
      const bool paginaItens = Pagina("TVendasLancProdutosForm1") != nullptr;
      if ((nome == "CadastrodeNCM1" || nome == "CadastrodeUnidades1") && paginaItens) {
        // The origin must be in place before the slot is called, in case the reload depends on it.
        // The value stays set afterwards.
        OrigemChamada = "VLP";
        vendas::Chama(vendas::Slots().RecarregarListasItens,
                      nome == "CadastrodeNCM1" ? vendas::ListaItens::kNCMs : vendas::ListaItens::kUnidades);
      }
      if (nome == "CadastrodeProdutos1" && MD_Tb_Cad && !MD_Tb_Cad->ZTbCadSitTributaria->Active())
        MD_Tb_Cad->ZTbCadSitTributaria->Open();
      // Runs for every registry but these two; NCM and units have already reloaded their lists by
      // now, while CFOP waits for the step below.
      if (nome != "CadastrodeICMSporUF1" && nome != "CadastrodeTransportadoras1")
        vendas::Chama(vendas::Slots().LocalizarCliente);
      if (nome == "CadastrodeCFOP1" && paginaItens)
        vendas::Chama(vendas::Slots().RecarregarListasItens, vendas::ListaItens::kCFOPs);
      // Rebuilds the shared product query from the saved keys, whatever the registry left in it.
      // For group 5 and product 12, it loads all of group 5 and then moves to product 12, so the
      // item entry finds its product current again.
      if (mantido) {
        db::Query& p = *MD->ZQyCadProdutos;
        p.Close();
        p.SQL.Clear();
        for (const char* l : {"SELECT *", "FROM CadProdutos", "WHERE", "(CodGrupo) = :Par0"}) p.SQL.Add(l);
        p.ParamByName("Par0")->SetAsString(CodGrupoSelecionado);
        p.Open();
        // Opening the query leaves the cursor on the first product of the group; the search on
        // both keys brings it to the one being entered.
        p.Locate("CodGrupo;CodProduto", {db::Value(CodGrupoSelecionado), db::Value(CodProdutoSelecionado)});
      }
    });
  } catch (const std::exception& e) {
    // Here the form has already been destroyed by the unwinding, but the reopening inside the
    // block may have been skipped, so it is repeated before the error goes on.
    ReabreBancos(nome);
    // Raises a new exception so the user sees which registry failed, for example "Falha no módulo
    // Cadastro de NCM!", a blank line, then the original reason.
    throw Exception(std::string(c->falha) + e.what());
  }
}

namespace {
// The two client look-ups need the client of the sale chosen first.
bool ComCliente() { return MD && MD->ZQyCadClientes->Active() && !MD->ZQyCadClientes->IsEmpty(); }
}  // namespace

void TVendas1Form1::InfComerciasCliente1Click(TObject*) {
  // Leaves without a message, unlike the item commands, when no client row is loaded.
  if (!ComCliente()) return;
  core::ComTransparencia(Cobertura(this), [this] {
    auto f = std::make_unique<TVendasInfComerciaisForm1>(this);
    f->ShowModal();
  });
}

void TVendas1Form1::ComplCadastralCliente1Click(TObject*) {
  if (!ComCliente()) return;
  core::ComTransparencia(Cobertura(this), [this] {
    auto f = std::make_unique<TVendasComplCadastralClienteForm1>(this);
    f->ShowModal();
  });
}

void TVendas1Form1::AjustarContadorIndependentePedOS1Click(TObject*) {
  AjustarContadorIndependentePedOS(vendas::CampoCustomizacao(23));
}

void TVendas1Form1::NmerodaNotaFiscal1Click(TObject* sender) {
  vendas::Chama(vendas::Slots().AbrirNumeroNotaFiscal, sender);
}

// Asks which list is wanted, shows it, then restores the client and the open sale that the lists
// may have disturbed. If the choice menu is not registered, it returns before any of this.
void TVendas1Form1::ListadeProdutosVendidos1Click(TObject*) {
  OrigemListaProdVendidos = "VLP";
  auto fabrica_menu = core::FabricaDoModulo("TMenuListaProdutosVendidosForm1");
  if (!fabrica_menu) return;
  {
    // The menu is read and freed before either list opens: the general
    // list's F5 makes an option menu of its own when none exists.
    bool geral = false, selecionado = false;
    {
      std::unique_ptr<ui::TForm> menu(fabrica_menu(this));
      menu->ShowModal();
      auto* r1 = menu->Find<TRadioButton>("RadioButton1");
      auto* r2 = menu->Find<TRadioButton>("RadioButton2");
      // The choices are copied out while the menu still exists; the radio buttons die with it at
      // the end of this block. A missing button counts as not chosen.
      geral = r1 && r1->Checked();
      selecionado = r2 && r2->Checked();
    }
    // With neither option chosen no list opens, yet the refresh further down still runs.
    if (geral) {
      if (auto fabrica = core::FabricaDoModulo("TListaProdVendidosForm1")) {
        std::unique_ptr<ui::TForm> lista(fabrica(this));
        lista->ShowModal();
      }
    } else if (selecionado) {
      db::Table* itens = MD_SQLite ? MD_SQLite->TbVendasItensTMP : nullptr;
      if (itens && itens->Active() && !itens->IsEmpty()) {
        // Group and code are taken from the staged row that is current now, so the history belongs
        // to the item under the cursor.
        TListaProdSelecionadoForm1 historico(this, itens->FieldByName("CodGrupo")->AsString(),
                                             itens->FieldByName("CodProduto")->AsString());
        historico.ShowModal();
      } else {
        ShowMessage("É necessário lançar um produto!");
      }
    }
  }
  vendas::Chama(vendas::Slots().LocalizarCliente);
  // The general list closes the sales queries when it closes: the wizard's
  // stored open sale is read again for the launches that keep one.
  auto* c = PaginaCliente;
  // False when there is no client page or none of its first four options is checked; the sales
  // query is then left as the list closed it.
  const bool com_venda = c && (c->RadioButton1->Checked() || c->RadioButton2->Checked() ||
                               c->RadioButton3->Checked() || c->RadioButton4->Checked());
  if (com_venda && MD_Tb_Vend) {
    db::Query& q = *MD_Tb_Vend->ZQyVendas;
    q.Close();
    q.SQL.Clear();
    for (const char* l : {"SELECT *", "FROM Vendas", "WHERE", "(NumeroVenda) = :Par0"}) q.SQL.Add(l);
    // Reads back the sale by its open number, after the statement has been refilled, since the
    // parameter belongs to the new text.
    q.ParamByName("Par0")->SetAsInteger(vendas::VendaAtual.NumeroVendaEmAberto);
    q.Open();
  }
}

void TVendas1Form1::Customizao1Click(TObject*) { AbrirCustomizacaoVendas(Cobertura(this)); }

namespace {
// Single way out for the web commands: when AbreEndereco is set it receives the address and the
// desktop browser is not started.
void Abre(const std::string& url) {
  if (TVendas1Form1::AbreEndereco) {
    TVendas1Form1::AbreEndereco(url);
    return;
  }
  // The address is treated as already percent-encoded, so escapes are not encoded a second time;
  // the tolerant mode accepts small encoding slips instead of rejecting the address.
  QDesktopServices::openUrl(QUrl::fromEncoded(QByteArray::fromStdString(url), QUrl::TolerantMode));
}
}  // namespace

void TVendas1Form1::ConsultarNFe1Click(TObject*) {
  // The environment is the 33rd field of the "|"-separated company text, trimmed so that blanks
  // alone count as empty.
  const std::string ambiente = text::Trim(ExtraiCampo(33, "|", TextoEmpresa));
  // A value starting with "1" opens the national portal, while an empty one or exactly "2 -
  // HOMOLOGAÇÃO" opens the test address. Any other text opens nothing. The empty test comes first
  // because the first character is read right after it.
  if (!ambiente.empty() && ambiente[0] == '1') {
    Abre(PortalNFe("EnderecoConsultaNFe",
                   "https://www.nfe.fazenda.gov.br/portal/consultaRecaptcha.aspx?tipoConsulta=resumo&tipoConteudo=7PhJ+gAVw2g="));
  } else if (ambiente.empty() || ambiente == "2 - HOMOLOGAÇÃO") {
    Abre(PortalNFe("EnderecoConsultaNFeHomologacao",
                   "https://homologacao.nfe.fazenda.sp.gov.br/ConsultaNFe/consulta/publica/ConsultarNFe.aspx"));
  }
}

void TVendas1Form1::DisponibilidadeSefaz1Click(TObject*) {
  // Does not look at the company's environment: both production and test companies get the same
  // page, unless the setting names another.
  Abre(PortalNFe("EnderecoDisponibilidadeSefaz",
                 "https://www.nfe.fazenda.gov.br/portal/disponibilidade.aspx?versao=0.00&tipoConteudo=P2c98tUpxrI="));
}

}  // namespace quinvo::sales::entry
