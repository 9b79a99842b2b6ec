/*
 * Builds the vendor's requests and reads its answers from table rows, one TPedidoAgili per
 * operation. A Preparar method hands its row and the caller's values to Pedir, which checks them,
 * fills the row's template and stores the message in ArquivoEnvio. The matching TratarRetorno
 * method gives a row to LerResposta, which takes messages, fields and notes from the answer. Notes
 * found there are matched by RPS number to the notes of the component and saved. Changing a row
 * therefore affects both the request and the reading of its answer.
 */
#include "nfse/providers/agili.h"

#include "dfe/component/fisc_dfe.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/text/win1252.h"
#include "dfe/xml/fisc_xml_base.h"
#include "nfse/abrasf/writer_abrasf1.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/core/notas_fiscais.h"
#include "nfse/provider/ini_campos.h"
#include "nfse/providers/source_names.h"
#include "platform/base/text.h"

namespace quinvo::nfse {

namespace {

using namespace dfe;  // the field kinds

}  // namespace

// ---- web service ---------------------------------------------------------------

std::string TFiscNFSeXWebserviceAgili::TratarXmlRetornado(const std::string& aXML) {
  // The vendor may answer in plain text, which no XML reader could parse. "Chave inválida" becomes
  // "<a>Chave inválida</a>", and LerResposta recognises the root "a" as a refusal. Escaping keeps
  // a "&" or "<" in the text from breaking the wrapper; an empty answer stays empty.
  const std::string s = texto::TrimFisc(TFiscNFSeXWebserviceNoSoap::TratarXmlRetornado(aXML));
  if (s.empty() || s[0] == '<') return s;
  return "<a>" + texto::EscaparXml(s) + "</a>";
}

// ---- provider ------------------------------------------------------------------

// A request: its root, the element of its namespace, whether it goes out
// behind a UTF-8 declaration, its content and the checks of its values in
// order; then its answer: its date-time element (into Data), its
// protocol's and its situation's ("" none), and the element holding its
// notes ("" the root itself, always read; another only when it is there;
// null none). In the content $1 to $3 stand for the issuer's key, its
// municipal registration and the municipality's CNPJ, $4 to $6 for the
// caller's values (all escaped), $C for the issuer's CpfCnpj group and $X
// for the XML given as it is.
using TValoresAgili = std::vector<std::string>;
// The rows are constants, while elemento is a pointer to member: the namespace is looked up in the
// provider's settings when a message is built, so it follows what Configuracao set.
struct TPedidoAgili {
  const char* raiz;
  TDocElement TConfigMsgDados::*elemento;
  bool utf8;
  const char* corpo;
  std::span<const TExigencia<TValoresAgili>> exigidos;
  const char *data, *protocolo, *situacao, *lista;
};

namespace {
// The settings: no identifier, no certificate, the key of the issuer, an
// asynchronous batch by default and the services the vendor offers.
constexpr std::string_view kAjustesAgili[] = {
    "Identificador=",
    "UseCertificateHTTP=0",
    "RequerCertificado=0",
    "ModoEnvio=meLoteAssincrono",
    "DetalharServico=1",
    "RequerChaveAcesso=1",
    "EnviarLoteAssincrono=1",
    "EnviarUnitario=1",
    "ConsultarLote=1",
    "ConsultarRps=1",
    "ConsultarFaixaNfse=1",
    "CancelarNfse=1",
    "SubstituirNfse=1",
    "PermiteTagOutrasInformacoes=1",
    "PermiteMaisDeUmServico=1",
    "XSD=nfse_v_1.00.xsd",
};

// The code tables (a text no row has reads as the first row's value).
const TCodigo<TnfseSimNao> kSimNao[] = {{snNao, "0"}, {snSim, "1"}};
// The retNenhum row serves reading, where it is also the fallback for unknown texts. Writing never
// uses it, because RegimeEspecialTributacaoToStr returns an empty text for that value.
const TCodigo<TnfseRegimeEspecialTributacao> kRegimes[] = {
    {retNenhum, "-1"}, {retEstimativa, "-2"}, {retCooperativa, "-4"}, {retMicroempresarioIndividual, "-5"},
    {retMicroempresarioEmpresaPP, "-6"}};
const TCodigo<TnfseRegimeEspecialTributacao> kRegimeDescricoes[] = {
    {retEstimativa, "2 - Estimativa"},
    {retCooperativa, "4 - Cooperativa"},
    {retMicroempresarioIndividual, "5 - Microempresário Individual (MEI)"},
    {retMicroempresarioEmpresaPP, "6 - Microempresário e Empresa de Pequeno Porte (ME EPP)"}};
// There is no row for rtNenhum, and ResponsavelRetencaoToStr relies on that gap to refuse it.
const TCodigo<TnfseResponsavelRetencao> kResponsaveis[] = {
    {rtTomador, "-1"}, {rtIntermediario, "-2"}, {rtPrestador, "-3"}};
// "-8" (the fixed ISS) is written but never read back.
const TCodigo<TnfseExigibilidadeISS> kExigibilidades[] = {
    {exiExigivel, "-1"}, {exiNaoIncidencia, "-2"}, {exiIsencao, "-3"}, {exiExportacao, "-4"}, {exiImunidade, "-5"},
    {exiSuspensaDecisaoJudicial, "-6"}, {exiSuspensaProcessoAdministrativo, "-7"}};
const TCodigo<TTipoRPS> kTiposRps[] = {{trRPS, "-2"}, {trNFConjugada, "-4"}, {trCupom, "-5"}};

// The checks of the requests: an empty value ($n of the content), in the
// order of the values.
#define FALTA(n) [](const TValoresAgili& v) { return v[n - 1].empty(); }
// Pedir puts three issuer values in front of the caller's, so FALTA(4) tests v[3], the first value
// the caller passed.
const TExigencia<TValoresAgili> kExigeLote[] = {{"X101", "Número do Protocolo não informado.", FALTA(4)}};
const TExigencia<TValoresAgili> kExigeRps[] = {{"X102", "Número do RPS/DPS não informado.", FALTA(4)},
                                               {"X103", "Série do Rps não informada.", FALTA(5)},
                                               {"X104", "Tipo do Rps não informado.", FALTA(6)}};
const TExigencia<TValoresAgili> kExigeFaixa[] = {{"X105", "Número Inicial da NFSe não informado.", FALTA(4)},
                                                 {"X106", "Número Final da NFSe não informado.", FALTA(5)}};
const TExigencia<TValoresAgili> kExigeCancela[] = {{"X108", "Número da NFSe não informado.", FALTA(4)},
                                                   {"X109", "Código de Cancelamento não informado.", FALTA(5)},
                                                   {"X110", "Motivo do Cancelamento não informado.", FALTA(6)}};
#undef FALTA

// The municipality's element and the issuer's block the requests carry.
#define UNIDADE "<UnidadeGestora>$3</UnidadeGestora>"
// These macros are string literals that the compiler joins with their neighbours, so each request
// ends up with one continuous template and the placeholders are filled only in Pedir.
#define EMITENTE "<ChaveDigital>$1</ChaveDigital><CpfCnpj>$C</CpfCnpj><InscricaoMunicipal>$2</InscricaoMunicipal>"
#define PRESTADOR "<IdentificacaoPrestador>" EMITENTE "</IdentificacaoPrestador>"
// Both sends answer alike.
const TPedidoAgili kGerar = {"GerarNfseEnvio", &TConfigMsgDados::GerarNFSe, false, UNIDADE "$X", {},
                             "DataRecebimento", "Protocolo", "", nullptr};
// $4 is the batch number and $5 the number of notes, in the order GerarMsgDadosEmitir passes them.
const TPedidoAgili kLote = {"EnviarLoteRpsEnvio", &TConfigMsgDados::LoteRps, false,
                            UNIDADE "<LoteRps><NumeroLote>$4</NumeroLote>" PRESTADOR "<QuantidadeRps>$5</QuantidadeRps>"
                                    "<ListaRps>$X</ListaRps></LoteRps><Versao>1.00</Versao>",
                            {}, "DataRecebimento", "Protocolo", "", nullptr};
const TPedidoAgili kConsultaLote = {"ConsultarLoteRpsEnvio", &TConfigMsgDados::ConsultarLote, false,
                                    UNIDADE PRESTADOR "<Protocolo>$4</Protocolo><Versao>1.00</Versao>", kExigeLote,
                                    "", "", "Situacao", "ListaNfse"};
// The empty last field makes the root the list of notes, so an answer without an Nfse element adds
// error X203. A row that names an element skips that check when the element is absent.
const TPedidoAgili kConsultaRps = {
    "ConsultarNfseRpsEnvio", &TConfigMsgDados::ConsultarNFSeRps, false,
    UNIDADE "<IdentificacaoRps><Numero>$4</Numero><Serie>$5</Serie><Tipo>$6</Tipo></IdentificacaoRps>" PRESTADOR
            "<Versao>1.00</Versao>",
    kExigeRps, "", "", "", ""};
const TPedidoAgili kConsultaFaixa = {
    "ConsultarNfseFaixaEnvio", &TConfigMsgDados::ConsultarNFSePorFaixa, true,
    UNIDADE PRESTADOR "<NumeroNfseInicial>$4</NumeroNfseInicial><NumeroNfseFinal>$5</NumeroNfseFinal>"
                      "<Versao>1.00</Versao>",
    kExigeFaixa, "", "", "", "ListaNfse"};
// The null list means no notes are read; the answer only yields its date and protocol.
const TPedidoAgili kCancela = {
    "CancelarNfseEnvio", &TConfigMsgDados::CancelarNFSe, true,
    UNIDADE "<PedidoCancelamento><IdentificacaoNfse><Numero>$4</Numero>" PRESTADOR "</IdentificacaoNfse>"
            "<CodigoCancelamento>$5</CodigoCancelamento><JustificativaCancelamento>$6</JustificativaCancelamento>"
            "<Versao>1.00</Versao></PedidoCancelamento>",
    kExigeCancela, "DataHora", "ProtocoloRequerimentoCancelamento", "", nullptr};
// The template is the caller's XML alone: unlike the other rows it adds no UnidadeGestora, and
// PrepararSubstituiNFSe supplies the whole content.
const TPedidoAgili kSubstitui = {"SubstituirNfseEnvio", &TConfigMsgDados::SubstituirNFSe, true, "$X", {}, "", "", "",
                                 nullptr};
#undef PRESTADOR
#undef EMITENTE
#undef UNIDADE
// The summary of a note the send returns (its RPS number aside).
#define RES(x) [](void* g, std::string_view t, TFiscTipoCampo) { auto& s = *static_cast<TNFSeResumoCollectionItem*>(g); x; }
// The last row has no path and derives its text from Situacao, so it must stay after the row that
// fills that field. "-8" gives "EMITIDO", "-2" gives "CANCELADO", and other codes give an empty
// text.
const TCampo kResumo[] = {
    Lida("DeclaracaoPrestacaoServico/Rps/IdentificacaoRps/Serie", RES(s.SerieRps = t)),
    Lida("Numero", RES(s.NumeroNota = t)),
    Lida("CodigoAutenticidade", RES(s.CodigoVerificacao = t)),
    Lida("SituacaoNfse/Codigo", RES(s.Situacao = t)),
    Lida("", RES(s.DescSituacao = s.Situacao == "-8" ? "EMITIDO" : s.Situacao == "-2" ? "CANCELADO" : "")),
};
#undef RES
// What the unitary send's answer takes from its last summary.
using R = TNFSeEmiteResponse;
using S = TNFSeResumoCollectionItem;
// Pairs each field of the response with its source in the summary; a further field to copy needs
// just another pair here.
const std::pair<std::string R::*, std::string S::*> kDoResumo[] = {
    {&R::NumeroRps, &S::NumeroRps},   {&R::NumeroNota, &S::NumeroNota}, {&R::CodigoVerificacao, &S::CodigoVerificacao},
    {&R::SerieRps, &S::SerieRps},     {&R::Situacao, &S::Situacao},     {&R::DescSituacao, &S::DescSituacao},
};
}  // namespace

using Agili = TFiscNFSeProviderAgili;
std::string Agili::RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao v) {
  return v == retNenhum ? std::string() : CodigoDe(kRegimes, v);
}
TnfseRegimeEspecialTributacao Agili::StrToRegimeEspecialTributacao(bool& ok, std::string_view s) {
  return ValorDe(kRegimes, ok, s);
}
std::string Agili::RegimeEspecialTributacaoDescricao(TnfseRegimeEspecialTributacao v) {
  return CodigoDe(kRegimeDescricoes, v);
}
// A value without a row gives an empty code, which is turned into an exception so that no message
// leaves with the element blank.
std::string Agili::ResponsavelRetencaoToStr(TnfseResponsavelRetencao v) {
  const std::string t = CodigoDe(kResponsaveis, v);
  if (t.empty()) throw dfe::EFiscException("Valor inválido para TnfseResponsavelRetencao: rtNenhum");
  return t;
}
TnfseResponsavelRetencao Agili::StrToResponsavelRetencao(bool& ok, std::string_view s) {
  return ValorDe(kResponsaveis, ok, s);
}
// The code comes from the enumerator's position, not from the table: position 0 gives "-1" and
// position 7 gives "-8". Reordering the enumeration would change what is written while reading
// kept the table's codes.
std::string Agili::ExigibilidadeISSToStr(TnfseExigibilidadeISS v) { return "-" + std::to_string(v + 1); }
TnfseExigibilidadeISS Agili::StrToExigibilidadeISS(bool& ok, std::string_view s) {
  return ValorDe(kExigibilidades, ok, s);
}

