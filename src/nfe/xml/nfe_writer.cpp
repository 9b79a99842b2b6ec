// Document frame, identification, references and parties.
#include "nfe/xml/nfe_writer.h"

#include "dfe/base/access_key.h"
#include "dfe/base/code_checks.h"
#include "dfe/base/municipality.h"
#include "dfe/states/time_zone.h"
#include "dfe/states/uf_codes.h"
#include "dfe/text/decimal_text.h"
#include "dfe/text/fiscal_text.h"
#include "nfe/codes/conversions.h"
#include "nfe/xml/frame_tables.h"
#include "nfe/xml/writer_parts.h"

namespace quinvo::nfe {

using namespace quinvo::dfe;
namespace tx = quinvo::dfe::texto;
using writer_parts::kMaxOcorr;

namespace {
// Shared by the NFe element and the nfeProc envelope, which must declare the same namespace.
const char kNamespaceNFe[] = "http://www.portalfiscal.inf.br/nfe";
std::string Versao2(double v) { return tx::FormatarDecimal(v, 2, '.'); }
bool Blank(const std::string& s) { return tx::EhBranco(s); }

// An address up to its UF, with the checks of cMun and UF.
void EscreverEndereco(TFiscXmlWriter& w, TFiscXmlNode* e, std::span<const grupo::TCampo> campos,
                      const TEndereco& a, const char* idMun, const char* idUF) {
  // The table is cut right after cMun and again after UF, so that each alert is raised just after
  // its field is written. An invalid code adds an alert but does not stop the writing. The rows
  // after UF are left to the caller, which must go on from kEnderAteUF or they would be missing or
  // doubled.
  grupo::Escrever(w, e, campos.first(tables::kEnderAteCMun), a);
  if (!ValidarCodigoMunicipio(a.cMun)) w.wAlerta(idMun, "cMun", "Código IBGE do município", "Conteúdo inválido");
  grupo::Escrever(w, e, campos.subspan(tables::kEnderAteCMun, tables::kEnderAteUF - tables::kEnderAteCMun), a);
  if (!EhUFValida(a.UF)) w.wAlerta(idUF, "UF", "Sigla da UF", "Conteúdo inválido");
}
}  // namespace

TNFeXmlWriter::TNFeXmlWriter(TNFe& nfe) : FNFe(nfe) {}

std::unique_ptr<dfe::TFiscXmlWriterOptions> TNFeXmlWriter::CreateOptions() const {
  return std::make_unique<TNFeXmlWriterOptions>();
}

// The name is the access key without its prefix, plus "-nfe.xml". GerarXml sets infNFe.ID from the
// computed key, so before that call the name follows whatever ID the model already holds.
std::string TNFeXmlWriter::ObterNomeArquivo() { return RemoverPrefixoChave(FNFe.infNFe.ID) + "-nfe.xml"; }

// Builds the whole document in a fixed sequence: flags and number formats first, then the access
// key, then the tree, then the signature and, if there is a protocol, the envelope. The Gerar_
// methods depend on the flags and on the key fields written back into FNFe, so those steps must
// stay ahead of Gerar_InfNFe. Problems found in the data are gathered in ListaDeAlertas().
bool TNFeXmlWriter::GerarXml() {
  // The flags are members, so they are reset here to keep one run from inheriting what an earlier
  // one left.
  pGerarGrupoIBSCBSTot = false;
  FpGerarGrupoICMS = FpGerarGrupoICMSUFDest = FpGerarGrupoPIS = FpGerarGrupoCOFINS = true;
  ModelosDFe = FModeloDF == TModeloDF::moNFCe ? mdfNFCe : mdfNFe;
  if (FModeloDF == TModeloDF::moNFe) {
    const std::string& ie = FNFe.Emit.IE;
    // Without any digit in the issuer's IE, the ICMS groups are switched off, unless the IE says
    // ISENTO, the note is a return or its credit type is tcRetorno. An empty IE on an ordinary
    // sale turns both flags off; "ISENTO" with spaces around it leaves them on, because the text
    // is trimmed first.
    if (tx::SomenteNumeros(ie).empty() && tx::TrimFisc(ie) != "ISENTO" &&
        FNFe.Ide.finNFe != TFinalidadeNFe::fnDevolucao && FNFe.Ide.tpNFCredito != tcRetorno)
      FpGerarGrupoICMS = FpGerarGrupoICMSUFDest = false;
  }
  DataEmissao = FNFe.Ide.dEmi;
  tpNFDebito = FNFe.Ide.tpNFDebito;
  TCRT crt = FNFe.Emit.CRT;
  TtpRegimeIBSCBS reg = FNFe.Emit.tpRegimeIBSCBS;
  switch (Opcoes().GerargIBSCBSEgTribSN) {
    case fggNunca: GerargIBSCBS = GerargIBSSN = GerargCBSSN = false; break;
    case fggSempre: GerargIBSCBS = GerargIBSSN = GerargCBSSN = true; break;
    case fggSomentegIBSCBS:
      GerargIBSCBS = true;
      GerargIBSSN = GerargCBSSN = false;
      break;
    // The flags come from the tax regime code and the IBS/CBS regime together. Simples Nacional
    // with trNenhum gives gIBSCBS off, gIBSSN and gCBSSN on. With crtSimplesExcessoReceita and
    // trNenhum, gIBSCBS and gCBSSN are on and gIBSSN is off, since that regime code appears only
    // in the CBS condition.
    case fggPelasRegrasNT:
      GerargIBSCBS = crt != TCRT::crtSimplesNacional || reg != trNenhum;
      GerargIBSSN = (crt == TCRT::crtSimplesNacional && reg == trNenhum) ||
                    (crt == TCRT::crtRegimeNormal && reg == trNormalPendenteCRT1SemRegimeRegular);
      GerargCBSSN = ((crt == TCRT::crtSimplesNacional || crt == TCRT::crtSimplesExcessoReceita) && reg == trNenhum) ||
                    (crt == TCRT::crtRegimeNormal &&
                     (reg == trNormalPendenteCRT1SemRegimeRegular || reg == trNormalPendenteCRT2SemRegimeRegular));
      break;
  }
  // Must come before the first alert is added, including the one just below; clearing later would
  // lose it.
  ListaDeAlertas().Clear();
  if (Opcoes().GerargIBSCBSEgTribSN == fggNunca || Opcoes().GerargIBSCBSEgTribSN == fggSempre)
    ListaDeAlertas().Add(
        "GerargIBSCBSEgTribSN: os valores fggNunca e fggSempre estão obsoletos. Use fggPelasRegrasNT ou "
        "fggSomentegIBSCBS");

  // The versions are doubles, so a small tolerance is taken off the limit to let a value a hair
  // under 3.10 still count as 3.10. Layout 4.00 gives tcDe4 and tcDe10, 3.00 gives tcDe2 and
  // tcDe10, and 1.10 gives tcDe2 and tcDe4.
  FpUsar_tcDe4 = Versao() >= 3.10 - 1e-9;
  FormatoValor4ou2 = FpUsar_tcDe4 ? tcDe4 : tcDe2;
  FormatoValor10ou4 = Versao() >= 2.00 - 1e-9 ? tcDe10 : tcDe4;

  std::string doc = FNFe.Emit.CNPJCPF;
  // When the note is issued by the tax office on someone's behalf (avulsa), that body's CNPJ goes
  // into the key instead of the issuer's.
  if (!FNFe.Avulsa.CNPJ.empty()) doc = FNFe.Avulsa.CNPJ;
  // The emission type is taken through its text code because the key needs the number. std::stoi
  // throws if that text does not start with a number, so the conversion must yield a digit for
  // each enumeration value.
  FpChaveNFe = GerarChaveAcesso(FNFe.Ide.cUF, doc, FNFe.Ide.serie, FNFe.Ide.dEmi, FNFe.Ide.nNF,
                                std::stoi(TipoEmissaoToStr(FNFe.Ide.tpEmis)), FNFe.Ide.cNF, FNFe.Ide.modelo);
  // Id, check digit and numeric code are taken from the finished key, so that the ide group
  // written below agrees with it. This changes FNFe, which means that generating is not a
  // read-only operation on the data.
  FNFe.infNFe.ID = "NFe" + FpChaveNFe;
  FNFe.Ide.cDV = ExtrairDigitoChaveAcesso(FpChaveNFe);
  FNFe.Ide.cNF = ExtrairCodigoChaveAcesso(FpChaveNFe);

  bool comProtocolo = !FNFe.procNFe.nProt.empty();
  XmlDocument().Clear();
  auto nfeNode = XmlDocument().CreateElement("NFe", kNamespaceNFe);
  nfeNode->AppendChild(Gerar_InfNFe());
  nfeNode->AppendChild(Gerar_infNFeSupl());

  const TSignature& s = FNFe.signature;
  // A signature with only some of its three parts is neither signed nor empty. With just
  // DigestValue filled, both conditional modes leave the Signature out and only taSempre writes
  // it.
  bool assinada = !s.DigestValue.empty() && !s.SignatureValue.empty() && !s.X509Certificate.empty();
  bool vazia = s.DigestValue.empty() && s.SignatureValue.empty() && s.X509Certificate.empty();
  auto modo = Opcoes().GerarTagAssinatura;
  if (modo == taSempre || (modo == taSomenteSeAssinada && assinada) || (modo == taSomenteParaNaoAssinada && vazia)) {
    // The reference has to equal "#" plus the Id attribute of infNFe, as the signature finds the
    // signed element through it. Both are built from FpChaveNFe; a change in one must be made in
    // the other.
    FNFe.signature.URI = "#NFe" + FpChaveNFe;
    nfeNode->AppendChild(GerarSignature(FNFe.signature));
  }

  XNodePtr root;
  // With a protocol number the NFe moves into an nfeProc envelope followed by protNFe; without one
  // the NFe is itself the root. After either branch nfeNode has given up its element.
  if (comProtocolo) {
    root = XmlDocument().CreateElement("nfeProc", kNamespaceNFe);
    root->SetAttribute("versao", Versao2(Versao()));
    // The inner NFe keeps its namespace declaration, as the signed document has it.
    root->AppendChild(std::move(nfeNode));
    root->AppendChild(Gerar_protNFe());
  } else {
    root = std::move(nfeNode);
  }
  XmlDocument().SetRoot(std::move(root));
  return false;
}

// The order of the calls is the order of the elements, which the NF-e schema fixes, so a group
// cannot be moved freely. Conditions here decide on groups that depend on the model or layout;
// several of the other methods decide for themselves and return null when they have nothing to
// write.
XNodePtr TNFeXmlWriter::Gerar_InfNFe() {
  auto e = NewElement("infNFe");
  e->SetAttribute("Id", FNFe.infNFe.ID);
  e->SetAttribute("versao", Versao2(Versao()));
  e->AppendChild(Gerar_Ide());
  e->AppendChild(Gerar_Emit());
  if (!Blank(FNFe.Avulsa.CNPJ)) e->AppendChild(Gerar_Avulsa());
  // Any model other than 65 always gets a dest. Model 65 gets one only when the buyer has a
  // document, a foreign id or an address in "EX"; a name alone is not enough.
  if (!FNFe.Dest.CNPJCPF.empty() || !FNFe.Dest.idEstrangeiro.empty() || FNFe.Dest.EnderDest.UF == "EX" ||
      FNFe.Ide.modelo != 65)
    e->AppendChild(Gerar_Dest());
  if (!Blank(FNFe.Retirada.xLgr)) e->AppendChild(Gerar_Local(FNFe.Retirada, "retirada", 'F'));
  if (!Blank(FNFe.Entrega.xLgr)) e->AppendChild(Gerar_Local(FNFe.Entrega, "entrega", 'G'));
  for (const auto& a : FNFe.autXML) e->AppendChild(Gerar_autXML(a));
  // The limits are checked after writing. With 11 entries all 11 are in the document and one alert
  // is raised; the items below follow the same rule with 990.
  if (FNFe.autXML.Count() > 10) wAlerta("G50", "autXML", "", std::string(kMaxOcorr) + "10");
  for (int i = 0; i < FNFe.Det.Count(); ++i) e->AppendChild(Gerar_Det(i));
  if (FNFe.Det.Count() > 990) wAlerta("H02", "nItem", "Numero do item", std::string(kMaxOcorr) + "990");
  e->AppendChild(Gerar_total());
  e->AppendChild(Gerar_transp());
  e->AppendChild(Gerar_cobr());
  // From layout 4 on the payments are written for every model; in 3.x only for models other than
  // 55. Gerar_pag returns several elements, each moved into the tree because the tree takes
  // ownership.
  if (Versao() >= 4 || (Versao() >= 3 && FNFe.Ide.modelo != 55))
    for (auto& p : Gerar_pag()) e->AppendChild(std::move(p));
  e->AppendChild(Gerar_infIntermed());
  e->AppendChild(Gerar_pgtoVinc(FNFe.pgtoVinc, "gPgtoVinc", "gPgto"));
  e->AppendChild(Gerar_infAdic());
  e->AppendChild(Gerar_exporta());
  e->AppendChild(Gerar_compra());
  e->AppendChild(Gerar_cana());
  if (Versao() >= 4) e->AppendChild(Gerar_infRespTec());
  e->AppendChild(Gerar_agropecuario());
  return e;
}

XNodePtr TNFeXmlWriter::Gerar_infNFeSupl() {
  const auto& s = FNFe.infNFeSupl;
  if (s.qrCode.empty()) return nullptr;
  auto e = NewElement("infNFeSupl");
  // A QR text without "?p=" is wrapped in CDATA, so that characters such as & in its query need no
  // escaping. One with "?p=" goes in as it is.
  bool cdata = s.qrCode.find("?p=") == std::string::npos;
  std::string qr = cdata ? "<![CDATA[" + s.qrCode + "]]>" : s.qrCode;
  e->AppendChild(AddNode(tcStr, "ZX02", "qrCode", 60, 1000, 1, qr, "Texto com o QR-Code impresso no DANFE NFC-e.",
                         false));
  if (Versao() >= 4)
    e->AppendChild(AddNode(tcStr, "ZX03", "urlChave", 21, 100, 1, s.urlChave,
                      "URL de consulta por chave de acesso a ser impressa no DANFE NFC-e", false));
  return e;
}

// Writes the identification in runs of table rows, broken wherever a check, a condition or a date
// built by hand has to come in between. The key must already be computed, since the numeric code
// and check digit in FNFe.Ide come from it.
XNodePtr TNFeXmlWriter::Gerar_Ide() {
  auto& ide = FNFe.Ide;
  auto e = NewElement("ide");
  grupo::Escrever(*this, e.get(), tables::kIdeUF, ide);
  if (!ValidarCodigoUF(ide.cUF)) wAlerta("B02", "cUF", "Código IBGE da UF", "Conteúdo inválido");
  grupo::Escrever(*this, e.get(), tables::kIdeCodigo, ide);
  // The payment indicator moved to the payments in layout 4.00.
  if (Versao() < 4) grupo::Escrever(*this, e.get(), tables::kIdeIndPag, ide);
  grupo::Escrever(*this, e.get(), tables::kIdeNumero, ide);
  // From layout 3 on the dates carry time and offset: 10 characters of date, the T, 8 of time and
  // 6 of offset make 25. A zero date is passed as empty text, so it never appears as a formatted
  // date.
  if (Versao() >= 3) {
    e->AppendChild(AddNode(tcStr, "B09", "dhEmi", 25, 25, 1,
                      IsZeroDate(ide.dEmi) ? std::string() : DateTimeWithOffset(ide.dEmi, ide.dhEmiFuso, ide.cUF),
                      "Data de emissão"));
    if (ide.modelo == 55 && !IsZeroDate(ide.dSaiEnt))
      e->AppendChild(AddNode(tcStr, "B10", "dhSaiEnt", 25, 25, 0,
                        DateTimeWithOffset(ide.dSaiEnt, ide.dhSaiEntFuso, ide.cUF),
                        "Data de saída ou entrada da mercadoria/produto"));
  } else {
    // Older layouts keep the dates in a table. Its first two rows are written regardless; the rest
    // depend on the exit date, so the cut at 2 relies on the row order.
    const auto datas = tables::kIdeDatasAnteriores;
    grupo::Escrever(*this, e.get(), datas.first(2), ide);
    if (!IsZeroDate(ide.dSaiEnt)) grupo::Escrever(*this, e.get(), datas.subspan(2), ide);
  }
  grupo::Escrever(*this, e.get(), tables::kIdeTipo, ide, Versao());
  if (!ValidarCodigoMunicipio(ide.cMunFG)) wAlerta("B12", "cMunFG", "Código do Município FG", "Conteúdo inválido");
  // Zero means that the municipality was not informed: neither the element nor its check takes
  // place.
  if (ide.cMunFGIBS > 0) {
    grupo::Escrever(*this, e.get(), tables::kIdeMunicipioIBS, ide);
    if (!ValidarCodigoMunicipio(ide.cMunFGIBS))
      wAlerta("B12", "cMunFGIBS", "Código do Município de consumo, fato gerador do IBS / CBS", "Conteúdo inválido");
  }
  // The references change position with the layout: before 3 they come here, from 3 on after the
  // contingency data. The two conditions exclude each other, so the list is written once.
  if (Versao() < 3)
    for (const auto& r : ide.NFref) e->AppendChild(Gerar_NFref(r));
  grupo::Escrever(*this, e.get(), tables::kIdeEmissao, ide);
  if (Versao() >= 4 && ide.finNFe == TFinalidadeNFe::fnDebito)
    grupo::Escrever(*this, e.get(), tables::kIdeNotaDebito, ide);
  if (Versao() >= 4 && ide.finNFe == TFinalidadeNFe::fnCredito)
    grupo::Escrever(*this, e.get(), tables::kIdeNotaCredito, ide);
  grupo::Escrever(*this, e.get(), tables::kIdeConsumidor, ide, Versao());
  grupo::Escrever(*this, e.get(), tables::kIdeProcesso, ide);
  // Either the contingency date or the justification is enough to write both fields, so the
  // missing one shows up as a problem instead of vanishing.
  if (!IsZeroDate(ide.dhCont) || !ide.xJust.empty()) {
    if (Versao() >= 3)
      e->AppendChild(AddNode(tcStr, "B28", "dhCont", 25, 25, 1,
                        IsZeroDate(ide.dhCont) ? std::string()
                                               : DateTimeWithOffset(ide.dhCont, ide.dhContFuso, ide.cUF),
                        "Data e Hora da entrada em contingência"));
    else
      e->AppendChild(AddNode(tcStr, "B28", "dhCont", 19, 19, 1, FormatDateTime(ide.dhCont),
                        "Data e Hora da entrada em contingência"));
    grupo::Escrever(*this, e.get(), tables::kIdeJustificativa, ide);
  }
  if (Versao() >= 3)
    for (const auto& r : ide.NFref) e->AppendChild(Gerar_NFref(r));
  if (ide.NFref.Count() > 999) wAlerta("B12a", "NFref", "Quantidade de Documento Fiscal", std::string(kMaxOcorr) + "999");
  e->AppendChild(Gerar_gCompraGov(ide.gCompraGov));
  return e;
}

// refNFe takes precedence over refNFeSig. The blocks after them are tested one by one, each with
// its own sign of presence: a number above zero, a filled key or a filled nCOO.
XNodePtr TNFeXmlWriter::Gerar_NFref(const TNFrefCollectionItem& r) {
  auto e = NewElement("NFref");
  if (!r.refNFe.empty()) {
    e->AppendChild(AddNode(tcStr, "B13", "refNFe", 44, 44, 1, RemoverPrefixoChave(r.refNFe),
                      "Chave de acesso das NF-e referenciadas"));
    if (!ValidarChaveAcesso(r.refNFe))
      wAlerta("B13", "refNFe", "Chave de acesso das NF-e referenciadas", "Conteúdo inválido");
  } else if (!r.refNFeSig.empty()) {
    e->AppendChild(AddNode(tcStr, "B13", "refNFeSig", 44, 44, 1, RemoverPrefixoChave(r.refNFeSig),
                      "Chave de acesso das NF-e referenciadas"));
  }
  if (r.RefNF.nNF > 0) {
    auto* g = e->AppendChild(NewElement("refNF"));
    // The cuts count rows: the first is cUF, the second AAMM, the third the model. The CNPJ is
    // written by hand between the second and third, so inserting or moving a row in kRefNF would
    // put it, and the alerts, in the wrong place.
    const auto t = tables::kRefNF;
    grupo::Escrever(*this, g, t.first(1), r.RefNF);
    if (!ValidarCodigoUF(r.RefNF.cUF)) wAlerta("B15", "cUF", "Código IBGE da UF", "Conteúdo inválido");
    grupo::Escrever(*this, g, t.subspan(1, 1), r.RefNF);
    if (!ValidarAnoMesChave(r.RefNF.AAMM)) wAlerta("B16", "AAMM", "Ano e Mês", "Periodo inválido");
    g->AppendChild(AddNodeCNPJ("B17", r.RefNF.CNPJ, 1058, true));
    grupo::Escrever(*this, g, t.subspan(2, 1), r.RefNF);
    if (!ValidarModeloNFReferenciada(r.RefNF.modelo, Versao()))
      wAlerta("B18", "mod", "Modelo do Documento Fiscal", "Modelo de documento inválido");
    grupo::Escrever(*this, g, t.subspan(3), r.RefNF);
  }
  if (r.RefNFP.nNF > 0) {
    auto* g = e->AppendChild(NewElement("refNFP"));
    // Same row positions as above for cUF and AAMM, but the party may be a company or a person,
    // hence the two ids for CNPJ and CPF.
    const auto t = tables::kRefNFP;
    grupo::Escrever(*this, g, t.first(1), r.RefNFP);
    if (!ValidarCodigoUF(r.RefNFP.cUF)) wAlerta("B20b", "cUF", "Código IBGE da UF", "Conteúdo inválido");
    grupo::Escrever(*this, g, t.subspan(1, 1), r.RefNFP);
    if (!ValidarAnoMesChave(r.RefNFP.AAMM)) wAlerta("B20c", "AAMM", "Ano e Mês", "Periodo inválido");
    g->AppendChild(AddNodeCNPJCPF("B20d", "B20e", r.RefNFP.CNPJCPF));
    grupo::Escrever(*this, g, t.subspan(2), r.RefNFP);
  }
  if (!r.refCTe.empty()) {
    // The key is written without its prefix, leaving the 44 characters that the field demands.
    e->AppendChild(AddNode(tcStr, "B20i", "refCTe", 44, 44, 1, RemoverPrefixoChave(r.refCTe),
                      "Chave de acesso do CT-e referenciado"));
    if (!ValidarChaveAcesso(r.refCTe))
      wAlerta("B20i", "refCTe", "Chave de acesso do CT-e referenciado", "Conteúdo inválido");
  }
  if (!r.RefECF.nCOO.empty()) {
    grupo::Escrever(*this, e->AppendChild(NewElement("refECF")), tables::kRefECF, r.RefECF);
  }
  return e;
}

// Fills the outputs from the address and treats country 0 as 1058, Brazil. Another country gets
// 9999999, "EXTERIOR" and "EX" whatever was entered. The country is passed by value, so the
// caller's own 0 stays 0. Callers may pass the same strings as input and output: the domestic
// branch then assigns them to themselves and the foreign one does not read them.
void TNFeXmlWriter::AjustarMunicipioEndereco(int cMun, const std::string& xMun, const std::string& uf, int cPais,
                                             int& outMun, std::string& outXMun, std::string& outUF) {
  if (cPais == 0) cPais = 1058;
  if (cPais != 1058) {
    outMun = 9999999;
    outXMun = "EXTERIOR";
    outUF = "EX";
  } else {
    outMun = cMun;
    outXMun = xMun;
    outUF = uf;
  }
  // Fills in only the missing half. Code 0 with a name is looked up by name and UF; a code without
  // a name is looked up by code. The foreign values are kept out of both lookups.
  if (Opcoes().NormatizarMunicipios) {
    if (outMun == 0 && outXMun != "EXTERIOR")
      outMun = ObterCodigoMunicipioPorNome(outXMun, outUF, Opcoes().PathArquivoMunicipios);
    else if (outXMun.empty() && outMun != 9999999)
      ObterMunicipioPorCodigo(outMun, Opcoes().PathArquivoMunicipios, true, outUF, outXMun);
  }
}

// The CPF keeps digits only, while the CNPJ may also hold letters, put in upper case. If nothing
// is left of either, no group is written. With both filled an alert is raised and only the CPF
// goes in.
XNodePtr TNFeXmlWriter::Gerar_gIdentificacaoAdicional(const TgIdentificacaoAdicional& g) {
  std::string cpf = tx::SomenteNumeros(g.CPFAdicional);
  std::string cnpj = tx::MaiusculasAscii(tx::SomenteLetrasENumeros(g.CNPJAdicional));
  if (cpf.empty() && cnpj.empty()) return nullptr;
  auto e = NewElement("gIdentificacaoAdicional");
  if (!cpf.empty() && !cnpj.empty())
    wAlerta("C24", "CPFAdicional e CNPJ Adicional", "Nao preencher os dois, somente um", "Conteúdo inválido");
  if (!cpf.empty())
    e->AppendChild(AddNode(tcStr, "C24", "CPFAdicional", 11, 11, 1, cpf, "CPF"));
  else
    e->AppendChild(AddNode(tcStr, "C25", "CNPJAdicional", 14, 14, 1, cnpj, "CNPJ(MF)"));
  return e;
}

XNodePtr TNFeXmlWriter::Gerar_Emit() {
  auto& emit = FNFe.Emit;
  auto e = NewElement("emit");
  e->AppendChild(AddNodeCNPJCPF("C02", "C02a", emit.CNPJCPF));
  grupo::Escrever(*this, e.get(), tables::kEmitNome, emit);
  e->AppendChild(Gerar_EnderEmit());
  // The word ISENTO is written as it stands, since reducing it to digits would empty it. Other
  // values lose their punctuation: "12.345-6" becomes "123456".
  if (emit.IE == "ISENTO")
    e->AppendChild(AddNode(tcStr, "C17", "IE", 0, 14, 1, emit.IE, "Inscrição Estadual"));
  else
    e->AppendChild(AddNode(tcStr, "C17", "IE", 0, 14, 0, tx::SomenteNumeros(emit.IE), "Inscrição Estadual"));
  // The check uses the state from Ide.cUF and not from the issuer's address. Notes issued by the
  // tax office are exempt, and a missing IE gets its own message.
  if (Opcoes().ValidarInscricoes && FNFe.Ide.procEmi != peAvulsaFisco) {
    if (emit.IE.empty())
      wAlerta("C17", "IE", "Inscrição Estadual", "Nenhum valor informado");
    else if (!EhIEValida(emit.IE, CodigoUFToUF(FNFe.Ide.cUF)))
      wAlerta("C17", "IE", "Inscrição Estadual", "Conteúdo inválido");
  }
  grupo::Escrever(*this, e.get(), tables::kEmitInscricoes, emit);
  // The CNAE is written only along with a municipal registration.
  if (!emit.IM.empty()) grupo::Escrever(*this, e.get(), tables::kEmitCNAE, emit);
  grupo::Escrever(*this, e.get(), tables::kEmitRegime, emit, Versao());
  e->AppendChild(Gerar_gIdentificacaoAdicional(emit.gIdentificacaoAdicional));
  if (FModeloDF == TModeloDF::moNFe && emit.gContranotaPR.cIndOpCN != TcIndOpCN::iocnNenhum)
    grupo::Escrever(*this, e->AppendChild(NewElement("gContranotaPR")), tables::kContranotaPR, emit.gContranotaPR);
  return e;
}

XNodePtr TNFeXmlWriter::Gerar_EnderEmit() {
  // Works on a copy, so the adjusted street number, phone and municipality reach the XML but not
  // FNFe. The country is fixed at 1058, so the foreign branch of AjustarMunicipioEndereco is not
  // taken for an issuer.
  TEndereco a = FNFe.Emit.EnderEmit;
  AjustarMunicipioEndereco(a.cMun, a.xMun, a.UF, 1058, a.cMun, a.xMun, a.UF);
  a.nro = AjustarNumeroLogradouro(Opcoes().AjustarTagNro, a.nro);
  a.cPais = 1058;
  a.fone = tx::SomenteNumeros(a.fone);
  auto e = NewElement("enderEmit");
  EscreverEndereco(*this, e.get(), tables::kEnderEmit, a, "C10", "C12");
  grupo::Escrever(*this, e.get(), tables::kEnderEmit.subspan(tables::kEnderAteUF), a);
  return e;
}

XNodePtr TNFeXmlWriter::Gerar_Avulsa() {
  TAvulsa a = FNFe.Avulsa;
  a.fone = tx::SomenteNumeros(a.fone);
  auto e = NewElement("avulsa");
  // Cut after UF so that its alert follows the field, as in the other addresses.
  grupo::Escrever(*this, e.get(), tables::kAvulsa.first(tables::kAvulsaAteUF), a);
  if (!EhUFValida(a.UF)) wAlerta("D07", "UF", "Sigla da UF", "Conteúdo inválido");
  grupo::Escrever(*this, e.get(), tables::kAvulsa.subspan(tables::kAvulsaAteUF), a);
  return e;
}

// Besides the element, hands back the UF after adjustment ("EX" for a foreign address), which
// Gerar_Dest needs to check the IE by the state actually written.
XNodePtr TNFeXmlWriter::Gerar_EnderDest(std::string& ufWritten) {
  TEndereco a = FNFe.Dest.EnderDest;
  AjustarMunicipioEndereco(a.cMun, a.xMun, a.UF, a.cPais, a.cMun, a.xMun, a.UF);
  ufWritten = a.UF;
  a.nro = AjustarNumeroLogradouro(Opcoes().AjustarTagNro, a.nro);
  a.fone = tx::SomenteNumeros(a.fone);
  auto e = NewElement("enderDest");
  const auto campos = tables::kEnderDest;
  EscreverEndereco(*this, e.get(), campos, a, "E10", "E12");
  // Two rows after UF, CEP and cPais, are written before the country check; the last call goes on
  // from there. A row added between them would require both the 2 here and the 2 in the next call
  // to change.
  constexpr std::size_t kAtePais = tables::kEnderAteUF + 2;  // CEP, cPais
  grupo::Escrever(*this, e.get(), campos.subspan(tables::kEnderAteUF, 2), a);
  if (!ValidarCodigoPais(a.cPais)) wAlerta("E14", "cPais", "Código do País", "Conteúdo inválido");
  grupo::Escrever(*this, e.get(), campos.subspan(kAtePais), a);
  return e;
}

// Writes the recipient and also changes FNFe.Dest: the name in the test environment and, in
// layouts before 3.10, the IE indicator stay altered after the call.
XNodePtr TNFeXmlWriter::Gerar_Dest() {
  auto& d = FNFe.Dest;
  bool m55 = FNFe.Ide.modelo == 55;
  auto e = NewElement("dest");
  // From layout 3 on, a foreign id or a country other than 1058 selects idEstrangeiro. Its minimum
  // length is 0 because a foreign buyer may have no document to inform.
  if (Versao() >= 3 && (!d.idEstrangeiro.empty() || (d.EnderDest.cPais != 0 && d.EnderDest.cPais != 1058)))
    e->AppendChild(AddNode(tcStr, "E03a", "idEstrangeiro", 0, 20, 1, d.idEstrangeiro,
                      "Documento de Identificação do Estrangeiro"));
  else
    e->AppendChild(AddNodeCNPJCPF("E02", "E03", d.CNPJCPF, m55));
  if (FNFe.Ide.tpAmb == taHomologacao) d.xNome = "NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL";
  e->AppendChild(AddNode(tcStr, "E04", "xNome", 2, 60, m55 ? 1 : 0, d.xNome, "Razão social ou Nome"));
  std::string uf;
  // Model 55 always has an address; the others only with a street. Without one, uf stays empty.
  if (m55 || !d.EnderDest.xLgr.empty()) e->AppendChild(Gerar_EnderDest(uf));
  if (Versao() >= 3.10 - 1e-9)
    grupo::Escrever(*this, e.get(), tables::kDestIndIEDest, d);
  else
    d.indIEDest = inContribuinte;
  // Before layout 3 an empty IE is still written; from 3 on it is left out. ISENTO is kept as
  // text, an IE of spaces only is dropped for model 65, and anything else is reduced to its
  // digits.
  if (d.indIEDest != inIsento && (!d.IE.empty() || Versao() < 3)) {
    std::string ie;
    bool write = true;
    if (d.IE.empty() || d.IE == "ISENTO")
      ie = d.IE;
    else if (tx::EhBranco(d.IE) && FNFe.Ide.modelo == 65)
      write = false;
    else
      ie = tx::SomenteNumeros(d.IE);
    if (write) e->AppendChild(AddNode(tcStr, "E17", "IE", 0, 14, 1, ie, "Inscrição Estadual"));
    if (Opcoes().ValidarInscricoes && !d.IE.empty() && d.IE != "ISENTO" && !EhIEValida(d.IE, uf))
      wAlerta("E17", "IE", "Inscrição Estadual", "Conteúdo inválido");
  }
  // The first row of kDestContato is ISUF, written alone so that its alert comes before the
  // remaining rows.
  grupo::Escrever(*this, e.get(), tables::kDestContato.first(1), d);
  if (Opcoes().ValidarInscricoes && !d.ISUF.empty() && !ValidarInscricaoSuframa(d.ISUF))
    wAlerta("E18", "ISUF", "Inscrição na SUFRAMA", "Conteúdo inválido");
  grupo::Escrever(*this, e.get(), tables::kDestContato.subspan(1), d, Versao());
  e->AppendChild(Gerar_gIdentificacaoAdicional(d.gIdentificacaoAdicional));
  return e;
}

// Serves both pickup and delivery. The letter does two jobs: it starts the field ids, so that
// id("07") gives "F07" or "G07", and it picks the table, where anything but 'F' means kEntrega.
XNodePtr TNFeXmlWriter::Gerar_Local(const TLocal& l, const char* tag, char L) {
  auto id = [L](const char* n) { return std::string(1, L) + n; };
  const auto campos = L == 'F' ? tables::kRetirada : tables::kEntrega;
  // The copy takes the adjusted values while the inputs are still read from l, so the address in
  // FNFe keeps what was entered.
  TLocal v = l;
  AjustarMunicipioEndereco(l.cMun, l.xMun, l.UF, l.cPais, v.cMun, v.xMun, v.UF);
  v.nro = AjustarNumeroLogradouro(Opcoes().AjustarTagNro, l.nro);
  v.fone = tx::SomenteNumeros(l.fone);
  v.IE = tx::SomenteNumeros(l.IE);
  auto e = NewElement(tag);
  e->AppendChild(AddNodeCNPJCPF(id("02"), id("02a"), l.CNPJCPF, true, false));
  grupo::Escrever(*this, e.get(), campos.first(tables::kLocalAteCMun), v);
  if (!ValidarCodigoMunicipio(v.cMun)) wAlerta(id("07"), "cMun", "Código IBGE do município", "Conteúdo inválido");
  // Each run starts where the last one ended: up to cMun, up to UF, up to the country, then the
  // rest. The limits come from constants shared with the table, so both must change together.
  grupo::Escrever(*this, e.get(), campos.subspan(tables::kLocalAteCMun, tables::kLocalAteUF - tables::kLocalAteCMun), v);
  if (!EhUFValida(v.UF)) wAlerta(id("09"), "UF", "Sigla da UF", "Conteúdo inválido");
  grupo::Escrever(*this, e.get(), campos.subspan(tables::kLocalAteUF, tables::kLocalAtePais - tables::kLocalAteUF), v);
  if (!ValidarCodigoPais(v.cPais)) wAlerta(id("11"), "cPais", "Código do País", "Conteúdo inválido");
  grupo::Escrever(*this, e.get(), campos.subspan(tables::kLocalAtePais), v);
  return e;
}

XNodePtr TNFeXmlWriter::Gerar_autXML(const TautXMLCollectionItem& a) {
  auto e = NewElement("autXML");
  e->AppendChild(AddNodeCNPJCPF("G51", "G52", a.CNPJCPF));
  return e;
}

XNodePtr TNFeXmlWriter::Gerar_agropecuario() {
  const auto& ag = FNFe.agropecuario;
  // Pesticide entries win over the transit guide: if there is any, the guide is not looked at.
  // With neither, the result is null. More than 20 entries are all written, with one alert.
  if (!ag.defensivo.Empty()) {
    auto e = NewElement("agropecuario");
    for (const auto& d : ag.defensivo) grupo::Escrever(*this, e->AddChild("defensivo"), tables::kDefensivo, d);
    if (ag.defensivo.Count() > 20) wAlerta("ZF02", "defensivo", "", std::string(kMaxOcorr) + "20");
    return e;
  }
  if (ag.guiaTransito.tpGuia == TtpGuia::tpgNenhum) return nullptr;
  auto e = NewElement("agropecuario");
  grupo::Escrever(*this, e->AddChild("guiaTransito"), tables::kGuiaTransito, ag.guiaTransito);
  return e;
}

}  // namespace quinvo::nfe
