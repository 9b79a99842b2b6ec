#include "sales/items/forms/vendas_lanc_produtos_form.h"

#include <algorithm>
#include <cmath>

#include <QMenuBar>

#include "core/company/company_settings.h"
#include "core/data/md.h"
#include "core/forms/module_registry.h"
#include "core/forms/overlay.h"
#include "core/forms/theme.h"
#include "core/sqlite/md_sqlite.h"
#include "core/system/globals.h"
#include "core/text/text_routines.h"
#include "platform/base/exception.h"
#include "platform/base/number.h"
#include "platform/base/text.h"
#include "platform/db/field.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "registries/common/pick_list.h"
#include "sales/common/customization.h"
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

constexpr TColor kFundoGrupo = 16382457;
// The grid's delivery-term column.
constexpr int kColunaPrazo = 18;
// The page and its groups (header, entry groups, grid) share one width.
constexpr int kLarguraPagina = 992;
constexpr int kLarguraGrupo = kLarguraPagina - 8;
constexpr int kTopoGrade = 246;
constexpr int kAlturaGrade = 250;
constexpr int kAlturaPagina = kTopoGrade + kAlturaGrade + 30;

std::string Ajuste(std::string_view coluna) {
  const auto &colunas = vendas::ColunasCustomizacao();
  for (size_t i = 0; i < colunas.size(); ++i)
    if (colunas[i] == coluna)
      return text::Trim(vendas::CampoCustomizacao(static_cast<int>(i) + 1));
  return {};
}

vendas::TelaVenda Tela() {
  const auto &ler = vendas::Slots().LerTelaVenda;
  return ler ? ler() : vendas::TelaVenda{};
}

bool Em(std::string_view c, std::initializer_list<std::string_view> l) {
  return std::find(l.begin(), l.end(), c) != l.end();
}

// CSOSN 201, 202, 203, 500 or 900, in three digits or four with an origin 0..7
// first.
bool CSOSNComST(std::string_view c) {
  if (Em(c, {"201", "202", "203", "500", "900"}))
    return true;
  return c.size() == 4 && c[0] >= '0' && c[0] <= '7' &&
         Em(c.substr(1), {"201", "202", "203", "500", "900"});
}
// A CST of origin 0..7 whose situation is one of `situacoes`.
bool CSTCom(std::string_view c,
            std::initializer_list<std::string_view> situacoes) {
  return c.size() == 3 && c[0] >= '0' && c[0] <= '7' &&
         Em(c.substr(1), situacoes);
}

// The return and remittance CFOPs that open the IPI and reduction boxes under
// CRT 1.
bool CFOPAbreIPI(std::string_view cfop) {
  static const std::initializer_list<std::string_view> k = {
      "201", "202", "208", "209", "210", "410", "411", "412", "413", "503",
      "553", "555", "556", "660", "661", "662", "918", "919", "921", "949"};
  if (cfop.size() != 5 || cfop[1] != '.' || (cfop[0] != '5' && cfop[0] != '6'))
    return false;
  return Em(cfop.substr(2), k);
}

std::string Formato(double v, int casas) {
  return number::FixedDecimal(v, casas, ',');
}

} // namespace

TVendasLancProdutosForm1::TVendasLancProdutosForm1(TComponent *owner)
    : TForm(owner, "VendasLancProdutosForm1") {
  VendasLancProdutosForm1 = this;
  // The wait message stays up while the page is built, and goes on every path.
  core::TEsperaScope espera;
  SetCaption("Lançamento de Produtos");
  SetBorderStyle(bsNone);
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
  // "Prazo Entrega" is chosen from its pick list (or typed). The view counts
  // only the columns shown, so its place follows the barcode column's.
  {
    int vista = 0;
    for (int i = 0; i < kColunaPrazo; ++i)
      if (DBGrid1->Columns()[i]->Visible)
        ++vista;
    registries::PoeListaDeEscolha(DBGrid1->View(), vista,
                                  {"IMEDIATO", "SOB CONSULTA", "ISVP"});
  }
  OrigemChamada = "VLP";
  CarregaListas();
  simplificado_ = false;
  AjustarForm();
  vendas::Slots().LerPaginaItens = [this] { return Documento(); };
  vendas::Slots().RecarregarListasItens = [this] { CarregaListas(); };
  vendas::Slots().AjustarPaginaItens = [this] { AjustarForm(); };
  OnShow = [this](TObject *) { Mostrar(); };
}

TVendasLancProdutosForm1::~TVendasLancProdutosForm1() {
  if (VendasLancProdutosForm1 == this)
    VendasLancProdutosForm1 = nullptr;
  vendas::Slots().LerPaginaItens = nullptr;
  vendas::Slots().RecarregarListasItens = nullptr;
  vendas::Slots().AjustarPaginaItens = nullptr;
}

// ---- the controls -----------------------------------------------------------

namespace {
TLabel *Rotulo(TComponent *o, TWinControl *pai, std::string_view nome,
               const std::string &texto, int x, int y, int w) {
  auto *l = new TLabel(o, nome, pai);
  l->SetBounds(x, y, w, 16);
  l->SetCaption(texto);
  return l;
}
TEdit *Caixa(TComponent *o, TWinControl *pai, std::string_view nome, int x,
             int y, int w) {
  auto *e = new TEdit(o, nome, pai);
  e->SetBounds(x, y, w, 24);
  e->SetCharCase(ecUpperCase);
  return e;
}
TComboBox *Lista(TComponent *o, TWinControl *pai, std::string_view nome, int x,
                 int y, int w) {
  auto *c = new TComboBox(o, nome, pai);
  c->SetBounds(x, y, w, 24);
  c->SetCharCase(ecUpperCase);
  return c;
}
TSpeedButton *Botao(TComponent *o, TWinControl *pai, std::string_view nome,
                    const std::string &texto, int x, int y, int w) {
  auto *b = new TSpeedButton(o, nome, pai);
  b->SetBounds(x, y, w, 26);
  b->SetCaption(texto);
  return b;
}
TGroupBox *Grupo(TComponent *o, std::string_view nome, const char *titulo) {
  auto *g = new TGroupBox(o, nome, dynamic_cast<TWinControl *>(o));
  g->SetBounds(4, 92, kLarguraGrupo, 150);
  g->SetCaption(titulo);
  g->SetColor(kFundoGrupo);
  return g;
}
// "Lançar" and the clear button of an entry group.
void Lancar(TComponent *o, TWinControl *g, std::string_view nome,
            std::string_view limpar, int x, TBitBtn *&botao,
            TSpeedButton *&limpa) {
  botao = new TBitBtn(o, nome, g);
  botao->SetBounds(x, 84, 110, 32);
  botao->SetCaption("Lançar");
  limpa = Botao(o, g, limpar, "X", x + 118, 86, 30);
  limpa->SetHint("Limpa todos os campos");
}
} // namespace

