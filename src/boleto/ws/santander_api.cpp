/*
 * Builds Santander's slip requests and reads the answers into return records. GerarDados picks
 * method and body by operation, while DefinirURL puts all query parameters into the address.
 * Enviar wraps the base exchange: a detail query may take up to three requests, and except for
 * list queries the JSON answers are joined into one array in FRetornoWS. LerRetorno finds each
 * answer by its position there, so the order of sending and the indexes of reading belong
 * together. For the follow-up queries Enviar changes IndicadorPix and the status filter in the
 * shared configuration, because ConsultaDetalhe chooses its address by them.
 */
#include "boleto/ws/santander_api.h"

#include <cmath>
#include <stdexcept>
#include <vector>

#include "boleto/ws/bank_text.h"
#include "boleto/ws/json_fields.h"
#include "boleto/ws/oauth.h"
#include "platform/base/text.h"

namespace quinvo::boleto {

using ojson = nlohmann::ordered_json;
using namespace wsjson;
using wstexto::Decimal2;

namespace {

// Serves homologação as well as production: the builder gives both the same host, and the
// environment field in the registration body tells them apart.
constexpr const char* kProducao = "https://trust-open.api.santander.com.br";
constexpr const char* kSandbox = "https://trust-sandbox.api.santander.com.br";
constexpr const char* kCaminho = "/collection_bill_management/v2";

// Links the abbreviation held by a title to the bank's name for that kind of document.
struct Especie {
  const char* sigla;
  const char* tipo;
};
// Several abbreviations may lead to one kind, as NS and DS do. Entries have to be in upper case,
// because Registro converts the title's text before comparing, and a kind missing here is sent as
// OUTROS.
constexpr Especie kEspecies[] = {{"DM", "DUPLICATA_MERCANTIL"},   {"NP", "NOTA_PROMISSORIA"},
                                 {"NS", "DUPLICATA_SERVICO"},     {"DS", "DUPLICATA_SERVICO"},
                                 {"REC", "RECIBO"},               {"RC", "RECIBO"},
                                 {"NR", "NOTA_PROMISSORIA_RURAL"}, {"AP", "APOLICE_SEGURO"},
                                 {"BCC", "BOLETO_CARTAO_CREDITO"}, {"BDA", "BOLETO_DEPOSITO_APORTE"},
                                 {"CH", "CHEQUE"},                {"ND", "NOTA_PROMISSORIA_DIRETA"}};

struct TipoDesconto {
  TFiscTipoDesconto tipo;
  const char* texto;
};
// A discount type missing from this table cannot be sent: TextoDesconto throws for it.
constexpr TipoDesconto kDescontos[] = {{TFiscTipoDesconto::tdNaoConcederDesconto, "ISENTO"},
                                       {TFiscTipoDesconto::tdValorFixoAteDataInformada, "VALOR_DATA_FIXA"},
                                       {TFiscTipoDesconto::tdValorAntecipacaoDiaCorrido, "VALOR_DIA_CORRIDO"},
                                       {TFiscTipoDesconto::tdValorAntecipacaoDiaUtil, "VALOR_DIA_UTIL"}};

struct ChavePix {
  TFiscPIXTipoChave tipo;
  const char* texto;
};
// A key type missing from this table leaves the "key" object out of the registration.
constexpr ChavePix kChaves[] = {{TFiscPIXTipoChave::tchEmail, "EMAIL"},
                                {TFiscPIXTipoChave::tchCPF, "CPF"},
                                {TFiscPIXTipoChave::tchCNPJ, "CNPJ"},
                                {TFiscPIXTipoChave::tchCelular, "CELULAR"},
                                {TFiscPIXTipoChave::tchAleatoria, "EVP"}};

// A date the title does not hold goes out as zeros, not as 1899-12-30.
std::string Iso(TFiscData d) { return DateOrZeros(d, "yyyy-mm-dd"); }
// The lines of a text, as a list of lines takes a text: none for an empty one.
std::vector<std::string> LinesOf(const std::string& s) {
  // CR, LF and CRLF each end one line. Blank lines inside the text are kept and a final break adds
  // none: "a\r\n\r\nb" gives "a", "" and "b", while "a\n" gives just "a".
  std::vector<std::string> out;
  std::string linha;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\r' && s[i] != '\n') {
      linha += s[i];
      continue;
    }
    out.push_back(linha);
    linha.clear();
    // Skips the LF of a CRLF pair, which would otherwise count as a second break and add a blank
    // line.
    if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
  }
  if (!linha.empty()) out.push_back(linha);
  return out;
}
// Counts calendar days from b to a, negative when a is earlier. The time of day is dropped before
// subtracting: 45000.1 and 44999.9 are 0.2 apart, yet the result is 1.
long long Dias(TFiscData a, TFiscData b) {
  return static_cast<long long>(std::floor(a)) - static_cast<long long>(std::floor(b));
}
// A number made of zeros alone gives an empty text; "00012300" gives "12300", its final zeros
// kept.
std::string SemZeros(const std::string& s) {
  const size_t p = s.find_first_not_of('0');
  return p == std::string::npos ? "" : s.substr(p);
}
// Looks at the outer brackets alone and does not parse. That keeps an HTML error page out of
// Enviar's array, but malformed JSON between matching brackets still gets in and is found by
// LerRetorno's parser.
bool PareceJSON(const std::string& texto) {
  const std::string t = text::Trim(texto);
  return (t.starts_with("{") && t.ends_with("}")) || (t.starts_with("[") && t.ends_with("]"));
}

