#include "nfe/xml/rtc_writer.h"
#include "nfe/xml/rtc_tables.h"

#include "dfe/base/access_key.h"
#include "dfe/text/date_time_text.h"
#include "dfe/text/fiscal_text.h"
#include "nfe/xml/writer_parts.h"

namespace quinvo::nfe {

namespace {

// True when the clean-up (accents, blank runs, line breaks, trim) leaves the
// trimmed text as it is.
bool TextoJaLimpo(std::string_view s) {
  char anterior = 0;
  for (char c : s) {
    if (c < 0x20 || c > 0x7E) return false;
    if (c == ' ' && anterior == ' ') return false;
    anterior = c;
  }
  return true;
}

}  // namespace

bool TDFeRTCXmlWriter::TratarTexto(TFiscTipoCampo Tipo, const dfe::TFiscVariant& valor) const {
  switch (Tipo) {
    case dfe::tcStr:
    case dfe::tcEsp:
    case dfe::tcNumStr:
      return !TextoJaLimpo(valor.AsString());
    case dfe::tcStrOrig:
      return true;
    default:  // numbers, dates, times and booleans
      return false;
  }
}

namespace {

using namespace quinvo::dfe;
using writer_parts::kMaxOcorr;

const char kDeclaracaoCredPres[] =
    "Declaro, para fins de apropriacao do credito presumido solicitado, relativo a operacao registrada no documento "
    "fiscal eletronico: I - ja ter efetuado o pagamento integral do valor da operacao ao fornecedor, nos termos do "
    "art. 126, paragrafo 5o, II, da Lei Complementar no 214, de 16 de janeiro de 2025; II - estar ciente de que a "
    "prestacao de declaracao falsa sujeita-me as penalidades administrativas e sancoes penais previstas na "
    "legislacao, sem prejuizo do estorno do credito indevidamente apropriado com os acrescimos legais.";

// Year and month of an assessment period: "2026-03".
std::string AnoMes(TDateTime d) { return IsZeroDate(d) ? "" : texto::FormatarDataHora(d, "yyyy-mm"); }

// One amount of a group, as the field writer takes it (minimum size 1).
struct TValorGrupo {
  TFiscTipoCampo tipo;
  const char* id;
  const char* tag;
  int max;
  int ocorrencias;
  double valor;
  const char* descricao;
};

// The group `nome` (never prefixed) appended to pai with its amounts in order.
void AddGrupo(TDFeRTCXmlWriter& w, XNode* pai, const char* nome, std::initializer_list<TValorGrupo> valores) {
  XNode* g = pai->AppendChild(w.NewElement(nome));
  for (const TValorGrupo& v : valores)
    g->AppendChild(w.AddNode(v.tipo, v.id, v.tag, 1, v.max, v.ocorrencias, v.valor, v.descricao));
}

// gEstornoCred of an item or of the totals: the amounts to reverse.
XNodePtr EstornoCred(TDFeRTCXmlWriter& w, const TgEstornoCred& g) {
  auto e = w.CreateElement("gEstornoCred");
  grupo::Escrever(w, e.get(), tables::kgEstornoCred.first(2), g);
  return e;
}

}  // namespace

XNodePtr TDFeRTCXmlWriter::Gerar_IBSCBS(TIBSCBS& IBSCBS) {
  if (IBSCBS.CST == cstNenhum || IBSCBS.cClassTrib.empty()) return nullptr;
  pGerarGrupoIBSCBSTot = true;
  auto e = CreateElement("IBSCBS");
  grupo::Escrever(*this, e.get(), tables::kIBSCBSCabeca.first(2), IBSCBS);
  if (IBSCBS.indDoacao == tieSim && ModelosDFe != mdfNFeABI)
    grupo::Escrever(*this, e.get(), tables::kIBSCBSCabeca.subspan(2, 1), IBSCBS);
  if (ModelosDFe == mdfNFe || ModelosDFe == mdfNFCe) e->AppendChild(Gerar_IBSCBSNFe(IBSCBS));
  else if (ModelosDFe == mdfNFeABI) {
    switch (IBSCBS.CST) {
      case cst200: case cst220: case cst221: case cst410: case cst820:
        e->AppendChild(Gerar_gIBSCBSNFeABI(IBSCBS.gIBSCBS));
        break;
      default: break;
    }
  } else if (IBSCBS.CST == cst000 || IBSCBS.CST == cst200) {
    e->AppendChild(Gerar_gIBSCBS(IBSCBS.gIBSCBS));
  }
  switch (ModelosDFe) {
    case mdfNF3e: case mdfNFAg: case mdfNFeABI: case mdfNFGas: break;
    default: e->AppendChild(Gerar_gTribSN(IBSCBS.gTribSN));
  }
  const auto& est = IBSCBS.gEstornoCred;
  if (est.vIBSEstCred > 0 || est.vCBSEstCred > 0 || (IsNFe() && tpNFDebito == tdPerdaEmEstoque))
    e->AppendChild(Gerar_gEstornoCred(est));
  if (IsNFe()) {
    if (IBSCBS.gCredPresOper.cCredPres != cpNenhum)
      e->AppendChild(Gerar_gCredPresOper(IBSCBS.gCredPresOper));
    else if (IBSCBS.gCredPresIBSZFM.tpCredPresIBSZFM != tcpNenhum)
      e->AppendChild(Gerar_gCredPresIBSZFM(IBSCBS.gCredPresIBSZFM));
  }
  return e;
}

XNodePtr TDFeRTCXmlWriter::Gerar_IBSCBSNFe(const TIBSCBS& IBSCBS) {
  bool nfce = ModelosDFe == mdfNFCe;
  switch (IBSCBS.CST) {
    case cst000: case cst200: return Gerar_gIBSCBS(IBSCBS.gIBSCBS);
    case cst510: case cst515: case cst550: case cst830:
      return nfce ? nullptr : Gerar_gIBSCBS(IBSCBS.gIBSCBS);
    case cst620: return Gerar_gIBSCBSMono(IBSCBS.gIBSCBSMono);
    case cst800: return nfce ? nullptr : Gerar_gTransfCred(IBSCBS.gTransfCred);
    case cst811: return nfce ? nullptr : Gerar_gAjusteCompet(IBSCBS.gAjusteCompet);
    default: return nullptr;
  }
}

XNodePtr TDFeRTCXmlWriter::Gerar_gIBSCBS(const TgIBSCBS& g) {
  if (!GerargIBSCBS) return nullptr;
  auto e = CreateElement("gIBSCBS");
  grupo::Escrever(*this, e.get(), tables::kgIBSCBSValores.subspan(4, 1), g);
  if (IsNFeOrNFCe()) e->AppendChild(Gerar_gRedBC(g.gRedBC));
  e->AppendChild(Gerar_gIBSUF(g.gIBSUF));
  e->AppendChild(Gerar_gIBSMun(g.gIBSMun));
  grupo::Escrever(*this, e.get(), tables::kgIBSCBSValores.subspan(5, 1), g);
  e->AppendChild(Gerar_gCBS(g.gCBS));
  if (g.gTribRegular.CSTReg != cstNenhum) e->AppendChild(Gerar_gTribRegular(g.gTribRegular));
  if (pRedutor > 0 && tpEnteGov != tcgNenhum) e->AppendChild(Gerar_gTribCompraGov(g.gTribCompraGov));
  return e;
}

XNodePtr TDFeRTCXmlWriter::Gerar_gIBSCBSNFeABI(const TgIBSCBS& g) {
  auto e = CreateElement("gIBSCBS");
  grupo::Escrever(*this, e.get(), tables::kgIBSCBSValores.first(5), g);
  e->AppendChild(Gerar_gIBSUF(g.gIBSUF));
  e->AppendChild(Gerar_gIBSMun(g.gIBSMun));
  e->AppendChild(Gerar_gCBS(g.gCBS));
  if (pRedutor > 0 && tpEnteGov != tcgNenhum) e->AppendChild(Gerar_gTribCompraGov(g.gTribCompraGov));
  return e;
}

XNodePtr TDFeRTCXmlWriter::Gerar_gRedBC(const TgRedBC& g) {
  if (!(g.vRedBCIBS > 0 || g.vRedBCCBS > 0)) return nullptr;
  auto e = CreateElement("gRedBC");
  grupo::Escrever(*this, e.get(), tables::kgRedBC, g);
  return e;
}

void TDFeRTCXmlWriter::AddShareGroups(XNode* e, const TgDif& dif, const TgDevTrib& dev, const TgRed& red) {
  if (dif.pDif > 0 && ModelosDFe != mdfNFeABI)
    grupo::Escrever(*this, e->AppendChild(CreateElement("gDif")), tables::kgDif, dif);
  if (dev.vDevTrib > 0 && ModelosDFe != mdfNFeABI)
    grupo::Escrever(*this, e->AppendChild(CreateElement("gDevTrib")), tables::kgDevTrib, dev);
  if (red.pRedAliq > 0 || red.pAliqEfet > 0 || pRedutor > 0)
    grupo::Escrever(*this, e->AppendChild(CreateElement("gRed")), tables::kgRed, red);
}

XNodePtr TDFeRTCXmlWriter::Gerar_gIBSUF(const TgIBSUFValores& g) {
  auto e = CreateElement("gIBSUF");
  grupo::Escrever(*this, e.get(), tables::kgIBSUF.first(1), g);
  AddShareGroups(e.get(), g.gDif, g.gDevTrib, g.gRed);
  grupo::Escrever(*this, e.get(), tables::kgIBSUF.subspan(1), g);
  return e;
}

XNodePtr TDFeRTCXmlWriter::Gerar_gIBSMun(const TgIBSMunValores& g) {
  auto e = CreateElement("gIBSMun");
  grupo::Escrever(*this, e.get(), tables::kgIBSMun.first(1), g);
  AddShareGroups(e.get(), g.gDif, g.gDevTrib, g.gRed);
  grupo::Escrever(*this, e.get(), tables::kgIBSMun.subspan(1), g);
  return e;
}

XNodePtr TDFeRTCXmlWriter::Gerar_gCBS(const TgCBSValores& g) {
  auto e = CreateElement("gCBS");
  grupo::Escrever(*this, e.get(), tables::kgCBS.first(1), g);
  if (IsNFe() && g.indTransicao408 == tieSim) grupo::Escrever(*this, e.get(), tables::kgCBS.subspan(1, 1), g);
  AddShareGroups(e.get(), g.gDif, g.gDevTrib, g.gRed);
  if (g.gALCZFMCBS.pAliqEfetRegCBS > 0 || g.gALCZFMCBS.vTribRegCBS > 0) e->AppendChild(Gerar_gALCZFMCBS(g.gALCZFMCBS));
  grupo::Escrever(*this, e.get(), tables::kgCBS.subspan(2), g);
  return e;
}

XNodePtr TDFeRTCXmlWriter::Gerar_gALCZFMCBS(const TgALCZFMCBS& g) {
  auto e = NewElement("gALCZFMCBS");
  if (ModelosDFe == mdfNFe || ModelosDFe == mdfNFeABI || ModelosDFe == mdfNFCe)
    grupo::Escrever(*this, e.get(), tables::kgALCZFMCBS.first(2), g);
  grupo::Escrever(*this, e.get(), tables::kgALCZFMCBS.subspan(2), g);
  return e;
}

XNodePtr TDFeRTCXmlWriter::Gerar_gTribRegular(const TgTribRegular& g) {
  auto e = CreateElement("gTribRegular");
  grupo::Escrever(*this, e.get(), tables::kgTribRegular, g);
  return e;
}

XNodePtr TDFeRTCXmlWriter::Gerar_gTribCompraGov(const TgTribCompraGov& g) {
  auto e = CreateElement("gTribCompraGov");
  grupo::Escrever(*this, e.get(), tables::kgTribCompraGov, g);
  return e;
}

XNodePtr TDFeRTCXmlWriter::Gerar_gTribSN(const TTribSN& g) {
  if (!GerargIBSSN && !GerargCBSSN) return nullptr;
  auto e = CreateElement("gTribSN");
  if (GerargIBSSN) {
    auto s = CreateElement("gIBSSN");
    grupo::Escrever(*this, s.get(), tables::kgIBSSN, g.gIBSSN);
    e->AppendChild(std::move(s));
  }
  if (GerargCBSSN) {
    auto s = CreateElement("gCBSSN");
    grupo::Escrever(*this, s.get(), tables::kgCBSSN, g.gCBSSN);
    e->AppendChild(std::move(s));
  }
  return e;
}

XNodePtr TDFeRTCXmlWriter::Gerar_gEstornoCred(const TgEstornoCred& g) {
  auto e = EstornoCred(*this, g);
  if (IsNFe()) grupo::Escrever(*this, e.get(), tables::kgEstornoCred.subspan(2), g);
  return e;
}

XNodePtr TDFeRTCXmlWriter::Gerar_gIBSCBSMono(const TgIBSCBSMono& g) {
  const auto& ir = g.gIBSMonoAdRem;
  const auto& iv = g.gIBSMonoAdValorem;
  const auto& cr = g.gCBSMonoAdRem;
  const auto& cv = g.gCBSMonoAdValorem;
  bool ibsQ = ir.gMonoPadrao.qBCMono > 0 || ir.gMonoReten.qBCMonoReten > 0 || ir.gMonoRet.vIBSMonoRet > 0;
  bool ibsV = iv.gMonoPadrao.vBCMono > 0 || iv.gMonoReten.vBCMonoReten > 0 || iv.gMonoRet.vIBSMonoRet > 0;
  bool cbsQ = cr.gMonoPadrao.qBCMono > 0 || cr.gMonoReten.qBCMonoReten > 0 || cr.gMonoRet.vCBSMonoRet > 0;
  bool cbsV = cv.gMonoPadrao.vBCMono > 0 || cv.gMonoReten.vBCMonoReten > 0 || cv.gMonoRet.vCBSMonoRet > 0;
  if (!ibsQ && !ibsV && !cbsQ && !cbsV) return nullptr;
  auto e = NewElement("gIBSCBSMono");
  auto addBio = [&](XNode* m, double q, double v, const char* vName, const char* vDesc) {
    if (q <= 0) return;
    AddGrupo(*this, m, "gpBioDiferenca",
               {{tcDe4, "UB93", "qBCBioComb", 15, 1, q, "Quantidade de Biocombustível (EAC) a recolher ou a ressarcir"},
              {tcDe2, "UB93", vName, 15, 1, v, vDesc}});
  };
  // gMonoRet: the tax retained before.
  auto addRet = [&](XNode* m, double v, const char* vName, const char* vDesc) {
    if (v > 0) AddGrupo(*this, m, "gMonoRet", {{tcDe2, "UB93", vName, 15, 1, v, vDesc}});
  };
  if (ibsQ) {
    auto* m = e->AppendChild(NewElement("gIBSMonoAdRem"));
    const auto& p = ir.gMonoPadrao;
    const auto& r = ir.gMonoReten;
    if (p.qBCMono > 0)
      AddGrupo(*this, m, "gMonoPadrao",
               {{tcDe4, "UB85", "qBCMono", 15, 0, p.qBCMono, "Quantidade tributada"},
                {tcDe4, "UB86", "adRemIBS", 7, 1, p.adRemIBS, "Alíquota ad rem do IBS"},
                {tcDe2, "UB88", "vIBSMono", 15, 1, p.vIBSMono, "Valor do IBS monofásico"}});
    if (r.qBCMonoReten > 0)
      AddGrupo(*this, m, "gMonoReten",
               {{tcDe4, "UB91", "qBCMonoReten", 15, 0, r.qBCMonoReten, "Quantidade tributada sujeita a retenção"},
                {tcDe4, "UB92", "adRemIBSReten", 7, 1, r.adRemIBSReten, "Alíquota ad rem do imposto sujeito a retenção"},
                {tcDe2, "UB93", "vIBSMonoReten", 15, 1, r.vIBSMonoReten, "Valor do IBS monofásico sujeito a retenção"}});
    addRet(m, ir.gMonoRet.vIBSMonoRet, "vIBSMonoRet", "Valor do IBS monofásico retido anteriormente");
    addBio(m, ir.gpBioDiferenca.qBCBioComb, ir.gpBioDiferenca.vIBSDiferenca, "vIBSDiferenca",
           "Valor do IBS correspondente a diferença em relação ao pBioObrigatorio");
  } else if (ibsV) {
    auto* m = e->AppendChild(NewElement("gIBSMonoAdValorem"));
    const auto& p = iv.gMonoPadrao;
    const auto& r = iv.gMonoReten;
    if (p.vBCMono > 0)
      AddGrupo(*this, m, "gMonoPadrao",
               {{tcDe2, "UB85", "vBCMono", 15, 0, p.vBCMono, "Valor tributado na monofasia"},
                {tcDe4, "UB86", "pAliqMonoUF", 7, 1, p.pAliqMonoUF, "Alíquota ad valorem do IBS Estadual"},
                {tcDe2, "UB88", "vIBSMonoUF", 15, 1, p.vIBSMonoUF, "Valor do IBS monofásico Estadual"},
                {tcDe4, "UB88", "pAliqMonoMun", 15, 1, p.pAliqMonoMun, "Alíquota ad valorem do IBS Municipal"},
                {tcDe2, "UB88", "vIBSMonoMun", 15, 1, p.vIBSMonoMun, "Valor do IBS monofásico do Municipal"},
                {tcDe2, "UB88", "vIBSMono", 15, 1, p.vIBSMono, "Valor do IBS monofásico"}});
    if (r.vBCMonoReten > 0)
      AddGrupo(*this, m, "gMonoReten",
               {{tcDe2, "UB91", "vBCMonoReten", 15, 0, r.vBCMonoReten, "Valor tributado sujeito à retenção na monofasia"},
                {tcDe4, "UB92", "pAliqMonoReten", 7, 1, r.pAliqMonoReten, "Alíquota ad valorem do IBS sujeito à retenção"},
                {tcDe2, "UB93", "vIBSMonoReten", 15, 1, r.vIBSMonoReten, "Valor do IBS monofásico sujeito a retenção"}});
    addRet(m, iv.gMonoRet.vIBSMonoRet, "vIBSMonoRet", "Valor do IBS monofásico retido anteriormente");
    addBio(m, iv.gpBioDiferenca.qBCBioComb, iv.gpBioDiferenca.vIBSDiferenca, "vIBSDiferenca",
           "Valor do IBS correspondente a diferença em relação ao pBioObrigatorio");
  }
  if (cbsQ) {
    auto* m = e->AppendChild(NewElement("gCBSMonoAdRem"));
    const auto& p = cr.gMonoPadrao;
    const auto& r = cr.gMonoReten;
    if (p.qBCMono > 0)
      AddGrupo(*this, m, "gMonoPadrao",
               {{tcDe4, "UB85", "qBCMono", 15, 0, p.qBCMono, "Quantidade tributada"},
                {tcDe4, "UB86", "adRemCBS", 7, 1, p.adRemCBS, "Alíqutoa ad rem da CBS"},
                {tcDe2, "UB88", "vCBSMono", 15, 1, p.vCBSMono, "Valor da CBS monofásica"}});
    if (r.qBCMonoReten > 0)
      AddGrupo(*this, m, "gMonoReten",
               {{tcDe4, "UB91", "qBCMonoReten", 15, 0, r.qBCMonoReten, "Quantidade tributada sujeita a retenção"},
                {tcDe4, "UB92", "adRemCBSReten", 7, 1, r.adRemCBSReten, "Alíquota ad rem da CBS sujeita à retenção"},
                {tcDe2, "UB93", "vCBSMonoReten", 15, 1, r.vCBSMonoReten,
                 "Valor total da CBS monofásica sujeita a retenção"}});
    addRet(m, cr.gMonoRet.vCBSMonoRet, "vCBSMonoRet", "Valor da CBS monofásica retida anteriormente");
    addBio(m, cr.gpBioDiferenca.qBCBioComb, cr.gpBioDiferenca.vCBSDiferenca, "vCBSDiferenca",
           "Valor da CBS correspondente a diferença em relação ao pBioObrigatorio");
  } else if (cbsV) {
    auto* m = e->AppendChild(NewElement("gCBSMonoAdValorem"));
    const auto& p = cv.gMonoPadrao;
    const auto& r = cv.gMonoReten;
    if (p.vBCMono > 0)
      AddGrupo(*this, m, "gMonoPadrao",
               {{tcDe2, "UB85", "vBCMono", 15, 0, p.vBCMono, "Valor tributado na monofasia"},
                {tcDe4, "UB86", "pAliqMonoCBS", 7, 1, p.pAliqMonoCBS, "Alíquota ad valorem da CBS"},
                {tcDe2, "UB88", "vCBSMono", 15, 1, p.vCBSMono, "Valor da CBS monofásica"}});
    if (r.vBCMonoReten > 0)
      AddGrupo(*this, m, "gMonoReten",
               {{tcDe2, "UB91", "vBCMonoReten", 15, 0, r.vBCMonoReten, "Valor tributado sujeito à retenção na monofasia"},
                {tcDe4, "UB92", "pAliqMonoReten", 7, 1, r.pAliqMonoReten, "Alíquota ad valorem da CBS sujeita à retenção"},
                {tcDe2, "UB93", "vCBSMonoReten", 15, 1, r.vCBSMonoReten,
                 "Valor total da CBS monofásica sujeita a retenção"}});
    addRet(m, cv.gMonoRet.vCBSMonoRet, "vCBSMonoRet", "Valor da CBS monofásica retida anteriormente");
    addBio(m, cv.gpBioDiferenca.qBCBioComb, cv.gpBioDiferenca.vCBSDiferenca, "vCBSDiferenca",
           "Valor da CBS correspondente a diferença em relação ao pBioObrigatorio");
  }
  grupo::Escrever(*this, e.get(), tables::kgIBSCBSMonoTotais, g);
  return e;
}

XNodePtr TDFeRTCXmlWriter::Gerar_gTransfCred(const TgTransfCred& g) {
  auto e = NewElement("gTransfCred");
  if (IsNFe())
    e->AppendChild(AddNode(tcStr, "UB106a", "competApur", 7, 7, 1, AnoMes(g.competApur), "AAAA-MM"));
  grupo::Escrever(*this, e.get(), tables::kgTransfCred, g);
  return e;
}

XNodePtr TDFeRTCXmlWriter::Gerar_gAjusteCompet(const TgAjusteCompet& g) {
  auto e = NewElement("gAjusteCompet");
  e->AppendChild(AddNode(tcStr, "UB112", "competApur", 7, 7, 1, AnoMes(g.competApur), ""));
  grupo::Escrever(*this, e.get(), tables::kgAjusteCompet, g);
  return e;
}

XNodePtr TDFeRTCXmlWriter::Gerar_gCredPresOper(TgCredPresOper& g) {
  auto e = NewElement("gCredPresOper");
  grupo::Escrever(*this, e.get(), tables::kgCredPresOper, g);
  if (IsNFe() && (g.cCredPres == cp01 || g.cCredPres == cp02 || g.cCredPres == cp03 || g.cCredPres == cp04)) {
    if (g.xDecPag.empty()) g.xDecPag = kDeclaracaoCredPres;
    e->AppendChild(AddNode(tcStr, "#1", "xDecPag", 521, 529, 0, g.xDecPag, ""));
  }
  if (g.gIBSCredPres.pCredPres > 0) e->AppendChild(Gerar_gIBSCBSCredPres(g.gIBSCredPres, "gIBSCredPres"));
  if (g.gCBSCredPres.pCredPres > 0) e->AppendChild(Gerar_gIBSCBSCredPres(g.gCBSCredPres, "gCBSCredPres"));
  return e;
}

XNodePtr TDFeRTCXmlWriter::Gerar_gIBSCBSCredPres(const TgIBSCBSCredPres& g, std::string_view grupo) {
  auto e = NewElement(std::string(grupo));
  // The rate, then the suspended amount when there is one, else the plain one.
  grupo::Escrever(*this, e.get(), tables::kgIBSCBSCredPres.first(1), g);
  grupo::Escrever(*this, e.get(), tables::kgIBSCBSCredPres.subspan(g.vCredPresCondSus > 0 ? 1 : 2, 1), g);
  return e;
}

XNodePtr TDFeRTCXmlWriter::Gerar_gCredPresIBSZFM(const TCredPresIBSZFM& g) {
  auto e = NewElement("gCredPresIBSZFM");
  e->AppendChild(AddNode(tcStr, "UB132", "competApur", 7, 7, 1, AnoMes(g.competApur), "AAAA-MM"));
  grupo::Escrever(*this, e.get(), tables::kgCredPresIBSZFM, g);
  return e;
}

XNodePtr TDFeRTCXmlWriter::Gerar_ISel(const TgIS& s) {
  auto e = NewElement("IS");
  grupo::Escrever(*this, e.get(), tables::kISCabeca, s);
  if (s.vBCIS <= 0 && s.pIS <= 0 && s.qTrib <= 0 && s.vIS <= 0 && s.uTrib.empty()) return e;
  grupo::Escrever(*this, e.get(), tables::kISAliquotas, s);
  if (!s.uTrib.empty() || s.qTrib > 0) grupo::Escrever(*this, e.get(), tables::kISUnidade, s);
  grupo::Escrever(*this, e.get(), tables::kISValor, s);
  return e;
}

XNodePtr TDFeRTCXmlWriter::Gerar_IBSCBSTot(const TIBSCBSTot& t) {
  if (!pGerarGrupoIBSCBSTot) return nullptr;
  auto e = CreateElement("IBSCBSTot");
  grupo::Escrever(*this, e.get(), tables::kIBSCBSTotBase, t);
  const auto& gi = t.gIBS;
  bool ibs = gi.vIBS > 0 || gi.gIBSUFTot.vDif > 0 || gi.gIBSMunTot.vDif > 0 || gi.gIBSUFTot.vDevTrib > 0 ||
             gi.gIBSMunTot.vDevTrib > 0 || gi.vCredPres > 0 || gi.vCredPresCondSus > 0;
  if (NrOcorrgIBSTot == 1 || (NrOcorrgIBSTot == 0 && ibs)) {
    auto g = CreateElement("gIBS");
    grupo::Escrever(*this, g->AppendChild(CreateElement("gIBSUF")), tables::kgIBSUFTot, gi.gIBSUFTot);
    grupo::Escrever(*this, g->AppendChild(CreateElement("gIBSMun")), tables::kgIBSMunTot, gi.gIBSMunTot);
    grupo::Escrever(*this, g.get(), tables::kgIBSTotValor, gi);
    if (IsNFeOrNFCe()) grupo::Escrever(*this, g.get(), tables::kgIBSCredPresTot, gi);
    e->AppendChild(std::move(g));
  }
  const auto& gc = t.gCBS;
  bool cbs = gc.vCBS > 0 || gc.vDif > 0 || gc.vDevTrib > 0 || gc.vCredPres > 0 || gc.vCredPresCondSus > 0;
  if (NrOcorrgCBSTot == 1 || (NrOcorrgCBSTot == 0 && cbs)) {
    auto g = CreateElement("gCBS");
    grupo::Escrever(*this, g.get(), tables::kgCBSTot, gc);
    if (IsNFeOrNFCe()) grupo::Escrever(*this, g.get(), tables::kgCBSCredPresTot, gc);
    e->AppendChild(std::move(g));
  }
  auto tribSN = [&]() -> XNodePtr {
    if (!(GerargIBSSN || GerargCBSSN) || !pGerarGrupoIBSCBSTot) return nullptr;
    auto g = CreateElement("gTribSN");
    grupo::Escrever(*this, g.get(), tables::kgTribSNTot, t.gTribSN);
    return g;
  };
  if (!IsNFeOrNFCe()) e->AppendChild(tribSN());
  const auto& m = t.gMono;
  bool mono = m.vIBSMono > 0 || m.vCBSMono > 0 || m.vIBSMonoReten > 0 || m.vCBSMonoReten > 0 || m.vIBSMonoRet > 0 ||
              m.vCBSMonoRet > 0;
  if (NrOcorrgMonoTot == 1 || (NrOcorrgMonoTot == 0 && mono)) {
    auto g = NewElement("gMono");
    grupo::Escrever(*this, g.get(), tables::kgMonoTot, m);
    e->AppendChild(std::move(g));
  }
  if (t.gEstornoCred.vIBSEstCred > 0 || t.gEstornoCred.vCBSEstCred > 0) e->AppendChild(EstornoCred(*this, t.gEstornoCred));
  if (IsNFeOrNFCe()) e->AppendChild(tribSN());
  return e;
}

XNodePtr TDFeRTCXmlWriter::Gerar_ISTot(const TISTot& t) {
  if (!(t.vIS > 0)) return nullptr;
  auto e = NewElement("ISTot");
  grupo::Escrever(*this, e.get(), tables::kISTot, t);
  return e;
}

XNodePtr TDFeRTCXmlWriter::Gerar_gCompraGov(const TgCompraGov& g) {
  pRedutor = g.pRedutor;
  tpEnteGov = g.tpEnteGov;
  if (g.pRedutor <= 0) return nullptr;
  auto e = NewElement("gCompraGov");
  grupo::Escrever(*this, e.get(), tables::kgCompraGov, g);
  for (const auto& ref : g.refDFeAnt)
    e->AppendChild(AddNode(tcStr, "B35", "refDFeAnt", 44, 44, 1, ref.refDFeChave, "Chave do DFe"));
  return e;
}

XNodePtr TDFeRTCXmlWriter::Gerar_gCompraGovReduzido(const TgCompraGovReduzido& g) {
  pRedutor = g.pRedutor;
  tpEnteGov = g.tpEnteGov;
  if (g.pRedutor <= 0) return nullptr;
  auto e = NewElement("gCompraGov");
  grupo::Escrever(*this, e.get(), tables::kgCompraGovReduzido, g);
  for (const auto& ref : g.refDFe)
    e->AppendChild(AddNode(tcStr, "B35", "refDFeAnt", 44, 44, 1, ref.refDFeAnt, "Chave do DFe"));
  return e;
}

XNodePtr TDFeRTCXmlWriter::Gerar_gPagAntecipadoIde(const TgPagAntecipado& g) {
  if (g.refNFe.Empty()) return nullptr;
  auto e = NewElement("gPagAntecipado");
  for (const auto& ref : g.refNFe)
    e->AppendChild(AddNode(tcStr, "BC02", "chDFePagAnt", 44, 44, 1, ref.refDFEChave, "NFe Referenciada"));
  if (g.refNFe.Count() >= 100) wAlerta("BB02", "chDFePagAnt", "NFe Referenciada", std::string(kMaxOcorr) + "99");
  return e;
}

XNodePtr TDFeRTCXmlWriter::Gerar_pgtoVinc(const TpgtoVinc& p, std::string_view aTagV, std::string_view aTag) {
  if (p.pgto.Empty()) return nullptr;
  auto e = CreateElement(aTagV);
  for (auto& x : Gerar_pgto(p.pgto, aTag)) e->AppendChild(std::move(x));
  return e;
}

std::vector<XNodePtr> TDFeRTCXmlWriter::Gerar_pgto(const TpgtoCollection& p, std::string_view aTag) {
  std::vector<XNodePtr> r;
  for (const auto& item : p) {
    auto e = CreateElement(aTag);
    e->SetAttribute("nPag", std::to_string(item.nPag));
    e->SetAttribute("idTransacao", item.idTransacao);
    TpgtoCollectionItem limpo = item;
    limpo.CNPJReceb = texto::MaiusculasAscii(texto::SomenteLetrasENumeros(item.CNPJReceb));
    limpo.CNPJBasePSP = texto::MaiusculasAscii(texto::SomenteLetrasENumeros(item.CNPJBasePSP));
    grupo::Escrever(*this, e.get(), tables::kPgto, limpo);
    r.push_back(std::move(e));
  }
  if (p.Count() >= 100) wAlerta("#42", "pgto", "", std::string(kMaxOcorr) + "99");
  if (p.Count() == 0)
    wAlerta("#42", "pgto", "", "Número de ocorrências menor que o mínimo permitido - Mínimo 1");
  return r;
}

std::vector<XNodePtr> TDFeRTCXmlWriter::Gerar_DFeReferenciadoLista(const TDFeReferenciadoCollection& l) {
  std::vector<XNodePtr> r;
  for (const auto& item : l) {
    auto e = NewElement("DFeReferenciado");
    grupo::Escrever(*this, e.get(), tables::kDFeReferenciadoChave, item);
    if (!ValidarChaveAcesso(item.chaveAcesso))
      wAlerta("VC02", "chaveAcesso", "Chave de acesso do DF-e referenciado", "Conteúdo inválido");
    grupo::Escrever(*this, e.get(), tables::kDFeReferenciadoItem, item);
    r.push_back(std::move(e));
  }
  return r;
}

}  // namespace quinvo::nfe
