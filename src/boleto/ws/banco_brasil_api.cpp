/*
 * Builds the requests to Banco do Brasil's charge API and turns the answers into return objects.
 * The operation in the configuration drives both halves: DefinirURL and GerarDados choose path,
 * method and body by it, and LerRetorno chooses the fields to read by it. Inclusao writes a whole
 * title, while Alteracao sends the one change named by the title's original occurrence.
 * ParametrosLista is used twice for a list query, once to check the filter and once to write the
 * address. Dates, numbers and codes pass through small helpers shared by the two halves.
 */
#include "boleto/ws/banco_brasil_api.h"

#include <cmath>

#include "boleto/core/banco.h"
#include "boleto/core/conversao.h"
#include "boleto/ws/bank_text.h"
#include "boleto/ws/json_fields.h"
#include "boleto/ws/oauth.h"
#include "platform/base/convert.h"
#include "platform/base/text.h"
#include "platform/codec/codec.h"

namespace quinvo::boleto {

using ojson = nlohmann::ordered_json;
using namespace wsjson;

namespace {

// Separate hosts serve the charges and the tokens, each with its own address for the three
// environments.
constexpr TEnderecosServico kApi{"bb.api", "https://api.bb.com.br", "https://api.hm.bb.com.br",
                                 "https://api.sandbox.bb.com.br"};
constexpr TEnderecosServico kOAuth{"bb.oauth", "https://oauth.bb.com.br", "https://oauth.hm.bb.com.br",
                                   "https://oauth.sandbox.bb.com.br"};
constexpr const char* kPaginaProtesto = "https://apoio.developers.bb.com.br/referency/post/protesto";

// A document kind's abbreviation and the number sent for it.
struct Especie {
  const char* sigla;
  int codigo;
};
// Searched by exact abbreviation in Inclusao, so "DM" gives 2 and "dm" is not found.
constexpr Especie kEspecies[] = {{"CH", 1},   {"DM", 2},   {"DMI", 3},  {"DS", 4},  {"DSI", 5},  {"DR", 6},
                                 {"LC", 7},   {"NCC", 8},  {"NCE", 9},  {"NCI", 10}, {"NCR", 11}, {"NP", 12},
                                 {"NPR", 13}, {"TM", 14},  {"TS", 15},  {"NS", 16}, {"RC", 17},  {"FAT", 18},
                                 {"ND", 19},  {"AP", 20},  {"ME", 21},  {"PC", 22}};

// One row of a table of codes and texts, the shape Procurar searches.
struct Codigo {
  int codigo;
  const char* texto;
};
// The codes have gaps (19 is followed by 21, then 80), so a row must be found by its code and
// never by its position.
constexpr Codigo kEstados[] = {{1, "NORMAL"},
                               {2, "MOVIMENTO CARTORIO"},
                               {3, "EM CARTORIO"},
                               {4, "TITULO COM OCORRENCIA DE CARTORIO"},
                               {5, "PROTESTADO ELETRONICO"},
                               {6, "LIQUIDADO"},
                               {7, "BAIXADO"},
                               {8, "TITULO COM PENDENCIA DE CARTORIO"},
                               {9, "TITULO PROTESTADO MANUAL"},
                               {10, "TITULO BAIXADO/PAGO EM CARTORIO"},
                               {11, "TITULO LIQUIDADO/PROTESTADO"},
                               {12, "TITULO LIQUID/PGCRTO"},
                               {13, "TITULO PROTESTADO AGUARDANDO BAIXA"},
                               {14, "TITULO EM LIQUIDACAO"},
                               {15, "TITULO AGENDADO"},
                               {16, "TITULO CREDITADO"},
                               {17, "PAGO EM CHEQUE - AGUARD.LIQUIDACAO"},
                               {18, "PAGO PARCIALMENTE"},
                               {19, "PAGO PARCIALMENTE CREDITADO"},
                               {21, "TITULO AGENDADO COMPE"},
                               {80, "EM PROCESSAMENTO (ESTADO TRANSITÓRIO"}};
// The reasons of a write-off. In a detail answer such a text replaces the one found in kEstados.
constexpr Codigo kBaixas[] = {{1, "BAIXADO POR SOLICITACAO"},    {2, "ENTREGA FRANCO PAGAMENTO"},
                              {9, "COMANDADA BANCO"},            {10, "COMANDADA CLIENTE - ARQUIVO"},
                              {11, "COMANDADA CLIENTE - ON-LINE"}, {12, "DECURSO PRAZO - CLIENTE"},
                              {13, "DECURSO PRAZO - BANCO"},      {15, "PROTESTADO"},
                              {31, "LIQUIDADO ANTERIORMENTE"},    {32, "HABILITADO EM PROCESSO"},
                              {35, "TRANSFERIDO PARA PERDAS"},    {51, "REGISTRADO INDEVIDAMENTE"},
                              {90, "BAIXA AUTOMATICA"}};

// The text of a code, or null when the table lacks it; callers test for null and then leave their
// field as it was.
template <size_t N>
const char* Procurar(const Codigo (&tabela)[N], long long codigo) {
  for (const Codigo& c : tabela)
    if (c.codigo == codigo) return c.texto;
  return nullptr;
}

// A date as the bank writes it; a date the title does not hold goes as
// "00.00.0000", never as 30.12.1899.
std::string DataBB(TFiscData d) { return DateOrZeros(d, "dd.mm.yyyy"); }

// A date of the bank, "DD.MM.YYYY": its points as "/", read in the regional
// form (day, month, year); anything else is no date.
TFiscData LerDataBB(const std::string& texto) {
  // "05.02.2025" becomes "05/02/2025" and is read as 5 February. An empty or unreadable text gives
  // 0, which stands for no date, so unlike a malformed answer it does not stop the reading.
  const std::optional<Date> d = convert::TryParseDate(text::ReplaceAll(texto, ".", "/"));
  return d ? static_cast<TFiscData>(d->Serial()) : 0;
}

// The dates a title's detail and a list item give under the same names.
constexpr std::pair<TFiscData TFiscBoletoTituloRet::*, const char*> kDatasDoTitulo[] = {
    {&TFiscBoletoTituloRet::DataBaixa, "dataRecebimentoTitulo"},
    {&TFiscBoletoTituloRet::DataDesconto, "dataDescontoTitulo"},
    {&TFiscBoletoTituloRet::DataDesconto2, "dataSegundoDescontoTitulo"},
    {&TFiscBoletoTituloRet::DataDesconto3, "dataTerceiroDescontoTitulo"},
    {&TFiscBoletoTituloRet::DataMulta, "dataMultaTitulo"},
    {&TFiscBoletoTituloRet::DataProtesto, "dataProtestoTituloCobranca"},
};

// A whole number of a text, or `padrao` when the text is none.
long long InteiroOu(const std::string& s, long long padrao) {
  const std::string t = text::Trim(s);
  // At most 17 digits are converted, which always fits a long long, so stoll cannot overflow. " 02
  // " gives 2; "DM", "-1" and an empty text give `padrao`.
  return !t.empty() && t.size() < 18 && text::AllDigits(t) ? std::stoll(t) : padrao;
}

// "00123" gives "123" and "0000" gives "0", so a zero number is kept apart from an empty text,
// which stays empty.
std::string SemZerosAEsquerda(const std::string& digitos) {
  const size_t p = digitos.find_first_not_of('0');
  return p == std::string::npos ? (digitos.empty() ? "" : "0") : digitos.substr(p);
}

// Upper case (accented letters included) reduced to the characters the
// bank's beneficiary field takes, at most 30, trimmed.
}  // namespace

std::string CampoBeneficiario(const std::string& utf8) {
  // A character the code page lacks comes as "?", which the filter drops.
  const std::string ansi = AnsiSubstituindo(utf8);
  std::string out;
  for (unsigned char c : ansi) {
    // In Windows-1252 a lower-case letter lies 0x20 above its capital, for the accented ones too.
    // 0xF7 is the division sign and is no letter, so it is left alone.
    if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) c = static_cast<unsigned char>(c - 0x20);
    // Just these ranges survive; anything else is dropped, not replaced. "Ação 12" gives "AÃO 12",
    // because the capital cedilla (0xC7) lies between two accepted ranges.
    const bool aceito = c == ' ' || c == '-' || c == '.' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
                        (c >= 0xC0 && c <= 0xC5) || (c >= 0xC8 && c <= 0xCF) || (c >= 0xD2 && c <= 0xD6) ||
                        (c >= 0xD9 && c <= 0xDC);
    if (aceito) out += static_cast<char>(c);
  }
  // Cut while each character is still one byte, so 30 counts characters and no UTF-8 sequence is
  // split. The trim follows, as the cut may leave a blank at the end.
  if (out.size() > 30) out.resize(30);
  return codec::Decode(text::Trim(out), codec::CodePage::Win1252);
}

