#pragma once
// The bank web-service dispatcher: picks the request builder and response
// reader of the component's bank and web-service version, drives them title
// by title, throttles when the builder asks for it and writes the exchange
// log ("ArqBoletoWS.log").
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "boleto/core/boleto.h"
#include "boleto/ws/http_send.h"
#include "dfe/xml/fisc_gerador.h"

namespace quinvo::boleto {

class TBoletoWSDispatcher;
class TOAuth;
class TFiscBoletoWebServiceURL;

class EFiscBoletoWSException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class TNivelLog : int { logNenhum, logSimples, logNormal, logCompleto, logParanoico };

// The endpoint of one request: a base address per environment and a path.
class TFiscBoletoWebServiceURL {
 public:
  explicit TFiscBoletoWebServiceURL(const TFiscWebService& ABoletoWS) : FBoletoWS(&ABoletoWS) {}
  void Clear() { FURLProducao.clear(), FURLHomologacao.clear(), FURLSandBox.clear(), FPathURI.clear(); }
  void SetPathURI(const std::string& APathURI) { FPathURI = APathURI; }
  const std::string& PathURI() const { return FPathURI; }
  // The address of the environment chosen in the settings, read now;
  // "A URL %s não foi definida para o metodo" without one.
  std::string GetURL() const;
  // The base addresses of the three environments.
  std::string& URLProducao() { return FURLProducao; }
  std::string& URLHomologacao() { return FURLHomologacao; }
  std::string& URLSandBox() { return FURLSandBox; }
  const std::string& URLProducao() const { return FURLProducao; }
  const std::string& URLHomologacao() const { return FURLHomologacao; }
  const std::string& URLSandBox() const { return FURLSandBox; }

 private:
  const TFiscWebService* FBoletoWS;
  std::string FURLProducao, FURLHomologacao, FURLSandBox;
  std::string FPathURI;
};

// The three base addresses of a bank service: the built-in hosts, or the
// component's settings (EnderecosAPI): "<servico>.producao",
// "<servico>.homologacao" and "<servico>.sandbox" for one environment,
// "<servico>" for all three.
struct TEnderecosServico {
  const char* servico;  // "bb.api"
  const char* producao;
  const char* homologacao;
  const char* sandbox;
};
void DefinirEnderecos(TFiscBoletoWebServiceURL& url, const TFiscWebService& ws, const TEnderecosServico& e,
                      const std::string& caminho = {});

// The not-implemented error of a slot: the class name directly followed by
// "Metodo <slot> nao Implementado ".
std::string NaoImplementado(const std::string& classe, const std::string& metodo);
// A builder's refusal of an operation it does not serve.
[[noreturn]] void OperacaoNaoImplementada(const std::string& classe, TOperacao op);

// The abstract response reader.
class TRetornoEnvioClass {
 public:
  explicit TRetornoEnvioClass(TFiscBoleto& boleto) : FFiscBoleto(&boleto) {}
  virtual ~TRetornoEnvioClass() = default;
  virtual std::string ClassName() const { return "TRetornoEnvioClass"; }
  virtual bool LerListaRetorno();
  virtual bool LerRetorno(TFiscBoletoRetornoWS& retorno);
  virtual bool RetornoEnvio(int indice);
  void Clear() {
    FRetWS.clear();
    FEnvWS.clear();
    FCodRetorno = 0;
  }
  // The status and the request of the last exchange noted on a return.
  void AnotarEnvio(TFiscBoletoRetornoWS& r) const;
  // The same and the operation asked.
  void AnotarEnvioEOperacao(TFiscBoletoRetornoWS& r) const;
  // A new return added to the query list, the exchange noted on it.
  TFiscBoletoRetornoWS& NovoRetornoDaLista();
  // The return of an item of a listed answer: the first item fills
  // `primeiro`, each later one a new return added to the query list.
  TFiscBoletoRetornoWS& RetornoDoItem(TFiscBoletoRetornoWS& primeiro, bool& primeiroItem);
  // The same, each later return carrying this answer's HTTP code.
  TFiscBoletoRetornoWS& RetornoDoItemComCodigo(TFiscBoletoRetornoWS& primeiro, bool& primeiroItem);

  TFiscBoleto* FFiscBoleto;
  TFiscTitulo* FFiscTitulo = nullptr;
  std::string FRetWS;
  std::string FEnvWS;
  int FCodRetorno = 0;
  std::string FMsg;
  // The XML reader of the SOAP readers.
  dfe::TLeitor FLeitor;
  int FHTTPResultCode = 0;
};

// A request header as a name and its value.
struct TParams {
  std::string prName;
  std::string PrValue;
};

// The abstract request builder.
class TBoletoWSClass {
 public:
  explicit TBoletoWSClass(TBoletoWSDispatcher& ABoletoWS);
  virtual ~TBoletoWSClass();
  virtual std::string ClassName() const { return "TBoletoWSClass"; }
  virtual std::string GerarRemessa();
  virtual bool Enviar();
  virtual bool NovoTokenAutenticacao(std::string& AToken, TFiscData& AValidadeToken, bool ANewForceToken);
  // The rest of the construction, run by the dispatcher on the builder it
  // has just made, when the bank's own slots can be called.
  virtual void Create() {}

