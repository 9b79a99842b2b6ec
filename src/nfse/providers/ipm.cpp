// IPM 1.00 and 1.01: settings, requests, the two multipart transports, the
// answer normalisation and the return steps.
#include "nfse/providers/ipm.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "dfe/component/fisc_dfe.h"
#include "dfe/text/date_time_text.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/text/win1252.h"
#include "dfe/xml/fisc_xml_base.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/model/fisc_nfsex_conversao.h"
#include "nfse/providers/provider_dados.h"
#include "platform/base/datetime.h"
#include "platform/crypto/encoding.h"
#include "platform/os/atomic_file.h"

namespace quinvo::nfse {

namespace texto = dfe::texto;
using dfe::TFiscXmlNode;
using nlohmann::json;

namespace {

constexpr size_t kMaxRespostaIpm = size_t{10} << 20;

std::string Maiusculas(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
  return s;
}

// The code tables, in their order (text, value); reading ignores case and
// takes the first match, else fails with the first row's value.
template <class T, size_t N>
std::string Codigo(const std::pair<const char*, T> (&t)[N], T v) {
  for (const auto& [c, x] : t)
    if (x == v) return c;
  return {};
}
template <class T, size_t N>
T Valor(const std::pair<const char*, T> (&t)[N], bool& ok, std::string_view s) {
  const std::string m = Maiusculas(std::string(s));
  for (const auto& [c, x] : t)
    if (Maiusculas(c) == m) return ok = true, x;
  ok = false;
  return t[0].second;
}

constexpr std::pair<const char*, TnfseSimNao> kIpmSimNao[] = {{"0", snNao}, {"1", snSim}, {"N", snNao}, {"S", snSim}};
constexpr std::pair<const char*, TnfseSimNaoOpc> kIpmSimNaoOpc[] = {
    {"0", snoNao}, {"1", snoSim}, {"N", snoNao}, {"S", snoSim}, {"", snoNenhum}};
constexpr std::pair<const char*, TnfseCondicaoPagamento> kCondicoes[] = {
    {"1", cpAVista},       {"2", cpAPrazo},        {"3", cpDeposito}, {"4", cpNaApresentacao},
    {"5", cpCartaoDebito}, {"6", cpCartaoCredito}, {"7", cpCheque},   {"8", cpPIX}};

std::vector<const TFiscXmlNode*> Filhos(const TFiscXmlNode* n, std::string_view nome) {
  std::vector<const TFiscXmlNode*> r;
  if (!n) return r;
  for (auto* c : n->Childrens())
    if (c->NodeType() == dfe::ntElement && c->LocalName() == nome) r.push_back(c);
  return r;
}

bool Definida(TDateTime d) { return !texto::EhDataZero(d) && d != TDateTime{}; }

// "dd/mm/yyyy" plus "hh:nn:ss" read by position (seconds that are no number count 0).
TDateTime DataHoraIpm(const std::string& data, const std::string& hora) {
  const TDateTime d = DataDMALida(data);
  if (!Definida(d)) return {};
  const auto p = DecodeDateTime(d);
  auto parte = [&](size_t i) {
    const std::string s = hora.size() >= i + 2 ? hora.substr(i, 2) : std::string();
    return s.size() == 2 && texto::SomenteDigitos(s) ? std::stoi(s) : 0;
  };
  return EncodeDateTime(p.year, p.month, p.day, parte(0), parte(3), parte(6));
}

// The answer's JSON "retorno" as one message; a JSON answer without one
// (the national API's refusals of the DANFSE) passes as it came.
std::string JsonComoRetorno(const std::string& t) {
  json j;
  try {
    j = json::parse(t);
  } catch (const std::exception&) {
    return t;
  }
  if (!j.is_object() || !j.contains("retorno") || !j["retorno"].is_object()) return t;
  const json& r = j["retorno"];
  auto texto_ = [](const json& v) { return v.is_string() ? v.get<std::string>() : v.is_null() ? std::string() : v.dump(); };
  std::string k = texto::TrimFisc(r.contains("code") ? texto_(r["code"]) : std::string());
  k = k.size() >= 5 ? k.substr(0, 5) : std::string(5 - k.size(), '0') + k;
  const std::string m = r.contains("msg") ? texto_(r["msg"]) : std::string();
  return provedores::DecodificarEntidades("<retorno><mensagem><codigo>" + texto::EscaparXml(k) + "</codigo><Mensagem>" +
                                          texto::EscaparXml(m) + "</Mensagem><Correcao></Correcao></mensagem></retorno>");
}

bool PareceJson(const std::string& t) {
  return t.find("{\"") != std::string::npos && t.find("\":\"") != std::string::npos;
}

}  // namespace

// ---- answer normalisation ------------------------------------------------------

namespace ipm {

std::string AjustarRetorno(const std::string& r) {
  if (const size_t p = r.find("<codigo_html>"); p != std::string::npos) return r.substr(0, p) + "</retorno>";
  if (r.find('<') != std::string::npos) return r;
  return "<retorno><mensagem><codigo>999</codigo><Mensagem>" + texto::EscaparXml(r) + "</Mensagem></mensagem></retorno>";
}

std::string NormalizarResposta(const std::string& resposta) {
  if (resposta.size() > kMaxRespostaIpm) throw dfe::EFiscDFeException("Resposta do WebService acima de 10 MiB recusada.");
  if (resposta.find("%PDF-") != std::string::npos) return resposta;
  std::string t = texto::Utf8Valido(resposta) ? resposta : texto::Win1252ParaUtf8(resposta);
  t = SemDeclaracao(texto::TrimFisc(t));
  if (PareceJson(t)) return JsonComoRetorno(t);
  std::string r = AjustarRetorno(t);
  if (r.find('<') == std::string::npos || r.find('>') == std::string::npos)
    r = "<retorno><mensagem><codigo></codigo><Mensagem>" + r + "</Mensagem><Correcao></Correcao></mensagem></retorno>";
  r = provedores::DecodificarEntidades(r);
  r = SemDeclaracao(texto::TrimFisc(r));
  r = dfe::RemoverQuebrasDeLinha(dfe::RemoverEspacosEntreTags(r));
  // The decoded text may hold a bare "&" again.
  r = texto::Substituir(texto::Substituir(r, "&amp;", "&"), "&", "&amp;");
  return texto::TrimFisc(r);
}

}  // namespace ipm

// ---- web services --------------------------------------------------------------

TFiscNFSeXWebserviceIPM::TFiscNFSeXWebserviceIPM(IFiscNFSeX& o, TMetodo m, std::string url, std::string metodo,
                                                 std::string mime)
    : TFiscNFSeXWebserviceMulti1(o, m, std::move(url), std::move(metodo)), FMimeTypeOriginal(std::move(mime)) {
  if (Danfse()) FMimeType = FMimeTypeOriginal;
}

std::string TFiscNFSeXWebserviceIPM::DefinirMsgEnvio(const std::string& Message, const std::string& a,
                                                     const std::string& h, const std::vector<std::string>& ns) {
  // The DANFSE is a GET of its path: nothing in a form.
  if (Danfse()) return Message;
  return TFiscNFSeXWebserviceMulti1::DefinirMsgEnvio(Message, a, h, ns);
}

TFiscNFSeXWebserviceIPM101::TFiscNFSeXWebserviceIPM101(IFiscNFSeX& o, TMetodo m, std::string url,
                                                       std::string metodo, std::string mime)
    : TFiscNFSeXWebserviceMulti2(o, m, std::move(url), std::move(metodo)), FMimeTypeOriginal(std::move(mime)) {
  if (FMimeTypeOriginal == "application/json") FMimeType = FMimeTypeOriginal;
}

std::string TFiscNFSeXWebserviceIPM101::DefinirMsgEnvio(const std::string& Message, const std::string& a,
                                                        const std::string& h, const std::vector<std::string>& ns) {
  if (FMimeTypeOriginal == "application/json") return Message;
  return TFiscNFSeXWebserviceMulti2::DefinirMsgEnvio(Message, a, h, ns);
}

std::string ipm::Basic(const TEmitenteConfNFSe& e) {
  return crypto::Base64Encode(texto::Utf8ParaWin1252(e.WSUser + ":" + e.WSSenha));
}

void TFiscNFSeXWebserviceIPM101::SetHeaders(std::vector<std::string>& headers) {
  IFiscNFSeXProvider* p = FOwner.Provider();
  if (p && p->ConfigGeral().UseAuthorizationHeader)
    headers.push_back("Authorization: Basic " + ipm::Basic(FOwner.ConfiguracoesNFSe().Geral().Emitente));
  for (const auto& hd : CabecalhosExtras) headers.push_back(hd);
}

std::vector<std::string> TFiscNFSeXWebserviceIPM101::FormasCredenciais() const {
  return {ipm::Basic(FOwner.ConfiguracoesNFSe().Geral().Emitente)};
}

// ---- provider: settings and converters -------------------------------------------

void TFiscNFSeProviderIPM::Configuracao() {
  TOwnLayoutProvider::Configuracao();
  auto& g = FConfigGeral;
  FConfigAssinar.RpsGerarNFSe = g.Params.ParamTemValor("Assinar", "AssRpsGerarNfse");
  FConfigAssinar.CancelarNFSe = g.Params.ParamTemValor("Assinar", "AssCancelarNfse");
  // The RPS of the unitary send is signed where it is built.
  FConfigAssinar.Rps = FConfigAssinar.RpsGerarNFSe;
  g.ModoEnvio = meUnitario;
  g.ConsultaNFSe = false;
  g.DetalharServico = true;
  g.FormatoArqEnvioSoap = tfaTxt;
  g.ImprimirOptanteSN = false;
  g.UseCertificateHTTP = FConfigAssinar.RpsGerarNFSe || FConfigAssinar.CancelarNFSe;
  g.CancPreencherMotivo = true;
  g.Autenticacao.RequerCertificado = g.UseCertificateHTTP;
  g.Autenticacao.RequerLogin = true;
  auto& s = g.ServicosDisponibilizados;
  s.EnviarUnitario = s.ConsultarLote = s.ConsultarRps = s.ConsultarNfse = s.CancelarNfse = s.ObterDANFSE = true;
  g.Particularidades.PermiteTagOutrasInformacoes = g.Particularidades.PermiteMaisDeUmServico = true;
  SetXmlNameSpace("");
  for (TDocElement* e : {&FConfigMsgDados.XmlRps, &FConfigMsgDados.CancelarNFSe}) {
    e->InfElemento = "nfse";
    e->DocElemento = "nfse";
  }
  FConfigSchemas.Validar = false;
}

void TFiscNFSeProviderIPM101::Configuracao() {
  TFiscNFSeProviderIPM::Configuracao();
  FConfigGeral.UseCertificateHTTP = false;
}

std::string TFiscNFSeProviderIPM::SimNaoToStr(TnfseSimNao v) { return Codigo(kIpmSimNao, v); }
TnfseSimNao TFiscNFSeProviderIPM::StrToSimNao(bool& ok, std::string_view s) { return Valor(kIpmSimNao, ok, s); }
std::string TFiscNFSeProviderIPM::SimNaoOpcToStr(TnfseSimNaoOpc v) { return Codigo(kIpmSimNaoOpc, v); }
TnfseSimNaoOpc TFiscNFSeProviderIPM::StrToSimNaoOpc(bool& ok, std::string_view s) { return Valor(kIpmSimNaoOpc, ok, s); }
std::string TFiscNFSeProviderIPM::CondicaoPagToStr(TnfseCondicaoPagamento v) { return Codigo(kCondicoes, v); }
TnfseCondicaoPagamento TFiscNFSeProviderIPM::StrToCondicaoPag(bool& ok, std::string_view s) {
  return Valor(kCondicoes, ok, s);
}

std::unique_ptr<TNFSeWClass> TFiscNFSeProviderIPM::CriarGeradorXml(TNFSe& nfse) {
  return std::make_unique<TNFSeW_IPM>(nfse, *this);
}
std::unique_ptr<TNFSeWClass> TFiscNFSeProviderIPM101::CriarGeradorXml(TNFSe& nfse) {
  return std::make_unique<TNFSeW_IPM101>(nfse, *this);
}
std::unique_ptr<TNFSeRClass> TFiscNFSeProviderIPM::CriarLeitorXml(TNFSe& nfse) {
  return std::make_unique<TNFSeR_IPM>(nfse, *this);
}

// ---- provider: web-service choice ----------------------------------------------

std::string TFiscNFSeProviderIPM::PrepararChamada(TMetodo m, std::string& mime) {
  std::string url = GetWebServiceURL(m);
  ExigirUrl(url, FConfigGeral.Ambiente);
  auto& g = FConfigGeral;
  if (m == tmObterDANFSE) {
    mime = "application/json";
    url += FPath;
    g.UseCertificateHTTP = true;
    g.FormatoArqEnvioSoap = tfaJson;
    g.UseAuthorizationHeader = false;
    return url;
  }
  g.UseCertificateHTTP = false;
  // The copy of the wire holds a multipart form, not an XML document.
  g.FormatoArqEnvioSoap = tfaTxt;
  g.UseAuthorizationHeader = true;
  mime = "text/xml";
  FMethod = "POST";
  if (url.find("?pg=rest") == std::string::npos) url += FpParametro;
  return url;
}

std::unique_ptr<TFiscNFSeXWebservice> TFiscNFSeProviderIPM::CriarWebservice(TMetodo m) {
  std::string mime;
  const std::string url = PrepararChamada(m, mime);
  return std::make_unique<TFiscNFSeXWebserviceIPM>(FAOwner, m, url, FMethod, mime);
}

std::unique_ptr<TFiscNFSeXWebservice> TFiscNFSeProviderIPM101::CriarWebservice(TMetodo m) {
  std::string mime;
  const std::string url = PrepararChamada(m, mime);
  return std::make_unique<TFiscNFSeXWebserviceIPM101>(FAOwner, m, url, FMethod, mime);
}

// ---- provider: requests --------------------------------------------------------

std::string TFiscNFSeProviderIPM::Tom() const {
  return FiscNFSeXConversao::IBGEToTOM(FAOwner.ConfiguracoesNFSe().Geral().CodigoMunicipio());
}

void TFiscNFSeProviderIPM::SufixoConsulta() {
  const auto& p = FConfigGeral.Params;
  FpParametro = "?formato_saida=2";
  if (p.ParamTemValor("ParametroExtra", "eletron=1")) FpParametro = "?eletron=1";
  if (p.ParamTemValor("ParametroExtra", "nenhum")) FpParametro.clear();
}

void TFiscNFSeProviderIPM::Preparar(TServicoNFSe s, TNFSeWebserviceResponse& r) {
  if (s == TServicoNFSe::ObterDANFSE) return PrepararObterDANFSE(FAOwner.WebService().ObterDANFSE);
  TOwnLayoutProvider::Preparar(s, r);
}

void TFiscNFSeProviderIPM::Assinar(TServicoNFSe s, TNFSeWebserviceResponse& r) {
  // A query by verification code is never signed.
  if (s == TServicoNFSe::ConsultaNFSe &&
      FAOwner.WebService().ConsultaNFSe.InfConsultaNFSe().tpConsulta == tcPorCodigoVerificacao)
    return;
  TOwnLayoutProvider::Assinar(s, r);
}

void TFiscNFSeProviderIPM::TratarRetorno(TServicoNFSe s, TNFSeWebserviceResponse& r) {
  if (s == TServicoNFSe::ObterDANFSE) return TratarRetornoObterDANFSE(FAOwner.WebService().ObterDANFSE);
  TOwnLayoutProvider::TratarRetorno(s, r);
}

void TFiscNFSeProviderIPM::GerarMsgDadosEmitir(TNFSeEmiteResponse& r, const TNFSeParamsResponse& p) {
  r.ArquivoEnvio = p.Xml;
  FpParametro = FConfigGeral.Params.ParamTemValor("ParametroExtra", "nenhum") ? "" : "?eletron=1";
}

void TFiscNFSeProviderIPM::PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
  SufixoConsulta();
  if (r.Protocolo.empty()) return void(r.AdicionarErro("X101", "Número do Protocolo não informado."));
  r.ArquivoEnvio = "<nfse><pesquisa><codigo_autenticidade>" + texto::EscaparXml(r.Protocolo) +
                   "</codigo_autenticidade></pesquisa></nfse>";
}

