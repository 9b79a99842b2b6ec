/*
 * Converts service notes to and from the vendor's XML and exchanges them over SOAP. Tables of rows
 * drive both directions: the writer runs them against a context of note, address and key, and the
 * reader maps tags back to note fields. For sending, the provider wraps or renames the written
 * note by sending mode, and the web service class puts the request in the operation's envelope and
 * declares the prefixes the fragments use. Answers come back without prefixes and go through one
 * shared message reader before note data is taken. The lot number found in an emission answer is
 * kept in the provider for the next lot query.
 */
#include "nfse/providers/egoverneISS.h"

#include <algorithm>
#include <cctype>

#include "dfe/component/fisc_dfe.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/xml/fisc_xml_base.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/core/notas_fiscais.h"
#include "nfse/providers/source_names.h"

namespace quinvo::nfse {

namespace {

using namespace dfe;  // the field kinds

// The .NET service namespace and the data-contract base of the vendor.
constexpr const char* kNsServico = "http://tempuri.org/";
constexpr const char* kNsContratos = "http://schemas.datacontract.org";

// Spells a flag as an XML boolean, which is why the rows using it have a length of 4 to 5.
std::string Bool(bool v) { return v ? "true" : "false"; }
// The comparison is exact and in capitals: "BRASIL" with spaces around it is domestic, "Brasil"
// counts as foreign, and an empty country counts as domestic. LerXmlRps writes back the same
// spelling.
bool Estrangeiro(const std::string& pais) {
  const std::string p = texto::TrimFisc(pais);
  return !p.empty() && p != "BRASIL";
}

}  // namespace

// ---- writer ---------------------------------------------------------------------

namespace {

// The context of the contract's rows: the note's, the place of service
// (the taker's address unless the service has one of its own) and the
// issuer's key.
struct TCtxEG : TLinhaCtx {
  // Both members are references, so the note and the key string must outlive the context. Contexto
  // must not be given a temporary key whose context is kept beyond that statement.
  const TEndereco& a;
  const std::string& chave;
};
// The row functions receive an untyped pointer that stands for a TLinhaCtx, so it is cast to that
// base first and only then down to TCtxEG. The tables below may therefore be run only with a
// TCtxEG; any other context would make the second cast undefined.
const TCtxEG& Ctx(const void* g) { return static_cast<const TCtxEG&>(*static_cast<const TLinhaCtx*>(g)); }
// True when splitting the phone yields an area code; otherwise the DDD row is left out.
bool ComDDD(const TNFSe& n) { return !DddETelefone(n.Tomador.Contato.Telefone).first.empty(); }
// Decides which of two tag pairs carries PIS and COFINS. The rows test it once plain and once
// negated, so exactly one tag of each pair is eligible.
bool Proprio(const TNFSe& n) { return n.Servico.Valores.tribFed.tpRetPisCofins == trpiscofinscsllNaoRetido; }

// The row macros wrap an expression in a lambda without captures, so the expression can reach data
// only through c. L and LS prefix the tag with eis1 and T2 with eis2 by joining literals, so the
// tag must be a string literal. LS also takes a condition for the row.
#define QE(expr) [](const void* g) -> TFiscVariant { const TCtxEG& c = Ctx(g); (void)c; return TFiscVariant(expr); }
#define SE(expr) [](const TLinhaCtx& c) { return bool(expr); }
#define L(tipo, tag, min, max, oc, expr) {Linha(tipo, "eis1:" tag, min, max, oc, QE(expr))}
#define LS(tipo, tag, min, max, oc, expr, se) {Linha(tipo, "eis1:" tag, min, max, oc, QE(expr)), SE(se)}
#define T2(tag, min, max, oc, expr) {Linha(tcStr, "eis2:" tag, min, max, oc, QE(expr))}
#define V(campo) c.n.Servico.Valores.campo
#define TE(campo) c.n.Tomador.Endereco.campo
// The rows are written in table order, so a new element has to be inserted at its place in the
// sequence. The postal code is cut to its digits: "80010-000" goes out as "80010000".
const TLinhaSe kEnderecoTomador[] = {
    T2("Bairro", 1, 50, 1, TE(Bairro)),
    T2("CEP", 1, 8, 1, texto::SomenteNumeros(TE(CEP))),
    T2("Cidade", 1, 50, 1, TE(xMunicipio)),
    T2("CodigoCidadeIBGE", 7, 7, 1, TE(CodigoMunicipio)),
    T2("Complemento", 1, 30, 0, TE(Complemento)),
    T2("Estado", 2, 2, 1, TE(UF)),
    T2("Logradouro", 1, 50, 1, TE(Endereco)),
    T2("Numero", 1, 9, 1, TE(Numero)),
    T2("Pais", 1, 8, 1, TE(xPais)),
    T2("TipoLogradouro", 1, 10, 0, TE(TipoLogradouro)),
};
// The kind of document is told by its length as stored: 11 characters give a CPF, 14 give a CNPJ.
// The two conditions are complementary, so one document never fills both tags.
#define DOC c.n.Tomador.IdentificacaoTomador.CpfCnpj
// The taker's elements around its address.
const TLinhaSe kTomador[] = {
    {Linha(tcStr, "eis2:CPF", 1, 14, 1, QE(DOC)), SE(DOC.size() < 12)},
    {Linha(tcStr, "eis2:CNPJ", 1, 14, 1, QE(DOC)), SE(DOC.size() >= 12)},
    {Linha(tcStr, "eis2:DDD", 1, 3, 0, QE(DddETelefone(c.n.Tomador.Contato.Telefone).first)), SE(ComDDD(c.n))},
    T2("Email", 1, 120, 0, c.n.Tomador.Contato.Email),
};
// Kept apart from kTomador because the address element, built by its own method, goes between
// Email and InscricaoMunicipal. The phone here is the part left after the area code is split off.
const TLinhaSe kTomadorFim[] = {
    T2("InscricaoMunicipal", 1, 11, 0, c.n.Tomador.IdentificacaoTomador.InscricaoMunicipal),
    T2("Nome", 1, 120, 0, c.n.Tomador.RazaoSocial),
    T2("Telefone", 1, 8, 0, DddETelefone(c.n.Tomador.Contato.Telefone).second),
};
#undef DOC
// The contract's elements, in the vendor's (alphabetical) order, around
// its taker.
const TLinhaSe kNotaFiscal[] = {
    L(tcDe4, "Aliquota", 1, 15, 1, V(Aliquota)),
    L(tcStr, "Atividade", 1, 9, 1, c.n.Servico.ItemListaServico),
    L(tcStr, "BairroPrestacaoServico", 1, 60, 0, c.a.Bairro),
    L(tcStr, "CEPPrestacaoServico", 8, 8, 0, texto::SomenteNumeros(c.a.CEP)),
    L(tcStr, "ChaveAutenticacao", 1, 36, 1, c.chave),
    L(tcStr, "CidadePrestacaoServico", 1, 100, 0, c.a.xMunicipio),
    L(tcStr, "CodObra", 1, 15, 0, c.n.ConstrucaoCivil.CodigoObra),
    L(tcStr, "CodigoCidadeIBGEPrestacaoServico", 7, 7, 0, c.a.CodigoMunicipio),
    L(tcStr, "ComplementoPrestacaoServico", 1, 100, 0, texto::TrimFisc(c.a.Complemento)),
    LS(tcDat, "DataRecibo", 10, 10, 0, c.n.DataEmissaoRps, !c.n.IdentificacaoRps.Numero.empty()),
    L(tcStr, "EnderecoPrestacaoServico", 1, 200, 0, c.a.Endereco),
    L(tcStr, "EqptoRecibo", 1, 5, 0, c.n.EqptoRecibo),
    L(tcStr, "EstadoPrestacaoServico", 2, 2, 0, c.a.UF),
    L(tcStr, "Homologacao", 4, 5, 1, Bool(c.n.Producao == snNao)),
    L(tcStr, "InformacoesAdicionais", 1, 2300, 0, c.n.OutrasInformacoes),
    L(tcStr, "NotaSubstituida", 1, 10, 0, c.n.NfseSubstituida),
    L(tcStr, "NotificarTomadorPorEmail", 4, 5, 1, Bool(!c.n.Tomador.Contato.Email.empty())),
    L(tcStr, "NumeroCDC", 1, 15, 0, c.n.ConstrucaoCivil.Art),
    L(tcStr, "NumeroCei", 1, 15, 0, c.n.ConstrucaoCivil.nCei),
    L(tcStr, "NumeroPrestacaoServico", 1, 10, 0, c.a.Numero),
    L(tcStr, "NumeroRecibo", 1, 15, 0, c.n.IdentificacaoRps.Numero),
    L(tcStr, "PaisPrestacaoServico", 1, 100, 0, c.a.xPais),
    L(tcStr, "SemIncidenciaISS", 4, 5, 1, Bool(Estrangeiro(c.a.xPais))),
    L(tcStr, "SimplesNacional", 4, 5, 1, Bool(c.n.OptanteSimplesNacional == snSim)),
    L(tcStr, "SubstituicaoTributaria", 4, 5, 1, Bool(V(IssRetido) == stRetencao)),
};
// Continues kNotaFiscal after the Tomador element, which sorts between SubstituicaoTributaria and
// TomadorEstrangeiro. Merging the two tables would leave no point at which to insert the taker.
const TLinhaSe kNotaFiscalFim[] = {
    L(tcStr, "TomadorEstrangeiro", 4, 5, 1, Bool(Estrangeiro(c.n.Tomador.Endereco.xPais))),
    L(tcDe2, "Valor", 1, 15, 1, V(ValorServicos)),
    L(tcDe2, "ValorCSLL", 1, 15, 0, V(ValorCsll)),
    // PIS and COFINS not withheld go as the issuer's own.
    LS(tcDe2, "ValorCofinsProprio", 1, 15, 0, V(ValorCofins), Proprio(c.n)),
    LS(tcDe2, "ValorCOFINS", 1, 15, 0, V(ValorCofins), !Proprio(c.n)),
    L(tcDe2, "ValorDeducao", 1, 15, 1, V(ValorDeducoes)),
    L(tcDe2, "ValorINSS", 1, 15, 0, V(ValorInss)),
    L(tcDe2, "ValorIR", 1, 15, 0, V(ValorIr)),
    L(tcDe2, "ValorOutrosImpostos", 1, 15, 0, V(OutrasRetencoes)),
    LS(tcDe2, "ValorPisProprio", 1, 15, 0, V(ValorPis), Proprio(c.n)),
    LS(tcDe2, "ValorPisPasep", 1, 15, 0, V(ValorPis), !Proprio(c.n)),
    L(tcDe2, "ValorRepasse", 1, 15, 0, V(ValorRepasse)),
    L(tcStr, "ClassTrib", 1, 6, 0, c.n.IBSCBS.valores.trib.gIBSCBS.cClassTrib),
    L(tcStr, "CodigoNBS", 1, 14, 0, c.n.Servico.CodigoNBS),
    L(tcInt, "IdLocalIncidencia", 1, 1, 0, IdLocalIncidenciaToStr(c.n.IBSCBS.IdLocalIncidencia)),
    L(tcStr, "IndOperacao", 6, 6, 1, c.n.IBSCBS.cIndOp),
};
#undef TE
#undef V
#undef T2
#undef LS
#undef L
#undef SE
#undef QE

// The rows' context of the note n with the issuer's key.
TCtxEG Contexto(const TNFSe& n, IFiscNFSeXProvider& p, const std::string& chave) {
  // The street alone decides. If the service's street is blank, the whole address comes from the
  // taker, even when the service has a city or postal code filled in; the two addresses are never
  // mixed field by field.
  const TEndereco& a = texto::TrimFisc(n.Servico.Endereco.Endereco).empty() ? n.Tomador.Endereco : n.Servico.Endereco;
  // The inner braces fill the TLinhaCtx base with the note and provider; the address and key that
  // follow are bound by reference, not copied.
  return TCtxEG{{n, p, {}, {}}, a, chave};
}

}  // namespace

// The writer's settings are the base's.
void TNFSeW_eGoverneISS::Configuracao() {}

// Clears the alerts and the document first, so one writer can be run again without leftovers. The
// result is true on each run; what went wrong with a field has to be looked for in the alert list.
bool TNFSeW_eGoverneISS::GerarXml() {
  Configuracao();
  ListaDeAlertas().Clear();
  Document().Clear();
  TNFSe& n = NFSe;
  // The identifier joins the digits of the RPS number and the series: number "12/3" with series
  // "A" gives "123A".
  n.InfID.ID = texto::SomenteNumeros(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie;
  auto raiz = CreateElement("eis:NotaFiscal");
  // The context refers to the note rather than copying it, so it serves the rows both before and
  // after the taker.
  const TCtxEG c = Contexto(n, FpAOwner, ChaveAcesso);
  EscreverLinhasSe(*this, raiz.get(), kNotaFiscal, c);
  if (auto t = GerarTomador()) raiz->AppendChild(std::move(t));
  EscreverLinhasSe(*this, raiz.get(), kNotaFiscalFim, c);
  Document().SetRoot(std::move(raiz));
  // The issuer's key is no text for the alert list.
  MascararAlertasDoSegredo(*this, ChaveAcesso);
  return true;
}

// Only with the taker's document.
TFiscXmlNodePtr TNFSeW_eGoverneISS::GerarTomador() {
  // A null result makes GerarXml omit the whole element, so a taker with a name but no CPF or CNPJ
  // is not written at all.
  if (NFSe.Tomador.IdentificacaoTomador.CpfCnpj.empty()) return nullptr;
  const TCtxEG c = Contexto(NFSe, FpAOwner, ChaveAcesso);
  auto e = CreateElement("eis1:Tomador");
  EscreverLinhasSe(*this, e.get(), kTomador, c);
  // The address goes in even when its fields are empty, since the only condition is the taker's
  // document tested above.
  e->AppendChild(GerarEnderecoTomador());
  EscreverLinhasSe(*this, e.get(), kTomadorFim, c);
  return e;
}

TFiscXmlNodePtr TNFSeW_eGoverneISS::GerarEnderecoTomador() {
  auto e = CreateElement("eis2:Endereco");
  EscreverLinhasSe(*this, e.get(), kEnderecoTomador, Contexto(NFSe, FpAOwner, ChaveAcesso));
  return e;
}

// ---- reader ---------------------------------------------------------------------

bool TNFSeR_eGoverneISS::LerXml() {
  const TFiscXmlNode* raiz = CarregarDocumento();
  // Told by the root: this layout's own note documents are RPS.
  const std::string nome = raiz->LocalName();
  // LocalName ignores the prefix, so "eis:NotaFiscal" matches. The other two names are those
  // GerarMsgDadosEmitir gives the note for single and lot sending, so a document cut from either
  // request is still read as an RPS.
  tpXML = nome == "NotaFiscal" || nome == "NotaFiscal_RTC" || nome == "NotaFiscalLote_RTC_DTO" ? txmlRPS : txmlNFSe;
  NFSe.tpXML = tpXML;
  const bool ok = tpXML == txmlRPS ? LerXmlRps(raiz) : LerXmlNfse(raiz);
  // Runs after either reader, because it works on the description they may have filled.
  LerDiscriminacao(NFSe.Servico.Discriminacao);
  return ok;
}

// Of a note only the link, from its other information.
bool TNFSeR_eGoverneISS::LerXmlNfse(const TFiscXmlNode*) {
  LerCampoLink();
  return true;
}

namespace {

#define TXT(tag, campo) TCampoLido{tag, [](TNFSe& n) -> std::string& { return n.campo; }}
#define DEC(tag, campo) TCampoLido{tag, nullptr, [](TNFSe& n) -> double& { return n.campo; }}
// Not a mirror of kNotaFiscal: Atividade, written from ItemListaServico, is read into
// CodigoTributacaoMunicipio, and the place of service is read into the Prestador address.
// Homologacao is inverted as in the writer: "true" means not production, and other text means
// production.
const TCampoLido kNotaLida[] = {
    TCampoLido{"Homologacao", nullptr, nullptr, false,
               [](TNFSe& n, const std::string& t) { n.Producao = t == "true" ? snNao : snSim; }},
    TCampoLido{"InformacoesAdicionais", [](TNFSe& n) -> std::string& { return n.OutrasInformacoes; }, nullptr, true},
    TXT("Atividade", Servico.CodigoTributacaoMunicipio),
    DEC("Aliquota", Servico.Valores.Aliquota),
    DEC("Valor", Servico.Valores.ValorServicos),
    DEC("ValorCSLL", Servico.Valores.ValorCsll),
    DEC("ValorDeducao", Servico.Valores.ValorDeducoes),
    DEC("ValorINSS", Servico.Valores.ValorInss),
    DEC("ValorIR", Servico.Valores.ValorIr),
    DEC("ValorOutrosImpostos", Servico.Valores.OutrasRetencoes),
    TXT("EnderecoPrestacaoServico", Prestador.Endereco.Endereco),
    TXT("CEPPrestacaoServico", Prestador.Endereco.CEP),
    TXT("CidadePrestacaoServico", Prestador.Endereco.xMunicipio),
    TXT("EstadoPrestacaoServico", Prestador.Endereco.UF),
};
const TCampoLido kTomadorLido[] = {
    TXT("Nome", Tomador.RazaoSocial),
    TXT("InscricaoMunicipal", Tomador.IdentificacaoTomador.InscricaoMunicipal),
    TXT("Email", Tomador.Contato.Email),
};
const TCampoLido kEnderecoLido[] = {
    TXT("Bairro", Tomador.Endereco.Bairro),       TXT("CEP", Tomador.Endereco.CEP),
    TXT("Cidade", Tomador.Endereco.xMunicipio),   TXT("Complemento", Tomador.Endereco.Complemento),
    TXT("Estado", Tomador.Endereco.UF),           TXT("Logradouro", Tomador.Endereco.Endereco),
    TXT("Numero", Tomador.Endereco.Numero),       TXT("Pais", Tomador.Endereco.xPais),
    TXT("TipoLogradouro", Tomador.Endereco.TipoLogradouro),
};
#undef DEC
#undef TXT

}  // namespace

// The table fills the plain fields first; the steps after it depend on those values or replace
// them, so the order matters.
bool TNFSeR_eGoverneISS::LerXmlRps(const TFiscXmlNode* r) {
  TNFSe& n = NFSe;
  LerCamposLidos(r, kNotaLida, n, FpQuebradeLinha);
  auto& v = n.Servico.Valores;
  // The issuer's own PIS and COFINS stand in for the withheld ones.
  v.ValorCofins = DecimalLido(r, Filho(r, "ValorCofinsProprio") ? "ValorCofinsProprio" : "ValorCOFINS");
  v.ValorPis = DecimalLido(r, Filho(r, "ValorPisProprio") ? "ValorPisProprio" : "ValorPisPasep");
  // Needs the INSS, IR and CSLL values read by the table above. PIS 6.50, COFINS 30.00, INSS 0, IR
  // 15.00 and CSLL 10.00 give 61.50. OutrasRetencoes is not part of the sum.
  v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
  LerTomador(r);
  // Must follow LerTomador, which reads Pais into the same field. Only the literal "false" forces
  // the country; a missing element leaves what the address gave.
  if (Texto(r, "TomadorEstrangeiro") == "false") n.Tomador.Endereco.xPais = "BRASIL";
  return true;
}

// The taker and its address, each only when there.
void TNFSeR_eGoverneISS::LerTomador(const TFiscXmlNode* r) {
  // Without the element the note's taker keeps the values it had.
  const TFiscXmlNode* g = Filho(r, "Tomador");
  if (!g) return;
  auto& t = NFSe.Tomador;
  LerCamposLidos(g, kTomadorLido, NFSe, FpQuebradeLinha);
  t.IdentificacaoTomador.CpfCnpj = CnpjOuCpfLido(g);
  // Joins what the writer split: "41" and "33334444" become "4133334444".
  t.Contato.Telefone = Texto(g, "DDD") + Texto(g, "Telefone");
  LerEnderecoTomador(g);
}

void TNFSeR_eGoverneISS::LerEnderecoTomador(const TFiscXmlNode* g) {
  if (const TFiscXmlNode* e = Filho(g, "Endereco")) LerCamposLidos(e, kEnderecoLido, NFSe, FpQuebradeLinha);
}

// ---- web service ---------------------------------------------------------------

std::string TFiscNFSeXWebserviceeGoverneISS::Chamar(const std::string& op, const std::string& m) {
  // Keeps the bare message, without the envelope elements added below.
  FPMsgOrig = m;
  const std::string base = std::string(kNsContratos) + "/2004/07/Eissnfe.";
  // The SOAP action is the service namespace, the contract name and the operation. The body nests
  // the message in a request element of that operation, and the prefixes tem, eis, eis1 and eis2
  // are declared here once, because the fragments built by the writer and provider use them
  // without declaring them. Changing a prefix there means changing it here too.
  return Executar(std::string(kNsServico) + "INotaFiscalEletronicaServico/" + op,
                  "<tem:" + op + "><tem:request>" + m + "</tem:request></tem:" + op + ">", {},
                  {"xmlns:tem=\"" + std::string(kNsServico) + "\"",
                   "xmlns:eis=\"" + base + "Negocio.WebServices.Mensagem\"",
                   "xmlns:eis1=\"" + base + "Dominio.DataTransferObject.Prestador\"",
                   "xmlns:eis2=\"" + base + "Dominio.DataTransferObject.Contribuinte\""});
}

std::string TFiscNFSeXWebserviceeGoverneISS::TratarXmlRetornado(const std::string& aXML) {
  // Prefixes go after the base class has handled the answer, so the provider can look up result
  // elements by plain names such as "Erro" or "NotasGeradas".
  return dfe::RemoverPrefixosPadrao(TFiscNFSeXWebserviceSoap11::TratarXmlRetornado(aXML));
}

// ---- provider ------------------------------------------------------------------

void TFiscNFSeProvidereGoverneISS::Configuracao() {
  // The base settings come first, since the assignments below override some of them.
  TOwnLayoutProvider::Configuracao();
  auto& g = FConfigGeral;
  g.UseCertificateHTTP = false;
  g.Identificador.clear();
  g.ModoEnvio = meLoteAssincrono;
  g.ConsultaNFSe = false;
  // The issuer authenticates with an access key carried in the message body, so the key is
  // required and a certificate is not.
  g.Autenticacao.RequerCertificado = false;
  g.Autenticacao.RequerChaveAcesso = true;
  auto& s = g.ServicosDisponibilizados;
  s.EnviarLoteAssincrono = s.EnviarUnitario = s.ConsultarLote = s.ConsultarRps = s.CancelarNfse = true;
  g.Particularidades.PermiteTagOutrasInformacoes = true;
  SetXmlNameSpace("");
  FConfigMsgDados.Prefixo = "eis";
  // The lot query is made by lot number, the value TratarRetornoEmitir extracts from the emission
  // answer.
  FConfigMsgDados.UsarNumLoteConsLote = true;
  FConfigSchemas.Validar = false;
}

std::unique_ptr<TFiscNFSeXWebservice> TFiscNFSeProvidereGoverneISS::CriarWebservice(TMetodo m) {
  return CriarWebserviceDe<TFiscNFSeXWebserviceeGoverneISS>(m, "text/xml");
}

// The key element that opens the lot, RPS and cancellation requests. The key is escaped so that a
// character such as "&" cannot break the XML. Emission does not use it: there the key goes under
// the eis1 prefix.
std::string TFiscNFSeProvidereGoverneISS::Chave() const {
  return "<eis:ChaveAutenticacao>" + texto::EscaparXml(FAOwner.ConfiguracoesNFSe().Geral().Emitente.WSChaveAcesso) +
         "</eis:ChaveAutenticacao>";
}

// Replaces the note's outer tags with plain ones without attributes. GerarMsgDadosEmitir relies on
// this, because it renames the tags by exact text.
std::string TFiscNFSeProvidereGoverneISS::EnvolverRps(const std::string& rps) {
  std::string m = rps;
  // The lower-case copy serves only to find the tags whatever their case. It has the same length
  // byte for byte, so its positions are valid in the untouched rps.
  std::transform(m.begin(), m.end(), m.begin(), [](unsigned char ch) { return std::tolower(ch); });
  const size_t a = m.find("<eis:notafiscal"), b = m.rfind("</eis:notafiscal>");
  const size_t gt = a == std::string::npos ? std::string::npos : m.find('>', a);
  // Takes what lies between the opening tag's ">" and the last closing tag. If the opening tag
  // ends at position 22 and the closing tag starts at 27, the four characters from 23 to 26 are
  // kept. When either tag is not found, the whole text is wrapped as it is.
  const std::string corpo = gt != std::string::npos && b != std::string::npos && b > gt ? rps.substr(gt + 1, b - gt - 1) : rps;
  return "<eis:NotaFiscal>" + corpo + "</eis:NotaFiscal>";
}

// Builds one of two request shapes. A lot carries the key and contact e-mail once, ahead of its
// notes, while in the other modes the note itself, under its renamed tag, is the whole message.
void TFiscNFSeProvidereGoverneISS::GerarMsgDadosEmitir(TNFSeEmiteResponse& r, const TNFSeParamsResponse& p) {
  const auto& e = FAOwner.ConfiguracoesNFSe().Geral().Emitente;
  GravarRpsMascarados(FAOwner, e.WSChaveAcesso);
  std::string x = p.Xml;
  if (r.ModoEnvio == meLoteAssincrono) {
    // The opening and closing tags are replaced separately and must stay a pair; the lot's notes
    // also move from the eis to the eis1 prefix.
    x = texto::Substituir(texto::Substituir(x, "<eis:NotaFiscal>", "<eis1:NotaFiscalLote_RTC_DTO>"),
                          "</eis:NotaFiscal>", "</eis1:NotaFiscalLote_RTC_DTO>");
    r.ArquivoEnvio = "<eis:Notas><eis1:ChaveAutenticacao>" + texto::EscaparXml(e.WSChaveAcesso) +
                     "</eis1:ChaveAutenticacao><eis1:EmailContato>" + texto::EscaparXml(e.DadosEmitente.Email) +
                     "</eis1:EmailContato><eis1:Notas>" + x + "</eis1:Notas></eis:Notas>";
  } else {
    r.ArquivoEnvio = texto::Substituir(texto::Substituir(x, "<eis:NotaFiscal>", "<eis:NotaFiscal_RTC>"),
                                       "</eis:NotaFiscal>", "</eis:NotaFiscal_RTC>");
  }
}

void TFiscNFSeProvidereGoverneISS::LerMensagensRetorno(const TFiscXmlNode* raiz, TNFSeWebserviceResponse& r,
                                                     const std::string& resultado, const std::string&) {
  // A null root adds nothing here, neither error nor alert.
  if (!raiz) return;
  // An answer without its result element is no success.
  if (!Filho(raiz, resultado))
    return (void)r.AdicionarErro("X999", "Erro de Conexão: resposta sem o elemento " + resultado + ".");
  // Walks the children instead of using the first match, so a repeated result element has its
  // messages read too.
  for (const TFiscXmlNode* m : raiz->Childrens()) {
    if (m->NodeType() != dfe::ntElement || m->LocalName() != resultado) continue;
    // Only an explicit "false" counts as success, so a missing or empty Erro is an error. The text
    // falls back from MensagemErro to Mensagem and then to a fixed sentence, so the error never
    // has an empty description.
    if (Texto(m, "Erro") != "false") {
      std::string t = Texto(m, "MensagemErro");
      if (t.empty()) t = Texto(m, "Mensagem");
      if (t.empty()) t = "Ocorreu um erro, sem retorno do provedor";
      r.AdicionarErro({}, t);
    } else if (const std::string t = Texto(m, "Mensagem"); !t.empty()) {
      // A message on success becomes an alert, and TratarRetornoEmitir depends on that to find the
      // lot number.
      r.Alertas().New().Descricao = t;
    }
  }
}

void TFiscNFSeProvidereGoverneISS::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  // Drops the lot of an earlier emission first, so that a failed answer cannot leave an old number
  // for the next query.
  FPCodigoLote.clear();
  const char* resultado = r.ModoEnvio == meLoteAssincrono ? "RTC_EmitirNFELoteResult" : "RTC_EmitirNFEResult";
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    if (!raiz) return;
    LerMensagensRetorno(raiz, r, resultado, {});
    // Has to follow LerMensagensRetorno, which creates the alert that is read here.
    if (r.Alertas().Count() > 0) {
      const std::string& t = r.Alertas()[0].Descricao;
      // Only the last 20 bytes are searched, so digits earlier in the sentence do not mix in.
      // "Nota 9 aceita; protocolo do lote 4567" is cut to "otocolo do lote 4567" and gives "4567".
      // A shorter text is used whole.
      r.NumeroLote = texto::SomenteNumeros(t.size() > 20 ? t.substr(t.size() - 20) : t);
      FPCodigoLote = r.NumeroLote;
    }
    const TFiscXmlNode* res = Filho(raiz, resultado);
    if (!res) return;
    // Each generated note gets its own summary, while the fields of r are overwritten and end up
    // holding the last one.
    for (const TFiscXmlNode* g : res->Childrens()) {
      if (g->NodeType() != dfe::ntElement || g->LocalName() != "NotaFiscalGerada") continue;
      r.NumeroNota = Texto(g, "Numero");
      r.CodigoVerificacao = Texto(g, "Autenticador");
      // Turns an ampersand still escaped in the parsed text into a plain one: "a=1&amp;b=2"
      // becomes "a=1&b=2".
      r.Link = texto::Substituir(Texto(g, "Link"), "&amp;", "&");
      auto& s = r.Resumos().New();
      s.NumeroNota = r.NumeroNota;
      s.CodigoVerificacao = r.CodigoVerificacao;
      s.Link = r.Link;
    }
  });
}

