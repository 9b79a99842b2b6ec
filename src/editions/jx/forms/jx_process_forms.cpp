// The process registry, the bath reinforcements and their consultation,
// the product search and the edition's menu.
#include <memory>

#include "core/data/md.h"
#include "core/forms/module_registry.h"
#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "core/text/text_routines.h"
#include "editions/jx/data/jx_data.h"
#include "editions/jx/forms/jx_forms.h"
#include "editions/jx/md_jx.h"
#include "fiscal_module/forms/md_comum.h"
#include "platform/base/convert.h"
#include "platform/base/text.h"
#include "platform/ui/dialogs.h"
#include "prints/report_base/number_format.h"

namespace quinvo::editions::jx {

using namespace quinvo::ui;

namespace {

// The factories hand over only an owner, so a form made through the registry falls back to the
// main module's connection. Each string repeats the class name that its factory creates.
const core::ModuleRegistration kRegProcessos{"TCadProcessos_JXForm1",
                                             [](TComponent* o) { return new TCadProcessos_JXForm1(o); }};
const core::ModuleRegistration kRegReforco{"TReforcoBanho_JXForm1",
                                           [](TComponent* o) { return new TReforcoBanho_JXForm1(o); }};
const core::ModuleRegistration kRegConsulta{"TReforcoBanhoCons_JXForm1",
                                            [](TComponent* o) { return new TReforcoBanhoCons_JXForm1(o); }};
const core::ModuleRegistration kRegLocalizar{"TLocalizarProdutos_JXForm1", [](TComponent* o) {
                                               // Without a caller's product query the search form
                                               // takes the edition module's, or makes one of its
                                               // own.
                                               auto* f = new TLocalizarProdutos_JXForm1(o, nullptr);
                                               return f;
                                             }};
const core::ModuleRegistration kRegMenu{"TOrdemProducaoMenu_JXForm1",
                                        [](TComponent* o) { return new TOrdemProducaoMenu_JXForm1(o); }};

constexpr TColor kAzul = RGB(52, 135, 255);

// Null when neither the caller nor the main module offers a connection; the forms can still be
// built then, but their lists stay unloaded.
db::Connection* Principal(db::Connection* c) { return c ? c : (MD ? MD->ZConnection1 : nullptr); }

// The edition's tables exist once its data module does.
void GaranteModulo(db::Connection* c) {
  // The new module has no owner and its pointer is not kept here; callers look at the global MD_JX
  // afterwards. Without a connection nothing is made.
  if (!MD_JX && c) new TMD_JX(nullptr, c);
}

// The owner frees the query. With a null connection it is still created, so the controls have a
// dataset to attach to.
db::Query* NovaQuery(TComponent* dono, const char* nome, db::Connection* c) {
  auto* q = new db::Query(dono, nome);
  if (c) q->SetConnection(c);
  return q;
}

// The edition data module's dataset `membro` (the module made first when
// missing); without a connection, one of the form's own.
db::Query* DoModulo(TComponent* dono, db::Query* TMD_JX::*membro, const char* nome, db::Connection* c) {
  // Must run before MD_JX is tested, or the first form opened would get a private query instead of
  // the shared one. With the module present, forms that ask for the same member hold the same
  // query: one form's new SQL, filter or Close affects the others.
  GaranteModulo(c);
  return MD_JX ? MD_JX->*membro : NovaQuery(dono, nome, c);
}

TDataSource* Fonte(TComponent* dono, const char* nome, db::Dataset* d) {
  auto* s = new TDataSource(dono, nome);
  s->SetDataSet(d);
  return s;
}

// Closes the query before changing its SQL and then runs it again, so calling it on an open list
// also serves as a refresh. For statements without parameters, since none are set before Open.
void Reabre(db::Query* q, std::initializer_list<const char*> linhas) {
  q->Close();
  q->SQL.Clear();
  for (const char* l : linhas) q->SQL.Add(l);
  q->Open();
}

void ListaProcessos(db::Query* q) { Reabre(q, {"SELECT *", "FROM CadProcessosJX", "ORDER BY ID"}); }
// Products without stock are left out: one whose quantity falls to 0 disappears from the list at
// the next reload and returns when stock is given back.
void ListaMateriasPrimas(db::Query* q) {
  Reabre(q, {"SELECT *", "FROM CadProdutos", "WHERE QtdeAtual > 0", "ORDER BY CodGrupo,CodProduto"});
}

// The join of the reinforcement list, up to its WHERE.
constexpr const char* kJuncao[] = {"SELECT R.*,", "       P.IDProduto,P.CodGrupo,P.CodProduto,P.Descricao,P.Unidade,",
                                   "       C.*", "FROM ReforcoBanhoJX R,", "     CadProdutos P,",
                                   "     CadProcessosJX C", "WHERE"};
// Closes the statement begun by kJuncao. The two halves are kept apart so that filters can be
// inserted right after WHERE; each inserted line has to end in AND because these conditions follow
// it.
constexpr const char* kFimJuncao[] = {"P.IDProduto = R.IDProduto AND", "C.ID = R.IDProcesso",
                                      "ORDER BY R.ID, R.DtEntRef"};

// The unfiltered list: both halves of the join with nothing between them. It takes its lines from
// two arrays, so it cannot pass through Reabre, which wants one initializer list.
void ListaReforcos(db::Query* q) {
  q->Close();
  q->SQL.Clear();
  for (const char* l : kJuncao) q->SQL.Add(l);
  for (const char* l : kFimJuncao) q->SQL.Add(l);
  q->Open();
}

// Options are fetched as a set, changed and written back whole, so the grid's other options
// survive.
void SoLeitura(TDBGrid* g) {
  TDBGridOptions o = g->Options();
  o.erase(dgEditing);
  g->SetOptions(o);
}

// Shared by the entry and the consultation forms, whose queries come from the same join and
// therefore have the same fields. Renaming a field in the join has to be matched here.
void ColunasReforco(TDBGrid* g) {
  struct Col {
    const char* campo;
    const char* titulo;
    int largura;
    bool centro;
  };
  for (const Col& c : {Col{"CodProduto", "Cód. Produto", 120, true}, Col{"Quantidade", " Quantidade ", 90, false},
                       Col{"Unidade", "Un", 40, true}, Col{"Descricao", "Descrição", 300, false},
                       Col{"DtEntRef", "Dt. Ent. Reforço", 110, true}}) {
    TColumn* col = g->Columns().Add();
    col->FieldName = c.campo;
    col->Title.Caption = c.titulo;
    col->Width = c.largura;
    col->ReadOnly = true;
    if (c.centro) col->Alignment = taCenter;
  }
  SoLeitura(g);
}

// The number becomes part of the component's name, so each call within one form uses a different
// one.
TLabel* Rotulo(TComponent* dono, int n, TWinControl* pai, int x, int y, const char* texto) {
  auto* l = new TLabel(dono, "Label" + std::to_string(n), pai);
  l->SetBounds(x, y, 260, 16);
  l->SetCaption(texto);
  return l;
}

template <class T>
T* Botao(TComponent* dono, const char* nome, TWinControl* pai, int x, int y, int w, const char* legenda,
         std::function<void()> acao) {
  // T is the button class, TSpeedButton or TBitBtn in the calls here. The action is copied into
  // the click handler, so a temporary lambda may be passed, but what it captures, here the form,
  // has to outlive the button.
  auto* b = new T(dono, nome, pai);
  b->SetBounds(x, y, w, 28);
  b->SetCaption(legenda);
  b->OnClick = [acao](TObject*) { acao(); };
  return b;
}

TPanel* Corpo(TForm* f) {
  auto* p = new TPanel(f, "Panel1", f);
  p->SetAlign(alClient);
  p->SetBevelOuter(bvNone);
  return p;
}

bool Confirma(const char* pergunta) {
  // Anything other than OK counts as a refusal, so an unanswered question deletes nothing.
  return Dialogs().MessageBox(pergunta, "Confirmação", MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
}

Date Hoje() { return Date::Today(); }

Date DeYmd(std::chrono::year_month_day d) {
  // The chrono month and day convert to unsigned only explicitly, hence the double casts.
  return Date{static_cast<int>(d.year()), static_cast<int>(static_cast<unsigned>(d.month())),
              static_cast<int>(static_cast<unsigned>(d.day()))};
}

}  // namespace

// ---------------------------------------------------------------- processes

TCadProcessos_JXForm1::TCadProcessos_JXForm1(TComponent* owner, db::Connection* conexao)
    : TForm(owner, "CadProcessos_JXForm1", "Cadastro de Processos"), conn_(Principal(conexao)) {
  CadProcessos_JXForm1 = this;
  SetGlobal(CadProcessos_JXForm1);
  SetBorderStyle(bsNone);
  SetClientSize(520, 400);
  PanelBlue = core::CriaBarraTitulo(this, this, "Cadastro de Processos", 25, core::AjustaCorTema(kAzul)).PanelBlue;
  if (auto* x = Find<TPanel>("PanelClose")) x->SetVisible(false);  // the menu closes it
  TPanel* corpo = Corpo(this);
  Rotulo(this, 1, corpo, 8, 8, "Descrição do Processo");
  Edit1 = new TEdit(this, "Edit1", corpo);
  Edit1->SetBounds(8, 24, 380, 22);
  Edit1->SetCharCase(ecUpperCase);
  SpeedButton1 = Botao<TSpeedButton>(this, "SpeedButton1", corpo, 396, 20, 110, "Gravar", [this] { SpeedButton1Click(); });
  // Fetched before the grid, whose data source needs it. It may be the very query that the
  // reinforcement form uses for its process list.
  ZQyCadProcessos = DoModulo(this, &TMD_JX::ZQyCadProcessos, "ZQyCadProcessos", conn_);
  DBGrid1 = new TDBGrid(this, "DBGrid1", corpo);
  DBGrid1->SetBounds(8, 56, 498, 270);
  DBGrid1->SetDataSource(Fonte(this, "DS_CadProcessos", ZQyCadProcessos));
  TColumn* c = DBGrid1->Columns().Add();
  c->FieldName = "Descricao";
  c->Title.Caption = "Descrição";
  c->Width = 460;
  SoLeitura(DBGrid1);
  SpeedButton2 = Botao<TSpeedButton>(this, "SpeedButton2", corpo, 396, 334, 110, "Excluir", [this] { SpeedButton2Click(); });
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) { FormShow(); };
  // Runs on a normal close only. When the menu frees the form directly the query may stay open,
  // which does no harm to the next form, since loading the list closes it first.
  OnClose = [this](TObject*, TCloseAction&) { ZQyCadProcessos->Close(); };
  Created();
}

TCadProcessos_JXForm1::~TCadProcessos_JXForm1() {
  if (CadProcessos_JXForm1 == this) CadProcessos_JXForm1 = nullptr;
}

void TCadProcessos_JXForm1::FormShow() {
  // Without a connection the form appears with an empty list and the save button does nothing.
  if (!conn_) return;
  GaranteModulo(conn_);
  ListaProcessos(ZQyCadProcessos);
}

void TCadProcessos_JXForm1::SpeedButton1Click() {
  const std::string d = Edit1->Text();
  if (d.empty() || !conn_) return;
  // The row is appended to the listed query itself, which FormShow has opened.
  ZQyCadProcessos->Append();
  // The description is cut to its first 40 characters; a longer one is shortened without a
  // message.
  ZQyCadProcessos->FieldByName("Descricao")->SetAsString(std::string(text::FirstChars(d, 40)));
  ZQyCadProcessos->Post();
  Edit1->SetText("");
  if (Edit1->CanFocus()) Edit1->SetFocus();
  // Read again from the database, so the new row appears in its place by ID.
  ListaProcessos(ZQyCadProcessos);
}

void TCadProcessos_JXForm1::SpeedButton2Click() {
  if (!ZQyCadProcessos->Active() || ZQyCadProcessos->IsEmpty()) return;
  if (!Confirma("Confirma a Exclusão do Processo?")) return;
  // Deletes the row the grid is on; the guard above makes sure that there is one.
  ZQyCadProcessos->Delete();
  ListaProcessos(ZQyCadProcessos);
}

// ---------------------------------------------------------- reinforcement

TReforcoBanho_JXForm1::TReforcoBanho_JXForm1(TComponent* owner, db::Connection* conexao)
    : TForm(owner, "ReforcoBanho_JXForm1", "Reforço de Banho"), conn_(Principal(conexao)) {
  ReforcoBanho_JXForm1 = this;
  SetGlobal(ReforcoBanho_JXForm1);
  SetBorderStyle(bsNone);
  SetClientSize(720, 440);
  PanelBlue =
      core::CriaBarraTitulo(this, this, "Reforço de Banhos - Inclusão", 25, core::AjustaCorTema(kAzul)).PanelBlue;
  PanelBlue->SetCaption(" Reforço de Banhos - Inclusão");
  if (auto* x = Find<TPanel>("PanelClose")) x->SetVisible(false);
  TPanel* corpo = Corpo(this);
  // All three datasets are resolved before the controls, because the lookup boxes and the grid are
  // tied to them as they are created.
  ZQyCadProcessos = DoModulo(this, &TMD_JX::ZQyCadProcessos, "ZQyCadProcessos", conn_);
  ZQyCadProdutos = DoModulo(this, &TMD_JX::ZQyCadProdutos, "ZQyCadProdutos", conn_);
  ZQyReforcoBanhoJX = DoModulo(this, &TMD_JX::ZQyReforcoBanhoJX, "ZQyReforcoBanhoJX", conn_);
  Rotulo(this, 1, corpo, 8, 8, "Processo");
  DBLookupComboBox1 = new TDBLookupComboBox(this, "DBLookupComboBox1", corpo);
  DBLookupComboBox1->SetBounds(8, 24, 260, 22);
  DBLookupComboBox1->SetListSource(Fonte(this, "DS_CadProcessos", ZQyCadProcessos));
  // The box shows the description but yields the ID, which becomes the process of the new
  // reinforcement; the raw-material box likewise shows the code and yields IDProduto.
  DBLookupComboBox1->SetKeyField("ID");
  DBLookupComboBox1->SetListField("Descricao");
  Rotulo(this, 2, corpo, 276, 8, "Matéria Prima");
  DBLookupComboBox2 = new TDBLookupComboBox(this, "DBLookupComboBox2", corpo);
  DBLookupComboBox2->SetBounds(276, 24, 200, 22);
  DBLookupComboBox2->SetListSource(Fonte(this, "DS_CadProdutos", ZQyCadProdutos));
  DBLookupComboBox2->SetKeyField("IDProduto");
  DBLookupComboBox2->SetListField("CodProduto");
  Rotulo(this, 3, corpo, 484, 8, "Quantidade");
  Edit1 = new TEdit(this, "Edit1", corpo);
  Edit1->SetBounds(484, 24, 100, 22);
  SpeedButton1 = Botao<TSpeedButton>(this, "SpeedButton1", corpo, 592, 20, 116, "Lançar", [this] { SpeedButton1Click(); });
  DBGrid1 = new TDBGrid(this, "DBGrid1", corpo);
  DBGrid1->SetBounds(8, 56, 700, 300);
  DBGrid1->SetDataSource(Fonte(this, "DS_ReforcoBanho", ZQyReforcoBanhoJX));
  ColunasReforco(DBGrid1);
  SpeedButton2 = Botao<TSpeedButton>(this, "SpeedButton2", corpo, 592, 364, 116, "Excluir", [this] { SpeedButton2Click(); });
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) { FormShow(); };
  OnClose = [this](TObject*, TCloseAction&) {
    ZQyCadProdutos->Close();
    ZQyCadProcessos->Close();
  };
  Created();
}

