#pragma once
// The rules of an NF-e cancellation: which sale states may be cancelled,
// the checks of the typed fields, the 24-hour rule, the check of a kept
// cancellation event and the mail offered to the client.
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/datetime.h"

namespace quinvo::invoicing::operations {

// The refusal shown when leaving the number box for a sale in this state
// ("C", "CPD", "NFD", "NFIFE", "NFIFD"); empty when the state is admitted.
std::string RecusaCancelamento(std::string_view situacao, std::string_view numero);

// The message that stops "Enviar p/ Sefaz" before anything is sent (number,
// reason and key filled, a reason of 15 characters at least, blanks
// counting); empty when the fields may go.
std::string ConfereCamposCancelamento(std::string_view numero, std::string_view motivo, std::string_view chave);
inline constexpr const char* kMotivoCurto =
    "É necessário digitar no mínimo 15 caracteres no motivo do cancelamento!";

// Whether the hours from the issue to today (the date at 00:00) pass 24.
bool ForaDoPrazo24h(const DateTime& emissao, const Date& hoje);
// The question asked then.
std::string PerguntaForaDoPrazo(std::string_view numero);

// Whether a text is the authorised cancellation (procEventoNFe, event
// 110111 of this key in the request and the answer, a 15-character answer
// protocol equal to `protocolo` when one is given, status 135 or 155).
// Never raises; DTDs are refused.
bool ValidarXMLCancelamento(std::string_view xml, std::string_view chave, std::string_view protocolo);

// Leaves `destino` holding a valid cancellation: the text given when it is
// one, else the file `origem` when it is one (copied unless it is the same
// file). True when the file written or copied reads back valid.
bool RestaurarXMLCancelamento(std::string_view chave, std::string_view protocolo, std::string_view xml,
                              const std::string& destino, const std::string& origem);

// What the cancellation mail holds.
struct EmailCancelamento {
  std::string assunto;
  std::vector<std::string> corpo;
  std::vector<std::string> anexos;  // full names, in the order they go
};
struct DadosEmailCancelamento {
  std::string cliente, numero, chave, protocolo_cancelamento, pasta, endereco_consulta;
  bool tem_chave = false;      // the sale has its key row
  bool xml_guardado = false;   // the "-can.xml" was kept
  bool ja_cancelada = false;   // cancelled before at SEFAZ: no protocol line
};
EmailCancelamento MontaEmailCancelamento(const DadosEmailCancelamento& d);


}  // namespace quinvo::invoicing::operations

namespace quinvo::invoicing::operations {
}  // namespace quinvo::invoicing::operations

namespace quinvo::invoicing::operations {
// The public NF-e query page named in the mails (setting
// EnderecoConsultaNFe).
std::string EnderecoConsultaNFe();
}  // namespace quinvo::invoicing::operations