namespace {

// 1 for a CPF and 2 for a CNPJ. It expects the number already reduced to letters and digits,
// because punctuation would change the length; any length other than 11 counts as a CNPJ.
int TipoInscricao(const std::string& reduzido) { return reduzido.size() == 11 ? 1 : 2; }

}  // namespace

namespace {

// The addresses of a service, only the environment in force kept.
void DefinirEnderecoDoAmbiente(TFiscBoletoWebServiceURL& url, const TFiscWebService& ws,
                               const TEnderecosServico& e, const std::string& caminho = {}) {
  DefinirEnderecos(url, ws, e, caminho);
  // Only one of the three conditions is false, so the two addresses of the other environments end
  // up empty.
  if (ws.Ambiente != TTipoAmbienteWS::tawsProducao) url.URLProducao().clear();
  if (ws.Ambiente != TTipoAmbienteWS::tawsHomologacao) url.URLHomologacao().clear();
  if (ws.Ambiente != TTipoAmbienteWS::tawsSandBox) url.URLSandBox().clear();
}

}  // namespace

// Points the token request at its own host. The environment is read here, at construction, whereas
// DefinirURL reads it again for the charge address.
TBoletoW_BancoBrasil_API::TBoletoW_BancoBrasil_API(TBoletoWSDispatcher& ws) : TBoletoWSREST(ws) {
  FPAccept = "application/json";
  DefinirEnderecoDoAmbiente(FOAuth->URL(), Boleto().Configuracoes.WebService, kOAuth);
  FOAuth->URL().SetPathURI("/oauth/token");
  FOAuth->SetPayload(true);
}

void TBoletoW_BancoBrasil_API::DefinirAuthorization() {
  // The value is a full header line, so the header name belongs to the text.
  FPAuthorization = "Authorization: Bearer " + ObterTokenAutenticacao();
}

void TBoletoW_BancoBrasil_API::GerarHeader() {
  DefinirContentType();
  // Cleared first, so building the header twice does not repeat the partner entry below.
  ClearHeaderParams();
  if (!Boleto().KeySoftwareHouse.empty()) AddHeaderParam("x-bb-portal-devx-cnpj-parceiro", Boleto().KeySoftwareHouse);
}

// The query of a list request, without a leading "?" or "&", since DefinirURL appends it behind
// the application key. Situation, branch and account are mandatory and raise an exception when
// missing; the other filters are left out when unset.
std::string TBoletoW_BancoBrasil_API::ParametrosLista() const {
  const TFiscBoletoWSFiltroConsulta& f = Boleto().Configuracoes.WebService.Filtro;
  const TFiscCedente& ced = Boleto().Cedente;
  if (f.indicadorSituacao == TFiscIndicadorSituacaoBoleto::isbNenhum)
    throw EFiscBoletoWSException(ClassName() + " Obrigatório informar o indicadorSituacao diferente de isbNenhum. ");
  if (ced.Agencia.empty()) throw EFiscBoletoWSException(ClassName() + " Obrigatório informar o agenciaBeneficiario. ");
  if (ced.Conta.empty()) throw EFiscBoletoWSException(ClassName() + " Obrigatório informar o contaBeneficiario. ");
  std::vector<std::string> p;
  // isbNenhum was refused above, so whatever is not isbBaixado goes as "A".
  p.push_back(std::string("indicadorSituacao=") +
              (f.indicadorSituacao == TFiscIndicadorSituacaoBoleto::isbBaixado ? "B" : "A"));
  if (f.contaCaucao > 0) p.push_back("contaCaucao=" + std::to_string(f.contaCaucao));
  // Branch and account go as plain numbers without punctuation or leading zeros: "0045-2" becomes
  // "452".
  p.push_back("agenciaBeneficiario=" + SemZerosAEsquerda(text::OnlyDigits(ced.Agencia)));
  p.push_back("contaBeneficiario=" + SemZerosAEsquerda(text::OnlyDigits(ced.Conta)));
  if (f.carteira > 0) p.push_back("carteiraConvenio=" + std::to_string(f.carteira));
  if (f.carteiraVariacao > 0) p.push_back("variacaoCarteiraConvenio=" + std::to_string(f.carteiraVariacao));
  if (f.modalidadeCobranca > 0) p.push_back("modalidadeCobranca=" + std::to_string(f.modalidadeCobranca));
  // Letters are kept beside the digits and put in upper case, so a CNPJ that contains letters
  // passes through whole.
  const std::string doc = text::UpperAscii(text::LettersAndDigits(f.cnpjCpfPagador));
  // The bank takes the two check digits in a parameter of their own: 14 characters split into 12
  // and 2, 11 into 9 and 2. A document of another length adds no payer filter.
  if (doc.size() == 14) {
    p.push_back("cnpjPagador=" + doc.substr(0, 12));
    p.push_back("digitoCNPJPagador=" + doc.substr(12));
  } else if (doc.size() == 11) {
    p.push_back("cpfPagador=" + doc.substr(0, 9));
    p.push_back("digitoCPFPagador=" + doc.substr(9));
  }
  const std::pair<const char*, const TFiscPeriodo*> periodos[] = {
      {"Vencimento", &f.dataVencimento}, {"Registro", &f.dataRegistro}, {"Movimento", &f.dataMovimento}};
  // The two ends of a period are independent, so a search may be open on either side.
  for (const auto& [nome, per] : periodos) {
    if (per->DataInicio > 0) p.push_back(std::string("dataInicio") + nome + "=" + DataBB(per->DataInicio));
    if (per->DataFinal > 0) p.push_back(std::string("dataFim") + nome + "=" + DataBB(per->DataFinal));
  }
  if (f.codigoEstadoTituloCobranca > 0)
    p.push_back("codigoEstadoTituloCobranca=" + std::to_string(f.codigoEstadoTituloCobranca));
  if (f.boletoVencido != TFiscIndicadorBoletoVencido::ibvNenhum)
    p.push_back(std::string("boletoVencido=") + (f.boletoVencido == TFiscIndicadorBoletoVencido::ibvSim ? "S" : "N"));
  if (f.indiceContinuidade > 0) p.push_back("indice=" + std::to_string(f.indiceContinuidade));
  // The separator goes in front of each entry but the first, so the text neither starts nor ends
  // with "&".
  std::string out;
  for (const std::string& s : p) out += (out.empty() ? "" : "&") + s;
  return out;
}

