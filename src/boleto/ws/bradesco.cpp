#include "boleto/ws/bradesco.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "boleto/core/banco.h"
#include "boleto/core/conversao.h"
#include "boleto/ws/json_fields.h"
#include "boleto/ws/oauth.h"
#include "boleto/ws/valores.h"
#include "dfe/text/fiscal_text.h"
#include "platform/base/text.h"
#include "platform/codec/codec.h"
#include "platform/crypto/crypto.h"

namespace quinvo::boleto {

using ojson = nlohmann::ordered_json;
using namespace wsjson;
using O = TFiscTipoOcorrencia;

namespace {

// Production API host (certificate and JWT modes), the sandbox host
// (homologation, certificate mode) and the homologation proxy (JWT mode).
constexpr TEnderecosServico kProducao{"bradesco.api", "https://openapi.bradesco.com.br", "", ""};
constexpr TEnderecosServico kSandbox{"bradesco.sandbox", "", "https://openapisandbox.prebanco.com.br", ""};
constexpr TEnderecosServico kProxy{"bradesco.proxy", "", "https://proxy.api.prebanco.com.br", ""};
constexpr const char* kTokenMtls = "/auth/server-mtls/v2/token";

std::string Endereco(const TFiscConfigWebService& ws, const TEnderecosServico& e) {
  TFiscBoletoWebServiceURL u(ws);
  DefinirEnderecos(u, ws, e);
  return ws.Ambiente == TTipoAmbienteWS::tawsProducao ? u.URLProducao : u.URLHomologacao;
}

// The paths of the operations, by mode and slip form.
struct TCaminhoBradesco {
  TOperacao operacao;
  bool certificado;
  bool pix;
  const char* caminho;
};
constexpr TCaminhoBradesco kCaminhos[] = {
    {TOperacao::tpInclui, true, true, "/boleto-hibrido/cobranca-registro/v1/gerarBoleto"},
    {TOperacao::tpInclui, true, false, "/boleto/cobranca-registro/v1/cobranca"},
    {TOperacao::tpInclui, false, true, "/v1/boleto-hibrido/registrar-boleto"},
    {TOperacao::tpInclui, false, false, "/v1/boleto-hibrido/registrar-boleto"},
    {TOperacao::tpBaixa, true, true, "/boleto/cobranca-baixa/v1/baixar"},
    {TOperacao::tpBaixa, true, false, "/boleto/cobranca-baixa/v1/baixar"},
    {TOperacao::tpBaixa, false, true, "/v1/boleto/titulo-baixar"},
    {TOperacao::tpBaixa, false, false, "/v1/boleto/titulo-baixar"},
    {TOperacao::tpCancelar, true, true, "/boleto/cobranca-baixa/v1/baixar"},
    {TOperacao::tpCancelar, true, false, "/boleto/cobranca-baixa/v1/baixar"},
    {TOperacao::tpCancelar, false, true, "/v1/boleto/titulo-baixar"},
    {TOperacao::tpCancelar, false, false, "/v1/boleto/titulo-baixar"},
    {TOperacao::tpConsulta, true, true, "/boleto-hibrido/cobranca-lista/v1/listar"},
    {TOperacao::tpConsultaDetalhe, true, true, "/boleto-hibrido/cobranca-consulta-titulo/v1/consultar"},
    {TOperacao::tpConsultaDetalhe, true, false, "/boleto/cobranca-consulta/v1/consultar"},
    {TOperacao::tpConsultaDetalhe, false, true, "/v1/boleto/titulo-consultar"},
    {TOperacao::tpConsultaDetalhe, false, false, "/v1/boleto/titulo-consultar"},
};

// The changes each mode accepts: the kind of path.
enum class Alteracao { Recusada, Baixa, Alterar, Desconto };
Alteracao TipoAlteracao(O oc) {
  switch (oc) {
    case O::toRemessaBaixar: return Alteracao::Baixa;
    case O::toRemessaConcederAbatimento:
    case O::toRemessaCancelarAbatimento:
    case O::toRemessaAlterarVencimento:
    case O::toRemessaProtestar:
    case O::toRemessaCancelarInstrucaoProtesto: return Alteracao::Alterar;
    case O::toRemessaConcederDesconto:
    case O::toRemessaAlterarDesconto: return Alteracao::Desconto;
    default: return Alteracao::Recusada;
  }
}

struct TEspecieBradesco {
  const char* sigla;
  int codigo;
};
constexpr TEspecieBradesco kEspecies[] = {
    {"CH", 1},   {"DM", 2},   {"DMI", 3},  {"DS", 4},  {"DSI", 5},  {"DR", 6},  {"LC", 7},   {"NCC", 8},
    {"NCE", 9},  {"NCI", 10}, {"NCR", 11}, {"NP", 12}, {"NPR", 13}, {"TM", 14}, {"TS", 15},  {"NS", 16},
    {"RC", 17},  {"FAT", 18}, {"ND", 19},  {"AP", 20}, {"ME", 21},  {"PC", 22}, {"DD", 23},  {"CCB", 24},
    {"FI", 25},  {"RD", 26},  {"DRI", 27}, {"EC", 28}, {"ECI", 29}, {"CC", 31}, {"BDP", 32}, {"OUT", 99}};

long long EspecieDocumento(const std::string& especie) {
  const std::string u = text::UpperAscii(text::Trim(especie));
  for (const TEspecieBradesco& e : kEspecies)
    if (u == e.sigla) return e.codigo;
  return InteiroOu(especie, 0);
}

std::string Dmy(TFiscData d) { return Data(d, "dd.mm.yyyy"); }
std::string DmyCompacta(TFiscData d) { return Data(d, "ddmmyyyy"); }
long long DiasEntre(TFiscData de, TFiscData ate) { return static_cast<long long>(std::trunc(ate - de)); }
long long DiasOuUm(TFiscData de, TFiscData ate) {
  const long long d = DiasEntre(de, ate);
  return d == 0 ? 1 : d;
}

std::string FormatarValor(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

// Five decimals with grouped thousands, both separators as points.
std::string FormatarPercentual(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.5f", std::fabs(v));
  std::string s = buf;
  const size_t ponto = s.find('.');
  std::string inteira = s.substr(0, ponto);
  std::string agrupada;
  for (size_t i = 0; i < inteira.size(); ++i) {
    if (i > 0 && (inteira.size() - i) % 3 == 0) agrupada += '.';
    agrupada += inteira[i];
  }
  return (v < 0 ? "-" : "") + agrupada + s.substr(ponto);
}

long long Centavos(TFiscMoeda m) { return static_cast<long long>(std::llround(static_cast<double>(m) / 100.0)); }

std::string Dobrar(const std::string& s, size_t n) {
  std::string d = dfe::texto::RetirarAcentos(s);
  return d.size() > n ? d.substr(0, n) : d;
}
std::string Primeiros(const std::string& s, size_t n) { return s.size() > n ? s.substr(0, n) : s; }
std::string Trecho(const std::string& s, size_t de, size_t n) { return s.size() > de ? s.substr(de, n) : std::string(); }
std::string Documento(const std::string& s) { return text::UpperAscii(text::LettersAndDigits(s)); }

// Monday to Friday after `vencimento` up to and including `ate`.
long long DiasUteis(TFiscData vencimento, TFiscData ate) {
  if (vencimento <= 0) return 0;
  long long n = 0;
  for (long long d = static_cast<long long>(vencimento) + 1; d <= static_cast<long long>(ate); ++d) {
    const int semana = DayOfWeek(MakeDateTime(Date::FromSerial(d)));
    if (semana >= 1 && semana <= 5) ++n;
  }
  return n;
}

// What the bodies share of the beneficiary and the title.
struct Partes {
  std::string raiz, filial, controle, produto, nossoNumero, cliente;
};

}  // namespace

std::string AssinaturaBradesco(const std::string& texto, const std::string& chavePem) {
  std::string ansi;
  if (!codec::TryEncode(texto, codec::CodePage::Win1252, ansi)) ansi = texto;
  return Base64Url(crypto::PrivateKey::FromPem(chavePem).Sign(crypto::DigestAlg::SHA256, ansi));
}

TBoletoW_Bradesco::TBoletoW_Bradesco(TBoletoWSDispatcher& ws, TFiscBoleto&) : TBoletoWSREST(ws) {
  FPAccept = "*/*";
  FOAuth->Payload = true;
  FOAuth->SetContentType("application/x-www-form-urlencoded");
  FOAuth->AuthorizationType = TpAuthorizationType::atJWT;
}

bool TBoletoW_Bradesco::ModoCertificado() const { return Boleto().Configuracoes.WebService.UseCertificateHTTP; }

void TBoletoW_Bradesco::CarregarCertificados() {
  if (ModoCertificado()) {
    TBoletoWSREST::CarregarCertificados();
    return;
  }
  // JWT mode: no client certificate; the key file signs instead.
  FHTTPSend.CertPem.clear(), FHTTPSend.KeyPem.clear(), FHTTPSend.CertFile.clear(), FHTTPSend.KeyFile.clear();
  FHTTPSend.PfxData.clear(), FHTTPSend.PfxFile.clear();
}

std::string TBoletoW_Bradesco::BaseAPI() const {
  const TFiscConfigWebService& ws = Boleto().Configuracoes.WebService;
  switch (ws.Ambiente) {
    case TTipoAmbienteWS::tawsProducao: return Endereco(ws, kProducao);
    case TTipoAmbienteWS::tawsHomologacao: return Endereco(ws, ModoCertificado() ? kSandbox : kProxy);
    default: return {};
  }
}

void TBoletoW_Bradesco::MontarParamsOAuth() {
  const TFiscCedenteWS& c = Boleto().Cedente.CedenteWS;
  FParamsOAuth = "grant_type=client_credentials&client_id=" + PercentEncode(c.ClientID) +
                 "&client_secret=" + PercentEncode(c.ClientSecret);
}

std::string TBoletoW_Bradesco::ObterTokenAutenticacao() {
  if (!FOAuth) return {};
  const TFiscConfigWebService& ws = Boleto().Configuracoes.WebService;
  const std::string base = BaseAPI();
  FOAuth->Payload = true;
  FOAuth->URL.Clear();
  if (ModoCertificado()) {
    if (!base.empty()) FOAuth->URL.URLProducao = FOAuth->URL.URLHomologacao = base + kTokenMtls;
    FOAuth->AuthorizationType = TpAuthorizationType::atBearer;
    // The base refuses a title without a token (never "Bearer " alone).
    return TBoletoWSREST::ObterTokenAutenticacao();
  }
  // Now in UTC seconds: the component's clock is local time.
  const DateTime agora = Boleto().Relogio();
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  FUnixTime = std::chrono::duration_cast<std::chrono::seconds>(agora.time_since_epoch()).count() - local.tm_gmtoff;
  const std::string versao =
      ws.Ambiente == TTipoAmbienteWS::tawsHomologacao && Boleto().Cedente.CedenteWS.IndicadorPix ? "1.2" : "1.1";
  const std::string aud = base.empty() ? std::string() : base + "/auth/server/v" + versao + "/token";
  if (!aud.empty()) FOAuth->URL.URLProducao = FOAuth->URL.URLHomologacao = aud;
  FOAuth->AuthorizationType = TpAuthorizationType::atJWT;
  FOAuth->SetGrantType("urn:ietf:params:oauth:grant-type:jwt-bearer");
  ojson claims;
  claims["aud"] = aud;
  claims["sub"] = text::Trim(Boleto().Cedente.CedenteWS.ClientID);
  claims["iat"] = FUnixTime - 3600;
  claims["exp"] = FUnixTime + 3600;
  claims["jti"] = FUnixTime * 1000;
  claims["ver"] = versao;
  FOAuth->ParamsOAuth = claims.dump();
  FOAuth->ClearHeaderParams()
      .AddHeaderParam("Accept-Encoding", "gzip, deflate, br")
      .AddHeaderParam("Accept-Charset", "UTF-8")
      .AddHeaderParam("Accept", "*/*");
  FBoletoWS.DoLog("Autenticando Token... ", TNivelLog::logSimples);
  if (FOAuth->GerarToken() && !FOAuth->Token.empty()) return FOAuth->Token;
  const std::string msg = ClassName() + "Erro ao gerar token de Autenticação: " + FOAuth->ErroComunicacao;
  FBoletoWS.DoLog(msg, TNivelLog::logSimples);
  throw EFiscBoletoWSException(msg);
}

void TBoletoW_Bradesco::DefinirAuthorization() {
  FPAuthorization = "Authorization: Bearer " + ObterTokenAutenticacao();
}

void TBoletoW_Bradesco::DefinirContentType() {
  FPContentType = FOAuth && !FOAuth->Token.empty() ? "application/json" : "application/x-www-form-urlencoded";
}

void TBoletoW_Bradesco::DefinirURL() {
  const std::string base = BaseAPI();
  FPURL->Clear();
  const TTipoAmbienteWS amb = Boleto().Configuracoes.WebService.Ambiente;
  if (amb == TTipoAmbienteWS::tawsProducao) FPURL->URLProducao = base;
  if (amb == TTipoAmbienteWS::tawsHomologacao) FPURL->URLHomologacao = base;
  const bool cert = ModoCertificado();
  const bool pix = Boleto().Cedente.CedenteWS.IndicadorPix;
  const TOperacao op = Boleto().Operacao;
  std::string caminho;
  if (op == TOperacao::tpAltera) {
    const Alteracao a = FTitulo ? TipoAlteracao(FTitulo->OcorrenciaOriginal.Tipo) : Alteracao::Recusada;
    if (a == Alteracao::Recusada || (a == Alteracao::Desconto && !(cert && pix)))
      throw std::runtime_error("Tipo de ocorrência não suportado para alteração.");
    if (a == Alteracao::Baixa)
      caminho = cert ? "/boleto/cobranca-baixa/v1/baixar" : "/v1/boleto/titulo-baixar";
    else if (!cert)
      caminho = "/v1/boleto/alterar-titulo";
    else
      caminho = pix ? "/boleto-hibrido/cobranca-alteracao/v1/alteraBoletoConsulta" : "/boleto/cobranca-altera/v1/alterar";
  } else {
    if (op == TOperacao::tpConsulta && !(cert && pix))
      throw std::runtime_error("TpConsulta implementada para Boletos com QrCode, credenciais do Portal Desenv.");
    for (const TCaminhoBradesco& c : kCaminhos)
      if (c.operacao == op && c.certificado == cert && c.pix == pix) caminho = c.caminho;
  }
  FPURL->SetPathURI(caminho);
}

void TBoletoW_Bradesco::GerarHeader() {
  if (ModoCertificado()) {
    ClearHeaderParams();
    AddHeaderParam("Accept-Encoding", "gzip, deflate, compress");
    DefinirContentType();
    return;
  }
  if (FOAuth->Token.empty()) ObterTokenAutenticacao();
  // The time stamp: the token's time in local time with its offset.
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  const DateTime hora{std::chrono::milliseconds((FUnixTime + local.tm_gmtoff) * 1000)};
  const std::string carimbo = FormatDateTimePattern(hora, "yyyy-mm-dd") + "T" +
                              FormatDateTimePattern(hora, "hh:nn:ss") + FusoLocal();
  ClearHeaderParams();
  DefinirContentType();
  if (FTitulo) FPKeyUser.clear();
  if (FPDadosMsg.empty()) return;
  const std::string nonce = std::to_string(FUnixTime * 1000);
  const std::string base = BaseAPI();
  std::string caminho = base + FPURL->PathURI();
  if (!base.empty()) {
    const std::string u = text::UpperAscii(caminho), b = text::UpperAscii(base);
    for (size_t p = u.find(b); p != std::string::npos; p = text::UpperAscii(caminho).find(b)) caminho.erase(p, b.size());
  }
  const std::string linhas[] = {conversao::MetodoHTTPToStr(FMetodoHTTP), caminho, "", FPDadosMsg, FOAuth->Token,
                                nonce, carimbo, "SHA256"};
  std::string texto;
  for (size_t i = 0; i < std::size(linhas); ++i) texto += text::Trim(linhas[i]) + (i + 1 < std::size(linhas) ? "\n" : "");
  fTextoAssinado = texto;
  const std::string chave = LerArquivoLimitado(Boleto().Configuracoes.WebService.ArquivoKEY, 1u << 20);
  AddHeaderParam("X-Brad-Signature", AssinaturaBradesco(texto, chave));
  AddHeaderParam("X-Brad-Nonce", nonce);
  AddHeaderParam("X-Brad-Timestamp", carimbo);
  AddHeaderParam("X-Brad-Algorithm", "SHA256");
  AddHeaderParam("acess-token", Boleto().Cedente.CedenteWS.ClientID);
  AddHeaderParam("cpf-cnpj", Documento(Boleto().Cedente.CNPJCPF));
}

namespace {

// The bodies of one title.
struct Corpo {
  TFiscBoleto& b;
  TFiscTitulo* t;
  bool cert, pix, producao;