void TFiscNFSeProviderIPM::PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
  SufixoConsulta();
  if (r.NumeroRps.empty()) return void(r.AdicionarErro("X102", "Número do RPS/DPS não informado."));
  if (r.SerieRps.empty()) return void(r.AdicionarErro("X103", "Série do Rps não informada."));
  r.ArquivoEnvio = "<consulta_rps><cidade>" + Tom() + "</cidade><serie_rps>" + texto::SomenteNumeros(r.SerieRps) +
                   "</serie_rps><numero_rps>" + texto::SomenteNumeros(r.NumeroRps) + "</numero_rps></consulta_rps>";
}

void TFiscNFSeProviderIPM101::PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
  SufixoConsulta();
  if (r.NumeroRps.empty()) return void(r.AdicionarErro("X102", "Número do RPS/DPS não informado."));
  if (r.SerieRps.empty()) return void(r.AdicionarErro("X103", "Série do Rps não informada."));
  r.ArquivoEnvio = "<nfse><pesquisa><cidade>" + Tom() + "</cidade><serie_rps>" + texto::SomenteNumeros(r.SerieRps) +
                   "</serie_rps><numero_rps>" + texto::SomenteNumeros(r.NumeroRps) +
                   "</numero_rps></pesquisa></nfse>";
}