TReforcoBanho_JXForm1::~TReforcoBanho_JXForm1() {
  if (ReforcoBanho_JXForm1 == this) ReforcoBanho_JXForm1 = nullptr;
}

// Brings the form back to an empty entry. Both lists are read again because a reinforcement
// changes the stock as well as the table of reinforcements. The null keys mean "nothing chosen",
// which the launch button turns into 0.
void TReforcoBanho_JXForm1::Recarrega() {
  ListaMateriasPrimas(ZQyCadProdutos);
  ListaReforcos(ZQyReforcoBanhoJX);
  Edit1->SetText("");
  DBLookupComboBox1->SetKeyValue(db::Value());
  DBLookupComboBox2->SetKeyValue(db::Value());
}

void TReforcoBanho_JXForm1::FormShow() {
  if (!conn_) return;
  GaranteModulo(conn_);
  // Loaded on show and not in Recarrega, since launching a reinforcement does not change the
  // processes.
  ListaProcessos(ZQyCadProcessos);
  Recarrega();
}

void TReforcoBanho_JXForm1::SpeedButton1Click() {
  if (!conn_) return;
  // No choice gives 0, which LancaReforco answers with its "select" message, so the form needs no
  // checks of its own.
  auto chave = [](TDBLookupComboBox* b) {
    const db::Value& v = b->KeyValue();
    return v.IsNull() ? 0 : static_cast<int>(v.ToInt64());
  };
  Reforco r;
  r.IDProcesso = chave(DBLookupComboBox1);
  r.IDProduto = chave(DBLookupComboBox2);
  // Passed as typed; LancaReforco parses it and refuses text that is not a number, zero and
  // negatives.
  r.quantidade = Edit1->Text();
  r.data = Hoje();
  // The raw-material list goes along so that the stock is lowered on its own row. With 10 in stock
  // and a quantity of 2.5, that row is posted with 7.5 and the reinforcement is inserted in the
  // same transaction; a quantity of 11 returns the insufficient stock message and writes nothing.
  const std::string erro = LancaReforco(*conn_, r, MD_JX ? MD_JX->ZQyGeral : nullptr, ZQyCadProdutos);
  if (!erro.empty()) {
    // The entry stays on the screen after a refusal, so it can be corrected and sent again.
    ShowMessage(erro);
    return;
  }
  Recarrega();
  if (DBLookupComboBox1->CanFocus()) DBLookupComboBox1->SetFocus();
}

