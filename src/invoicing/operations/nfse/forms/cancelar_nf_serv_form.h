#pragma once
// "Cancelar Nota Fiscal de Serviço da Prefeitura": cancels an NFS-e of the
// company at the city's provider or at the national system; once confirmed
// its DANFSe is printed marked cancelled and the receivables of its sale
// are removed.
#include <functional>
#include <optional>
#include <string>

#include "invoicing/operations/nfse/data/nfse_cancellation_rows.h"
#include "platform/db/connection.h"
#include "platform/ui/vcl.h"

namespace quinvo::invoicing::operations {

class TCancelarNFServForm1 : public ui::TForm {
 public:
  explicit TCancelarNFServForm1(TComponent* owner, db::Connection* conn = nullptr);
  ~TCancelarNFServForm1() override;
  ui::TPanel* PanelBlue;
  ui::TEdit* Edit1;  // N° da Nota Fiscal
  ui::TComboBox* ComboBox1;  // Código do Cancelamento
  ui::TEdit* Edit3;  // Motivo do Cancelamento
  ui::TBitBtn* BitBtn1;  // Cancelar
  ui::TPageControl* PageControl1;
  ui::TMemo* MemoResp;
  ui::TMemo* WBResposta;

  void FormShow();
  void Edit1Exit();
  void Edit3Change();
  void BitBtn1Click();
  // The national settings of the company on the component (raises when
  // there are none or the provider is unknown).
  void ConfigurarNFSeNacional();

 private:
  db::Connection& Conn();
  std::string PastaDaNota() const;
  db::Connection* conn_;
  std::optional<VendaNFSe> venda_;
};
inline TCancelarNFServForm1* CancelarNFServForm1 = nullptr;

}  // namespace quinvo::invoicing::operations
