#include "purchases/orders/forms/ped_compras1_form.h"

#include <QHBoxLayout>
#include <QMenuBar>
#include <QString>
#include <algorithm>
#include <cwctype>
#include <memory>

#include "core/company/company_logos.h"
#include "core/data/md.h"
#include "core/forms/overlay.h"
#include "core/forms/module_registry.h"
#include "core/forms/periodo_form.h"
#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "core/sqlite/md_sqlite.h"
#include "core/system/globals.h"
#include "core/system/machine.h"
#include "platform/os/paths.h"
#include "products/forms/localizar_produtos_form.h"
#include "platform/report/preview.h"
#include "platform/report/sinks.h"
#include "purchases/orders/order_print.h"
#include "support/forms/enviar_email_form.h"
#include <filesystem>
#include "core/text/number_text.h"
#include "core/text/text_routines.h"
#include "platform/base/clock.h"
#include "platform/base/convert.h"
#include "platform/base/number.h"
#include "platform/base/text.h"
#include "purchases/orders/data/order_store.h"
#include "purchases/orders/forms/order_state.h"
#include "purchases/orders/forms/lista_prod_fornec_form.h"
#include "purchases/orders/forms/pedido_compra_cons_form.h"
#include "purchases/orders/forms/pedido_compra_dialogs.h"
#include "registries/common/sql_rows.h"