// Sets host and path for the operation in force. An operation without a case gets an empty path.
void TBoletoW_BancoBrasil_API::DefinirURL() {
  const TFiscWebService& ws = Boleto().Configuracoes.WebService;
  DefinirEnderecoDoAmbiente(*FPURL, ws, kApi, "/cobrancas/v2");
  // Opens the query string, so whatever follows it in a path has to start with "&".
  const std::string k = "?gw-dev-app-key=" + PercentEncode(Boleto().Cedente.CedenteWS.KeyUser);
  // Empty when there is no title, as may be the case for a list query, whose path does not use it.
  const std::string nn = FTitulo ? PercentEncode(Boleto().Banco().BancoClass().MontarCampoNossoNumero(*FTitulo)) : "";
  const std::string c = text::OnlyDigits(Boleto().Cedente.Convenio);
  std::string path;
  switch (Boleto().Configuracoes.WebService.Operacao) {
    case TOperacao::tpInclui: path = "/boletos" + k; break;
    case TOperacao::tpAltera: path = "/boletos/" + nn + k; break;
    case TOperacao::tpBaixa: path = "/boletos/" + nn + "/baixar" + k; break;
    case TOperacao::tpConsulta: path = "/boletos" + k + "&" + ParametrosLista(); break;
    // A query sends no body, so the agreement number travels in the address here, while writing
    // off and the PIX commands carry it in their JSON.
    case TOperacao::tpConsultaDetalhe: path = "/boletos/" + nn + k + "&numeroConvenio=" + c; break;
    case TOperacao::tpPIXCriar: path = "/boletos/" + nn + "/gerar-pix" + k; break;
    case TOperacao::tpPIXCancelar: path = "/boletos/" + nn + "/cancelar-pix" + k; break;
    case TOperacao::tpPIXConsultar: path = "/boletos/" + nn + "/pix" + k + "&numeroConvenio=" + c; break;
    default: break;
  }
  FPURL->SetPathURI(path);
}

void TBoletoW_BancoBrasil_API::GerarDados() {
  const long long convenio = NumeroDosDigitos(Boleto().Cedente.Convenio);
  // The body shared by the commands that need nothing but the agreement. The number is captured by
  // value, so the lambda does not depend on this function's locals.
  const auto comConvenio = [convenio] { return ojson{{"numeroConvenio", convenio}}.dump(); };
  FPDadosMsg.clear();
  DefinirPedido({
      {TOperacao::tpInclui, TMetodoHTTP::htPOST, [this] { return Inclusao(); }},
      {TOperacao::tpAltera, TMetodoHTTP::htPATCH, [this] { return Alteracao(); }},
      {TOperacao::tpBaixa, TMetodoHTTP::htPOST, comConvenio},
      {TOperacao::tpPIXCriar, TMetodoHTTP::htPOST, comConvenio},
      {TOperacao::tpPIXCancelar, TMetodoHTTP::htPOST, comConvenio},
      // The filter is checked while the request is built.
      {TOperacao::tpConsulta, TMetodoHTTP::htGET,
       [this] {
         (void)ParametrosLista();
         // The call above matters just for the exceptions it may raise; its text is dropped
         // because a GET carries the filter in the address.
         return std::string();
       },
       true},
      {TOperacao::tpConsultaDetalhe, TMetodoHTTP::htGET},
      {TOperacao::tpPIXConsultar, TMetodoHTTP::htGET},
  });
}

