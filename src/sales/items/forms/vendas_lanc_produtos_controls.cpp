// The controls of the items page (TVendasLancProdutosForm1): its header,
// the complete, simple and complement entry groups and the grid of the work
// lines with its row colours.
#include "sales/items/forms/vendas_lanc_produtos_form.h"
#include "sales/items/forms/vendas_lanc_produtos_parts.h"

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
using namespace lanc_produtos;

namespace {
// Builds the controls of the items page in code, at fixed pixel positions. The small helpers
// create one label, box, list or button, and the Cria methods use them for the header, the three
// entry groups and the grid, keeping in form fields the controls that later code needs. The boxes
// get no leaving rules here: LigaRegras hangs them on these same pointers, so the controls must
// exist before it runs. The grid edits the temporary sale items through DataSource1, whose change
// event locks columns row by row, while CorLinha colours the cells from marks stored in the row.
TLabel *Rotulo(TComponent *o, TWinControl *pai, std::string_view nome,
               const std::string &texto, int x, int y, int w) {
  auto *l = new TLabel(o, nome, pai);
  l->SetBounds(x, y, w, 16);
  l->SetCaption(texto);
  return l;
}
// The box is put in upper case at creation, so callers only add what differs, such as a maximum
// length or read-only. The fixed height of 24 goes with labels placed 18 pixels above: a label at
// y 18 has its box at y 36.
TEdit *Caixa(TComponent *o, TWinControl *pai, std::string_view nome, int x,
             int y, int w) {
  auto *e = new TEdit(o, nome, pai);
  e->SetBounds(x, y, w, 24);
  e->SetCharCase(ecUpperCase);
  return e;
}
// Same size and upper case as Caixa, so lists and boxes line up in a row. The list starts empty;
// the delivery-time lists are filled by their Cria method, and the unit, NCM and CEST choices are
// reloaded by the leaving rules.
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
// The owner is also the parent, so it has to be a windowed control: for any other owner the cast
// gives null. The three entry groups get the same rectangle, 4 to the left and 92 from the top,
// and lie on top of one another, so their visibility decides which one the user works in.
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
  // Both buttons are handed back through the reference parameters, because LigaRegras needs the
  // form's own pointers to attach the click handlers. With x = 826 the launch button ends at 936
  // and the clear button runs from 944 to 974, which leaves a gap of 8 pixels.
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
  // Places a check box in the header; only its horizontal position and caption vary. The click
  // handlers come later, in LigaRegras, which wires CheckBox2 to CheckBox5.
  auto box = [&](std::string_view nome, const char *texto, int x) {
    auto *c = new TCheckBox(this, nome, GroupBox1);
    c->SetBounds(x, 22, 120, 20);
    c->SetCaption(texto);
    return c;
  };
  CheckBox1 = box("CheckBox1", "Aplicar desconto", 12);
  // Hidden, because CheckBox2 sits at the same position, x = 12. Showing this box again would need
  // another place for one of the two.
  CheckBox1->SetVisible(false);
  CheckBox2 = box("CheckBox2", "Gerar Nota Fiscal", 12);
  CheckBox3 = box("CheckBox3", "Gerar Orçamento", 140);
  CheckBox4 = box("CheckBox4", "Gerar Pedido", 268);
  CheckBox5 = box("CheckBox5", "Gerar Vale", 396);
  Rotulo(this, GroupBox1, "Label1", "Qtde. Itens", 524, 8, 80);
  Edit1 = Caixa(this, GroupBox1, "Edit1", 524, 24, 80);
  // Read-only, like the total beside it: both show figures of the launch and are not an entry.
  Edit1->SetReadOnly(true);
  Rotulo(this, GroupBox1, "Label2", "R$ Total", 612, 8, 120);
  Edit2 = Caixa(this, GroupBox1, "Edit2", 612, 24, 120);
  Edit2->SetReadOnly(true);
  // Above the page's menu bar (CriaMenu places it at 744, 22).
  LabelEstoque = new TLabel(this, "LabelEstoque", GroupBox1);
  // The width leaves a margin of 10 pixels inside the group: 744 plus kLarguraGrupo - 754 ends at
  // kLarguraGrupo - 10. AvisoEstoque writes the caption whenever the document type is marked.
  LabelEstoque->SetBounds(744, 8, kLarguraGrupo - 754, 14);
  SpeedButton1 = Botao(this, GroupBox1, "SpeedButton1", "Listar última compra",
                       12, 52, 150);
  SpeedButton2 = Botao(this, GroupBox1, "SpeedButton2", "Localizar produtos",
                       170, 52, 150);
  SpeedButton3 =
      Botao(this, GroupBox1, "SpeedButton3", "Recalcular", 328, 52, 150);
  SpeedButton4 = Botao(this, GroupBox1, "SpeedButton4", "Juntar lançamentos",
                       486, 52, 150);
  // Marca enables this button for a quote, an order or a "Vale" and disables it for an invoice,
  // which has to be entered in the complete group.
  SpeedButton5 = Botao(this, GroupBox1, "SpeedButton5",
                       "Alternar Tipo de Lançamento de Itens", 644, 52, 330);
}

