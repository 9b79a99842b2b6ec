/*
 * Lets the user find products by group, code or description and launches them into the sale,
 * either into the boxes of the items page or as lines of the temporary items table. The current
 * row of MD->ZQyCadProdutos is the product that gets launched. When the grid shows MD->ZQuery4,
 * the list across all groups, SincronizaTodosGrupos moves the group list to the same product
 * first. A lookup by special code and a quantity dialog support the picker. RegistrarProdutosVenda
 * exposes it to the items page through the sale slots, and LocalizarProdutosVenda must mark the
 * origin before the form is shown.
 */
#include "sales/entry/forms/vendas_produtos_form.h"

#include <memory>

#include "core/data/md.h"
#include "core/forms/module_registry.h"
#include "core/forms/overlay.h"
#include "core/forms/theme.h"
#include "core/sqlite/md_sqlite.h"
#include "core/system/globals.h"
#include "core/tabledata/table_modules.h"
#include "platform/base/convert.h"
#include "platform/base/number.h"
#include "platform/base/text.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/edit_values.h"
#include "sales/common/customization.h"
#include "sales/common/sale_slots.h"
#include "sales/common/sale_state.h"
#include "sales/entry/forms/dialog_frame.h"

namespace quinvo::sales::entry {

using namespace quinvo::ui;
using vendas::VendaAtual;

namespace {

constexpr const char* kOrdemCodigo = "CÓDIGO DO PRODUTO";
// Shown in the combo and compared again in OrdemDaLista, so both uses must keep the same constant.
constexpr const char* kOrdemDescricao = "DESCRIÇÃO DO PRODUTO";
constexpr const char* kSemPreco = "É necessário selecionar o PREÇO A APLICAR";
constexpr const char* kCliqueProduto = "É necessário clicar em 1 produto na grade!";
constexpr const char* kSemCodEspecial = "Este produto não está associado a nenhum código especial!";

// True when the picker was opened through LocalizarProdutosVenda, which sets this mark. Without it
// FormShow applies no price mode, and neither the item boxes nor the grid receive a product.
bool DaItens() { return OrigemChamada == "VLP"; }

// The price modes of ExibirPrecos: radios enabled, the radio the mode checks
// (0: unchanged) and the fields of the price columns 5 to 7.
struct ModoPrecos {
  const char* nome;
  bool bruto, atacado, varejo, aberto;
  // Counts from 1, matching RadioButton1 to RadioButton4; 0 leaves the current choice alone.
  int marca;
  const char* colunas[3];
};
// The names are compared in full with customization field 17, so a changed letter here disables
// that mode. An empty column name blanks the price: "Apenas Preço Atacado" enables and checks the
// second radio and leaves the Bruto and Varejo columns without a field.
constexpr ModoPrecos kModosPrecos[] = {
    {"Todos os Preços", true, true, true, true, 0, {"VALORBRUTOUNIT", "PRECOATACADO", "PRECOVAREJO"}},
    {"Apenas Preço Bruto", true, false, false, false, 1, {"VALORBRUTOUNIT", "", ""}},
    {"Apenas Preço Atacado", false, true, false, false, 2, {"", "PRECOATACADO", ""}},
    {"Apenas Preço Varejo", false, false, true, false, 3, {"", "", "PRECOVAREJO"}},
    {"Exibir Preço Bruto e Preço Atacado", true, true, false, false, 0, {"VALORBRUTOUNIT", "PRECOATACADO", ""}},
    {"Exibir Preço Bruto e Preço Varejo", true, false, true, false, 0, {"VALORBRUTOUNIT", "", "PRECOVAREJO"}},
    {"Exibir Preço Atacado e Preço Varejo", false, true, true, false, 0, {"", "PRECOATACADO", "PRECOVAREJO"}},
};

// A null page gives a null control, and the callers test the result before using it.
template <typename T>
T* Controle(TForm* pagina, const char* nome) {
  return pagina ? pagina->Find<T>(nome) : nullptr;
}

// Looks the name up as an edit box first and as a combo box second. A name that is neither is
// passed over silently, so renaming a control on the items page leaves it unfilled without an
// error.
void Poe(TForm* pagina, const char* nome, const std::string& texto) {
  if (auto* e = Controle<TEdit>(pagina, nome))
    e->SetText(texto);
  else if (auto* c = Controle<TComboBox>(pagina, nome))
    c->SetText(texto);
}

// Focus to the first control of the list that is empty.
void FocaPrimeiroVazio(TForm* pagina, std::initializer_list<const char*> nomes) {
  for (const char* n : nomes) {
    auto* c = Controle<TWinControl>(pagina, n);
    // Missing controls and those already filled are passed over.
    if (!c || !c->GetText().empty()) continue;
    if (c->CanFocus()) c->SetFocus();
    // The search ends at the first empty control even when it cannot take the focus; later ones
    // are not tried.
    return;
  }
}

db::Query* Produtos() { return MD ? MD->ZQyCadProdutos : nullptr; }

// The product row of the list (after the all-groups synchronisation).
bool TemProduto() {
  // Covers a missing data module, a closed list and an empty one, so code that runs after it can
  // read the current row directly.
  db::Query* q = Produtos();
  return q && q->Active() && !q->IsEmpty();
}

db::Dataset* TabelaAberta(db::Table* t) {
  if (!t) return nullptr;
  if (!t->Active()) t->Open();
  return t;
}

TRadioButton* Radio(TForm* f, const char* nome, TWinControl* pai, int left, const char* texto) {
  auto* r = new TRadioButton(f, nome, pai);
  r->SetBounds(left, 20, 120, 18);
  r->SetCaption(texto);
  return r;
}

}  // namespace

TVendasProdutosForm1::TVendasProdutosForm1(TComponent* owner, TForm* pagina_itens)
    : ui::TForm(owner, "VendasProdutosForm1", "Produtos para Vendas (Estoque)"), pagina_itens_(pagina_itens) {
  VendasProdutosForm1 = this;
  SetGlobal(VendasProdutosForm1);
  const DialogFrame moldura = MontaDialogo(this, "Produtos para Vendas (Estoque)", 940, 600);
  PanelBlue = moldura.PanelBlue;
  PanelClose = moldura.PanelClose;
  auto* corpo = moldura.Corpo;
  // Lets the form receive F7 before the control that has the focus.
  SetKeyPreview(true);

  auto rotulo = [&](int left, int top, const char* texto) {
    auto* l = new TLabel(this, "", corpo);
    l->SetBounds(left, top, 200, 16);
    l->SetCaption(texto);
  };
  rotulo(8, 6, "Ordenar busca do produtos por");
  ComboBox1 = new TComboBox(this, "ComboBox1", corpo);
  ComboBox1->SetBounds(8, 22, 190, 22);
  ComboBox1->SetStyle(csDropDownList);
  ComboBox1->Items().Add(kOrdemCodigo);
  ComboBox1->Items().Add(kOrdemDescricao);
  rotulo(206, 6, "Código do Grupo");
  DataSource2 = new db::DataSource(this, "DataSource2");
  DBLookupComboBox1 = new TDBLookupComboBox(this, "DBLookupComboBox1", corpo);
  DBLookupComboBox1->SetBounds(206, 22, 150, 22);
  DBLookupComboBox1->SetKeyField("CodGrupo");
  DBLookupComboBox1->SetListField("CodGrupo");
  DBLookupComboBox1->SetListSource(DataSource2);
  auto caixa = [&](const char* nome, int left, int largura, const char* titulo) {
    rotulo(left, 6, titulo);
    auto* e = new TEdit(this, nome, corpo);
    e->SetBounds(left, 22, largura, 22);
    e->SetCharCase(ecUpperCase);
    e->SetMaxLength(54);
    return e;
  };
  Edit1 = caixa("Edit1", 364, 130, "Código do Produto");
  Edit2 = caixa("Edit2", 502, 110, "Código Especial");
  Edit3 = caixa("Edit3", 620, 310, "Descrição do Produto");
  CheckBox2 = new TCheckBox(this, "CheckBox2", corpo);
  CheckBox2->SetBounds(620, 48, 260, 18);
  CheckBox2->SetCaption("Pesquisar em todos os grupos");

  DataSource1 = new db::DataSource(this, "DataSource1");
  DBGrid1 = new TDBGrid(this, "DBGrid1", corpo);
  DBGrid1->SetBounds(8, 70, 922, 400);
  // Multiple selection decides how "OK" launches: the number of selected rows chooses between
  // filling the item boxes and adding lines to the grid.
  DBGrid1->SetOptions({dgTitles, dgColumnResize, dgColLines, dgRowLines, dgRowSelect, dgMultiSelect,
                       dgAlwaysShowSelection});
  AdicionaColuna(DBGrid1, "CODPRODUTO", "Código do Produto", 120)->Alignment = taCenter;
  AdicionaColuna(DBGrid1, "CODESPECIAL", "Cód. Especial", 100)->Alignment = taCenter;
  AdicionaColuna(DBGrid1, "DESCRICAO", "Descrição do Produto", 300);
  AdicionaColuna(DBGrid1, "QTDEATUAL", "Qtde. Atual", 80);
  // The three price columns sit at indexes 4 to 6, and AplicaModoPrecos and FormShow change their
  // fields by position. A column inserted before them would shift that mapping.
  AdicionaColuna(DBGrid1, "VALORBRUTOUNIT", "R$ Bruto", 80);
  AdicionaColuna(DBGrid1, "PRECOATACADO", "R$ Atacado", 80);
  AdicionaColuna(DBGrid1, "PRECOVAREJO", "R$ Varejo", 80);
  AdicionaColuna(DBGrid1, "UNIDADE", "UN", 50)->Alignment = taCenter;
  DBGrid1->SetDataSource(DataSource1);

  GroupBox1 = new TGroupBox(this, "GroupBox1", corpo);
  GroupBox1->SetBounds(8, 478, 520, 48);
  GroupBox1->SetCaption("PREÇOS A APLICAR");
  RadioButton1 = Radio(this, "RadioButton1", GroupBox1, 10, "Preço Bruto");
  RadioButton2 = Radio(this, "RadioButton2", GroupBox1, 136, "Preço Atacado");
  RadioButton3 = Radio(this, "RadioButton3", GroupBox1, 262, "Preço Varejo");
  RadioButton4 = Radio(this, "RadioButton4", GroupBox1, 388, "Preço Aberto");
  CheckBox1 = new TCheckBox(this, "CheckBox1", corpo);
  CheckBox1->SetBounds(540, 496, 280, 18);
  CheckBox1->SetCaption("Abrir esta janela após lançar para grade");
  BitBtn1 = new TBitBtn(this, "BitBtn1", corpo);
  BitBtn1->SetBounds(830, 486, 100, 34);
  BitBtn1->SetCaption("OK");
  PanelStatus = new TPanel(this, "PanelStatus", corpo);
  PanelStatus->SetAlign(alBottom);
  PanelStatus->SetHeight(22);
  PanelStatus->SetAlignment(taLeftJustify);
  PanelStatus->SetCaption("   F7 = Limpar Formulário   |");

  DBLookupComboBox1->OnClick = [this](TObject* s) { DBLookupComboBox1Click(s); };
  // A new order reuses the group handler, which reloads the group with the matching ORDER BY.
  ComboBox1->OnClick = [this](TObject* s) { DBLookupComboBox1Click(s); };
  // Checking the box swaps the grid to the list across all groups. Unchecking returns to the group
  // list and reloads it for the group in the lookup, since synchronisation may have left another
  // group there.
  CheckBox2->OnClick = [this](TObject* s) {
    if (!MD) return;
    if (CheckBox2->Checked()) {
      DataSource1->SetDataSet(MD->ZQuery4);
      return;
    }
    DataSource1->SetDataSet(MD->ZQyCadProdutos);
    DBLookupComboBox1Click(s);
  };
  // The search hangs on the key release and not on the text change, so texts set by F7, the double
  // click or the clearing of the other boxes do not start one.
  for (TEdit* e : {Edit1, Edit2, Edit3})
    e->OnKeyUp = [this, e](TObject*, WORD&, TShiftState) { Busca(e); };
  // Each data change of the shown list, such as a move to another row, passes through here; the
  // handler itself ignores the group list.
  DataSource1->OnDataChange = [this](db::DataSource*, db::Field*) { SincronizaTodosGrupos(); };
  DBGrid1->OnDblClick = [this](TObject* s) { DBGrid1DblClick(s); };
  BitBtn1->OnClick = [this](TObject* s) { BitBtn1Click(s); };
  PanelClose->OnClick = [this](TObject*) { Close(); };
  OnKeyDown = [this](TObject*, WORD& key, TShiftState) {
    if (key == VK_F7) F7();
  };
  // While the group lookup has the focus the wheel moves its choice, over
  // the lookup or anywhere on the form.
  WheelMovesFocusedChoice(DBLookupComboBox1);
  OnMouseWheel = [this](TObject*, TShiftState, int delta, int, int, bool& handled) {
    if (MoveFocusedChoice(DBLookupComboBox1, delta)) handled = true;
  };
  OnCreate = [this](TObject*) {
    core::AplicaTemaFormulario(this);
    // Centres the form across the work area and sets it at the top: a width of 940 in an area of
    // 1920 starting at 0 gives a left of 490.
    const TRect area = Screen->WorkAreaRect();
    SetLeft(area.Left + (area.Width() - Width()) / 2);
    SetTop(0);
  };
  OnShow = [this](TObject*) { FormShow(); };
  Created();
}

// Applies the configured number of decimals to the quantity columns of both lists. It has to
// follow each opening of a list, because closed queries are skipped.
void TVendasProdutosForm1::FormatarQtdeProdutos() {
  const auto casas = convert::TryParseInteger(text::Trim(vendas::CampoCustomizacao(50)));
  // A setting of 3 gives the format "0.000"; an unreadable one gives six decimals, and zero or
  // less an empty format.
  const int n = casas ? static_cast<int>(*casas) : 6;
  const std::string formato = n <= 0 ? std::string() : "0." + std::string(static_cast<size_t>(n), '0');
  for (db::Query* q : {MD->ZQyCadProdutos, MD->ZQuery4}) {
    if (!q->Active()) continue;
    for (const char* campo : {"QtdeMinima", "QtdeAtual"})
      if (db::Field* f = q->FindField(campo)) f->DisplayFormat = formato;
  }
  DBGrid1->Reload();
}

void TVendasProdutosForm1::FormShow() {
  if (!MD) return;
  FormatarQtdeProdutos();
  if (MD_Tb_Cad) DataSource2->SetDataSet(MD_Tb_Cad->ZTbCadGrupos);
  // The check box keeps its state between shows, so the list bound to the grid has to follow it.
  DataSource1->SetDataSet(CheckBox2->Checked() ? MD->ZQuery4 : MD->ZQyCadProdutos);
  if (MD_Tb_Cad) {
    if (!MD_Tb_Cad->ZTbCadGrupos->Active()) MD_Tb_Cad->ZTbCadGrupos->Open();
    MD_Tb_Cad->ZQyCadProdutosFiscal->Close();
  }
  // "Abrir esta janela após lançar para grade" also keeps the last group and list for the next
  // show; unchecked, the picker starts empty.
  if (!CheckBox1->Checked()) {
    MD->ZQyCadProdutos->Close();
    Edit1->SetText("");
    DBLookupComboBox1->SetKeyValue(db::Value());
    if (DBLookupComboBox1->CanFocus()) DBLookupComboBox1->SetFocus();
  }
  // Starts with the price radios disabled; the configured mode then enables its own, and only for
  // a call from the items page.
  for (TRadioButton* r : {RadioButton1, RadioButton2, RadioButton3, RadioButton4}) r->SetEnabled(false);
  if (DaItens()) AplicaModoPrecos();
  // The gross price is hidden when customization field 11 is "Sim" or when the user's row says
  // "Não" to Administrador. With no user or no row the setting alone decides.
  bool esconde_bruto = vendas::CampoCustomizacao(11) == "Sim";
  if (!UsuarioLogado.empty()) {
    db::Query p;
    p.SetConnection(MD->ZConnection1);
    p.SQL.Add("SELECT Administrador FROM Permissoes WHERE Usuario = :Par0");
    p.ParamByName("Par0")->SetAsString(UsuarioLogado);
    p.Open();
    if (!p.IsEmpty() && text::Trim(p.Fields(0)->AsString()) == "Não") esconde_bruto = true;
  }
  if (esconde_bruto) {
    // Has to come after AplicaModoPrecos, which would otherwise enable the radio again and give
    // column 4 its field back.
    RadioButton1->SetEnabled(false);
    DBGrid1->Columns()[4]->FieldName.clear();
    DBGrid1->Reload();
  }
  if (DBLookupComboBox1->CanFocus()) DBLookupComboBox1->SetFocus();
}

void TVendasProdutosForm1::AplicaModoPrecos() {
  // A mode never chosen, like any other text, leaves every price radio off.
  const std::string modo = text::Trim(vendas::CampoCustomizacao(17));
  for (const ModoPrecos& m : kModosPrecos) {
    if (modo != m.nome) continue;
    RadioButton1->SetEnabled(m.bruto);
    RadioButton2->SetEnabled(m.atacado);
    RadioButton3->SetEnabled(m.varejo);
    RadioButton4->SetEnabled(m.aberto);
    // Modes with more than one price carry 0 here, so a radio checked earlier stays checked. For
    // marca 2 the loop checks RadioButton2 and unchecks the other three.
    if (m.marca) {
      TRadioButton* radios[] = {RadioButton1, RadioButton2, RadioButton3, RadioButton4};
      for (int i = 0; i < 4; ++i) radios[i]->SetChecked(i + 1 == m.marca);
    }
    // Columns 4, 5 and 6 take the mode's three fields in order; an empty name leaves its column
    // blank.
    for (int i = 0; i < 3; ++i) DBGrid1->Columns()[4 + i]->FieldName = m.colunas[i];
    DBGrid1->Reload();
    return;
  }
}

// Reads which radio is checked, whether or not it is enabled. Nenhum is the answer that makes
// BitBtn1Click refuse to launch.
PrecoAplicar TVendasProdutosForm1::PrecoEscolhido() const {
  if (RadioButton1->Checked()) return PrecoAplicar::Bruto;
  if (RadioButton2->Checked()) return PrecoAplicar::Atacado;
  if (RadioButton3->Checked()) return PrecoAplicar::Varejo;
  if (RadioButton4->Checked()) return PrecoAplicar::Aberto;
  return PrecoAplicar::Nenhum;
}

// Replaces the group list with the whole of one group, without any description filter, so that a
// product can then be located in it. A null order adds no ORDER BY. It uses MD directly, so
// callers check MD first.
void TVendasProdutosForm1::CarregaGrupo(const std::string& grupo, const char* ordem) {
  db::Query& q = *MD->ZQyCadProdutos;
  q.Close();
  q.SQL.Clear();
  for (const char* l : {"SELECT *", "FROM CadProdutos", "WHERE", "(CodGrupo) = :Par0"}) q.SQL.Add(l);
  if (ordem) q.SQL.Add(ordem);
  q.ParamByName("Par0")->SetAsString(grupo);
  AbreListaPicker(q);
  // Reopening the list calls for the quantity formats to be applied again.
  FormatarQtdeProdutos();
}

namespace {
const char* OrdemDaLista(const TComboBox* c) {
  // Anything but the description text sorts by code, including a combo with nothing chosen.
  return c->Text() == kOrdemDescricao ? "Order By Descricao" : "Order By CodProduto";
}
}  // namespace

void TVendasProdutosForm1::DBLookupComboBox1Click(TObject*) {
  // Without a group the current list is left as it is.
  if (!MD || DBLookupComboBox1->Text().empty()) return;
  CarregaGrupo(DBLookupComboBox1->Text(), OrdemDaLista(ComboBox1));
}

// Runs after each key typed in one of the three search boxes. The two code boxes only move the
// cursor within the open group list, while the description box runs a new query.
void TVendasProdutosForm1::Busca(TEdit* edit) {
  if (!MD) return;
  // One criterion counts at a time, so typing in one box empties the other two.
  for (TEdit* outra : {Edit1, Edit2, Edit3})
    if (outra != edit) outra->SetText("");
  db::Query& q = *MD->ZQyCadProdutos;
  const std::string texto = edit->Text();
  if (edit != Edit3) {
    // A code is sought in the chosen group's list: back to it first.
    if (CheckBox2->Checked()) CheckBox2->SetChecked(false);
    // A partial key stops at a code that begins with the typed text, so "12" can land on "1205".
    // An empty box or a closed list moves nothing.
    if (!texto.empty() && q.Active())
      q.Locate(edit == Edit1 ? "CodProduto" : "CodEspecial", db::Value(texto), {.partial_key = true});
    return;
  }
  // The search across all groups needs no group chosen and goes to the second query; the group
  // list follows through the data change.
  if (CheckBox2->Checked()) {
    db::Query& t = *MD->ZQuery4;
    t.Close();
    t.SQL.Clear();
    t.SQL.Add(
        "SELECT IdProduto, codgrupo, codproduto, descricao, qtdeatual, valorbrutounit, precoatacado, precovarejo, "
        "unidade FROM cadprodutos WHERE descricao Like :Par0");
    // In LIKE, "%%" matches the same as a single "%", so "MESA" is found anywhere in the
    // description.
    t.ParamByName("Par0")->SetAsString("%%" + texto + "%%");
    AbreListaPicker(t);
    FormatarQtdeProdutos();
    return;
  }
  const std::string grupo = DBLookupComboBox1->Text();
  // Evaluated before the Close below, which would make the last condition false. Without a text, a
  // group or an open list the search falls back to reloading the group unfiltered.
  const bool filtra = !grupo.empty() && !texto.empty() && q.Active();
  q.Close();
  q.SQL.Clear();
  q.SQL.Add(filtra ? "SELECT * FROM cadprodutos WHERE codgrupo = :Par0 and descricao Like :Par1"
                   : "SELECT * FROM cadprodutos WHERE codgrupo = :Par0");
  q.SQL.Add(OrdemDaLista(ComboBox1));
  q.ParamByName("Par0")->SetAsString(grupo);
  // Par1 exists only in the filtered statement, so it is set under the same condition.
  if (filtra) q.ParamByName("Par1")->SetAsString("%%" + texto + "%%");
  AbreListaPicker(q);
  FormatarQtdeProdutos();
}

// The group's list follows the current row of the all-groups list. The
// product is found by its IdProduto: a description that begins another
// one's would otherwise stand for whichever comes first.
void TVendasProdutosForm1::SincronizaTodosGrupos() {
  // The flag stops re-entry: loading the group reformats both lists and reloads the grid, and a
  // data change arriving during that would start another load.
  if (!MD || sincronizando_ || !CheckBox2->Checked()) return;
  db::Query& todos = *MD->ZQuery4;
  if (!todos.Active() || todos.IsEmpty() || todos.State() != db::DataSetState::Browse) return;
  sincronizando_ = true;
  // The destructor lowers the flag on every way out, exceptions included. Otherwise one failed
  // load would stop synchronisation for as long as the form lives.
  struct Fim {
    bool& b;
    ~Fim() { b = false; }
  } fim{sincronizando_};
  // Both keys are copied out of the row before the group list is reloaded and the grid refreshed.
  const std::string grupo = text::TrimRight(todos.FieldByName("CodGrupo")->AsString());
  const db::Value id = todos.FieldByName("IdProduto")->AsVariant();
  // The whole group every time: the list may hold only the rows of a
  // description search in it.
  CarregaGrupo(grupo, nullptr);
  MD->ZQyCadProdutos->Locate("IdProduto", id);
}

// Checks come in order: a clicked row in the all-groups list, a price, then a current product.
// After that, up to one selected row fills the item boxes and closes the picker, while two or more
// go to the grid.
void TVendasProdutosForm1::BitBtn1Click(TObject*) {
  if (!MD) return;
  const int selecionados = DBGrid1->SelectedRows().Count();
  // In the list across all groups the row must really be selected; in the group list the row under
  // the cursor is enough.
  if (CheckBox2->Checked() && selecionados == 0) {
    ShowMessage(kCliqueProduto);
    return;
  }
  if (PrecoEscolhido() == PrecoAplicar::Nenhum) {
    ShowMessage(kSemPreco);
    return;
  }
  // For a single product the group is loaded again and the row located by group and code, so the
  // launch reads the product clicked. With several rows LancaParaGrade does this for each one.
  if (CheckBox2->Checked() && selecionados <= 1) {
    db::Query& todos = *MD->ZQuery4;
    if (todos.Active() && !todos.IsEmpty()) {
      const std::string grupo = text::TrimRight(todos.FieldByName("CodGrupo")->AsString());
      const std::string produto = text::TrimRight(todos.FieldByName("CodProduto")->AsString());
      CarregaGrupo(grupo, nullptr);
      MD->ZQyCadProdutos->Locate("CodGrupo;CodProduto", {db::Value(grupo), db::Value(produto)});
    }
  }
  // No list open (after F7, or before a group was chosen): nothing to launch.
  if (!TemProduto()) {
    ShowMessage(kCliqueProduto);
    return;
  }
  // Marks the item as coming from the product registry; LocalizarProdutosVenda sets it back to 0
  // before each show.
  VendaAtual.ItemDoCadastro = 1;
  if (selecionados <= 1) {
    // One row (or none) chosen: the product under the cursor.
    LancarProdCampo();
    return;
  }
  LancaParaGrade();
}

// Copies the product under the cursor into the boxes of the items page and closes the picker. The
// line itself is not added here: the user completes the boxes first.
void TVendasProdutosForm1::LancarProdCampo() {
  if (!TemProduto()) return;
  const ProdutoPicker p = LerProdutoPicker(*MD->ZQyCadProdutos);
  if (DaItens() && pagina_itens_) {
    const std::optional<double> preco = PrecoDoProduto(p, PrecoEscolhido());
    // A product without a price for the chosen mode leaves the box empty instead of showing zero.
    const std::string valor = preco ? TextoPreco(*preco) : std::string();
    TForm* pg = pagina_itens_;
    // The items page has two sets of boxes: mode 0 uses the full set with tax data, any other mode
    // the short one.
    if (VendaAtual.ModoLancamentoItens == 0) {
      Poe(pg, "Edit7", p.CodProduto);
      // The barcode is copied only when customization field 38 is exactly "Não".
      if (vendas::CampoCustomizacao(38) == "Não") Poe(pg, "Edit3", p.CodBarras);
      Poe(pg, "Edit8", p.Descricao);
      Poe(pg, "ComboBox1", p.Unidade);
      // Without a fiscal record these four boxes keep what they held.
      if (auto fiscal = LerFiscalProduto(*MD->ZConnection1, p.CodGrupo, p.CodProduto)) {
        // Two decimals with a comma, so 18 becomes "18,00"; zero or a negative rate becomes a
        // plain "0".
        auto taxa = [](double v) { return v > 0 ? number::FixedDecimal(v, 2, ',') : std::string("0"); };
        Poe(pg, "Edit9", fiscal->CodSitTrib);
        Poe(pg, "ComboBox2", fiscal->NCM);
        Poe(pg, "Edit10", taxa(fiscal->AliquotaIPIVenda));
        Poe(pg, "Edit11", taxa(fiscal->AliquotaICMSVenda));
      }
      Poe(pg, "ComboBox3", "");
      Poe(pg, "Edit12", "0");
      Poe(pg, "Edit13", "");
      Poe(pg, "Edit14", valor);
      Poe(pg, "Edit15", "");
      Poe(pg, "ComboBox5", "");
      // Edit14, which has just received the price, is not in this list, so an empty price does not
      // draw the focus.
      FocaPrimeiroVazio(pg, {"Edit7", "Edit8", "ComboBox1", "Edit9", "ComboBox2", "ComboBox4", "Edit10", "Edit11",
                             "Edit12", "Edit13", "Edit15"});
    } else {
      Poe(pg, "Edit16", p.CodProduto);
      Poe(pg, "Edit17", p.Descricao);
      Poe(pg, "ComboBox6", p.Unidade);
      Poe(pg, "Edit19", valor);
      FocaPrimeiroVazio(pg, {"ComboBox6", "Edit16", "Edit17", "Edit18", "Edit19"});
    }
  }
  // The reminder is shown whether or not the boxes were filled, and before the picker closes.
  const std::string lembrete = LembreteVendasProduto(*MD->ZConnection1, p.CodGrupo, p.CodProduto);
  if (!lembrete.empty()) ShowMessage("Informações extras sobre o produto: \r\r" + lembrete);
  Close();
}

namespace {

// Gathers what a grid line needs from the current product and the form. A quantity of nullopt
// means that none was asked for, which differs from 0.
LancamentoGrade Lancamento(const TVendasProdutosForm1& f, std::optional<double> quantidade) {
  LancamentoGrade l;
  l.produto = LerProdutoPicker(*MD->ZQyCadProdutos);
  l.quantidade = quantidade;
  l.preco = f.PrecoEscolhido();
  l.copiar_cod_barras = vendas::CampoCustomizacao(38) == "Não";
  const auto& ler = vendas::Slots().LerTelaVenda;
  // Without a registered sale screen no voucher is generated.
  l.gerar_vale = ler && ler().Itens.GerarVale;
  l.hoje = Date::Today();
  return l;
}

void Lanca(const TVendasProdutosForm1& f, std::optional<double> quantidade) {
  // Does nothing, without a message, when the picker was not opened from the items page, no
  // product is current or the local database is absent.
  if (!DaItens() || !TemProduto() || !MD_SQLite) return;
  const LancamentoGrade l = Lancamento(f, quantidade);
  db::Dataset* itens = TabelaAberta(MD_SQLite->TbVendasItensTMP);
  // A null voucher table is how LancarProdutoGrade learns that the line goes to the items alone.
  db::Dataset* vale = l.gerar_vale ? TabelaAberta(MD_SQLite->TbVendasItensVLCupom) : nullptr;
  LancarProdutoGrade(*MD->ZConnection1, *itens, vale, l);
}

}  // namespace

void TVendasProdutosForm1::LancarProdGrade(double quantidade) { Lanca(*this, quantidade); }
void TVendasProdutosForm1::LancarProdGradeOrc() { Lanca(*this, std::nullopt); }

// Launches each selected row as its own line. A row that fails a check is skipped and the loop
// goes on, so part of a selection can be launched. The picker stays open afterwards.
void TVendasProdutosForm1::LancaParaGrade() {
  const vendas::TelaVenda tela = vendas::Slots().LerTelaVenda ? vendas::Slots().LerTelaVenda() : vendas::TelaVenda{};
  // A quantity is asked for only when the movement is "SAÍDA" and the sale is not a quote; other
  // launches go without one.
  const bool com_quantidade = !tela.Cliente.LancamentoOrcamento && tela.Cliente.Movimento == "SAÍDA";
  // Stock may go negative unless customization field 3 is exactly "Não".
  const bool estoque_negativo = vendas::CampoCustomizacao(3) != "Não";
  db::Dataset* lista = DBGrid1->DataSet();
  // Kept as a separate list because the loop moves the cursor of the same dataset, and the marks
  // are needed again after it.
  const std::vector<db::Bookmark> marcados = DBGrid1->SelectedRows().List();
  bool baixou = false;
  for (const db::Bookmark& b : marcados) {
    if (!lista->BookmarkValid(b)) continue;
    lista->GotoBookmark(b);
    // Called directly so that the group list is on this product before it is read, whatever events
    // the move raised. With the group list in the grid it returns at once.
    SincronizaTodosGrupos();
    if (!TemProduto()) continue;
    if (!com_quantidade) {
      LancarProdGradeOrc();
      continue;
    }
    const std::string codigo = text::TrimRight(MD->ZQyCadProdutos->FieldByName("CodProduto")->AsString());
    const std::string grupo = text::TrimRight(MD->ZQyCadProdutos->FieldByName("CodGrupo")->AsString());
    double quantidade = 0;
    {
      // A new dialog for each product, destroyed at the end of this block before the next one
      // opens.
      auto d = std::make_unique<TVendasProdutosQtdeGradeForm1>(this);
      d->Label1->SetCaption("Cód. Produto: " + codigo);
      // "OK" and "X" both close it; the quantity is what the box holds, 0
      // when it is no number.
      d->ShowModal();
      quantidade = convert::TryParseFloat(d->Edit1->Text()).value_or(0);
    }
    // A zero, negative or unreadable quantity skips this product and moves on to the next.
    if (quantidade <= 0) continue;
    const bool controlado = EstoqueControlado(*MD->ZConnection1, grupo, codigo);
    // The stock is checked only for controlled products and only when negative stock is barred.
    // With 3 in stock and 5 asked, the message appears and the product is left out.
    if (controlado && !estoque_negativo && !EstoqueSuficiente(*MD->ZConnection1, grupo, codigo, quantidade)) {
      ShowMessage("Não existe quantidade suficiente em estoque para negociar o produto " + codigo);
      continue;
    }
    LancarProdGrade(quantidade);
    // Stays true once a stock-controlled product was launched; with none, the refresh below is not
    // needed.
    baixou = baixou || controlado;
  }
  // The list shows the stock as it is now, with its selection kept.
  if (!baixou || !MD->ZQyCadProdutos->Active()) return;
  db::Query& q = *MD->ZQyCadProdutos;
  if (lista != &q) {
    q.Refresh();
    return;
  }
  // Products are remembered by IdProduto before the refresh, because the bookmarks belong to the
  // rows as loaded now.
  std::vector<db::Value> ids;
  for (const db::Bookmark& b : marcados) {
    if (!q.BookmarkValid(b)) continue;
    q.GotoBookmark(b);
    ids.push_back(q.FieldByName("IdProduto")->AsVariant());
  }
  q.Refresh();
  DBGrid1->SelectedRows().Clear();
  // Products no longer in the list after the refresh are simply not selected again.
  for (const db::Value& id : ids)
    if (q.Locate("IdProduto", id)) DBGrid1->SelectedRows().SetCurrentRowSelected(true);
}

// Clears the code, the price choice and the group, and closes the group list. With the list closed
// TemProduto is false, so "OK" launches nothing until a group is loaded.
void TVendasProdutosForm1::F7() {
  Edit1->SetText("");
  for (TRadioButton* r : {RadioButton1, RadioButton2, RadioButton3, RadioButton4}) r->SetChecked(false);
  DBLookupComboBox1->SetKeyValue(db::Value());
  if (DBLookupComboBox1->CanFocus()) DBLookupComboBox1->SetFocus();
  if (MD) MD->ZQyCadProdutos->Close();
}

void TVendasProdutosForm1::DBGrid1DblClick(TObject*) {
  // Cleared first because closing the lookup by its close button writes no answer; a 1 left from
  // an earlier dialog would otherwise pass for "OK".
  RetornoDialogo = 0;
  if (!TemProduto()) return;
  db::Query& q = *MD->ZQyCadProdutos;
  const std::string especial = text::Trim(q.FieldByName("CodEspecial")->AsString());
  if (especial.empty()) {
    ShowMessage(kSemCodEspecial);
    return;
  }
  // Declared outside the block so that the lookup outlives the wait cursor, which covers only the
  // creation and the query and is gone before the dialog opens.
  std::unique_ptr<TLocalizarProdutosCodEspForm1> lookup;
  {
    core::TEsperaScope espera;
    lookup = std::make_unique<TLocalizarProdutosCodEspForm1>(this);
    db::Query& l = *lookup->ZQuery1;
    // The join drops products without a row in CadProdutosFiscal. The group is not filtered, so
    // products of other groups that share the special code are listed as well.
    for (const char* s : {"SELECT P.IDProduto,P.CodGrupo,P.CodProduto,P.Descricao,P.Unidade,P.QtdeAtual,"
                          "P.PrecoAtacado,P.PrecoVarejo,P.CodEspecial,F.CodGrupo,F.CodProduto,F.NCM",
                          "FROM CadProdutos P, CadProdutosFiscal F", "WHERE", "P.CodEspecial = :Par0      and",
                          "F.CodGrupo    = P.CodGrupo and", "F.CodProduto  = P.CodProduto", "ORDER BY P.CodProduto"})
      l.SQL.Add(s);
    l.ParamByName("Par0")->SetAsString(especial);
    l.Open();
  }
  db::Query& l = *lookup->ZQuery1;
  if (l.IsEmpty()) {
    ShowMessage(kSemCodEspecial);
    return;
  }
  lookup->ShowModal();
  if (RetornoDialogo != 1 || l.IsEmpty()) return;
  const std::string grupo = text::TrimRight(l.FieldByName("CodGrupo")->AsString());
  const std::string produto = text::TrimRight(l.FieldByName("CodProduto")->AsString());
  // The chosen product may belong to another group, so its group is loaded before it is located.
  CarregaGrupo(grupo, OrdemDaLista(ComboBox1));
  // The code alone is enough here, as the list now holds a single group.
  if (q.Locate("CodProduto", db::Value(produto))) {
    Edit1->SetText(produto);
    Edit3->SetText(text::TrimRight(q.FieldByName("Descricao")->AsString()));
  }
}

// ---- special-code lookup
// --------------------------------------------------------

TLocalizarProdutosCodEspForm1::TLocalizarProdutosCodEspForm1(TComponent* owner)
    : ui::TForm(owner, "LocalizarProdutosCodEspForm1", "Localizar Produtos") {
  LocalizarProdutosCodEspForm1 = this;
  SetGlobal(LocalizarProdutosCodEspForm1);
  const DialogFrame moldura = MontaDialogo(this, "Localizar Produtos", 760, 380);
  PanelBlue = moldura.PanelBlue;
  PanelClose = moldura.PanelClose;
  ZQuery1 = new db::Query(this, "ZQuery1");
  // Only the connection is set here; whoever creates the form adds the SQL to ZQuery1 and opens
  // it, as DBGrid1DblClick does.
  if (MD) ZQuery1->SetConnection(MD->ZConnection1);
  DataSource1 = new db::DataSource(this, "DataSource1");
  DataSource1->SetDataSet(ZQuery1);
  DBGrid1 = new TDBGrid(this, "DBGrid1", moldura.Corpo);
  DBGrid1->SetBounds(8, 8, 742, 290);
  DBGrid1->SetOptions({dgTitles, dgColLines, dgRowLines, dgRowSelect, dgAlwaysShowSelection});
  AdicionaColuna(DBGrid1, "CODPRODUTO", "Cód. Produto", 110);
  AdicionaColuna(DBGrid1, "DESCRICAO", "Descrição", 260);
  AdicionaColuna(DBGrid1, "UNIDADE", "UN", 40)->Alignment = taCenter;
  AdicionaColuna(DBGrid1, "NCM", "NCM", 80)->Alignment = taCenter;
  AdicionaColuna(DBGrid1, "QTDEATUAL", "Qtde Atual", 80);
  AdicionaColuna(DBGrid1, "PRECOATACADO", "Preço Atacado", 80);
  AdicionaColuna(DBGrid1, "PRECOVAREJO", "Preço Varejo", 80);
  DBGrid1->SetDataSource(DataSource1);
  DBGrid1->OnDrawColumnCell = [this](TObject*, const TRect& r, int col, TColumn* c, TGridDrawState st) {
    DBGrid1->Canvas()->Brush.Color = core::AjustaCorTema(RGB(238, 248, 249));
    // The font is changed before the default drawing, so the selected row comes out in bold.
    if (st.count(gdSelected)) DBGrid1->Canvas()->Font.SetStyle({fsBold}).SetSize(8);
    DBGrid1->DefaultDrawColumnCell(r, col, c, st);
  };
  BitBtn1 = new TBitBtn(this, "BitBtn1", moldura.Corpo);
  BitBtn1->SetBounds(650, 306, 100, 34);
  BitBtn1->SetCaption("OK");
  BitBtn1->OnClick = [this](TObject*) {
    // The value 1 tells the caller to take the current row of ZQuery1, which remains open and in
    // place after the dialog closes.
    RetornoDialogo = 1;
    SetModalResult(mrOk);
    Close();
  };
  PanelClose->OnClick = [this](TObject*) { Close(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  Created();
}

// ---- quantity dialog
// ------------------------------------------------------------

TVendasProdutosQtdeGradeForm1::TVendasProdutosQtdeGradeForm1(TComponent* owner)
    : ui::TForm(owner, "VendasProdutosQtdeGradeForm1", "Período") {
  VendasProdutosQtdeGradeForm1 = this;
  SetGlobal(VendasProdutosQtdeGradeForm1);
  const DialogFrame moldura = MontaDialogo(this, "Quantidade Desejada", 300, 150);
  SetCaption("Período");
  PanelBlue = moldura.PanelBlue;
  PanelClose = moldura.PanelClose;
  Label1 = new TLabel(this, "Label1", moldura.Corpo);
  Label1->SetBounds(8, 8, 282, 18);
  Label1->SetAlignment(taCenter);
  Label2 = new TLabel(this, "Label2", moldura.Corpo);
  Label2->SetBounds(8, 34, 200, 16);
  Label2->SetCaption("Quantidade");
  Edit1 = new TEdit(this, "Edit1", moldura.Corpo);
  Edit1->SetBounds(8, 52, 180, 22);
  BitBtn1 = new TBitBtn(this, "BitBtn1", moldura.Corpo);
  BitBtn1->SetBounds(196, 46, 94, 32);
  BitBtn1->SetCaption("OK");
  FiltraValorDigitado(Edit1);
  BitBtn1->OnClick = [this](TObject*) { SetModalResult(mrOk); };
  PanelClose->OnClick = [this](TObject*) { Close(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) {
    // Each show starts without a result and with an empty box, so an earlier answer cannot be read
    // as the new one.
    SetModalResult(mrNone);
    Edit1->SetText("");
    if (Edit1->CanFocus()) Edit1->SetFocus();
  };
  Created();
}

// ---- the items page's slots
// -----------------------------------------------------

void RegistrarProdutosVenda() {
  vendas::SlotsVenda& s = vendas::Slots();
  s.CriarProdutosVenda = [](TForm* pagina_itens) {
    // A picker bound to another page is deleted, as its pagina_itens_ would point to the wrong
    // form. The next line counts on that deletion having cleared the global pointer.
    if (VendasProdutosForm1 && VendasProdutosForm1->PaginaItens() != pagina_itens) delete VendasProdutosForm1;
    if (!VendasProdutosForm1) new TVendasProdutosForm1(pagina_itens, pagina_itens);
  };
  s.LocalizarProdutosVenda = [](TForm* pagina_itens) {
    // Both values are set before ShowModal: FormShow reads the origin to decide whether the price
    // mode applies, and the item counts as typed by hand until "OK" marks it.
    VendaAtual.ItemDoCadastro = 0;
    OrigemChamada = "VLP";
    // The picker lives as long as the page that opened it.
    if (VendasProdutosForm1 && VendasProdutosForm1->PaginaItens() != pagina_itens) delete VendasProdutosForm1;
    if (!VendasProdutosForm1) new TVendasProdutosForm1(pagina_itens, pagina_itens);
    VendasProdutosForm1->ShowModal();
  };
  // Answers false when no picker exists, so the page does not try to reopen one.
  s.ReabrirProdutosAposLancar = [] { return VendasProdutosForm1 && VendasProdutosForm1->CheckBox1->Checked(); };
  s.MostrarProdutosVenda = [] {
    if (VendasProdutosForm1) VendasProdutosForm1->ShowModal();
  };
  // The handler ignores its sender, so null is enough; it reloads the group still chosen in the
  // lookup.
  s.RecarregarGrupoProdutos = [] {
    if (VendasProdutosForm1) VendasProdutosForm1->DBLookupComboBox1Click(nullptr);
  };
}

namespace {
// Fills the slots during static initialisation, so start-up code need not call the registration;
// the variable exists only to run it.
const bool kRegistrado = (RegistrarProdutosVenda(), true);
// Other features (the price list) open the special-code lookup by name.
const core::ModuleRegistration kRegistroCodEsp{"TLocalizarProdutosCodEspForm1",
                                               [](TComponent* o) { return new TLocalizarProdutosCodEspForm1(o); }};
}  // namespace

}  // namespace quinvo::sales::entry