std::string TextoDesconto(TFiscTipoDesconto t) {
  for (const TipoDesconto& d : kDescontos)
    if (d.tipo == t) return d.texto;
  // Thrown while the body is being built, so nothing has been sent for the title yet.
  throw std::runtime_error("Modalidade de desconto não permitida");
}

// The "discount" object: `cancelar` writes zeros and ISENTO (a change
// that takes the discount away).
ojson Desconto(const TFiscTitulo& t, bool cancelar) {
  ojson d = ojson::object();
  // The values are worked out only for a discount with its first date: a
  // second or third entry without it goes with an empty value.
  auto valor = [&](TFiscTipoDesconto tipo, TFiscMoeda v) {
    if (t.DataDesconto <= 0) return std::string();
    return cancelar || tipo == TFiscTipoDesconto::tdNaoConcederDesconto ? std::string("0.00") : Decimal2(v);
  };
  if (t.DataDesconto > 0) {
    // The object has one type, taken from the first discount; the other two entries carry just
    // value and limit date. When cancelling, TextoDesconto is not called, so a type outside the
    // table does not stop the cancellation.
    d["type"] = cancelar ? "ISENTO" : TextoDesconto(t.TipoDesconto);
    d["discountOne"] = {{"value", valor(t.TipoDesconto, t.ValorDesconto)}, {"limitDate", Iso(t.DataDesconto)}};
  }
  if (t.DataDesconto2 > 0)
    d["discountTwo"] = {{"value", valor(t.TipoDesconto2, t.ValorDesconto2)}, {"limitDate", Iso(t.DataDesconto2)}};
  if (t.DataDesconto3 > 0)
    d["discountThree"] = {{"value", valor(t.TipoDesconto3, t.ValorDesconto3)}, {"limitDate", Iso(t.DataDesconto3)}};
  return d;
}

std::string PercentualMulta(const TFiscTitulo& t) {
  // The request has a field for a percentage but none for an amount, so a fixed fine is refused
  // and not converted. Callers come here just for a fine above zero, so the flag alone does not
  // stop a title without one.
  if (t.MultaValorFixo) throw std::runtime_error("Permitido multa apenas como percentual!");
  return Decimal2(t.PercentualMulta);
}

}  // namespace

TBoletoW_Santander_API::TBoletoW_Santander_API(TBoletoWSDispatcher& ws) : TBoletoWSREST(ws) {
  // With FPAccept empty, EnviarRequisicao writes no Accept header.
  FPAccept.clear();
  const TFiscWebService& c = Boleto().Configuracoes.WebService;
  FOAuth->URL().URLProducao() = FOAuth->URL().URLHomologacao() = wstexto::Host(c, "santander.api", kProducao) + "/auth/oauth/v2/token";
  FOAuth->URL().URLSandBox() = wstexto::Host(c, "santander.sandbox", kSandbox) + "/auth/oauth/v2/token";
  FOAuth->SetPayload(true);
}

// Replaces the base parameters with the client credentials grant. Both values are percent-encoded,
// since an & or = inside the secret would otherwise break the form into wrong fields.
void TBoletoW_Santander_API::MontarParamsOAuth() {
  const TFiscCedenteWS& c = Boleto().Cedente.CedenteWS;
  FParamsOAuth = "grant_type=client_credentials&client_id=" + PercentEncode(c.ClientID) + "&client_secret=" +
                 PercentEncode(c.ClientSecret);
}

std::string TBoletoW_Santander_API::ObterTokenAutenticacao() {
  FOAuth->SetPayload(true);
  return TBoletoWSREST::ObterTokenAutenticacao();
}

// Runs in each exchange, so the follow-up queries of a detail call pass through here too.
void TBoletoW_Santander_API::DefinirAuthorization() { FPAuthorization = "Authorization: Bearer " + ObterTokenAutenticacao(); }

void TBoletoW_Santander_API::GerarHeader() {
  // The list outlives a request, so without clearing it each GerarRemessa would add another
  // Accept-Encoding line.
  ClearHeaderParams();
  // Compressed answers can be asked for because EnviarRequisicao unpacks the body before it is
  // read.
  AddHeaderParam("Accept-Encoding", "gzip, deflate, compress");
  DefinirContentType();
  // FPIdentificador is sent as it stands, so it has to hold the header's name as well as the
  // client ID.
  FPIdentificador = "X-Application-Key: " + Boleto().Cedente.CedenteWS.ClientID;
}

std::string TBoletoW_Santander_API::NossoNumero() const { return FTitulo ? FTitulo->LerNossoNumero() : std::string(); }

// Checks the filter as well as building the query: it throws unless the status is isbBaixado and
// both movement dates are set. DefinirURL uses the text, and GerarDados calls it for the checks.
std::string TBoletoW_Santander_API::ConsultaLista() const {
  const TFiscBoletoWSFiltroConsulta& f = Boleto().Configuracoes.WebService.Filtro;
  if (f.indicadorSituacao != TFiscIndicadorSituacaoBoleto::isbBaixado)
    throw EFiscBoletoWSException(ClassName() + "Consulta e Lista apenas para situação isbBaixado(Liquidados)");
  if (f.dataMovimento.DataInicio == 0 || f.dataMovimento.DataFinal == 0)
    throw EFiscBoletoWSException(ClassName() + "Informe a data inicial e final do MOVIMENTO");
  std::string q = "?_limit=1000";
  // The filter counts pages, the bank counts records: page index 2 becomes _offset=2000, and index
  // 0 leaves the parameter out. The factor has to match _limit above, and LerListaRetorno hands
  // back the next index in pages too.
  if (f.indiceContinuidade > 0) q += "&_offset=" + std::to_string(static_cast<long long>(f.indiceContinuidade) * 1000);
  return q + "&paymentDateInitial=" + Iso(f.dataMovimento.DataInicio) + "&paymentDateFinal=" + Iso(f.dataMovimento.DataFinal) +
         "&status=LIQUIDADO";
}

