/*
 * Builds the employee registry window and the tab pages it shows in Panel3, one page alive at a
 * time. Pages based on TAbaFuncionario declare each box with the column it edits; the registry
 * reads those columns to load an employee and the same boxes to store one. It also holds the
 * current employee code, the new-employee mode and the five detail queries, which the pages reach
 * through a pointer to it. Detail rows are written as soon as their button is pressed, while page
 * boxes wait for Gravar. Changing page deletes the old one with whatever was not stored.
 */
#include "employees/forms/cad_funcionarios_form.h"

#include <memory>

#include <QLineEdit>

#include "core/data/md.h"
#include "core/forms/module_registry.h"
#include "core/forms/overlay.h"
#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "core/system/globals.h"
#include "core/text/text_routines.h"
#include "dfe/services/cep.h"
#include "dfe/validators/validator.h"
#include "employees/forms/exp_horas_form.h"
#include "employees/forms/lan_horas_form.h"
#include "employees/forms/localizar_funcionarios_form.h"
#include "employees/ppe_sheet.h"
#include "employees/schedule.h"
#include "platform/base/convert.h"
#include "platform/base/text.h"
#include "platform/report/band_report.h"
#include "platform/report/preview.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/edit_mask.h"
#include "registries/common/form_boxes.h"

namespace quinvo::employees {

using namespace quinvo::ui;

namespace {

// A namespace-scope object, so the factory is registered during static initialisation without a
// call from anywhere else.
const core::ModuleRegistration kRegistro{"TCadFuncionarios1Form1",
                                         [](TComponent* owner) { return new TCadFuncionarios1Form1(owner); }};

struct DefAba {
  const char* legenda;
  const char* classe;  // registered class of the hours tabs; empty: built here
};
// The position is the tab number used by AbreAba and MostraAba and paired with the button names in
// the constructor, so an entry cannot be moved on its own. Only entry 6 names a class, because
// MostraAba builds the others itself.
const DefAba kAbas[] = {
    {"Dados Pessoais", ""},       {"Complemento Cadastral", ""}, {"Vale Transporte", ""},
    {"Horas Trabalhadas", ""},    {"Férias e Faltas", ""},       {"EPI´s", ""},
    {"Código de Eventos", "TCadFuncionariosEventosForm1"},       {"Lançamento de Horas", ""},
    {"Exp. Horas", ""},
};

// The 1 in the second field keeps the mask's literal characters in the text, so dates carry their
// slashes and phones their brackets and dash. The last field is the character shown for a blank
// position.
const char* const kData = "!99/99/0000;1;_";
const char* const kFone = "!\\(99\\)99999-9999;1;_";

// A mask nobody filled in counts as empty text instead of a string of blanks and literals. A
// control of another kind also reads as empty.
std::string TextoCaixa(TWinControl* c) {
  if (auto* m = dynamic_cast<TMaskEdit*>(c)) return m->IsEmpty() ? std::string() : m->Text();
  if (auto* e = dynamic_cast<TEdit*>(c)) return e->Text();
  if (auto* b = dynamic_cast<TComboBox*>(c)) return b->Text();
  return {};
}

// The counterpart of TextoCaixa: it handles the same three kinds of control and ignores others.
void PoeTexto(TWinControl* c, const std::string& t) {
  if (auto* m = dynamic_cast<TMaskEdit*>(c)) m->SetText(t);
  else if (auto* e = dynamic_cast<TEdit*>(c)) e->SetText(t);
  else if (auto* b = dynamic_cast<TComboBox*>(c)) b->SetText(t);
}

// A null control, or one that cannot take the focus at the moment, is left alone.
void Foca(TWinControl* c) {
  if (c && c->CanFocus()) c->SetFocus();
}

// The table name is joined into the SQL because a name cannot be a parameter, so it must come from
// a constant, as it does in ReabreDetalhes. Employee and company go in as parameters. The query
// stays open for the grid bound to it.
void Reabre(db::Query& q, db::Connection& conn, const std::string& tabela, int cod, int empresa) {
  q.Close();
  q.SetConnection(&conn);
  q.SQL = "SELECT * FROM " + tabela + " WHERE CodFuncionario = :Par0 AND CodEmpresa = :Par1";
  q.ParamByName("Par0")->SetAsInteger(cod);
  q.ParamByName("Par1")->SetAsInteger(empresa);
  q.Open();
}

// dgEditing is left out of the options, so the grid shows and selects rows while changes go
// through the page's buttons. Each column starts 140 wide and callers adjust it afterwards. A
// second grid on the same page needs its own name instead of the default.
TDBGrid* Grade(TComponent* owner, TWinControl* pai, TDataSource* ds, int left, int top, int w, int h,
               std::initializer_list<std::pair<const char*, const char*>> colunas, const char* nome = "DBGrid1") {
  auto* g = new TDBGrid(owner, nome, pai);
  g->SetBounds(left, top, w, h);
  g->SetDataSource(ds);
  g->SetOptions({dgTitles, dgColLines, dgRowLines, dgRowSelect, dgAlwaysShowSelection});
  for (auto [campo, titulo] : colunas) {
    TColumn* c = g->Columns().Add();
    c->FieldName = campo;
    c->Title.Caption = titulo;
    c->Width = 140;
  }
  return g;
}

}  // namespace

// ---------------------------------------------------------------- tab forms

TAbaFuncionario::TAbaFuncionario(TComponent* owner, std::string_view name, const std::string& titulo, int largura,
                                 int altura)
    : TForm(owner, name, titulo) {
  // The theme is applied from OnCreate and not here, because the derived page has not added its
  // controls yet. Derived constructors call Created() as their last step for that reason.
  SetBorderStyle(bsNone);
  SetClientSize(largura, altura);
  PanelBlue = new TPanel(this, "PanelBlue");
  PanelBlue->SetAlign(alTop);
  PanelBlue->SetHeight(22);
  PanelBlue->SetCaption("   " + titulo);
  PanelBlue->SetColor(RGB(52, 135, 255));
  Corpo = new TPanel(this, "Panel1");
  Corpo->SetAlign(alClient);
  Corpo->SetBevelOuter(bvNone);
  Corpo->SetColor(RGB(249, 249, 249));
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) { SetWindowState(wsNormal); };
}

// The counter gives every label of the page a name of its own; other controls are named by the
// caller.
TLabel* TAbaFuncionario::Rotulo(const std::string& texto, int left, int top, int width) {
  auto* l = new TLabel(this, "LabelAba" + std::to_string(n_++), Corpo);
  l->SetBounds(left, top, width, 16);
  l->SetCaption(texto);
  return l;
}

// The frame is a sibling of the boxes it surrounds, not their parent. It is sent to the back so
// that it does not cover them, and the boxes keep page coordinates.
TGroupBox* TAbaFuncionario::Moldura(const std::string& nome, const std::string& titulo, int left, int top, int width,
                                    int height) {
  auto* g = new TGroupBox(this, nome, Corpo);
  g->SetBounds(left, top, width, height);
  g->SetCaption(titulo);
  g->SendToBack();
  return g;
}

// The label takes the 16 units above the box: with top 8 the label starts at 8 and the box at 24.
// An empty column keeps the box out of caixas, so the registry neither loads nor stores it and the
// page must handle it. The order of calls sets the order of the columns. A size of 0 sets no
// length limit.
TEdit* TAbaFuncionario::Edit(const std::string& nome, const std::string& coluna, const std::string& legenda, int left,
                             int top, int width, int tamanho, TipoCampo tipo) {
  Rotulo(legenda, left, top, width);
  auto* e = new TEdit(this, nome, Corpo);
  e->SetBounds(left, top + 16, width, 22);
  if (tamanho > 0) e->SetMaxLength(tamanho);
  e->SetCharCase(ecUpperCase);
  if (!coluna.empty()) caixas.push_back({coluna, tipo, e, text::Trim(legenda)});
  return e;
}

// Follows the same rules as Edit, with the mask in place of the length limit and the upper-case
// setting.
TMaskEdit* TAbaFuncionario::Mask(const std::string& nome, const std::string& coluna, const std::string& legenda,
                                 int left, int top, int width, const char* mascara, TipoCampo tipo) {
  Rotulo(legenda, left, top, width);
  auto* m = new TMaskEdit(this, nome, Corpo);
  m->SetBounds(left, top + 16, width, 22);
  m->SetEditMask(mascara);
  if (!coluna.empty()) caixas.push_back({coluna, tipo, m, text::Trim(legenda)});
  return m;
}

// Unlike Edit and Mask, this registers the box in every case, so a column name is required.
TComboBox* TAbaFuncionario::Combo(const std::string& nome, const std::string& coluna, const std::string& legenda,
                                  int left, int top, int width, std::vector<std::string> itens) {
  Rotulo(legenda, left, top, width);
  auto* c = new TComboBox(this, nome, Corpo);
  c->SetBounds(left, top + 16, width, 22);
  c->SetCharCase(ecUpperCase);
  for (const auto& i : itens) c->Items().Add(i);
  caixas.push_back({coluna, TipoCampo::Texto, c, text::Trim(legenda)});
  return c;
}

TButton* TAbaFuncionario::Botao(const std::string& nome, const std::string& texto, int left, int top, int width) {
  auto* b = new TButton(this, nome, Corpo);
  b->SetBounds(left, top, width, 28);
  b->SetCaption(texto);
  return b;
}

