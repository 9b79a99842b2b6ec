#include "boleto/ws/dispatcher.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <regex>
#include <thread>

#include "boleto/core/conversao.h"
#include "boleto/ws/bank_text.h"
#include "boleto/ws/oauth.h"
#include "platform/base/session_date.h"
#include "platform/base/text.h"
#include "platform/codec/codec.h"

namespace quinvo::boleto {

namespace fs = std::filesystem;

// ---- endpoint holder

std::string TFiscBoletoWebServiceURL::GetURL() const {
  const TTipoAmbienteWS amb = FBoletoWS->Ambiente;
  const std::string& base = amb == TTipoAmbienteWS::tawsProducao      ? FURLProducao
                            : amb == TTipoAmbienteWS::tawsHomologacao ? FURLHomologacao
                                                                      : FURLSandBox;
  if (text::Trim(base).empty())
    throw EFiscBoletoWSException("A URL " + conversao::TipoAmbienteWSToStr(amb) + " não foi definida para o metodo");
  return base + FPathURI;
}

void DefinirEnderecos(TFiscBoletoWebServiceURL& url, const TFiscWebService& ws, const TEnderecosServico& e,
                      const std::string& caminho) {
  // The setting of one environment ("<servico>.producao", ".homologacao",
  // ".sandbox"), else the service's own for all three, else the built-in.
  const auto configurado = [&](const std::string& chave) -> const std::string* {
    auto it = ws.EnderecosAPI.find(chave);
    return it != ws.EnderecosAPI.end() && !text::Trim(it->second).empty() ? &it->second : nullptr;
  };
  const std::string* todos = configurado(e.servico);
  const auto endereco = [&](const char* ambiente, const char* embutido) -> std::string {
    const std::string* c = configurado(std::string(e.servico) + "." + ambiente);
    if (!c) c = todos;
    if (c) return wstexto::EnderecoDaConfiguracao(ws, *c) + caminho;
    return embutido[0] ? embutido + caminho : "";
  };
  url.URLProducao() = endereco("producao", e.producao);
  url.URLHomologacao() = endereco("homologacao", e.homologacao);
  url.URLSandBox() = endereco("sandbox", e.sandbox);
}

std::string NaoImplementado(const std::string& classe, const std::string& metodo) {
  return classe + "Metodo " + metodo + " nao Implementado ";
}

void OperacaoNaoImplementada(const std::string& classe, TOperacao op) {
  throw EFiscBoletoWSException(classe + "Operação " + conversao::OperacaoToStr(op) + " nao Implementado para este Banco");
}

// ---- abstract reader and builder

void TRetornoEnvioClass::AnotarEnvio(TFiscBoletoRetornoWS& r) const {
  r.HTTPResultCode = FHTTPResultCode;
  r.JSONEnvio = FEnvWS;
}

void TRetornoEnvioClass::AnotarEnvioEOperacao(TFiscBoletoRetornoWS& r) const {
  AnotarEnvio(r);
  r.Header.Operacao = FFiscBoleto->Configuracoes.WebService.Operacao;
}

TFiscBoletoRetornoWS& TRetornoEnvioClass::NovoRetornoDaLista() {
  auto novo = std::make_unique<TFiscBoletoRetornoWS>();
  TFiscBoletoRetornoWS& r = *novo;
  FFiscBoleto->ListaConsultaRetornoWeb.Add(std::move(novo));
  AnotarEnvio(r);
  return r;
}

TFiscBoletoRetornoWS& TRetornoEnvioClass::RetornoDoItem(TFiscBoletoRetornoWS& primeiro, bool& primeiroItem) {
  if (primeiroItem) {
    primeiroItem = false;
    return primeiro;
  }
  auto outro = std::make_unique<TFiscBoletoRetornoWS>();
  TFiscBoletoRetornoWS& r = *outro;
  FFiscBoleto->ListaConsultaRetornoWeb.Add(std::move(outro));
  return r;
}

TFiscBoletoRetornoWS& TRetornoEnvioClass::RetornoDoItemComCodigo(TFiscBoletoRetornoWS& primeiro, bool& primeiroItem) {
  const bool outro = !primeiroItem;
  TFiscBoletoRetornoWS& r = RetornoDoItem(primeiro, primeiroItem);
  if (outro) r.HTTPResultCode = FHTTPResultCode;
  return r;
}

bool TRetornoEnvioClass::LerListaRetorno() { throw EFiscBoletoWSException(NaoImplementado(ClassName(), "LerListaRetorno")); }

bool TRetornoEnvioClass::LerRetorno(TFiscBoletoRetornoWS&) {
  throw EFiscBoletoWSException(NaoImplementado(ClassName(), "LerRetorno"));
}

bool TRetornoEnvioClass::RetornoEnvio(int indice) {
  auto& lista = FFiscBoleto->ListadeBoletos();
  if (indice >= 0 && static_cast<size_t>(indice) < lista.size()) FFiscTitulo = lista[static_cast<size_t>(indice)].get();
  throw EFiscBoletoWSException(NaoImplementado(ClassName(), "Retorno Envio"));
}

TBoletoWSClass::TBoletoWSClass(TBoletoWSDispatcher& ABoletoWS)
    : FBoleto(&ABoletoWS.Boleto()), FDFeSSL(&ABoletoWS.Boleto().Configuracoes.WebService), FBoletoWS(ABoletoWS) {
  FHTTPSend.TimeOut = Boleto().Configuracoes.WebService.TimeOut;
  FOAuth = std::make_unique<TOAuth>(&FHTTPSend, Boleto());
  FPURL = std::make_unique<TFiscBoletoWebServiceURL>(Boleto().Configuracoes.WebService);
}

TBoletoWSClass::~TBoletoWSClass() = default;

std::string TBoletoWSClass::GerarRemessa() { throw EFiscBoletoWSException(NaoImplementado(ClassName(), "Gerar Remessa")); }

bool TBoletoWSClass::Enviar() { throw EFiscBoletoWSException(NaoImplementado(ClassName(), "Enviar")); }

bool TBoletoWSClass::NovoTokenAutenticacao(std::string&, TFiscData&, bool) { return false; }

// ---- bank table

namespace {

std::vector<TBoletoWSPar>& Pares() {
  static std::vector<TBoletoWSPar> pares;
  return pares;
}

// How many rows the built-in table has; a row registered after it serves
// only a bank the table has no row for.
size_t& ParesEmbutidos() {
  static size_t n = 0;
  return n;
}

std::unique_ptr<TBoletoWS> CriarDispatcher() { return std::make_unique<TBoletoWSDispatcher>(); }

// The version as the settings give it: upper-cased text and whole number
// (0 when it is none).
bool VersaoAceita(const std::vector<std::string>& versoes, const std::string& versao) {
  if (versoes.empty()) return true;
  const std::string v = text::UpperAscii(text::Trim(versao));
  const bool inteiro = !v.empty() && text::AllDigits(v);
  const long n = inteiro && v.size() < 9 ? std::stol(v) : 0;
  for (const std::string& a : versoes) {
    if (a == v) return true;
    if (!a.empty() && text::AllDigits(a) && n != 0 && std::stol(a) == n) return true;
  }
  return false;
}

}  // namespace

void RegistrarParBoletoWS(TBoletoWSPar par) {
  const size_t embutidos = std::min(ParesEmbutidos(), Pares().size());
  for (size_t i = 0; i < embutidos; ++i)
    if (Pares()[i].banco == par.banco)
      throw std::logic_error("the bank table already serves bank " + std::to_string(static_cast<int>(par.banco)));
  Pares().push_back(std::move(par));
}

void InstalarBoletoWS() {
  Pares().clear();
  ParesEmbutidos() = 0;
  RegistrarBancosWS();
  ParesEmbutidos() = Pares().size();
  DefinirFabricaBoletoWS(&CriarDispatcher);
}

// ---- log

std::string MascararCredenciais(std::string t) {
  static const std::regex cabecalhos(
      R"re(((?:Authorization|Proxy-Authorization|Cookie|Set-Cookie|X-Brad-Signature|x-itau-apikey|gw-dev-app-key|x-api-key|access-token|access_token|client_secret|client-secret)\s*:\s*)[^\r\n]*)re",
      std::regex::icase);
  static const std::regex parametros(
      R"re(((?:client_secret|password|senha|access_token|refresh_token|assertion|client_assertion|token|gw-dev-app-key|gw-app-key|x-api-key|apikey|api_key)=)[^&\s"]*)re",
      std::regex::icase);
  static const std::regex json(
      R"re(("(?:client_secret|clientSecret|password|senha|access_token|accessToken|refresh_token|assertion|token|apiKey|api_key)"\s*:\s*")(?:[^"\\]|\\.)*")re",
      std::regex::icase);
  t = std::regex_replace(t, cabecalhos, "$1***");
  // A header line that is the bare "token" of a transaction key.
  static const std::regex linhaToken(R"re(((?:^|[\r\n])token\s*:\s*)[^\r\n]*)re", std::regex::icase);
  t = std::regex_replace(t, linhaToken, "$1***");
  t = std::regex_replace(t, parametros, "$1***");
  t = std::regex_replace(t, json, "$1***\"");
  // A bank ticket (Santander's SOAP service) opens the registration like a token.
  static const std::regex xml(R"re((<(?:\w+:)?(token|ticket|senha|password|client_secret)>)[^<]*(</))re",
                              std::regex::icase);
  t = std::regex_replace(t, xml, "$1***$3");
  return t;
}