// The body that registers a title. It needs FTitulo and may write to it, as an empty CodigoMora is
// filled in below. An invalid protest term raises an exception before any JSON is returned.
std::string TBoletoW_BancoBrasil_API::Inclusao() {
  TFiscTitulo& t = *FTitulo;
  TFiscBoleto& b = Boleto();
  ojson j;
  j["numeroConvenio"] = NumeroDosDigitos(b.Cedente.Convenio);
  j["numeroCarteira"] = NumeroDosDigitos(t.Carteira);
  j["numeroVariacaoCarteira"] = NumeroDosDigitos(b.Cedente.Modalidade);
  // 4 marks a linked charge; every other kind goes as 1.
  j["codigoModalidade"] = b.Cedente.CaracTitulo == TFiscCaracTitulo::tcVinculada ? 4 : 1;
  j["dataEmissao"] = DataBB(t.DataDocumento);
  j["dataVencimento"] = DataBB(t.Vencimento);
  j["valorOriginal"] = Valor(t.ValorDocumento);
  j["valorAbatimento"] = Valor(t.ValorAbatimento);
  int dias = 0;
  // DataProtesto only tells whether a protest is wanted; the term comes from DiasDeProtesto.
  // Without the date, 0 days are sent even if a term is set.
  if (t.DataProtesto > 0) {
    const int d = t.DiasDeProtesto;
    const bool uteis = t.TipoDiasProtesto == TFiscTipoDiasIntrucao::diUteis;
    // A term of 3 to 5 passes as business days only: 5 business days are accepted and 5 calendar
    // days are refused. 30 is refused in both forms, while 29 and 35 pass.
    if ((uteis && d >= 3 && d <= 5) || (d >= 6 && d <= 29) || d == 35 || d == 40 || d == 45)
      dias = d;
    else
      throw EFiscBoletoWSException(ClassName() + " TipoDiasProtesto ou DataProtesto inválido.\r\n" +
                                   "Para DiasUteis: deve ser entre 3 e 5.\r\n" +
                                   "Para DiasCorridos: deve ser 6..29, 35, 40 ou 45.\r\n" + kPaginaProtesto);
  }
  j["quantidadeDiasProtesto"] = dias;
  if (t.DataLimitePagto > 0) {
    j["indicadorAceiteTituloVencido"] = "S";
    // The term is the distance from the due date: due on 10 January with payment accepted until
    // the 25th gives 15.
    j["numeroDiasLimiteRecebimento"] = static_cast<long long>(std::trunc(t.DataLimitePagto - t.Vencimento));
  } else {
    j["indicadorAceiteTituloVencido"] = "N";
    j["numeroDiasLimiteRecebimento"] = 0;
  }
  j["codigoAceite"] = t.Aceite == TFiscAceiteTitulo::atSim ? "A" : "N";
  // -1 means no abbreviation matched. The kind is then read as a number, so "02" still gives 2,
  // and any other text ends as 0.
  long long tipoTitulo = -1;
  for (const Especie& e : kEspecies)
    if (t.EspecieDoc == e.sigla) tipoTitulo = e.codigo;
  j["codigoTipoTitulo"] = tipoTitulo >= 0 ? tipoTitulo : InteiroOu(t.EspecieDoc, 0);
  j["descricaoTipoTitulo"] = t.EspecieDoc;
  j["indicadorPermissaoRecebimentoParcial"] = t.TipoPagamento == TTipo_Pagamento::tpAceita_Qualquer_Valor ? "S" : "N";
  j["campoUtilizacaoBeneficiario"] = CampoBeneficiario(t.NumeroDocumento);
  // The document number stands in when the title has no number of its own. The text is trimmed
  // before it is cut to 15 characters.
  std::string seu = text::Trim(text::UpperAscii(t.SeuNumero.empty() ? t.NumeroDocumento : t.SeuNumero));
  j["numeroTituloBeneficiario"] = wstexto::Esquerda(seu, 15);
  // The number read through the title: one the bank gave in an earlier
  // answer stands for a zeroed one.
  if (NumeroDosDigitos(t.LerNossoNumero()) > 0) j["numeroTituloCliente"] = b.Banco().BancoClass().MontarCampoNossoNumero(t);
  std::string msg;
  for (const std::string& l : t.Mensagem) msg += (msg.empty() ? "" : "\r\n") + l;
  msg = text::Trim(msg);
  // Just the first 30 characters of the joined lines are sent, and the CR LF between two lines
  // counts towards them.
  j["mensagemBloquetoOcorrencia"] = text::UpperAscii(wstexto::Esquerda(msg, 30));
  const struct {
    const char* nome;
    TFiscData data;
    TFiscTipoDesconto tipo;
    TFiscMoeda valor;
  } descontos[] = {{"desconto", t.DataDesconto, t.TipoDesconto, t.ValorDesconto},
                   {"segundoDesconto", t.DataDesconto2, t.TipoDesconto2, t.ValorDesconto2},
                   {"terceiroDesconto", t.DataDesconto3, t.TipoDesconto3, t.ValorDesconto3}};
  for (const auto& d : descontos) {
    // The date decides whether a discount is sent, not its amount.
    if (d.data <= 0) continue;
    ojson o;
    // The enumerator's numeric value goes out as it is, so reordering TFiscTipoDesconto would
    // change what the bank receives.
    o["tipo"] = static_cast<int>(d.tipo);
    o["dataExpiracao"] = DataBB(d.data);
    // The same field of the title holds an amount or a percentage, and the kind of discount
    // decides under which name it is sent.
    if (d.tipo == TFiscTipoDesconto::tdValorFixoAteDataInformada) o["valor"] = Valor(d.valor);
    if (d.tipo == TFiscTipoDesconto::tdPercentualAteDataInformada) o["porcentagem"] = Valor(d.valor);
    j[d.nome] = o;
  }
  if (t.ValorMoraJuros > 0) {
    // A code set on the title wins; only an empty one is derived from CodigoMoraJuros. The derived
    // code is stored on the title and remains there after this request.
    if (t.CodigoMora.empty()) {
      switch (t.CodigoMoraJuros) {
        case TFiscCodigoJuros::cjValorDia: t.SetCodigoMora("1"); break;
        case TFiscCodigoJuros::cjTaxaMensal: t.SetCodigoMora("2"); break;
        case TFiscCodigoJuros::cjIsento: t.SetCodigoMora("3"); break;
        default: break;
      }
    }
    // 1 is an amount per day and 2 a monthly rate. A code that is empty or no number becomes 3,
    // which is sent with neither.
    const long long tipo = InteiroOu(t.CodigoMora, 3);
    ojson o{{"tipo", tipo}};
    if (tipo == 1) o["valor"] = t.ValorMoraJuros;
    if (tipo == 2) o["porcentagem"] = t.ValorMoraJuros;
    j["jurosMora"] = o;
  }
  if (t.DataMulta > 0) {
    // 0 is no fine, 1 a fixed amount and 2 a percentage. PercentualMulta holds the figure in both
    // cases, and a type of 0 is sent without date or figure.
    const int tipo = t.PercentualMulta <= 0 ? 0 : t.MultaValorFixo ? 1 : 2;
    ojson o{{"tipo", tipo}};
    if (tipo != 0) o["data"] = DataBB(t.DataMulta);
    if (tipo == 1) o["valor"] = t.PercentualMulta;
    if (tipo == 2) o["porcentagem"] = t.PercentualMulta;
    j["multa"] = o;
  }
  const std::string doc = text::UpperAscii(text::LettersAndDigits(t.Sacado.CNPJCPF));
  j["pagador"] = ojson{{"tipoInscricao", TipoInscricao(doc)},
                       {"numeroInscricao", doc},
                       {"nome", t.Sacado.NomeSacado},
                       {"endereco", t.Sacado.Logradouro + " " + t.Sacado.Numero},
                       {"cep", NumeroDosDigitos(t.Sacado.CEP)},
                       {"cidade", t.Sacado.Cidade},
                       {"bairro", t.Sacado.Bairro},
                       {"uf", t.Sacado.UF}};
  const TFiscSacadoAvalista& av = t.Sacado.SacadoAvalista;
  // The final beneficiary is sent only when the guarantor has a document number; a name alone is
  // not enough.
  if (!av.CNPJCPF.empty()) {
    const std::string d = text::UpperAscii(text::LettersAndDigits(av.CNPJCPF));
    j["beneficiarioFinal"] = ojson{{"tipoInscricao", TipoInscricao(d)}, {"numeroInscricao", d}, {"nome", av.NomeAvalista}};
  }
  if (t.DiasDeNegativacao > 0) {
    j["quantidadeDiasNegativacao"] = t.DiasDeNegativacao;
    // An agency that is not a plain number is sent as 0.
    j["orgaoNegativador"] = InteiroOu(t.OrgaoNegativador, 0);
  }
  j["indicadorPix"] = b.Cedente.CedenteWS.IndicadorPix ? "S" : "N";
  return j.dump();
}