// Three address forms, tried in this order: bank slip when IndicadorPix is on, settlement when the
// filter is isbBaixado, otherwise the search by beneficiary and number. The first test wins, so
// Enviar has to switch IndicadorPix off before it can reach either of the other two.
std::string TBoletoW_Santander_API::ConsultaDetalhe() const {
  const TFiscCedente& c = Boleto().Cedente;
  const std::string conv = PercentEncode(c.Convenio);
  // The sandbox knows the number without its zeros, padded to 8 digits.
  std::string nn = NossoNumero();
  if (Boleto().Configuracoes.WebService.Ambiente == TTipoAmbienteWS::tawsSandBox) nn = text::PadLeft(SemZeros(nn), 8);
  nn = PercentEncode(nn);
  // This form takes the number without leading zeros: 00012345 goes as 12345.
  if (c.CedenteWS.IndicadorPix)
    return "/" + conv + "." + SemZeros(nn) + "?tipoConsulta=" +
           (Boleto().Configuracoes.WebService.Ambiente == TTipoAmbienteWS::tawsSandBox ? "bankslips" : "bankslip");
  if (Boleto().Configuracoes.WebService.Filtro.indicadorSituacao == TFiscIndicadorSituacaoBoleto::isbBaixado)
    return "/" + conv + "." + nn + "?tipoConsulta=settlement";
  return "?beneficiaryCode=" + conv + "&bankNumber=" + nn;
}

void TBoletoW_Santander_API::DefinirURL() {
  const TFiscWebService& c = Boleto().Configuracoes.WebService;
  FPURL->URLProducao() = FPURL->URLHomologacao() = wstexto::Host(c, "santander.api", kProducao) + kCaminho;
  FPURL->URLSandBox() = wstexto::Host(c, "santander.sandbox", kSandbox) + kCaminho;
  // KeyUser fills the workspace part of the path; it is encoded so that a slash or space in it
  // cannot change the path.
  const std::string slips = "/workspaces/" + PercentEncode(Boleto().Cedente.CedenteWS.KeyUser) + "/bank_slips";
  // Registration, change and write-off share one address and differ by method and body. The detail
  // query leaves the workspace path and goes to /bills. Since the address is rebuilt in each
  // exchange, the flags Enviar changes take effect here.
  switch (Boleto().Configuracoes.WebService.Operacao) {
    case TOperacao::tpInclui:
    case TOperacao::tpAltera:
    case TOperacao::tpBaixa: FPURL->SetPathURI(slips); break;
    case TOperacao::tpConsultaDetalhe: FPURL->SetPathURI("/bills" + ConsultaDetalhe()); break;
    case TOperacao::tpConsulta: FPURL->SetPathURI(slips + ConsultaLista()); break;
    default: OperacaoNaoImplementada(ClassName(), Boleto().Configuracoes.WebService.Operacao);
  }
}

