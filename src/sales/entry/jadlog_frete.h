#pragma once
// The carrier JadLog's freight quote: one POST of the parcel to the
// shipper API, the price and the delivery time read from the answer.
#include <string>

#include "platform/net/http_client.h"

namespace quinvo::sales::entry {

// The settings of the quote: the company in use's CotacaoFreteJadLog "Sim"
// switches it on; URLFreteJadLog (ConfiguracoesQuinvo.ini /
// QUINVO_CFG_<NAME>) is the API's base address; TokenFreteJadLog its bearer
// token (never logged nor shown).
bool CotacaoFreteJadLogAtiva();
std::string URLFreteJadLog();
std::string TokenFreteJadLog();

// The request body: {"frete":[{...}]} with every character outside 32..127
// escaped.
std::string CorpoConsultaFrete(const std::string& cep_origem, const std::string& cep_destino, double peso,
                               const std::string& cnpj, int modalidade, double valor_declarado);

class TJadLogFrete {
 public:
  explicit TJadLogFrete(std::string AToken);
  // Extra CA certificates for the HTTPS link (tests); empty: the system's.
  std::string ca_pem;
  std::string cnpj;  // the issuing company's 14 digits
  std::string url;   // base address (URLFreteJadLog unless set)

  // True when a quote was read; false without a token (nothing is sent), for
  // a status other than 200, an empty
  // "frete" array or a first element that is not an object. An answer that
  // is not JSON, a member of another type or a broken link raise.
  bool ConsultarFrete(const std::string& CepOrigem, const std::string& CepDestino, double Peso, int Modalidade,
                      double ValorDeclarado, double& ValorFrete, int& PrazoEntrega);

 private:
  std::string token_;
  net::HttpClient http_;
};

}  // namespace quinvo::sales::entry