void TReforcoBanho_JXForm1::SpeedButton2Click() {
  if (!ZQyReforcoBanhoJX->Active() || ZQyReforcoBanhoJX->IsEmpty()) return;
  if (!Confirma("Confirma a Exclusão do Registro?")) return;
  const db::Field* quantidade = ZQyReforcoBanhoJX->FieldByName("Quantidade");
  // The quantity given back is the one in the listed row: a reinforcement of 2.5 on a product now
  // at 7.5 brings it back to 10. A null quantity counts as 0, so the row goes and the stock stays
  // the same.
  ExcluiReforco(*conn_, ZQyReforcoBanhoJX->FieldByName("ID")->AsInteger(),
                ZQyReforcoBanhoJX->FieldByName("IDProduto")->AsInteger(),
                quantidade->IsNull() ? 0 : quantidade->AsFloat(), MD_JX ? MD_JX->ZQyGeral : nullptr);
  // The product list is read again too, since the returned quantity can bring a product back above
  // zero. Recarrega is not used here, so an entry being typed is kept.
  ListaMateriasPrimas(ZQyCadProdutos);
  ListaReforcos(ZQyReforcoBanhoJX);
}

// ---------------------------------------------------------- product search

TLocalizarProdutos_JXForm1::TLocalizarProdutos_JXForm1(TComponent* owner, db::Query* produtos)
    : TForm(owner, "LocalizarProdutos_JXForm1", "Localizar Produtos") {
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  SetClientSize(640, 420);
  const core::TitleBar bar =
      core::CriaBarraTituloRegistro(this, this, "Localizar Produtos", 25, kAzul, false);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  PanelClose->OnClick = [this](TObject*) { Close(); };
  TPanel* corpo = Corpo(this);
  // The caller's query doubles as the result: the form reports no choice of its own, and the
  // caller reads the row on which the query was left.
  ZQyCadProdutos = produtos ? produtos : DoModulo(this, &TMD_JX::ZQyCadProdutos, "ZQyCadProdutos", Principal(nullptr));
  Rotulo(this, 1, corpo, 8, 8, "Código do Produto");
  Edit1 = new TEdit(this, "Edit1", corpo);
  Edit1->SetBounds(8, 24, 180, 22);
  Edit1->SetCharCase(ecUpperCase);
  Rotulo(this, 2, corpo, 196, 8, "Descrição do Produto");
  Edit2 = new TEdit(this, "Edit2", corpo);
  Edit2->SetBounds(196, 24, 330, 22);
  Edit2->SetCharCase(ecUpperCase);
  DBGrid1 = new TDBGrid(this, "DBGrid1", corpo);
  DBGrid1->SetBounds(8, 56, 624, 300);
  DBGrid1->SetDataSource(Fonte(this, "DS_CadProdutos", ZQyCadProdutos));
  SoLeitura(DBGrid1);
  {
    TDBGridOptions o = DBGrid1->Options();
    o.insert(dgRowSelect);
    DBGrid1->SetOptions(o);
  }
  for (auto [campo, titulo, w] : {std::tuple{"CodOP", "Cód. OP", 70}, {"CodProduto", "Cód. Produto", 130},
                                  {"Descricao", "Descrição", 300}, {"DataEmissao", "Data Emissão", 90}}) {
    TColumn* c = DBGrid1->Columns().Add();
    c->FieldName = campo;
    c->Title.Caption = titulo;
    c->Width = w;
  }
  // Font and brush are set first because the default drawing at the end uses them. All cells get
  // the light background; the selected ones are also bold. If there is no canvas, only the default
  // drawing runs.
  DBGrid1->OnDrawColumnCell = [this](TObject*, const TRect& r, int c, TColumn* col, TGridDrawState st) {
    if (TCanvas* cv = DBGrid1->Canvas()) {
      cv->Brush.Color = core::AjustaCorTema(RGB(0xEE, 0xF8, 0xF9));
      if (st.count(TGridDrawFlag::gdSelected)) {
        cv->Font.SetStyle(TFontStyles{fsBold});
        cv->Font.SetSize(8);
      }
    }
    DBGrid1->DefaultDrawColumnCell(r, c, col, st);
  };
  // OK only closes the form; the chosen product is simply the current row of the query.
  BitBtn1 = Botao<TBitBtn>(this, "BitBtn1", corpo, 532, 364, 100, "OK", [this] { Close(); });
  // One criterion at a time: typing in one box empties the other.
  Edit1->OnChange = [this](TObject*) {
    // Emptying the other box changes its text as well, but that box has neither focus nor text, so
    // its handler stops there and the two do not keep clearing each other.
    if (Edit1->Focused() && !Edit1->Text().empty()) Edit2->SetText("");
  };
  Edit2->OnChange = [this](TObject*) {
    if (Edit2->Focused() && !Edit2->Text().empty()) Edit1->SetText("");
  };
  // The search runs again as each key is released, when the box already holds the new text.
  Edit1->OnKeyUp = [this](TObject*, WORD&, TShiftState) { Busca(true); };
  Edit2->OnKeyUp = [this](TObject*, WORD&, TShiftState) { Busca(false); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) { FormShow(); };
  Created();
}