void TFiscNFSeProviderIPM::PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& r) {
  SufixoConsulta();
  const TInfConsultaNFSe& i = r.InfConsultaNFSe();
  const std::string serie = FConfigGeral.Versao == ve101 ? "serie_nfse" : "serie";
  std::string pesquisa;
  switch (i.tpConsulta) {
    case tcPorNumero:
      if (i.NumeroIniNFSe.empty()) return void(r.AdicionarErro("X108", "Número da NFSe não informado."));
      if (i.SerieNFSe.empty()) return void(r.AdicionarErro("X112", "Série da NFSe não informada."));
      if (i.CadEconomico.empty()) return void(r.AdicionarErro("X121", "Cadastro Econômico não informado."));
      pesquisa = "<numero>" + texto::SomenteNumeros(i.NumeroIniNFSe) + "</numero><" + serie + ">" +
                 texto::SomenteNumeros(i.SerieNFSe) + "</" + serie + "><cadastro>" +
                 texto::SomenteNumeros(i.CadEconomico) + "</cadastro>";
      break;
    case tcPorPeriodo: {
      if (!Definida(i.DataInicial)) return void(r.AdicionarErro("X115", "Data Inicial não informada."));
      if (!Definida(i.DataFinal)) return void(r.AdicionarErro("X116", "Data Final não informada."));
      const std::string& cnpj = FAOwner.ConfiguracoesNFSe().Geral().Emitente.CNPJ;
      if (cnpj.empty()) return void(r.AdicionarErro("X130", "Emitente.CNPJ não informado."));
      pesquisa = "<data_fato_gerador_inicial>" + texto::FormatarDataHora(i.DataInicial, "dd/mm/yyyy") +
                 "</data_fato_gerador_inicial><data_fato_gerador_final>" +
                 texto::FormatarDataHora(i.DataFinal, "dd/mm/yyyy") + "</data_fato_gerador_final><cpfcnpj>" +
                 texto::EscaparXml(cnpj) + "</cpfcnpj><tipo_servico>1</tipo_servico>";
      break;
    }
    case tcPorCodigoVerificacao:
      if (i.CodVerificacao.empty())
        return void(r.AdicionarErro("X117", "Código de Verificação/Validação não informado."));
      pesquisa = "<codigo_autenticidade>" + texto::EscaparXml(i.CodVerificacao) + "</codigo_autenticidade>";
      break;
    default:
      // No message of the vendor's for this kind: nothing goes out.
      return void(r.AdicionarErro("X001", "Serviço não implementado pelo Provedor."));
  }
  r.Metodo = tmConsultarNFSe;
  r.ArquivoEnvio = "<nfse><pesquisa>" + pesquisa + "</pesquisa></nfse>";
}

