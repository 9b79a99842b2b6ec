#include "boleto/core/titulo.h"

#include <chrono>

#include "boleto/core/boleto.h"
#include "boleto/pix/br_code.h"
#include "platform/base/datetime.h"
#include "platform/base/text.h"

namespace quinvo::boleto {

TFiscData DataBoleto(int ano, int mes, int dia) {
  using namespace std::chrono;
  const sys_days d{year{ano} / month{static_cast<unsigned>(mes)} / day{static_cast<unsigned>(dia)}};
  const sys_days origem{year{1899} / December / 30};
  return static_cast<TFiscData>((d - origem).count());
}

std::string FormatarDataBoleto(TFiscData data, std::string_view padrao) {
  using namespace std::chrono;
  const local_days origem{year{1899} / December / 30};
  const DateTime dia = origem + days{static_cast<int64_t>(data)};
  return FormatDateTimePattern(dia, padrao);
}

void TFiscBoletoPIXQRCode::PIXQRCodeDinamico(const std::string& aUrl, const std::string& aTxId,
                                             const TFiscTitulo& titulo) {
  if (aUrl.empty() || aTxId.empty()) throw EFiscBoleto("URL e TXID é obrigatório!");
  // A BR Code without merchant name or city is refused by the payer's bank:
  // better said here than found at the counter.
  const TFiscCedente& c = titulo.FiscBoleto->Cedente;
  if (text::Trim(c.Nome).empty() || text::Trim(c.Cidade).empty())
    throw EFiscBoleto(titulo.Identificacao() + ": PIX dinâmico exige nome e cidade do beneficiário");
  TFiscPIXQRCodeDinamico qr;
  qr.SetIgnoreErrors(true);
  qr.SetMerchantName(c.Nome);
  qr.SetMerchantCity(c.Cidade);
  qr.SetPostalCode(text::PadLeft(text::Trim(c.CEP), 8, '0'));
  qr.SetURL(aUrl);
  url = aUrl;
  txId = aTxId;
  emv = qr.AsString();
}

std::string TFiscTitulo::Identificacao() const {
  if (!NumeroDocumento.empty()) return "Título " + NumeroDocumento;
  if (!NossoNumero.empty()) return "Título de nosso número " + NossoNumero;
  return "Título sem número";
}

}  // namespace quinvo::boleto
