/*
 * Asks which products get barcode labels, stores the label layout, and sends the finished sheet to
 * the preview. ImprimirEtiquetasCodBarras drives the flow: it runs the menu modally, reads the
 * menu's controls once the dialog has closed, and then gathers the codes and the layout. The
 * layout dialog opens on top of the menu and edits a single row of ConfigEtiquetasCodBarras.
 * Because the layout is loaded after the menu closes, values saved from the menu are already in
 * the table for the same print.
 */
#include "products/forms/cad_produtos_imp_cod_barras_form.h"

#include <memory>

#include "core/data/md.h"
#include "core/forms/overlay.h"
#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "core/schema/table_def.h"
#include "platform/base/exception.h"
#include "platform/report/preview.h"
#include "platform/ui/dialogs.h"
#include "products/data/etiquetas_codbarras.h"
#include "products/forms/cad_produtos_form.h"

namespace quinvo::products {

using namespace quinvo::ui;

namespace {

constexpr TColor kAzul = RGB(52, 135, 255);

// The columns of ConfigEtiquetasCodBarras in the order of the edits.
const char* const kColunas[8] = {"Imagem", "NumColunas", "MargemEsquerda", "MargemSuperior",
                                 "Largura", "Altura",     "EntreColunas",   "EntreLinhas"};
// The position ties a label here to a column in kColunas and to an edit in the edits arrays below:
// index 5 is "Altura:", the column Altura and Edit6. An entry moved in one list has to move in all
// of them, or a value lands in another column.
const char* const kRotulos[8] = {"Imagem:", "Num. Colunas:", "Margem Esquerda:", "Margem Superior:",
                                 "Largura:", "Altura:",      "Entre Colunas:",   "Entre Linhas:"};

}  // namespace

TCadProdutosImpCodBarrasForm1::TCadProdutosImpCodBarrasForm1(TComponent* owner)
    : TForm(owner, "CadProdutosImpCodBarrasForm1", "Menu Código de Barras") {
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  SetClientSize(420, 180);
  SetColor(clBlack);
  SetPadding(1);
  core::TitleBar bar = core::CriaBarraTituloRegistro(this, this, "Imprimir Código de Barras", 25, kAzul, false);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  auto* corpo = new TPanel(this, "Panel1");
  corpo->SetAlign(alClient);
  GroupBox1 = new TGroupBox(this, "GroupBox1", corpo);
  GroupBox1->SetBounds(8, 6, 402, 100);
  GroupBox1->SetCaption("SELECIONE UMA OPÇÃO");
  RadioButton1 = new TRadioButton(this, "RadioButton1", GroupBox1);
  RadioButton1->SetCaption("Todos os Grupos");
  RadioButton1->SetBounds(10, 20, 380, 22);
  RadioButton2 = new TRadioButton(this, "RadioButton2", GroupBox1);
  RadioButton2->SetCaption("Grupo Selecionado");
  RadioButton2->SetBounds(10, 44, 380, 22);
  CheckBox1 = new TCheckBox(this, "CheckBox1", GroupBox1);
  CheckBox1->SetCaption("Usar o Código do Produto como Código de Barras");
  CheckBox1->SetBounds(10, 70, 380, 22);
  BitBtn2 = new TBitBtn(this, "BitBtn2", corpo);
  BitBtn2->SetCaption("Customização");
  BitBtn2->SetBounds(190, 114, 110, 28);
  BitBtn1 = new TBitBtn(this, "BitBtn1", corpo);
  BitBtn1->SetCaption("OK");
  BitBtn1->SetBounds(310, 114, 100, 28);
  // OK only closes the menu. The choice stays in the radio buttons and the check box, which the
  // caller reads after ShowModal returns.
  BitBtn1->OnClick = [this](TObject*) { Close(); };
  BitBtn2->OnClick = [this](TObject*) {
    // A new dialog is built for each click and freed when the handler ends, which is after
    // ShowModal has returned.
    auto dialogo = std::make_unique<TCadProdutosImpCodBarrasCustomizacaoForm1>(this);
    dialogo->ShowModal();
  };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  Created();
}

TCadProdutosImpCodBarrasCustomizacaoForm1::TCadProdutosImpCodBarrasCustomizacaoForm1(TComponent* owner)
    : TForm(owner, "CadProdutosImpCodBarrasCustomizacaoForm1", "Customização de Código de Barras") {
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  SetClientSize(460, 330);
  SetColor(clBlack);
  SetPadding(1);
  core::TitleBar bar = core::CriaBarraTituloRegistro(this, this, "Customização para Impressão de Código de Barras",
                                                     25, kAzul, false);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  ZTbConfigEtiquetasCodBarras1 = new db::Query(this, "ZTbConfigEtiquetasCodBarras1");
  ZTbConfigEtiquetasCodBarras1->SetConnection(MD->ZConnection1);
  ZTbConfigEtiquetasCodBarras1->SQL = "SELECT * FROM ConfigEtiquetasCodBarras";
  auto* corpo = new TPanel(this, "Panel1");
  corpo->SetAlign(alClient);
  // Holds the addresses of the member pointers, so the loop can create each edit and store it in
  // its field. Rows are 32 pixels apart: the last edit (i = 7) starts at 234 and ends at 256, just
  // above the OK button at 266.
  TEdit** edits[8] = {&Edit1, &Edit2, &Edit3, &Edit4, &Edit5, &Edit6, &Edit7, &Edit8};
  for (int i = 0; i < 8; ++i) {
    auto* l = new TLabel(this, "Label" + std::to_string(i + 1), corpo);
    l->SetCaption(kRotulos[i]);
    l->SetBounds(10, 12 + i * 32, 130, 20);
    *edits[i] = new TEdit(this, "Edit" + std::to_string(i + 1), corpo);
    (*edits[i])->SetBounds(150, 10 + i * 32, i == 0 ? 260 : 100, 22);
  }
  Edit1->SetMaxLength(schema::kLarguraCaminho);  // the image file, as wide as its column
  SpeedButton1 = new TButton(this, "SpeedButton1", corpo);
  SpeedButton1->SetCaption("...");
  SpeedButton1->SetBounds(414, 10, 30, 22);
  BitBtn1 = new TBitBtn(this, "BitBtn1", corpo);
  BitBtn1->SetCaption("OK");
  BitBtn1->SetBounds(344, 266, 100, 28);
  SpeedButton1->OnClick = [this](TObject*) {
    TOpenDialog d(this);
    d.Title = "Selecione o Logotipo";
    d.DefaultExt = "*.*";
    d.Filter = "Todos os Arquivos (*.*)|*.*";
    d.InitialDir = "C:\\Quinvo";
    // Cancelling the file dialog leaves the path in Edit1 as it was.
    if (!d.Execute()) return;
    // A name longer than the column is refused whole, never cut.
    if (std::string erro = schema::CaminhoLongoDemais(d.FileName, "Imagem"); !erro.empty()) {
      ShowMessage(erro);
      return;
    }
    Edit1->SetText(d.FileName);
  };
  BitBtn1->OnClick = [this](TObject*) { Gravar(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) { Mostra(); };
  Created();
}

void TCadProdutosImpCodBarrasCustomizacaoForm1::Mostra() {
  db::Query& t = *ZTbConfigEtiquetasCodBarras1;
  // Closing first makes the query run again, so each showing starts from the stored row and drops
  // edits that were typed but not saved.
  t.Close();
  t.Open();
  TEdit* edits[8] = {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8};
  for (int i = 0; i < 8; ++i) edits[i]->SetText(t.IsEmpty() ? "" : t.FieldByName(kColunas[i])->AsString());
}

void TCadProdutosImpCodBarrasCustomizacaoForm1::Gravar() {
  db::Query& t = *ZTbConfigEtiquetasCodBarras1;
  // Mostra normally leaves the query open; this covers a call made while it is closed, since
  // IsEmpty and the field access below need an open result.
  if (!t.Active()) t.Open();
  const TEdit* edits[8] = {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8};
  try {
    // The first save appends the row and later saves edit it, so this dialog keeps reusing one
    // layout row.
    if (t.IsEmpty())
      t.Append();
    else
      t.Edit();
    // The assignments sit inside the try together with Post, so a value refused by its field and a
    // failed write both end in the handler below.
    for (int i = 0; i < 8; ++i) t.FieldByName(kColunas[i])->SetAsString(edits[i]->Text());
    t.Post();
  } catch (const std::exception& e) {
    // Cancel drops the pending append or edit before the error is shown, so the query is out of
    // edit mode for the next attempt. The texts in the edits are not touched and can be corrected.
    t.Cancel();
    Application->ShowException(e);
    return;
  }
  core::TToastMsg::GravacaoSucesso();
}

void ImprimirEtiquetasCodBarras(TComponent* owner) {
  auto menu = std::make_unique<TCadProdutosImpCodBarrasForm1>(owner);
  menu->ShowModal();
  const bool todos = menu->RadioButton1->Checked();
  // With neither scope chosen nothing is printed, and the product list is not reloaded either.
  if (!todos && !menu->RadioButton2->Checked()) return;
  db::Connection& conn = *MD->ZConnection1;
  // The selected group is whatever code the product list has in Edit1, read after the menu closes;
  // the list form may not exist, hence the test.
  const std::string grupo = CadProdutosForm1 ? CadProdutosForm1->Edit1->Text() : std::string();
  const auto codigos = CodigosEtiquetas(conn, todos, grupo, menu->CheckBox1->Checked());
  report::PreviewOptions o;
  o.caption = "Relatório de Código de Barras";
  o.pdfFile = "etiquetas.pdf";
  report::ShowPreview(MontaEtiquetas(codigos, LeLayoutEtiquetas(conn)), o);
  // The list comes back on the active group in its own order.
  if (CadProdutosForm1) CadProdutosForm1->PreencheLista();
}

}  // namespace quinvo::products