TOwnLayoutProvider::TCodigosProprios Agili::CodigosProprios() const {
  return {.simNao = kSimNao, .tipoRps = kTiposRps};
}

void Agili::Configuracao() {
  // The base's settings first, then the vendor's, so that those below prevail.
  TOwnLayoutProvider::Configuracao();
  Ajustar(kAjustesAgili);
  FConfigGeral.NumMinRpsEnviar = 2;
  // After the trim, a parameter made of blanks counts as not given.
  const std::string host = texto::TrimFisc(FConfigGeral.Params.ValorParametro("HostNameSpace"));
  // The vendor's web host, unless the municipality names another.
  SetXmlNameSpace("http://" + (host.empty() ? std::string("www.agili.com.br") : host) + "/nfse_v_1.00.xsd");
}

std::unique_ptr<TFiscNFSeXWebservice> Agili::CriarWebservice(TMetodo m) {
  return CriarWebserviceDe<TFiscNFSeXWebserviceAgili>(m, "application/xml");
}

// Takes the content out of its inner element and puts it straight under
// DeclaracaoPrestacaoServico, so the inner tag and its attributes do not reach the message.
std::string Agili::EnvolverRps(const std::string& rps) {
  // The content of InfDeclaracaoPrestacaoServico (any prefix, any letter
  // case); the whole RPS without one.
  return "<DeclaracaoPrestacaoServico>" + ConteudoDoElementoOu(rps, "infdeclaracaoprestacaoservico", rps) +
         "</DeclaracaoPrestacaoServico>";
}

