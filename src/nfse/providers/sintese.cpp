// Sintese's hooks (hooks.h): its IbsCbs group of the declaration.
#include "dfe/text/fiscal_text.h"
#include "dfe/xml/fisc_xml_document.h"
#include "nfse/abrasf/writer_abrasf2.h"
#include "nfse/provider/writer_base.h"
#include "nfse/providers/hooks.h"
#include "nfse/providers/provider_dados.h"

namespace quinvo::nfse::provedores {

namespace {

using dfe::tcDe2;
using dfe::tcStr;

// Describes the property in one of two ways: by its CIB code alone, or by a full address. The
// municipal registration is optional and may go with either.
dfe::TFiscXmlNodePtr ImovelSintese(TNFSeWClass& w, const TDadosimovel& im) {
  auto e = w.CreateElement("Imovel");
  w.EscreverCampo(e.get(), tcStr, "#1", "InscImobFisc", 1, 30, 0, im.inscImobFisc);
  // With the code present, the method ends before the End group is made, even if an address was
  // filled in.
  if (!im.cCIB.empty()) {
    w.EscreverCampo(e.get(), tcStr, "#2", "CodigoCIB", 8, 8, 1, im.cCIB);
    return e;
  }
  auto end = w.CreateElement("End");
  const TenderImovel& en = im.ender;
  // A filled CEP means an address in the country. Otherwise the foreign postal code, city and
  // region go into EndEXT; the street fields below follow in both cases.
  if (!en.CEP.empty()) {
    w.EscreverCampo(end.get(), tcStr, "#3", "CEP", 8, 8, 1, en.CEP);
  } else {
    auto ext = w.CreateElement("EndEXT");
    w.EscreverCampo(ext.get(), tcStr, "#4", "CodigoEndPost", 1, 11, 1, en.endExt.cEndPost);
    w.EscreverCampo(ext.get(), tcStr, "#5", "XCidade", 1, 60, 1, en.endExt.xCidade);
    w.EscreverCampo(ext.get(), tcStr, "#6", "XEstProvReg", 1, 60, 1, en.endExt.xEstProvReg);
    end->AppendChild(std::move(ext));
  }
  w.EscreverCampo(end.get(), tcStr, "#7", "XLgr", 1, 255, 1, en.xLgr);
  w.EscreverCampo(end.get(), tcStr, "#8", "Nro", 1, 60, 1, en.nro);
  w.EscreverCampo(end.get(), tcStr, "#9", "XCpl", 1, 156, 0, en.xCpl);
  w.EscreverCampo(end.get(), tcStr, "#10", "XBairro", 1, 60, 1, en.xBairro);
  e->AppendChild(std::move(end));
  return e;
}

// The group draws on two places in the note: the rates and amounts come from infNFSe, while the
// operation, the classification and the property come from the declaration's own data.
dfe::TFiscXmlNodePtr IbsCbsSintese(TNFSeWClass& w) {
  const TIBSCBSDPS& d = w.NFSe.IBSCBS;
  const TIBSCBSNfse& n = w.NFSe.infNFSe.IBSCBS;
  const TgIBSCBS& g = d.valores.trib.gIBSCBS;
  auto e = w.CreateElement("IbsCbs");
  auto val = w.CreateElement("ValoresIbsCbs");
  w.EscreverCampo(val.get(), tcDe2, "#1", "ValorBaseIbsCbs", 1, 15, 1, n.valores.vBC);
  // The three taxes share one layout, so each row gives the element's name, the ending of its
  // fields and four values. The ending "Cbs" gives AliquotaCbs, ReducaoAliquotaCbs,
  // AliquotaEfetivaCbs and ValorCbs.
  struct TGrupo {
    const char* tag;
    const char* sufixo;
    double aliq, reducao, efetiva, valor;
  } grupos[] = {
      {"IbsEstadual", "IbsEstadual", n.valores.uf.pIBSUF, n.valores.uf.pRedAliqUF, n.valores.uf.pAliqEfetUF,
       n.totCIBS.gIBS.gIBSUFTot.vIBSUF},
      {"IbsMunicipal", "IbsMunicipal", n.valores.mun.pIBSMun, n.valores.mun.pRedAliqMun, n.valores.mun.pAliqEfetMun,
       n.totCIBS.gIBS.gIBSMunTot.vIBSMun},
      {"Cbs", "Cbs", n.valores.fed.pCBS, n.valores.fed.pRedAliqCBS, n.valores.fed.pAliqEfetCBS, n.totCIBS.gCBS.vCBS},
  };
  for (const TGrupo& gr : grupos) {
    auto x = w.CreateElement(gr.tag);
    const std::string s = gr.sufixo;
    w.EscreverCampo(x.get(), tcDe2, "#1", "Aliquota" + s, 1, 7, 1, gr.aliq);
    // The reduction is the only field of the group that is not required.
    w.EscreverCampo(x.get(), tcDe2, "#1", "ReducaoAliquota" + s, 1, 7, 0, gr.reducao);
    w.EscreverCampo(x.get(), tcDe2, "#1", "AliquotaEfetiva" + s, 1, 7, 1, gr.efetiva);
    w.EscreverCampo(x.get(), tcDe2, "#1", "Valor" + s, 1, 15, 1, gr.valor);
    val->AppendChild(std::move(x));
  }
  e->AppendChild(std::move(val));
  w.EscreverCampo(e.get(), tcStr, "#1", "CodigoIndicadorOperacao", 6, 6, 1, d.cIndOp);
  w.EscreverCampo(e.get(), tcStr, "#2", "TipoOperacao", 1, 1, 0, tpOperGovNFSeToStr(d.tpOper));
  // The list element is made only when there is a reference to put in it, so no empty
  // NotasReferenciadas is written.
  if (d.gRefNFSe.Count() > 0) {
    auto refs = w.CreateElement("NotasReferenciadas");
    for (int i = 0; i < d.gRefNFSe.Count(); ++i)
      w.EscreverCampo(refs.get(), tcStr, "#3", "ChaveNfse", 50, 50, 1, d.gRefNFSe[i].refNFSe);
    e->AppendChild(std::move(refs));
  }
  w.EscreverCampo(e.get(), tcStr, "#4", "CodigoGrupoCst", 3, 3, 1, dfe::CSTIBSCBSToStr(g.CST));
  w.EscreverCampo(e.get(), tcStr, "#5", "DescricaoGrupoCst", 1, 100, 1, g.DescricaoCST);
  w.EscreverCampo(e.get(), tcStr, "#6", "ItemCst", 6, 6, 1, g.cClassTrib);
  const TDadosimovel& im = d.imovel;
  // The CIB code, the CEP or the foreign postal code is enough to write the property; a
  // registration number alone is not.
  if (!im.cCIB.empty() || !im.ender.CEP.empty() || !im.ender.endExt.cEndPost.empty())
    e->AppendChild(ImovelSintese(w, im));
  return e;
}

// The group right after Servico: the elements that follow it are taken out
// and put back after the group, as they were.
void AposGerarSintese204(TFiscNFSeProviderDados&, TNFSeWClass& w) {
  const TIBSCBSDPS& d = w.NFSe.IBSCBS;
  // A note with no CST, no classification and no operation indicator does not use the group, and
  // its document stays untouched. One of the three is enough to write it.
  if (d.valores.trib.gIBSCBS.CST == dfe::cstNenhum && d.valores.trib.gIBSCBS.cClassTrib.empty() && d.cIndOp.empty())
    return;
  dfe::TFiscXmlNode* raiz = w.Document().Root();
  dfe::TFiscXmlNode* inf = raiz ? raiz->Childrens().FindAnyNs("InfDeclaracaoPrestacaoServico") : nullptr;
  if (!inf) return;
  // The nodes are gathered first and removed in a later loop, so the list is not changed while it
  // is being walked.
  std::vector<dfe::TFiscXmlNode*> depois;
  bool passou = false;
  for (dfe::TFiscXmlNode* c : inf->Childrens()) {
    // The flag is tested before the name, so Servico itself is not gathered, only what comes after
    // it.
    if (passou) depois.push_back(c);
    else if (c->NodeType() == dfe::ntElement && c->LocalName() == "Servico") passou = true;
  }
  // Without a Servico there is no place for the group, and the method leaves before anything is
  // changed.
  if (!passou) return;
  std::string resto;
  // The text must be taken before the nodes are removed, as they may not be used afterwards. Only
  // elements are copied; other nodes after Servico are not put back.
  for (dfe::TFiscXmlNode* c : depois)
    if (c->NodeType() == dfe::ntElement) resto += c->OuterXml();
  for (dfe::TFiscXmlNode* c : depois) inf->Childrens().Remove(c);
  // AppendChild adds at the end, which is right after Servico now that the rest is out. Servico,
  // A, B thus becomes Servico, IbsCbs, A, B once the saved text is imported.
  inf->AppendChild(IbsCbsSintese(w));
  inf->ImportXml(resto);
}

}  // namespace

// Only the step after generation is set; the other hooks keep their default values.
const TGanchos kGanchosSintese204{.aposGerar = &AposGerarSintese204};

}  // namespace quinvo::nfse::provedores