std::string TBoletoW_Santander_API::Registro() const {
  const TFiscTitulo& t = *FTitulo;
  const TFiscCedente& c = Boleto().Cedente;
  const bool homologacao = Boleto().Configuracoes.WebService.Ambiente == TTipoAmbienteWS::tawsHomologacao;
  // The time of day is cut off, and the same day serves as both nsuDate and issueDate.
  const std::string hoje = Iso(std::floor(AgoraBoleto(Boleto())));
  const std::string nn = NossoNumero();
  ojson j;
  // In homologação the code gets a TST prefix, so number 123 goes as "TST123", in step with the
  // environment field on the next line.
  j["nsuCode"] = (homologacao ? "TST" : "") + nn;
  j["environment"] = homologacao ? "TESTE" : "PRODUCAO";
  j["nsuDate"] = hoje;
  j["covenantCode"] = c.Convenio;
  j["bankNumber"] = nn;
  // The title's own number is preferred; the document number stands in when it is empty.
  j["clientNumber"] = t.SeuNumero.empty() ? t.NumeroDocumento : t.SeuNumero;
  j["dueDate"] = Iso(t.Vencimento);
  j["issueDate"] = hoje;
  j["nominalValue"] = Decimal2(t.ValorDocumento);
  // Sent just when the write-off date lies after the due date. Due on 10 May and written off on 9
  // June gives "30".
  if (t.DataBaixa > 0 && t.DataBaixa > t.Vencimento) j["writeOffQuantityDays"] = std::to_string(Dias(t.DataBaixa, t.Vencimento));
  const TFiscSacado& s = t.Sacado;
  const std::string doc = wstexto::Documento(s.CNPJCPF);
  // Fixed to eight characters first, because the zipCode below is cut at position 5 and substr
  // throws when that lies beyond the end. The digits 12345678 become "12345-678".
  const std::string cep = text::FitLeft(text::OnlyDigits(s.CEP), 8);
  // The length decides the document type: more than 11 characters is a CNPJ, anything shorter goes
  // as CPF.
  j["payer"] = {{"name", wstexto::Esquerda(s.NomeSacado, 40)},
                {"documentType", doc.size() > 11 ? "CNPJ" : "CPF"},
                {"documentNumber", doc},
                {"address", text::Trim(wstexto::Esquerda(s.Logradouro + " " + s.Numero, 40))},
                {"neighborhood", wstexto::Esquerda(s.Bairro, 30)},
                {"city", wstexto::Esquerda(s.Cidade, 20)},
                {"state", s.UF},
                {"zipCode", cep.substr(0, 5) + "-" + cep.substr(5)}};
  // The guarantor's document as typed, only its punctuation taken away.
  const std::string avalista = text::LettersAndDigits(s.SacadoAvalista.CNPJCPF);
  // The guarantor's document decides whether the object is sent; a name alone does not add it.
  if (!avalista.empty())
    j["beneficiary"] = {{"name", s.SacadoAvalista.NomeAvalista},
                        {"documentType", avalista.size() > 11 ? "CNPJ" : "CPF"},
                        {"documentNumber", avalista}};
  // Stays OUTROS unless the title's abbreviation, in upper case, is found in the table.
  std::string especie = "OUTROS";
  for (const Especie& e : kEspecies)
    if (text::UpperAscii(t.EspecieDoc) == e.sigla) especie = e.tipo;
  j["documentKind"] = especie;
  // The first discount's value opens the object; a second or third value alone sends nothing.
  if (t.ValorDesconto > 0) j["discount"] = Desconto(t, false);
  if (t.PercentualMulta > 0) {
    j["finePercentage"] = PercentualMulta(t);
    // Days between due date and fine date, whichever comes first: due on the 10th and fined from
    // the 12th gives "2". Without a fine date it is "0".
    j["fineQuantityDays"] = t.DataMulta > 0 ? std::to_string(std::llabs(Dias(t.Vencimento, t.DataMulta))) : "0";
  } else {
    j["finePercentage"] = "0.00";
    j["fineQuantityDays"] = "0";
  }
  // ValorMoraJuros goes out below as a percentage, so a title whose interest is, for instance, an
  // amount per day has to be refused here; the same number would mean something else to the bank.
  if (t.CodigoMoraJuros != TFiscCodigoJuros::cjTaxaMensal && t.CodigoMoraJuros != TFiscCodigoJuros::cjIsento)
    throw std::runtime_error("Permitido apenas taxa mensal de juros");
  j["interestPercentage"] = Decimal2(t.ValorMoraJuros);
  if (t.ValorAbatimento > 0) j["deductionValue"] = Decimal2(t.ValorAbatimento);
  if (t.DiasDeProtesto != 0) {
    j["protestType"] = t.TipoDiasProtesto == TFiscTipoDiasIntrucao::diUteis ? "DIAS_UTEIS" : "DIAS_CORRIDOS";
    j["protestQuantityDays"] = std::to_string(t.DiasDeProtesto);
  } else {
    // Without protest days the quantity field is left out and not sent as zero.
    j["protestType"] = "SEM_PROTESTO";
  }
  j["paymentType"] = "REGISTRO";
  for (const ChavePix& k : kChaves)
    if (c.PIX.TipoChavePIX == k.tipo) j["key"] = {{"type", k.texto}, {"dictKey", c.PIX.Chave}};
  if (!t.QrCode.txId.empty()) j["txId"] = t.QrCode.txId;
  // Mensagem is a list of lines, so this becomes a JSON array with one text per line.
  if (!t.Mensagem.empty()) j["messages"] = t.Mensagem;
  return j.dump();
}

// Builds the body of a change: the two fields that identify the slip plus just what the title's
// occurrence concerns. One request carries one occurrence. An occurrence not listed in the switch
// adds nothing, so just the identifying fields go out.
std::string TBoletoW_Santander_API::Alteracao() const {
  const TFiscTitulo& t = *FTitulo;
  ojson j;
  j["covenantCode"] = Boleto().Cedente.Convenio;
  j["bankNumber"] = NossoNumero();
  using O = TFiscTipoOcorrencia;
  switch (t.OcorrenciaOriginal.Tipo) {
    case O::toRemessaConcederAbatimento: j["deductionValue"] = Decimal2(t.ValorAbatimento); break;
    case O::toRemessaCancelarAbatimento: j["deductionValue"] = "0.00"; break;
    case O::toRemessaConcederDesconto:
    case O::toRemessaAlterarDesconto: j["discount"] = Desconto(t, false); break;
    case O::toRemessaCancelarDesconto:
    // Passing true writes zero values and ISENTO for each discount that still has its date on the
    // title, so the dates must be left in place for a cancellation.
    case O::toRemessaNaoConcederDesconto: j["discount"] = Desconto(t, true); break;
    case O::toRemessaAlterarVencimento: j["dueDate"] = Iso(t.Vencimento); break;
    case O::toRemessaProtestar: j["operation"] = "PROTESTAR"; break;
    case O::toRemessaSustarProtesto: j["operation"] = "BAIXAR"; break;
    case O::toRemessaCancelarInstrucaoProtesto: j["operation"] = "CANCELAR_PROTESTO"; break;
    case O::toRemessaDispensarJuros: j["interestPercentage"] = "0.00"; break;
    case O::toRemessaAlterarSeuNumero: j["clientNumber"] = t.SeuNumero.empty() ? t.NumeroDocumento : t.SeuNumero; break;
    case O::toRemessaAlterarNumeroDiasProtesto: j["protestQuantityDays"] = std::to_string(t.DiasDeProtesto); break;
    case O::toRemessaAlterarMulta:
      // A fine of zero adds no field here; taking the fine away is the work of
      // toRemessaDispensarMulta below.
      if (t.PercentualMulta > 0) {
        j["finePercentage"] = PercentualMulta(t);
        j["FineDate"] = Iso(t.DataMulta);
      }
      break;
    case O::toRemessaDispensarMulta: j["finePercentage"] = "0.00"; break;
    default: break;
  }
  return j.dump();
}

