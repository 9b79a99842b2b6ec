#pragma once
// C6 Bank's boleto API, versions 2 (registration, list, detail,
// cancellation) and 1 (registration, change, cancellation, detail), with a
// client-credentials token and the partner-software-name header.
#include <string>

#include "boleto/ws/rest.h"

namespace quinvo::boleto {

struct TVersaoC6;

class TBoletoW_C6_Base : public TBoletoWSREST {
 public:
  TBoletoW_C6_Base(TBoletoWSDispatcher& ws, const TVersaoC6& versao);
  std::string GerarRemessa() override {
    CarregarCertificados();
    return TBoletoWSREST::GerarRemessa();
  }
  bool Enviar() override {
    CarregarCertificados();
    return TBoletoWSREST::Enviar();
  }

 protected:
  void DefinirAuthorization() override;
  void DefinirContentType() override { FPContentType = "application/json"; }
  void DefinirURL() override;
  void GerarHeader() override;
  void GerarDados() override;
  std::string ObterTokenAutenticacao() override;
  void MontarParamsOAuth() override;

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
std::string LinhaDigitavelExplodeInfo(const std::string& valor, TLinhaDigitavelInfo tipo);

class TRetornoEnvio_C6_V2 : public TRetornoEnvioREST {
 public:
  using TRetornoEnvioREST::TRetornoEnvioREST;
  std::string ClassName() const override { return "TRetornoEnvio_C6_V2"; }
  bool LerRetorno(TFiscBoletoRetornoWS& retorno) override;
  bool LerListaRetorno() override;
};

class TRetornoEnvio_C6 : public TRetornoEnvioREST {
 public:
  using TRetornoEnvioREST::TRetornoEnvioREST;
  std::string ClassName() const override { return "TRetornoEnvio_C6"; }
  bool LerRetorno(TFiscBoletoRetornoWS& retorno) override;
  bool LerListaRetorno() override;
};

void RegistrarC6();

}  // namespace quinvo::boleto
