// Reading of the tax-reform (IBS/CBS) groups every layout that carries them
// shares, from XML and from the NFS-e INI text. Codes a converter refuses
// raise its error; everything absent reads as empty.
#include "dfe/base/exception.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/xml/fisc_group_table.h"
#include "dfe/xml/fisc_xml_base.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/model/code_tables.h"
#include "nfse/provider/ibscbs_tables.h"
#include "nfse/provider/ini_campos.h"
#include "nfse/provider/writer_base.h"

namespace quinvo::nfse {

using dfe::TFiscXmlNode;
namespace g = dfe::grupo;
namespace t = secoes_ibscbs;

namespace {

// Children by qualified name (prefix included).
template <class F>
void CadaFilhoQualificado(const TFiscXmlNode* n, std::string_view nome, F&& f) {
  if (!n) return;
  for (auto* c : n->Childrens())
    if (c->NodeType() == dfe::ntElement && c->Name() == nome) f(c);
}

const TFiscXmlNode* FilhoQualificado(const TFiscXmlNode* n, std::string_view nome) {
  const TFiscXmlNode* r = nullptr;
  CadaFilhoQualificado(n, nome, [&](const TFiscXmlNode* c) {
    if (!r) r = c;
  });
  return r;
}

std::string TextoQualificado(const TFiscXmlNode* n, std::string_view nome) {
  const auto* c = FilhoQualificado(n, nome);
  return c ? dfe::texto::TrimFisc(c->Content()) : std::string();
}

// A child's value as the XML reader converts it: the digits of an integer,
// a decimal with "." or "," as separator, a year-first date; 0 when the
// child is absent or empty.
int Inteiro(const TFiscXmlNode* n, std::string_view nome) {
  return dfe::ObterConteudoTag(Filho(n, nome), dfe::tcInt).AsInteger();
}

double Valor(const TFiscXmlNode* n, std::string_view nome) {
  return dfe::ObterConteudoTag(Filho(n, nome), dfe::tcDe2).AsDouble();
}

dfe::TDateTime Data(const TFiscXmlNode* n, std::string_view nome) {
  return dfe::ObterConteudoTag(Filho(n, nome), dfe::tcDat).AsDateTime();
}

// The decimals of a group: each child into its member.
template <class G>
struct TDecimal {
  const char* tag;
  double G::*membro;
};
template <class G, std::size_t N>
void LerDecimais(const TFiscXmlNode* n, G& g, const TDecimal<G> (&campos)[N]) {
  for (const auto& c : campos) g.*c.membro = Valor(n, c.tag);
}

// Each child element of the given local name.
template <class F>
void CadaFilho(const TFiscXmlNode* n, std::string_view nome, F&& f) {
  if (!n) return;
  for (auto* c : n->Childrens())
    if (c->NodeType() == dfe::ntElement && c->LocalName() == nome) f(c);
}

// ---- parts of the XML readers ------------------------------------------------

constexpr TDecimal<TgDif> kgDif[] = {
    {"pDifUF", &TgDif::pDifUF}, {"pDifMun", &TgDif::pDifMun}, {"pDifCBS", &TgDif::pDifCBS}};

void LerXMLEnderecoNacional(const TFiscXmlNode* n, TendNac& e) {
  if (!n) return;
  e.cMun = Inteiro(n, "cMun");
  e.CEP = Texto(n, "CEP");
}

// The two-letter ISO code as its BACEN code (0 when the country table lacks
// it), then the foreign address.
void LerXMLEnderecoExterior(const TFiscXmlNode* n, TendExt& e) {
  if (!n) return;
  e.cPais = SiglaISOToCodigoPais(Texto(n, "cPais"));
  g::LerCampos(n, t::EndExtImovel(), &e);
}

// A property's foreign address carries no country.
void LerXMLEnderecoExteriorImovel(const TFiscXmlNode* n, TendExt& e) {
  if (n) g::LerCampos(n, t::EndExtImovel(), &e);
}

constexpr TDecimal<TUF> kUF[] = {
    {"pIBSUF", &TUF::pIBSUF}, {"pRedAliqUF", &TUF::pRedAliqUF}, {"pAliqEfetUF", &TUF::pAliqEfetUF}};
void LerXMLUF(const TFiscXmlNode* n, TUF& x) {
  if (n) LerDecimais(n, x, kUF);
}

constexpr TDecimal<TMun> kMun[] = {
    {"pIBSMun", &TMun::pIBSMun}, {"pRedAliqMun", &TMun::pRedAliqMun}, {"pAliqEfetMun", &TMun::pAliqEfetMun}};
void LerXMLMun(const TFiscXmlNode* n, TMun& x) {
  if (n) LerDecimais(n, x, kMun);
}

constexpr TDecimal<TFed> kFed[] = {
    {"pCBS", &TFed::pCBS}, {"pRedAliqCBS", &TFed::pRedAliqCBS}, {"pAliqEfetCBS", &TFed::pAliqEfetCBS}};
void LerXMLFed(const TFiscXmlNode* n, TFed& x) {
  if (n) LerDecimais(n, x, kFed);
}

void LerXMLValoresIBSCBSNfse(const TFiscXmlNode* n, TvaloresIBSCBS& v) {
  if (!n) return;
  v.vBC = Valor(n, "vBC");
  v.vCalcReeRepRes = Valor(n, "vCalcReeRepRes");
  v.vCalcAjusteBCIBSCBS = Valor(n, "vCalcAjusteBCIBSCBS");
  v.vCalcAjusteBCLocImoveis = Valor(n, "vCalcAjusteBCLocImoveis");
  if (v.vCalcReeRepRes == 0) v.vCalcReeRepRes = v.vCalcAjusteBCIBSCBS;
  LerXMLUF(Filho(n, "uf"), v.uf);
  LerXMLMun(Filho(n, "mun"), v.mun);
  LerXMLFed(Filho(n, "fed"), v.fed);
}

constexpr TDecimal<TgTribRegularNFSe> kgTribRegularNFSe[] = {
    {"pAliqEfeRegIBSUF", &TgTribRegularNFSe::pAliqEfeRegIBSUF},
    {"vTribRegIBSUF", &TgTribRegularNFSe::vTribRegIBSUF},
    {"pAliqEfeRegIBSMun", &TgTribRegularNFSe::pAliqEfeRegIBSMun},
    {"vTribRegIBSMun", &TgTribRegularNFSe::vTribRegIBSMun},
    {"pAliqEfeRegCBS", &TgTribRegularNFSe::pAliqEfeRegCBS},
    {"vTribRegCBS", &TgTribRegularNFSe::vTribRegCBS}};
void LerXMLgTribRegularNFSe(const TFiscXmlNode* n, TgTribRegularNFSe& r) {
  if (n) LerDecimais(n, r, kgTribRegularNFSe);
}

constexpr TDecimal<TgTribCompraGov> kgTribCompraGov[] = {
    {"pIBSUF", &TgTribCompraGov::pIBSUF},   {"vIBSUF", &TgTribCompraGov::vIBSUF},
    {"pIBSMun", &TgTribCompraGov::pIBSMun}, {"vIBSMun", &TgTribCompraGov::vIBSMun},
    {"pCBS", &TgTribCompraGov::pCBS},       {"vCBS", &TgTribCompraGov::vCBS}};
void LerXMLgTribCompraGov(const TFiscXmlNode* n, TgTribCompraGov& c) {
  if (n) LerDecimais(n, c, kgTribCompraGov);
}

constexpr TDecimal<TgIBSCredPres> kgIBSCredPres[] = {{"pCredPresIBS", &TgIBSCredPres::pCredPresIBS},
                                                     {"vCredPresIBS", &TgIBSCredPres::vCredPresIBS}};
void LerXMLgIBSCredPres(const TFiscXmlNode* n, TgIBSCredPres& p) {
  if (n) LerDecimais(n, p, kgIBSCredPres);
}

constexpr TDecimal<TgIBSUFTot> kgIBSUFTot[] = {{"vDifUF", &TgIBSUFTot::vDifUF}, {"vIBSUF", &TgIBSUFTot::vIBSUF}};
void LerXMLgIBSUFTot(const TFiscXmlNode* n, TgIBSUFTot& u) {
  if (n) LerDecimais(n, u, kgIBSUFTot);
}

constexpr TDecimal<TgIBSMunTot> kgIBSMunTot[] = {{"vDifMun", &TgIBSMunTot::vDifMun},
                                                 {"vIBSMun", &TgIBSMunTot::vIBSMun}};
void LerXMLgIBSMunTot(const TFiscXmlNode* n, TgIBSMunTot& m) {
  if (n) LerDecimais(n, m, kgIBSMunTot);
}

void LerXMLgIBS(const TFiscXmlNode* n, TgIBS& gi) {
  if (!n) return;
  gi.vIBSTot = Valor(n, "vIBSTot");
  LerXMLgIBSCredPres(Filho(n, "gIBSCredPres"), gi.gIBSCredPres);
  LerXMLgIBSUFTot(Filho(n, "gIBSUFTot"), gi.gIBSUFTot);
  LerXMLgIBSMunTot(Filho(n, "gIBSMunTot"), gi.gIBSMunTot);
}

constexpr TDecimal<TgCBSCredPres> kgCBSCredPres[] = {{"pCredPresCBS", &TgCBSCredPres::pCredPresCBS},
                                                     {"vCredPresCBS", &TgCBSCredPres::vCredPresCBS}};
void LerXMLgCBSCredPres(const TFiscXmlNode* n, TgCBSCredPres& p) {
  if (n) LerDecimais(n, p, kgCBSCredPres);
}

void LerXMLgCBS(const TFiscXmlNode* n, TgCBS& gc) {
  if (!n) return;
  LerXMLgCBSCredPres(Filho(n, "gCBSCredPres"), gc.gCBSCredPres);
  gc.vDifCBS = Valor(n, "vDifCBS");
  gc.vCBS = Valor(n, "vCBS");
}

void LerXMLtotCIBS(const TFiscXmlNode* n, TtotCIBS& tc) {
  if (!n) return;
  tc.vTotNF = Valor(n, "vTotNF");
  LerXMLgTribRegularNFSe(Filho(n, "gTribRegular"), tc.gTribRegular);
  LerXMLgTribCompraGov(Filho(n, "gTribCompraGov"), tc.gTribCompraGov);
  LerXMLgIBS(Filho(n, "gIBS"), tc.gIBS);
  LerXMLgCBS(Filho(n, "gCBS"), tc.gCBS);
}

// One payment: its number converts as an integer does (the conversion error
// for a missing or non-numeric one), the rest by qualified name.
void LerXMLpgto(const TFiscXmlNode* p, TpgtoCollectionItem& it) {
  const std::string nPag = dfe::texto::TrimFisc(Atributo(p, "nPag"));
  char* fim = nullptr;
  const long v = nPag.empty() ? 0 : std::strtol(nPag.c_str(), &fim, 10);
  if (nPag.empty() || *fim != '\0' || v < INT32_MIN || v > INT32_MAX)
    throw dfe::EConvertError("'" + nPag + "' não é um valor inteiro válido");
  it.nPag = static_cast<int>(v);
  it.idTransacao = dfe::texto::TrimFisc(Atributo(p, "idTransacao"));
  it.tpMeioPgto = TextoQualificado(p, "tpMeioPgto");
  it.CNPJReceb = TextoQualificado(p, "CNPJReceb");
  it.CNPJBasePSP = TextoQualificado(p, "CNPJBasePSP");
}

// ---- parts of the INI readers ------------------------------------------------

// A missing section or key reads as "FIM", which ends the list.
void LerINIgRefNFSe(const dfe::TMemIniFile& arq, TIBSCBSDPS& ib) {
  for (int i = 1;; ++i) {
    const std::string ref = arq.ReadString(ini::SecaoNumerada("gRefNFSe", i, 2), "refNFSe", "FIM");
    if (ref == "FIM") break;
    ib.gRefNFSe.New().refNFSe = ref;
  }
}

void LerINIDestinatario(const dfe::TMemIniFile& arq, TDadosdaPessoa& d) {
  if (arq.SectionExists("Destinatario")) ini::Ler(arq, "Destinatario", t::Destinatario(), d);
}

void LerINIgLocacao(const dfe::TMemIniFile& arq, TgLocacao& l) {
  if (arq.SectionExists("gLocacao")) ini::Ler(arq, "gLocacao", t::GLocacao(), l);
}

void LerINIgUnidImob(const dfe::TMemIniFile& arq, TDadosimovel& i) {
  for (int u = 1;; ++u) {
    const std::string s = ini::SecaoNumerada("gUnidImob", u, 2);
    if (!arq.SectionExists(s)) break;
    auto& un = i.gUnidImob.New();
    ini::Ler(arq, s, t::UnidImob(), un);
    for (int a = 1;; ++a) {
      const std::string sa = ini::SecaoNumerada(ini::SecaoNumerada("gAjusteBCLocImoveis", u, 2), a, 3);
      if (!arq.SectionExists(sa)) break;
      ini::Ler(arq, sa, t::AjusteLocImoveis(), un.gAjusteBCLocImoveis.New());
    }
  }
}

void LerINIImovel(const dfe::TMemIniFile& arq, TDadosimovel& i) {
  if (!arq.SectionExists("Imovel")) return;
  ini::Ler(arq, "Imovel", t::Imovel(), i);
  i.ender.CodigoMunicipio = ini::TextoParaInteiro(arq.ReadString("Imovel", "CodigoMunicipio", ""));
  LerINIgLocacao(arq, i.gLocacao);
  LerINIgUnidImob(arq, i);
}

void LerINIbensMoveis(const dfe::TMemIniFile& arq, TIBSCBSDPS& ib) {
  for (int i = 1;; ++i) {
    const std::string s = ini::SecaoNumerada("bensMoveis", i, 3);
    if (!arq.SectionExists(s)) break;
    ini::Ler(arq, s, t::BensMoveis(), ib.bensMoveis.New());
  }
}

void LerINIcondominios(const dfe::TMemIniFile& arq, Tcondominios& c) {
  if (arq.SectionExists("condominios")) ini::Ler(arq, "condominios", t::Condominios(), c);
  for (int i = 1;; ++i) {
    const std::string s = ini::SecaoNumerada("gCobranca", i, 2);
    if (!arq.SectionExists(s)) break;
    auto& cob = c.gCobranca.New();
    ini::Ler(arq, s, t::Cobranca(), cob);
    for (int d = 1;; ++d) {
      const std::string sd = ini::SecaoNumerada(ini::SecaoNumerada("gDetCobranca", i, 2), d, 2);
      if (!arq.SectionExists(sd)) break;
      ini::Ler(arq, sd, t::DetCobranca(), cob.gDetCobranca.New());
    }
  }
  for (int i = 1;; ++i) {
    const std::string s = ini::SecaoNumerada("gDesconto", i, 2);
    if (!arq.SectionExists(s)) break;
    ini::Ler(arq, s, t::Desconto(), c.gDesconto.New());
  }
}

void LerINIDocumentos(const dfe::TMemIniFile& arq, TgReeRepRes& gr) {
  for (int i = 1;; ++i) {
    const std::string s = ini::SecaoNumerada("Documentos", i, 4);
    const bool vazio = arq.ReadString(s, "chaveDFe", "").empty() && arq.ReadString(s, "nDocFiscal", "").empty() &&
                       arq.ReadString(s, "nDoc", "").empty() && arq.ReadString(s, "xNome", "").empty();
    if (vazio) break;
    ini::Ler(arq, s, t::Documentos(), gr.documentos.New());
  }
}

void LerINIgTribRegular(const dfe::TMemIniFile& arq, TgTribRegular& r) {
  if (arq.SectionExists("gTribRegular")) ini::Ler(arq, "gTribRegular", t::GTribRegular(), r);
}

void LerINIgDif(const dfe::TMemIniFile& arq, TgDif& d) {
  if (arq.SectionExists("gDif")) ini::Ler(arq, "gDif", t::GDif(), d);
}

void LerINIgIBSCBS(const dfe::TMemIniFile& arq, TgIBSCBS& gi) {
  if (!arq.SectionExists("gIBSCBS")) return;
  ini::Ler(arq, "gIBSCBS", t::GIBSCBS(), gi);
  LerINIgTribRegular(arq, gi.gTribRegular);
  LerINIgDif(arq, gi.gDif);
}

void LerINItrib(const dfe::TMemIniFile& arq, Ttrib& tr) { LerINIgIBSCBS(arq, tr.gIBSCBS); }

// No fallback between the two calculation bases here.
void LerINIValoresIBSCBSNFSe(const dfe::TMemIniFile& arq, TvaloresIBSCBS& v) {
  if (arq.SectionExists("IBSCBSValoresNFSE")) ini::Ler(arq, "IBSCBSValoresNFSE", t::ValoresNFSe(), v);
}

void LerINIgTribRegularNFSe(const dfe::TMemIniFile& arq, TgTribRegularNFSe& r) {
  if (arq.SectionExists("gTribRegularNFSe")) ini::Ler(arq, "gTribRegularNFSe", t::TribRegularNFSe(), r);
}

void LerINIgTribCompraGov(const dfe::TMemIniFile& arq, TgTribCompraGov& c) {
  if (arq.SectionExists("gTribCompraGov")) ini::Ler(arq, "gTribCompraGov", t::TribCompraGov(), c);
}

void LerINITotgIBS(const dfe::TMemIniFile& arq, TgIBS& gi) {
  if (arq.SectionExists("TotgIBS")) ini::Ler(arq, "TotgIBS", t::TotgIBS(), gi);
}

void LerINITotgCBS(const dfe::TMemIniFile& arq, TgCBS& gc) {
  if (arq.SectionExists("TotgCBS")) ini::Ler(arq, "TotgCBS", t::TotgCBS(), gc);
}

void LerINITotCIBS(const dfe::TMemIniFile& arq, TtotCIBS& tc) {
  if (!arq.SectionExists("TotCIBS")) return;
  ini::Ler(arq, "TotCIBS", t::TotCIBS(), tc);
  LerINIgTribRegularNFSe(arq, tc.gTribRegular);
  LerINIgTribCompraGov(arq, tc.gTribCompraGov);
  LerINITotgIBS(arq, tc.gIBS);
  LerINITotgCBS(arq, tc.gCBS);
}

}  // namespace

// ---- XML -------------------------------------------------------------------

void TNFSeRClass::LerXMLIBSCBS(const TFiscXmlNode* n, TIBSCBSDPS& ib) {
  if (!n) return;
  if (FpVersaoNT == ntPNNenhuma) {
    const std::string fin = Texto(n, "finNFSe");
    if (!fin.empty()) ib.finNFSe = StrTofinNFSe(fin);
  }
  ib.indFinal = StrToindFinal(Texto(n, "indFinal"));
  ib.cIndOp = Texto(n, "cIndOp");
  ib.tpOper = StrTotpOperGovNFSe(Texto(n, "tpOper"));
  FpIBSCBS = &ib;
  CadaFilhoQualificado(FilhoQualificado(n, "gRefNFSe"), "refNFSe", [&](const TFiscXmlNode* r) { LerXMLRefNFSe(r); });
  FpIBSCBS = nullptr;
  ib.tpEnteGov = dfe::StrTotpEnteGov(Texto(n, "tpEnteGov"));
  const std::string dest = Texto(n, "indDest");
  if (!dest.empty()) ib.indDest = StrToindDest(dest);
  LerXMLDestinatario(Filho(n, "dest"), ib.dest);
  LerXMLImovel(Filho(n, "imovel"), ib.imovel);
  LerXMLValoresIBSCBS(Filho(n, "valores"), ib.valores);
}

void TNFSeRClass::LerXMLRefNFSe(const TFiscXmlNode* n) {
  if (!n) return;
  TIBSCBSDPS& ib = FpIBSCBS ? *FpIBSCBS : NFSe.IBSCBS;
  ib.gRefNFSe.New().refNFSe = dfe::texto::TrimFisc(n->Content());
}

void TNFSeRClass::LerXMLDestinatario(const TFiscXmlNode* n, TDadosdaPessoa& d) {
  if (!n) return;
  d.CNPJCPF = Texto(n, "CNPJ");
  if (d.CNPJCPF.empty()) d.CNPJCPF = Texto(n, "CPF");
  d.NIF = Texto(n, "NIF");
  bool ok = false;
  d.cNaoNIF = StrToNaoNIF(ok, Texto(n, "cNaoNIF"));
  d.xNome = Texto(n, "xNome");
  LerXMLEndereco(Filho(n, "end"), d.ender);
  d.fone = Texto(n, "fone");
  d.email = Texto(n, "email");
}

void TNFSeRClass::LerXMLEndereco(const TFiscXmlNode* n, Tender& e) {
  if (!n) return;
  LerXMLEnderecoNacional(Filho(n, "endNac"), e.endNac);
  LerXMLEnderecoExterior(Filho(n, "endExt"), e.endExt);
  e.xLgr = Texto(n, "xLgr");
  e.nro = Texto(n, "nro");
  e.xCpl = Texto(n, "xCpl");
  e.xBairro = Texto(n, "xBairro");
  std::string uf;
  e.DescricaoMunicipio = ObterNomeMunicipio(e.endNac.cMun, uf);
  if (e.UF.empty()) {
    e.UF = uf;
    e.endNac.UF = uf;
  }
}

void TNFSeRClass::LerXMLImovel(const TFiscXmlNode* n, TDadosimovel& i) {
  if (!n) return;
  i.inscImobFisc = Texto(n, "inscImobFisc");
  i.cCIB = Texto(n, "cCIB");
  LerXMLEnderecoImovel(Filho(n, "end"), i.ender);
}

void TNFSeRClass::LerXMLEnderecoImovel(const TFiscXmlNode* n, TenderImovel& e) {
  if (!n) return;
  e.CEP = Texto(n, "CEP");
  LerXMLEnderecoExteriorImovel(Filho(n, "endExt"), e.endExt);
  e.xLgr = Texto(n, "xLgr");
  e.nro = Texto(n, "nro");
  e.xCpl = Texto(n, "xCpl");
  e.xBairro = Texto(n, "xBairro");
}

void TNFSeRClass::LerXMLValoresIBSCBS(const TFiscXmlNode* n, Tvalorestrib& v) {
  if (!n) return;
  LerXMLgReeRepRes(Filho(n, "gReeRepRes"), v.gReeRepRes);
  LerXMLtrib(Filho(n, "trib"), v.trib);
}

void TNFSeRClass::LerXMLgReeRepRes(const TFiscXmlNode* n, TgReeRepRes& gr) {
  CadaFilho(n, "documentos", [&](const TFiscXmlNode* d) {
    auto& doc = gr.documentos.New();
    LerXMLdFeNacional(Filho(d, "dFeNacional"), doc.dFeNacional);
    LerXMLdocFiscalOutro(Filho(d, "docFiscalOutro"), doc.docFiscalOutro);
    LerXMLdocOutro(Filho(d, "docOutro"), doc.docOutro);
    LerXMLfornec(Filho(d, "fornec"), doc.fornec);
    doc.dtEmiDoc = Data(d, "dtEmiDoc");
    doc.dtCompDoc = Data(d, "dtCompDoc");
    const std::string tp = Texto(d, "tpReeRepRes");
    doc.tpReeRepRes = tp.empty() ? trrr01 : StrTotpReeRepRes(tp);
    doc.xTpReeRepRes = Texto(d, "xTpReeRepRes");
    doc.vlrReeRepRes = Valor(d, "vlrReeRepRes");
  });
}

void TNFSeRClass::LerXMLdFeNacional(const TFiscXmlNode* n, TdFeNacional& d) {
  if (n) g::LerCampos(n, t::DFeNacional(), &d);
}

void TNFSeRClass::LerXMLdocFiscalOutro(const TFiscXmlNode* n, TdocFiscalOutro& d) {
  if (!n) return;
  d.cMunDocFiscal = Inteiro(n, "cMunDocFiscal");
  d.nDocFiscal = Texto(n, "nDocFiscal");
  d.xDocFiscal = Texto(n, "xDocFiscal");
}

void TNFSeRClass::LerXMLdocOutro(const TFiscXmlNode* n, TdocOutro& d) {
  if (n) g::LerCampos(n, t::DocOutro(), &d);
}

void TNFSeRClass::LerXMLfornec(const TFiscXmlNode* n, Tfornec& f) {
  if (!n) return;
  f.CNPJCPF = Texto(n, "CNPJ");
  if (f.CNPJCPF.empty()) f.CNPJCPF = Texto(n, "CPF");
  f.NIF = Texto(n, "NIF");
  bool ok = false;
  f.cNaoNIF = StrToNaoNIF(ok, Texto(n, "cNaoNIF"));
  f.xNome = Texto(n, "xNome");
}

void TNFSeRClass::LerXMLtrib(const TFiscXmlNode* n, Ttrib& tr) {
  if (n) LerXMLgIBSCBS(Filho(n, "gIBSCBS"), tr.gIBSCBS);
}

void TNFSeRClass::LerXMLgIBSCBS(const TFiscXmlNode* n, TgIBSCBS& gi) {
  if (!n) return;
  gi.CST = dfe::StrToCSTIBSCBS(Texto(n, "CST"));
  gi.cClassTrib = Texto(n, "cClassTrib");
  gi.cCredPres = dfe::StrTocCredPres(Texto(n, "cCredPres"));
  LerXMLgTribRegular(Filho(n, "gTribRegular"), gi.gTribRegular);
  LerXMLgDif(Filho(n, "gDif"), gi.gDif);
}

void TNFSeRClass::LerXMLgTribRegular(const TFiscXmlNode* n, TgTribRegular& gt) {
  if (!n) return;
  gt.CSTReg = dfe::StrToCSTIBSCBS(Texto(n, "CSTReg"));
  gt.cClassTribReg = Texto(n, "cClassTribReg");
}

void TNFSeRClass::LerXMLgDif(const TFiscXmlNode* n, TgDif& gd) {
  if (n) LerDecimais(n, gd, kgDif);
}

void TNFSeRClass::LerXMLIBSCBSNfse(const TFiscXmlNode* n, TIBSCBSNfse& ib) {
  if (!n) return;
  ib.cLocalidadeIncid = Inteiro(n, "cLocalidadeIncid");
  ib.xLocalidadeIncid = Texto(n, "xLocalidadeIncid");
  ObterNomeMunicipio(ib.cLocalidadeIncid, ib.UFLocalidadeIncid);
  ib.pRedutor = Valor(n, "pRedutor");
  LerXMLValoresIBSCBSNfse(Filho(n, "valores"), ib.valores);
  LerXMLtotCIBS(Filho(n, "totCIBS"), ib.totCIBS);
}

void TNFSeRClass::LerXMLgPgtoVinc(const TFiscXmlNode* n, TgPgtoVinc& gp) {
  CadaFilhoQualificado(n, "pgto", [&](const TFiscXmlNode* p) { LerXMLpgto(p, gp.pgto.New()); });
}

// ---- INI -------------------------------------------------------------------

void TNFSeRClass::LerINIIBSCBSDPS(const dfe::TMemIniFile& arq, TIBSCBSDPS& ib) {
  if (!arq.SectionExists("IBSCBSDPS")) return;
  if (FpVersaoNT == ntPNNenhuma) ini::Ler(arq, "IBSCBSDPS", t::FinNFSe(), ib);
  ini::Ler(arq, "IBSCBSDPS", t::IBSCBSDPS(), ib);
  ib.OperExterior = dfe::StrToIndicador(arq.ReadString("IBSCBSDPS", "OperExterior", "0"));
  ib.OperUF = arq.ReadString("IBSCBSDPS", "OperUF", "");
  ib.OperxCidade = arq.ReadString("IBSCBSDPS", "OperxCidade", "");
  ib.ConsumoPessoal = dfe::StrToIndicador(arq.ReadString("IBSCBSDPS", "ConsumoPessoal", "0"));
  ib.IndOpeOne = dfe::StrToIndicador(arq.ReadString("IBSCBSDPS", "IndOpeOne", "0"));
  ib.IdLocalIncidencia = StrToIdLocalIncidencia(arq.ReadString("IBSCBSDPS", "IdLocalIncidencia", "0"));

  LerINIgRefNFSe(arq, ib);
  LerINIDestinatario(arq, ib.dest);
  LerINIImovel(arq, ib.imovel);
  LerINIbensMoveis(arq, ib);
  LerINIcondominios(arq, ib.condominios);
  LerINIValoresIBSCBS(arq, ib.valores);
}

void TNFSeRClass::LerINIValoresIBSCBS(const dfe::TMemIniFile& arq, Tvalorestrib& v) {
  LerINIDocumentos(arq, v.gReeRepRes);
  LerINItrib(arq, v.trib);
}

void TNFSeRClass::LerINIIBSCBSNFSe(const dfe::TMemIniFile& arq, TIBSCBSNfse& ib) {
  if (!arq.SectionExists("IBSCBSNFSE")) return;
  ini::Ler(arq, "IBSCBSNFSE", t::IBSCBSNFSe(), ib);
  LerINIValoresIBSCBSNFSe(arq, ib.valores);
  LerINITotCIBS(arq, ib.totCIBS);
}

}  // namespace quinvo::nfse
