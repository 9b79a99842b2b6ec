/*
 * Registers, cancels and queries boletos as invoices of the bank's REST API, and turns the JSON
 * answers back into title fields. On the request side GerarDados sets the URL, empties the body
 * and pairs each operation with an HTTP method; registration alone builds a body, from the
 * customer, payment terms, services and payment forms of the current title. Access rests on a
 * bearer token requested with the client id and no secret, next to the loaded certificates. On the
 * answer side LerRetorno handles a single invoice and LerListaRetorno a page of them. The invoice
 * id ties the two sides together: registration stores it in NossoNumeroCorrespondente, and later
 * cancellations and detail queries need it there to form their path.
 */
#include "boleto/ws/cora.h"

#include <cmath>

#include "boleto/core/banco.h"
#include "boleto/ws/json_fields.h"
#include "boleto/ws/oauth.h"
#include "boleto/ws/valores.h"
#include "platform/base/text.h"

namespace quinvo::boleto {

using ojson = nlohmann::ordered_json;
using namespace wsjson;

namespace {

// One base serves two purposes: the constructor joins it with /token for authentication, while
// DefinirURL passes "/v2" along with it for the invoice calls.
constexpr TEnderecosServico kApi{"cora.api", "https://matls-clients.api.cora.com.br",
                                 "https://matls-clients.api.stage.cora.com.br", ""};

// TFiscMoeda holds ten-thousandths of the currency unit, so dividing by 100 leaves cents: 10.50 is
// stored as 105000 and goes out as 1050. Rounding is to the nearest cent.
long long Centavos(TFiscMoeda m) { return static_cast<long long>(std::llround(static_cast<double>(m) / 100.0)); }
// Gives an empty string when there is no title, as can happen in a list query, so DefinirURL can
// call it before it knows the operation.
std::string Id(const TFiscTitulo* t) { return t ? text::Trim(t->NossoNumeroCorrespondente) : std::string(); }

// Case is ignored. Any status outside the three known ones, an empty one included, becomes "99"
// instead of an error.
std::string CodigoEstadoCora(const std::string& status) {
  const std::string u = text::UpperAscii(status);
  return u == "OPEN" ? "01" : u == "PAID" ? "06" : u == "CANCELLED" ? "09" : "99";
}

}  // namespace

std::string TBoletoW_Cora::FormatarData(TFiscData d) { return Data(d, "yyyy-mm-dd"); }

TBoletoW_Cora::TBoletoW_Cora(TBoletoWSDispatcher& ws) : TBoletoWSRESTTLS(ws) {
  FPAccept = "application/json";
  DefinirEnderecos(FOAuth->URL(), Boleto().Configuracoes.WebService, kApi);
  FOAuth->URL().URLSandBox().clear();
  FOAuth->URL().SetPathURI("/token");
  FOAuth->SetPayload(true);
}

void TBoletoW_Cora::MontarParamsOAuth() {
  CarregarCertificados();
  FParamsOAuth = "client_id=" + PercentEncode(Boleto().Cedente.CedenteWS.ClientID) + "&grant_type=client_credentials";
  // The parameters above hold just client_id and grant_type, so the demand for a client secret has
  // to be off before the token is requested.
  FOAuth->SetExigirClientSecret(false);
}

// Both settings must be in place before the base class runs: the parameters travel in the request
// body and no Authorization header goes with the token request.
std::string TBoletoW_Cora::ObterTokenAutenticacao() {
  FOAuth->SetPayload(true);
  FOAuth->SetAuthorizationType(TpAuthorizationType::atNoAuth);
  return TBoletoWSREST::ObterTokenAutenticacao();
}

void TBoletoW_Cora::DefinirAuthorization() { FPAuthorization = "Authorization: Bearer " + ObterTokenAutenticacao(); }

void TBoletoW_Cora::GerarHeader() {
  DefinirContentType();
  if (FTitulo) FPKeyUser.clear();
  // Cleared on each call so that the key of an earlier registration does not travel with a later
  // query or cancellation.
  FPIdentificador.clear();
  if (Boleto().Configuracoes.WebService.Operacao == TOperacao::tpInclui && FTitulo)
    FPIdentificador = "Idempotency-Key: " + GerarIdempotencia();
}

// A fresh key for every registration request, so each title of a batch has its own.
std::string TBoletoW_Cora::GerarIdempotencia() { return NovoGuid(); }

// Builds the query string of the list request. Paid slips are searched by movement date, all other
// situations by due date. A filter for paid slips without a continuation index gives
// start=...&end=...&state=PAID&perPage=100&page=1.
std::string TBoletoW_Cora::GerarConsultaLista() const {
  const TFiscBoletoWSFiltroConsulta& f = Boleto().Configuracoes.WebService.Filtro;
  using S = TFiscIndicadorSituacaoBoleto;
  const bool baixado = f.indicadorSituacao == S::isbBaixado;
  const TFiscPeriodo& p = baixado ? f.dataMovimento : f.dataVencimento;
  // With no situation chosen both dates must be above zero; with one chosen, a date equal to zero
  // is what counts as missing.
  const bool faltando = f.indicadorSituacao == S::isbNenhum ? !(p.DataInicio > 0 && p.DataFinal > 0)
                                                            : (p.DataInicio == 0 || p.DataFinal == 0);
  if (faltando) {
    const char* nome = f.indicadorSituacao == S::isbNenhum     ? "isbNenhum"
                       : f.indicadorSituacao == S::isbAberto   ? "isbAberto"
                       : f.indicadorSituacao == S::isbCancelado ? "isbCancelado"
                                                                : "isbBaixado";
    // Thrown while DefinirURL is still running, so a query without its period stops before the
    // request is defined. The text names the pair of filter fields that the chosen situation
    // reads.
    throw EFiscBoletoWSException(std::string("Para consulta ") + nome + ", utilizar no filtro:\r\n" +
                                 (baixado ? "dataMovimento.DataInicio e dataMovimento.DataFinal"
                                          : "dataVencimento.DataInicio e dataVencimento.DataFinal"));
  }
  std::string q = "start=" + FormatarData(p.DataInicio) + "&end=" + FormatarData(p.DataFinal);
  switch (f.indicadorSituacao) {
    case S::isbAberto: q += "&state=OPEN"; break;
    case S::isbBaixado: q += "&state=PAID"; break;
    case S::isbCancelado: q += "&state=CANCELLED"; break;
    // Without a situation no state parameter is added, and the period alone limits the result.
    default: break;
  }
  q += "&perPage=100";
  if (f.indiceContinuidade > 0) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(f.indiceContinuidade));
    q += std::string("&page=") + buf;
  } else {
    q += "&page=1";
  }
  return q;
}