void TBoletoW_Santander_API::GerarDados() {
  const TOperacao op = Boleto().Configuracoes.WebService.Operacao;
  FPDadosMsg.clear();
  // Only the list query works without a title. Registro and Alteracao dereference FTitulo, and the
  // detail query would go out with an empty number.
  if (!FTitulo && op != TOperacao::tpConsulta) OperacaoNaoImplementada(ClassName(), op);
  DefinirPedido({
      {TOperacao::tpInclui, TMetodoHTTP::htPOST, [this] { return Registro(); }},
      {TOperacao::tpAltera, TMetodoHTTP::htPATCH, [this] { return Alteracao(); }},
      {TOperacao::tpBaixa, TMetodoHTTP::htPATCH,
       [this] {
         // A write-off is a change with a fixed operation: same address and method as Alteracao,
         // told apart by this field.
         return ojson{{"covenantCode", Boleto().Cedente.Convenio}, {"bankNumber", NossoNumero()}, {"operation", "BAIXAR"}}
             .dump();
       }},
      {TOperacao::tpConsultaDetalhe, TMetodoHTTP::htGET},
      {TOperacao::tpConsulta, TMetodoHTTP::htGET,
       [this] {
         (void)ConsultaLista();
         // ConsultaLista was called just for its checks, so a bad filter throws while the request
         // is being prepared, before a token is asked for. The GET has no body, and the true below
         // lets this run without a title.
         return std::string();
       },
       true},
  });
}

// Sends the request and, for a detail query, up to two more, collecting the JSON answers in order
// of sending. Each base Enviar clears the shared return object, so the status LerRetorno sees is
// that of the last exchange, while the body holds all of them.
bool TBoletoW_Santander_API::Enviar() {
  TFiscBoleto& b = Boleto();
  const TOperacao op = b.Configuracoes.WebService.Operacao;
  bool resultado = TBoletoWSREST::Enviar();
  std::vector<std::string> partes;
  // An answer that is not JSON is left out, so the ones after it move up one position in the
  // array.
  if (PareceJSON(FRetornoWS)) partes.push_back(FRetornoWS);
  if (op != TOperacao::tpConsulta) {
    bool& pix = b.Cedente.CedenteWS.IndicadorPix;
    auto& situacao = b.Configuracoes.WebService.Filtro.indicadorSituacao;
    // Copied in upper case before the follow-up queries, because the settlement test below
    // searches the first answer and FRetornoWS is overwritten by each exchange.
    const std::string primeira = partes.empty() ? "" : text::UpperAscii(partes.front());
    if (pix && op == TOperacao::tpConsultaDetalhe) {
      // Switches IndicadorPix back on when the block ends, also when Enviar throws. True is the
      // right value because the block is entered just when it was on.
      struct Volta {
        bool& p;
        ~Volta() { p = true; }
      } volta{pix};
      pix = false;
      // With both switches off, ConsultaDetalhe builds the search by beneficiary and number, which
      // brings the plain detail after the PIX form.
      situacao = TFiscIndicadorSituacaoBoleto::isbNenhum;
      TBoletoWSREST::Enviar();
      if (PareceJSON(FRetornoWS)) partes.push_back(FRetornoWS);
    }
    // The settlement of a settled slip. Only a query is sent again: a
    // registration or a command is never repeated.
    if (op == TOperacao::tpConsultaDetalhe &&
        (primeira.find("LIQUIDADO") != std::string::npos || primeira.find("BAIXADO") != std::string::npos)) {
      // Taken after the block above has put IndicadorPix back, so this is the caller's value.
      const bool antes = pix;
      struct Volta {
        bool& p;
        bool v;
        TFiscIndicadorSituacaoBoleto& s;
        ~Volta() {
          p = v;
          // The filter ends at isbNenhum and not at its earlier value, so a caller who wants the
          // settlement filter has to set it again after this query.
          s = TFiscIndicadorSituacaoBoleto::isbNenhum;
        }
      } volta{pix, antes, situacao};
      pix = false;
      // Selects the settlement address in ConsultaDetalhe, which is reached just because
      // IndicadorPix is off as well.
      situacao = TFiscIndicadorSituacaoBoleto::isbBaixado;
      resultado = TBoletoWSREST::Enviar();
      if (PareceJSON(FRetornoWS)) partes.push_back(FRetornoWS);
    }
  }
  if (op == TOperacao::tpConsulta) {
    // LerListaRetorno expects the page object itself, so a list answer is not wrapped; one that is
    // not JSON becomes an empty text.
    FRetornoWS = partes.empty() ? "" : partes.front();
  } else {
    std::string corpo;
    // Two answers {a} and {b} give "[ {a},{b}  ]". With no answer the result is still an empty
    // array, which LerRetorno can parse.
    for (const std::string& p : partes) corpo += (corpo.empty() ? "" : ",") + p;
    FRetornoWS = "[ " + corpo + "  ]";
  }
  return resultado;
}

// ---- answers

std::string TRetornoEnvio_Santander_API::SituacaoParaCodigo(const std::string& situacao) {
  // Compared in upper case, so "ativo" gives "02". Any other status, an empty one included, gives
  // "99"; the result is never empty.
  const std::string s = text::UpperAscii(situacao);
  return s == "ATIVO" ? "02" : s == "LIQUIDADO" ? "06" : s == "BAIXADO" ? "09" : "99";
}