void TLocalizarProdutos_JXForm1::FormShow() {
  // Closing the query discards earlier results, so a form closed without a search leaves it
  // inactive and the caller sees that nothing was chosen.
  ZQyCadProdutos->Close();
  Edit1->SetText("");
  Edit2->SetText("");
  if (Edit1->CanFocus()) Edit1->SetFocus();
}

void TLocalizarProdutos_JXForm1::Busca(bool por_codigo) {
  TEdit* e = por_codigo ? Edit1 : Edit2;
  // An emptied box leaves the last results on the grid instead of listing the whole table.
  if (e->Text().empty() || !ZQyCadProdutos->GetConnection()) return;
  ZQyCadProdutos->Close();
  ZQyCadProdutos->SQL.Clear();
  // Only the criterion line differs; both variants use :Par0, so the binding below serves either.
  // Typing "AB" searches for "%AB%", which finds the text anywhere in the field, among products
  // with stock.
  for (const char* l : {"SELECT *", "FROM CadProdutos", "WHERE", por_codigo ? "CodProduto Like :Par0 and" : "Descricao Like :Par0 and",
                        "QtdeAtual > 0", "ORDER BY CodGrupo,CodProduto"})
    ZQyCadProdutos->SQL.Add(l);
  // The typed text is a parameter: its % and _ only widen the search.
  ZQyCadProdutos->ParamByName("Par0")->SetAsString("%" + e->Text() + "%");
  ZQyCadProdutos->Open();
}