void Agili::GravarRpsSemChave() {
  GravarRpsMascarados(FAOwner, FAOwner.ConfiguracoesNFSe().Geral().Emitente.WSChaveAcesso);
}

// Returns false, with ArquivoEnvio untouched, when a check fails. The caller must pass as many
// values as the template's highest digit needs: kLote goes up to $5, so two are due besides the
// three added here.
bool Agili::Pedir(TNFSeWebserviceResponse& r, const TPedidoAgili& p, TValoresAgili v, const std::string& xml) {
  const auto& g = FAOwner.ConfiguracoesNFSe().Geral();
  // The insertion has to precede Conferir, whose checks count positions with the issuer's key,
  // registration and municipality CNPJ already at 0 to 2.
  v.insert(v.begin(), {g.Emitente.WSChaveAcesso, g.Emitente.InscMun, g.CNPJPrefeitura});
  if (!Conferir(r, p.exigidos, v)) return false;
  std::string corpo;
  // Single pass over the template. For "$5" the character after "$" selects v['5' - '1'], that is
  // v[4], the caller's second value. Inserted text is not scanned again, so a "$" inside a value
  // stays as it is. $X goes in unescaped because it is markup; the numbered values are escaped.
  for (const char* c = p.corpo; *c; ++c) {
    if (*c != '$') corpo += *c;
    else if (*++c == 'C' || *c == 'X') corpo += *c == 'X' ? xml : GetCpfCnpj(g.Emitente.CNPJ, {});
    else corpo += texto::EscaparXml(v[*c - '1']);
  }
  // Without a configured namespace the root carries no xmlns attribute at all.
  const std::string& ns = (FConfigMsgDados.*p.elemento).xmlns;
  const std::string m =
      "<" + std::string(p.raiz) + (ns.empty() ? "" : " xmlns=\"" + ns + "\"") + ">" + corpo + "</" + p.raiz + ">";
  // A UTF-8 declaration in front, unless the message's start names that
  // encoding already (built here, it has no declaration to drop).
  const std::string inicio = text::LowerAscii(m.substr(0, 50));
  // When "encoding" is not found, the inner search returns npos and the outer one, starting there,
  // finds nothing either, so the declaration is added.
  const bool declarar = p.utf8 && inicio.find("utf-8", inicio.find("encoding")) == std::string::npos;
  r.ArquivoEnvio = (declarar ? "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" : "") + m;
  return true;
}