std::string AnsiSubstituindo(const std::string& utf8) {
  std::string out;
  if (codec::TryEncode(utf8, codec::CodePage::Win1252, out)) return out;
  out.clear();
  size_t i = 0;
  while (i < utf8.size()) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    const size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    std::string um;
    if (i + n <= utf8.size() && codec::TryEncode(std::string_view(utf8).substr(i, n), codec::CodePage::Win1252, um))
      out += um;
    else
      out += '?';
    i += n;
  }
  return out;
}

namespace {

std::string Fuso() {
  const std::time_t agora = std::time(nullptr);
  std::tm local{};
  localtime_r(&agora, &local);
  const long off = local.tm_gmtoff;
  const long m = (off < 0 ? -off : off) / 60;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%c%02ld:%02ld", off < 0 ? '-' : '+', m / 60, m % 60);
  return buf;
}

}  // namespace

void GravarLogBoletoWS(const TFiscBoleto& boleto, const std::string& arquivo, const std::string& texto,
                       TNivelLog nivel) {
  if (nivel == TNivelLog::logNenhum) return;
  // Through the ANSI code page and back: what the file can hold, the rest
  // as "?".
  std::string ansi = AnsiSubstituindo(MascararCredenciais(texto));
  const std::string linha = codec::Decode(ansi, codec::CodePage::Win1252);
  bool tratado = false;
  if (boleto.Configuracoes.Arquivos.OnGravarLog) boleto.Configuracoes.Arquivos.OnGravarLog(linha, tratado);
  if (!tratado && static_cast<int>(nivel) > boleto.Configuracoes.Arquivos.LogNivel) return;
  if (arquivo.empty()) return;
  try {
    // The date and time separators are the session's own.
    const std::string separadorData = convert::SessionDateSeparator();
    const std::string separadorHora = convert::SessionTimeSeparator();
    std::string quando;
    for (char c : FormatDateTimePattern(NowLocal(), "dd/mm/yy hh:nn:ss:zzz"))
      quando += c == '/' ? separadorData : c == ':' ? separadorHora : std::string(1, c);
    const std::string entrada = AnsiSubstituindo(quando) + " " + Fuso() + " - " + ansi + "\r\n";
    std::FILE* f = std::fopen(arquivo.c_str(), "ab");
    if (!f) return;
    ::fchmod(fileno(f), 0600);
    std::fwrite(entrada.data(), 1, entrada.size(), f);
    std::fclose(f);
  } catch (...) {
  }
}