  Partes Chaves() const {
    Partes p;
    const std::string doc = Documento(b.Cedente.CNPJCPF);
    if (b.Cedente.TipoInscricao == TFiscPessoa::pJuridica) {
      p.raiz = Trecho(doc, 0, 8), p.filial = Trecho(doc, 8, 4), p.controle = Trecho(doc, 12, 2);
    } else {
      p.raiz = Trecho(doc, 0, 9), p.filial = "0", p.controle = Trecho(doc, 9, 2);
    }
    if (t) {
      const std::string c = SemZerosAEsquerda(text::Trim(t->Carteira));
      p.produto = c.empty() && !t->Carteira.empty() ? "0" : c;
      p.nossoNumero = text::OnlyDigits(t->LerNossoNumero());
      std::string cli = !t->NumeroDocumento.empty() ? t->NumeroDocumento : !t->SeuNumero.empty() ? t->SeuNumero : p.nossoNumero;
      p.cliente = text::Trim(cli);
    }
    return p;
  }
  std::string Negociacao(size_t n) const {
    if (!producao) return std::string(18, '1');
    const std::string conta = SemZerosAEsquerda(b.Cedente.Conta);
    const long long zeros = static_cast<long long>(n) - static_cast<long long>(b.Cedente.Agencia.size() + conta.size());
    return b.Cedente.Agencia + std::string(zeros > 0 ? static_cast<size_t>(zeros) : 0, '0') + conta;
  }
  ojson CpfCnpj(const Partes& p) const { return ojson{{"cpfCnpj", p.raiz}, {"filial", p.filial}, {"controle", p.controle}}; }