// The body of a change. The title's original occurrence selects one branch: it raises the matching
// indicator and adds the detail object when the title has a usable value for it. So an indicator
// may go alone, for instance when a rebate is granted with an amount of 0.
std::string TBoletoW_BancoBrasil_API::Alteracao() {
  const TFiscTitulo& t = *FTitulo;
  ojson j;
  j["numeroConvenio"] = NumeroDosDigitos(Boleto().Cedente.Convenio);
  using O = TFiscTipoOcorrencia;
  // Builds the key names from prefix, ordinal and "Desconto", because granting and altering use
  // the same layout under different names: "valor" gives "valorPrimeiroDesconto" and "novoValor"
  // gives "novoValorPrimeiroDesconto".
  auto descontos = [&](const char* prefixoValor, const char* prefixoPerc, const char* prefixoData) {
    const struct {
      const char* ordinal;
      TFiscTipoDesconto tipo;
      TFiscMoeda valor;
      TFiscData data;
    } ds[] = {{"Primeiro", t.TipoDesconto, t.ValorDesconto, t.DataDesconto},
              {"Segundo", t.TipoDesconto2, t.ValorDesconto2, t.DataDesconto2},
              {"Terceiro", t.TipoDesconto3, t.ValorDesconto3, t.DataDesconto3}};
    ojson o = ojson::object();
    for (const auto& d : ds) {
      // Here the amount decides, unlike in Inclusao, where the date does. With only the second
      // discount set, the object holds only the "Segundo" keys.
      if (d.valor <= 0) continue;
      o[std::string("tipo") + d.ordinal + "Desconto"] = static_cast<int>(d.tipo);
      if (d.tipo == TFiscTipoDesconto::tdValorFixoAteDataInformada)
        o[std::string(prefixoValor) + d.ordinal + "Desconto"] = Valor(d.valor);
      if (d.tipo == TFiscTipoDesconto::tdPercentualAteDataInformada)
        o[std::string(prefixoPerc) + d.ordinal + "Desconto"] = Valor(d.valor);
      o[std::string(prefixoData) + d.ordinal + "Desconto"] = DataBB(d.data);
    }
    return o;
  };
  // Kept outside the switch because granting and altering a discount both test it before they add
  // their object.
  const bool algumDesconto = t.ValorDesconto != 0 || t.ValorDesconto2 != 0 || t.ValorDesconto3 != 0;
  switch (t.OcorrenciaOriginal.Tipo) {
    case O::toRemessaConcederAbatimento:
      j["indicadorIncluirAbatimento"] = "S";
      if (t.ValorAbatimento > 0) j["abatimento"] = ojson{{"valorAbatimento", Valor(t.ValorAbatimento)}};
      break;
    // Cancelling and altering a rebate raise the same indicator; the new amount is added only when
    // it is above zero.
    case O::toRemessaCancelarAbatimento:
    case O::toRemessaAlterarValorAbatimento:
      j["indicadorAlterarAbatimento"] = "S";
      if (t.ValorAbatimento > 0) j["alteracaoAbatimento"] = ojson{{"novoValorAbatimento", Valor(t.ValorAbatimento)}};
      break;
    case O::toRemessaConcederDesconto:
      j["indicadorAtribuirDesconto"] = "S";
      if (algumDesconto) {
        ojson o = descontos("valor", "percentual", "data");
        // The bank names these "valorPrimeiroDesconto", "dataPrimeiroDesconto".
        j["desconto"] = o;
      }
      break;
    case O::toRemessaAlterarVencimento:
      j["indicadorNovaDataVencimento"] = "S";
      if (t.Vencimento > 0) j["alteracaoData"] = ojson{{"novaDataVencimento", DataBB(t.Vencimento)}};
      break;
    case O::toRemessaProtestar:
      j["indicadorProtestar"] = "S";
      // The term is passed on as it is; the ranges checked in Inclusao are not applied here.
      if (t.DiasDeProtesto > 0) j["protesto"] = ojson{{"quantidadeDiasProtesto", t.DiasDeProtesto}};
      break;
    case O::toRemessaSustarProtesto: j["indicadorSustacaoProtesto"] = "S"; break;
    case O::toRemessaCancelarInstrucaoProtesto: j["indicadorCancelarProtesto"] = "S"; break;
    case O::toRemessaDispensarJuros: j["indicadorDispensarJuros"] = "S"; break;
    case O::toRemessaAlterarNomeEnderecoSacado:
      j["indicadorAlterarEnderecoPagador"] = "S";
      j["alteracaoEndereco"] = ojson{{"enderecoPagador", t.Sacado.Logradouro},
                                     {"bairroPagador", t.Sacado.Bairro},
                                     {"cidadePagador", t.Sacado.Cidade},
                                     {"UFPagador", t.Sacado.UF},
                                     {"CEPPagador", t.Sacado.CEP}};
      break;
    case O::toRemessaAlterarSeuNumero:
      j["indicadorAlterarSeuNumero"] = "S";
      if (!t.SeuNumero.empty()) j["alteracaoSeuNumero"] = ojson{{"codigoSeuNumero", t.SeuNumero}};
      break;
    case O::toRemessaCobrarJurosMora:
      j["indicadorCobrarJuros"] = "S";
      if (t.ValorMoraJuros > 0) {
        // As in Inclusao, an empty or non-numeric code gives 3, which goes without amount or rate.
        const long long tipo = InteiroOu(t.CodigoMora, 3);
        ojson o{{"tipoJuros", tipo}};
        if (tipo == 1) o["valorJuros"] = t.ValorMoraJuros;
        if (tipo == 2) o["taxaJuros"] = t.ValorMoraJuros;
        j["juros"] = o;
      }
      break;
    case O::toRemessaAlterarMulta:
      j["indicadorCobrarMulta"] = "S";
      if (t.DataMulta > 0) {
        // A change writes "no fine" as 3, where Inclusao writes 0; 1 and 2 mean the same in both.
        // The two numberings must not be merged.
        const int tipo = t.PercentualMulta <= 0 ? 3 : t.MultaValorFixo ? 1 : 2;
        ojson o{{"tipoMulta", tipo}, {"dataInicioMulta", DataBB(t.DataMulta)}};
        if (tipo == 1) o["valorMulta"] = t.PercentualMulta;
        if (tipo == 2) o["taxaMulta"] = t.PercentualMulta;
        j["multa"] = o;
      }
      break;
    case O::toRemessaDispensarMulta: j["indicadorDispensarMulta"] = "S"; break;
    case O::toRemessaAlterarDesconto:
      j["indicadorAlterarDesconto"] = "S";
      if (algumDesconto) j["alteracaoDesconto"] = descontos("novoValor", "novoPercentual", "novaDataLimite");
      break;
    case O::toRemessaNaoConcederDesconto: {
      j["indicadorAlterarDataDesconto"] = "S";
      // Only the dates above zero are sent; when none is set the object is left out and the
      // indicator goes alone.
      ojson o = ojson::object();
      if (t.DataDesconto > 0) o["novaDataLimitePrimeiroDesconto"] = DataBB(t.DataDesconto);
      if (t.DataDesconto2 > 0) o["novaDataLimiteSegundoDesconto"] = DataBB(t.DataDesconto2);
      if (t.DataDesconto3 > 0) o["novaDataLimiteTerceiroDesconto"] = DataBB(t.DataDesconto3);
      if (!o.empty()) j["alteracaoDataDesconto"] = o;
      break;
    }
    case O::toRemessaAlterarPrazoLimiteRecebimento: {
      j["indicadorAlterarPrazoBoletoVencido"] = "S";
      // Whole days from the due date to the last payment date: due on 10 January and payable until
      // 9 February gives 30. Zero or a negative distance sends no term.
      const long long dias = static_cast<long long>(std::trunc(t.DataLimitePagto - t.Vencimento));
      if (dias > 0) j["alteracaoPrazo"] = ojson{{"quantidadeDiasAceite", dias}};
      break;
    }
    case O::toRemessaNegativacaoSemProtesto:
    case O::toRemessaPedidoNegativacao:
      j["indicadorNegativar"] = "S";
      if (t.DiasDeNegativacao > 0) {
        // Type 1 asks for the negative listing; the branch below uses 3 and 4 to undo one.
        ojson o{{"quantidadeDiasNegativacao", t.DiasDeNegativacao}, {"tipoNegativacao", 1}};
        if (!t.OrgaoNegativador.empty()) o["orgaoNegativador"] = InteiroOu(t.OrgaoNegativador, 0);
        j["negativacao"] = o;
      }
      break;
    case O::toRemessaExcluirNegativacaoSerasaBaixar:
    case O::toRemessaExcluirNegativacaoBaixar: {
      j["indicadorNegativar"] = "S";
      // toRemessaExcluirNegativacaoBaixar gives 3 and the Serasa occurrence gives 4.
      ojson o{{"tipoNegativacao", t.OcorrenciaOriginal.Tipo == O::toRemessaExcluirNegativacaoBaixar ? 3 : 4}};
      if (!t.OrgaoNegativador.empty()) o["orgaoNegativador"] = t.OrgaoNegativador;
      j["negativacao"] = o;
      break;
    }
    case O::toRemessaAlteracaoValorNominal:
      j["indicadorNovoValorNominal"] = "S";
      if (t.ValorDocumento != 0) {
        ojson o = ojson::object();
        if (t.ValorDocumento > 0) o["novoValorNominal"] = Valor(t.ValorDocumento);
        j["alteracaoValor"] = o;
      }
      break;
    // An occurrence without a branch adds nothing, so the body holds just the agreement number.
    default: break;
  }
  return j.dump();
}