std::string ArquivoLogBoletoWS(TFiscBoleto& boleto, bool criarPasta) {
  auto& arq = boleto.Configuracoes.Arquivos;
  std::error_code ec;
  if (criarPasta && arq.LogNivel != 0 && !arq.PathGravarRegistro.empty() && !fs::exists(arq.PathGravarRegistro, ec))
    fs::create_directories(arq.PathGravarRegistro, ec);
  if (arq.NomeArquivoLog.empty()) arq.NomeArquivoLog = "ArqBoletoWS.log";
  // The folder as set must exist; its trimmed name is then used.
  if (!arq.PathGravarRegistro.empty() && fs::is_directory(arq.PathGravarRegistro, ec))
    return (fs::path(text::Trim(arq.PathGravarRegistro)) / fs::path(arq.NomeArquivoLog).filename()).string();
  return arq.NomeArquivoLog;
}

// ---- dispatcher

TBoletoWSDispatcher::~TBoletoWSDispatcher() = default;

void TBoletoWSDispatcher::DoLog(const std::string& AString, TNivelLog ANivelSeveridadeLog) {
  if (FBoleto) GravarLogBoletoWS(*FBoleto, FArqLOG, AString, ANivelSeveridadeLog);
}

// Each call starts as a new dispatcher: no pair yet, the provisional base
// builder, no reader, nothing kept of an earlier answer.
void TBoletoWSDispatcher::Preparar(TFiscBoleto& boleto) {
  FBoleto = &boleto;
  Liberar();
  fRetornoBanco = TFiscRetornoBanco{};
  FRetornoWS.clear();
  FArqLOG = ArquivoLogBoletoWS(boleto, true);
  FBoletoWSClass = std::make_unique<TBoletoWSClass>(*this);
}