void TBoletoW_Cora::DefinirURL() {
  DefinirEnderecos(*FPURL, Boleto().Configuracoes.WebService, kApi, "/v2");
  FPURL->URLSandBox().clear();
  const TOperacao op = Boleto().Configuracoes.WebService.Operacao;
  const std::string id = Id(FTitulo);
  switch (op) {
    case TOperacao::tpInclui: FPURL->SetPathURI("/invoices"); break;
    // An invoice is addressed by its id; without one no invoice path is set
    // (never the previous title's) and the bank answers the bare base.
    case TOperacao::tpBaixa:
    case TOperacao::tpCancelar:
    case TOperacao::tpConsultaDetalhe: FPURL->SetPathURI(id.empty() ? "" : "/invoices/" + PercentEncode(id)); break;
    // GerarConsultaLista may throw here when the filter has no complete period.
    case TOperacao::tpConsulta: FPURL->SetPathURI("/invoices?" + GerarConsultaLista()); break;
    default: break;
  }
}

nlohmann::ordered_json TBoletoW_Cora::GerarCliente() const {
  const TFiscSacado& s = FTitulo->Sacado;
  // Punctuation is dropped before the length is tested: a masked CPF of 14 characters loses two
  // dots and a dash and is left with 11. Letters are kept and upper-cased, so a CNPJ containing
  // letters survives. Every length other than 11 is sent as CNPJ.
  const std::string doc = text::UpperAscii(text::LettersAndDigits(s.CNPJCPF));
  return ojson{{"name", s.NomeSacado},
               {"email", s.Email},
               {"document", {{"identity", doc}, {"type", doc.size() == 11 ? "CPF" : "CNPJ"}}},
               {"address",
                {{"street", s.Logradouro},
                 {"number", s.Numero},
                 {"complement", s.Complemento},
                 {"district", s.Bairro},
                 {"zip_code", text::UpperAscii(text::LettersAndDigits(s.CEP))},
                 {"city", s.Cidade},
                 {"state", s.UF}}}};
}

