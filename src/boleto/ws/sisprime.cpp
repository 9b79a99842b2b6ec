/*
 * Builds the JSON commands for Sisprime slips, posts them and reads the answers into the title's
 * return record. GerarDados picks the endpoint and the body by the configured operation, and each
 * body carries a token signed by GerarToken. GerarRemessa fixes the token's issue time and builds
 * the body; Enviar builds it again at that time, sends it and then forgets the time. On the way
 * back RetornoEnvio selects the title, and LerRetorno separates refusals from successes before
 * LerDadosTitulo and, for a query, LerDetalheTitulo copy the data.
 */
#include "boleto/ws/sisprime.h"

#include <cctype>

#include <QList>
#include <QString>

#include "boleto/ws/bank_text.h"
#include "boleto/ws/json_fields.h"
#include "boleto/ws/oauth.h"
#include "platform/base/text.h"
#include "platform/base/utc_time.h"
#include "platform/crypto/crypto.h"

namespace quinvo::boleto {

using ojson = nlohmann::ordered_json;
using namespace wsjson;

namespace {

// Neither host ends in a slash, because DefinirURL appends "/webservice" to what wstexto::Host
// returns.
constexpr const char* kProducao = "https://cobranca.sisprime.com.br";
constexpr const char* kHomologacao = "https://homologacao-cobranca.sisprime.com.br";

// The plain letter of an accented Latin letter ('\0' for any other
// character): the letter its canonical decomposition begins with, when only
// marks follow it, or the letter a stroke crosses.
char LetraSemAcento(char32_t c) {
  // Stroked letters have no canonical decomposition, so the normalization below would leave them
  // whole and Limpo would turn them into blanks.
  switch (c) {
    case U'Ø': return 'O';
    case U'ø': return 'o';
    case U'Đ': return 'D';
    case U'đ': return 'd';
    case U'Ħ': return 'H';
    case U'ħ': return 'h';
    case U'Ł': return 'L';
    case U'ł': return 'l';
    case U'Ŧ': return 'T';
    case U'ŧ': return 't';
    default: break;
  }
  // Form D splits a letter from its marks: "ç" becomes "c" plus a combining cedilla and yields
  // 'c'. A character that does not split, such as "ª", has size 1 and yields '\0'.
  const QString d = QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_D);
  if (d.size() < 2 || d[0].unicode() >= 0x80 || !std::isalpha(static_cast<unsigned char>(d[0].unicode()))) return '\0';
  for (qsizetype i = 1; i < d.size(); ++i)
    if (d[i].category() != QChar::Mark_NonSpacing) return '\0';
  return static_cast<char>(d[0].unicode());
}

// Accented Latin letters to their plain letters; every other character
// outside printable ASCII but the line breaks to a blank.
std::string Limpo(const std::string& s) {
  std::string r;
  // Walking code points rather than bytes or UTF-16 units makes a character such as an emoji one
  // blank, not several. The result is pure ASCII.
  for (const char32_t c : QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())).toUcs4()) {
    if (c < 0x80) {
      r += (c >= 32 && c < 127) || c == '\r' || c == '\n' ? static_cast<char>(c) : ' ';
    } else {
      const char letra = LetraSemAcento(c);
      r += letra ? letra : ' ';
    }
  }
  return r;
}
// A date the title does not hold goes as "0000-00-00".
std::string Iso(TFiscData d) { return DateOrZeros(d, "yyyy-mm-dd"); }
// Zero and negative rates both go as "0.00", so the member is present in the body even when no
// rate applies.
std::string Taxa(double v) { return v > 0 ? wstexto::Decimal2(v) : "0.00"; }

}  // namespace

std::string TBoletoW_Sisprime_API::GerarToken() const {
  // Seconds since 1970-01-01 UTC, as a JWT's times are: the component's
  // clock gives this machine's wall time.
  const long long iat = FEmissaoToken ? *FEmissaoToken : UtcSecondsOf(Boleto().Relogio());
  const std::string segredo = Boleto().Cedente.CedenteWS.ClientSecret;
  const std::string claims =
      ojson{{"iat", iat}, {"exp", iat + 600}, {"iss", "cobexpress"}, {"hash", segredo}}.dump();
  // The signature covers the exact text "header.claims", so both parts must be final before the
  // HMAC runs. The token lives ten minutes: an iat of 1700000000 gives an exp of 1700000600.
  const std::string entrada = Base64Url(R"({"alg":"HS256","typ":"JWT"})") + "." + Base64Url(claims);
  return entrada + "." + Base64Url(crypto::Hmac(crypto::DigestAlg::SHA256, segredo, entrada));
}