void TFiscNFSeProviderIPM::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  const TInfCancelamento& i = r.InfCancelamento();
  if (i.NumeroNFSe.empty()) return void(r.AdicionarErro("X108", "Número da NFSe não informado."));
  if (i.SerieNFSe.empty()) return void(r.AdicionarErro("X112", "Série da NFSe não informada."));
  if (i.MotCancelamento.empty()) return void(r.AdicionarErro("X110", "Motivo do Cancelamento não informado."));
  FpParametro = FConfigGeral.Params.ParamTemValor("ParametroExtra", "nenhum") ? "" : "?eletron=1";
  const std::string cnpj = texto::LetrasENumerosMaiusculas(FAOwner.ConfiguracoesNFSe().Geral().Emitente.CNPJ);
  const auto x = [](const std::string& s) { return texto::EscaparXml(s); };
  const std::string prestador = "<prestador><cpfcnpj>" + cnpj + "</cpfcnpj><cidade>" + Tom() + "</cidade></prestador>";
  if (FConfigGeral.Params.TemParametro("SolicitarCancelamento")) {
    std::string nf = "<numero>" + x(i.NumeroNFSe) + "</numero><serie>" + x(i.SerieNFSe) + "</serie><observacao>" +
                     x(i.MotCancelamento) + "</observacao>";
    if (!i.NumeroNFSeSubst.empty())
      nf += "<substituta><numero>" + x(i.NumeroNFSeSubst) + "</numero><serie>" + x(i.SerieNFSeSubst) +
            "</serie></substituta>";
    r.ArquivoEnvio = "<solicitacao_cancelamento>" + prestador + "<documentos><nfse>" + nf +
                     "</nfse></documentos></solicitacao_cancelamento>";
    return;
  }
  const std::string id = FConfigAssinar.CancelarNFSe ? " Id=\"nota\"" : "";
  const std::string serie = FConfigGeral.Versao == ve101 ? "<serie_nfse>" + x(i.SerieNFSe) + "</serie_nfse>" : "";
  r.ArquivoEnvio = "<nfse" + id + "><nf><numero>" + x(i.NumeroNFSe) + "</numero>" + serie +
                   "<situacao>C</situacao><observacao>" + x(i.MotCancelamento) + "</observacao></nf>" + prestador +
                   "</nfse>";
}

