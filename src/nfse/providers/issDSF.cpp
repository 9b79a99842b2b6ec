/*
 * Builds, sends and reads the NFS-e messages of the DSF family of layouts, whose members differ by
 * a row of kVariantes. CriarFamiliaDSF picks the row, constructs the provider and configures it. A
 * query or cancellation goes through PrepararPedido, where a row of kConsultas gives its checks
 * and elements, while PrepararEmitir assembles the batch itself; both end in Mensagem, which
 * writes the root and its namespaces. The client's Operar wraps that text in the SOAP operation
 * and names the path to the answer. LerRetorno then reads the answer by the service's row in
 * kRetornos, so both tables must agree with the client's paths.
 */
#include "nfse/providers/issDSF.h"

#include "dfe/component/fisc_dfe.h"
#include "dfe/text/date_time_text.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/text/fixed_record.h"
#include "dfe/text/win1252.h"
#include "dfe/xml/fisc_xml_base.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/model/fisc_nfsex_conversao.h"
#include "nfse/providers/own_layout_batch_dates.h"
#include "nfse/providers/own_layout_note_reading.h"
#include "nfse/providers/own_layout_signed_text.h"
#include "nfse/providers/provider_dados.h"
#include "platform/base/text.h"
#include "platform/crypto/crypto.h"
#include "platform/crypto/encoding.h"
#include "nfse/providers/issDSF_internal.h"
#include "nfse/providers/source_names.h"

