/*
 * Builds the two small dialogs behind the group deletion and the product transfer of the product
 * list. TValidarCodigoForm1 receives a code from its caller, mails it from a chosen account to a
 * typed address and reports success through RetornoDialogo; comparing the code with the user's
 * answer is the caller's work. TCadProdutosTransfForm1 changes no data: it only checks that the
 * typed group exists, and the caller reads its Edit1 after the dialog has closed.
 */
#include "products/forms/cad_produtos_exclusao_form.h"

#include "core/data/md.h"
#include "core/forms/overlay.h"
#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "core/system/globals.h"
#include "core/text/text_routines.h"
#include "fiscal_module/forms/md_comum.h"
#include "platform/base/text.h"
#include "products/data/exclusao_produtos.h"
#include "products/data/sql_steps.h"
#include "support/mail_accounts.h"

namespace quinvo::products {

using namespace quinvo::ui;
using text::Trim;

namespace {

constexpr TColor kAzul = RGB(52, 135, 255);

// The validator component is shared through MD_Comum, so document, complement and type are all set
// again before Validar(). The verdict is its message: an empty MsgErro() means the address was
// accepted.
bool EmailValido(const std::string& email) {
  dfe::TFiscValidador& v = *MD_Comum->FiscValidador1;
  v.SetDocumento(email);
  v.SetComplemento("");
  v.SetTipoDocto(dfe::TFiscValTipoDocto::docEmail);
  v.Validar();
  return v.MsgErro().empty();
}

}  // namespace

TValidarCodigoForm1::TValidarCodigoForm1(TComponent* owner, int codigo)
    : TForm(owner, "ValidarCodigoForm1", "Validar Código"), codigo_(codigo) {
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  SetClientSize(420, 170);
  SetColor(clBlack);
  SetPadding(1);
  core::TitleBar bar = core::CriaBarraTituloRegistro(this, this, "Validar Código", 25, kAzul, false);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  ZTbCadEmail = new db::Query(this, "ZTbCadEmail");
  ZTbCadEmail->SetConnection(MD->ZConnection1);
  ZTbCadEmail->SQL = "SELECT * FROM CadEmail";
  auto* corpo = new TPanel(this, "Panel1");
  corpo->SetAlign(alClient);
  auto* l = new TLabel(this, "Label1", corpo);
  l->SetBounds(10, 8, 380, 16);
  l->SetCaption("E-mail que enviará o código");
  DBLookupComboBox1 = new TDBLookupComboBox(this, "DBLookupComboBox1", corpo);
  DBLookupComboBox1->SetBounds(10, 26, 396, 24);
  auto* fonte = new TDataSource(this, "DataSource1");
  fonte->SetDataSet(ZTbCadEmail);
  // Enviar() reads the sending account from the current row of ZTbCadEmail, so the combo has to
  // list from this same data set. Its key is IDPK, while EMAIL is only the text shown.
  DBLookupComboBox1->SetListSource(fonte);
  DBLookupComboBox1->SetKeyField("IDPK");
  DBLookupComboBox1->SetListField("EMAIL");
  Edit1 = CaixaComRotulo(this, corpo, "Edit1", "Digite um E-mail válido que RECEBERÁ o código", 10, 56, 396);
  Edit1->SetCharCase(ecLowerCase);
  BitBtn1 = new TBitBtn(this, "BitBtn1", corpo);
  BitBtn1->SetCaption("Enviar");
  BitBtn1->SetBounds(316, 104, 90, 28);
  BitBtn1->OnClick = [this](TObject*) { Enviar(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) { ZTbCadEmail->Open(); };
  OnClose = [this](TObject*, TCloseAction&) { ZTbCadEmail->Close(); };
  Created();
}

// The checks run from the cheapest to the mail itself. Each refusal returns with the dialog still
// open and RetornoDialogo untouched, so the user can correct the entry and press the button again.
void TValidarCodigoForm1::Enviar() {
  // The recipient as typed: a box of blanks is no address.
  const std::string para = Edit1->Text();
  if (DBLookupComboBox1->KeyValue().IsNull() || para.empty()) {
    ShowMessage("É necessário selecionar o e-mail para envio e o e-mail para recepção!");
    return;
  }
  const db::Query& conta = *ZTbCadEmail;
  // The stored sender address is trimmed before the check; the typed recipient below is checked
  // exactly as it will be used.
  if (!EmailValido(Trim(conta.FieldByName("Email")->AsString()))) {
    ShowMessage("O e-mail para envio é inválido!");
    return;
  }
  if (!EmailValido(para)) {
    ShowMessage("O e-mail para recepção é inválido!");
    return;
  }
  const support::ConfiguracaoEmail cfg = support::ConfiguracaoEmail::Le();
  const std::string senha = support::SenhaDeLogin(conta, cfg);
  // The relay account's password is the installation's; only a mail
  // provider's own password must have been registered.
  if (!support::ContaRelay(conta, cfg) && senha.empty()) {
    ShowMessage("É necessário cadastrar a Senha App Yahoo!\r\rPressione F5 e cadastre a nova senha!");
    return;
  }
  dfe::TDIZiRareSMTP& mail = *MD_Comum->DIZiRare1;
  support::ConfiguraConta(mail, conta, cfg, senha, ExtraiCampo(2, "|", TextoEmpresa));
  mail.Priority = dfe::TMailPriority::MP_high;
  mail.ReadingConfirmation = false;
  mail.AddAddress(para);
  mail.SetSubject("Código validador");
  mail.IsHTML = false;
  mail.SetBody(CorpoCodigoExclusao(codigo_));
  try {
    // The wait scope lives inside the try block, so it has already ended when the handler shows
    // the failure message.
    core::TEsperaScope espera;
    mail.Send();
  } catch (const std::exception&) {
    ShowMessage("Falha ao enviar o e-mail com o código validador!");
    return;
  }
  // Reached only when Send() returned without an exception. The caller sets RetornoDialogo to 0
  // beforehand, so closing the dialog by its title bar counts as a cancellation.
  RetornoDialogo = 1;
  Close();
}

TCadProdutosTransfForm1::TCadProdutosTransfForm1(TComponent* owner)
    : TForm(owner, "CadProdutosTransfForm1", "Transferir Produtos") {
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  SetClientSize(360, 220);
  SetColor(clBlack);
  SetPadding(1);
  core::TitleBar bar = core::CriaBarraTituloRegistro(this, this, "Transferir Produtos", 25, kAzul, false);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  auto* corpo = new TPanel(this, "Panel1");
  corpo->SetAlign(alClient);
  Edit1 = CaixaComRotulo(this, corpo, "Edit1", "Código do Grupo", 10, 8, 160);
  Memo1 = new TMemo(this, "Memo1", corpo);
  Memo1->SetBounds(10, 56, 336, 90);
  Memo1->SetReadOnly(true);
  Memo1->SetText(
      "Antes de fazer a tranferência,  selecione\nquais produtos serão tranferidos utilizando\nas combinações TECLA "
      "CTRL + MOUSE\npara marcar os produtos a serem \ntransferidos.");
  BitBtn1 = new TBitBtn(this, "BitBtn1", corpo);
  BitBtn1->SetCaption("OK");
  BitBtn1->SetBounds(256, 154, 90, 28);
  // OK only closes the dialog; the transfer is done by the caller with the code left in Edit1.
  BitBtn1->OnClick = [this](TObject*) { Close(); };
  Edit1->OnExit = [this](TObject*) {
    // The code as typed: " G2" is no group's code.
    const std::string codigo = Edit1->Text();
    // An empty box may be left without a message, which lets the user give up. Any other code must
    // match a row of CadGrupos, or the focus goes back to the box.
    if (codigo.empty() || !sql::Abre("SELECT 1 FROM CadGrupos WHERE CodGrupo = :Par0", {codigo})->IsEmpty()) return;
    ShowMessage("Não existe nenhum grupo com este código!");
    if (Edit1->CanFocus()) Edit1->SetFocus();
  };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) {
    Edit1->Clear();
    if (Edit1->CanFocus()) Edit1->SetFocus();
  };
  Created();
}

}  // namespace quinvo::products