// ---------------------------------------------------------- consultation

void ImprimeReforcos(report::TRDprint& rd, const std::vector<LinhaReforco>& linhas, const Date& de, const Date& ate) {
  // The print engine may be the one shared with the fiscal module, so the page size, font and
  // preview options are set on each print and not assumed from the last one.
  rd.Impressora = report::TModeloImpressora::Grafico;
  rd.TamanhoQteLinhas = 70;
  rd.TamanhoQteColunas = 84;
  rd.FonteTamanhoPadrao = report::TTamanhoFonte::S10cpp;
  rd.UsaGerenciadorImpr = true;
  rd.OpcoesPreview.PaginaZebrada = false;
  rd.OpcoesPreview.Remalina = false;
  rd.OpcoesPreview.Preview = true;
  rd.Abrir();
  // Title and period are written once, before the loop; later pages begin directly with the column
  // heads.
  rd.Imp(1, 1, "Reforço de Banhos");
  rd.Imp(2, 1, "Período de: " + prints::DataCurtaMaquina(MakeDateTime(de)) + " até " + prints::DataCurtaMaquina(MakeDateTime(ate)));
  rd.LinhaH(3, 1, 83);
  // The row is a parameter because the heads stand on row 4 of the first page and on row 1 of the
  // following ones. The bars at 12, 19, 22 and 70 have to agree with those printed for each item.
  auto cabecalho = [&rd](int l) {
    rd.Imp(l, 1, "Cod.Produto");
    rd.Imp(l, 12, "|");
    rd.Imp(l, 14, "Qtde");
    rd.Imp(l, 19, "|");
    rd.Imp(l, 20, "Un");
    rd.Imp(l, 22, "|");
    rd.Imp(l, 42, "Descrição");
    rd.Imp(l, 70, "|");
    rd.Imp(l, 71, "Dt. Ent. Ref");
  };
  cabecalho(4);
  rd.LinhaH(5, 1, 83);
  int l = 6;
  for (const LinhaReforco& r : linhas) {
    // Tested before printing, so a list that exactly fills a page does not start an empty one. The
    // first page holds rows 6 to 70, which is 65 items; the 66th opens page 2 on row 3, and later
    // pages hold 68.
    if (l > 70) {
      rd.Novapagina();
      cabecalho(1);
      rd.LinhaH(2, 1, 83);
      l = 3;
    }
    rd.ImpF(l, 1, std::string(text::FirstChars(r.CodProduto, 21)), report::fonte::Comp15);
    rd.Imp(l, 12, "|");
    rd.ImpD(l, 18, prints::NumeroMaquina(r.Quantidade), report::fonte::Comp15);
    rd.Imp(l, 19, "|");
    rd.ImpF(l, 20, r.Unidade, report::fonte::Comp15);
    rd.Imp(l, 22, "|");
    rd.ImpF(l, 23, r.Descricao, report::fonte::Comp15);
    rd.Imp(l, 70, "|");
    // A reinforcement without a valid date prints a blank in this column.
    rd.ImpF(l, 71, r.DtEntRef.Valid() ? prints::DataCurtaMaquina(MakeDateTime(r.DtEntRef)) : "", report::fonte::Comp15);
    ++l;
  }
  rd.Fechar();
}