namespace quinvo::nfse {

using namespace issdsf_internal;

namespace {

// The members of the family.
constexpr TVarianteDSF kVariantes[] = {
#include "nfse/providers/issdsf_family.inc"
};

// Campinas signs its tax kind; ISSDSF the tax code and one blank.
std::string TributacaoAssinada(TTx x) {
  // The result goes into the two-character field at position 37, so for ISSDSF the appended blank
  // is the second character after a one-letter tax code.
  return x.variante ? x.p.TipoTributacaoRPSToStr(x.n.TipoTributacaoRPS)
                    : x.p.TributacaoToStr(x.n.Servico.Tributacao) + " ";
}

// Each row gives the start, width and filling of a field, its name, and the function that yields
// its text. The fields touch without gaps: 1+11=12, 12+5=17, and so on to 82+14=96, which makes
// the 95 characters TextoAssinaturaRps asks for. Changing a width means moving every later start
// and that total, and the signed text changes with it.
constexpr TCampoAssinado kTextoAssinaturaRps[] = {
    {{1, 11, P::ZerosEsquerda, nullptr, "InscricaoMunicipal"},
     [](TTx x) { return texto::TrimFisc(x.n.Prestador.IdentificacaoPrestador.InscricaoMunicipal); }},
    {{12, 5, P::TextoLivre, nullptr, "Serie"}, [](TTx x) { return x.n.IdentificacaoRps.Serie; }},
    {{17, 12, P::ZerosEsquerda, nullptr, "NumeroRps"},
     [](TTx x) { return texto::TrimFisc(x.n.IdentificacaoRps.Numero); }},
    {{29, 8, P::SemAjuste, nullptr, "DataEmissao"},
     [](TTx x) { return texto::FormatarDataHora(x.n.DataEmissao, "yyyymmdd"); }},
    {{37, 2, P::TextoLivre, nullptr, "Tributacao"}, TributacaoAssinada},
    {{39, 1, P::SemAjuste, nullptr, "Situacao"},
     [](TTx x) {
       // Situations other than normal and cancelled give an empty text here, not a default letter.
       return std::string(x.n.SituacaoNfse == snNormal ? "N" : x.n.SituacaoNfse == snCancelado ? "C" : "");
     }},
    {{40, 1, P::SemAjuste, nullptr, "IssRetido"}, Retido},
    {{41, 15, P::ZerosEsquerda, nullptr, "ValorServicos"},
     [](TTx x) { return DigitosDoValor(x.n.Servico.Valores.ValorServicos); }},
    {{56, 15, P::ZerosEsquerda, nullptr, "ValorDeducoes"},
     [](TTx x) { return DigitosDoValor(x.n.Servico.Valores.ValorDeducoes); }},
    {{71, 10, P::ZerosEsquerda, nullptr, "CodigoCnae"},
     [](TTx x) { return texto::SomenteNumeros(x.n.Servico.CodigoCnae); }},
    // ISSCampinas only
    {{81, 1, P::SemAjuste, nullptr, "TipoDocumento"},
     [](TTx x) {
       // The kind is judged by the length of the taker's document alone: 11 characters give 1, 14
       // give 2, and any other length, an empty document included, gives 3. Outside Campinas the
       // field's text is empty.
       return std::string(!x.variante ? "" : x.tomador.size() == 11 ? "1" : x.tomador.size() == 14 ? "2" : "3");
     }},
    {{82, 14, P::ZerosEsquerda, nullptr, "CpfCnpj"}, [](TTx x) { return x.tomador; }}};

// ISSDSF's deduction codec.
constexpr TCodigo<TTipoDeducao> kDeducoesDSF[] = {
    {tdServicos, "Servicos"},
    {tdConstrucaoCivil, "Mapa de Const. Civil"},
    {tdMateriais, "Despesas com Materiais"},
    {tdSubEmpreitada, "Despesas com Subempreitada"},
    {tdMercadorias, "Despesas com Mercadorias"},
    {tdVeiculacao, "Servicos de Veiculacao e Divulgacao"},
    {tdDeducaoVal, "Deducao de Valor"},
    {tdDecisJudicial, "Deducao de Valor por Decisao Judicial"},
    {tdDeducaoIncentivoFiscal, "Deducao de Valor por Incentivo Fiscal"}};

// A child by its name as written: no prefix (a prefixed element of that
// local name is not it).
const TFiscXmlNode* FilhoExato(const TFiscXmlNode* n, std::string_view nome) {
  // FilhosNomeados matches the local name, so the element's own text is compared as well: "<Nota>"
  // begins with "<Nota" and is taken, "<tipos:Nota>" does not and is passed over.
  for (const TFiscXmlNode* c : FilhosNomeados(n, nome))
    if (c->OuterXml().rfind("<" + std::string(nome), 0) == 0) return c;
  return nullptr;
}

// The answer's return element: the root's child of that name (by its local
// name), or, when raizPropria, the root itself when its name as written is it.
const TFiscXmlNode* Retorno(const TFiscXmlNode* raiz, std::string_view nome, bool raizPropria) {
  // The root is compared by Name(), which includes a prefix, so a prefixed root is not taken here
  // even when its local name fits. LerRetorno has a separate test on the local name for variants
  // with retornoNoCaminho.
  return raizPropria && raiz && raiz->Name() == nome ? raiz : Filho(raiz, nome);
}

}  // namespace

// ---- signature texts --------------------------------------------------------

namespace dsf {

// The campinas flag reaches the rows as x.variante. It switches the tax code at position 37 and
// the document type at position 81; the other rows build their text alike for the whole family.
std::string TextoAssinaturaRps(const TNFSe& n, IFiscNFSeXProvider& p, bool campinas) {
  return TextoAssinado(95, kTextoAssinaturaRps, n, p, campinas);
}

}  // namespace dsf

namespace {

// The family's settings: the services it offers, the message prefixes, and
// each service's schema (its root's name and ".xsd") with its root and
// signed element.
constexpr std::string_view kAjustesDSF[] = {
    "QuebradeLinha=<br >",
    "DetalharServico=1",
    "CancPreencherMotivo=1",
    "EnviarLoteAssincrono=1",
    "EnviarLoteSincrono=1",
    "ConsultarLote=1",
    "ConsultarRps=1",
    "ConsultarNfse=1",
    "ConsultarSeqRps=1",
    "CancelarNfse=1",
    "TestarEnvio=1",
    "PermiteTagOutrasInformacoes=1",
    "PermiteMaisDeUmServico=1",
    "VersaoDados=1.00",
    "VersaoAtrib=1.00",
    "Prefixo=ns1",
    "PrefixoTS=tipos",
    "UsarNumLoteConsLote=1",
    "XSD=***",
    "XSD.Recepcionar=ReqEnvioLoteRPS.xsd",
    "XSD.RecepcionarSincrono=ReqEnvioLoteRPS.xsd",
    "XSD.ConsultarLote=ReqConsultaLote.xsd",
    "XSD.ConsultarNFSeRps=ReqConsultaNFSeRPS.xsd",
    "XSD.ConsultarNFSe=ReqConsultaNotas.xsd",
    "XSD.CancelarNFSe=ReqCancelamentoNFSe.xsd",
    "XSD.Teste=ReqEnvioLoteRPS.xsd",
    "XSD.ConsultarSeqRps=ConsultaSeqRps.xsd",
    "InfElemento.LoteRps=Lote",
    "DocElemento.LoteRps=ReqEnvioLoteRPS",
    "InfElemento.LoteRpsSincrono=Lote",
    "DocElemento.LoteRpsSincrono=ReqEnvioLoteRPS",
    "InfElemento.ConsultarLote=",
    "DocElemento.ConsultarLote=ReqConsultaLote",
    "InfElemento.ConsultarNFSeRps=Lote",
    "DocElemento.ConsultarNFSeRps=ReqConsultaNFSeRPS",
    "InfElemento.ConsultarNFSe=Lote",
    "DocElemento.ConsultarNFSe=ReqConsultaNotas",
    "InfElemento.CancelarNFSe=Lote",
    "DocElemento.CancelarNFSe=ReqCancelamentoNFSe",
};

}  // namespace

// The steps go from general to particular: the base defaults, the family's table, then what the
// variant's row and the fixed hosts decide. A step moved up could be overwritten by a later one.
void TFiscNFSeProviderISSDSF::Configuracao() {
  TOwnLayoutProvider::Configuracao();
  Ajustar(kAjustesDSF);
  // The table enables both the asynchronous and the synchronous batch, so the variant's row has to
  // say which mode its city uses.
  FConfigGeral.ModoEnvio = FVariante.modoEnvio;
  // Signed whatever the component's signing choice (the batch query is not).
  FConfigAssinar.LoteRps = FConfigAssinar.ConsultarNFSeRps = FConfigAssinar.ConsultarNFSe =
      FConfigAssinar.CancelarNFSe = true;
  // The message and the RPS types live in two namespaces on the same host, ending in "lote" and
  // "tp". Mensagem compares the two and declares the second under PrefixoTS only because they
  // differ.
  SetXmlNameSpace(std::string(kHostDSF) + "/WsNFe2/lote");
  FConfigMsgDados.XmlRps.xmlns = std::string(kHostDSF) + "/WsNFe2/tp";
}

// Writing and reading share kDeducoesDSF, so one row there changes both directions. The texts
// carry no accents and must match what the layout uses letter for letter.
std::string TFiscNFSeProviderISSDSF::TipoDeducaoToStr(TTipoDeducao v) { return CodigoDe(kDeducoesDSF, v); }

TTipoDeducao TFiscNFSeProviderISSDSF::StrToTipoDeducao(bool& ok, std::string_view s) {
  return DeducaoDoTexto(kDeducoesDSF, s, &ok);
}

std::unique_ptr<TNFSeWClass> TFiscNFSeProviderISSDSF::CriarGeradorXml(TNFSe& nfse) {
  return std::make_unique<TNFSeW_ISSDSF>(nfse, *this);
}

std::unique_ptr<TNFSeRClass> TFiscNFSeProviderISSDSF::CriarLeitorXml(TNFSe& nfse) {
  return std::make_unique<TNFSeR_ISSDSF>(nfse, *this);
}

// Campinas keeps the common deduction codes and writes and reads with its own classes.
std::string TFiscNFSeProviderISSCampinas::TipoDeducaoToStr(TTipoDeducao v) {
  // The call is qualified to step over the ISSDSF level, this class's direct base, whose override
  // would write the texts of kDeducoesDSF instead of the common codes.
  return TOwnLayoutProvider::TipoDeducaoToStr(v);
}

TTipoDeducao TFiscNFSeProviderISSCampinas::StrToTipoDeducao(bool& ok, std::string_view s) {
  return TOwnLayoutProvider::StrToTipoDeducao(ok, s);
}

std::unique_ptr<TNFSeWClass> TFiscNFSeProviderISSCampinas::CriarGeradorXml(TNFSe& nfse) {
  return std::make_unique<TNFSeW_ISSCampinas>(nfse, *this);
}

std::unique_ptr<TNFSeRClass> TFiscNFSeProviderISSCampinas::CriarLeitorXml(TNFSe& nfse) {
  return std::make_unique<TNFSeR_ISSCampinas>(nfse, *this);
}

// The choice rests on the class name held as text in the variant's row, compared exactly, so
// renaming a client class also means changing its name in the rows and here.
std::unique_ptr<TFiscNFSeXWebservice> TFiscNFSeProviderISSDSF::CriarWebservice(TMetodo m) {
  // The own layout's clients are classes of their own; another member's is a row.
  if (FVariante.webservice == "TFiscNFSeXWebserviceISSCampinas")
    return CriarWebserviceDe<TFiscNFSeXWebserviceISSCampinas>(m, "text/xml");
  if (FVariante.webservice == "TFiscNFSeXWebserviceISSDSF")
    return CriarWebserviceDe<TFiscNFSeXWebserviceISSDSF>(m, "text/xml");
  return CriarWebserviceDaClasse(m, FVariante.webservice);
}

// ---- web service --------------------------------------------------------------

std::string TFiscNFSeXWebserviceISSDSF::Recepcionar(const std::string&, const std::string& m) {
  // The header argument is ignored in all of this client's methods, as the header is part of the
  // message itself. The three sends end their path at RetornoEnvioLoteRPS, which is why the Emitir
  // row of kRetornos names no return element and reads from the root.
  return Operar("enviar", m, {"enviarReturn", "RetornoEnvioLoteRPS"});
}
std::string TFiscNFSeXWebserviceISSDSF::RecepcionarSincrono(const std::string&, const std::string& m) {
  return Operar("enviarSincrono", m, {"enviarSincronoReturn", "RetornoEnvioLoteRPS"});
}
std::string TFiscNFSeXWebserviceISSDSF::TesteEnvio(const std::string&, const std::string& m) {
  return Operar("testeEnviar", m, {"testeEnviarReturn", "RetornoEnvioLoteRPS"});
}
std::string TFiscNFSeXWebserviceISSDSF::ConsultarLote(const std::string&, const std::string& m) {
  // From here on the path stops at the operation's Return element, so the query's own return
  // element is still to be found in the answer; LerRetorno does that with the name in kRetornos.
  return Operar("consultarLote", m, {"consultarLoteReturn"});
}
std::string TFiscNFSeXWebserviceISSDSF::ConsultarNFSePorRps(const std::string&, const std::string& m) {
  return Operar("consultarNFSeRps", m, {"consultarNFSeRpsReturn"});
}
std::string TFiscNFSeXWebserviceISSDSF::ConsultarSeqRps(const std::string&, const std::string& m) {
  return Operar("consultarSequencialRps", m, {"consultarSequencialRpsReturn"});
}
std::string TFiscNFSeXWebserviceISSDSF::ConsultarNFSe(const std::string&, const std::string& m) {
  return Operar("consultarNota", m, {"consultarNotaReturn"});
}
std::string TFiscNFSeXWebserviceISSDSF::Cancelar(const std::string&, const std::string& m) {
  return Operar("cancelar", m, {"cancelarReturn"});
}

namespace {
// The declaration of "lot": the NameSpace of the services file for the
// environment (produção for the code 1, else homologação).
std::string DeclaracaoLot(IFiscNFSeX& owner) {
  IFiscNFSeXProvider* p = owner.Provider();
  if (!p) return "xmlns:lot=\"\"";
  const TConfigWebServices& w = p->ConfigWebServices();
  const bool producao = owner.ConfiguracoesNFSe().WebServices().AmbienteCodigo() == 1;
  return "xmlns:lot=\"" + (producao ? w.Producao : w.Homologacao).NameSpace + "\"";
}
}  // namespace

// Operar names its operation element with the "lot" prefix, so this declaration must go along with
// each call or the envelope would use an undeclared prefix.
std::string TFiscNFSeXWebserviceISSDSF::ObterNameSpaceLot() const { return DeclaracaoLot(FOwner); }

std::string TFiscNFSeXWebserviceISSDSF::Operar(const char* operacao, const std::string& msg,
                                               std::vector<std::string> caminho) {
  // The message is kept as it was before wrapping. In the envelope it travels inside CDATA, so its
  // markup reaches the service as the text of mensagemXml and not as child elements.
  FPMsgOrig = msg;
  const std::string op = std::string("lot:") + operacao;
  return Executar({}, "<" + op + "><mensagemXml><![CDATA[" + msg + "]]></mensagemXml></" + op + ">", caminho,
                  {ObterNameSpaceLot()});
}

// ---- Siat ------------------------------------------------------------------------

TFiscNFSeProviderSiat::TFiscNFSeProviderSiat(IFiscNFSeX& o)
    : TFiscNFSeProviderISSDSF(o, *std::ranges::find(kVariantes, std::string_view("TFiscNFSeProviderSiat"),
                                                   &TVarianteDSF::classe)) {}

// The parent runs first because it takes ModoEnvio from the variant's row, which is then replaced
// by the asynchronous batch. The service switches below only turn services on, so whatever the
// family's table enabled stays enabled.
void TFiscNFSeProviderSiat::Configuracao() {
  TFiscNFSeProviderISSDSF::Configuracao();
  FConfigGeral.QuebradeLinha = "<br >";
  FConfigGeral.ModoEnvio = meLoteAssincrono;
  auto& s = FConfigGeral.ServicosDisponibilizados;
  s.EnviarLoteAssincrono = s.ConsultarLote = s.ConsultarNfse = s.CancelarNfse = true;
}

std::unique_ptr<TNFSeWClass> TFiscNFSeProviderSiat::CriarGeradorXml(TNFSe& nfse) {
  return std::make_unique<TNFSeW_Siat>(nfse, *this);
}
std::unique_ptr<TNFSeRClass> TFiscNFSeProviderSiat::CriarLeitorXml(TNFSe& nfse) {
  return std::make_unique<TNFSeR_Siat>(nfse, *this);
}
// The client is fixed for this provider; the webservice name of its variant row is not consulted,
// unlike in the parent.
std::unique_ptr<TFiscNFSeXWebservice> TFiscNFSeProviderSiat::CriarWebservice(TMetodo m) {
  return CriarWebserviceDe<TFiscNFSeXWebserviceSiat>(m, "text/xml");
}

std::string TFiscNFSeXWebserviceSiat::Recepcionar(const std::string&, const std::string& m) {
  return Operar("enviar", m, {"enviarReturn", "RetornoEnvioLoteRPS"});
}
std::string TFiscNFSeXWebserviceSiat::ConsultarLote(const std::string&, const std::string& m) {
  // This client's query paths go one element deeper than the ISSDSF client's, to the return
  // element itself. The answer can then start at that element, a case LerRetorno covers by
  // raizPropria or by the variant's retornoNoCaminho, since a search among the root's children
  // would not find it.
  return Operar("consultarLote", m, {"consultarLoteReturn", "RetornoConsultaLote"});
}
std::string TFiscNFSeXWebserviceSiat::ConsultarNFSe(const std::string&, const std::string& m) {
  return Operar("consultarNota", m, {"consultarNotaReturn", "RetornoConsultaNotas"});
}
std::string TFiscNFSeXWebserviceSiat::Cancelar(const std::string&, const std::string& m) {
  return Operar("cancelar", m, {"cancelarReturn", "RetornoCancelamentoNFSe"});
}

std::string TFiscNFSeXWebserviceSiat::MontarNameSpaceLote() const { return DeclaracaoLot(FOwner); }

std::string TFiscNFSeXWebserviceSiat::Operar(const char* operacao, const std::string& msg,
                                             std::vector<std::string> caminho) {
  // Unlike the ISSDSF client, which uses CDATA, this one passes the message through
  // EscaparTagsXml, so that its tags count as text inside mensagemXml. Wrapping it in CDATA as
  // well would deliver the escapes themselves to the service.
  FPMsgOrig = msg;
  const std::string op = std::string("lot:") + operacao;
  return Executar({}, "<" + op + "><mensagemXml>" + dfe::EscaparTagsXml(msg) + "</mensagemXml></" + op + ">",
                  caminho, {MontarNameSpaceLote()});
}

// The cleaning stops before the Prefixes and Replace steps of kTratamentoDSF, so this client's
// answers keep their element prefixes and get no second pass over the ampersands.
std::string TFiscNFSeXWebserviceSiat::TratarXmlRetornado(const std::string& aXML) {
  return provedores::Limpar("Body,Entities,Declaration,Spaces,Breaks", aXML,
                            [this](const std::string& s) { return ExtrairBody(s); });
}

namespace {
// The answer's treatment: the entities of the vendor's own escapes inside the
// inner document stay (each marked, the stray "&" escaped, the marks put back).
constexpr std::string_view kTratamentoDSF =
    "Body,Entities,Declaration,Spaces,Breaks,Prefixes,"
    "Replace:&amp;=>\x01,Replace:&lt;=>\x02,Replace:&gt;=>\x03,"
    "Replace:&apos;=>\x04,Replace:&quot;=>\x05,Replace:&=>&amp;,Replace:\x01=>&amp;,Replace:\x02=>&lt;,"
    "Replace:\x03=>&gt;,Replace:\x04=>&apos;,Replace:\x05=>&quot;,Trim";
}  // namespace

std::string TFiscNFSeXWebserviceISSDSF::TratarXmlRetornado(const std::string& aXML) {
  // The steps run in the order listed. With "A &amp; B & C" the entity is first set aside as a
  // mark, the lone "&" becomes "&amp;", and the mark is turned back, giving "A &amp; B &amp; C".
  // Without the marks the first entity would be escaped twice, as "&amp;amp;". The lambda lends
  // Limpar the client's own ExtrairBody for the Body step.
  return provedores::Limpar(kTratamentoDSF, aXML, [this](const std::string& s) { return ExtrairBody(s); });
}

// The name serves three times: as the opening and closing tag and as the schema's file name. For
// ReqConsultaLote with the family's settings the root is ns1:ReqConsultaLote and the schema ends
// in ReqConsultaLote.xsd. The body is inserted as it comes, so callers must escape their values
// before.
std::string TFiscNFSeProviderISSDSF::Mensagem(const std::string& nome, const std::string& corpo) const {
  const auto& m = FConfigMsgDados;
  // The root takes the message prefix only with the message's namespace.
  const std::string prefixo = m.LoteRps.xmlns.empty() ? std::string() : m.Prefixo;
  const std::string qual = prefixo.empty() ? nome : prefixo + ":" + nome;
  std::string attrs = m.LoteRps.xmlns.empty() ? std::string() : DeclaracaoXmlns(prefixo, m.LoteRps.xmlns);
  // The types' namespace gets a declaration of its own only if it is set and differs from the
  // message's; when both are equal the first declaration is enough.
  if (!m.XmlRps.xmlns.empty() && m.XmlRps.xmlns != m.LoteRps.xmlns)
    attrs += DeclaracaoXmlns(m.PrefixoTS, m.XmlRps.xmlns);
  // The schemaLocation value is a pair, the namespace and then the schema's address, separated by
  // the one blank after "lote".
  attrs += " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:schemaLocation=\"" + std::string(kHostDSF) +
           "/WsNFe2/lote " + kHostDSF + "/WsNFe2/xsd/" + nome + ".xsd\"";
  return "<" + qual + attrs + ">" + corpo + "</" + qual + ">";
}

// Only the synchronous batch is handled here; every other sending mode is left to the base.
void TFiscNFSeProviderISSDSF::AssinarEmitir(TNFSeWebserviceResponse& r) {
  // The batch's Lote bears no prefix: the reference is found by its own name.
  if (EmiteResponse().ModoEnvio != meLoteSincrono) return TOwnLayoutProvider::AssinarEmitir(r);
  // When the city offers no synchronous batch or the batch is not to be signed, the message stays
  // as prepared.
  if (!FConfigGeral.ServicosDisponibilizados.EnviarLoteSincrono || !FConfigAssinar.LoteRps) return;
  // The root has to be named with its prefix, as in ns1:ReqEnvioLoteRPS, while InfElemento is
  // passed bare because Mensagem's callers write "<Lote" without one.
  const std::string p = FConfigMsgDados.Prefixo.empty() ? std::string() : FConfigMsgDados.Prefixo + ":";
  AssinarXml(r, p + FConfigMsgDados.LoteRpsSincrono.DocElemento, FConfigMsgDados.LoteRpsSincrono.InfElemento);
}

namespace {

// What a request's elements and checks read: the service's answer (the rows
// take it as their service's), the issuer and the city's TOM code; the
// batch's header besides: its transaction flag (false in the queries), the
// period of the RPS, their count and totals.
struct TPedidoDSF {
  // The members are filled by position in PrepararEmitir and PrepararPedido, so their order is
  // part of the contract. The response and the issuer are references, and the record is meant to
  // live only while one message is built.
  TNFSeWebserviceResponse& r;
  const TEmitenteConfNFSe& e;
  std::string cidade;
  // PrepararPedido leaves this at its default, so queries and cancellation send "false"; only
  // PrepararEmitir sets it.
  bool transacao = false;
  TPeriodoDoLote periodo{};
  int quantidade = 0;
  double servicos = 0, deducoes = 0;
};
template <class R>
R& De(const TPedidoDSF& x) {
  // The cast is not checked. A row may use De with a response type only if it belongs to the
  // service that passes that type, so the rows of one service cannot simply be reused in another.
  return static_cast<R&>(x.r);
}
using TLoteP = TNFSeConsultaLoteRpsResponse;
using TRpsP = TNFSeConsultaNFSeporRpsResponse;
using TNotasP = TNFSeConsultaNFSeResponse;
using TCancP = TNFSeCancelaNFSeResponse;
using TSeqP = TNFSeConsultarSeqRpsResponse;

// This is the layout version written in the headers, a fixed text independent of the VersaoDados
// and VersaoAtrib settings.
std::string Versao(const TPedidoDSF&) { return "1"; }
// The headers' city (its TOM code), sender and transaction flag.
std::string Cidade(const TPedidoDSF& x) { return x.cidade; }
// Letters survive here along with digits, in upper case, so a CNPJ containing letters is sent
// whole. The municipal registration in Prestador keeps its digits only.
std::string Remetente(const TPedidoDSF& x) { return texto::LetrasENumerosMaiusculas(x.e.CNPJ); }
std::string Transacao(const TPedidoDSF& x) { return x.transacao ? "true" : "false"; }
std::string Prestador(const TPedidoDSF& x) { return texto::SomenteNumeros(x.e.InscMun); }

using TElementoP = TElementoMsg<TPedidoDSF>;
// The batch's header.
constexpr TElementoP kEnvio[] = {
    {"CodCidade", Cidade},
    {"CPFCNPJRemetente", Remetente},
    {"RazaoSocialRemetente", [](const TPedidoDSF& x) { return texto::RetirarAcentos(texto::TrimFisc(x.e.RazSocial)); }},
    {"transacao", Transacao},
    {"dtInicio", [](const TPedidoDSF& x) { return DataIso(x.periodo.inicio); }},
    {"dtFim", [](const TPedidoDSF& x) { return DataIso(x.periodo.fim); }},
    {"QtdRPS", [](const TPedidoDSF& x) { return std::to_string(x.quantidade); }},
    {"ValorTotalServicos", [](const TPedidoDSF& x) { return TotalDoLote(x.servicos); }},
    {"ValorTotalDeducoes", [](const TPedidoDSF& x) { return TotalDoLote(x.deducoes); }},
    {"Versao", Versao},
    {"MetodoEnvio", [](const TPedidoDSF&) { return std::string("WS"); }}};

using TExigeP = TExigencia<TPedidoDSF>;
// Each row of a check table holds the error's code, its text and a test that is true when the
// value is missing. A request whose checks fail gets no message.
constexpr TExigeP kExigeLote[] = {
    {"X111", "Número do Lote não informado.", [](const TPedidoDSF& x) { return De<TLoteP>(x).NumeroLote.empty(); }}};
// The NumeroLote element carries Protocolo, which is where kLoteEnviadoLido stores the batch
// number returned by the send. The check above looks at the response's NumeroLote, a different
// field.
constexpr TElementoP kConsultaLote[] = {
    {"CodCidade", Cidade},
    {"CPFCNPJRemetente", Remetente},
    {"Versao", Versao},
    {"NumeroLote", [](const TPedidoDSF& x) { return De<TLoteP>(x).Protocolo; }}};
constexpr TExigeP kExigeRps[] = {
    {"X102", "Número do RPS/DPS não informado.", [](const TPedidoDSF& x) { return De<TRpsP>(x).NumeroRps.empty(); }},
    {"X103", "Série do Rps não informada.", [](const TPedidoDSF& x) { return De<TRpsP>(x).SerieRps.empty(); }}};
// The cancellation uses this header too, through its row in kConsultas, so a change made for the
// RPS query also changes the cancellation message.
constexpr TElementoP kConsultaRpsCabecalho[] = {
    {"CodCidade", Cidade}, {"CPFCNPJRemetente", Remetente}, {"transacao", Transacao}, {"Versao", Versao}};
constexpr TElementoP kConsultaRps[] = {
    {"InscricaoMunicipalPrestador", Prestador},
    {"NumeroRPS", [](const TPedidoDSF& x) { return De<TRpsP>(x).NumeroRps; }},
    {"SeriePrestacao", [](const TPedidoDSF& x) { return De<TRpsP>(x).SerieRps; }}};
constexpr TExigeP kExigeSeq[] = {
    {"X129", "Emitente.InscMun não informada.", [](const TPedidoDSF& x) { return x.e.InscMun.empty(); }},
    {"X130", "Emitente.CNPJ não informado.", [](const TPedidoDSF& x) { return x.e.CNPJ.empty(); }}};
// The element names differ from the other headers, CodCid for CodCidade and IMPrestador for
// InscricaoMunicipalPrestador, and the registration goes as configured, without reducing it to
// digits.
constexpr TElementoP kConsultaSeq[] = {
    {"CodCid", Cidade},
    {"IMPrestador", [](const TPedidoDSF& x) { return x.e.InscMun; }},
    {"CPFCNPJRemetente", Remetente},
    {"Versao", Versao}};
// Both ends of the period are required because kConsultaNotas sends both; there is no open-ended
// query.
constexpr TExigeP kExigeNotas[] = {
    {"X115", "Data Inicial não informada.",
     [](const TPedidoDSF& x) { return DataNaoInformada(De<TNotasP>(x).InfConsultaNFSe().DataInicial); }},
    {"X116", "Data Final não informada.",
     [](const TPedidoDSF& x) { return DataNaoInformada(De<TNotasP>(x).InfConsultaNFSe().DataFinal); }}};
constexpr TElementoP kConsultaNotas[] = {
    {"CodCidade", Cidade},
    {"CPFCNPJRemetente", Remetente},
    {"InscricaoMunicipalPrestador", Prestador},
    {"dtInicio", [](const TPedidoDSF& x) { return DataIso(De<TNotasP>(x).InfConsultaNFSe().DataInicial); }},
    {"dtFim", [](const TPedidoDSF& x) { return DataIso(De<TNotasP>(x).InfConsultaNFSe().DataFinal); }},
    {"Versao", Versao}};
constexpr TExigeP kExigeCancela[] = {
    {"X108", "Número da NFSe não informado.",
     [](const TPedidoDSF& x) { return De<TCancP>(x).InfCancelamento().NumeroNFSe.empty(); }},
    {"X117", "Código de Verificação/Validação não informado.",
     [](const TPedidoDSF& x) { return De<TCancP>(x).InfCancelamento().CodVerificacao.empty(); }},
    {"X110", "Motivo do Cancelamento não informado.",
     [](const TPedidoDSF& x) { return De<TCancP>(x).InfCancelamento().MotCancelamento.empty(); }}};
constexpr TElementoP kCancela[] = {
    {"InscricaoMunicipalPrestador", Prestador},
    {"NumeroNota", [](const TPedidoDSF& x) { return De<TCancP>(x).InfCancelamento().NumeroNFSe; }},
    {"CodigoVerificacao", [](const TPedidoDSF& x) { return De<TCancP>(x).InfCancelamento().CodVerificacao; }},
    {"MotivoCancelamento", [](const TPedidoDSF& x) { return De<TCancP>(x).InfCancelamento().MotCancelamento; }}};

// A query's message: its service, root, checks, header rows and the body's
// rows inside abre/fecha.
struct TConsultaDSF {
  TServicoNFSe servico;
  // The root's name also picks the schema file in Mensagem.
  const char* raiz;
  std::span<const TExigeP> exige;
  std::span<const TElementoP> cabecalho;
  // The opening and closing texts go into the message as written, so they have to mirror each
  // other: "<Lote><Nota>" needs "</Nota></Lote>". Both are empty for queries that consist of the
  // header alone.
  const char* abre;
  std::span<const TElementoP> corpo;
  const char* fecha;
};
// PrepararPedido uses the row it finds without testing for the end of the table, so each service
// handed to it must have a row here. Emission is absent because PrepararEmitir never looks here.
constexpr TConsultaDSF kConsultas[] = {
    {TServicoNFSe::ConsultaLoteRps, "ReqConsultaLote", kExigeLote, kConsultaLote, "", {}, ""},
    {TServicoNFSe::ConsultaNFSeporRps, "ReqConsultaNFSeRPS", kExigeRps, kConsultaRpsCabecalho,
     "<Lote><RPSConsulta><RPS>", kConsultaRps, "</RPS></RPSConsulta></Lote>"},
    {TServicoNFSe::ConsultarSeqRps, "ConsultaSeqRps", kExigeSeq, kConsultaSeq, "", {}, ""},
    {TServicoNFSe::ConsultaNFSe, "ReqConsultaNotas", kExigeNotas, kConsultaNotas, "", {}, ""},
    {TServicoNFSe::CancelaNFSe, "ReqCancelamentoNFSe", kExigeCancela, kConsultaRpsCabecalho, "<Lote><Nota>", kCancela,
     "</Nota></Lote>"}};

}  // namespace

// Gathers the notes' RPS documents and the totals in one pass, then writes the header, which comes
// first in the message but depends on what the pass has added up.
void TFiscNFSeProviderISSDSF::PrepararEmitir(TNFSeEmiteResponse& r) {
  auto& notas = FAOwner.NotasFiscais();
  // No batch-number check in this layout.
  if (!ConferirLote(r, false, false)) return;
  // Campinas takes the transaction flag from the batch. The others start with true and take the
  // first note's flag in the loop, which leaves true standing only when there is no first note.
  TPedidoDSF x{r, FAOwner.ConfiguracoesNFSe().Geral().Emitente, TomDoMunicipio(FAOwner),
               FVariante.campinas ? notas.Transacao : true, PeriodoDoLote(notas), notas.Count()};
  std::string lista;
  for (int i = 0; i < x.quantidade; ++i) {
    TNotaFiscal& nota = notas.Items(i);
    TNFSe& d = nota.NFSe();
    // The signature is stored in the note's data, so it has to be computed before the RPS document
    // is prepared from that same data.
    CalcularAssinaturaRps(nota);
    // Each RPS arrives as a document of its own. Its XML declaration must go, since a declaration
    // in the middle of the batch would make the whole message malformed.
    lista += RetirarDeclaracaoXml(PrepararRpsProprio(nota, FConfigAssinar.Rps || FConfigAssinar.RpsGerarNFSe, r));
    // One flag covers the whole batch, so the flags of the second and later notes have no effect.
    if (i == 0 && !FVariante.campinas) x.transacao = d.Transacao == snSim;
    for (const auto& it : d.Servico.ItemServico) {
      // The totals add up the items of all notes. Items of 100.00 and 50.00 with deductions of
      // 10.00 and 0.00 give 150.00 for services and 10.00 for deductions. The signature text reads
      // Servico.Valores instead, so the items and those values have to agree.
      x.servicos += it->ValorTotal;
      x.deducoes += it->ValorDeducoes;
    }
  }
  // The Lote element gets an identifier made from the batch number, Lote_15 for batch 15, in the
  // attribute named by Identificador. Line breaks are taken out of the RPS list now, before the
  // signing step, because a change to the content afterwards would invalidate the signature.
  r.ArquivoEnvio = Mensagem("ReqEnvioLoteRPS", TagMsg("Cabecalho", ElementosMsg<TPedidoDSF>(kEnvio, x)) + "<Lote " +
                                                   FConfigGeral.Identificador + "=\"" +
                                                   texto::EscaparXml("Lote_" + r.NumeroLote) + "\">" +
                                                   TrocarQuebrasDeLinha(lista, "") + "</Lote>");
}

void TFiscNFSeProviderISSDSF::CalcularAssinaturaRps(TNotaFiscal& ANota) {
  TNFSe& d = ANota.NFSe();
  // The signed text depends on the note's values at this moment; a note changed later needs this
  // step again.
  d.Assinatura = AssinaturaDoTexto(FAOwner, dsf::TextoAssinaturaRps(d, *this, FVariante.campinas));
}

void TFiscNFSeProviderISSDSF::Preparar(TServicoNFSe s, TNFSeWebserviceResponse& r) {
  // The sequence query is caught here and the remaining services go to the base, in the same split
  // as TratarRetorno. The cast relies on the service and the response type belonging together.
  if (s == TServicoNFSe::ConsultarSeqRps) return PrepararConsultarSeqRps(static_cast<TSeqP&>(r));
  TOwnLayoutProvider::Preparar(s, r);
}

void TFiscNFSeProviderISSDSF::PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) {
  PrepararPedido(TServicoNFSe::ConsultaLoteRps, Response);
}
void TFiscNFSeProviderISSDSF::PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response) {
  PrepararPedido(TServicoNFSe::ConsultaNFSeporRps, Response);
}
void TFiscNFSeProviderISSDSF::PrepararConsultarSeqRps(TNFSeConsultarSeqRpsResponse& Response) {
  PrepararPedido(TServicoNFSe::ConsultarSeqRps, Response);
}
void TFiscNFSeProviderISSDSF::PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& Response) {
  // The preparation and the return test the same query kind, here and in
  // TratarRetornoConsultaNFSe; if the two tests differed, an answer would be read by the rules of
  // another query.
  if (Response.InfConsultaNFSe().tpConsulta == tcPorNumero) return PrepararConsultaNFSeporNumero(Response);
  TOwnLayoutProvider::PrepararConsultaNFSe(Response);
}
void TFiscNFSeProviderISSDSF::PrepararConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& Response) {
  // The query by number is sent as ReqConsultaNotas, whose checks ask for an initial and a final
  // date, so the caller has to fill both even for this kind.
  Response.Metodo = tmConsultarNFSe;
  PrepararPedido(TServicoNFSe::ConsultaNFSe, Response);
}
void TFiscNFSeProviderISSDSF::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& Response) {
  PrepararPedido(TServicoNFSe::CancelaNFSe, Response);
}

