/*
 * Builds the element trees for the cargo, the OS service, the insurance, the referenced documents
 * and the earlier transport documents of a CT-e. The methods read CTe.infCTeNorm or a list passed
 * in and return detached nodes, which the caller hangs in its own parent, lists going in through
 * Anexar. Children are appended in statement order, so moving a call moves the group in the XML.
 * Invoices and other documents share one nesting: transport units hold loading units, and both
 * hold seals. Limits are checked after the loops, so an overlong list is still written whole.
 */
#include "cte/xml/cte_writer.h"

#include "cte/xml/cte_tables.h"
#include "cte/xml/cte_writer_internal.h"
#include "dfe/base/access_key.h"
#include "dfe/base/code_checks.h"
#include "dfe/states/time_zone.h"
#include "dfe/states/uf_codes.h"
#include "platform/base/text.h"

namespace quinvo::cte {

using namespace cte_writer_internal;

// The fields of infCarga come from two tables because the infQ elements stand between them:
// kInfCarga before the loop, kInfCargaAverb after it. The second call also passes the layout
// version, which the first does not need.
TCTeXmlWriter::XNodePtr TCTeXmlWriter::Gerar_infCarga(const TInfCarga& c) {
  auto e = Elemento("infCarga");
  g::Escrever(*this, e.get(), t::kInfCarga, c);
  for (const auto& q : c.infQ) {
    auto item = Elemento("infQ");
    g::Escrever(*this, item.get(), t::kInfQ, q);
    e->AppendChild(std::move(item));
  }
  AlertaOcorrencias(c.infQ.Count(), 990, "#257", "infQ", "Informações de quantidades da Carga");
  g::Escrever(*this, e.get(), t::kInfCargaAverb, c, Versao());
  return e;
}

TCTeXmlWriter::XNodePtr TCTeXmlWriter::Gerar_infServico() {
  const TInfServico& s = CTe.infCTeNorm.infServico;
  auto e = Elemento("infServico");
  g::Escrever(*this, e.get(), t::kInfServico, s);
  // A quantity of zero or less leaves out the whole infQ element, while infServico itself is still
  // returned.
  if (s.qCarga > 0) {
    auto q = Elemento("infQ");
    g::Escrever(*this, q.get(), t::kInfServicoQ, s);
    e->AppendChild(std::move(q));
  }
  return e;
}

// The documents a CT-e OS refers to: a BP-e by its key, any other by its
// number, series and date.
TCTeXmlWriter::Nos TCTeXmlWriter::Gerar_infDocRef() {
  Nos r;
  for (const auto& d : CTe.infCTeNorm.infDocRef) {
    auto e = Elemento("infDocRef");
    XNode* n = e.get();
    if (!d.chBPe.empty()) {
      EscreverChave(n, d.chBPe, "#137", "chBPe", "Chave do BP-e", "Chave do BP-e");
    } else {
      // The number is reduced to its digits before writing, so 12.345 goes out as 12345; series
      // and subseries are written as given.
      EscreverCampo(n, tcStr, "#137", "nDoc", 1, 20, 1, Digitos(d.nDoc), "Número da Nota Fiscal");
      EscreverCampo(n, tcStr, "#138", "serie", 1, 3, 0, d.serie, "Série do Documento Fiscal");
      EscreverCampo(n, tcStr, "#139", "subserie", 1, 3, 0, d.subserie, "Série do Documento Fiscal");
      EscreverCampo(n, tcDat, "#140", "dEmi", 10, 10, 1, d.dEmi, "Data de emissão");
      EscreverCampo(n, tcDe2, "#141", "vDoc", 1, 15, 0, double(d.vDoc), "Valor Total do DF-e");
    }
    r.push_back(std::move(e));
  }
  // The count is taken on the source list and nothing above cuts it short: 991 entries give 991
  // elements, and the excess is left to the alert.
  AlertaOcorrencias(CTe.infCTeNorm.infDocRef.Count(), 990, "#136", "infDocRef");
  return r;
}

TCTeXmlWriter::Nos TCTeXmlWriter::Gerar_seg() {
  Nos r;
  for (const auto& s : CTe.infCTeNorm.seg) {
    auto e = Elemento("seg");
    g::Escrever(*this, e.get(), t::kSeg, s);
    // The kSegAverbacao fields belong to the plain CT-e; a CT-e OS, which also gets its insurance
    // from here, has seg without them.
    if (CTeNormal()) g::Escrever(*this, e.get(), t::kSegAverbacao, s);
    r.push_back(std::move(e));
  }
  AlertaOcorrencias(CTe.infCTeNorm.seg.Count(), 990, "#360", "seg", "Informações de seguro da carga");
  return r;
}

// Seals of loading and of transport units differ just in tag and alert id, so the caller supplies
// both. An empty list gives no elements, and the number of seals is not checked here.
TCTeXmlWriter::Nos TCTeXmlWriter::Gerar_Lacres(const TLacreCollection& lista, const char* nome, const char* id) {
  Nos r;
  for (const auto& l : lista) {
    auto e = Elemento(nome);
    EscreverCampo(e.get(), tcStr, id, "nLacre", 1, 20, 1, l.nLacre, "Número dos Lacres");
    r.push_back(std::move(e));
  }
  return r;
}

TCTeXmlWriter::Nos TCTeXmlWriter::Gerar_infUnidCarga(const TinfUnidCargaCollection& lista) {
  Nos r;
  for (const auto& u : lista) {
    auto e = Elemento("infUnidCarga");
    g::Escrever(*this, e.get(), t::kInfUnidCarga, u);
    Anexar(e.get(), Gerar_Lacres(u.lacUnidCarga, "lacUnidCarga", "#295"));
    // The apportioned quantity follows the seals. Its field type depends on the layout: tcDe3 in
    // 4.00, tcDe2 in the earlier ones.
    EscreverCampo(e.get(), TipoCampoQtdRat(), "#296", "qtdRat", 1, 5, 0, u.qtdRat, "Quantidade Rateada");
    r.push_back(std::move(e));
  }
  return r;
}

TCTeXmlWriter::Nos TCTeXmlWriter::Gerar_infUnidTransp(const TinfUnidTranspCollection& lista) {
  Nos r;
  for (const auto& u : lista) {
    auto e = Elemento("infUnidTransp");
    g::Escrever(*this, e.get(), t::kInfUnidTransp, u);
    Anexar(e.get(), Gerar_Lacres(u.lacUnidTransp, "lacUnidTransp", "#283"));
    // Loading units carried by this transport unit go inside it, after its own seals and before
    // its qtdRat. They are built by the same method that serves loading units placed directly
    // under a document.
    Anexar(e.get(), Gerar_infUnidCarga(u.infUnidCarga));
    EscreverCampo(e.get(), TipoCampoQtdRat(), "#296", "qtdRat", 1, 5, 0, u.qtdRat, "Quantidade Rateada");
    r.push_back(std::move(e));
  }
  return r;
}

// Serves both infDoc and the det items of the simplified CT-e, so it takes the list as a parameter
// and its limit of 990 applies to one list at a time, not to the whole document.
TCTeXmlWriter::Nos TCTeXmlWriter::Gerar_infNFe(const TInfNFeCollection& lista) {
  Nos r;
  // The same key field nf.chave is written under another tag in the simplified CT-e: chNFe there,
  // chave in the other kinds.
  const char* tagChave = Simp() ? "chNFe" : "chave";
  for (const auto& nf : lista) {
    auto e = Elemento("infNFe");
    EscreverChave(e.get(), nf.chave, "#298", tagChave, "Chave de acesso das NF-e referenciadas",
                  "Chave de acesso das NF-e referenciadas");
    g::Escrever(*this, e.get(), t::kInfNFeResto, nf);
    // Runs only with ValidarInscricoes on, which is off by default, and skips a blank PIN. A PIN
    // that fails adds an alert; the element is kept.
    if (Opcoes().ValidarInscricoes && !Vazio(nf.PIN) && !ValidarInscricaoSuframa(nf.PIN))
      wAlerta("#299", "PIN", "Inscrição na SUFRAMA", kInvalido);
    Anexar(e.get(), Gerar_infUnidCarga(nf.infUnidCarga));
    Anexar(e.get(), Gerar_infUnidTransp(nf.infUnidTransp));
    r.push_back(std::move(e));
  }
  AlertaOcorrencias(lista.Count(), 990, "#297", "infNFe", "Informações da Nota Fiscal Eletrônica");
  return r;
}

TCTeXmlWriter::XNodePtr TCTeXmlWriter::Gerar_infDoc() {
  const TInfDoc& d = CTe.infCTeNorm.infDoc;
  // Returns null when all four lists are empty, so that no childless infDoc is made. One filled
  // list is enough to create the group.
  if (d.infNF.Empty() && d.infNFe.Empty() && d.infOutros.Empty() && d.infDCe.Empty()) return nullptr;
  auto e = Elemento("infDoc");
  // The lists do not exclude one another: whichever are filled are written, in the fixed order
  // infNF, infNFe, infOutros, infDCe.
  for (const auto& nf : d.infNF) {
    auto x = Elemento("infNF");
    g::Escrever(*this, x.get(), t::kInfNFCabeca, nf);
    if (Opcoes().ValidarInscricoes && !Vazio(nf.PIN) && !ValidarInscricaoSuframa(nf.PIN))
      wAlerta("#277", "PIN", "Inscrição na SUFRAMA", kInvalido);
    // Units come after the table fields of the invoice, loading units before transport units, the
    // same order as in infNFe and infOutros.
    Anexar(x.get(), Gerar_infUnidCarga(nf.infUnidCarga));
    Anexar(x.get(), Gerar_infUnidTransp(nf.infUnidTransp));
    e->AppendChild(std::move(x));
  }
  AlertaOcorrencias(d.infNF.Count(), 990, "#262", "infNF", "Informações da Nota Fiscal");
  Anexar(e.get(), Gerar_infNFe(d.infNFe));
  for (const auto& o : d.infOutros) {
    auto x = Elemento("infOutros");
    g::Escrever(*this, x.get(), t::kInfOutros, o);
    Anexar(x.get(), Gerar_infUnidCarga(o.infUnidCarga));
    Anexar(x.get(), Gerar_infUnidTransp(o.infUnidTransp));
    e->AppendChild(std::move(x));
  }
  AlertaOcorrencias(d.infOutros.Count(), 990, "#319", "infOutros", "informações dos demais documentos");
  for (const auto& dce : d.infDCe) {
    auto x = Elemento("infDCe");
    EscreverChave(x.get(), dce.chave, "#298", "chave", "Chave de acesso das NF-e referenciadas",
                  "Chave de acesso das NF-e referenciadas");
    e->AppendChild(std::move(x));
  }
  AlertaOcorrencias(d.infDCe.Count(), 990, "#297", "infDCe", "Informações da Nota Fiscal Eletrônica");
  return e;
}

// Three levels: the issuer, its idDocAnt groups, and in each group the paper documents followed by
// the electronic ones. The limits follow the levels: 990 papers and 990 electronic keys per group,
// 2 groups per issuer, 990 issuers in all. Returns null without issuers.
TCTeXmlWriter::XNodePtr TCTeXmlWriter::Gerar_docAnt() {
  const auto& lista = CTe.infCTeNorm.docAnt.emiDocAnt;
  if (lista.Empty()) return nullptr;
  auto e = Elemento("docAnt");
  for (const auto& em : lista) {
    auto x = Elemento("emiDocAnt");
    XNode* n = x.get();
    n->AppendChild(AddNodeCNPJCPF("#346", "#347", em.CNPJCPF, true, true));
    // The state registration is written before the UF element but is given the UF too, so em.UF
    // must be filled before this call.
    Gerar_IE(n, em.IE, em.UF);
    EscreverCampo(n, tcStr, "#349", "UF", 2, 2, 1, em.UF, "Sigla da UF");
    ChecarUF(em.UF, "#349", "UF", "Sigla da UF");
    EscreverCampo(n, tcStr, "#350", "xNome", 2, 60, 1, em.xNome, "Razão social ou Nome");
    for (const auto& id : em.idDocAnt) {
      auto y = Elemento("idDocAnt");
      for (const auto& p : id.idDocAntPap) {
        auto z = Elemento("idDocAntPap");
        EscreverCampo(z.get(), tcStr, "#353", "tpDoc", 2, 2, 1, TipoDocumentoAnteriorToStr(p.tpDoc),
                      "Tipo do Documento Fiscal");
        EscreverCampo(z.get(), tcStr, "#354", "serie", 1, 3, 1, p.serie, "Série do Documento Fiscal");
        EscreverCampo(z.get(), tcStr, "#355", "subser", 1, 2, 0, p.subser, "Série do Documento Fiscal");
        EscreverCampo(z.get(), tcStr, "#356", "nDoc", 1, 30, 1, p.nDoc, "Numero do Documento Fiscal");
        EscreverCampo(z.get(), tcDat, "#357", "dEmi", 10, 10, 1, p.dEmi, "Data de emissão");
        y->AppendChild(std::move(z));
      }
      AlertaOcorrencias(id.idDocAntPap.Count(), 990, "#352", "idDocAntPap", "Documentos de transporte anterior de Papel");
      for (const auto& el : id.idDocAntEle) {
        auto z = Elemento("idDocAntEle");
        // Field and tag switch together: layouts 3.00 and 4.00 take el.chCTe, 2.00 takes el.chave.
        // A key placed in the other field is not picked up.
        EscreverChave(z.get(), V3() ? el.chCTe : el.chave, "#359", V3() ? "chCTe" : "chave", "Chave do DFe",
                      "Chave de acesso do CT-e referenciado");
        y->AppendChild(std::move(z));
      }
      AlertaOcorrencias(id.idDocAntEle.Count(), 990, "#358", "idDocAntEle",
                        "Documentos de transporte anterior eletrônicos");
      n->AppendChild(std::move(y));
    }
    // The last argument is the limit as text, "02", given here in place of the default used by the
    // calls without it.
    AlertaOcorrencias(em.idDocAnt.Count(), 2, "#351", "idDocAnt", "Documentos de transporte anterior", "02");
    e->AppendChild(std::move(x));
  }
  AlertaOcorrencias(lista.Count(), 990, "#345", "emiDocAnt", "Emissor do documento anterior");
  return e;
}

}  // namespace quinvo::cte