TReforcoBanhoCons_JXForm1::TReforcoBanhoCons_JXForm1(TComponent* owner, db::Connection* conexao)
    : TForm(owner, "ReforcoBanhoCons_JXForm1", "Reforço de Banho - Consulta"), conn_(Principal(conexao)) {
  ReforcoBanhoCons_JXForm1 = this;
  SetGlobal(ReforcoBanhoCons_JXForm1);
  SetBorderStyle(bsNone);
  SetClientSize(720, 440);
  PanelBlue =
      core::CriaBarraTitulo(this, this, "Reforço de Banhos - Consulta", 25, core::AjustaCorTema(kAzul)).PanelBlue;
  PanelBlue->SetCaption(" Reforço de Banhos - Consulta");
  if (auto* x = Find<TPanel>("PanelClose")) x->SetVisible(false);
  TPanel* corpo = Corpo(this);
  // The same query as in the entry form when the module exists; the search below replaces its SQL
  // with a filtered version, and the entry form puts back the full list when it is shown.
  ZQyReforcoBanhoJX = DoModulo(this, &TMD_JX::ZQyReforcoBanhoJX, "ZQyReforcoBanhoJX", conn_);
  ZQyCadProdutos = DoModulo(this, &TMD_JX::ZQyCadProdutos, "ZQyCadProdutos", conn_);
  // The fiscal data module's shared text-report engine (one of the form's
  // own when that module is not loaded).
  RDprint1 = MD_Comum && MD_Comum->RDprint1 ? MD_Comum->RDprint1 : new report::TRDprint(this, "RDprint1");
  Rotulo(this, 1, corpo, 8, 8, "Período de");
  DateTimePicker1 = new TDateTimePicker(this, "DateTimePicker1", corpo);
  DateTimePicker1->SetBounds(8, 24, 110, 22);
  Rotulo(this, 2, corpo, 126, 8, "até");
  DateTimePicker2 = new TDateTimePicker(this, "DateTimePicker2", corpo);
  DateTimePicker2->SetBounds(126, 24, 110, 22);
  CheckBox1 = new TCheckBox(this, "CheckBox1", corpo);
  CheckBox1->SetBounds(250, 26, 170, 20);
  CheckBox1->SetCaption("Selecionar um produto");
  BitBtn1 = Botao<TBitBtn>(this, "BitBtn1", corpo, 430, 20, 100, "Localizar", [this] { BitBtn1Click(); });
  DBGrid1 = new TDBGrid(this, "DBGrid1", corpo);
  DBGrid1->SetBounds(8, 56, 700, 300);
  DBGrid1->SetDataSource(Fonte(this, "DS_ReforcoBanho", ZQyReforcoBanhoJX));
  ColunasReforco(DBGrid1);
  SpeedButton3 = Botao<TSpeedButton>(this, "SpeedButton3", corpo, 592, 364, 116, "Imprimir", [this] { SpeedButton3Click(); });
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) { FormShow(); };
  OnClose = [this](TObject*, TCloseAction&) { ZQyReforcoBanhoJX->Close(); };
  Created();
}