  void Juros(ojson& j) const {
    TFiscTitulo& x = *t;
    const char* taxa = pix ? "ptxJuroVcto" : "percentualJuros";
    const char* valor = pix ? "vdiaJuroMora" : "vlJuros";
    const char* dias = pix ? "qdiaInicJuro" : "qtdeDiasJuros";
    if (x.CodigoMora.empty())
      x.SetCodigoMora(x.CodigoMoraJuros == TFiscCodigoJuros::cjValorDia     ? "1"
                      : x.CodigoMoraJuros == TFiscCodigoJuros::cjTaxaMensal ? "2"
                                                                            : "3");
    long long codigo = InteiroOu(x.CodigoMora, 0);
    if (codigo == 1 && x.ValorMoraJuros == 0) {
      x.CodigoMoraJuros = TFiscCodigoJuros::cjIsento;
      x.SetCodigoMora("3");
      codigo = 3;
    }
    const long long d = x.ValorMoraJuros > 0 ? DiasOuUm(x.Vencimento, x.DataMoraJuros) : 0;
    if (codigo == 0 || codigo == 3) {
      j[taxa] = 0, j[valor] = 0, j[dias] = 0;
    } else if (codigo == 1) {
      if (pix)
        j[valor] = x.ValorMoraJuros * 100;
      else
        j[valor] = FormatarValor(x.ValorMoraJuros);
      j[dias] = d, j[taxa] = 0;
    } else if (codigo == 2) {
      j[taxa] = pix ? FormatarPercentual(x.ValorMoraJuros) : FormatarValor(x.ValorMoraJuros);
      j[dias] = d, j[valor] = 0;
    }
  }

  void Multa(ojson& j) const {
    const TFiscTitulo& x = *t;
    const char* taxa = pix ? "pmultaAplicVcto" : "percentualMulta";
    const char* valor = pix ? "vmultaAtrsoPgto" : "vlMulta";
    const char* dias = pix ? "qdiaInicMulta" : "qtdeDiasMulta";
    const TFiscData data = x.DataMulta > 0 ? x.DataMulta : x.DataMoraJuros;
    if (x.PercentualMulta > 0 && x.MultaValorFixo) {
      j[taxa] = 0;
      if (pix)
        j[valor] = x.PercentualMulta * 100;
      else
        j[valor] = FormatarValor(x.PercentualMulta);
      j[dias] = DiasOuUm(x.Vencimento, data);
    } else if (x.PercentualMulta > 0) {
      if (pix)
        j[taxa] = FormatarPercentual(x.PercentualMulta);
      else
        j[taxa] = x.PercentualMulta;
      j[valor] = 0;
      j[dias] = DiasOuUm(x.Vencimento, data);
    } else {
      j[taxa] = 0, j[valor] = 0, j[dias] = 0;
    }
  }

  void Descontos(ojson& j) const {
    const TFiscTitulo& x = *t;
    const struct {
      TFiscTipoDesconto tipo;
      TFiscData data;
      TFiscMoeda valor;
    } ds[] = {{x.TipoDesconto, x.DataDesconto, x.ValorDesconto},
              {x.TipoDesconto2, x.DataDesconto2, cert && !pix ? x.ValorDesconto2 : x.ValorDesconto},
              {x.TipoDesconto3, x.DataDesconto3, cert && !pix ? x.ValorDesconto3 : x.ValorDesconto}};
    for (int i = 0; i < 3; ++i) {
      const std::string n = std::to_string(i + 1);
      const std::string taxa = pix ? "pdescBonifPgto0" + n : "percentualDesconto" + n;
      const std::string valor = pix ? "vdescBonifPgto0" + n : "vlDesconto" + n;
      const std::string data = pix ? "dlimDescBonif" + n : "dataLimiteDesconto" + n;
      const auto& d = ds[i];
      if (d.tipo == TFiscTipoDesconto::tdNaoConcederDesconto || d.valor <= 0) {
        j[taxa] = 0, j[valor] = 0, j[data] = "";
        continue;
      }
      ojson quantia;
      if (pix)
        quantia = Valor(d.valor);
      else if (cert)
        quantia = FormatarValor(Valor(d.valor));
      else
        quantia = Centavos(d.valor);
      if (d.tipo == TFiscTipoDesconto::tdValorFixoAteDataInformada) {
        j[taxa] = 0, j[valor] = quantia;
      } else {
        j[taxa] = quantia, j[valor] = 0;
      }
      j[data] = Dmy(cert && d.data > 0 ? d.data : x.Vencimento);
    }
  }

  void ProtestoAutomatico(ojson& j) const {
    const TFiscTitulo& x = *t;
    std::string tipo;
    long long prazo = 0;
    switch (x.CodigoNegativacao) {
      case TFiscCodigoNegativacao::cnProtestarCorrido:
      case TFiscCodigoNegativacao::cnProtestarUteis:
        if (x.DataProtesto <= 0) throw std::runtime_error("Data de protesto não foi informada");
        if (x.CodigoNegativacao == TFiscCodigoNegativacao::cnProtestarCorrido) {
          tipo = "01", prazo = DiasEntre(x.Vencimento, x.DataProtesto);
        } else {
          tipo = "02", prazo = DiasUteis(x.Vencimento, x.DataProtesto);
        }
        break;
      case TFiscCodigoNegativacao::cnNegativar:
        if (x.DataNegativacao <= 0) throw std::runtime_error("Data de negativação não foi informada");
        tipo = "03", prazo = DiasEntre(x.Vencimento, x.DataNegativacao);
        break;
      case TFiscCodigoNegativacao::cnNegativarUteis: throw std::runtime_error("Negativar não permite dias uteis");
      default: return;
    }
    j["tpProtestoAutomaticoNegativacao"] = tipo;
    j["prazoProtestoAutomaticoNegativacao"] = std::to_string(prazo);
  }