// ---- answers

std::string TRetornoEnvio_BancoBrasil_API::TrataNossoNumero(const std::string& nn) {
  // Only the bank's 20-character form is split; any other length gives an empty text. The first 10
  // characters are dropped and the leading zeros removed: "00012345670000000089" gives "89".
  if (nn.size() != 20) return {};
  return SemZerosAEsquerda(nn.substr(10));
}

namespace {

// An answer without a body has no error text to read, so one is supplied here for 404 and 503.
// Other statuses add no rejection.
void RespostaVazia(TFiscBoletoRetornoWS& r, int status) {
  if (status == 404) {
    Rejeicao(r, "404", "NÃO ENCONTRADO. O servidor não conseguiu encontrar o recurso solicitado.");
  } else if (status == 503) {
    TFiscBoletoRejeicao& rej = Rejeicao(r, "503",
                                        "SERVIÇO INDISPONÍVEL. O servidor está impossibilitado de lidar com a "
                                        "requisição no momento. Tente mais tarde.");
    rej.Versao = "ERRO INTERNO BB";
    rej.Ocorrencia = "ERRO INTERNO nos servidores do Banco do Brasil.";
  }
}

// Collects rejections from the error layouts the bank uses: a list "erros" with one of two sets of
// names, a single object with "error", and a list "errors". The last is read in addition to the
// others, so one answer can add entries from two of them.
void Erros(TFiscBoletoRetornoWS& r, const json& j) {
  const json& erros = Lista(j, "erros");
  if (erros.empty()) {
    if (!Texto(j, "error").empty()) Rejeicao(r, Texto(j, "statusCode"), Texto(j, "message")).Versao = Texto(j, "error");
  } else {
    for (const json& e : erros) {
      TFiscBoletoRejeicao& rej = r.CriarRejeicaoLista();
      // When the three short names are all empty, the entry is taken to use the longer names
      // ending in "Mensagem".
      if (Texto(e, "codigo").empty() && Texto(e, "mensagem").empty() && Texto(e, "ocorrencia").empty()) {
        rej.Codigo = Texto(e, "codigoMensagem");
        rej.Versao = Texto(e, "versaoMensagem");
        rej.Mensagem = Texto(e, "textoMensagem");
      } else {
        rej.Codigo = Texto(e, "codigo");
        rej.Versao = Texto(e, "versao");
        rej.Mensagem = Texto(e, "mensagem");
        rej.Ocorrencia = Texto(e, "ocorrencia");
      }
    }
  }
  const json& errors = Lista(j, "errors");
  if (!errors.empty()) {
    std::string msgs;
    for (const json& e : errors) {
      Rejeicao(r, Texto(e, "code"), Texto(e, "message"));
      // The texts are also joined with ", " into MsgRetorno, so two errors "A" and "B" give "A, B"
      // there as well as two rejections.
      msgs += (msgs.empty() ? "" : ", ") + Texto(e, "message");
    }
    r.MsgRetorno = msgs;
  }
}

// The PIX values wherever the bank puts them: inside "qrCode" or as
// top-level names with a point.
void Pix(TFiscBoletoTituloRet& t, const json& j) {
  const json& qr = Objeto(j, "qrCode");
  auto valor = [&](const char* nome) {
    std::string v = Texto(qr, nome);
    // The nested object wins; the name with a point, such as "qrCode.url", is looked up only when
    // the nested value is empty.
    return v.empty() ? Texto(j, std::string("qrCode.") + nome) : v;
  };
  t.UrlPix = valor("url");
  t.TxId = valor("txId");
  t.EMV = valor("emv");
}

}  // namespace

