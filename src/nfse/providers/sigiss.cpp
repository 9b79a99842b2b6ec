/*
 * Issues, queries and cancels service notes one at a time through the SigISS web service, in
 * layouts 1.00, 1.01 and 1.03. An issue sends the XML that the writer builds from one table of
 * rows filtered by version bits, while queries and cancellations go through Pedido, which checks
 * the required values and fills a text template. The web service class sends the message and
 * reduces the reply to plain body XML, or throws on a SOAP fault. The answer steps then clean that
 * text once, collect the messages and copy tags into the response through setter tables. A queried
 * note goes on to the reader, which picks one of three document shapes by marker words in the
 * text. The row macros expect names such as c, n, r and t, so each table must stay between its
 * #define and #undef lines.
 */
#include "nfse/providers/sigiss.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <span>
#include <utility>

#include "dfe/component/fisc_dfe.h"
#include "dfe/text/date_time_text.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/text/win1252.h"
#include "dfe/xml/fisc_xml_base.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/core/notas_fiscais.h"
#include "nfse/provider/ini_campos.h"
#include "nfse/providers/own_layout_labelled.h"
#include "nfse/providers/own_layout_valores.h"
#include "nfse/providers/provider_dados.h"
#include "nfse/providers/source_names.h"
#include "platform/base/datetime.h"