  std::string Padrao() const {
    const TFiscTitulo& x = *t;
    const Partes p = Chaves();
    ojson j;
    j["nuCPFCNPJ"] = p.raiz;
    j["filialCPFCNPJ"] = p.filial;
    j["ctrlCPFCNPJ"] = p.controle;
    j["idProduto"] = x.Carteira;
    j["nuNegociacao"] = Negociacao(18);
    j["nuTitulo"] = p.nossoNumero;
    j["nuCliente"] = p.cliente;
    j["dtEmissaoTitulo"] = Dmy(x.DataDocumento);
    j["dtVencimentoTitulo"] = Dmy(x.Vencimento);
    j["tpVencimento"] = 0;
    j["indicadorMoeda"] = 1;
    const std::string nominal = FormatarValor(Valor(x.ValorDocumento));
    j["vlNominalTitulo"] = nominal;
    j["cdEspecieTitulo"] = EspecieDocumento(x.EspecieDoc);
    j["controleParticipante"] = p.cliente;
    Juros(j);
    Multa(j);
    if (cert) ProtestoAutomatico(j);
    Descontos(j);
    if (cert && x.ValorAbatimento > 0)
      j["vlAbatimento"] = FormatarValor(Valor(x.ValorAbatimento));
    else
      j["vlAbatimento"] = Centavos(x.ValorAbatimento);
    j["vlIOF"] = Centavos(x.ValorIOF);
    const TFiscSacado& s = x.Sacado;
    const std::string cep = text::OnlyDigits(s.CEP);
    j["nomePagador"] = Dobrar(s.NomeSacado, 70);
    j["logradouroPagador"] = Dobrar(s.Logradouro + " " + s.Numero, 40);
    j["nuLogradouroPagador"] = s.Numero;
    j["cepPagador"] = Primeiros(cep, 5);
    j["complementoCepPagador"] = Trecho(cep, 5, 3);
    j["bairroPagador"] = Dobrar(s.Bairro, 40);
    j["municipioPagador"] = Dobrar(s.Cidade, 30);
    j["ufPagador"] = Dobrar(s.UF, 2);
    j["cdIndCpfcnpjPagador"] = s.Pessoa == TFiscPessoa::pJuridica ? "2" : "1";
    j["nuCpfcnpjPagador"] = Documento(s.CNPJCPF);
    const TFiscSacadoAvalista& a = s.SacadoAvalista;
    if (!cert || !text::LettersAndDigits(a.CNPJCPF).empty()) {
      const std::string acep = a.CEP;
      j["nomeSacadorAvalista"] = Dobrar(a.NomeAvalista, 40);
      j["logradouroSacadorAvalista"] = Dobrar(a.Logradouro + " " + a.Numero, 40);
      j["cepSacadorAvalista"] = Primeiros(acep, 5);
      j["complementoCepSacadorAvalista"] = Trecho(acep, 5, 3);
      j["bairroSacadorAvalista"] = Dobrar(a.Bairro, 40);
      j["municipioSacadorAvalista"] = Dobrar(a.Cidade, 40);
      j["ufSacadorAvalista"] = Dobrar(a.UF, 2);
      j["cdIndCpfcnpjSacadorAvalista"] = a.Pessoa == TFiscPessoa::pJuridica ? "2" : "1";
      j["nuCpfcnpjSacadorAvalista"] = Primeiros(Documento(a.CNPJCPF), 14);
      j["endEletronicoSacadorAvalista"] = Primeiros(a.Email, 70);
    }
    // The nominal amount goes as a bare number with two decimals.
    std::string texto = j.dump();
    const std::string entre = "\"vlNominalTitulo\":\"" + nominal + "\"";
    const size_t pos = texto.find(entre);
    if (pos != std::string::npos) texto.replace(pos, entre.size(), "\"vlNominalTitulo\":" + nominal);
    return texto;
  }

  std::string Hibrido() const {
    const TFiscTitulo& x = *t;
    const Partes p = Chaves();
    ojson j;
    j["registrarTitulo"] = 1;
    j["codUsuario"] = "APISERVIC";
    j["nroCpfCnpjBenef"] = p.raiz;
    j["filCpfCnpjBenef"] = p.filial;
    j["digCpfCnpjBenef"] = p.controle;
    if (x.DataLimitePagto > 0)
      j["qtdDecurPrz"] = DiasEntre(x.Vencimento, x.DataLimitePagto);
    else if (!producao)
      j["qtdDecurPrz"] = "00";
    j["tipoAcesso"] = 2;
    j["cpssoaJuridContr"] = 0, j["ctpoContrNegoc"] = 0, j["nseqContrNegoc"] = 0;
    j["cidtfdProdCobr"] = p.produto;
    j["cnegocCobr"] = Negociacao(18);
    j["codigoBanco"] = 237;
    j["filler"] = "";
    j["eNseqContrNegoc"] = 0;
    j["tipoRegistro"] = 1;
    j["cprodtServcOper"] = 0;
    j["ctitloCobrCdent"] = p.nossoNumero;
    j["ctitloCliCdent"] = p.cliente;
    j["demisTitloCobr"] = Dmy(x.DataDocumento);
    j["dvctoTitloCobr"] = Dmy(x.Vencimento);
    j["cidtfdTpoVcto"] = 0;
    j["cindcdEconmMoeda"] = "00006";
    j["vnmnalTitloCobr"] = Centavos(x.ValorDocumento);
    j["qmoedaNegocTitlo"] = 0;
    const std::string esp = std::to_string(EspecieDocumento(x.EspecieDoc));
    j["cespceTitloCobr"] = esp.size() < 2 ? std::string(2 - esp.size(), '0') + esp : esp.substr(esp.size() - 2);
    j["cindcdAceitSacdo"] = "N";
    j["ctpoProteTitlo"] = 0, j["ctpoProteDecurs"] = 0, j["ctpoPrzDecurs"] = 0, j["cctrlPartcTitlo"] = 0;
    if (cert)
      j["cformaEmisPplta"] = "02";
    else
      j["cformaEmisPplta"] = 2;
    j["cindcdPgtoParcial"] = "N";
    j["qtdePgtoParcial"] = 0;
    j["filler1"] = "";
    if (cert) {
      // negativation
      long long codigo = 0, dias = 0;
      if (x.DataNegativacao > 0) {
        if (x.TipoDiasNegativacao == TFiscTipoDiasIntrucao::diUteis)
          codigo = 3, dias = DiasUteis(x.Vencimento, x.DataNegativacao);
        else
          codigo = 4, dias = DiasEntre(x.Vencimento, x.DataNegativacao);
        if (dias < 5) throw std::runtime_error("Erro quantidade de dias para negativação. (mínimo de 5 dias).");
      }
      j["codNegativacao"] = codigo, j["diasNegativacao"] = dias;
      // protest
      codigo = 0, dias = 0;
      if (x.DataProtesto > 0) {
        dias = DiasEntre(x.Vencimento, x.DataProtesto);
        codigo = x.TipoDiasProtesto == TFiscTipoDiasIntrucao::diUteis ? 2 : 1;
        if (dias >= 1 && dias <= 4) throw std::runtime_error("Erro quantidade de dias para protesto. (mínimo de 5 dias).");
      }
      j["ctpoProteTitlo"] = codigo, j["ctpoPrzProte"] = dias, j["ctpoProteDecurs"] = codigo;
    }
    Juros(j);
    Multa(j);
    Descontos(j);
    j["ctpoPrzCobr"] = "00";
    if (cert)
      j["pdescBonifPgto"] = "", j["vdescBonifPgto"] = "";
    else
      j["pdescBonifPgto"] = 0, j["vdescBonifPgto"] = 0;
    j["dlimBonifPgto"] = "";
    j["vabtmtTitloCobr"] = 0, j["viofPgtoTitlo"] = 0;
    j["filler2"] = "";
    const TFiscSacado& s = x.Sacado;
    const std::string cep = text::OnlyDigits(s.CEP);
    const std::string fone = text::OnlyDigits(s.Fone);
    j["isacdoTitloCobr"] = Dobrar(s.NomeSacado, 70);
    j["elogdrSacdoTitlo"] = Dobrar(s.Logradouro, 40);
    j["enroLogdrSacdo"] = s.Numero;
    j["ecomplLogdrSacdo"] = Dobrar(s.Complemento, 15);
    j["ccepSacdoTitlo"] = Primeiros(cep, 5);
    j["ccomplCepSacdo"] = Trecho(cep, 5, 3);
    j["ebairoLogdrSacdo"] = Dobrar(s.Bairro, 40);
    j["imunSacdoTitlo"] = Dobrar(s.Cidade, 30);
    j["csglUfSacdo"] = Dobrar(s.UF, 2);
    j["indCpfCnpjSacdo"] = s.Pessoa == TFiscPessoa::pJuridica ? "2" : "1";
    j["nroCpfCnpjSacdo"] = Documento(s.CNPJCPF);
    j["renderEletrSacdo"] = Primeiros(s.Email, 70);
    j["cdddFoneSacdo"] = Primeiros(fone, 3);
    j["cfoneSacdoTitlo"] = Primeiros(fone, 11);
    for (const char* m : {"bancoDeb", "agenciaDeb", "agenciaDebDv", "contaDeb", "bancoCentProt", "agenciaDvCentPr"}) j[m] = 0;
    // guarantor
    const TFiscSacadoAvalista& a = s.SacadoAvalista;
    auto padrao = [&](const std::string& v) { return cert && text::Trim(v).empty() ? std::string("0") : v; };
    const std::string afone = text::OnlyDigits(a.Fone);
    j["isacdrAvalsTitlo"] = Dobrar(a.NomeAvalista, 40);
    j["nroCpfCnpjSacdr"] = padrao(Primeiros(Documento(a.CNPJCPF), 14));
    j["ccepSacdrTitlo"] = padrao(Primeiros(a.CEP, 5));
    j["ccomplCepSacdr"] = padrao(Trecho(a.CEP, 5, 3));
    j["elogdrSacdrAvals"] = Dobrar(a.Logradouro, 10);
    j["enroLogdrSacdr"] = padrao(a.Numero);
    j["ecomplLogdrSacdr"] = Dobrar(a.Complemento, 15);
    j["ebairoLogdrSacdr"] = Dobrar(a.Bairro, 40);
    j["imunSacdrAvals"] = Dobrar(a.Cidade, 40);
    j["csglUfSacdr"] = Dobrar(a.UF, 2);
    j["indCpfCnpjSacdr"] = a.Pessoa == TFiscPessoa::pFisica ? "1" : a.Pessoa == TFiscPessoa::pJuridica ? "2" : "0";
    j["renderEletrSacdr"] = Primeiros(a.Email, 70);
    j["cdddFoneSacdr"] = padrao(Primeiros(afone, 3));
    j["cfoneSacdrTitlo"] = padrao(Primeiros(afone, 11));
    if (cert)
      j["filler3"] = 0;
    else
      j["filler3"] = "";
    j["fase"] = 1;
    j["cindcdCobrMisto"] = "S";
    for (const char* m : {"ialiasAdsaoCta", "iconcPgtoSpi", "caliasAdsaoCta", "ilinkGeracQrcd", "wqrcdPdraoMercd",
                          "validadeAposVencimento", "filler4"})
      j[m] = "";
    if (cert) j["idLoc"] = "";
    return j.dump();
  }