// The tax boxes of this group are the ones the leaving rules work on: SaiNCM fills the rates and
// the CEST list, and SaiCFOP opens or closes Edit10 and Edit12. Labels are kept in a field only
// where other code has to reach them; the others are left to their owner, the form.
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
  // From here the boxes Edit10, Edit11, Edit12, Edit30 and Edit13 stand left to right in the order
  // that SaiCFOP searches for the next box to focus. Moving one of them means changing that list
  // too.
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
  // SaiPreco writes the total when the user leaves the unit price, so typing here would be
  // overwritten.
  Edit15->SetReadOnly(true);
  // Label and list are both kept in fields because Marca shows or hides the two together: an
  // invoice has no delivery time here.
  Label20 = Rotulo(this, g, "Label20", "Prazo de Entrega", 618, 70, 140);
  ComboBox5 = Lista(this, g, "ComboBox5", 618, 88, 140);
  for (const char *p : {"IMEDIATO", "SOB CONSULTA", "ISVP", "7/10 DIAS ÚTEIS"})
    ComboBox5->Items().Add(p);
  CheckBox6 = new TCheckBox(this, "CheckBox6", g);
  CheckBox6->SetBounds(618, 118, 180, 20);
  CheckBox6->SetCaption("Separar M.O. de Insumos");
  Lancar(this, g, "BitBtn1", "SpeedButton6", 826, BitBtn1, SpeedButton6);
}

// The short form of the entry: no NCM, CFOP, CST or ICMS boxes, only the IPI rate. That is why
// Marca leaves this group when an invoice is chosen.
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
  // Filled by SaiPreco as in the complete group, but with four fixed decimals instead of the
  // number taken from a setting.
  Edit20->SetReadOnly(true);
  Rotulo(this, g, "Label27", "% IPI", 900, 18, 76);
  Edit21 = Caixa(this, g, "Edit21", 900, 36, 76);
  Rotulo(this, g, "Label28", "Prazo de Entrega", 12, 70, 160);
  ComboBox7 = Lista(this, g, "ComboBox7", 12, 88, 160);
  for (const char *p : {"IMEDIATO", "SOB CONSULTA", "ISVP"})
    ComboBox7->Items().Add(p);
  Lancar(this, g, "BitBtn2", "SpeedButton7", 826, BitBtn2, SpeedButton7);
}

// For a launch that only complements tax. Edit22 holds the base, and leaving a rate box multiplies
// it by the rate to give the tax value: Edit24 fills Edit26 and Edit27 fills Edit29. Both values
// stay open to typing, so the user can correct the result, until the rate box is left again.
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
  // The buttons stand at 390 here rather than 826, since the right side of the second row holds
  // the IPI boxes. The clear button ends at 538, before Edit27 at 552.
  Lancar(this, g, "BitBtn3", "SpeedButton8", 390, BitBtn3, SpeedButton8);
}