void TBoletoWSDispatcher::Liberar() {
  FBanco = TFiscTipoCobranca::cobNenhum;
  FBoletoWSClass.reset();
  FRetornoBanco.reset();
}

void TBoletoWSDispatcher::AnotarRetornoBanco() {
  fRetornoBanco = TFiscRetornoBanco{};
  if (FRetornoBanco) {
    fRetornoBanco.CodRetorno = FRetornoBanco->FCodRetorno;
    fRetornoBanco.Msg = FRetornoBanco->FMsg;
  }
}

void TBoletoWSDispatcher::DefinirBanco() {
  const TFiscTipoCobranca banco = FBoleto->Banco().TipoCobranca();
  if (banco == FBanco) return;
  FBanco = banco;
  FBoletoWSClass.reset();
  FRetornoBanco.reset();
  const std::string versao = FBoleto->Configuracoes.WebService.VersaoDF;
  const bool integradora = FBoleto->Cedente.IntegradoraBoleto == TFiscIntegradoraBoleto::tibKobana;
  for (const TBoletoWSPar& par : Pares()) {
    const bool integradoraPar = par.banco == TFiscTipoCobranca::cobNenhum;
    if (integradora != integradoraPar) continue;
    if (!integradora && par.banco != banco) continue;
    if (!VersaoAceita(par.versoes, versao)) continue;
    if (!par.erro.empty()) {
      FBanco = TFiscTipoCobranca::cobNenhum;
      FBoletoWSClass = std::make_unique<TBoletoWSClass>(*this);
      throw EFiscBoletoWSException(par.erro);
    }
    FBoletoWSClass = par.builder(*this);
    try {
      FBoletoWSClass->Create();
    } catch (...) {
      FBanco = TFiscTipoCobranca::cobNenhum;
      FBoletoWSClass = std::make_unique<TBoletoWSClass>(*this);
      throw;
    }
    FRetornoBanco = par.reader(*FBoleto);
    break;
  }
  if (!FBoletoWSClass) FBoletoWSClass = std::make_unique<TBoletoWSClass>(*this);
  if (!FRetornoBanco) FRetornoBanco = std::make_unique<TRetornoEnvioClass>(*FBoleto);
  FBoletoWSClass->FBoleto = FBoleto;
}

