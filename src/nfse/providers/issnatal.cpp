// ISSNatal: CodigoNbs and the tax-reform group, with the summary of the
// computed taxes, closing the RPS's Servico.
#include "dfe/text/fiscal_text.h"
#include "nfse/provider/writer_base.h"
#include "nfse/providers/hooks.h"
#include "nfse/providers/provider_dados.h"

namespace quinvo::nfse::provedores {

namespace {

using dfe::TFiscXmlNode;
using dfe::tcDe2;

// Writes the pairs in the order of the list, so the order at the call is the order of the XML
// elements. The callers pass max as 7 for rates and 15 for amounts.
void Decimais(TNFSeWClass& w, TFiscXmlNode* pai, std::initializer_list<std::pair<const char*, double>> campos, int max) {
  for (const auto& [tag, v] : campos) w.EscreverCampo(pai, tcDe2, "#1", tag, 1, max, 1, v);
}

// The summary of the note's computed IBS/CBS values.
dfe::TFiscXmlNodePtr Resumo(TNFSeWClass& w, const TIBSCBSNfse& n) {
  // Each group is built detached, filled through get(), and then moved into its parent. A moved
  // pointer is null, so val, gibs and tot must get their children before their own AppendChild.
  auto r = w.CreateElement("resumo");
  w.EscreverCampo(r.get(), dfe::tcInt, "#1", "cLocalidadeIncid", 7, 7, 1, static_cast<long long>(n.cLocalidadeIncid));
  w.EscreverCampo(r.get(), dfe::tcStr, "#1", "xLocalidadeIncid", 1, 150, 1, n.xLocalidadeIncid);
  Decimais(w, r.get(), {{"pRedutor", n.pRedutor}}, 7);
  auto val = w.CreateElement("valores");
  Decimais(w, val.get(), {{"vBC", n.valores.vBC}}, 15);
  // Creates the element, fills it with the decimals and hands it over to pai. The groups follow
  // one another in the order of the calls.
  auto grupo = [&](TFiscXmlNode* pai, const char* tag, std::initializer_list<std::pair<const char*, double>> campos,
                   int max) {
    auto g = w.CreateElement(tag);
    Decimais(w, g.get(), campos, max);
    return pai->AppendChild(std::move(g));
  };
  const auto& v = n.valores;
  grupo(val.get(), "uf", {{"pIBSUF", v.uf.pIBSUF}, {"pRedAliqUF", v.uf.pRedAliqUF}, {"pAliqEfetUF", v.uf.pAliqEfetUF}}, 7);
  grupo(val.get(), "mun",
        {{"pIBSMun", v.mun.pIBSMun}, {"pRedAliqMun", v.mun.pRedAliqMun}, {"pAliqEfetMun", v.mun.pAliqEfetMun}}, 7);
  grupo(val.get(), "fed", {{"pCBS", v.fed.pCBS}, {"pRedAliqCBS", v.fed.pRedAliqCBS}, {"pAliqEfetCBS", v.fed.pAliqEfetCBS}},
        7);
  r->AppendChild(std::move(val));
  const auto& t = n.totCIBS;
  auto tot = w.CreateElement("totCIBS");
  Decimais(w, tot.get(), {{"vTotNF", t.vTotNF}}, 15);
  auto gibs = w.CreateElement("gIBS");
  Decimais(w, gibs.get(), {{"vIBSTot", t.gIBS.vIBSTot}}, 15);
  grupo(gibs.get(), "gIBSUFTot", {{"vDifUF", t.gIBS.gIBSUFTot.vDifUF}, {"vIBSUF", t.gIBS.gIBSUFTot.vIBSUF}}, 15);
  grupo(gibs.get(), "gIBSMunTot", {{"vDifMun", t.gIBS.gIBSMunTot.vDifMun}, {"vIBSMun", t.gIBS.gIBSMunTot.vIBSMun}}, 15);
  tot->AppendChild(std::move(gibs));
  grupo(tot.get(), "gCBS", {{"vDifCBS", t.gCBS.vDifCBS}, {"vCBS", t.gCBS.vCBS}}, 15);
  r->AppendChild(std::move(tot));
  return r;
}

// Works on the finished document. If the root, InfRps or Servico is missing it changes nothing.
void GeradorISSNatal(TFiscNFSeProviderDados&, TNFSeWClass& w) {
  TFiscXmlNode* raiz = w.Document().Root();
  TFiscXmlNode* inf = raiz ? raiz->Childrens().FindAnyNs("InfRps") : nullptr;
  TFiscXmlNode* serv = inf ? inf->Childrens().FindAnyNs("Servico") : nullptr;
  if (!serv) return;
  const TNFSe& n = w.NFSe;
  w.EscreverCampo(serv, dfe::tcStr, "#32", "CodigoNbs", 1, 9, 1, dfe::texto::SomenteNumeros(n.Servico.CodigoNBS));
  const TIBSCBSDPS& g = n.IBSCBS;
  // CodigoNbs is already written by now, so a note without recipient name, CIB, CEP, foreign
  // postal code and CST ends with that field alone. Any one of the five being filled is enough to
  // go on.
  if (g.dest.xNome.empty() && g.imovel.cCIB.empty() && g.imovel.ender.CEP.empty() &&
      g.imovel.ender.endExt.cEndPost.empty() && g.valores.trib.gIBSCBS.CST == dfe::cstNenhum)
    return;
  // A null group means there is nothing to hang the summary on. Otherwise the summary becomes the
  // group's last child and the group the last child of Servico.
  auto grupo = w.GerarXMLIBSCBS(g);
  if (!grupo) return;
  grupo->AppendChild(Resumo(w, n.infNFSe.IBSCBS));
  serv->AppendChild(std::move(grupo));
}

}  // namespace

const TGanchos kGanchosISSNatal{.aposGerar = &GeradorISSNatal};

}  // namespace quinvo::nfse::provedores