namespace quinvo::nfse {

namespace {

using namespace dfe;  // the field kinds

// The first entry of kDecoracoes holds the same text as a literal of its own and does not follow a
// change made here.
constexpr const char* kNameSpace = "urn:sigiss_ws";

// Which documents a row is in: 1.00 and 1.01 for an RPS of another kind
// (k100) or a conjugated one (kConj), 1.03 (k103); for the requests, k100
// stands for 1.00 and 1.01, kConsulta and kCancela name the request.
enum : uint8_t {
  // The values are bits: kAntes is 3 and kTodas is 7. A document row applies when its mask shares
  // a bit with the current kind, so k100 | k103 leaves out the conjugated RPS. A check of a
  // request must match twice, once on the request bit and once on the version bit.
  k100 = 1, kConj = 2, k103 = 4, kAntes = k100 | kConj, kTodas = kAntes | k103, kConsulta = 8, kCancela = 16
};

// ---- the versions --------------------------------------------------------------

// The query and cancellation documents of each layout, with the versions
// of their checks (k100 for 1.00 and 1.01, k103) and the namespace they declare.
const TPedidoSigISS kConsulta100{k100, kNameSpace,
    "<ConsultarNotaPrestador xmlns=\"{ns}\"><DadosPrestador><ccm>{ccm}</ccm><cnpj>{cnpj}</cnpj><senha>{senha}"
    "</senha></DadosPrestador><Nota>{nota}</Nota></ConsultarNotaPrestador>"};
// Names in braces are replaced by Pedido with the value of the same name in kValores; a new
// placeholder needs an entry there and in the array of values that Pedido builds.
const TPedidoSigISS kCancela100{k100, kNameSpace,
    "<CancelarNota xmlns=\"{ns}\"><DadosCancelaNota><ccm>{ccm}</ccm><cnpj>{cnpj}</cnpj><senha>{senha}</senha>"
    "<nota>{nota}</nota><cMotivo>{codigo}</cMotivo><xMotivo>{motivo}</xMotivo><email>{email}</email>"
    "</DadosCancelaNota></CancelarNota>"};
// It takes the same values as kCancela100, but the credentials stand in a group apart from the
// note's data. Its version bit is k100 too, so both share the same checks.
const TPedidoSigISS kCancela101{k100, kNameSpace,
    "<CancelarNota xmlns=\"{ns}\"><DadosPrestador><ccm>{ccm}</ccm><cnpj>{cnpj}</cnpj><senha>{senha}</senha>"
    "</DadosPrestador><DescricaoCancelaNota><nota>{nota}</nota><cMotivo>{codigo}</cMotivo><xMotivo>{motivo}"
    "</xMotivo><email>{email}</email></DescricaoCancelaNota></CancelarNota>"};
// The cpf element is filled from the issuer's WSUser, which is why an empty cpf is reported as a
// missing user.
const TPedidoSigISS kConsulta103{k103, TFiscNFSeProviderSigISS::kNameSpace103,
    "<ConsultarNfseServicoPrestado xmlns=\"{ns}\"><ConsultarNfseServicoPrestadoEnvio><ccm>{ccm}</ccm><cnpj>{cnpj}"
    "</cnpj><cpf>{cpf}</cpf><senha>{senha}</senha><numero_nfse>{nota}</numero_nfse>"
    "</ConsultarNfseServicoPrestadoEnvio></ConsultarNfseServicoPrestado>"};
const TPedidoSigISS kCancela103{k103, TFiscNFSeProviderSigISS::kNameSpace103,
    "<CancelarNota xmlns=\"{ns}\"><DescricaoCancelaNota><ccm>{ccm}</ccm><cnpj>{cnpj}</cnpj><cpf>{cpf}</cpf>"
    "<senha>{senha}</senha><nota>{nota}</nota><cod_cancelamento>{codigo}</cod_cancelamento><email>{email}"
    "</email></DescricaoCancelaNota></CancelarNota>"};

// The values the documents name, in the order of the provider's list.
constexpr std::string_view kValores[] = {"ns", "ccm", "cnpj", "cpf", "senha", "nota", "codigo", "motivo", "email"};
// The checks of the query and the cancellation, in order: the value that
// cannot be empty (trimmed first where said), for the request and the
// versions named.
struct TExigidoSig {
  // Holds one request bit together with one or more version bits; Pedido tests the two groups
  // separately.
  uint8_t em;
  // Must be one of the names in kValores. Any other name resolves to the empty text at the end of
  // Pedido's array and would make the check fail each time.
  const char* valor;
  const char* codigo;
  const char* mensagem;
};
const TExigidoSig kExigidos[] = {
    {kConsulta | kTodas, "nota", "X108", "Número da NFSe não informado."},
    {kConsulta | k103, "cpf", "X119", "Emitente.WSUser não informado."},
    {kConsulta | k103, "senha", "X120", "Emitente.WSSenha não informada."},
    {kCancela | kTodas, "nota", "X108", "Número da NFSe não informado."},
    {kCancela | kTodas, "codigo", "X109", "Código de Cancelamento não informado."},
    {kCancela | kAntes, "motivo", "X110", "Motivo do Cancelamento não informado."},
};

// ---- the document --------------------------------------------------------------

// The rows' context: the note, the provider and the writer's credentials.
struct TSigCtx : TLinhaCtx {
  // These come from the writer and not from the note; rows reach them as c.usuario and c.senha.
  std::string usuario, senha;
};
// Wraps an expression in a lambda without captures, so that it converts to the plain function
// pointer a row stores. The pointer is read back as TLinhaCtx and then cast down, so the context
// handed to these rows must really be a TSigCtx.
#define QV(expr)                                                                                       \
  [](const void* g) -> TFiscVariant {                                                                  \
    [[maybe_unused]] const TSigCtx& c = static_cast<const TSigCtx&>(*static_cast<const TLinhaCtx*>(g)); \
    return TFiscVariant(expr);                                                                         \
  }

// Pairs a field row with the mask of the documents it belongs to; the field writer itself gets
// just the row.
struct TLinhaSig {
  uint8_t em;
  TCampo c;
};
// A row of field id "#1" (or the one given).
constexpr TLinhaSig L(uint8_t em, TFiscTipoCampo tipo, const char* tag, int min, int max, int oc,
                      TFiscVariant (*valor)(const void*), const char* id = "#1", const char* rotulo = "") {
  // LinhaRotulada takes the label before the id, the reverse of this function's own parameters.
  return {em, LinhaRotulada(tipo, tag, min, max, oc, valor, rotulo, id)};
}
// A row of field id "#1" whose alerts carry a label.
constexpr TLinhaSig LR(uint8_t em, TFiscTipoCampo tipo, const char* tag, int min, int max, int oc,
                       TFiscVariant (*valor)(const void*), const char* rotulo) {
  return L(em, tipo, tag, min, max, oc, valor, "#1", rotulo);
}
// Pads days and months: 7 gives "07", 12 gives "12".
std::string Dois(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }
// These shorthands rely on the c that QV binds. They are undefined after the table because the
// reader defines TOM and VAL again over n.
#define IP(x) c.n.Prestador.IdentificacaoPrestador.x
#define VAL(x) c.n.Servico.Valores.x
#define TOM(x) c.n.Tomador.x
#define COMEXT(f) c.n.Servico.comExt.f
#define RPS(x) c.n.IdentificacaoRps.x

// Rows are written from the top, so their order is the order of the elements. A tag may stand
// twice when its masks share no bit: retencao_iss has an optional-looking 0 and an early place for
// 1.03, but a 1 and a later place for the older layouts. The same amount can also change its name,
// as ValorIr is "ir" in 1.03 and "irrf" before. When adding a row for a tag already present, keep
// the masks apart, or one document gets the element twice.
const TLinhaSig kDescricaoRps[] = {
    L(kTodas, tcStr, "ccm", 1, 15, 0, QV(texto::SomenteNumeros(IP(InscricaoMunicipal)))),
    L(kTodas, tcStr, "cnpj", 1, 14, 1, QV(texto::LetrasENumerosMaiusculas(IP(CpfCnpj))), "#2"),
    L(k103, tcStr, "cpf", 1, 14, 1, QV(texto::LetrasENumerosMaiusculas(c.usuario)), "#2"),
    L(kTodas, tcStr, "senha", 1, 10, 1, QV(c.senha), "#2", "Senha"),
    L(kAntes, tcStr, "crc", 1, 10, 1, QV(c.n.Prestador.crc), "#2"),
    L(kAntes, tcStr, "crc_estado", 1, 2, 1, QV(c.n.Prestador.crc_estado), "#2"),
    L(kAntes, tcDe4, "aliquota_simples", 1, 15, 0, QV(VAL(AliquotaSN)), "#2"),
    L(kAntes, tcInt, "id_sis_legado", 1, 15, 0, QV(static_cast<long long>(c.n.id_sis_legado))),
    L(k103, tcDe2, "aliquota", 1, 15, 1, QV(VAL(Aliquota)), "#2"),
    L(kTodas, tcStr, "servico", 1, 15, 1, QV(texto::SomenteNumeros(c.n.Servico.ItemListaServico))),
    LR(kTodas, tcStr, "codigo_obra", 1, 15, 0, QV(c.n.ConstrucaoCivil.CodigoObra), "Código da Obra"),
    LR(kTodas, tcStr, "obra_art", 1, 15, 0, QV(c.n.ConstrucaoCivil.Art), "Arte"),
    L(kTodas, tcStr, "situacao", 1, 2, 1, QV(c.p.SituacaoTribToStr(c.n.SituacaoTrib))),
    L(kTodas, tcDe4, "valor", 1, 15, 1, QV(VAL(ValorServicos))),
    L(kTodas, tcDe4, "base", 1, 15, 1, QV(VAL(BaseCalculo))),
    L(k103, tcDe4, "ir", 1, 15, 0, QV(VAL(ValorIr))),
    L(k103, tcDe4, "pis", 1, 15, 0, QV(VAL(ValorPis))),
    L(k103, tcDe4, "cofins", 1, 15, 0, QV(VAL(ValorCofins))),
    L(k103, tcDe4, "csll", 1, 15, 0, QV(VAL(ValorCsll))),
    L(k103, tcDe4, "inss", 1, 15, 0, QV(VAL(ValorInss))),
    L(k103, tcDe4, "retencao_iss", 1, 15, 0, QV(VAL(ValorIssRetido))),
    LR(k103, tcStr, "retencao_pis", 1, 1, 0, QV(c.p.SimNaoToStr(VAL(RetidoPis))), "Valor do PIS"),
    LR(k103, tcStr, "retencao_cofins", 1, 1, 0, QV(c.p.SimNaoToStr(VAL(RetidoCofins))), "Valor do COFINS"),
    LR(k103, tcStr, "retencao_csll", 1, 1, 0, QV(c.p.SimNaoToStr(VAL(RetidoCsll))), "Valor do CSLL"),
    LR(k103, tcStr, "cod_municipio_prestacao_servico", 1, 7, 0, QV(texto::SomenteNumeros(c.n.Servico.CodigoMunicipio)),
       "Código IBGE do município"),
    LR(k103, tcInt, "cod_pais_prestacao_servico", 4, 4, 0, QV(static_cast<long long>(c.n.Servico.CodigoPais)),
       "Código do País"),
    LR(k103, tcInt, "cod_municipio_incidencia", 7, 7, 0,
       QV(static_cast<long long>(c.n.Servico.MunicipioIncidencia)), "Municipio de Incidencia"),
    L(kTodas, tcStr, "descricaoNF", 1, 150, 1, QV(c.Livre(c.n.Servico.Discriminacao))),
    L(kTodas, tcStr, "tomador_tipo", 1, 1, 1, QV(c.p.TipoPessoaToStr(TOM(IdentificacaoTomador.Tipo)))),
    L(kTodas, tcStr, "tomador_cnpj", 1, 15, 1, QV(texto::LetrasENumerosMaiusculas(TOM(IdentificacaoTomador.CpfCnpj)))),
    L(kTodas, tcStr, "tomador_email", 1, 100, 0, QV(TOM(Contato.Email))),
    L(kTodas, tcStr, "tomador_ie", 1, 15, 0, QV(TOM(IdentificacaoTomador.InscricaoEstadual))),
    L(kTodas, tcStr, "tomador_im", 1, 15, 0, QV(TOM(IdentificacaoTomador.InscricaoMunicipal))),
    L(kTodas, tcStr, "tomador_razao", 1, 100, 1, QV(TOM(RazaoSocial))),
    L(kAntes, tcStr, "tomador_fantasia", 1, 100, 1, QV(TOM(NomeFantasia))),
    L(kTodas, tcStr, "tomador_endereco", 1, 100, 1, QV(TOM(Endereco.Endereco))),
    L(kTodas, tcStr, "tomador_numero", 1, 100, 1, QV(TOM(Endereco.Numero))),
    L(kTodas, tcStr, "tomador_complemento", 1, 50, 0, QV(TOM(Endereco.Complemento))),
    L(kTodas, tcStr, "tomador_bairro", 1, 100, 1, QV(TOM(Endereco.Bairro))),
    L(kTodas, tcStr, "tomador_CEP", 1, 8, 1, QV(texto::SomenteNumeros(TOM(Endereco.CEP)))),
    L(kTodas, tcStr, "tomador_cod_cidade", 1, 7, 1, QV(texto::SomenteNumeros(TOM(Endereco.CodigoMunicipio)))),
    L(kTodas, tcStr, "tomador_fone", 1, 15, 0, QV(TOM(Contato.Telefone))),
    L(k100 | k103, tcStr, "rps_num", 1, 15, 0, QV(texto::SomenteNumeros(RPS(Numero)))),
    L(k100 | k103, tcStr, "rps_serie", 1, 3, 0, QV(RPS(Serie))),
    L(k100 | k103, tcStr, "rps_tipo", 1, 1, 0, QV(c.p.TipoRPSToStr(RPS(Tipo)))),
    L(k100 | k103, tcStr, "rps_dia", 1, 2, 0, QV(Dois(DecodeDateTime(c.n.DataEmissaoRps).day))),
    L(k100 | k103, tcStr, "rps_mes", 1, 2, 0, QV(Dois(DecodeDateTime(c.n.DataEmissaoRps).month))),
    L(k100 | k103, tcStr, "rps_ano", 1, 4, 0, QV(std::to_string(DecodeDateTime(c.n.DataEmissaoRps).year))),
    LR(kTodas, tcStr, "rps_substituido", 1, 15, 1, QV(texto::SomenteNumeros(c.n.RpsSubstituido.Numero)),
       "Numero do RPS Substituido"),
    L(kAntes, tcStr, "outro_municipio", 1, 60, 0, QV(c.n.Servico.xMunicipioIncidencia)),
    L(kAntes, tcStr, "cod_outro_municipio", 1, 7, 0, QV(texto::SomenteNumeros(c.n.Servico.CodigoMunicipio))),
    L(kAntes, tcDe4, "retencao_iss", 1, 15, 1, QV(VAL(ValorIssRetido))),
    LR(kAntes, tcStr, "retencao_pis", 1, 1, 0, QV(c.p.SimNaoToStr(VAL(RetidoPis))), "Valor do PIS"),
    LR(kAntes, tcStr, "retencao_cofins", 1, 1, 0, QV(c.p.SimNaoToStr(VAL(RetidoCofins))), "Valor do COFINS"),
    LR(kAntes, tcStr, "retencao_csll", 1, 1, 0, QV(c.p.SimNaoToStr(VAL(RetidoCsll))), "Valor do CSLL"),
    L(kAntes, tcDe4, "pis", 1, 15, 1, QV(VAL(ValorPis))),
    L(kAntes, tcDe4, "cofins", 1, 15, 1, QV(VAL(ValorCofins))),
    L(kAntes, tcDe4, "inss", 1, 15, 1, QV(VAL(ValorInss))),
    L(kAntes, tcDe4, "irrf", 1, 15, 1, QV(VAL(ValorIr))),
    L(kAntes, tcDe4, "csll", 1, 15, 1, QV(VAL(ValorCsll))),
    L(kConj, tcStr, "dia_prest_servico", 1, 2, 0, QV(Dois(DecodeDateTime(c.n.DataEmissaoRps).day))),
    L(kConj, tcStr, "mes_prest_servico", 1, 2, 0, QV(Dois(DecodeDateTime(c.n.DataEmissaoRps).month))),
    L(kConj, tcStr, "ano_prest_servico", 1, 4, 0, QV(std::to_string(DecodeDateTime(c.n.DataEmissaoRps).year))),
    L(kTodas, tcStr, "xnbs", 1, 200, 0, QV(c.n.infNFSe.xNBS)),
    L(kTodas, tcStr, "dps_serv_cnbs", 9, 9, 0, QV(c.n.Servico.CodigoNBS)),
    L(kTodas, tcStr, "dps_serv_mdprestacao", 1, 1, 0, QV(mdPrestacaoToStr(COMEXT(mdPrestacao)))),
    L(kTodas, tcStr, "dps_serv_mecafcomexp", 2, 2, 0, QV(mecAFComexPToStr(COMEXT(mecAFComexP)))),
    L(kTodas, tcStr, "dps_serv_mecafcomext", 2, 2, 0, QV(mecAFComexTToStr(COMEXT(mecAFComexT)))),
    L(kTodas, tcStr, "dps_serv_vincprest", 1, 1, 0, QV(vincPrestToStr(COMEXT(vincPrest)))),
    L(kTodas, tcInt, "dps_serv_tpmoeda", 1, 1, 0, QV(static_cast<long long>(COMEXT(tpMoeda)))),
    L(kTodas, tcDe2, "dps_serv_vservmoeda", 1, 15, 0, QV(COMEXT(vServMoeda))),
    L(kTodas, tcStr, "dps_serv_movtempbens", 1, 1, 0, QV(MovTempBensToStr(COMEXT(movTempBens)))),
    L(kTodas, tcInt, "dps_serv_mdic", 1, 1, 0, QV(static_cast<long long>(COMEXT(mdic)))),
};
#undef RPS
#undef COMEXT
#undef TOM
#undef VAL
#undef IP

// ---- the readers ---------------------------------------------------------------

double Numero(std::string_view t) { return DecimalVirgulaOuPonto(std::string(t)); }
// The date and time, or zero for one that does not exist.
TDateTime Data(int a, int m, int d, int h = 0, int mi = 0, int s = 0) {
  // The day is held against the month's length before anything is encoded: 30 February 2024 fails
  // because 30 is above 29. The month has no test of its own and is left to DaysInMonth. Callers
  // recognise a failed date by the zero value.
  if (a < 1 || d < 1 || d > DaysInMonth(a, m) || h > 23 || mi > 59 || s > 59) return {};
  return EncodeDateTime(a, m, d, h, mi, s);
}
// "YYYYMMDDhhnnss" of the digits of the text.
TDateTime DataConversao(std::string_view t) {
  // Dropping all but the digits makes the separators irrelevant: "2024-03-05 14:07:09" becomes
  // "20240305140709".
  const std::string d = texto::SomenteNumeros(t);
  if (d.size() < 8) return {};
  // A part that is not there in full counts as 0. With the 12 digits "202403051407" the seconds
  // would end at position 14, so they are 0 and the time is 14:07:00.
  auto n = [&](size_t p, size_t l) { return p + l <= d.size() ? std::atoi(d.substr(p, l).c_str()) : 0; };
  return Data(n(0, 4), n(4, 2), n(6, 2), n(8, 2), n(10, 2), n(12, 2));
}
// The months' names, English and Portuguese.
constexpr const char* kMeses[] = {"jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"};
// Both lists are indexed together, so entry k of each must name month k + 1. The match is on the
// beginning of the word, which lets full names pass too: "março" starts with "mar" and gives 3.
constexpr const char* kMesesPt[] = {"jan", "fev", "mar", "abr", "mai", "jun", "jul", "ago", "set", "out", "nov", "dez"};
// A day, a month (number or name) and a year, as mail headers write them;
// a two-digit year below 32 is 20xx, else 19xx.
TDateTime DataCorreio(std::string_view t) {
  // The list starts with one empty part, so p.back() is valid from the first character on.
  std::vector<std::string> p(1);
  // Eleven characters hold a date like "05 Mar 2024" and cut off a time that follows it.
  for (char ch : t.substr(0, 11)) {
    // A separator opens a new part when the current one has text, so doubled separators such as "5
    // - 3" leave no empty part between.
    if (std::string_view("/- .").find(ch) == std::string_view::npos)
      p.back() += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    else if (!p.back().empty())
      p.emplace_back();
  }
  if (p.size() < 3) return {};
  // A numeric month is used as it is; the names are tried when the number comes out as 0, and the
  // loop ends at the first match.
  int mes = InteiroDeTexto(p[1]);
  for (int k = 0; mes == 0 && k < 12; ++k)
    if (p[1].rfind(kMeses[k], 0) == 0 || p[1].rfind(kMesesPt[k], 0) == 0) mes = k + 1;
  int ano = InteiroDeTexto(p[2]);
  // The length decides, not the value: "24" becomes 2024 and "98" becomes 1998, while a year of
  // four characters stays untouched.
  if (p[2].size() <= 2) ano += ano < 32 ? 2000 : 1900;
  // No time is passed, so the result is midnight of that day.
  return Data(ano, mes, InteiroDeTexto(p[0]));
}
// Undoes the extra escaping of LimparRetorno. A link "a=1&amp;b=2" in the answer is turned there
// into "a=1&amp;amp;b=2", the XML parser gives back "a=1&amp;b=2", and this step yields "a=1&b=2".
std::string SemAmp(std::string_view s) { return texto::Substituir(s, "&amp;", "&"); }
// The service item of an RPS: its digits as a number ("0" without any).
std::string ItemLido(std::string_view t) {
  const std::string s = texto::SomenteNumeros(t);
  // Going through a number drops leading zeros: "07.02" has the digits "0702" and gives "702". The
  // cut at 18 digits keeps the value within a 64-bit integer.
  return s.empty() ? "0" : std::to_string(std::atoll(s.substr(0, 18).c_str()));
}

// The readers' rows: a tag and what its trimmed text sets (empty for a
// missing element).
struct TLeituraSig {
  // A reference, so the setters write straight into the reader's note.
  TNFSe& n;
  IFiscNFSeXProvider& p;
  // The mark that stands for a line break in the texts; the setters of long texts hand it to
  // ComCRLF.
  std::string quebra;
  bool ok = true;
  // The issue date of an RPS comes in three elements. They are kept as text here until
  // LerDescricaoRps can join them after all rows have run.
  std::string ano, mes, dia;
};
using TLer = void (*)(void*, std::string_view, TFiscTipoCampo);
// Fills in the tag and the setter and leaves the value function null, so such a row serves reading
// and cannot produce a value for the writer.
constexpr TCampo Ler(const char* tag, TLer ler) { return TCampo{tcStr, "", tag, 0, 0, 0, "", 0, nullptr, ler}; }
// A setter over the reading's group G (c), t the element's text; QL over
// the note (n), QR over an answer (r).
#define QG(G, expr)                                \
  [](void* g, std::string_view t, TFiscTipoCampo) { \
    [[maybe_unused]] G& c = *static_cast<G*>(g);    \
    expr;                                           \
  }
// An expression may contain commas only inside parentheses, since the preprocessor would otherwise
// split it into several arguments.
#define QL(expr) QG(TLeituraSig, [[maybe_unused]] TNFSe& n = c.n; expr)
// Here c and r are the same response object, as the answer tables need no separate reading state.
#define QR(expr) QG(TNFSeWebserviceResponse, TNFSeWebserviceResponse& r = c; expr)
// The reader's shorthands go over n, which QL declares, and not over the c.n of the writer's
// table.
#define PRE(x) n.Prestador.x
#define TOM(x) n.Tomador.x
#define VAL(x) n.Servico.Valores.x
#define NF(x) n.ValoresNfse.x

// The RPS: DescricaoRps holds these, DadosPrestador the first four.
const TCampo kLerRps[] = {
    Ler("crc", QL(PRE(crc) = t)),
    Ler("crc_estado", QL(PRE(crc_estado) = t)),
    Ler("cnpj", QL(PRE(IdentificacaoPrestador.CpfCnpj) = t)),
    Ler("aliquota_simples", QL(VAL(AliquotaSN) = Numero(t))),
    Ler("ccm", QL(PRE(IdentificacaoPrestador.InscricaoMunicipal) = t)),
    Ler("id_sis_legado", QL(n.id_sis_legado = InteiroDeTexto(t))),
    Ler("situacao", QL(n.SituacaoTrib = c.p.StrToSituacaoTrib(c.ok, t))),
    Ler("descricaoNF", QL(n.Servico.Discriminacao = ComCRLF(std::string(t), c.quebra))),
    Ler("xnbs", QL(n.infNFSe.xNBS = t)),
    Ler("servico", QL(n.Servico.ItemListaServico = ItemLido(t))),
    Ler("codigo_cidade_local_servico", QL(n.Servico.MunicipioIncidencia = InteiroDeTexto(t))),
    Ler("cod_outro_municipio", QL(n.Servico.CodigoMunicipio = t)),
    Ler("valor", QL(VAL(ValorServicos) = Numero(t))),
    Ler("base", QL(VAL(BaseCalculo) = Numero(t))),
    Ler("valor_inss", QL(VAL(ValorInss) = Numero(t))),
    Ler("valor_ir", QL(VAL(ValorIr) = Numero(t))),
    Ler("valor_pis", QL(VAL(ValorPis) = Numero(t))),
    Ler("valor_cofins", QL(VAL(ValorCofins) = Numero(t))),
    Ler("valor_csll", QL(VAL(ValorCsll) = Numero(t))),
    Ler("tomador_tipo", QL(TOM(IdentificacaoTomador.Tipo) = c.p.StrToTipoPessoa(c.ok, t))),
    Ler("tomador_cnpj", QL(TOM(IdentificacaoTomador.CpfCnpj) = t)),
    Ler("tomador_ie", QL(TOM(IdentificacaoTomador.InscricaoEstadual) = t)),
    Ler("tomador_im", QL(TOM(IdentificacaoTomador.InscricaoMunicipal) = t)),
    Ler("tomador_email", QL(TOM(Contato.Email) = t)),
    Ler("tomador_fone", QL(TOM(Contato.Telefone) = t)),
    Ler("tomador_razao", QL(TOM(RazaoSocial) = t)),
    Ler("tomador_fantasia", QL(TOM(NomeFantasia) = t)),
    Ler("tomador_endereco", QL(TOM(Endereco.Endereco) = t)),
    Ler("tomador_numero", QL(TOM(Endereco.Numero) = t)),
    Ler("tomador_complemento", QL(TOM(Endereco.Complemento) = t)),
    Ler("tomador_bairro", QL(TOM(Endereco.Bairro) = t)),
    Ler("tomador_CEP", QL(TOM(Endereco.CEP) = t)),
    Ler("tomador_cod_cidade", QL(TOM(Endereco.CodigoMunicipio) = t)),
    Ler("rps_num", QL(n.IdentificacaoRps.Numero = t)),
    Ler("rps_serie", QL(n.IdentificacaoRps.Serie = t)),
    Ler("rps_ano", QL(c.ano = t)),
    Ler("rps_mes", QL(c.mes = t)),
    Ler("rps_dia", QL(c.dia = t)),
    Ler("dps_serv_cnbs", QL(n.Servico.CodigoNBS = t)),
};

// ISSRetido of a queried note: "NAO" or the retained amount, a fixed comma
// or point, never the locale's: "12,50" is 12.5, "SIM" 0.
void IssRetido(TnfseSituacaoTributaria& retido, double& valor, std::string_view t) {
  // Any text other than the exact "NAO" counts as retained.
  retido = t == "NAO" ? stNormal : stRetencao;
  // With "NAO" the amount keeps the value it had before the call.
  if (t != "NAO") valor = Numero(t);
}
// The queried note (DadosNota); the totals are the reader's.
const TCampo kLerNota[] = {
    Ler("id_sis_legado", QL(n.id_sis_legado = InteiroDeTexto(t))),
    Ler("autenticidade", QL(n.CodigoVerificacao = t)),
    Ler("nota", QL(n.Numero = t)),
    Ler("dt_conversao", QL(n.DataEmissao = DataConversao(t))),
    Ler("emissao_rps", QL(n.DataEmissaoRps = DataCorreio(t))),
    Ler("LinkImpressao", QL(n.Link = SemAmp(t))),
    Ler("StatusNFe", QL(n.SituacaoNfse = t == "Cancelada" || t == "2" ? snCancelado : snNormal)),
    Ler("OpcaoSimples", QL(n.OptanteSimplesNacional = t == "NAO" ? snNao : snSim)),
    Ler("valor", QL(NF(ValorLiquidoNfse) = VAL(ValorServicos) = VAL(BaseCalculo) = Numero(t))),
    Ler("base", QL(NF(BaseCalculo) = Numero(t))),
    Ler("aliquota_atividade", QL(NF(Aliquota) = VAL(Aliquota) = Numero(t))),
    Ler("iss", QL(NF(ValorIss) = VAL(ValorIss) = Numero(t))),
    Ler("servico", QL(n.Servico.ItemListaServico = t)),
    Ler("descricao", QL(n.Servico.Discriminacao = ComCRLF(std::string(t), c.quebra))),
    Ler("prestador_razao", QL(PRE(RazaoSocial) = t)),
    Ler("prestador_endereco", QL(PRE(Endereco.Endereco) = t)),
    Ler("prestador_numero", QL(PRE(Endereco.Numero) = t)),
    Ler("prestador_complemento", QL(PRE(Endereco.Complemento) = t)),
    Ler("prestador_bairro", QL(PRE(Endereco.Bairro) = t)),
    Ler("prestador_cidade", QL(PRE(Endereco.xMunicipio) = t)),
    Ler("prestador_estado", QL(PRE(Endereco.UF) = t)),
    Ler("prestador_cep", QL(PRE(Endereco.CEP) = t)),
    Ler("prestador_email", QL(PRE(Contato.Email) = t)),
    Ler("razao_tomador", QL(TOM(RazaoSocial) = t)),
    Ler("cnpj_tomador", QL(TOM(IdentificacaoTomador.CpfCnpj) = t)),
    Ler("endereco_tomador", QL(TOM(Endereco.Endereco) = t)),
    Ler("numero_tomador", QL(TOM(Endereco.Numero) = t)),
    Ler("complemento_tomador", QL(TOM(Endereco.Complemento) = t)),
    Ler("bairro_tomador", QL(TOM(Endereco.Bairro) = t)),
    Ler("cidade_tomador", QL(TOM(Endereco.xMunicipio) = t)),
    Ler("estado_tomador", QL(TOM(Endereco.UF) = t)),
    Ler("cep_tomador", QL(TOM(Endereco.CEP) = t)),
    Ler("email_tomador", QL(TOM(Contato.Email) = t)),
    Ler("ISSRetido", QL(IssRetido(VAL(IssRetido), VAL(ValorIssRetido), t))),
};

// The 1.03 mirror: IdentificacaoNfse (its issue date also the receipt's)
// and DadosNfse.
const TCampo kLerIdentificacao[] = {
    Ler("DataEmissao", QL(n.dhRecebimento = n.DataEmissao = DataHoraDeTexto(t))),
    Ler("Numero", QL(n.Numero = t)),
    Ler("CodigoVerificacao", QL(n.CodigoVerificacao = t)),
    Ler("LinkImpressao", QL(n.Link = SemAmp(t))),
    Ler("StatusNfse", QL(n.SituacaoNfse = t == "1" ? snNormal : snCancelado)),
};
// Several amounts are assigned in a chain because the note holds them twice, in ValoresNfse for
// the NFS-e and in Servico.Valores for the service. The municipality's name has no row: it is
// looked up from the code once the table has run. TomadorRazaoSocial fills both names of the
// customer. IssRetido is normal for the exact text "false", and OptanteSimplesNacional is yes for
// the exact text "true".
const TCampo kLerDadosNfse[] = {
    Ler("PrestadorRazaoSocial", QL(PRE(RazaoSocial) = t)),
    Ler("PrestadorNomeFantasia", QL(PRE(NomeFantasia) = t)),
    Ler("PrestadorInscricaoMunicipal", QL(PRE(IdentificacaoPrestador.InscricaoMunicipal) = t)),
    Ler("PrestadorCnpj", QL(PRE(IdentificacaoPrestador.CpfCnpj) = t)),
    Ler("PrestadorInscricaoEstadual", QL(PRE(IdentificacaoPrestador.InscricaoEstadual) = t)),
    Ler("PrestadorEndereco", QL(PRE(Endereco.Endereco) = t)),
    Ler("PrestadorNumero", QL(PRE(Endereco.Numero) = t)),
    Ler("PrestadorComplemento", QL(PRE(Endereco.Complemento) = t)),
    Ler("PrestadorBairro", QL(PRE(Endereco.Bairro) = t)),
    Ler("PrestadorCodigoMunicipio", QL(PRE(Endereco.CodigoMunicipio) = t)),
    Ler("PrestadorUf", QL(PRE(Endereco.UF) = t)),
    Ler("PrestadorCep", QL(PRE(Endereco.CEP) = t)),
    Ler("ValorLiquidoNfse", QL(NF(ValorLiquidoNfse) = VAL(ValorLiquidoNfse) = Numero(t))),
    Ler("BaseCalculo", QL(NF(BaseCalculo) = VAL(BaseCalculo) = Numero(t))),
    Ler("Aliquota", QL(NF(Aliquota) = VAL(Aliquota) = Numero(t))),
    Ler("ValorIss", QL(NF(ValorIss) = VAL(ValorIss) = Numero(t))),
    Ler("Discriminacao", QL(n.Servico.Discriminacao = ComCRLF(std::string(t), c.quebra))),
    Ler("ValorServicos", QL(VAL(ValorServicos) = Numero(t))),
    Ler("ValorIr", QL(VAL(ValorIr) = Numero(t))),
    Ler("ValorPis", QL(VAL(ValorPis) = Numero(t))),
    Ler("ValorCofins", QL(VAL(ValorCofins) = Numero(t))),
    Ler("ValorCsll", QL(VAL(ValorCsll) = Numero(t))),
    Ler("ValorInss", QL(VAL(ValorInss) = Numero(t))),
    Ler("IssRetido", QL(VAL(IssRetido) = t == "false" ? stNormal : stRetencao)),
    Ler("TomadorRazaoSocial", QL(TOM(RazaoSocial) = TOM(NomeFantasia) = t)),
    Ler("TomadorCpfCnpj", QL(TOM(IdentificacaoTomador.CpfCnpj) = t)),
    Ler("TomadorInscricaoEstadual", QL(TOM(IdentificacaoTomador.InscricaoEstadual) = t)),
    Ler("TomadorInscricaoMunicipal", QL(TOM(IdentificacaoTomador.InscricaoMunicipal) = t)),
    Ler("TomadorEndereco", QL(TOM(Endereco.Endereco) = t)),
    Ler("TomadorNumero", QL(TOM(Endereco.Numero) = t)),
    Ler("TomadorComplemento", QL(TOM(Endereco.Complemento) = t)),
    Ler("TomadorBairro", QL(TOM(Endereco.Bairro) = t)),
    Ler("TomadorCep", QL(TOM(Endereco.CEP) = t)),
    Ler("TomadorCodigoMunicipio", QL(TOM(Endereco.CodigoMunicipio) = t)),
    Ler("TomadorUf", QL(TOM(Endereco.UF) = t)),
    Ler("Observacoes", QL(n.OutrasInformacoes = ComCRLF(std::string(t), c.quebra))),
    Ler("OptanteSimplesNacional", QL(n.OptanteSimplesNacional = t == "true" ? snSim : snNao)),
};
#undef NF
#undef VAL
#undef TOM
#undef PRE

// The answers: RetornoNota of the issue and the cancellation (the issue's
// autenticidade is its protocol), DadosNota of the 1.00 query and
// IdentificacaoNfse of the 1.03 mirror.
const TCampo kRetornoNota[] = {
    Ler("Resultado", QR(r.Situacao = t)),
    Ler("Nota", QR(r.NumeroNota = t)),
    Ler("LinkImpressao", QR(r.Link = SemAmp(t))),
};
// NumeroRps matters beyond the response: the query's answer step uses it to find the note already
// loaded. The authenticity code serves as both verification code and protocol.
const TCampo kRetornoDadosNota[] = {
    Ler("num_rps", QR(r.NumeroRps = t)),
    Ler("StatusNFe", QR(r.Situacao = t)),
    Ler("nota", QR(r.NumeroNota = t)),
    Ler("autenticidade", QR(r.CodigoVerificacao = r.Protocolo = t)),
    Ler("LinkImpressao", QR(r.Link = SemAmp(t))),
};
// The RPS number is not among these tags, as it stands in DadosNfse; the 1.03 answer step reads it
// from there.
const TCampo kRetornoEspelho[] = {
    Ler("Numero", QR(r.NumeroNota = t)),
    Ler("CodigoVerificacao", QR(r.CodigoVerificacao = r.Protocolo = t)),
    Ler("LinkImpressao", QR(r.Link = SemAmp(t))),
    Ler("StatusNfse", QR(r.Situacao = t)),
};
#undef QR
#undef QL
#undef QG

// A message text that reports no error.
bool VazioOuSucesso(const std::string& t) {
  // The comparison is case-sensitive: "Nota emitida com sucesso" passes, but a text with just
  // "Sucesso" does not.
  return t.empty() || t == "Sem erros" || t.find("sucesso") != std::string::npos;
}

// The server's decorations the answers lose.
constexpr const char* kDecoracoes[] = {
    " xmlns:ns1=\"urn:sigiss_ws\"",
    " xsi:type=\"tns:tcDadosNota\"",
    " xsi:type=\"tns:tcRetornoNota\"",
    " xsi:type=\"xsd:int\"",
    " xsi:type=\"xsd:string\"",
    " xsi:type=\"SOAP-ENC:Array\" SOAP-ENC:arrayType=\"tns:tcEstruturaDescricaoErros[1]\"",
    " xsi:type=\"tns:tcEstruturaDescricaoErros\"",
};

}  // namespace

// ---- writer --------------------------------------------------------------------

bool TNFSeW_SigISS::GerarXml() {
  // The provider's settings are loaded before the decimal comma is set, and both must be in place
  // before the first row is written. Alerts and document are then emptied, so that nothing from an
  // earlier run of the same writer remains.
  Configuracao();
  Opcoes().SetDecimalChar(',');
  ListaDeAlertas().Clear();
  Document().Clear();
  auto raiz = CreateElement("GerarNota");
  raiz->SetNamespace(FpAOwner.ConfigMsgDados().XmlRps.xmlns);
  // Fifteen zeros in front guarantee that the text is long enough for the cut below, even with no
  // number and no series.
  const std::string id = "000000000000000" + texto::SomenteNumeros(NFSe.IdentificacaoRps.Numero) +
                         NFSe.IdentificacaoRps.Serie;
  // Keeps the last 15 characters: number "123" with series "A1" gives "0000000000123A1". With a
  // longer number the leading digits are lost and the series stays.
  NFSe.InfID.ID = id.substr(id.size() - 15);
  raiz->AppendChild(GerarDescricaoRps());
  // The element is moved into the document, so raiz must not be used after this line.
  Document().SetRoot(std::move(raiz));
  // The field writer quotes a value it finds too long: never the password.
  MascararAlertas(*this, Senha);
  // The result is true even when rows left alerts; those are in ListaDeAlertas.
  return true;
}

dfe::TFiscXmlNodePtr TNFSeW_SigISS::GerarDescricaoRps() {
  auto d = CreateElement("DescricaoRps");
  // The braces follow the order of the members: first the base context with note, provider and the
  // two line-break settings, then the user and the password.
  const TSigCtx c{{NFSe, FpAOwner, Opcoes().QuebraLinha(), FpAOwner.ConfigGeral().QuebradeLinha}, Usuario, Senha};
  // The layout is asked first: in 1.03 a conjugated RPS gets the same rows as any other, and the
  // split by type exists just for the older layouts.
  const uint8_t este = V103 ? k103 : NFSe.IdentificacaoRps.Tipo == trNFConjugada ? kConj : k100;
  // For 1.03 the kind is 4: "crc" has mask 3 and 3 & 4 is 0, so it is skipped, while "ccm" has
  // mask 7 and is written.
  for (const TLinhaSig& l : kDescricaoRps)
    if (l.em & este) EscreverLinhas(*this, d.get(), {&l.c, 1}, c);
  return d;
}

// ---- reader --------------------------------------------------------------------

void TNFSeR_SigISS::Municipio(TEndereco& e) {
  // Needs CodigoMunicipio to be read already. The name is replaced by the one looked up in any
  // case, whereas a state given in the document wins over the looked-up one.
  std::string uf;
  e.xMunicipio = ObterNomeMunicipio(InteiroDeTexto(e.CodigoMunicipio), uf);
  if (e.UF.empty()) e.UF = uf;
}

bool TNFSeR_SigISS::LerXml() {
  const TFiscXmlNode* raiz = CarregarDocumento();
  const auto tem = [&](const char* marca) { return Arquivo.find(marca) != std::string::npos; };
  // The order of the tests carries the meaning. "GerarNota" contains "Nota", so it must be tried
  // first, or an RPS would be taken for a queried note. For the same reason a mirror must reach
  // the reader without a tag that contains "Nota", which the 1.03 answer step sees to. A text
  // without any marker is read as an RPS.
  tpXML = tem("GerarNota") ? txmlRPS : tem("Nota") ? txmlNFSe : tem("EspelhoNfse") ? txmlEspelho : txmlRPS;
  NFSe.tpXML = tpXML;
  const bool lido = tpXML == txmlNFSe ? LerXmlNfse(raiz) : tpXML == txmlEspelho ? LerXmlEspelho(raiz) : LerXmlRps(raiz);
  // Runs after the chosen reader, because it works on the description that reader has just set.
  LerDiscriminacao(NFSe.Servico.Discriminacao);
  return lido;
}

bool TNFSeR_SigISS::LerXmlRps(const TFiscXmlNode* ANode) {
  // DescricaoRps is read second, so its values stand for the tags that both groups share.
  LerDadosPrestador(ANode);
  LerDescricaoRps(ANode);
  return true;
}

void TNFSeR_SigISS::LerDadosPrestador(const TFiscXmlNode* ANode) {
  TLeituraSig c{NFSe, FpAOwner, FpQuebradeLinha};
  // The count is tied to the order of kLerRps: crc, crc_estado, cnpj and aliquota_simples. A row
  // inserted among them would push one of these out.
  if (const TFiscXmlNode* d = Filho(ANode, "DadosPrestador"))
    dfe::grupo::Ler(d, std::span(kLerRps).first(4), c);
}

void TNFSeR_SigISS::LerDescricaoRps(const TFiscXmlNode* ANode) {
  TLeituraSig c{NFSe, FpAOwner, FpQuebradeLinha};
  const TFiscXmlNode* d = Filho(ANode, "DescricaoRps");
  // Without this group nothing is set, not even the fallback date below.
  if (!d) return;
  dfe::grupo::Ler(d, kLerRps, c);
  // Must follow the reading above, which supplies the municipality's code.
  Municipio(NFSe.Tomador.Endereco);
  // The day, month and year as a date text; today when it does not convert.
  const TDateTime data = ini::TextoParaData(c.dia + "/" + c.mes + "/" + c.ano);
  // The fallback drops the time, so both branches are meant to give a plain day. With no date
  // elements at all the text is "//" and today is taken.
  NFSe.DataEmissaoRps = data > TDateTime{} ? data : DateOf(NowLocal());
}

bool TNFSeR_SigISS::LerXmlNfse(const TFiscXmlNode* ANode) {
  // The node itself is read when there is no DadosNota child, so both the wrapped and the bare
  // form are accepted.
  const TFiscXmlNode* d = Filho(ANode, "DadosNota") ? Filho(ANode, "DadosNota") : ANode;
  TNFSe& n = NFSe;
  auto& v = n.Servico.Valores;
  TLeituraSig c{n, FpAOwner, FpQuebradeLinha};
  // The receipt date is the local time of this reading and not a value from the document.
  n.dhRecebimento = NowLocal();
  dfe::grupo::Ler(d, kLerNota, c);
  // The description is looked up by the item's code, and the totals come from the amounts, so both
  // steps have to follow the table.
  n.Servico.xItemListaServico = ObterDescricaoServico(n.Servico.ItemListaServico);
  SomarTotalELiquido(v);
  return true;
}

bool TNFSeR_SigISS::LerXmlEspelho(const TFiscXmlNode* ANode) {
  const TFiscXmlNode* nf = Filho(ANode, "Nfse");
  TNFSe& n = NFSe;
  TLeituraSig c{n, FpAOwner, FpQuebradeLinha};
  if (const TFiscXmlNode* i = Filho(nf, "IdentificacaoNfse")) dfe::grupo::Ler(i, kLerIdentificacao, c);
  const TFiscXmlNode* d = Filho(nf, "DadosNfse");
  // A mirror with no data group still counts as read, with whatever the identification gave.
  if (!d) return true;
  dfe::grupo::Ler(d, kLerDadosNfse, c);
  Municipio(n.Prestador.Endereco);
  Municipio(n.Tomador.Endereco);
  auto& v = n.Servico.Valores;
  // The mirror's table sets neither discount, so what the note already holds is subtracted: 100.00
  // of services with both discounts at zero give a total of 100.00.
  v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
  return true;
}

// ---- web service ---------------------------------------------------------------

std::string SenhaComoTexto(const std::string& senha) {
  // The ampersand is replaced first. In the other order, the ampersands of entities written by the
  // tag step would be escaped a second time.
  return dfe::EscaparTagsXml(texto::Substituir(senha, "&", "&amp;"));
}

std::vector<std::string> TFiscNFSeXWebserviceSigISS::FormasCredenciais() const {
  const std::string& senha = FOwner.ConfiguracoesNFSe().Geral().Emitente.WSSenha;
  // An empty password gives an empty list and not a list with an empty text in it.
  if (senha.empty()) return {};
  return {SenhaComoTexto(senha)};
}

std::string TFiscNFSeXWebserviceSigISS::ObterSoapAction() const { return SoapActionDoAmbiente(FOwner); }

std::string TFiscNFSeXWebserviceSigISS::Chamar(const char* operacao, const std::string& m) {
  // The message is stored before the call, so it is kept even if Executar throws.
  FPMsgOrig = m;
  const std::string ns = ObterSoapAction();
  // The action is the namespace and the operation joined with no separator, so the configured text
  // must already end with the one the server expects. The same text is declared as the urn prefix
  // of the envelope.
  return Executar(ns + operacao, m, {},
                  {"xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"",
                   "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"", "xmlns:urn=\"" + ns + "\""});
}

std::string TFiscNFSeXWebserviceSigISS::TratarXmlRetornado(const std::string& aXML) {
  // Encoding comes first, since everything after it works on UTF-8: valid UTF-8 is kept, any other
  // text is converted from Windows-1252.
  std::string s = RetirarDeclaracaoXml(texto::Utf8Valido(aXML) ? aXML : texto::Win1252ParaUtf8(aXML));
  // A fault in the body is an error whatever the HTTP status said.
  if (s.find("Fault") != std::string::npos) {
    dfe::TFiscXmlDocument d;
    try {
      d.LoadFromXml(s);
    } catch (const std::exception&) {
      // Not a document: no fault to report.
    }
    // The text search above is a cheap filter; this one requires a real Fault element, so an
    // answer that merely mentions the word goes on as usual.
    if (const TFiscXmlNode* f = d.Root() ? Descendente(d.Root(), "Fault") : nullptr) {
      const std::string codigo = Texto(f, "faultcode"), msg = Texto(f, "faultstring");
      // Each missing part has its own default: a fault with neither gives "999 - Erro
      // Desconhecido.".
      throw dfe::EFiscDFeException((codigo.empty() ? "999" : codigo) + " - " +
                                   (msg.empty() ? "Erro Desconhecido." : msg));
    }
  }
  // The order matters: the entities are decoded after the body is taken out, so an escaped inner
  // document becomes real tags. Only then can its prefixes and its own XML declaration be found
  // and removed, hence the second removal of a declaration.
  s = RetirarDeclaracaoXml(dfe::RemoverPrefixosPadrao(TrocarEntidadesHtml(ExtrairBody(s), true)));
  return texto::TrimFisc(dfe::RemoverEspacosEntreTags(s));
}

// ---- provider ------------------------------------------------------------------

TFiscNFSeProviderSigISS::TFiscNFSeProviderSigISS(IFiscNFSeX& owner, std::string_view classe)
    : TOwnLayoutProvider(owner), FClasse(classe) {}

void TFiscNFSeProviderSigISS::Configuracao() {
  // The base settings go first so that the lines below override them.
  TOwnLayoutProvider::Configuracao();
  FConfigGeral.QuebradeLinha = "|";
  // Notes are sent one per message, which the limit of 1 below and the unitary service flag
  // repeat; the writer's root has room for a single DescricaoRps.
  FConfigGeral.ModoEnvio = meUnitario;
  FConfigGeral.NumMaxRpsEnviar = 1;
  FConfigGeral.UseCertificateHTTP = false;
  FConfigGeral.Autenticacao.RequerLogin = true;
  auto& s = FConfigGeral.ServicosDisponibilizados;
  // Issuing, querying by NFS-e and cancelling are the services switched on here; others keep what
  // the base settings say.
  s.EnviarUnitario = s.ConsultarNfse = s.CancelarNfse = true;
  SetXmlNameSpace(kNameSpace);
  FConfigSchemas.Validar = false;
}

std::string TFiscNFSeProviderSigISS::LimparRetorno(const std::string& s0) {
  std::string s = s0;
  // The texts are matched literally, blank and quotes included, so a decoration that differs in
  // one character stays in the answer.
  for (const char* t : kDecoracoes) s = texto::Substituir(s, t, "");
  // Every ampersand is escaped, also that of an entity already there. The step must therefore run
  // once per answer: a second pass would turn "&amp;" into "&amp;amp;". SemAmp takes the extra
  // level off the links.
  return texto::Substituir(s, "&", "&amp;");
}

void TFiscNFSeProviderSigISS::LerMensagensRetorno(const TFiscXmlNode* RootNode, TNFSeWebserviceResponse& Response,
                                                  const std::string& AListTag, const std::string& AMessageTag) {
  // The answer steps call this before they test the root, so a null root has to be accepted here.
  if (!RootNode) return;
  auto& r = Response;
  // Messages are looked for in the named list, then in "Mensagens", and last directly under the
  // root.
  const TFiscXmlNode* l = Filho(RootNode, AListTag) ? Filho(RootNode, AListTag) : Filho(RootNode, "Mensagens");
  for (const TFiscXmlNode* i : FilhosNomeados(l ? l : RootNode, AMessageTag)) {
    const std::string codigo = Texto(i, "id"), erro = Texto(i, "DescricaoErro"),
                      processo = Texto(i, "DescricaoProcesso");
    // An item is an error when both texts are filled, neither reports success and the code does
    // not begin with 'A'. With "Sem erros" and the process text "Nota emitida com sucesso" it
    // becomes an alert; with an empty process text nothing is recorded.
    const bool alerta = VazioOuSucesso(erro) || codigo.rfind('A', 0) == 0 || VazioOuSucesso(processo);
    if (!alerta) r.AdicionarErro(codigo, processo, erro);
    else if (!processo.empty()) r.AdicionarAlerta(codigo, processo, erro);
  }
}

// The provider passes itself along, so the writer and the reader use its settings and its code
// conversions.
std::unique_ptr<TNFSeWClass> TFiscNFSeProviderSigISS::CriarGeradorXml(TNFSe& nfse) {
  return std::make_unique<TNFSeW_SigISS>(nfse, *this);
}
std::unique_ptr<TNFSeRClass> TFiscNFSeProviderSigISS::CriarLeitorXml(TNFSe& nfse) {
  return std::make_unique<TNFSeR_SigISS>(nfse, *this);
}
std::unique_ptr<TFiscNFSeXWebservice> TFiscNFSeProviderSigISS::CriarWebservice(TMetodo m) {
  return CriarWebserviceDe<TFiscNFSeXWebserviceSigISS>(m, "text/xml");
}

// 1.01 has its own writer and reader types, besides its own cancellation document further down.
std::unique_ptr<TNFSeWClass> TFiscNFSeProviderSigISS101::CriarGeradorXml(TNFSe& nfse) {
  return std::make_unique<TNFSeW_SigISS101>(nfse, *this);
}
std::unique_ptr<TNFSeRClass> TFiscNFSeProviderSigISS101::CriarLeitorXml(TNFSe& nfse) {
  return std::make_unique<TNFSeR_SigISS101>(nfse, *this);
}

std::unique_ptr<TNFSeWClass> TFiscNFSeProviderSigISS103::CriarGeradorXml(TNFSe& nfse) {
  return std::make_unique<TNFSeW_SigISS103>(nfse, *this);
}
std::unique_ptr<TNFSeRClass> TFiscNFSeProviderSigISS103::CriarLeitorXml(TNFSe& nfse) {
  return std::make_unique<TNFSeR_SigISS103>(nfse, *this);
}
// 1.03 also replaces the web service class, while the content type stays the same.
std::unique_ptr<TFiscNFSeXWebservice> TFiscNFSeProviderSigISS103::CriarWebservice(TMetodo m) {
  return CriarWebserviceDe<TFiscNFSeXWebserviceSigISS103>(m, "text/xml");
}

void TFiscNFSeProviderSigISS::GerarMsgDadosEmitir(TNFSeEmiteResponse& r, const TNFSeParamsResponse& p) {
  // The note's XML is the whole message; no batch envelope is put around it.
  r.ArquivoEnvio = p.Xml;
  // The RPS carries the password in its senha element, so the password is handed along for the
  // masking.
  GravarRpsMascarados(FAOwner, FAOwner.ConfiguracoesNFSe().Geral().Emitente.WSSenha);
}

// Checks the required values and then fills the template. It returns true with the message in
// r.ArquivoEnvio, or false with one error added, in which case ArquivoEnvio is left as it was.
bool TFiscNFSeProviderSigISS::Pedido(TNFSeWebserviceResponse& r, const TPedidoSigISS& pedido, bool cancelamento,
                                     const std::string& nota, const TInfCancelamento& k) {
  const auto& e = FAOwner.ConfiguracoesNFSe().Geral().Emitente;
  // The values must stand in the order of kValores, because the position found there is the index
  // here. The extra empty text at the end catches a name that is not in the list, so the index
  // stays within the array.
  const std::string valores[] = {pedido.nameSpace, e.InscMun, e.CNPJ, e.WSUser, e.WSSenha, nota,
                                 k.CodCancelamento, k.MotCancelamento, k.email, {}};
  auto valor = [&](std::string_view nome) -> const std::string& {
    return valores[std::find(std::begin(kValores), std::end(kValores), nome) - std::begin(kValores)];
  };
  for (const TExigidoSig& x : kExigidos) {
    // Two separate tests are needed. For a 1.00 query the cpf row (kConsulta | k103) matches the
    // request but not the version; a single test against both bits together would let it through.
    if (!(x.em & (cancelamento ? kCancela : kConsulta)) || !(x.em & pedido.versao)) continue;
    if (valor(x.valor).empty()) {
      r.AdicionarErro(x.codigo, x.mensagem);
      return false;
    }
  }
  std::string_view m = pedido.documento;
  r.ArquivoEnvio.clear();
  // Each turn copies the text before a placeholder, adds its value and cuts both off the front of
  // m. Since the search runs over m alone, a value that itself contains braces is not expanded
  // again.
  for (size_t a = m.find('{'); a != std::string_view::npos; a = m.find('{')) {
    // The template must close each brace it opens, as the end is not tested.
    const size_t b = m.find('}', a);
    const std::string_view nome = m.substr(a + 1, b - a - 1);
    // The issuer's settings go trimmed; the note's and the cancellation's
    // values as they were given.
    const bool doEmitente = nome == "ccm" || nome == "cnpj" || nome == "cpf" || nome == "senha";
    // Escaping is applied to the value alone, so the template's own tags stay intact. An empty
    // optional value, such as the e-mail, leaves an empty element.
    r.ArquivoEnvio.append(m.substr(0, a)).append(texto::EscaparXml(doEmitente ? texto::TrimFisc(valor(nome)) : valor(nome)));
    m.remove_prefix(b + 1);
  }
  // Adds what follows the last placeholder, which includes the closing tags.
  r.ArquivoEnvio.append(m);
  return true;
}

// Every answer step reads the answer cleaned of the server's decorations:
// the response keeps that text.
void TFiscNFSeProviderSigISS::LerRetornoLimpo(TNFSeWebserviceResponse& r,
                                              const std::function<void(const TFiscXmlNode*)>& ler) {
  // The cleaned text replaces the raw one before parsing, so saved and parsed text agree. Calling
  // this twice on one response would escape its ampersands again.
  r.ArquivoRetorno = LimparRetorno(r.ArquivoRetorno);
  LerRespostaXml(r, ler);
}

void TFiscNFSeProviderSigISS::TratarRetornoNota(TNFSeWebserviceResponse& r, bool emissao) {
  LerRetornoLimpo(r, [&](const TFiscXmlNode* raiz) {
    // Messages are collected before the early return, so the errors of an answer without
    // RetornoNota still reach the response.
    LerMensagensRetorno(raiz, r, "DescricaoErros", "item");
    const TFiscXmlNode* rn = Filho(raiz, "RetornoNota");
    if (!rn) return;
    dfe::grupo::Ler(rn, kRetornoNota, r);
    // Issue and cancellation share this answer; the flag keeps a cancellation from overwriting
    // Protocolo.
    if (emissao) r.Protocolo = Texto(rn, "autenticidade");
  });
}

void TFiscNFSeProviderSigISS::PrepararConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& r) {
  // The cancellation data is passed empty, as neither the query's template nor its checks use it.
  // Metodo is set just when the message was built.
  if (Pedido(r, kConsulta100, false, r.InfConsultaNFSe().NumeroIniNFSe, TInfCancelamento{})) r.Metodo = tmConsultarNFSe;
}