// The unitary send carries one RPS without batch data; in the other modes the same XML goes inside
// a batch with its number and count.
void Agili::GerarMsgDadosEmitir(TNFSeEmiteResponse& r, const TNFSeParamsResponse& p) {
  GravarRpsSemChave();
  if (r.ModoEnvio == meUnitario) Pedir(r, kGerar, {}, p.Xml);
  else Pedir(r, kLote, {r.NumeroLote, std::to_string(FAOwner.NotasFiscais().Count())}, p.Xml);
}

void Agili::LerMensagensRetorno(const TFiscXmlNode* raiz, TNFSeWebserviceResponse& r, const std::string& lista,
                          const std::string& mensagem) {
  AdicionarMensagensDaLista(raiz, r, lista, mensagem, "Codigo", "Mensagem", "Correcao");
}

// Common reader of the answers. The order matters: a refusal ends the reading, then come the
// messages, the row's fields, the notes, and finally the operation's own step, which can thus
// build on all of the former.
void Agili::LerResposta(TNFSeWebserviceResponse& r, const TPedidoAgili& a, std::string* numeroRps,
                        const std::function<void(const TFiscXmlNode*)>& depois) {
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    // A plain-text answer or an error page is the vendor's refusal, never a success.
    if (raiz && (raiz->LocalName() == "a" || dfe::texto::LetrasENumerosMaiusculas(raiz->LocalName()) == "HTML")) {
      // An error page can be long, so at most its first 500 characters become the message. A fixed
      // text stands in for an empty one, so the refusal is still explained.
      const std::string t = std::string(text::FirstChars(texto::TrimFisc(raiz->Content()), 500));
      return (void)r.AdicionarErro({}, t.empty() ? std::string("Resposta sem conteúdo XML.") : t);
    }
    LerMensagensRetorno(raiz, r, "ListaMensagemRetorno", "MensagemRetorno");
    if (*a.data) r.Data = DataDoCampo(raiz, a.data, tcDatHor);
    if (*a.protocolo) r.Protocolo = Texto(raiz, a.protocolo);
    if (*a.situacao) r.Situacao = Texto(raiz, a.situacao);
    // Three cases: null reads no notes (kCancela), "" uses the root (kConsultaRps), and a name
    // looks for that child (kConsultaFaixa), giving null and no reading when it is missing.
    const TFiscXmlNode* lista = !a.lista ? nullptr : *a.lista ? Filho(raiz, a.lista) : raiz;
    if (lista) GuardarLista(r, lista, numeroRps);
    if (depois) depois(raiz);
  });
}

