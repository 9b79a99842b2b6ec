/*
 * Builds four small modal dialogs in code: freed order numbers, the service-order print menu, the
 * seller picker and the list of sold lines of a product. Each constructor publishes the form in
 * its global pointer and puts its controls inside the frame made by MontaDialogo. Answers travel
 * through the global RetornoDialogo, the modal result or the state of the controls, which the
 * caller reads after the dialog closes. The sold-lines list takes its product from
 * CodGrupoConsulta and CodProdutoConsulta, so both must be set before it is shown.
 */
#include "sales/entry/forms/vendas_lista_prod_vend_form.h"

#include "core/data/md.h"
#include "core/forms/module_registry.h"
#include "core/forms/theme.h"
#include "core/system/globals.h"
#include "core/tabledata/table_modules.h"
#include "platform/base/convert.h"
#include "platform/base/text.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "sales/common/customization.h"
#include "sales/common/sale_state.h"
#include "sales/entry/forms/dialog_frame.h"
#include "sales/entry/sale_dialog_globals.h"

namespace quinvo::sales::entry {

using namespace quinvo::ui;
using vendas::VendaAtual;

namespace {

// The outgoing-invoice register's correction opens the seller picker by its
// class name.
const core::ModuleRegistration kRegistroVendedor{
    "TVendasSelecionarVendedor1Form1", [](TComponent* o) { return new TVendasSelecionarVendedor1Form1(o); }};

TSpeedButton* Botao(TForm* f, const char* nome, TWinControl* pai, int left, int top, const char* texto) {
  auto* b = new TSpeedButton(f, nome, pai);
  b->SetBounds(left, top, 100, 28);
  b->SetCaption(texto);
  return b;
}

}  // namespace

// ---- freed numbers ---------------------------------------------------------------

TVendasNumeroOSPedDispForm1::TVendasNumeroOSPedDispForm1(TComponent* owner)
    : ui::TForm(owner, "VendasNumeroOSPedDispForm1", "Números Disponíveis") {
  VendasNumeroOSPedDispForm1 = this;
  SetGlobal(VendasNumeroOSPedDispForm1);
  const DialogFrame moldura = MontaDialogo(this, "Números Disponíveis", 420, 300);
  PanelBlue = moldura.PanelBlue;
  PanelClose = moldura.PanelClose;
  // This title bar starts the drag as soon as the mouse moves over it.
  PanelBlue->OnMouseDown = nullptr;
  PanelBlue->OnMouseMove = [this](TObject*, TShiftState, int, int) { StartMove(); };
  DataSource1 = new db::DataSource(this, "DataSource1");
  DBGrid1 = new TDBGrid(this, "DBGrid1", moldura.Corpo);
  DBGrid1->SetBounds(8, 8, 404, 200);
  DBGrid1->SetOptions({dgTitles, dgColLines, dgRowLines, dgRowSelect, dgAlwaysShowSelection});
  AdicionaColuna(DBGrid1, "NUMEROPEDOS", "Nº Disponível", 120);
  AdicionaColuna(DBGrid1, "MOTIVO", " Motivo ", 260);
  SpeedButton1 = Botao(this, "SpeedButton1", moldura.Corpo, 8, 220, "Selecionar");
  SpeedButton2 = Botao(this, "SpeedButton2", moldura.Corpo, 114, 220, "Ignorar");
  SpeedButton3 = Botao(this, "SpeedButton3", moldura.Corpo, 220, 220, "Inutilizar");
  // RetornoDialogo is the answer, 1 here and 0 for "Ignorar". The chosen number is not copied
  // anywhere: it stays the current row of ZTbNumeroPedOSVendasDisp, to which the grid is bound.
  SpeedButton1->OnClick = [this](TObject*) {
    RetornoDialogo = 1;
    SetModalResult(mrOk);
    Close();
  };
  SpeedButton2->OnClick = [this](TObject*) {
    RetornoDialogo = 0;
    SetModalResult(mrCancel);
    Close();
  };
  SpeedButton3->OnClick = [this](TObject*) {
    if (!Confirmacao("Confirma a Exclusão do Registro?")) return;
    db::Table& t = *MD_Tb_Vend->ZTbNumeroPedOSVendasDisp;
    // Deleting needs a current row, so an empty table goes straight to the refresh.
    if (!t.IsEmpty()) t.Delete();
    t.Refresh();
    // Once the last number is gone there is nothing left to select, and the dialog answers like
    // "Ignorar". While rows remain it stays open for another choice.
    if (t.IsEmpty()) {
      RetornoDialogo = 0;
      SetModalResult(mrCancel);
      Close();
    }
  };
  // Closing here writes no RetornoDialogo, so the variable keeps the value it had before the
  // dialog was shown.
  PanelClose->OnClick = [this](TObject*) { Close(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) {
    // The table is opened and bound on each show, not in the constructor, which therefore does not
    // need MD_Tb_Vend.
    db::Table& t = *MD_Tb_Vend->ZTbNumeroPedOSVendasDisp;
    if (!t.Active()) t.Open();
    DataSource1->SetDataSet(&t);
    DBGrid1->SetDataSource(DataSource1);
  };
  Created();
}

// ---- service-order print menu ------------------------------------------------

TMenuVendasOrdemServicoForm1::TMenuVendasOrdemServicoForm1(TComponent* owner)
    : ui::TForm(owner, "MenuVendasOrdemServicoForm1", "Menu Ordem de Serviço") {
  MenuVendasOrdemServicoForm1 = this;
  SetGlobal(MenuVendasOrdemServicoForm1);
  const DialogFrame moldura = MontaDialogo(this, "Ordem de Serviço", 300, 150);
  PanelBlue = moldura.PanelBlue;
  PanelClose = moldura.PanelClose;
  GroupBox1 = new TGroupBox(this, "GroupBox1", moldura.Corpo);
  GroupBox1->SetBounds(8, 8, 284, 60);
  GroupBox1->SetCaption("SELECIONE UMA OPÇÃO");
  CheckBox1 = new TCheckBox(this, "CheckBox1", GroupBox1);
  CheckBox1->SetBounds(8, 24, 130, 18);
  CheckBox1->SetCaption("Via Simplificada");
  CheckBox2 = new TCheckBox(this, "CheckBox2", GroupBox1);
  CheckBox2->SetBounds(146, 24, 130, 18);
  CheckBox2->SetCaption("Via Detalhada");
  BitBtn1 = new TBitBtn(this, "BitBtn1", moldura.Corpo);
  BitBtn1->SetBounds(192, 76, 100, 28);
  BitBtn1->SetCaption("OK");
  // One box against the other: after the first click exactly one is checked.
  auto oposto = [this](TCheckBox* clicado, TCheckBox* outro) {
    // Changing the other box can raise its own click, which would flip the first box back; the
    // flag cuts that echo. Clicking "Via Simplificada" clears "Via Detalhada", and clicking it
    // again unchecks it and checks the other.
    if (trocando_) return;
    trocando_ = true;
    outro->SetChecked(!clicado->Checked());
    trocando_ = false;
  };
  CheckBox1->OnClick = [this, oposto](TObject*) { oposto(CheckBox1, CheckBox2); };
  CheckBox2->OnClick = [this, oposto](TObject*) { oposto(CheckBox2, CheckBox1); };
  // "OK" does not require a choice, so a caller can find both boxes unchecked after mrOk.
  BitBtn1->OnClick = [this](TObject*) {
    SetModalResult(mrOk);
    Close();
  };
  PanelClose->OnClick = [this](TObject*) { Close(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) {
    // The flag is raised while both boxes are cleared; otherwise unchecking one would check its
    // opposite and the menu would not open without a choice.
    trocando_ = true;
    CheckBox1->SetChecked(false);
    CheckBox2->SetChecked(false);
    trocando_ = false;
    GroupBox1->SetFocus();
  };
  Created();
}

// ---- seller picker -------------------------------------------------------------

TVendasSelecionarVendedor1Form1::TVendasSelecionarVendedor1Form1(TComponent* owner)
    : ui::TForm(owner, "VendasSelecionarVendedor1Form1", "Selecione um Vendedor") {
  VendasSelecionarVendedor1Form1 = this;
  SetGlobal(VendasSelecionarVendedor1Form1);
  const DialogFrame moldura = MontaDialogo(this, "Selecione um Vendedor", 360, 120);
  PanelBlue = moldura.PanelBlue;
  moldura.PanelClose->SetVisible(false);  // no close button: "OK" answers
  Label1 = new TLabel(this, "Label1", moldura.Corpo);
  Label1->SetBounds(8, 8, 100, 16);
  Label1->SetCaption("Vendedor");
  DataSource1 = new db::DataSource(this, "DataSource1");
  // Bound once, at construction, and not touched again on show, so a caller that wants another
  // list binds it between creating and showing the form.
  if (MD_Tb_Cad) DataSource1->SetDataSet(MD_Tb_Cad->ZTbCadVendedores);
  DBLookupComboBox1 = new TDBLookupComboBox(this, "DBLookupComboBox1", moldura.Corpo);
  DBLookupComboBox1->SetBounds(8, 26, 300, 22);
  DBLookupComboBox1->SetKeyField("CodVendedor");
  DBLookupComboBox1->SetListField("Vendedor");
  DBLookupComboBox1->SetListSource(DataSource1);
  SpeedButton4 = new TSpeedButton(this, "SpeedButton4", moldura.Corpo);
  SpeedButton4->SetBounds(314, 24, 30, 26);
  SpeedButton4->SetCaption("L");
  // A null key empties the lookup, and "OK" then answers 0.
  SpeedButton4->OnClick = [this](TObject*) { DBLookupComboBox1->SetKeyValue(db::Value()); };
  BitBtn1 = new TBitBtn(this, "BitBtn1", moldura.Corpo);
  BitBtn1->SetBounds(244, 58, 100, 28);
  BitBtn1->SetCaption("OK");
  BitBtn1->OnClick = [this](TObject*) {
    // The modal result is mrOk with or without a seller; RetornoDialogo is what tells them apart,
    // 0 meaning that none was chosen.
    RetornoDialogo = DBLookupComboBox1->Text().empty() ? 0 : 1;
    SetModalResult(mrOk);
    Close();
  };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  Created();
}

// ---- products sold ---------------------------------------------------------------

TVendasListaProdVendForm1::TVendasListaProdVendForm1(TComponent* owner)
    : ui::TForm(owner, "VendasListaProdVendForm1", "Lista de Produtos Vendidos") {
  VendasListaProdVendForm1 = this;
  SetGlobal(VendasListaProdVendForm1);
  const DialogFrame moldura = MontaDialogo(this, "Lista de Produtos Vendidos", 760, 380);
  PanelBlue = moldura.PanelBlue;
  PanelClose = moldura.PanelClose;
  ZQuery1 = new db::Query(this, "ZQuery1");
  if (MD) ZQuery1->SetConnection(MD->ZConnection1);
  DataSource1 = new db::DataSource(this, "DataSource1");
  DataSource1->SetDataSet(ZQuery1);
  DBGrid1 = new TDBGrid(this, "DBGrid1", moldura.Corpo);
  DBGrid1->SetBounds(8, 8, 744, 290);
  DBGrid1->SetOptions({dgTitles, dgColLines, dgRowLines, dgRowSelect, dgAlwaysShowSelection});
  // The order of these columns matters: OnShow hides "Valor Total" by its position, index 5.
  AdicionaColuna(DBGrid1, "CODPRODUTO", "Cód. Produto", 100)->Alignment = taCenter;
  AdicionaColuna(DBGrid1, "DESCRICAO", "Descrição do Produto", 260);
  AdicionaColuna(DBGrid1, "EMISSAO", "Emissão", 80)->Alignment = taCenter;
  AdicionaColuna(DBGrid1, "QUANTIDADE", "Qtde", 70)->Alignment = taCenter;
  AdicionaColuna(DBGrid1, "VALORUNITITEM", "Valor Unit.", 100);
  AdicionaColuna(DBGrid1, "VALORTOTALITEM", "Valor Total", 100);
  DBGrid1->SetDataSource(DataSource1);
  Label1 = new TLabel(this, "Label1", moldura.Corpo);
  Label1->SetBounds(400, 306, 352, 18);
  Label1->SetAlignment(taRightJustify);
  DBGrid1->OnDrawColumnCell = [this](TObject*, const TRect& r, int col, TColumn* c, TGridDrawState st) {
    // The background colour has to be set before the default drawing, which paints the cell with
    // the current brush.
    DBGrid1->Canvas()->Brush.Color = core::AjustaCorTema(RGB(238, 248, 249));
    DBGrid1->DefaultDrawColumnCell(r, col, c, st);
  };
  PanelClose->OnClick = [this](TObject*) { Close(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) {
    Label1->SetCaption("");
    // Administrator: "Sim"/"Não" of the user's row; no user or no row: "Não".
    std::string administrador = "Não";
    // The lookup is skipped without a logged user, and the initial "Não" stands. A row's value
    // replaces it as stored, so a blank one is neither "Sim" nor "Não" in the tests below.
    if (!UsuarioLogado.empty()) {
      db::Query p;
      p.SetConnection(MD->ZConnection1);
      p.SQL.Add("SELECT Administrador FROM Permissoes WHERE Usuario = :Par0");
      p.ParamByName("Par0")->SetAsString(UsuarioLogado);
      p.Open();
      if (!p.IsEmpty()) administrador = text::Trim(p.Fields(0)->AsString());
    }
    // The query is closed and its text rebuilt on each show, because the product asked for may
    // have changed since the last one.
    ZQuery1->Close();
    ZQuery1->SQL.Clear();
    for (const char* l :
         {"SELECT *", "FROM VendasItens", "WHERE", "CodGrupo   = :Par0 and", "CodProduto = :Par1", "Order By Emissao"})
      ZQuery1->SQL.Add(l);
    ZQuery1->ParamByName("Par0")->SetAsString(CodGrupoConsulta);
    ZQuery1->ParamByName("Par1")->SetAsString(CodProdutoConsulta);
    ZQuery1->Open();
    // The formats are applied after Open, to the fields of this result; a column that is not found
    // is skipped.
    for (const char* campo : {"ValorUnitItem", "ValorTotalItem"})
      if (db::Field* f = ZQuery1->FindField(campo)) f->DisplayFormat = "0.00";
    const std::string receitas = vendas::CampoCustomizacao(16);
    // The line totals are hidden when two things hold together: the user is not an administrator
    // and customization field 16 is "Não". A blank setting leaves the column visible.
    DBGrid1->Columns()[5]->Visible = administrador == "Sim" || receitas != "Não";
    // The caption was cleared at the start, so no total of an earlier product remains when there
    // are no lines.
    if (ZQuery1->IsEmpty()) {
      Mensagem("Não foi encontrado nenhum produto lançado igual ao selecionado!");
      return;
    }
    double total = 0;
    // Walks the same query the grid shows and handles pending messages at each row, so the window
    // keeps responding during a long list.
    for (ZQuery1->First(); !ZQuery1->Eof(); ZQuery1->Next()) {
      if (ui::Application) ui::Application->ProcessMessages();
      total += ZQuery1->FieldByName("ValorTotalItem")->AsFloat();
    }
    // The sum leaves the cursor past the last row; the list is put back at its start for the user.
    ZQuery1->First();
    const std::string rotulo = "Total Geral: R$ ";
    // Lines of 10 and 25.50 sum to 35.50. An administrator sees that sum, and so does another user
    // when the setting is "Sim"; with "Não" that user sees zero. Other combinations, such as a
    // blank setting for a non-administrator, leave the label empty.
    if (administrador == "Sim")
      Label1->SetCaption(rotulo + convert::FormatMoney(total));
    else if (administrador == "Não" && receitas == "Sim")
      Label1->SetCaption(rotulo + convert::FormatMoney(total));
    else if (administrador == "Não" && receitas == "Não")
      Label1->SetCaption(rotulo + convert::FormatMoney(0));
  };
  // Releases the result when the dialog closes; the next show opens it again with its own
  // parameters.
  OnClose = [this](TObject*, TCloseAction&) { ZQuery1->Close(); };
  Created();
}

}  // namespace quinvo::sales::entry