TReforcoBanhoCons_JXForm1::~TReforcoBanhoCons_JXForm1() {
  if (ReforcoBanhoCons_JXForm1 == this) ReforcoBanhoCons_JXForm1 = nullptr;
}

void TReforcoBanhoCons_JXForm1::FormShow() {
  GaranteModulo(conn_);
  const Date hoje = Hoje();
  using namespace std::chrono;
  // Proposes the whole current month, from day 1 to its real last day: in February of a leap year,
  // 1 to 29.
  DateTimePicker1->SetDate(year_month_day{year{hoje.year}, month{static_cast<unsigned>(hoje.month)}, day{1}});
  DateTimePicker2->SetDate(year_month_day{year{hoje.year}, month{static_cast<unsigned>(hoje.month)},
                                          day{static_cast<unsigned>(DiasNoMes(hoje.year, hoje.month))}});
}

void TReforcoBanhoCons_JXForm1::BitBtn1Click() {
  if (!conn_) return;
  std::unique_ptr<TLocalizarProdutos_JXForm1> busca;
  // Stays null unless a product is chosen, and null means all products.
  db::Value produto;
  if (CheckBox1->Checked()) {
    busca.reset(new TLocalizarProdutos_JXForm1(this, ZQyCadProdutos));
    busca->ShowModal();
    // The search form closes the query when shown, so it is active here only if a search was made.
    // Closing the form without one, or with no match, gives the consultation for all products.
    if (ZQyCadProdutos->Active() && !ZQyCadProdutos->IsEmpty())
      produto = ZQyCadProdutos->FieldByName("IDProduto")->AsInteger();
  }
  ZQyReforcoBanhoJX->Close();
  ZQyReforcoBanhoJX->SQL.Clear();
  for (const char* l : kJuncao) ZQyReforcoBanhoJX->SQL.Add(l);
  // Decides the parameter numbering. With a product, Par0 is the product and Par1 and Par2 are the
  // dates; without one, the dates are Par0 and Par1. The SQL lines and the bindings both have to
  // follow this choice.
  const bool um = !produto.IsNull();
  if (um) ZQyReforcoBanhoJX->SQL.Add("R.IDProduto  = :Par0 AND");
  ZQyReforcoBanhoJX->SQL.Add(um ? "R.DtEntRef  >= :Par1 AND" : "R.DtEntRef  >= :Par0 AND");
  // Both ends of the period are included, so the same date in both pickers lists that single day.
  ZQyReforcoBanhoJX->SQL.Add(um ? "R.DtEntRef  <= :Par2 AND" : "R.DtEntRef  <= :Par1 AND");
  for (const char* l : kFimJuncao) ZQyReforcoBanhoJX->SQL.Add(l);
  // Number of the first date parameter: 0, or 1 when the product has taken Par0.
  int n = 0;
  if (um) ZQyReforcoBanhoJX->ParamByName("Par0")->SetValue(produto), n = 1;
  ZQyReforcoBanhoJX->ParamByName("Par" + std::to_string(n))->SetValue(db::Value(DeYmd(DateTimePicker1->Date())));
  ZQyReforcoBanhoJX->ParamByName("Par" + std::to_string(n + 1))->SetValue(db::Value(DeYmd(DateTimePicker2->Date())));
  ZQyReforcoBanhoJX->Open();
  // The search form goes first, since its grid is still attached to the product query closed next.
  busca.reset();
  ZQyCadProdutos->Close();
}