// Reads the answer to an operation on one title. As in the list reader, true means that the answer
// was understood, rejections included; false means that an exception interrupted the reading.
bool TRetornoEnvio_BancoBrasil_API::LerRetorno(TFiscBoletoRetornoWS& r) {
  const TOperacao op = FFiscBoleto->Configuracoes.WebService.Operacao;
  AnotarEnvioEOperacao(r);
  // Set before the answer is looked at, so a rejected or empty answer can still be matched to its
  // title.
  if (FFiscTitulo) r.DadosRet.IDBoleto.NossoNum = FFiscTitulo->LerNossoNumero();
  if (FRetWS.empty()) {
    RespostaVazia(r, FHTTPResultCode);
    return true;
  }
  // An answer that does not parse as an object fails with the JSON reader's own error.
  const json j = json::parse(FRetWS);
  (void)j.get_ref<const json::object_t&>();
  // The parse stays outside this block on purpose: its error reaches the caller, while one raised
  // below becomes a false result.
  try {
    // Made from the received text, not from the parsed object, so the bank's own order of keys is
    // kept.
    r.JSON = CompactJsonKeepingOrder(FRetWS);
    if (FHTTPResultCode >= 400) Erros(r, j);
    // A rejected request stops here, and the title fields below keep their earlier values.
    if (r.ListaRejeicao().Count() > 0) return true;
    TFiscBoletoTituloRet& t = r.DadosRet.TituloRet;
    TFiscBoletoIDBoleto& id = r.DadosRet.IDBoleto;
    switch (op) {
      case TOperacao::tpInclui:
        id.CodBarras = Texto(j, "codigoBarraNumerico");
        id.LinhaDig = Texto(j, "linhaDigitavel");
        id.URL = Texto(j, "urlImagemBoleto");
        id.NossoNum = Texto(j, "numero");
        // The title's own number stands in when the bank returns none.
        if (id.NossoNum.empty() && FFiscTitulo) id.NossoNum = FFiscTitulo->LerNossoNumero();
        // TituloRet repeats the values of IDBoleto, so they are copied after the fallback above
        // has settled the number.
        t.CodBarras = id.CodBarras;
        t.LinhaDig = id.LinhaDig;
        t.URL = id.URL;
        t.NossoNumero = id.NossoNum;
        t.Carteira = Texto(j, "numeroCarteira");
        t.Modalidade = static_cast<int>(Inteiro(j, "numeroVariacaoCarteira"));
        t.CodigoCliente = std::to_string(Inteiro(j, "codigoCliente"));
        t.Contrato = Texto(j, "numeroContratoCobranca");
        t.NossoNumeroCorrespondente = TrataNossoNumero(Texto(j, "numero"));
        Pix(t, j);
        break;
      case TOperacao::tpAltera:
        t.Contrato = Texto(j, "numeroContratoCobranca");
        r.DadosRet.Comprovante.Data = LerDataBB(Texto(j, "dataAtualizacao"));
        r.DadosRet.Comprovante.Hora = Texto(j, "horarioAtualizacao");
        break;
      case TOperacao::tpBaixa:
        t.Contrato = Texto(j, "numeroContratoCobranca");
        t.DataBaixa = LerDataBB(Texto(j, "dataBaixa"));
        t.HoraBaixa = Texto(j, "horarioBaixa");
        break;
      case TOperacao::tpConsultaDetalhe: {
        id.CodBarras = Texto(j, "textoCodigoBarrasTituloCobranca");
        id.LinhaDig = Texto(j, "codigoLinhaDigitavel");
        id.NossoNum = Texto(j, "id");
        // Characters 26 to 42 of the barcode; a short barcode gives what it has.
        if (id.NossoNum.empty() && !id.CodBarras.empty())
          id.NossoNum = "000" + (id.CodBarras.size() > 25 ? id.CodBarras.substr(25, 17) : std::string());
        // Copied only now, because the number may just have been taken from the barcode.
        t.CodBarras = id.CodBarras;
        t.LinhaDig = id.LinhaDig;
        t.NossoNumero = id.NossoNum;
        t.NossoNumeroCorrespondente = TrataNossoNumero(Texto(j, "id"));
        t.Carteira = Texto(j, "numeroCarteiraCobranca");
        t.Modalidade = static_cast<int>(Inteiro(j, "numeroVariacaoCarteiraCobranca"));
        t.Contrato = Texto(j, "numeroContratoCobranca");
        t.SeuNumero = Texto(j, "numeroTituloCedenteCobranca");
        t.NumeroDocumento = Texto(j, "textoCampoUtilizacaoCedente");
        t.DataRegistro = t.DataMovimento = LerDataBB(Texto(j, "dataRegistroTituloCobranca"));
        t.Vencimento = LerDataBB(Texto(j, "dataVencimentoTituloCobranca"));
        t.DataDocumento = LerDataBB(Texto(j, "dataEmissaoTituloCobranca"));
        t.DataCredito = LerDataBB(Texto(j, "dataCreditoLiquidacao"));
        // Each row pairs a field with its JSON name. A date added to the table is read here and in
        // the list reader alike, so both answers must use the same name for it.
        for (const auto& [campo, nome] : kDatasDoTitulo) t.*campo = LerDataBB(Texto(j, nome));
        t.ValorDocumento = Moeda(j, "valorOriginalTituloCobranca");
        t.ValorAtual = Numero(j, "valorAtualTituloCobranca");
        t.ValorPago = Moeda(j, "valorPagoSacado");
        t.ValorRecebido = Moeda(j, "valorCreditoCedente");
        t.ValorMoraJuros = Moeda(j, "valorJuroMoraRecebido");
        t.ValorDesconto = Moeda(j, "valorDescontoUtilizado");
        t.ValorOutrosCreditos = Moeda(j, "valorOutroRecebido");
        t.ValorIOF = Moeda(j, "valorImpostoSobreOprFinanceirasRecebidoTitulo");
        t.ValorAbatimento = Moeda(j, "valorAbatimentoTotal");
        t.valorAbatimentoTituloCobranca = Moeda(j, "valorAbatimentoTituloCobranca");
        // The bank reports the fine as an amount received. It goes into PercentualMulta, and
        // MultaValorFixo is set to say that it is no percentage.
        t.PercentualMulta = Numero(j, "valorMultaRecebido");
        t.MultaValorFixo = true;
        t.CodigoEstadoTituloCobranca = Texto(j, "codigoEstadoTituloCobranca");
        if (const char* e = Procurar(kEstados, Inteiro(j, "codigoEstadoTituloCobranca"))) t.EstadoTituloCobranca = e;
        t.CodigoCanalTituloCobranca = Texto(j, "codigoCanalPagamento");
        // Runs after the state lookup so that a known write-off reason replaces the state's text.
        // State 7 with write-off type 10 ends as "COMANDADA CLIENTE - ARQUIVO", while the state
        // code remains "7". An unknown type keeps the state's text.
        if (const char* e = Procurar(kBaixas, Inteiro(j, "codigoTipoBaixaTitulo"))) t.EstadoTituloCobranca = e;
        t.CodigoOcorrenciaCartorio = std::to_string(Inteiro(j, "codigoOcorrenciaCartorio"));
        t.Sacado.CNPJCPF = Texto(j, "numeroInscricaoSacadoCobranca");
        t.Sacado.NomeSacado = Texto(j, "nomeSacadoCobranca");
        t.Sacado.Logradouro = Texto(j, "textoEnderecoSacadoCobranca");
        t.Sacado.Bairro = Texto(j, "nomeBairroSacadoCobranca");
        t.Sacado.Cidade = Texto(j, "nomeMunicipioSacadoCobranca");
        break;
      }
      // Creating and cancelling a PIX read the same three values and leave the other title fields
      // untouched.
      case TOperacao::tpPIXCriar:
      case TOperacao::tpPIXCancelar: Pix(t, j); break;
      case TOperacao::tpPIXConsultar:
        id.NossoNum = Texto(j, "id");
        t.NossoNumero = id.NossoNum;
        t.ValorDocumento = Moeda(j, "valorOriginalTituloCobranca");
        t.DataRegistro = LerDataBB(Texto(j, "dataRegistroTituloCobranca"));
        Pix(t, j);
        break;
      default: break;
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// Reads a page of titles into one return per item. The first return is made before the body is
// examined, so it can carry the rejections of an empty or refused answer.
bool TRetornoEnvio_BancoBrasil_API::LerListaRetorno() {
  TFiscBoletoRetornoWS* r = &NovoRetornoDaLista();
  if (FFiscTitulo) r->DadosRet.IDBoleto.NossoNum = FFiscTitulo->LerNossoNumero();
  if (FRetWS.empty()) {
    RespostaVazia(*r, FHTTPResultCode);
    return true;
  }
  const json j = json::parse(FRetWS);
  (void)j.get_ref<const json::object_t&>();
  try {
    r->JSON = CompactJsonKeepingOrder(FRetWS);
    // Errors are looked for whatever the HTTP status, whereas LerRetorno does so only from 400 up.
    for (const json& e : Lista(j, "erros")) {
      TFiscBoletoRejeicao& rej = Rejeicao(*r, Texto(e, "codigoMensagem"), Texto(e, "textoMensagem"));
      rej.Versao = Texto(e, "versaoMensagem");
      rej.Ocorrencia = Texto(e, "codigoRetorno");
    }
    if (!Texto(j, "error").empty()) Rejeicao(*r, Texto(j, "statusCode"), Texto(j, "message")).Versao = Texto(j, "error");
    if (r->ListaRejeicao().Count() > 0) return true;
    bool primeiroItem = true;
    for (const json& e : Lista(j, "boletos")) {
      TFiscBoletoRetornoWS* w = &RetornoDoItem(*r, primeiroItem);
      // The paging marks belong to the whole answer but are copied into each item's return, so a
      // caller can read them from any item. An answer without items does not set them.
      w->indicadorContinuidade = Texto(j, "indicadorContinuidade") == "S";
      w->proximoIndice = static_cast<int>(Inteiro(j, "proximoIndice"));
      TFiscBoletoIDBoleto& id = w->DadosRet.IDBoleto;
      TFiscBoletoTituloRet& t = w->DadosRet.TituloRet;
      // These three are emptied first and then copied to the title, so no text left in the return
      // can pass for this item's barcode, typed line or address.
      id.CodBarras.clear();
      id.LinhaDig.clear();
      id.URL.clear();
      id.NossoNum = Texto(e, "numeroBoletoBB");
      // Without a number from the bank, the title in hand supplies it, if there is one.
      if (id.NossoNum.empty() && FFiscTitulo) id.NossoNum = FFiscTitulo->LerNossoNumero();
      t.CodBarras = id.CodBarras;
      t.LinhaDig = id.LinhaDig;
      t.URL = id.URL;
      t.NossoNumero = id.NossoNum;
      // Computed from the number settled above, so a fallback that is not 20 characters long
      // leaves this field empty.
      t.NossoNumeroCorrespondente = TrataNossoNumero(id.NossoNum);
      t.Vencimento = LerDataBB(Texto(e, "dataVencimento"));
      t.ValorDocumento = Moeda(e, "valorOriginal");
      // Reduced to digits because these fields may come with other characters around the number.
      t.Carteira = text::OnlyDigits(Texto(e, "carteiraConvenio"));
      t.Modalidade = static_cast<int>(Inteiro(e, "variacaoCarteiraConvenio"));
      t.CodigoEstadoTituloCobranca = text::OnlyDigits(Texto(e, "codigoEstadoTituloCobranca"));
      t.EstadoTituloCobranca = Texto(e, "estadoTituloCobranca");
      t.Contrato = Texto(e, "contrato");
      t.DataRegistro = LerDataBB(Texto(e, "dataRegistro"));
      t.DataMovimento = LerDataBB(Texto(e, "dataMovimento"));
      t.DataCredito = LerDataBB(Texto(e, "dataCredito"));
      for (const auto& [campo, nome] : kDatasDoTitulo) t.*campo = LerDataBB(Texto(e, nome));
      t.ValorAtual = Numero(e, "valorAtual");
      t.ValorPago = Moeda(e, "valorPago");
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// Registers builder and reader together for the API variant of the bank. The lambdas create a
// fresh object at each call and hand over its ownership.
void RegistrarBancoBrasilAPI() {
  RegistrarParBoletoWS({TFiscTipoCobranca::cobBancoDoBrasilAPI, {},
                        [](TBoletoWSDispatcher& d) { return std::make_unique<TBoletoW_BancoBrasil_API>(d); },
                        [](TFiscBoleto& b) { return std::make_unique<TRetornoEnvio_BancoBrasil_API>(b); }, ""});
}

}  // namespace quinvo::boleto