// Not const, unlike the other builders of the body, because GerarJuros may write the interest code
// into the title. Each helper adds its key only when the title has the matching data, so due_date
// may stand alone.
nlohmann::ordered_json TBoletoW_Cora::GerarCondicoesPagamento() {
  TFiscTitulo& t = *FTitulo;
  ojson termos{{"due_date", FormatarData(t.Vencimento)}};
  GerarJuros(termos);
  GerarMulta(termos);
  GerarDesconto(termos);
  return termos;
}

void TBoletoW_Cora::GerarJuros(nlohmann::ordered_json& termos) {
  TFiscTitulo& t = *FTitulo;
  if (t.ValorMoraJuros > 0) {
    // A code already set on the title wins. Otherwise it is derived from CodigoMoraJuros and
    // stored in the title, where it remains after the request is built.
    if (t.CodigoMora.empty()) {
      if (t.CodigoMoraJuros == TFiscCodigoJuros::cjValorDia) t.SetCodigoMora("1");
      if (t.CodigoMoraJuros == TFiscCodigoJuros::cjTaxaMensal) t.SetCodigoMora("2");
      if (t.CodigoMoraJuros == TFiscCodigoJuros::cjIsento) t.SetCodigoMora("3");
    }
    // 3 is the fallback for a code that is still empty, which happens when CodigoMoraJuros is none
    // of the three kinds above.
    const long long codigo = InteiroOu(t.CodigoMora, 3);
    // Codes 1 and 2 give {"rate": value}; any other code sends an empty object. With no interest
    // value the key is left out altogether, which is a different message from an empty object.
    termos["interest"] = codigo == 1 || codigo == 2 ? ojson{{"rate", t.ValorMoraJuros}} : ojson::object();
  }
}

void TBoletoW_Cora::GerarMulta(nlohmann::ordered_json& termos) const {
  const TFiscTitulo& t = *FTitulo;
  // The date decides whether the key exists at all. With a date, PercentualMulta is read as money
  // if MultaValorFixo is set, so 12.5 becomes an amount of 1250 cents; otherwise it is a rate and
  // goes unchanged. A zero value sends an empty object.
  if (t.DataMulta > 0) {
    if (t.PercentualMulta > 0 && t.MultaValorFixo)
      termos["fine"] = ojson{{"date", FormatarData(t.DataMulta)}, {"amount", std::llround(t.PercentualMulta * 100)}};
    else if (t.PercentualMulta > 0)
      termos["fine"] = ojson{{"date", FormatarData(t.DataMulta)}, {"rate", t.PercentualMulta}};
    else
      termos["fine"] = ojson::object();
  }
}

void TBoletoW_Cora::GerarDesconto(nlohmann::ordered_json& termos) const {
  const TFiscTitulo& t = *FTitulo;
  if (t.DataDesconto > 0) {
    ojson d{{"data", FormatarData(t.DataDesconto)}};
    // The unit of value follows the type: a fixed discount of 5.00 is sent as 500 cents, a
    // percentage is sent as the plain number.
    if (t.TipoDesconto == TFiscTipoDesconto::tdValorFixoAteDataInformada) {
      d["type"] = "FIXED";
      d["value"] = Centavos(t.ValorDesconto);
    } else if (t.TipoDesconto == TFiscTipoDesconto::tdPercentualAteDataInformada) {
      d["type"] = "PERCENT";
      d["value"] = Valor(t.ValorDesconto);
    }
    termos["discount"] = d;
  }
}

nlohmann::ordered_json TBoletoW_Cora::GerarServicos() const {
  const TFiscTitulo& t = *FTitulo;
  std::string descricao;
  // Each detail line ends in CRLF, the last one too; a title without details gives an empty
  // description.
  for (const std::string& l : t.Detalhamento) descricao += l + "\r\n";
  // The whole title is billed as a single service, so its amount is the full document value in
  // cents.
  return ojson::array(
      {ojson{{"name", t.NumeroDocumento}, {"description", descricao}, {"amount", Centavos(t.ValorDocumento)}}});
}

nlohmann::ordered_json TBoletoW_Cora::GerarFormasPagamento() const {
  // The explicit array call keeps this a JSON list even with a single entry, so that push_back can
  // add the second.
  ojson formas = ojson::array({"BANK_SLIP"});
  if (Boleto().Cedente.CedenteWS.IndicadorPix) formas.push_back("PIX");
  return formas;
}

