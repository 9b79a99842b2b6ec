#include "support/forms/cad_email_form.h"

#include <memory>

#include "core/forms/module_registry.h"
#include "core/forms/overlay.h"
#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "support/forms/form_frame.h"
#include "core/system/globals.h"
#include "core/tabledata/table_modules.h"
#include "core/text/text_routines.h"
#include "fiscal_module/forms/md_comum.h"
#include "platform/base/text.h"
#include "platform/ui/dialogs.h"
#include "support/mail_accounts.h"

namespace quinvo::support {

using namespace quinvo::ui;

namespace {

const core::ModuleRegistration kRegistro{"TCadEmailForm1", [](TComponent* o) { return new TCadEmailForm1(o); }};

constexpr const char* kSemConta = "É necessário cadastrar uma conta de e-mail!";
constexpr const char* kGravadoVerificar =
    "Gravação realizada com sucesso!\r\rÉ necessário verificar se o e-mail será enviado.\r\r"
    "Clique em OK e em seguida, pressione a tecla F2 e aguarde a resposta.";

db::Table& Contas() { return *MD_Tb_Cad->ZTbCadEmail; }

std::string Campo(std::string_view nome) { return text::TrimSpace(Contas().FieldByName(nome)->AsString()); }

TEdit* Caixa(TForm* f, TWinControl* parent, const char* nome, const char* rotulo, int top) {
  auto* l = new TLabel(f, std::string("Label") + nome, parent);
  l->SetCaption(rotulo);
  l->SetBounds(12, top, 140, 16);
  auto* e = new TEdit(f, nome, parent);
  e->SetBounds(12, top + 16, 300, 21);
  return e;
}

}  // namespace

TCadEmailForm1::TCadEmailForm1(TComponent* owner) : TForm(owner, "CadEmailForm1", "Cadastro de E-mail") {
  SetGlobal(CadEmailForm1);
  SetKeyPreview(true);
  core::TitleBar bar = MontaMoldura(this, "Cadastro de E-mail", 760, 470);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  PanelMin = new TPanel(this, "PanelMin", PanelBlue);
  PanelMin->SetCaption("-");
  PanelMin->SetAlign(alRight);
  PanelMin->SetWidth(25);
  PanelMin->SetBevelOuter(bvNone);
  PanelMin->SetColor(core::AjustaCorTema(16746292));
  PanelMin->OnClick = [](TObject*) { Application->Minimize(); };
  PanelMin->OnMouseMove = [this](TObject*, TShiftState, int, int) { PanelMin->SetColor(core::AjustaCorTema(15190441)); };
  PanelMin->OnMouseLeave = [this](TObject*) { PanelMin->SetColor(core::AjustaCorTema(16746292)); };

  PanelStatusBar = new TPanel(this, "PanelStatusBar");
  PanelStatusBar->SetAlign(alBottom);
  PanelStatusBar->SetHeight(22);
  PanelStatusBar->SetAlignment(taLeftJustify);
  PanelStatusBar->SetCaption(
      "   F2 = Testar   |   F3 = Assinatura   |   F4 = Alterar Senha E-mail   |   F5 = Senha App Yahoo   |   F6 = Usar "
      "SES AWS   |");

  GroupBox1 = new TGroupBox(this, "GroupBox1", this);
  GroupBox1->SetCaption("LANÇAR NOVO E-MAIL");
  GroupBox1->SetBounds(8, 33, 330, 405);
  Edit1 = Caixa(this, GroupBox1, "Edit1", "Nome de Usuário", 22);
  Edit2 = Caixa(this, GroupBox1, "Edit2", "Senha", 66);
  Edit2->SetPasswordChar(L'*');
  Edit3 = Caixa(this, GroupBox1, "Edit3", "E-mail", 110);
  Edit3->SetCharCase(ecLowerCase);
  Edit4 = Caixa(this, GroupBox1, "Edit4", "SMTP", 154);
  Edit4->SetCharCase(ecLowerCase);
  Edit5 = Caixa(this, GroupBox1, "Edit5", "Porta para SMTP", 198);
  Edit5->SetCharCase(ecLowerCase);
  auto* l = new TLabel(this, "LabelComboBox1", GroupBox1);
  l->SetCaption("Autenticação");
  l->SetBounds(12, 242, 140, 16);
  ComboBox1 = new TComboBox(this, "ComboBox1", GroupBox1);
  ComboBox1->SetBounds(12, 258, 150, 21);
  ComboBox1->SetStyle(csDropDownList);
  ComboBox1->Items().SetText("None\nSSL\nTLS");
  SpeedButton1 = new TSpeedButton(this, "SpeedButton1", GroupBox1);
  SpeedButton1->SetCaption("Gravar");
  SpeedButton1->SetBounds(12, 300, 140, 30);
  SpeedButton1->OnClick = [this](TObject*) { SpeedButton1Click(); };

  DBGrid1 = new TDBGrid(this, "DBGrid1", this);
  DBGrid1->SetBounds(346, 41, 406, 360);
  DBGrid1->SetOptions({dgTitles, dgColumnResize, dgColLines, dgRowLines, dgRowSelect, dgAlwaysShowSelection});
  DataSource1 = new db::DataSource(this, "DataSource1");
  for (auto [campo, titulo, largura] : {std::tuple{"Email", "E-mail", 150}, std::tuple{"Usuario", "Usuário", 100},
                                        std::tuple{"SMTP", "SMTP", 110}, std::tuple{"PortaSMTP", "Porta", 40},
                                        std::tuple{"Autenticacao", "Autenticação", 70},
                                        std::tuple{"Senha", "Senha", 70}}) {
    TColumn* c = DBGrid1->Columns().Add();
    c->FieldName = campo;
    c->Title.Caption = titulo;
    c->Width = largura;
  }
  // The selected row in bold on the theme's light colour; passwords masked.
  DBGrid1->OnDrawColumnCell = [this](TObject*, const TRect& r, int col, TColumn* coluna, TGridDrawState estado) {
    TCanvas* cv = DBGrid1->Canvas();
    if (estado.count(gdSelected)) {
      cv->Font.SetStyle({fsBold});
      cv->Font.SetSize(8);
      cv->Brush.Color = core::AjustaCorTema(16382190);
      cv->Font.SetColor(clBlack);
    }
    if (coluna && coluna->FieldName == "Senha") {
      cv->FillRect(r);
      const bool tem = !DBGrid1->DrawingText("Senha").empty() || !DBGrid1->DrawingText("SenhaAWS").empty();
      cv->TextRect(r, r.Left + 2, r.Top + 2, tem ? "********" : "");
      return;
    }
    DBGrid1->DefaultDrawColumnCell(r, col, coluna, estado);
  };

  SpeedButton2 = new TSpeedButton(this, "SpeedButton2", this);
  SpeedButton2->SetCaption("Excluir");
  SpeedButton2->SetBounds(612, 408, 140, 30);
  SpeedButton2->OnClick = [this](TObject*) { SpeedButton2Click(); };

  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) { FormShow(); };
  OnKeyDown = [this](TObject*, WORD& key, TShiftState) { FormKeyDown(key); };
  OnClose = [](TObject*, TCloseAction&) {
    if (MD_Tb_Cad) Contas().Close();
  };
  Created();
}