bool ipm::PrepararDanfse(TNFSeObterDANFSEResponse& r, std::string& path) {
  if (r.ChaveNFSe.empty()) return r.AdicionarErro("X118", "Chave da NFSe não informada."), false;
  // The key is a path segment: only its letters and digits.
  path = "/danfse/" + texto::LetrasENumerosMaiusculas(r.ChaveNFSe);
  r.Metodo = tmObterDANFSE;
  r.ArquivoEnvio = path;
  return true;
}

void TFiscNFSeProviderIPM::PrepararObterDANFSE(TNFSeObterDANFSEResponse& r) {
  if (ipm::PrepararDanfse(r, FPath)) FMethod = "GET";
}

// ---- provider: answers ---------------------------------------------------------

void TFiscNFSeProviderIPM::LerListaMensagens(const TFiscXmlNode* raiz, TNFSeWebserviceResponse& r,
                                             const std::string& lista, const std::string& item) {
  const TFiscXmlNode* l = lista.empty() ? nullptr : Filho(raiz, lista);
  if (!l) l = raiz;
  for (const TFiscXmlNode* m : Filhos(l, item)) {
    std::string M = Texto(m, "Mensagem"), C = Texto(m, "codigo");
    if (M.empty()) {
      M = C;
      if (M.size() > 5) {
        if (M.rfind("XSD Error", 0) == 0) {
          C = texto::SomenteNumeros(M.substr(10, 5));
          M = texto::TrimFisc(M.size() > 15 ? M.substr(15) : std::string());
        } else {
          C = texto::TrimFisc(M.substr(0, 5));
          if (texto::SomenteDigitos(C) && !C.empty()) {
            // The text after the code and its " - ", whatever blanks stand there.
            M = texto::TrimFisc(M.substr(5));
            if (!M.empty() && M[0] == '-') M = texto::TrimFisc(M.substr(1));
          }
          else if (Texto(l, "situacao_codigo_nfse") == "1") C = "00000";
        }
      }
    }
    if (C == "00000" || C == "00001") r.AdicionarAlerta(C, M);
    else r.AdicionarErro(C, M);
  }
}

