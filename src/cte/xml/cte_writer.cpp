/*
 * Builds the CT-e family of fiscal documents as an XML tree, from the data held in CTe. GerarXml
 * drives everything: it settles the tax flags, the document model and the access key, then asks
 * one builder per group for its subtree and sets the finished element as the root of Document().
 * Each builder returns a detached node, a list of nodes, or null when its group does not apply.
 * ModeloDF, the version tests and FChaveCTe are shared state that the builders read, so they have
 * to be set before Gerar_infCte runs. Invalid values do not stop generation: the checks add alerts
 * and the field is still written.
 */
#include "cte/xml/cte_writer.h"

#include <algorithm>
#include <cstdio>
#include "cte/xml/cte_tables.h"
#include "cte/xml/cte_writer_internal.h"
#include "dfe/base/access_key.h"
#include "dfe/base/code_checks.h"
#include "dfe/dsig/signature_template.h"
#include "dfe/states/time_zone.h"
#include "dfe/states/uf_codes.h"
#include "dfe/text/date_time_text.h"
#include "dfe/text/fiscal_text.h"
#include "platform/base/text.h"

namespace quinvo::cte {

using namespace cte_writer_internal;

namespace {

// The limit is glued directly to the end of this text, so the trailing space belongs to the
// message.
constexpr char kMaxOcorr[] = "Número de ocorrências maior que o máximo permitido - Máximo ";

// The root element and the processed wrapper of each kind, and whether the
// root carries versao.
struct TRaiz {
  TModeloCTe modelo;
  const char* documento;
  // Used only when a protocol number is present; otherwise documento is itself the root.
  const char* envelope;
  bool versaoNaRaiz;
};
// The moCTe row has to stay first, because RaizDe falls back to row zero.
constexpr TRaiz kRaizes[] = {
    {moCTe, "CTe", "cteProc", false},
    {moGTVe, "GTVe", "GTVeProc", true},
    {moCTeOS, "CTeOS", "cteOSProc", true},
    {moCTeSimp, "CTeSimp", "cteSimpProc", false},
};
// Returns a reference into the constant table, so the result stays valid for the whole run. A
// model with no row gets the CTe names instead of an error.
const TRaiz& RaizDe(TModeloCTe m) {
  for (const auto& r : kRaizes)
    if (r.modelo == m) return r;
  return kRaizes[0];
}

}  // namespace

// Cuts the modal group out of a complete document and returns it as a small XML document of its
// own. If infModal or its closing tag is not found, the result is just the XML declaration.
std::string ExtrairGrupoModal(std::string_view xml, std::string_view elemento) {
  std::string grupo;
  constexpr std::string_view abreInf = "<infModal", fechaInf = "</infModal>";
  if (const auto ini = xml.find(abreInf); ini != std::string_view::npos) {
    const auto fim = xml.find(fechaInf, ini + abreInf.size());
    // The cut starts right after the element name, not after its closing bracket, so attributes of
    // infModal are still at the front of grupo here. They go away when the modal element is cut
    // out below.
    if (fim != std::string_view::npos) grupo = xml.substr(ini + abreInf.size(), fim - ini - abreInf.size());
  }
  grupo = std::string(text::TrimView(grupo));
  // The document's namespace leaves the group; its modal element gets it again.
  const std::string atributo = text::LowerAscii(std::string(" xmlns=\"") + kNamespaceCTe + "\"");
  // The search runs on a lowercased copy while the erase works on the original text. ASCII
  // lowering keeps the length, so position p is the same in both. Each pass removes one
  // occurrence, which is what ends the loop.
  for (std::size_t p; (p = text::LowerAscii(grupo).find(atributo)) != std::string::npos;)
    grupo.erase(p, atributo.size());
  if (!elemento.empty()) {
    // The opening tag is searched for without attributes. This works for an element that declared
    // the namespace because that attribute has just been erased, so the erase has to come first.
    const std::string abre = "<" + std::string(elemento) + ">", fecha = "</" + std::string(elemento) + ">";
    const auto a = grupo.find(abre);
    // The closing tag is looked for only when the opening one exists; npos plus a length would
    // wrap round to a small, valid-looking position. If either tag is missing, grupo stays as it
    // was.
    const auto f = a == std::string::npos ? std::string::npos : grupo.find(fecha, a + abre.size());
    if (f != std::string::npos)
      grupo = "<" + std::string(elemento) + " xmlns=\"" + kNamespaceCTe + "\">" +
              grupo.substr(a + abre.size(), f - a - abre.size()) + fecha;
  }
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>" + grupo;
}

TCTeXmlWriter::TCTeXmlWriter(TCTe& AOwner) : CTe(AOwner) {}

std::unique_ptr<dfe::TFiscXmlWriterOptions> TCTeXmlWriter::CreateOptions() const {
  return std::make_unique<TCTeXmlWriterOptions>();
}

// Two decimals are fixed, so a version of 4 is written as 4.00 wherever versao appears.
std::string TCTeXmlWriter::VersaoTexto() const {
  char b[32];
  std::snprintf(b, sizeof b, "%.2f", CTe.infCTe.versao);
  return b;
}

// Takes the key from infCTe.Id, which GerarXml recalculates. Called earlier, it names the file
// after whatever Id the object already had.
std::string TCTeXmlWriter::ObterNomeArquivo() { return RemoverPrefixoChave(CTe.infCTe.Id) + "-cte.xml"; }

// Takes the list by value and moves each node into pai, so a builder's result can be passed in
// directly and ownership ends up with the parent.
void TCTeXmlWriter::Anexar(XNode* pai, Nos nos) {
  for (auto& n : nos) pai->AppendChild(std::move(n));
}

// Only adds an alert; callers have already written all the items, including those beyond the
// limit. The limit itself is allowed: with a maximum of 10, ten items pass and eleven are
// reported. maximoTexto changes the number shown in the message, not the one compared.
void TCTeXmlWriter::AlertaOcorrencias(int quantos, int maximo, const char* id, const char* tag,
                                      const char* descricao, const char* maximoTexto) {
  if (quantos > maximo)
    wAlerta(id, tag, descricao, std::string(kMaxOcorr) + (maximoTexto ? maximoTexto : std::to_string(maximo)));
}

// An empty key passes without an alert, so optional keys can be checked without a test at the
// call.
void TCTeXmlWriter::ChecarChave(const std::string& chave, const char* id, const char* tag, const char* descricao) {
  if (!chave.empty() && !ValidarChaveAcesso(chave)) wAlerta(id, tag, descricao, kInvalido);
}

// Unlike ChecarChave, this has no exemption for empty text: the value goes to EhUFValida as it is.
void TCTeXmlWriter::ChecarUF(const std::string& uf, const char* id, const char* tag, const char* descricao) {
  if (!EhUFValida(uf)) wAlerta(id, tag, descricao, kInvalido);
}

// Strips the key prefix once and uses the same bare key for the field and for the check. The two
// descriptions are separate so that the alert of the check can be worded differently from that of
// the field.
void TCTeXmlWriter::EscreverChave(XNode* pai, const std::string& valor, const char* id, const char* tag,
                                  const char* descricao, const char* descricaoCheck) {
  const std::string chave = RemoverPrefixoChave(valor);
  EscreverCampo(pai, tcStr, id, tag, 44, 44, 1, chave, descricao);
  ChecarChave(chave, id, tag, descricaoCheck);
}

// The UTC offset follows ide.cUF for every date that passes through here, including the GTV-e
// departure and arrival times, whatever state those events took place in.
std::string TCTeXmlWriter::DataHoraComFuso(TDateTime d) const {
  return DateTimeToISOComFusoCUF(d, CTe.ide.cUF);
}

// ---- frame ----

bool TCTeXmlWriter::GerarXml() {
  switch (ModeloDF) {
    case moCTe: ModelosDFe = mdfCTe; break;
    case moGTVe: ModelosDFe = mdfGTVe; break;
    case moCTeOS: ModelosDFe = mdfCTeOS; break;
    case moCTeSimp: ModelosDFe = mdfCTeSimp; break;
  }
  // Set again on each run, so that values left by an earlier run of the same writer do not carry
  // over.
  tpNFDebito = tdNenhum;
  NrOcorrgIBSTot = 1;
  NrOcorrgCBSTot = 1;
  const TCRT crt = CTe.emit.CRT;
  const TtpRegimeIBSCBS reg = CTe.emit.tpRegimeIBSCBS;
  switch (Opcoes().GerargIBSCBSEgTribSN) {
    case fggNunca: GerargIBSCBS = GerargIBSSN = GerargCBSSN = false; break;
    case fggSempre: GerargIBSCBS = GerargIBSSN = GerargCBSSN = true; break;
    case fggSomentegIBSCBS:
      GerargIBSCBS = true;
      GerargIBSSN = GerargCBSSN = false;
      break;
    case fggPelasRegrasNT:
      // Under these rules the three flags depend on the pair of tax regime and IBS/CBS regime.
      // Simples Nacional with trNenhum turns off GerargIBSCBS and turns on the other two.
      // crtSimplesExcessoReceita with trNenhum gives GerargIBSCBS and GerargCBSSN but not
      // GerargIBSSN. Regime normal with trNormalPendenteCRT1SemRegimeRegular turns on all three;
      // with the CRT2 value, GerargIBSSN stays off. Other combinations leave only GerargIBSCBS on.
      GerargIBSCBS = !(crt == crtSimplesNacional && reg == trNenhum);
      GerargIBSSN = (crt == crtSimplesNacional && reg == trNenhum) ||
                    (crt == crtRegimeNormal && reg == trNormalPendenteCRT1SemRegimeRegular);
      GerargCBSSN = ((crt == crtSimplesNacional || crt == crtSimplesExcessoReceita) && reg == trNenhum) ||
                    (crt == crtRegimeNormal &&
                     (reg == trNormalPendenteCRT1SemRegimeRegular || reg == trNormalPendenteCRT2SemRegimeRegular));
      break;
  }
  // Cleared before any group is built, because the builders add to this list as they go. The
  // warning about obsolete options comes after the clear, otherwise it would be lost.
  ListaDeAlertas().Clear();
  if (Opcoes().GerargIBSCBSEgTribSN == fggNunca || Opcoes().GerargIBSCBSEgTribSN == fggSempre)
    ListaDeAlertas().Add(
        "GerargIBSCBSEgTribSN: os valores fggNunca e fggSempre estão obsoletos. Use fggPelasRegrasNT ou "
        "fggSomentegIBSCBS");

  bool ok = false;
  ModeloDF = StrToModeloCTe(ok, std::to_string(CTe.ide.modelo));
  VersaoDF = DblToVersaoCTe(ok, CTe.infCTe.versao);
  // The simplified document is recognised by its CT-e type, not by ide.modelo, so this has to
  // override the model just read. It must also come before RaizDe and the builders, which choose
  // names and groups by ModeloDF.
  if (CTe.ide.tpCTe == tcCTeSimp || CTe.ide.tpCTe == tcSubstCTeSimpl) ModeloDF = moCTeSimp;
  DataEmissao = CTe.ide.dhEmi;

  // The key is derived afresh from the identification fields on each run, replacing any Id already
  // present. TipoEmissaoToStr has to give a number here, since std::stoi throws on other text.
  FChaveCTe = GerarChaveAcesso(CTe.ide.cUF, CTe.emit.CNPJ, CTe.ide.serie, CTe.ide.dhEmi, CTe.ide.nCT,
                               std::stoi(TipoEmissaoToStr(CTe.ide.tpEmis)), CTe.ide.cCT, CTe.ide.modelo);
  CTe.infCTe.Id = "CTe" + FChaveCTe;
  // The check digit and numeric code are read back from the key, so that the ide group agrees with
  // the Id attribute. This must happen before Gerar_infCte writes both of them.
  CTe.ide.cDV = ExtrairDigitoChaveAcesso(CTe.infCTe.Id);
  CTe.ide.cCT = ExtrairCodigoChaveAcesso(CTe.infCTe.Id);

  Document().Clear();
  const TRaiz& raiz = RaizDe(ModeloDF);
  auto doc = Document().CreateElement(raiz.documento, kNamespaceCTe);
  if (raiz.versaoNaRaiz) doc->SetAttribute("versao", VersaoTexto());
  doc->AppendChild(Gerar_infCte());
  // Append order is document order: infCte, then the QR Code supplement, then the signature.
  if (!CTe.infCTeSupl.qrCodCTe.empty()) doc->AppendChild(Gerar_infCTeSupl());

  const TSignature& s = CTe.signature;
  // A signature counts as present only when digest, value and certificate are all filled, and as
  // absent only when all three are empty. A partly filled one is neither, so then only taSempre
  // writes the group.
  const bool assinada = !s.DigestValue.empty() && !s.SignatureValue.empty() && !s.X509Certificate.empty();
  const bool semAssinatura = s.DigestValue.empty() && s.SignatureValue.empty() && s.X509Certificate.empty();
  const auto modo = Opcoes().GerarTagAssinatura;
  if (modo == taSempre || (modo == taSomenteSeAssinada && assinada) ||
      (modo == taSomenteParaNaoAssinada && semAssinatura)) {
    // The reference has to equal "#" plus the Id attribute of infCte. The prefix is removed before
    // CTe is put in front, so it does not appear twice.
    CTe.signature.URI = "#CTe" + RemoverPrefixoChave(CTe.infCTe.Id);
    doc->AppendChild(GerarSignature(CTe.signature));
  }

  // A protocol number means the document has been processed, so it is moved inside the envelope
  // together with its protocol. Without one, the bare document becomes the root.
  if (!CTe.procCTe.nProt.empty()) {
    auto env = Document().CreateElement(raiz.envelope, kNamespaceCTe);
    env->SetAttribute("versao", VersaoTexto());
    env->AppendChild(std::move(doc));
    env->AppendChild(Gerar_protCTe());
    Document().SetRoot(std::move(env));
  } else {
    Document().SetRoot(std::move(doc));
  }
  // This is the only result returned. Validation problems are found in ListaDeAlertas, so a caller
  // has to look there as well.
  return true;
}

// The order of the calls is the order of the elements in the document, so a new group must be
// inserted at its exact place. ide, compl and emit open all models, the switch adds the groups of
// each model, and autXML and infRespTec close them.
TCTeXmlWriter::XNodePtr TCTeXmlWriter::Gerar_infCte() {
  auto e = Elemento("infCte");
  e->SetAttribute("Id", CTe.infCTe.Id);
  e->SetAttribute("versao", VersaoTexto());
  e->AppendChild(Gerar_ide());
  e->AppendChild(Gerar_compl());
  e->AppendChild(Gerar_emit());
  // Shared by the moCTe and moCTeOS branches, which both call it as their last step. When V4()
  // holds, the infCteAnu group is not written.
  auto complementos = [&] {
    if (V4()) {
      Anexar(e.get(), Gerar_infCteComp());
    } else {
      Anexar(e.get(), Gerar_infCteComp());
      e->AppendChild(Gerar_infCteAnu());
    }
  };
  switch (ModeloDF) {
    case moCTe: {
      auto& c = CTe;
      // xFant and ISUF are passed as pointers because not all parties have them: only rem supplies
      // xFant and only dest supplies ISUF, and the others pass nullptr.
      e->AppendChild(Gerar_Parte("rem", "enderReme", c.rem.CNPJCPF, c.rem.IE, c.rem.xNome, &c.rem.xFant, c.rem.fone,
                                 nullptr, c.rem.enderReme, c.rem.email));
      e->AppendChild(Gerar_Parte("exped", "enderExped", c.exped.CNPJCPF, c.exped.IE, c.exped.xNome, nullptr,
                                 c.exped.fone, nullptr, c.exped.enderExped, c.exped.email));
      e->AppendChild(Gerar_Parte("receb", "enderReceb", c.receb.CNPJCPF, c.receb.IE, c.receb.xNome, nullptr,
                                 c.receb.fone, nullptr, c.receb.enderReceb, c.receb.email));
      e->AppendChild(Gerar_Parte("dest", "enderDest", c.dest.CNPJCPF, c.dest.IE, c.dest.xNome, nullptr, c.dest.fone,
                                 &c.dest.ISUF, c.dest.enderDest, c.dest.email));
      e->AppendChild(Gerar_vPrest());
      e->AppendChild(Gerar_imp());
      e->AppendChild(Gerar_pgtoVinc(CTe.pgtoVinc, "pgtoVinc", "pgto"));
      e->AppendChild(Gerar_infCTeNorm());
      complementos();
      break;
    }
    case moGTVe: {
      auto& c = CTe;
      e->AppendChild(Gerar_Parte("rem", "enderReme", c.rem.CNPJCPF, c.rem.IE, c.rem.xNome, &c.rem.xFant, c.rem.fone,
                                 nullptr, c.rem.enderReme, c.rem.email));
      e->AppendChild(Gerar_Parte("dest", "enderDest", c.dest.CNPJCPF, c.dest.IE, c.dest.xNome, nullptr, c.dest.fone,
                                 &c.dest.ISUF, c.dest.enderDest, c.dest.email));
      // The street name is the sign that an address was filled in; without it the group is left
      // out even if other address fields have values.
      if (!CTe.origem.xLgr.empty()) e->AppendChild(Gerar_EnderEmit("origem", CTe.origem, "126"));
      if (!CTe.destino.xLgr.empty()) e->AppendChild(Gerar_EnderEmit("destino", CTe.destino, "126"));
      e->AppendChild(Gerar_detGTV());
      break;
    }
    case moCTeOS:
      e->AppendChild(Gerar_toma());
      e->AppendChild(Gerar_vPrest());
      e->AppendChild(Gerar_imp());
      e->AppendChild(Gerar_pgtoVinc(CTe.pgtoVinc, "pgtoVinc", "pgto"));
      e->AppendChild(Gerar_infCTeNorm());
      complementos();
      break;
    case moCTeSimp:
      e->AppendChild(Gerar_toma());
      e->AppendChild(Gerar_infCarga(CTe.infCarga));
      Anexar(e.get(), Gerar_det());
      e->AppendChild(Gerar_infModal(CTe.infModal.rodo, CTe.infModal.aereo, CTe.infModal.aquav));
      e->AppendChild(Gerar_cobr(CTe.cobr));
      // Two CT-e types lead to the simplified model, and only the substitution type carries this
      // group.
      if (CTe.ide.tpCTe == tcSubstCTeSimpl) e->AppendChild(Gerar_infCteSub(CTe.infCteSub));
      e->AppendChild(Gerar_imp());
      e->AppendChild(Gerar_pgtoVinc(CTe.pgtoVinc, "pgtoVinc", "pgto"));
      e->AppendChild(Gerar_total());
      break;
  }
  Anexar(e.get(), Gerar_autXML());
  if (V3()) e->AppendChild(Gerar_infRespTec());
  return e;
}

// ---- identification ----

TCTeXmlWriter::XNodePtr TCTeXmlWriter::Gerar_ide() {
  auto& ide = CTe.ide;
  auto e = Elemento("ide");
  XNode* n = e.get();
  // The plain fields come from tables that are split wherever a field depends on version or model.
  // Each conditional field sits between two table calls so that it lands at its position in the
  // sequence; moving a call reorders the XML.
  g::Escrever(*this, n, t::kIdeInicio, ide);
  if (!ValidarCodigoUF(ide.cUF)) wAlerta("#005", "cUF", "Código IBGE da UF", kInvalido);
  if (!V3()) EscreverCampo(n, tcStr, "#009", "forPag", 1, 1, 1, FormaPagamentoToStr(ide.forPag),
                           "Indicador da forma de pagamento");
  g::Escrever(*this, n, t::kIdeNumero, ide);
  // With the UTC offset the timestamp has 25 characters, as in 2026-01-15T10:30:00-03:00; without
  // it, 19. The two forms therefore need different field types and lengths.
  if (V3())
    EscreverCampo(n, tcStr, "#013", "dhEmi", 25, 25, 1, DataHoraComFuso(ide.dhEmi), "Data de emissão");
  else
    EscreverCampo(n, tcDatHor, "#013", "dhEmi", 19, 19, 1, ide.dhEmi, "Data de emissão");
  g::Escrever(*this, n, t::kIdeEmissao, ide);
  if (!GTVe()) g::Escrever(*this, n, t::kIdeProcEmi, ide);
  g::Escrever(*this, n, t::kIdeVerProc, ide);
  // The indicator is still written as informed, and the alert is added alongside it. Any value
  // other than tiSim produces neither.
  if (V3() && CTeNormal() && ide.indGlobalizado == tiSim) {
    EscreverCampo(n, tcStr, "#020", "indGlobalizado", 1, 1, 1, IndicadorToStr(ide.indGlobalizado),
                  "Indicador de CT-e Globalizado");
    wAlerta("#20", "indGlobalizado", "Indicador de CT-e Globalizado",
            "A NT 2026.004 v1.02 eliminou o CTe Globalizado, altere o valor para tiNao");
  }
  if (!V3()) {
    const std::string ref = RemoverPrefixoChave(ide.refCTe);
    EscreverCampo(n, tcStr, "#021", "refCTE", 44, 44, 0, ref, "Chave de acesso do CT-e referenciado");
    ChecarChave(ref, "#021", "refCTE", "Chave de acesso do CT-e referenciado");
  }
  g::Escrever(*this, n, t::kIdeEnvio, ide);
  if (!ValidarCodigoMunicipio(ide.cMunEnv))
    wAlerta("#022", "cMunEnv", "Código do Município onde o CT-e está sendo emitido", kInvalido);
  ChecarUF(ide.UFEnv, "#024", "UFEnv", "Sigla da UF");
  if (V3() && OS()) g::Escrever(*this, n, t::kIdeIEToma, ide);
  if (Simp()) {
    g::Escrever(*this, n, t::kIdeUFsSimp, ide);
    ChecarUF(ide.UFIni, "#028", "UFIni", "Sigla da UF");
    ChecarUF(ide.UFFim, "#029", "UFFim", "Sigla da UF");
  }
  if (CTeNormal()) {
    g::Escrever(*this, n, t::kIdePercurso, ide);
    if (!ValidarCodigoMunicipio(ide.cMunIni))
      wAlerta("#028", "cMunIni", "Código do Município onde o CT-e está sendo emitido", kInvalido);
    ChecarUF(ide.UFIni, "#030", "UFIni", "Sigla da UF");
    if (!ValidarCodigoMunicipio(ide.cMunFim))
      wAlerta("#031", "cMunFim", "Código do Município onde o CT-e está sendo emitido", kInvalido);
    ChecarUF(ide.UFFim, "#033", "UFFim", "Sigla da UF");
  } else if (OS()) {
    g::Escrever(*this, n, t::kIdePercursoOS, ide);
  }
  if (CTeNormal() || Simp()) g::Escrever(*this, n, t::kIdeRetira, ide);
  if (V3() && (CTeNormal() || GTVe()))
    EscreverCampo(n, tcStr, "#036", "indIEToma", 1, 1, 1, indIEDestToStr(ide.indIEToma),
                  "Indicador de I.E. do tomador");
  if (GTVe()) {
    EscreverCampo(n, tcStr, "#037", "dhSaidaOrig", 25, 25, 1, DataHoraComFuso(ide.dhSaidaOrig),
                  "Data de emissão");
    EscreverCampo(n, tcStr, "#038", "dhChegadaDest", 25, 25, 1,
                  DataHoraComFuso(ide.dhChegadaDest), "Data de emissão");
  }
  if (CTeNormal() || GTVe()) {
    // Both builders are called and decide for themselves, from the contents of toma4, whether to
    // return a group.
    n->AppendChild(Gerar_toma3());
    n->AppendChild(Gerar_toma4());
  }
  if (OS()) {
    for (const auto& p : ide.infPercurso) {
      auto item = Elemento("infPercurso");
      g::Escrever(*this, item.get(), t::kInfPercurso, p);
      n->AppendChild(std::move(item));
    }
    // Counted after the loop: more than ten entries give an alert, yet all of them are in the
    // document.
    AlertaOcorrencias(ide.infPercurso.Count(), 10, "#023", "infPercurso");
  }
  // The contingency time and its companion fields belong only to these two emission types; for the
  // others, a filled dhCont is ignored.
  if (ide.tpEmis == teContingencia || ide.tpEmis == teFSDA) {
    if (V3())
      EscreverCampo(n, tcStr, "#057", "dhCont", 25, 25, 1, DataHoraComFuso(ide.dhCont),
                    "Data e Hora da entrada em contingência");
    else
      EscreverCampo(n, tcDatHor, "#057", "dhCont", 19, 19, 1, ide.dhCont, "Data e Hora da entrada em contingência");
    g::Escrever(*this, n, t::kIdeContingencia, ide);
  }
  n->AppendChild(Gerar_gCompraGovReduzido(ide.gCompraGov));
  if (ide.tpPagAnt != tpaNenhum)
    EscreverCampo(n, tcStr, "#20a", "tpPagAnt", 1, 1, 1, tpPagAntToStr(ide.tpPagAnt),
                  "Tipo Pagamento ou Pagamento Antecipado");
  n->AppendChild(Gerar_gPagAntecipadoIde(ide.gPagAntecipado));
  // The referenced key decides whether the group exists; other values in gMultaJuros are not
  // written without it.
  if (!ide.gMultaJuros.chCTeRef.empty()) {
    auto m = Elemento("gMultaJuros");
    g::Escrever(*this, m.get(), t::kgMultaJuros, ide.gMultaJuros);
    n->AppendChild(std::move(m));
  }
  return e;
}

TCTeXmlWriter::XNodePtr TCTeXmlWriter::Gerar_toma3() {
  // A name in toma4 means that the payer is given in full there, so the short form gives way.
  if (!Vazio(CTe.ide.toma4.xNome)) return nullptr;
  // The version is tested first, so the GTV-e name is used only when V3() holds; otherwise the
  // name is toma03 for every model.
  const char* nome = !V3() ? "toma03" : GTVe() ? "toma" : "toma3";
  auto e = Elemento(nome);
  g::Escrever(*this, e.get(), t::kToma3, CTe.ide.toma03);
  return e;
}

TCTeXmlWriter::XNodePtr TCTeXmlWriter::Gerar_toma4() {
  auto& tm = CTe.ide.toma4;
  // The group is dropped only when both the state registration and the name are blank; a CNPJ or
  // address alone does not bring it in.
  if (Vazio(tm.IE) && Vazio(tm.xNome)) return nullptr;
  auto e = Elemento(GTVe() ? "tomaTerceiro" : "toma4");
  XNode* n = e.get();
  g::Escrever(*this, n, t::kToma4Codigo, tm);
  Gerar_Documento(n, "#039", "#040", tm.CNPJCPF, tm.enderToma.cPais);
  Gerar_IE(n, tm.IE, tm.enderToma.UF);
  EscreverCampo(n, tcStr, "#042", "xNome", 2, 60, 1, tm.xNome, "Razão social ou Nome");
  EscreverCampo(n, tcStr, "#043", "xFant", 2, 60, 0, tm.xFant, "Nome fantasia");
  EscreverCampo(n, tcStr, "#044", "fone", 7, 12, 0, Digitos(tm.fone), "Telefone");
  n->AppendChild(Gerar_Endereco("enderToma", tm.enderToma));
  EscreverCampo(n, tcStr, "#056", "email", 1, 60, 0, tm.email, "Endereço de E-mail");
  return e;
}

// ---- complement ----

TCTeXmlWriter::XNodePtr TCTeXmlWriter::Gerar_fluxo() {
  const TFluxo& f = CTe.compl_.fluxo;
  // Gerar_compl repeats this test in fluxoVazio to decide whether compl has any content, so a
  // change here has to be made there too.
  if (Vazio(f.xOrig) && Vazio(f.xDest) && Vazio(f.xRota) && f.pass.Empty()) return nullptr;
  auto e = Elemento("fluxo");
  g::Escrever(*this, e.get(), t::kFluxoOrig, f);
  for (const auto& p : f.pass) {
    auto item = Elemento("pass");
    g::Escrever(*this, item.get(), t::kPass, p);
    e->AppendChild(std::move(item));
  }
  AlertaOcorrencias(f.pass.Count(), 990, "#065", "pass");
  // The remaining fields are in a second table because the pass elements go between the origin and
  // the destination part.
  g::Escrever(*this, e.get(), t::kFluxoFim, f);
  return e;
}

// Does no emptiness test of its own and returns an element in every case; Gerar_compl calls it
// only when both a date type and a time type were informed.
TCTeXmlWriter::XNodePtr TCTeXmlWriter::Gerar_Entrega() {
  const TEntrega& en = CTe.compl_.Entrega;
  auto e = Elemento("Entrega");
  // Creates the group with its type code first, so that dates added by the caller follow it. tpHor
  // does the same for the time groups.
  auto tpPer = [&](const char* grupo, const char* id, TTipoDataPeriodo v) {
    auto x = Elemento(grupo);
    EscreverCampo(x.get(), tcStr, id, "tpPer", 1, 1, 1, TipoDataPeriodoToStr(v),
                  "Tipo de data/período programado para entrega");
    return x;
  };
  auto tpHor = [&](const char* grupo, const char* id, TTipoHorarioIntervalo v) {
    auto x = Elemento(grupo);
    EscreverCampo(x.get(), tcStr, id, "tpHor", 1, 1, 1, TipoHorarioIntervaloToStr(v), "Tipo de hora para entrega");
    return x;
  };
  // Gives eight characters, such as 14:05:09, to match the fixed length of the hour fields.
  auto hora = [](TDateTime d) { return texto::FormatarDataHora(d, "hh:nn:ss"); };
  switch (en.TipoData) {
    case tdSemData: e->AppendChild(tpPer("semData", "#071", en.semData.tpPer)); break;
    // The three single-date types share one group and differ only in the tpPer code. That code is
    // taken from comData, not from TipoData, so the two have to be filled consistently. The
    // comHora group below works the same way with TipoHora.
    case tdNaData:
    case tdAteData:
    case tdApartirData: {
      auto x = tpPer("comData", "#073", en.comData.tpPer);
      EscreverCampo(x.get(), tcDat, "#074", "dProg", 10, 10, 1, en.comData.dProg, "Data programada");
      e->AppendChild(std::move(x));
      break;
    }
    case tdNoPeriodo: {
      auto x = tpPer("noPeriodo", "#076", en.noPeriodo.tpPer);
      EscreverCampo(x.get(), tcDat, "#077", "dIni", 10, 10, 1, en.noPeriodo.dIni, "Data inicial");
      EscreverCampo(x.get(), tcDat, "#078", "dFim", 10, 10, 1, en.noPeriodo.dFim, "Data final");
      e->AppendChild(std::move(x));
      break;
    }
    default: break;
  }
  switch (en.TipoHora) {
    case thSemHorario: e->AppendChild(tpHor("semHora", "#080", en.semHora.tpHor)); break;
    case thNoHorario:
    case thAteHorario:
    case thApartirHorario: {
      auto x = tpHor("comHora", "#082", en.comHora.tpHor);
      EscreverCampo(x.get(), tcStr, "#083", "hProg", 8, 8, 1, hora(en.comHora.hProg), "Hora programada");
      e->AppendChild(std::move(x));
      break;
    }
    case thNoIntervalo: {
      auto x = tpHor("noInter", "#085", en.noInter.tpHor);
      EscreverCampo(x.get(), tcStr, "#086", "hIni", 8, 8, 1, hora(en.noInter.hIni), "Hora inicial");
      EscreverCampo(x.get(), tcStr, "#087", "hFim", 8, 8, 1, hora(en.noInter.hFim), "Hora final");
      e->AppendChild(std::move(x));
      break;
    }
    default: break;
  }
  return e;
}

TCTeXmlWriter::Nos TCTeXmlWriter::Gerar_Obs(const TObsContCollection& lista, const char* nome,
                                            const char* descricao) {
  Nos r;
  for (const auto& o : lista) {
    auto e = Elemento(nome);
    // xCampo goes out as an attribute and so bypasses EscreverCampo, which is why its length and
    // presence are checked by hand below.
    e->SetAttribute("xCampo", o.xCampo);
    g::Escrever(*this, e.get(), t::kObsTexto, o);
    // The checks use a trimmed copy, while the attribute keeps the text as informed. Twenty
    // characters plus surrounding spaces pass; a name made only of spaces is reported as missing.
    const std::string campo = text::Trim(o.xCampo, " ");
    if (text::Utf8Length(campo) > 20) wAlerta("ZO5", "xCampo", "Identificação do Campo", "Tamanho maior que o máximo permitido");
    if (campo.empty()) wAlerta("ZO5", "xCampo", "Identificação do Campo", "Nenhum valor informado");
    r.push_back(std::move(e));
  }
  // The limit applies to each call, so ObsCont and ObsFisco may have ten entries each.
  AlertaOcorrencias(lista.Count(), 10, "F01", nome, descricao);
  return r;
}

TCTeXmlWriter::XNodePtr TCTeXmlWriter::Gerar_compl() {
  const TCompl& c = CTe.compl_;
  const TFluxo& f = c.fluxo;
  const bool fluxoVazio = Vazio(f.xOrig) && Vazio(f.xDest) && Vazio(f.xRota) && f.pass.Empty();
  // Either missing type drops the whole Entrega group: a delivery date without a time type is not
  // written.
  const bool semEntrega = c.Entrega.TipoData == tdNaoInformado || c.Entrega.TipoHora == thNaoInformado;
  const bool semObs = Vazio(c.xObs) && c.ObsCont.Empty() && c.ObsFisco.Empty();
  const bool semCarac = Vazio(c.xCaracAd) && Vazio(c.xCaracSer);
  bool vazio = false;
  // Each test covers just the parts that the code below writes for that model: GTV-e ignores
  // fluxo, the simplified model ignores xEmi, and only moCTe looks at Entrega and the calculation
  // fields. When a field is added to one side, the other has to follow, or compl may come out
  // empty or be dropped with data in it.
  switch (ModeloDF) {
    case moCTe:
      vazio = semCarac && Vazio(c.xEmi) && fluxoVazio && semEntrega && Vazio(c.origCalc) && Vazio(c.destCalc) && semObs;
      break;
    case moGTVe: vazio = semCarac && Vazio(c.xEmi) && semObs; break;
    case moCTeOS: vazio = semCarac && Vazio(c.xEmi) && fluxoVazio && semObs; break;
    case moCTeSimp: vazio = semCarac && fluxoVazio && semObs; break;
  }
  if (vazio) return nullptr;
  auto e = Elemento("compl");
  XNode* n = e.get();
  g::Escrever(*this, n, t::kComplCarac, c);
  if (!Simp()) g::Escrever(*this, n, t::kComplxEmi, c);
  if (!GTVe()) n->AppendChild(Gerar_fluxo());
  if (CTeNormal()) {
    if (!semEntrega) n->AppendChild(Gerar_Entrega());
    g::Escrever(*this, n, t::kComplCalc, c);
    g::Escrever(*this, n, t::kComplxObsCTe, c);
  } else {
    g::Escrever(*this, n, t::kComplxObs, c);
  }
  Anexar(n, Gerar_Obs(c.ObsCont, "ObsCont", "Observações de interesse do Contribuite"));
  Anexar(n, Gerar_Obs(c.ObsFisco, "ObsFisco", "Observações de interesse do Fisco"));
  return e;
}

// ---- parties ----

TCTeXmlWriter::XNodePtr TCTeXmlWriter::Gerar_total() {
  auto e = Elemento("total");
  g::Escrever(*this, e.get(), t::kTotal, CTe.total);
  // The flag has to be settled before this runs; Gerar_infCte calls this builder after Gerar_det
  // and Gerar_imp.
  if (pGerarGrupoIBSCBSTot) e->AppendChild(Gerar_IBSCBSTot(CTe.total.IBSCBSTot));
  // This value is read from CTe.imp, not from CTe.total, although it is written inside total.
  if (V4()) g::Escrever(*this, e.get(), t::kImpvTotDFe, CTe.imp);
  return e;
}

// ---- closing groups ----

TCTeXmlWriter::Nos TCTeXmlWriter::Gerar_autXML() {
  Nos r;
  for (const auto& a : CTe.autXML) {
    auto e = Elemento("autXML");
    e->AppendChild(AddNodeCNPJCPF("F02", "F03", a.CNPJCPF, true, true));
    r.push_back(std::move(e));
  }
  AlertaOcorrencias(CTe.autXML.Count(), 10, "F01", "autXML");
  return r;
}

TCTeXmlWriter::XNodePtr TCTeXmlWriter::Gerar_infRespTec() {
  const TinfRespTec& r = CTe.infRespTec;
  // The CNPJ decides whether the group exists; without it the contact data and the CSRT fields are
  // skipped as well.
  if (r.CNPJ.empty()) return nullptr;
  auto e = Elemento("infRespTec");
  XNode* n = e.get();
  n->AppendChild(AddNodeCNPJ("#82", r.CNPJ, 1058, true));
  g::Escrever(*this, n, t::kInfRespTec, r);
  // Identifier and token go together: if either is missing, neither field is written.
  if (IdCSRT != 0 && !CSRT.empty()) {
    EscreverCampo(n, tcInt, "#086", "idCSRT", 3, 3, 1, IdCSRT,
                  "Identificador do código de segurança do responsável técnico");
    // The hash covers the access key, so FChaveCTe must already hold the key of this document;
    // GerarXml sets it before the tree is built.
    EscreverCampo(n, tcStr, "#087", "hashCSRT", 28, 28, 1, CalcularHashCSRT(CSRT, FChaveCTe),
                  "Hash do token do código de segurança do responsável técnico");
  }
  return e;
}

TCTeXmlWriter::XNodePtr TCTeXmlWriter::Gerar_infCTeSupl() {
  auto e = Elemento("infCTeSupl");
  // A CDATA section lets characters such as the ampersand, common in QR Code addresses, stand in
  // the text unescaped.
  e->AppendChild(AddNode(tcStr, "ZX02", "qrCodCTe", 50, 1000, 1, "<![CDATA[" + CTe.infCTeSupl.qrCodCTe + "]]>",
                         "Texto com o QR-Code impresso no DACTE", false));
  return e;
}

// Copies the stored protocol straight into text elements, with none of the length or content
// alerts of EscreverCampo. GerarXml calls it only when nProt is filled.
TCTeXmlWriter::XNodePtr TCTeXmlWriter::Gerar_protCTe() {
  const nfe::TProcDFe& p = CTe.procCTe;
  auto e = Elemento("protCTe");
  e->SetAttribute("versao", VersaoTexto());
  auto inf = Elemento("infProt");
  inf->AppendTextElement("tpAmb", TipoAmbienteToStr(p.tpAmb));
  inf->AppendTextElement("verAplic", p.verAplic);
  inf->AppendTextElement("chCTe", p.chDFe);
  // The offset is looked up by state and by the receipt time itself, so it is the one for that
  // date and not for today. With cUF 35 the state is SP, and a current date ends in -03:00.
  inf->AppendTextElement("dhRecbto", DateTimeToISOSemFuso(p.dhRecbto) +
                                         FusoHorarioDaUF(CodigoUFToUF(CTe.ide.cUF), p.dhRecbto));
  inf->AppendTextElement("nProt", p.nProt);
  inf->AppendTextElement("digVal", p.digVal);
  inf->AppendTextElement("cStat", std::to_string(p.cStat));
  inf->AppendTextElement("xMotivo", p.xMotivo);
  e->AppendChild(std::move(inf));
  return e;
}

}  // namespace quinvo::cte