// The order is that of caixas, and Preenche expects its texts in the same order.
std::vector<std::string> TAbaFuncionario::Colunas() const {
  std::vector<std::string> out;
  for (const auto& c : caixas) out.push_back(c.coluna);
  return out;
}

// A blank box marked mantem_se_vazia is left out altogether, so its column is not among those sent
// to the store. Other blank boxes are sent with an empty text.
CamposFuncionario TAbaFuncionario::Campos() const {
  CamposFuncionario out;
  for (const auto& c : caixas) {
    std::string texto = TextoCaixa(c.controle);
    if (c.mantem_se_vazia && texto.empty()) continue;
    out.push_back({c.coluna, c.tipo, std::move(texto), c.legenda});
  }
  return out;
}

// Texts are matched to boxes by position, not by column name. If the list is shorter than caixas,
// the remaining boxes keep what they show.
void TAbaFuncionario::Preenche(const std::vector<std::string>& textos) {
  for (std::size_t i = 0; i < caixas.size() && i < textos.size(); ++i) {
    std::string t = textos[i];
    // A stored time shows as the box's hh:nn:ss, a stored date as dd/mm/yyyy.
    PoeTexto(caixas[i].controle, t);
  }
}

// Reaches only the boxes held in caixas; one created outside it has to be cleared separately, as
// Novo does with MaskEdit9.
void TAbaFuncionario::Limpa() {
  for (const auto& c : caixas) PoeTexto(c.controle, "");
}

// The control names matter beyond this page: BuscaCEP finds the state, CEP, street, district and
// city as Edit1, Edit2, Edit3, Edit6 and Edit7, and the registry switches Edit2 between read-only
// and editable.
TCadFuncionariosDadosPessoaisForm1::TCadFuncionariosDadosPessoaisForm1(TComponent* owner)
    : TAbaFuncionario(owner, "CadFuncionariosDadosPessoaisForm1", "Dados Pessoais", 1000, 560) {
  using T = TipoCampo;
  Edit("Edit1", "UF", " UF", 8, 8, 40, 2);
  Edit("Edit2", "Cep", "CEP", 56, 8, 90, 8)->SetNumbersOnly(true);
  Edit("Edit3", "Endereco", " Endereço", 154, 8, 330, 50);
  Edit("Edit4", "Numero", " Número", 492, 8, 90, 12);
  Edit("Edit5", "Complemento", " Complemento", 590, 8, 180, 20);
  Edit("Edit6", "Bairro", " Bairro", 778, 8, 200, 24);
  Edit("Edit7", "Cidade", " Município", 8, 52, 220, 24);
  Mask("MaskEdit1", "Telefone", " Telefone", 236, 52, 120, kFone, T::Texto);
  Mask("MaskEdit2", "Celular", " Celular", 364, 52, 120, kFone, T::Texto);
  // Edit sets upper case on every box, so the e-mail has to change it back afterwards.
  Edit("Edit8", "Email", " E-mail", 492, 52, 300, 54)->SetCharCase(ecLowerCase);
  Mask("MaskEdit3", "Nascimento", " Nascimento", 800, 52, 100, kData, T::Data);
  Edit("Edit9", "EstadoCivil", " Estado Civil", 8, 96, 160, 24);
  Edit("Edit10", "Naturalidade", " Naturalidade", 176, 96, 160, 24);
  Edit("Edit11", "Nacionalidade", " Nacionalidade", 344, 96, 160, 24);
  Edit("Edit12", "Conjuge", " Nome do Conjuge", 512, 96, 300, 54);
  Edit("Edit13", "NumDependentes", " Nº Dependentes (filhos ou não)", 8, 140, 200, 0, T::Numero);
  Edit("Edit14", "NumFilhosMenos14", " Nº Filhos menores 14 anos", 216, 140, 200, 0, T::Numero);
  auto* g = new TGroupBox(this, "GroupBox1", Corpo);
  g->SetBounds(4, 184, 990, 140);
  g->SetCaption("Preenchimento exclusivamente p/ casos de dependentes e/ou filhos menores que 14 anos ");
  // Dependants 1 and 3 on the left, 2 and 4 on the right.
  for (int d = 1; d <= 4; ++d) {
    // Integer division gives the row. Dependant 3 lands at left 8 and top 200 + 56 = 256, with
    // Edit19, MaskEdit6 and Edit20. Dependant 4 ends the run at Edit22 and MaskEdit7, and the
    // boxes after the loop continue from there.
    const int left = (d % 2 == 1) ? 8 : 500, top = 200 + ((d - 1) / 2) * 56;
    const std::string n = std::to_string(d);
    Edit("Edit" + std::to_string(13 + 2 * d), "NomeDepend" + n, " Nome", left, top, 250, 54);
    Mask("MaskEdit" + std::to_string(3 + d), "NascDepend" + n, " Nascimento", left + 258, top, 100, kData, T::Data);
    Edit("Edit" + std::to_string(14 + 2 * d), "ParentDepend" + n, " Parentesco", left + 366, top, 110, 24);
  }
  Mask("MaskEdit8", "Admissao", " Admissão", 8, 336, 100, kData, T::Data);
  Edit("Edit23", "Cargo", " Cargo", 116, 336, 250, 54);
  Edit("Edit24", "Salario", " Salário por Mês", 374, 336, 120, 0, T::Numero);
  Edit("Edit25", "Extra", " Extra por Hora", 502, 336, 120, 0, T::Numero);
  Edit("Edit26", "CodFuncContabil", " Cód. Func. Contábil", 630, 336, 150, 24);
  Edit("Edit27", "Funcao", " Função", 8, 380, 250, 24);
  Edit("Edit28", "Setor", " Setor", 266, 380, 250, 24);
  Edit("Edit29", "Beneficios", " Benefícios", 524, 380, 400, 54);
  // The phones and the dates of this tab left blank keep what is stored.
  for (auto& c : caixas)
    if (dynamic_cast<TMaskEdit*>(c.controle)) c.mantem_se_vazia = true;
  // Two hidden boxes that nothing stores or shows: a role choice and the
  // company phone ("Novo" empties it with the other phones).
  auto* papel = new TComboBox(this, "ComboBox1", Corpo);
  // Both hidden boxes are made with new and not through Combo or Mask, so they never enter caixas
  // and Colunas and Campos do not see them.
  papel->SetBounds(800, 380, 160, 22);
  for (const char* i : {"COORDENADOR", "GERAL"}) papel->Items().Add(i);
  papel->SetVisible(false);
  Rotulo(" Telefone Empresa", 800, 424, 120)->SetVisible(false);
  auto* fone = new TMaskEdit(this, "MaskEdit9", Corpo);
  fone->SetBounds(800, 440, 120, 22);
  fone->SetEditMask(kFone);
  fone->SetVisible(false);
  Created();
}

TCadFuncionariosComplCadastralForm1::TCadFuncionariosComplCadastralForm1(TComponent* owner)
    : TAbaFuncionario(owner, "CadFuncionariosComplCadastralForm1", "Complemento Cadastral", 1000, 560) {
  using T = TipoCampo;
  // In this mask a 9 may stay blank and a 0 must be filled, so the first digit of day and month is
  // optional.
  const char* kDataAso = "!90/90/0000;1;_";
  Edit("Edit1", "NomePai", " Nome do Pai", 8, 8, 400, 54);
  // The mother's name lives in NacionalidadePai and the father's
  // nationality in NomeMae, as the stored rows have them.
  Edit("Edit2", "NacionalidadePai", " Nome da Mãe", 500, 8, 400, 54);
  Edit("Edit3", "NomeMae", " Nascionalidade", 8, 52, 200, 24);
  Edit("Edit4", "NacionalidadeMae", " Nascionalidade", 500, 52, 200, 24);
  Edit("Edit5", "PIS", " PIS/PASEP", 8, 96, 150, 24);
  Edit("Edit6", "CTPS", " CTPS", 166, 96, 150, 24);
  Edit("Edit7", "CTPSSerie", " Série", 324, 96, 100, 24);
  Edit("Edit8", "CertMilitar", " Cert. Militar", 432, 96, 150, 24);
  Edit("Edit9", "Raca", " Raça", 590, 96, 150, 24);
  Edit("Edit10", "TituloEleitor", " Título de Eleitor", 8, 140, 150, 24);
  Edit("Edit11", "TituloSecao", " Seção", 166, 140, 100, 24);
  Edit("Edit12", "TituloZona", " Zona", 274, 140, 100, 24);
  Edit("Edit13", "CNH", " CNH", 382, 140, 150, 24);
  Edit("Edit14", "CNHCategoria", " Categoria", 540, 140, 100, 24);
  Edit("Edit15", "Escolaridade", " Nível de Escolaridade", 8, 184, 400, 54);
  Edit("Edit16", "CursoAprimora", " Cursos/Aprimoramentos na área de atuação", 8, 228, 400, 24);
  Edit("Edit17", "CursoExtra", " Cursos Extracurriculares", 8, 272, 400, 54);
  GroupBox1 = new TGroupBox(this, "GroupBox1", Corpo);
  GroupBox1->SetBounds(4, 314, 480, 70);
  GroupBox1->SetCaption("ASO - Atestado de Saúde Ocupacional");
  GroupBox2 = new TGroupBox(this, "GroupBox2", Corpo);
  GroupBox2->SetBounds(496, 314, 480, 70);
  GroupBox2->SetCaption("Período de Experiência");
  // The frames go behind because the four date boxes below are placed on Corpo over them, not
  // inside them.
  for (auto* g : {GroupBox1, GroupBox2}) g->SendToBack();
  Mask("MaskEdit1", "DataEmissaoASO", " Data Emissão", 8, 330, 100, kDataAso, T::Data);
  Mask("MaskEdit2", "DataVencimentoASO", " Data Vencimento", 116, 330, 100, kDataAso, T::Data);
  Mask("MaskEdit3", "DataInicioExp", " Data Início", 500, 330, 100, kDataAso, T::Data);
  Mask("MaskEdit4", "DataFinalExp", " Data Final", 608, 330, 100, kDataAso, T::Data);
  Image1 = new TImage(this, "Image1", Corpo);
  Image1->SetBounds(240, 334, 32, 32);
  Image2 = new TImage(this, "Image2", Corpo);
  Image2->SetBounds(730, 334, 32, 32);
  Timer1 = new TTimer(this, "Timer1");
  Timer2 = new TTimer(this, "Timer2");
  for (auto* t : {Timer1, Timer2}) {
    t->SetInterval(1000);
    t->SetEnabled(false);
  }
  // Avisos starts the counter at 1 with the image hidden. The first tick turns it to 0 and the
  // image stays hidden; the second turns it to 1 and shows it. From then on it changes every
  // second.
  Timer1->OnTimer = [this](TObject*) {
    Pisca1 = 1 - Pisca1;
    Image1->SetVisible(Pisca1 == 1);
  };
  Timer2->OnTimer = [this](TObject*) {
    Pisca2 = 1 - Pisca2;
    Image2->SetVisible(Pisca2 == 1);
  };
  // Puts timers, images and counters in their resting state before an employee is loaded.
  Avisos(false);
  Created();
}