namespace {
template <class R>
void CodigoVerificacao(R& r, const std::string& v) {
  r.CodigoVerificacao = v;
  static_cast<TNFSeWebserviceResponse&>(r).CodigoVerificacao = v;
}
}  // namespace

void TFiscNFSeProviderIPM::LerDados(const TFiscXmlNode* n, TNFSeWebserviceResponse& r, bool chave, bool alt) {
  auto ou = [&](const char* a, const char* b) {
    std::string v = Texto(n, a);
    return v.empty() && alt ? Texto(n, b) : v;
  };
  r.NumeroNota = ou("numero_nfse", "numero_nfe");
  r.SerieNota = ou("serie_nfse", "serie_nfe");
  r.Data = DataHoraIpm(Texto(n, "data_nfse"), Texto(n, "hora_nfse"));
  if (alt && !Definida(r.Data)) r.Data = DataHora(n, "data_hora_conversao");
  r.Situacao = Texto(n, "situacao_codigo_nfse");
  r.DescSituacao = ou("situacao_descricao_nfse", "situacao");
  r.Link = texto::Substituir(Texto(n, "link_nfse"), "&amp;", "&");
  r.Protocolo = ou("cod_verificador_autenticidade", "codigo_autenticidade");
  r.CodigoVerificacao = r.Protocolo;
  if (chave) r.idNota = Texto(n, "chave_acesso_nfse_nacional");
  auto& s = r.Resumos().New();
  s.NumeroNota = r.NumeroNota;
  s.SerieNota = r.SerieNota;
  s.Data = r.Data;
  s.Link = r.Link;
  s.Protocolo = r.Protocolo;
  s.CodigoVerificacao = r.CodigoVerificacao;
  s.Situacao = r.Situacao;
  s.DescSituacao = r.DescSituacao;
  s.idNota = r.idNota;
}

void TFiscNFSeProviderIPM::AtualizarNota(const TFiscXmlNode* n, TNFSeWebserviceResponse& r) {
  const std::string rps = Texto(Filho(n, "rps"), "nro_recibo_provisorio");
  auto& notas = FAOwner.NotasFiscais();
  TNotaFiscal* nota = !rps.empty() ? notas.FindByRps(rps) : notas.FindByNFSe(r.NumeroNota);
  if (!nota && notas.Count() > 0) nota = &notas.Items(0);
  if (!nota) return;
  // The note's own document with the answer's data in its "nf".
  const std::string base = !nota->XmlRps.empty() ? nota->XmlRps : nota->XmlNfse();
  if (base.empty()) return;
  dfe::TFiscXmlDocument d;
  d.LoadFromXml(base);
  TFiscXmlNode* nf = d.Root() ? const_cast<TFiscXmlNode*>(Filho(d.Root(), "nf")) : nullptr;
  if (!nf) return;
  nf->AppendTextElement("cod_verificador_autenticidade", r.Protocolo);
  nf->AppendTextElement("link_nfse", r.Link);
  nf->AppendTextElement("numero_nfse", r.NumeroNota);
  nf->AppendTextElement("serie_nfse", r.SerieNota);
  nf->AppendTextElement("data_nfse", texto::FormatarDataHora(r.Data, "dd/mm/yyyy"));
  nf->AppendTextElement("hora_nfse", texto::FormatarDataHora(r.Data, "hh:nn:ss"));
  TNotaFiscal& n2 = CarregarXmlNfse(nota, d.Root()->OuterXml());
  SalvarXmlNfse(n2);
  if (r.Resumos().Count() > 0) r.Resumos()[r.Resumos().Count() - 1].NomeArq = n2.NomeArq;
}