void TFiscNFSeProviderISSDSF::PrepararPedido(TServicoNFSe s, TNFSeWebserviceResponse& r) {
  const TConsultaDSF* c = std::ranges::find(kConsultas, s, &TConsultaDSF::servico);
  // The batch members keep their defaults here: transaction false, count and totals zero. Rows
  // that read them belong to the emission's header only.
  const TPedidoDSF x{r, FAOwner.ConfiguracoesNFSe().Geral().Emitente, TomDoMunicipio(FAOwner)};
  if (!Conferir<TPedidoDSF>(r, c->exige, x)) return;
  // For the RPS query this gives the Cabecalho group, then Lote, RPSConsulta and RPS around the
  // registration, number and series. With an empty body and empty wrappers only the Cabecalho
  // remains inside the root.
  r.ArquivoEnvio = Mensagem(c->raiz, TagMsg("Cabecalho", ElementosMsg<TPedidoDSF>(c->cabecalho, x)) + c->abre +
                                         ElementosMsg<TPedidoDSF>(c->corpo, x) + c->fecha);
}

// ---- returns ------------------------------------------------------------------

namespace {

using TEmite = TNFSeEmiteResponse;
using TResumo = TNFSeResumoCollectionItem;
using TSeq = TNFSeConsultarSeqRpsResponse;

// The batch's answer: its first key pair, the RPS's and the NFS-e's.
constexpr TLeituraDe<TEmite> kChaveRpsLida[] = {{"SerieRPS", &TEmite::SerieRps}, {"NumeroRPS", &TEmite::NumeroRps}};
// These tables are written from the innermost group outwards, because each one is a template
// argument of the group that holds it and must be declared before it.
constexpr TLeituraDe<TEmite> kChaveNFeLida[] = {{"NumeroNFe", &TEmite::NumeroNota},
                                                {"CodigoVerificacao", &TEmite::CodigoVerificacao}};
constexpr TLeituraDe<TEmite> kChaveLida[] = {
    LeituraGrupo<TEmite, MesmaLeitura<TEmite>, kChaveRpsLida, true>("ChaveRPS"),
    LeituraGrupo<TEmite, MesmaLeitura<TEmite>, kChaveNFeLida, true>("ChaveNFe")};
constexpr TLeituraDe<TEmite> kChavesLidas[] = {
    LeituraGrupo<TEmite, MesmaLeitura<TEmite>, kChaveLida>("ChaveNFSeRPS")};
// The batch's answer: its header's batch number (the protocol) and its keys.
constexpr TLeituraDe<TEmite> kLoteEnviadoLido[] = {{"NumeroLote", &TEmite::Protocolo}};
// The numbers are reached by the path ChavesNFSeRPS, ChaveNFSeRPS, then ChaveRPS or ChaveNFe. The
// batch number lands in Protocolo, from which the later batch query sends it.
constexpr TLeituraDe<TEmite> kEmiteLido[] = {
    LeituraGrupo<TEmite, MesmaLeitura<TEmite>, kLoteEnviadoLido>("Cabecalho"),
    LeituraGrupo<TEmite, MesmaLeitura<TEmite>, kChavesLidas>("ChavesNFSeRPS")};
// A summary of the batch query's list.
constexpr TLeituraDe<TResumo> kResumoLido[] = {
    {"NumeroNFe", &TResumo::NumeroNota},
    {"CodigoVerificacao", &TResumo::CodigoVerificacao},
    {"NumeroRPS", &TResumo::NumeroRps},
    {"SerieRPS", &TResumo::SerieRps},
    {"URLNotaFiscal", QUINVO_LEITURA(TResumo, x.Link = texto::Substituir(Texto(g, t), "&amp;", "&"))}};
// The batch query's header, and the numbers the answer keeps of its last
// summary.
constexpr TLeituraDe<TNFSeWebserviceResponse> kLoteLido[] = {{"NumeroLote", &TNFSeWebserviceResponse::Protocolo},
                                                             {"DataEnvioLote", &TNFSeWebserviceResponse::Data}};
// These are the same element names as in kResumoLido, without the link, stored in the response
// itself. A field added to one table is not read by the other.
constexpr TLeituraDe<TNFSeWebserviceResponse> kUltimoResumoLido[] = {
    {"NumeroNFe", &TNFSeWebserviceResponse::NumeroNota},
    {"CodigoVerificacao", &TNFSeWebserviceResponse::CodigoVerificacao},
    {"NumeroRPS", &TNFSeWebserviceResponse::NumeroRps},
    {"SerieRPS", &TNFSeWebserviceResponse::SerieRps}};
// The sequence query's header, and its answer holding it.
constexpr TLeituraDe<TSeq> kSeqLida[] = {
    {"CodCid", &TSeq::CodCid},
    {"CPFCNPJRemetente", &TSeq::CPFCNPJRemetente},
    {"IMPrestador", &TSeq::IMPrestador},
    {"NroUltimoRps", QUINVO_LEITURA(TSeq, x.NroUltimoRps = InteiroLido(g, t))}};
constexpr TLeituraDe<TSeq> kSequenciaLida[] = {LeituraGrupo<TSeq, MesmaLeitura<TSeq>, kSeqLida>("Cabecalho")};

// What the rest of an answer holds, read from its return element and its
// header (null without one): here the rows of the service's answer T over
// the return element.
template <class T, const auto& Linhas>
void LerDoRetorno(const TFiscXmlNode* ret, const TFiscXmlNode*, TNFSeWebserviceResponse& r) {
  // T must be the response type of the service whose row names this function, since the cast is
  // unchecked; the header parameter is unused and stands only to fit the type of the row's ler.
  LerLeituras(ret, Linhas, static_cast<T&>(r));
}

// The batch query's summaries; the answer keeps the last one's numbers.
void LerResumos(const TFiscXmlNode* ret, const TFiscXmlNode* c, TNFSeWebserviceResponse& r) {
  // The header may be absent, in which case batch number and date stay as they were and the list
  // is still read.
  if (c) LerLeituras(c, kLoteLido, r);
  const TFiscXmlNode* lista = Filho(ret, "ListaNFSe");
  // A missing list is accepted silently, whereas a list without any ConsultaNFSe is reported below
  // as X203.
  if (!lista) return;
  const auto itens = FilhosNomeados(lista, "ConsultaNFSe");
  if (itens.empty()) return void(r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe."));
  // Three entries with the numbers 10, 11 and 12 make three summaries, and the response's own
  // NumeroNota ends up as 12. The empty list has returned already, so back() has an element to
  // give.
  for (const TFiscXmlNode* i : itens) LerLeituras(i, kResumoLido, r.Resumos().New());
  LerLeituras(itens.back(), kUltimoResumoLido, r);
}

// What a missing return element means: nothing read, "no NFS-e" (X203), or
// an exception naming the element.
enum class TFaltaDSF { Nada, SemNFSe, Excecao };
// A service's answer: its return element (none: the root itself; the root
// too when its name as written is it, raizPropria), whether an answer without a root is an error, whether
// its header brings messages (else only the element's own), what a missing
// element means, and then its Nota list (loaded into the notes: by the RPS
// when porRps, its own numbers when proprios) or the rest read by ler.
struct TRetornoDSF {
  TServicoNFSe servico;
  const char* retorno;
  bool raizPropria, vazio, cabecalho;
  TFaltaDSF falta;
  // Each row fills either this list name or the ler function and leaves the other null. LerRetorno
  // tries ler first and relies on the name being there when it is null.
  const char* notas;
  bool porRps, proprios;
  void (*ler)(const TFiscXmlNode* ret, const TFiscXmlNode* c, TNFSeWebserviceResponse& r);
};
// Only the first two rows treat a missing root as an error of its own. The rows of the RPS and the
// NFS-e query throw when their return element is missing, which also covers an answer without a
// root.
constexpr TRetornoDSF kRetornos[] = {
    {TServicoNFSe::Emitir, "", false, true, true, TFaltaDSF::Nada, nullptr, false, false,
     LerDoRetorno<TEmite, kEmiteLido>},
    {TServicoNFSe::ConsultaLoteRps, "RetornoConsultaLote", true, true, true, TFaltaDSF::SemNFSe, nullptr, false, false,
     LerResumos},
    {TServicoNFSe::ConsultaNFSeporRps, "RetornoConsultaNFSeRPS", false, false, false, TFaltaDSF::Excecao,
     "NotasConsultadas", true, true, nullptr},
    {TServicoNFSe::ConsultaNFSe, "RetornoConsultaNotas", false, false, false, TFaltaDSF::Excecao, "Notas", true, false,
     nullptr},
    {TServicoNFSe::CancelaNFSe, "RetornoCancelamentoNFSe", false, false, true, TFaltaDSF::Nada, "NotasCanceladas",
     false, false, nullptr},
    {TServicoNFSe::ConsultarSeqRps, "RetornoConsultaSeqRps", false, false, true, TFaltaDSF::Nada, nullptr, false,
     false, LerDoRetorno<TSeq, kSequenciaLida>}};

}  // namespace

void TFiscNFSeProviderISSDSF::LerMensagensRetorno(const TFiscXmlNode* raiz, TNFSeWebserviceResponse& r,
                                                  const std::string& lista, const std::string& mensagem) {
  // LerRetorno calls this for the header even when there is none, and relies on that call doing
  // nothing.
  if (!raiz) return;
  // The errors (of the list and item given), then the alerts.
  const std::string_view nomes[][2] = {{lista, mensagem}, {"Alertas", "Alerta"}};
  for (const bool erro : {true, false}) {
    // The index is the negated flag: the first pass takes the names given by the caller, the
    // second the fixed names of the alerts.
    const TFiscXmlNode* l = Filho(raiz, nomes[!erro][0]);
    // When the list element is missing, messages placed directly under the given node are still
    // found.
    for (const TFiscXmlNode* m : FilhosNomeados(l ? l : raiz, nomes[!erro][1])) {
      const std::string codigo = Texto(m, "Codigo");
      std::string descricao = Texto(m, "Descricao");
      // Without code and description a message is skipped; an ISSDSF error only when it holds no text at all.
      if (codigo.empty() && descricao.empty() && (!erro || FVariante.campinas || m->Content().empty())) continue;
      // A message may be plain text instead of having Codigo and Descricao; its content then
      // becomes the description, so the user still sees it.
      if (descricao.empty()) descricao = m->Content();
      // The RPS key ties an error to its note: with NumeroRPS 25 the error carries "RPS 25" as its
      // third text. Alerts are added without it.
      const TFiscXmlNode* chave = Filho(m, "ChaveRPS");
      if (!erro) r.AdicionarAlerta(codigo, descricao);
      else r.AdicionarErro(codigo, descricao, chave ? "RPS " + Texto(chave, "NumeroRPS") : std::string());
    }
  }
}

namespace {

// The note of a queried Nota: by its RPS number, else by its NFS-e number,
// both from its keys (or, when proprios, from its own elements without them).
TNotaFiscal* NotaConsultada(TNotasFiscais& notas, const TFiscXmlNode* n, bool proprios) {
  std::string rps = TFiscNFSeProviderISSDSF::ObterNumeroRpsChaveRPS(n);
  std::string nfse = TFiscNFSeProviderISSDSF::ObterNumeroNotaChaveNFe(n);
  if (proprios && rps.empty()) rps = Texto(n, "NumeroRPS");
  if (proprios && nfse.empty()) nfse = Texto(n, "NumeroNota");
  // An RPS number that matches no note does not end the search: if the answer also gives an NFS-e
  // number, that is tried next. The result can be null, which tells LerNotas's next step that the
  // component holds no such note.
  TNotaFiscal* nota = rps.empty() ? nullptr : notas.FindByRps(rps);
  return nota || nfse.empty() ? nota : notas.FindByNFSe(nfse);
}

// The note of a cancelled Nota: by the NFS-e number it names, else by the RPS's.
TNotaFiscal* NotaCancelada(TNotasFiscais& notas, const TFiscXmlNode* n) {
  // The mere presence of NumeroNota decides. If no note has that number the result is null, and
  // the RPS number is not tried.
  if (Filho(n, "NumeroNota")) return notas.FindByNFSe(Texto(n, "NumeroNota"));
  if (!Filho(n, "NumeroRPS")) throw EFiscNFSeException("Nota sem NumeroNota nem NumeroRPS.");
  return notas.FindByRps(Texto(n, "NumeroRPS"));
}

}  // namespace

std::string TFiscNFSeProviderISSDSF::ObterNumeroNotaChaveNFe(const TFiscXmlNode* ANode) {
  return Texto(Filho(ANode, "ChaveNFe"), "NumeroNFe");
}

std::string TFiscNFSeProviderISSDSF::ObterNumeroRpsChaveRPS(const TFiscXmlNode* ANode) {
  return Texto(Filho(ANode, "ChaveRPS"), "NumeroRPS");
}

// Expects the list element itself, whose Nota children are read one by one. An existing list
// without any Nota is reported as X203, while a list that is missing altogether never gets here.
void TFiscNFSeProviderISSDSF::LerNotas(const TFiscXmlNode* lista, TNFSeWebserviceResponse& r, bool porRps,
                                       bool proprios) {
  const auto notas = FilhosNomeados(lista, "Nota");
  if (notas.empty()) return void(r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe."));
  auto& componente = FAOwner.NotasFiscais();
  for (const TFiscXmlNode* n : notas) {
    TNotaFiscal* nota = porRps ? NotaConsultada(componente, n, proprios) : NotaCancelada(componente, n);
    // The Nota's complete XML, its own tags included, is loaded into the note found for it, and
    // the result of the loading is what gets saved.
    SalvarXmlNfse(CarregarXmlNfse(nota, n->OuterXml()));
  }
}

void TFiscNFSeProviderISSDSF::TratarRetorno(TServicoNFSe s, TNFSeWebserviceResponse& r) {
  // The base's dispatch is used for all other services, so the sequence query needs its own branch
  // here just as in Preparar.
  if (s == TServicoNFSe::ConsultarSeqRps) return TratarRetornoConsultarSeqRps(static_cast<TSeq&>(Resposta(s)));
  TOwnLayoutProvider::TratarRetorno(s, r);
}

void TFiscNFSeProviderISSDSF::TratarRetornoEmitir(TNFSeEmiteResponse& Response) {
  LerRetorno(TServicoNFSe::Emitir, Response);
}
void TFiscNFSeProviderISSDSF::TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) {
  LerRetorno(TServicoNFSe::ConsultaLoteRps, Response);
}
void TFiscNFSeProviderISSDSF::TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response) {
  LerRetorno(TServicoNFSe::ConsultaNFSeporRps, Response);
}
void TFiscNFSeProviderISSDSF::TratarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& Response) {
  if (Response.InfConsultaNFSe().tpConsulta == tcPorNumero) return TratarRetornoConsultaNFSeporNumero(Response);
  TOwnLayoutProvider::TratarRetornoConsultaNFSe(Response);
}
void TFiscNFSeProviderISSDSF::TratarRetornoConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& Response) {
  LerRetorno(TServicoNFSe::ConsultaNFSe, Response);
}
void TFiscNFSeProviderISSDSF::TratarRetornoConsultarSeqRps(TNFSeConsultarSeqRpsResponse& Response) {
  LerRetorno(TServicoNFSe::ConsultarSeqRps, Response);
}
void TFiscNFSeProviderISSDSF::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) {
  LerRetorno(TServicoNFSe::CancelaNFSe, Response);
}

