#include "sales/items/forms/vendas_lanc_produtos_form.h"
#include "sales/items/forms/vendas_lanc_produtos_parts.h"

#include <algorithm>
#include <cmath>
#include <map>


#include "core/company/company_settings.h"
#include "core/data/md.h"
#include "core/forms/module_registry.h"
#include "core/forms/overlay.h"
#include "core/forms/theme.h"
#include "core/sqlite/md_sqlite.h"
#include "core/system/globals.h"
#include "core/text/text_routines.h"
#include "editions/jx/md_jx.h"
#include "platform/base/exception.h"
#include "platform/base/number.h"
#include "platform/base/text.h"
#include "platform/db/field.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "registries/common/pick_list.h"
#include "sales/common/customization.h"
#include "sales/common/item_commands.h"
#include "sales/common/sale_slots.h"
#include "sales/common/sale_state.h"
#include "sales/common/work_item.h"
#include "sales/items/data/query_rows.h"
#include "sales/items/forms/ibscbs_full_form.h"
#include "sales/items/forms/ibscbs_short_form.h"
#include "sales/items/forms/item_commands.h"
#include "sales/items/forms/item_detail_dialogs.h"
#include "sales/items/forms/tabelas_reforma_form.h"
#include "sales/items/forms/item_dialog.h"
#include "sales/posting/data/conclusion.h"
#include "sales/posting/ipi_situation.h"
#include "sales/posting/item_recalculation.h"

