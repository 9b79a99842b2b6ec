/*
 * Provides the screen that adds and deletes units of measure and a read-only window with the tax
 * situation code tables. Both forms are registered under their class names with a function that
 * creates them. The units screen keeps ZTbUnidades open while it is showing, uses it for the grid
 * and the duplicate check, and writes through short-lived queries, rereading the list after each
 * change. The tax window touches no database: its constructor lays out the constant tables below
 * as labels, wrapped to the width of their boxes.
 */
#include "products/forms/cad_unidades_form.h"

#include <QFontMetrics>
#include <QLabel>
#include <QString>
#include <algorithm>
#include <cwctype>
#include <vector>

#include "core/data/md.h"
#include "core/forms/module_registry.h"
#include "core/forms/overlay.h"
#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "platform/base/text.h"

namespace quinvo::products {

using namespace quinvo::ui;

namespace {

// The text is the key that goes with the factory, so it has to stay equal to the name other code
// asks for, even if the class is renamed.
const core::ModuleRegistration kUnidades{"TCadUnidadesForm1",
                                         [](TComponent* o) -> TForm* { return new TCadUnidadesForm1(o); }};
const core::ModuleRegistration kTabela{"TTabSitTributariaForm1",
                                       [](TComponent* o) -> TForm* { return new TTabSitTributariaForm1(o); }};

constexpr TColor kAzul = RGB(52, 135, 255);

// The three code tables, one entry per line group (continuations on the
// following lines).
const std::vector<std::vector<const char*>> kOrigem = {
    {"0 - Nacional"},
    {"1 - Estrangeira - Importação direta"},
    {"2 - Estrangeira - Adquirida no mercado interno"},
    {"3 - Nacional, mercadoria ou bem com Conteúdo de", "Importação superior a 40% e inferior ou igual a 70%"},
    {"4 - Nacional, cuja produção tenha sido feita em", "conformidade com os processos produtivos básicos",
     "de que tratam as legislações citadas nos Ajustes"},
    {"5 - Nacional, mercadoria ou bem com Conteúdo de", "Importação inferior ou igual a 40%"},
    {"6 - Estrangeira - Importação direta, sem similar", "nacional, constante em lista da CAMEX"},
    {"7 - Estrangeira - Adquirida no mercado interno, sem", "similar nacional, constante em lista da CAMEX"},
    {"8 - Nacional, mercadoria ou bem com Conteúdo de", "Importação superior a 70%"}};
// Most entries of the origin table are split by hand into several strings, each starting a new
// line. Here and in kSimples each entry is one string, and any wrapping is left to the `tabela`
// lambda.
const std::vector<std::vector<const char*>> kNormal = {
    {"00 - Tributada integralmente"},
    {"10 - Tributada e com cobrança do ICMS por substituição tributária"},
    {"20 - Com redução de base de cálculo"},
    {"30 - Isenta ou não tributada e com cobrança do ICMS por substituição tributária"},
    {"40 - Isenta"},
    {"41-  Não tributada"},
    {"50 - Suspensão"},
    {"51 - Diferimento"},
    {"60 - ICMS cobrado anteriormente por substituição tributária"},
    {"70 - Com redução de base de cálculo e cobrança do ICMS por substituição tributária"},
    {"90 - Outros"}};
const std::vector<std::vector<const char*>> kSimples = {
    {"101 - Tributada pelo Simples Nacional com permissão de crédito"},
    {"102 - Tributada pelo Simples Nacional sem permissão de crédito"},
    {"103 - Isento do ICMS no Simples Nacional para faixa de receita bruta"},
    {"201 - Tributada pelo Simples Nacional com permissão de crédito e com cobrança de ST"},
    {"202 - Tributada pelo Simples Nacional sem permissão de crédito e com cobrança de ST"},
    {"203 - Insençao do ICMS no Simples Nacional para faixa de receita bruta e com cobrança de ST"},
    {"300 - Imune"},
    {"400 - Não tributada pelo Simples Nacional"},
    {"500 - ICMS cobrado anteriormente por ST ou por antecipação"},
    {"900 - Outros"}};

}  // namespace

// Sets the global pointer, builds the controls and leaves the query closed: OnShow opens it and
// OnClose closes it.
TCadUnidadesForm1::TCadUnidadesForm1(TComponent* owner) : TForm(owner, "CadUnidadesForm1", "Cadastro de Unidades") {
  SetGlobal(CadUnidadesForm1);
  CadUnidadesForm1 = this;
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  SetClientSize(300, 420);
  SetColor(clBlack);
  SetPadding(1);
  core::TitleBar bar = core::CriaBarraTituloRegistro(this, this, "Cadastro de Unidades", 25, kAzul, true);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  PanelMinimize = bar.PanelMinimize;
  ZTbUnidades = new db::Query(this, "ZTbUnidades");
  ZTbUnidades->SetConnection(MD->ZConnection1);
  ZTbUnidades->SQL = "SELECT * FROM CADUNIDADES";
  auto* g = new TGroupBox(this, "GroupBox1", this);
  g->SetAlign(alTop);
  g->SetHeight(70);
  g->SetCaption("LANÇAR NOVO REGISTRO");
  auto* l = new TLabel(this, "Label1", g);
  l->SetBounds(10, 18, 80, 16);
  l->SetCaption("Unidade");
  Edit1 = new TEdit(this, "Edit1", g);
  Edit1->SetBounds(10, 34, 80, 24);
  Edit1->SetCharCase(ecUpperCase);
  // With the upper-case setting above, typing "kg" gives "KG", and a third character is not
  // accepted.
  Edit1->SetMaxLength(2);
  BitBtn1 = new TBitBtn(this, "BitBtn1", g);
  BitBtn1->SetCaption("Gravar");
  BitBtn1->SetBounds(190, 32, 90, 28);
  auto* rodape = new TPanel(this, "Panel2");
  rodape->SetAlign(alBottom);
  rodape->SetHeight(40);
  SpeedButton1 = new TSpeedButton(this, "SpeedButton1", rodape);
  SpeedButton1->SetCaption("Excluir");
  SpeedButton1->SetBounds(100, 6, 100, 28);
  // Has no dataset yet; OnShow connects it just before the query is opened.
  auto* fonte = new TDataSource(this, "DataSource1");
  DBGrid1 = new TDBGrid(this, "DBGrid1", this);
  DBGrid1->SetAlign(alClient);
  DBGrid1->SetOptions({dgTitles, dgColLines, dgRowLines, dgRowSelect, dgAlwaysShowSelection});
  DBGrid1->SetDataSource(fonte);
  TColumn* c = DBGrid1->Columns().Add();
  c->FieldName = "UNIDADE";
  c->Title.Caption = " Unidade";
  c->Width = 200;

  BitBtn1->OnClick = [this](TObject*) {
    // The unit as typed: only an empty box is refused.
    const std::string unidade = Edit1->Text();
    if (unidade.empty()) {
      ShowMessage("É necessário preencher todos os campos!");
      return;
    }
    // Needs ZTbUnidades open, as it is while the form shows. The search is made in the loaded
    // list, which is why the list is reread after each insert or delete.
    if (ZTbUnidades->Locate("Unidade", db::Value(unidade))) {
      ShowMessage("Esta unidade já está lançada!");
      return;
    }
    // A query of its own leaves the SELECT of ZTbUnidades untouched. With no owner and living on
    // the stack, it is destroyed when the handler ends, also after an exception.
    db::Query q(nullptr);
    q.SetConnection(MD->ZConnection1);
    q.SQL = "INSERT INTO CadUnidades (Unidade) VALUES (:Par0)";
    q.ParamByName("Par0")->SetAsString(unidade);
    q.ExecSQL();
    // Reopening runs the SELECT again, so the new unit appears in the grid and counts in the next
    // duplicate check. The box is cleared after that, so a failed insert keeps what was typed.
    ZTbUnidades->Close();
    ZTbUnidades->Open();
    Edit1->Clear();
    if (Edit1->CanFocus()) Edit1->SetFocus();
    core::TToastMsg::GravacaoSucesso();
  };
  // Deletes by the value of the current grid row, not by what is in Edit1. Without an open,
  // non-empty list there is no current row to read, hence the early return.
  SpeedButton1->OnClick = [this](TObject*) {
    if (!ZTbUnidades->Active() || ZTbUnidades->IsEmpty()) return;
    db::Query q(nullptr);
    q.SetConnection(MD->ZConnection1);
    q.SQL = "DELETE FROM CadUnidades WHERE Unidade = :Par0";
    q.ParamByName("Par0")->SetAsString(ZTbUnidades->FieldByName("Unidade")->AsString());
    q.ExecSQL();
    ZTbUnidades->Close();
    ZTbUnidades->Open();
  };
  // Letters typed in the grid are turned into capitals, the form in which Edit1 delivers units.
  DBGrid1->OnKeyPress = [](TObject*, wchar_t& key) { key = static_cast<wchar_t>(std::towupper(key)); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  // `fonte` is captured as a pointer by value, because the local variable is gone when this runs;
  // the object itself belongs to the form.
  OnShow = [this, fonte](TObject*) {
    fonte->SetDataSet(ZTbUnidades);
    ZTbUnidades->Open();
    Edit1->Clear();
    if (Edit1->CanFocus()) Edit1->SetFocus();
  };
  OnClose = [this](TObject*, TCloseAction&) { ZTbUnidades->Close(); };
  Created();
}

// All labels are created once here, and there is no OnShow handler, so the window shows the same
// content at each showing.
TTabSitTributariaForm1::TTabSitTributariaForm1(TComponent* owner)
    : TForm(owner, "TabSitTributariaForm1", "Tabela de Situação Tributária") {
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  SetClientSize(1180, 520);
  SetColor(clBlack);
  SetPadding(1);
  core::TitleBar bar = core::CriaBarraTituloRegistro(this, this, "Tabela de Situação Tributária", 25, kAzul, false);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  auto* corpo = new TPanel(this, "Panel1");
  corpo->SetAlign(alClient);
  corpo->SetColor(RGB(249, 249, 249));
  auto* t1 = new TLabel(this, "Label1", corpo);
  t1->SetBounds(10, 8, 1000, 18);
  t1->SetCaption("SITUAÇÃO TRIBUTÁRIA (CST - Regime Normal | CSOSN - Regime Simples Nacional)");
  auto* t2 = new TLabel(this, "Label2", corpo);
  t2->SetBounds(10, 28, 400, 18);
  t2->SetCaption("CONSULTE AS TABELAS ABAIXO");
  // Label1 and Label2 are taken, so the generated names start at Label3. The counter is shared by
  // the three calls below and the names run on from one box to the next.
  int n = 3;
  // Captures by reference, which is fine only because it is called within this constructor and
  // never stored.
  auto tabela = [&](const char* nome, const char* titulo, int x, int w,
                    const std::vector<std::vector<const char*>>& linhas) {
    auto* g = new TGroupBox(this, nome, corpo);
    g->SetBounds(x, 52, w, 410);
    g->SetCaption(titulo);
    int y = 20;
    // Leaves 8 pixels on each side: a box 330 wide gives lines of 314, one 410 wide gives 394.
    const int largura = w - 16;
    for (const auto& entrada : linhas)
      for (const char* linha : entrada) {
        // A line wider than the box continues on the next one, word by word.
        std::string resto = linha;
        while (!resto.empty()) {
          auto* l = new TLabel(this, "Label" + std::to_string(n++), g);
          l->SetBounds(8, y, largura, 16);
          // The width is measured with the label's own font, so the label has to exist before its
          // text is cut.
          const QFontMetrics medida(l->Label()->font());
          std::string cabe = resto;
          // Drops one word at a time from the end until the text fits: if "A B C" is too wide, "A
          // B" is tried, and "C" goes to the next label. A single word wider than the box is kept
          // whole. The cut is always at a blank, so a multi-byte accented letter is never split.
          while (medida.horizontalAdvance(QString::fromStdString(cabe)) > largura) {
            const size_t espaco = cabe.find_last_of(' ');
            if (espaco == std::string::npos || espaco == 0) break;
            cabe.resize(espaco);
            while (!cabe.empty() && cabe.back() == ' ') cabe.pop_back();
          }
          l->SetCaption(cabe);
          // `cabe` is a prefix of `resto`, so this removes just what was shown. It is never empty
          // at this point, so `resto` shrinks on each pass and the loop ends.
          resto.erase(0, std::min(resto.size(), cabe.size()));
          while (!resto.empty() && resto.front() == ' ') resto.erase(0, 1);
          // Rows are 16 high and start at 20, so 24 of them fit in the box height of 410 (20 + 384
          // = 404). Nothing checks this, so count the wrapped lines when adding codes.
          y += 16;
        }
      }
    return g;
  };
  // The boxes stand side by side with gaps of 6: 8 + 330 = 338, then 344 to 754, then 760 to 1170
  // in a window 1180 wide. Widening one means moving those to its right.
  GroupBox1 = tabela("GroupBox1", "TABELA A - ORIGEM DA MERCADORIA", 8, 330, kOrigem);
  GroupBox2 = tabela("GroupBox2", "TABELA B - TRIBUTAÇÃO PELO ICMS - REGIME NORMAL", 344, 410, kNormal);
  GroupBox3 = tabela("GroupBox3", "TABELA B - TRIBUTAÇÃO PELO ICMS - REGIME SIMPLES NACIONAL", 760, 410, kSimples);
  BitBtn1 = new TBitBtn(this, "BitBtn1", corpo);
  BitBtn1->SetCaption("OK");
  // Centred, since 545 + 45 is half of 1180, and below the boxes, which end at 52 + 410 = 462.
  BitBtn1->SetBounds(545, 470, 90, 28);
  BitBtn1->OnClick = [this](TObject*) { Close(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  Created();
}

}  // namespace quinvo::products