void TFiscNFSeProviderIPM::GuardarNfse(const TFiscXmlNode* n, const std::string& rps, TNFSeWebserviceResponse& r,
                                       bool soRps) {
  auto& notas = FAOwner.NotasFiscais();
  TNotaFiscal* nota = !rps.empty() ? notas.FindByRps(rps) : nullptr;
  if (!nota && !soRps && !r.NumeroNota.empty()) nota = notas.FindByNFSe(r.NumeroNota);
  SalvarXmlNfse(CarregarXmlNfse(nota, n->OuterXml()));
}

namespace {
bool Completa(const std::string& t) { return t.find("<nfse>") != std::string::npos; }
}  // namespace

void TFiscNFSeProviderIPM::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    if (!raiz) throw dfe::EFiscDFeException("Arquivo xml vazio.");
    LerListaMensagens(raiz, r, "", "mensagem");
    r.Sucesso = r.Erros().Count() == 0;
    if (!Completa(r.ArquivoRetorno)) {
      LerDados(raiz, r, false);
      CodigoVerificacao(r, r.Protocolo);
      return AtualizarNota(raiz, r);
    }
    const auto nfses = Filhos(raiz, "nfse");
    if (nfses.empty()) {
      if (r.Sucesso) r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
      return;
    }
    for (const TFiscXmlNode* n : nfses) {
      const std::string rps = Texto(Filho(n, "rps"), "nro_recibo_provisorio");
      LerDados(Filho(n, "nf"), r, false);
      CodigoVerificacao(r, r.Protocolo);
      GuardarNfse(n, rps, r, false);
    }
  });
}

void TFiscNFSeProviderIPM::TratarRetornoUnico(TNFSeWebserviceResponse& r) {
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    if (!raiz) throw dfe::EFiscDFeException("Arquivo xml vazio.");
    LerListaMensagens(raiz, r, "", "mensagem");
    LerListaMensagens(raiz, r, "ListaMensagemRetorno", "MensagemRetorno");
    r.Sucesso = r.Erros().Count() == 0;
    if (!Completa(r.ArquivoRetorno)) {
      LerDados(raiz, r, false);
      return AtualizarNota(raiz, r);
    }
    const std::string rps = Texto(Filho(raiz, "rps"), "nro_recibo_provisorio");
    const TFiscXmlNode* nf = Filho(raiz, "nf");
    if (!nf) throw dfe::EFiscDFeException("Elemento nf não encontrado na resposta.");
    LerDados(nf, r, false);
    GuardarNfse(raiz, rps, r, false);
  });
}

void TFiscNFSeProviderIPM::TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
  TratarRetornoUnico(r);
  CodigoVerificacao(r, r.Protocolo);
}

void TFiscNFSeProviderIPM::TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    if (!raiz) throw dfe::EFiscDFeException("Arquivo xml vazio.");
    LerListaMensagens(raiz, r, "", "mensagem");
    r.Sucesso = r.Erros().Count() == 0;
    if (!Completa(r.ArquivoRetorno)) {
      const TFiscXmlNode* base = Filho(raiz, "rps");
      LerDados(base ? base : raiz, r, false, true);
      CodigoVerificacao(r, r.Protocolo);
      return AtualizarNota(raiz, r);
    }
    const std::string rps = Texto(Filho(raiz, "rps"), "nro_recibo_provisorio");
    const TFiscXmlNode* nf = Filho(raiz, "nf");
    if (!nf) throw dfe::EFiscDFeException("Elemento nf não encontrado na resposta.");
    LerDados(nf, r, false);
    CodigoVerificacao(r, r.Protocolo);
    GuardarNfse(raiz, rps, r, true);
  });
}

void TFiscNFSeProviderIPM::TratarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& r) {
  auto completa = [&](const TFiscXmlNode* n) {
    const std::string rps = Texto(Filho(n, "rps"), "nro_recibo_provisorio");
    const TFiscXmlNode* nf = Filho(n, "nf");
    if (!nf) throw dfe::EFiscDFeException("Elemento nf não encontrado na resposta.");
    LerDados(nf, r, true);
    // The range query adds or updates: the note of the RPS, else of the number.
    GuardarNfse(n, rps, r, false);
  };
  size_t vezes = 0;
  for (size_t p = 0; (p = r.ArquivoRetorno.find("<nfse>", p)) != std::string::npos; ++p) ++vezes;
  if (vezes < 2) {
    return LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
      if (!raiz) throw dfe::EFiscDFeException("Arquivo xml vazio.");
      LerListaMensagens(raiz, r, "", "mensagem");
      r.Sucesso = r.Erros().Count() == 0;
      if (Completa(r.ArquivoRetorno)) {
        const TFiscXmlNode* n = raiz->LocalName() == "nfse" ? raiz : Filho(raiz, "nfse");
        completa(n ? n : raiz);
      } else {
        LerDados(raiz, r, false);
        AtualizarNota(raiz, r);
      }
    });
  }
  r.ArquivoRetorno = "<lista_nfse>" + r.ArquivoRetorno + "</lista_nfse>";
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    const auto nfses = Filhos(raiz, "nfse");
    if (nfses.empty()) return void(r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe."));
    for (const TFiscXmlNode* n : nfses) {
      LerListaMensagens(n, r, "", "mensagem");
      if (Completa(n->OuterXml())) {
        completa(n);
      } else {
        LerDados(n, r, false);
        AtualizarNota(n, r);
      }
    }
    r.Sucesso = r.Erros().Count() == 0;
  });
}