  TFiscBoleto& Boleto() const { return *FBoleto; }
  // The XML writer of the SOAP builders.
  dfe::TGerador FGerador;
  TFiscBoleto* FBoleto = nullptr;
  TFiscTitulo* FTitulo = nullptr;
  // The component's web-service settings: the transport of the SOAP builders.
  TFiscWebService* FDFeSSL;
  THTTPSend FHTTPSend;
  TBoletoWSDispatcher& FBoletoWS;
  // A reader reference the builders keep no use for.
  TRetornoEnvioClass* FRetornoBanco = nullptr;
  std::unique_ptr<TOAuth> FOAuth;
  std::unique_ptr<TFiscBoletoWebServiceURL> FPURL;
  std::string FRetornoWS;
  std::string FPDadosMsg;
  std::string FTipoRegistro = "xml";
  unsigned FQuantidadeMaximoEnvioIntervalo = 0;
  unsigned FIntervaloEnvio = 0;
};

// One row of the bank table: the pair a bank (and, for some, a version of
// its API) selects. `versoes` holds the accepted version texts ("V2", "2");
// empty accepts any. `erro`: the version is refused with this message.
struct TBoletoWSPar {
  TFiscTipoCobranca banco;
  std::vector<std::string> versoes;
  std::function<std::unique_ptr<TBoletoWSClass>(TBoletoWSDispatcher&)> builder;
  std::function<std::unique_ptr<TRetornoEnvioClass>(TFiscBoleto&)> reader;
  std::string erro;
};
// Adds a row; rows are tried in the order added and the first that matches
// wins. After InstalarBoletoWS a row may only serve a bank the built-in
// table has no row for (std::logic_error otherwise).
void RegistrarParBoletoWS(TBoletoWSPar par);

// The dispatcher carries its own copy of the web-service settings: the
// REST builders copy the component's certificate into it before each send
// and take the TLS identity from there.
class TBoletoWSDispatcher : public TBoletoWS, public TFiscWebService {
 public:
  TBoletoWSDispatcher() = default;
  ~TBoletoWSDispatcher() override;

  bool Enviar(TFiscBoleto& boleto) override;
  bool NovoTokenAutenticacao(TFiscBoleto& boleto, std::string& token, TFiscData& validade) override;
  // One log entry (dropped by level unless the component's OnGravarLog
  // takes it); credentials are masked before anything is written.
  void DoLog(const std::string& AString, TNivelLog ANivelSeveridadeLog);

  TFiscBoleto& Boleto() const { return *FBoleto; }
  TRetornoEnvioClass* RetornoBancoWS() const { return FRetornoBanco.get(); }
  TBoletoWSClass* Builder() const { return FBoletoWSClass.get(); }
  const std::string& ArqLOG() const { return FArqLOG; }
  const std::string& RetornoWS() const { return FRetornoWS; }

 private:
  void Preparar(TFiscBoleto& boleto);
  // Frees the builder and the reader: a pair serves one call.
  void Liberar();
  // The reader's code and message of this call, for the component.
  void AnotarRetornoBanco();
  void DefinirBanco();
  TFiscTipoCobranca FBanco = TFiscTipoCobranca::cobNenhum;
  std::unique_ptr<TBoletoWSClass> FBoletoWSClass;
  TFiscBoleto* FBoleto = nullptr;
  std::unique_ptr<TRetornoEnvioClass> FRetornoBanco;
  std::string FRetornoWS;
  std::string FArqLOG;
};

// The log rule of the dispatcher and of the token client: `arquivo` empty
// writes nothing; the file is created 0600.
void GravarLogBoletoWS(const TFiscBoleto& boleto, const std::string& arquivo, const std::string& texto,
                       TNivelLog nivel);
// The log file's name by the component's settings (folder created with
// `criarPasta` and logging on).
std::string ArquivoLogBoletoWS(TFiscBoleto& boleto, bool criarPasta);
// UTF-8 in the ANSI code page (WIN1252), a character it lacks (or a broken
// sequence) as "?".
std::string AnsiSubstituindo(const std::string& utf8);
// Masks credentials in a log text: authorization, cookies, secrets,
// passwords, tokens, bank tickets, assertions, signatures and API keys.
std::string MascararCredenciais(std::string texto);

// The rows of the banks this build carries (banks_ws.cpp).
void RegistrarBancosWS();

// Hands the dispatcher to the component (as InstalarBancos does the
// layouts); call once at start-up.
void InstalarBoletoWS();

}  // namespace quinvo::boleto