void TFiscNFSeProviderISSDSF::LerRetorno(TServicoNFSe s, TNFSeWebserviceResponse& r) {
  // The row is used without testing for the end of the table, so a service passed to this method
  // must be listed in kRetornos.
  const TRetornoDSF* l = std::ranges::find(kRetornos, s, &TRetornoDSF::servico);
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    if (!raiz && l->vazio) throw EFiscNFSeException("Arquivo xml vazio.");
    // An empty name means the root is the return element. Variants with retornoNoCaminho accept a
    // root of that local name, with or without a prefix; the rest look among the children, or take
    // a root whose full name matches when raizPropria is set.
    const TFiscXmlNode* ret = !*l->retorno ? raiz
                              : FVariante.retornoNoCaminho && raiz && raiz->LocalName() == l->retorno
                                  ? raiz
                                  : Retorno(raiz, l->retorno, l->raizPropria);
    if (!ret && l->falta == TFaltaDSF::Excecao) throw EFiscNFSeException(std::string(l->retorno) + " não encontrado.");
    if (!ret && l->falta == TFaltaDSF::SemNFSe) r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
    // Rows marked Nada arrive here without an error having been added, so a send or cancellation
    // whose return element is missing just reads nothing.
    if (!ret) return;
    // The messages of the return element and, when the service reads one, of its header.
    LerMensagensRetorno(ret, r, "Erros", "Erro");
    // For the two queries that load notes the row turns the header off, and its messages are left
    // unread; only those directly in the return element count.
    const TFiscXmlNode* c = l->cabecalho ? Filho(ret, "Cabecalho") : nullptr;
    LerMensagensRetorno(c, r, "Erros", "Erro");
    // Errors read above do not stop the reading, so an answer with both messages and notes
    // delivers both. The list is looked up by its name as written, and when it is missing nothing
    // is loaded and no error is added.
    if (l->ler) l->ler(ret, c, r);
    else if (const TFiscXmlNode* n = FilhoExato(ret, l->notas)) LerNotas(n, r, l->porRps, l->proprios);
  });
}

namespace provedores {

// Returns null for a class that has no row, which lets the caller tell that the name is not of
// this family.
IFiscNFSeXProviderPtr CriarFamiliaDSF(IFiscNFSeX& owner, std::string_view classe) {
  const TVarianteDSF* v = std::ranges::find(kVariantes, classe, &TVarianteDSF::classe);
  if (v == std::end(kVariantes)) return nullptr;
  std::shared_ptr<TFiscNFSeProviderISSDSF> p;
  // Siat is tested by name before the campinas flag and gets no row passed, because its
  // constructor looks up its own row by the same name.
  if (classe == "TFiscNFSeProviderSiat")
    p = std::make_shared<TFiscNFSeProviderSiat>(owner);
  else if (v->campinas)
    p = std::make_shared<TFiscNFSeProviderISSCampinas>(owner, *v);
  else
    p = std::make_shared<TFiscNFSeProviderISSDSF>(owner, *v);
  // The settings are made after construction, since Configuracao is virtual and a call from the
  // base constructor would not reach the overrides of the derived classes. A provider built
  // elsewhere needs this call before use.
  p->Configuracao();
  return p;
}

}  // namespace provedores

}  // namespace quinvo::nfse