void TVendasLancProdutosForm1::CriaCabecalho() {
  GroupBox1 = new TGroupBox(this, "GroupBox1", this);
  GroupBox1->SetBounds(4, 4, kLarguraGrupo, 84);
  GroupBox1->SetCaption("DETALHES PARA OS LANÇAMENTOS");
  GroupBox1->SetColor(kFundoGrupo);
  auto box = [&](std::string_view nome, const char *texto, int x) {
    auto *c = new TCheckBox(this, nome, GroupBox1);
    c->SetBounds(x, 22, 120, 20);
    c->SetCaption(texto);
    return c;
  };
  CheckBox1 = box("CheckBox1", "Aplicar desconto", 12);
  CheckBox1->SetVisible(false);
  CheckBox2 = box("CheckBox2", "Gerar Nota Fiscal", 12);
  CheckBox3 = box("CheckBox3", "Gerar Orçamento", 140);
  CheckBox4 = box("CheckBox4", "Gerar Pedido", 268);
  CheckBox5 = box("CheckBox5", "Gerar Vale", 396);
  Rotulo(this, GroupBox1, "Label1", "Qtde. Itens", 524, 8, 80);
  Edit1 = Caixa(this, GroupBox1, "Edit1", 524, 24, 80);
  Edit1->SetReadOnly(true);
  Rotulo(this, GroupBox1, "Label2", "R$ Total", 612, 8, 120);
  Edit2 = Caixa(this, GroupBox1, "Edit2", 612, 24, 120);
  Edit2->SetReadOnly(true);
  SpeedButton1 = Botao(this, GroupBox1, "SpeedButton1", "Listar última compra",
                       12, 52, 150);
  SpeedButton2 = Botao(this, GroupBox1, "SpeedButton2", "Localizar produtos",
                       170, 52, 150);
  SpeedButton3 =
      Botao(this, GroupBox1, "SpeedButton3", "Recalcular", 328, 52, 150);
  SpeedButton4 = Botao(this, GroupBox1, "SpeedButton4", "Juntar lançamentos",
                       486, 52, 150);
  SpeedButton5 = Botao(this, GroupBox1, "SpeedButton5",
                       "Alternar Tipo de Lançamento de Itens", 644, 52, 330);
}

void TVendasLancProdutosForm1::CriaGrupoCompleto() {
  GroupBox_Compl = Grupo(this, "GroupBox_Compl", "LANÇAMENTO DE ITENS");
  TGroupBox *g = GroupBox_Compl;
  Rotulo(this, g, "Label5", "Código do Produto", 12, 18, 110);
  Edit7 = Caixa(this, g, "Edit7", 12, 36, 110);
  Edit7->SetMaxLength(54);
  Label4 = Rotulo(this, g, "Label4", "Cód. Barras | EAN | GTIN", 130, 18, 130);
  Edit3 = Caixa(this, g, "Edit3", 130, 36, 130);
  Edit3->Font().SetStyle({fsBold});
  Rotulo(this, g, "Label6", "Descrição", 268, 18, 300);
  Edit8 = Caixa(this, g, "Edit8", 268, 36, 300);
  Edit8->SetMaxLength(240);
  Rotulo(this, g, "Label7", "Unit.", 576, 18, 56);
  ComboBox1 = Lista(this, g, "ComboBox1", 576, 36, 56);
  Label10 = Rotulo(this, g, "Label10", "CST ICMS", 640, 18, 60);
  Edit9 = Caixa(this, g, "Edit9", 640, 36, 60);
  Rotulo(this, g, "Label11", "NCM/SH", 708, 18, 96);
  ComboBox2 = Lista(this, g, "ComboBox2", 708, 36, 96);
  Rotulo(this, g, "Label12", "CEST", 812, 18, 80);
  ComboBox3 = Lista(this, g, "ComboBox3", 812, 36, 80);
  Rotulo(this, g, "Label13", "CFOP", 900, 18, 76);
  ComboBox4 = Lista(this, g, "ComboBox4", 900, 36, 76);
  Rotulo(this, g, "Label14", "% IPI", 12, 70, 60);
  Edit10 = Caixa(this, g, "Edit10", 12, 88, 60);
  Rotulo(this, g, "Label15", "% ICMS", 80, 70, 60);
  Edit11 = Caixa(this, g, "Edit11", 80, 88, 60);
  Rotulo(this, g, "Label16", "% Red. ICMS", 148, 70, 80);
  Edit12 = Caixa(this, g, "Edit12", 148, 88, 80);
  Rotulo(this, g, "Label31", "% FCP", 236, 70, 60);
  Edit30 = Caixa(this, g, "Edit30", 236, 88, 60);
  Rotulo(this, g, "Label17", "Quantidade", 304, 70, 90);
  Edit13 = Caixa(this, g, "Edit13", 304, 88, 90);
  Rotulo(this, g, "Label18", "Valor Unitário", 402, 70, 100);
  Edit14 = Caixa(this, g, "Edit14", 402, 88, 100);
  Rotulo(this, g, "Label19", "Valor Total", 510, 70, 100);
  Edit15 = Caixa(this, g, "Edit15", 510, 88, 100);
  Edit15->SetReadOnly(true);
  Label20 = Rotulo(this, g, "Label20", "Prazo de Entrega", 618, 70, 140);
  ComboBox5 = Lista(this, g, "ComboBox5", 618, 88, 140);
  for (const char *p : {"IMEDIATO", "SOB CONSULTA", "ISVP", "7/10 DIAS ÚTEIS"})
    ComboBox5->Items().Add(p);
  CheckBox6 = new TCheckBox(this, "CheckBox6", g);
  CheckBox6->SetBounds(618, 118, 180, 20);
  CheckBox6->SetCaption("Separar M.O. de Insumos");
  Lancar(this, g, "BitBtn1", "SpeedButton6", 826, BitBtn1, SpeedButton6);
}