void TCadEmailForm1::FormShow() {
  for (TEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit5}) e->SetText("");
  ComboBox1->SetItemIndex(-1);
  DataSource1->SetDataSet(&Contas());
  DBGrid1->SetDataSource(DataSource1);
  if (!Contas().Active()) Contas().Open();
  Edit1->SetFocus();
}

void TCadEmailForm1::SpeedButton1Click() {
  for (const std::string& v : {Edit1->Text(), Edit2->Text(), Edit3->Text(), Edit4->Text(), Edit5->Text(),
                               ComboBox1->Text()})
    if (v.empty()) {
      ShowMessage("É necessário preencher todos os campos!");
      return;
    }
  db::Table& t = Contas();
  t.Append();
  t.FieldByName("Usuario")->SetAsString(Edit1->Text());
  t.FieldByName("Senha")->SetAsString(GuardaSenha(Edit2->Text()));
  t.FieldByName("Email")->SetAsString(Edit3->Text());
  t.FieldByName("SMTP")->SetAsString(Edit4->Text());
  t.FieldByName("PortaSMTP")->SetAsString(Edit5->Text());
  t.FieldByName("Autenticacao")->SetAsString(ComboBox1->Text());
  t.Post();
  core::TToastMsg::GravacaoSucesso();
  FormShow();
}