  std::string Baixa() const {
    const Partes p = Chaves();
    ojson j;
    j["cpfCnpj"] = CpfCnpj(p);
    j["produto"] = p.produto;
    j["negociacao"] = Negociacao(11);
    j["nossoNumero"] = p.nossoNumero;
    j["sequencia"] = "0";
    j["codigoBaixa"] = "57";
    return j.dump();
  }

  std::string ConsultaDetalhe() const {
    const Partes p = Chaves();
    ojson j;
    if (cert && pix) {
      j["contaProduto"] = Negociacao(11);
      j["controleCpfCnpjUsuario"] = p.controle;
      j["cpfCnpjUsuario"] = p.raiz;
      j["filialCnpjUsuario"] = b.Cedente.TipoInscricao == TFiscPessoa::pJuridica ? p.filial : "0";
      j["idProduto"] = p.produto;
      j["nomePersonalizado"] = "";
      j["nossoNumero"] = p.nossoNumero;
      j["seqTitulo"] = "0";
      j["status"] = 0;
    } else {
      j["cpfCnpj"] = CpfCnpj(p);
      j["produto"] = p.produto;
      j["negociacao"] = Negociacao(11);
      j["nossoNumero"] = p.nossoNumero;
      j["sequencia"] = "0";
      j["status"] = 0;
    }
    return j.dump();
  }