void TVendasLancProdutosForm1::CriaGrupoSimples() {
  GroupBox_Simpl = Grupo(this, "GroupBox_Simpl", "LANÇAMENTO DE ITENS");
  TGroupBox *g = GroupBox_Simpl;
  Rotulo(this, g, "Label21", "Código do Produto", 12, 18, 130);
  Edit16 = Caixa(this, g, "Edit16", 12, 36, 130);
  Rotulo(this, g, "Label22", "Descrição", 150, 18, 360);
  Edit17 = Caixa(this, g, "Edit17", 150, 36, 360);
  Edit17->SetMaxLength(240);
  Rotulo(this, g, "Label23", "Unit.", 518, 18, 60);
  ComboBox6 = Lista(this, g, "ComboBox6", 518, 36, 60);
  Rotulo(this, g, "Label24", "Quantidade", 586, 18, 90);
  Edit18 = Caixa(this, g, "Edit18", 586, 36, 90);
  Rotulo(this, g, "Label25", "Valor Unitário", 684, 18, 100);
  Edit19 = Caixa(this, g, "Edit19", 684, 36, 100);
  Rotulo(this, g, "Label26", "Valor Total", 792, 18, 100);
  Edit20 = Caixa(this, g, "Edit20", 792, 36, 100);
  Edit20->SetReadOnly(true);
  Rotulo(this, g, "Label27", "% IPI", 900, 18, 76);
  Edit21 = Caixa(this, g, "Edit21", 900, 36, 76);
  Rotulo(this, g, "Label28", "Prazo de Entrega", 12, 70, 160);
  ComboBox7 = Lista(this, g, "ComboBox7", 12, 88, 160);
  for (const char *p : {"IMEDIATO", "SOB CONSULTA", "ISVP"})
    ComboBox7->Items().Add(p);
  Lancar(this, g, "BitBtn2", "SpeedButton7", 826, BitBtn2, SpeedButton7);
}

void TVendasLancProdutosForm1::CriaGrupoComplemento() {
  GroupBox_ComplICMSIPI =
      Grupo(this, "GroupBox_ComplICMSIPI", "COMPLEMENTO DO ICMS E IPI");
  TGroupBox *g = GroupBox_ComplICMSIPI;
  Rotulo(this, g, "Label32", "Valor Base Cálculo", 12, 18, 130);
  Edit22 = Caixa(this, g, "Edit22", 12, 36, 130);
  Label30 = Rotulo(this, g, "Label30", "CST ICMS", 150, 18, 70);
  Edit23 = Caixa(this, g, "Edit23", 150, 36, 70);
  Rotulo(this, g, "Label33", "NCM/SH", 228, 18, 110);
  ComboBox8 = Lista(this, g, "ComboBox8", 228, 36, 110);
  Rotulo(this, g, "Label34", "CEST", 346, 18, 100);
  ComboBox9 = Lista(this, g, "ComboBox9", 346, 36, 100);
  Rotulo(this, g, "Label35", "CFOP", 454, 18, 90);
  ComboBox10 = Lista(this, g, "ComboBox10", 454, 36, 90);
  Rotulo(this, g, "Label36", "% ICMS", 552, 18, 70);
  Edit24 = Caixa(this, g, "Edit24", 552, 36, 70);
  Rotulo(this, g, "Label37", "Complemento de ICMS", 630, 18, 240);
  Edit25 = Caixa(this, g, "Edit25", 630, 36, 240);
  Rotulo(this, g, "Label38", "Valor do ICMS", 878, 18, 98);
  Edit26 = Caixa(this, g, "Edit26", 878, 36, 98);
  Rotulo(this, g, "Label39", "% IPI", 552, 70, 70);
  Edit27 = Caixa(this, g, "Edit27", 552, 88, 70);
  Rotulo(this, g, "Label40", "Complemento de IPI", 630, 70, 240);
  Edit28 = Caixa(this, g, "Edit28", 630, 88, 240);
  Rotulo(this, g, "Label41", "Valor do IPI", 878, 70, 98);
  Edit29 = Caixa(this, g, "Edit29", 878, 88, 98);
  Lancar(this, g, "BitBtn3", "SpeedButton8", 390, BitBtn3, SpeedButton8);
}

void TVendasLancProdutosForm1::CriaGrade() {
  DataSource1 = new TDataSource(this, "DataSource1");
  DBGrid1 = new TDBGrid(this, "DBGrid1", this);
  DBGrid1->SetBounds(4, kTopoGrade, kLarguraGrupo, kAlturaGrade);
  // The rows are edited in the grid itself.
  {
    auto opcoes = DBGrid1->Options();
    opcoes.insert(dgEditing);
    DBGrid1->SetOptions(std::move(opcoes));
  }
  const std::tuple<const char *, const char *, int> colunas[] = {
      {"CodProduto", "Cód. Produto", 90},
      {"CodBarras", "Cód. Barras | EAN | GTIN", 120},
      {"Descricao", "Descrição", 260},
      {"Unidade", "UN", 34},
      {"CodSitTrib", "CST ICMS", 60},
      {"NCM", "NCM/SH", 70},
      {"CEST", "CEST", 60},
      {"CFOP", "CFOP", 50},
      {"AliquotaIPIVenda", "% IPI", 46},
      {"AliquotaICMSVenda", "% ICMS", 50},
      {"AliquotaICMSRedVenda", "% Red", 46},
      {"AliquotaFCP", "% FCP", 46},
      {"Quantidade", "Qtde", 60},
      {"ValorUnitItem", "Valor Unitário", 80},
      {"AliquotaDescVenda", "R$ Desc.", 60},
      {"ValorTotalItem", "Valor Total", 80},
      {"ValorICMSRetAntComp", "R$ ICMS Ret", 70},
      {"ValorFreteItem", "Valor Frete", 70},
      {"PrazoEntrega", "Prazo Entrega", 90},
      {"Markup", "Markup", 50}};
  for (const auto &[campo, titulo, largura] : colunas) {
    TColumn *c = DBGrid1->Columns().Add();
    c->FieldName = campo;
    c->Title.Caption = titulo;
    c->Width = largura;
  }
  // The line total is quantity × unit price, never typed.
  DBGrid1->Columns()[15]->ReadOnly = true;
  if (MD_SQLite)
    DataSource1->SetDataSet(MD_SQLite->TbVendasItensTMP);
  DBGrid1->SetDataSource(DataSource1);
  // A row that took stock keeps its product and quantity: they are changed
  // through the entry boxes, which give the stock back and take it again.
  DataSource1->OnDataChange = [this](TDataSource *ds, db::Field *f) {
    if (f) return;
    AtualizaContagem();
    db::Dataset *t = ds->DataSet();
    std::string baixar;
    if (t && t->Active() && !t->IsEmpty())
      if (db::Field *b = t->FindField("BaixarEstoque"))
        baixar = text::Trim(b->AsString());
    const bool estoque = baixar == "S" || baixar == "B";
    DBGrid1->Columns()[0]->ReadOnly = estoque;
    DBGrid1->Columns()[12]->ReadOnly = estoque;
  };
  DBGrid1->OnDrawColumnCell = [this](TObject *, const TRect &r, int col,
                                     TColumn *c, TGridDrawState e) {
    CorLinha(r, col, c, e);
  };
  Label3 = new TLabel(this, "Label3", this);
  Label3->SetBounds(4, kTopoGrade + kAlturaGrade + 6, 800, 20);
  Label3->Font().SetColor(clRed);
  Label3->Font().SetStyle({fsBold});
  Timer1 = new TTimer(this, "Timer1");
  Timer1->SetInterval(1);
  Timer1->SetEnabled(false);
  Timer1->OnTimer = [this](TObject *) {
    Label3->SetLeft(Label3->Left() - 1);
    if (Label3->Left() < -Label3->Width())
      Label3->SetLeft(Width());
  };
}