// Returns 0 when the note was stored, 1 when it has no Rps element and 2 when the Rps lacks its
// identification. Callers treat these differently: GuardarLista stops only at 1 and goes past 2,
// while TratarRetornoEmitir stops at either.
int Agili::GuardarNota(const TFiscXmlNode* nfse, std::string* numeroRps) {
  const TFiscXmlNode* rps = Filho(Filho(nfse, "DeclaracaoPrestacaoServico"), "Rps");
  if (!rps) return 1;
  const TFiscXmlNode* id = Filho(rps, "IdentificacaoRps");
  if (!id) return 2;
  const std::string numero = Texto(id, "Numero");
  // Written before the note is stored. In a list, each note overwrites the one before, so the
  // caller ends up with the last number read.
  if (numeroRps) *numeroRps = numero;
  SalvarXmlNfse(CarregarXmlNfse(FAOwner.NotasFiscais().FindByRps(numero), nfse->OuterXml()));
  return 0;
}

void Agili::GuardarLista(TNFSeWebserviceResponse& r, const TFiscXmlNode* lista, std::string* numeroRps) {
  const std::vector<const TFiscXmlNode*> notas = FilhosNomeados(lista, "Nfse");
  for (const TFiscXmlNode* n : notas)
    if (GuardarNota(n, numeroRps) == 1) break;
  // Depends on there being no Nfse element at all; notes that are present but could not be stored
  // do not raise it.
  if (notas.empty()) r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
}