void TFiscNFSeProviderSigISS::TratarRetornoConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& r) {
  LerRetornoLimpo(r, [&](const TFiscXmlNode* raiz) {
    LerMensagensRetorno(raiz, r, "DescricaoErros", "item");
    if (!raiz) return;
    const TFiscXmlNode* d = Filho(raiz, "DadosNota");
    if (d) dfe::grupo::Ler(d, kRetornoDadosNota, r);
    // The number is used only if DadosNota was read in this answer, so one left in the response
    // from elsewhere does not select a note.
    const std::string rps = d ? r.NumeroRps : std::string();
    // The root is passed with its own tag, and the "Nota" in the DadosNota tag leads LerXml to the
    // queried-note reader. With no RPS number the search is skipped and null is passed for the
    // note.
    SalvarXmlNfse(CarregarXmlNfse(rps.empty() ? nullptr : FAOwner.NotasFiscais().FindByRps(rps), raiz->OuterXml()));
  });
}

void TFiscNFSeProviderSigISS::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  // The result can be ignored because Pedido has already put any error into the response.
  Pedido(r, kCancela100, true, r.InfCancelamento().NumeroNFSe, r.InfCancelamento());
}

void TFiscNFSeProviderSigISS101::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  Pedido(r, kCancela101, true, r.InfCancelamento().NumeroNFSe, r.InfCancelamento());
}