bool TBoletoWSDispatcher::Enviar(TFiscBoleto& boleto) {
  Preparar(boleto);
  // Builder, reader, HTTP and token clients live for this one call.
  struct Fim {
    TBoletoWSDispatcher& d;
    ~Fim() { d.Liberar(); }
  } fim{*this};
  DefinirBanco();
  FBoletoWSClass->FHTTPSend.TimeOut = boleto.Configuracoes.WebService.TimeOut;
  bool resultado = false;
  try {
    auto& lista = boleto.ListadeBoletos();
    if (!lista.empty()) {
      for (size_t i = 0; i < lista.size(); ++i) {
        FBoletoWSClass->FTitulo = lista[i].get();
        const std::string remessa = FBoletoWSClass->GerarRemessa();
        resultado = FBoletoWSClass->Enviar();
        FRetornoWS = text::Trim(FBoletoWSClass->FRetornoWS);
        FRetornoBanco->FRetWS = FRetornoWS;
        FRetornoBanco->FEnvWS = remessa;
        FRetornoBanco->RetornoEnvio(static_cast<int>(i));
        const unsigned n = FBoletoWSClass->FQuantidadeMaximoEnvioIntervalo;
        const unsigned ms = FBoletoWSClass->FIntervaloEnvio;
        if (n != 0 && i > 0 && i % n == 0 && ms != 0) {
          std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        }
      }
    } else if (boleto.Configuracoes.WebService.Operacao == TOperacao::tpConsulta) {
      FBoletoWSClass->FTitulo = nullptr;
      FBoletoWSClass->GerarRemessa();
      resultado = FBoletoWSClass->Enviar();
      FRetornoWS = text::Trim(FBoletoWSClass->FRetornoWS);
      FRetornoBanco->FRetWS = FRetornoWS;
      FRetornoBanco->RetornoEnvio(0);
    }
  } catch (const std::exception& e) {
    THTTPSend& http = FBoletoWSClass->FHTTPSend;
    DoLog("Falha Envio: TBoletoWS", TNivelLog::logSimples);
    DoLog("Header:" + http.HeadersText(), TNivelLog::logParanoico);
    DoLog("Cookies:" + http.Cookies(), TNivelLog::logParanoico);
    DoLog(http.CertFile, TNivelLog::logParanoico);
    DoLog(http.KeyFile, TNivelLog::logParanoico);
    DoLog("Body:" + http.Body, TNivelLog::logParanoico);
    if (FRetornoBanco && (FRetornoBanco->FCodRetorno != 0 || !text::IsBlank(FRetornoBanco->FMsg)))
      DoLog("Mensagem Falha Envio: " + std::to_string(FRetornoBanco->FCodRetorno) + "\r\n" + FRetornoBanco->FMsg +
                "\r\n" + e.what() + " " + http.LastErrorDesc(),
            TNivelLog::logSimples);
    else
      DoLog(std::string("Mensagem Falha Envio: ") + e.what() + " " + http.LastErrorDesc(), TNivelLog::logSimples);
    AnotarRetornoBanco();
    throw;
  }
  AnotarRetornoBanco();
  return resultado;
}

bool TBoletoWSDispatcher::NovoTokenAutenticacao(TFiscBoleto& boleto, std::string& token, TFiscData& validade) {
  token.clear();
  Preparar(boleto);
  struct Fim {
    TBoletoWSDispatcher& d;
    ~Fim() { d.Liberar(); }
  } fim{*this};
  DefinirBanco();
  return FBoletoWSClass->NovoTokenAutenticacao(token, validade, false);
}

}  // namespace quinvo::boleto