  std::string ConsultaLista() const {
    const TFiscBoletoWSFiltroConsulta& f = b.Configuracoes.WebService.Filtro;
    const Partes p = Chaves();
    ojson j;
    j["cpfCnpj"] = CpfCnpj(p);
    j["produto"] = p.produto;
    j["negociacao"] = Negociacao(11);
    if (f.dataMovimento.DataInicio > 0) {
      j["dataMovimentoDe"] = DmyCompacta(f.dataMovimento.DataInicio);
      j["dataMovimentoAte"] = DmyCompacta(f.dataMovimento.DataFinal);
      j["dataPagamentoDe"] = 0, j["dataPagamentoAte"] = 0;
    } else {
      j["dataMovimentoDe"] = 0, j["dataMovimentoAte"] = 0;
      j["dataPagamentoDe"] = DmyCompacta(f.dataRegistro.DataInicio);
      j["dataPagamentoAte"] = DmyCompacta(f.dataRegistro.DataFinal);
    }
    j["origemPagamento"] = 0, j["valorTituloDe"] = 0, j["valorTituloAte"] = 0;
    j["paginaAnterior"] = f.indiceContinuidade;
    j["nossoNumero"] = p.nossoNumero;
    j["sequencia"] = "0";
    j["status"] = 0;
    return j.dump();
  }
};

}  // namespace

std::string TBoletoW_Bradesco::GerarInclusao() {
  const Corpo c{Boleto(), FTitulo, ModoCertificado(), Boleto().Cedente.CedenteWS.IndicadorPix,
                Boleto().Configuracoes.WebService.Ambiente == TTipoAmbienteWS::tawsProducao};
  return c.pix ? c.Hibrido() : c.Padrao();
}

std::string TBoletoW_Bradesco::GerarAlteracao() {
  TFiscTitulo& t = *FTitulo;
  const Corpo c{Boleto(), FTitulo, ModoCertificado(), Boleto().Cedente.CedenteWS.IndicadorPix,
                Boleto().Configuracoes.WebService.Ambiente == TTipoAmbienteWS::tawsProducao};
  const O oc = t.OcorrenciaOriginal.Tipo;
  const Partes p = c.Chaves();
  if (c.cert) {
    FMetodoHTTP = TMetodoHTTP::htPOST;
    AddHeaderParam("txid", t.QrCode.txId);
    const std::string doc = Documento(Boleto().Cedente.CNPJCPF);
    ojson j;
    j["codUsuario"] = "OPENAPI";
    j["chave"] = ojson{{"cnpjCpf", Trecho(doc, 0, 8)}, {"filial", Trecho(doc, 8, 4)}, {"controle", Trecho(doc, 12, 2)},
                       {"idprod", p.produto},     {"ctaprod", c.Negociacao(11)}, {"nossoNumero", p.nossoNumero}};
    ojson d;
    d["cepSuf"] = 0, d["dataEmissao"] = 0, d["codVencimento"] = 0;
    d["codInstrucaoProtesto"] = oc == O::toRemessaProtestar ? 1 : oc == O::toRemessaCancelarInstrucaoProtesto ? 9 : 0;
    d["diasProtesto"] = oc == O::toRemessaProtestar ? t.DiasDeProtesto : 0;
    const bool descontos = c.pix && (oc == O::toRemessaConcederDesconto || oc == O::toRemessaAlterarDesconto);
    const struct {
      const char* nome;
      TFiscTipoDesconto tipo;
      TFiscData data;
      TFiscMoeda valor;
    } ds[] = {{"Primeiro", t.TipoDesconto, t.DataDesconto, t.ValorDesconto},
              {"Segundo", t.TipoDesconto2, t.DataDesconto2, t.ValorDesconto2},
              {"Terceiro", t.TipoDesconto3, t.DataDesconto3, t.ValorDesconto3}};
    const int acao = oc == O::toRemessaAlterarDesconto ? 3 : 1;
    for (const auto& x : ds) {
      const std::string n = x.nome;
      const int tipo = static_cast<int>(x.tipo);
      if (descontos && tipo >= 1 && tipo <= 6 && x.valor > 0 && (x.data > 0 || n == "Primeiro")) {
        d["data" + n + "Desc"] = DmyCompacta(x.data > 0 ? x.data : t.Vencimento);
        d["valor" + n + "Desc"] = Centavos(x.valor);
        d["cod" + n + "Desc"] = tipo;
        d["acao" + n + "Desc"] = acao;
      } else {
        d["data" + n + "Desc"] = 0, d["valor" + n + "Desc"] = 0, d["cod" + n + "Desc"] = 0, d["acao" + n + "Desc"] = 0;
      }
    }
    d["codDecurso"] = 0, d["diasDecurso"] = 0;
    if (oc == O::toRemessaConcederAbatimento && t.ValorAbatimento > 0) {
      d["codAbatimento"] = 1, d["valorAbatimentoTitulo"] = Centavos(t.ValorAbatimento);
    } else if (oc == O::toRemessaCancelarAbatimento) {
      d["codAbatimento"] = 2, d["valorAbatimentoTitulo"] = 0;
    } else {
      d["codAbatimento"] = 0, d["valorAbatimentoTitulo"] = 0;
    }
    d["idAvisoSacado"] = "N";
    for (const char* m : {"valorJuros", "diasAposVencidoJuros", "codJuros", "diasAposVencimentoMulta", "valorMulta", "codMulta"})
      d[m] = 0;
    d["codPagamentoParcial"] = "N";
    d["codNegativacao"] = 0, d["diasNegativacao"] = 0;
    d["cgcCpfAvalista"] = "";
    d["dataVencimento"] = DmyCompacta(t.Vencimento);
    j["dadosTitulo"] = d;
    return j.dump();
  }
  ojson j;
  j["numeroContrato"] = Boleto().Cedente.CodigoCedente;
  j["modalidade"] = Boleto().Cedente.Modalidade;
  j["nossoNumero"] = text::OnlyDigits(Boleto().Banco().BancoClass().MontarCampoNossoNumero(t));
  switch (oc) {
    case O::toRemessaBaixar:
      j["seuNumero"] = !t.SeuNumero.empty() ? t.SeuNumero : !t.NumeroDocumento.empty() ? t.NumeroDocumento : p.nossoNumero;
      break;
    case O::toRemessaAlterarVencimento:
      if (t.Vencimento > 0) j["dataVencimento"] = Dmy(t.Vencimento);
      break;
    case O::toRemessaProtestar: FMetodoHTTP = TMetodoHTTP::htPOST; break;
    default: break;
  }
  return "[" + j.dump() + "]";
}

std::string TBoletoW_Bradesco::GerarRemessa() {
  CarregarCertificados();
  switch (Boleto().Operacao) {
    case TOperacao::tpInclui:
    case TOperacao::tpAltera:
    case TOperacao::tpBaixa:
    case TOperacao::tpConsulta:
    case TOperacao::tpConsultaDetalhe: break;
    default: OperacaoNaoImplementada(ClassName(), Boleto().Operacao);
  }
  DefinirURL();
  return TBoletoWSREST::GerarRemessa();
}

void TBoletoW_Bradesco::GerarDados() {
  DefinirURL();
  FPDadosMsg.clear();
  const TOperacao op = Boleto().Operacao;
  const Corpo c{Boleto(), FTitulo, ModoCertificado(), Boleto().Cedente.CedenteWS.IndicadorPix,
                Boleto().Configuracoes.WebService.Ambiente == TTipoAmbienteWS::tawsProducao};
  switch (op) {
    case TOperacao::tpInclui:
      FMetodoHTTP = TMetodoHTTP::htPOST;
      if (FTitulo) FPDadosMsg = GerarInclusao();
      break;
    case TOperacao::tpAltera:
      FMetodoHTTP = TMetodoHTTP::htPATCH;
      if (FTitulo) FPDadosMsg = GerarAlteracao();
      break;
    case TOperacao::tpBaixa:
      FMetodoHTTP = TMetodoHTTP::htPOST;
      if (FTitulo) FPDadosMsg = c.Baixa();
      break;
    case TOperacao::tpConsulta:
      FMetodoHTTP = TMetodoHTTP::htPOST;
      if (FTitulo) FPDadosMsg = c.ConsultaLista();
      break;
    case TOperacao::tpConsultaDetalhe:
      FMetodoHTTP = TMetodoHTTP::htPOST;
      if (FTitulo) FPDadosMsg = c.ConsultaDetalhe();
      break;
    default: OperacaoNaoImplementada(ClassName(), op);
  }
  // The signature covers the body actually sent; a certificate-mode change
  // keeps the "txid" header its body added.
  if (!(op == TOperacao::tpAltera && ModoCertificado())) GerarHeader();
}

// ---- answers

namespace {

struct TCodigoBradesco {
  int codigo;
  const char* texto;
};
constexpr TCodigoBradesco kSituacoes[] = {
    {1, "A VENCER / VENCIDO"},
    {2, "COM PAGAMENTO VINCULADO"},
    {3, "COM PAGTO VINCULADO E INSTRUCAO AGENDADA"},
    {4, "COM INSTRUCAO DE PROTESTO"},
    {5, "COM INSTR. DE PROTESTO E PAGTO VINCULADO"},
    {6, "EM PODER DO CARTORIO"},
    {7, "COM INSTR. E PEDIDO SUSTACAO - SEM BAIXA"},
    {8, "COM INSTR. E PEDIDO SUSTACAO - COM BAIXA"},
    {9, "EM CARTORIO E PEDIDO SUSTACAO - S/ BAIXA"},
    {10, "EM CARTORIO E PEDIDO SUSTACAO - C/ BAIXA"},
    {11, "COM BAIXA SOLICITADA"},
    {12, "COM EXECUCAO SOLICITADA"},
    {13, "PAGO NO DIA"},
    {14, "EM CARTORIO COM PAGAMENTO VINCULADO"},
    {15, "INSTR. PED. SUST. - S/ BAIXA - PGTO VINC"},
    {16, "INSTR. PED. SUST. - C/ BAIXA - PGTO VINC"},
    {17, "CARTORIO PED. SUST.-S/ BAIXA - PGTO VINC"},
    {18, "CARTORIO PED. SUST.-C/ BAIXA - PGTO VINC"},
    {19, "SUSTADO SEM REMESSA AO CARTORIO"},
    {20, "SUSTADO RETIRADO DE CARTORIO"},
    {21, "SUSTADO JUDICIALMENTE"},
    {22, "PENDENTE NO DISTRIBUIDOR"},
    {23, "TITULO COM IRREGULARIDADE"},
    {24, "AGUARDANDO APONTAMENTO DE IRREGULARIDADE"},
    {25, "AGUARDANDO SOLICIT. DE SUSTACAO C/ BAIXA"},
    {26, "AGUARDANDO SOLICIT. DE SUSTACAO S/BAIXA"},
    {27, "SOLIC. SUSTACAO C/ENVIO CARTOR. C/BAIXA"},
    {28, "SOLIC. SUSTACAO C/ENVIO CARTOR. S/BAIXA"},
    {29, "EM CARTORIO COM EDITAL"},
    {30, "COM PAGAMENTO RETIDO"},
    {31, "COM INSTR NEGATIVACAO"},
    {32, "EM PROC NEGATIVACAO"},
    {33, "NEGATIVADO"},
    {34, "EXCL NEG S/BAIXA"},
    {35, "EXCL NEG C/BAIXA"},
    {51, "POR ACERTO (QUANDO PAGAMENTO ocorrer VIA QR CODE)"},
    {52, "BAIXA POR REGISTRO DUPLICADO"},
    {53, "POR DECURSO DE PRAZO"},
    {54, "POR MEDIDA JUDICIAL"},
    {55, "POR REMESSA (CEB)"},
    {56, "COBRADO - POR RASTREAMENTO"},
    {57, "CONFORME SEU PEDIDO"},
    {58, "PROTESTADO"},
    {59, "DEVOLVIDO"},
    {60, "ENTREGUE FRANCO DE PAGAMENTO"},
    {61, "PAGO"},
    {62, "PAGO EM CARTORIO"},
    {63, "SUSTADO RETIRADO DE CARTORIO"},
    {64, "SUSTADO SEM REMESSA A CARTORIO"},
    {65, "TRANSFERIDO PARA DESCONTO"},
    {66, "CREDITO EXDD"},
    {67, "CREDITO EXDD - PAGO EM CARTORIO"},
    {68, "COBRADO - POR BAIXA MANUAL"},
    {69, "COBRADO-POR BAIXA MANUAL-PAGO EM CARTORIO"},
    {70, "TRANSFERENCIA RECEBIVEIS"},
    {71, "DEVOLUCAO TRANSF RECEBIVEIS"},
    {72, "TRANSF. FUNDOS RECEB./COBRANCA"},
    {73, "DEV. FUNDOS RECEB./COBRANCA"},
    {98, "POR REGISTRO DUPLICADO"},
    {99, "COM REATIVACAO SOLICITADA"},
};
constexpr TCodigoBradesco kFormasCredito[] = {{1, "DISP VARIOS CHEQUES E DINHEIRO"},
                                              {2, "DISP CHEQUE BRADESCO E DINHEIRO"},
                                              {3, "DISP MEIO ELETRONICO"},
                                              {4, "DISP VARIOS CHEQUES BRADESCO/ORGANIZACAO"},
                                              {5, "DISP CHEQUE OUTRO BANCO"},
                                              {6, "DISP OUTRO BANCO"},
                                              {7, "INDISP MEIO ELETRONICO"},
                                              {8, "INDISP VRS CHEQUES BRADESCO/ORGANIZACAO"},
                                              {9, "INDISP CHEQUE OUTRO BANCO"},
                                              {10, "INDISP OUTRO BANCO"}};

template <size_t N>
std::string Procurar(const TCodigoBradesco (&tabela)[N], long long codigo, const char* outro) {
  for (const TCodigoBradesco& c : tabela)
    if (c.codigo == codigo) return c.texto;
  return outro;
}
std::string DescricaoSituacao(long long c) { return Procurar(kSituacoes, c, "CÓDIGO DESCONHECIDO"); }
std::string DescricaoBaixa(long long c) {
  if ((c >= 51 && c <= 64) || (c >= 66 && c <= 68)) return Procurar(kSituacoes, c, "CÓDIGO DESCONHECIDO");
  if (c == 69) return "COBRADO - POR BAIXA MANUAL - PAGO EM CARTORIO";
  return "CÓDIGO DESCONHECIDO";
}
std::string DescricaoFormaCredito(long long c) { return Procurar(kFormasCredito, c, "CÓDIGO INVÁLIDO"); }

TFiscMoeda CentavosToValor(long long c) { return static_cast<TFiscMoeda>(c) * 100; }

struct Leitor {
  bool cert;
  TFiscData Data(const json& j, std::string_view nome) const {
    const std::string s = Texto(j, nome);
    int d = 0, m = 0, a = 0;
    if (cert) {
      std::string dig = text::OnlyDigits(s);
      if (dig.empty() || dig.size() > 8) return 0;
      dig = std::string(8 - dig.size(), '0') + dig;
      d = std::stoi(dig.substr(0, 2)), m = std::stoi(dig.substr(2, 2)), a = std::stoi(dig.substr(4, 4));
    } else {
      if (s.size() < 10 || !text::AllDigits(s.substr(0, 4)) || !text::AllDigits(s.substr(5, 2)) ||
          !text::AllDigits(s.substr(8, 2)))
        return 0;
      a = std::stoi(s.substr(0, 4)), m = std::stoi(s.substr(5, 2)), d = std::stoi(s.substr(8, 2));
    }
    const Date dia{a, m, d};
    return dia.Valid() ? static_cast<TFiscData>(dia.Serial()) : 0;
  }
};

std::string Barras(const json& j, std::string_view nome) {
  const std::string padrao = Texto(j, nome);
  return padrao.empty() ? std::string() : conversao::DecodificarBarrasITF25(padrao);
}

void MultaJurosDescontos(TFiscBoletoTituloRet& t, const json& j, const Leitor& l) {
  t.ValorAbatimento = CentavosToValor(Inteiro(j, "valAbat"));
  t.DataMulta = l.Data(j, "dataMulta");
  if (Inteiro(j, "codValMul") == 2) {
    t.PercentualMulta = static_cast<double>(Inteiro(j, "valMulta")) / 100.0;
    t.MultaValorFixo = false;
  } else {
    t.ValorMulta = CentavosToValor(Inteiro(j, "valMulta"));
    t.MultaValorFixo = true;
  }
  t.DataMoraJuros = l.Data(j, "dataPerm");
  t.ValorMoraJuros = CentavosToValor(Inteiro(j, "valPerm"));
  t.DataDesconto = l.Data(j, "dataDesc1");
  t.ValorDesconto = CentavosToValor(Inteiro(j, "valDesc1"));
  t.DataDesconto2 = l.Data(j, "dataDesc2");
  t.ValorDesconto2 = CentavosToValor(Inteiro(j, "valDesc2"));
  t.DataDesconto3 = l.Data(j, "dataDesc3");
  t.ValorDesconto3 = CentavosToValor(Inteiro(j, "valDesc3"));
}

// A decimal text with "," or "." as the point; 0 when it does not read.
TFiscMoeda DecimalTexto(const std::string& s) {
  std::string t = text::ReplaceAll(text::Trim(s), ",", ".");
  char* fim = nullptr;
  const double v = std::strtod(t.c_str(), &fim);
  if (t.empty() || !fim || *fim != '\0' || !std::isfinite(v) || std::fabs(v) > 9e14) return 0;
  return static_cast<TFiscMoeda>(std::llround(v * 10000.0));
}

}  // namespace

bool TRetornoEnvio_Bradesco::LerRetorno(TFiscBoletoRetornoWS& w) {
  w.JSONEnvio = FEnvWS;
  w.HTTPResultCode = FHTTPResultCode;
  if (FFiscTitulo) w.DadosRet.TituloRet.NossoNumero = FFiscTitulo->LerNossoNumero();
  if (FRetWS.empty()) return true;
  if (!text::Trim(FRetWS).starts_with("{")) {
    Rejeicao(w, std::to_string(FHTTPResultCode), FRetWS);
    return false;
  }
  const bool cert = FFiscBoleto->Configuracoes.WebService.UseCertificateHTTP;
  const bool pix = FFiscBoleto->Cedente.CedenteWS.IndicadorPix;
  const Leitor l{cert};
  try {
    const json j = json::parse(FRetWS);
    w.JSON = j.dump();
    switch (FHTTPResultCode) {
      case 207:
      case 400:
      case 406:
      case 500:
        if (!Lista(j, "details").empty())
          for (const json& d : Lista(j, "details")) Rejeicao(w, Texto(d, "name"), Texto(d, "value"));
        else
          Rejeicao(w, Texto(j, "code"), Texto(j, "message"));
        break;
      case 404: Rejeicao(w, Texto(j, "codMensagem"), Texto(j, "mensagem")); break;
      default: break;
    }
    RejeicaoDoStatus(w, FHTTPResultCode, FRetWS);
    if (w.ListaRejeicao().Count() > 0) return true;
    TFiscBoletoTituloRet& t = w.DadosRet.TituloRet;
    const TOperacao op = FFiscBoleto->Operacao;
    if (op == TOperacao::tpInclui) {
      if (cert && !pix) {
        t.NossoNumero = Texto(j, "nuTituloGerado");
        t.CodBarras = Barras(j, "cdBarras");
        t.LinhaDig = text::OnlyDigits(Texto(j, "linhaDigitavel"));
        t.EstadoTituloCobranca = DescricaoSituacao(Inteiro(j, "codStatus10"));
        t.CodigoEstadoTituloCobranca = Texto(j, "codStatus10");
        t.SeuNumero = Texto(j, "seuNumeroTitulo");
        t.DataRegistro = t.DataProcessamento = l.Data(j, "dtRegistro");
        t.DataDocumento = l.Data(j, "dtEmissao");
        t.ValorDocumento = Moeda(j, "vlTitulo") / 100;
        t.Vencimento = l.Data(j, "dtVencimento");
      } else {
        t.NossoNumero = Texto(j, "ctitloCobrCdent");
        t.CodBarras = Barras(j, "codBarras10");
        t.LinhaDig = text::OnlyDigits(Texto(j, "linhaDig10"));
        t.EstadoTituloCobranca = t.CodigoEstadoTituloCobranca = Texto(j, "codStatus10");
        t.SeuNumero = Texto(j, "snumero10");
        t.DataRegistro = l.Data(j, "dataReg10");
        t.DataProcessamento = l.Data(j, "dataImpressao10");
        t.DataDocumento = l.Data(j, "dataEmis10");
        t.ValorDocumento = cert ? Moeda(j, "valMoeda10") / 100 : Moeda(j, "valMoeda10");
        t.Vencimento = l.Data(j, "dataVencto10");
        t.TxId = Texto(j, "iconcPgtoSpi");
        t.EMV = Texto(j, "wqrcdPdraoMercd");
      }
    } else if (op == TOperacao::tpConsultaDetalhe) {
      if (cert && pix) {
        const long long status = Inteiro(j, "codStatus");
        t.EstadoTituloCobranca = DescricaoSituacao(status);
        t.CodigoEstadoTituloCobranca = Texto(j, "codStatus");
        t.Sacado.NomeSacado = Texto(j, "nomeSacado");
        t.Sacado.Logradouro = Texto(j, "endSacado");
        t.Sacado.Bairro = Texto(j, "baiSacado");
        t.Sacado.CNPJCPF = Texto(j, "cnpjSacado");
        t.Sacado.Cidade = Texto(j, "cidSacado");
        t.Sacado.UF = Texto(j, "ufSacado");
        t.Sacado.CEP = Texto(j, "cepSacado") + Texto(j, "cepcSacado");
        t.SeuNumero = Texto(j, "snumero");
        t.DataRegistro = l.Data(j, "dataReg");
        t.DataProcessamento = t.DataDocumento = l.Data(j, "dataEmis");
        t.Vencimento = l.Data(j, "dataVencto");
        t.DataMovimento = t.DataBaixa = t.DataCredito = l.Data(j, "dtPagto");
        t.ValorDocumento = CentavosToValor(Inteiro(j, "valorMoedaBol"));
        if (status == 61)
          t.ValorPago = DecimalTexto(Texto(j, "vlrPagto"));
        else if (Inteiro(j, "dtPagto") > 0 || (status == 51 && Inteiro(j, "dtBaixa") > 0))
          t.ValorPago = CentavosToValor(Inteiro(j, "valMoeda"));
        else
          t.ValorPago = 0;
        MultaJurosDescontos(t, j, l);
        t.CodBarras = Barras(j, "codBarras");
        t.LinhaDig = text::OnlyDigits(Texto(j, "linhaDig"));
        t.EMV = Texto(j, "semvQrcode");
        if (status > 50) {
          t.EstadoTituloCobranca = DescricaoBaixa(status);
          t.CodigoEstadoTituloCobranca = Texto(j, "codStatus");
          t.DataMovimento = t.DataBaixa = l.Data(j, "dtBaixa");
        }
      } else {
        const json& tt = Objeto(j, "titulo");
        const json& s = Objeto(tt, "sacado");
        t.EstadoTituloCobranca = DescricaoSituacao(Inteiro(tt, "codStatus"));
        t.CodigoEstadoTituloCobranca = Texto(tt, "codStatus");
        t.Sacado.NomeSacado = Texto(s, "nome");
        t.Sacado.Logradouro = Texto(s, "endereco");
        t.Sacado.Bairro = Texto(s, "bairro");
        t.Sacado.CNPJCPF = Texto(s, "cnpj");
        t.Sacado.Cidade = Texto(s, "cidade");
        t.Sacado.UF = Texto(s, "uf");
        t.Sacado.CEP = Texto(s, "cep") + Texto(s, "cepc");
        t.SeuNumero = Texto(tt, "snumero");
        t.DataRegistro = l.Data(tt, "dataReg");
        t.DataProcessamento = t.DataDocumento = l.Data(tt, "dataEmis");
        t.Vencimento = l.Data(tt, "dataVencto");
        t.DataMovimento = t.DataBaixa = l.Data(tt, "dtPagto");
        t.CodBarras = Barras(j, "codBarras");
        t.LinhaDig = text::OnlyDigits(Texto(tt, "linhaDig"));
        t.ValorDocumento = CentavosToValor(Inteiro(tt, "valMoeda"));
        t.ValorPago = Moeda(tt, "vlrPagto");
        MultaJurosDescontos(t, tt, l);
        const json& baixa = Objeto(tt, "baixa");
        if (baixa.is_object() && Inteiro(baixa, "codigo") > 50) {
          t.EstadoTituloCobranca = DescricaoBaixa(Inteiro(baixa, "codigo"));
          t.CodigoEstadoTituloCobranca = Texto(baixa, "codigo");
          t.DataMovimento = t.DataBaixa = l.Data(baixa, "data");
        }
      }
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool TRetornoEnvio_Bradesco::LerListaRetorno() {
  auto primeiro = std::make_unique<TFiscBoletoRetornoWS>();
  TFiscBoletoRetornoWS* w = primeiro.get();
  FFiscBoleto->ListaConsultaRetornoWeb.Add(std::move(primeiro));
  w->HTTPResultCode = FHTTPResultCode;
  w->JSONEnvio = FEnvWS;
  if (FRetWS.empty()) return true;
  const Leitor l{FFiscBoleto->Configuracoes.WebService.UseCertificateHTTP};
  json j;
  if (!LerJSON(*w, FRetWS, FHTTPResultCode, j)) return false;
  try {
    if ((FHTTPResultCode == 400 || FHTTPResultCode == 404) && !Texto(j, "codigo").empty())
      Rejeicao(*w, Texto(j, "codigo"), Texto(j, "mensagem")).Versao = Texto(j, "parametro");
    RejeicaoDoStatus(*w, FHTTPResultCode, FRetWS);
    if (w->ListaRejeicao().Count() > 0 || FFiscBoleto->Operacao != TOperacao::tpConsulta ||
        !FFiscBoleto->Cedente.CedenteWS.IndicadorPix)
      return true;
    const bool maisPaginas = Texto(j, "indMaisPagina") == "S";
    bool primeiroItem = true;
    for (const json& e : Lista(j, "titulos")) {
      TFiscBoletoRetornoWS* r = w;
      if (!primeiroItem) {
        auto outro = std::make_unique<TFiscBoletoRetornoWS>();
        r = outro.get();
        FFiscBoleto->ListaConsultaRetornoWeb.Add(std::move(outro));
      }
      primeiroItem = false;
      TFiscBoletoTituloRet& t = r->DadosRet.TituloRet;
      r->indicadorContinuidade = maisPaginas;
      r->DadosRet.IDBoleto.NossoNum = t.NossoNumero = Texto(e, "nossoNumero");
      t.SeuNumero = Texto(e, "seuNumero");
      t.Vencimento = l.Data(e, "dataVencimento");
      t.DataRegistro = t.DataMovimento = l.Data(e, "dataMovimento");
      t.DataCredito = l.Data(e, "dataPagamento");
      t.ValorDocumento = Moeda(e, "valorTitulo") / 100;
      t.ValorPago = Moeda(e, "valorPagamento") / 100;
      t.Sacado.NomeSacado = Texto(e, "nomePagador");
      if (Numero(e, "valorPagamento") > 0) t.DataBaixa = l.Data(e, "dataPagamento");
      if (e.is_object() && e.contains("codigoFormaCredito")) {
        const long long forma = Inteiro(e, "codigoFormaCredito");
        t.CodigoEstadoTituloCobranca = std::to_string(forma);
        t.EstadoTituloCobranca = DescricaoFormaCredito(forma) + " - " + Texto(e, "descricaoOrigemPagamento");
      }
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void RegistrarBradesco() {
  RegistrarParBoletoWS({TFiscTipoCobranca::cobBradesco, {},
                        [](TBoletoWSDispatcher& d) { return std::make_unique<TBoletoW_Bradesco>(d, d.Boleto()); },
                        [](TFiscBoleto& b) { return std::make_unique<TRetornoEnvio_Bradesco>(b); }, ""});
}

}  // namespace quinvo::boleto