// The operations that change a title share one endpoint and are told apart by "ocorrencia_remessa"
// in the body, so a new operation needs a case both here and in GerarDados.
void TBoletoW_Sisprime_API::DefinirURL() {
  const TFiscWebService& ws = Boleto().Configuracoes.WebService;
  FPURL->URLProducao() = wstexto::Host(ws, "sisprime.api", kProducao) + "/webservice";
  FPURL->URLHomologacao() = wstexto::Host(ws, "sisprime.homologacao", kHomologacao) + "/webservice";
  switch (Boleto().Configuracoes.WebService.Operacao) {
    case TOperacao::tpInclui:
    case TOperacao::tpAltera:
    case TOperacao::tpBaixa:
    case TOperacao::tpCancelar: FPURL->SetPathURI("/enviar-boleto"); break;
    case TOperacao::tpConsultaDetalhe: FPURL->SetPathURI("/consultar-boleto"); break;
    default: OperacaoNaoImplementada(ClassName(), Boleto().Configuracoes.WebService.Operacao);
  }
}

// Sends the whole title whatever the occurrence, so a write-off carries the same members as a
// registration. FTitulo must be set; GerarDados checks it before calling.
std::string TBoletoW_Sisprime_API::GerarTitulo(const char* ocorrencia) const {
  TFiscTitulo& t = *FTitulo;
  const TFiscSacado& s = t.Sacado;
  ojson j;
  j["ocorrencia_remessa"] = ocorrencia;
  j["nosso_numero"] = text::FitLeft(t.LerNossoNumero(), 11);
  j["numero_documento"] = t.NumeroDocumento;
  j["data_emissao"] = Iso(t.DataDocumento);
  j["data_vencimento"] = Iso(t.Vencimento);
  j["valor_documento"] = wstexto::Decimal2(t.ValorDocumento);
  j["especie_documento"] = t.EspecieDoc;
  j["tipo_protesto_negativacao"] = t.DiasDeProtesto > 0 ? "1" : "0";
  j["percentual_juros"] = Taxa(t.ValorMoraJuros);
  j["percentual_multa"] = Taxa(t.PercentualMulta);
  j["codigo_pagador"] = text::OnlyDigits(s.CNPJCPF);
  j["tipo_inscricao_pagador"] = s.Pessoa == TFiscPessoa::pJuridica ? "2" : "1";
  j["inscricao_pagador"] = text::OnlyDigits(s.CNPJCPF);
  j["nome_pagador"] = Limpo(s.NomeSacado);
  j["logradouro_pagador"] = Limpo(s.Logradouro);
  // This field, the state, the e-mail and the message lines skip Limpo. They must already be valid
  // UTF-8, since dump() throws on a malformed sequence.
  j["numero_logradouro_pagador"] = s.Numero;
  j["complemento_logradouro_pagador"] = Limpo(s.Complemento);
  j["cep_pagador"] = text::OnlyDigits(s.CEP);
  j["bairro_pagador"] = Limpo(s.Bairro);
  j["municipio_pagador"] = Limpo(s.Cidade);
  j["uf_pagador"] = s.UF;
  j["endereco_eletronico_pagador"] = s.Email;
  if (!t.Mensagem.empty()) {
    ojson m = ojson::array();
    // At most four message lines go out; a fifth and later ones are dropped. Without messages the
    // member is left out altogether.
    for (size_t i = 0; i < t.Mensagem.size() && i < 4; ++i) m.push_back(t.Mensagem[i]);
    j["linhas_mensagem"] = m;
  }
  return ojson{{"token", GerarToken()}, {"titulo", j}}.dump();
}