// Reads both kinds of send with kLote, whose answer fields equal those of kGerar. Its list is
// null, so the notes are handled here, where each also gets a summary.
void Agili::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  LerResposta(r, kLote, nullptr, [&](const TFiscXmlNode* raiz) {
    TNFSeResumoCollectionItem* ultimo = nullptr;
    for (const TFiscXmlNode* nf : FilhosNomeados(raiz, "Nfse")) {
      TNFSeResumoCollectionItem& res = r.Resumos().New();
      // GuardarNota writes the RPS number straight into the summary, which is why the summary is
      // created first.
      if (GuardarNota(nf, &res.NumeroRps) != 0) break;
      LerGrupos(nf, kResumo, &res);
      ultimo = &res;
    }
    // A batch may hold several notes, so only the unitary send copies a summary into the
    // response's single fields.
    if (r.ModoEnvio != meUnitario || !ultimo) return;
    for (const auto& [resposta, resumo] : kDoResumo) r.*resposta = ultimo->*resumo;
  });
}

// The protocol becomes $4, and kExigeLote refuses an empty one with X101 before a message is
// built.
void Agili::PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) { Pedir(r, kConsultaLote, {r.Protocolo}); }
void Agili::TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) { LerResposta(r, kConsultaLote); }

void Agili::PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
  // The order fixes the placeholders: number $4, series $5, type $6.
  Pedir(r, kConsultaRps, {r.NumeroRps, r.SerieRps, r.TipoRps});
}
void Agili::TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
  // The number in the answer replaces the one that was asked for.
  LerResposta(r, kConsultaRps, &r.NumeroRps);
}

void Agili::PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& r) {
  const auto& i = r.InfConsultaNFSe();
  // The vendor answers the range only: the other kinds are the base's refusals.
  if (i.tpConsulta != tcPorFaixa && i.tpConsulta != tcPorPeriodo) return RecusarConsultaNFSe(r);
  // Both accepted kinds go out as the range request, so a period query also needs the first and
  // last note numbers, or it gets X105 or X106. Metodo changes only once the message was built.
  if (Pedir(r, kConsultaFaixa, {i.NumeroIniNFSe, i.NumeroFinNFSe})) r.Metodo = tmConsultarNFSePorFaixa;
}
void Agili::TratarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& r) { LerResposta(r, kConsultaFaixa); }

void Agili::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  const auto& i = r.InfCancelamento();
  Pedir(r, kCancela, {i.NumeroNFSe, i.CodCancelamento, i.MotCancelamento});
}
void Agili::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) { LerResposta(r, kCancela); }

// The message is the caller's cancellation request followed by the replacing RPS. The checks come
// first, so nothing is written or stored unless there is a request and exactly one note.
void Agili::PrepararSubstituiNFSe(TNFSeSubstituiNFSeResponse& r) {
  auto& notas = FAOwner.NotasFiscais();
  if (r.PedCanc.empty()) return (void)r.AdicionarErro("X107", "Pedido de Cancelamento não informado.");
  if (notas.Count() < 1) return (void)r.AdicionarErro("X002", "Nenhum RPS adicionado ao componente.");
  if (notas.Count() > 1)
    return (void)r.AdicionarErro("X003", "Conjunto de RPS transmitidos (máximo de 1 RPS) excedido. Quantidade atual: " +
                                             std::to_string(notas.Count()));
  // The replacing RPS written, kept and stored as a sent one is (never signed).
  const std::string x = RetirarDeclaracaoXml(PrepararRpsProprio(notas.Items(0), false, r));
  GravarRpsSemChave();
  // The declaration is removed from both pieces because XML allows one only at the very start of a
  // document, and Pedir puts its own there.
  Pedir(r, kSubstitui, {}, RetirarDeclaracaoXml(r.PedCanc) + EnvolverRps(x));
}
void Agili::TratarRetornoSubstituiNFSe(TNFSeSubstituiNFSeResponse& r) {
  LerResposta(r, kSubstitui, nullptr, [&](const TFiscXmlNode* raiz) {
    const TFiscXmlNode* ret = Filho(raiz, "RetSubstituicao");
    // Without RetSubstituicao there is nothing more to read; the messages were already taken by
    // LerResposta.
    if (!ret) return;
    r.RetCancelamento().DataHora = DataDoCampo(Filho(ret, "NfseSubstituida"), "DataHora", tcDatHor);
    // The replacing note is stored like one from a query, and X203 is added if that element holds
    // no Nfse.
    GuardarLista(r, Filho(ret, "NfseSubstituidora"));
  });
}

}  // namespace quinvo::nfse