void TVendasLancProdutosForm1::CorLinha(const TRect &r, int col, TColumn *c,
                                        TGridDrawState e) {
  TCanvas *cv = DBGrid1->Canvas();
  cv->Brush.Color = core::AjustaCorTema(16382190);
  const std::string baixar = text::Trim(DBGrid1->DrawingText("BaixarEstoque"));
  if (baixar == "S" || baixar == "B")
    cv->Brush.Color = core::AjustaCorTemaPastel(12639424);
  if (text::Trim(DBGrid1->DrawingText("infAdProd")) ==
          "RETIRADO SEM PAGAMENTO" ||
      text::Trim(DBGrid1->DrawingText("Repetido")) == "REPETIDO")
    cv->Brush.Color = core::AjustaCorTemaPastel(255);
  cv->Font.SetColor(clBlack);
  cv->Font.SetSize(8);
  if (e.count(gdSelected))
    cv->Font.SetStyle({fsBold});
  DBGrid1->DefaultDrawColumnCell(r, col, c, e);
}

// ---- the menus -------------------------------------------------------------

void TVendasLancProdutosForm1::CriaMenu() {
  MenuFerramentas = new TMainMenu(this, "MenuFerramentas");
  Ferramentas1 = new TMenuItem(this, "Ferramentas1", MenuFerramentas->Items(), "Ferramentas");
  Manutencao1 = new TMenuItem(this, "Manutencao1", MenuFerramentas->Items(), "Manutenção");
  auto itens = [this] { return DataSource1->DataSet(); };
  auto work = [] { return MD_SQLite ? MD_SQLite->FDConnection1 : nullptr; };
  auto banco = [] { return MD ? static_cast<db::Connection*>(MD->ZConnection1) : nullptr; };
  using Acao = std::function<void()>;
  const std::vector<std::tuple<const char*, const char*, Acao>> comandos = {
      {"AplicarDescontonoValorUnitdoProduto1", "Aplicar Desconto no Valor Unit. do Produto",
       [=] { AplicarDescontonoValorUnitdoProduto(itens()); }},
      {"AplicarIVAnoProduto1", "Aplicar IVA no Produto", [=] { AplicarIVAnoProduto(itens()); }},
      {"DividirItem1", "Dividir Item",
       [=] {
         if (work()) DividirItem(itens(), *work());
       }},
      {"EditarIncluirCodigodeAtividadenoSN1", "Editar/Incluir Código de Atividade no SN",
       [=] {
         if (!work()) return;
         db::Dataset *ds = itens();
         // Without an item the command only answers; no overlay is shown.
         if (!ds || !ds->Active() || ds->IsEmpty()) {
           EditarIncluirCodigodeAtividadenoSN(ds, *work());
           return;
         }
         ComAssistenteOculto(SobreAssistente(), false,
                             [&] { EditarIncluirCodigodeAtividadenoSN(ds, *work()); });
       }},
      {"EditarIncluirCSTIBSCBSIS1", "Editar/Incluir CST IBS/CBS/IS",
       [=] {
         if (work()) core::ComTransparencia(this, [&] { EditarIncluirCSTIBSCBSIS(itens(), *work(), banco()); });
       }},
      {"EditarIncluirCSTIBSCBSISResumido1", "Editar/Incluir CST IBS/CBS/IS (Resumido)",
       [=] {
         if (work())
           core::ComTransparencia(this, [&] { EditarIncluirCSTIBSCBSISResumido(itens(), *work(), banco()); });
       }},
      {"EditarIncluirCalcICMSSTRetAntCompra1", "Editar/Incluir Calc. ICMS ST Ret. Ant. Compra",
       [=] { EditarIncluirCalcICMSSTRetAntCompra(itens()); }},
      {"EditarIncluirCEST1", "Editar/Incluir CEST", [=] { EditarIncluirCEST(itens(), banco()); }},
      {"EditarIncluirCSTIPI1", "Editar/Incluir CST IPI", [=] { EditarIncluirCSTIPI(itens()); }},
      {"EditarIncluirCSTPISeCOFINS1", "Editar/Incluir CST PIS e COFINS", [=] { EditarIncluirCSTPISeCOFINS(itens()); }},
      {"EditarIncluirDetalhesdoISSQN1", "Editar/Incluir Detalhes do ISSQN",
       [=] { EditarIncluirDetalhesdoISSQN(itens()); }},
      {"EditarIncluirIndEscalaRelevante1", "Editar/Incluir Ind. de Escala Relevante",
       [=] { EditarIncluirIndEscalaRelevante(itens(), banco()); }},
      {"EditarIncluirInfAdicProdutos1", "Editar/Incluir Inf. Adic. Produtos",
       [=] { EditarIncluirInfAdicProdutos(itens()); }},
      {"EditarIncluirItensdeImportao1", "Editar/Incluir Itens de Importação",
       [=] { EditarIncluirItensdeImportacao(itens()); }},
      {"EditarIncluirModBCICMSeICMSST1", "Editar/Incluir Mod. BC ICMS e ICMS ST",
       [=] { EditarIncluirModBCICMSeICMSST(itens()); }},
      {"EditarIncluirMotDesICMSReduo1", "Editar/Incluir Mot. Des. ICMS (Redução | Exportação)",
       [=] { EditarIncluirMotDesICMSReducao(itens()); }},
      {"EditarIncluirMotDesICMSST1", "Editar/Incluir Mot. Des. ICMS ST", [=] { EditarIncluirMotDesICMSST(itens()); }},
      {"EditarIncluirDiferimentoFCPICMS1", "Editar/Incluir Diferimento FCP ICMS",
       [=] { EditarIncluirDiferimentoFCPICMS(itens()); }},
      {"EditarIncluirUnidadeTributvelExportao1", "Editar/Incluir Unidade Tributável (Exportação)",
       [=] { EditarIncluirUnidadeTributavelExportacao(itens()); }},
      {"EditarIncluirCdigocBenef1", "Editar/Incluir Código cBenef", [=] { EditarIncluirCodigocBenef(itens()); }},
      {"EditarIncluirDocumentoFiscalRefernciadodoItemNFDevoluo1",
       "Editar/Incluir Documento Fiscal Referênciado do Item (NF Devolução)",
       [=] { EditarIncluirDocumentoFiscalReferenciado(itens()); }},
  };
  for (const auto& [nome, legenda, acao] : comandos) {
    auto* m = new TMenuItem(this, nome, Ferramentas1, legenda);
    m->OnClick = [f = acao](TObject*) { f(); };
  }
  auto* tabelas = new TMenuItem(this, "abelasCSTIBSCBSeCrdPres1", Manutencao1, "Tabelas CST, IBS, CBS e Créd. Pres.");
  tabelas->OnClick = [this, itens](TObject*) {
    AbrirTabelasCSTIBSCBSCredPres(itens(), SobreAssistente());
  };
  QMenuBar* barra = MenuFerramentas->BuildMenuBar(GroupBox1->Handle());
  barra->setGeometry(744, 22, 230, 24);
}