// A query identifies the slip by the bank's own id, the value LerDadosTitulo reads from
// "id_boleto" in an answer, not by "nosso_numero".
std::string TBoletoW_Sisprime_API::GerarConsulta() const {
  return ojson{{"token", GerarToken()}, {"id_boleto", FTitulo->NossoNumeroCorrespondente}}.dump();
}

void TBoletoW_Sisprime_API::GerarDados() {
  DefinirURL();
  FMetodoHTTP = TMetodoHTTP::htPOST;
  // Without a title the URL and the method are set but FPDadosMsg keeps its previous content.
  if (!FTitulo) return;
  switch (Boleto().Configuracoes.WebService.Operacao) {
    case TOperacao::tpInclui: FPDadosMsg = GerarTitulo("01"); break;
    case TOperacao::tpAltera: FPDadosMsg = GerarTitulo("06"); break;
    case TOperacao::tpBaixa:
    case TOperacao::tpCancelar: FPDadosMsg = GerarTitulo("02"); break;
    case TOperacao::tpConsultaDetalhe: FPDadosMsg = GerarConsulta(); break;
    default: OperacaoNaoImplementada(ClassName(), Boleto().Configuracoes.WebService.Operacao);
  }
}

std::string TBoletoW_Sisprime_API::GerarRemessa() {
  // Must precede GerarDados, which signs the token. Otherwise two bodies built a second apart
  // would differ in iat, exp and signature.
  FEmissaoToken = UtcSecondsOf(Boleto().Relogio());
  GerarHeader();
  GerarDados();
  return FPDadosMsg;
}

bool TBoletoW_Sisprime_API::Enviar() {
  TRetornoEnvioClass& ret = *FBoletoWS.RetornoBancoWS();
  // The issue time serves this one send.
  struct Fim {
    // A reference to the member, so the destructor clears the time on return and also when a step
    // below throws.
    std::optional<long long>& emissao;
    ~Fim() { emissao.reset(); }
  } fim{FEmissaoToken};
  GerarHeader();
  GerarDados();
  EnviarRequisicao();
  // True means the exchange went through, not that the bank accepted the title: a refusal sent
  // with status 200 shows up in LerRetorno.
  return ret.FHTTPResultCode >= 200 && ret.FHTTPResultCode <= 207;
}

// ---- answers

namespace {

TFiscData LerDataSisprime(const std::string& s) {
  // Reads by position, year at 0, month at 5, day at 8, and ignores what follows, such as a time.
  // "0000-00-00", the form Iso writes for a missing date, comes back as 0.
  if (s.size() < 10) return 0;
  const long long a = wstexto::Inteiro(s.substr(0, 4), 0), m = wstexto::Inteiro(s.substr(5, 2), 0),
                  d = wstexto::Inteiro(s.substr(8, 2), 0);
  const Date dia{static_cast<int>(a), static_cast<int>(m), static_cast<int>(d)};
  return a > 0 && m > 0 && d > 0 && dia.Valid() ? static_cast<TFiscData>(dia.Serial()) : 0;
}

// An amount text with "," or "." as its decimal separator; 0 when it does
// not read.
TFiscMoeda Valor(const json& j, const char* nome) {
  // Moeda reads a member of an object, so the normalized text is wrapped in one: "123,45" becomes
  // {"v": "123.45"}.
  return Moeda(json{{"v", text::ReplaceAll(Texto(j, nome), ",", ".")}}, "v");
}

}  // namespace

bool TRetornoEnvio_Sisprime_API::RetornoEnvio(int indice) {
  auto& lista = FFiscBoleto->ListadeBoletos();
  // An index outside the list is not an error: nothing is read and the current title stays as it
  // was.
  if (indice < 0 || static_cast<size_t>(indice) >= lista.size()) return true;
  FFiscTitulo = lista[static_cast<size_t>(indice)].get();
  return LerRetorno(FFiscTitulo->RetornoWeb(), indice);
}