// Everything is reset first, so a warning for the employee shown before does not carry over. Only
// an admitted employee gets past that point. The dates are read from the boxes, so the page must
// be filled before this is called.
void TCadFuncionariosComplCadastralForm1::Avisos(bool admitido) {
  Image1->SetVisible(false);
  Image2->SetVisible(false);
  Timer1->SetEnabled(false);
  Timer2->SetEnabled(false);
  Pisca1 = Pisca2 = 1;
  for (auto* g : {GroupBox1, GroupBox2}) g->Font().SetColor(RGB(160, 160, 164));
  if (!admitido) return;
  const int64_t hoje = Date::Today().Serial();
  // True when the date is at most the given number of days ahead, and also when it has passed.
  // With 30 days, a date of 10 June warns from 11 May on. A blank or unreadable date gives no
  // warning.
  auto vence = [&](const char* nome, int dias) {
    auto* m = Find<TMaskEdit>(nome);
    if (!m || m->IsEmpty()) return false;
    auto d = convert::TryParseDate(m->Text());
    return d && d->Serial() <= hoje + dias;
  };
  // The medical certificate's expiry warns 30 days ahead and the end of the trial period 45 days
  // ahead. Image1 follows the first and Image2 the second.
  Timer1->SetEnabled(vence("MaskEdit2", 30));
  Timer2->SetEnabled(vence("MaskEdit4", 45));
}

// The page has two kinds of box. Those of the monthly payment carry a column and are stored by
// Gravar; Edit6, Edit7 and Edit8 have none and are written by the buttons beside them. The
// handlers ask the registry for the employee at each click, so they follow whichever one is
// current.
TCadFuncionariosValeTransporteForm1::TCadFuncionariosValeTransporteForm1(TComponent* owner,
                                                                         TCadFuncionarios1Form1* registro)
    : TAbaFuncionario(owner, "CadFuncionariosValeTransporteForm1", "Vale Transporte", 1000, 520) {
  using T = TipoCampo;
  Moldura("GroupBox1", "PAGAMENTO MENSAL", 4, 2, 990, 80);
  Edit("Edit1", "QtdePasIda", " Qtde. Passagens IDA", 8, 24, 150, 0, T::Numero);
  Edit("Edit2", "ValoresIda", " Valores", 166, 24, 120, 24, T::Numero);
  Edit("Edit3", "QtdePasVolta", " Qtde. Passagens VOLTA", 294, 24, 150, 0, T::Numero);
  Edit("Edit4", "ValoresVolta", " Valores", 452, 24, 120, 24, T::Numero);
  Edit("Edit5", "LinhasUtil", " Linhas utilizadas", 580, 24, 400, 54);
  Moldura("GroupBox2", "PAGAMENTO AVULSO", 4, 88, 990, 424);
  Edit7 = Edit("Edit7", "", " Linha", 8, 110, 200, 24);
  Edit8 = Edit("Edit8", "", " Valor", 216, 110, 100, 0);
  SpeedButton2 = Botao("SpeedButton2", "OK", 324, 124, 60);
  SpeedButton3 = Botao("SpeedButton3", "Excluir", 392, 124, 80);
  // The data source belongs to the registry and outlives the page; FechaForm closes its query
  // before the page is deleted.
  DBGrid1 = Grade(this, Corpo, registro->DataSource1, 8, 160, 464, 340, {{"LINHA", "Linha"}, {"VALOR", "Valor"}});
  DBGrid1->Columns()[0]->Width = 180;
  DBGrid1->Columns()[1]->Width = 100;
  Edit6 = Edit("Edit6", "", "Total Pago", 500, 110, 120, 0);
  CheckBox1 = new TCheckBox(this, "CheckBox1", Corpo);
  CheckBox1->SetBounds(500, 154, 320, 20);
  CheckBox1->SetCaption("Debitar ao Lançar as Horas Trabalhadas");
  SpeedButton1 = Botao("SpeedButton1", "OK", 628, 124, 60);

  // Writes the balance and the debit choice together. CarregarFuncionario fills both controls
  // again when an employee is loaded.
  SpeedButton1->OnClick = [this, registro](TObject*) {
    if (registro->RecusaDetalhe()) return;
    GravaTotalPago(registro->Conexao(), registro->CodFuncionarioAtual(), registro->Empresa(), CheckBox1->Checked(),
                   Edit6->Text());
  };
  SpeedButton2->OnClick = [this, registro](TObject*) {
    if (registro->RecusaDetalhe()) return;
    // A missing line or value ends the click without a message and leaves the boxes as typed.
    if (text::Trim(Edit7->Text()).empty() || text::Trim(Edit8->Text()).empty()) return;
    InsereDetalhe(registro->Conexao(), "CadFuncionariosValorTransp", registro->CodFuncionarioAtual(),
                  registro->Empresa(),
                  {{"Linha", TipoCampo::Texto, Edit7->Text(), "Linha"}, {"Valor", TipoCampo::Numero, Edit8->Text(), "Valor"}});
    Edit7->SetText("");
    Edit8->SetText("");
    // The query has to be opened again for the grid to show the new row.
    registro->ReabreDetalhes();
    Foca(Edit7);
  };
  SpeedButton3->OnClick = [registro](TObject*) {
    db::Query& q = *registro->ZQuery2;
    // Without a selected row, or while a new employee is being typed, the button does nothing and
    // says nothing.
    if (!q.Active() || q.IsEmpty() || !registro->NovoRegistro().empty()) return;
    // The fare is identified by its line and value, while the other detail tables delete by IDPK.
    // Trailing blanks are cut from the line first.
    ExcluiTarifa(registro->Conexao(), registro->CodFuncionarioAtual(), registro->Empresa(),
                 text::TrimRight(q.FieldByName("Linha")->AsString()), q.FieldByName("Valor")->AsFloat());
    registro->ReabreDetalhes();
  };
  Created();
}

// Creates three blocks of four times: schedule 1, schedule 2 and Saturday. The masks are numbered
// straight through, so block b owns MaskEdit 4b+1 to 4b+4, in the order entry, exit, lunch out,
// lunch return. Bloco relies on that numbering, and CalculaBloco and DuracoesDoHorario rely on the
// order.
TCadFuncionariosTotalHorasTrabForm1::TCadFuncionariosTotalHorasTrabForm1(TComponent* owner)
    : TAbaFuncionario(owner, "CadFuncionariosTotalHorasTrabForm1", "Total de Horas Trabalhadas", 1000, 420) {
  const std::vector<std::string> de{"SEGUNDA-FEIRA", "TERÇA-FEIRA", "QUARTA-FEIRA", "QUINTA-FEIRA", "SEXTA-FEIRA"};
  std::vector<std::string> ate = de;
  ate.push_back("SÁBADO");
  ate.push_back("DOMINGO");
  struct DefBloco {
    const char* sufixo;
    const char* titulo;
    int left, top;
  };
  // Monday to Friday holds schedules 1 and 2; the Saturday frame its own block.
  Moldura("GroupBox1", "DE SEGUNDA À SEXTA FEIRA", 4, 2, 660, 250);
  Moldura("GroupBox2", "SÁBADO", 668, 2, 328, 250);
  // The suffix completes the column names: "HorarioEntrada" with "Di1" gives HorarioEntradaDi1.
  // Saturday has no title, since its frame already says it.
  const DefBloco blocos[] = {{"Di1", "HORÁRIO - 1", 12, 22}, {"Di2", "HORÁRIO - 2", 340, 22}, {"Sa", "", 676, 22}};
  const char* prefixos[] = {"HorarioEntrada", "HorarioSaida", "SaidaAlmoco", "RetornoAlmoco"};
  const char* legendas[] = {"Horário de Entrada", "Horário de Saída", "Saída para Almoço", "Retorno do Almoço"};
  int mask = 1;
  std::vector<TLabel*> pes;
  for (int b = 0; b < 3; ++b) {
    if (*blocos[b].titulo) Rotulo(blocos[b].titulo, blocos[b].left, blocos[b].top, 200);
    for (int i = 0; i < 4; ++i, ++mask)
      Mask("MaskEdit" + std::to_string(mask), std::string(prefixos[i]) + blocos[b].sufixo, legendas[i],
           blocos[b].left, blocos[b].top + 20 + i * 44, 120, mask == 1 ? "99:99:99;1;_" : "!99:99:99;1;_",
           TipoCampo::Hora);
    // Only the weekday schedules have a range of days. Block 0 gets ComboBox1 and ComboBox2, block
    // 1 gets ComboBox3 and ComboBox4, and Gravar looks them up by the same formula.
    if (b < 2) {
      Combo("ComboBox" + std::to_string(2 * b + 1), "SemanaDe" + std::to_string(b + 1), "De", blocos[b].left + 140,
            blocos[b].top + 20, 160, de);
      Combo("ComboBox" + std::to_string(2 * b + 2), "SemanaAte" + std::to_string(b + 1), "Até", blocos[b].left + 140,
            blocos[b].top + 64, 160, ate);
    }
    pes.push_back(Rotulo("", blocos[b].left, blocos[b].top + 200, 300));
  }
  Label7 = pes[0];
  Label14 = pes[1];
  Label19 = pes[2];
  // The total is worked out on leaving the block's fourth box, the return from lunch.
  for (int b = 0; b < 3; ++b) Bloco(b)[3]->OnExit = [this, b](TObject*) { CalculaBloco(b); };
  Created();
}