namespace quinvo::purchases {

using namespace quinvo::ui;
namespace sql = registries::sql;

namespace {

const core::ModuleRegistration kRegistro{"TPedCompras1Form1",
                                         [](TComponent* o) -> TForm* { return new TPedCompras1Form1(o); }};

constexpr TColor kAzul = RGB(52, 135, 255);
constexpr const char* kOrdemCodigo = "CÓDIGO DO PRODUTO";
constexpr const char* kOrdemDescricao = "DESCRIÇÃO DO PRODUTO";
constexpr const char* kSemFornecedor = "É necessário selecionar um fornecedor!\r\n\r\nPressione a tecla F2";

std::string Dinheiro(double v) { return number::FixedDecimal(v, 2, ','); }

// 0 when the box holds no number.
double Valor(const TEdit* e) {
  double v = 0;
  return text::ParseNumero(text::Trim(e->Text()), v) ? v : 0;
}
// A box that must hold a number: the conversion error names the field.
double Numero(const TEdit* e, const std::string& campo) {
  const std::string t = text::Trim(e->Text());
  return t.empty() ? 0 : convert::ParseFloat(t, campo);
}

void VirgulaDecimal(TEdit* e) {
  e->OnKeyPress = [](TObject*, wchar_t& k) {
    if (k == L'.') k = L',';
  };
}

TEdit* Caixa(TForm* f, TWinControl* pai, const std::string& nome, const std::string& rotulo, int x, int y, int w) {
  auto* l = new TLabel(f, "Label" + nome, pai);
  l->SetBounds(x, y, w, 16);
  l->SetCaption(rotulo);
  auto* e = new TEdit(f, nome, pai);
  e->SetBounds(x, y + 16, w, 24);
  return e;
}

db::Connection& Conexao() { return *MD->ZConnection1; }

// A decimals setting: an emptied setting counts as none; 4 without a
// settings row.
int Casas(const char* coluna) {
  try {
    auto r = sql::First(Conexao(), std::string("SELECT ") + coluna + " FROM Customizacao");
    if (r) return (*r)[0].IsNull() ? 0 : sql::Int((*r)[0]);
  } catch (const std::exception&) {
  }
  return 4;
}

std::string ConfiguracaoTexto(const char* coluna) {
  try {
    auto r = sql::First(Conexao(), std::string("SELECT ") + coluna + " FROM Customizacao");
    if (r && !(*r)[0].IsNull()) return text::Trim(sql::Text((*r)[0]));
  } catch (const std::exception&) {
  }
  return {};
}

}  // namespace

TPedCompras1Form1::TPedCompras1Form1(TComponent* owner) : TForm(owner, "PedCompras1Form1", "Pedido de Compras") {
  SetGlobal(PedCompras1Form1);
  PedCompras1Form1 = this;
  SetBorderStyle(bsNone);
  SetClientSize(1180, 700);
  SetColor(clBlack);
  SetPadding(1);
  SetKeyPreview(true);
  core::TitleBar bar = core::CriaBarraTituloRegistro(this, this, "Pedido de Compras", 25, kAzul, false);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;

  auto* barra_menu = new TPanel(this, "PanelMenuBar");
  barra_menu->SetAlign(alTop);
  barra_menu->SetHeight(24);
  MainMenu1 = new TMainMenu(this, "MainMenu1");
  Ferramentas1 = new TMenuItem(this, "Ferramentas1", MainMenu1->Items(), "Ferramentas");
  Reutilizar1 = new TMenuItem(this, "Reutilizar1", Ferramentas1, "Reutilizar Itens de um Pedido ou Cotação");
  Detalhes1 = new TMenuItem(this, "Detalhes1", Ferramentas1, "Detalhes do Pedido de Compras");
  Customizacoes1 = new TMenuItem(this, "Customizacoes1", Ferramentas1, "Customizações");
  if (QWidget* host = barra_menu->Container()) {
    auto* layout = new QHBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    QMenuBar* menu = MainMenu1->BuildMenuBar(host);
    menu->setNativeMenuBar(false);
    layout->addWidget(menu);
  }

  PanelCabecalho = new TPanel(this, "PanelCabecalho");
  PanelCabecalho->SetAlign(alTop);
  PanelCabecalho->SetHeight(28);
  LabelCabecalho = new TLabel(this, "LabelCabecalho", PanelCabecalho);
  LabelCabecalho->SetBounds(10, 5, 1150, 18);
  LabelCabecalho->Font().SetColor(clWhite);

  PanelStatus = new TPanel(this, "PanelStatus");
  PanelStatus->SetAlign(alBottom);
  PanelStatus->SetHeight(22);
  PanelStatus->SetCaption(
      "   F2 = Novo Pedido/Cotação   |   F3 = Localizar Pedido/Cotação   |   F5 = Excluir Pedido/Cotação   |   F6 = "
      "Relatórios   |");

  // The start panel.
  PanelInicio = new TPanel(this, "PanelInicio");
  PanelInicio->SetAlign(alClient);
  PanelInicio->SetColor(RGB(249, 249, 249));
  LabelNovo = new TLabel(this, "LabelNovo", PanelInicio);
  LabelNovo->SetBounds(300, 250, 600, 24);
  LabelNovo->SetCaption("Para iniciar um novo pedido de compras, pressione F2 ou clique aqui");
  LabelLocalizar = new TLabel(this, "LabelLocalizar", PanelInicio);
  LabelLocalizar->SetBounds(300, 300, 600, 24);
  LabelLocalizar->SetCaption("Para alterar um pedido de compras existente, pressione F3 ou clique aqui");
  for (TLabel* l : {LabelNovo, LabelLocalizar}) {
    l->OnMouseEnter = [l](TObject*) {
      l->Font().SetStyle({fsBold});
      l->Invalidate();
    };
    l->OnMouseLeave = [l](TObject*) {
      l->Font().SetStyle({});
      l->Invalidate();
    };
  }
  LabelNovo->OnClick = [this](TObject*) { NovoPedido(false); };
  LabelLocalizar->OnClick = [this](TObject*) { LocalizarPedido(false); };

  // The entry panel.
  PanelEntrada = new TPanel(this, "PanelEntrada");
  PanelEntrada->SetAlign(alClient);
  PanelEntrada->SetColor(RGB(249, 249, 249));
  PageControl1 = new TPageControl(this, "PageControl1", PanelEntrada);
  PageControl1->SetBounds(8, 4, 1160, 232);
  TabSheet1 = new TTabSheet(this, "TabSheet1", PageControl1);
  TabSheet1->SetCaption("LANÇAMENTO POR PRODUTOS");
  TabSheet2 = new TTabSheet(this, "TabSheet2", PageControl1);
  TabSheet2->SetCaption("LANÇAMENTO LIVRE");

  auto* lg = new TLabel(this, "LabelGrupo", TabSheet1);
  lg->SetBounds(8, 4, 200, 16);
  lg->SetCaption("Grupo");
  ComboBoxGrupo = new TComboBox(this, "ComboBoxGrupo", TabSheet1);
  ComboBoxGrupo->SetBounds(8, 20, 200, 24);
  ComboBoxGrupo->SetStyle(TComboBoxStyle::csDropDownList);
  auto* lo = new TLabel(this, "LabelOrdem", TabSheet1);
  lo->SetBounds(216, 4, 200, 16);
  lo->SetCaption("Ordenar por");
  ComboBoxOrdem = new TComboBox(this, "ComboBoxOrdem", TabSheet1);
  ComboBoxOrdem->SetBounds(216, 20, 200, 24);
  ComboBoxOrdem->SetStyle(TComboBoxStyle::csDropDownList);
  ComboBoxOrdem->Items().Add(kOrdemCodigo);
  ComboBoxOrdem->Items().Add(kOrdemDescricao);
  EditCodProduto = Caixa(this, TabSheet1, "EditCodProduto", "Cód. Produto", 424, 4, 160);
  EditDescricao = Caixa(this, TabSheet1, "EditDescricao", "Descrição do Produto", 592, 4, 440);
  BitBtnLocalizar = new TBitBtn(this, "BitBtnLocalizar", TabSheet1);
  BitBtnLocalizar->SetCaption("Localizar");
  BitBtnLocalizar->SetBounds(1040, 18, 112, 28);
  for (TEdit* e : {EditCodProduto, EditDescricao}) e->SetCharCase(ecUpperCase);
  RDprint2 = new report::TRDprint(this, "RDprint2");
  ZQyProdutos = new db::Query(this, "ZQyCadProdutos");
  ZQyProdutos->SetConnection(MD->ZConnection1);
  fonte_produtos_ = new TDataSource(this, "DataSource1");
  fonte_produtos_->SetDataSet(ZQyProdutos);
  DBGrid1 = new TDBGrid(this, "DBGrid1", TabSheet1);
  DBGrid1->SetBounds(8, 50, 1144, 116);
  DBGrid1->SetOptions({dgTitles, dgColLines, dgRowLines, dgRowSelect, dgAlwaysShowSelection});
  DBGrid1->SetDataSource(fonte_produtos_);
  for (auto [campo, titulo, largura] :
       {std::tuple{"CODPRODUTO", "Código do Produto", 160}, {"DESCRICAO", "Descrição do Produto", 560},
        {"UNIDADE", "UN", 50}, {"VALORBRUTOUNIT", "Valor Bruto Unit.", 150}, {"PRECOCOMPRA", "Preço de Compra", 150}}) {
    TColumn* c = DBGrid1->Columns().Add();
    c->FieldName = campo;
    c->Title.Caption = titulo;
    c->Width = largura;
  }
  EditQtde = Caixa(this, TabSheet1, "EditQtde", "Quantidade", 8, 170, 150);
  EditIPI = Caixa(this, TabSheet1, "EditIPI", "Alíquota IPI", 166, 170, 120);
  EditICMS = Caixa(this, TabSheet1, "EditICMS", "Alíquota ICMS", 294, 170, 120);
  EditUnit = Caixa(this, TabSheet1, "EditUnit", "Valor Unitário", 422, 170, 150);
  EditTotal = Caixa(this, TabSheet1, "EditTotal", "Valor Total", 580, 170, 150);
  EditTotal->SetReadOnly(true);
  for (TEdit* e : {EditQtde, EditIPI, EditICMS, EditUnit}) VirgulaDecimal(e);
  BitBtnLancar = new TBitBtn(this, "BitBtnLancar", TabSheet1);
  BitBtnLancar->SetCaption("Lançar");
  BitBtnLancar->SetBounds(750, 184, 120, 30);

  EditDescLivre = Caixa(this, TabSheet2, "EditDescLivre", "Descrição", 8, 4, 1140);
  EditDescLivre->SetMaxLength(500);
  auto* lu = new TLabel(this, "LabelUnidade", TabSheet2);
  lu->SetBounds(8, 50, 100, 16);
  lu->SetCaption("Unidade");
  ComboBoxUnidade = new TComboBox(this, "ComboBoxUnidade", TabSheet2);
  ComboBoxUnidade->SetBounds(8, 66, 100, 24);
  ComboBoxUnidade->SetCharCase(ecUpperCase);
  EditQtdeLivre = Caixa(this, TabSheet2, "EditQtdeLivre", "Quantidade", 116, 50, 150);
  EditIPILivre = Caixa(this, TabSheet2, "EditIPILivre", "Alíquota IPI", 274, 50, 120);
  EditICMSLivre = Caixa(this, TabSheet2, "EditICMSLivre", "Alíquota ICMS", 402, 50, 120);
  EditUnitLivre = Caixa(this, TabSheet2, "EditUnitLivre", "Valor Unitário", 530, 50, 150);
  EditTotalLivre = Caixa(this, TabSheet2, "EditTotalLivre", "Valor Total", 688, 50, 150);
  EditTotalLivre->SetReadOnly(true);
  EditDescLivre->SetCharCase(ecUpperCase);
  for (TEdit* e : {EditQtdeLivre, EditIPILivre, EditICMSLivre, EditUnitLivre}) VirgulaDecimal(e);
  BitBtnLancarLivre = new TBitBtn(this, "BitBtnLancarLivre", TabSheet2);
  BitBtnLancarLivre->SetCaption("Lançar");
  BitBtnLancarLivre->SetBounds(850, 64, 120, 30);

  fonte_itens_ = new TDataSource(this, "DataSource2");
  DBGrid2 = new TDBGrid(this, "DBGrid2", PanelEntrada);
  DBGrid2->SetBounds(8, 242, 1000, 230);
  DBGrid2->SetOptions({dgTitles, dgColLines, dgRowLines, dgRowSelect, dgAlwaysShowSelection});
  DBGrid2->SetDataSource(fonte_itens_);
  for (auto [campo, titulo, largura] :
       {std::tuple{"Descricao", "Descrição", 430}, {"Unidade", "UN", 50}, {"Quantidade", "Qtde", 90},
        {"AliquotaIPI", "% IPI", 70}, {"AliquotaICMS", "% ICMS", 70}, {"ValorUnit", "Valor Unit.", 110},
        {"ValorTotal", "Valor Total", 120}}) {
    TColumn* c = DBGrid2->Columns().Add();
    c->FieldName = campo;
    c->Title.Caption = titulo;
    c->Width = largura;
    c->ReadOnly = std::string(campo) == "ValorTotal";
  }
  DBGrid2->OnKeyPress = [](TObject*, wchar_t& key) { key = static_cast<wchar_t>(std::towupper(key)); };
  const TColor fundo = core::AjustaCorTema(RGB(238, 248, 249));
  ui::PaintLookupGrid(DBGrid1, fundo);
  ui::PaintLookupGrid(DBGrid2, fundo);
  BitBtnRecalcular = new TBitBtn(this, "BitBtnRecalcular", PanelEntrada);
  BitBtnExcluir = new TBitBtn(this, "BitBtnExcluir", PanelEntrada);
  BitBtnCancelar = new TBitBtn(this, "BitBtnCancelar", PanelEntrada);
  BitBtnGravar = new TBitBtn(this, "BitBtnGravar", PanelEntrada);
  int y = 242;
  for (auto [b, texto] : {std::pair{BitBtnRecalcular, "Recalcular"}, {BitBtnExcluir, "Excluir Produto"},
                          {BitBtnCancelar, "Cancelar Operações"}, {BitBtnGravar, "Gravar"}}) {
    b->SetCaption(texto);
    b->SetBounds(1016, y, 152, 32);
    y += 40;
  }
  auto* opcoes = new TGroupBox(this, "GroupBoxDetalhe", PanelEntrada);
  opcoes->SetBounds(1016, 402, 152, 70);
  opcoes->SetCaption("DETALHE DOS LANÇAMENTOS");
  opcoes->Font().SetSize(7);
  CheckBoxDescItem = new TCheckBox(this, "CheckBoxDescItem", opcoes);
  CheckBoxDescItem->SetBounds(6, 18, 144, 20);
  CheckBoxDescItem->SetCaption("Descontos e Despesas por Item(s)");
  CheckBoxDescGlobal = new TCheckBox(this, "CheckBoxDescGlobal", opcoes);
  CheckBoxDescGlobal->SetBounds(6, 42, 144, 20);
  CheckBoxDescGlobal->SetCaption("Desconto GLOBAL");
  GroupBoxTotais = new TGroupBox(this, "GroupBoxTotais", PanelEntrada);
  GroupBoxTotais->SetBounds(8, 478, 1160, 66);
  GroupBoxTotais->SetCaption("VALORES ACUMULADOS");
  int x = 8;
  std::vector<TEdit*> totais;
  for (const char* r : {"R$ IPI", "R$ ICMS", "R$ ICMS ST", "R$ Frete", "R$ Produtos", "R$ Total Geral"}) {
    TEdit* e = Caixa(this, GroupBoxTotais, "EditTotal" + std::to_string(totais.size() + 1), r, x, 16, 180);
    e->SetReadOnly(true);
    totais.push_back(e);
    x += 191;
  }
  EditRIPI = totais[0];
  EditRICMS = totais[1];
  EditRICMSST = totais[2];
  EditRFrete = totais[3];
  EditRProdutos = totais[4];
  EditRTotal = totais[5];

  // Events.
  ComboBoxGrupo->OnChange = [this](TObject*) { FiltrarProdutosPorGrupo(); };
  ComboBoxOrdem->OnChange = [this](TObject*) { FiltrarProdutosPorGrupo(); };
  EditCodProduto->OnChange = [this](TObject*) {
    if (!EditCodProduto->Focused()) return;
    EditDescricao->Clear();
    const std::string t = text::Trim(EditCodProduto->Text());
    if (!t.empty() && ZQyProdutos->Active())
      ZQyProdutos->Locate("CodProduto", db::Value(t), db::LocateOptions{.case_insensitive = false, .partial_key = true});
  };
  EditDescricao->OnChange = [this](TObject*) {
    if (!EditDescricao->Focused()) return;
    const std::string t = text::Trim(EditDescricao->Text());
    if (!t.empty() && ZQyProdutos->Active())
      ZQyProdutos->Locate("Descricao", db::Value(t), db::LocateOptions{.case_insensitive = false, .partial_key = true});
  };
  fonte_produtos_->OnDataChange = [this](db::DataSource*, db::Field*) {
    if (!ZQyProdutos->Active() || ZQyProdutos->IsEmpty()) return;
    const int id = static_cast<int>(ZQyProdutos->FieldByName("IdProduto")->AsInteger());
    auto r = sql::First(Conexao(), "SELECT AliquotaIPICompra, AliquotaICMSCompra FROM CadProdutosFiscalCompras WHERE IdProduto = ?", {id});
    EditIPI->SetText(r ? text::NumeroCurto(r->at(0).IsNull() ? 0 : r->at(0).ToDouble()) : "0");
    EditICMS->SetText(r ? text::NumeroCurto(r->at(1).IsNull() ? 0 : r->at(1).ToDouble()) : "0");
  };
  EditUnit->OnExit = [this](TObject*) { SaiValorUnitario(false); };
  EditUnitLivre->OnExit = [this](TObject*) { SaiValorUnitario(true); };
  EditQtde->OnExit = [this](TObject*) {
    if (!CheckBoxDescItem->Checked() || text::Trim(EditQtde->Text()).empty() || text::Trim(EditIPI->Text()).empty() ||
        !ZQyProdutos->Active() || ZQyProdutos->IsEmpty())
      return;
    std::unique_ptr<TPedidoComprasDescDespForm1> d(new TPedidoComprasDescDespForm1(this));
    d->ShowModal();
    const double desc = Numero(d->Edit1, "(-) % de Descontos"), ipi = Numero(d->Edit2, "(+) % de IPI"),
                 outros = Numero(d->Edit3, "(+) % Outros");
    const double preco = ZQyProdutos->FieldByName("PrecoCompra")->AsFloat();
    double a = (100 - desc) * preco / 100;
    a += a * ipi / 100;
    EditTotal->SetText(number::FixedDecimal((a + a * outros / 100) * Numero(EditQtde, "Quantidade"), 3, ','));
  };
  ComboBoxUnidade->OnExit = [this](TObject*) { GravarUnidade(); };
  BitBtnLancar->OnClick = [this](TObject*) { LancarProduto(); };
  BitBtnLocalizar->OnClick = [this](TObject*) { LocalizarProduto(); };
  ComboBoxGrupo->OnMouseWheel = [this](TObject*, TShiftState, int delta, int, int, bool& handled) {
    RodaGrupo(delta, handled);
  };
  BitBtnLancarLivre->OnClick = [this](TObject*) { LancarLivre(); };
  BitBtnRecalcular->OnClick = [this](TObject*) { Recalcular(); };
  BitBtnExcluir->OnClick = [this](TObject*) { ExcluirProduto(); };
  BitBtnCancelar->OnClick = [this](TObject*) { CancelarOperacoes(); };
  BitBtnGravar->OnClick = [this](TObject*) { Gravar(); };
  Reutilizar1->OnClick = [this](TObject*) { ReutilizarItens(); };
  Detalhes1->OnClick = [this](TObject*) { ExibirDetalhes(); };
  Customizacoes1->OnClick = [this](TObject*) {
    std::unique_ptr<TPedComprasCustomizacaoForm1> f(new TPedComprasCustomizacaoForm1(this));
    f->ShowModal();
  };
  OnKeyDown = [this](TObject*, WORD& key, TShiftState) {
    switch (key) {
      case VK_F2: NovoPedido(true); break;
      case VK_F3: LocalizarPedido(true); break;
      case VK_F5: ExcluirPedidos(); break;
      case VK_F6: Relatorios(); break;
      default: return;
    }
    key = 0;
  };
  OnCreate = [this](TObject*) {
    core::AplicaTemaFormulario(this);
    SetPosition(poScreenCenter);
    SetTop(Top() - 20);
    MostraEntrada(false);
  };
  OnShow = [this](TObject*) { Reset(); };
  OnCloseQuery = [this](TObject*, bool& pode) {
    db::Table* t = Trabalho();
    if (t && t->Active() && !t->IsEmpty()) {
      Mensagem("É necessário dar um destino aos produtos lançados na grade!");
      pode = false;
    }
  };
  OnClose = [this](TObject*, TCloseAction&) {
    ZQyProdutos->Close();
    if (db::Table* t = Trabalho()) {
      t->Close();
      sql::Run(*MD_SQLite->FDConnection1, "DELETE FROM PedCompras");
    }
  };
  Created();
}

TPedCompras1Form1::~TPedCompras1Form1() {
  if (PedCompras1Form1 == this) PedCompras1Form1 = nullptr;
}

db::Table* TPedCompras1Form1::Trabalho() const { return MD_SQLite ? MD_SQLite->Tabela("PedCompras") : nullptr; }

void TPedCompras1Form1::MostraEntrada(bool entrada) {
  PanelEntrada->SetVisible(entrada);
  PanelInicio->SetVisible(!entrada);
  if (entrada) PanelEntrada->BringToFront(); else PanelInicio->BringToFront();
}

void TPedCompras1Form1::CarregaGrupos() {
  ComboBoxGrupo->Items().Clear();
  ComboBoxGrupo->Items().Add("");
  for (const sql::Row& r : sql::All(Conexao(), "SELECT CodGrupo FROM CadGrupos ORDER BY CodGrupo"))
    ComboBoxGrupo->Items().Add(sql::Text(r[0]));
}

void TPedCompras1Form1::CarregaUnidades() {
  ComboBoxUnidade->Items().Clear();
  for (const sql::Row& r : sql::All(Conexao(), "SELECT Unidade FROM CadUnidades"))
    ComboBoxUnidade->Items().Add(sql::Text(r[0]));
}

void TPedCompras1Form1::GravarUnidade() {
  const std::string u = text::Trim(ComboBoxUnidade->Text());
  if (u.empty()) return;
  if (!sql::First(Conexao(), "SELECT 1 FROM CadUnidades WHERE Unidade = ?", {Corta(u, 2)}))
    sql::Run(Conexao(), "INSERT INTO CadUnidades (Unidade) VALUES (?)", {Corta(u, 2)});
  CarregaUnidades();
  ComboBoxUnidade->SetText(u);
}

void TPedCompras1Form1::CriarTabelaTMP() {
  db::Table* t = Trabalho();
  if (!t) return;
  t->Close();
  sql::Run(*MD_SQLite->FDConnection1, "DELETE FROM PedCompras");
  t->Open();
  fonte_itens_->SetDataSet(t);
  t->FieldByName("Quantidade")->DisplayFormat = FormatoCasas(Casas("QtdeCasasDecQTDE_PDComp"));
  t->FieldByName("ValorUnit")->DisplayFormat = FormatoCasas(Casas("QtdeCasasDecVLUNIT_PDComp"));
  t->FieldByName("ValorTotal")->DisplayFormat = FormatoCasas(Casas("QtdeCasasDecVLTOT_PDComp"));
}

void TPedCompras1Form1::Reset() {
  ZQyProdutos->Close();
  CarregaGrupos();
  CarregaUnidades();
  CriarTabelaTMP();
  PedidoNovo.clear();
  Excluidas.clear();
  TotalItensPedido = TotalIPIPedido = TotalICMSPedido = 0;
  NumPedidoAtual = 0;
  for (TEdit* e : {EditCodProduto, EditDescricao, EditQtde, EditIPI, EditICMS, EditUnit, EditTotal, EditDescLivre,
                   EditQtdeLivre, EditIPILivre, EditICMSLivre, EditUnitLivre, EditTotalLivre, EditRIPI, EditRICMS,
                   EditRICMSST, EditRFrete, EditRProdutos, EditRTotal})
    e->Clear();
  ComboBoxOrdem->SetItemIndex(0);
  ComboBoxUnidade->SetText("");
  LabelCabecalho->SetCaption("");
  PanelCabecalho->SetColor(core::AjustaCorTema(clBtnFace));
  CheckBoxDescItem->SetChecked(false);
  CheckBoxDescGlobal->SetChecked(false);
  PageControl1->SetActivePageIndex(0);
  ComboBoxGrupo->SetItemIndex(-1);
  if (ComboBoxGrupo->CanFocus()) ComboBoxGrupo->SetFocus();
}

void TPedCompras1Form1::Cabecalho(bool pedido) {
  LabelCabecalho->SetCaption(TextoCabecalho(pedido, NomeFornecedor));
  PanelCabecalho->SetColor(core::AjustaCorTema(pedido ? clGreen : clBlue));
}

bool TPedCompras1Form1::EscolheFornecedor() {
  CodFornecedor = 0;
  NomeFornecedor.clear();
  Contatos.clear();
  if (MD->ZQuery1->Active()) MD->ZQuery1->Close();
  if (auto fabrica = core::FabricaDoModulo("TLocalizarFornecedoresForm1")) {
    std::unique_ptr<TForm> f(fabrica(this));
    f->ShowModal();
  }
  db::Query& q = *MD->ZQuery1;
  if (!q.Active() || q.IsEmpty() || !q.FindField("CodFornecedor")) return false;
  CodFornecedor = static_cast<int>(q.FieldByName("CodFornecedor")->AsInteger());
  NomeFornecedor = text::Trim(q.FieldByName("Nome")->AsString());
  for (const sql::Row& r :
       sql::All(Conexao(), "SELECT Email FROM CadFornecedoresContatosExt WHERE CodFornecedor = ?", {CodFornecedor}))
    Contatos.push_back(sql::Text(r[0]));
  return CodFornecedor != 0;
}

void TPedCompras1Form1::NovoPedido(bool perguntar) {
  db::Table* t = Trabalho();
  if (perguntar && t && t->Active() && !t->IsEmpty() &&
      !Confirmacao("A cotação/pedido atual será excluído. Confirma uma nova cotação/pedido?"))
    return;
  Reset();
  if (!EscolheFornecedor()) return;
  NumPedidoAtual = ProximoNumeroPedidoCompra(Conexao(), CodEmpresaAtual);
  PedidoNovo = "S";
  Cabecalho(false);
  MostraEntrada(true);
  if (ComboBoxGrupo->CanFocus()) ComboBoxGrupo->SetFocus();
}

void TPedCompras1Form1::LocalizarPedido(bool perguntar) {
  db::Table* t = Trabalho();
  if (perguntar && t && t->Active() && !t->IsEmpty() &&
      !Confirmacao("A busca de uma cotação/pedido existente excluirá a cotação/pedido atual. Confirma uma nova busca?"))
    return;
  Reset();
  if (!EscolheFornecedor()) return;
  std::vector<CabecalhoPedido> pedidos = PedidosDoFornecedor(Conexao(), CodEmpresaAtual, CodFornecedor);
  if (pedidos.empty()) {
    Mensagem("Não existe nenhum cotação ou pedido de compra para este fornecedor!");
    return;
  }
  CriarTabelaTMP();
  std::unique_ptr<TPedidoCompraExistForm1> lista(new TPedidoCompraExistForm1(this));
  lista->Carrega(pedidos);
  lista->Imprimir = [this](const CabecalhoPedido& h) { Reimprimir(h); };
  lista->ShowModal();
  const std::string resultado = lista->Resultado;
  if (resultado.empty()) return;
  if (resultado == "1" || resultado == "3") {
    const CabecalhoPedido escolhido = *lista->Escolhido();
    const bool reusa = resultado == "3";
    std::vector<LinhaPedido> linhas =
        LinhasDoPedido(Conexao(), CodEmpresaAtual, escolhido.NumPedido, escolhido.CodFornecedor);
    if (reusa) {
      NumPedidoAtual = ProximoNumeroPedidoCompra(Conexao(), CodEmpresaAtual);
      PedidoNovo = "S";
      Cabecalho(false);
    } else {
      NumPedidoAtual = escolhido.NumPedido;
      PedidoNovo = "N";
      Cabecalho(escolhido.detalhes.Tipo == 'P');
    }
    for (LinhaPedido& l : linhas) {
      l.CodEmpresa = CodEmpresaAtual;
      if (reusa) l.NumPedido = NumPedidoAtual;
      if (l.IDProduto > 0) {
        auto d = sql::First(Conexao(), "SELECT DescricaoDet, IncluirInfAdProd FROM CadProdutosDescrDet WHERE IdProduto = ?",
                            {l.IDProduto});
        if (d && !(*d)[1].IsNull() && (*d)[1].ToBool()) l.infAdProd = sql::Text((*d)[0]);
      }
    }
    GravaLinhas(linhas);
    const TotaisPedido s = Soma(linhas);
    TotalItensPedido = s.itens;
    TotalIPIPedido = s.ipi;
    TotalICMSPedido = s.icms;
    const double frete = reusa ? 0 : escolhido.detalhes.ValorFrete;
    const double st = reusa ? 0 : escolhido.detalhes.ValorICMSST;
    const bool somar = !reusa && escolhido.detalhes.SomarFrete;
    EditRIPI->SetText(Dinheiro(s.ipi));
    EditRICMS->SetText(Dinheiro(s.icms));
    EditRFrete->SetText(Dinheiro(frete));
    EditRICMSST->SetText(Dinheiro(st));
    EditRProdutos->SetText(Dinheiro(s.itens - s.ipi));
    EditRTotal->SetText(Dinheiro(st + s.itens + (somar ? frete : 0)));
  } else {
    NumPedidoAtual = ProximoNumeroPedidoCompra(Conexao(), CodEmpresaAtual);
    PedidoNovo = "S";
    Cabecalho(false);
  }
  if (ComboBoxGrupo->CanFocus()) ComboBoxGrupo->SetFocus();
  MostraEntrada(true);
}

void TPedCompras1Form1::ExcluirPedidos() {
  db::Table* t = Trabalho();
  if (t && t->Active() && !t->IsEmpty()) {
    ShowMessage("Finalize o pedido que está em aberto antes de fazer a exclusão!");
    return;
  }
  Reset();
  const bool fornecedor = EscolheFornecedor();
  std::unique_ptr<TPedidoComprasExcluirForm1> escolha(new TPedidoComprasExcluirForm1(this));
  escolha->ShowModal();
  if (escolha->RadioButton1->Checked()) {
    if (!fornecedor) return;
    core::TPeriodoForm1* periodo = core::CriaPeriodoForm1();
    periodo->ShowModal();
    const core::PeriodoLido p = core::LePeriodo(*periodo);
    core::LiberaPeriodoForm1();
    if (!p.erro.empty()) {
      ShowMessage(p.erro);
      return;
    }
    if (!p.informado) return;
    if (!Confirmacao("Confirma a exclusão todos os PEDIDOS e COTAÇÕES do período digitado?")) return;
    ExcluirPedidosPeriodo(Conexao(), CodEmpresaAtual, CodFornecedor, Date{p.inicio.year(), p.inicio.month(), p.inicio.day()},
                          Date{p.fim.year(), p.fim.month(), p.fim.day()});
    ShowMessage("Pedidos excluídos com sucesso!");
  } else if (escolha->RadioButton2->Checked()) {
    std::string valor;
    if (!InputQuery("Num. Ped. Compra", "Nº Pedido:", valor)) return;
    valor = text::Trim(valor);
    if (valor.empty()) return;
    const auto numero = convert::TryParseInteger(valor);
    if (!numero || *numero <= 0 || *numero > 2147483647) {
      ShowMessage("O Nº Pedido deve ser um número inteiro: \"" + valor + "\"");
      return;
    }
    if (!Confirmacao("Confirma a exclusão do PEDIDO e COTAÇÃO selecionado?")) return;
    try {
      ExcluirPedidoCompra(Conexao(), CodEmpresaAtual, static_cast<int>(*numero));
    } catch (const Exception& e) {
      ShowMessage(e.what());
      return;
    }
    ShowMessage("Pedido excluído com sucesso!");
  }
}

std::vector<LinhaPedido> TPedCompras1Form1::Linhas() const {
  std::vector<LinhaPedido> out;
  db::Table* t = Trabalho();
  if (!t || !t->Active()) return out;
  const auto txt = [&](const char* c) { return text::Trim(t->FieldByName(c)->AsString()); };
  const auto num = [&](const char* c) { return t->FieldByName(c)->IsNull() ? 0.0 : t->FieldByName(c)->AsFloat(); };
  const auto inteiro = [&](const char* c) {
    return t->FieldByName(c)->IsNull() ? 0 : static_cast<int>(t->FieldByName(c)->AsInteger());
  };
  const db::Bookmark marca = t->GetBookmark();
  t->DisableControls();
  for (t->First(); !t->Eof(); t->Next()) {
    LinhaPedido l;
    l.CodEmpresa = inteiro("CodEmpresa");
    l.NumPedido = inteiro("NumPedido");
    l.CodFornecedor = inteiro("CodFornecedor");
    l.CodGrupo = txt("CodGrupo");
    l.CodProduto = txt("CodProduto");
    l.Descricao = txt("Descricao");
    l.Unidade = txt("Unidade");
    l.Quantidade = num("Quantidade");
    l.AliquotaIPI = num("AliquotaIPI");
    l.ValorIPI = num("ValorIPI");
    l.AliquotaICMS = num("AliquotaICMS");
    l.ValorICMS = num("ValorICMS");
    l.ValorUnit = num("ValorUnit");
    l.ValorTotal = num("ValorTotal");
    l.NumeroOP = inteiro("NumeroOP");
    l.NumeroOPTodas = txt("NumeroOPTodas");
    l.TipoProd = txt("TipoProd");
    l.infAdProd = txt("infAdProd");
    l.IDProduto = inteiro("IDProduto");
    out.push_back(std::move(l));
  }
  if (t->BookmarkValid(marca)) t->GotoBookmark(marca);
  t->EnableControls();
  return out;
}

void TPedCompras1Form1::GravaLinhas(const std::vector<LinhaPedido>& linhas) {
  db::Table* t = Trabalho();
  if (!t) return;
  const int posicao = t->Active() ? t->RecNo() : 0;
  t->Close();
  db::Connection& c = *MD_SQLite->FDConnection1;
  sql::Transaction tx(c);
  sql::Run(c, "DELETE FROM PedCompras");
  for (const LinhaPedido& l : linhas)
    sql::Insert(c, "PedCompras",
                {{"CodEmpresa", l.CodEmpresa}, {"NumPedido", l.NumPedido}, {"CodFornecedor", l.CodFornecedor},
                 {"CodGrupo", l.CodGrupo}, {"CodProduto", l.CodProduto}, {"Descricao", l.Descricao},
                 {"Unidade", l.Unidade}, {"Quantidade", l.Quantidade}, {"AliquotaIPI", l.AliquotaIPI},
                 {"ValorIPI", l.ValorIPI}, {"AliquotaICMS", l.AliquotaICMS}, {"ValorICMS", l.ValorICMS},
                 {"ValorUnit", l.ValorUnit}, {"ValorTotal", l.ValorTotal}, {"NumeroOP", l.NumeroOP},
                 {"NumeroOPTodas", l.NumeroOPTodas}, {"TipoProd", l.TipoProd}, {"infAdProd", l.infAdProd},
                 {"IDProduto", l.IDProduto}});
  tx.Commit();
  t->Open();
  fonte_itens_->SetDataSet(t);
  t->FieldByName("Quantidade")->DisplayFormat = FormatoCasas(Casas("QtdeCasasDecQTDE_PDComp"));
  t->FieldByName("ValorUnit")->DisplayFormat = FormatoCasas(Casas("QtdeCasasDecVLUNIT_PDComp"));
  t->FieldByName("ValorTotal")->DisplayFormat = FormatoCasas(Casas("QtdeCasasDecVLTOT_PDComp"));
  if (posicao > 0 && posicao <= t->RecordCount()) t->SetRecNo(posicao);
}

double TPedCompras1Form1::ValorST() const {
  if (NumPedidoAtual <= 0 || PedidoNovo != "N") return 0;
  auto h = LerCabecalho(Conexao(), NumPedidoAtual);
  return h ? h->detalhes.ValorICMSST : 0;
}

void TPedCompras1Form1::MostraTotais(bool zera_st) {
  const TotaisPedido s = Soma(Linhas());
  TotalItensPedido = s.itens;
  TotalIPIPedido = s.ipi;
  TotalICMSPedido = s.icms;
  EditRIPI->SetText(Dinheiro(s.ipi));
  EditRICMS->SetText(Dinheiro(s.icms));
  EditRProdutos->SetText(Dinheiro(s.itens - s.ipi));
  EditRTotal->SetText(Dinheiro(s.itens + ValorST()));
  if (zera_st) EditRICMSST->SetText("0,00");
}

void TPedCompras1Form1::RodaGrupo(int delta, bool& handled) {
  // A list without the focus keeps its choice.
  handled = true;
  if (!ComboBoxGrupo->Focused() || delta == 0) return;
  const int n = static_cast<int>(ComboBoxGrupo->Items().Count());
  const int i = std::clamp(ComboBoxGrupo->ItemIndex() + (delta < 0 ? 1 : -1), 0, std::max(0, n - 1));
  if (i == ComboBoxGrupo->ItemIndex()) return;
  ComboBoxGrupo->SetItemIndex(i);
  FiltrarProdutosPorGrupo();
}

void TPedCompras1Form1::LocalizarProduto() {
  if (EditQtde->CanFocus()) EditQtde->SetFocus();
  OrigemChamada = "CPLG";
  {
    std::unique_ptr<products::TLocalizarProdutosForm1> busca(new products::TLocalizarProdutosForm1(nullptr));
    busca->ShowModal();
  }
  db::Query* q = MD->ZQuery3;
  if (!q->Active() || q->IsEmpty()) {
    q->Close();
    return;
  }
  const std::string grupo = std::string(db::TrimRight(q->FieldByName("CodGrupo")->AsString()));
  const std::string codigo = std::string(db::TrimRight(q->FieldByName("CodProduto")->AsString()));
  q->Close();
  const int i = ComboBoxGrupo->Items().IndexOf(grupo);
  if (i < 0) return;
  ComboBoxGrupo->SetItemIndex(i);
  FiltrarProdutosPorGrupo();
  if (ZQyProdutos->Active() && ZQyProdutos->Locate("CodProduto", db::Value(codigo), db::LocateOptions{})) {
    EditCodProduto->SetText(codigo);
    EditDescricao->SetText(std::string(db::TrimRight(ZQyProdutos->FieldByName("Descricao")->AsString())));
  }
  if (EditQtde->CanFocus()) EditQtde->SetFocus();
}

void TPedCompras1Form1::FiltrarProdutosPorGrupo() {
  const std::string grupo = text::Trim(ComboBoxGrupo->Text());
  ZQyProdutos->Close();
  if (grupo.empty()) {
    for (TEdit* e : {EditCodProduto, EditDescricao, EditQtde, EditIPI, EditICMS, EditUnit, EditTotal}) e->Clear();
    return;
  }
  const bool por_descricao = ComboBoxOrdem->Text() == kOrdemDescricao;
  ZQyProdutos->SQL = std::string("SELECT * FROM CadProdutos WHERE CodGrupo = :Par0 ORDER BY ") +
                     (por_descricao ? "Descricao" : "CodProduto");
  ZQyProdutos->ParamByName("Par0")->SetAsString(grupo);
  ZQyProdutos->Open();
}

void TPedCompras1Form1::SaiValorUnitario(bool livre) {
  TEdit* qtde = livre ? EditQtdeLivre : EditQtde;
  TEdit* unit = livre ? EditUnitLivre : EditUnit;
  TEdit* ipi = livre ? EditIPILivre : EditIPI;
  TEdit* total = livre ? EditTotalLivre : EditTotal;
  const double q = Valor(qtde), u = Valor(unit);
  if (CheckBoxDescItem->Checked()) {
    if (!livre) return;
    std::unique_ptr<TPedidoComprasDescDespForm1> d(new TPedidoComprasDescDespForm1(this));
    d->ShowModal();
    const double desc = Numero(d->Edit1, "(-) % de Descontos"), i = Numero(d->Edit2, "(+) % de IPI"),
                 o = Numero(d->Edit3, "(+) % Outros");
    double c = (100 - desc) * q / 100;
    c += c * i / 100;
    c += c * o / 100;
    total->SetText(number::FixedDecimal(u * c, 3, ','));
  } else {
    total->SetText(number::FixedDecimal(TotalDaLinha(q, u, Valor(ipi)), 3, ','));
  }
  if (q == 0) qtde->SetText("0");
  if (u == 0) unit->SetText("0");
}

void TPedCompras1Form1::LancarProduto() {
  if (CabecalhoVazio()) {
    Mensagem(kSemFornecedor);
    return;
  }
  if (text::Trim(EditQtde->Text()).empty() || text::Trim(EditUnit->Text()).empty() ||
      text::Trim(EditTotal->Text()).empty() || !ZQyProdutos->Active() || ZQyProdutos->IsEmpty()) {
    ShowMessage("É necessário selecionar um fornecedor (tecla F2), produto, quantidade e valor!");
    return;
  }
  LinhaPedido l;
  l.CodEmpresa = CodEmpresaAtual;
  l.NumPedido = NumPedidoAtual;
  l.CodFornecedor = CodFornecedor;
  l.CodGrupo = text::Trim(ZQyProdutos->FieldByName("CodGrupo")->AsString());
  l.CodProduto = text::Trim(ZQyProdutos->FieldByName("CodProduto")->AsString());
  l.Descricao = text::Trim(ZQyProdutos->FieldByName("Descricao")->AsString());
  l.Unidade = text::Trim(ZQyProdutos->FieldByName("Unidade")->AsString());
  l.Quantidade = Numero(EditQtde, "Quantidade");
  l.ValorUnit = Numero(EditUnit, "Valor Unitário");
  l.ValorTotal = Numero(EditTotal, "Valor Total");
  l.AliquotaIPI = Numero(EditIPI, "Alíquota IPI");
  l.ValorIPI = l.AliquotaIPI * l.ValorTotal / 100;
  l.AliquotaICMS = Numero(EditICMS, "Alíquota ICMS");
  l.ValorICMS = l.AliquotaICMS * l.ValorTotal / 100;
  l.IDProduto = static_cast<int>(ZQyProdutos->FieldByName("IdProduto")->AsInteger());
  if (auto d = sql::First(Conexao(), "SELECT DescricaoDet, IncluirInfAdProd FROM CadProdutosDescrDet WHERE IdProduto = ?",
                          {l.IDProduto});
      d && !(*d)[1].IsNull() && (*d)[1].ToBool())
    l.infAdProd = sql::Text((*d)[0]);
  // A product occurs once in a document.
  std::vector<LinhaPedido> linhas = Linhas();
  for (const LinhaPedido& o : linhas)
    if (o.CodGrupo == l.CodGrupo && o.CodProduto == l.CodProduto) {
      ShowMessage("Este produto já foi lançado neste pedido!");
      return;
    }
  linhas.push_back(l);
  GravaLinhas(linhas);
  for (TEdit* e : {EditQtde, EditIPI, EditICMS, EditUnit, EditTotal}) e->Clear();
  MostraTotais(true);
  if (EditCodProduto->CanFocus()) EditCodProduto->SetFocus();
}

void TPedCompras1Form1::LancarLivre() {
  if (CabecalhoVazio()) {
    Mensagem(kSemFornecedor);
    return;
  }
  if (const std::string faltam = FaltaPreencher("É necessário preencher todos os campos!",
                                                 {{EditDescLivre->Text(), "Descrição"},
                                                  {EditQtdeLivre->Text(), "Quantidade"},
                                                  {EditUnitLivre->Text(), "Valor Unitário"},
                                                  {EditTotalLivre->Text(), "Valor Total"}});
      !faltam.empty()) {
    ShowMessage(faltam);
    return;
  }
  std::vector<LinhaPedido> linhas = Linhas();
  LinhaPedido l;
  l.CodEmpresa = CodEmpresaAtual;
  l.NumPedido = NumPedidoAtual;
  l.CodFornecedor = CodFornecedor;
  l.CodGrupo = kGrupoLivre;
  l.CodProduto = ProximoCodigoLivre(linhas);
  l.Descricao = text::Trim(EditDescLivre->Text());
  l.Unidade = text::Trim(ComboBoxUnidade->Text());
  l.Quantidade = Numero(EditQtdeLivre, "Quantidade");
  l.ValorUnit = Numero(EditUnitLivre, "Valor Unitário");
  l.ValorTotal = Numero(EditTotalLivre, "Valor Total");
  l.AliquotaIPI = Numero(EditIPILivre, "Alíquota IPI");
  l.ValorIPI = l.AliquotaIPI * l.ValorTotal / 100;
  l.AliquotaICMS = Numero(EditICMSLivre, "Alíquota ICMS");
  l.ValorICMS = l.AliquotaICMS * l.ValorTotal / 100;
  linhas.push_back(l);
  GravaLinhas(linhas);
  for (TEdit* e : {EditDescLivre, EditQtdeLivre, EditIPILivre, EditICMSLivre}) e->Clear();
  EditUnitLivre->SetText("0,0000");
  EditTotalLivre->SetText("0,0000");
  ComboBoxUnidade->SetText("");
  PageControl1->SetActivePage(TabSheet2);
  MostraTotais(true);
  if (EditDescLivre->CanFocus()) EditDescLivre->SetFocus();
}

void TPedCompras1Form1::Recalcular() {
  std::vector<LinhaPedido> linhas = Linhas();
  for (LinhaPedido& l : linhas) Recalcula(l);
  GravaLinhas(linhas);
  MostraTotais(false);
}

void TPedCompras1Form1::ExcluirProduto() {
  db::Table* t = Trabalho();
  if (!t || !t->Active() || t->IsEmpty()) return;
  if (!Confirmacao("Confirma a exclusão do Produto?")) return;
  std::vector<LinhaPedido> linhas = Linhas();
  const int i = t->RecNo() - 1;
  if (i < 0 || i >= static_cast<int>(linhas.size())) return;
  // The stored line goes with the store ("Cancelar Operações" keeps it).
  if (PedidoNovo == "N") Excluidas.push_back(linhas[static_cast<size_t>(i)]);
  linhas.erase(linhas.begin() + i);
  GravaLinhas(linhas);
  MostraTotais(false);
}

void TPedCompras1Form1::CancelarOperacoes() {
  if (!Confirmacao("Confirma o cancelamento da operação?")) return;
  Reset();
  MostraEntrada(false);
}

void TPedCompras1Form1::ReutilizarItens() {
  if (CabecalhoVazio()) {
    ShowMessage("É necessário selecionar um fornecedor!\r\n\r\nPressione a tecla F2 ou F3");
    return;
  }
  std::string valor;
  if (!InputQuery("Informe o N° Pedido ou Cotação", "Número: ", valor)) return;
  valor = text::Trim(valor);
  if (valor.empty()) {
    ShowMessage("É necessário digitar um número de pedido ou cotação de compras!");
    return;
  }
  const auto numero = convert::TryParseInteger(valor);
  if (!numero || *numero <= 0 || *numero > 2147483647) {
    ShowMessage("O número do pedido ou cotação deve ser um número inteiro: \"" + valor + "\"");
    return;
  }
  std::vector<LinhaPedido> achadas = LinhasDoNumero(Conexao(), static_cast<int>(*numero));
  if (achadas.empty()) {
    ShowMessage("Não existe nenhum pedido ou cotação com o número informado!");
    return;
  }
  std::vector<LinhaPedido> linhas = Linhas();
  for (LinhaPedido l : achadas) {
    l.CodEmpresa = CodEmpresaAtual;
    l.NumPedido = NumPedidoAtual;
    l.CodFornecedor = CodFornecedor;
    l.NumeroOP = 0;
    l.NumeroOPTodas.clear();
    l.TipoProd.clear();
    l.IDProduto = l.CodGrupo == kGrupoLivre ? 0 : l.IDProduto;
    if (l.CodGrupo == kGrupoLivre) l.CodProduto = ProximoCodigoLivre(linhas);
    linhas.push_back(l);
  }
  GravaLinhas(linhas);
  Recalcular();
}

void TPedCompras1Form1::ExibirDetalhes() {
  auto h = NumPedidoAtual > 0 ? LerCabecalho(Conexao(), NumPedidoAtual) : std::nullopt;
  if (!h) {
    ShowMessage("É necessário selecionar um pedido de compras!");
    return;
  }
  std::unique_ptr<TPedidoCompraDetalhesForm1> d(new TPedidoCompraDetalhesForm1(this));
  d->Preenche(DetalhesParaDialogo(Conexao(), CodEmpresaAtual, h->detalhes), false);
  d->ShowModal();
}

void TPedCompras1Form1::Gravar() {
  if (CabecalhoVazio() || PedidoNovo.empty()) {
    ShowMessage(kSemFornecedor);
    return;
  }
  db::Table* t = Trabalho();
  if (!t || !t->Active() || t->IsEmpty()) return;
  {
    const std::vector<LinhaPedido> linhas = Linhas();
    for (size_t i = 0; i < linhas.size(); ++i)
      if (linhas[i].CodFornecedor == 0 || linhas[i].CodGrupo.empty() || linhas[i].CodProduto.empty()) {
        t->SetRecNo(static_cast<int>(i) + 1);
        ShowMessage("O item " + std::to_string(i + 1) +
                    " está com dados incompletos. Exclua o item e lance novamente.\r\n\r\nCaso o problema persista, "
                    "consulte seu cadastro de produtos!");
        return;
      }
  }
  Recalcular();
  GravacaoPedido g;
  g.empresa = CodEmpresaAtual;
  g.novo = PedidoNovo == "S";
  g.numero = NumPedidoAtual;
  g.cod_fornecedor = CodFornecedor;
  g.fornecedor = NomeFornecedor;
  g.hoje = Date::Today();
  g.linhas = Linhas();
  g.excluidas = Excluidas;
  g.total_ipi = Valor(EditRIPI);
  g.total_icms = Valor(EditRICMS);
  g.total_geral = Valor(EditRTotal);
  // The discount is read before anything is written; an amount in R$
  // becomes its share of the total.
  if (CheckBoxDescGlobal->Checked()) {
    std::unique_ptr<TPedidoComprasDescForm1> desc(new TPedidoComprasDescForm1(this));
    desc->Label1->SetCaption("Valor Total sem Desconto:");
    desc->Label4->SetCaption("Valor Total com Desconto:");
    desc->Edit1->SetText(EditRTotal->Text());
    desc->ShowModal();
    g.desconto_global = desc->Percentual();
  }
  std::unique_ptr<TPedidoCompraDetalhesForm1> det(new TPedidoCompraDetalhesForm1(this));
  det->linhas = g.linhas;
  for (const std::string& c : Contatos) det->ComboBox1->Items().Add(c);
  if (!g.novo) {
    if (auto h = LerCabecalho(Conexao(), NumPedidoAtual))
      det->Preenche(DetalhesParaDialogo(Conexao(), CodEmpresaAtual, h->detalhes), true);
  }
  det->ShowModal();
  if (ResultadoDialogo != 1) return;
  g.detalhes = det->Detalhes();
  const PedidoGravado gravado = GravarPedidoCompra(Conexao(), g);
  ImprimirPedido(gravado.numero, gravado.linhas);
  Reset();
  MostraEntrada(false);
}

TPedCompras1Form1::Impresso TPedCompras1Form1::MontaImpressao(int numero, const std::vector<LinhaPedido>& linhas,
                                                              bool reimpressao) const {
  Impresso out;
  ImpressaoPedido p;
  auto h = LerCabecalho(Conexao(), numero);
  if (!h) throw Exception("O pedido " + std::to_string(numero) + " não existe mais!");
  p.cabecalho = *h;
  p.reimpressao = reimpressao;
  out.tipo = h->detalhes.Tipo == 'C' ? 'C' : 'P';
  p.linhas = linhas;
  // The supplier codes replace those of the work rows being printed; a
  // reprint prints the stored lines as they are.
  if (!reimpressao && ConfiguracaoTexto("UtilCodProdFornecImpPed") == "Sim") {
    // A failure here leaves the own codes: the print goes on.
    try {
      core::TEsperaScope espera;
      p.linhas = ComCodigosDoFornecedor(Conexao(), linhas);
    } catch (const std::exception&) {
      p.linhas = linhas;
    }
  }
  p.casas_qtde = Casas("QtdeCasasDecQTDE_PDComp");
  p.casas_unit = Casas("QtdeCasasDecVLUNIT_PDComp");
  p.casas_total = Casas("QtdeCasasDecVLTOT_PDComp");
  // The products total is the one the entry form shows in "R$ Produtos".
  p.produtos = EditRProdutos->Text();
  if (auto r = sql::First(Conexao(),
                          "SELECT Nome, Tipo, CNPJ, CPF, Endereco, Numero, Complemento, Bairro, Cidade, DDD1, Fone1, "
                          "DDD2, Fone2 FROM CadFornecedores WHERE CodFornecedor = ?",
                          {h->CodFornecedor})) {
    FornecedorImpressao& f = p.fornecedor;
    std::string* campos[] = {&f.Nome,   &f.Tipo,   &f.CNPJ, &f.CPF,  &f.Endereco, &f.Numero, &f.Complemento,
                             &f.Bairro, &f.Cidade, &f.DDD1, &f.Fone1, &f.DDD2,    &f.Fone2};
    for (size_t i = 0; i < 13; ++i) *campos[i] = sql::Text((*r)[i]);
  }
  p.empresa_nome = BlocoNomeEmpresa(TextoEmpresa);
  p.empresa_endereco = BlocoEnderecoEmpresa(TextoEmpresa);
  const std::string logo = text::Trim(ExtraiCampo(25, "|", TextoEmpresa));
  if (!logo.empty() && reimpressao) {
    // The reprint loads the configured file only, in the wider box when the
    // company asks for an expanded logo.
    const std::string expandir = text::Trim(ExtraiCampo(51, "|", TextoEmpresa));
    p.logo_expandido = !expandir.empty() && expandir != "Não";
    const std::string proprio = paths::Resolve(logo).string();
    if (std::filesystem::exists(proprio)) p.logo = proprio;
  } else if (!logo.empty()) {
    const std::string proprio = paths::Resolve(logo).string();
    if (std::filesystem::exists(proprio)) {
      p.logo = proprio;
    } else {
      // The company's stored logos written to the images folder.
      try {
        GravarLogosEmpresa(Conexao(), CodEmpresaAtual, logo, ExtraiCampo(26, "|", TextoEmpresa));
      } catch (const std::exception&) {
      }
      const std::string fixo = paths::Resolve(kArquivoLogoOrcPed).string();
      if (std::filesystem::exists(fixo)) p.logo = fixo;
    }
  }
  if (auto e = sql::First(Conexao(),
                          "SELECT Endereco_Cob, Numero_Cob, Complemento_Cob, Bairro_Cob, Cidade_Cob, UF_Cob, Cep_Cob, "
                          "Endereco_Ent, Numero_Ent, Complemento_Ent, Bairro_Ent, Cidade_Ent, UF_Ent, Cep_Ent "
                          "FROM CadEmpresasEndExt WHERE CodEmpresa = ?",
                          {CodEmpresaAtual})) {
    const auto bloco = [&](size_t i) {
      if (sql::Text((*e)[i]).empty()) return std::string();
      std::string s = sql::Text((*e)[i]) + ", " + sql::Text((*e)[i + 1]) + "\n";
      if (!sql::Text((*e)[i + 2]).empty()) s += sql::Text((*e)[i + 2]) + "\n";
      return s + sql::Text((*e)[i + 3]) + " - " + sql::Text((*e)[i + 4]) + " - " + sql::Text((*e)[i + 5]) + "\nCEP: " +
             sql::Text((*e)[i + 6]);
    };
    p.endereco_cobranca = bloco(0);
    p.endereco_entrega = bloco(7);
  }
  p.gerado_por = "Pedido de compra gerado por: " +
                 (UsuarioLogado.empty() ? NomeComputador() : UsuarioLogado + " | " + NomeComputador());
  p.emissao = reimpressao ? h->Emissao : Date::Today();
  out.doc = RelatorioPedidoCompra(p);
  out.pdf = (paths::Resolve("C:\\Quinvo\\PDF") / NomeArquivoPDF(out.tipo, NomeFornecedor, numero)).string();
  return out;
}

void TPedCompras1Form1::ImprimirPedido(int numero, const std::vector<LinhaPedido>& linhas) {
  std::unique_ptr<TMenuRelatPedComprasForm1> menu(new TMenuRelatPedComprasForm1(this));
  menu->ShowModal();
  const bool visualizar = menu->RadioButton1->Checked(), enviar = menu->RadioButton2->Checked();
  if (!visualizar && !enviar) return;
  const Impresso im = MontaImpressao(numero, linhas);
  report::PreviewOptions o;
  o.caption = "Relatório de Pedido de Compras";
  o.pdfFile = std::filesystem::path(im.pdf).filename().string();
  report::ShowPreview(im.doc, o);
  if (!enviar) return;
  // The PDF replaces an older one of the same name whole.
  std::filesystem::create_directories(std::filesystem::path(im.pdf).parent_path());
  const std::string provisorio = im.pdf + ".tmp";
  report::WritePdfFile(im.doc, provisorio);
  std::filesystem::rename(provisorio, im.pdf);
  Origem = "PC";
  std::unique_ptr<support::TEnviarEmailForm1> mail(new support::TEnviarEmailForm1(this));
  const MensagemPedido m = EmailPedido(im.tipo, numero, NomeFornecedor);
  mail->Edit1->SetText(m.assunto);
  mail->Edit2->SetText(im.pdf);
  mail->ComboBox2->SetText(Contatos.empty() ? std::string() : Contatos.front());
  mail->Memo1->Clear();
  for (const std::string& l : m.corpo) mail->Memo1->Lines().Add(l);
  mail->ShowModal();
}

void TPedCompras1Form1::Relatorios() {
  std::unique_ptr<TPedCompraMenuRelatForm1> menu(new TPedCompraMenuRelatForm1(this));
  menu->ShowModal();
  if (menu->RadioButton1->Checked()) {
    Reset();
    if (!EscolheFornecedor()) return;
    std::unique_ptr<TPedidoCompraConsUltCompraForm1> f(new TPedidoCompraConsUltCompraForm1(this));
    f->CodFornecedor = CodFornecedor;
    const std::string fantasia =
        MD->ZQuery1->FindField("Fantasia") ? text::Trim(MD->ZQuery1->FieldByName("Fantasia")->AsString()) : "";
    f->Fornecedor = fantasia.empty() ? NomeFornecedor : NomeFornecedor + " - " + fantasia;
    f->ShowModal();
  } else if (menu->RadioButton3->Checked()) {
    ListaResgatadosF6();
  } else if (menu->RadioButton2->Checked()) {
    std::unique_ptr<TPedidoComprasListaProdFornecForm1> f(new TPedidoComprasListaProdFornecForm1(this));
    f->ShowModal();
  }
}

void TPedCompras1Form1::ListaResgatadosF6() {
  core::TPeriodoForm1* periodo = core::CriaPeriodoForm1();
  periodo->ShowModal();
  const core::PeriodoLido p = core::LePeriodo(*periodo);
  const std::string inicio = periodo->MaskEdit1->EditText(), fim = periodo->MaskEdit2->EditText();
  core::LiberaPeriodoForm1();
  if (!p.erro.empty()) {
    ShowMessage(p.erro);
    return;
  }
  if (!p.informado) return;
  std::string codigo;
  if (!InputQuery("Código do Produto", "Cód. Produto: ", codigo)) return;
  codigo = QString::fromStdString(text::Trim(codigo)).toUpper().toStdString();
  if (codigo.empty()) return;
  try {
    const auto blocos = ProdutosResgatadosFornecedor(Conexao(), CodEmpresaAtual, codigo,
                                                     Date{p.inicio.year(), p.inicio.month(), p.inicio.day()},
                                                     Date{p.fim.year(), p.fim.month(), p.fim.day()});
    ListaResgatados(*RDprint2, text::Trim(ExtraiCampo(2, "|", TextoEmpresa)), inicio, fim, codigo, blocos,
                    Casas("QtdeCasasDecQTDE_PDComp"), Casas("QtdeCasasDecVLUNIT_PDComp"),
                    Casas("QtdeCasasDecVLTOT_PDComp"));
    RDprint2->Fechar();
  } catch (const std::exception& e) {
    RDprint2->Abortar();
    throw Exception(std::string("Não foi possível gerar o relatório!\r\n\r\n") + e.what());
  }
}

void TPedCompras1Form1::Reimprimir(const CabecalhoPedido& h) {
  const Impresso im = MontaImpressao(h.NumPedido, LinhasDoPedido(Conexao(), h.CodEmpresa, h.NumPedido, h.CodFornecedor), true);
  report::PreviewOptions o;
  o.caption = "Relatório de Pedido de Compras";
  o.pdfFile = std::filesystem::path(im.pdf).filename().string();
  report::ShowPreview(im.doc, o);
}

}  // namespace quinvo::purchases
