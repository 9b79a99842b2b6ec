/*
 * Builds the groups that depend on the kind of document: the normal and substitute body,
 * complement, annulment, the GTV-e detail and the items of the simplified CT-e. Gerar_infCTeNorm
 * is the hub; it picks groups by model, layout version, service and modal, and calls the other
 * builders for their nodes. Several builders test ide.tpCTe themselves and return null or an empty
 * list when their group does not apply, so callers need not repeat the test. The order of the
 * calls is the order of the elements in the XML.
 */
#include "cte/xml/cte_writer.h"

#include "cte/xml/cte_tables.h"
#include "cte/xml/cte_writer_internal.h"
#include "dfe/base/access_key.h"
#include "dfe/base/code_checks.h"
#include "dfe/states/time_zone.h"
#include "platform/base/text.h"

namespace quinvo::cte {

using namespace cte_writer_internal;

TCTeXmlWriter::XNodePtr TCTeXmlWriter::Gerar_cobr(const TCobr& c) {
  // The invoice counts as present when it has a number or any one amount above zero: a blank nFat
  // with vLiq 150 still gives a fat element. Without it, duplicates alone are enough to create
  // cobr.
  const bool temFat = !Vazio(c.fat.nFat) || c.fat.vOrig > 0 || c.fat.vDesc > 0 || c.fat.vLiq > 0;
  if (!temFat && c.dup.Empty()) return nullptr;
  auto e = Elemento("cobr");
  if (temFat) {
    auto f = Elemento("fat");
    g::Escrever(*this, f.get(), t::kFat, c.fat);
    e->AppendChild(std::move(f));
  }
  for (const auto& d : c.dup) {
    auto x = Elemento("dup");
    g::Escrever(*this, x.get(), t::kDup, d);
    e->AppendChild(std::move(x));
  }
  return e;
}

TCTeXmlWriter::XNodePtr TCTeXmlWriter::Gerar_infCteSub(const TInfCteSub& s) {
  // For other kinds there is no substitution group. Gerar_infCTeNorm relies on this, since it
  // calls here for tcNormal as well.
  if (CTe.ide.tpCTe != tcSubstituto && CTe.ide.tpCTe != tcSubstCTeSimpl) return nullptr;
  constexpr const char* kChave = "Chave do DFe";
  constexpr const char* kCheck = "Chave de acesso das NF-e referenciadas";
  auto e = Elemento("infCteSub");
  XNode* n = e.get();
  EscreverChave(n, s.chCte, "#395", "chCte", kChave, kCheck);
  // Picks one reference by priority: the NF-e key, then the paper invoice when its issuer has a
  // CNPJ or CPF, else the CT-e key. The last branch has no test, so it also runs when nothing is
  // filled. With both refNFe and refCte set, refNFe alone is written.
  auto tomaICMS = [&] {
    auto x = Elemento("tomaICMS");
    const TTomaICMS& tm = s.tomaICMS;
    if (!Vazio(tm.refNFe)) {
      EscreverChave(x.get(), tm.refNFe, "#397", "refNFe", kChave, kCheck);
    } else if (!Vazio(tm.refNF.CNPJCPF)) {
      auto r = Elemento("refNF");
      XNode* q = r.get();
      q->AppendChild(AddNodeCNPJCPF("#399", "#400", tm.refNF.CNPJCPF, true, true));
      EscreverCampo(q, tcStr, "#401", "mod", 2, 2, 1, tm.refNF.modelo, "Modelo do Documento Fiscal");
      EscreverCampo(q, tcInt, "#402", "serie", 1, 3, 1, tm.refNF.serie, "Série do Documento Fiscal");
      EscreverCampo(q, tcInt, "#403", "subserie", 1, 3, 0, tm.refNF.subserie, "Série do Documento Fiscal");
      EscreverCampo(q, tcInt, "#404", "nro", 1, 6, 1, tm.refNF.nro, "Numero do Documento Fiscal");
      EscreverCampo(q, tcDe2, "#405", "valor", 1, 15, 1, double(tm.refNF.valor), "Valor do documento");
      EscreverCampo(q, tcDat, "#406", "dEmi", 10, 10, 1, tm.refNF.dEmi, "Data de emissão");
      x->AppendChild(std::move(r));
    } else {
      EscreverChave(x.get(), tm.refCte, "#407", "refCte", kChave, kCheck);
    }
    return x;
  };
  // The annulment reference moved between layouts: 2.00 nests it in tomaNaoICMS and reads it from
  // there, 3.00 writes s.refCteAnu directly under infCteSub, and 4.00 writes neither it nor
  // tomaICMS. In the first two, a blank annulment key falls back to tomaICMS.
  if (!V3()) {
    if (!Vazio(s.tomaNaoICMS.refCteAnu)) {
      auto x = Elemento("tomaNaoICMS");
      EscreverChave(x.get(), s.tomaNaoICMS.refCteAnu, "#409", "refCteAnu", kChave, kCheck);
      n->AppendChild(std::move(x));
    } else {
      n->AppendChild(tomaICMS());
    }
  } else if (!V4()) {
    if (!Vazio(s.refCteAnu))
      EscreverChave(n, s.refCteAnu, "#372", "refCteAnu", kChave, kCheck);
    else
      n->AppendChild(tomaICMS());
  }
  // The tag is a mark of presence: it holds the constant 1 for tiSim and is absent for other
  // values.
  if (V3() && s.indAlteraToma == tiSim)
    EscreverCampo(n, tcStr, "#385", "indAlteraToma", 1, 1, 0, "1", "Indicador de alteração de Tomador");
  return e;
}

TCTeXmlWriter::Nos TCTeXmlWriter::Gerar_infGTVe() {
  Nos r;
  for (const auto& gtve : CTe.infCTeNorm.infGTVe) {
    auto e = Elemento("infGTVe");
    EscreverCampo(e.get(), tcStr, "#390", "chCTe", 44, 44, 1, gtve.chCTe, "Chave do DFe");
    for (const auto& c : gtve.Comp) {
      // A component worth exactly zero gets no Comp element; negative values pass this test.
      if (c.vComp.Raw() == 0) continue;
      auto x = Elemento("Comp");
      g::Escrever(*this, x.get(), t::kInfGTVeComp, c);
      e->AppendChild(std::move(x));
    }
    AlertaOcorrencias(gtve.Comp.Count(), 990, "#211", "Comp");
    r.push_back(std::move(e));
  }
  AlertaOcorrencias(CTe.infCTeNorm.infGTVe.Count(), 999, "#", "infGTVe", "Informações do GTVe", "999");
  return r;
}

TCTeXmlWriter::XNodePtr TCTeXmlWriter::Gerar_infCTeNorm() {
  const TIde& ide = CTe.ide;
  // Complement, annulment and the other kinds have no normal body and get null.
  if (ide.tpCTe != tcNormal && ide.tpCTe != tcSubstituto) return nullptr;
  auto e = Elemento("infCTeNorm");
  XNode* n = e.get();
  TInfCTeNorm& norm = CTe.infCTeNorm;
  // An OS document in layout 2.00 does not meet this test and takes the cargo branch below.
  if (V3() && OS()) {
    n->AppendChild(Gerar_infServico());
    Anexar(n, Gerar_infDocRef());
    Anexar(n, Gerar_seg());
  } else {
    n->AppendChild(Gerar_infCarga(norm.infCarga));
    // Intermediary and multimodal services carry no infDoc, even when its lists are filled; docAnt
    // is still tried for them.
    if (ide.tpServ != tsIntermediario && ide.tpServ != tsMultimodal) n->AppendChild(Gerar_infDoc());
    n->AppendChild(Gerar_docAnt());
    // For cargo documents the insurance group exists in 2.00 alone; from 3.00 on, seg is written
    // just for the OS.
    if (!V3()) Anexar(n, Gerar_seg());
  }
  // The plain CT-e gets its modal group in any modal. The OS gets it for road transport except the
  // transport of valuables, and the GTV-e and the simplified kind do not get it here.
  if (CTeNormal() || (OS() && ide.modal == mdRodoviario && ide.tpServ != tsTranspValores))
    n->AppendChild(Gerar_infModal(norm.rodo, norm.aereo, norm.aquav));
  if (CTeNormal()) {
    if (!V3()) Anexar(n, Gerar_peri(norm.peri));
    for (const auto& v : norm.veicNovos) {
      auto x = Elemento("veicNovos");
      g::Escrever(*this, x.get(), t::kVeicNovos, v);
      n->AppendChild(std::move(x));
    }
    AlertaOcorrencias(norm.veicNovos.Count(), 990, "#377", "veicNovos", "Veículos Novos");
    // Billing stands before the substitution group here, but after it in the OS branch below, so
    // the two branches cannot share these calls.
    n->AppendChild(Gerar_cobr(norm.cobr));
    n->AppendChild(Gerar_infCteSub(norm.infCteSub));
    // The text decides the group: a blank xObs means no infGlobalizado at all.
    if (V3() && !Vazio(norm.infGlobalizado.xObs)) {
      auto x = Elemento("infGlobalizado");
      EscreverCampo(x.get(), tcStr, "#387", "xObs", 15, 256, 1, norm.infGlobalizado.xObs, "Observações Gerais");
      n->AppendChild(std::move(x));
    }
    if (V3() && !norm.infServVinc.infCTeMultimodal.Empty()) {
      auto x = Elemento("infServVinc");
      for (const auto& m : norm.infServVinc.infCTeMultimodal) {
        auto y = Elemento("infCTeMultimodal");
        EscreverCampo(y.get(), tcStr, "#390", "chCTeMultimodal", 44, 44, 1, m.chCTeMultimodal,
                      "Chave do CT-e Multimodal");
        x->AppendChild(std::move(y));
      }
      AlertaOcorrencias(norm.infServVinc.infCTeMultimodal.Count(), 999, "#389", "infCTeMultimodal",
                        "Informações do CT-e Multimodal", "999");
      n->AppendChild(std::move(x));
    }
  } else if (OS()) {
    n->AppendChild(Gerar_infCteSub(norm.infCteSub));
    if (ide.tpServ == tsTranspValores) {
      // The prefix is removed once, before both uses, so that the value written and the value
      // checked are the same text.
      const std::string chave = RemoverPrefixoChave(norm.refCTeCanc);
      EscreverCampo(n, tcStr, "#133", "refCTeCanc", 44, 44, 0, chave, "Chave do DFe");
      ChecarChave(chave, "#", "refCTeCanc", "Chave de acesso das NF-e referenciadas");
    }
    n->AppendChild(Gerar_cobr(norm.cobr));
    Anexar(n, Gerar_infGTVe());
  }
  return e;
}

// ---- complement, annulment, GTV-e, simplified ----

TCTeXmlWriter::Nos TCTeXmlWriter::Gerar_infCteComp() {
  Nos r;
  if (CTe.ide.tpCTe != tcComplemento) return r;
  // Each layout has its own source: 4.00 reads the list infCteComp10, up to 10 keys and one
  // element per key, while earlier layouts read the single infCteComp and give exactly one
  // element. Filling one source does not feed the other.
  if (V4()) {
    for (const auto& c : CTe.infCteComp10) {
      auto e = Elemento("infCteComp");
      EscreverChave(e.get(), c.chCTe, "#383", "chCTe", "Chave do DFe", "Chave de acesso das NF-e referenciadas");
      r.push_back(std::move(e));
    }
    AlertaOcorrencias(CTe.infCteComp10.Count(), 10, "#382", "infCteComp");
  } else {
    auto e = Elemento("infCteComp");
    EscreverChave(e.get(), CTe.infCteComp.chave, "#411", V3() ? "chCTe" : "chave", "Chave do DFe",
                  "Chave de acesso das NF-e referenciadas");
    r.push_back(std::move(e));
  }
  return r;
}

TCTeXmlWriter::XNodePtr TCTeXmlWriter::Gerar_infCteAnu() {
  // Tests the kind alone, not the layout version.
  if (CTe.ide.tpCTe != tcAnulacao) return nullptr;
  auto e = Elemento("infCteAnu");
  EscreverChave(e.get(), CTe.infCteAnu.chCTe, "#413", "chCte", "Chave do DFe",
                "Chave de acesso das NF-e referenciadas");
  EscreverCampo(e.get(), tcDat, "#414", "dEmi", 10, 10, 1, CTe.infCteAnu.dEmi, "Data de emissão");
  return e;
}

// Makes no test of the model and returns an element even with empty lists, so the caller must
// decide whether the document is a GTV-e. The kDetGTVQ fields stand between the species and the
// vehicles.
TCTeXmlWriter::XNodePtr TCTeXmlWriter::Gerar_detGTV() {
  const TdetGTV& d = CTe.detGTV;
  auto e = Elemento("detGTV");
  for (const auto& es : d.infEspecie) {
    auto x = Elemento("infEspecie");
    g::Escrever(*this, x.get(), t::kInfEspecie, es);
    e->AppendChild(std::move(x));
  }
  AlertaOcorrencias(d.infEspecie.Count(), 999, "#138", "infEspecie");
  g::Escrever(*this, e.get(), t::kDetGTVQ, d);
  for (const auto& v : d.infVeiculo) {
    auto x = Elemento("infVeiculo");
    g::Escrever(*this, x.get(), t::kInfVeiculo, v);
    e->AppendChild(std::move(x));
  }
  AlertaOcorrencias(d.infVeiculo.Count(), 999, "#148", "infVeiculo");
  return e;
}

TCTeXmlWriter::Nos TCTeXmlWriter::Gerar_det() {
  Nos r;
  int nItem = 0;
  for (auto& d : CTe.det) {
    auto e = Elemento("det");
    // Items are numbered from 1 by their place in the list: three entries get 1, 2 and 3, and
    // removing the first renumbers the rest.
    e->SetAttribute("nItem", std::to_string(++nItem));
    XNode* n = e.get();
    g::Escrever(*this, n, t::kDet, d);
    // A code that fails adds an alert and the item is still written in full.
    if (!ValidarCodigoMunicipio(d.cMunIni))
      wAlerta("#027", "cMunIni", "Código do Município onde o CT-e está sendo emitido", kInvalido);
    if (!ValidarCodigoMunicipio(d.cMunFim))
      wAlerta("#030", "cMunFim", "Código do Município onde o CT-e está sendo emitido", kInvalido);
    Anexar(n, Gerar_Comp(d.Comp));
    // Both the CST and the classification code are needed for the tax group. The first item that
    // has them sets the inherited flag, and nothing in this method clears it, so code that reads
    // the flag must run after this loop.
    if (d.IBSCBS.CST != cstNenhum && !d.IBSCBS.cClassTrib.empty()) {
      n->AppendChild(Gerar_IBSCBS(d.IBSCBS));
      pGerarGrupoIBSCBSTot = true;
    }
    Anexar(n, Gerar_infNFe(d.infNFe));
    for (const auto& a : d.infdocAnt) {
      auto x = Elemento("infDocAnt");
      EscreverChave(x.get(), a.chCTe, "#298", "chCTe", "Chave de acesso das NF-e referenciadas",
                    "Chave de acesso das NF-e referenciadas");
      g::Escrever(*this, x.get(), t::kInfDocAntPrest, a);
      // The NF-e keys of a partial transport hang under the earlier CT-e they belong to, and their
      // limit of 999 counts per earlier CT-e. The 990 below counts per item.
      for (const auto& p : a.infNFeTranspParcial) {
        auto y = Elemento("infNFeTranspParcial");
        EscreverChave(y.get(), p.chNFe, "#298", "chNFe", "Chave de acesso das NF-e referenciadas",
                      "Chave de acesso das NF-e referenciadas");
        x->AppendChild(std::move(y));
      }
      AlertaOcorrencias(a.infNFeTranspParcial.Count(), 999, "#351", "infNFeTranspParcial",
                        "Documentos de transporte anterior", "999");
      n->AppendChild(std::move(x));
    }
    AlertaOcorrencias(d.infdocAnt.Count(), 990, "#345", "infDocAnt", "Documentos de transporte anterior");
    r.push_back(std::move(e));
  }
  AlertaOcorrencias(CTe.det.Count(), 999, "#148", "det");
  return r;
}

}  // namespace quinvo::cte
