/*
 * Talks to Cresol's REST API: it builds the address, headers and JSON body for each operation, and
 * turns the answers into return records. The constructor prepares the token address, GerarHeader
 * obtains the bearer token, and GerarDados sets the address before it picks the HTTP method and
 * body. Answers about one slip go through LerRetorno and paged lists through LerListaRetorno; both
 * use the local Boleto function to copy a full slip. Reading errors are raised as exceptions
 * inside and come out of both readers as false.
 */
#include "boleto/ws/cresol.h"

#include <charconv>
#include <cstdint>
#include <string_view>

#include "boleto/ws/bank_text.h"
#include "boleto/ws/json_fields.h"
#include "boleto/ws/oauth.h"
#include "platform/base/text.h"
#include "platform/crypto/secret_box.h"

namespace quinvo::boleto {

using ojson = nlohmann::ordered_json;
using namespace wsjson;

namespace {

constexpr TEnderecosServico kApi{"cresol.api", "https://cresolapi.governarti.com.br/", "https://cresolapi-hml.governarti.com.br/", ""};
constexpr TEnderecosServico kAuth{"cresol.auth", "https://cresolauth.governarti.com.br", "https://cresolauth-hml.governarti.com.br", ""};


// A setting that may be stored sealed.
std::string Aberto(const std::string& guardado) {
  // A value that is not sealed is used as it stands, so plain and sealed settings both work. A
  // sealed one that cannot be opened stops the run here, before its sealed text could go out as
  // the secret.
  if (!crypto::SecretBox::IsSealed(guardado)) return guardado;
  auto aberto = crypto::SecretBox::Default().Open(guardado);
  if (!aberto) throw EFiscBoletoWSException("Segredo do cliente Cresol não pôde ser aberto.");
  return *aberto;
}

// Digits of the bank's own id for the slip; empty both for a missing title and for a title without
// an id, so callers need a single check.
std::string Id(const TFiscTitulo* t) { return t ? text::OnlyDigits(t->NossoNumeroCorrespondente) : std::string(); }

// A text as a 32-bit integer with an optional sign ("+12", "-3"), `padrao`
// when it is not one.
long long Inteiro32(const std::string& s, long long padrao) {
  const std::string t = text::Trim(s);
  std::string_view d = t;
  const bool negativo = !d.empty() && d.front() == '-';
  // One sign at most is taken off. What remains must be digits only, so "+-3", "+" and "12a" all
  // give `padrao`.
  if (!d.empty() && (d.front() == '+' || negativo)) d.remove_prefix(1);
  long long v = 0;
  if (d.empty() || !text::AllDigits(d)) return padrao;
  const auto [fim, erro] = std::from_chars(d.data(), d.data() + d.size(), v);
  // Digits too many even for 64 bits are reported by from_chars as an error and also give
  // `padrao`.
  if (erro != std::errc() || fim != d.data() + d.size()) return padrao;
  if (negativo) v = -v;
  // The value is read in 64 bits and then checked against the 32-bit range, so "3000000000" is
  // seen as too large and gives `padrao` instead of wrapping round.
  return v >= INT32_MIN && v <= INT32_MAX ? v : padrao;
}

// The API's and the identity server's hosts exist for production and
// homologation only: a sandbox run finds no address and is refused before
// anything goes out. The API's base ends in one "/" (its paths follow it
// directly); the identity host ends without one (its path begins with it).
void SemSandBox(TFiscBoletoWebServiceURL& url, bool barraNoFim) {
  url.URLSandBox().clear();
  for (std::string* u : {&url.URLProducao(), &url.URLHomologacao()}) {
    // An address that is not set stays empty; adding the "/" to it would make it look like a
    // configured one.
    if (u->empty()) continue;
    while (!u->empty() && u->back() == '/') u->pop_back();
    if (barraNoFim) *u += '/';
  }
}

}  // namespace

TBoletoW_Cresol::TBoletoW_Cresol(TBoletoWSDispatcher& ws) : TBoletoWSRESTTLS(ws) {
  FPAccept = "application/json";
  // The order matters: the addresses are loaded, then trimmed of their final "/", and the path
  // added last brings its own leading "/".
  DefinirEnderecos(FOAuth->URL(), Boleto().Configuracoes.WebService, kAuth);
  SemSandBox(FOAuth->URL(), false);
  FOAuth->URL().SetPathURI("/auth/realms/cresol/protocol/openid-connect/token");
  FOAuth->SetPayload(true);
}

void TBoletoW_Cresol::MontarParamsOAuth() {
  const TFiscCedenteWS& c = Boleto().Cedente.CedenteWS;
  // This is a password grant: the beneficiary's ClientID goes as the user name and its
  // ClientSecret as the password, while client_secret comes from the service settings. Values are
  // percent-encoded because a raw "&" or "=" would split the form: "a&b" has to travel as "a%26b".
  FParamsOAuth = "client_id=cresolApi&scope=" + PercentEncode(c.Scope) + "&client_secret=" +
                 PercentEncode(Aberto(Boleto().Configuracoes.WebService.ClientSecretCresol)) + "&username=" +
                 PercentEncode(c.ClientID) + "&password=" + PercentEncode(c.ClientSecret) + "&grant_type=password";
}

std::string TBoletoW_Cresol::ObterTokenAutenticacao() {
  // Set again before each token request, so that the request does not depend on what the flag was
  // left at since construction.
  FOAuth->SetPayload(true);
  return TBoletoWSREST::ObterTokenAutenticacao();
}

// A date not held goes as "0000-00-00".
std::string TBoletoW_Cresol::FormatarData(TFiscData d) { return DateOrZeros(d, "yyyy-mm-dd"); }

void TBoletoW_Cresol::DefinirKeyUser() { FPKeyUser = Boleto().Cedente.CedenteWS.KeyUser; }

void TBoletoW_Cresol::DefinirAuthorization() {
  DefinirKeyUser();
  FPAuthorization = "Authorization: Bearer " + ObterTokenAutenticacao();
}

void TBoletoW_Cresol::GerarHeader() {
  // Cleared first, so headers gathered for an earlier request are not carried into this one.
  ClearHeaderParams();
  DefinirContentType();
  DefinirAuthorization();
}

std::string TBoletoW_Cresol::MontarQueryConsulta() const {
  const TFiscBoletoWSFiltroConsulta& f = Boleto().Configuracoes.WebService.Filtro;
  // The page is the caller's continuation index, unchanged, with fifty slips to a page. Index 0
  // with the settled filter gives "page=0&size=50&status=LIQUIDADO".
  std::string q = "page=" + std::to_string(f.indiceContinuidade) + "&size=50";
  // The names do not match one to one: isbBaixado asks for settled slips (LIQUIDADO), and slips
  // written off by hand are asked for with isbCancelado. Any other value adds no status filter.
  switch (f.indicadorSituacao) {
    case TFiscIndicadorSituacaoBoleto::isbAberto: q += "&status=EM_ABERTO"; break;
    case TFiscIndicadorSituacaoBoleto::isbBaixado: q += "&status=LIQUIDADO"; break;
    case TFiscIndicadorSituacaoBoleto::isbCancelado: q += "&status=BAIXADO_MANUALMENTE"; break;
    default: break;
  }
  // The start date alone switches a range on. An end date that is not held still goes out, in the
  // zero form that FormatarData gives it.
  if (f.dataVencimento.DataInicio > 0)
    q += "&dt_vencimento_ini=" + FormatarData(f.dataVencimento.DataInicio) + "&dt_vencimento_fim=" + FormatarData(f.dataVencimento.DataFinal);
  if (f.dataMovimento.DataInicio > 0)
    q += "&dt_processamento_ini=" + FormatarData(f.dataMovimento.DataInicio) + "&dt_processamento_fim=" +
         FormatarData(f.dataMovimento.DataFinal);
  return q;
}

void TBoletoW_Cresol::DefinirURL() {
  DefinirEnderecos(*FPURL, Boleto().Configuracoes.WebService, kApi);
  SemSandBox(*FPURL, true);
  const TOperacao op = Boleto().Configuracoes.WebService.Operacao;
  const std::string id = Id(FTitulo);
  switch (op) {
    case TOperacao::tpInclui: FPURL->SetPathURI("titulos/"); break;
    case TOperacao::tpAltera:
      // A change of due date is the one alteration with a path. For other alterations, or without
      // a title, the path is left empty.
      FPURL->SetPathURI(FTitulo && FTitulo->OcorrenciaOriginal.Tipo == TFiscTipoOcorrencia::toRemessaAlterarVencimento
                            ? "titulos/" + id
                            : "");
      break;
    case TOperacao::tpBaixa: FPURL->SetPathURI("titulos/" + id + "/operacao/baixar"); break;
    case TOperacao::tpConsulta: FPURL->SetPathURI("titulos?" + MontarQueryConsulta()); break;
    case TOperacao::tpConsultaDetalhe:
      // With an empty id the path would become "titulos/", the same one used for registration, so
      // the query is refused here.
      if (id.empty()) throw EFiscBoletoWSException("Não foi informado o ID do Boleto em Titulo.NossoNumeroCorrespondente");
      FPURL->SetPathURI("titulos/" + id);
      break;
    default: break;
  }
}

std::string TBoletoW_Cresol::GerarInclusao() {
  TFiscTitulo& t = *FTitulo;
  ojson j;
  j["idEmissao"] = 2;
  // A kind that is not a plain number falls back to 2: "5" goes as 5, "DM" as 2.
  j["idEspecie"] = Inteiro32(t.EspecieDoc, 2);
  // Letters are kept and put in upper case, not just digits, so a document number containing
  // letters keeps its full length. That length decides the payer type below: 11 characters give
  // "0", anything else "1".
  const std::string doc = text::UpperAscii(text::LettersAndDigits(t.Sacado.CNPJCPF));
  j["tipoPagador"] = doc.size() == 11 ? "0" : "1";
  j["docPagador"] = doc;
  // Fifty characters, not bytes: an accented letter is never cut in half.
  j["pagadorNome"] = wstexto::Esquerda(t.Sacado.NomeSacado, 50);
  j["pagadorEndereco"] = t.Sacado.Logradouro;
  j["pagadorEnderecoNumero"] = t.Sacado.Numero;
  j["pagadorBairro"] = t.Sacado.Bairro;
  // The postal code travels as a number, so "01234567" goes as 1234567, and a text that is not a
  // plain number goes as 0.
  j["pagadorCep"] = Inteiro32(t.Sacado.CEP, 0);
  j["pagadorCidade"] = t.Sacado.Cidade;
  j["pagadorUf"] = t.Sacado.UF;
  j["numeroDocumento"] = t.NumeroDocumento;
  j["dtVencimento"] = FormatarData(t.Vencimento);
  j["dtDocumento"] = FormatarData(t.DataDocumento);
  j["valorNominal"] = Valor(t.ValorDocumento);
  const std::string nn = t.LerNossoNumero();
  // The field is left out when the title has no number; an empty text is not sent in its place.
  if (!nn.empty()) j["nossoNumero"] = nn;
  if (t.ValorDesconto > 0) j["valorDesconto"] = Valor(t.ValorDesconto);
  GerarJuros(j);
  GerarMulta(j);
  if (t.DiasDeNegativacao > 0) j["nrDiasNegativacaoSerasa"] = t.DiasDeNegativacao;
  if (t.DiasDeProtesto > 0) j["nrProtestoDias"] = t.DiasDeProtesto;
  // The body is an array holding this one slip, which is also why LerRetorno accepts an array as
  // an answer.
  return "[" + j.dump() + "]";
}

void TBoletoW_Cresol::GerarJuros(ojson& j) {
  TFiscTitulo& t = *FTitulo;
  // The derived code is stored in the title, not just used here, so it stays there after the
  // request. A code already set wins over CodigoMoraJuros.
  if (t.CodigoMora.empty())
    t.SetCodigoMora(t.CodigoMoraJuros == TFiscCodigoJuros::cjValorDia     ? "1"
                    : t.CodigoMoraJuros == TFiscCodigoJuros::cjTaxaMensal ? "2"
                                                                          : "3");
  const long long codigo = Inteiro32(t.CodigoMora, 0);
  // A code that is not a number reads as 0 and so counts as exempt. Codes 1 and 2 carry the
  // title's interest; one outside 0 to 3, such as 4, writes neither interest field.
  if (codigo == 0 || codigo == 3) {
    j["cdTipoJuros"] = "ISENTO";
    j["valorJuros"] = 0;
  } else if (codigo == 1 || codigo == 2) {
    j["cdTipoJuros"] = codigo == 1 ? "VALOR_FIXO" : "VALOR_PERCENTUAL";
    j["valorJuros"] = t.ValorMoraJuros;
  }
}

void TBoletoW_Cresol::GerarMulta(ojson& j) const {
  const TFiscTitulo& t = *FTitulo;
  // PercentualMulta holds either an amount or a rate, and MultaValorFixo says which. At zero or
  // below the slip goes out as exempt, with both fields still present.
  if (t.PercentualMulta > 0) {
    j["cdTipoMulta"] = t.MultaValorFixo ? "VALOR_FIXO" : "VALOR_PERCENTUAL";
    j["valorMulta"] = t.PercentualMulta;
  } else {
    j["cdTipoMulta"] = "ISENTO";
    j["valorMulta"] = 0;
  }
}

std::string TBoletoW_Cresol::GerarAlteracao() const {
  // Only the due date can be altered, and without one the body is an empty object.
  return FTitulo->Vencimento > 0 ? ojson{{"dtVencimento", FormatarData(FTitulo->Vencimento)}}.dump() : "{}";
}

void TBoletoW_Cresol::GerarDados() {
  DefinirURL();
  // Write-off and the queries have no body builder below, so the text of an earlier request has to
  // be cleared here or it could go out with them.
  FPDadosMsg.clear();
  DefinirPedido({
      {TOperacao::tpInclui, TMetodoHTTP::htPOST, [this] { return GerarInclusao(); }},
      {TOperacao::tpAltera, TMetodoHTTP::htPUT, [this] { return GerarAlteracao(); }},
      {TOperacao::tpBaixa, TMetodoHTTP::htPUT},
      {TOperacao::tpConsulta, TMetodoHTTP::htGET},
      {TOperacao::tpConsultaDetalhe, TMetodoHTTP::htGET},
  });
}

// ---- answers

// An empty text is no date; any other must begin with one.
TFiscData TRetornoEnvio_Cresol::LerData(const std::string& s) {
  if (s.empty()) return 0;
  const TFiscData d = LerDataAnoMesDia(s);
  // Both readers catch this and return false, so one unreadable date fails the whole answer.
  if (d == 0) throw std::runtime_error("data ilegível");
  return d;
}

namespace {

std::string SeuNumero(const json& j) {
  // The title's own document number comes first; when it is empty, the digits of the bank's number
  // stand in for it.
  const std::string d = Texto(j, "numeroDocumento");
  return d.empty() ? text::OnlyDigits(Texto(j, "nossoNumero")) : d;
}

void Boleto(TFiscBoletoRetornoWS& r, const json& e, bool comId) {
  TFiscBoletoIDBoleto& id = r.DadosRet.IDBoleto;
  TFiscBoletoTituloRet& t = r.DadosRet.TituloRet;
  id.IDBoleto = Texto(e, "id");
  // List entries pass true and keep the id as the title's bank reference; the detailed query
  // passes false and fills IDBoleto alone.
  if (comId) t.NossoNumeroCorrespondente = id.IDBoleto;
  id.CodBarras = Texto(e, "codigoBarras");
  id.LinhaDig = Texto(e, "linhaDigitavel");
  id.NossoNum = Texto(e, "nossoNumero");
  t.CodBarras = id.CodBarras;
  t.LinhaDig = id.LinhaDig;
  t.NossoNumero = id.NossoNum;
  t.Vencimento = TRetornoEnvio_Cresol::LerData(Texto(e, "dtVencimento"));
  t.ValorDocumento = Moeda(e, "valorNominal");
  // Only the exact text "ISENTO" sets the fine to zero; with a missing type the value is still
  // read.
  t.PercentualMulta = Texto(e, "cdTipoMulta") != "ISENTO" ? Numero(e, "valorMulta") : 0;
  const std::string juros = Texto(e, "cdTipoJuros");
  if (juros == "ISENTO") {
    t.CodigoMoraJuros = TFiscCodigoJuros::cjIsento;
    t.ValorMoraJuros = 0;
  } else {
    // Any type but "VALOR_FIXO", an absent one included, is taken as a monthly rate.
    t.CodigoMoraJuros = juros == "VALOR_FIXO" ? TFiscCodigoJuros::cjValorDia : TFiscCodigoJuros::cjTaxaMensal;
    t.ValorMoraJuros = Moeda(e, "valorJuros");
  }
  t.SeuNumero = SeuNumero(e);
  t.DataRegistro = TRetornoEnvio_Cresol::LerData(Texto(e, "dtDocumento"));
  t.EstadoTituloCobranca = Texto(e, "status");
  const std::string u = text::UpperAscii(t.EstadoTituloCobranca);
  // Cleared first, so a status that matches none of the three leaves the code empty. The match is
  // on part of the text and ignores letter case: "Liquidado" gives "6".
  t.CodigoEstadoTituloCobranca.clear();
  if (u.find("EM_ABERTO") != std::string::npos) t.CodigoEstadoTituloCobranca = "1";
  if (u.find("BAIXADO_MANUALMENTE") != std::string::npos) t.CodigoEstadoTituloCobranca = "7";
  if (u.find("LIQUIDADO") != std::string::npos) t.CodigoEstadoTituloCobranca = "6";
  t.Sacado.NomeSacado = Texto(e, "pagadorNome");
  t.Sacado.Cidade = Texto(e, "pagadorCidade");
  t.Sacado.UF = Texto(e, "pagadorUf");
  t.Sacado.Bairro = Texto(e, "pagadorBairro");
  t.Sacado.CEP = Texto(e, "pagadorCep");
  t.Sacado.Numero = Texto(e, "pagadorEnderecoNumero");
  t.Sacado.Logradouro = Texto(e, "pagadorEndereco");
  t.Sacado.CNPJCPF = Texto(e, "docPagador");
  // Unless the slip is settled there is no payment to report, so the amounts are zeroed and the
  // registration date serves as the movement date.
  if (t.CodigoEstadoTituloCobranca != "6") {
    t.DataCredito = 0;
    t.ValorPago = 0;
    t.DataMovimento = t.DataRegistro;
  } else {
    for (const json& o : Lista(e, "ocorrencias")) {
      // Only occurrences of type "C" supply the payment data. If there are several, the last in
      // the list wins; if there are none, the payment fields keep the values they had.
      if (Texto(o, "tipo") != "C") continue;
      t.DataMovimento = t.DataBaixa = TRetornoEnvio_Cresol::LerData(Texto(o, "dtOcorrencia"));
      t.DataCredito = TRetornoEnvio_Cresol::LerData(Texto(o, "dtCredito"));
      t.ValorPago = Moeda(o, "valor");
    }
  }
}

}  // namespace

bool TRetornoEnvio_Cresol::LerRetorno(TFiscBoletoRetornoWS& ARetornoWS) {
  AnotarEnvio(ARetornoWS);
  // An empty answer is not an error: the call details are recorded and there is nothing more to
  // read.
  if (FRetWS.empty()) return true;
  try {
    // An array answer keeps the text of its one element; any other answer
    // is kept whole, as the bank sent it.
    if (FRetWS.starts_with("[")) {
      // Parsed in ordered form so that the stored text of the element keeps the bank's field
      // order.
      const nlohmann::ordered_json lista = nlohmann::ordered_json::parse(FRetWS);
      // One return record can describe one slip, so an array with more than one element is refused
      // instead of being read in part.
      if (lista.size() > 1) throw std::runtime_error("Retorno com mais de um título.");
      ARetornoWS.JSON = lista.empty() ? std::string() : lista[0].dump();
    } else {
      ARetornoWS.JSON = FRetWS;
    }
    const json j = ObjetoOuErro(ARetornoWS.JSON);
    if (FHTTPResultCode == 200) {
      // When the record already holds a rejection, it is left as it is and no slip data is read
      // over it.
      if (ARetornoWS.ListaRejeicao().Count() > 0) return true;
      TFiscBoletoIDBoleto& id = ARetornoWS.DadosRet.IDBoleto;
      TFiscBoletoTituloRet& t = ARetornoWS.DadosRet.TituloRet;
      if (FFiscBoleto->Configuracoes.WebService.Operacao == TOperacao::tpInclui) {
        id.IDBoleto = Texto(j, "id");
        t.NossoNumeroCorrespondente = id.IDBoleto;
        id.CodBarras = Texto(j, "codigoBarras");
        id.LinhaDig = Texto(j, "linhaDigitavel");
        id.NossoNum = Texto(j, "nossoNumero");
        t.CodBarras = id.CodBarras;
        t.LinhaDig = id.LinhaDig;
        t.NossoNumero = id.NossoNum;
        t.Vencimento = TRetornoEnvio_Cresol::LerData(Texto(j, "dtVencimento"));
        t.SeuNumero = SeuNumero(j);
        t.EspecieDoc = Texto(j, "idEspecie");
        t.DataDocumento = TRetornoEnvio_Cresol::LerData(Texto(j, "dtDocumento"));
        t.ValorDocumento = Moeda(j, "valorNominal");
        t.ValorDesconto = Moeda(j, "valorDesconto");
      } else if (FFiscBoleto->Configuracoes.WebService.Operacao == TOperacao::tpConsultaDetalhe && !Texto(j, "id").empty()) {
        // A detailed answer is a single slip, so no further page is announced.
        Boleto(ARetornoWS, j, false);
        ARetornoWS.indicadorContinuidade = false;
      }
    } else {
      Rejeicao(ARetornoWS, Texto(j, "code"), Texto(j, "message"));
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool TRetornoEnvio_Cresol::LerListaRetorno() {
  auto novo = std::make_unique<TFiscBoletoRetornoWS>();
  TFiscBoletoRetornoWS* r = novo.get();
  // The list takes ownership and `r` goes on pointing at the same object. Adding it before parsing
  // means that an answer that fails to parse still leaves a record with its HTTP status and raw
  // text.
  FFiscBoleto->ListaConsultaRetornoWeb.Add(std::move(novo));
  r->HTTPResultCode = FHTTPResultCode;
  r->JSON = FRetWS;
  if (FRetWS.empty()) return true;
  try {
    const json j = ObjetoOuErro(FRetWS);
    const int s = FHTTPResultCode;
    if (s == 200) {
      // Only a "last" that is the boolean true ends the paging; any other value in that field
      // announces another page. When the field is missing, the indicator keeps its initial value.
      if (j.is_object() && j.contains("last")) r->indicadorContinuidade = !(j["last"].is_boolean() && j["last"].get<bool>());
      // The next index is the page just read plus one: after "number" 0 it is 1, the form
      // MontarQueryConsulta expects as its page.
      if (r->indicadorContinuidade && j.is_object() && j.contains("number"))
        r->proximoIndice = static_cast<int>(Inteiro(j, "number")) + 1;
      const json& conteudo = Lista(j, "content");
      // An empty page is reported as a rejection with code "00", though the method still returns
      // true.
      if (conteudo.empty()) Rejeicao(*r, "00", "Lista de retorno vazia!");
      bool primeiro = true;
      for (const json& e : conteudo) {
        TFiscBoletoRetornoWS* w = &RetornoDoItem(*r, primeiro);
        Boleto(*w, e, true);
      }
    } else if (s == 207 || s == 400 || s == 406 || s == 500) {
      // Any other status adds no rejection; the record then holds just the status and the raw
      // answer, which the caller has to look at.
      Rejeicao(*r, Texto(j, "code"), Texto(j, "message"));
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void RegistrarCresol() {
  RegistrarParBoletoWS({TFiscTipoCobranca::cobBancoCresol, {},
                        [](TBoletoWSDispatcher& d) { return std::make_unique<TBoletoW_Cresol>(d); },
                        [](TFiscBoleto& b) { return std::make_unique<TRetornoEnvio_Cresol>(b); }, ""});
}

}  // namespace quinvo::boleto