void TReforcoBanhoCons_JXForm1::SpeedButton3Click() {
  if (!ZQyReforcoBanhoJX->Active() || ZQyReforcoBanhoJX->IsEmpty()) return;
  std::vector<LinhaReforco> linhas;
  db::Query& q = *ZQyReforcoBanhoJX;
  // Collects the rows of the open query, so the print has the same rows and order as the grid.
  for (q.First(); !q.Eof(); q.Next()) {
    LinhaReforco r;
    r.CodProduto = q.FieldByName("CodProduto")->AsString();
    r.Quantidade = q.FieldByName("Quantidade")->AsFloat();
    r.Unidade = q.FieldByName("Unidade")->AsString();
    r.Descricao = q.FieldByName("Descricao")->AsString();
    // A null date leaves the row's default date, which the print checks for validity.
    if (!q.FieldByName("DtEntRef")->IsNull()) r.DtEntRef = q.FieldByName("DtEntRef")->AsDate();
    linhas.push_back(std::move(r));
  }
  // The walk leaves the shared cursor at the end; this returns the grid to its first row.
  q.First();
  ImprimeReforcos(*RDprint1, linhas, DeYmd(DateTimePicker1->Date()), DeYmd(DateTimePicker2->Date()));
}

// ---------------------------------------------------------------- the menu

TOrdemProducaoMenu_JXForm1::TOrdemProducaoMenu_JXForm1(TComponent* owner)
    : TForm(owner, "OrdemProducaoMenu_JXForm1", "Ordem de Produção - JX") {
  OrdemProducaoMenu_JXForm1 = this;
  SetGlobal(OrdemProducaoMenu_JXForm1);
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  constexpr int kMenu = 200;
  // Leaves 740 for the hosting panel beside the menu, enough for the widest hosted form, which is
  // 720.
  SetClientSize(kMenu + 740, 480);
  const core::TitleBar bar =
      core::CriaBarraTituloRegistro(this, this, "Ordem de Produção - JX", 25, kAzul, true);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  PanelClose->OnClick = [this](TObject*) { Close(); };
  PanelMenu = new TPanel(this, "Panel1", this);
  PanelMenu->SetAlign(alLeft);
  PanelMenu->SetWidth(kMenu);
  PanelMenu->SetBevelOuter(bvNone);
  PanelMenu->SetColor(RGB(0xE1, 0xE9, 0xF9));
  Panel2 = new TPanel(this, "Panel2", this);
  Panel2->SetAlign(alClient);
  Panel2->SetBevelOuter(bvNone);
  // Addresses of the button members, in the same order as the captions. Position i leads to
  // Embute(i + 1), so a new order here has to be followed there.
  TSpeedButton** botoes[] = {&SpeedButton1, &SpeedButton2, &SpeedButton3};
  const char* legendas[] = {"Cadastro de Processos", "Reforço de Banhos", "Consultar Reforços"};
  for (int i = 0; i < 3; ++i) {
    auto* b = new TSpeedButton(this, "SpeedButton" + std::to_string(i + 1), PanelMenu);
    b->SetBounds(6, 8 + 44 * i, kMenu - 12, 38);
    b->SetCaption(legendas[i]);
    b->SetFlat(true);
    // The index is captured by value; each button keeps its own number after the loop ends.
    b->OnClick = [this, i](TObject*) { Embute(i + 1); };
    *botoes[i] = b;
  }
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  // Prepares the data module ahead of the first hosted form; without a main connection it does
  // nothing, and the hosted forms try again themselves.
  OnShow = [](TObject*) { GaranteModulo(Principal(nullptr)); };
  OnClose = [this](TObject*, TCloseAction&) { FechaForm(); };
  Created();
}

TOrdemProducaoMenu_JXForm1::~TOrdemProducaoMenu_JXForm1() {
  // Repeats the call made on close for a menu destroyed without closing. After a close there is no
  // hosted form left and the call returns at once.
  FechaForm();
  if (OrdemProducaoMenu_JXForm1 == this) OrdemProducaoMenu_JXForm1 = nullptr;
}

void TOrdemProducaoMenu_JXForm1::FechaForm() {
  if (!embutido_) return;
  TForm* f = embutido_;
  // Cleared before the delete, so code reached during destruction finds no hosted form and cannot
  // free it twice.
  embutido_ = nullptr;
  delete f;  // freed without its closing event, as the menu always did
}

void TOrdemProducaoMenu_JXForm1::Embute(int botao) {
  // An unknown number is ignored before anything is freed, so the form on display stays. It also
  // guarantees that one of the three cases below creates a form.
  if (botao < 1 || botao > 3) return;
  // The old form goes before the new one is built, so at most one is hosted at a time, even when
  // the same button is pressed twice.
  FechaForm();
  TForm* f = nullptr;
  if (botao == 1) f = new TCadProcessos_JXForm1(this);
  if (botao == 2) f = new TReforcoBanho_JXForm1(this);
  if (botao == 3) f = new TReforcoBanhoCons_JXForm1(this);
  f->SetParent(Panel2);
  // Centres the form in the panel. With the panel 740 wide, a form of 720 starts at 370 - 360 = 10
  // and the 520-wide process form at 110.
  f->SetTop(Panel2->Height() / 2 - f->Height() / 2);
  f->SetLeft(Panel2->Width() / 2 - f->Width() / 2);
  // Recorded before Show, so Embutido() already returns the form while its show handler runs.
  embutido_ = f;
  f->Show();
}

}  // namespace quinvo::editions::jx
