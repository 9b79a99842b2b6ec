/*
 * A modal dialog that lists the store's certificates and gives back the serial and password of the
 * one picked. The constructor fills the grid from the caller's list, and the OK handler checks the
 * choice against that list and the store folder. Only a choice that passes each check closes the
 * dialog with mrOk. EscolheCertificado wraps this for callers and turns the outcome into a return
 * value.
 */
#include "fiscal_module/forms/certificate_picker_form.h"

#include <memory>

#include "dfe/base/exception.h"
#include "fiscal_module/company_certificate.h"
#include "platform/base/convert.h"
#include "platform/crypto/cert_store.h"
#include "platform/ui/dialogs.h"

namespace quinvo::invoicing {

// The list is kept by reference and read again on OK, so it must outlive the form and keep its
// order while the dialog is open.
TCertificatePickerForm::TCertificatePickerForm(TComponent* owner, const dfe::TListaCertificados& lista,
                                               std::string pasta)
    : ui::TForm(owner, "CertificatePickerForm", "Selecione um Certificado"), lista_(lista), pasta_(std::move(pasta)) {
  SetBorderStyle(ui::bsDialog);
  SetPosition(ui::poScreenCenter);
  Label1 = new ui::TLabel(this, "Label1", this);
  Label1->SetCaption("Selecione o Certificado que deseja utilizar:");
  Label1->SetBounds(10, 10, 600, 17);
  StringGrid1 = new ui::TStringGrid(this, "StringGrid1", this);
  StringGrid1->SetBounds(10, 30, 900, 180);
  StringGrid1->SetOptions({ui::goFixedVertLine, ui::goFixedHorzLine, ui::goVertLine, ui::goHorzLine, ui::goRowSelect});
  StringGrid1->SetColCount(5);
  StringGrid1->SetFixedCols(0);
  // One extra row for the titles: three certificates make four rows, and certificate i sits in row
  // i + 1.
  StringGrid1->SetRowCount(static_cast<int>(lista_.Count()) + 1);
  StringGrid1->SetFixedRows(1);
  const char* titulos[] = {"Emitido para", "CNPJ/CPF", "Nº Série", "Válido até", "Emitido por"};
  const int larguras[] = {220, 120, 320, 80, 150};
  for (int c = 0; c < 5; ++c) {
    StringGrid1->SetCells(c, 0, titulos[c]);
    StringGrid1->SetColWidths(c, larguras[c]);
  }
  for (size_t i = 0; i < lista_.Count(); ++i) {
    const dfe::TDadosCertificado& d = lista_.Objects(i);
    const int r = static_cast<int>(i) + 1;
    // Holder and issuer fall back to the certificate's full subject and issuer names when the
    // short ones are empty.
    StringGrid1->SetCells(0, r, d.RazaoSocial.empty() ? d.SubjectName() : d.RazaoSocial);
    StringGrid1->SetCells(1, r, d.CNPJ);
    StringGrid1->SetCells(2, r, d.NumeroSerie);
    StringGrid1->SetCells(3, r, convert::FormatDate(DatePart(d.DataVenc)));
    StringGrid1->SetCells(4, r, d.Certificadora.empty() ? d.IssuerName() : d.Certificadora);
  }
  if (lista_.Count() > 0) StringGrid1->SetRow(1);
  Label2 = new ui::TLabel(this, "Label2", this);
  Label2->SetCaption("Senha do Certificado:");
  Label2->SetBounds(10, 220, 200, 17);
  Edit1 = new ui::TEdit(this, "Edit1", this);
  Edit1->SetBounds(10, 240, 250, 23);
  Edit1->SetPasswordChar(L'*');
  ButtonOK = new ui::TButton(this, "ButtonOK", this);
  ButtonOK->SetCaption("OK");
  ButtonOK->SetDefault(true);
  ButtonOK->SetBounds(750, 240, 75, 25);
  // OK carries no modal result of its own, unlike Cancelar, because the handler must be able to
  // refuse and keep the dialog open.
  ButtonOK->OnClick = [this](TObject*) { ButtonOKClick(); };
  ButtonCancelar = new ui::TButton(this, "ButtonCancelar", this);
  ButtonCancelar->SetCaption("Cancelar");
  ButtonCancelar->SetModalResult(ui::mrCancel);
  ButtonCancelar->SetCancel(true);
  ButtonCancelar->SetBounds(835, 240, 75, 25);
  SetClientSize(920, 280);
  SetActiveControl(Edit1);
  Created();
}

void TCertificatePickerForm::ButtonOKClick() {
  const int r = StringGrid1->Row();
  // Row 0 holds the titles, so valid rows run from 1 to Count, and row 1 is list item 0.
  if (r < 1 || static_cast<size_t>(r) > lista_.Count()) {
    ui::ShowMessage("Selecione na lista o certificado que deseja utilizar.");
    return;
  }
  const dfe::TDadosCertificado& d = lista_.Objects(static_cast<size_t>(r - 1));
  if (d.DataVenc < NowLocal()) {
    ui::ShowMessage("O certificado escolhido venceu em " + convert::FormatDate(DatePart(d.DataVenc)) +
                    ".\r\rEscolha outro ou instale um certificado válido em " + kOndeNumeroSerieCertificado +
                    " (o botão \"...\" instala o arquivo A1 do certificado).");
    return;
  }
  crypto::PfxFolderStore loja(pasta_);
  const auto entrada = loja.FindBySerial(d.NumeroSerie);
  // An entry without a PFX file has no private key to sign with, so it is refused before the
  // password is tried.
  if (!entrada || entrada->pfx_file.empty()) {
    ui::ShowMessage("O certificado escolhido está na pasta de certificados (" + pasta_ +
                    ") sem a sua chave privada.\r\rInstale o arquivo A1 (PFX) do certificado em " +
                    kOndeNumeroSerieCertificado + " (o botão \"...\" instala o arquivo).");
    return;
  }
  try {
    // Opened only to prove the password; the result is dropped, and a failure arrives as PfxError.
    // A wrong password returns the focus to the field for another try, while other kinds ask for a
    // new installation.
    loja.Open(*entrada, Edit1->Text());
  } catch (const crypto::PfxError& e) {
    if (e.kind() == crypto::PfxFailure::WrongPassword) {
      ui::ShowMessage("A senha informada não abre o certificado escolhido.\r\rDigite a senha do arquivo A1 do "
                      "certificado, a mesma usada ao instalá-lo.");
      Edit1->SetFocus();
      return;
    }
    ui::ShowMessage("O arquivo do certificado escolhido não pode ser lido.\r\rInstale-o de novo em " +
                    std::string(kOndeNumeroSerieCertificado) + " (o botão \"...\" instala o arquivo A1).");
    return;
  }
  // Filled only after the checks pass, so a cancelled dialog leaves both fields empty.
  NumeroSerie = d.NumeroSerie;
  Senha = Edit1->Text();
  SetModalResult(ui::mrOk);
}

std::string EscolheCertificado(const dfe::TListaCertificados& lista, const std::string& pasta, std::string& senha) {
  // Cleared up front so that neither a cancel nor the exception below leaves an old password with
  // the caller.
  senha.clear();
  if (lista.Count() == 0) throw dfe::EFiscDFeException(MensagemSemCertificados(pasta));
  std::unique_ptr<TCertificatePickerForm> form(new TCertificatePickerForm(nullptr, lista, pasta));
  if (form->ShowModal() != ui::mrOk) return {};
  senha = form->Senha;
  return form->NumeroSerie;
}

}  // namespace quinvo::invoicing
