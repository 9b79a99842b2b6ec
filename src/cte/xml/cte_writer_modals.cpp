/*
 * Builds the infModal group of the CT-e XML, which carries the data of one transport mode.
 * Gerar_infModal picks a builder by CTe.ide.modal and the kind of document, and the builder
 * returns a node tree that its caller takes over. Elements come out in the order of the calls, so
 * tables are cut into pieces where a hand-written field, a child group or a version difference
 * falls between their fields. V3() holds for 3.00 and 4.00 alike, so !V3() marks what belongs to
 * layout 2.00. Checks of UF, state registration, key and list length follow the writing and take
 * nothing out of the tree.
 */
#include "cte/xml/cte_writer.h"

#include "cte/xml/cte_tables.h"
#include "cte/xml/cte_writer_internal.h"
#include "dfe/base/access_key.h"
#include "dfe/base/code_checks.h"
#include "dfe/states/time_zone.h"
#include "dfe/states/uf_codes.h"
#include "dfe/text/date_time_text.h"
#include "platform/base/text.h"

namespace quinvo::cte {

using namespace cte_writer_internal;

TCTeXmlWriter::XNodePtr TCTeXmlWriter::Gerar_rodo(const TRodo& rodo) {
  auto e = Elemento("rodo");
  XNode* n = e.get();
  const char* desc = "Registro Nacional de Transportadores Rodoviários de Carga";
  if (rodo.RNTRC == "ISENTO")
    EscreverCampo(n, tcStr, "#02", "RNTRC", 6, 6, 1, rodo.RNTRC, desc);
  else
    EscreverCampo(n, tcStr, "#02", "RNTRC", 8, 8, 1, Digitos(rodo.RNTRC), desc);
  // These fields stand between RNTRC and the collection orders, so they cannot move into
  // Gerar_rodo200, which runs after the loop.
  if (!V3()) g::Escrever(*this, n, t::kRodo200, rodo);
  for (const auto& o : rodo.occ) {
    auto x = Elemento("occ");
    g::Escrever(*this, x.get(), t::kOcc, o);
    auto em = Elemento("emiOcc");
    em->AppendChild(AddNodeCNPJ("#11", o.emiOcc.CNPJ, 1058, true));
    // The issuer's fields alternate between tables and hand-written calls to keep their order: the
    // IE needs its digits extracted and falls between the internal code and the UF.
    g::Escrever(*this, em.get(), t::kEmiOccInterno, o.emiOcc);
    EscreverCampo(em.get(), tcStr, "#13", "IE", 2, 14, 1, Digitos(o.emiOcc.IE), "Inscrição Estadual");
    // The check needs the UF as well as the number, since the rules for a state registration
    // differ from state to state.
    if (Opcoes().ValidarInscricoes && !EhIEValida(o.emiOcc.IE, o.emiOcc.UF))
      wAlerta("#13", "IE", "Inscrição Estadual", kInvalido);
    g::Escrever(*this, em.get(), t::kEmiOccUF, o.emiOcc);
    ChecarUF(o.emiOcc.UF, "#14", "UF", "Sigla da UF");
    EscreverCampo(em.get(), tcStr, "#15", "fone", 7, 12, 0, Digitos(o.emiOcc.fone), "Telefone");
    x->AppendChild(std::move(em));
    n->AppendChild(std::move(x));
  }
  // The loop has no cut-off: an eleventh order is still written, and only afterwards is the count
  // held against the limit of 10.
  AlertaOcorrencias(rodo.occ.Count(), 10, "#06", "occ", "Ordens de Coleta associados");
  if (!V3()) Gerar_rodo200(n, rodo);
  return e;
}

// Layout 2.00 of the road modal after the collection orders: the toll
// vouchers, and for a full load its vehicles and drivers around the seals.
void TCTeXmlWriter::Gerar_rodo200(XNode* n, const TRodo& rodo) {
  for (const auto& v : rodo.valePed) {
    auto x = Elemento("valePed");
    g::Escrever(*this, x.get(), t::kValePed, v);
    n->AppendChild(std::move(x));
  }
  AlertaOcorrencias(rodo.valePed.Count(), 990, "#16", "valePed", "Valor do Vale-Pedagio");
  // The flag is tested twice because the seals, written for either kind of load, stand between the
  // vehicles and the drivers. Joining the two blocks would change the element order.
  const bool lotacao = rodo.lota == ltSim;
  if (lotacao) {
    for (const auto& v : rodo.veic) {
      auto x = Elemento("veic");
      XNode* q = x.get();
      g::Escrever(*this, q, t::kVeicRodo, v);
      ChecarUF(v.UF, "#32", "UF", "Sigla da UF");
      const TProp& p = v.Prop;
      // A document number, an RNTRC or a name is enough to create the owner group. An owner with
      // only IE, UF or type filled is left out.
      if (!Vazio(p.CNPJCPF) || !Vazio(p.RNTRC) || !Vazio(p.xNome)) {
        auto pr = Elemento("prop");
        XNode* w = pr.get();
        w->AppendChild(AddNodeCNPJCPF("#34", "#35", p.CNPJCPF, true, true));
        const char* desc = "Registro Nacional de Transportadores Rodoviários de Carga";
        if (p.RNTRC == "ISENTO")
          EscreverCampo(w, tcStr, "#36", "RNTRC", 6, 6, 1, p.RNTRC, desc);
        else
          EscreverCampo(w, tcStr, "#36", "RNTRC", 8, 8, 1, Digitos(p.RNTRC), desc);
        // The name and the closing fields are separate tables so that Gerar_IE can put the state
        // registration between them, giving document, RNTRC, xNome, IE, UF, tpProp.
        g::Escrever(*this, w, t::kPropRodoNome, p);
        Gerar_IE(w, p.IE, p.UF);
        g::Escrever(*this, w, t::kPropRodoFim, p);
        ChecarUF(p.UF, "#39", "UF", "Sigla da UF");
        q->AppendChild(std::move(pr));
      }
      n->AppendChild(std::move(x));
    }
    AlertaOcorrencias(rodo.veic.Count(), 4, "#21", "veic", "Veiculos", "4");
  }
  Anexar(n, Gerar_Lacres(rodo.lacRodo, "lacRodo", "#42"));
  AlertaOcorrencias(rodo.lacRodo.Count(), 990, "#41", "lacRodo", "Grupo de lacres");
  if (lotacao) {
    for (const auto& m : rodo.moto) {
      auto x = Elemento("moto");
      g::Escrever(*this, x.get(), t::kMoto, m);
      n->AppendChild(std::move(x));
    }
    AlertaOcorrencias(rodo.moto.Count(), 990, "#43", "moto", "");
  }
}

// Road group of the OS document. Unlike Gerar_rodo it takes no argument and reads
// CTe.infCTeNorm.rodoOS directly. A filled TAF takes precedence, and the state registration number
// is written only when TAF is empty; the vehicle's owner follows the same rule with its own pair.
TCTeXmlWriter::XNodePtr TCTeXmlWriter::Gerar_rodoOS() {
  const TRodoOS& r = CTe.infCTeNorm.rodoOS;
  auto e = Elemento("rodoOS");
  XNode* n = e.get();
  if (!r.TAF.empty())
    g::Escrever(*this, n, t::kRodoOSTAF, r);
  else
    g::Escrever(*this, n, t::kRodoOSRegEstadual, r);
  // The plate decides over the whole vehicle group: without it the owner and the vehicle's UF are
  // not written either.
  if (!Vazio(r.veic.placa)) {
    auto v = Elemento("veic");
    g::Escrever(*this, v.get(), t::kVeicOS, r.veic);
    const TPropOS& p = r.veic.prop;
    if (!Vazio(p.CNPJCPF) || !Vazio(p.xNome)) {
      auto pr = Elemento("prop");
      XNode* q = pr.get();
      q->AppendChild(AddNodeCNPJCPF("#08", "#09", p.CNPJCPF, true, true));
      if (!p.TAF.empty())
        EscreverCampo(q, tcStr, "#10", "TAF", 12, 12, 1, p.TAF, "Termo de Autorização de Fretamento");
      else
        EscreverCampo(q, tcStr, "#11", "NroRegEstadual", 25, 25, 1, p.NroRegEstadual, "Número do Registro Estadual");
      EscreverCampo(q, tcStr, "#12", "xNome", 2, 60, 1, p.xNome, "Razão social ou Nome");
      Gerar_IE(q, p.IE, p.UF);
      EscreverCampo(q, tcStr, "#14", "UF", 2, 2, 1, p.UF, "Código IBGE da UF");
      ChecarUF(p.UF, "#14", "UF", "Sigla da UF");
      EscreverCampo(q, tcStr, "#15", "tpProp", 1, 1, 1, tpPropToStr(p.tpProp), "Tipo de Proprietário");
      v->AppendChild(std::move(pr));
    }
    // The vehicle's UF comes after the owner group, so it has a table of its own instead of being
    // part of kVeicOS.
    g::Escrever(*this, v.get(), t::kVeicOSUF, r.veic);
    if (!r.veic.UF.empty()) ChecarUF(r.veic.UF, "#16", "UF", "Sigla da UF");
    n->AppendChild(std::move(v));
  }
  // Both conditions must hold: passenger transport as the service, and a charter type other than
  // tfNenhum.
  if (CTe.ide.tpServ == tsTranspPessoas && r.infFretamento.tpFretamento != tfNenhum) {
    auto f = Elemento("infFretamento");
    g::Escrever(*this, f.get(), t::kInfFretamento, r.infFretamento);
    // The trip date goes only with an occasional charter and only when one was set. Its length of
    // 25 is date, time and offset together, as in 2026-03-12T08:00:00-03:00.
    if (r.infFretamento.tpFretamento == tfEventual && !texto::EhDataZero(r.infFretamento.dhViagem))
      EscreverCampo(f.get(), tcStr, "#19", "dhViagem", 25, 25, 0,
                    DataHoraComFuso(r.infFretamento.dhViagem), "Data / Hora da Viagem");
    n->AppendChild(std::move(f));
  }
  return e;
}

// Air group, whose two layouts order the same parts differently: 2.00 ends with tariff and cargo
// nature, later layouts with cargo nature, tariff and dangerous goods. The cargo nature and the
// tariff are therefore built first and attached at the end.
TCTeXmlWriter::XNodePtr TCTeXmlWriter::Gerar_aereo(const TAereo& a) {
  auto e = Elemento("aereo");
  XNode* n = e.get();
  g::Escrever(*this, n, t::kAereo, a);
  if (!V3()) g::Escrever(*this, n, t::kAereo200, a);
  const TNatCarga& nc = a.natCarga;
  XNodePtr natCarga;
  // cIMP counts only in 2.00, the one layout that writes it. From 3.00 on, a cargo with nothing
  // but cIMP would otherwise produce an empty natCarga. When the test fails the pointer stays
  // null, hence the tests before it is attached.
  if (!Vazio(nc.xDime) || !nc.cinfManu.Empty() || (!V3() && !Vazio(nc.cIMP))) {
    natCarga = Elemento("natCarga");
    g::Escrever(*this, natCarga.get(), t::kNatCarga, nc);
    for (const auto& m : nc.cinfManu) {
      // The published 4.00 layout has two-digit codes ("08", "10" .. "15"
      // too), which the short codes would not validate against; the older
      // layouts take the short codes, and the lithium-battery kinds have none.
      const std::string codigo = V4() ? kTpInfManuLeitura.ToStr(m.nInfManu) : TpInfManuToStr(m.nInfManu);
      if (codigo.empty()) continue;
      EscreverCampo(natCarga.get(), tcStr, "#13", "cInfManu", 1, 2, 0, codigo, "Informações de Manuseio");
    }
    if (!V3()) g::Escrever(*this, natCarga.get(), t::kNatCargaIMP, nc);
  }
  auto tar = Elemento("tarifa");
  g::Escrever(*this, tar.get(), t::kTarifa, a.tarifa);
  // Layout 2.00 has the tariff before the nature of the cargo and no
  // dangerous goods here (they are the normal CT-e's).
  if (!V3()) {
    n->AppendChild(std::move(tar));
    if (natCarga) n->AppendChild(std::move(natCarga));
    return e;
  }
  if (natCarga) n->AppendChild(std::move(natCarga));
  n->AppendChild(std::move(tar));
  Anexar(n, Gerar_peri(a.peri));
  return e;
}

// The dangerous goods in the layout of the document.
TCTeXmlWriter::Nos TCTeXmlWriter::Gerar_peri(const TPeriCollection& lista) {
  // Returns loose nodes, one for each entry, so that the caller decides where they go. Gerar_aereo
  // asks for them only from 3.00 on, so the 2.00 branch serves the normal CT-e.
  Nos r;
  for (const auto& p : lista) {
    auto x = Elemento("peri");
    if (!V3()) {
      g::Escrever(*this, x.get(), t::kPeri200, p);
    } else {
      g::Escrever(*this, x.get(), t::kPeri, p);
      // The totals have their own child element here, though they are read from the same entry;
      // 2.00 keeps its fields directly under peri.
      auto tot = Elemento("infTotAP");
      g::Escrever(*this, tot.get(), t::kInfTotAP, p);
      x->AppendChild(std::move(tot));
    }
    r.push_back(std::move(x));
  }
  AlertaOcorrencias(lista.Count(), 990, "#369", "peri", "Produtos Perigosos");
  return r;
}

// Waterway group. The 2.00 tables are slotted between the common ones, so the order of these calls
// is the order of both layouts: booking before the ship, ports after the voyage data.
TCTeXmlWriter::XNodePtr TCTeXmlWriter::Gerar_aquav(const TAquav& a) {
  auto e = Elemento("aquav");
  XNode* n = e.get();
  g::Escrever(*this, n, t::kAquav, a);
  if (!V3()) g::Escrever(*this, n, t::kAquavBooking200, a);
  g::Escrever(*this, n, t::kAquavNavio, a);
  for (const auto& b : a.balsa) {
    auto x = Elemento("balsa");
    g::Escrever(*this, x.get(), t::kBalsa, b);
    n->AppendChild(std::move(x));
  }
  AlertaOcorrencias(a.balsa.Count(), 3, "#07", "balsa", "Identificador da Balsa");
  g::Escrever(*this, n, t::kAquavViagem, a);
  // In 2.00 tpNav is written here with the ports, ahead of irin. Later layouts write it after the
  // containers, at the end of the group.
  if (!V3()) g::Escrever(*this, n, t::kAquavPortos200, a);
  g::Escrever(*this, n, t::kAquavIrin, a);
  for (const auto& c : a.detCont) {
    auto x = Elemento("detCont");
    g::Escrever(*this, x.get(), t::kDetCont, c);
    Anexar(x.get(), Gerar_Lacres(c.Lacre, "lacre", "#19"));
    AlertaOcorrencias(c.Lacre.Count(), 3, "#18", "lacre", "Número dos Lacres");
    // infDoc is created only when there is at least one invoice of either kind, so a container
    // without documents gets no empty element. Within it the infNF entries come before the infNFe
    // ones.
    if (!c.infDoc.infNF.Empty() || !c.infDoc.infNFe.Empty()) {
      auto d = Elemento("infDoc");
      for (const auto& nf : c.infDoc.infNF) {
        auto y = Elemento("infNF");
        // The invoice number is written as its digits only.
        EscreverCampo(y.get(), tcStr, "#22", "serie", 1, 3, 1, nf.serie, "Série do Documento Fiscal");
        EscreverCampo(y.get(), tcStr, "#23", "nDoc", 1, 20, 1, Digitos(nf.nDoc), "Número da Nota Fiscal");
        EscreverCampo(y.get(), tcDe2, "#24", "unidRat", 1, 5, 0, nf.unidRat, "Quantidade Rateada");
        d->AppendChild(std::move(y));
      }
      AlertaOcorrencias(c.infDoc.infNF.Count(), 999, "#21", "infNF", "Informações da Nota Fiscal");
      for (const auto& nf : c.infDoc.infNFe) {
        auto y = Elemento("infNFe");
        EscreverChave(y.get(), nf.chave, "#26", "chave", "Chave de acesso das NF-e referenciadas",
                      "Chave de acesso das NF-e referenciadas");
        g::Escrever(*this, y.get(), t::kInfNFeAquavRateio, nf);
        d->AppendChild(std::move(y));
      }
      AlertaOcorrencias(c.infDoc.infNFe.Count(), 999, "#25", "infNFe", "Informações da Nota Fiscal");
      x->AppendChild(std::move(d));
    }
    n->AppendChild(std::move(x));
  }
  AlertaOcorrencias(a.detCont.Count(), 999, "#16", "detCont", "Detalhamento dos Containers", "999");
  if (V3()) g::Escrever(*this, n, t::kAquavNavegacao, a);
  return e;
}

// Rail group. trafMut appears only for mutual traffic, and from 3.00 on it also takes in the
// freight value, the originating key and the railways involved. In 2.00 the railways hang from
// ferrov itself, whatever the kind of traffic.
TCTeXmlWriter::XNodePtr TCTeXmlWriter::Gerar_ferrov() {
  const TFerrov& f = CTe.infCTeNorm.ferrov;
  auto e = Elemento("ferrov");
  XNode* n = e.get();
  g::Escrever(*this, n, t::kFerrov, f);
  if (f.tpTraf == ttMutuo) {
    auto tm = Elemento("trafMut");
    g::Escrever(*this, tm.get(), t::kTrafMut, f.trafMut);
    if (V3()) {
      g::Escrever(*this, tm.get(), t::kTrafMutFrete, f.trafMut);
      // The prefix is removed first, because both the fixed length of 44 and the key check apply
      // to the bare key.
      const std::string chave = RemoverPrefixoChave(f.trafMut.chCTeFerroOrigem);
      EscreverCampo(tm.get(), tcStr, "#07", "chCTeFerroOrigem", 44, 44, 0, chave, "Chave do DFe");
      ChecarChave(chave, "#07", "chCTeFerroOrigem", "Chave do DFe");
      Anexar(tm.get(), Gerar_ferroEnv(f.ferroEnv));
    }
    n->AppendChild(std::move(tm));
  }
  g::Escrever(*this, n, t::kFerrovFluxo, f);
  // Layout 2.00: the railways involved and the wagons are the modal's own.
  if (!V3()) {
    g::Escrever(*this, n, t::kFerrov200, f);
    Anexar(n, Gerar_ferroEnv(f.ferroEnv));
    for (const auto& v : f.detVag) {
      auto x = Elemento("detVag");
      g::Escrever(*this, x.get(), t::kDetVag, v);
      n->AppendChild(std::move(x));
    }
    AlertaOcorrencias(f.detVag.Count(), 990, "#23", "detVag", "Identificação do vagão");
  }
  return e;
}

TCTeXmlWriter::Nos TCTeXmlWriter::Gerar_ferroEnv(const TFerroEnvCollection& lista) {
  Nos r;
  for (const auto& fe : lista) {
    // An entry with neither CNPJ nor name is skipped; one of the two is enough to have it written.
    if (Vazio(fe.CNPJ) && Vazio(fe.xNome)) continue;
    auto x = Elemento("ferroEnv");
    XNode* q = x.get();
    q->AppendChild(AddNodeCNPJ("#10", fe.CNPJ, 1058, true));
    g::Escrever(*this, q, t::kFerroEnvInterno, fe);
    // The check sits inside this test, so a railway without a state registration gets neither the
    // element nor an alert.
    if (!Vazio(fe.IE)) {
      EscreverCampo(q, tcStr, "#12", "IE", 2, 14, 1, fe.IE, "Inscrição Estadual");
      if (Opcoes().ValidarInscricoes && !EhIEValida(fe.IE, fe.enderFerro.UF))
        wAlerta("#12", "IE", "Inscrição Estadual", kInvalido);
    }
    g::Escrever(*this, q, t::kFerroEnvNome, fe);
    auto en = Elemento("enderFerro");
    EscreverEndereco(en.get(), fe.enderFerro, 1058);
    q->AppendChild(std::move(en));
    r.push_back(std::move(x));
  }
  return r;
}

TCTeXmlWriter::XNodePtr TCTeXmlWriter::Gerar_duto() {
  auto e = Elemento("duto");
  g::Escrever(*this, e.get(), t::kDuto, CTe.infCTeNorm.duto);
  return e;
}

// The insurance group exists from 3.00 on and depends on the insurer's name: with xSeg empty, a
// filled CNPJ is not written. Name and CNPJ go into infSeg, and the remaining insurance fields
// follow it directly under seg.
TCTeXmlWriter::XNodePtr TCTeXmlWriter::Gerar_multimodal() {
  const TMultimodal& m = CTe.infCTeNorm.multimodal;
  auto e = Elemento("multimodal");
  g::Escrever(*this, e.get(), t::kMultimodal, m);
  if (V3() && !m.xSeg.empty()) {
    auto seg = Elemento("seg");
    auto inf = Elemento("infSeg");
    g::Escrever(*this, inf.get(), t::kInfSegNome, m);
    inf->AppendChild(AddNodeCNPJ("#07", m.CNPJ, 1058, true));
    seg->AppendChild(std::move(inf));
    g::Escrever(*this, seg.get(), t::kSegMultimodal, m);
    e->AppendChild(std::move(seg));
  }
  return e;
}

// Road, air and water data come in as arguments, so the caller chooses where they are taken from;
// the other modes are read from CTe.infCTeNorm. With Simp() true, rail, pipeline and multimodal
// have no builder, and infModal is left with its version attribute alone.
TCTeXmlWriter::XNodePtr TCTeXmlWriter::Gerar_infModal(const TRodo& rodo, const TAereo& aereo, const TAquav& aquav) {
  auto e = Elemento("infModal");
  e->SetAttribute("versaoModal", VersaoModalToStr(VersaoDF, CTe.ide.modal));
  switch (CTe.ide.modal) {
    // An OS document ignores the rodo argument, since Gerar_rodoOS reads its own structure.
    case mdRodoviario: e->AppendChild(OS() ? Gerar_rodoOS() : Gerar_rodo(rodo)); break;
    case mdAereo: e->AppendChild(Gerar_aereo(aereo)); break;
    case mdAquaviario: e->AppendChild(Gerar_aquav(aquav)); break;
    case mdFerroviario:
      if (!Simp()) e->AppendChild(Gerar_ferrov());
      break;
    case mdDutoviario:
      if (!Simp()) e->AppendChild(Gerar_duto());
      break;
    case mdMultimodal:
      if (!Simp()) e->AppendChild(Gerar_multimodal());
      break;
  }
  return e;
}

}  // namespace quinvo::cte
