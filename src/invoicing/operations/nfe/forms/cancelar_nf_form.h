#pragma once
// "Cancelar Nota Fiscal da Sefaz": the cancellation event 110111 of an
// authorised NF-e, the cancelled DANFE, the reversal of the sale and the
// mail to the client; also an NF-e without a sale on file, from its key and
// protocol. Shown inside the cancellation menu or the invoicing menu.
#include <optional>
#include <string>

#include "invoicing/operations/nfe/data/fiscal_rows.h"
#include "platform/db/connection.h"
#include "platform/ui/vcl.h"

namespace quinvo::invoicing::operations {

class TCancelarNFForm1 : public ui::TForm {
 public:
  explicit TCancelarNFForm1(TComponent* owner, db::Connection* conn = nullptr);
  ~TCancelarNFForm1() override;

  ui::TEdit* Edit1;  // N° da Nota Fiscal
  ui::TEdit* Edit2;  // Motivo do Cancelamento
  ui::TEdit* Edit3;  // Chave de Acesso
  ui::TEdit* Edit4;  // Protocolo de Autorização
  ui::TEdit* Edit5;  // Protocolo de Cancelamento
  ui::TBitBtn* BitBtn1;
  ui::TPageControl* PageControl1;
  ui::TMemo* MemoResp;
  ui::TMemo* WBResposta;

  void FormShow();
  void Edit1Exit();
  void BitBtn1Click();

 private:
  db::Connection& Conn();
  // A sale found whose kept key loads its NF-e.
  bool ChaveConhecida() const;
  void Registrada(int status, const std::string& xml_evento, const std::string& arquivo_evento);
  void JaCancelada(bool evento_falhou);
  void Email(bool xml_guardado, bool ja_cancelada);
  bool GuardaXML(const std::string& xml, const std::string& origem, bool consultar);

  db::Connection* conn_;
  bool consultada_ = false;
  std::optional<VendaNFe> venda_;
  std::optional<ChaveNFe> chave_;
  std::string pasta_;
  bool pendentes_vistos_ = false;
};
inline TCancelarNFForm1* CancelarNFForm1 = nullptr;

}  // namespace quinvo::invoicing::operations