// n runs from 0 to 2. For Saturday, n = 2, this returns MaskEdit9 to MaskEdit12.
std::vector<TMaskEdit*> TCadFuncionariosTotalHorasTrabForm1::Bloco(int n) const {
  std::vector<TMaskEdit*> out;
  for (int i = 0; i < 4; ++i) out.push_back(Find<TMaskEdit>("MaskEdit" + std::to_string(n * 4 + i + 1)));
  return out;
}

// The result says whether the block can be worked with, not whether a total was shown. One blank
// box is enough to return true and leave the caption alone. An unreadable time shows a message,
// sends the focus back to that box and returns false.
bool TCadFuncionariosTotalHorasTrabForm1::CalculaBloco(int n) {
  BlocoHorario b;
  std::optional<Time>* alvos[] = {&b.entrada, &b.saida, &b.saida_almoco, &b.retorno_almoco};
  auto caixas = Bloco(n);
  TLabel* pe = n == 0 ? Label7 : n == 1 ? Label14 : Label19;
  for (auto* c : caixas)
    if (c->IsEmpty()) return true;
  for (int i = 0; i < 4; ++i) {
    *alvos[i] = convert::TryParseTime(caixas[static_cast<std::size_t>(i)]->Text());
    if (!*alvos[i]) {
      ShowMessage("Preencha corretamente as horas!");
      registries::FocaDepois(caixas[static_cast<std::size_t>(i)]);
      return false;
    }
  }
  // The free function needs its namespace here because the member of the same name hides it.
  pe->SetCaption(std::string(n == 2 ? "Total de horas sábado: " : "Total de horas diário: ") +
                 HorasMinutos(employees::CalculaBloco(b).trabalhado));
  return true;
}

// Neither box has a column, so Gravar does not carry them; a row exists only once the OK button
// has inserted it.
TCadFuncionariosFaltasFeriasForm1::TCadFuncionariosFaltasFeriasForm1(TComponent* owner,
                                                                     TCadFuncionarios1Form1* registro)
    : TAbaFuncionario(owner, "CadFuncionariosFaltasFeriasForm1", "Faltas e Férias", 700, 420) {
  Edit1 = Edit("Edit1", "", "Descrição", 8, 8, 300, 24);
  MaskEdit1 = Mask("MaskEdit1", "", "Data", 316, 8, 100, "!90/90/0000;1;_", TipoCampo::Data);
  SpeedButton1 = Botao("SpeedButton1", "OK", 424, 22, 60);
  SpeedButton2 = Botao("SpeedButton2", "Excluir", 492, 22, 80);
  DBGrid1 = Grade(this, Corpo, registro->DataSource2, 8, 60, 560, 320, {{"DESCRICAO", "Descrição"}, {"DATA", "Data"}});
  DBGrid1->Columns()[1]->Width = 94;
  DBGrid1->Columns()[1]->Alignment = taCenter;
  SpeedButton1->OnClick = [this, registro](TObject*) {
    if (registro->RecusaDetalhe()) return;
    if (text::Trim(Edit1->Text()).empty() || MaskEdit1->IsEmpty()) return;
    InsereDetalhe(registro->Conexao(), "CadFuncionariosFeriasFaltas", registro->CodFuncionarioAtual(),
                  registro->Empresa(),
                  {{"Descricao", TipoCampo::Texto, Edit1->Text(), "Descrição"},
                   {"Data", TipoCampo::Data, MaskEdit1->Text(), "Data"}});
    Edit1->SetText("");
    MaskEdit1->SetText("");
    registro->ReabreDetalhes();
    Foca(Edit1);
  };
  SpeedButton2->OnClick = [registro](TObject*) {
    db::Query& q = *registro->ZQuery3;
    if (!q.Active() || q.IsEmpty() || !registro->NovoRegistro().empty()) return;
    // IDPK is not a grid column, but the query selects all columns, so the key of the current row
    // is available.
    ExcluiDetalhe(registro->Conexao(), "CadFuncionariosFeriasFaltas", q.FieldByName("IDPK")->AsInteger());
    registro->ReabreDetalhes();
  };
  Created();
}


namespace {

// The value passes through its text form before being parsed, so NULL and a text that is no date
// both give an empty result, which the printed sheet receives as a missing date.
std::optional<Date> DataDe(db::Query& q, const char* campo) {
  auto* f = q.FieldByName(campo);
  if (f->IsNull()) return std::nullopt;
  return convert::TryParseDate(TextoValor(f->AsVariant()));
}

std::string Campo(db::Query& q, const char* campo) { return TextoValor(q.FieldByName(campo)->AsVariant()); }

}  // namespace