void TVendasLancProdutosForm1::CriaGrade() {
  DataSource1 = new TDataSource(this, "DataSource1");
  DBGrid1 = new TDBGrid(this, "DBGrid1", this);
  DBGrid1->SetBounds(4, kTopoGrade, kLarguraGrupo, kAlturaGrade);
  DBGrid1->SetBorderStyle(bsNone);
  DBGrid1->Font().SetName("Tahoma");
  // The rows are edited in the grid itself.
  {
    // The options are copied, extended and set back, so the grid's other options keep their
    // values.
    auto opcoes = DBGrid1->Options();
    opcoes.insert(dgEditing);
    DBGrid1->SetOptions(std::move(opcoes));
  }
  // The order of this table matters beyond the screen: the code below addresses columns by
  // position, 0 for the product code, 12 for the quantity and 15 for the line total. A column
  // inserted before one of these shifts the numbers, and the wrong column would be locked.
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
  // Without the SQLite module the data source stays without a dataset and the grid has nothing to
  // show; the change event below and AvisoRepetido both test for that.
  if (MD_SQLite)
    DataSource1->SetDataSet(MD_SQLite->TbVendasItensTMP);
  DBGrid1->SetDataSource(DataSource1);
  // A row that took stock keeps its product and quantity: they are changed
  // through the entry boxes, which give the stock back and take it again.
  DataSource1->OnDataChange = [this](TDataSource *ds, db::Field *f) {
    // A field is passed when a single value changed; null means that the row or the whole dataset
    // did, and only then can the lock differ.
    if (f) return;
    AplicaFormatos();
    db::Dataset *t = ds->DataSet();
    // Stays empty for a closed or empty dataset, or when the field is missing, and the two columns
    // are then open.
    std::string baixar;
    if (t && t->Active() && !t->IsEmpty())
      if (db::Field *b = t->FindField("BaixarEstoque"))
        baixar = text::Trim(b->AsString());
    const bool estoque = baixar == "S" || baixar == "B";
    // Set on each row change in both directions, because the read-only flag belongs to the column
    // and not to the row: moving from a row with "S" to one without it has to open the column
    // again.
    DBGrid1->Columns()[0]->ReadOnly = estoque;
    DBGrid1->Columns()[12]->ReadOnly = estoque;
  };
  // The drawing is handed to CorLinha, which has to paint the cell itself at the end.
  DBGrid1->OnDrawColumnCell = [this](TObject *, const TRect &r, int col,
                                     TColumn *c, TGridDrawState e) {
    CorLinha(r, col, c, e);
  };
  Label3 = new TLabel(this, "Label3", this);
  Label3->SetBounds(4, kTopoGrade + kAlturaGrade + 6, 800, 20);
  Label3->Font().SetColor(clRed);
  Label3->Font().SetStyle({fsBold});
  Timer1 = new TTimer(this, "Timer1");
  // One pixel per tick makes Label3 run to the left like a ticker. It is created stopped, so the
  // text stands still until the timer is enabled.
  Timer1->SetInterval(1);
  Timer1->SetEnabled(false);
  Timer1->OnTimer = [this](TObject *) {
    // Once the label has wholly left the page on the left, it starts again at the right edge. With
    // a width of 800 it jumps when Left reaches -801, as -800 is not yet below the limit.
    Label3->SetLeft(Label3->Left() - 1);
    if (Label3->Left() < -Label3->Width())
      Label3->SetLeft(Width());
  };
}

// Chooses brush and font for one cell and then draws it. The colours are tested in rising
// priority, so the last match wins: a row that took stock and is also marked as repeated gets the
// colour of the repeated one.
void TVendasLancProdutosForm1::CorLinha(const TRect &r, int col, TColumn *c,
                                        TGridDrawState e) {
  TCanvas *cv = DBGrid1->Canvas();
  // The brush is set afresh for each cell, so a coloured row does not pass its colour on to the
  // next. The colours go through the theme functions instead of being used directly.
  cv->Brush.Color = core::AjustaCorTema(16382190);
  // The marks are asked for by field name, since BaixarEstoque, infAdProd and Repetido are not
  // columns of the grid.
  const std::string baixar = text::Trim(DBGrid1->DrawingText("BaixarEstoque"));
  if (baixar == "S" || baixar == "B")
    cv->Brush.Color = core::AjustaCorTemaPastel(12639424);
  // Repetido holds its mark only while AvisoRepetido shows its message, so that colour is brief;
  // the text in infAdProd keeps the row coloured for as long as it stays there.
  if (text::Trim(DBGrid1->DrawingText("infAdProd")) ==
          "RETIRADO SEM PAGAMENTO" ||
      text::Trim(DBGrid1->DrawingText("Repetido")) == "REPETIDO")
    cv->Brush.Color = core::AjustaCorTemaPastel(255);
  cv->Font.SetColor(clBlack);
  cv->Font.SetSize(8);
  // The whole current row in bold, wherever the focus is.
  if (DBGrid1->DrawingCurrentRecord())
    cv->Font.SetStyle({fsBold});
  // Has to come last: it paints the cell with the brush and font chosen above.
  DBGrid1->DefaultDrawColumnCell(r, col, c, e);
}

} // namespace quinvo::sales
