/*
 * Runs the sale entry wizard, a window that hosts the pages of a sale and moves between them with
 * VOLTAR and AVANÇAR. The step number lives in the shared VendaAtual.PaginaVenda: a button writes
 * the direction and the target step, Navegar runs the check or the undo work for it, and
 * MostraPagina creates or reuses the page and sets the buttons. Which page a step shows depends on
 * the kind of sale, read each time from the client page's controls. Other sale code reaches the
 * window through callbacks in Slots(), set in the constructor and cleared in the destructor. The
 * receipt page and the window's module registration close the code.
 */
#include "sales/entry/forms/vendas1_form.h"
#include "sales/entry/forms/vendas_produtos_form.h"
#include "sales/entry/forms/vendas1_pages.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

#include "core/company/company_settings.h"
#include "core/data/md.h"
#include "core/quelvix/md_qw.h"
#include "editions/jx/md_jx.h"
#include "core/forms/module_registry.h"
#include "core/forms/overlay.h"
#include "core/forms/scroll_host.h"
#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "core/settings/installation_settings.h"
#include "core/sqlite/md_sqlite.h"
#include "core/system/globals.h"
#include "core/tabledata/table_modules.h"
#include "core/text/text_routines.h"
#include "platform/base/convert.h"
#include "platform/base/text.h"
#include "platform/os/paths.h"
#include "platform/ui/application.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/dialogs.h"
#include "products/settings.h"
#include "platform/base/exception.h"
#include "sales/common/customization.h"
#include "sales/common/sale_slots.h"
#include "sales/common/sale_state.h"
#include "registries/common/sql_rows.h"
#include "sales/entry/data/certificate_rows.h"
#include "sales/entry/data/client_search.h"
#include "sales/entry/data/issuer_reform_regime.h"
#include "sales/entry/data/item_copy.h"
#include "sales/entry/data/nfe_xml_aside.h"
#include "sales/entry/data/stock_return.h"
#include "sales/entry/forms/vendas_detalhes_os_ped_vale_form.h"
#include "sales/entry/data/referenced_returns.h"
#include "sales/entry/forms/vendas_finaliza_ped_emite_nfe_form.h"
#include "sales/entry/forms/vendas_lanc_servicos_form.h"
#include "sales/entry/forms/vendas_lista_prod_vend_form.h"
#include "sales/entry/sale_dialog_globals.h"
#include "sales/entry/forms/vendas_remove_vale_form.h"
#include "sales/entry/forms/vendas_seleciona_cli_form.h"
#include "sales/entry/forms/vendas_vencimentos_form.h"
#include "sales/entry/page_checks.h"
#include "sales/entry/data/xml_import_rows.h"
#include "editions/jx/forms/jx_forms.h"
#include "editions/vq/md_vq.h"