TMenuItem* TVendasLancProdutosForm1::Comando(std::string_view nome) const {
  for (TMenuItem* raiz : {Ferramentas1, Manutencao1})
    for (int i = 0; i < raiz->Count(); ++i)
      if (raiz->Items(i)->Name() == nome) return raiz->Items(i);
  return nullptr;
}

// ---- state of the page ------------------------------------------------------

void TVendasLancProdutosForm1::CarregaListas() {
  if (!MD || !MD->ZConnection1 || !MD->ZConnection1->Connected())
    return;
  try {
    db::Connection &c = *MD->ZConnection1;
    const std::vector<std::string> ncms = vendas::CarregarNCMs(c);
    const std::vector<std::string> unidades = vendas::CarregarUnidades(c);
    for (TComboBox *b : {ComboBox2, ComboBox8}) {
      b->Items().Clear();
      for (const std::string &n : ncms)
        b->Items().Add(n);
    }
    for (TComboBox *b : {ComboBox1, ComboBox6}) {
      b->Items().Clear();
      for (const std::string &u : unidades)
        b->Items().Add(u);
    }
  } catch (const std::exception &) {
    // A database without the lists: the boxes take typed text.
  }
  // The CFOPs of the operation type that the movement and the states of the
  // client and of the issuer give (none for the service movements).
  try {
    std::string uf;
    if (MD->ZQyCadClientes->Active() && !MD->ZQyCadClientes->IsEmpty())
      if (db::Field *f = MD->ZQyCadClientes->FindField("UF_NF"))
        uf = text::Trim(f->AsString());
    const std::string tipo = vendas::TipoOperacaoCFOP(
        Tela().Cliente.Movimento, uf, ExtraiCampo(8, "|", TextoEmpresa));
    const std::vector<std::string> cfops =
        vendas::CarregarCFOPs(*MD->ZConnection1, tipo);
    for (TComboBox *b : {ComboBox4, ComboBox10}) {
      b->SetText("");
      b->Items().Clear();
      for (const std::string &x : cfops)
        b->Items().Add(x);
    }
  } catch (const std::exception &) {
    // No operation table: the CFOP is typed.
  }
}

void TVendasLancProdutosForm1::MostraGrupo(TGroupBox *g) {
  for (TGroupBox *x : {GroupBox_Compl, GroupBox_Simpl, GroupBox_ComplICMSIPI})
    x->SetVisible(x == g);
  // The picker fills the boxes of the entry shown.
  VendaAtual.ModoLancamentoItens = g == GroupBox_Simpl ? 1 : 0;
}

