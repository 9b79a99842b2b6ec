#pragma once
// Settings of the slip component: log files, the bank web-service
// connection and its list-query filter, and the beneficiary's web-service
// credentials.
#include <functional>
#include <map>
#include <string>

#include "boleto/core/enums.h"
#include "dfe/ssl/driver_checks.h"
#include "dfe/ssl/ssl_types.h"

namespace quinvo::boleto {

class TFiscBoleto;
using TFiscData = double;

struct TFiscDataPeriodo {
  TFiscData DataInicio = 0;
  TFiscData DataFinal = 0;
};
using TFiscPeriodo = TFiscDataPeriodo;

// The filter of a bank web-service list query.
struct TFiscBoletoWSFiltroConsulta {
  TFiscIndicadorSituacaoBoleto indicadorSituacao = TFiscIndicadorSituacaoBoleto::isbNenhum;
  TFiscIndicadorBoletoVencido boletoVencido = TFiscIndicadorBoletoVencido::ibvNenhum;
  TFiscDataPeriodo dataMovimento;
  TFiscDataPeriodo dataVencimento;
  TFiscDataPeriodo dataRegistro;
  std::string cnpjCpfPagador;
  int contaCaucao = 0;
  int codigoEstadoTituloCobranca = 0;
  int modalidadeCobranca = 0;
  int carteira = 0;
  int carteiraVariacao = 0;
  int indiceContinuidade = 0;
  int NumeroProtocolo = 0;
  std::string Identificador;

  void Clear() { *this = TFiscBoletoWSFiltroConsulta(); }
};

// Receives each line of the web-service log first; setting the flag writes
// the line whatever its level.
using TFiscGravarLog = std::function<void(const std::string& ALogLine, bool& Tratado)>;

struct TFiscArquivos {
  int LogNivel = 0;  // logNenhum .. logParanoico
  std::string PathGravarRegistro;
  std::string NomeArquivoLog;
  TFiscGravarLog OnGravarLog;

  TFiscArquivos() = default;
  // A copy takes the settings, never the hook of the object copied from.
  TFiscArquivos(const TFiscArquivos& de)
      : LogNivel(de.LogNivel), PathGravarRegistro(de.PathGravarRegistro), NomeArquivoLog(de.NomeArquivoLog) {}
  TFiscArquivos& operator=(const TFiscArquivos& de) {
    LogNivel = de.LogNivel;
    PathGravarRegistro = de.PathGravarRegistro;
    NomeArquivoLog = de.NomeArquivoLog;
    return *this;
  }
};

struct TFiscWebService {
  TFiscWebService() = default;
  TFiscWebService(const TFiscWebService&) = default;
  TFiscWebService& operator=(const TFiscWebService&) = default;
  virtual ~TFiscWebService() = default;
  // Sending is the bank web-service dispatcher's: the settings alone refuse.
  virtual bool Enviar(TFiscBoleto& boleto);

  bool UseCertificateHTTP = true;
  TTipoAmbienteWS Ambiente = TTipoAmbienteWS::tawsHomologacao;
  // What Enviar of the slip component does.
  TOperacao Operacao = TOperacao::tpInclui;
  int SSLHttpLib = dfe::httpOpenSSL;
  int SSLCryptLib = 0;
  int SSLXmlSignLib = 0;
  // A driver this build lacks is refused (EFiscDFeException), as the
  // facade refuses it.
  void SetSSLCryptLib(int v) {
    if (v != SSLCryptLib) dfe::ConferirSSLCryptLibDisponivel(static_cast<dfe::TSSLCryptLib>(v));
    SSLCryptLib = v;
  }
  void SetSSLXmlSignLib(int v) {
    if (v != SSLXmlSignLib) dfe::ConferirSSLXmlSignLibDisponivel(static_cast<dfe::TSSLXmlSignLib>(v));
    SSLXmlSignLib = v;
  }
  int SSLType = 0;
  std::string VersaoDF = "1.2";
  // The certificate password: the INI interface writes it sealed.
  std::string Senha;
  std::string ArquivoCRT;
  std::string ArquivoKEY;
  std::string ArquivoPFX;
  // Certificate and key as text (PEM) instead of files, and PFX bytes.
  std::string Certificado;
  std::string ChavePrivada;
  // Contents given replace the files named before.
  void SetCertificado(const std::string& conteudo) {
    Certificado = conteudo;
    ArquivoCRT.clear();
  }
  void SetChavePrivada(const std::string& conteudo) {
    ChavePrivada = conteudo;
    ArquivoKEY.clear();
  }
  std::string DadosPFX;
  // Another PFX file, not empty, drops the PFX data held.
  void SetArquivoPFX(const std::string& v) {
    if (v == ArquivoPFX) return;
    if (!v.empty()) DadosPFX.clear();
    ArquivoPFX = v;
  }
  int TimeOut = 5000;  // milliseconds
  std::string ProxyHost;
  std::string ProxyPort;
  std::string ProxyUser;
  std::string ProxyPass;
  TFiscBoletoWSFiltroConsulta Filtro;
  // Base addresses of the bank APIs by service ("bb.api", "bb.oauth", ...),
  // replacing the built-in host of every environment, or by service and
  // environment ("kobana.api.sandbox"); empty uses the built-in ones. Read
  // from the INI's [WEBSERVICE] keys "EnderecoAPI.<service>".
  std::map<std::string, std::string> EnderecosAPI;
  // An address of EnderecosAPI over plain http:// carries the beneficiary's
  // credentials only when this is set.
  bool PermitirHttp = false;
  // Sicoob's fixed Bearer token outside production (may be stored sealed by
  // the secret box).
  std::string TokenTesteSicoob = "8e2d4a17-b5f0-3c69-a7d2-0f4b91e3c85a";
  // The partner name under which this software is known to C6 Bank.
  std::string ParceiroC6 = "Quinvo";
  // The service users banks assign when the beneficiary has none of its own.
  std::string UsuarioServicoCaixa = "MJEMX93L";
  std::string ChaveUsuarioBB = "Z8411896";
  // The application's own OAuth client secret at Cresol (may be stored
  // sealed by the secret box).
  std::string ClientSecretCresol = "vq7t2mz8x";
};

struct TFiscConfiguracoes {
  TFiscArquivos Arquivos;
  TFiscWebService WebService;
};

// The beneficiary's credentials with its bank's web service.
struct TFiscCedenteWS {
  std::string ClientID;
  std::string ClientSecret;  // a secret: the INI interface writes it sealed
  std::string KeyUser;
  bool IndicadorPix = false;
  bool IndicadorEmail = false;
  bool IndicadorSMS = false;
  std::string Scope;
};

}  // namespace quinvo::boleto