// Three independent lists share the page, each with its boxes, grid, query and table. ZQuery4
// holds the items, ZQuery5 the training and ZQuery6 the deliveries, and the handlers below must
// keep each query with its own table.
TCadFuncionariosEPIsForm1::TCadFuncionariosEPIsForm1(TComponent* owner, TCadFuncionarios1Form1* registro)
    : TAbaFuncionario(owner, "CadFuncionariosEPIsForm1", "EPI's", 1000, 576) {
  auto moldura = [&](const char* nome, const char* titulo, int top, int altura) {
    Moldura(nome, titulo, 4, top, 990, altura);
  };
  moldura("GroupBox1", "Ficha de controle de entrega de EPI´s", 4, 172);
  moldura("GroupBox2", "Recebeu palestra de integração e treinamento em", 180, 160);
  moldura("GroupBox3", "Entrega de Material", 344, 176);
  Edit1 = Edit("Edit1", "", "Código", 12, 22, 120, 24);
  Edit2 = Edit("Edit2", "", "Descrição do EPI", 140, 22, 300, 24);
  SpeedButton1 = Botao("SpeedButton1", "&OK", 448, 36, 60);
  SpeedButton2 = Botao("SpeedButton2", "Excluir", 516, 36, 80);
  DBGrid1 = Grade(this, Corpo, registro->DataSource3, 12, 70, 600, 96, {{"CODIGO", "Código"}, {"DESCRICAO", "Descrição"}});
  Edit3 = Edit("Edit3", "", "Mês", 12, 198, 120, 24);
  Edit4 = Edit("Edit4", "", "Ano", 140, 198, 80, 24);
  Edit4->SetNumbersOnly(true);
  SpeedButton3 = Botao("SpeedButton3", "OK", 228, 212, 60);
  SpeedButton4 = Botao("SpeedButton4", "Excluir", 296, 212, 80);
  DBGrid2 = Grade(this, Corpo, registro->DataSource4, 12, 246, 400, 86, {{"MES", "Mês"}, {"ANO", "ANO"}}, "DBGrid2");
  Edit5 = Edit("Edit5", "", "Código", 12, 362, 120, 24);
  MaskEdit1 = Mask("MaskEdit1", "", "Dt. Liberação", 140, 362, 100, "!99/99/0000;1;_", TipoCampo::Data);
  Edit6 = Edit("Edit6", "", "C.A.", 248, 362, 120, 24);
  Edit6->SetNumbersOnly(true);
  MaskEdit2 = Mask("MaskEdit2", "", "Dt. Devolução", 376, 362, 100, "!99/99/0000;1;_", TipoCampo::Data);
  SpeedButton6 = Botao("SpeedButton6", "OK", 484, 376, 60);
  SpeedButton7 = Botao("SpeedButton7", "Excluir", 552, 376, 80);
  DBGrid3 = Grade(this, Corpo, registro->DataSource5, 12, 410, 620, 100,
                  {{"CODIGO", "Código"}, {"DTLIBERACAO", "Dt. Liberação"}, {"CA", "C.A."}, {"DTDEVOLUCAO", "Dt. Devolução"}}, "DBGrid3");
  SpeedButton5 = Botao("SpeedButton5", "Imprimir", 880, 522, 110);
  // Column widths and alignments of the three grids.
  auto coluna = [](TDBGrid* g, int i, int largura, bool centro) {
    // A width of 0 keeps the 140 set by Grade.
    if (largura > 0) g->Columns()[i]->Width = largura;
    if (centro) g->Columns()[i]->Alignment = taCenter;
  };
  coluna(DBGrid1, 0, 0, true);
  coluna(DBGrid1, 1, 431, false);
  coluna(DBGrid2, 0, 0, true);
  coluna(DBGrid2, 1, 131, false);
  coluna(DBGrid3, 0, 0, true);
  coluna(DBGrid3, 1, 94, false);
  coluna(DBGrid3, 2, 131, true);
  coluna(DBGrid3, 3, 94, true);

  // This helper and the next are copied into the click handlers, which run long after the
  // constructor has returned. They therefore capture the registry pointer by value and nothing
  // local to the constructor.
  auto insere = [registro](const char* tabela, const CamposFuncionario& campos) {
    InsereDetalhe(registro->Conexao(), tabela, registro->CodFuncionarioAtual(), registro->Empresa(), campos);
    registro->ReabreDetalhes();
  };
  // Deletes the row the grid stands on. It stops quietly when the query is closed or empty, or
  // when a new employee is being typed.
  auto exclui = [registro](db::Query* q, const char* tabela) {
    if (!q->Active() || q->IsEmpty() || !registro->NovoRegistro().empty()) return;
    ExcluiDetalhe(registro->Conexao(), tabela, q->FieldByName("IDPK")->AsInteger());
    registro->ReabreDetalhes();
  };
  auto cheio = [](TEdit* e) { return !text::Trim(e->Text()).empty(); };
  // RecusaDetalhe is tested first and explains itself with a message; an empty box just ends the
  // click. The boxes are emptied only after the insert, so an error leaves the typed text in
  // place.
  SpeedButton1->OnClick = [=, this](TObject*) {
    if (registro->RecusaDetalhe() || !cheio(Edit1) || !cheio(Edit2)) return;
    insere("CadFuncionariosFichaCtrlEPIs", {{"Codigo", TipoCampo::Texto, Edit1->Text(), "Código"},
                                            {"Descricao", TipoCampo::Texto, Edit2->Text(), "Descrição do EPI"}});
    Edit1->SetText("");
    Edit2->SetText("");
    Foca(Edit1);
  };
  SpeedButton3->OnClick = [=, this](TObject*) {
    if (registro->RecusaDetalhe() || !cheio(Edit3) || !cheio(Edit4)) return;
    insere("CadFuncionariosTreinamentoEPIs",
           {{"Mes", TipoCampo::Texto, Edit3->Text(), "Mês"}, {"Ano", TipoCampo::Numero, Edit4->Text(), "Ano"}});
    Edit3->SetText("");
    Edit4->SetText("");
    Foca(Edit3);
  };
  SpeedButton6->OnClick = [=, this](TObject*) {
    // All four boxes are needed, the return date included.
    if (registro->RecusaDetalhe() || !cheio(Edit5) || !cheio(Edit6) || MaskEdit1->IsEmpty() || MaskEdit2->IsEmpty())
      return;
    insere("CadFuncionariosEntrMaterialEPIs", {{"Codigo", TipoCampo::Texto, Edit5->Text(), "Código"},
                                               {"DtLiberacao", TipoCampo::Data, MaskEdit1->Text(), "Dt. Liberação"},
                                               {"CA", TipoCampo::Texto, Edit6->Text(), "C.A."},
                                               {"DtDevolucao", TipoCampo::Data, MaskEdit2->Text(), "Dt. Devolução"}});
    for (auto* e : {Edit5, Edit6}) e->SetText("");
    MaskEdit1->SetText("");
    MaskEdit2->SetText("");
    Foca(Edit5);
  };
  SpeedButton2->OnClick = [=](TObject*) { exclui(registro->ZQuery4, "CadFuncionariosFichaCtrlEPIs"); };
  SpeedButton4->OnClick = [=](TObject*) { exclui(registro->ZQuery5, "CadFuncionariosTreinamentoEPIs"); };
  SpeedButton7->OnClick = [=](TObject*) { exclui(registro->ZQuery6, "CadFuncionariosEntrMaterialEPIs"); };
  // The name comes from the box on screen, while role, admission and sector are read from the
  // stored row. Without such a row those three stay empty and the sheet is printed all the same.
  SpeedButton5->OnClick = [registro](TObject*) {
    DadosFichaEPI d;
    d.nome = registro->Edit1->Text();
    if (auto v = LeFuncionario(registro->Conexao(), registro->CodFuncionarioAtual(), registro->Empresa(),
                               {"Funcao", "Admissao", "Setor"})) {
      d.funcao = (*v)[0];
      d.admissao = (*v)[1];
      d.setor = (*v)[2];
    }
    d.empresa = ExtraiCampo(2, "|", TextoEmpresa);
    // These are the queries behind the three grids, so walking through them also moves the grids'
    // current rows.
    db::Query *itens = registro->ZQuery4, *treinos = registro->ZQuery5, *entregas = registro->ZQuery6;
    // The window stays responsive: pending messages run once per row read.
    auto atende = [] {
      if (Application) Application->ProcessMessages();
    };
    // A closed query is skipped, and its section of the sheet gets no rows.
    if (itens->Active())
      for (itens->First(); !itens->Eof(); itens->Next()) {
        atende();
        d.itens.emplace_back(Campo(*itens, "Codigo"), Campo(*itens, "Descricao"));
      }
    if (treinos->Active())
      for (treinos->First(); !treinos->Eof(); treinos->Next()) {
        atende();
        d.treinos.emplace_back(Campo(*treinos, "Mes"), Campo(*treinos, "Ano"));
      }
    if (entregas->Active())
      for (entregas->First(); !entregas->Eof(); entregas->Next()) {
        atende();
        d.entregas.push_back({Campo(*entregas, "Codigo"), DataDe(*entregas, "DtLiberacao"), Campo(*entregas, "CA"),
                              DataDe(*entregas, "DtDevolucao")});
      }
    report::TRDprint rd(registro);
    rd.Titulo = "Ficha de Controle de Entrega de EPIs";
    ImprimeFichaEPI(rd, d);
  };
  Created();
}

// ---------------------------------------------------------------- registry

