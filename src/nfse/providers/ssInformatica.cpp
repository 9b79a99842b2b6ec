// SSInformatica's WS-Security header (hooks.h).
#include <string>

#include "dfe/states/date_time.h"
#include "dfe/states/time_zone.h"
#include "dfe/text/fiscal_text.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/providers/hooks.h"
#include "platform/crypto/crypto.h"
#include "platform/crypto/encoding.h"

namespace quinvo::nfse::provedores {

namespace {

// Builds the WS-Security header text for a SOAP request. SegurancaSSInformatica takes the issuer,
// the state and the local clock, has TokenSSInformatica derive the token from them, and pastes its
// four values into the header. DoisDigitos pads the date parts: 7 gives "07", 12 stays "12".
std::string DoisDigitos(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

}  // namespace

TTokenSSInformatica TokenSSInformatica(std::string_view cnpj, dfe::TDateTime agora, std::string_view uf) {
  namespace dt = dfe::FiscUtil::DateTime;
  TTokenSSInformatica t;
  // The nonce from the CSPRNG (0 to 99999998), as decimal text, in Base64.
  t.nonce = crypto::Base64Encode(std::to_string(crypto::RandomBelow(99999999)));
  const dfe::TDateTimeParts p = dfe::DecodeDateTime(agora);
  // Every part comes from the one `agora`, and the offset is asked for that same moment, so date,
  // time and zone agree: 5 March 2024, 09:07:02 begins "2024-03-05T09:07:02".
  t.criado = std::to_string(p.year) + "-" + DoisDigitos(p.month) + "-" + DoisDigitos(p.day) + "T" +
             DoisDigitos(p.hour) + ":" + DoisDigitos(p.minute) + ":" + DoisDigitos(p.second) +
             dt::FusoHorarioDaUF(uf, agora);
  t.senha = crypto::Base64Encode(cnpj);
  // Must come last: the Id hashes the nonce, the creation time and the password set above.
  t.id = "UsernameToken-" + crypto::Base64Encode(crypto::Digest(crypto::DigestAlg::SHA1, t.nonce + t.criado + t.senha));
  return t;
}

std::string SegurancaSSInformatica(IFiscNFSeX& owner) {
  auto& cfg = owner.ConfiguracoesNFSe();
  const auto& e = cfg.Geral().Emitente;
  const TTokenSSInformatica t = TokenSSInformatica(e.CNPJ, dfe::NowLocal(), cfg.WebServices().UF());
  // Only the user name needs escaping; the token's values are Base64, digits and date punctuation.
  return "<wsse:Security soapenv:mustUnderstand=\"1\" "
         "xmlns:wsse=\"http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd\" "
         "xmlns:wsu=\"http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-utility-1.0.xsd\">"
         "<wsse:UsernameToken wsu:Id=\"" + t.id + "\"><wsse:Username>" + dfe::texto::EscaparXml(e.WSUser) +
         "</wsse:Username><wsse:Password Type=\"http://docs.oasis-open.org/wss/2004/01/"
         "oasis-200401-wss-username-token-profile-1.0#PasswordText\">" + t.senha +
         "</wsse:Password><wsse:Nonce EncodingType=\"http://docs.oasis-open.org/wss/2004/01/"
         "oasis-200401-wss-soap-message-security-1.0#Base64Binary\">" + t.nonce + "</wsse:Nonce><wsu:Created>" +
         t.criado + "</wsu:Created></wsse:UsernameToken></wsse:Security>";
}

}  // namespace quinvo::nfse::provedores
