/*
 * Builds the product maintenance screen control by control in the constructor, then drives it
 * through event handlers. The first choice a user makes, correcting or entering new, decides how
 * the boxes are filled and locked; leaving a box or clicking a button recalculates the prices that
 * depend on it, and Gravar hands the result to CadProdutosManutCrud for storing. All handlers
 * share state through the boxes themselves, which hold text, so each calculation converts that
 * text when it runs. Controls must exist before their events are attached, and showing the form
 * empties it before the crud unit prepares it.
 */
#include "products/forms/cad_produtos_manut_form.h"

#include <cmath>
#include <memory>
#include <span>

#include "core/data/md.h"
#include "core/forms/overlay.h"
#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "core/quelvix/md_qw.h"
#include "core/sqlite/md_sqlite.h"
#include "core/system/globals.h"
#include "core/text/text_routines.h"
#include "platform/base/convert.h"
#include "platform/base/number.h"
#include "platform/base/text.h"
#include "products/data/cad_produtos_manut_crud.h"
#include "prints/report_base/number_format.h"
#include "products/data/sql_steps.h"
#include "products/forms/cad_produtos_clonar_form.h"
#include "products/forms/cad_produtos_form.h"
#include "products/forms/localizar_produtos_form.h"
#include "products/price_rules.h"
#include "products/settings.h"
#include "platform/ui/edit_values.h"

namespace quinvo::products {

using namespace quinvo::ui;
using text::Trim;
using text::UpperAscii;
using convert::FormatFloat;

namespace {

// The keys named here are handled in OnKeyDown, so a change there has to be repeated in this text.
// Ctrl+Shift+F11 and Ctrl+Shift+F12 are handled too, but are not announced.
constexpr const char* kStatus =
    "   F2 = Pesquisar Produtos   |   F3 = Limpar Situação Tributária   |   F4 = Tabela de Código Especial   |   "
    "F5 = Data da Última Alteração   |   F6 = Clonar Produto   |";

// A box of blanks holds text: the step reads it (and its conversion refuses
// it, or counts it as 0 where the step says so).
bool Vazio(const TEdit* e) { return e->Text().empty(); }

// The boxes are typed and shown with the machine's separators.
// A box read with the plain conversion: a text that is not a number stops
// the step with the conversion error.
double Numero(const TEdit* e) { return NumeroObrigatorio(e); }
// A box of the markup and price steps: text that is not a number (or none)
// counts as 0.
double NumeroOuZero(const TEdit* e) {
  try {
    // The conversion may throw on text it cannot read. The catch turns that into 0, so a
    // half-typed markup gives a price calculated with 0 instead of stopping the exit from the box.
    return NumeroDigitadoOuZero(e);
  } catch (const std::exception&) {
    return 0;
  }
}

std::string Preco(double v) { return TextoPreco(v); }

// The zero an empty discount or addition box takes: "0,00" with the
// machine's decimal separator (a comma on a machine whose separator is a
// point would stop the purchase price with the conversion error).
std::string ZeroDigitado() { return TextoZero(2); }

// The tax regime is the first character of field 41 of the company text. An empty field gives an
// empty string, since substr(0, 1) accepts it, and then none of the comparisons with "1", "2" or
// "3" match.
std::string CRT() { return ExtraiCampo(41, "|", TextoEmpresa).substr(0, 1); }

using Form = TCadProdutosManutForm1;

// The value boxes of the data page, group by group: the form's field, name,
// caption, position and width.
struct CaixaDeValor {
  // A pointer to a member, not to a control: the tables are constants that exist before any form
  // does, and CriaValores applies the pointer to the form being built.
  TEdit* Form::*campo;
  const char* nome;
  const char* texto;
  int x, y, w;
};
// One group box and the boxes inside it. The positions of the inner boxes are relative to the
// group, those of the group to the page.
struct GrupoDeValores {
  TGroupBox* Form::*campo;
  const char* nome;
  const char* titulo;
  int x, y, w, h;
  // Only a view of one of the arrays below, which must therefore have static lifetime and be
  // declared before the group table that refers to it.
  std::span<const CaixaDeValor> caixas;
};
// The y given is that of the caption, and the box sits 16 lower with a height of 24. Edit11 at y
// 62 thus occupies 78 to 102, which just fits the group's height of 110.
constexpr CaixaDeValor kReajustes[] = {
    {&Form::Edit7, "Edit7", "R$ Bruto Unit.", 8, 18, 96},
    {&Form::Edit8, "Edit8", "Descontos %", 112, 18, 70},
    {&Form::Edit9, "Edit9", "IPI %", 190, 18, 70},
    {&Form::Edit10, "Edit10", "Outros Acrésc. %", 268, 18, 70},
    {&Form::Edit11, "Edit11", "Preço de Compra", 8, 62, 110},
};
// The captions are wider than the boxes: each box starts past the caption
// before it.
constexpr CaixaDeValor kAliquotasVendas[] = {
    {&Form::Edit12, "Edit12", "% Alíquota IPI", 8, 18, 88},
    {&Form::Edit13, "Edit13", "% Alíquota ICMS", 100, 18, 96},
    {&Form::Edit14, "Edit14", "% Valor Adic. (IVA)", 204, 18, 96},
    {&Form::Edit15, "Edit15", "% Redução de ICMS", 316, 18, 110},
};
// The numbering does not follow the screen: Edit23 is the IPI and comes first, Edit22 is the ICMS
// and comes second. CalculaICMSRetido depends on this pairing.
constexpr CaixaDeValor kVendasST[] = {
    {&Form::Edit23, "Edit23", "% IPI Compra", 8, 18, 90},
    {&Form::Edit22, "Edit22", "% ICMS Compra", 106, 18, 90},
    {&Form::Edit24, "Edit24", "% IVA Compra", 204, 18, 90},
    {&Form::Edit25, "Edit25", "R$ ICMS Red. Ant.", 302, 18, 110},
};
constexpr CaixaDeValor kAliquotasCompras[] = {
    {&Form::Edit31, "Edit31", "% Alíquota IPI", 8, 18, 96},
    {&Form::Edit32, "Edit32", "% Alíquota ICMS", 112, 18, 96},
};
// Each markup is followed by the price it produces: Edit16 with Edit17, Edit18 with Edit19. The
// exit events calculate in both directions along these pairs.
constexpr CaixaDeValor kValoresVendas[] = {
    {&Form::Edit16, "Edit16", "Markup Atacado %", 8, 18, 96},
    {&Form::Edit17, "Edit17", "Preço Atacado", 112, 18, 96},
    {&Form::Edit18, "Edit18", "Markup Varejo %", 216, 18, 96},
    {&Form::Edit19, "Edit19", "Preço Varejo", 320, 18, 96},
};
// Above the purchase rates, then below them.
constexpr GrupoDeValores kGruposAcima[] = {
    {&Form::GroupBox3, "GroupBox3", "Valores p/ Reajustes", 8, 140, 430, 110, kReajustes},
    {&Form::GroupBox4, "GroupBox4", "Alíquotas p/ Vendas", 446, 140, 434, 64, kAliquotasVendas},
    {&Form::GroupBox7, "GroupBox7", "Valores p/ Vendas c/ ST", 446, 208, 434, 110, kVendasST},
};
// The rows continue 4 pixels under the previous ones: the adjustments group ends at 140 + 110 =
// 250, so this one starts at 254, and 254 + 64 + 4 gives 322 for the next.
constexpr GrupoDeValores kGruposAbaixo[] = {
    {&Form::GroupBox2, "GroupBox2", "Alíquotas p/ Compras", 8, 254, 430, 64, kAliquotasCompras},
    {&Form::GroupBox5, "GroupBox5", "Valores p/ Vendas", 8, 322, 430, 64, kValoresVendas},
};

}  // namespace

// The labelled boxes of the constructor's steps: the labels of the boxes
// and combos are numbered from 100 in the order they are made.
class TCadProdutosManutForm1::Caixas {
 public:
  // The form becomes the owner of every control made through this object, which keeps only a plain
  // pointer to it and so must not outlive it.
  explicit Caixas(TCadProdutosManutForm1* f) : f_(f) {}
  // The name is chosen by the caller, so labels made directly do not use up a number of the
  // counter. The width is fixed at 200 whatever the caption.
  TLabel* Rotulo(TWinControl* pai, const char* nome, const std::string& texto, int x, int y) {
    auto* l = new TLabel(f_, nome, pai);
    l->SetBounds(x, y, 200, 16);
    l->SetCaption(texto);
    return l;
  }
  // Makes the caption first and the box 16 below it, so y is the top of the pair, not of the box.
  // What is typed turns into capitals.
  TEdit* Edit(TWinControl* pai, const char* nome, const std::string& texto, int x, int y, int w) {
    Rotulo(pai, ("LabelE" + std::to_string(n_rotulo_++)).c_str(), texto, x, y);
    auto* e = new TEdit(f_, nome, pai);
    e->SetBounds(x, y + 16, w, 24);
    e->SetCharCase(ecUpperCase);
    return e;
  }
  // Shares the counter with Edit, so the numbers run across both kinds: the first three boxes get
  // LabelE100 to LabelE102 and the combo after them LabelC103.
  TComboBox* Combo(TWinControl* pai, const char* nome, const std::string& texto, int x, int y, int w) {
    Rotulo(pai, ("LabelC" + std::to_string(n_rotulo_++)).c_str(), texto, x, y);
    auto* c = new TComboBox(f_, nome, pai);
    c->SetBounds(x, y + 16, w, 24);
    c->SetCharCase(ecUpperCase);
    return c;
  }
  TGroupBox* Grupo(TWinControl* pai, const char* nome, const std::string& texto, int x, int y, int w, int h) {
    auto* g = new TGroupBox(f_, nome, pai);
    g->SetBounds(x, y, w, h);
    g->SetCaption(texto);
    return g;
  }