// Shared by the lot and RPS queries, whose answers have the same shape but different element
// names; the callers supply the names.
void TFiscNFSeProvidereGoverneISS::LerNotas(TNFSeWebserviceResponse& r, const char* resultado, const char* lista,
                                            const char* item, const char* codigo, const char* link) {
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    if (!raiz) return;
    LerMensagensRetorno(raiz, r, resultado, {});
    const TFiscXmlNode* res = Filho(raiz, resultado);
    const TFiscXmlNode* l = Filho(res, lista);
    if (!l) return;
    for (const TFiscXmlNode* g : l->Childrens()) {
      if (g->NodeType() != dfe::ntElement || g->LocalName() != item) continue;
      // An error inside one item is recorded without stopping the loop: the item still gets its
      // summary and the following ones are read.
      if (const std::string e = Texto(g, "MensagemErro"); !e.empty()) r.AdicionarErro({}, e);
      r.NumeroNota = Texto(g, "Numero");
      r.CodigoVerificacao = Texto(g, codigo);
      r.Link = texto::Substituir(Texto(g, link), "&amp;", "&");
      auto& s = r.Resumos().New();
      s.NumeroNota = r.NumeroNota;
      s.CodigoVerificacao = r.CodigoVerificacao;
      s.Link = r.Link;
    }
  });
}