void TCadEmailForm1::SpeedButton2Click() {
  if (Contas().IsEmpty()) return;
  if (Application->MessageBox("Confirma a Exclusão do E-mail?", "Confirmação", MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
    return;
  Contas().Delete();
}

void TCadEmailForm1::FormKeyDown(WORD& key) {
  switch (key) {
    case VK_F2: Testar(); break;
    case VK_F3: Assinatura(); break;
    case VK_F4:
      AlterarSenha("Senha", "Informar a nova senha", "Nova Senha: ", "Esta senha não poderá ser alterada!");
      break;
    case VK_F5:
      AlterarSenha("SenhaYahoo", "Informar a senha App Yahoo", "Senha App Yahoo: ",
                   "Para este SMTP, essa senha não é válida!");
      break;
    case VK_F6: ContaRelay(); break;
    default: return;
  }
}

void TCadEmailForm1::Testar() {
  if (!Contas().Active() || Contas().IsEmpty()) {
    ShowMessage(kSemConta);
    return;
  }
  if (!MD_Comum || !MD_Comum->verificarinternet()) {
    ShowMessage("Sem conexão com a internet!");
    return;
  }
  const ConfiguracaoEmail cfg = ConfiguracaoEmail::Le();
  const std::string senha = SenhaDeLogin(Contas(), cfg);
  const bool relay = support::ContaRelay(Contas(), cfg);
  if (!relay && senha.empty()) {
    ShowMessage("É necessário cadastrar a Senha App Yahoo!\r\rPressione F5 e cadastre a nova senha!");
    return;
  }
  dfe::TDIZiRareSMTP& mail = *MD_Comum->DIZiRare1;
  const std::string empresa = ExtraiCampo(2, "|", TextoEmpresa);
  ConfiguraConta(mail, Contas(), cfg, senha, empresa);
  const std::string email = Campo("Email");
  mail.AddAddress(email, empresa);
  mail.Subject = "Teste de envio de e-mail pelo Sistema QUINV";
  mail.IsHTML = false;
  mail.AltBody.SetText("Se você está lendo está mensagem, é porque as configurações do e-mail " + email +
                       " para o Sistema QUINV funcionaram satisfatóriamente!");
  {
    core::TEsperaScope espera;
    mail.Send();  // a failure goes on with the component's text
  }
  ShowMessage("Teste realizado com sucesso!");
}

void TCadEmailForm1::Assinatura() {
  if (!Contas().Active() || Contas().IsEmpty()) {
    ShowMessage(kSemConta);
    return;
  }
  std::unique_ptr<TCadEmailAssinaturaForm1> f(new TCadEmailAssinaturaForm1(Application));
  f->ShowModal();
}

void TCadEmailForm1::AlterarSenha(const char* coluna, const char* titulo, const char* prompt, const char* recusa) {
  if (!Contas().Active() || Contas().IsEmpty()) {
    ShowMessage(kSemConta);
    return;
  }
  if (support::ContaRelay(Contas(), ConfiguracaoEmail::Le())) {
    ShowMessage(recusa);
    return;
  }
  std::string nova;
  if (!InputQueryPassword(titulo, prompt, nova) || nova.empty()) {
    ShowMessage("É necessário digitar uma senha válida!");
    return;
  }
  Contas().Edit();
  Contas().FieldByName(coluna)->SetAsString(GuardaSenha(nova));
  Contas().Post();
  ShowMessage(kGravadoVerificar);
}

void TCadEmailForm1::ContaRelay() {
  const std::string email = Edit3->Text();
  if (email.empty()) {
    ShowMessage("É necessário digitar o e-mail do usuário!");
    return;
  }
  db::Table& t = Contas();
  if (!t.Active()) t.Open();
  if (t.Locate("Email", db::Value(email))) {
    ShowMessage("E-mail já cadastrado!");
    return;
  }
  const ConfiguracaoEmail cfg = ConfiguracaoEmail::Le();
  t.Append();
  t.FieldByName("Usuario")->SetAsString(cfg.UsuarioSMTPRelay);
  t.FieldByName("SenhaAWS")->SetAsString(GuardaSenha(cfg.SenhaSMTPRelay));
  t.FieldByName("Email")->SetAsString(email);
  t.FieldByName("SMTP")->SetAsString(cfg.HostSMTPRelay);
  t.FieldByName("PortaSMTP")->SetAsString("587");
  t.FieldByName("Autenticacao")->SetAsString("TLS");
  t.Post();
  Edit3->SetText("");
  ShowMessage(kGravadoVerificar);
}

// ---- signature ----

TCadEmailAssinaturaForm1::TCadEmailAssinaturaForm1(TComponent* owner)
    : TForm(owner, "CadEmailAssinaturaForm1", "Assinatura de E-mail") {
  SetGlobal(CadEmailAssinaturaForm1);
  core::TitleBar bar = MontaMoldura(this, "Assinatura de E-mail", 520, 300);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  GroupBox1 = new TGroupBox(this, "GroupBox1", this);
  GroupBox1->SetCaption("ADICIONAR ASSINATURA");
  GroupBox1->SetBounds(8, 33, 504, 215);
  Memo1 = new TMemo(this, "Memo1", GroupBox1);
  Memo1->SetBounds(10, 20, 484, 185);
  SpeedButton1 = new TSpeedButton(this, "SpeedButton1", this);
  SpeedButton1->SetCaption("Gravar");
  SpeedButton1->SetBounds(222, 258, 140, 30);
  SpeedButton2 = new TSpeedButton(this, "SpeedButton2", this);
  SpeedButton2->SetCaption("Excluir");
  SpeedButton2->SetBounds(372, 258, 140, 30);
  auto grava = [](const std::string& texto) {
    db::Table& t = Contas();
    t.Edit();
    t.FieldByName("Assinatura")->SetAsString(texto);
    t.Post();
  };
  SpeedButton1->OnClick = [this, grava](TObject*) { grava(Memo1->Text()); };
  SpeedButton2->OnClick = [this, grava](TObject*) {
    Memo1->SetText("");
    grava("");
  };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) {
    Memo1->SetText("");
    const std::string a = Contas().FieldByName("Assinatura")->AsString();
    if (!a.empty()) Memo1->SetText(a);
  };
  Created();
}

}  // namespace quinvo::support