namespace quinvo::sales::entry {

using namespace quinvo::ui;
using vendas::Slots;
using vendas::VendaAtual;

namespace {

// A page nobody built yet: an empty form with its class name.
class TPaginaAusente : public ui::TForm {
 public:
  // CriaPagina falls back to this form when no slot, built-in case or registered factory supplies
  // the page, so the wizard still has a real form to show and keep for that step.
  TPaginaAusente(TComponent* owner, const std::string& classe) : ui::TForm(owner, "", classe) {
    SetBorderStyle(bsNone);
    auto* l = new TLabel(this, "Label1", this);
    l->SetBounds(20, 20, 600, 20);
    l->SetCaption(classe);
    Created();
  }
};

// Gives the next number as text: the company's stored counter plus one, so 41 yields "42". An
// existing counter is not written back, so two calls in a row give the same number until something
// else raises it. The column name goes straight into the SQL because a name cannot be a bound
// parameter; the callers pass literals. Without MD the result is empty.
std::string NumeroDaEmpresa(const char* coluna, bool cria) {
  if (!MD) return {};
  db::Query q;
  q.SetConnection(MD->ZConnection1);
  q.SQL.Add(std::string("SELECT ") + coluna + " FROM NumeroNF WHERE CodEmpresa = :Par0");
  q.ParamByName("Par0")->SetAsInteger(CodEmpresaAtual);
  q.Open();
  if (q.IsEmpty()) {
    // A company without a row previews as "0" when cria is false, and nothing is written.
    if (!cria) return "0";
    db::Query i;
    i.SetConnection(MD->ZConnection1);
    // Both counters start at 0, so the "1" returned below is also what the next call reads from
    // the new row: 0 + 1.
    i.SQL.Add(
        "INSERT INTO NumeroNF (CodEmpresa, NumeroNF, NumeroRec) VALUES "
        "(:Par0, 0, 0)");
    i.ParamByName("Par0")->SetAsInteger(CodEmpresaAtual);
    i.ExecSQL();
    return "1";
  }
  return std::to_string(q.Fields(0)->AsInteger() + 1);
}

}  // namespace

// The version is picked by its position, 34, in TextoEmpresa with "|" as separator, so the order
// of the fields in that text matters here.
std::string VersaoNFeEmpresa() { return ExtraiCampo(34, "|", TextoEmpresa); }

// Builds the frame and buttons first, then the event handlers, then the shared slots, and calls
// Created() last. The client page is made in the OnCreate handler and not here, so the slots that
// use PaginaCliente need that handler to have run.
TVendas1Form1::TVendas1Form1(TComponent* owner) : ui::TForm(owner, "Vendas1Form1", "Vendas") {
  Vendas1Form1 = this;
  SetGlobal(Vendas1Form1);
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  SetClientSize(1156, 660);  // room for the items and NF-e detail pages; inside the hub on a 1366-wide screen
  SetColor(clBlack);
  SetPadding(1);
  SetKeyPreview(true);
  const core::TitleBar bar =
      core::CriaBarraTituloRegistro(this, this, "Lançamento para Vendas", 25, RGB(52, 135, 255), true);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  PanelMinimize = bar.PanelMinimize;
  CriaMenu();
  DesabilitaFerramentasItens();
  Panel3 = new TPanel(this, "Panel3", this);
  Panel3->SetAlign(alTop);
  Panel3->SetHeight(24);
  Panel3->SetColor(RGB(230, 236, 245));
  PanelBotton = new TPanel(this, "PanelBotton", this);
  PanelBotton->SetAlign(alBottom);
  PanelBotton->SetHeight(6);
  Panel2 = new TPanel(this, "Panel2", this);
  Panel2->SetAlign(alBottom);
  Panel2->SetHeight(44);
  Panel2->SetColor(RGB(249, 249, 249));
  // Panel1 takes the room the top and bottom panels leave, and the scroll host inside it becomes
  // the parent of each wizard page.
  Panel1 = new TPanel(this, "Panel1", this);
  Panel1->SetAlign(alClient);
  Panel1->SetBevelOuter(bvNone);
  Panel1->SetColor(RGB(249, 249, 249));
  // The pages keep the size their controls need; a smaller screen scrolls.
  ScrollBox1 = new core::TScrollHost(this, "ScrollBox1", Panel1);
  ScrollBox1->SetAlign(alClient);
  int x = 8;
  // x is captured by reference and moves on with each call: the buttons land at 8, 204, 400, 596
  // and 792, each 180 wide with a gap of 16. The order of the calls below is therefore the order
  // on screen.
  auto botao = [&](const char* nome, const char* texto) {
    auto* b = new TSpeedButton(this, nome, Panel2);
    b->SetBounds(x, 6, 180, 32);
    b->SetCaption(texto);
    x += 196;
    return b;
  };
  SpeedButton1 = botao("SpeedButton1", "CANCELAR OPERAÇÃO");
  SpeedButton2 = botao("SpeedButton2", "EXCLUIR PRODUTO");
  SpeedButton3 = botao("SpeedButton3", "VOLTAR");
  SpeedButton4 = botao("SpeedButton4", "AVANÇAR");
  SpeedButton5 = botao("SpeedButton5", "CONCLUIR");
  // At the start there is no item to delete, no step to go back to and nothing to conclude, so
  // these three stay shut until a page opens them.
  SpeedButton2->SetVisible(false);
  SpeedButton3->SetEnabled(false);
  SpeedButton5->SetEnabled(false);
  OpenDialog1 = new TOpenDialog(this, "OpenDialog1");
  SpeedButton1->OnClick = [this](TObject* s) { SpeedButton1Click(s); };
  SpeedButton2->OnClick = [this](TObject* s) { SpeedButton2Click(s); };
  SpeedButton3->OnClick = [this](TObject* s) { SpeedButton3Click(s); };
  SpeedButton4->OnClick = [this](TObject* s) { SpeedButton4Click(s); };
  SpeedButton5->OnClick = [this](TObject* s) { SpeedButton5Click(s); };
  // The item page's Timer1 is stopped before Close() begins, so it does not fire during the close
  // question or the clean-up.
  PanelClose->OnClick = [this](TObject*) {
    if (ui::TForm* itens = Pagina(kPaginaItens))
      if (auto* relogio = itens->Find<TTimer>("Timer1")) relogio->SetEnabled(false);
    Close();
  };

  // Ctrl+Shift+F1 adjusts the item quantities to the stock after a question; Ctrl+Shift+F12 opens
  // the dialog that can discard the items or cancel the operation. The keys are marked as handled
  // before the row check, so they are consumed even when there are no items to act on.
  OnShortCut = [this](WORD key, TShiftState shift, bool& handled) {
    if (!shift.count(ssCtrl) || !shift.count(ssShift) || (key != VK_F1 && key != VK_F12)) return;
    handled = true;
    if (!TemItens()) return;
    if (key == VK_F1) {
      if (!MD || !MD_SQLite || !Confirmacao("Confirma o ajuste automático na quantidade dos produtos?")) return;
      AjustaQuantidadesAoEstoque(*MD->ZConnection1, *MD_SQLite->FDConnection1,
                                 [] { Application->ProcessMessages(); });
      // The adjustment worked through the database connections and not through this open table, so
      // the table has to read its rows again to show the new quantities.
      ItensTMP()->Refresh();
      return;
    }
    // The dialog acts on the window through these two callbacks. They capture this without risk of
    // outliving it here, as ShowModal() returns before the dialog is destroyed at the end of the
    // handler.
    auto dialogo = std::make_unique<TVendasRemoveValeForm1>(this);
    dialogo->OnDescartaItens = [this] { DevolveEDescartaItens(true); };
    dialogo->OnCancelarOperacao = [this] { SpeedButton1Click(nullptr); };
    dialogo->ShowModal();
  };
  // The tax regime flags are worked out again at each showing from the company's data and the day
  // given by HojeVenda(), then left in VendaAtual for the rest of the sale code.
  OnShow = [this](TObject*) {
    DireitosDosCadastros();
    if (MD) {
      const RegimeReformaEmitente r = LeRegimeReformaEmitente(*MD->ZConnection1, CRTEmpresa, CodEmpresaAtual,
                                                              EmpresaEmitirNFReformaTrib, ReformaTributariaVigente,
                                                              HojeVenda());
      VendaAtual.ExigeCodAtividadeSN = r.ExigeCodAtividadeSN;
      VendaAtual.RegimeSNDentroCRT1 = r.RegimeSNDentroCRT1;
      VendaAtual.RegimeSNDentroCRT2 = r.RegimeSNDentroCRT2;
      VendaAtual.RegimeSNRegular = r.RegimeSNRegular;
      VendaAtual.SimplesModalidadeD = r.SimplesModalidadeD;
    }
    // OnClose closes these two tables, so a new showing has to open them again; the Active() test
    // leaves an open one alone.
    if (MD_Tb_Cad && !MD_Tb_Cad->ZTbCadBancos->Active()) MD_Tb_Cad->ZTbCadBancos->Open();
    if (MD_Tb && !MD_Tb->ZTbNumeroNF->Active()) MD_Tb->ZTbNumeroNF->Open();
  };
  // Closing is refused while the work table holds rows. Rows marked for stock have to go through
  // DevolveEDescartaItens to give it back, and OnClose only deletes the rows, so letting the
  // window close here would lose that stock.
  OnCloseQuery = [this](TObject*, bool& pode) {
    if (!Pagina(kPaginaItens) || !TemItens()) return;
    pode = false;
    ShowMessage(
        "Antes de fechar este formulário, é necessário dar um destino "
        "aos produtos que foram lançados na "
        "grade!");
  };
  OnClose = [this](TObject*, TCloseAction&) {
    FechaMDVQ();
    if (vendas::CampoCustomizacao(1) == "Quelvix" && MD_QW) {
      delete MD_QW;
      MD_QW = nullptr;
    }
    // clear() removes the entries but may keep their memory reserved; shrink_to_fit() asks for
    // that memory to be released too.
    VendaAtual.ClientesDoVendedor.clear();
    VendaAtual.ClientesDoVendedor.shrink_to_fit();
    if (MD) {
      for (db::Query* q : {MD->ZQyCadClientes, MD->ZQyCadProdutos, MD->ZQuery1, MD->ZQuery2, MD->ZQuery3}) q->Close();
      for (db::Query* q : {MD->ZQuery1, MD->ZQuery2, MD->ZQuery3}) q->SQL.Clear();
    }
    if (MD_Tb)
      for (db::Query* q : {MD_Tb->ZQyCtrlFaturamento, MD_Tb->ZQyContaCorrente}) q->Close();
    if (MD_Tb_Vend)
      for (db::Query* q : {MD_Tb_Vend->ZQyVendas, MD_Tb_Vend->ZQyVendasItens}) q->Close();
    if (MD_Tb_Cad) MD_Tb_Cad->ZQyCadEmpresasNFSeNacional->Close();
    if (MD_Tb) MD_Tb->ZTbNumeroNF->Close();
    if (MD_Tb_Cad) MD_Tb_Cad->ZTbCadBancos->Close();
    // The steps after this call use only the MD_SQLite global and no member of the window. Keep it
    // that way when adding clean-up, or place the new step before this line.
    FecharForm(this);
    if (MD_SQLite) {
      vendas::LimparTributosRTTMP(*MD_SQLite->FDConnection1);
      // The work tables are closed before their rows are deleted by direct SQL, so no open table
      // is left holding rows that are gone. The next sale then starts with both tables empty.
      MD_SQLite->TbVendasItensTMP->Close();
      MD_SQLite->TbVendasItensVLCupom->Close();
      MD_SQLite->FDConnection1->ExecuteDirect("DELETE FROM VendasItensTMP");
      MD_SQLite->FDConnection1->ExecuteDirect("DELETE FROM VendasItensVLCupom");
    }
  };
  // Second half of the set-up. It makes the client page, which is held in PaginaCliente and not in
  // paginas_, and starts the wizard at step 0 with that page on screen.
  OnCreate = [this](TObject*) {
    core::AplicaTemaFormulario(this);
    Panel3->SetCaption("");
    DireitosDoMenu();
    if (!UsuarioLogado.empty() && MD) vendas::Chama(Slots().CarregarClientesDoVendedor);
    // The certificate edition's data module lives with the wizard.
    if (vendas::CampoCustomizacao(1) == "Quelvix" && !MD_QW && MD && MD_SQLite) new TMD_QW();
    if (MD) MD->ZQyCadClientes->Close();
    PaginaCliente = new TVendasSelecionaCliForm1(this);
    // AVANÇAR counts the step before the client page is checked, so the page gets its own way to
    // take that step back.
    PaginaCliente->OnVoltaPagina = [] { --VendaAtual.PaginaVenda; };
    AcomodaPagina(PaginaCliente);
    PaginaCliente->Show();
    atual_ = PaginaCliente;
    VendaAtual.PaginaVenda = 0;
    SetCaption(Caption() + " | Versão NFe: " + VersaoNFeEmpresa());
  };

  // These callbacks let other sale code drive the window without knowing its class. Each one
  // captures this, so a new one added here must also be cleared in the destructor.
  vendas::SlotsVenda& sv = Slots();
  sv.Navegar = [this](TObject* s) { Navegar(s); };
  sv.LimparForm = [this](TObject* s) { LimparForm(s); };
  sv.LerTelaVenda = [this] { return LerTela(); };
  // Edit13 is the box that LerTela reads back as ValorFrete. Before the calculation page has been
  // created there is nowhere to write, and the value is dropped.
  sv.EscreverValorFrete = [this](const std::string& valor) {
    if (ui::TForm* p = Pagina("TVendasCalcularNFeForm1"))
      if (auto* e = p->Find<ui::TEdit>("Edit13")) e->SetText(valor);
  };
  sv.ReiniciarPaginaCliente = [this] {
    // The client page: movement "SAÍDA", no search text, no launch type and
    // neither "Importação" nor "Exportação" ticked (their enabling stays).
    PaginaCliente->ComboBox1->SetText("SAÍDA");
    PaginaCliente->Edit1->SetText("");
    for (auto* r : {PaginaCliente->RadioButton1, PaginaCliente->RadioButton2, PaginaCliente->RadioButton3,
                    PaginaCliente->RadioButton4, PaginaCliente->RadioButton5, PaginaCliente->RadioButton6,
                    PaginaCliente->RadioButton7, PaginaCliente->RadioButton8})
      r->SetChecked(false);
  };
  // Brings the buttons back to their state at the window's start. The delete button is hidden but
  // left enabled, ready for the item step to show it.
  sv.ReiniciarBotoesAssistente = [this] {
    Panel3->SetCaption("");
    SpeedButton2->SetVisible(false);
    SpeedButton2->SetEnabled(true);
    SpeedButton3->SetEnabled(false);
    SpeedButton4->SetEnabled(true);
    SpeedButton5->SetEnabled(false);
  };
  // Options 1 to 4 stand for RadioButton1 to RadioButton4, so 3 picks radios[2], which LerTela
  // reads as the order launch. A number outside that range, such as 0 or 5, changes nothing.
  sv.MarcarLancamentoCliente = [this](int opcao) {
    TRadioButton* radios[] = {PaginaCliente->RadioButton1, PaginaCliente->RadioButton2, PaginaCliente->RadioButton3,
                              PaginaCliente->RadioButton4};
    if (opcao >= 1 && opcao <= 4) radios[opcao - 1]->SetChecked(true);
  };
  sv.ListarUltimaCompra = [this](const std::string& grupo, const std::string& produto) {
    // The dialog's constructor takes only its owner, so group and product travel in these two
    // globals, set before the dialog is built.
    CodGrupoConsulta = grupo;
    CodProdutoConsulta = produto;
    auto lista = std::make_unique<TVendasListaProdVendForm1>(this);
    lista->ShowModal();
  };
  sv.DefinirCabecalhoAssistente = [this](const std::string& texto) { Panel3->SetCaption(texto); };
  sv.AvancarAssistente = [this](TObject* s) {
    // The buttons are set before the click on purpose: the click ends in MostraPagina, which sets
    // them for the new page, and setting them afterwards would undo that.
    SpeedButton3->SetEnabled(true);
    SpeedButton4->SetEnabled(true);
    SpeedButton5->SetEnabled(false);
    SpeedButton4Click(s);
  };
  sv.BotoesAposFalhaGravar = [this] {
    // After a failed store the user can go back a step or conclude again; cancelling, deleting an
    // item and advancing are shut.
    SpeedButton1->SetEnabled(false);
    SpeedButton2->SetEnabled(false);
    SpeedButton4->SetEnabled(false);
    SpeedButton3->SetEnabled(true);
    SpeedButton5->SetEnabled(true);
  };
  Created();
}

TVendas1Form1::~TVendas1Form1() {
  // The slots hold lambdas that capture this. Left in place, a later call through one of them
  // would run on a window that no longer exists.
  FechaMDVQ();
  vendas::SlotsVenda& sv = Slots();
  sv.Navegar = nullptr;
  sv.LimparForm = nullptr;
  sv.LerTelaVenda = nullptr;
  sv.EscreverValorFrete = nullptr;
  sv.ReiniciarPaginaCliente = nullptr;
  sv.ReiniciarBotoesAssistente = nullptr;
  sv.BotoesAposFalhaGravar = nullptr;
  sv.MarcarLancamentoCliente = nullptr;
  sv.ListarUltimaCompra = nullptr;
  sv.DefinirCabecalhoAssistente = nullptr;
  sv.AvancarAssistente = nullptr;
}

// Derives the kind of sale from the client page, and the order of the tests decides conflicts. The
// receipt button wins over the movement, and an NFSe movement wins over the order buttons. With
// "SAÍDA" and RadioButton3 ticked the result is kOrcPedVale; with "SAÍDA" and no button ticked it
// is kNotaFiscal, the default.
TipoVenda TVendas1Form1::Tipo() const {
  const auto* c = PaginaCliente;
  if (c->RadioButton5->Checked()) return TipoVenda::kRecibo;
  const std::string mov = c->ComboBox1->Text();
  if (mov == "NFSe" || mov == "NFSe Nacional") return TipoVenda::kNFSe;
  if (c->RadioButton2->Checked() || c->RadioButton3->Checked() || c->RadioButton4->Checked())
    return TipoVenda::kOrcPedVale;
  return TipoVenda::kNotaFiscal;
}

// Looks a page up without creating it; null means that step has not been opened in this window.
// The client page is not in this map and has to be reached through PaginaCliente.
ui::TForm* TVendas1Form1::Pagina(const std::string& classe) const {
  auto it = paginas_.find(classe);
  return it == paginas_.end() ? nullptr : it->second;
}

// Copies what the pages show into one value that no longer depends on the controls. A page never
// opened leaves its part at the defaults, and the existe flags tell such a part from a page that
// is merely blank. Texts are taken as typed, with no conversion or check. The client page must
// already exist, as it is read without a test.
vendas::TelaVenda TVendas1Form1::LerTela() const {
  vendas::TelaVenda t;
  const auto* c = PaginaCliente;
  t.Cliente.Movimento = c->ComboBox1->Text();
  t.Cliente.LancamentoNotaFiscal = c->RadioButton1->Checked();
  t.Cliente.LancamentoOrcamento = c->RadioButton2->Checked();
  t.Cliente.LancamentoPedido = c->RadioButton3->Checked();
  t.Cliente.LancamentoVale = c->RadioButton4->Checked();
  t.Cliente.LancamentoRecibo = c->RadioButton5->Checked();
  t.Cliente.ComplementoICMSIPI = c->RadioButton6->Checked();
  t.Cliente.Importacao = c->RadioButton7->Checked();
  t.Cliente.Exportacao = c->RadioButton8->Checked();
  // dynamic_cast gives null both for a page never opened and for a page of another class, such as
  // the placeholder form, so one test covers both cases.
  if (auto* r = dynamic_cast<TVendasLancRecibosForm1*>(Pagina(kPaginaRecibos))) {
    t.Recibo.existe = true;
    t.Recibo.ValorTotal = r->Edit1->Text();
    t.Recibo.Descricao = r->Memo1->Text();
  }
  if (auto* v = dynamic_cast<TVendasVencimentosForm1*>(Pagina(kPaginaVencimentos))) t.Vencimentos = v->Ler();
  if (auto* d = dynamic_cast<TVendasDetalhesOSPedValeForm1*>(Pagina(kPaginaDetalhesDocumento)))
    t.DetalhesDocumento = d->Ler();
  // The document type boxes of the items page: through its slot, else by
  // their names.
  if (Slots().LerPaginaItens) {
    t.Itens = Slots().LerPaginaItens();
  } else if (ui::TForm* itens = Pagina(kPaginaItens)) {
    auto marcada = [itens](const char* nome) {
      // A missing box counts as not ticked.
      auto* c = itens->Find<TCheckBox>(nome);
      return c && c->Checked();
    };
    t.Itens.GerarNotaFiscal = marcada("CheckBox2");
    t.Itens.GerarOrcamento = marcada("CheckBox3");
    t.Itens.GerarPedido = marcada("CheckBox4");
    t.Itens.GerarVale = marcada("CheckBox5");
    if (auto* c = itens->Find<TComboBox>("ComboBox4")) t.Itens.CFOP = c->Text();
  }
  // The pages of the invoicing modules, by the names of their boxes.
  auto texto = [](const ui::TForm* p, const char* nome) {
    // The controls are found by name at run time. A name that does not exist reads as empty text,
    // so renaming a box on one of these pages empties its field here with no compile error.
    const auto* c = p->Find<TControl>(nome);
    return c ? c->GetText() : std::string();
  };
  auto marcado = [](const ui::TForm* p, const char* nome) {
    // A check box is tried first and a radio button second, so the same call serves both; if
    // neither has that name the answer is false.
    if (const auto* c = p->Find<TCheckBox>(nome)) return c->Checked();
    if (const auto* r = p->Find<TRadioButton>(nome)) return r->Checked();
    return false;
  };
  if (const ui::TForm* p = Pagina("TVendasCalcularNFeForm1")) {
    vendas::PaginaCalculoNFe& k = t.CalculoNFe;
    k.existe = true;
    k.ValorImpImport = texto(p, "Edit4");
    k.BaseICMS = texto(p, "Edit7");
    k.ValorICMS = texto(p, "Edit8");
    k.BaseICMSST = texto(p, "Edit9");
    k.ValorICMSST = texto(p, "Edit10");
    k.TotalProdutos = texto(p, "Edit11");
    k.ValorFrete = texto(p, "Edit13");
    k.ValorSeguro = texto(p, "Edit14");
    k.Descontos = texto(p, "Edit15");
    k.Despesas = texto(p, "Edit16");
    k.ValorIPI = texto(p, "Edit17");
    k.TotalNota = texto(p, "Edit19");
    k.UsarFreteProduto = marcado(p, "CheckBox1");
    k.FreteDespesasNoPISCOFINS = marcado(p, "CheckBox6");
    k.ConsumidorFinal = marcado(p, "RadioButton1");
    k.SubstituicaoTributaria = marcado(p, "RadioButton5");
    k.IVAAjustado = marcado(p, "RadioButton6");
    k.STConsumo = marcado(p, "RadioButton7");
    k.SuspensaoICMS = marcado(p, "CheckBox5");
    k.FreteBaseConsumo = marcado(p, "CheckBox7");
    k.ImpostosFreteBase = marcado(p, "CheckBox8");
    k.DespesasBaseICMS = marcado(p, "CheckBox9");
    k.FreteBaseICMSST = marcado(p, "CheckBox11");
    k.FreteBaseDebitandoDesc = marcado(p, "CheckBox14");
    k.DifalNaoContribuinteCST00 = marcado(p, "CheckBox15");
    k.DifalComBeneficio = marcado(p, "RadioButton2");
    k.DifalSemBeneficio = marcado(p, "RadioButton3");
  }
  if (const ui::TForm* p = Pagina("TVendasDetalhesNFeForm1")) {
    vendas::PaginaDetalhesNFe& d = t.DetalhesNFe;
    d.existe = true;
    // Each entry pairs the address of a field in the result with the name of its control. The loop
    // below writes through these pointers directly into t, so a new field needs just one more
    // entry.
    const std::pair<std::string*, const char*> caixas[] = {
        {&d.Transportadora, "ComboBox1"},  {&d.UFVeiculo, "Edit2"},
        {&d.PlacaVeiculo, "Edit3"},        {&d.ANTT, "Edit4"},
        {&d.Quantidade, "Edit5"},          {&d.Especie, "ComboBox2"},
        {&d.Marca, "Edit6"},               {&d.Numeracao, "Edit7"},
        {&d.PesoBruto, "Edit8"},           {&d.PesoLiquido, "Edit9"},
        {&d.FretePorConta, "ComboBox3"},   {&d.FoneTransportadora, "Edit1"},
        {&d.IndPresenca, "ComboBox4"},     {&d.IndIntermediador, "ComboBox7"},
        {&d.FormaPagamento, "ComboBox5"},  {&d.tpEnteGov, "ComboBox_tpEnteGov"},
        {&d.perRedAliqGov, "Edit_perRedAliqGov"}, {&d.tpOpEnteGov, "ComboBox_tpOpEnteGov"},
        {&d.Pais, "ComboBox6"},            {&d.UFEmbarque, "Edit11"},
        {&d.LocalEmbarque, "Edit12"},      {&d.IdEstrangeiro, "Edit13"},
        {&d.DadosAdicionaisA, "Memo1"},    {&d.DadosAdicionaisB, "Memo2"}};
    for (const auto& [campo, nome] : caixas) *campo = texto(p, nome);
  }
  if (const ui::TForm* p = Pagina(kPaginaEmissaoNFe)) {
    vendas::PaginaEmissaoNFe& e = t.EmissaoNFe;
    e.existe = true;
    e.Finalidade = texto(p, "ComboBox1");
    e.ChaveAcesso = texto(p, "Edit3");
    e.Protocolo = texto(p, "Edit4");
    e.NaoTributarDifal = marcado(p, "CheckBox2");
  }
  if (auto* s = dynamic_cast<TVendasLancServicosForm1*>(Pagina(kPaginaServicos))) {
    t.Servicos.existe = true;
    t.Servicos.CNAE = s->ComboBox1->Text();
    t.Servicos.Aliquota = s->Edit1->Text();
    t.Servicos.ValorTotal = s->Edit2->Text();
    t.Servicos.ValorISS = s->Edit3->Text();
    t.Servicos.Descricao = s->Memo1->Text();
  }
  // The NFS-e pages: their three boxes (and the municipal choice) for the sale's storing.
  for (auto [classe, pagina] : {std::pair{"TVendasWebServiceNFSeForm1", &t.NFSe},
                                std::pair{"TVendasWebServiceNFSeNacionalForm1", &t.NFSeNacional}})
    if (const ui::TForm* p = Pagina(classe)) {
      pagina->existe = true;
      // The pointer comparison tells the two pages apart. The national page leaves Tributacao at
      // its default.
      if (pagina == &t.NFSe) pagina->Tributacao = texto(p, "ComboBox1");
      pagina->Lote = texto(p, "Edit1");
      pagina->Protocolo = texto(p, "Edit2");
      pagina->CodVerificacao = texto(p, "Edit3");
    }
  return t;
}

// A closed table counts as having no items. Once VoltaParaCliente closes it, the close question
// and the item steps therefore treat the sale as empty.
bool TVendas1Form1::TemItens() const {
  db::Table* t = ItensTMP();
  return t && t->Active() && !t->IsEmpty();
}

// Ends a refused advance. The step has already been counted, so one is taken off again: from page
// 1 the counter went to 2 and returns to 1. An empty message refuses without a dialog.
void TVendas1Form1::Recusa(const std::string& mensagem, const std::string& titulo) {
  if (!mensagem.empty()) Dialogs().MessageBox(mensagem, titulo, MB_OK | MB_ICONWARNING);
  --VendaAtual.PaginaVenda;
  // Abort() raises a silent exception, so neither the rest of the check nor MostraPagina runs.
  // That is why the counter has to be put back before this line.
  Abort();
}

// ---- navigation
// ----------------------------------------------------------------

void TVendas1Form1::Navegar(TObject*) {
  // The button has already written the target, so p is the page to go to and not the one on
  // screen. Each check thus belongs to the page being left: target 1 checks the client page,
  // target 2 the items, 4 the due dates and 5 the NF-e details.
  const int p = VendaAtual.PaginaVenda;
  if (p < 0 || p > 5) return;
  const bool avancar = VendaAtual.DirecaoNavegacao == "Avançar";
  switch (p) {
    // Going back to the client page undoes entered data, which may ask the user first. A "no"
    // aborts here and the page on screen stays.
    case 0:
      VoltaParaCliente();
      DesabilitaFerramentasItens();
      break;
    case 1:
      // Checks run only on the way forward, so incomplete data does not stop the user from going
      // back.
      if (avancar) ChecaPaginaCliente();
      break;
    case 2:
      if (avancar) ChecaPaginaItens();
      break;
    case 3:
      DesabilitaFerramentasItens();
      break;
    case 4:
      if (avancar) ChecaPaginaVencimentos();
      break;
    case 5:
      if (avancar) ChecaPaginaDetalhesNFe();
      break;
    default:
      break;
  }
  // The shared step is read again instead of p, so a check that moves it without aborting decides
  // which page is shown.
  MostraPagina(VendaAtual.PaginaVenda);
}

// The direction is written first because both Navegar and MostraPagina read it. The step comes
// from PaginaAnterior and not from a plain minus one, since the steps depend on the kind of sale.
void TVendas1Form1::SpeedButton3Click(TObject*) {
  VendaAtual.DirecaoNavegacao = "Voltar";
  VendaAtual.PaginaVenda = PaginaAnterior(Tipo(), VendaAtual.PaginaVenda);
  Navegar(this);
}

void TVendas1Form1::SpeedButton4Click(TObject*) {
  VendaAtual.DirecaoNavegacao = "Avançar";
  // The VQ edition asks the firm's CRM whether this program may issue; the
  // edition is the sales setting as the settings form last left it.
  if (const std::string recusa = RecusaCRMVQ("NFe", text::Trim(vendas::CampoCustomizacao(1))); !recusa.empty()) {
    // The step has not been counted yet, so a plain return is enough and nothing has to be taken
    // back.
    ShowMessage(recusa);
    return;
  }
  // A seller restricted to its own clients sells only to them.
  if (ConsultaRestritaUsuario && MD && MD->ZQyCadClientes->Active() && !MD->ZQyCadClientes->IsEmpty() &&
      products::Configuracao("CtrlClientesVendedor") == "Sim")
    vendas::Chama(Slots().VerificarVendedorDoCliente, this);
  // Counted only after the checks above, so a stop in one of them leaves PaginaVenda untouched.
  // From here on, whatever refuses the move has to put the counter back itself, as Recusa does.
  VendaAtual.PaginaVenda = PaginaSeguinte(Tipo(), VendaAtual.PaginaVenda);
  Navegar(this);
}

// Undoes the entry of step 1 according to the kind of sale. It returns when the way back is clear
// and aborts when the user declines to lose the data.
void TVendas1Form1::VoltaParaCliente() {
  // The service or receipt text is lost on the way back; Cancel stays on
  // the page.
  auto ConfirmaPerdaDigitados = [] {
    if (!Confirmacao("A T E N Ç Ã O\r\rAo voltar mais um passo, todos os dados "
                     "digitados serão perdidos.\r\r"
                     "Deseja continuar?")) {
      // VOLTAR has already set the step to 0, so adding one makes it 1 again, in line with the
      // page still on screen.
      ++VendaAtual.PaginaVenda;
      Abort();
    }
  };
  const TipoVenda tipo = Tipo();
  if (tipo == TipoVenda::kNotaFiscal || tipo == TipoVenda::kOrcPedVale) {
    // Without an item page no item step was opened, so there is no stock to return and no table to
    // close.
    if (!Pagina(kPaginaItens)) return;
    if (TemItens()) {
      if (!Confirmacao("A T E N Ç Ã O\r\rAo voltar mais um passo, todos os "
                       "produtos lançados serão excluídos e/ou "
                       "devolvidos para o estoque.\r\rDeseja continuar?")) {
        // The same correction from 0 to 1 as in the lambda above; it has to come before Abort(),
        // which does not return.
        ++VendaAtual.PaginaVenda;
        Abort();
      }
      DevolveEDescartaItens(false);
      // The lines' tax-reform groups go with the lines.
      if (MD_SQLite) vendas::LimparTributosRTTMP(*MD_SQLite->FDConnection1);
    }
    // With items or without, the work table closes (the item page opens it
    // again when shown), and the JX edition's service-order numbers too.
    if (db::Table* t = ItensTMP()) t->Close();
    if (MD_JX && MD_JX->ZTbNumeroOSJX) MD_JX->ZTbNumeroOSJX->Close();
    return;
  }
  if (tipo == TipoVenda::kNFSe) {
    auto* s = dynamic_cast<TVendasLancServicosForm1*>(Pagina(kPaginaServicos));
    // The description alone decides whether a loss is worth asking about. With an empty Memo1
    // there is no question and the other boxes are left as they are.
    if (!s || s->Memo1->Text().empty()) return;
    ConfirmaPerdaDigitados();
    // A list box shows no text only without a selection.
    s->ComboBox1->SetItemIndex(-1);
    s->ComboBox1->SetText("");
    s->ComboBox2->SetText("");
    s->ComboBox2->SetItemIndex(-1);
    for (ui::TEdit* e : {s->Edit1, s->Edit2, s->Edit3, s->Edit4}) e->SetText("");
    s->Memo1->SetText("");
    return;
  }
  if (tipo == TipoVenda::kRecibo) {
    auto* r = dynamic_cast<TVendasLancRecibosForm1*>(Pagina(kPaginaRecibos));
    if (!r || r->Memo1->Text().empty()) return;
    ConfirmaPerdaDigitados();
    r->Edit1->SetText("");
    r->Memo1->SetText("");
  }
}

// Empties the work table row by row. completa selects how much DevolveEstoqueItem gives back, and
// apaga_vale also removes the coupon rows of each item. Stock is returned before the row is
// deleted, so if the return raises an error the row is still there. Rows handled earlier stay
// returned and deleted.
void TVendas1Form1::DevolveEDescartaItens(bool completa, bool apaga_vale) {
  db::Table* t = ItensTMP();
  if (!t || !t->Active()) return;
  // Each item by itself: its stock given back, then its row deleted. The
  // way back to the client page gives back the product's own stock only
  // (Baixar "S", no extra components) and lets the window handle its
  // pending events before each item; the other discards the whole of it.
  while (!t->IsEmpty()) {
    if (!completa && ui::Application) ui::Application->ProcessMessages();
    // Handling messages can run other code that moves the table's cursor, so each turn goes back
    // to the first row. Deleting that row is what brings the loop to its end.
    t->First();
    // The row is copied out first, so the steps below work from item and not from the table's
    // current position.
    const vendas::ItemVendaTMP item = vendas::LerItemTMP(*t);
    // Only rows marked "S" are given back to the stock; other rows are just deleted. The number of
    // the open sale goes along with the item.
    if (item.BaixarEstoque == "S" && MD)
      DevolveEstoqueItem(*MD->ZConnection1, item, VendaAtual.NumeroVendaEmAberto, completa);
    if (apaga_vale && MD_SQLite) {
      db::Query d;
      d.SetConnection(MD_SQLite->FDConnection1);
      // Coupon rows are tied to the item by NumeroLanc, so they are deleted while that number is
      // still at hand.
      d.SQL.Add("DELETE FROM VendasItensVLCupom WHERE NumeroLanc = :Par0");
      d.ParamByName("Par0")->SetAsInteger(item.NumeroLanc);
      d.ExecSQL();
    }
    t->Delete();
    Application->ProcessMessages();
  }
}


// ---- page set-up
// ----------------------------------------------------------------

ui::TForm* TVendas1Form1::CriaPagina(const std::string& classe) {
  // A page already made is returned as it is, with what the user typed in it. Otherwise the
  // sources are tried in order: a slot, a form built here, a registered module factory and last
  // the placeholder. An item or NF-e page whose slot is not set goes on to the registry.
  if (ui::TForm* f = Pagina(classe)) return f;
  ui::TForm* f = nullptr;
  if (classe == kPaginaItens && Slots().CriarPaginaItens)
    f = Slots().CriarPaginaItens(this);
  else if (classe == kPaginaEmissaoNFe && Slots().CriarPaginaNFe)
    f = Slots().CriarPaginaNFe(this);
  else if (classe == kPaginaRecibos)
    f = new TVendasLancRecibosForm1(this);
  else if (classe == kPaginaVencimentos)
    f = new TVendasVencimentosForm1(this);
  else if (classe == kPaginaServicos) {
    // The services page gets a callback to write its own label into the window's header, through
    // the same TituloVenda the other steps use.
    auto* servicos = new TVendasLancServicosForm1(this);
    servicos->OnTitulo = [this](const std::string& rotulo) { TituloVenda(rotulo); };
    f = servicos;
  } else if (auto fabrica = core::FabricaDoModulo(classe))
    f = fabrica(this);
  if (!f) f = new TPaginaAusente(this, classe);
  f->SetBorderStyle(bsNone);
  AcomodaPagina(f);
  // Kept under the name that was asked for, even when it is the placeholder, so later calls return
  // the same form and do not try the factories again.
  paginas_[classe] = f;
  return f;
}

void TVendas1Form1::AcomodaPagina(ui::TForm* f) {
  // The page's own size and what its controls reach, taken before the page
  // fills the host (pages of aligned panels have only their size to tell).
  const ui::TRect r = core::ExtensaoDosControles(f);
  // The larger of the two measures wins in each direction: a page 900 wide whose controls reach
  // 1100 is remembered as 1100, and one whose controls reach 700 stays at 900.
  extensoes_[f] = {std::max(r.Right, f->ClientWidth()), std::max(r.Bottom, f->ClientHeight())};
  f->SetParent(ScrollBox1);
  f->SetAlign(alClient);
}

// Starts from the size remembered by AcomodaPagina and only grows it. With 900 by 500 remembered
// and controls that now reach 520 down, the host gets 900 by 520. A null or unknown form starts
// from 0 by 0. The remembered size is not changed, so each call measures afresh.
void TVendas1Form1::AjustaRolagem(ui::TForm* f) {
  auto it = extensoes_.find(f);
  int largura = it == extensoes_.end() ? 0 : it->second.first;
  int altura = it == extensoes_.end() ? 0 : it->second.second;
  // Controls the page shows later (the other entry groups) count too.
  if (f) {
    const ui::TRect r = core::ExtensaoDosControles(f);
    largura = std::max(largura, r.Right);
    altura = std::max(altura, r.Bottom);
  }
  ScrollBox1->SetContentSize(largura, altura);
}

// Writes the header from the current client row and does nothing when there is none; MD must
// exist. The label is added as given, so callers include its leading " | ". With sale 57 open the
// text starts "N° Venda 57 | Código do cliente: ", and with number 0 that first part is left out.
void TVendas1Form1::TituloVenda(const std::string& numero_rotulo) {
  db::Query& cli = *MD->ZQyCadClientes;
  if (!cli.Active() || cli.IsEmpty()) return;
  std::string t = "Código do cliente: " + cli.FieldByName("CodCliente")->AsString() +
                  " | Cliente: " + text::Trim(cli.FieldByName("Nome")->AsString()) + numero_rotulo;
  if (VendaAtual.NumeroVendaEmAberto >= 1) t = "N° Venda " + std::to_string(VendaAtual.NumeroVendaEmAberto) + " | " + t;
  Panel3->SetCaption(t);
}

void TVendas1Form1::MostraPagina(int pagina) {
  // Back on the items of an invoice that came from an order: it is an order
  // again.
  const bool volta_pedido = pagina == 1 && VendaAtual.DirecaoNavegacao == "Voltar" && VendaAtual.VendaDePedido &&
                            PaginaCliente->RadioButton1->Checked();
  if (volta_pedido) {
    PaginaCliente->RadioButton1->SetChecked(false);
    PaginaCliente->RadioButton3->SetChecked(true);
  }
  // Read after the switch of radio buttons above, because Tipo() reads those same buttons. Taken
  // earlier, an order on its way back would still count as an invoice.
  const TipoVenda tipo = Tipo();
  const bool produtos = tipo == TipoVenda::kNotaFiscal || tipo == TipoVenda::kOrcPedVale;
  // JX: the certificate data of the items returned after industrialisation,
  // asked once the item check let the move through.
  if (pagina == 2 && produtos && vendas::CampoCustomizacao(1) == "JX") {
    db::Table* t = ItensTMP();
    const vendas::TelaVenda tela = Slots().LerTelaVenda ? Slots().LerTelaVenda() : LerTela();
    if (t && t->Active() && tela.Itens.GerarNotaFiscal)
      editions::jx::CalibracaoDosItensDeRetorno(*t, *MD->ZConnection1);
  }
  // The item page's clock stops when it is left (pages 0 and 2), the
  // calculation page's when its neighbours show (pages 1 and 3).
  auto para_relogio = [this](const char* pagina_do_relogio) {
    if (ui::TForm* p = Pagina(pagina_do_relogio))
      if (auto* relogio = p->Find<TTimer>("Timer1")) relogio->SetEnabled(false);
  };
  if ((pagina == 0 || pagina == 2) && produtos) para_relogio(kPaginaItens);
  if (pagina == 1 || pagina == 3) para_relogio("TVendasCalcularNFeForm1");
  // An empty name means this kind of sale has no page for the step. The method then leaves, with
  // the present page still on screen and its buttons unchanged.
  const std::string classe = FormDaPagina(tipo, pagina, PaginaCliente->ComboBox1->Text() == "NFSe Nacional");
  if (classe.empty()) return;
  // Has to be asked before CriaPagina, after which the page exists in any case. The receipt step
  // uses the answer to tell a kept page from a new one.
  const bool existia = classe == "TVendasSelecionaCliForm1" || Pagina(classe) != nullptr;
  ui::TForm* nova = classe == "TVendasSelecionaCliForm1" ? PaginaCliente : CriaPagina(classe);
  // Passed on at each showing, since the user may have gone back and changed the movement while
  // the services page was kept.
  if (auto* servicos = dynamic_cast<TVendasLancServicosForm1*>(nova))
    servicos->Movimento = PaginaCliente->ComboBox1->Text();
  // The due dates page also outlives a single visit, so the kind of sale and the receipt's total
  // are handed over again each time it is shown.
  if (auto* v = dynamic_cast<TVendasVencimentosForm1*>(nova)) {
    v->Recibo = tipo == TipoVenda::kRecibo;
    if (auto* r = dynamic_cast<TVendasLancRecibosForm1*>(Pagina(kPaginaRecibos))) v->TotalRecibo = r->Edit1->Text();
  }
  // The item page shows the work tables; the way back closed them.
  if (classe == kPaginaItens && MD_SQLite)
    for (db::Table* t : {MD_SQLite->TbVendasItensTMP, MD_SQLite->TbVendasItensVLCupom})
      if (t && !t->Active()) t->Open();
  // The product picker comes with the item page (not shown); it lives as
  // long as that page.
  if (classe == kPaginaItens) {
    // A picker tied to another item page is dropped first. The next line tests the same global, so
    // the delete has to leave it null for a new picker to be made. The result of new is not stored
    // here, which leaves filling the global to the form itself.
    if (VendasProdutosForm1 && VendasProdutosForm1->PaginaItens() != nova) delete VendasProdutosForm1;
    if (!VendasProdutosForm1) new TVendasProdutosForm1(nova, nova);
  }
  if (atual_ && atual_ != nova) atual_->Hide();
  // The NFS-e pages start over each time they are shown; the issue step
  // keeps the municipal page as the details step left it.
  if (tipo == TipoVenda::kNFSe && (pagina == 4 || pagina == 5)) {
    if (classe == "TVendasWebServiceNFSeNacionalForm1")
      vendas::Chama(Slots().PrepararPaginaNFSeNacional, nova, pagina == 4);
    else if (pagina == 4)
      vendas::Chama(Slots().PrepararPaginaNFSe, nova);
  }
  // The scroll area is sized before the page shows, using the page's controls as they are now.
  AjustaRolagem(nova);
  nova->Show();
  atual_ = nova;
  if (classe == kPaginaItens) DesabilitaFerramentasItens(true);
  const bool ultima = pagina == UltimaPagina(tipo);
  // The step methods below take no arguments and read these facts from montagem_, so it must be
  // filled before the switch. It holds the kind of sale as it was settled above, even if a step
  // method then changes the radio buttons.
  montagem_ = {nova, tipo, classe, existia, volta_pedido};
  switch (pagina) {
    case 0:
      MostraPaginaCliente();
      break;
    case 1:
      MostraPaginaItens();
      break;
    case 2:
      MostraPaginaCalculo();
      break;
    case 3:
      MostraPaginaVencimentos();
      break;
    case 4:
      MostraPaginaDetalhes();
      break;
    case 5:
      MostraPaginaEmissao();
      break;
    default:
      break;
  }
  // Comes after the step's own method because several of those enable AVANÇAR, which would undo
  // this. CONCLUIR opens here only for orders and receipts; for invoices and services the last
  // step leaves it alone.
  if (ultima) {
    SpeedButton4->SetEnabled(false);
    if (tipo == TipoVenda::kOrcPedVale || tipo == TipoVenda::kRecibo) SpeedButton5->SetEnabled(true);
  }
}

// Resets the buttons for step 0. The kind of sale comes from montagem_, taken before the radio
// buttons are cleared, so the test below still sees the sale that is being left.
void TVendas1Form1::MostraPaginaCliente() {
  const TipoVenda tipo = montagem_.tipo;
  SpeedButton2->SetVisible(false);
  SpeedButton3->SetEnabled(false);
  SpeedButton4->SetEnabled(true);
  Panel3->SetCaption("");
  // Back from a service sale the launch starts over: movement "SAÍDA",
  // no launch type, import and export unchecked.
  if (tipo == TipoVenda::kNFSe) {
    PaginaCliente->SpeedButton2Click(this);
    for (ui::TRadioButton* r : {PaginaCliente->RadioButton1, PaginaCliente->RadioButton2, PaginaCliente->RadioButton3,
                                PaginaCliente->RadioButton4, PaginaCliente->RadioButton5, PaginaCliente->RadioButton6})
      r->SetChecked(false);
  }
  // The item step shuts these two for a service sale, so they are opened again here, where the
  // user can choose another movement.
  PaginaCliente->RadioButton7->SetEnabled(true);
  PaginaCliente->RadioButton8->SetEnabled(true);
}

// Sets up step 1, which is the product, services or receipt page depending on the kind of sale.
// The page is handled as a plain form and its controls are looked up by name, so an absent one is
// skipped.
void TVendas1Form1::MostraPaginaItens() {
  ui::TForm* nova = montagem_.nova;
  const TipoVenda tipo = montagem_.tipo;
  const bool existia = montagem_.existia;
  const bool volta_pedido = montagem_.volta_pedido;
  if (volta_pedido) {
    // CheckBox4 is the box LerTela reads as GerarPedido, so the item page agrees with the radio
    // button that MostraPagina has just put back on the order.
    MarcaGerarItens("CheckBox4");
    for (const char* nome : {"Label20", "ComboBox5"})
      if (auto* c = nova->Find<TControl>(nome)) c->SetVisible(true);
    if (auto* b = nova->Find<TControl>("SpeedButton5")) b->SetEnabled(true);
  }
  SpeedButton3->SetEnabled(true);
  VendaAtual.SituacaoLancamentoAberto.clear();
  if (tipo == TipoVenda::kNFSe) {
    // Import and export do not go with a service sale, so both are cleared and shut until the
    // client page is shown again.
    for (ui::TRadioButton* r : {PaginaCliente->RadioButton7, PaginaCliente->RadioButton8}) {
      r->SetChecked(false);
      r->SetEnabled(false);
    }
  }
  if (tipo != TipoVenda::kNFSe) {
    SpeedButton4->SetEnabled(true);
    SpeedButton5->SetEnabled(false);
  }
  if (tipo == TipoVenda::kNotaFiscal || tipo == TipoVenda::kOrcPedVale) {
    // The calculation options start over with the items.
    if (ui::TForm* calculo = Pagina("TVendasCalcularNFeForm1")) {
      // MostraPaginaCalculo looks at some of these buttons to decide whether to clear its page, so
      // an old choice left ticked would keep the old figures. RadioButton2 and RadioButton3, which
      // LerTela reads as the two DIFAL choices, are not in the list and keep their state.
      for (const char* nome : {"RadioButton1", "RadioButton4", "RadioButton5", "RadioButton6", "RadioButton7",
                               "RadioButton8"})
        if (auto* r = calculo->Find<ui::TRadioButton>(nome)) r->SetChecked(false);
      for (const char* nome : {"RadioButton7", "RadioButton8"})
        if (auto* r = calculo->Find<ui::TRadioButton>(nome)) r->SetEnabled(false);
    }
    OrigemChamada = "VLP";
    // A sale with no line yet may continue one of the client's open
    // launches; the lists come first, under the wait window, and the
    // search runs even when they fail to load, before the error goes on.
    if (!TemItens()) {
      try {
        // The wait object lives only inside the try block. It is destroyed before the search runs,
        // whether the lists load or raise an error, so the search does not run under the wait
        // window.
        core::TEsperaScope espera;
        for (vendas::ListaItens l : {vendas::ListaItens::kNCMs, vendas::ListaItens::kCFOPs,
                                     vendas::ListaItens::kUnidades})
          vendas::Chama(Slots().RecarregarListasItens, l);
      } catch (...) {
        vendas::Chama(Slots().CarregarLancamentoEmAberto, this);
        // Passes on the very error that stopped the lists. If the search itself raises one, this
        // line is not reached and the search's error goes on instead.
        throw;
      }
      vendas::Chama(Slots().CarregarLancamentoEmAberto, this);
    }
    SpeedButton2->SetVisible(true);
    SpeedButton2->SetEnabled(true);
    TituloVenda("");
  }
  if (tipo == TipoVenda::kRecibo) {
    // A receipt page kept from before loses its value when its
    // description was emptied.
    if (auto* r = dynamic_cast<TVendasLancRecibosForm1*>(nova); r && existia && r->Memo1->Text().empty())
      r->Edit1->SetText("");
    // With true, a company that has no counter row gets one here, and its first receipt is shown
    // as "1".
    VendaAtual.NumeroDocumentoVenda = NumeroDaEmpresa("NumeroRec", true);
    TituloVenda(" | N° Recibo: " + VendaAtual.NumeroDocumentoVenda);
  }
}

// Sets up step 2: the details page for an order, the calculation page for an invoice. Each block
// tests what it needs, so other pages pass through untouched.
void TVendas1Form1::MostraPaginaCalculo() {
  ui::TForm* nova = montagem_.nova;
  const TipoVenda tipo = montagem_.tipo;
  const std::string& classe = montagem_.classe;
  if (tipo != TipoVenda::kNFSe) SpeedButton2->SetVisible(false);
  if (auto* d = dynamic_cast<TVendasDetalhesOSPedValeForm1*>(nova); d && tipo == TipoVenda::kOrcPedVale) {
    SpeedButton4->SetEnabled(false);
    // The sale to copy the details from is that of a loaded launch, if there is one, or else the
    // joined sale. With nothing loaded and NumeroVendaJuntada at 57, the page is filled from sale
    // 57; at 0 it is prepared for a new launch.
    const int origem = VendaAtual.LancamentoCarregado == 1 ? VendaDoLancamentoCarregado(VendaAtual)
                                                            : VendaAtual.NumeroVendaJuntada;
    if (origem > 0)
      d->PreencheDeVenda(origem);
    else
      d->PreparaNovoLancamento();
  }
  if (classe == "TVendasCalcularNFeForm1") {
    // The calculation page with no option chosen starts cleared (its
    // clear button): AVANÇAR waits for "Cálcular".
    bool escolhida = false;
    // These four are among the options the item step clears. Coming from the items, the page
    // therefore starts empty, while a return from a later step finds the option still ticked and
    // keeps its figures.
    for (const char* r : {"RadioButton1", "RadioButton4", "RadioButton5", "RadioButton6"})
      if (const auto* b = nova->Find<TRadioButton>(r)) escolhida = escolhida || b->Checked();
    if (!escolhida)
      if (auto* limpar = nova->Find<TControl>("SpeedButton1")) limpar->Click();
  }
  // A number already reserved for this sale is shown again as it is, so 120 stays "120". Without
  // one, a counter at 119 also previews "120", and a company with no counter row shows "0".
  if (tipo == TipoVenda::kNotaFiscal) {
    // A preview: the number is taken from the counter when the XML is
    // built (and kept by the sale from then on).
    VendaAtual.NumeroDocumentoVenda = VendaAtual.NumeroNFeReservado > 0
                                          ? std::to_string(VendaAtual.NumeroNFeReservado)
                                          : NumeroDaEmpresa("NumeroNF", false);
    TituloVenda(" | N° NF: " + VendaAtual.NumeroDocumentoVenda);
  }
}

void TVendas1Form1::MostraPaginaVencimentos() {
  const TipoVenda tipo = montagem_.tipo;
  // The details step shuts AVANÇAR for service sales and the item step does not reopen it for
  // them, so it has to be opened here on the way back.
  if (tipo == TipoVenda::kNFSe) SpeedButton4->SetEnabled(true);
}

void TVendas1Form1::MostraPaginaDetalhes() {
  const TipoVenda tipo = montagem_.tipo;
  SpeedButton5->SetEnabled(false);
  if (tipo == TipoVenda::kNotaFiscal) {
    // The issue step shuts AVANÇAR, so coming back from it the button has to be opened again.
    SpeedButton4->SetEnabled(true);
    // Back from the issue page: the registries and the labels again.
    if (Pagina("TVendasWebServiceNFeForm1")) {
      ItemMenu("Ferramentas1")->SetEnabled(true);
      ItemMenu("ImprimirEtiquetas1")->SetEnabled(true);
      // Runs after the two items are enabled so that the user's rights are applied last; the other
      // way round, the lines above would override them.
      DireitosDoMenu();
    }
  }
  if (tipo == TipoVenda::kNFSe) {
    SpeedButton4->SetEnabled(false);
    SpeedButton5->SetEnabled(false);
    if (PaginaCliente->ComboBox1->Text() == "NFSe Nacional") {
      SpeedButton1->SetEnabled(true);
      SpeedButton3->SetEnabled(true);
    }
  }
}

void TVendas1Form1::MostraPaginaEmissao() {
  const TipoVenda tipo = montagem_.tipo;
  SpeedButton4->SetEnabled(false);
  // MostraPagina hides only the page that was current. This hides the details page as well if it
  // was kept, and the comparison avoids hiding the page just shown.
  if (ui::TForm* detalhes = Pagina("TVendasDetalhesNFeForm1"); detalhes && detalhes != montagem_.nova)
    detalhes->Hide();
  // The national service page again as on the details step: cancel and back
  // open, nothing to conclude yet.
  if (tipo == TipoVenda::kNFSe && montagem_.classe == "TVendasWebServiceNFSeNacionalForm1") {
    SpeedButton1->SetEnabled(true);
    SpeedButton3->SetEnabled(true);
    SpeedButton5->SetEnabled(false);
  }
  // No registry and no label print while the NF-e is issued.
  if (tipo == TipoVenda::kNotaFiscal) {
    // Both items stay shut until MostraPaginaDetalhes opens them on the way back.
    ItemMenu("Ferramentas1")->SetEnabled(false);
    ItemMenu("ImprimirEtiquetas1")->SetEnabled(false);
  }
}


// ---- receipt page
// ---------------------------------------------------------------

TVendasLancRecibosForm1::TVendasLancRecibosForm1(TComponent* owner)
    : ui::TForm(owner, "VendasLancRecibosForm1", "Lança Recibos") {
  // The receipt page holds just a description in Memo1 and a total in Edit1. The wizard reads and
  // clears these two controls directly, and the total stays as typed, with no check here.
  VendasLancRecibosForm1 = this;
  SetGlobal(VendasLancRecibosForm1);
  SetBorderStyle(bsNone);
  SetColor(RGB(249, 249, 249));
  Label1 = new TLabel(this, "Label1", this);
  Label1->SetBounds(10, 10, 400, 16);
  Label1->SetCaption("Descrição dos Serviços para Recibo");
  Memo1 = new TMemo(this, "Memo1", this);
  Memo1->SetBounds(10, 28, 700, 300);
  Label2 = new TLabel(this, "Label2", this);
  Label2->SetBounds(10, 338, 300, 16);
  Label2->SetCaption("Valor Total do Recibo");
  Edit1 = new TEdit(this, "Edit1", this);
  Edit1->SetBounds(10, 356, 200, 22);
  Edit1->SetMaxLength(120);
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) {
    SetWindowState(wsNormal);
    // The description gets the focus at each showing. CanFocus() is asked first because setting
    // the focus on a control that cannot take it raises an error.
    if (Memo1->CanFocus()) Memo1->SetFocus();
  };
  Created();
}

namespace {
// A static object, built as the program starts, that registers the window under its class name
// with a function to create it. Other code can then open the window by name, as CriaPagina does
// for its module pages.
const core::ModuleRegistration kRegistro{"TVendas1Form1", [](TComponent* o) { return new TVendas1Form1(o); }};
}  // namespace

}  // namespace quinvo::sales::entry