 private:
  TCadProdutosManutForm1* f_;
  // Lives as long as the object. The constructor passes a single Caixas through all its steps,
  // because a second one would start again at 100 and repeat label names.
  int n_rotulo_ = 100;
};

TCadProdutosManutForm1::TCadProdutosManutForm1(TComponent* owner)
    : ProductDetailTabs(owner, "CadProdutosManutForm1", "Manutenção de Produtos") {
  // Done before any control is made, so code that reaches the form through the global pointer
  // finds it from the start. The crud calls made here take no form as argument.
  SetGlobal(CadProdutosManutForm1);
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  SetClientSize(900, 640);
  SetColor(clBlack);
  SetPadding(1);
  // Lets the form see a key before the focused control does. The function keys in OnKeyDown depend
  // on it, because the focus is normally in one of the boxes.
  SetKeyPreview(true);
  const TColor azul = RGB(52, 135, 255);
  core::TitleBar bar = core::CriaBarraTituloRegistro(this, this, "Manutenção de Produtos", 25, azul, false);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;

  // The pages must come before the steps that fill them, since TabSheet1, TabSheet5 and TabSheet6
  // are used as parents right away.
  CriaBotoes();
  CriaTopo();
  CriaPaginas();
  Caixas c(this);
  CriaDadosProduto(c);
  CriaValores(c);
  CriaRodapeDados(c);
  CriaCertificado(c);
  CriaConversao(c);

  Timer1 = new TTimer(this, "Timer1");
  Timer1->SetInterval(1000);

  // Covers the boxes of the value tables plus Edit20, which is made by hand. A numeric box added
  // to a table has to be added to this list as well, or its key press is not handled.
  for (TEdit* e : {Edit7, Edit8, Edit9, Edit10, Edit11, Edit12, Edit13, Edit14, Edit15, Edit16, Edit17, Edit18, Edit19,
                   Edit20, Edit22, Edit23, Edit24, Edit25, Edit31, Edit32})
    e->OnKeyPress = SeparadorDecimalDaMaquina;

  // Attaching an event dereferences the control, so this comes after all the creation steps above.
  // The handlers capture the form and are valid only while it lives.
  LigaEventos();
  // Receives pages and boxes made earlier, so it cannot move up. The handlers of the form attached
  // next use controls and queries that this class does not declare, such as PageControl2 and
  // ZQyFornecedores.
  CriaAbasDetalhes(TabSheet2, TabSheet8, {Edit1, RadioButton1, Edit7, Edit11});
  LigaEventosFormulario();
  Created();
}

// The status line and the buttons.
void TCadProdutosManutForm1::CriaBotoes() {
  PanelStatusBar = new TPanel(this, "PanelStatusBar");
  PanelStatusBar->SetAlign(alBottom);
  PanelStatusBar->SetHeight(25);
  PanelStatusBar->SetAlignment(taLeftJustify);
  PanelStatusBar->SetCaption(kStatus);
  Panel3 = new TPanel(this, "Panel3");
  Panel3->SetAlign(alBottom);
  Panel3->SetHeight(40);
  SpeedButton4 = new TSpeedButton(this, "SpeedButton4", Panel3);
  SpeedButton4->SetBounds(8, 6, 100, 28);
  SpeedButton4->SetCaption("Voltar");
  SpeedButton5 = new TSpeedButton(this, "SpeedButton5", Panel3);
  SpeedButton5->SetBounds(112, 6, 100, 28);
  SpeedButton5->SetCaption("Avançar");
  BitBtn1 = new TBitBtn(this, "BitBtn1", Panel3);
  BitBtn1->SetBounds(780, 6, 110, 28);
  BitBtn1->SetCaption("Gravar");
}

// The kind of maintenance.
void TCadProdutosManutForm1::CriaTopo() {
  auto* topo = new TPanel(this, "Panel1");
  topo->SetAlign(alTop);
  topo->SetHeight(56);
  topo->SetColor(RGB(249, 249, 249));
  GroupBox1 = new TGroupBox(this, "GroupBox1", topo);
  GroupBox1->SetBounds(6, 2, 886, 50);
  GroupBox1->SetCaption("TIPO DE MANUTENÇÃO");
  // The two modes share GroupBox1 as parent, which makes them exclude each other without touching
  // the radio pairs in GroupBox6 and GroupBox7.
  RadioButton1 = new TRadioButton(this, "RadioButton1", GroupBox1);
  RadioButton1->SetBounds(10, 20, 420, 22);
  RadioButton1->SetCaption("Corrigir um produto selecionado na grade de produtos");
  RadioButton2 = new TRadioButton(this, "RadioButton2", GroupBox1);
  RadioButton2->SetBounds(450, 20, 420, 22);
  RadioButton2->SetCaption("Lançar um novo produto para o grupo ativo");
}

// The pages and the product shown above the details.
void TCadProdutosManutForm1::CriaPaginas() {
  PageControl1 = new TPageControl(this, "PageControl1", this);
  PageControl1->SetAlign(alClient);
  TabSheet1 = new TTabSheet(this, "TabSheet1", PageControl1);
  TabSheet1->SetCaption("Dados do Produto");
  TabSheet2 = new TTabSheet(this, "TabSheet2", PageControl1);
  TabSheet2->SetCaption("Detalhes do Produto");
  TabSheet5 = new TTabSheet(this, "TabSheet5", PageControl1);
  TabSheet5->SetCaption("Produto Certificado Quelvix");
  TabSheet6 = new TTabSheet(this, "TabSheet6", PageControl1);
  TabSheet6->SetCaption("Tabela de Conversão");
  TabSheet8 = new TTabSheet(this, "TabSheet8", PageControl1);
  TabSheet8->SetCaption("SKU MarketPlace");
  // The header strip with the product's code and description, over the
  // details and over the marketplace links.
  Panel6 = new TPanel(this, "Panel6", TabSheet2);
  // There is one strip for two pages: it starts on TabSheet2 and PageControl1's OnChange moves it
  // to whichever of the two is active. Its inner panels fill it exactly, 420 + 6 + 444 = 870.
  Panel6->SetBounds(4, 4, 870, 24);
  Panel6->SetBevelOuter(bvNone);
  Panel7 = new TPanel(this, "Panel7", Panel6);
  Panel7->SetBounds(0, 0, 420, 24);
  Panel8 = new TPanel(this, "Panel8", Panel6);
  Panel8->SetBounds(426, 0, 444, 24);
}

// The product's codes, description, unit, tax codes and quantities.
void TCadProdutosManutForm1::CriaDadosProduto(Caixas& c) {
  TWinControl* t = TabSheet1;
  Edit1 = c.Edit(t, "Edit1", "Código do Produto", 8, 4, 150);
  Edit2 = c.Edit(t, "Edit2", "Cód. Barras | EAN | GTIN", 166, 4, 170);
  Edit3 = c.Edit(t, "Edit3", "Descrição do Produto", 344, 4, 470);
  Edit3->SetMaxLength(120);
  ComboBox1 = c.Combo(t, "ComboBox1", "UN", 820, 4, 60);
  // The caption is left empty because Label5, placed at the same spot, shows it instead. That
  // label is kept in a field so that OnShow can change its text with the company's tax regime.
  ComboBox2 = c.Combo(t, "ComboBox2", "", 8, 48, 100);
  Label5 = c.Rotulo(t, "Label5", "CST ICMS", 8, 48);
  ComboBox3 = c.Combo(t, "ComboBox3", "Modalidade BC ICMS", 116, 48, 230);
  ComboBox4 = c.Combo(t, "ComboBox4", "Modalidade BC ICMS ST", 354, 48, 250);
  ComboBox5 = c.Combo(t, "ComboBox5", "NCM/SH", 612, 48, 120);
  Edit5 = c.Edit(t, "Edit5", "Qtde. Mín.", 740, 48, 66);
  Edit6 = c.Edit(t, "Edit6", "Qtde. Atual", 814, 48, 66);
  ComboBox6 = c.Combo(t, "ComboBox6", "Indicador de propriedade/posse do item - EFD Bloco H", 8, 92, 396);
  // The leading digit of each item equals its position in the list, so the order must not change
  // without changing the digits.
  for (const char* i : {"0- ITEM DE PROPRIEDADE DO INFORMANTE E EM SEU PODER",
                        "1- ITEM DE PROPRIEDADE DO INFORMANTE EM POSSE DE TERCEIROS",
                        "2- ITEM DE PROPRIEDADE DE TERCEIROS EM POSSE DO INFORMANTE"})
    ComboBox6->Items().Add(i);
  RadioGroup1 = new TRadioGroup(this, "RadioGroup1", t);
  RadioGroup1->SetBounds(412, 88, 468, 48);
  RadioGroup1->SetCaption("Tipo Produto");
  RadioGroup1->SetColumns(4);
  // An item's position is its index, from 0 for the finished product to 3 for the secondary
  // material, and -1 means none chosen. Inserting an item in the middle would shift the indexes
  // after it.
  for (const char* i : {"Produto Acabado", "Matéria Prima", "Fórmula", "Material Secundário"}) RadioGroup1->Items().Add(i);
}

// The values and rates for adjustments, purchases and sales, and the
// discount limit.
void TCadProdutosManutForm1::CriaValores(Caixas& c) {
  // Makes each group before its boxes, because the group is their parent. The assignment stores
  // the new control in the form's field named by the table and in the local variable at once.
  auto grupos = [&](std::span<const GrupoDeValores> tabela) {
    for (const GrupoDeValores& g : tabela) {
      TGroupBox* grupo = this->*g.campo = c.Grupo(TabSheet1, g.nome, g.titulo, g.x, g.y, g.w, g.h);
      for (const CaixaDeValor& e : g.caixas) this->*e.campo = c.Edit(grupo, e.nome, e.texto, e.x, e.y, e.w);
    }
  };
  grupos(kGruposAcima);
  // Edit25 shows a calculated value, written by CalculaICMSRetido, so it takes no typing. It
  // exists only after the first table has been processed, as does GroupBox7, the parent of the two
  // buttons below.
  Edit25->SetReadOnly(true);
  RadioButton5 = new TRadioButton(this, "RadioButton5", GroupBox7);
  RadioButton5->SetBounds(8, 70, 200, 22);
  RadioButton5->SetCaption("Adquiridos DENTRO do estado");
  RadioButton6 = new TRadioButton(this, "RadioButton6", GroupBox7);
  RadioButton6->SetBounds(216, 70, 200, 22);
  RadioButton6->SetCaption("Adquiridos FORA do estado");
  grupos(kGruposAbaixo);
  GroupBox6 = c.Grupo(TabSheet1, "GroupBox6", "Limite de desconto", 446, 322, 434, 64);
  // Made without the helper since it has no caption of its own, so the capitals setting has to be
  // given by hand.
  Edit20 = new TEdit(this, "Edit20", GroupBox6);
  Edit20->SetBounds(8, 24, 80, 24);
  Edit20->SetCharCase(ecUpperCase);
  RadioButton3 = new TRadioButton(this, "RadioButton3", GroupBox6);
  RadioButton3->SetBounds(96, 16, 220, 20);
  RadioButton3->SetCaption("Desconto apenas em Reais");
  RadioButton4 = new TRadioButton(this, "RadioButton4", GroupBox6);
  RadioButton4->SetBounds(96, 38, 220, 20);
  RadioButton4->SetCaption("Desconto apenas em Porcentagem");
  SpeedButton1 = new TSpeedButton(this, "SpeedButton1", GroupBox6);
  SpeedButton1->SetBounds(330, 24, 90, 24);
  SpeedButton1->SetCaption("Limpar");
}

// The location, the sales note, the stock switch, the special code and the
// hidden conversion and piece panels.
void TCadProdutosManutForm1::CriaRodapeDados(Caixas& c) {
  TWinControl* t = TabSheet1;
  Edit21 = c.Edit(t, "Edit21", "Localização", 8, 392, 100);
  Edit21->SetMaxLength(8);
  Edit4 = c.Edit(t, "Edit4", "Lembrete para Vendas", 116, 392, 220);
  Edit4->SetMaxLength(24);
  CheckBox2 = new TCheckBox(this, "CheckBox2", t);
  CheckBox2->SetBounds(352, 410, 180, 22);
  CheckBox2->SetCaption("Dar Baixa do Estoque");
  Bevel4 = new TBevel(this, "Bevel4", t);
  // Six pixels larger than CheckBox2 on every side: the check box spans 352 to 532 by 410 to 432,
  // the bevel 346 to 538 by 404 to 438. Timer1 switches the bevel on and off, so the frame blinks
  // around the option.
  Bevel4->SetBounds(346, 404, 192, 34);
  GroupBox12 = c.Grupo(TabSheet1, "GroupBox12", "Associar Produto ao Cód. Especial", 546, 392, 334, 64);
  ComboBox7 = c.Combo(GroupBox12, "ComboBox7", "Código Especial", 8, 18, 220);
  SpeedButton11 = new TSpeedButton(this, "SpeedButton11", GroupBox12);
  SpeedButton11->SetBounds(236, 34, 90, 24);
  SpeedButton11->SetCaption("Limpar");
  // "Exige Conversão" sits on a hidden panel: the product loaded sets it.
  Panel14 = new TPanel(this, "Panel14", t);
  Panel14->SetBounds(8, 440, 160, 60);
  Panel14->SetAlignment(taLeftJustify);
  Panel14->SetCaption("   Conversão");
  CheckBox3 = new TCheckBox(this, "CheckBox3", Panel14);
  CheckBox3->SetBounds(8, 24, 144, 22);
  CheckBox3->SetCaption("Exige Conversão");
  Panel14->SetVisible(false);
  Panel11 = new TPanel(this, "Panel11", t);
  Panel11->SetBounds(176, 440, 360, 60);
  Panel11->SetAlignment(taLeftJustify);
  Panel11->SetCaption("  Detalhes da Peça");
  Edit34 = c.Edit(Panel11, "Edit34", "Peso Peça", 8, 16, 100);
  // The masked boxes have no helper, so their labels are named by hand and the usual distance of
  // 16 between caption and box is repeated in the positions.
  c.Rotulo(Panel11, "LabelM1", "Volume Emb.", 120, 16);
  MaskEdit1 = new TMaskEdit(this, "MaskEdit1", Panel11);
  MaskEdit1->SetBounds(120, 32, 120, 24);
  // Three groups of up to three letters or digits with a fixed x between them. The 1 keeps the x
  // characters in the text that is read back, so even an unfilled box is not an empty string.
  MaskEdit1->SetEditMask("!aaaxaaaxaaa;1;_");
  // Stays hidden until OnCreate asks UsaTabelasPedidoWeb whether the company uses these details.
  Panel11->SetVisible(false);
}

// The certified product page.
void TCadProdutosManutForm1::CriaCertificado(Caixas& c) {
  TWinControl* qw = TabSheet5;
  Edit35 = c.Edit(qw, "Edit35", "N° Lote", 8, 8, 280);
  Edit36 = c.Edit(qw, "Edit36", "Item Testado", 296, 8, 280);
  Edit37 = c.Edit(qw, "Edit37", "Método Testado", 584, 8, 280);
  Edit38 = c.Edit(qw, "Edit38", "Unidade", 8, 56, 280);
  Edit39 = c.Edit(qw, "Edit39", "Especificação", 296, 56, 280);
  Edit40 = c.Edit(qw, "Edit40", "Resultado", 584, 56, 280);
  c.Rotulo(qw, "LabelM2", "Data Fabricação", 8, 104);
  MaskEdit2 = new TMaskEdit(this, "MaskEdit2", qw);
  MaskEdit2->SetBounds(8, 120, 100, 24);
  // Day and month digits are optional and the four year digits required. The slashes are part of
  // the text read back, so a blank date must not be tested with an empty string.
  MaskEdit2->SetEditMask("!99/99/0000;1;_");
  Edit44 = c.Edit(qw, "Edit44", "Validade", 116, 104, 280);
  for (TEdit* e : {Edit35, Edit36, Edit37, Edit38, Edit39, Edit40, Edit44}) e->SetMaxLength(40);
}

// The conversion table page.
void TCadProdutosManutForm1::CriaConversao(Caixas& c) {
  TWinControl* conv = TabSheet6;
  Edit41 = c.Edit(conv, "Edit41", "UN do Produto", 8, 8, 120);
  Edit42 = c.Edit(conv, "Edit42", "UN da Conversão", 136, 8, 200);
  Edit42->SetMaxLength(54);
  ComboBox8 = c.Combo(conv, "ComboBox8", "Fator de Cálculo", 344, 8, 160);
  for (const char* i : {"0-MULTIPLICA", "1-DIVIDE"}) ComboBox8->Items().Add(i);
  Edit43 = c.Edit(conv, "Edit43", "VL a ser Calculado", 512, 8, 200);
  Edit43->SetMaxLength(54);
}

// The events of the controls.
void TCadProdutosManutForm1::LigaEventos() {
  // Acts only when the button is really checked, so a click event that comes with the button
  // unchecked, as when LimpaFormulario resets the modes, loads nothing.
  RadioButton1->OnClick = [this](TObject*) {
    if (RadioButton1->Checked()) ModoCorrecao();
  };
  RadioButton2->OnClick = [this](TObject*) {
    if (RadioButton2->Checked()) ModoNovo();
  };
  ComboBox2->OnClick = [this](TObject*) { AplicaModalidades(); };
  // Leaving the box also covers a code that was typed instead of picked from the list. The crud
  // call comes first, and the modality lists are then set from the text the box holds at that
  // point.
  ComboBox2->OnExit = [this](TObject*) {
    CadProdutosManutCrud::AcrescentaSituacaoTributaria();
    AplicaModalidades();
  };
  Edit1->OnExit = [](TObject*) { CadProdutosManutCrud::VerificaCodigoNovo(); };
  ComboBox1->OnExit = [](TObject*) { CadProdutosManutCrud::VerificaUnidade(); };
  // An empty box here would make CalculaPrecoCompra return without a price, so it takes a zero on
  // exit. Each handler captures its own box by value; Edit10 gets the same treatment inside the
  // calculation.
  for (TEdit* e : {Edit8, Edit9})
    e->OnExit = [e](TObject*) {
      if (e->Text().empty()) e->SetText(ZeroDigitado());
    };
  // The last of the four inputs triggers the purchase price. Leaving Edit7, Edit8 or Edit9 alone
  // does not recalculate it.
  Edit10->OnExit = [this](TObject*) { CalculaPrecoCompra(); };
  Edit16->OnExit = [this](TObject*) { CalculaPrecoAtacado(); };
  Edit20->OnExit = [this](TObject*) { CalculaPrecoAtacado(); };
  Edit18->OnExit = [this](TObject*) { CalculaPrecoVarejo(); };
  // The reverse of the markup events above: a price typed by hand rewrites its markup, when the
  // setting read in CalculaMarkup allows it.
  Edit17->OnExit = [this](TObject*) { CalculaMarkup(Edit17, Edit16); };
  Edit19->OnExit = [this](TObject*) { CalculaMarkup(Edit19, Edit18); };
  RadioButton5->OnClick = [this](TObject*) { CalculaICMSRetido(true); };
  RadioButton3->OnClick = [this](TObject*) { CalculaICMSRetido(true); };
  RadioButton6->OnClick = [this](TObject*) { CalculaICMSRetido(false); };
  RadioButton4->OnClick = [this](TObject*) { CalculaICMSRetido(false); };
  // A radio pair cannot be unchecked by clicking on it, so this button is the way back to having
  // no discount limit.
  SpeedButton1->OnClick = [this](TObject*) {
    Edit20->Clear();
    RadioButton3->SetChecked(false);
    RadioButton4->SetChecked(false);
  };
  SpeedButton11->OnClick = [this](TObject*) { ComboBox7->SetText(""); };
  // The page follows the check box in both directions. OnCreate hides it at the start, so it
  // appears only after the option is checked.
  CheckBox3->OnClick = [this](TObject*) { TabSheet6->SetTabVisible(CheckBox3->Checked()); };
  SpeedButton4->OnClick = [this](TObject*) {
    CadProdutosManutCrud::VoltarRegistro();
  };
  SpeedButton5->OnClick = [this](TObject*) {
    CadProdutosManutCrud::AvancarRegistro();
  };
  BitBtn1->OnClick = [this](TObject*) { Gravar(); };
  Timer1->OnTimer = [this](TObject*) {
    // The timer is stopped while the bevel changes, so a tick cannot arrive during the handler,
    // and the interval starts afresh afterwards.
    Timer1->SetEnabled(false);
    Bevel4->SetVisible(!Bevel4->Visible());
    Timer1->SetEnabled(true);
  };
}

// The events of the pages and of the form.
void TCadProdutosManutForm1::LigaEventosFormulario() {
  // Runs on each change of page. The captions are rebuilt from the boxes, so edits not yet stored
  // show in the strip too, and the detail data sets are closed before those of the new page are
  // opened.
  PageControl1->OnChange = [this](TObject*) {
    Panel7->SetCaption("Cód. Produto: " + Edit1->Text());
    Panel8->SetCaption("Descrição: " + Edit3->Text());
    Label43->SetCaption("");
    TTabSheet* ativa = PageControl1->ActivePage();
    if (ativa == TabSheet2 || ativa == TabSheet8) Panel6->SetParent(ativa);
    FechaAbasDetalhes();
    ZQyFornecedores->Close();
    if (ativa == TabSheet8) {
      // The marketplace page loads its own data and leaves at once, so the supplier list stays
      // closed there.
      BitBtn1->SetVisible(false);
      CarregaAbaSKU();
      return;
    }
    // The name shown carries the document that suits the supplier's type: a person with Nome ANA
    // and CPF 123 appears as "ANA - 123", a company shows its CNPJ, and other types show the name
    // alone.
    ZQyFornecedores->SQL =
        "SELECT CodFornecedor, Fantasia, CASE WHEN Tipo = 'F' THEN TRIM(Nome) || ' - ' || TRIM(CPF) WHEN Tipo = "
        "'J' THEN TRIM(Nome) || ' - ' || TRIM(CNPJ) ELSE TRIM(Nome) END AS Nome FROM CadFornecedores ORDER BY Nome";
    ZQyFornecedores->Open();
    CarregaAbaDetalhes();
    if (ativa == TabSheet2) {
      // Calculated from the heights saved in OnCreate, not from the current one, so repeated
      // changes of page do not shrink the form further. With a form of 640 and a status bar of 25,
      // the result is 614.
      SetHeight(altura_ - altura_status_ - 1);
      PanelStatusBar->SetHeight(1);
      // The mode cannot be changed while the details are open, because either mode would reload or
      // empty the product they belong to.
      RadioButton1->SetEnabled(false);
      RadioButton2->SetEnabled(false);
    } else {
      SetHeight(altura_);
      PanelStatusBar->SetHeight(altura_status_);
      BitBtn1->SetVisible(true);
      RadioButton1->SetEnabled(true);
      RadioButton2->SetEnabled(true);
    }
  };

  OnKeyDown = [this](TObject*, WORD& key, TShiftState shift) {
    const bool ctrl_shift = shift.count(ssCtrl) && shift.count(ssShift);
    // Every branch that recognises a key sets it to 0 first, so the focused control does not
    // handle it again.
    if (key == VK_F2) {
      key = 0;
      // Set before the search dialog is created, so the value is in place for both its constructor
      // and its modal run.
      OrigemChamada = "CP";
      std::unique_ptr<TLocalizarProdutosForm1> busca(new TLocalizarProdutosForm1(nullptr));
      LocalizarProdutosForm1 = busca.get();
      busca->ShowModal();
      ZQyGruposExtra->Close();
    } else if (key == VK_F4) {
      key = 0;
      {
        // The inner scope destroys the dialog before the table is read again. The list of
        // ComboBox7 is then rebuilt whole, whether or not anything was changed in the dialog.
        std::unique_ptr<TCadProdutosTabCodEspForm1> d(new TCadProdutosTabCodEspForm1(this));
        d->ShowModal();
      }
      db::Query q(nullptr);
      q.SetConnection(MD->ZConnection1);
      q.SQL = "SELECT * FROM CadProdutosTabCodEsp ORDER BY CodEspecial";
      q.Open();
      ComboBox7->Items().Clear();
      for (q.First(); !q.Eof(); q.Next()) ComboBox7->Items().Add(Trim(q.FieldByName("CodEspecial")->AsString()));
    } else if (key == VK_F6) {
      key = 0;
      ClonarProduto();
    } else if (key == VK_F5) {
      key = 0;
      UltimasAlteracoes();
    } else if (key == VK_F3) {
      key = 0;
      // The key is already consumed at this point, so declining leaves everything as it was.
      // Accepting removes the stored records first and then empties the list on screen to match.
      if (!Confirmacao("Confirma a Exclusão de todos registros da Situação Tributária?")) return;
      LimparSituacoesTributarias();
      ComboBox2->Items().Clear();
      ShowMessage("Todos os registros da Situação Tributária foram limpos com sucesso!");
    } else if ((key == VK_F11 || key == VK_F12) && ctrl_shift) {
      // Both keys share this branch, so which one was pressed must be noted before key is set to
      // 0. F11 hides and F12 shows.
      const bool ocultar = key == VK_F11;
      key = 0;
      if (!UsuarioVeCustos()) return;
      // Only the display is masked: the text of the two boxes stays the same, so the price
      // calculations go on working while the values are hidden. The null character turns the mask
      // off.
      Edit7->SetPasswordChar(ocultar ? L'*' : L'\0');
      Edit11->SetPasswordChar(ocultar ? L'*' : L'\0');
      GravarOcultarPrecos(ocultar ? "Sim" : "Não");
    }
  };
  OnCreate = [this](TObject*) {
    core::AplicaTemaFormulario(this);
    // The normal heights are saved once, before any change of page alters them, because
    // PageControl1's OnChange restores the form from these two fields.
    altura_ = Height();
    altura_status_ = PanelStatusBar->Height();
    Panel11->SetVisible(UsaTabelasPedidoWeb());
    const bool quelvix = ExtraiCampo(1, "|", TextoCustomizacaoMenu) == "Quelvix";
    TabSheet5->SetTabVisible(quelvix);
    // The edition's data module (and with it the certificate table) lives
    // with the form when no other screen made it.
    if (quelvix && !MD_QW && MD_SQLite) new TMD_QW(this);
    TabSheet6->SetTabVisible(false);
    Timer1->SetEnabled(true);
  };
  // Closing leaves no data set of the form open (those of the registry only
  // without the sales wizard) and frees the edition's data
  // module, whoever made it (its users make it again when they need it).
  OnClose = [this](TObject*, TCloseAction&) {
    FechaAbasDetalhes();
    if (CadProdutosForm1) CadProdutosForm1->DevolveAltura();
    // Without the sales wizard the form ran inside the product menu: the
    // menu gets its close panel and its size around the list back. The data
    // sets the sales wizard shares stay open while it exists.
    if (!Screen || !Screen->FindForm("Vendas1Form1")) {
      if (MenuCadProdutosForm1 && CadProdutosForm1) MenuCadProdutosForm1->DevolveLista(CadProdutosForm1);
      CadProdutosManutCrud::FecharTabelas();
    }
    // These four are closed whether or not the sales wizard exists, unlike the tables closed
    // through the crud unit above.
    for (db::Query* q : {ZQyMarketPlaces, ZQyEmitentes, ZQySKUPendentes, ZQySKUVinculados}) q->Close();
    // Deleting a null pointer does nothing, so the editions that never made the module need no
    // test here.
    delete MD_QW;  // its destructor empties the global
  };
  // The form can be shown more than once, so everything a previous showing may have changed is
  // reset here: active pages, buttons, status bar and modes. The wait scope covers the whole
  // preparation.
  OnShow = [this](TObject*) {
    core::TEsperaScope espera;
    {
      PageControl1->SetActivePage(TabSheet1);
      PageControl2->SetActivePage(TabSheet3);
      BitBtn1->SetVisible(true);
      SpeedButton4->SetVisible(true);
      SpeedButton5->SetVisible(true);
      PanelStatusBar->SetHeight(25);
      RadioButton1->SetEnabled(true);
      RadioButton2->SetEnabled(true);
      // Setting the focus on a control that cannot take it raises an error in the VCL model, hence
      // the test here and before the other focus changes.
      if (GroupBox1->CanFocus()) GroupBox1->SetFocus();
      const std::string crt = CRT();
      Label5->SetCaption(crt == "1" || crt == "2" ? "CSOSN" : crt == "3" ? "CST" : "CST ICMS");
      LimpaFormulario(true);
      ComboBox1->Items().Clear();
      ComboBox2->Items().Clear();
      ComboBox5->Items().Clear();
      // Comes last on purpose: the emptying above would wipe whatever it puts into the boxes and
      // lists.
      CadProdutosManutCrud::PrepararForm();
    }
  };
}

// The controls were made with the form as owner, and the owner frees its components, so nothing is
// deleted by hand.
TCadProdutosManutForm1::~TCadProdutosManutForm1() = default;

// Boxes for quantities, rates and prices restart at zero, so the price steps find a number in
// them. The boxes of the tax substitution group restart empty, which makes CalculaICMSRetido
// return until they are filled.
void TCadProdutosManutForm1::LimpaFormulario(bool modos) {
  for (TEdit* e : {Edit1, Edit2, Edit3, Edit4}) e->Clear();
  for (TEdit* e : {Edit5, Edit6, Edit8, Edit9, Edit10, Edit12, Edit13, Edit14, Edit15, Edit16, Edit17, Edit18, Edit19})
    e->SetText("0");
  // "0,0000" with the machine's separator: a comma on a machine whose
  // separator is a point would be refused by the next reading of the box.
  Edit7->SetText(TextoZero(4));
  Edit11->SetText(TextoZero(4));
  // The piece and certificate boxes are not emptied: the product loading
  // fills them.
  for (TEdit* e : {Edit20, Edit21, Edit22, Edit23, Edit24, Edit25, Edit26, Edit27, Edit28, Edit29, Edit30}) e->Clear();
  // Both calls are needed: these combos can hold typed text that matches no item, and dropping the
  // selection alone may leave it there.
  for (TComboBox* c : {ComboBox1, ComboBox2, ComboBox3, ComboBox4, ComboBox5, ComboBox6}) {
    c->SetItemIndex(-1);
    c->SetText("");
  }

  CheckBox2->SetChecked(false);
  // The modality lists stay disabled until AplicaModalidades finds a tax situation that uses them.
  ComboBox3->SetEnabled(false);
  ComboBox4->SetEnabled(false);
  Edit1->SetReadOnly(false);
  Edit2->SetReadOnly(false);
  DBLookupComboBox2->SetKeyValue(db::Value());
  DBLookupComboBox3->SetKeyValue(db::Value());
  RadioGroup1->SetItemIndex(-1);
  for (TRadioButton* r : {RadioButton3, RadioButton4, RadioButton5, RadioButton6}) r->SetChecked(false);
  // ModoNovo passes false because it runs while RadioButton2 is checked. Unchecking it would leave
  // no mode selected, and Gravar would then refuse to store.
  if (modos) {
    RadioButton1->SetChecked(false);
    RadioButton2->SetChecked(false);
  }
}

// Loads the product before setting the locks, so the state of the boxes ends up as set here. The
// code is read-only since it identifies the product being corrected, while the barcode and
// description stay open.
void TCadProdutosManutForm1::ModoCorrecao() {
  CadProdutosManutCrud::CarregarProdutoCorrecao();
  Edit1->SetReadOnly(true);
  Edit2->SetReadOnly(false);
  Edit3->SetReadOnly(false);
  SpeedButton4->SetEnabled(true);
  SpeedButton5->SetEnabled(true);
  TabSheet1->SetTabVisible(true);
  // ModoNovo hides the details page, so returning to correction has to show it again.
  TabSheet2->SetTabVisible(true);
  if (Edit2->CanFocus()) Edit2->SetFocus();
}

void TCadProdutosManutForm1::ModoNovo() {
  // The mode just chosen stays checked.
  LimpaFormulario(false);
  // As on showing: the unit, tax-situation and NCM lists are emptied (a
  // unit registered on the way fills its list again).
  for (TComboBox* c : {ComboBox1, ComboBox2, ComboBox5}) c->Items().Clear();
  ComboBox6->SetItemIndex(-1);
  // LimpaFormulario does not touch ComboBox7, so the special code of the previous product is
  // removed here.
  ComboBox7->SetText("");
  // Must follow the emptying, which clears Edit1 and would erase the proposed code. The user may
  // still change it, as the box is left open for typing.
  ProporProximoCodigo(Edit1);
  // The rows of the product shown before go; the extra write-off tab offers
  // the groups again.
  FechaAbasDetalhes();
  sql::Reabre(*ZQyGruposExtra, "SELECT * FROM CadGrupos Order By CodGrupo", {});
  Edit1->SetReadOnly(false);
  Edit2->SetReadOnly(false);
  Edit3->SetReadOnly(false);
  SpeedButton4->SetEnabled(false);
  SpeedButton5->SetEnabled(false);
  // The data page is made active before the details page is hidden, so the page being hidden is
  // not the one on display.
  PageControl1->SetActivePage(TabSheet1);
  PageControl2->SetActivePage(TabSheet3);
  // The details belong to a product already stored. The page returns when the form goes into
  // correction mode, which Gravar starts after a new product is stored.
  TabSheet2->SetTabVisible(false);
  if (Edit1->CanFocus()) Edit1->SetFocus();
}

void TCadProdutosManutForm1::Gravar() {
  if (!RadioButton1->Checked() && !RadioButton2->Checked()) {
    ShowMessage("É necessário selecionar o tipo de manutenção!");
    return;
  }
  // The code and the description as typed: only an empty box is refused.
  if (Edit1->Text().empty() || Edit3->Text().empty()) {
    ShowMessage("É necessário preencher todos os campos!");
    return;
  }
  // Noted before storing, because the step after a successful storing checks the other button and
  // the original mode would be lost.
  const bool novo = RadioButton2->Checked();
  {
    core::TEsperaScope espera;
    // A refusal returns with the mode and the boxes left as they are and without the success
    // message. The wait scope ends before that message is shown.
    if (!CadProdutosManutCrud::GravarProduto()) return;
  }
  if (novo) {
    // The product now exists, so the form moves on to correcting it and a second press of the
    // button is no longer treated here as a new entry.
    RadioButton1->SetChecked(true);
    if (GroupBox1->CanFocus()) GroupBox1->SetFocus();
  }
  core::TToastMsg::GravacaoSucesso();
}

// The rules come from the company's tax regime and the code typed in ComboBox2. When they report
// no change for that code, lists, choices and group stay exactly as they were.
void TCadProdutosManutForm1::AplicaModalidades() {
  const std::string situacao = Trim(ComboBox2->Text());
  ModalidadesBC m = ModalidadesDaSituacao(CRT(), situacao);
  if (!m.muda) return;
  GroupBox7->SetEnabled(m.grupo_st);
  // Empties the list and its text even when it ends up disabled, so a choice made for the previous
  // tax situation does not remain. The count n must not exceed the array passed, as nothing else
  // limits the loop.
  auto lista = [](TComboBox* c, bool ativa, const char* const* itens, int n) {
    c->Items().Clear();
    c->SetText("");
    c->SetEnabled(ativa);
    if (ativa)
      for (int i = 0; i < n; ++i) c->Items().Add(itens[i]);
  };
  lista(ComboBox3, m.lista_bc, kItensModBC, 4);
  lista(ComboBox4, m.lista_st, kItensModBCST, 6);
  // Only a product being corrected has stored values to bring back, and only under regime 3.
  if (CRT() == "3" && RadioButton1->Checked()) CadProdutosManutCrud::RecarregarValoresST();
}

// Overrides a method of ProductDetailTabs, so the detail tabs can ask for the same calculation. An
// empty box leaves the old price in place, while text that is not a number stops the step with the
// conversion error.
void TCadProdutosManutForm1::CalculaPrecoCompra() {
  if (Edit10->Text().empty()) Edit10->SetText(ZeroDigitado());
  if (Vazio(Edit7) || Vazio(Edit8) || Vazio(Edit9) || Vazio(Edit10)) return;
  // Must be written before the part below, because CalculaICMSRetido reads the purchase price back
  // from Edit11.
  Edit11->SetText(Preco(PrecoCompraDoBruto(Numero(Edit7), Numero(Edit8), Numero(Edit9), Numero(Edit10))));
  // Requires Edit25 to be filled already, so this only refreshes a retained ICMS calculated
  // before. The first calculation comes from choosing inside or outside the state.
  if (SituacaoSubstituida(Trim(ComboBox2->Text())) && !Vazio(Edit22) && !Vazio(Edit23) && !Vazio(Edit24) &&
      !Vazio(Edit25)) {
    if (RadioButton5->Checked()) CalculaICMSRetido(true);
    if (RadioButton6->Checked()) CalculaICMSRetido(false);
  }
}

namespace {

// Shared by the wholesale and retail prices, which differ in their boxes and in the setting that
// says how the IVA takes part. When it returns early, the price box keeps its previous text.
void PrecoPeloMarkup(TEdit* compra, TEdit* markup, TEdit* iva, TEdit* preco, const std::string& configuracao) {
  const UsoIVA uso = UsoIVADaConfiguracao(configuracao);
  if (uso == UsoIVA::kOutro || Vazio(compra) || Vazio(markup)) return;
  // The IVA box matters only when the setting uses it. Without it an empty box is accepted and
  // simply read as 0.
  if (uso != UsoIVA::kNao && Vazio(iva)) return;
  preco->SetText(Preco(PrecoVendaDoMarkup(uso, NumeroOuZero(compra), NumeroOuZero(markup), NumeroOuZero(iva))));
}

}  // namespace

void TCadProdutosManutForm1::CalculaPrecoAtacado() {
  // Wholesale and retail take the same purchase price and the same sales IVA from Edit14, not the
  // purchase IVA in Edit24.
  PrecoPeloMarkup(Edit11, Edit16, Edit14, Edit17, Configuracao("UsarIVAAtacado"));
}

void TCadProdutosManutForm1::CalculaPrecoVarejo() {
  PrecoPeloMarkup(Edit11, Edit18, Edit14, Edit19, Configuracao("UsarIVAVarejo"));
}

void TCadProdutosManutForm1::CalculaMarkup(TEdit* preco, TEdit* markup) {
  if (Configuracao("CalcularMarkup") != "Sim") return;
  // The purchase price is read strictly, so invalid text there stops the step, whereas an invalid
  // sale price counts as 0 and gives a markup of -100.
  const double compra = Numero(Edit11);
  // Guards the division: a purchase price of zero, or too small to matter, leads to the message
  // and leaves the markup unchanged.
  if (compra > 0.0001) {
    // A purchase price of 80 and a sale price of 100 give (100 / 80 - 1) * 100 = 25. A sale below
    // cost gives a negative markup, which is written as it is.
    markup->SetText(Preco((NumeroOuZero(preco) / compra - 1) * 100));
  } else {
    ShowMessage("É necessário colocar um valor maior que zero para o PREÇO DE COMPRA!");
  }
}

void TCadProdutosManutForm1::CalculaICMSRetido(bool dentro) {
  // The argument must agree with the button checked, so a call for the side not chosen leaves
  // Edit25 alone.
  if ((dentro && !RadioButton5->Checked()) || (!dentro && !RadioButton6->Checked())) return;
  if (Vazio(Edit11) || Vazio(Edit22) || Vazio(Edit23) || Vazio(Edit24)) return;
  const double p = Numero(Edit11), ipi = Numero(Edit23), iva = Numero(Edit24), icms = Numero(Edit22);
  Edit25->SetText(Preco(dentro ? ICMSRetidoDentro(p, ipi, iva, icms) : ICMSRetidoFora(p, ipi, iva, icms)));
}

}  // namespace quinvo::products
