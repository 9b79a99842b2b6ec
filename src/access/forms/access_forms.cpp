/*
 * Builds five borderless forms entirely in code: each constructor frames the window, creates the
 * controls, wires the handlers and calls Created() last. The login form and the access prompt just
 * hold what was typed and close, while the other three write to the database. The users form and
 * the grant form share the current row of ZTbPermissoes, so the user selected in the first decides
 * whose rights the second shows. Rights are tied to a user by the stored password text, shortcuts
 * by the user name. Most FormShow handlers double as the reset of the form, and two of them are
 * called again after a save.
 */
#include "access/forms/access_forms.h"

#include <memory>

#include "access/modulos.h"
#include "access/senha.h"
#include "core/data/md.h"
#include "core/forms/module_registry.h"
#include "core/forms/overlay.h"
#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "core/tabledata/table_modules.h"

namespace quinvo::access {

using namespace quinvo::ui;

namespace {

const TColor kAzul = RGB(52, 135, 255);

// Each registration pairs a class name with a function that builds the form for a given owner. The
// password change and grant forms have none here; the users form constructs them directly.
const core::ModuleRegistration kRegUsuario{"TUsuarioForm1", [](TComponent* o) { return new TUsuarioForm1(o); }};
const core::ModuleRegistration kRegSenha{"TSenhaAcessoForm1",
                                         [](TComponent* o) { return new TSenhaAcessoForm1(o); }};
const core::ModuleRegistration kRegPermissoes{"TUsuarioPermissoesAcesForm1",
                                              [](TComponent* o) { return new TUsuarioPermissoesAcesForm1(o); }};

// The borderless frame: size, centred, the title bar with its red "X".
core::TitleBar Moldura(TForm* f, const std::string& titulo, int largura, int altura) {
  f->SetBorderStyle(bsNone);
  f->SetPosition(poScreenCenter);
  f->SetClientSize(largura, altura);
  f->SetColor(RGB(249, 249, 249));
  f->Font().SetName("Tahoma");
  core::TitleBar bar = core::CriaBarraTitulo(f, f, titulo, 25, kAzul);
  bar.PanelBlue->Font().SetName("Tahoma").SetHeight(-14).SetColor(clWhite).SetStyle({fsBold});
  TPanel* x = bar.PanelClose;
  // The panel pointer is captured by value, because the local variable is gone by the time the
  // mouse events arrive. The leave handler has to restore the same blue the bar was created with.
  x->OnMouseMove = [x](TObject*, TShiftState, int, int) { x->SetColor(clRed); };
  x->OnMouseLeave = [x](TObject*) { x->SetColor(kAzul); };
  // The fields and buttons of the form do not exist yet at this point, so the theme is applied
  // from OnCreate instead of being called here.
  f->OnCreate = [f](TObject*) { core::AplicaTemaFormulario(f); };
  return bar;
}

// The form is the owner and pai the parent, so x and y count from the corner of pai, which may be
// a group box or panel and not the form.
TLabel* Rotulo(TForm* f, const char* nome, TWinControl* pai, int x, int y, const std::string& texto) {
  auto* l = new TLabel(f, nome, pai);
  l->SetBounds(x, y, 200, 16);
  l->SetCaption(texto);
  return l;
}

// With senha set, the box shows an asterisk for each character; Text() still gives the handlers
// what was typed.
TEdit* Caixa(TForm* f, const char* nome, TWinControl* pai, int x, int y, int w, bool senha = false) {
  auto* e = new TEdit(f, nome, pai);
  e->SetBounds(x, y, w, 24);
  if (senha) e->SetPasswordChar(L'*');
  return e;
}

// The width is fixed at 110, and callers centre the button by hand: (360 - 110) / 2 = 125 on the
// 360 wide forms, and 188 on the 485 wide login. A new width here means new x values there.
TBitBtn* Botao(TForm* f, const char* nome, TWinControl* pai, int x, int y, const std::string& texto) {
  auto* b = new TBitBtn(f, nome, pai);
  b->SetBounds(x, y, 110, 32);
  b->SetCaption(texto);
  return b;
}

// The fixed width of 130 sets the spacing of neighbours: a button at 20 ends at 150 and the next
// starts at 160.
TSpeedButton* BotaoRapido(TForm* f, const char* nome, TWinControl* pai, int x, int y, const std::string& texto) {
  auto* b = new TSpeedButton(f, nome, pai);
  b->SetBounds(x, y, 130, 30);
  b->SetCaption(texto);
  return b;
}

// Gives the live table, not a copy: moving its cursor or editing it changes what the users grid
// shows and which user the grant form works on.
db::Table& Permissoes() { return *MD_Tb->ZTbPermissoes; }

}  // namespace

// ------------------------------------------------------------------ login

TUsuarioForm1::TUsuarioForm1(TComponent* owner) : TForm(owner, "UsuarioForm1", "Usuário") {
  SetGlobal(UsuarioForm1);
  core::TitleBar bar = Moldura(this, "Usuário", 485, 281);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  GroupBox1 = new TGroupBox(this, "GroupBox1", this);
  GroupBox1->SetBounds(40, 50, 405, 160);
  GroupBox1->SetCaption("DIGITE O USUÁRIO E SENHA");
  GroupBox1->Font().SetColor(clNavy).SetStyle({fsBold});
  Label1 = Rotulo(this, "Label1", GroupBox1, 20, 28, "Usuário");
  Edit1 = Caixa(this, "Edit1", GroupBox1, 20, 46, 365);
  Label2 = Rotulo(this, "Label2", GroupBox1, 20, 86, "Senha");
  Edit2 = Caixa(this, "Edit2", GroupBox1, 20, 104, 365, true);
  BitBtn1 = Botao(this, "BitBtn1", this, 188, 228, "OK");
  BitBtn1->OnClick = [this](TObject* s) { BitBtn1Click(s); };
  OnShow = [this](TObject* s) { FormShow(s); };
  Created();
}

// Clearing on each show keeps the previous login from reappearing when the same form object is
// shown again. The VCL raises an error when a control that cannot take the focus is given it,
// hence the CanFocus test.
void TUsuarioForm1::FormShow(TObject*) {
  Edit1->Clear();
  Edit2->Clear();
  if (Edit1->CanFocus()) Edit1->SetFocus();
}

void TUsuarioForm1::BitBtn1Click(TObject*) {
  if (Edit1->Text().empty() || Edit2->Text().empty()) {
    ShowMessage(kMsgPreencherCampos);
    return;
  }
  // Nothing is looked up here. The two texts stay in the boxes so that the caller can read them
  // once the form has closed.
  Close();
}

// --------------------------------------------------------- access prompt

TSenhaAcessoForm1::TSenhaAcessoForm1(TComponent* owner) : TForm(owner, "SenhaAcessoForm1", "Senha de Acesso") {
  SetGlobal(SenhaAcessoForm1);
  core::TitleBar bar = Moldura(this, "Senha de Acesso", 360, 170);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  Label1 = Rotulo(this, "Label1", this, 30, 45, "Senha");
  Edit1 = Caixa(this, "Edit1", this, 30, 63, 300, true);
  BitBtn1 = Botao(this, "BitBtn1", this, 125, 115, "OK");
  BitBtn1->OnClick = [this](TObject* s) { BitBtn1Click(s); };
  OnShow = [this](TObject* s) { FormShow(s); };
  Created();
}

void TSenhaAcessoForm1::FormShow(TObject*) {
  Edit1->Clear();
  if (Edit1->CanFocus()) Edit1->SetFocus();
}

// Closes even with an empty box; the text is left in Edit1 for whoever showed the form to judge.
void TSenhaAcessoForm1::BitBtn1Click(TObject*) { Close(); }

// ---------------------------------------------------- access password

TSenhaAcessoAlterarForm1::TSenhaAcessoAlterarForm1(TComponent* owner)
    : TForm(owner, "SenhaAcessoAlterarForm1", "Alterar Senha") {
  SetGlobal(SenhaAcessoAlterarForm1);
  core::TitleBar bar = Moldura(this, "Alterar Senha", 360, 220);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  Label1 = Rotulo(this, "Label1", this, 30, 45, "Senha Atual");
  Edit1 = Caixa(this, "Edit1", this, 30, 63, 300);
  Label2 = Rotulo(this, "Label2", this, 30, 100, "Nova Senha");
  Edit2 = Caixa(this, "Edit2", this, 30, 118, 300, true);
  BitBtn1 = Botao(this, "BitBtn1", this, 125, 165, "Gravar");
  BitBtn1->OnClick = [this](TObject* s) { BitBtn1Click(s); };
  OnShow = [this](TObject* s) { FormShow(s); };
  Created();
}

void TSenhaAcessoAlterarForm1::FormShow(TObject*) {
  Edit1->Clear();
  Edit2->Clear();
  if (Edit1->CanFocus()) Edit1->SetFocus();
}

void TSenhaAcessoAlterarForm1::BitBtn1Click(TObject*) {
  if (Edit2->Text().empty()) {
    ShowMessage(kMsgPreencherSenha);
    return;
  }
  // The form is reached only through the access password: the new one
  // replaces it on the existing row.
  db::Table& t = *MD_Tb->ZTbSenhaAcesso;
  // The table may already be open for another form, so it is opened only when needed. First() then
  // makes the edit land on the first row wherever the cursor was left.
  if (!t.Active()) t.Open();
  t.First();
  t.Edit();
  // The stored text is a salted hash, so saving the same password twice still writes a different
  // value.
  t.FieldByName("Senha")->SetAsString(GeraHashSenha(Edit2->Text()));
  t.Post();
  // The form stays open after saving. The boxes are emptied after Post, so an error raised there
  // leaves the typed text in place.
  Edit1->Clear();
  Edit2->Clear();
}

// ------------------------------------------------------------ grant form

TUsuarioPermissoesAcesLibModulosForm1::TUsuarioPermissoesAcesLibModulosForm1(TComponent* owner)
    : TForm(owner, "UsuarioPermissoesAcesLibModulosForm1", "Liberar Módulos") {
  SetGlobal(UsuarioPermissoesAcesLibModulosForm1);
  core::TitleBar bar = Moldura(this, "Liberar Módulos", 560, 460);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  Label1 = Rotulo(this, "Label1", this, 20, 40, "Módulo");
  ComboBox1 = new TComboBox(this, "ComboBox1", this);
  ComboBox1->SetBounds(20, 58, 400, 24);
  // The choices keep the order of kModulosPermissao, and the text picked is stored in the rights
  // table as it stands.
  for (std::string_view m : kModulosPermissao) ComboBox1->Items().Add(std::string(m));
  BitBtn1 = Botao(this, "BitBtn1", this, 430, 54, "Gravar");
  DataSource1 = new TDataSource(this, "DataSource1");
  // The grid follows the query object itself, so reopening the query in FormShow is enough to
  // refresh the rows.
  DataSource1->SetDataSet(MD_Tb->ZQyPermissoesMod);
  DBGrid1 = new TDBGrid(this, "DBGrid1", this);
  DBGrid1->SetBounds(20, 96, 520, 300);
  DBGrid1->SetDataSource(DataSource1);
  TColumn* c = DBGrid1->Columns().Add();
  c->FieldName = "MODULOS";
  c->Title.Caption = "Módulos";
  c->Width = 480;
  DBGrid1->SetOptions({dgTitles, dgIndicator, dgColLines, dgRowLines, dgRowSelect});
  SpeedButton1 = BotaoRapido(this, "SpeedButton1", this, 20, 410, "Excluir");
  SpeedButton2 = BotaoRapido(this, "SpeedButton2", this, 160, 410, "Liberar Todos");
  BitBtn1->OnClick = [this](TObject* s) { BitBtn1Click(s); };
  SpeedButton1->OnClick = [this](TObject* s) { SpeedButton1Click(s); };
  SpeedButton2->OnClick = [this](TObject* s) { SpeedButton2Click(s); };
  OnShow = [this](TObject* s) { FormShow(s); };
  Created();
}

// This is the stored hash of the selected user, not a typed password. Its random salt makes it
// differ between users, which lets it serve as the key of the rights. It reads the current row, so
// ZTbPermissoes must be open and standing on the right user.
std::string TUsuarioPermissoesAcesLibModulosForm1::SenhaUsuario() const {
  return Permissoes().FieldByName("Senha")->AsString();
}

// Besides running on show, this reloads the list after an insert, which puts new rights in their
// sorted place. The query is closed before its text and parameter change, and the other methods
// rely on it holding just this user's rows.
void TUsuarioPermissoesAcesLibModulosForm1::FormShow(TObject*) {
  db::Query& q = *MD_Tb->ZQyPermissoesMod;
  q.Close();
  q.SQL.SetText("SELECT * FROM PermissoesMod WHERE Senha = :Senha ORDER BY Modulos");
  q.ParamByName("Senha")->SetAsString(SenhaUsuario());
  q.Open();
}

// Locate searches the rows already loaded for this user and, on a match, moves the cursor of the
// shared query there. The method is const, yet the selected grid row can change.
bool TUsuarioPermissoesAcesLibModulosForm1::UsuarioTem(const std::string& modulo) const {
  db::Query& q = *MD_Tb->ZQyPermissoesMod;
  return q.Locate("Modulos", db::Value(modulo));
}

// Posts one right for the selected user. It does not look for duplicates, so callers ask
// UsuarioTem first.
void TUsuarioPermissoesAcesLibModulosForm1::InsereDireito(const std::string& modulo) {
  db::Query& q = *MD_Tb->ZQyPermissoesMod;
  q.Append();
  q.FieldByName("Senha")->SetAsString(SenhaUsuario());
  q.FieldByName("Modulos")->SetAsString(modulo);
  q.Post();
}

void TUsuarioPermissoesAcesLibModulosForm1::BitBtn1Click(TObject* s) {
  const std::string modulo = ComboBox1->Text();
  if (modulo.empty()) {
    ShowMessage(kMsgPreencherCampos);
    return;
  }
  // Checked before the insert, so a refused module leaves the combo text as it was and adds no
  // second row for the same right.
  if (UsuarioTem(modulo)) {
    ShowMessage(kMsgModuloLancado);
    return;
  }
  InsereDireito(modulo);
  ComboBox1->SetText("");
  FormShow(s);
}

namespace {

// The question of the rights' and the shortcuts' deletions: OK and Cancel,
// with no icon.
bool ConfirmaSemIcone(const std::string& texto) {
  // Any answer but OK counts as a refusal, including closing the box.
  return Application->MessageBox(texto, "Confirmação", MB_OKCANCEL) == IDOK;
}

}  // namespace

// Removes the right on which the grid stands. The emptiness test comes first because there is no
// current row to delete when the user has no rights.
void TUsuarioPermissoesAcesLibModulosForm1::SpeedButton1Click(TObject*) {
  if (!ConfirmaSemIcone("Confirma a Exclusão do Registro?")) return;
  db::Query& q = *MD_Tb->ZQyPermissoesMod;
  if (!q.IsEmpty()) q.Delete();
}

void TUsuarioPermissoesAcesLibModulosForm1::SpeedButton2Click(TObject* s) {
  // Modules already held are skipped, so pressing the button again adds nothing: a user with 2 of
  // the 72 listed gets 70 inserts. Each one is posted separately and no transaction is opened
  // here. The list is reloaded once, after the loop.
  for (std::string_view m : kModulosPermissao)
    if (!UsuarioTem(std::string(m))) InsereDireito(std::string(m));
  FormShow(s);
}

// ------------------------------------------------------------ users form

TUsuarioPermissoesAcesForm1::TUsuarioPermissoesAcesForm1(TComponent* owner)
    : TForm(owner, "UsuarioPermissoesAcesForm1", "Permissões de Acesso de Usuários") {
  SetGlobal(UsuarioPermissoesAcesForm1);
  core::TitleBar bar = Moldura(this, "Permissões de Acesso de Usuários", 640, 500);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  SetKeyPreview(true);
  MainMenu1 = new TMainMenu(this, "MainMenu1");
  Ferramentas1 = new TMenuItem(this, "Ferramentas1", MainMenu1->Items(), "Ferramentas");
  AlterarSenha1 = new TMenuItem(this, "AlterarSenha1", Ferramentas1, "Alterar Senha de Acesso");
  LimparAtalhos1 = new TMenuItem(this, "LimparAtalhos1", Ferramentas1, "Limpar Atalhos");
  // The menu shown as a tool bar under the title.
  PanelFerramentas = new TPanel(this, "PanelFerramentas", this);
  PanelFerramentas->SetAlign(alTop);
  PanelFerramentas->SetHeight(32);
  PanelFerramentas->SetBevelOuter(bvNone);
  auto* b1 = BotaoRapido(this, "SpeedButtonAlterarSenha", PanelFerramentas, 4, 1, AlterarSenha1->Caption());
  // The longer caption needs more than the standard 130: from 4 the button now ends at 184, just
  // short of the next one at 190.
  b1->SetWidth(180);
  auto* b2 = BotaoRapido(this, "SpeedButtonLimparAtalhos", PanelFerramentas, 190, 1, LimparAtalhos1->Caption());
  // The tool bar buttons click the menu items, so each action has a single handler. The items get
  // theirs further down, which works because the lambdas look it up at the click.
  b1->OnClick = [this](TObject*) { AlterarSenha1->Click(); };
  b2->OnClick = [this](TObject*) { LimparAtalhos1->Click(); };
  Label1 = Rotulo(this, "Label1", this, 20, 70, "Usuário");
  Edit1 = Caixa(this, "Edit1", this, 20, 88, 220);
  Edit1->SetMaxLength(24);
  Label2 = Rotulo(this, "Label2", this, 250, 70, "Senha");
  Edit2 = Caixa(this, "Edit2", this, 250, 88, 160, true);
  Label3 = Rotulo(this, "Label3", this, 420, 70, "Administrador");
  ComboBox1 = new TComboBox(this, "ComboBox1", this);
  ComboBox1->SetBounds(420, 88, 90, 24);
  // A drop-down list takes no free typing, so Administrador is stored as exactly "Sim" or "Não".
  ComboBox1->SetStyle(csDropDownList);
  ComboBox1->Items().Add("Sim");
  ComboBox1->Items().Add("Não");
  BitBtn2 = Botao(this, "BitBtn2", this, 520, 84, "Gravar");
  DataSource1 = new TDataSource(this, "DataSource1");
  DataSource1->SetDataSet(MD_Tb->ZTbPermissoes);
  DBGrid1 = new TDBGrid(this, "DBGrid1", this);
  DBGrid1->SetBounds(20, 126, 600, 310);
  DBGrid1->SetDataSource(DataSource1);
  DBGrid1->SetOptions({dgTitles, dgIndicator, dgColLines, dgRowLines, dgRowSelect});
  // Two columns of 280 take 560 of the 600 wide grid, leaving room for the row indicator and a
  // scroll bar.
  for (auto [campo, titulo] : {std::pair{"USUARIO", "Usuário"}, std::pair{"ADMINISTRADOR", "Administrador "}}) {
    TColumn* c = DBGrid1->Columns().Add();
    c->FieldName = campo;
    c->Title.Caption = titulo;
    c->Alignment = taCenter;
    c->Width = 280;
  }
  SpeedButton3 = BotaoRapido(this, "SpeedButton3", this, 20, 450, "Excluir");
  SpeedButton2 = BotaoRapido(this, "SpeedButton2", this, 160, 450, "Liberar Módulos");
  BitBtn2->OnClick = [this](TObject* s) { BitBtn2Click(s); };
  Edit2->OnChange = [this](TObject* s) { Edit2Change(s); };
  SpeedButton3->OnClick = [this](TObject* s) { SpeedButton3Click(s); };
  SpeedButton2->OnClick = [this](TObject* s) { SpeedButton2Click(s); };
  AlterarSenha1->OnClick = [this](TObject* s) { AlterarSenha1Click(s); };
  LimparAtalhos1->OnClick = [this](TObject* s) { LimparAtalhos1Click(s); };
  OnShow = [this](TObject* s) { FormShow(s); };
  OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
  Created();
}

void TUsuarioPermissoesAcesForm1::FormShow(TObject*) {
  db::Table& t = Permissoes();
  t.Close();
  t.Open();
  Edit1->Clear();
  Edit2->Clear();
  // No choice is preselected: the empty text makes BitBtn2Click refuse the save until someone
  // picks one.
  ComboBox1->SetItemIndex(-1);
  // With no user on file the save button starts disabled, and Edit2Change enables it once both
  // boxes are filled.
  if (t.IsEmpty()) BitBtn2->SetEnabled(false);
  if (Edit1->CanFocus()) Edit1->SetFocus();
}

// Applies just to the first user; when the table has rows the button is left as it is.
void TUsuarioPermissoesAcesForm1::Edit2Change(TObject*) {
  if (!Permissoes().IsEmpty()) return;
  BitBtn2->SetEnabled(!Edit1->Text().empty() && !Edit2->Text().empty());
}

void TUsuarioPermissoesAcesForm1::BitBtn2Click(TObject* s) {
  const std::string usuario = Edit1->Text(), senha = Edit2->Text(), admin = ComboBox1->Text();
  if (usuario.empty() || senha.empty() || admin.empty()) {
    ShowMessage(kMsgPreencherCampos);
    return;
  }
  db::Table& t = Permissoes();
  // Every stored value has its own salt: each user's has to be tried.
  db::Query& q = *MD->ZQuery1;
  q.Close();
  q.SQL.SetText("SELECT Senha FROM Permissoes");
  q.Open();
  bool em_uso = false;
  // The loop stops at the first match. Each comparison repeats the slow derivation, so an unused
  // password costs one derivation per stored user: with 10 users, 10 of them before the insert.
  for (; !q.Eof() && !em_uso; q.Next()) em_uso = ConfereSenha(senha, q.FieldByName("Senha")->AsString());
  q.Close();
  if (em_uso) {
    ShowMessage(kMsgSenhaEmUso);
    return;
  }
  t.Append();
  t.FieldByName("Usuario")->SetAsString(usuario);
  t.FieldByName("Senha")->SetAsString(GeraHashSenha(senha));
  t.FieldByName("Administrador")->SetAsString(admin);
  t.Post();
  core::TToastMsg::GravacaoSucesso();
  // Reopens the table and clears the boxes, ready for the next user.
  FormShow(s);
}

void TUsuarioPermissoesAcesForm1::SpeedButton3Click(TObject*) {
  if (!Confirmacao("Confirma a Exclusão do Registro?")) return;
  db::Table& t = Permissoes();
  if (t.IsEmpty()) return;
  // Both keys are copied while the row still exists: the name finds the shortcuts, the stored
  // password text finds the rights.
  const std::string usuario = t.FieldByName("Usuario")->AsString();
  const std::string senha = t.FieldByName("Senha")->AsString();
  // The counts, the rights and the user go together or not at all: a user
  // that could not be deleted keeps what was hers.
  db::Connection* conn = t.GetConnection();
  // A transaction is started only when the connection has none open. Inside a caller's transaction
  // this method neither commits nor rolls back, since that would end work it did not begin.
  const bool propria = conn && !conn->InTransaction();
  if (propria) conn->StartTransaction();
  try {
    db::Query q;
    q.SetConnection(conn);
    q.SQL.SetText("DELETE FROM CadAtalhos WHERE (Usuario) = :Par0");
    q.ParamByName("Par0")->SetAsString(usuario);
    q.ExecSQL();
    q.SQL.SetText("DELETE FROM PermissoesMod WHERE (Senha) = :Par0");
    q.ParamByName("Par0")->SetAsString(senha);
    q.ExecSQL();
    // The user's row goes last, after the rows that refer to it.
    t.Delete();
    if (propria) conn->Commit();
  } catch (...) {
    if (propria) conn->Rollback();
    // The error goes on to the caller after the rollback, so a failed deletion is not taken for a
    // finished one.
    throw;
  }
}

void TUsuarioPermissoesAcesForm1::SpeedButton2Click(TObject*) {
  if (Permissoes().IsEmpty()) return;
  // The unique_ptr destroys the form on return, even if ShowModal throws; otherwise each opening
  // would leave another form alive until its owner is destroyed.
  std::unique_ptr<TUsuarioPermissoesAcesLibModulosForm1> f(new TUsuarioPermissoesAcesLibModulosForm1(this));
  f->ShowModal();
}

void TUsuarioPermissoesAcesForm1::AlterarSenha1Click(TObject*) {
  std::unique_ptr<TSenhaAcessoAlterarForm1> f(new TSenhaAcessoAlterarForm1(this));
  f->ShowModal();
}

void TUsuarioPermissoesAcesForm1::LimparAtalhos1Click(TObject*) {
  if (!ConfirmaSemIcone("Confirma a Exclusão dos Atalhos?")) return;
  // There is no condition: this clears the shortcuts of every user, unlike the deletion of a user,
  // which removes just hers.
  MD->ZConnection1->ExecuteDirect("DELETE FROM CadAtalhos");
  ShowMessage("Atalhos limpos com sucesso!");
}

void TUsuarioPermissoesAcesForm1::FormClose(TObject*, TCloseAction&) {
  // A right without a password text matches no user, so such rows are dropped as the form closes.
  // The two queries closed next do not belong to the form and would otherwise stay open after it.
  MD->ZConnection1->ExecuteDirect("DELETE FROM PermissoesMod WHERE (Senha) is null");
  MD_Tb->ZQyPermissoesMod->Close();
  MD->ZQyCadAtalhos->Close();
}

}  // namespace quinvo::access