void TFiscNFSeProvidereGoverneISS::PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
  // The number remembered from the last emission wins over the one in the request, which is used
  // only when nothing is remembered.
  std::string codigo = FPCodigoLote.empty() ? r.NumeroLote : FPCodigoLote;
  if (codigo.empty()) return (void)r.AdicionarErro("X111", "Número do Lote não informado.");
  r.ArquivoEnvio = Chave() + "<eis:CodigoLote>" + texto::EscaparXml(codigo) + "</eis:CodigoLote>";
  // The remembered number serves one query. The next one uses the caller's number unless another
  // emission has stored a new one in between.
  FPCodigoLote.clear();
}
void TFiscNFSeProvidereGoverneISS::TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
  LerNotas(r, "RTC_ConsultarLoteResult", "NotasGeradas", "NotaFiscalLoteGeradaDTO", "Autenticador", "Link");
}

void TFiscNFSeProvidereGoverneISS::PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
  // Returns before ArquivoEnvio is set, so a missing number leaves an error and no request text.
  if (r.NumeroRps.empty()) return (void)r.AdicionarErro("X102", "Número do RPS/DPS não informado.");
  r.ArquivoEnvio = Chave() + "<eis:NumeroReciboUnico>" + texto::EscaparXml(r.NumeroRps) + "</eis:NumeroReciboUnico>";
}
void TFiscNFSeProvidereGoverneISS::TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
  // Here the verification code and the link have other tags than in the lot answer, hence the
  // separate names passed on.
  LerNotas(r, "RTC_ConsultarNFEResult", "NotasGeradas", "NotaFiscalConsultaDTO", "CodigoAutenticidade", "LinkNFE");
}

void TFiscNFSeProvidereGoverneISS::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  const auto& i = r.InfCancelamento();
  if (i.NumeroNFSe.empty()) return (void)r.AdicionarErro("X108", "Número da NFSe não informado.");
  // The environment is stated in the request itself: code 2 sends "true", any other code "false".
  const bool homologacao = FAOwner.ConfiguracoesNFSe().WebServices().AmbienteCodigo() == 2;
  r.ArquivoEnvio = Chave() + "<eis:Homologacao>" + Bool(homologacao) + "</eis:Homologacao><eis:NumeroNota>" +
                   texto::EscaparXml(i.NumeroNFSe) + "</eis:NumeroNota>";
}
void TFiscNFSeProvidereGoverneISS::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  // Only messages are read: success is the absence of an error, with Erro equal to "false" in
  // CancelarResult, and no note data is taken.
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) { LerMensagensRetorno(raiz, r, "CancelarResult", {}); });
}

}  // namespace quinvo::nfse
