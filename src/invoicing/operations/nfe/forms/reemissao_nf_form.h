#pragma once
// "Visualizar/Reenviar Doc. Fiscal": finds an issued NF-e, NFS-e or receipt
// of the company by its number and kind, shows and prints it again or mails
// it again to the client.
#include <functional>
#include <optional>
#include <vector>
#include <string>

#include "invoicing/operations/nfe/data/fiscal_rows.h"
#include "platform/db/connection.h"
#include "platform/ui/vcl.h"

namespace quinvo::invoicing::operations {

class TReemissaoNFForm1 : public ui::TForm {
 public:
  explicit TReemissaoNFForm1(TComponent* owner, db::Connection* conn = nullptr);
  ui::TPanel* PanelBlue;
  ui::TPanel* PanelClose;
  ui::TPanel* PanelBotton;
  ui::TEdit* Edit1;  // N° do Doc. Fiscal
  ui::TGroupBox* GroupBox1;  // TIPO DE NOTA FISCAL
  ui::TRadioButton* RadioButton2;  // Nota Fiscal Eletrônica Sefaz
  ui::TRadioButton* RadioButton3;  // Nota Fiscal Eletrônica Pref.
  ui::TRadioButton* RadioButton4;  // Recibo
  ui::TBitBtn* BitBtn1;  // Visualizar Doc. Fiscal
  ui::TBitBtn* BitBtn2;  // Reenviar Doc. Fiscal

  void FormShow();
  void BitBtn1Click();
  void BitBtn2Click();

 private:
  db::Connection& Conn();
  std::optional<TipoDocumento> Tipo() const;
  // The DANFE (and the latest letter) of an NF-e found, printed when asked
  // and written as PDF under the short names; false without the XML, unless
  // `sem_arquivo_falha`: then the missing file reaches the loader's own error.
  bool RegeraNFe(const VendaNFe& v, const ChaveNFe& k, const std::string& pasta, const std::string& numero,
                 bool imprimir, bool sem_arquivo_falha = false);
  // The sale's latest correction letter printed again and kept as "CCe" + number + ".pdf".
  void RegeraCCe(const VendaNFe& v, const ChaveNFe& k, const std::string& pasta, bool imprimir);
  // The mail's way: the letter's print from its event file in the folder,
  // kept as "CCe" + the typed number + ".pdf".
  void RegeraCCeDoArquivo(const VendaNFe& v, const ChaveNFe& k, const std::string& pasta, const std::string& numero,
                          int seq);
  // The Quelvix edition's analysis certificates of the sale's items, printed
  // (with preview when `visualizar`) and written as PDF when the sale has
  // certificate rows; the certificate PDF names of all its items.
  std::vector<std::string> CertificadosQuelvix(const VendaNFe& v, bool visualizar);
  db::Connection* conn_;
};
inline TReemissaoNFForm1* ReemissaoNFForm1 = nullptr;

}  // namespace quinvo::invoicing::operations