void TRetornoEnvio_Sisprime_API::LerDadosTitulo(TFiscBoletoRetornoWS& r, const json& d) {
  TFiscBoletoIDBoleto& id = r.DadosRet.IDBoleto;
  TFiscBoletoTituloRet& t = r.DadosRet.TituloRet;
  id.NossoNum = t.NossoNumero = Texto(d, "nosso_numero");
  id.LinhaDig = t.LinhaDig = Texto(d, "linha_digitavel");
  id.CodBarras = t.CodBarras = Texto(d, "codigo_barras");
  t.SeuNumero = Texto(d, "numero_documento");
  t.NossoNumeroCorrespondente = Texto(d, "id_boleto");
  r.indicadorContinuidade = false;
}

void TRetornoEnvio_Sisprime_API::LerDetalheTitulo(TFiscBoletoRetornoWS& r, const json& j, const json& d) {
  TFiscBoletoTituloRet& t = r.DadosRet.TituloRet;
  t.Vencimento = LerDataSisprime(Texto(d, "data_vencimento"));
  t.ValorDocumento = Valor(d, "valor_documento");
  // The amount is held in ten-thousandths, so the division brings it to whole units: 1234500 gives
  // 123.45.
  t.ValorAtual = static_cast<long double>(t.ValorDocumento) / 10000.0L;
  t.CodigoEstadoTituloCobranca = Texto(d, "codigo_situacao");
  t.EstadoTituloCobranca = Texto(d, "descricao_situacao");
  t.CodigoOcorrenciaCartorio = Texto(d, "codigo_ocorrencia_retorno");
  if (d.contains("qr_code")) t.EMV = Texto(d, "qr_code");
  // The entries sit beside "dados_titulo" in the answer, which is why the whole object is passed
  // too. Reading stops at the first credit; without one the payment fields are left untouched.
  for (const json& l : Lista(j, "lancamentos")) {
    if (text::UpperAscii(Texto(l, "tipo_lancamento")) != "CREDITO") continue;
    t.ValorPago = t.ValorRecebido = Valor(l, "valor_lancamento");
    t.DataBaixa = t.DataMovimento = t.DataCredito = LerDataSisprime(Texto(l, "data_lancamento"));
    break;
  }
}

bool TRetornoEnvio_Sisprime_API::LerRetorno(TFiscBoletoRetornoWS& ARetornoWS, int) {
  const TOperacao op = FFiscBoleto->Configuracoes.WebService.Operacao;
  AnotarEnvioEOperacao(ARetornoWS);
  if (FRetWS.empty()) return true;
  std::string texto = text::Trim(FRetWS);
  // An answer wrapped in a one-element array is reduced to its object: "[{...}]" becomes "{...}".
  if (texto.size() > 1 && texto.front() == '[' && texto.back() == ']') texto = texto.substr(1, texto.size() - 2);
  // Stands outside the try, so an exception raised here reaches the caller, while one raised
  // further down becomes a false result.
  const json j = ObjetoOuErro(texto);
  try {
    // The text as the bank sent it, its members in their order.
    ARetornoWS.JSON = CompactJsonKeepingOrder(texto);
    if (Texto(j, "status_retorno") != "0") {
      Rejeicao(ARetornoWS, Texto(j, "status_retorno"), Texto(j, "descricao"));
      // The general refusal comes first and the individual inconsistencies follow it. The method
      // still returns true, because the answer itself was read.
      for (const json& e : Lista(j, "inconsistencias"))
        if (e.is_object()) Rejeicao(ARetornoWS, Texto(e, "codigo_inconsistencia"), Texto(e, "descricao_inconsistencia"));
      return true;
    }
    const json& d = Objeto(j, "dados_titulo");
    // Write-offs and cancellations stop here even when the answer carries title data.
    if (!d.is_object() || !(op == TOperacao::tpInclui || op == TOperacao::tpAltera || op == TOperacao::tpConsultaDetalhe))
      return true;
    LerDadosTitulo(ARetornoWS, d);
    if (op == TOperacao::tpConsultaDetalhe) LerDetalheTitulo(ARetornoWS, j, d);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void RegistrarSisprime() {
  RegistrarParBoletoWS({TFiscTipoCobranca::cobBancoSisprimeAPI, {},
                        [](TBoletoWSDispatcher& d) { return std::make_unique<TBoletoW_Sisprime_API>(d); },
                        [](TFiscBoleto& b) { return std::make_unique<TRetornoEnvio_Sisprime_API>(b); }, ""});
}

}  // namespace quinvo::boleto