void TVendasLancProdutosForm1::AjustarForm() {
  simplificado_ = false;
  VendaAtual.ProdutoDoCadastro = 0;
  VendaAtual.Totais = {};
  VendaAtual.NumeroVendaEmAberto = 0;
  VendaAtual.LancamentoCarregado = 0;
  VendaAtual.NumeroVendaJuntada = 0;
  VendaAtual.StatusRetornoNFe = -1;
  VendaAtual.SituacaoLancamentoAberto.clear();
  VendaAtual.BaseComplementoICMS = 0;
  const int qtde = vendas::CasasDecimais(Ajuste("QtdeCasasDecQTDE_PDOS"));
  const int unit = vendas::CasasDecimais(Ajuste("QtdeCasasDecVLUNIT_PDOS"));
  const int tot = vendas::CasasDecimais(Ajuste("QtdeCasasDecVLTOT_PDOS"));
  auto zeros = [](int n) { return std::string(std::max(n, 1), '0'); };
  // The web-service files the last sale left in the temporary folder go. Only
  // the auxiliary ones: the folder also receives the XML files the user
  // downloads from the archive, which a new sale must not destroy.
  vendas::ApagaXMLsAuxiliares("C:\\Quinvo\\TMP\\");
  // The general queries and the work tables the last sale left open go, so
  // that no grid or reader of the new sale sees a cursor over the old rows.
  if (MD) {
    MD->ZQuery2->Close();
    MD->ZQuery3->Close();
  }
  if (MD_SQLite) {
    db::Table *t = MD_SQLite->TbVendasItensTMP;
    t->Close();
    if (db::Table *st = MD_SQLite->Tabela("VendasCalcSBTrib"))
      st->Close();
    MD_SQLite->FDConnection1->ExecuteDirect("DELETE FROM VendasCalcSBTrib");
    // The items grid shows the work table: it opens again at once.
    t->Open();
    auto formato = [&](const char *campo, const std::string &f) {
      if (db::Field *x = t->FindField(campo))
        x->DisplayFormat = f;
    };
    formato("Quantidade", "0." + zeros(qtde));
    formato("QuantidadeTrib", "0." + zeros(qtde));
    formato("QtdeAtual", "0." + zeros(qtde));
    formato("ValorUnitItem", "###,##0." + zeros(unit));
    formato("ValorUnitItemTrib", "###,##0." + zeros(unit));
    formato("ValorTotalItem", "###,##0." + zeros(tot));
  }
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

std::string TVendasLancProdutosForm1::AliquotaCliente() const {
  VendaAtual.Aliquotas.AliquotaICMSTabela = 0;
  vendas::Chama(vendas::Slots().AliquotaICMSPorUFCliente);
  return Formato(VendaAtual.Aliquotas.AliquotaICMSTabela, 2);
}

void TVendasLancProdutosForm1::Mostrar() {
  // A sale without items yet gets its pick lists for the client chosen.
  if (db::Dataset *t = DataSource1->DataSet(); !t || !t->Active() || t->IsEmpty())
    CarregaListas();
  Label3->SetCaption("");
  Timer1->SetEnabled(false);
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
        if (!l.empty() && !l[0][0].IsNull()) {
          Label3->SetCaption("Lembrete: " + text::TrimRight(l[0][0].ToText()));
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
  return p;
}

std::optional<ProdutoEscolhido> TVendasLancProdutosForm1::Produto() const {
  if (VendaAtual.ProdutoDoCadastro != 1 || !MD)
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

// "Qtde. Itens" and "R$ Total" follow the work lines: a line deleted
// (EXCLUIR PRODUTO, VOLTAR, CANCELAR OPERAÇÃO) or the table opened again
// shows its count, and an empty table a zero total.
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

// A code typed into the code box of the group shown: the registered
// product of that code fills the boxes, as the picker does. A box that
// already holds the picked product's code is left alone.
void TVendasLancProdutosForm1::CarregaProdutoDigitado(TEdit *caixa) {
  const std::string codigo = text::Trim(caixa->Text());
  if (codigo.empty()) return;
  if (const auto p = Produto(); p && p->CodProduto == codigo) return;
  OrigemChamada = "VLP";
  const auto &carregar = vendas::Slots().CarregarProdutoDigitado;
  // Another code than the picked product's, of no registered product: the
  // entry is a free item, not the product picked before.
  if (!carregar || !carregar(this, codigo)) VendaAtual.ProdutoDoCadastro = 0;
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
  e.produto = Produto();
  e.SepararMOInsumos = CheckBox6->Checked();
  const ResultadoEntrada r =
      LancarItemCompleto(e, Destino(), PerguntasComSobreposicao());
  if (!r.lancado) {
    if (r.foco_cst && Visible())
      Edit9->SetFocus();
    return;
  }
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
  AposLancar(Edit7);
}

// After an entry: the product query closed, the focus on the group's code
// box, the picker shown again when its re-open box is ticked.
void TVendasLancProdutosForm1::AposLancar(TEdit *foco) {
  if (MD)
    MD->ZQyCadProdutos->Close();
  if (Visible())
    foco->SetFocus();
  const auto &reabrir = vendas::Slots().ReabrirProdutosAposLancar;
  if (reabrir && reabrir()) {
    vendas::Chama(vendas::Slots().RecarregarGrupoProdutos);
    SpeedButton2Click(nullptr);
  }
}

void TVendasLancProdutosForm1::BitBtn2Click(TObject *) {
  ItemSimplesDigitado e;
  e.campos = {Edit16->Text(), Edit17->Text(), ComboBox6->Text(),
              Edit18->Text(), Edit19->Text(), Edit20->Text()};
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
  AposLancar(Edit16);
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
  if ((EmpresaEmitirNFReformaTrib == "SIM" || ReformaTribVigente == "SIM") &&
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
  q.ibscbs = [this, dialogo = Perguntas.ibscbs](db::Dataset &itens,
                                                bool resumido) {
    TForm *assistente = dynamic_cast<TForm *>(Owner());
    ComAssistenteOculto(assistente ? assistente : this, true,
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
      for (auto &[b, v] : ocultos)
        b->SetVisible(v);
      for (auto &[b, v] : desativados)
        b->SetEnabled(v);
    }
  } volta{ocultos, desativados};
  core::ComTransparencia(sobre, corpo);
}

// ---- header buttons
// -----------------------------------------------------------

namespace {
void NoModulo(TForm *sobre, const std::function<void()> &corpo) {
  try {
    core::ComTransparencia(sobre, corpo);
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
  VendaAtual.ProdutoDoCadastro = 0;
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
  NoModulo(SobreAssistente(), [&] {
             // The merge dialog reads this page's boxes itself when it can.
             if (!vendas::Chama(vendas::Slots().JuntarLancamentosVenda, static_cast<ui::TForm *>(this)))
               vendas::Chama(vendas::Slots().JuntarLancamentos);
           });
  vendas::Chama(vendas::Slots().RecalcularValoresItem,
                static_cast<TObject *>(this));
}

void TVendasLancProdutosForm1::SpeedButton5Click(TObject *) {
  simplificado_ = !simplificado_;
  MostraGrupo(simplificado_ ? GroupBox_Simpl : GroupBox_Compl);
}

void TVendasLancProdutosForm1::LimparCampos(TObject *) {
  VendaAtual.ProdutoDoCadastro = 0;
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

// ---- field rules ------------------------------------------------------------

void TVendasLancProdutosForm1::Marca(TCheckBox *box, int opcao, bool prazo) {
  if (!box->Focused())
    return; // set by code: no rule
  for (TCheckBox *b : {CheckBox2, CheckBox3, CheckBox4, CheckBox5}) {
    if (b != box)
      b->SetChecked(false);
  }
  if (!box->Checked())
    box->SetChecked(true);
  vendas::Chama(vendas::Slots().MarcarLancamentoCliente, opcao);
  Label20->SetVisible(prazo);
  ComboBox5->SetVisible(prazo);
  SpeedButton5->SetEnabled(prazo);
  if (!prazo) {
    simplificado_ = false;
    MostraGrupo(GroupBox_Compl);
  }
}

void TVendasLancProdutosForm1::AvisoRepetido() {
  const std::string codigo = text::Trim(Edit7->Text());
  db::Dataset *t = DataSource1->DataSet();
  if (codigo.empty() || !t || !t->Active())
    return;
  if (!t->Locate("CodProduto", db::Value(codigo)))
    return;
  t->Edit();
  t->FieldByName("Repetido")->SetAsString("REPETIDO");
  t->Post();
  ShowMessage("Já existe um produto lançado com o código " + codigo);
  t->Edit();
  t->FieldByName("Repetido")->SetValue(db::Value());
  t->Post();
}

void TVendasLancProdutosForm1::SaiUnidade(TComboBox *box) {
  const std::string u = text::Trim(box->Text());
  if (u.empty() || !MD)
    return;
  db::Connection &c = *MD->ZConnection1;
  if (LinhasConsulta(c, "SELECT 1 FROM CADUNIDADES WHERE Unidade = ?", {u})
          .empty()) {
    auto st = c.Prepare("INSERT INTO CADUNIDADES (Unidade) VALUES (?)");
    st->Bind(0, db::Value(u));
    st->Execute();
  }
  box->Items().Clear();
  for (const std::string &x : vendas::CarregarUnidades(c))
    box->Items().Add(x);
  box->SetText(u);
}

// The NCM's IPI rate, its registration when new, and the CEST choices.
// The NCM's IPI rate, its registration when new, and the CEST choices; the
// complement group has no x60 rate rule, fewer CEST situations and no
// relevance warning.
void TVendasLancProdutosForm1::SaiNCM(bool complemento) {
  TComboBox *caixa = complemento ? ComboBox8 : ComboBox2;
  TEdit *cst_edit = complemento ? Edit23 : Edit9;
  TEdit *ipi = complemento ? Edit27 : Edit10;
  TEdit *icms = complemento ? Edit24 : Edit11;
  TComboBox *cest_box = complemento ? ComboBox9 : ComboBox3;
  TComboBox *proxima = complemento ? ComboBox10 : ComboBox4;
  const std::string ncm = text::Trim(caixa->Text());
  if (ncm.empty() || !MD)
    return;
  db::Connection &c = *MD->ZConnection1;
  const std::string digitos = RemoveCaracteresEspeciais(ncm);
  const std::string cst = text::Trim(cst_edit->Text());
  const auto tipi = LinhasConsulta(
      c, "SELECT AliquotaIPI FROM TABELATIPI WHERE NCM = ?", {digitos});
  if (CRTEmpresa == 2 || CRTEmpresa == 3) {
    if (!tipi.empty())
      ipi->SetText(tipi[0][0].IsNull() ? "0"
                                       : text::TrimRight(tipi[0][0].ToText()));
  } else if (CRTEmpresa == 1 &&
             ((!complemento && CSTCom(cst, {"60"})) || CSOSNComST(cst))) {
    icms->SetText(AliquotaCliente());
  }
  if (tipi.empty()) {
    auto st =
        c.Prepare("INSERT INTO TABELATIPI (NCM, AliquotaIPI) VALUES (?, 0)");
    st->Bind(0, db::Value(digitos));
    st->Execute();
    CarregaListas();
    caixa->SetText(ncm);
  }
  if (cst.empty())
    return;
  cest_box->Items().Clear();
  const bool com_cest = complemento
                            ? CSTCom(cst, {"10", "30", "70"})
                            : CSTCom(cst, {"10", "30", "60", "70", "90"});
  if (!(com_cest || CSOSNComST(cst))) {
    cest_box->SetText("");
    cest_box->SetEnabled(false);
    if (Visible())
      proxima->SetFocus();
    return;
  }
  cest_box->SetEnabled(true);
  const auto cests = LinhasConsulta(
      c, "SELECT CEST, Relevante FROM TabelaCEST WHERE (NCM) = ?", {ncm});
  for (const auto &l : cests)
    cest_box->Items().Add(text::TrimRight(l[0].ToText()));
  if (cests.empty()) {
    ShowMessage("Para a NCM " + ncm +
                ", não existe um código CEST associado!\r\rAcesse o menu "
                "CADASTROS e depois CADASTRO DE NCM e "
                "associe um código CEST à NCM utilizada neste item!");
    if (Visible())
      cest_box->SetFocus();
  } else if (cests.size() == 1) {
    const std::string cest = text::TrimRight(cests[0][0].ToText());
    cest_box->SetText(cest);
    if (!complemento && CRTEmpresa == 1 && !cests[0][1].IsNull() &&
        text::Trim(cests[0][1].ToText()) == "S")
      ShowMessage("Para a NCM " + ncm + " e CEST " + cest +
                  " existe uma escala de relevância.\r\rAcesse o menu "
                  "FERRAMENTAS e depois EDITAR/INCLUIR IND. DE "
                  "ESCALA RELEVANTE e preencha os campos adequadamente.");
  }
}

void TVendasLancProdutosForm1::SaiCFOP() {
  if (CRTEmpresa != 1)
    return;
  const std::string cfop = text::Trim(ComboBox4->Text());
  const bool abre = CFOPAbreIPI(cfop);
  Edit10->SetEnabled(abre);
  Edit12->SetEnabled(abre);
  if (cfop.empty() || !Visible())
    return;
  (abre ? Edit10 : Edit11)->SetFocus();
}

void TVendasLancProdutosForm1::GravaIPINCM(const std::string &ncm,
                                           const std::string &aliquota) {
  if (!(CRTEmpresa == 2 || CRTEmpresa == 3) || !MD ||
      text::Trim(aliquota).empty())
    return;
  db::Connection &c = *MD->ZConnection1;
  const std::string digitos = RemoveCaracteresEspeciais(ncm);
  const auto l = LinhasConsulta(
      c, "SELECT AliquotaIPI FROM TABELATIPI WHERE NCM = ?", {digitos});
  if (l.empty())
    return;
  const double nova = vendas::NumeroTexto(aliquota);
  if (!l[0][0].IsNull() && l[0][0].ToDouble() == nova)
    return;
  auto st = c.Prepare("UPDATE TABELATIPI SET AliquotaIPI = ? WHERE NCM = ?");
  st->Bind(0, db::Value(nova));
  st->Bind(1, db::Value(digitos));
  st->Execute();
}

void TVendasLancProdutosForm1::SaiQuantidade(TEdit *qtde) {
  if (!(CheckBox2->Checked() || CheckBox4->Checked() || CheckBox5->Checked()))
    return;
  if (qtde == Edit13 &&
      (!GroupBox_Compl->Visible() || Tela().Cliente.Movimento != "SAÍDA"))
    return;
  const auto p = Produto();
  if (!p || text::Trim(qtde->Text()).empty() ||
      Ajuste("PermEstNegativo") != "Não")
    return;
  db::Connection &c = *MD->ZConnection1;
  if (LinhasConsulta(c,
                     "SELECT 1 FROM CadProdutosComp WHERE CodGrupo = ? AND "
                     "CodProduto = ? AND Baixar = 'S'",
                     {p->CodGrupo, p->CodProduto})
          .empty())
    return;
  const auto l = LinhasConsulta(
      c,
      "SELECT QtdeAtual FROM CadProdutos WHERE CodGrupo = ? AND CodProduto = ?",
      {p->CodGrupo, p->CodProduto});
  const double estoque = l.empty() || l[0][0].IsNull() ? 0 : l[0][0].ToDouble();
  if (number::RoundHalfAway(vendas::NumeroTexto(qtde->Text()), 6) >
      number::RoundHalfAway(estoque, 6)) {
    ShowMessage(kEstoqueInsuficiente);
    qtde->SetText("");
    if (Visible())
      qtde->SetFocus();
  }
}

void TVendasLancProdutosForm1::SaiPreco(bool simples) {
  TEdit *qtde = simples ? Edit18 : Edit13;
  TEdit *preco = simples ? Edit19 : Edit14;
  TEdit *total = simples ? Edit20 : Edit15;
  if (text::Trim(qtde->Text()).empty() || text::Trim(preco->Text()).empty()) {
    total->SetText("");
    return;
  }
  TGroupBox *grupo = simples ? GroupBox_Simpl : GroupBox_Compl;
  if (grupo->Visible() && Ajuste("FazerCalcMetros") == "Sim" &&
      metros_armado_) {
    auto f = std::make_unique<TVendasCalcularMetrosForm1>(this);
    f->CaixaPreco = preco;
    f->Edit2->SetText(Formato(vendas::NumeroTexto(preco->Text()), 2));
    f->ShowModal();
    metros_armado_ = false;
  }
  const double v =
      vendas::NumeroTexto(qtde->Text()) * vendas::NumeroTexto(preco->Text());
  total->SetText(simples ? Formato(v, 4)
                         : Formato(v, vendas::CasasDecimais(
                                          Ajuste("QtdeCasasDecVLTOT_PDOS"))));
}

namespace {
struct Saindo {
  explicit Saindo(bool &b) : b_(b) { b_ = true; }
  ~Saindo() { b_ = false; }
  bool &b_;
};
} // namespace

// A rule run when the user leaves `c`; a focus the rule moves does not run
// it (nor another rule) again.
void TVendasLancProdutosForm1::AoSair(TControl *c,
                                      std::function<void()> regra) {
  c->OnExit = [this, regra](TObject *) {
    if (saindo_)
      return;
    Saindo guarda(saindo_);
    regra();
  };
}

void TVendasLancProdutosForm1::LigaRegras() {
  BitBtn1->OnClick = [this](TObject *s) { BitBtn1Click(s); };
  BitBtn2->OnClick = [this](TObject *s) { BitBtn2Click(s); };
  BitBtn3->OnClick = [this](TObject *s) { BitBtn3Click(s); };
  SpeedButton1->OnClick = [this](TObject *s) { SpeedButton1Click(s); };
  SpeedButton2->OnClick = [this](TObject *s) { SpeedButton2Click(s); };
  SpeedButton3->OnClick = [this](TObject *s) { SpeedButton3Click(s); };
  SpeedButton4->OnClick = [this](TObject *s) { SpeedButton4Click(s); };
  SpeedButton5->OnClick = [this](TObject *s) { SpeedButton5Click(s); };
  for (TSpeedButton *b : {SpeedButton6, SpeedButton7, SpeedButton8})
    b->OnClick = [this](TObject *s) { LimparCampos(s); };
  CheckBox2->OnClick = [this](TObject *) { Marca(CheckBox2, 1, false); };
  CheckBox3->OnClick = [this](TObject *) { Marca(CheckBox3, 2, true); };
  CheckBox4->OnClick = [this](TObject *) { Marca(CheckBox4, 3, true); };
  CheckBox5->OnClick = [this](TObject *) { Marca(CheckBox5, 4, true); };
  AoSair(Edit7, [this] {
    CarregaProdutoDigitado(Edit7);
    if (Ajuste("ExibirModulos") != "JX")
      AvisoRepetido();
  });
  AoSair(Edit16, [this] { CarregaProdutoDigitado(Edit16); });
  // Enter on a code loads its product too (the picker then moves the focus
  // to the first box left to fill).
  for (TEdit *codigo : {Edit7, Edit16})
    codigo->OnKeyPress = [this, codigo](TObject *, wchar_t &k) {
      if (k != L'\r') return;
      k = 0;
      if (saindo_) return;
      Saindo guarda(saindo_);
      CarregaProdutoDigitado(codigo);
    };
  AoSair(ComboBox1, [this] { SaiUnidade(ComboBox1); });
  AoSair(ComboBox6, [this] { SaiUnidade(ComboBox6); });
  AoSair(ComboBox2, [this] { SaiNCM(false); });
  AoSair(ComboBox8, [this] { SaiNCM(true); });
  AoSair(ComboBox4, [this] { SaiCFOP(); });
  AoSair(Edit10, [this] { GravaIPINCM(ComboBox2->Text(), Edit10->Text()); });
  AoSair(Edit24, [this] {
    if (!text::Trim(Edit22->Text()).empty() &&
        !text::Trim(Edit24->Text()).empty())
      Edit26->SetText(Formato(vendas::NumeroTexto(Edit22->Text()) *
                                  vendas::NumeroTexto(Edit24->Text()) / 100,
                              2));
  });
  AoSair(Edit27, [this] {
    if (text::Trim(Edit22->Text()).empty() ||
        text::Trim(Edit27->Text()).empty())
      return;
    GravaIPINCM(ComboBox8->Text(), Edit27->Text());
    Edit29->SetText(Formato(vendas::NumeroTexto(Edit22->Text()) *
                                vendas::NumeroTexto(Edit27->Text()) / 100,
                            2));
  });
  AoSair(Edit13, [this] { SaiQuantidade(Edit13); });
  AoSair(Edit18, [this] { SaiQuantidade(Edit18); });
  Edit14->OnChange = [this](TObject *) {
    metros_armado_ = ComboBox1->Text() == "MT" && !Edit14->Text().empty();
  };
  Edit19->OnChange = [this](TObject *) {
    metros_armado_ = ComboBox6->Text() == "MT" && !Edit19->Text().empty();
  };
  AoSair(Edit14, [this] { SaiPreco(false); });
  AoSair(Edit19, [this] { SaiPreco(true); });
  for (TEdit *e : {Edit10, Edit11, Edit12, Edit13, Edit14, Edit18, Edit19,
                   Edit21, Edit22, Edit24, Edit26, Edit27, Edit29, Edit30})
    e->OnKeyPress = FiltroValorNumerico;
  DBGrid1->OnKeyPress = [](TObject *, wchar_t &k) {
    if (k >= L'a' && k <= L'z')
      k = static_cast<wchar_t>(k - L'a' + L'A');
  };
}

} // namespace quinvo::sales