std::string TBoletoW_Cora::GerarInclusao() {
  TFiscTitulo& t = *FTitulo;
  // The width may come back as zero or less; the max below keeps a negative one from turning into
  // a huge string size.
  const int largura = Boleto().Banco().BancoClass().TamanhoMaximoNossoNum;
  const std::string nn = t.LerNossoNumero();
  // The bank assigns the number itself, and LerRetorno reads it back from our_number. Accepted are
  // "0" or zeros filling the bank's full width: for a width of 4, "0" and "0000" pass while "0012"
  // throws before any JSON is built.
  if (nn != "0" && nn != std::string(static_cast<size_t>(std::max(largura, 0)), '0'))
    throw EFiscBoletoWSException("Campo NossoNumero é inválido obrigatóriamente deve ser informado valor 0!");
  ojson j;
  const std::string seu = text::Trim(t.SeuNumero);
  // A blank SeuNumero leaves the key out instead of sending an empty code.
  if (!seu.empty()) j["code"] = seu;
  j["customer"] = GerarCliente();
  j["payment_terms"] = GerarCondicoesPagamento();
  j["services"] = GerarServicos();
  j["payment_forms"] = GerarFormasPagamento();
  return j.dump();
}

void TBoletoW_Cora::GerarDados() {
  DefinirURL();
  // The body is emptied for every operation, so a DELETE or GET does not carry the JSON of a title
  // registered just before.
  FPDadosMsg.clear();
  DefinirPedido({
      {TOperacao::tpInclui, TMetodoHTTP::htPOST, [this] { return GerarInclusao(); }},
      {TOperacao::tpBaixa, TMetodoHTTP::htDELETE},
      {TOperacao::tpCancelar, TMetodoHTTP::htDELETE},
      {TOperacao::tpConsulta, TMetodoHTTP::htGET},
      {TOperacao::tpConsultaDetalhe, TMetodoHTTP::htGET},
  });
}

// ---- answers

namespace {

// Keeps the rightmost characters, up to the bank's width: "123456" with width 4 gives "3456", and
// a shorter number is returned whole after trimming.
std::string UltimosDoNossoNumero(const std::string& s, int largura) {
  const std::string t = text::Trim(s);
  const size_t n = static_cast<size_t>(std::max(largura, 0));
  return t.size() > n ? t.substr(t.size() - n) : t;
}

// The inverse of Centavos: the answer's 1050 is first read as 1050 units, stored as 10500000, and
// the division by 100 leaves 105000, which is 10.50.
TFiscMoeda DeCentavos(const json& j, std::string_view nome) { return Moeda(j, nome) / 100; }

}  // namespace

// Characters 1-4 the year, 6-7 the month, 9-10 the day.
TFiscData TRetornoEnvio_Cora::LerData(const std::string& s) {
  // Text after the tenth character is ignored, so a full timestamp is read as its day. Short text,
  // non-digits in the three parts or an impossible date such as month 13 give 0, the value for no
  // date. The digit tests also keep stoi from throwing.
  if (s.size() < 10) return 0;
  const std::string a = s.substr(0, 4), m = s.substr(5, 2), d = s.substr(8, 2);
  if (!text::AllDigits(a) || !text::AllDigits(m) || !text::AllDigits(d)) return 0;
  const Date dia{std::stoi(a), std::stoi(m), std::stoi(d)};
  return dia.Valid() ? static_cast<TFiscData>(dia.Serial()) : 0;
}

