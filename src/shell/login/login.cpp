/*
 * Runs the login, the lock, the users' administration and the choice of company from the function
 * keys of the main form. RegistraLogin fills the key table and the hooks; FormShortCut then finds
 * the pressed key there and runs its routine. The routines share the datasets of MD, MD_Tb and
 * MD_Tb_Cad and globals such as UsuarioLogado and CodEmpresaAtual, so the order in which tables
 * are opened, positioned and closed matters. A login locks the menus and logs out first, then
 * enables what the user's rights name.
 */
#include "shell/login/login.h"

#include <memory>

#include "access/forms/access_forms.h"
#include "access/senha.h"
#include "core/company/company_settings.h"
#include "core/data/md.h"
#include "core/forms/overlay.h"
#include "core/system/globals.h"
#include "core/tabledata/table_modules.h"
#include "core/text/text_routines.h"
#include "platform/base/text.h"
#include "shell/login/menu_rights.h"
#include "shell/main/inicializa_sistema.h"
#include "shell/main/menu_principal_form.h"
#include "shell/main/module_registry.h"

namespace quinvo::shell {

using namespace quinvo::ui;

namespace {

// Opens and closes a dataset around a scope (closes it on every path).
struct Aberto {
  explicit Aberto(db::Dataset& d) : ds(d) { ds.Open(); }
  ~Aberto() { ds.Close(); }
  db::Dataset& ds;
};

bool HaUsuarios() {
  // The table is closed on return even if it was open before, so EfetuaLogin opens it again for
  // itself.
  Aberto a(*MD_Tb->ZTbPermissoes);
  return !a.ds.IsEmpty();
}

// Overlay over the main form for a scope.
struct Transparencia {
  explicit Transparencia(TForm* f) { core::MostraTransparencia(f->Left(), f->Top(), f->Height(), f->Width()); }
  ~Transparencia() { core::LiberaTransparencia(); }
};

// Compares without regard to case, so the name matches however the database spells it.
bool TemColuna(std::string_view tabela, std::string_view coluna) {
  for (const std::string& c : MD->ZConnection1->GetColumnNames(tabela))
    if (SameText(c, coluna)) return true;
  return false;
}

// Field 1 (ExibirModulos) of the sales customization.
std::string EdicaoCustomizacao() {
  // Checked first because a SELECT naming an absent column would fail. A missing column and an
  // empty table both give an empty text.
  if (!TemColuna("Customizacao", "ExibirModulos")) return {};
  db::Query& q = *MD->ZQuery1;
  q.Close();
  q.SQL.SetText("SELECT ExibirModulos FROM Customizacao");
  q.Open();
  std::string v = q.IsEmpty() ? std::string() : text::TrimRight(q.Fields(0)->AsString());
  q.Close();
  return v;
}

// Older right names the login rewrites before it applies rights.
void RenomeiaModulosAntigos() {
  static const std::pair<const char*, const char*> kRenomear[] = {
      {"Manutenção de Nota Fiscal (Reemissão)", "Visualizar/Reenviar Doc. Fiscal"},
      {"Manutenção de Nota Fiscal - Relatórios (NF Saídas)", "Relatórios (NF Saídas)"},
  };
  // Goes through the rights of every user, not just the one logging in. It must run before
  // AplicaPermissoesUsuario, which matches names exactly and would enable nothing for an old one.
  // The new names are not in the old column, so a second run changes nothing.
  db::Query& q = *MD->ZQuery2;
  q.Close();
  q.SQL.SetText("SELECT * FROM permissoesmod");
  q.Open();
  for (; !q.Eof(); q.Next()) {
    Application->ProcessMessages();
    const std::string m = text::TrimRight(q.FieldByName("Modulos")->AsString());
    for (auto [antigo, novo] : kRenomear)
      if (m == antigo) {
        q.Edit();
        q.FieldByName("Modulos")->SetAsString(novo);
        q.Post();
      }
  }
  q.Close();
}

// Takes the leading digit of the text: "3 - X" gives '3' - '0' = 3. An empty text or one that
// starts with anything else gives 1.
int DigitoRegime(const std::string& regime) {
  return !regime.empty() && regime[0] >= '0' && regime[0] <= '9' ? regime[0] - '0' : 1;
}

// Reads the row the cursor is on, so the caller positions the table first.
void EmpresaDaLinha(db::Dataset& t) {
  CodEmpresaAtual = t.FieldByName("CodEmpresa")->AsInteger();
  CRTEmpresa = DigitoRegime(t.FieldByName("RegimeTributario")->AsString());
}

// Gives nullptr when the form has no such component or it is of another type; TeclaF6 relies on
// this when a placeholder form stands in for the menu.
TRadioButton* Radio(TForm* f, const char* nome) { return dynamic_cast<TRadioButton*>(f->FindComponent(nome)); }

// A database without an access password: one is asked, typed twice, masked.
bool CriaSenhaAcesso() {
  std::string s1, s2;
  if (!InputQueryPassword(kTituloNovaSenhaAcesso, "Nova senha de acesso:", s1) || text::Trim(s1).empty()) return false;
  if (!InputQueryPassword(kTituloNovaSenhaAcesso, "Repita a nova senha de acesso:", s2)) return false;
  if (s1 != s2) {
    ShowMessage(kMsgSenhasDiferentes);
    return false;
  }
  // The table must already be open, as TeclaF5 has it. Nothing is written until both entries
  // agree, and only the hash is stored.
  db::Table& t = *MD_Tb->ZTbSenhaAcesso;
  t.Append();
  t.FieldByName("Senha")->SetAsString(access::GeraHashSenha(s1));
  t.Post();
  return true;
}

void MostraUsuarios() {
  std::unique_ptr<access::TUsuarioPermissoesAcesForm1> f(new access::TUsuarioPermissoesAcesForm1(Application));
  f->ShowModal();
}

}  // namespace

void FormShortCut(TMenuPrincipalForm1* form, WORD Key, TShiftState Shift, bool& Handled) {
  // Set before any test, so combinations with Shift, Ctrl or Alt and keys without an action are
  // swallowed too; Alt+F4 does not reach the window.
  Handled = true;
  if (!Shift.empty()) return;
  for (const TeclaFuncao& t : TeclasFuncao())
    if (t.tecla == Key && t.acao) {
      t.acao(form);
      return;
    }
}

void EfetuaLogin(TMenuPrincipalForm1* form) {
  db::Table& perm = *MD_Tb->ZTbPermissoes;
  perm.Open();
  RenomeiaModulosAntigos();
  // Locks before the form appears, so a failed or abandoned login leaves the items locked. With no
  // users registered the menus stay as they are.
  if (!perm.IsEmpty()) BloqueiaMenus(form);
  std::unique_ptr<access::TUsuarioForm1> f(new access::TUsuarioForm1(Application));
  f->ShowModal();
  // The fields are read however the form was closed: two filled fields log in even after the "X".
  // If one is empty there is neither a login nor a message.
  const std::string usuario = f->Edit1->Text(), senha = f->Edit2->Text();
  db::Query& mod = *MD_Tb->ZQyPermissoesMod;
  if (!usuario.empty() && !senha.empty()) {
    bool achou = false;
    // The name must match exactly, case included. Names may repeat, so the password is checked row
    // by row until both fit; the cursor stays on that row, and the reads of Senha and IDPK below
    // depend on it.
    for (perm.First(); !perm.Eof(); perm.Next())
      if (text::TrimRight(perm.FieldByName("Usuario")->AsString()) == usuario &&
          access::ConfereSenha(senha, perm.FieldByName("Senha")->AsString())) {
        achou = true;
        break;
      }
    if (achou) {
      // Rights are tied to the stored hash, not to the typed password, so this value is the key of
      // the query.
      const std::string armazenada = perm.FieldByName("Senha")->AsString();
      mod.Close();
      mod.SQL.SetText("SELECT * FROM PermissoesMod WHERE senha = :senha");
      mod.ParamByName("senha")->SetAsString(armazenada);
      // Must be open before AplicaPermissoesUsuario, which returns at once on an inactive query.
      mod.Open();
      AplicaPermissoesUsuario(form);
      form->Label3->SetCaption("Usuário " + usuario + " conectado");
      UsuarioLogado = usuario;
      SenhaUsuarioLogado = armazenada;
      IDPKUsuarioLogado = perm.FieldByName("IDPK")->AsInteger();
      ModuloAtual.clear();
      db::Query& v = *MD->ZQuery1;
      v.Close();
      v.SQL.SetText("SELECT ConsultaCliRestrita FROM CadVendedores WHERE idpkpermissoes = :id");
      v.ParamByName("id")->SetAsInteger(IDPKUsuarioLogado);
      v.Open();
      // A user without a linked seller keeps the current value; otherwise only "S" gives 1.
      if (!v.IsEmpty()) ConsultaRestritaUsuario = text::Trim(v.Fields(0)->AsString()) == "S" ? 1 : 0;
      v.Close();
      // No table defines IdDistribuidora: read only where a database has it.
      if (EdicaoCustomizacao() == "Velquor" && TemColuna("Permissoes", "IdDistribuidora"))
        IdDistribuidoraUsuario = perm.FieldByName("IdDistribuidora")->AsInteger();
      form->AtualizaAtalhos();
      form->Panel2->SetEnabled(true);
      mod.Close();
    } else {
      ShowMessage(kMsgLoginInvalido);
      form->Logout();
      form->Panel2->SetEnabled(false);
    }
  }
  f.reset();
  perm.Close();
  mod.Close();
}

void TeclaF3(TMenuPrincipalForm1* form) {
  Transparencia t(form);
  if (HaUsuarios()) BloqueiaMenus(form);
  form->Logout();
  EfetuaLogin(form);
}

void TeclaF4(TMenuPrincipalForm1* form) {
  // Without users nothing is locked, since nobody could log in to unlock the menus.
  if (HaUsuarios()) BloqueiaMenus(form);
  form->Logout();
}

void TeclaF5(TMenuPrincipalForm1* form) {
  Transparencia tr(form);
  form->Logout();
  {
    db::Table& perm = *MD_Tb->ZTbPermissoes;
    db::Table& acesso = *MD_Tb->ZTbSenhaAcesso;
    // Both tables stay open to the end of this inner block and are closed before FormShow runs
    // below.
    Aberto a(perm), b(acesso);
    if (!perm.IsEmpty()) BloqueiaMenus(form);
    if (acesso.IsEmpty()) {
      if (CriaSenhaAcesso()) MostraUsuarios();
    } else {
      std::unique_ptr<access::TSenhaAcessoForm1> p(new access::TSenhaAcessoForm1(Application));
      p->ShowModal();
      const std::string digitada = text::Trim(p->Edit1->Text());
      p.reset();
      if (!digitada.empty()) {
        acesso.First();
        if (access::ConfereSenha(digitada, acesso.FieldByName("Senha")->AsString())) MostraUsuarios();
        else ShowMessage(access::kMsgAcessoNegado);
      }
    }
    // The users form may have closed the table or changed its rows, so it is reopened if needed
    // and refreshed before the test for emptiness. Deleting the last user thus opens the whole
    // menu.
    if (!perm.Active()) perm.Open();
    perm.Refresh();
    if (perm.IsEmpty()) LiberaTodosMenus();
  }
  form->FormShow(form);
}

void TeclaF6(TMenuPrincipalForm1* form) {
  Transparencia tr(form);
  form->Timer1->SetEnabled(false);
  // Turns the timer back on at every exit, an exception included.
  struct Religa {
    TTimer* t;
    ~Religa() { t->SetEnabled(true); }
  } religa{form->Timer1};
  std::unique_ptr<TForm> menu(CriaModulo("TMenuEmpresaForm1", "Menu Empresa", Application));
  menu->ShowModal();
  db::Table& emp = *MD_Tb_Cad->ZTbCadEmpresas1;
  if (!emp.Active()) emp.Open();
  TRadioButton* r1 = Radio(menu.get(), "RadioButton1");
  TRadioButton* r2 = Radio(menu.get(), "RadioButton2");
  // Both forms read the origin tag: the registry the older one, the picker
  // the newer one.
  if (r1 && r1->Checked()) {
    Origem = "MP";
    OrigemChamada = "MP";
    std::unique_ptr<TForm> cad(CriaModulo("TCadEmpresasForm1", "Cadastro da Empresas", Application));
    cad->ShowModal();
    // Picks up what the form changed before the default company, marked "S", is looked up.
    emp.Refresh();
    if (emp.Locate("Padrao", db::Value(std::string("S")))) EmpresaDaLinha(emp);
    CarregaDadosEmpresa("Padrao");
    // The company's settings may call for edition tables the database lacks.
    CriaTabelas();
  }
  if (r2 && r2->Checked()) {
    Origem = "MP";
    OrigemChamada = "MP";
    std::unique_ptr<TForm> uso(CriaModulo("TCadEmpresasUsoForm1", "Selecionar Empresa", Application));
    uso->ShowModal();
    // Takes the row the picker left the shared table on as the chosen company.
    if (!emp.IsEmpty()) EmpresaDaLinha(emp);
    // An error here ends the key's handling; the forms, the wait window, the
    // timer and the overlay are released on the way out.
    core::TEsperaScope espera;
    CarregaDadosEmpresa("CodEmpresa");
    CriaTabelas();
  }
  // Fields 2 and 3 of the text split at "|", for example "EMPRESA DOIS SA | DOIS".
  form->Label2->SetCaption(ExtraiCampo(2, "|", TextoEmpresa) + " | " + ExtraiCampo(3, "|", TextoEmpresa));
}

void RegistraLogin() {
  EtapasInicializacao& e = Etapas();
  e.LiberaTodosMenus = [] { LiberaTodosMenus(); };
  e.BloqueiaMenus = [] { BloqueiaMenus(nullptr); };
  auto& teclas = TeclasFuncao();
  // Indexes 0 to 3 must stay in step with the entries for F3 to F6 in the key table. The lambdas
  // read MenuPrincipalForm1 when the key is pressed, so the form need not exist yet at
  // registration.
  teclas[0].acao = [](TObject*) { TeclaF3(MenuPrincipalForm1); };
  teclas[1].acao = [](TObject*) { TeclaF4(MenuPrincipalForm1); };
  teclas[2].acao = [](TObject*) { TeclaF5(MenuPrincipalForm1); };
  teclas[3].acao = [](TObject*) { TeclaF6(MenuPrincipalForm1); };
  AtalhoFormulario = [](TMenuPrincipalForm1* f, WORD k, TShiftState s, bool& h) { FormShortCut(f, k, s, h); };
}

}  // namespace quinvo::shell
