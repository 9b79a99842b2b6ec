#pragma once
// What a provider row cannot say, one hook per provider, named after it.
#include <initializer_list>
#include <functional>
#include <string>
#include <utility>
#include <optional>
#include <string_view>

#include "nfse/providers/provider_data.h"

namespace quinvo::nfse::provedores {

// Adm: the issuer's keys spliced into the signed, validated message.
extern const TGanchos kGanchosAdm201;
// Asten: the authorization key as Token in every message, before signing.
extern const TGanchos kGanchosAsten202;
// AEG: the message's root rewritten with MetodoInfo; Resultado entries as errors.
extern const TGanchos kGanchosAEG202;
// Fisco: the message travels without the ABRASF default namespace.
extern const TGanchos kGanchosFisco203;
// Fiorilli: the batch number as a number ("0012" goes as 12).
extern const TGanchos kGanchosFiorilli200;
// CIGA: its reader of the cancellation answer.
extern const TGanchos kGanchosCIGA;
// Elmar: the RPS of a send as one LoteRps document.
extern const TGanchos kGanchosElmar202;
// DBSeller (and Contass): ErroWebServiceResposta read as an error.
extern const TGanchos kGanchosDBSeller;
// Betha (ABRASF 1): the messages rebuilt under the vendor's namespace (by
// SubVersao), the signed cancellation wrapped; the payment condition's
// writer and reader.
extern const TGanchos kGanchosBetha;
// FISSLex: the queries sent without their root; its three query readers.
extern const TGanchos kGanchosFISSLex;
// BHISS: its unitary batch of up to 3 RPS and its answer; the range query.
extern const TGanchos kGanchosBHISS;
// BWSistemas 2.00: the issuer's credentials in every message; its regime codes.
extern const TGanchos kGanchosBWSistemas200;
// DBSeller 2.04: its RPS writer (its own Servico and Valores, the
// intermediary's address, the event, the deduction documents, the foreign
// taker's address), its batch and services-rendered queries, its error answer.
extern const TGanchos kGanchosDBSeller204;
// Citta: the messages' roots under the vendor's prefixed names.
extern const TGanchos kGanchosCitta203;
// DataSmart 2.02: its readers of the send, the queries by RPS and by range and the cancellation.
extern const TGanchos kGanchosDataSmart202;
// DSF 2.00 and 2.03: the first default ABRASF namespace dropped after validation.
extern const TGanchos kGanchosDSF200;

// The provider classes of the own APIs that derive from the national
// standard (no row can say them), configured.
IFiscNFSeXProviderPtr CriarDSFAPIPropria(IFiscNFSeX& owner);
IFiscNFSeXProviderPtr CriarDigifredAPIPropria(IFiscNFSeX& owner);
IFiscNFSeXProviderPtr CriarDBSellerAPIPropria(IFiscNFSeX& owner);
// EloTech 2.03: the requester block in its messages, its cancellation
// answer, its code tables, its RPS writer and reader.
extern const TGanchos kGanchosEloTech203;
// Its deduction kinds ("M", "S", "E"; an unknown text: tdMateriais, ok
// false) and the captions of its special regimes ("" for another value).
std::string TipoDeducaoEloTechToStr(TTipoDeducao v);
TTipoDeducao StrToTipoDeducaoEloTech(bool& ok, std::string_view s);
std::string RegimeEspecialTributacaoDescricaoEloTech(TnfseRegimeEspecialTributacao v);
// Fiorilli: the national DPS as XML over the vendor's SOAP operations (1.00
// and 1.01).
IFiscNFSeXProviderPtr CriarFiorilliAPIPropria(IFiscNFSeX& owner);
IFiscNFSeXProviderPtr CriarFiorilliAPIPropria101(IFiscNFSeX& owner);
// ISSNet's own API: the national DPS in the vendor's SOAP messages.
IFiscNFSeXProviderPtr CriarISSNetAPIPropria(IFiscNFSeX& owner);
// Its answer reader of a service on r.ArquivoRetorno (the fuzz target drives
// it); false when the provider is not of that class.
bool LerRetornoISSNetAPIPropria(IFiscNFSeXProvider& p, TServicoNFSe s, TNFSeWebserviceResponse& r);
// ABase: its own reader of the query-by-RPS answer.
extern const TGanchos kGanchosABase201;
// ModernizacaoPublica 2.02: its error list of Erro items.
extern const TGanchos kGanchosModernizacaoPublica202;
// SafeWeb 2.00: its CabecalhoEnvio built for each call.
extern const TGanchos kGanchosSafeWeb200;
// Sudoeste 2.02: its errors from Erro items or the list itself, no alerts.
extern const TGanchos kGanchosSudoeste202;
// SystemPro 2.01: the declaration's Rps group only with GerarGrupoRps.
extern const TGanchos kGanchosSystemPro201;
// TcheInfo 2.04: its header with the municipality and credentials of each call.
extern const TGanchos kGanchosTcheInfo204;
// VersaTecnologia: "2" the provider as withholder; 2.01's ISS value and
// cancellation; 2.04's Servico, tax-reform group and cancellation.
extern const TGanchos kGanchosVersaTecnologia200;
extern const TGanchos kGanchosVersaTecnologia201;
extern const TGanchos kGanchosVersaTecnologia204;
// Tinus ABRASF 1: the optant's rate, the homologation host and 1.00's "Arg" roots.
extern const TGanchos kGanchosTinus;
// Tiplan 2.03: its declaration's namespace, PIS/COFINS values and tax-reform summary.
extern const TGanchos kGanchosTiplan203;
// Virtual 2.02: its identifier, the text "" (two quotes).
extern const TGanchos kGanchosVirtual202;
// Sudoeste 3.02: its Servico group with the national and tax-reform codes.
extern const TGanchos kGanchosSudoeste302;

// Giss: prefixes per service, the send's type namespaces, the messages' technical context.
extern const TGanchos kGanchosGiss204;

// Every unprefixed tag of a message under `prefixo` ("ns4:"); texts and
// the signature untouched.
std::string PrefixarTags(const std::string& x, const std::string& prefixo);

// Ginfes: the batch's RPS under the type prefix; its own cancellation.
extern const TGanchos kGanchosGinfes;

// ISSFortaleza: the batch's RPS under the type prefix; its short cancellation and its answer.
extern const TGanchos kGanchosISSFortaleza;

// iiBrasil: Integridade before the closing tag of four messages; InformacoesNfse read.
extern const TGanchos kGanchosiiBrasil204;
// `x` with <Integridade> right before the closing tag of its root `raiz`:
// the component's integrity digest of the root's content.
std::string ComIntegridade(const std::string& x, const std::string& raiz, IFiscNFSeX& componente);

// PRODAUB 2.04: its cancellation request's identifier.
extern const TGanchos kGanchosPRODAUB204;

// NFOnline 2.03: its answers (own documents or JSON), messages and notes.
extern const TGanchos kGanchosNFOnline203;
// Its answer as one document ("" for a PDF; JSON and bare text as a message),
// `body` the web service's extraction of the SOAP body: its web service's
// cleaning step "NFOnline".
std::string LimparRespostaNFOnline(const std::string& resposta,
                                   const std::function<std::string(const std::string&)>& body);
// Its messages: "00000" and "00001" alerts, the code taken from the text when
// the vendor gives none.
void MensagensNFOnline(const dfe::TFiscXmlNode* raiz, TNFSeWebserviceResponse& r);

// Pronim 1.x and 2.x: the ABRASF namespace removed after the schema check.
extern const TGanchos kGanchosPronim;
extern const TGanchos kGanchosPronim202;

// SilTecnologia 2.03: the text of a refused send's "return" as an error.
extern const TGanchos kGanchosSilTecnologia203;

// Sigep 2.00: the issuer's credenciais spliced into the signed message.
extern const TGanchos kGanchosSigep200;

// SiapSistemas 2.03: its batch with Id and Versao as elements.
extern const TGanchos kGanchosSiapSistemas203;
// GovDigital 2.00 and 2.01: the vendor's cancellation request.
extern const TGanchos kGanchosGovDigital;
// GovDigital 2.01: its reader of the foreign-trade and event INI sections.
extern const TGanchos kGanchosGovDigital201;

// HM2 2.03: JSON requests and answers over REST.
extern const TGanchos kGanchosHM2203;
// A JSON object of text members in the order given, each value escaped
// ("{\"a\": \"1\", \"b\": \"2\"}").
std::string ObjetoJsonOrdenado(std::initializer_list<std::pair<const char*, std::string>> membros);
// ISSPortoVelho 2.00: its table of special-regime codes.
extern const TGanchos kGanchosISSPortoVelho200;
// The caption of a special regime in that table ("" for any other value).
std::string RegimeEspecialTributacaoDescricaoISSPortoVelho(TnfseRegimeEspecialTributacao v);
// Libre 2.04: its error answer as a message list; the provider of both groups.
extern const TGanchos kGanchosLibre204;
// ISSSalvador: its RPS Id, Servico's closing elements, no cancellation, its receipt date.
extern const TGanchos kGanchosISSSalvador;
// ISSSJP: the Id of its signed queries.
extern const TGanchos kGanchosISSSJP;
// ISSRecife and ISSRio: the unitary GerarNfseEnvio, its answer and namespaces.
extern const TGanchos kGanchosISSRecife;
extern const TGanchos kGanchosISSRio;
// MegaSoft 2.00: its Servico and InfIbsCbs; the query by RPS by number.
extern const TGanchos kGanchosMegaSoft200;
// ISSNatal: CodigoNbs and the tax-reform group with its summary in Servico.
extern const TGanchos kGanchosISSNatal;
// ISSNet 1.x: its RPS groups, cancellation and CpfCnpj; 2.04: its queries, cancellation and link query.
extern const TGanchos kGanchosISSNet;
extern const TGanchos kGanchosISSNet204;
// ISSDigital 2.00: the password and secret phrase closing four queries' Prestador.
extern const TGanchos kGanchosISSDigital200;
// `x` with Senha and FraseSecreta (escaped as text) before its first
// </Prestador>, in front of it when it has none.
std::string ComCredenciaisISSDigital(const std::string& x, const std::string& senha, const std::string& frase);

// ISSJoinville 2.04: its reader of the batch query's answer.
extern const TGanchos kGanchosISSJoinville204;

// ISSGoiania 2.00: the generation's signature inside its Rps, its answers,
// its "L000" rule, the addresses' municipality names.
extern const TGanchos kGanchosISSGoiania200;
std::string AssinaturaNoRpsGoiania(const std::string& x);
// One line of the city file: code ";" name ";" state (both trimmed).
struct TCidadeGoiania {
  std::string codigo, nome, uf;
};
std::optional<TCidadeGoiania> LinhaCidadeGoiania(std::string_view linha);
// The name and state of a municipality from "CidadesISSGoiania.txt" beside
// the program (its first field the code less its first digit); none
// without the file or a line for the code.
bool CidadeGoiania(const std::string& codigoMunicipio, std::string& nome, std::string& uf);

// ISSIntel: message items with lower-case fields read as errors too.
extern const TGanchos kGanchosISSIntel;

// PublicSoft 2.03: its token request and answer, its batch and unitary roots.
extern const TGanchos kGanchosPublicSoft203;

// Saatri: nothing goes out without the user and password of its UsernameToken.
extern const TGanchos kGanchosSaatri;

// Vendors N-W (second group).
// SisPMJP 2.02: ValorIss written or left out by the note's regime.
extern const TGanchos kGanchosSisPMJP202;
// Sistemas4R 2.00: a bare "&" of a text to read escaped before parsing.
extern const TGanchos kGanchos4R200;
// Every "&" that starts no entity as "&amp;" (entities kept as they are).
std::string EscaparEComercialSolto(const std::string& xml);
// SimplISS 1: the messages re-rooted under "sis:" after the schema check,
// its ItensServico and regime codes; 2.03: its regime codes and Servico's
// OutrasInformacoes read.
extern const TGanchos kGanchosSimplISS;
extern const TGanchos kGanchosSimplISS203;
// Sintese 2.04: its IbsCbs group between Servico and Prestador.
extern const TGanchos kGanchosSintese204;
// TaxTecnologia 2.04: its cancellation request and retention codes.
extern const TGanchos kGanchosTaxTecnologia204;

// SSInformatica 2.03: the parts of its UsernameToken (the nonce drawn anew,
// the time with the UF's offset, the CNPJ as typed in Base64, the id from
// their SHA-1) and the WS-Security header of one request.
struct TTokenSSInformatica {
  std::string nonce, criado, senha, id;
};
TTokenSSInformatica TokenSSInformatica(std::string_view cnpj, dfe::TDateTime agora, std::string_view uf);
std::string SegurancaSSInformatica(IFiscNFSeX& owner);
// SmarAPD 2.03 and 2.04: their writers and readers; 2.04's RPS signed with
// its URI only for SubVersao 0; SubVersao of the municipality's Params as a
// number (0 when absent or not one).
extern const TGanchos kGanchosSmarAPD203, kGanchosSmarAPD204;
// RLZ 2.03: its writer (the rate's places) and reader.
extern const TGanchos kGanchosRLZ203;
int SubVersaoSmarAPD(IFiscNFSeXProvider& p);
// RLZ's national API (the own-API table's row).
IFiscNFSeXProviderPtr CriarRLZAPIPropria(IFiscNFSeX& owner);
// EL 2.04: its own Servico group (el204.cpp).
extern const TGanchos kGanchosEL204;
// EL's own API: the national DPS with the access key as "?token=".
IFiscNFSeXProviderPtr CriarELAPIPropria(IFiscNFSeX& owner);

// NFSeBrasil: its batch, bare query values, answers, RPS writer and NFS-e reader.
extern const TGanchos kGanchosNFSeBrasil;
// Its amounts: "1.234,56" and "1234.56" both 1234.56 (unreadable: 0).
double ValorNFSeBrasil(const std::string& t);
// A query answer without RespostaLoteRps as one error of such an answer.
std::string NormalizarRespostaNFSeBrasil(const std::string& resposta);
// NFEletronica: its operations' messages and answers, RPS writer and NFS-e reader.
extern const TGanchos kGanchosNFEletronica;
// Publica: its RPS groups, unitary generation, range query, cancellation and answers.
extern const TGanchos kGanchosPublica;
// A number as the vendor takes it: 15 digits, text that is no number as 0.
std::string NumeroPublica(const std::string& t);
// Thema: its synchronous batch and answer, construction group, cancellation date and natures.
extern const TGanchos kGanchosThema;
// The operation element of a Thema call: a batch of 3 notes or fewer goes
// to "recepcionarLoteRpsLimitado".
std::string ElementoThema(IFiscNFSeX& owner, std::string_view servico, std::string_view elemento);
// Infisc 2.01 and 2.03: their writers (settings and identifier) and readers.
extern const TGanchos kGanchosInfisc201;
extern const TGanchos kGanchosInfisc203;
// Tinus 2.03: its reduced declaration, national reader, cancellation and answers.
extern const TGanchos kGanchosTinus203;
// SpeedGov: its query messages, regime codes and national groups in the RPS.
extern const TGanchos kGanchosSpeedGov;
std::string RegimeSpeedGov(TnfseRegimeEspecialTributacao v);
TnfseRegimeEspecialTributacao StrToRegimeSpeedGov(bool& ok, std::string_view s);
// The RPS of every note converted, signed when asked and wrapped for a list
// under the prefixes of `e`; X002 without notes, X003 above r.MaxRps; false
// once an error is recorded (any error already there included).
bool ListaDeRps(TFiscNFSeProviderDados& p, TNFSeEmiteResponse& r, bool assinar, const TDocElement& e,
                std::string& lista);
// SigCorp 2.03: its cancellation answer; 2.04: its Servico, Obra and their reading.
extern const TGanchos kGanchosSigCorp203;
extern const TGanchos kGanchosSigCorp204;
// Its cancellation date: year first, or day or month first by the Params'
// FormatoData (CancDDMMAAAA, CancMMDDAAAA); raises on a text that does not fit.
dfe::TDateTime DataCancelamentoSigCorp(const std::string& texto, const TFiscNFSeXConfigParams& params);
// Tecnos 2.01: its batch and cancellation Ids, the company name in its
// queries, its send's answer, message list, codes and RPS writer.
extern const TGanchos kGanchosTecnos201;
// Saatri 2.03: its PIS/COFINS elements, RegimeApuracaoSN and IbsCbs group.
extern const TGanchos kGanchosSaatri203;
// SiapNet 2.00: its reader of returned notes (addresses, service, values).
extern const TGanchos kGanchosSiapNet200;
// The withholder of the vendors that write "1" for the taker and "2" for
// the provider, none empty (EFiscException for the intermediary, which has
// no code); read back from the text as it is (ok false and the taker for
// another text); described as "1 - Tomador" and "2 - Prestador".
std::string ResponsavelUmDois(TnfseResponsavelRetencao v);
TnfseResponsavelRetencao ResponsavelDeUmDois(bool& ok, std::string_view s);
std::string ResponsavelUmDoisDescricao(TnfseResponsavelRetencao v);
}  // namespace quinvo::nfse::provedores