namespace quinvo::sales {

using namespace quinvo::ui;
using vendas::VendaAtual;
using namespace lanc_produtos;

namespace {

// The sales wizard creates its items page through this slot.
struct Registro {
  Registro() {
    vendas::Slots().CriarPaginaItens = [](TComponent *owner) -> ui::TForm * {
      auto *f = new TVendasLancProdutosForm1(owner);
      return f;
    };
  }
} registro;

} // namespace

TVendasLancProdutosForm1::TVendasLancProdutosForm1(TComponent *owner)
    : TForm(owner, "VendasLancProdutosForm1") {
  VendasLancProdutosForm1 = this;
  // The wait message stays up while the page is built, and goes on every path.
  core::TEsperaScope espera;
  SetCaption("Lançamento de Produtos");
  SetBorderStyle(bsNone);
  // Created minimised; the end of its show brings it to normal.
  SetWindowState(wsMinimized);
  // The page fits the wizard's page area inside the invoicing hub on a
  // 1366 x 768 screen: every entry box and "Lançar" in view without a
  // sideways scroll (the grid scrolls its own columns).
  SetClientWidth(kLarguraPagina);
  SetClientHeight(kAlturaPagina);
  CriaCabecalho();
  CriaGrupoCompleto();
  CriaGrupoSimples();
  CriaGrupoComplemento();
  CriaGrade();
  CriaMenu();
  LigaRegras();
  Perguntas = DialogosDaEntrada();
  core::AplicaTemaFormulario(this);
  const bool barras = Ajuste("ExibeBloqueiaCodBarras") == "Não";
  Label4->SetEnabled(barras);
  Edit3->SetEnabled(barras);
  DBGrid1->Columns()[1]->Visible = barras;
  // "Prazo Entrega" is chosen from its pick list (or typed).
  ListaDaGrade(kColunaPrazo, {"IMEDIATO", "SOB CONSULTA", "ISVP"});
  // The product picker lives as long as the page.
  vendas::Chama(vendas::Slots().CriarProdutosVenda, static_cast<ui::TForm *>(this));
  OrigemChamada = "VLP";
  CarregaListas();
  VendaAtual.LancamentoSimplificado = false;
  AjustarForm();
  vendas::Slots().LerPaginaItens = [this] { return Documento(); };
  vendas::Slots().RecarregarListasItens = [this](vendas::ListaItens l) { CarregaListas(l); };
  vendas::Slots().AjustarPaginaItens = [this] { AjustarForm(); };
  vendas::Slots().MostrarContagemItens = [this] { AtualizaContagem(); };
  vendas::Slots().WriteItemCountAndTotal = [this](std::size_t qtde, double total) {
    Edit1->SetText(std::to_string(qtde));
    Edit2->SetText(Formato(total, 4));
  };
  OnShow = [this](TObject *) { Mostrar(); };
}

TVendasLancProdutosForm1::~TVendasLancProdutosForm1() {
  if (VendasLancProdutosForm1 == this)
    VendasLancProdutosForm1 = nullptr;
  vendas::Slots().LerPaginaItens = nullptr;
  vendas::Slots().RecarregarListasItens = nullptr;
  vendas::Slots().AjustarPaginaItens = nullptr;
  vendas::Slots().MostrarContagemItens = nullptr;
  vendas::Slots().WriteItemCountAndTotal = nullptr;
}

// ---- the menus -------------------------------------------------------------

void TVendasLancProdutosForm1::CriaMenu() {
  MenuFerramentas = new TMainMenu(this, "MenuFerramentas");
  Ferramentas1 = new TMenuItem(this, "Ferramentas1", MenuFerramentas->Items(), "Ferramentas");
  auto itens = [this] { return DataSource1->DataSet(); };
  auto work = [] { return MD_SQLite ? MD_SQLite->FDConnection1 : nullptr; };
  auto banco = [] { return MD ? static_cast<db::Connection*>(MD->ZConnection1) : nullptr; };
  using Acao = std::function<void()>;
  // A command on the current item: without an item it only answers; with
  // one its dialog runs under the overlay, the wizard's buttons hidden.
  auto sobre_item = [=](const Acao &corpo) {
    db::Dataset *ds = itens();
    if (!ds || !ds->Active() || ds->IsEmpty()) {
      corpo();
      return;
    }
    ComAssistenteOculto(SobreAssistente(), false, corpo);
  };
  const std::map<std::string_view, Acao> comandos = {
      {"AplicarDescontonoValorUnitdoProduto1",
       [=] { AplicarDescontonoValorUnitdoProduto(itens()); }},
      {"AplicarIVAnoProduto1", [=] { AplicarIVAnoProduto(itens()); }},
      {"DividirItem1",
       [=] {
         if (work()) DividirItem(itens(), *work());
       }},
      {"EditarIncluirCodigodeAtividadenoSN1",
       [=] {
         if (work()) sobre_item([&] { EditarIncluirCodigodeAtividadenoSN(itens(), *work()); });
       }},
      {"EditarIncluirCSTIBSCBSIS1",
       [=] {
         if (work()) sobre_item([&] { EditarIncluirCSTIBSCBSIS(itens(), *work(), banco()); });
       }},
      {"EditarIncluirCSTIBSCBSISResumido1",
       [=] {
         if (work()) sobre_item([&] { EditarIncluirCSTIBSCBSISResumido(itens(), *work(), banco()); });
       }},
      {"EditarIncluirCalcICMSSTRetAntCompra1",
       [=] { EditarIncluirCalcICMSSTRetAntCompra(itens()); }},
      {"EditarIncluirCEST1", [=] { EditarIncluirCEST(itens(), banco()); }},
      {"EditarIncluirCSTIPI1", [=] { EditarIncluirCSTIPI(itens()); }},
      {"EditarIncluirCSTPISeCOFINS1",
       [=] { EditarIncluirCSTPISeCOFINS(itens()); }},
      {"EditarIncluirDetalhesdoISSQN1",
       [=] { EditarIncluirDetalhesdoISSQN(itens()); }},
      {"EditarIncluirIndEscalaRelevante1",
       [=] { EditarIncluirIndEscalaRelevante(itens(), banco()); }},
      {"EditarIncluirInfAdicProdutos1",
       [=] { EditarIncluirInfAdicProdutos(itens()); }},
      {"EditarIncluirItensdeImportao1",
       [=] { EditarIncluirItensdeImportacao(itens()); }},
      {"EditarIncluirDiferimentoFCPICMS1",
       [=] { EditarIncluirDiferimentoFCPICMS(itens()); }},
      {"EditarIncluirModBCICMSeICMSST1",
       [=] { EditarIncluirModBCICMSeICMSST(itens()); }},
      {"EditarIncluirMotDesICMSReduo1",
       [=] { EditarIncluirMotDesICMSReducao(itens()); }},
      {"EditarIncluirMotDesICMSST1",
       [=] { EditarIncluirMotDesICMSST(itens()); }},
      {"EditarIncluirUnidadeTributvelExportao1",
       [=] { EditarIncluirUnidadeTributavelExportacao(itens()); }},
      {"EditarIncluirCdigocBenef1", [=] { EditarIncluirCodigocBenef(itens()); }},
      {"EditarIncluirDocumentoFiscalRefernciadodoItemNFDevoluo1",
       [=] { EditarIncluirDocumentoFiscalReferenciado(itens()); }},
  };
  // The wizard's menu shows these entries and runs them through the page's
  // own items (vendas::kComandosItem); the page draws no menu of its own.
  for (const vendas::ComandoItem& c : vendas::kComandosItem) {
    auto* m = new TMenuItem(this, c.nome, Ferramentas1, c.legenda);
    m->OnClick = [f = comandos.at(c.nome)](TObject*) { f(); };
  }
}


TMenuItem* TVendasLancProdutosForm1::Comando(std::string_view nome) const {
  for (TMenuItem* raiz : {Ferramentas1})
    for (int i = 0; i < raiz->Count(); ++i)
      if (raiz->Items(i)->Name() == nome) return raiz->Items(i);
  return nullptr;
}

// ---- state of the page ------------------------------------------------------

void TVendasLancProdutosForm1::ListaDaGrade(int coluna,
                                           std::vector<std::string> itens) {
  // The view counts only the columns shown, so a column's place follows the
  // barcode column's.
  int vista = 0;
  for (int i = 0; i < coluna; ++i)
    if (DBGrid1->Columns()[i]->Visible)
      ++vista;
  QAbstractItemView *view = DBGrid1->View();
  auto *antiga = dynamic_cast<registries::ListaDeEscolha *>(
      view->itemDelegateForColumn(vista));
  registries::PoeListaDeEscolha(view, vista, std::move(itens));
  if (antiga)
    antiga->deleteLater();
}

void TVendasLancProdutosForm1::CarregaListas(vendas::ListaItens qual) {
  using vendas::ListaItens;
  if (!MD || !MD->ZConnection1 || !MD->ZConnection1->Connected())
    return;
  // A failing read reaches the caller.
  db::Connection &c = *MD->ZConnection1;
  if (qual == ListaItens::kTodas || qual == ListaItens::kNCMs) {
    const std::vector<std::string> ncms = vendas::CarregarNCMs(c);
    // The boxes start empty on the new list (the NCM box's exit puts its
    // typed text back itself).
    for (TComboBox *b : {ComboBox2, ComboBox8}) {
      b->SetText("");
      b->Items().Clear();
      for (const std::string &n : ncms)
        b->Items().Add(n);
    }
    ListaDaGrade(kColunaNCM, ncms);
  }
  if (qual == ListaItens::kTodas || qual == ListaItens::kCFOPs) {
    // The CFOPs of the operation type that the movement and the states of
    // the client and of the issuer give (none for the service movements).
    std::string uf;
    if (MD->ZQyCadClientes->Active() && !MD->ZQyCadClientes->IsEmpty())
      if (db::Field *f = MD->ZQyCadClientes->FindField("UF_NF"))
        uf = text::Trim(f->AsString());
    const std::string tipo = vendas::TipoOperacaoCFOP(
        Tela().Cliente.Movimento, uf, ExtraiCampo(8, "|", TextoEmpresa));
    const std::vector<std::string> cfops = vendas::CarregarCFOPs(c, tipo);
    for (TComboBox *b : {ComboBox4, ComboBox10}) {
      b->SetText("");
      b->Items().Clear();
      for (const std::string &x : cfops)
        b->Items().Add(x);
    }
    ListaDaGrade(kColunaCFOP, cfops);
  }
  if (qual == ListaItens::kTodas || qual == ListaItens::kUnidades) {
    const std::vector<std::string> unidades = vendas::CarregarUnidades(c);
    for (TComboBox *b : {ComboBox1, ComboBox6}) {
      b->SetText("");
      b->Items().Clear();
      for (const std::string &u : unidades)
        b->Items().Add(u);
    }
    ListaDaGrade(kColunaUnidade, unidades);
  }
}

void TVendasLancProdutosForm1::MostraGrupo(TGroupBox *g) {
  for (TGroupBox *x : {GroupBox_Compl, GroupBox_Simpl, GroupBox_ComplICMSIPI})
    x->SetVisible(x == g);
  // The picker fills the boxes of the entry shown.
  VendaAtual.ModoLancamentoItens = g == GroupBox_Simpl ? 1 : 0;
}

void TVendasLancProdutosForm1::AjustarForm() {
  VendaAtual.LancamentoSimplificado = false;
  VendaAtual.ItemDoCadastro = 0;
  VendaAtual.Totais = {};
  VendaAtual.TotalDescontoVenda = 0;
  VendaAtual.NumeroVendaEmAberto = 0;
  VendaAtual.LancamentoCarregado = 0;
  VendaAtual.NumeroVendaJuntada = 0;
  VendaAtual.StatusRetornoNFe = 0;
  VendaAtual.SituacaoLancamentoAberto.clear();
  VendaAtual.BaseComplementoICMS = 0;
  // The work tables of the last sale are closed first.
  if (MD_SQLite) {
    MD_SQLite->TbVendasItensTMP->Close();
    if (db::Table *st = MD_SQLite->Tabela("VendasCalcSBTrib"))
      st->Close();
  }
  const int qtde = vendas::CasasDecimais(Ajuste("QtdeCasasDecQTDE_PDOS"));
  const int unit = vendas::CasasDecimais(Ajuste("QtdeCasasDecVLUNIT_PDOS"));
  const int tot = vendas::CasasDecimais(Ajuste("QtdeCasasDecVLTOT_PDOS"));
  auto zeros = [](int n) { return std::string(std::max(n, 1), '0'); };
  // The work table stays closed until the wizard shows the page again; its
  // fields keep these formats, and take them when it first opens.
  formatos_ = {{"Quantidade", "0." + zeros(qtde)},
               {"QuantidadeTrib", "0." + zeros(qtde)},
               {"QtdeAtual", "0." + zeros(qtde)},
               {"ValorUnitItem", "###,##0." + zeros(unit)},
               {"ValorUnitItemTrib", "###,##0." + zeros(unit)},
               {"ValorTotalItem", "###,##0." + zeros(tot)}};
  // The general queries the last sale left open go, so that no grid or
  // reader of the new sale sees a cursor over the old rows; the tax
  // substitution work rows are emptied.
  if (MD) {
    MD->ZQuery2->Close();
    MD->ZQuery3->Close();
  }
  if (MD_SQLite)
    MD_SQLite->FDConnection1->ExecuteDirect("DELETE FROM VendasCalcSBTrib");
  // Then the web-service files the last sale left in the temporary folder.
  // Only the auxiliary ones: the folder also receives the XML files the user
  // downloads from the archive, which a new sale must not destroy.
  vendas::ApagaXMLsAuxiliares("C:\\Quinvo\\TMP\\");
  AplicaFormatos();
  for (TComponent *c : ComponentList()) {
    if (auto *e = dynamic_cast<TEdit *>(c))
      e->SetText("");
    if (auto *b = dynamic_cast<TComboBox *>(c))
      b->SetText("");
    if (auto *k = dynamic_cast<TCheckBox *>(c))
      k->SetChecked(false);
  }
  for (TEdit *e : {Edit1, Edit2, Edit10, Edit11, Edit12, Edit30})
    e->SetText("0");
  CheckBox6->SetVisible(false);
  const std::string cst = CRTEmpresa == 1 ? "CSOSN" : "CST";
  Label10->SetCaption(cst);
  Label30->SetCaption(cst);
  DBGrid1->Columns()[4]->Title.Caption = cst;
  if (Tela().Cliente.ComplementoICMSIPI) {
    GroupBox1->SetEnabled(false);
    CheckBox2->SetChecked(true);
    MostraGrupo(GroupBox_ComplICMSIPI);
  } else {
    GroupBox1->SetEnabled(true);
    MostraGrupo(GroupBox_Compl);
  }
  Label20->SetVisible(false);
  ComboBox5->SetVisible(false);
}

void TVendasLancProdutosForm1::AplicaFormatos() {
  db::Dataset *t = DataSource1 ? DataSource1->DataSet() : nullptr;
  if (!t)
    return;
  for (const auto &[campo, formato] : formatos_)
    if (db::Field *x = t->FindField(campo))
      x->DisplayFormat = formato;
}

std::string TVendasLancProdutosForm1::AliquotaCliente() const {
  VendaAtual.Aliquotas.AliquotaICMSTabela = 0;
  vendas::Chama(vendas::Slots().AliquotaICMSPorUFCliente);
  return Formato(VendaAtual.Aliquotas.AliquotaICMSTabela, 2);
}

void TVendasLancProdutosForm1::Mostrar() {
  // The pick lists of a sale without items are the wizard's set-up's to
  // load, for the client chosen.
  Label3->SetCaption("");
  Timer1->SetEnabled(false);
  // The JX edition's data module, freed when the hub closed the wizard, is
  // made again before a launch is taken up, so its lines keep their
  // service-order data.
  if (Ajuste("ExibirModulos") == "JX" && !MD_JX && MD)
    new TMD_JX(nullptr, MD->ZConnection1);
  const vendas::PaginaClienteVenda c = Tela().Cliente;
  if (c.Movimento == "ENTRADA" || c.Movimento == "SAÍDA") {
    struct Linha {
      bool tipo;
      TCheckBox *marcado;
      bool abertos; // CheckBox2, 4, 5 and SpeedButton4 enabled
      bool orcamento;
    };
    const Linha linhas[] = {{c.LancamentoNotaFiscal, CheckBox2, true, false},
                            {c.LancamentoOrcamento, CheckBox3, false, true},
                            {c.LancamentoPedido, CheckBox4, true, false},
                            {c.LancamentoVale, CheckBox5, true, false},
                            {c.LancamentoRecibo, CheckBox2, false, false}};
    for (const Linha &l : linhas) {
      if (!l.tipo)
        continue;
      for (TCheckBox *b : {CheckBox2, CheckBox3, CheckBox4, CheckBox5})
        b->SetChecked(b == l.marcado);
      for (TCheckBox *b : {CheckBox2, CheckBox4, CheckBox5})
        b->SetEnabled(l.abertos);
      CheckBox3->SetEnabled(l.orcamento);
      SpeedButton4->SetEnabled(l.abertos);
    }
    const bool prazo =
        c.LancamentoOrcamento || c.LancamentoPedido || c.LancamentoVale;
    Label20->SetVisible(prazo);
    ComboBox5->SetVisible(prazo);
  }
  AvisoEstoque();
  if (c.LancamentoNotaFiscal || c.LancamentoOrcamento || c.LancamentoPedido ||
      c.LancamentoVale) {
    MostraGrupo(GroupBox_Compl);
    CheckBox6->SetChecked(false);
    // JX edition: the split of labour and materials is offered only to the
    // clients marked for it.
    bool separa = false;
    if (Ajuste("ExibirModulos") == "JX" && MD && MD->ZQyCadClientes->Active() &&
        !MD->ZQyCadClientes->IsEmpty()) {
      try {
        const auto l = LinhasConsulta(
            *MD->ZConnection1,
            "SELECT SepararMOInsumos FROM CADCLIENTESSEPMOINS WHERE CodCliente = ?",
            {MD->ZQyCadClientes->FieldByName("CodCliente")->AsInteger()});
        separa = !l.empty() && !l[0][0].IsNull() && l[0][0].ToBool();
      } catch (const std::exception &) {
        // A database without the edition's table: no split.
      }
    }
    CheckBox6->SetVisible(separa);
    SpeedButton5->SetEnabled(!(c.LancamentoNotaFiscal || CheckBox2->Checked()));
    Edit11->SetText(CRTEmpresa == 2 || CRTEmpresa == 3 ? AliquotaCliente()
                                                       : "0");
    if (MD && MD->ZQyCadClientes->Active() && !MD->ZQyCadClientes->IsEmpty()) {
      try {
        const auto l = LinhasConsulta(
            *MD->ZConnection1,
            "SELECT DetLembrete FROM CADCLIENTESLEMB WHERE CodCliente = ?",
            {MD->ZQyCadClientes->FieldByName("CodCliente")->AsInteger()});
        // A reminder row shows, an empty (null) text too.
        if (!l.empty()) {
          Label3->SetCaption("Lembrete: " + (l[0][0].IsNull() ? std::string() : text::TrimRight(l[0][0].ToText())));
          Label3->SetLeft(-Label3->Width());
          Timer1->SetEnabled(true);
        }
      } catch (const std::exception &) {
        // No reminder table: no reminder.
      }
    }
    if (Visible())
      Edit7->SetFocus();
  } else if (c.ComplementoICMSIPI) {
    MostraGrupo(GroupBox_ComplICMSIPI);
    SpeedButton5->SetEnabled(false);
    if (CRTEmpresa == 2 || CRTEmpresa == 3 ||
        (CRTEmpresa == 1 && CSOSNComST(Edit23->Text())))
      Edit24->SetText(AliquotaCliente());
    if (Visible())
      Edit22->SetFocus();
  }
  if (Ajuste("IniLancSimples") == "Sim" && !c.ComplementoICMSIPI)
    SpeedButton5Click(nullptr);
  SetWindowState(wsNormal);
}

vendas::PaginaItensVenda TVendasLancProdutosForm1::Documento() const {
  vendas::PaginaItensVenda p;
  p.GerarNotaFiscal = CheckBox2->Checked();
  p.GerarOrcamento = CheckBox3->Checked();
  p.GerarPedido = CheckBox4->Checked();
  p.GerarVale = CheckBox5->Checked();
  p.CFOP = ComboBox4->Text();
  return p;
}

std::optional<ProdutoEscolhido> TVendasLancProdutosForm1::Produto() const {
  if (VendaAtual.ItemDoCadastro != 1 || !MD)
    return std::nullopt;
  db::Query *q = MD->ZQyCadProdutos;
  if (!q->Active() || q->IsEmpty())
    return std::nullopt;
  return ProdutoEscolhido{
      text::TrimRight(q->FieldByName("CodGrupo")->AsString()),
      text::TrimRight(q->FieldByName("CodProduto")->AsString())};
}

DestinoItens TVendasLancProdutosForm1::Destino() const {
  DestinoItens d = DestinoDoPrograma();
  d.documento = Documento();
  return d;
}

// "Qtde. Itens" and "R$ Total" from the work lines and the sale's totals, as
// the loading of an open launch, a deletion and "Recalcular" write them (the
// entries write their own).
void TVendasLancProdutosForm1::AtualizaContagem() {
  db::Dataset *t = DataSource1 ? DataSource1->DataSet() : nullptr;
  if (!t || !t->Active()) return;
  if (t->IsEmpty()) {
    Edit1->SetText("0");
    Edit2->SetText(Formato(0, 4));
    return;
  }
  Edit1->SetText(std::to_string(t->RecordCount()));
  Edit2->SetText(Formato(VendaAtual.Totais.TotalProdutosVenda + VendaAtual.Totais.TotalServicosVenda, 4));
}

void TVendasLancProdutosForm1::Mostra(const ResultadoEntrada &r) {
  if (!r.lancado)
    return;
  Edit1->SetText(r.QtdeItens);
  Edit2->SetText(r.Total);
}

// ---- the entries ------------------------------------------------------------

void TVendasLancProdutosForm1::BitBtn1Click(TObject *) {
  BitBtn1->SetEnabled(false);
  struct Reabre {
    TBitBtn *b;
    ~Reabre() { b->SetEnabled(true); }
  } reabre{BitBtn1};
  ItemCompletoDigitado e;
  vendas::GrupoItemCompleto &g = e.campos;
  g.CodBarras = Edit3->Text();
  g.CodProduto = Edit7->Text();
  g.Descricao = Edit8->Text();
  g.Unidade = ComboBox1->Text();
  g.CST = Edit9->Text();
  g.NCM = ComboBox2->Text();
  g.CEST = ComboBox3->Text();
  g.CFOP = ComboBox4->Text();
  g.AliquotaIPI = Edit10->Text();
  g.AliquotaICMS = Edit11->Text();
  g.ReducaoICMS = Edit12->Text();
  g.FCP = Edit30->Text();
  g.Quantidade = Edit13->Text();
  g.ValorUnitario = Edit14->Text();
  g.ValorTotal = Edit15->Text();
  g.PrazoEntrega = ComboBox5->Text();
  g.aplicar_desconto = CheckBox1->Checked();
  e.produto = Produto();
  e.SepararMOInsumos = CheckBox6->Checked();
  // The count and total shown and the group cleared as soon as the row is
  // written: the item's IBS/CBS/IS dialog comes after, and its failure
  // leaves the row entered with nothing of it in the boxes to enter again.
  bool concluido = false;
  DialogosEntrada q = PerguntasComSobreposicao();
  q.lancado = [this, &concluido](const ResultadoEntrada &r) {
    concluido = true;
    Mostra(r);
    for (TEdit *x : {Edit3, Edit7, Edit8, Edit9, Edit13, Edit14, Edit15})
      x->SetText("");
    Edit10->SetText("0");
    Edit10->SetEnabled(CRTEmpresa != 1);
    if (CRTEmpresa == 2 || CRTEmpresa == 3)
      Edit11->SetText(AliquotaCliente());
    Edit12->SetText("0");
    Edit30->SetText("0");
    for (TComboBox *x : {ComboBox1, ComboBox2, ComboBox3, ComboBox4, ComboBox5})
      x->SetText("");
    CheckBox6->SetChecked(false);
    AposLancar(Edit7, true);
    BitBtn1->SetEnabled(true);
  };
  const ResultadoEntrada r = LancarItemCompleto(e, Destino(), q);
  if (!r.lancado) {
    if (r.foco_cst && Visible())
      Edit9->SetFocus();
    return;
  }
  if (!concluido)
    q.lancado(r);
}

// After an entry: the product query closed, the focus on the group's code
// box, the picker shown again when its re-open box is ticked (the full
// entry reloads its list first). Shown as it is: not through "Localizar
// produtos", whose overlay, error text and duplicate warning are the
// button's.
void TVendasLancProdutosForm1::AposLancar(TEdit *foco, bool recarregar) {
  if (MD)
    MD->ZQyCadProdutos->Close();
  if (Visible())
    foco->SetFocus();
  const auto &reabrir = vendas::Slots().ReabrirProdutosAposLancar;
  if (reabrir && reabrir()) {
    if (recarregar)
      vendas::Chama(vendas::Slots().RecarregarGrupoProdutos);
    vendas::Chama(vendas::Slots().MostrarProdutosVenda);
  }
}

void TVendasLancProdutosForm1::BitBtn2Click(TObject *) {
  ItemSimplesDigitado e;
  e.campos = {Edit16->Text(), Edit17->Text(), ComboBox6->Text(),
              Edit18->Text(), Edit19->Text(), Edit20->Text()};
  e.campos.aplicar_desconto = CheckBox1->Checked();
  e.produto = Produto();
  const ResultadoEntrada r =
      LancarItemSimplificado(e, Destino(), PerguntasComSobreposicao());
  if (!r.lancado)
    return;
  Mostra(r);
  for (TEdit *x : {Edit16, Edit17, Edit18, Edit19, Edit20})
    x->SetText("");
  ComboBox6->SetText("");
  ComboBox7->SetText("");
  AposLancar(Edit16, false);
}

void TVendasLancProdutosForm1::BitBtn3Click(TObject *) {
  ComplementoDigitado e{
      Edit22->Text(),     Edit23->Text(), ComboBox8->Text(), ComboBox9->Text(),
      ComboBox10->Text(), Edit24->Text(), Edit25->Text(),    Edit26->Text(),
      Edit27->Text(),     Edit28->Text(), Edit29->Text()};
  BitBtn3->SetEnabled(false);
  struct Reabre {
    TBitBtn *b;
    ~Reabre() { b->SetEnabled(true); }
  } reabre{BitBtn3};
  DestinoItens d = Destino();
  // The IBS/CBS question comes after the boxes are emptied.
  DialogosEntrada q = Perguntas;
  q.ibscbs = nullptr;
  const ResultadoEntrada r = LancarComplemento(e, d, q);
  if (!r.lancado)
    return;
  Mostra(r);
  for (TEdit *x :
       {Edit22, Edit23, Edit24, Edit25, Edit26, Edit27, Edit28, Edit29})
    x->SetText("");
  for (TComboBox *x : {ComboBox8, ComboBox9, ComboBox10})
    x->SetText("");
  if ((EmpresaEmitirNFReformaTrib == "SIM" || ReformaTributariaVigente == "SIM") &&
      Perguntas.ibscbs) {
    try {
      PerguntasComSobreposicao().ibscbs(*d.itens, false);
    } catch (const std::exception &x) {
      throw Exception(std::string(kFalhaIBSCBS) + x.what());
    }
  }
}

// ---- the IBS/CBS/IS dialog of a launched row
// ---------------------------------------------

DialogosEntrada TVendasLancProdutosForm1::PerguntasComSobreposicao() {
  DialogosEntrada q = Perguntas;
  if (!q.ibscbs)
    return q;
  // The overlay over the invoicing hub when it is open, else over the wizard.
  q.ibscbs = [this, dialogo = Perguntas.ibscbs](db::Dataset &itens,
                                                bool resumido) {
    ComAssistenteOculto(SobreAssistente(), true,
                        [&] { dialogo(itens, resumido); });
  };
  return q;
}

TForm *TVendasLancProdutosForm1::SobreAssistente() {
  // The invoicing hub when it is open, else the wizard that holds the page.
  if (TForm *hub = Screen ? Screen->FindForm("MenuVendasForm1") : nullptr)
    return hub;
  TForm *assistente = dynamic_cast<TForm *>(Owner());
  return assistente ? assistente : this;
}

void TVendasLancProdutosForm1::ComAssistenteOculto(
    TForm *sobre, bool lancar, const std::function<void()> &corpo) {
  TForm *assistente = dynamic_cast<TForm *>(Owner());
  std::vector<std::pair<TControl *, bool>> ocultos;
  if (assistente)
    for (const char *nome : {"SpeedButton1", "SpeedButton2", "SpeedButton3",
                             "SpeedButton4", "SpeedButton5"})
      if (auto *b = assistente->Find<TControl>(nome)) {
        ocultos.emplace_back(b, b->Visible());
        b->SetVisible(false);
      }
  std::vector<std::pair<TBitBtn *, bool>> desativados;
  if (lancar)
    for (TBitBtn *b : {BitBtn1, BitBtn2, BitBtn3}) {
      desativados.emplace_back(b, b->Enabled());
      b->SetEnabled(false);
    }
  struct Volta {
    std::vector<std::pair<TControl *, bool>> &ocultos;
    std::vector<std::pair<TBitBtn *, bool>> &desativados;
    ~Volta() {
      // The wizard's buttons all come back, whatever the page had hidden.
      for (auto &o : ocultos)
        o.first->SetVisible(true);
      for (auto &[b, v] : desativados)
        b->SetEnabled(v);
    }
  } volta{ocultos, desativados};
  core::ComTransparencia1(sobre, corpo);
}

// ---- header buttons
// -----------------------------------------------------------

namespace {
void NoModulo(TForm *sobre, const std::function<void()> &corpo) {
  try {
    core::ComTransparencia1(sobre, corpo);
  } catch (const std::exception &e) {
    throw Exception(std::string("Falha no módulo LOCALIZAR PRODUTOS!\r\r") +
                    e.what());
  }
}
} // namespace

void TVendasLancProdutosForm1::SpeedButton1Click(TObject *) {
  db::Dataset *t = DataSource1->DataSet();
  if (!t || !t->Active() || t->IsEmpty())
    return;
  const std::string grupo =
      text::TrimRight(t->FieldByName("CodGrupo")->AsString());
  const std::string codigo =
      text::TrimRight(t->FieldByName("CodProduto")->AsString());
  NoModulo(SobreAssistente(), [&] {
             vendas::Chama(vendas::Slots().ListarUltimaCompra, grupo, codigo);
           });
}

void TVendasLancProdutosForm1::SpeedButton2Click(TObject *) {
  VendaAtual.ItemDoCadastro = 0;
  OrigemChamada = "VLP";
  NoModulo(SobreAssistente(), [&] {
             vendas::Chama(vendas::Slots().LocalizarProdutosVenda,
                           static_cast<ui::TForm *>(this));
           });
  if (Ajuste("ExibirModulos") != "JX")
    AvisoRepetido();
}

void TVendasLancProdutosForm1::SpeedButton3Click(TObject *) {
  OrigemChamada = "VLP";
  vendas::Chama(vendas::Slots().RecalcularValoresItem,
                static_cast<TObject *>(this));
}

void TVendasLancProdutosForm1::SpeedButton4Click(TObject *) {
  OrigemChamada = "VLP";
  bool recalculado = false;
  NoModulo(SobreAssistente(), [&] {
             // The merge of the sales entry closes its table and recomputes
             // the lines itself; without it, the plain dialog and then the
             // recalculation here.
             recalculado = vendas::Chama(vendas::Slots().JuntarLancamentosVenda, static_cast<ui::TForm *>(this));
             if (!recalculado)
               vendas::Chama(vendas::Slots().JuntarLancamentos);
           });
  if (!recalculado)
    vendas::Chama(vendas::Slots().RecalcularValoresItem,
                  static_cast<TObject *>(this));
}

void TVendasLancProdutosForm1::SpeedButton5Click(TObject *) {
  // Flips the entry kind (the wizard's switch of an order to an NF-e clears
  // it and brings the complete entry to the front by itself).
  VendaAtual.LancamentoSimplificado = !VendaAtual.LancamentoSimplificado;
  MostraGrupo(VendaAtual.LancamentoSimplificado ? GroupBox_Simpl : GroupBox_Compl);
}

void TVendasLancProdutosForm1::LimparCampos(TObject *) {
  VendaAtual.ItemDoCadastro = 0;
  for (TEdit *x : {Edit7, Edit8, Edit9})
    x->SetText("");
  Edit10->SetText("0");
  if (CRTEmpresa == 2 || CRTEmpresa == 3)
    Edit11->SetText(AliquotaCliente());
  Edit12->SetText("0");
  for (TEdit *x :
       {Edit13, Edit14, Edit15, Edit16, Edit17, Edit18, Edit19, Edit20})
    x->SetText("");
  Edit21->SetText("0");
  for (TEdit *x :
       {Edit22, Edit23, Edit24, Edit25, Edit26, Edit27, Edit28, Edit29})
    x->SetText("");
  Edit30->SetText("0");
  for (TComboBox *x : {ComboBox1, ComboBox2, ComboBox3, ComboBox4, ComboBox5,
                       ComboBox6, ComboBox7, ComboBox8, ComboBox9, ComboBox10})
    x->SetText("");
  CheckBox6->SetChecked(false);
}

} // namespace quinvo::sales
