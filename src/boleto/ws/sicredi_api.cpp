/*
 * Registers, changes, writes off and queries payment slips through Sicredi's REST API, in two
 * generations chosen by the configured version. On the request side, GerarDados picks the HTTP
 * method and body for the current operation, while DefinirURL, GerarHeader and the OAuth methods
 * supply the address, headers and token. A change fixes part of its own path while its body is
 * built, so the body must come before the address. On the answer side, LerRetorno reads the reply
 * for one title and LerListaRetorno a page of paid titles. Both sides decide the generation with
 * SicrediSegundaGeracao, so request and parser agree.
 */
#include "boleto/ws/sicredi_api.h"

#include "boleto/core/banco.h"
#include "boleto/core/conversao.h"
#include "boleto/ws/bank_text.h"
#include "boleto/ws/json_fields.h"
#include "boleto/ws/oauth.h"
#include "boleto/ws/sicredi_ecomm.h"
#include "dfe/text/fiscal_text.h"
#include "platform/base/strings.h"
#include "platform/base/text.h"

namespace quinvo::boleto {

using ojson = nlohmann::ordered_json;
using namespace wsjson;
using wstexto::Esquerda;

namespace {

constexpr const char* kHost = "https://api-parceiro.sicredi.com.br";

// Pairs the program's short document-type code with the word sent in "especieDocumento".
struct Especie {
  const char* sigla;
  const char* codigo;
};
constexpr Especie kEspecies[] = {{"DMI", "DUPLICATA_MERCANTIL_INDICACAO"},
                                 {"DR", "DUPLICATA_RURAL"},
                                 {"NP", "NOTA_PROMISSORIA"},
                                 {"NR", "NOTA_PROMISSORIA_RURAL"},
                                 {"NS", "NOTA_SEGUROS"},
                                 {"RC", "RECIBO"},
                                 {"LC", "LETRA_CAMBIO"},
                                 {"ND", "NOTA_DEBITO"},
                                 {"DSI", "DUPLICATA_SERVICO_INDICACAO"},
                                 {"OS", "OUTROS"},
                                 {"O", "BOLETO_PROPOSTA"},
                                 {"P", "CARTAO_CREDITO"}};

// Exact, case-sensitive lookup. An unlisted or empty code is not refused: "DM", for instance, is
// sent as DUPLICATA_MERCANTIL_INDICACAO, the same as "DMI".
std::string CodigoEspecie(const std::string& especie) {
  for (const Especie& e : kEspecies)
    if (especie == e.sigla) return e.codigo;
  return "DUPLICATA_MERCANTIL_INDICACAO";
}

// The three percentage kinds give PERCENTUAL; every other kind, including none at all, is sent as
// a fixed amount.
std::string CodigoTipoDesconto(TFiscTipoDesconto t) {
  return t == TFiscTipoDesconto::tdPercentualAteDataInformada ||
                 t == TFiscTipoDesconto::tdPercentualSobreValorNominalDiaCorrido ||
                 t == TFiscTipoDesconto::tdPercentualSobreValorNominalDiaUtil
             ? "PERCENTUAL"
             : "VALOR";
}

// CodigoMora, when filled, decides alone, and CodigoMoraJuros is looked at only when it is empty.
// With CodigoMora "B" the answer is PERCENTUAL even if CodigoMoraJuros names a fixed amount. The
// exceptions stop the registration before anything is sent, since they are raised while the body
// is being built.
std::string CodigoTipoJuros(const TFiscTitulo& t) {
  if (!t.CodigoMora.empty()) {
    if (t.CodigoMora == "B") return "PERCENTUAL";
    if (t.CodigoMora == "C") throw std::runtime_error("Tipo de juros C não é previsto até o manual Versão 3.9.1 ");
    return "VALOR";
  }
  // Written as a negated comparison, so zero and negative interest both give an empty type.
  // GerarInclusao makes the same test before it calls, so it never sends that empty text.
  if (!(t.ValorMoraJuros > 0)) return {};
  switch (t.CodigoMoraJuros) {
    case TFiscCodigoJuros::cjTaxaMensal:
    case TFiscCodigoJuros::cjTaxaDiaria: return "PERCENTUAL";
    // An exempt title that still carries an interest amount contradicts itself, so it is refused
    // rather than sent as either kind.
    case TFiscCodigoJuros::cjIsento: throw std::runtime_error("Tipo de CodigoMoraJuros não permitido");
    default: return "VALOR";
  }
}

// One discount step of a title: the last date it holds and its amount or percentage, whose kind
// comes from the title's TipoDesconto.
struct Desconto {
  TFiscData data;
  TFiscMoeda valor;
};

// The discounts the bank takes: dated after 2000, with an amount, and only
// without a discount per day of early payment.
std::vector<std::pair<int, Desconto>> Descontos(const TFiscTitulo& t) {
  // The number in each pair is the discount's own position, 1 to 3, not its place in the result.
  // If only the second discount qualifies, the list holds one pair numbered 2 and the body gets
  // "valorDesconto2" and "dataDesconto2".
  std::vector<std::pair<int, Desconto>> out;
  const Desconto d[] = {{t.DataDesconto, t.ValorDesconto}, {t.DataDesconto2, t.ValorDesconto2}, {t.DataDesconto3, t.ValorDesconto3}};
  for (int k = 0; k < 3; ++k)
    if (d[k].data > DataBoleto(2000, 1, 1) && d[k].valor > 0 && t.ValorDescontoAntDia == 0) out.push_back({k + 1, d[k]});
  return out;
}

std::string Iso(TFiscData d) { return Data(d, "yyyy-mm-dd"); }

// Only a document of 11 characters counts as a natural person; any other length, an empty one
// included, is sent as PESSOA_JURIDICA. The braces become a JSON object, not an array, because
// each inner pair starts with a string.
ojson Pessoa(const std::string& cnpjcpf) {
  const std::string doc = wstexto::Documento(cnpjcpf);
  return {{"tipoPessoa", doc.size() == 11 ? "PESSOA_FISICA" : "PESSOA_JURIDICA"}, {"documento", doc}};
}

// Builds the payer within the field sizes used here, cutting text by length instead of refusing
// it. Phone and e-mail are left out when empty, while the other fields are sent even if blank.
ojson Pagador(const TFiscSacado& s) {
  ojson j = Pessoa(s.CNPJCPF);
  j["nome"] = Esquerda(s.NomeSacado, 40);
  std::string l = text::Trim(s.Logradouro);
  const std::string n = text::Trim(s.Numero);
  const size_t tn = wstexto::Caracteres(n);
  // Street, comma and number share 40 characters, and the street is what gives way. With the
  // number "1500" (4) and a street of 50 characters, 4 + 50 + 1 exceeds 40, so the street keeps 39
  // - 4 = 35 and the whole is 35 + 1 + 4 = 40. The test for 39 also keeps the unsigned subtraction
  // from wrapping round on a very long number.
  if (tn + wstexto::Caracteres(l) + 1 > 40) l = Esquerda(l, tn >= 39 ? 0 : 39 - tn);
  j["endereco"] = l + "," + n;
  j["cidade"] = Esquerda(s.Cidade, 25);
  j["uf"] = Esquerda(s.UF, 2);
  j["cep"] = text::OnlyDigits(s.CEP).substr(0, 8);
  if (!s.Fone.empty()) j["telefone"] = Esquerda(s.Fone, 11);
  if (!s.Email.empty()) j["email"] = Esquerda(s.Email, 40);
  return j;
}

// Builds the guarantor as final beneficiary. Document and name are sent as they are, and the
// address and contact fields only when they hold something. GerarInclusao calls it only when the
// guarantor has a document.
ojson GerarBeneficiarioFinal(const TFiscSacadoAvalista& a) {
  ojson j = Pessoa(a.CNPJCPF);
  j["nome"] = a.NomeAvalista;
  const std::pair<const char*, std::string> campos[] = {{"logradouro", a.Logradouro}, {"complemento", a.Complemento},
                                                        {"numeroEndereco", a.Numero}, {"cidade", a.Cidade},
                                                        {"uf", a.UF},                 {"cep", text::OnlyDigits(a.CEP)},
                                                        {"telefone", a.Fone},         {"email", a.Email}};
  for (const auto& [nome, valor] : campos)
    if (!valor.empty()) j[nome] = valor;
  return j;
}

// The break is added only once some text has been gathered, so leading empty lines vanish: an
// empty line followed by "A" gives just "A", and a list of empty lines gives an empty text.
// GerarMensagens relies on that to tell whether there is anything to send.
std::string Linhas(const std::vector<std::string>& l) {
  std::string s;
  for (const std::string& x : l) s += (s.empty() ? "" : "\r\n") + x;
  return s;
}

std::string AlteracaoRecusada(const std::string& classe, const std::string& detalhe) {
  return classe + "Operação " + detalhe + " nao Implementado para este Banco";
}

}  // namespace

// Trims and upper-cases first, so " v2 " and "2" both mean the second generation. Whatever is not
// recognised as 2, an empty setting included, falls to the first.
bool SicrediSegundaGeracao(const std::string& versao) {
  const std::string v = text::UpperAscii(text::Trim(versao));
  return v == "V2" || wstexto::Inteiro(v, 0) == 2;
}

TBoletoW_Sicredi_APIV2::TBoletoW_Sicredi_APIV2(TBoletoWSDispatcher& ws) : TBoletoWSREST(ws) {
  FPAccept = "application/json";
  // DefinirURL resolves the host with the same key and the same constant, so the token and the
  // service calls go to one host. Change both places together.
  const std::string host = wstexto::Host(Boleto().Configuracoes.WebService, "sicredi.api", kHost);
  // Only the token address of the account's environment; the sandbox has none.
  switch (Boleto().Configuracoes.WebService.Ambiente) {
    case TTipoAmbienteWS::tawsProducao: FOAuth->URL().URLProducao() = host + "/auth/openapi/token"; break;
    case TTipoAmbienteWS::tawsHomologacao: FOAuth->URL().URLHomologacao() = host + "/sb/auth/openapi/token"; break;
    default: break;
  }
  FOAuth->SetPayload(true);
}

// Read from the settings on each call, not stored, so a version changed after construction takes
// effect on the next request.
bool TBoletoW_Sicredi_APIV2::V2() const { return SicrediSegundaGeracao(Boleto().Configuracoes.WebService.VersaoDF); }

// Gives the digits of the formatted number, without separators. Without a title it gives an empty
// text instead of following a null pointer; DefinirURL depends on this, since it asks for the
// number even for a list query, which needs no title.
std::string TBoletoW_Sicredi_APIV2::MontarNossoNumero() const {
  return FTitulo ? text::OnlyDigits(Boleto().Banco().BancoClass().MontarCampoNossoNumero(*FTitulo)) : std::string();
}

// The ClientID and ClientSecret settings travel as username and password of a password grant; the
// API key goes separately, in a header set by ObterTokenAutenticacao.
void TBoletoW_Sicredi_APIV2::MontarParamsOAuth() {
  const TFiscCedenteWS& c = Boleto().Cedente.CedenteWS;
  // Form values encoded: a password holding "&" or "=" reaches the bank whole.
  FParamsOAuth = "username=" + PercentEncode(c.ClientID) + "&password=" + PercentEncode(c.ClientSecret) +
                 "&scope=" + PercentEncode(c.Scope) + "&grant_type=password";
}

// Prepares the token request and leaves the exchange to the base class. The headers are cleared
// and added again on each call, so repeated titles start from an empty list. No authorization
// header is used because the credentials are in the form body from MontarParamsOAuth.
std::string TBoletoW_Sicredi_APIV2::ObterTokenAutenticacao() {
  FOAuth->ClearHeaderParams();
  FOAuth->SetContentType("application/x-www-form-urlencoded");
  FOAuth->SetPayload(true);
  FOAuth->SetAuthorizationType(TpAuthorizationType::atNoAuth);
  FOAuth->AddHeaderParam("context", "COBRANCA").AddHeaderParam("x-api-key", Boleto().Cedente.CedenteWS.KeyUser);
  return TBoletoWSREST::ObterTokenAutenticacao();
}

void TBoletoW_Sicredi_APIV2::DefinirAuthorization() { FPAuthorization = "Authorization: Bearer " + ObterTokenAutenticacao(); }

// Only the list query is declared as a form; the detailed query, though also a GET, keeps the JSON
// type.
void TBoletoW_Sicredi_APIV2::DefinirContentType() {
  FPContentType = Boleto().Configuracoes.WebService.Operacao == TOperacao::tpConsulta ? "application/x-www-form-urlencoded"
                                                              : "application/json; charset=utf-8";
}

void TBoletoW_Sicredi_APIV2::DefinirKeyUser() { FPKeyUser = "x-api-key: " + Boleto().Cedente.CedenteWS.KeyUser; }

// Checks the branch's two-character AgenciaDigito first, because it is sent as "posto" and a wrong
// length would name no valid one. The check comes before the old headers are cleared, so a refusal
// leaves them as they were.
void TBoletoW_Sicredi_APIV2::GerarHeader() {
  const TFiscCedente& c = Boleto().Cedente;
  if (wstexto::Caracteres(c.AgenciaDigito) != 2) throw dfe::EFiscException("Agência necessidade de dois digitos!");
  ClearHeaderParams();
  DefinirContentType();
  DefinirKeyUser();
  AddHeaderParam("posto", c.AgenciaDigito).AddHeaderParam("cooperativa", text::OnlyDigits(c.Agencia));
  const TOperacao op = Boleto().Configuracoes.WebService.Operacao;
  // A change or a write-off names the beneficiary nowhere else: registration has it in the body
  // and both queries have it in the address.
  if (op == TOperacao::tpAltera || op == TOperacao::tpBaixa) AddHeaderParam("codigoBeneficiario", c.CodigoCedente);
}

// Sets the base address for each environment and then the path of the current operation. For a
// change it appends FComando, which GerarAlteracao fills, so the path is complete only when the
// body was built first. The filter methods called here can throw on missing or unsupported
// settings.
void TBoletoW_Sicredi_APIV2::DefinirURL() {
  const std::string host = wstexto::Host(Boleto().Configuracoes.WebService, "sicredi.api", kHost);
  const std::string base = V2() ? "/cobranca/boleto/v1" : "/cobranca/v1";
  FPURL->URLProducao() = host + base;
  FPURL->URLHomologacao() = host + (V2() ? "/sb/cobranca/boleto/v1" : "/sb/cobranca/v1");
  // Cleared so that no address left from earlier can be used; there is no sandbox for this
  // service, just as the constructor sets no token address for it.
  FPURL->URLSandBox().clear();
  const std::string nn = PercentEncode(MontarNossoNumero());
  switch (Boleto().Configuracoes.WebService.Operacao) {
    case TOperacao::tpInclui: FPURL->SetPathURI("/boletos"); break;
    case TOperacao::tpAltera: FPURL->SetPathURI("/boletos/" + nn + FComando); break;
    case TOperacao::tpBaixa: FPURL->SetPathURI("/boletos/" + nn + "/baixa"); break;
    case TOperacao::tpConsulta:
      FPURL->SetPathURI((V2() ? "/boletos/liquidados/dia?" : "/cobranca-financeiro/movimentacoes?") + FiltroLista());
      break;
    case TOperacao::tpConsultaDetalhe: FPURL->SetPathURI("/boletos?" + MontarFiltroDetalhe()); break;
    default: OperacaoNaoImplementada(ClassName(), Boleto().Configuracoes.WebService.Operacao);
  }
}

// Builds the registration body from the current title, which must be set, as FTitulo is followed
// without a check. Optional groups are added only when their amount or document is present, and
// the ordered JSON type keeps the fields in the order they are written here.
std::string TBoletoW_Sicredi_APIV2::GerarInclusao() const {
  const TFiscTitulo& t = *FTitulo;
  const TFiscCedente& c = Boleto().Cedente;
  ojson j;
  j["tipoCobranca"] = c.CedenteWS.IndicadorPix ? "HIBRIDO" : "NORMAL";
  j["codigoBeneficiario"] = c.CodigoCedente;
  j["especieDocumento"] = CodigoEspecie(t.EspecieDoc);
  j["nossoNumero"] = MontarNossoNumero();
  j["seuNumero"] = t.SeuNumero;
  j["dataVencimento"] = Iso(t.Vencimento);
  // The protest date becomes a count of days after the due date: due on the 10th with protest on
  // the 15th gives 5. A title without a protest date sends no field.
  if (t.DataProtesto > 0) j["diasProtestoAuto"] = static_cast<long long>(t.DataProtesto - t.Vencimento);
  if (t.DiasDeNegativacao > 0) j["diasNegativacaoAuto"] = t.DiasDeNegativacao;
  j["valor"] = Valor(t.ValorDocumento);
  for (const auto& [k, d] : Descontos(t)) {
    // The kind is common to all the discounts, so each turn rewrites the same key. Being inside
    // the loop, it is sent only when at least one discount qualifies.
    j["tipoDesconto"] = CodigoTipoDesconto(t.TipoDesconto);
    j["valorDesconto" + std::to_string(k)] = Valor(d.valor);
    j["dataDesconto" + std::to_string(k)] = Iso(d.data);
  }
  // Never sent along with the numbered discounts: Descontos returns nothing as soon as the
  // discount per day is not zero.
  if (t.ValorDescontoAntDia > 0) j["descontoAtencipado"] = Valor(t.ValorDescontoAntDia);
  if (t.ValorMoraJuros > 0) {
    // This call can throw for the interest kinds that are not accepted, which abandons the whole
    // body.
    j["tipoJuros"] = CodigoTipoJuros(t);
    if (t.CodigoMoraJuros == TFiscCodigoJuros::cjTaxaMensal) j["tipoJurosPercentual"] = "MENSAL";
    if (t.CodigoMoraJuros == TFiscCodigoJuros::cjTaxaDiaria) j["tipoJurosPercentual"] = "DIARIO";
    j["juros"] = t.ValorMoraJuros;
  }
  if (t.PercentualMulta > 0) j["multa"] = t.PercentualMulta;
  j["pagador"] = Pagador(t.Sacado);
  if (!t.Sacado.SacadoAvalista.CNPJCPF.empty()) j["beneficiarioFinal"] = GerarBeneficiarioFinal(t.Sacado.SacadoAvalista);
  GerarMensagens(j);
  GerarInformativos(j);
  return j.dump();
}

// Adds up to four messages, each trimmed and cut to 80 characters, and no field when they are all
// blank. The first four lines are taken by position: a blank line among them uses one of the
// places and is sent as an empty text.
void TBoletoW_Sicredi_APIV2::GerarMensagens(ojson& j) const {
  const TFiscTitulo& t = *FTitulo;
  if (text::Trim(Linhas(t.Mensagem)).empty()) return;
  ojson m = ojson::array();
  for (size_t i = 0; i < t.Mensagem.size() && i < 4; ++i) m.push_back(Esquerda(text::Trim(t.Mensagem[i]), 80));
  j["mensagens"] = m;
}

// Adds up to five lines of 80 characters. Unlike the messages, they are not trimmed, so leading
// spaces used for alignment are kept.
void TBoletoW_Sicredi_APIV2::GerarInformativos(ojson& j) const {
  const TFiscTitulo& t = *FTitulo;
  // A list holding lines has a text, blank lines included.
  if (t.Informativo.empty()) return;
  ojson m = ojson::array();
  for (size_t i = 0; i < t.Informativo.size() && i < 5; ++i) m.push_back(Esquerda(t.Informativo[i], 80));
  j["informativos"] = m;
}

// A write-off needs no data beyond the number in the path, so the body is an empty JSON object.
std::string TBoletoW_Sicredi_APIV2::GerarBaixa() const { return "{}"; }

// Like the other change methods, fills two things that belong together: FComando, the end of the
// path that DefinirURL will use, and the matching field of the body.
void TBoletoW_Sicredi_APIV2::AlterarAbatimento(ojson& j) {
  FComando = "/conceder-abatimento";
  j["valorAbatimento"] = Valor(FTitulo->ValorAbatimento);
}

void TBoletoW_Sicredi_APIV2::AlterarVencimento(ojson& j) {
  FComando = "/data-vencimento";
  j["dataVencimento"] = Iso(FTitulo->Vencimento);
}

// Sends only the amounts, yet Descontos still demands a date after 2000 for each one and no
// discount per day. A title with a new amount but no date therefore counts as having no discount
// and is refused here.
void TBoletoW_Sicredi_APIV2::AlterarDesconto(ojson& j) {
  FComando = "/desconto";
  for (const auto& [k, d] : Descontos(*FTitulo)) j["valorDesconto" + std::to_string(k)] = Valor(d.valor);
  // Works as a test for "no discount found" because GerarAlteracao hands over an empty object; a
  // field added before this call would defeat it.
  if (j.empty())
    throw EFiscBoletoWSException(
        ClassName() + "Para requisições de alteração de desconto é necessário informar ao menos um dos campo de desconto!");
}

void TBoletoW_Sicredi_APIV2::AlterarJuros(ojson& j) {
  FComando = "/juros";
  j["valorOuPercentual"] = FTitulo->ValorMoraJuros;
}

// The counterpart of AlterarDesconto: sends only the dates, under "data1" to "data3", but a
// discount without an amount is skipped by Descontos as well.
void TBoletoW_Sicredi_APIV2::AlterarDataDesconto(ojson& j) {
  FComando = "/data-desconto";
  for (const auto& [k, d] : Descontos(*FTitulo)) j["data" + std::to_string(k)] = Iso(d.data);
  if (j.empty())
    throw EFiscBoletoWSException(ClassName() +
                                 " Para requisições de alteração de data desconto é necessário informar ao "
                                 "menos um dos campo de data desconto!");
}

// Chooses the change from the title's occurrence, and for the "other data" occurrence from its
// complement. One request carries one change only, since each has its own path. Unsupported
// choices throw with their numeric code, so nothing is sent for them.
std::string TBoletoW_Sicredi_APIV2::GerarAlteracao() {
  const TFiscTitulo& t = *FTitulo;
  const TFiscTipoOcorrencia tipo = t.OcorrenciaOriginal.Tipo;
  // Must start as an object and not as null, so that a body is always written as braces and the
  // emptiness tests of the discount changes hold.
  ojson j = ojson::object();
  switch (tipo) {
    case TFiscTipoOcorrencia::toRemessaConcederAbatimento: AlterarAbatimento(j); break;
    case TFiscTipoOcorrencia::toRemessaAlterarVencimento: AlterarVencimento(j); break;
    case TFiscTipoOcorrencia::toRemessaAlterarOutrosDados:
      switch (t.OcorrenciaOriginal.ComplementoOutrosDados) {
        case TFiscComplementoOcorrenciaOutrosDados::TCompDesconto: AlterarDesconto(j); break;
        case TFiscComplementoOcorrenciaOutrosDados::TCompJurosDia: AlterarJuros(j); break;
        case TFiscComplementoOcorrenciaOutrosDados::TCompDataLimiteDesconto: AlterarDataDesconto(j); break;
        default:
          throw EFiscBoletoWSException(AlteracaoRecusada(
              ClassName(), "  RequisicaoAltera/Operação/tpAltera para ocorrência 31 - Complemento - " +
                               std::to_string(static_cast<int>(t.OcorrenciaOriginal.ComplementoOutrosDados))));
      }
      break;
    default:
      throw EFiscBoletoWSException(AlteracaoRecusada(
          ClassName(), " RequisicaoAltera/Operação/tpAltera para ocorrência " + std::to_string(static_cast<int>(tipo))));
  }
  return j.dump();
}

namespace {
std::string Juntar(const std::vector<std::string>& itens) {
  std::string q;
  for (const std::string& i : itens) q += (q.empty() ? "" : "&") + i;
  return q;
}
}  // namespace

// Second-generation filter: paid titles of a single day. Only the start of the period is used, so
// a longer period needs one query per day. It accepts no other situation than isbBaixado, even
// though the bank's path speaks of liquidated slips.
std::string TBoletoW_Sicredi_APIV2::MontarFiltroLiquidados() const {
  const TFiscBoletoWSFiltroConsulta& f = Boleto().Configuracoes.WebService.Filtro;
  const TFiscCedente& c = Boleto().Cedente;
  if (f.indicadorSituacao != TFiscIndicadorSituacaoBoleto::isbBaixado)
    throw EFiscBoletoWSException(ClassName() + " Informar somente situação baixados. ");
  if (c.CodigoCedente.empty()) throw EFiscBoletoWSException(ClassName() + " Obrigatório informar o codigoCedente. ");
  std::vector<std::string> itens = {"codigoBeneficiario=" + PercentEncode(c.CodigoCedente),
                                    "dia=" + Data(f.dataMovimento.DataInicio, "dd/mm/yyyy")};
  // Page zero is left out of the address here, whereas the first generation sends it.
  if (f.indiceContinuidade > 0) itens.push_back("pagina=" + std::to_string(f.indiceContinuidade));
  return Juntar(itens);
}

// First-generation filter: credit movements of a single day, again taken from the start of the
// period. The situation asked for is not checked here, unlike in MontarFiltroLiquidados.
std::string TBoletoW_Sicredi_APIV2::MontarFiltroMovimentacoes() const {
  const TFiscBoletoWSFiltroConsulta& f = Boleto().Configuracoes.WebService.Filtro;
  const TFiscCedente& c = Boleto().Cedente;
  std::vector<std::string> itens = {"codigoBeneficiario=" + text::FitLeft(text::OnlyDigits(c.CodigoCedente), 5),
                                    "agencia=" + text::FitLeft(text::OnlyDigits(c.Agencia), 4),
                                    "dataLancamento=" + Data(f.dataMovimento.DataInicio, "dd/mm/yyyy"),
                                    "tipoMovimento=CREDITO"};
  // Pages count from zero, so zero is a real page and is sent; only a negative index leaves the
  // field out. LerListaRetorno uses the same counting to tell whether more pages follow.
  if (f.indiceContinuidade >= 0) itens.push_back("pagina=" + std::to_string(f.indiceContinuidade));
  return Juntar(itens);
}

std::string TBoletoW_Sicredi_APIV2::FiltroLista() const { return V2() ? MontarFiltroLiquidados() : MontarFiltroMovimentacoes(); }

std::string TBoletoW_Sicredi_APIV2::MontarFiltroDetalhe() const {
  const TFiscCedente& c = Boleto().Cedente;
  if (c.CodigoCedente.empty()) throw EFiscBoletoWSException(ClassName() + " Obrigatório informar o codigoCedente. ");
  return "codigoBeneficiario=" + PercentEncode(c.CodigoCedente) + "&nossoNumero=" + PercentEncode(MontarNossoNumero());
}

// Ties each operation to its HTTP method and to the function that builds its body.
void TBoletoW_Sicredi_APIV2::GerarDados() {
  // Forgets the path ending of the previous title, so a change that is refused before choosing its
  // own cannot leave an old one behind.
  FComando.clear();
  // A query carries no body (an earlier title's body is not sent again);
  // its filter is checked while the request is built.
  DefinirPedido({
      {TOperacao::tpInclui, TMetodoHTTP::htPOST, [this] { return GerarInclusao(); }},
      {TOperacao::tpAltera, TMetodoHTTP::htPATCH, [this] { return GerarAlteracao(); }},
      {TOperacao::tpBaixa, TMetodoHTTP::htPATCH, [this] { return GerarBaixa(); }, true},
      {TOperacao::tpConsulta, TMetodoHTTP::htGET,
       [this] {
         FPDadosMsg.clear();
         (void)FiltroLista();
         return std::string();
       },
       true},
      {TOperacao::tpConsultaDetalhe, TMetodoHTTP::htGET,
       [this] {
         FPDadosMsg.clear();
         (void)MontarFiltroDetalhe();
         return std::string();
       },
       true},
  });
}

// ---- answers

namespace {

// A text given to a list of lines, as a string list's text is set.
std::vector<std::string> LinhasDoTexto(const std::string& texto) {
  TStrings l;
  l.SetText(texto);
  return l.Lines();
}

// Takes two characters at fixed places of an ISO date and time: "2024-03-15T10:20:30" gives
// "10:20:30". The length test keeps substr from throwing on a shorter text; a date alone gives
// "::".
std::string LerHora(const std::string& s) {
  auto parte = [&](size_t p) { return p < s.size() ? s.substr(p, 2) : std::string(); };
  return parte(11) + ":" + parte(14) + ":" + parte(17);
}

// Reduces the bank's nine-character number to the sequence at its end, without leading zeros. For
// "211000427" the last six are "000427": the complete form gives "427", while the short one drops
// the final digit and gives "42". Any other length gives an empty text.
std::string ExtrairNossoNumero(const std::string& nn, bool completo) {
  if (wstexto::Caracteres(nn) != 9) return {};
  // Counted in letters: an accented one is one character of the nine.
  std::string s(text::FirstChars(text::LastChars(nn, 6), completo ? 6 : 5));
  const size_t p = s.find_first_not_of('0');
  // A sequence made of zeros alone keeps one of them, so it is "0" and not mistaken for a missing
  // number.
  return p == std::string::npos ? s.substr(s.size() - 1) : s.substr(p);
}

constexpr const char* kNaoEncontrado = "NÃO ENCONTRADO. O servidor não conseguiu encontrar o recurso solicitado.";
constexpr const char* kIndisponivel =
    "SERVIÇO INDISPONÍVEL. O servidor está impossibilitado de lidar com a requisição no momento. Tente mais tarde.";

// Turns an empty answer into a rejection for 404 and 503 only. Any other status adds nothing, and
// the callers still report the answer as read.
void RespostaVazia(TFiscBoletoRetornoWS& r, int status) {
  if (status == 404) Rejeicao(r, "404", kNaoEncontrado);
  if (status == 503) {
    TFiscBoletoRejeicao& e = Rejeicao(r, "503", kIndisponivel);
    e.Versao = "ERRO INTERNO SICREDI";
    e.Ocorrencia = "ERRO INTERNO nos servidores do Sicredi.";
  }
}

// Reads both error shapes: one error at the top level and a list under "erros"; an answer holding
// both gives several rejections. The caller names the top-level key that holds the code: "status"
// for a single title, "code" for a list.
void Erros(TFiscBoletoRetornoWS& r, const json& j, const char* codigo) {
  if (!Texto(j, "error").empty()) Rejeicao(r, Texto(j, codigo), Texto(j, "message")).Versao = Texto(j, "error");
  for (const json& e : Lista(j, "erros")) Rejeicao(r, Texto(e, "status"), Texto(e, "message"));
}

// Copies from the identifiers to the title, so IDBoleto must be filled first. LerDetalhe works the
// other way round and does not use it.
void Identificadores(TFiscBoletoRetornoWS& r, bool completo) {
  TFiscBoletoIDBoleto& id = r.DadosRet.IDBoleto;
  TFiscBoletoTituloRet& t = r.DadosRet.TituloRet;
  t.CodBarras = id.CodBarras;
  t.LinhaDig = id.LinhaDig;
  t.NossoNumero = id.NossoNum;
  t.NossoNumeroCorrespondente = ExtrairNossoNumero(id.NossoNum, completo);
}

// Fills the title from a detailed answer in layers, where later steps overwrite earlier ones: the
// general payment date first, then the dates of the state found, then the settlement data. Moving
// these blocks would change which value remains.
void LerDetalhe(TFiscBoletoRetornoWS& r, const json& j, bool v2, bool completo) {
  TFiscBoletoTituloRet& t = r.DadosRet.TituloRet;
  TFiscBoletoIDBoleto& id = r.DadosRet.IDBoleto;
  t.CodBarras = Texto(j, "codigoBarras");
  t.LinhaDig = Texto(j, "linhaDigitavel");
  t.Carteira = Texto(j, "carteira");
  t.SeuNumero = Texto(j, "seuNumero");
  t.NossoNumero = Texto(j, "nossoNumero");
  id.CodBarras = t.CodBarras;
  id.LinhaDig = t.LinhaDig;
  id.NossoNum = t.NossoNumero;
  t.NossoNumeroCorrespondente = ExtrairNossoNumero(t.NossoNumero, completo);
  t.Sacado.NomeSacado = Texto(Objeto(j, "pagador"), "nome");
  t.Sacado.CNPJCPF = Texto(Objeto(j, "pagador"), "documento");
  t.DataRegistro = LerDataAnoMesDia(Texto(j, "dataEmissao"));
  t.Vencimento = LerDataAnoMesDia(Texto(j, "dataVencimento"));
  // The generations name the payment date differently. In the first it also serves as the credit
  // date, until a forecast date at the end replaces it.
  const std::string pagamento = Texto(j, v2 ? "dataPagamento" : "dataMovimento");
  t.DataBaixa = LerDataAnoMesDia(pagamento);
  t.HoraBaixa = LerHora(pagamento);
  if (!v2) t.DataCredito = LerDataAnoMesDia(pagamento);
  t.ValorDocumento = Moeda(j, "valorNominal");
  t.EstadoTituloCobranca = dfe::texto::Maiusculas(Texto(j, "situacao"));
  // A reference to the upper-cased state, so the searches below ignore the case the bank sends.
  // They look for a part of the text, and if several match, the last one wins; if none does, the
  // code is left untouched.
  const std::string& e = t.EstadoTituloCobranca;
  if (e.find("EM CARTEIRA") != std::string::npos || e.find("VENCIDO") != std::string::npos) t.CodigoEstadoTituloCobranca = "1";
  if (e.find("BAIXADO POR SOLICITACAO") != std::string::npos) {
    t.CodigoEstadoTituloCobranca = "7";
    // A title written off on request was not paid, so its closing date comes from "dataBaixa" in
    // place of the payment date read above.
    t.DataBaixa = LerDataAnoMesDia(Texto(j, "dataBaixa"));
    t.HoraBaixa = LerHora(Texto(j, "dataBaixa"));
  }
  if (e.find("LIQUIDADO") != std::string::npos) t.CodigoEstadoTituloCobranca = "6";
  t.PercentualMulta = Numero(j, "valorMulta");
  t.ValorAbatimento = Moeda(j, "abatimento");
  t.ValorMoraJuros = Moeda(j, "juros");
  t.DiasDeProtesto = static_cast<int>(Inteiro(j, "diasProtesto"));
  t.TxId = Texto(j, "txId");
  t.EMV = Texto(j, "codigoQrCode");
  const json& d = Lista(j, "descontos");
  // The pointers let one loop fill the title's three separate discount fields; a fourth discount
  // from the bank is ignored.
  TFiscMoeda* valores[] = {&t.ValorDesconto, &t.ValorDesconto2, &t.ValorDesconto3};
  TFiscData* datas[] = {&t.DataDesconto, &t.DataDesconto2, &t.DataDesconto3};
  for (size_t i = 0; i < d.size() && i < 3; ++i) {
    *valores[i] = Moeda(d[i], "valorDesconto");
    *datas[i] = LerDataAnoMesDia(Texto(d[i], "dataLimite"));
  }
  // For a settled title, the interest, rebate and first discount actually applied replace the
  // agreed ones read above, and the closing date becomes the settlement date.
  if (t.CodigoEstadoTituloCobranca == "6") {
    const json& l = Objeto(j, "dadosLiquidacao");
    t.ValorPago = Moeda(l, "valor");
    t.ValorMoraJuros = Moeda(l, "juros");
    t.ValorAbatimento = Moeda(l, "abatimento");
    t.DataBaixa = LerDataAnoMesDia(Texto(l, "data"));
    t.HoraBaixa = LerHora(Texto(l, "data"));
    t.ValorDesconto = Moeda(l, "desconto");
    t.ValorMulta = Moeda(l, "multa");
  }
  // Comes last so that the bank's forecast prevails over the first generation's movement date;
  // without a forecast the earlier value stays.
  if (!Texto(j, "dataPrevisaoPagamento").empty()) t.DataCredito = LerDataAnoMesDia(Texto(j, "dataPrevisaoPagamento"));
}

// Maps a settlement type, compared in upper case, to the state code and the description given to
// the caller.
struct Liquidacao {
  const char* tipo;
  const char* codigo;
  const char* descricao;
};
constexpr Liquidacao kLiquidacoes[] = {
    {"REDE", "06", "Liquidado via rede sicredi"}, {"COMPE", "06", "Liquidado via compesacao"}, {"PIX", "PX", "Liquidado via pix"}};

// The state code and the description of a liquidation type (upper-cased).
std::string CodigoLiquidacao(const std::string& tipo) {
  for (const Liquidacao& l : kLiquidacoes)
    if (tipo == l.tipo) return l.codigo;
  return "99";
}
// An unlisted type is described by its own upper-cased name, next to the code "99", so the caller
// still sees what the bank sent. "PIX" gives "PX" and "Liquidado via pix".
std::string DescricaoLiquidacao(const std::string& tipo) {
  for (const Liquidacao& l : kLiquidacoes)
    if (tipo == l.tipo) return l.descricao;
  return tipo;
}

}  // namespace

// Reads the answer for one title. True means the answer could be read, not that the bank accepted
// it: refusals are in ListaRejeicao, which the caller must check. False means unreadable JSON or
// an exception on the way, and fields filled before the exception keep their values.
bool TRetornoEnvio_Sicredi_APIV2::LerRetorno(TFiscBoletoRetornoWS& ARetornoWS) {
  const TOperacao op = FFiscBoleto->Configuracoes.WebService.Operacao;
  AnotarEnvioEOperacao(ARetornoWS);
  if (FRetWS.empty()) {
    RespostaVazia(ARetornoWS, FHTTPResultCode);
    return true;
  }
  json j;
  if (!LerObjeto(FRetWS, j)) return false;
  try {
    ARetornoWS.JSON = CompactJsonKeepingOrder(FRetWS);
    const bool v2 = SicrediSegundaGeracao(FFiscBoleto->Configuracoes.WebService.VersaoDF);
    const bool completo = FFiscBoleto->LerNossoNumeroCompleto;
    // Must come before the reading of the fields, because the count of rejections decides further
    // down whether the success data are taken.
    if (FHTTPResultCode >= 400) Erros(ARetornoWS, j, "status");
    TFiscBoletoIDBoleto& id = ARetornoWS.DadosRet.IDBoleto;
    TFiscBoletoTituloRet& t = ARetornoWS.DadosRet.TituloRet;
    // Done whatever the status, so an answer with rejections is also passed through the detail
    // reader.
    if (op == TOperacao::tpAltera || op == TOperacao::tpConsultaDetalhe) LerDetalhe(ARetornoWS, j, v2, completo);
    if (op == TOperacao::tpBaixa) {
      t.CodigoEstadoTituloCobranca = Texto(j, "statusComando");
      id.IDBoleto = Texto(j, "transactionId");
      t.EstadoTituloCobranca = Texto(j, "tipoMensagem");
    }
    if (ARetornoWS.ListaRejeicao().Count() == 0) {
      if (op == TOperacao::tpInclui) {
        id.CodBarras = Texto(j, "codigoBarras");
        id.LinhaDig = Texto(j, "linhaDigitavel");
        id.NossoNum = Texto(j, "nossoNumero");
        t.UrlPix.clear();
        t.TxId = Texto(j, "txid");
        t.EMV = Texto(j, "qrCode");
        Identificadores(ARetornoWS, completo);
      } else if (op == TOperacao::tpBaixa) {
        t.NossoNumero = Texto(j, "nossoNumero");
        t.DataBaixa = LerDataAnoMesDia(Texto(j, "dataMovimento"));
        t.HoraBaixa = LerHora(Texto(j, "dataMovimento"));
      } else if (op == TOperacao::tpAltera) {
        t.NossoNumero = Texto(j, "nossoNumero");
        t.DataMovimento = LerDataAnoMesDia(Texto(j, "dataMovimento"));
      }
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// Reads one page of paid titles into the list of returns. The first entry is created before the
// answer is looked at, so rejections, the raw JSON and the continuation mark have a place even
// when the page holds no title. As in LerRetorno, true means read, not accepted.
bool TRetornoEnvio_Sicredi_APIV2::LerListaRetorno() {
  TFiscBoletoRetornoWS* r = &NovoRetornoDaLista();
  if (FRetWS.empty()) {
    // An empty 400 has no text of its own, so the message kept in FMsg is used; RespostaVazia
    // covers only 404 and 503.
    if (FHTTPResultCode == 400) Rejeicao(*r, "400", FMsg);
    RespostaVazia(*r, FHTTPResultCode);
    return true;
  }
  json j;
  if (!LerObjeto(FRetWS, j)) return false;
  try {
    r->JSON = CompactJsonKeepingOrder(FRetWS);
    if (FHTTPResultCode >= 400) Erros(*r, j, "code");
    if (r->ListaRejeicao().Count() > 0) return true;
    const bool v2 = SicrediSegundaGeracao(FFiscBoleto->Configuracoes.WebService.VersaoDF);
    const bool completo = FFiscBoleto->LerNossoNumeroCompleto;
    const json& itens = Lista(j, v2 ? "items" : "resultado");
    if (v2) {
      // The type is checked before the conversion, because get<bool> throws on another type and
      // would lose the whole page; a missing or odd value means no further page.
      r->indicadorContinuidade = j.is_object() && j.contains("hasNext") && j["hasNext"].is_boolean() && j["hasNext"].get<bool>();
    } else if (j.is_object() && j.contains("resultado") && j["resultado"].is_array()) {
      // Pages count from zero: with two pages in all, page 0 gives 1 < 2 and there is more, while
      // page 1 gives 2 < 2 and the list ends.
      r->indicadorContinuidade = Inteiro(j, "pagina") + 1 < Inteiro(j, "totalPaginas");
    }
    bool primeiro = true;
    for (const json& e : itens) {
      TFiscBoletoRetornoWS* w = &RetornoDoItemComCodigo(*r, primeiro);
      TFiscBoletoIDBoleto& id = w->DadosRet.IDBoleto;
      TFiscBoletoTituloRet& t = w->DadosRet.TituloRet;
      // Emptied before Identificadores copies them to the title, as no barcode or payment line is
      // read from the list items.
      id.CodBarras.clear();
      id.LinhaDig.clear();
      id.NossoNum = Texto(e, "nossoNumero");
      Identificadores(*w, completo);
      t.SeuNumero = Texto(e, "seuNumero");
      if (v2) {
        t.DataBaixa = LerDataAnoMesDia(Texto(e, "dataPagamento"));
        t.HoraBaixa = LerHora(Texto(e, "dataPagamento"));
        t.ValorAtual = Numero(e, "valor");
        t.ValorDocumento = Moeda(e, "valor");
        t.ValorRecebido = t.ValorPago = Moeda(e, "valorLiquidado");
        t.ValorMoraJuros = Moeda(e, "jurosLiquido");
        t.ValorDesconto = Moeda(e, "descontoLiquido");
        t.ValorOutrosCreditos = Moeda(e, "multaLiquida");
        t.ValorAbatimento = Moeda(e, "abatimentoLiquido");
        const std::string tipo = Texto(e, "tipoLiquidacao");
        // The type is kept as the bank wrote it in the message, before it is upper-cased for the
        // lookup.
        t.Mensagem = LinhasDoTexto(tipo);
        const std::string u = dfe::texto::Maiusculas(tipo);
        t.EstadoTituloCobranca = DescricaoLiquidacao(u);
        t.CodigoEstadoTituloCobranca = CodigoLiquidacao(u);
        t.DataCredito = LerDataAnoMesDia(Texto(e, "dataPagamento"));
      } else {
        t.DataCredito = LerDataAnoMesDia(Texto(e, "dataMovimento"));
        const std::string lanc = Texto(e, "dataLancamento");
        // The posting date is preferred as the closing date; when it is missing, the movement
        // date, already used for the credit, stands in.
        t.DataBaixa = LerDataAnoMesDia(lanc.empty() ? Texto(e, "dataMovimento") : lanc);
        t.ValorRecebido = t.ValorPago = Moeda(e, "valorMovimento");
        t.ValorDocumento = Moeda(e, "valorNominal");
        t.ValorMoraJuros = Moeda(e, "valorJuros");
        t.ValorDesconto = Moeda(e, "valorDesconto");
        t.ValorAbatimento = Moeda(e, "valorAbatimento");
        t.ValorOutrosCreditos = Moeda(e, "valorMulta");
        t.Mensagem = LinhasDoTexto(Texto(e, "tipoMovimento"));
        // First-generation items are all taken as settled, without reading a state, because the
        // filter asks for credit movements only.
        t.EstadoTituloCobranca = "LIQUIDADO";
        t.CodigoEstadoTituloCobranca = "6";
      }
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// One pair of request and answer classes serves all four spellings of the version; the generation
// is worked out later from the setting. The separate e-commerce service is registered along with
// it.
void RegistrarSicredi() {
  RegistrarParBoletoWS({TFiscTipoCobranca::cobSicred, {"V1", "1", "V2", "2"},
                        [](TBoletoWSDispatcher& d) { return std::make_unique<TBoletoW_Sicredi_APIV2>(d); },
                        [](TFiscBoleto& b) { return std::make_unique<TRetornoEnvio_Sicredi_APIV2>(b); }, ""});
  RegistrarSicrediECOMM();
}

}  // namespace quinvo::boleto