// The result tells whether the answer could be read, not whether the bank accepted the request:
// rejections also return true and are found in ListaRejeicao. An empty body counts as read.
// Malformed JSON, or an exception midway, returns false, and fields filled up to that point keep
// their values.
bool TRetornoEnvio_Cora::LerRetorno(TFiscBoletoRetornoWS& w) {
  const TOperacao op = FFiscBoleto->Configuracoes.WebService.Operacao;
  AnotarEnvioEOperacao(w);
  if (FRetWS.empty()) return true;
  try {
    const json j = json::parse(FRetWS);
    // A bare string, number or null is valid JSON but has no fields to read.
    if (!j.is_object() && !j.is_array()) return false;
    w.JSON = j.dump();
    const int s = FHTTPResultCode;
    if (s == 400 || s == 415) {
      for (const json& e : Lista(j, "errors")) Rejeicao(w, Texto(e, "code"), Texto(e, "message"));
    } else if (s == 404 || (s == 422 && op == TOperacao::tpCancelar)) {
      if (!Texto(j, "errors").empty()) Rejeicao(w, Texto(j, "code"), Texto(j, "message"));
    }
    // dump writes no spaces, so an empty object compares equal to "{}". Such an answer to a detail
    // query is turned into a rejection, since it would otherwise look like a title with blank
    // fields.
    if (w.JSON == "{}" && op == TOperacao::tpConsultaDetalhe) Rejeicao(w, "404", "Nenhum registro encontrado");
      // Must come before the fields are read, so that an error answer does not overwrite the title
      // data with blanks.
      if (w.ListaRejeicao().Count() > 0) return true;
    const int largura = FFiscBoleto->Banco().BancoClass().TamanhoMaximoNossoNum;
    TFiscBoletoIDBoleto& id = w.DadosRet.IDBoleto;
    TFiscBoletoTituloRet& t = w.DadosRet.TituloRet;
    const json& slip = Objeto(Objeto(j, "payment_options"), "bank_slip");
    if (op == TOperacao::tpInclui) {
      id.CodBarras = t.CodBarras = Texto(slip, "barcode");
      id.LinhaDig = t.LinhaDig = Texto(slip, "digitable");
      id.NossoNum = t.NossoNumero = UltimosDoNossoNumero(Texto(slip, "our_number"), largura);
      id.URLPDF = Texto(slip, "url");
      // This id, not the bank number, addresses the invoice afterwards. It must be kept in the
      // title's NossoNumeroCorrespondente, because without it DefinirURL sets no invoice path.
      id.IDBoleto = t.NossoNumeroCorrespondente = Texto(j, "id");
      t.SeuNumero = Texto(j, "code");
      t.EMV = Texto(Objeto(j, "pix"), "emv");
    } else if (op == TOperacao::tpConsultaDetalhe) {
      id.CodBarras = Texto(slip, "barcode");
      id.LinhaDig = Texto(slip, "digitable");
      id.URLPDF = Texto(slip, "url");
      id.NossoNum = UltimosDoNossoNumero(Texto(slip, "our_number"), largura);
      t.NossoNumeroCorrespondente = Texto(j, "id");
      w.indicadorContinuidade = false;
      t.NossoNumero = id.NossoNum;
      t.Vencimento = LerData(Texto(Objeto(j, "payment_terms"), "due_date"));
      t.ValorDocumento = DeCentavos(j, "total_amount");
      // ValorAtual is a plain number, not a scaled one: a stored 105000 becomes 10.5.
      t.ValorAtual = static_cast<long double>(t.ValorDocumento) / 10000;
      t.ValorPago = DeCentavos(j, "total_paid");
      const json& juros = Objeto(j, "interest");
      if (Numero(juros, "rate") > 0) {
        t.CodigoMoraJuros = TFiscCodigoJuros::cjValorDia;
        t.ValorMoraJuros = Moeda(juros, "rate");
      } else {
        t.CodigoMoraJuros = TFiscCodigoJuros::cjIsento;
        t.ValorMoraJuros = 0;
      }
      const json& multa = Objeto(j, "fine");
      if (Numero(multa, "rate") > 0) {
        t.PercentualMulta = Numero(multa, "rate");
        t.MultaValorFixo = false;
        t.DataMulta = LerData(Texto(multa, "date"));
      } else if (Numero(multa, "amount") > 0) {
        t.PercentualMulta = Numero(multa, "amount");
        t.MultaValorFixo = true;
        t.ValorMulta = Moeda(multa, "amount");
        t.DataMulta = LerData(Texto(multa, "date"));
      } else {
        t.PercentualMulta = 0;
        t.ValorMulta = 0;
        t.MultaValorFixo = false;
      }
      const json& desconto = Objeto(j, "discount");
      const std::string tipo = Texto(desconto, "type");
      if (tipo == "FIXED") {
        // A fixed discount arrives in cents and is scaled down, while the percentage in the next
        // branch is taken as it stands.
        t.ValorDesconto = DeCentavos(desconto, "value");
        t.CodigoDesconto = TFiscCodigoDesconto::cdValorFixo;
        t.DataDesconto = LerData(Texto(desconto, "data"));
      } else if (tipo == "PERCENT") {
        t.ValorDesconto = Moeda(desconto, "value");
        t.CodigoDesconto = TFiscCodigoDesconto::cdPercentual;
        t.DataDesconto = LerData(Texto(desconto, "data"));
      } else {
        t.ValorDesconto = 0;
        t.CodigoDesconto = TFiscCodigoDesconto::cdSemDesconto;
      }
      t.CodBarras = id.CodBarras;
      t.LinhaDig = id.LinhaDig;
      t.SeuNumero = Texto(j, "code");
      t.DataRegistro = LerData(Texto(j, "created_at"));
      const std::string status = Texto(j, "status");
      t.EstadoTituloCobranca = status;
      t.CodigoEstadoTituloCobranca = CodigoEstadoCora(status);
      t.DataMovimento = t.DataCredito = LerData(Texto(j, "occurrence_date"));
      // DataMovimento has to be filled first, as it is copied here. For other statuses DataBaixa
      // is left untouched.
      if (status == "CANCELLED" || status == "PAID") t.DataBaixa = t.DataMovimento;
      const json& cliente = Objeto(j, "customer");
      const json& end = Objeto(cliente, "address");
      t.Sacado.NomeSacado = Texto(cliente, "name");
      t.Sacado.Cidade = Texto(end, "city");
      t.Sacado.UF = Texto(end, "state");
      t.Sacado.Bairro = Texto(end, "district");
      t.Sacado.CEP = Texto(end, "zip_code");
      t.Sacado.Numero = Texto(end, "number");
      t.Sacado.Logradouro = Texto(end, "street");
      t.Sacado.CNPJCPF = Texto(Objeto(cliente, "document"), "identity");
    }
    // Cancellation and write-off also end here, with just the JSON kept and no title fields
    // filled.
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool TRetornoEnvio_Cora::LerListaRetorno() {
  // Created before any test, so the list has an entry even when the answer is empty or cannot be
  // parsed.
  TFiscBoletoRetornoWS* w = &NovoRetornoDaLista();
  if (FRetWS.empty()) return true;
  json j;
  if (!ParseAnswer(*w, FRetWS, FHTTPResultCode, j)) return false;
  try {
    w->JSON = j.dump();
    // Versao carries the name of the offending parameter here, so a caller listing rejections can
    // show it.
    if ((FHTTPResultCode == 400 || FHTTPResultCode == 404) && !Texto(j, "message").empty())
      Rejeicao(*w, Texto(j, "codigo"), Texto(j, "message")).Versao = Texto(j, "parametro");
    if (w->ListaRejeicao().Count() > 0) return true;
    const double indice = FFiscBoleto->Configuracoes.WebService.Filtro.indiceContinuidade;
    // The type is checked before get<bool>, which would throw on anything else and discard the
    // page. A missing or non-boolean "last" is treated as more pages to come.
    const bool ultima = j.is_object() && j.contains("last") && j["last"].is_boolean() && j["last"].get<bool>();
    w->indicadorContinuidade = !ultima;
    w->proximoIndice = ultima ? 0 : static_cast<int>(std::trunc(indice)) + 1;
    bool primeiroItem = true;
    for (const json& e : Lista(j, "items")) {
      TFiscBoletoRetornoWS* r = &RetornoDoItem(*w, primeiroItem);
      TFiscBoletoTituloRet& t = r->DadosRet.TituloRet;
      t.NossoNumeroCorrespondente = Texto(e, "id");
      t.EstadoTituloCobranca = Texto(e, "status");
      t.CodigoEstadoTituloCobranca = CodigoEstadoCora(t.EstadoTituloCobranca);
      t.DataRegistro = t.DataDocumento = LerData(Texto(e, "created_at"));
      t.DataMovimento = t.DataCredito = LerData(Texto(e, "paid_at"));
      t.ValorDocumento = DeCentavos(e, "total_amount");
      t.Vencimento = LerData(Texto(e, "due_date"));
      t.ValorPago = t.ValorRecebido = DeCentavos(e, "total_paid");
      // In a list these three hold the amounts actually paid, converted from cents, whereas the
      // detail query fills the same fields from the agreed terms.
      t.ValorMulta = DeCentavos(e, "fine_paid");
      t.ValorMoraJuros = DeCentavos(e, "interest_paid");
      t.ValorDesconto = DeCentavos(e, "discount_paid");
      t.Sacado.NomeSacado = Texto(e, "customer_name");
      t.Sacado.CNPJCPF = Texto(e, "customer_document");
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void RegistrarCora() {
  // Request and answer classes are registered as a pair under one bank type. The lambdas build a
  // new object on each call, owned by whoever receives the pointer.
  RegistrarParBoletoWS({TFiscTipoCobranca::cobBancoCora, {},
                        [](TBoletoWSDispatcher& d) { return std::make_unique<TBoletoW_Cora>(d); },
                        [](TFiscBoleto& b) { return std::make_unique<TRetornoEnvio_Cora>(b); }, ""});
}

}  // namespace quinvo::boleto
