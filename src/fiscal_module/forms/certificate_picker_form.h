#pragma once
// The certificate chooser of "2-SELEÇÃO NÃO AUTOMÁTICA": the certificates of
// the installation's store (serial, holder, CNPJ, validity, issuer), the
// password of the chosen one's A1 file, OK and Cancelar. OK keeps the dialog
// open, with a message, until the choice can sign: a row chosen, valid today,
// with its private key in the store and the password that opens it.
#include <string>

#include "dfe/ssl/dados_certificado.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/form.h"
#include "platform/ui/stdctrls.h"

namespace quinvo::invoicing {

class TCertificatePickerForm : public ui::TForm {
 public:
  TCertificatePickerForm(TComponent* owner, const dfe::TListaCertificados& lista, std::string pasta);

  ui::TLabel* Label1;           // "Selecione o Certificado que deseja utilizar:"
  ui::TStringGrid* StringGrid1;  // one row a certificate under the title row
  ui::TLabel* Label2;           // "Senha do Certificado:"
  ui::TEdit* Edit1;             // the password, masked
  ui::TButton* ButtonOK;
  ui::TButton* ButtonCancelar;

  // The choice after OK.
  std::string NumeroSerie;
  std::string Senha;

 private:
  void ButtonOKClick();
  const dfe::TListaCertificados& lista_;
  std::string pasta_;
};

// The program's picker (dfe::TDFeSSLEscolhaCertificado): the dialog over the
// list; "" when cancelled. An empty store raises dfe::EFiscDFeException
// saying where the certificate is installed.
std::string EscolheCertificado(const dfe::TListaCertificados& lista, const std::string& pasta, std::string& senha);

}  // namespace quinvo::invoicing