void TFiscNFSeProviderSigISS103::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  // The reason's text is passed too, though the 1.03 template has no placeholder for it.
  Pedido(r, kCancela103, true, r.InfCancelamento().NumeroNFSe, r.InfCancelamento());
}

void TFiscNFSeProviderSigISS103::PrepararConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& r) {
  // The same steps as for 1.00, but this document also makes the issuer's user and password
  // required.
  if (Pedido(r, kConsulta103, false, r.InfConsultaNFSe().NumeroIniNFSe, TInfCancelamento{})) r.Metodo = tmConsultarNFSe;
}

void TFiscNFSeProviderSigISS103::TratarRetornoConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& r) {
  LerRetornoLimpo(r, [&](const TFiscXmlNode* raiz) {
    LerMensagensRetorno(raiz, r, "DescricaoErros", "item");
    if (!raiz) return;
    const TFiscXmlNode* rn = Filho(raiz, "RetornoNota");
    // The mirror lies three levels deep: RetornoNota, EspelhoNfse, Nfse.
    const TFiscXmlNode* nf = Filho(Filho(rn, "EspelhoNfse"), "Nfse");
    if (const TFiscXmlNode* i = Filho(nf, "IdentificacaoNfse")) dfe::grupo::Ler(i, kRetornoEspelho, r);
    const TFiscXmlNode* d = Filho(nf, "DadosNfse");
    // Without the note's data nothing is loaded or saved; the identification already copied stays
    // in the response.
    if (!d) return;
    r.NumeroRps = Texto(d, "RpsNumero");
    // The inner XML is passed on purpose: the RetornoNota tag contains "Nota" and would make
    // LerXml choose the 1.00 reader. Without it the text begins at EspelhoNfse, the marker of the
    // mirror. rn cannot be null here, since d was found beneath it.
    SalvarXmlNfse(CarregarXmlNfse(FAOwner.NotasFiscais().FindByRps(r.NumeroRps), rn->InnerXml()));
  });
}

}  // namespace quinvo::nfse
