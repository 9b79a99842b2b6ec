/*
 * Writes the service values and the taxes of the CT-e. Gerar_imp assembles the tax group from the
 * ICMS, the interstate share, the federal taxes and IBS/CBS, each under its own conditions of
 * layout version and document kind. ICMS puts out at most one situation group, chosen by SituTrib.
 * The optional groups come back null when they do not apply.
 */
#include "cte/xml/cte_writer.h"

#include "cte/xml/cte_tables.h"
#include "cte/xml/cte_writer_internal.h"
#include "dfe/states/time_zone.h"
#include "dfe/text/fiscal_text.h"
#include "platform/base/text.h"

namespace quinvo::cte {

using namespace cte_writer_internal;

TCTeXmlWriter::Nos TCTeXmlWriter::Gerar_Comp(const TCompCollection& lista) {
  Nos r;
  for (const auto& c : lista) {
    // A component needs both a name and a value other than zero. The count below still covers the
    // whole list, skipped entries included.
    if (Vazio(c.xNome) || c.vComp.Raw() == 0) continue;
    auto e = Elemento("Comp");
    g::Escrever(*this, e.get(), t::kComp, c);
    r.push_back(std::move(e));
  }
  AlertaOcorrencias(lista.Count(), 990, "#211", "Comp");
  return r;
}

TCTeXmlWriter::XNodePtr TCTeXmlWriter::Gerar_vPrest() {
  auto e = Elemento("vPrest");
  g::Escrever(*this, e.get(), t::kVPrest, CTe.vPrest);
  Anexar(e.get(), Gerar_Comp(CTe.vPrest.Comp));
  return e;
}

TCTeXmlWriter::XNodePtr TCTeXmlWriter::Gerar_ICMS() {
  const TICMS& i = CTe.imp.ICMS;
  auto e = Elemento("ICMS");
  // Appends a new group to ICMS and returns a plain pointer to it; e owns the node from then on.
  auto sub = [&](const char* nome) {
    auto x = Elemento(nome);
    XNode* p = x.get();
    e->AppendChild(std::move(x));
    return p;
  };
  // One situation group: its fields, then the relief pair where it has one.
  auto grupoICMS = [&](const char* nome, std::span<const g::TCampo> tabela, const auto& grp) {
    XNode* p = sub(nome);
    g::Escrever(*this, p, tabela, grp);
    using G = std::remove_cvref_t<decltype(grp)>;
    // Decided at compile time: a group type without vICMSDeson gets no relief code at all. Where
    // the field exists, only a value above zero writes the pair.
    if constexpr (requires { grp.vICMSDeson; }) {
      if (grp.vICMSDeson > 0) g::Escrever(*this, p, t::kDesoneracao<G>, grp);
    }
  };
  switch (i.SituTrib) {
    case cst00: grupoICMS("ICMS00", t::kICMS00, i.ICMS00); break;
    case cst20: grupoICMS("ICMS20", t::kICMS20, i.ICMS20); break;
    // Three situations share the ICMS45 group and its data.
    case cst40:
    case cst41:
    case cst51: grupoICMS("ICMS45", t::kICMS45, i.ICMS45); break;
    case cst60: grupoICMS("ICMS60", t::kICMS60, i.ICMS60); break;
    case cst90: grupoICMS("ICMS90", t::kICMS90, i.ICMS90); break;
    case cstICMSOutraUF: grupoICMS("ICMSOutraUF", t::kICMSOutraUF, i.ICMSOutraUF); break;
    case cstICMSSN: {
      XNode* p = sub("ICMSSN");
      if (V3()) EscreverCampo(p, tcStr, "#248", "CST", 2, 2, 1, "90", "Código da situação tributária ");
      g::Escrever(*this, p, t::kICMSSNIndicador, i.ICMSSN);
      break;
    }
    case cstICMSPrevisto:
      g::Escrever(*this, sub("gICMSPrevistoPagtoAntecip"), t::kICMSPrevisto, i.gICMSPrevistoPagtoAntecip);
      break;
    default: break;
  }
  return e;
}

TCTeXmlWriter::XNodePtr TCTeXmlWriter::Gerar_ICMSUFFim() {
  const TICMSUFFim& u = CTe.imp.ICMSUFFim;
  // One value other than zero is enough. With all at zero the group is still written when the
  // states differ and the taker is not a contributor: SP to RJ gives a group, SP to SP gives null.
  const bool algum = u.vBCUFFim.Raw() || u.pFCPUFFim.Raw() || u.pICMSUFFim.Raw() || u.vFCPUFFim.Raw() ||
                     u.vICMSUFFim.Raw() || u.vICMSUFIni.Raw();
  if (!algum && !(CTe.ide.UFIni != CTe.ide.UFFim && CTe.ide.indIEToma == inNaoContribuinte)) return nullptr;
  auto e = Elemento("ICMSUFFim");
  g::Escrever(*this, e.get(), t::kICMSUFFim, u);
  return e;
}

TCTeXmlWriter::XNodePtr TCTeXmlWriter::Gerar_infTribFed() {
  const TinfTribFed& f = CTe.imp.infTribFed;
  const std::string doc = texto::MaiusculasAscii(texto::SomenteLetrasENumeros(text::Trim(CTe.toma.CNPJCPF, " ")));
  // For passengers and excess baggage, INSS is demanded when the taker has a 14-character document
  // or is abroad. Punctuation is removed first, so 11.222.333/0001-81 counts as 14. A cPais still
  // at 0 would count as abroad; Gerar_toma turns it into 1058.
  const bool inss = (CTe.ide.tpServ == tsTranspPessoas || CTe.ide.tpServ == tsExcessoBagagem) &&
                    (doc.size() == 14 || CTe.toma.enderToma.cPais != 1058);
  if (!(f.vPIS > 0 || f.vCOFINS > 0 || f.vIR > 0 || f.vINSS > 0 || f.vCSLL > 0) && !inss) return nullptr;
  auto e = Elemento("infTribFed");
  g::Escrever(*this, e.get(), t::kInfTribFedAntes, f);
  // The INSS field has two tables, and the fields around it are split so that either one fits in
  // the same place.
  if (inss)
    g::Escrever(*this, e.get(), std::span<const g::TCampo>(t::kInfTribFedINSSExigido), f);
  else
    g::Escrever(*this, e.get(), t::kInfTribFedINSS, f);
  g::Escrever(*this, e.get(), t::kInfTribFedDepois, f);
  return e;
}

TCTeXmlWriter::XNodePtr TCTeXmlWriter::Gerar_imp() {
  auto e = Elemento("imp");
  XNode* n = e.get();
  n->AppendChild(Gerar_ICMS());
  g::Escrever(*this, n, t::kImpTotais, CTe.imp);
  n->AppendChild(Gerar_ICMSUFFim());
  if (V3() && OS()) n->AppendChild(Gerar_infTribFed());
  if (V4() && !Simp() && CTe.imp.IBSCBS.CST != cstNenhum && !CTe.imp.IBSCBS.cClassTrib.empty()) {
    n->AppendChild(Gerar_IBSCBS(CTe.imp.IBSCBS));
    // Records on the writer that the IBS/CBS group was written, so the flag must be set only
    // inside this branch.
    pGerarGrupoIBSCBSTot = true;
  }
  if (V4() && (CTeNormal() || OS())) g::Escrever(*this, n, t::kImpvTotDFe, CTe.imp);
  return e;
}

// ---- normal CT-e ----

}  // namespace quinvo::cte