TCadFuncionarios1Form1::TCadFuncionarios1Form1(TComponent* owner, db::Connection* conn)
    : TForm(owner, "CadFuncionarios1Form1", "Cadastro de Funcionários"),
      conn_(conn ? conn : (MD ? static_cast<db::Connection*>(MD->ZConnection1) : nullptr)) {
  // A connection passed in wins over that of MD. With neither, conn_ is null, and loading the
  // employee list on show dereferences it, so one of them must exist by then.
  CadFuncionarios1Form1 = this;
  SetGlobal(CadFuncionarios1Form1);
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  // Fits a 1366 by 768 desktop with its taskbar: the pages are at most 576 high.
  SetClientSize(1300, 720);
  SetColor(clBlack);
  SetPadding(1);
  core::TitleBar bar = core::CriaBarraTitulo(this, this, "   Cadastro de Funcionários", 25, RGB(52, 135, 255));
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  auto* corpo = new TPanel(this, "Panel1");
  corpo->SetAlign(alClient);
  corpo->SetBevelOuter(bvNone);
  corpo->SetColor(RGB(249, 249, 249));
  registries::CaixasFormulario caixas(this, "LabelFunc");
  Edit1 = caixas.Edit("Edit1", corpo, "Nome", 180, 8, 420, 40);
  MaskEdit1 = caixas.Mask("MaskEdit1", corpo, "CPF", 608, 8, 130, "999.999.999-99;1;_");
  MaskEdit2 = caixas.Mask("MaskEdit2", corpo, "RG", 746, 8, 130, "!aa.aaa.aaa-aa;1;_");
  MaskEdit2->LineEdit()->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
  auto* situacao = new TGroupBox(this, "GroupBox1", corpo);
  situacao->SetBounds(890, 4, 400, 50);
  situacao->SetCaption("SITUAÇÃO");
  int x = 10;
  for (auto [ptr, nome, texto] : {std::tuple{&RadioButton1, "RadioButton1", "Admitido"},
                                  std::tuple{&RadioButton2, "RadioButton2", "Cancelado"},
                                  std::tuple{&RadioButton3, "RadioButton3", "Demitido"}}) {
    *ptr = new TRadioButton(this, nome, situacao);
    (*ptr)->SetBounds(x, 20, 110, 20);
    (*ptr)->SetCaption(texto);
    x += 120;
  }
  // Paired with kAbas by position. The numbers skip because the missing ones belong to the buttons
  // of the footer.
  const char* nomes_abas[] = {"SpeedButton5", "SpeedButton9", "SpeedButton10", "SpeedButton11", "SpeedButton13",
                              "SpeedButton14", "SpeedButton15", "SpeedButton16", "SpeedButton17"};
  for (int i = 0; i < 9; ++i) {
    auto* b = new TSpeedButton(this, nomes_abas[i], corpo);
    b->SetBounds(8, 70 + i * 40, 160, 36);
    b->SetCaption(kAbas[i].legenda);
    // i is captured by value, so each button keeps its own tab number after the loop ends.
    b->OnClick = [this, i](TObject*) { AbreAba(i); };
    Abas.push_back(b);
  }
  Panel3 = new TPanel(this, "Panel3", corpo);
  Panel3->SetBounds(176, 64, 1116, 576);
  Panel3->SetBevelOuter(bvNone);
  auto* rodape = new TPanel(this, "Panel2", corpo);
  rodape->SetBounds(8, 644, 1284, 48);
  // This button has no caption; it runs the CEP lookup for the personal tab.
  SpeedButton8 = caixas.Botao("SpeedButton8", rodape, "", 8, 8, 40);
  SpeedButton7 = caixas.Botao("SpeedButton7", rodape, "Voltar", 56, 8);
  SpeedButton6 = caixas.Botao("SpeedButton6", rodape, "Avançar", 162, 8);
  SpeedButton12 = caixas.Botao("SpeedButton12", rodape, "Imprimir", 268, 8);
  SpeedButton4 = caixas.Botao("SpeedButton4", rodape, "Localizar", 374, 8);
  SpeedButton3 = caixas.Botao("SpeedButton3", rodape, "Excluir", 480, 8);
  SpeedButton2 = caixas.Botao("SpeedButton2", rodape, "Gravar", 586, 8);
  SpeedButton1 = caixas.Botao("SpeedButton1", rodape, "Novo", 692, 8);

  // The numbering is shifted by one: ZQuery2 feeds DataSource1, and so on up to ZQuery6 with
  // DataSource5. The pages name both sides, so the two arrays must keep the same order.
  db::Query** consultas[] = {&ZQuery2, &ZQuery3, &ZQuery4, &ZQuery5, &ZQuery6};
  TDataSource** fontes[] = {&DataSource1, &DataSource2, &DataSource3, &DataSource4, &DataSource5};
  for (int i = 0; i < 5; ++i) {
    *consultas[i] = new db::Query(this, "ZQuery" + std::to_string(i + 2));
    *fontes[i] = new TDataSource(this, "DataSource" + std::to_string(i + 1));
    (*fontes[i])->SetDataSet(*consultas[i]);
  }

  SpeedButton1->OnClick = [this](TObject*) { Novo(); };
  SpeedButton2->OnClick = [this](TObject*) { Gravar(); };
  SpeedButton3->OnClick = [this](TObject*) { Excluir(); };
  SpeedButton4->OnClick = [this](TObject*) { Localizar(); };
  SpeedButton6->OnClick = [this](TObject*) { AvancarFuncionario(); };
  SpeedButton7->OnClick = [this](TObject*) { VoltarFuncionario(); };
  SpeedButton8->OnClick = [this](TObject*) { BuscaCEP(); };
  SpeedButton12->OnClick = [this](TObject*) { ImprimirFuncionarios(); };
  MaskEdit1->OnExit = [this](TObject*) { SaiuCPF(); };
  MaskEdit2->OnExit = [this](TObject*) { SaiuRG(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  // The list of employees has to be loaded first, because opening the tab shows the list's current
  // employee.
  OnShow = [this](TObject*) {
    AbrirTabelasFuncionarios();
    AbreAba(0);
  };
  // The page goes first, while the queries its grids use still exist; after that their SQL and the
  // list are cleared.
  OnClose = [this](TObject*, TCloseAction&) {
    FechaForm();
    FecharTabelasFuncionarios();
  };
  Created();
}

// The global is cleared only if it still points here, so destroying an older window does not
// detach a newer one.
TCadFuncionarios1Form1::~TCadFuncionarios1Form1() {
  if (CadFuncionarios1Form1 == this) CadFuncionarios1Form1 = nullptr;
}

// Reads the global at each call, so a change of company applies from the next query on.
int TCadFuncionarios1Form1::Empresa() const { return CodEmpresaAtual; }

// The queries are closed before the page with their grids is deleted. aba_ is a second pointer to
// the same object as aberta_, so it is only reset. Calling this with no page open does no harm.
void TCadFuncionarios1Form1::FechaForm() {
  for (auto* q : {ZQuery2, ZQuery3, ZQuery4, ZQuery5, ZQuery6}) q->Close();
  delete aberta_;
  aberta_ = nullptr;
  aba_ = nullptr;
}

// Tabs 0 to 5 move the highlight; 6 to 8 leave it where it was. The page is built before the
// employee is loaded, because the load asks the page for its columns.
void TCadFuncionarios1Form1::AbreAba(int n) {
  if (n < 0 || n >= 9) return;
  if (n < 6)
    for (int i = 0; i < 9; ++i) {
      Abas[static_cast<std::size_t>(i)]->SetFlat(i != n);
      Abas[static_cast<std::size_t>(i)]->Font().SetStyle(i == n ? TFontStyles{fsBold} : TFontStyles{});
    }
  if (!MostraAba(n)) return;
  CarregarFuncionario();
  Foca(Edit1);
}

// Removes the current page before building the next, so when no page can be made the panel is left
// empty and the result is false. It loads no data: AbreAba does that afterwards, and Novo wants
// the boxes blank.
bool TCadFuncionarios1Form1::MostraAba(int n) {
  FechaForm();
  TForm* f = nullptr;
  switch (n) {
    case 0: f = new TCadFuncionariosDadosPessoaisForm1(this); break;
    case 1: f = new TCadFuncionariosComplCadastralForm1(this); break;
    case 2: f = new TCadFuncionariosValeTransporteForm1(this, this); break;
    case 3: f = new TCadFuncionariosTotalHorasTrabForm1(this); break;
    case 4: f = new TCadFuncionariosFaltasFeriasForm1(this, this); break;
    case 5: f = new TCadFuncionariosEPIsForm1(this, this); break;
    case 7: f = new TCadFuncionariosLanHorasForm1(this, this); break;
    case 8: f = new TCadFuncionariosExpHorasForm1(this, this); break;
    default:
      if (auto fabrica = core::FabricaDoModulo(kAbas[n].classe)) f = fabrica(this);
  }
  if (!f) return false;
  aberta_ = f;
  // Null for a page that is not based on TAbaFuncionario, so code using the page's columns has to
  // test it.
  aba_ = dynamic_cast<TAbaFuncionario*>(f);
  f->SetBorderStyle(bsNone);
  f->SetParent(Panel3);
  // Centres the page. In a panel 1116 by 576, a page of 1000 by 520 goes to left 558 - 500 = 58
  // and top 288 - 260 = 28.
  f->SetTop(Panel3->Height() / 2 - f->Height() / 2);
  f->SetLeft(Panel3->Width() / 2 - f->Width() / 2);
  f->Show();
  return true;
}

// True means that the caller must stop, and the user has already been told why. A detail row is
// stored under an employee code, which a new employee does not have until it is saved.
bool TCadFuncionarios1Form1::RecusaDetalhe() {
  if (cod_atual_ > 0 && novo_.empty()) return false;
  ShowMessage("É necessário cadastrar um funcionário!");
  return true;
}

// All five queries are closed, then only those of the visible page are opened for the current
// employee. The pages call this after each insert or delete so that the grids read the tables
// again.
void TCadFuncionarios1Form1::ReabreDetalhes() {
  for (auto* q : {ZQuery2, ZQuery3, ZQuery4, ZQuery5, ZQuery6}) q->Close();
  if (dynamic_cast<TCadFuncionariosEPIsForm1*>(aba_)) {
    Reabre(*ZQuery4, *conn_, "CadFuncionariosFichaCtrlEPIs", cod_atual_, Empresa());
    Reabre(*ZQuery5, *conn_, "CadFuncionariosTreinamentoEPIs", cod_atual_, Empresa());
    Reabre(*ZQuery6, *conn_, "CadFuncionariosEntrMaterialEPIs", cod_atual_, Empresa());
  }
  if (dynamic_cast<TCadFuncionariosValeTransporteForm1*>(aba_))
    Reabre(*ZQuery2, *conn_, "CadFuncionariosValorTransp", cod_atual_, Empresa());
  if (dynamic_cast<TCadFuncionariosFaltasFeriasForm1*>(aba_))
    Reabre(*ZQuery3, *conn_, "CadFuncionariosFeriasFaltas", cod_atual_, Empresa());
}

void TCadFuncionarios1Form1::AbrirTabelasFuncionarios() {
  funcionarios_.Carrega(CodigosFuncionarios(*conn_, Empresa()));
  funcionarios_.Primeiro();
}

// Runs when the window closes. Clearing the list means that the next show starts from a fresh read
// of the codes.
void TCadFuncionarios1Form1::FecharTabelasFuncionarios() {
  for (auto* q : {ZQuery2, ZQuery3, ZQuery4, ZQuery5, ZQuery6}) {
    q->Close();
    q->SQL.Clear();
  }
  funcionarios_.Carrega({});
}

// The employee is loaded again even if the position did not change, so text typed but not stored
// is replaced here as well.
void TCadFuncionarios1Form1::AvancarFuncionario() {
  funcionarios_.Avanca("Fim do Arquivo...");
  CarregarFuncionario();
}

void TCadFuncionarios1Form1::VoltarFuncionario() {
  funcionarios_.Volta("Início do Arquivo...");
  CarregarFuncionario();
}

// Reloads the list's current employee without moving and drops a new employee being typed.
void TCadFuncionarios1Form1::Navegar() {
  novo_.clear();
  CarregarFuncionario();
}

// Loads the current employee into the header and the open page with one read. The column list has
// three stretches: the four header columns, the page's columns from base, and on the hours page
// the three stored totals from totais. There the page adds 12 times and 4 day boxes, so totais is
// 20 and the totals are items 20 to 22.
void TCadFuncionarios1Form1::CarregarFuncionario() {
  const bool tem = !funcionarios_.Vazio();
  Edit1->SetReadOnly(!tem);
  SpeedButton2->SetEnabled(tem);
  // Showing another employee ends the new-employee mode.
  novo_.clear();
  cod_atual_ = funcionarios_.Atual();
  std::vector<std::string> colunas{"Nome", "CPF", "RG", "Situacao"};
  const std::size_t base = colunas.size();
  if (aba_)
    for (const auto& c : aba_->Colunas()) colunas.push_back(c);
  const std::size_t totais = colunas.size();
  auto* horario = dynamic_cast<TCadFuncionariosTotalHorasTrabForm1*>(aba_);
  if (horario)
    for (const char* c : {"TotalHorasDi1", "TotalHorasDi2", "TotalHorasSa"}) colunas.push_back(c);
  // Without an employee or a stored row, blanks of the same length stand in, so the indexes below
  // stay valid and the boxes are emptied.
  auto linha = cod_atual_ > 0 ? LeFuncionario(*conn_, cod_atual_, Empresa(), colunas) : std::nullopt;
  std::vector<std::string> v = linha ? *linha : std::vector<std::string>(colunas.size());
  Edit1->SetText(v[0]);
  MaskEdit1->SetText(v[1]);
  // The RG goes in through its display pattern.
  {
    const ui::EditMask rg("!CC.999.999-CC;1;_");
    MaskEdit2->SetText(v[2].empty() ? std::string() : rg.ToTextUtf8(rg.FromTextUtf8(v[2])));
  }
  // The letters are the ones GravarFuncionario writes; any other stored value leaves all three
  // buttons off.
  RadioButton1->SetChecked(v[3] == "A");
  RadioButton2->SetChecked(v[3] == "C");
  RadioButton3->SetChecked(v[3] == "D");
  if (!v[3].empty() && v[3] != "A" && v[3] != "C" && v[3] != "D")
    for (auto* r : {RadioButton1, RadioButton2, RadioButton3}) r->SetChecked(false);
  if (aba_)
    aba_->Preenche(std::vector<std::string>(v.begin() + static_cast<long>(base), v.begin() + static_cast<long>(totais)));
  if (auto* p = dynamic_cast<TCadFuncionariosDadosPessoaisForm1*>(aba_)) p->Find<TEdit>("Edit2")->SetReadOnly(!tem);
  // Has to come after the buttons and the boxes are filled, because the warnings depend on the
  // admitted state and the dates shown.
  if (auto* c = dynamic_cast<TCadFuncionariosComplCadastralForm1*>(aba_)) c->Avisos(RadioButton1->Checked());
  if (horario) {
    for (int b = 0; b < 3; ++b) horario->CalculaBloco(b);
    // The feet end up showing the stored totals, so an employee without a
    // complete block does not keep the caption of the one shown before.
    horario->Label7->SetCaption("Total de horas diário: " + v[totais]);
    horario->Label14->SetCaption("Total de horas diário: " + v[totais + 1]);
    horario->Label19->SetCaption("Total de horas sábado: " + v[totais + 2]);
  }
  if (auto* t = dynamic_cast<TCadFuncionariosValeTransporteForm1*>(aba_)) {
    auto total = cod_atual_ > 0 ? LeTotalPago(*conn_, cod_atual_, Empresa()) : std::nullopt;
    t->CheckBox1->SetChecked(total && total->debitar);
    std::string texto;
    // The thousands dots are taken out, so 1.234,50 appears as 1234,50. Without a balance row the
    // box stays empty, which keeps it apart from a stored zero.
    if (total) {
      texto = convert::FormatMoney(total->total, 2);
      std::erase(texto, '.');
    }
    t->Edit6->SetText(texto);
  }
  // Comes last, when cod_atual_ already holds the employee whose rows are to be read.
  ReabreDetalhes();
}

// Prepares a blank entry and writes nothing. cod_atual_ keeps its old value; it is novo_ that
// makes GravarFuncionario create an employee and RecusaDetalhe turn detail rows away until then.
// The mode ends with a successful store or when an employee is loaded.
void TCadFuncionarios1Form1::Novo() {
  // The personal tab, not loaded; the tab buttons keep their look.
  MostraAba(0);
  novo_ = "S";
  Edit1->SetReadOnly(false);
  SpeedButton2->SetEnabled(true);
  // The fresh personal tab of a new employee takes a CEP even in an empty registry.
  if (auto* p = dynamic_cast<TCadFuncionariosDadosPessoaisForm1*>(aba_)) p->Find<TEdit>("Edit2")->SetReadOnly(false);
  Edit1->SetText("");
  MaskEdit1->SetText("");
  MaskEdit2->SetText("");
  // With no button chosen, GravarFuncionario sends no Situacao at all.
  for (auto* r : {RadioButton1, RadioButton2, RadioButton3}) r->SetChecked(false);
  if (aba_) aba_->Limpa();
  if (auto* p = dynamic_cast<TCadFuncionariosDadosPessoaisForm1*>(aba_)) p->Find<TMaskEdit>("MaskEdit9")->SetText("");
  Foca(Edit1);
}

// Gives three entries, schedule 1, schedule 2 and Saturday, when the hours page is open, and an
// empty list otherwise. Callers must check the page before indexing. Blank times are allowed here,
// unlike in the page's own CalculaBloco, which stops at them.
void TCadFuncionarios1Form1::DuracoesDoHorario(std::vector<DuracoesBloco>& d) {
  d.clear();
  auto* h = dynamic_cast<TCadFuncionariosTotalHorasTrabForm1*>(aba_);
  if (!h) return;
  const char* legendas[] = {"Horário de Entrada", "Horário de Saída", "Saída para Almoço", "Retorno do Almoço"};
  for (int b = 0; b < 3; ++b) {
    BlocoHorario bloco;
    auto caixas = h->Bloco(b);
    std::optional<Time>* alvos[] = {&bloco.entrada, &bloco.saida, &bloco.saida_almoco, &bloco.retorno_almoco};
    // A time that cannot be read stops the store with its column's error,
    // which the application's error box shows.
    for (int i = 0; i < 4; ++i) {
      auto* c = caixas[static_cast<std::size_t>(i)];
      if (c->IsEmpty()) continue;
      *alvos[i] = convert::ParseTime(c->Text(), legendas[i]);
    }
    // A block with a blank time has durations of zero.
    d.push_back(employees::CalculaBloco(bloco));
  }
}

// Holds the checks that need the user; the writing is left to GravarFuncionario. Name and CPF only
// have to be filled in, and the CPF's digits are not verified at this point.
void TCadFuncionarios1Form1::Gravar() {
  if (text::Trim(Edit1->Text()).empty() || MaskEdit1->IsEmpty()) {
    ShowMessage("É necessário preencher o nome e o CPF do funcionário!");
    return;
  }
  if (auto* h = dynamic_cast<TCadFuncionariosTotalHorasTrabForm1*>(aba_)) {
    std::vector<DuracoesBloco> d;
    DuracoesDoHorario(d);
    // Saturday has no range of days, so only blocks 0 and 1 are checked. A schedule with no worked
    // time, such as an unused one, may leave its days blank.
    for (int b = 0; b < 2; ++b) {
      if (d[static_cast<std::size_t>(b)].trabalhado == 0) continue;
      auto* de = h->Find<TComboBox>("ComboBox" + std::to_string(2 * b + 1));
      auto* ate = h->Find<TComboBox>("ComboBox" + std::to_string(2 * b + 2));
      if (text::Trim(de->Text()).empty() || text::Trim(ate->Text()).empty()) {
        ShowMessage("É necessário preencher o intervalo de dias (DE   ATÉ) para o horário " + std::to_string(b + 1));
        return;
      }
    }
  }
  GravarFuncionario();
}

// Sends the header and the columns of the open page only, so the columns of the other tabs are not
// part of the store. Blank masks go as empty text, without the mask's literals.
void TCadFuncionarios1Form1::GravarFuncionario() {
  CamposFuncionario campos{{"Nome", TipoCampo::Texto, Edit1->Text(), "Nome"},
                           {"CPF", TipoCampo::Texto, MaskEdit1->IsEmpty() ? std::string() : MaskEdit1->Text(), "CPF"},
                           {"RG", TipoCampo::Texto, MaskEdit2->IsEmpty() ? std::string() : MaskEdit2->Text(), "RG"}};
  if (aba_)
    for (auto& c : aba_->Campos()) campos.push_back(c);
  if (dynamic_cast<TCadFuncionariosTotalHorasTrabForm1*>(aba_)) {
    // Each pair names the columns for worked time and lunch, in the block order used by
    // DuracoesDoHorario.
    const char* totais[3][2] = {{"TotalHorasDi1", "TotalHorasDiAlm1"}, {"TotalHorasDi2", "TotalHorasDiAlm2"},
                                {"TotalHorasSa", "TotalHorasSaAlm"}};
    std::vector<DuracoesBloco> d;
    DuracoesDoHorario(d);
    // The totals travel as text, like the typed times, and are marked as Hora for the store.
    auto hora = [](long s) { return convert::FormatTime(ComoHoraDoDia(s)); };
    for (int b = 0; b < 3; ++b) {
      campos.push_back({totais[b][0], TipoCampo::Hora, hora(d[static_cast<std::size_t>(b)].trabalhado), totais[b][0]});
      campos.push_back({totais[b][1], TipoCampo::Hora, hora(d[static_cast<std::size_t>(b)].almoco), totais[b][1]});
    }
  }
  if (RadioButton1->Checked()) campos.push_back({"Situacao", TipoCampo::Texto, "A", ""});
  else if (RadioButton2->Checked()) campos.push_back({"Situacao", TipoCampo::Texto, "C", ""});
  else if (RadioButton3->Checked()) campos.push_back({"Situacao", TipoCampo::Texto, "D", ""});
  // A failed store writes nothing; its error goes on to the application's
  // error box.
  const int cod = GravaFuncionario(*conn_, novo_ == "S" ? 0 : cod_atual_, Empresa(), campos);
  // The boxes keep what was typed; a new employee joins the list and becomes
  // the one the registry works on.
  if (novo_ == "S") {
    // The mode ends only after the store has succeeded, so a failure leaves the form ready for
    // another try. The list is read again with the new code as its position, and the detail
    // queries are opened for that code.
    novo_.clear();
    funcionarios_.Carrega(CodigosFuncionarios(*conn_, Empresa()), cod);
    cod_atual_ = cod;
    ReabreDetalhes();
  }
  core::TToastMsg::GravacaoSucesso();
}

void TCadFuncionarios1Form1::Excluir() {
  if (Confirmacao("Confirma a Exclusão do Registro?")) ExcluirFuncionario();
}

// After the delete the list is read again and its current employee is shown; if none is left, the
// load blanks the boxes and disables Gravar.
void TCadFuncionarios1Form1::ExcluirFuncionario() {
  if (funcionarios_.Vazio() || cod_atual_ <= 0) return;
  ExcluiFuncionario(*conn_, cod_atual_, Empresa());
  funcionarios_.Carrega(CodigosFuncionarios(*conn_, Empresa()));
  CarregarFuncionario();
}

// The choice is taken from the current row of MD's ZQuery1 once the dialog is gone. A closed or
// empty query changes nothing, and neither does a code that the loaded list does not contain. The
// query is closed at the end in each case.
void TCadFuncionarios1Form1::Localizar() {
  if (!MD) return;
  {
    TLocalizarFuncionariosForm1 dialogo(this);
    dialogo.ShowModal();
  }
  db::Query* q = MD->ZQuery1;
  if (q->Active() && !q->IsEmpty()) {
    if (funcionarios_.Localiza(q->FieldByName("CodFuncionario")->AsInteger())) CarregarFuncionario();
  }
  q->Close();
}

// Reads the codes from the database again, so the report does not depend on the list held by the
// window. An employee whose row is gone by the time it is read is skipped.
void TCadFuncionarios1Form1::ImprimirFuncionarios() {
  std::vector<std::pair<std::string, std::string>> linhas;
  for (int cod : CodigosFuncionarios(*conn_, Empresa()))
    if (auto v = LeFuncionario(*conn_, cod, Empresa(), {"Nome", "CodFuncContabil"})) linhas.emplace_back((*v)[0], (*v)[1]);
  const std::string empresa = ExtraiCampo(2, "|", TextoEmpresa) + " | " + ExtraiCampo(3, "|", TextoEmpresa);
  report::Document d = TRelatFuncionariosForm1::Documento(linhas, empresa);
  report::PreviewOptions o;
  o.caption = "Relatório de Funcionários";
  report::ShowPreview(d, o);
}

// Works only with the personal tab open; on another tab the button does nothing. The Edit1 passed
// last is the page's state box, not the registry's name box.
void TCadFuncionarios1Form1::BuscaCEP() {
  auto* p = dynamic_cast<TCadFuncionariosDadosPessoaisForm1*>(aba_);
  if (!p) return;
  auto* cep = p->Find<TEdit>("Edit2");
  if (text::Trim(cep->Text()).empty()) {
    ShowMessage("Para fazer a busca do endereço, é necessário digitar o CEP!");
    return;
  }
  try {
    BuscarCEPFuncionario(cep, p->Find<TEdit>("Edit3"), p->Find<TEdit>("Edit6"), p->Find<TEdit>("Edit7"),
                         p->Find<TEdit>("Edit1"));
  } catch (const std::exception& e) {
    // Raised once more: the user reads the prefix twice before the lookup's
    // own message.
    throw Exception(std::string("Falha ao consultar o CEP!\r\r") + e.what());
  }
}

// The answer is collected in local texts and reaches the boxes only after the lookup has returned.
// All four boxes are then overwritten, whatever they held.
void TCadFuncionarios1Form1::BuscarCEPFuncionario(TEdit* cep, TEdit* rua, TEdit* bairro, TEdit* cidade, TEdit* uf) {
  std::string r, b, c, u;
  try {
    // Limited to the try block, so it ends before the boxes are filled and also when the lookup
    // throws.
    core::TEsperaScope espera;
    dfe::PreencherEnderecoPorCEP(cep->Text(), &r, &b, &c, &u);
  } catch (const std::exception& e) {
    throw Exception(std::string("Falha ao consultar o CEP!\r\r") + e.what());
  }
  // A failed lookup leaves the address as it was.
  rua->SetText(r);
  bairro->SetText(b);
  cidade->SetText(c);
  uf->SetText(u);
}

// Applies only while a new employee is being typed. An empty answer from ValidarCPF means the
// number is valid. For an invalid one, "yes" goes on to the RG and "no" returns to the CPF; either
// way the search for a duplicate is skipped.
void TCadFuncionarios1Form1::SaiuCPF() {
  if (novo_ != "S" || MaskEdit1->IsEmpty()) return;
  if (!dfe::FiscValidador::ValidarCPF(MaskEdit1->Text()).empty()) {
    registries::FocaDepois(Confirmacao("CPF inválido. Deseja continar assim mesmo?") ? static_cast<TWinControl*>(MaskEdit2)
                                                                                     : MaskEdit1);
    return;
  }
  if (auto nome = LocalizaDocumento("CPF", MaskEdit1->Text())) {
    ShowMessage("O funcionário " + *nome + " já está cadastrado com este CPF!");
    registries::FocaDepois(MaskEdit1);
  }
}

// The RG has no validity test, only the search for another employee with the same one.
void TCadFuncionarios1Form1::SaiuRG() {
  if (novo_ != "S" || MaskEdit2->IsEmpty()) return;
  if (auto nome = LocalizaDocumento("RG", MaskEdit2->Text())) {
    ShowMessage("O funcionário " + *nome + " já está cadastrado com este RG!");
    registries::FocaDepois(MaskEdit2);
  }
}

// Follows the order of the loaded list, not that of the search result, so with several matches the
// earliest in the list is named. A match that is not in the list gives no result. cod_atual_ is
// left unchanged.
std::optional<std::string> TCadFuncionarios1Form1::LocalizaDocumento(const std::string& coluna, const std::string& valor) {
  const auto achados = FuncionariosPorDocumento(*conn_, Empresa(), coluna, valor);
  // The first of the registry's list holding the document becomes its current
  // employee; the boxes keep the new employee being typed.
  for (int cod : funcionarios_.Chaves())
    for (const auto& [codigo, nome] : achados)
      if (codigo == cod) {
        funcionarios_.Localiza(cod);
        return nome;
      }
  return std::nullopt;
}

// Lays out two equal columns, name and accounting code, with a heading band and one detail band
// per employee.
report::Document TRelatFuncionariosForm1::Documento(const std::vector<std::pair<std::string, std::string>>& linhas,
                                                    const std::string& empresa) {
  report::BandReport r;
  r.margins = {10, 10, 10, 10};
  r.info.title = "Relatório de Funcionários";
  // The row count drives the detail band, and c.row is used there as an index into linhas.
  r.rows = static_cast<int>(linhas.size());
  const double w = r.ContentWidth(), meio = w / 2;
  const report::Font ft{"Tahoma", 14, true}, f9{"Tahoma", 9}, fb{"Tahoma", 9, true};
  // The divider starts at 20 and is 10 long, so it reaches the bottom of this 30-high band. In the
  // detail band it covers the full height of 6, which makes one unbroken line.
  r.Add(report::BandKind::Title, "TitleBand1", 30, [=](report::BandPainter& p, report::BandCtx&) {
    p.Text({0, 0, w, 8}, ft, "RELATÓRIO DE FUNCIONÁRIOS", report::Align::Center);
    p.Text({0, 10, w, 6}, f9, "Empresa: " + empresa, report::Align::Center);
    p.HLine(0, 18, w);
    p.Text({0, 22, meio, 6}, fb, "FUNCIONÁRIO", report::Align::Center);
    p.Text({meio, 22, meio, 6}, fb, "CÓDIGO CONTÁBIL", report::Align::Center);
    p.VLine(meio, 20, 10);
  });
  // linhas is captured by reference, so the list must live until Build has run; r is local and is
  // built before this function returns.
  r.Add(report::BandKind::Detail, "DetailBand1", 6, [&linhas, f9, w, meio](report::BandPainter& p, report::BandCtx& c) {
    const auto& l = linhas[static_cast<std::size_t>(c.row)];
    p.Text({0, 0.5, meio, 5}, f9, l.first, report::Align::Center);
    p.Text({meio, 0.5, w - meio, 5}, f9, l.second, report::Align::Center);
    p.VLine(meio, 0, 6);
  });
  return r.Build();
}

}  // namespace quinvo::employees