namespace {

void LerErros(TFiscBoletoRetornoWS& r, const json& item) {
  const json& erros = Lista(item, "_errors");
  // Without an _errors list nothing is written, not even the general code and message.
  if (erros.empty()) return;
  r.CodRetorno = Texto(item, "_errorCode");
  r.MsgRetorno = Texto(item, "_message");
  for (const json& e : erros) {
    TFiscBoletoRejeicao& rej = Rejeicao(r, Texto(e, "_code"), Texto(e, "_message"));
    rej.Campo = Texto(e, "_field");
  }
}

// The bank uses two spellings of this key; barCode wins when both are present.
std::string CodBarras(const json& j) { return j.is_object() && j.contains("barCode") ? Texto(j, "barCode") : Texto(j, "barcode"); }

}  // namespace

// Reads the array Enviar put together. Parsing happens before the try block, so broken JSON
// reaches the caller as an exception, while a missing or unsuitable part later on gives false.
// Fields filled before such a failure keep their values.
bool TRetornoEnvio_Santander_API::LerRetorno(TFiscBoletoRetornoWS& r) {
  const TOperacao op = FFiscBoleto->Configuracoes.WebService.Operacao;
  AnotarEnvioEOperacao(r);
  // The builder hands over the array of the answers; anything else leaves
  // the reader with the parser's error.
  const json j = json::parse(FRetWS.empty() ? "[]" : FRetWS);
  (void)j.get_ref<const json::array_t&>();
  try {
    r.JSON = CompactJsonKeepingOrder(FRetWS.empty() ? "[]" : FRetWS);
    const size_t n = j.size();
    // An answer the array does not hold fails the reading.
    auto item = [&](size_t i) -> const json& { return j.at(i); };
    const int s = FHTTPResultCode;
    TFiscBoletoIDBoleto& id = r.DadosRet.IDBoleto;
    TFiscBoletoTituloRet& t = r.DadosRet.TituloRet;
    // For an error status just the first answer is searched for errors. True means there was an
    // answer to read, not that the bank accepted the request.
    if (s > 299) {
      if (n > 0) LerErros(r, item(0));
      return n > 0;
    }
    if (op == TOperacao::tpInclui && (s == 200 || s == 201)) {
      // An empty array throws here and ends as false, so a registration without a JSON answer is
      // not taken for a success.
      const json& i0 = item(0);
      id.CodBarras = CodBarras(i0);
      id.LinhaDig = Texto(i0, "digitableLine");
      id.NossoNum = Texto(i0, "bankNumber");
      t.Vencimento = ReadIsoDate(Texto(i0, "dueDate"));
      t.NossoNumero = Texto(i0, "bankNumber");
      t.SeuNumero = Texto(i0, "clientNumber");
      t.CodBarras = id.CodBarras;
      t.LinhaDig = Texto(i0, "digitableLine");
      t.DataProcessamento = ReadIsoDate(Texto(i0, "entryDate"));
      t.DataDocumento = ReadIsoDate(Texto(i0, "issueDate"));
      t.ValorDocumento = Moeda(i0, "nominalValue");
      t.EMV = Texto(i0, "qrCodePix");
      t.UrlPix = Texto(i0, "qrCodeUrl");
      t.TxId = Texto(i0, "txId");
      const json& p = Objeto(i0, "payer");
      t.Sacado.CNPJCPF = Texto(p, "documentNumber");
      t.Sacado.NomeSacado = Texto(p, "name");
      t.Sacado.Logradouro = Texto(p, "address");
      t.Sacado.Bairro = Texto(p, "neighborhood");
      t.Sacado.Cidade = Texto(p, "city");
      t.Sacado.UF = Texto(p, "state");
      t.Sacado.CEP = Texto(p, "zipCode");
      const json& a = Objeto(i0, "beneficiary");
      t.SacadoAvalista.CNPJCPF = Texto(a, "documentNumber");
      t.SacadoAvalista.NomeAvalista = Texto(a, "name");
    } else if (op == TOperacao::tpConsultaDetalhe && s == 200) {
      const json& i0 = item(0);
      t.NossoNumero = Texto(i0, "bankNumber");
      t.SeuNumero = Texto(i0, "clientNumber");
      t.Vencimento = ReadIsoDate(Texto(i0, "dueDate"));
      t.DataDocumento = ReadIsoDate(Texto(i0, "issueDate"));
      t.ValorDocumento = Moeda(i0, "nominalValue");
      t.EstadoTituloCobranca = Texto(i0, "status");
      t.CodigoEstadoTituloCobranca = SituacaoParaCodigo(t.EstadoTituloCobranca);
      // bankSlipData marks the answer to the PIX form. Its presence shifts the positions of the
      // answers after it, so the indexes below depend on this flag.
      const bool casoP = i0.is_object() && i0.contains("bankSlipData");
      if (casoP) {
        const json& d = Objeto(i0, "bankSlipData");
        t.DataProcessamento = ReadIsoDate(Texto(d, "processingDate"));
        t.DataRegistro = ReadIsoDate(Texto(d, "entryDate"));
        t.DiasDeProtesto = static_cast<int>(Inteiro(d, "protestQuantityDays"));
        t.QtdeParcelas = static_cast<int>(Inteiro(d, "parcelsQuantity"));
        t.QtdePagamentoParcial = static_cast<int>(Inteiro(d, "paidParcelsQuantity"));
        t.ValorRecebido = Moeda(d, "amountReceived");
        t.ValorMoraJuros = Moeda(d, "interestPercentage");
        t.LinhaDig = Texto(d, "digitableLine");
        t.CodBarras = CodBarras(d);
        const json& p = Objeto(i0, "payerData");
        t.Sacado.CNPJCPF = Texto(p, "payerDocumentNumber");
        t.Sacado.NomeSacado = Texto(p, "payerName");
        t.Sacado.Logradouro = Texto(p, "payerAddress");
        t.Sacado.Bairro = Texto(p, "payerNeighborhood");
        t.Sacado.Cidade = Texto(p, "payerCounty");
        t.Sacado.UF = Texto(p, "payerStateAbbreviation");
        t.Sacado.CEP = Texto(p, "payerZipCode");
        if (i0.contains("qrCodeData")) t.EMV = Texto(Objeto(i0, "qrCodeData"), "qrCode");
      }
      const size_t iDetalhe = casoP && n >= 2 ? 1 : 0;
      if (iDetalhe == 0) {
        // The search by number wraps its hits in _content and the first one is used. Without that
        // list the answer itself is taken as the detail.
        const json& conteudo = Lista(item(0), "_content");
        const json& d = conteudo.empty() ? item(0) : conteudo[0];
        t.NossoNumero = Texto(d, "bankNumber");
        t.SeuNumero = Texto(d, "clientNumber");
        // From here on the tests for zero or empty fill gaps alone, so values already read from
        // the first answer are kept.
        if (t.Vencimento == 0) t.Vencimento = ReadIsoDate(Texto(d, "dueDate"));
        if (t.DataDocumento == 0) t.DataDocumento = ReadIsoDate(Texto(d, "issueDate"));
        if (t.ValorDocumento == 0) t.ValorDocumento = Moeda(d, "nominalValue");
        if (text::Trim(t.EstadoTituloCobranca).empty()) {
          t.EstadoTituloCobranca = Texto(d, "status");
          t.CodigoEstadoTituloCobranca = SituacaoParaCodigo(t.EstadoTituloCobranca);
        }
        if (t.ValorDesconto == 0) t.ValorDesconto = Moeda(d, "discountValue");
        if (t.ValorPago == 0) t.ValorPago = Moeda(d, "paidValue");
        if (t.ValorMoraJuros == 0) t.ValorMoraJuros = Moeda(d, "interestValue");
        if (t.ValorAbatimento == 0) t.ValorAbatimento = Moeda(d, "deductionValue");
      }
      // The settlement comes last. With bankSlipData, three answers give index 2 and fewer give 1;
      // without it, two or more give 1 and a single answer gives 0. A single answer with
      // bankSlipData thus asks for an item the array does not hold, and the method returns false.
      const size_t iLiq = casoP ? (n >= 3 ? 2 : 1) : (n >= 2 ? 1 : 0);
      const json& liq = item(iLiq);
      const json& sd = Lista(liq, "settlementData");
      if (!sd.empty()) {
        const json& e = sd[0];
        if (t.DataCredito == 0) t.DataCredito = ReadIsoDate(Texto(e, "settlementCreditDate"));
        if (t.DataMovimento == 0) t.DataMovimento = ReadIsoDate(Texto(e, "settlementDate"));
        if (t.DataBaixa == 0) t.DataBaixa = ReadIsoDate(Texto(e, "settlementDate"));
        // Amounts of the settlement replace those read from the detail, even when they are zero.
        // The dates and the status around them are written just where nothing was found before.
        t.ValorPago = Moeda(e, "settlementCreditedValue");
        if (t.CodigoEstadoTituloCobranca.empty()) t.CodigoEstadoTituloCobranca = SituacaoParaCodigo(Texto(e, "status"));
        if (t.EstadoTituloCobranca.empty()) t.EstadoTituloCobranca = Texto(e, "status");
        t.ValorTarifa = Numero(e, "settlementDutyValue");
        t.ValorDesconto = Moeda(e, "discountValue");
        t.ValorMoraJuros = Moeda(e, "interestValue");
        t.ValorAbatimento = Moeda(e, "deductionValue");
      }
      const json& wd = Lista(liq, "writeOffData");
      if (!wd.empty()) {
        const json& e = wd[0];
        if (t.DataBaixa == 0) t.DataBaixa = ReadIsoDate(Texto(e, "writeOffDate"));
        // The write-off value counts just when the settlement gave no amount, so this block has to
        // come after it.
        if (t.ValorPago == 0) t.ValorPago = Moeda(e, "writeOffValue");
        // A payment by PIX arrives as a write-off; this exact description turns the status text
        // into LIQUIDADO. The comparison is case-sensitive on both texts.
        if (t.EstadoTituloCobranca == "BAIXADO" && Texto(e, "writeOffDescription") == "BAIXA DE PAGAMENTO VIA PIX")
          t.EstadoTituloCobranca = "LIQUIDADO";
        if (t.CodigoEstadoTituloCobranca.empty()) t.CodigoEstadoTituloCobranca = SituacaoParaCodigo(t.EstadoTituloCobranca);
      }
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool TRetornoEnvio_Santander_API::LerListaRetorno() {
  TFiscBoletoRetornoWS* r = &NovoRetornoDaLista();
  const int s = FHTTPResultCode;
  // With no body there is no message to read, so three statuses get a rejection of their own; 400
  // takes the text of the exchange, FMsg. Other statuses return true without one.
  if (FRetWS.empty()) {
    if (s == 400) Rejeicao(*r, "400", FMsg);
    if (s == 404) Rejeicao(*r, "404", "NÃO ENCONTRADO. O servidor não conseguiu encontrar o recurso solicitado.");
    if (s == 503)
      Rejeicao(*r, "503",
               "SERVIÇO INDISPONÍVEL. O servidor está impossibilitado de lidar com a requisição no momento. Tente mais tarde.");
    return true;
  }
  // The page is one JSON object; anything else fails the reading.
  json j;
  if (!ParseAnswer(*r, FRetWS, s, j, true)) return false;
  try {
    r->JSON = CompactJsonKeepingOrder(FRetWS);
    if (s == 400 || s == 410) {
      for (const json& e : Lista(j, "_errors")) {
        TFiscBoletoRejeicao& rej = Rejeicao(*r, Texto(e, "_code"), Texto(e, "_message"));
        // The field name is stored in both members, so either one tells which input was refused.
        rej.Versao = rej.Ocorrencia = Texto(e, "_field");
      }
    }
    // For these statuses the message sits under a key named after the status, and the status
    // number itself serves as the rejection code.
    const std::pair<int, const char*> chaves[] = {
        {401, "Unauthorized"}, {403, "Forbidden"}, {406, "Not Acceptable"}, {500, "Internal Server Error"}};
    for (const auto& [status, chave] : chaves)
      if (s == status) Rejeicao(*r, std::to_string(s), Texto(j, chave));
    // Leaves before the paging fields are read, so a refused query never announces another page.
    if (r->ListaRejeicao().Count() > 0) return true;
    const json& pg = Objeto(j, "_pageable");
    // More records follow while this page ends before the total. Offset 1000 with 1000 elements
    // out of 2500 gives true; offset 2000 with 500 gives 2500, not below the total, so false.
    const bool mais = Inteiro(pg, "_offset") + Inteiro(pg, "_pageElements") < Inteiro(pg, "_totalElements");
    r->indicadorContinuidade = mais;
    // Counted in pages, as ConsultaLista expects: after index 1 comes 2, which it turns into
    // offset 2000. The last page returns 0.
    r->proximoIndice = mais ? FFiscBoleto->Configuracoes.WebService.Filtro.indiceContinuidade + 1 : 0;
    bool primeiro = true;
    for (const json& e : Lista(j, "_content")) {
      TFiscBoletoRetornoWS* w = &RetornoDoItem(*r, primeiro);
      TFiscBoletoIDBoleto& id = w->DadosRet.IDBoleto;
      TFiscBoletoTituloRet& t = w->DadosRet.TituloRet;
      id.NossoNum = Texto(e, "bankNumber");
      t.Contrato = Texto(e, "covenantCode");
      // Worked out from the bare status. The text stored below has the complement joined to it and
      // would match none of the known states.
      t.CodigoEstadoTituloCobranca = SituacaoParaCodigo(Texto(e, "status"));
      t.EstadoTituloCobranca = Texto(e, "status") + " - " + Texto(e, "statusComplement");
      id.CodBarras = t.CodBarras = Texto(e, "barcode");
      id.LinhaDig = t.LinhaDig = Texto(e, "digitableLine");
      t.SeuNumero = Texto(e, "clientNumber");
      t.NossoNumero = id.NossoNum;
      t.Vencimento = ReadIsoDate(Texto(e, "dueDate"));
      t.DataDocumento = t.DataRegistro = ReadIsoDate(Texto(e, "issueDate"));
      t.ValorAtual = Numero(e, "nominalValue");
      t.ValorDocumento = Moeda(e, "nominalValue");
      const json& p = Objeto(e, "payment");
      // The payment date serves as write-off, movement and processing date; the credit date has a
      // key of its own.
      t.DataBaixa = t.DataMovimento = t.DataProcessamento = ReadIsoDate(Texto(p, "date"));
      t.DataCredito = ReadIsoDate(Texto(p, "creditDate"));
      // Mensagem is a list of lines, so the text is split; an absent or empty type leaves it
      // empty.
      t.Mensagem = LinesOf(Texto(p, "type"));
      t.ValorRecebido = t.ValorPago = Moeda(p, "paidValue");
      t.ValorMulta = Moeda(p, "fineValue");
      t.ValorMoraJuros = Moeda(p, "interestValue");
      t.ValorAbatimento = Moeda(p, "deductionValue");
      t.ValorDesconto = Moeda(p, "rebateValue");
      t.ValorIOF = Moeda(p, "iofValue");
      const std::string banco = Texto(p, "bankCode");
      // A settling bank that is no whole number fails the reading.
      if (p.is_object() && wstexto::Inteiro(banco, -1) < 0) throw std::runtime_error("bankCode inválido");
      // An item without a payment object skips the check above and gets bank 0.
      t.LiquidadoBanco = static_cast<int>(wstexto::Inteiro(banco, 0));
      t.Sacado.NomeSacado = Texto(Objeto(e, "payer"), "name");
      t.Sacado.CNPJCPF = Texto(Objeto(e, "payer"), "documentNumber");
    }
    return true;
  } catch (const std::exception&) {
    // One unreadable item fails the whole page, so false does not mean that no item was read.
    return false;
  }
}

void RegistrarSantanderAPI() {
  RegistrarParBoletoWS({TFiscTipoCobranca::cobSantander, {"V1", "1"},
                        [](TBoletoWSDispatcher& d) { return std::make_unique<TBoletoW_Santander_API>(d); },
                        [](TFiscBoleto& b) { return std::make_unique<TRetornoEnvio_Santander_API>(b); }, ""});
}

}  // namespace quinvo::boleto
