#pragma once
// What the CNAB 400 returns of Bradesco's layout for its correspondents
// (Sicoob, Safra, Cresol accounts) share with the other banks that write
// the same detail: the block of amounts and the dates read only when set.
#include "boleto/core/cnab_engine.h"
#include "dfe/validators/check_digit.h"

namespace quinvo::boleto::cnab {

// The text of an occurrence code in a layout: the first row of the code
// that serves the layout and has a text (Bradesco's tables give some codes
// one meaning in CNAB 400 and another in CNAB 240); null when none.
const char* DescricaoNoLayout(const TFiscTabelaOcorrencias& tabela, int codigo, TFiscLayoutRemessa layout);

// The nosso-número digit of Bradesco's layouts over a document: modulo 11
// with weights 2 to 7 from the right; a remainder of 1 gives "P", of 0
// gives "0", any other r gives 11 - r.
std::string DigitoModulo11P(dfe::TFiscCalcDigito& modulo, const std::string& documento);

// The CNAB 400 message record "2" these layouts write after a detail: the
// second to fifth lines of the title's message in 80 positions each
// (2-321), then the rest of the bank's record.
std::vector<TFiscCampoEscrito> Mensagens400(std::initializer_list<TFiscCampoEscrito> resto);
// The same lines as keyed (case and accents kept), for the layouts that
// upper-case the whole record once it is built.
std::vector<TFiscCampoEscrito> MensagensComoDigitadas400(std::initializer_list<TFiscCampoEscrito> resto);

// What a title's records in these layouts are written from besides the
// title: its carteira, agency and account as the detail writes them, and
// the nosso número with its digit (worked out once per title).
struct TFiscRemessaTituloBradesco : TFiscContextoRemessa {
  std::string Carteira, Agencia, Conta, Nosso, Digito;
};
// The message record "2" that closes with the title's identification: the
// message lines (2-321), `meio` (322-366), then the carteira (367-369),
// agency (370-374), account (375-381), account digit as stored (382),
// nosso número (383-393), its digit (394) and the sequence (395-400).
std::vector<TFiscCampoEscrito> MensagensComTitulo400(std::initializer_list<TFiscCampoEscrito> meio);

namespace fonte {
// The values of a TFiscRemessaTituloBradesco.
namespace titulo {
std::string Carteira(const TFiscContextoRemessa& x);
std::string Agencia(const TFiscContextoRemessa& x);
std::string Conta(const TFiscContextoRemessa& x);
std::string Nosso(const TFiscContextoRemessa& x);
std::string Digito(const TFiscContextoRemessa& x);
}  // namespace titulo
// Line `I` of the title's message (0 the first), empty when it has none.
template <size_t I>
std::string Mensagem(const TFiscContextoRemessa& x) {
  return I < x.T().Mensagem.size() ? x.T().Mensagem[I] : std::string();
}
}  // namespace fonte

}  // namespace quinvo::boleto::cnab

namespace quinvo::boleto::cnab::para {

// The due date ("ddmmyy") only when its day is not "00".
void VencimentoSeDia6(TFiscContextoRetorno& x, std::string_view v);
// The credit date ("ddmmyy") only when the field is not all zeros.
void DataCreditoSeNaoZero6(TFiscContextoRetorno& x, std::string_view v);

}  // namespace quinvo::boleto::cnab::para