void TFiscNFSeProviderIPM::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    if (!raiz) throw dfe::EFiscDFeException("Arquivo xml vazio.");
    const TFiscXmlNode* base = Filho(raiz, "documentos");
    if (!base) base = raiz;
    LerListaMensagens(base, r, "", "mensagem");
    r.Sucesso = r.Erros().Count() == 0;
    if (!Completa(r.ArquivoRetorno)) {
      LerDados(base, r, false);
      CodigoVerificacao(r, r.Protocolo);
      return AtualizarNota(base, r);
    }
    const auto nfses = Filhos(base, "nfse");
    if (!nfses.empty()) {
      LerListaMensagens(nfses[0], r, "", "mensagem");
      r.Sucesso = r.Erros().Count() == 0;
    }
    if (nfses.empty()) {
      if (r.Sucesso) r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
      return;
    }
    for (const TFiscXmlNode* n : nfses) {
      const std::string rps = Texto(Filho(n, "rps"), "nro_recibo_provisorio");
      const TFiscXmlNode* nf = Filho(n, "nf");
      if (!nf) continue;
      LerDados(nf, r, false);
      CodigoVerificacao(r, r.Protocolo);
      GuardarNfse(n, rps, r, false);
    }
  });
}

void ipm::TratarRetornoDanfse(IFiscNFSeX& owner, TNFSeObterDANFSEResponse& r) {
  const std::string& t = r.ArquivoRetorno;
  if (t.empty()) return void(r.AdicionarErro("X201", "WebService retornou um XML vazio."));
  if (t.find("\"title\":\"Not Found\",\"status\":404") != std::string::npos)
    return void(r.AdicionarErro("X214", "Não foi retornado nenhum DANFSE, chave/ambiente pode estar errado."));
  // Only a document that starts as a PDF is stored as one.
  if (t.rfind("%PDF-", 0) == 0) {
    auto& cfg = owner.ConfiguracoesNFSe();
    r.PathNome = (std::filesystem::path(cfg.Arquivos().GetPathNFSe()) /
                  (texto::LetrasENumerosMaiusculas(r.ChaveNFSe) + "-nfse.pdf"))
                     .string();
    if (!os::WriteFileAtomic(r.PathNome, t)) return void(r.AdicionarErro("X999", "Erro ao salvar: " + r.PathNome));
    r.Sucesso = true;
    return;
  }
  try {
    const json j = json::parse(t);
    auto ler = [&](const json& o, bool erro) {
      if (!o.is_object()) return;
      auto s = [&](const char* k) { return o.contains(k) && o[k].is_string() ? o[k].get<std::string>() : std::string(); };
      std::string c = s("Codigo"), d = s("Descricao"), x = s("Complemento");
      if (c.empty()) c = s("codigo"), d = s("descricao"), x = s("complemento");
      if (c.empty()) return;
      if (erro) r.AdicionarErro(c, d, x);
      else r.AdicionarAlerta(c, d, x);
    };
    for (const auto& [nome, erro] : {std::pair{"Erros", true}, {"erros", true}, {"erro", true}, {"Alertas", false},
                                     {"alertas", false}}) {
      if (!j.is_object() || !j.contains(nome)) continue;
      const json& v = j[nome];
      if (v.is_array())
        for (const auto& o : v) ler(o, erro);
      else
        ler(v, erro);
    }
  } catch (const std::exception& e) {
    return void(r.AdicionarErro("X999", std::string("Erro de Conexão: ") + e.what()));
  }
  // A JSON answer without errors is no printed form either.
  if (r.Erros().Count() == 0)
    r.AdicionarErro("X214", "Não foi retornado nenhum DANFSE, chave/ambiente pode estar errado.");
}

void TFiscNFSeProviderIPM::TratarRetornoObterDANFSE(TNFSeObterDANFSEResponse& r) {
  ipm::TratarRetornoDanfse(FAOwner, r);
}

}  // namespace quinvo::nfse
