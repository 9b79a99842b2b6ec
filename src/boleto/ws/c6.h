#pragma once
// C6 Bank's boleto API, versions 2 (registration, list, detail,
// cancellation) and 1 (registration, change, cancellation, detail), with a
// client-credentials token and the partner-software-name header.
#include <string>

#include "boleto/ws/rest.h"

namespace quinvo::boleto {

struct TVersaoC6;

class TBoletoW_C6_Base : public TBoletoWSRESTTLS {
 public:
  TBoletoW_C6_Base(TBoletoWSDispatcher& ws, const TVersaoC6& versao);

 protected:
  QUINVO_WS_REST_JSON;
  QUINVO_WS_REST_OAUTH;

 private:
  std::string GerarConsultaLista() const;
  std::string GerarInclusao();
  std::string GerarAlteracao() const;
  const TVersaoC6& fV;
};

class TBoletoW_C6_V2 : public TBoletoW_C6_Base {
 public:
  explicit TBoletoW_C6_V2(TBoletoWSDispatcher& ws);
  std::string ClassName() const override { return "TBoletoW_C6_V2"; }
};

class TBoletoW_C6 : public TBoletoW_C6_Base {
 public:
  explicit TBoletoW_C6(TBoletoWSDispatcher& ws);
  std::string ClassName() const override { return "TBoletoW_C6"; }
};

enum class TLinhaDigitavelInfo { TLDNossoNumero, TLDCodigoCarteira, TLDIdentificacaoLayout, TLDCodigoCedente,
                                 TLDFatorVencimento, TLDValorDocumento };
// A piece of a typed line (its digits, 1-based positions of the bank).
std::string LinhaDigitavelExplodeInfo(const std::string& AValue, TLinhaDigitavelInfo ATipoInformacao);

class TRetornoEnvio_C6_V2 : public TRetornoEnvioREST {
 public:
  QUINVO_WS_RETORNO_REST;
  std::string ClassName() const override { return "TRetornoEnvio_C6_V2"; }
};

class TRetornoEnvio_C6 : public TRetornoEnvioREST {
 public:
  QUINVO_WS_RETORNO_REST;
  std::string ClassName() const override { return "TRetornoEnvio_C6"; }
};

void RegistrarC6();

}  // namespace quinvo::boleto
