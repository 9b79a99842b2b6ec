// Groups after the items: totals, transport, billing, payments, intermediary,
// additional information, export, purchase, sugar cane, technical
// responsible, and the authorisation protocol.
#include "dfe/base/code_checks.h"
#include "dfe/base/access_key.h"
#include "dfe/dsig/signature_template.h"
#include "dfe/states/time_zone.h"
#include "dfe/text/decimal_text.h"
#include "dfe/text/fiscal_text.h"
#include "nfe/codes/conversions.h"
#include "nfe/xml/writer_parts.h"
#include "nfe/xml/nfe_writer.h"
#include "nfe/xml/frame_tables.h"
#include "nfe/xml/nfe_tables.h"

namespace quinvo::nfe {

using namespace quinvo::dfe;
namespace tx = quinvo::dfe::texto;
using writer_parts::kMaxOcorr;

namespace {

// The vector is taken by value so that a group writer's returned list can be passed straight in.
// Each node is then moved into the parent in list order, which becomes the document order.
template <class T>
void AppendAll(XNode* pai, std::vector<T> filhos) {
  for (auto& f : filhos) pai->AppendChild(std::move(f));
}

// A vehicle or trailer: placa and UF, the check of a given UF, then RNTC.
template <class V>
XNodePtr Veiculo(TNFeXmlWriter& w, const char* tag, std::span<const grupo::TCampo> campos, const V& v,
                 const char* idUF) {
  // One constant cuts both the vehicle and the trailer table, so the two tables must start with
  // the same fields up to and including UF. The cut also places the UF alert between the alerts of
  // the first fields and those of the remaining ones.
  auto g = w.NewElement(tag);
  grupo::Escrever(w, g.get(), campos.first(tables::kVeiculoAteUF), v);
  if (!v.UF.empty() && !EhUFValida(v.UF)) w.wAlerta(idUF, "UF", "Sigla da UF", "Conteúdo inválido");
  grupo::Escrever(w, g.get(), campos.subspan(tables::kVeiculoAteUF), v);
  return g;
}

// Observations of one list, every entry written, with the alert of a list
// longer than 10.
template <class L>
std::vector<XNodePtr> Observacoes(TNFeXmlWriter& w, const L& list, const char* tag, const char* idMax,
                                  const char* idC, const char* idT, const char* desc) {
  // The limit alert is raised before the entries are built, so it precedes any alert of a single
  // entry. Ten entries pass silently; eleven give one alert and still eleven nodes.
  if (list.Count() > 10) w.wAlerta(idMax, tag, desc, std::string(kMaxOcorr) + "10");
  std::vector<XNodePtr> r;
  for (const auto& o : list) r.push_back(writer_parts::CriarObs(w, tag, o.xCampo, o.xTexto, idC, idT));
  return r;
}

// Shared by Gerar_cobr and Gerar_fat so that both judge the invoice alike. A blank number with all
// three values at zero or below counts as empty; a vOrig of 0.01 alone is enough to make it count
// as filled.
bool FaturaVazia(const TCobr& c) {
  return tx::EhBranco(c.Fat.nFat) && c.Fat.vOrig <= 0 && c.Fat.vDesc <= 0 && c.Fat.vLiq <= 0;
}

}  // namespace

// The order of the calls is the order of the elements, so a new group has to be inserted at its
// layout position. The first and last tables write directly under total, around the subgroups.
// Gerar_ISSQNtot and Gerar_retTrib may return null, and that result is handed on to AppendChild
// unchecked.
XNodePtr TNFeXmlWriter::Gerar_total() {
  const auto& t = FNFe.Total;
  auto e = NewElement("total");
  grupo::Escrever(*this, e.get(), tables::kTotalLiquido, t);
  e->AppendChild(Gerar_ICMSTot());
  e->AppendChild(Gerar_ISSQNtot());
  e->AppendChild(Gerar_retTrib());
  e->AppendChild(Gerar_ISTot(t.ISTot));
  e->AppendChild(Gerar_IBSCBSTot(t.IBSCBSTot));
  grupo::Escrever(*this, e.get(), tables::kTotalNF, t);
  return e;
}

// Has no emptiness test, unlike the two groups after it: the node is created even when all totals
// are zero.
XNodePtr TNFeXmlWriter::Gerar_ICMSTot() {
  auto e = NewElement("ICMSTot");
  grupo::Escrever(*this, e.get(), tables::kICMSTot, FNFe.Total.ICMSTot, Versao());
  return e;
}

XNodePtr TNFeXmlWriter::Gerar_ISSQNtot() {
  const auto& s = FNFe.Total.ISSQNtot;
  // Only these five sums open the group. A tax regime set in cRegTrib does not bring it in by
  // itself.
  if (!(s.vServ > 0 || s.vBC > 0 || s.vISS > 0 || s.vPIS > 0 || s.vCOFINS > 0)) return nullptr;
  auto e = NewElement("ISSQNtot");
  grupo::Escrever(*this, e.get(), tables::kISSQNtot, s, Versao());
  // The version is a double and 3.10 has no exact binary form, so the small tolerance keeps a
  // value a hair below 3.10 on the right side. Version 2.00 still fails the test and gets no
  // regime field.
  if (Versao() >= 3.10 - 1e-9 && s.cRegTrib != RTISSNenhum) grupo::Escrever(*this, e.get(), tables::kISSQNtotRegime, s);
  return e;
}

XNodePtr TNFeXmlWriter::Gerar_retTrib() {
  const auto& r = FNFe.Total.retTrib;
  // One positive withheld amount is enough to write the group; zero and negative amounts do not
  // count.
  if (!(r.vRetPIS > 0 || r.vRetCOFINS > 0 || r.vRetCSLL > 0 || r.vBCIRRF > 0 || r.vIRRF > 0 || r.vBCRetPrev > 0 ||
        r.vRetPrev > 0))
    return nullptr;
  auto e = NewElement("retTrib");
  grupo::Escrever(*this, e.get(), tables::kRetTrib, r);
  return e;
}

// The node is created even without carrier, vehicle or volumes, because the freight mode is
// written in every case. Trailers must come before the wagon and ferry fields, and volumes last.
XNodePtr TNFeXmlWriter::Gerar_transp() {
  const auto& t = FNFe.Transp;
  auto e = NewElement("transp");
  grupo::Escrever(*this, e.get(), tables::kTranspModFrete, t);
  e->AppendChild(Gerar_transporta());
  e->AppendChild(Gerar_retTransp());
  e->AppendChild(Gerar_veicTransp());
  AppendAll(e.get(), Gerar_reboque());
  grupo::Escrever(*this, e.get(), tables::kTranspVagaoBalsa, t);
  AppendAll(e.get(), Gerar_vol());
  return e;
}

XNodePtr TNFeXmlWriter::Gerar_transporta() {
  const auto& tr = FNFe.Transp.Transporta;
  if (tx::EhBranco(tr.CNPJCPF) && tx::EhBranco(tr.xNome) && tx::EhBranco(tr.IE) && tx::EhBranco(tr.xEnder) &&
      tx::EhBranco(tr.xMun) && tx::EhBranco(tr.UF))
    return nullptr;
  auto g = NewElement("transporta");
  if (!tr.CNPJCPF.empty()) g->AppendChild(AddNodeCNPJCPF("X04", "X05", tr.CNPJCPF, true, true));
  // An IE other than "ISENTO" is written by its digits and checked.
  const bool isento = tx::TrimFisc(tr.IE) == "ISENTO";
  // Works on a copy, so the normalised IE reaches the XML while the caller's TNFe keeps its text.
  // An IE of "12.345.678-9" is written as "123456789"; the exemption word is compared in upper
  // case only and keeps its letters.
  TTransporta v = tr;
  if (!isento) v.IE = tx::SomenteNumeros(tr.IE);
  const auto campos = tables::kTransporta;
  grupo::Escrever(*this, g.get(), campos.first(tables::kTransportaAteIE), v);
  // The check runs only when the option is on, and it receives the IE as the caller gave it
  // together with the UF, not the digits in the copy.
  if (!isento && Opcoes().ValidarInscricoes && !tr.IE.empty() && !EhIEValida(tr.IE, tr.UF))
    wAlerta("X07", "IE", "Inscrição Estadual", "Conteúdo inválido");
  // Second of three slices of the same table: the fields after IE and before UF. subspan takes a
  // count as its second argument, hence the difference of the two positions.
  grupo::Escrever(*this, g.get(),
                  campos.subspan(tables::kTransportaAteIE, tables::kTransportaAteUF - tables::kTransportaAteIE), v);
  // UF has its own slice so that a blank one is skipped altogether, without a node or an alert.
  if (!tx::EhBranco(tr.UF)) {
    grupo::Escrever(*this, g.get(), campos.subspan(tables::kTransportaAteUF), v);
    if (!EhUFValida(tr.UF)) wAlerta("X10", "UF", "Sigla da UF", "Conteúdo inválido");
  }
  return g;
}

XNodePtr TNFeXmlWriter::Gerar_retTransp() {
  const auto& rt = FNFe.Transp.retTransp;
  // Any positive amount, a CFOP or a municipality code opens the group. Once it is open, cMunFG is
  // passed on as mandatory and checked, even if it is still 0 because only an amount was filled.
  if (!(rt.vServ > 0 || rt.vBCRet > 0 || rt.pICMSRet > 0 || rt.vICMSRet > 0 || !tx::EhBranco(rt.CFOP) ||
        rt.cMunFG >= 1))
    return nullptr;
  auto g = NewElement("retTransp");
  TretTransp valores = rt;
  // A CFOP typed as "5.353" is written as "5353"; the change stays in the local copy.
  valores.CFOP = tx::SomenteNumeros(rt.CFOP);
  grupo::Escrever(*this, g.get(), tables::kRetTransp, valores);
  g->AppendChild(AddNode(tcStr, "X17", "cMunFG", 7, 7, 1, std::to_string(rt.cMunFG), "Código do Município FG"));
  if (!ValidarCodigoMunicipio(rt.cMunFG)) wAlerta("X17", "cMunFG", "Código do Município FG", "Conteúdo inválido");
  return g;
}

XNodePtr TNFeXmlWriter::Gerar_veicTransp() {
  const auto& v = FNFe.Transp.veicTransp;
  // A vehicle without any of the three fields yields no group. Trailers have no such test: each
  // entry in their list produces a node.
  if (tx::EhBranco(v.placa) && tx::EhBranco(v.UF) && tx::EhBranco(v.RNTC)) return nullptr;
  return Veiculo(*this, "veicTransp", tables::kVeicTransp, v, "X20");
}

std::vector<XNodePtr> TNFeXmlWriter::Gerar_reboque() {
  const auto& lista = FNFe.Transp.Reboque;
  if (lista.Count() > 5) wAlerta("X22", "reboque", "Reboque", std::string(kMaxOcorr) + "5");
  std::vector<XNodePtr> r;
  for (const auto& reboque : lista) r.push_back(Veiculo(*this, "reboque", tables::kReboque, reboque, "X24"));
  return r;
}

std::vector<XNodePtr> TNFeXmlWriter::Gerar_vol() {
  std::vector<XNodePtr> r;
  for (const auto& vol : FNFe.Transp.Vol) {
    auto g = NewElement("vol");
    grupo::Escrever(*this, g.get(), tables::kVol, vol);
    AppendAll(g.get(), Gerar_lacres(vol));
    r.push_back(std::move(g));
  }
  return r;
}

std::vector<XNodePtr> TNFeXmlWriter::Gerar_lacres(const TVolCollectionItem& vol) {
  std::vector<XNodePtr> r;
  for (const auto& l : vol.Lacres) {
    auto g = NewElement("lacres");
    grupo::Escrever(*this, g.get(), tables::kLacres, l);
    r.push_back(std::move(g));
  }
  return r;
}

XNodePtr TNFeXmlWriter::Gerar_cobr() {
  const auto& c = FNFe.Cobr;
  // Duplicates alone are enough for the group; Gerar_fat then returns null and only the dup nodes
  // carry data.
  if (FaturaVazia(c) && c.Dup.Empty()) return nullptr;
  auto e = NewElement("cobr");
  e->AppendChild(Gerar_fat());
  AppendAll(e.get(), Gerar_dup());
  return e;
}

XNodePtr TNFeXmlWriter::Gerar_fat() {
  const auto& c = FNFe.Cobr;
  if (FaturaVazia(c)) return nullptr;
  // Both the option and layout 4.00 are needed to make the invoice values mandatory. With both
  // met, a blank number and vOrig of 100, nFat gets a minimum occurrence of 0 while the values
  // still use the mandatory table.
  const bool obrigatorios = Opcoes().CamposFatObrigatorios && Versao() >= 4;
  auto f = NewElement("fat");
  // The layout lets nFat out; an empty one would break its minimum length.
  f->AppendChild(AddNode(tcStr, "Y03", "nFat", 1, 60, obrigatorios && !tx::EhBranco(c.Fat.nFat) ? 1 : 0,
                         c.Fat.nFat, "Número da fatura"));
  grupo::Escrever(*this, f.get(), obrigatorios ? tables::kFatValores : tables::kFatValoresOpcionais, c.Fat);
  return f;
}

std::vector<XNodePtr> TNFeXmlWriter::Gerar_dup() {
  const auto& c = FNFe.Cobr;
  // Unlike 3.10, the value 4 is exact in a double, so this comparison needs no tolerance.
  const bool v4 = Versao() >= 4;
  std::vector<XNodePtr> r;
  for (const auto& d : c.Dup) {
    auto g = NewElement("dup");
    grupo::Escrever(*this, g.get(), v4 ? tables::kDup : tables::kDupAnterior, d);
    r.push_back(std::move(g));
  }
  if (c.Dup.Count() > 120) wAlerta("Y07", "dup", "Numero do item", std::string(kMaxOcorr) + "120");
  return r;
}

// Returns a list because the layouts differ in shape. For two payments, version 4 gives one pag
// node holding two detPag, while older versions give two separate pag nodes. In version 4 the
// single pag is returned even when there are no payments.
std::vector<XNodePtr> TNFeXmlWriter::Gerar_pag() {
  std::vector<XNodePtr> r;
  bool v4 = Versao() >= 4;
  XNodePtr pag;
  if (v4) pag = NewElement("pag");
  for (const auto& p : FNFe.pag) {
    auto e = NewElement(v4 ? "detPag" : "pag");
    grupo::Escrever(*this, e.get(), tables::kDetPag, p, Versao());
    // The processing CNPJ and its UF go together.
    if (!p.CNPJPag.empty() || !p.UFPag.empty()) grupo::Escrever(*this, e.get(), tables::kPagCNPJ, p);
    // The integration type decides alone whether card exists: card data filled without it is not
    // written.
    if (p.tpIntegra != tiNaoInformado) grupo::Escrever(*this, e->AddChild("card"), tables::kCard, p);
    if (v4)
      pag->AppendChild(std::move(e));
    else
      r.push_back(std::move(e));
  }
  if (v4) {
    // The change belongs to the whole payment list, not to one entry, so it is read from the
    // collection and written after the last detPag.
    grupo::Escrever(*this, pag.get(), tables::kPagTroco, FNFe.pag);
    r.push_back(std::move(pag));
  }
  if (FNFe.pag.Count() > 100) wAlerta("YA01", "pag", "", std::string(kMaxOcorr) + "100");
  return r;
}

XNodePtr TNFeXmlWriter::Gerar_infIntermed() {
  const auto& i = FNFe.infIntermed;
  // Layouts before 4.00 get no such group, even if the intermediary's data is filled.
  if (Versao() < 4 || (tx::EhBranco(i.CNPJ) && tx::EhBranco(i.idCadIntTran))) return nullptr;
  auto e = NewElement("infIntermed");
  grupo::Escrever(*this, e.get(), tables::kInfIntermed, i);
  return e;
}

XNodePtr TNFeXmlWriter::Gerar_infAdic() {
  const auto& a = FNFe.InfAdic;
  if (tx::EhBranco(a.infAdFisco) && tx::EhBranco(a.infCpl) && a.obsCont.Empty() && a.obsFisco.Empty() &&
      a.procRef.Empty())
    return nullptr;
  auto e = NewElement("infAdic");
  grupo::Escrever(*this, e.get(), tables::kInfAdic, a);
  AppendAll(e.get(), Gerar_obsCont());
  AppendAll(e.get(), Gerar_obsFisco());
  AppendAll(e.get(), Gerar_procRef());
  return e;
}

std::vector<XNodePtr> TNFeXmlWriter::Gerar_obsCont() {
  return Observacoes(*this, FNFe.InfAdic.obsCont, "obsCont", "Z04", "ZO5", "Z06",
                     "Observações de interesse do Contribuite");
}

std::vector<XNodePtr> TNFeXmlWriter::Gerar_obsFisco() {
  return Observacoes(*this, FNFe.InfAdic.obsFisco, "obsFisco", "Z07", "ZO8", "Z09",
                     "Observações de interesse do Fisco");
}

std::vector<XNodePtr> TNFeXmlWriter::Gerar_procRef() {
  const auto& lista = FNFe.InfAdic.procRef;
  std::vector<XNodePtr> r;
  for (const auto& p : lista) {
    // An act type of none has no code and is left out.
    auto g = NewElement("procRef");
    grupo::Escrever(*this, g.get(), tables::kProcRef, p);
    r.push_back(std::move(g));
  }
  if (lista.Count() > 100)
    wAlerta("Z10", "procRef", "Observações de interesse do Fisco", std::string(kMaxOcorr) + "100");
  return r;
}

XNodePtr TNFeXmlWriter::Gerar_exporta() {
  const auto& x = FNFe.exporta;
  const bool v310 = Versao() >= 3.10 - 1e-9;
  // The field pair used for the emptiness test must be the one read by the table chosen below,
  // otherwise data could be dropped or an empty group written.
  const std::string& uf = v310 ? x.UFSaidaPais : x.UFembarq;
  const std::string& local = v310 ? x.xLocExporta : x.xLocEmbarq;
  if (tx::EhBranco(uf) && tx::EhBranco(local)) return nullptr;
  // The UF of shipping (the first field) is checked before the places.
  const auto campos = v310 ? tables::kExporta : tables::kExportaAnterior;
  auto e = NewElement("exporta");
  grupo::Escrever(*this, e.get(), campos.first(1), x);
  // Tag and description come from the table's first entry, so the alert names the field of the
  // layout in use. The UF is checked even when it is blank and only the place is filled.
  if (!EhUFValida(uf)) wAlerta("ZA02", campos[0].tag, campos[0].descricao, "Conteúdo inválido");
  grupo::Escrever(*this, e.get(), campos.subspan(1), x);
  return e;
}

XNodePtr TNFeXmlWriter::Gerar_compra() {
  const auto& c = FNFe.compra;
  if (tx::EhBranco(c.xNEmp) && tx::EhBranco(c.xPed) && tx::EhBranco(c.xCont)) return nullptr;
  auto e = NewElement("compra");
  grupo::Escrever(*this, e.get(), tables::kCompra, c);
  return e;
}

XNodePtr TNFeXmlWriter::Gerar_cana() {
  const auto& c = FNFe.cana;
  if (tx::EhBranco(c.safra) && tx::EhBranco(c.ref) && c.fordia.Empty() && c.deduc.Empty()) return nullptr;
  auto e = NewElement("cana");
  // Three tables are interleaved with the two lists to keep the element order: harvest, daily
  // supplies, quantities, deductions, values.
  grupo::Escrever(*this, e.get(), tables::kCanaSafra, c);
  AppendAll(e.get(), Gerar_forDia());
  grupo::Escrever(*this, e.get(), tables::kCanaQuantidades, c);
  AppendAll(e.get(), Gerar_deduc());
  grupo::Escrever(*this, e.get(), tables::kCanaValores, c);
  return e;
}

std::vector<XNodePtr> TNFeXmlWriter::Gerar_forDia() {
  const auto& lista = FNFe.cana.fordia;
  // Equivalent to more than 31, one entry for each possible day of a month. Exceeding entries
  // raise the alert but are still written.
  if (lista.Count() >= 32)
    wAlerta("ZC04", "forDia", "Grupo de Fornecimento diário de cana", std::string(kMaxOcorr) + "31");
  std::vector<XNodePtr> r;
  for (const auto& f : lista) {
    auto g = NewElement("forDia");
    // The day is an attribute of forDia; the remaining data goes into child elements through the
    // table.
    g->SetAttribute("dia", std::to_string(f.dia));
    grupo::Escrever(*this, g.get(), tables::kForDia, f);
    r.push_back(std::move(g));
  }
  return r;
}

std::vector<XNodePtr> TNFeXmlWriter::Gerar_deduc() {
  const auto& lista = FNFe.cana.deduc;
  if (lista.Count() > 10)
    wAlerta("ZC10", "deduc", "Grupo de Deduções – Taxas e Contribuições", std::string(kMaxOcorr) + "10");
  std::vector<XNodePtr> r;
  for (const auto& d : lista) {
    auto g = NewElement("deduc");
    grupo::Escrever(*this, g.get(), tables::kDeduc, d);
    r.push_back(std::move(g));
  }
  return r;
}

XNodePtr TNFeXmlWriter::Gerar_infRespTec() {
  const auto& r = FNFe.infRespTec;
  // The CNPJ decides on the whole group; contact data without it is not written.
  if (r.CNPJ.empty()) return nullptr;
  auto e = NewElement("infRespTec");
  e->AppendChild(AddNodeCNPJ("#82", r.CNPJ, 1058, true));
  grupo::Escrever(*this, e.get(), tables::kRespTecContato, r);
  // Identifier and hash appear together or not at all. The hash takes in FpChaveNFe, so the final
  // access key must already be stored there when this runs; a later change of the key would leave
  // a hash that no longer matches.
  if (FIdCSRT != 0 && !FCSRT.empty()) {
    e->AppendChild(AddNode(tcInt, "#086", "idCSRT", 2, 2, 1, FIdCSRT,
                      "Identificador do código de segurança do responsável técnico"));
    e->AppendChild(AddNode(tcStr, "#087", "hashCSRT", 28, 28, 1, CalcularHashCSRT(FCSRT, FpChaveNFe),
                      "Hash do token do código de segurança do responsável técnico"));
  }
  return e;
}

// Writes the nodes directly, without field tables or alerts, and has no emptiness test, so the
// caller decides whether a protocol exists.
XNodePtr TNFeXmlWriter::Gerar_protNFe() {
  const auto& p = FNFe.procNFe;
  auto e = NewElement("protNFe");
  // The version is written with two decimals and a point: 4 becomes "4.00" and 3.1 becomes "3.10".
  e->SetAttribute("versao", tx::FormatarDecimal(Versao(), 2, '.'));
  auto* i = e->AddChild("infProt");
  // The attribute is left out when there is no value, since an empty string is not a valid XML ID.
  if (!p.Id.empty()) i->SetAttribute("Id", p.Id);
  i->AddChild("tpAmb")->SetContent(TipoAmbienteToStr(p.tpAmb));
  i->AddChild("verAplic")->SetContent(p.verAplic);
  i->AddChild("chNFe")->SetContent(p.chDFe);
  // From 3.10 on the receipt time is written with its UTC offset; older layouts get the time
  // adjusted to the zone of the issuer's state code.
  std::string dh = Versao() >= 3.10 - 1e-9
                       ? DateTimeWithOffset(p.dhRecbto, p.dhRecbtoFuso, FNFe.Ide.cUF)
                       : FormatDateTime(FiscUtil::DateTime::DataHoraDoFusoCUF(FNFe.Ide.cUF, p.dhRecbto));
  i->AddChild("dhRecbto")->SetContent(dh);
  i->AddChild("nProt")->SetContent(p.nProt);
  i->AddChild("digVal")->SetContent(p.digVal);
  i->AddChild("cStat")->SetContent(std::to_string(p.cStat));
  i->AddChild("xMotivo")->SetContent(p.xMotivo);
  return e;
}

}  // namespace quinvo::nfe
