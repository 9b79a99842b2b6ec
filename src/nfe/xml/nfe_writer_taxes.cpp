// Item tax groups: ICMS in all its situations, IPI, II, ISSQN, PIS, COFINS and
// their substitution groups, ICMSUFDest, impostoDevol, gCred and obsItem.
#include "dfe/base/code_checks.h"
#include "dfe/text/fiscal_text.h"
#include "nfe/codes/conversions.h"
#include "nfe/xml/writer_parts.h"
#include "nfe/xml/nfe_writer.h"
#include "nfe/xml/nfe_tables.h"
#include "nfe/xml/icms_tables.h"
#include "nfe/xml/tax_tables.h"

namespace quinvo::nfe {

using namespace quinvo::dfe;
namespace tx = quinvo::dfe::texto;
using writer_parts::kMaxOcorr;


XNodePtr TNFeXmlWriter::Gerar_ICMS(int i) {
  const auto& icms = FNFe.Det[i].Imposto.ICMS;
  TCRT crt = FNFe.Emit.CRT;
  bool normal = crt == TCRT::crtSimplesExcessoReceita || crt == TCRT::crtRegimeNormal;
  if (!FpGerarGrupoICMS) return nullptr;
  if (icms.CST == cstVazio && normal) return nullptr;
  auto e = NewElement("ICMS");
  if (icms.CST == cst02 || icms.CST == cst15 || icms.CST == cst53 || icms.CST == cst61) {
    std::string suf;
    SufixoGrupoICMS(icms.CST, suf);
    Gerar_ICMSMono(e->AddChild("ICMS" + suf), icms);
  } else if (normal) {
    std::string suf;
    SufixoGrupoICMS(icms.CST, suf);
    if (suf == "IP") {
      grupo::Escrever(*this, e->AddChild("ICMSPrevistoPagtoAntecip"), tables::kICMSPrevisto, icms);
    } else {
      Gerar_ICMSNormal(e->AddChild("ICMS" + suf), icms);
    }
  } else {
    if (icms.CST == cstICMSPrevisto) {
      grupo::Escrever(*this, e->AddChild("ICMSPrevistoPagtoAntecip"), tables::kICMSPrevisto, icms);
    } else {
      Gerar_ICMSSN(e->AddChild("ICMSSN" + CSOSNIcmsToGrupo(icms.CSOSN)), icms);
    }
  }
  return e;
}

void TNFeXmlWriter::Gerar_ICMSMono(XNode* g, const TICMS& c) {
  g->AppendChild(AddNode(tcStr, "N11", "orig", 1, 1, 1, OrigemMercadoriaToStr(c.orig), "Origem da mercadoria"));
  g->AppendChild(AddNode(tcStr, "N12", "CST", 2, 2, 1, CSTICMSToStr(c.CST), "Código da situação tributária "));
  switch (c.CST) {
    case cst02: grupo::Escrever(*this, g, tables::kICMSMono02, c); break;
    case cst15:
      grupo::Escrever(*this, g, tables::kICMSMono02, c);
      grupo::Escrever(*this, g, tables::kICMSMonoReten, c);
      if (c.qBCMono != 0) grupo::Escrever(*this, g, tables::kICMSMonoRedAdRem, c);
      break;
    case cst53:
      grupo::Escrever(*this, g, tables::kICMSMonoOp, c);
      FormatoAliq4ou2 = double(c.pDif) == 100 ? tcDe2 : tcDe4;
      g->AppendChild(AddNode(FormatoAliq4ou2, "N15", "pDif", 1, 7, 0, c.pDif, "Percentual do diferimento"));
      grupo::Escrever(*this, g, tables::kICMSMonoDif, c);
      break;
    case cst61: grupo::Escrever(*this, g, tables::kICMSMonoRet, c); break;
    default: break;
  }
}

void TNFeXmlWriter::Gerar_ICMSNormal(XNode* g, const TICMS& c) {
  bool v4 = Versao() >= 4, v31 = Versao() >= 3.10 - 1e-9;
  bool r938 = DeveForcarTagRejeicao938(), r906 = DeveForcarTagRejeicao906();
  int cUF = FNFe.Ide.cUF;
  int ruf = (cUF == 33 || cUF == 35 || cUF == 41) ? 1 : 0;
  auto T = [&](const char* id, const char* tag, int mn, int mx, const std::string& v, int occ, const char* d) {
    g->AppendChild(AddNode(tcStr, id, tag, mn, mx, occ, v, d));
  };
  auto V = [&](const char* id, const char* tag, double v, int occ, const char* d) {
    g->AppendChild(AddNode(tcDe2, id, tag, 1, 15, occ, v, d));
  };
  auto V5 = [&](const char* id, const char* tag, double v, int occ, const char* d) {
    g->AppendChild(AddNode(tcDe2, id, tag, 1, 5, occ, v, d));
  };
  auto P = [&](const char* id, const char* tag, double v, int occ, const char* d) {
    g->AppendChild(AddNode(FormatoValor4ou2, id, tag, 1, PMax(), occ, v, d));
  };
  auto modBC = [&](int occ) {
    T("N13", "modBC", 1, 1, DeterminacaoBaseIcmsToStr(c.modBC), occ, "Modalidade de determinação da BC do ICMS");
  };
  const grupo::TTaxa taxa{FormatoValor4ou2, PMax()};
  auto blockST = [&](bool mvaV5) {
    // ICMS90 writes pMVAST with two decimals up to 5 digits.
    if (!mvaV5) return grupo::Escrever(*this, g, tables::kICMSST, c, 0, &taxa);
    T("N18", "modBCST", 1, 1, DeterminacaoBaseIcmsSTToStr(c.modBCST), 1, "Modalidade de determinação da BC do ICMS ST");
    V5("N19", "pMVAST", c.pMVAST, 0, "Percentual da margem de valor Adicionado do ICMS ST");
    P("N20", "pRedBCST", c.pRedBCST, 0, "Percentual da Redução de BC do ICMS ST");
    V("N21", "vBCST", c.vBCST, 1, "Valor da BC do ICMS ST");
    P("N22", "pICMSST", c.pICMSST, 1, "Alíquota do imposto do ICMS ST");
    V("N23", "vICMSST", c.vICMSST, 1, "Valor do ICMS Substituição Tributaria");
  };
  auto blockFCP = [&](int occ, bool ids70) {
    if (occ == 1) return grupo::Escrever(*this, g, ids70 ? tables::kICMSFCP70 : tables::kICMSFCP, c, 0, &taxa);
    V(ids70 ? "N23a" : "N17a", "vBCFCP", c.vBCFCP, occ, "Valor da Base de Cálculo do FCP");
    P(ids70 ? "N23b" : "N17b", "pFCP", c.pFCP, occ, "Percentual do ICMS relativo ao Fundo de Combate à Pobreza (FCP)");
    V(ids70 ? "N23d" : "N17c", "vFCP", c.vFCP, occ, "Valor do ICMS relativo ao Fundo de Combate à Pobreza (FCP)");
  };
  bool anyFCP = c.vBCFCP > 0 || c.pFCP > 0 || c.vFCP > 0;
  auto blockFCPST = [&](int occ) {
    if (occ == 1) return grupo::Escrever(*this, g, tables::kICMSFCPST, c, 0, &taxa);
    V("N23a", "vBCFCPST", c.vBCFCPST, occ, "Valor da Base de Cálculo do FCP por Substituição Tributária");
    P("N23b", "pFCPST", c.pFCPST, occ, "Percentual do FCP retido por Substituição Tributária");
    V("N23d", "vFCPST", c.vFCPST, occ, "Valor do FCP retido por Substituição Tributária");
  };
  bool anyFCPST = c.vBCFCPST > 0 || c.pFCPST > 0 || c.vFCPST > 0;
  auto blockRelief = [&]() {
    V("N27a", "vICMSDeson", c.vICMSDeson, 1, "Valor do ICMS Desoneração");
    T("N28", "motDesICMS", 1, 2, MotivoDesoneracaoICMSToStr(c.motDesICMS), 1, "Motivo da desoneração do ICMS");
    if (v4) T("N28b", "indDeduzDeson", 1, 1, IndicadorExToStr(c.indDeduzDeson), 0, "");
  };
  auto blockReliefST = [&]() { grupo::Escrever(*this, g, tables::kICMSDesonST, c); };
  auto blockRetained = [&](const char* pstId, int pstOcc, bool st) {
    V("N26", "vBCSTRet", c.vBCSTRet, 1, st ? "BC do ICMS ST retido" : "Valor da BC do ICMS ST Retido");
    if (v4) {
      P(pstId, "pST", c.pST, pstOcc, "Alíquota suportada pelo Consumidor Final");
      V("N26b", "vICMSSubstituto", c.vICMSSubstituto, r938 ? 1 : 0, "Valor do ICMS Substituto");
    }
    V("N27", "vICMSSTRet", c.vICMSSTRet, 1, "Valor do ICMS Substituição Tributaria Retido");
  };
  auto blockEffective = [&]() { grupo::Escrever(*this, g, tables::kICMSEfetivo, c, 0, &taxa); };
  bool anyEffective = c.pRedBCEfet > 0 || c.vBCEfet > 0 || c.pICMSEfet > 0 || c.vICMSEfet > 0;
  auto blockPartition = [&]() { grupo::Escrever(*this, g, tables::kICMSPartilha, c, 0, &taxa); };
  bool partition = !c.UFST.empty() || c.pBCOp != 0;

  T("N11", "orig", 1, 1, OrigemMercadoriaToStr(c.orig), 1, "Origem da mercadoria");
  T("N12", "CST", 2, 2, CSTICMSToStr(c.CST), 1, "Código da situação tributária ");
  switch (c.CST) {
    case cst00:
      modBC(1);
      V("N15", "vBC", c.vBC, 1, "Valor da BC do ICMS");
      P("N16", "pICMS", c.pICMS, 1, "Alíquota do imposto");
      V("N17", "vICMS", c.vICMS, 1, "Valor do ICMS");
      if (v4 && (c.pFCP > 0 || c.vFCP > 0)) {
        P("N17b", "pFCP", c.pFCP, 1, "Percentual do ICMS relativo ao Fundo de Combate à Pobreza (FCP)");
        V("N17c", "vFCP", c.vFCP, 1, "Valor do ICMS relativo ao Fundo de Combate à Pobreza (FCP)");
      }
      break;
    case cst10:
    case cstPart10: {
      bool part = partition || c.CST == cstPart10;
      modBC(1);
      V("N15", "vBC", c.vBC, 1, "Valor da BC do ICMS");
      if (part) V5("N14", "pRedBC", c.pRedBC, 0, "Percentual da Redução de BC");
      P("N16", "pICMS", c.pICMS, 1, "Alíquota do imposto");
      V("N17", "vICMS", c.vICMS, 1, "Valor do ICMS");
      if (v4 && anyFCP) blockFCP(1, false);
      blockST(false);
      if (v4 && anyFCPST) blockFCPST(1);
      if (part) blockPartition();
      if (v4 && c.vICMSSTDeson > 0) blockReliefST();
      if (c.CST == cstPart10 && v4 && c.vICMSDeson > 0) blockRelief();
      break;
    }
    case cst20:
    case cstPart20:
      modBC(1);
      P("N14", "pRedBC", c.pRedBC, 1, "Percentual da Redução de BC");
      V("N15", "vBC", c.vBC, 1, "Valor da BC do ICMS");
      P("N16", "pICMS", c.pICMS, 1, "Alíquota do imposto");
      V("N17", "vICMS", c.vICMS, 1, "Valor do ICMS");
      if (v4 && anyFCP) blockFCP(1, false);
      if (c.vICMSDeson > 0 && ((c.CST == cst20 && v31) || (c.CST == cstPart20 && v4))) blockRelief();
      break;
    case cst30:
      blockST(false);
      if (v4 && anyFCPST) blockFCPST(1);
      if (v31 && c.vICMSDeson > 0) blockRelief();
      break;
    case cst40:
    case cst41:
    case cst50:
      if (v31) {
        if (c.vICMSDeson > 0) {
          V("N13a", "vICMSDeson", c.vICMSDeson, 1, "Valor do ICMS Desoneração");
          T("N13b", "motDesICMS", 1, 2, MotivoDesoneracaoICMSToStr(c.motDesICMS), 1, "Motivo da desoneração do ICMS");
          if (v4) T("N13c", "indDeduzDeson", 1, 1, IndicadorExToStr(c.indDeduzDeson), 0, "");
        }
      } else {
        V("N17", "vICMS", c.vICMS, 0, "Valor do ICMS");
        if (c.vICMS > 0)
          T("N28", "motDesICMS", 1, 1, MotivoDesoneracaoICMSToStr(c.motDesICMS), 0, "Motivo da desoneração do ICMS");
      }
      break;
    case cst51:
      if (c.modBC != TDeterminacaoBaseIcms::dbiNenhum) modBC(ruf);
      P("N14", "pRedBC", c.pRedBC, ruf, "Percentual da Redução de BC");
      T("N14a", "cBenefRBC", 8, 10, c.cBenefRBC, 0,
        "Código de Benefício Fiscal na UF aplicado ao item quando houver RBC.");
      V("N15", "vBC", c.vBC, ruf, "Valor da BC do ICMS");
      P("N16", "pICMS", c.pICMS, ruf, "Alíquota do imposto");
      V("N16a", "vICMSOp", c.vICMSOp, ruf, "Valor do ICMS");
      P("N16b", "pDif", c.pDif, ruf, "Percentual do diferimento");
      V("N16c", "vICMSDif", c.vICMSDif, ruf, "Valor do ICMS");
      V("N17", "vICMS", c.vICMS, ruf, "Valor do ICMS");
      if (v4 && anyFCP) blockFCP(1, false);
      if (v4 && (c.pFCPDif > 0 || c.vFCPDif > 0 || c.vFCPEfet > 0)) {
        P("N17d", "pFCPDif", c.pFCPDif, 1,
          "Percentual do diferimento do ICMS relativo ao Fundo de Combate à Pobreza (FCP)");
        V("N17e", "vFCPDif", c.vFCPDif, 1, "Valor do ICMS relativo ao Fundo de Combate à Pobreza (FCP) diferido");
        V("N17f", "vFCPEfet", c.vFCPEfet, 0, "Valor efetivo do ICMS relativo ao Fundo de Combate à Pobreza (FCP)");
      }
      break;
    case cst60:
      if (Versao() >= 2) {
        if (c.vBCSTRet > 0 || c.pST > 0 || c.vICMSSubstituto > 0 || c.vICMSSTRet > 0 || r938)
          blockRetained("N26.1", 1, false);
        if (v4 && (c.vBCFCPSTRet > 0 || c.pFCPSTRet > 0 || c.vFCPSTRet > 0))
          grupo::Escrever(*this, g, tables::kICMSFCPSTRet60, c, 0, &taxa);
        if (v4 && (anyEffective || r906)) blockEffective();
      } else {
        V("N21", "vBCST", c.vBCST, 1, "Valor da BC do ICMS ST");
        V("N23", "vICMSST", c.vICMSST, 1, "Valor do ICMS Substituição Tributaria");
      }
      break;
    case cst70:
      modBC(1);
      P("N14", "pRedBC", c.pRedBC, 1, "Percentual da Redução de BC");
      V("N15", "vBC", c.vBC, 1, "Valor da BC do ICMS");
      P("N16", "pICMS", c.pICMS, 1, "Alíquota do imposto");
      V("N17", "vICMS", c.vICMS, 1, "Valor do ICMS");
      if (v4 && anyFCP) blockFCP(1, true);
      blockST(false);
      if (v4 && anyFCPST) blockFCPST(1);
      if (Versao() >= 3 && c.vICMSDeson > 0) blockRelief();
      if (v4 && c.vICMSSTDeson > 0) blockReliefST();
      break;
    case cst90:
    case cstPart90: {
      bool is90 = c.CST == cst90;
      if (c.vBC > 0 || c.vICMS > 0) {
        modBC(1);
        V("N15", "vBC", c.vBC, 1, "Valor da BC do ICMS");
        P("N14", "pRedBC", c.pRedBC, 0, "Percentual da Redução de BC");
        T("N14a", "cBenefRBC", 8, 10, c.cBenefRBC, 0,
          "Código de Benefício Fiscal na UF aplicado ao item quando houver RBC.");
        P("N16", "pICMS", c.pICMS, 1, "Alíquota do imposto");
        if (is90 && v4 && (c.vICMSOp > 0 || c.pDif > 0 || c.vICMSDif > 0)) {
          V("N16b", "vICMSOp", c.vICMSOp, 1, "Valor do ICMS");
          P("N16c", "pDif", c.pDif, 1, "Percentual do diferimento");
          V("N16d", "vICMSDif", c.vICMSDif, 1, "Valor do ICMS");
        }
        V("N17", "vICMS", c.vICMS, 1, "Valor do ICMS");
      }
      if (is90 && v4 && anyFCP) blockFCP(0, false);
      if (v4 && (c.pFCPDif > 0 || c.vFCPDif > 0 || c.vFCPEfet > 0)) {
        P("N17d", "pFCPDif", c.pFCPDif, 1,
          "Percentual do diferimento do ICMS relativo ao Fundo de Combate à Pobreza (FCP)");
        V("N17e", "vFCPDif", c.vFCPDif, 1, "Valor do ICMS relativo ao Fundo de Combate à Pobreza (FCP) diferido");
        V("N17f", "vFCPEfet", c.vFCPEfet, 0, "Valor efetivo do ICMS relativo ao Fundo de Combate à Pobreza (FCP)");
      }
      if (c.vBCST > 0 || c.vICMSST > 0 || c.pICMSST > 0) blockST(true);
      if (is90 && v4 && anyFCPST) blockFCPST(0);
      if (v31 && c.vICMSDeson > 0) blockRelief();
      if (partition || c.CST == cstPart90) blockPartition();
      if (is90 && v4 && c.vICMSSTDeson > 0) blockReliefST();
      break;
    }
    case cstRep41:
    case cstRep60:
      blockRetained("N26a", r938 ? 1 : 0, true);
      if (c.vBCFCPSTRet > 0 || c.pFCPSTRet > 0 || c.vFCPSTRet > 0) {
        V("N27a", "vBCFCPSTRet", c.vBCFCPSTRet, 0, "Valor da Base de Cálculo do FCP");
        P("N27b", "pFCPSTRet", c.pFCPSTRet, 0, "Percentual do ICMS relativo ao Fundo de Combate à Pobreza (FCP)");
        V("N27c", "vFCPSTRet", c.vFCPSTRet, 0, "Valor do ICMS relativo ao Fundo de Combate à Pobreza (FCP)");
      }
      V("N31", "vBCSTDest", c.vBCSTDest, 1, "BC do ICMS ST da UF de destino");
      V("N32", "vICMSSTDest", c.vICMSSTDest, 1, "BC do ICMS ST da UF de destino");
      if (anyEffective || r906) blockEffective();
      break;
    default: break;
  }
}

void TNFeXmlWriter::Gerar_ICMSSN(XNode* g, const TICMS& c) {
  bool v4 = Versao() >= 4;
  bool r938 = DeveForcarTagRejeicao938(), r906 = DeveForcarTagRejeicao906();
  auto V = [&](const char* id, const char* tag, double v, int occ, const char* d) {
    g->AppendChild(AddNode(tcDe2, id, tag, 1, 15, occ, v, d));
  };
  auto P = [&](const char* id, const char* tag, double v, int occ, const char* d) {
    g->AppendChild(AddNode(FormatoValor4ou2, id, tag, 1, PMax(), occ, v, d));
  };
  const grupo::TTaxa taxa{FormatoValor4ou2, PMax()};
  auto blockST = [&]() { grupo::Escrever(*this, g, tables::kICMSST, c, 0, &taxa); };
  auto blockFCPST = [&]() {
    if (v4 && (c.vBCFCPST > 0 || c.pFCPST > 0 || c.vFCPST > 0))
      grupo::Escrever(*this, g, tables::kICMSFCPST, c, 0, &taxa);
  };
  auto credSN = [&]() { grupo::Escrever(*this, g, tables::kICMSCredSN, c, 0, &taxa); };
  bool origOptional = c.CSOSN == csosn102 || c.CSOSN == csosn103 || c.CSOSN == csosn300 || c.CSOSN == csosn400 ||
                      c.CSOSN == csosn900;
  g->AppendChild(AddNode(tcStr, "N11", "orig", 1, 1, origOptional ? 0 : 1, OrigemMercadoriaToStr(c.orig),
                    "Origem da mercadoria"));
  g->AppendChild(AddNode(tcStr, "N12a", "CSOSN", 3, 3, 1, CSOSNIcmsToStr(c.CSOSN),
                    "Código de Situação da Operação – Simples Nacional"));
  switch (c.CSOSN) {
    case csosn101: credSN(); break;
    case csosn201:
      blockST();
      blockFCPST();
      credSN();
      break;
    case csosn202:
    case csosn203:
      blockST();
      blockFCPST();
      break;
    case csosn500:
      if (c.vBCSTRet > 0 || c.pST > 0 || c.vICMSSubstituto > 0 || c.vICMSSTRet > 0 || r938) {
        V("N26", "vBCSTRet", c.vBCSTRet, 1, "Valor da BC do ICMS ST Retido");
        if (v4) {
          P("N26.1", "pST", c.pST, 1, "Alíquota suportada pelo Consumidor Final");
          V("N26b", "vICMSSubstituto", c.vICMSSubstituto, r938 ? 1 : 0, "Valor do ICMS Substituto");
        }
        V("N27", "vICMSSTRet", c.vICMSSTRet, 1, "Valor do ICMS Substituição Tributaria Retido");
      }
      if (v4 && (c.vBCFCPSTRet > 0 || c.pFCPSTRet > 0 || c.vFCPSTRet > 0))
        grupo::Escrever(*this, g, tables::kICMSFCPSTRetSN, c, 0, &taxa);
      if (v4 && (c.pRedBCEfet > 0 || c.vBCEfet > 0 || c.pICMSEfet > 0 || c.vICMSEfet > 0 || r906))
        grupo::Escrever(*this, g, tables::kICMSEfetivo, c, 0, &taxa);
      break;
    case csosn900:
      if (c.vBC > 0 || c.vICMS > 0) {
        g->AppendChild(AddNode(tcStr, "N13", "modBC", 1, 1, 1, DeterminacaoBaseIcmsToStr(c.modBC),
                          "Modalidade de determinação da BC do ICMS"));
        V("N15", "vBC", c.vBC, 1, "Valor da BC do ICMS");
        P("N14", "pRedBC", c.pRedBC, 0, "Percentual da Redução de BC");
        P("N16", "pICMS", c.pICMS, 1, "Alíquota do imposto");
        V("N17", "vICMS", c.vICMS, 1, "Valor do ICMS");
      }
      if (c.vBCST > 0 || c.vICMSST > 0) blockST();
      blockFCPST();
      if (c.pCredSN > 0) credSN();
      break;
    default: break;
  }
}

XNodePtr TNFeXmlWriter::Gerar_IPI(int i) {
  auto& ipi = FNFe.Det[i].Imposto.IPI;
  bool naoTrib = (ipi.CST >= TCstIpi::ipi01 && ipi.CST <= TCstIpi::ipi55);
  if (FNFe.Ide.modelo != 55 || FNFe.Ide.tpImp == tiSimplificadoTipo2) return nullptr;
  if (!Opcoes().GerarTagIPIparaNaoTributado && naoTrib) return nullptr;
  if (ipi.cEnq.empty() && ipi.CST == TCstIpi::ipi00 && ipi.vBC == 0 && ipi.qUnid == 0 && ipi.vUnid == 0 &&
      ipi.pIPI == 0 && ipi.vIPI == 0)
    return nullptr;
  auto e = NewElement("IPI");
  if (Versao() < 4)
    e->AppendChild(AddNode(tcStr, "O02", "clEnq", 1, 5, 0, ipi.clEnq, "Classe de enquadramento do IPI para Cigarros e Bebidas"));
  grupo::Escrever(*this, e.get(), tables::kIPISelo, ipi);
  if (ipi.cEnq.empty()) ipi.cEnq = "999";
  e->AppendChild(AddNode(tcStr, "O06", "cEnq", 3, 3, 1, ipi.cEnq, "Código de Enquadramento Legal do IPI"));
  if (naoTrib) {
    grupo::Escrever(*this, e->AddChild("IPINT"), tables::kIPICST, ipi);
    return e;
  }
  bool porUnidade = ipi.vUnid + ipi.qUnid > 0;
  if (ipi.pIPI + ipi.vBC > 0 && porUnidade)
    wAlerta("O07", "IPITrib", "IPI Tributável",
            "As TAG <vBC> e <pIPI> não podem ser informadas em conjunto com as TAG <qUnid> e <vUnid>");
  auto* t = e->AddChild("IPITrib");
  const grupo::TTaxa taxa{FormatoValor4ou2, PMax()};
  grupo::Escrever(*this, t, tables::kIPICST, ipi);
  grupo::Escrever(*this, t, porUnidade ? tables::kIPIUnidade : tables::kIPIAliquota, ipi, 0, &taxa);
  grupo::Escrever(*this, t, tables::kIPIValor, ipi);
  return e;
}

XNodePtr TNFeXmlWriter::Gerar_II(int i) {
  const auto& item = FNFe.Det[i];
  const auto& ii = item.Imposto.II;
  if (ii.vBc <= 0 && ii.vDespAdu <= 0 && ii.vII <= 0 && ii.vIOF <= 0 && item.Prod.CFOP.rfind('3', 0) != 0)
    return nullptr;
  auto e = NewElement("II");
  grupo::Escrever(*this, e.get(), tables::kII, ii);
  return e;
}

XNodePtr TNFeXmlWriter::Gerar_ISSQN(int i) {
  const auto& s = FNFe.Det[i].Imposto.ISSQN;
  if (!(s.vBC > 0 || s.vAliq > 0 || s.vISSQN > 0 || s.cMunFG >= 1 || !s.cListServ.empty())) return nullptr;
  bool v31 = Versao() >= 3.10 - 1e-9;
  auto e = NewElement("ISSQN");
  e->AppendChild(AddNode(tcDe2, "U02", "vBC", 1, 15, 1, s.vBC, "Valor da Base de Cálculo do ISSQN"));
  e->AppendChild(AddNode(FormatoValor4ou2, "U03", "vAliq", 1, PMax(), 1, s.vAliq, "Alíquota"));
  e->AppendChild(AddNode(tcDe2, "U04", "vISSQN", 1, 15, 1, s.vISSQN, "Valor do Imposto sobre Serviço de Qualquer Natureza"));
  e->AppendChild(AddNode(tcInt, "U05", "cMunFG", 7, 7, 1, s.cMunFG, "Código do Município FG"));
  if (!ValidarCodigoMunicipio(s.cMunFG)) wAlerta("U05", "cMunFG", "Código do Município FG", "Conteúdo inválido");
  std::string numero;
  if (v31) {
    e->AppendChild(AddNode(tcStr, "U06", "cListServ", 5, 5, 1, s.cListServ, "Lista Prestação de Serviços"));
    if (s.cListServ.size() >= 5) numero = s.cListServ.substr(0, 2) + s.cListServ.substr(3, 2);
  } else {
    e->AppendChild(AddNode(tcStr, "U06", "cListServ", 3, 4, 1, s.cListServ, "Lista Prestação de Serviços"));
    numero = s.cListServ;
  }
  if (Opcoes().ValidarListaServicos && !s.cListServ.empty()) {
    int n = 0;
    try {
      n = std::stoi(numero);
    } catch (...) {
      n = 0;
    }
    if (!ValidarCodigoListaServico(n))
      wAlerta("U06", "cListServ", "Lista Prestação de Serviços", "Conteúdo inválido");
  }
  if (Versao() >= 2 && Versao() < 3)
    e->AppendChild(AddNode(tcStr, "U07", "cSitTrib", 1, 1, 1, ISSQNcSitTribToStr(s.cSitTrib), "Código de Tributação do ISSQN"));
  if (!v31) return e;
  grupo::Escrever(*this, e.get(), tables::kISSQNItem, s);
  return e;
}

namespace {
// The group names and the alert of PIS and COFINS; their fields are in
// their tables.
struct ContribNames {
  const char *group, *aliq, *qtde, *nt, *outr, *idOutr, *conflict;
};
const ContribNames kPIS{"PIS", "PISAliq", "PISQtde", "PISNT", "PISOutr", "Q05",
                        "As TAG <vBC> e <pPIS> não podem ser informadas em conjunto com as TAG <qBCProd> e <vAliqProd>"};
const ContribNames kCOFINS{"COFINS", "COFINSAliq", "COFINSQtde", "COFINSNT", "COFINSOutr", "S05",
                           "As TAG <vBC> e <pCOFINS> não podem ser informadas em conjunto com as TAG <qBCProd> e "
                           "<vAliqProd>"};
}  // namespace

// Shared body of PIS and COFINS; code is the two-digit CST, empty for none.
template <class G>
static XNodePtr GerarContrib(TNFeXmlWriter& w, const ContribNames& n, const tables::TTabelasContribuicao& t,
                             const G& grupo, const std::string& code, double vBC, double rate, double value,
                             double qBCProd, double vAliqProd, int modelo) {
  if (code.empty()) return nullptr;
  int cst = std::stoi(code);
  if (modelo != 55 && vBC == 0 && rate == 0 && value == 0 && qBCProd == 0 && vAliqProd == 0 &&
      !((cst >= 4 && cst <= 9) || cst == 49 || cst == 99))
    return nullptr;
  const grupo::TTaxa taxa{w.FormatoValor4ou2, w.FpUsar_tcDe4 ? 7 : 5};
  auto e = w.NewElement(n.group);
  auto escrever = [&](const char* nome, std::initializer_list<std::span<const grupo::TCampo>> runs) {
    auto* g = e->AddChild(nome);
    for (auto campos : runs) grupo::Escrever(w, g, campos, grupo, 0, &taxa);
  };
  if (cst == 1 || cst == 2) {
    escrever(n.aliq, {t.cst, t.aliquota, t.valor});
  } else if (cst == 3) {
    escrever(n.qtde, {t.cst, t.quantidade, t.valor});
  } else if (cst >= 4 && cst <= 9) {
    escrever(n.nt, {t.cst});
  } else {
    if (rate + vBC > 0 && vAliqProd + qBCProd > 0) w.wAlerta(n.idOutr, n.outr, "Grupo PIS outras operações", n.conflict);
    escrever(n.outr, {t.cst, vAliqProd + qBCProd > 0 ? t.quantidade : t.aliquota, t.valor});
  }
  return e;
}

XNodePtr TNFeXmlWriter::Gerar_PIS(int i) {
  const auto& p = FNFe.Det[i].Imposto.PIS;
  if (!FpGerarGrupoPIS) return nullptr;
  return GerarContrib(*this, kPIS, tables::kPIS, p, CSTPISToStr(p.CST), p.vBC, p.pPIS, p.vPIS, p.qBCProd, p.vAliqProd,
                      FNFe.Ide.modelo);
}

XNodePtr TNFeXmlWriter::Gerar_COFINS(int i) {
  const auto& p = FNFe.Det[i].Imposto.COFINS;
  if (!FpGerarGrupoCOFINS) return nullptr;
  return GerarContrib(*this, kCOFINS, tables::kCOFINS, p, CSTCOFINSToStr(p.CST), p.vBC, p.pCOFINS, p.vCOFINS,
                      p.qBCProd, p.vAliqProd, FNFe.Ide.modelo);
}

// Shared body of PISST and COFINSST.
template <class G>
static XNodePtr GerarContribST(TNFeXmlWriter& w, bool pis, const tables::TTabelasContribuicao& t, const G& grupo,
                               double vBC, double rate, double qBCProd, double vAliqProd, double value,
                               const std::string& indSoma, double versao) {
  if (vBC <= 0 && rate <= 0 && qBCProd <= 0 && vAliqProd <= 0 && value <= 0) return nullptr;
  const char* group = pis ? "PISST" : "COFINSST";
  const char* L = pis ? "R" : "T";
  auto id = [L](const char* n) { return std::string(L) + n; };
  if (rate + vBC > 0 && vAliqProd + qBCProd > 0)
    w.wAlerta(id("01"), group, pis ? "Grupo PIS outras operações" : "Grupo de COFINS Substituição Tributária",
              pis ? kPIS.conflict : kCOFINS.conflict);
  auto sum = [&](XNode* e) {
    if (versao >= 4 && !indSoma.empty())
      e->AppendChild(w.AddNode(tcStr, id("07"), pis ? "indSomaPISST" : "indSomaCOFINSST", 1, 1, 1, indSoma,
                          pis ? "Indica se o valor do PIS ST compõe o valor total da NF-e"
                              : "Indica se o valor da COFINS ST compõe o valor total da NF-e"));
  };
  if (vAliqProd + qBCProd <= 0 && rate + vBC <= 0) return nullptr;
  const grupo::TTaxa taxa{w.FormatoValor4ou2, w.FpUsar_tcDe4 ? 7 : 5};
  auto e = w.NewElement(group);
  grupo::Escrever(w, e.get(), vAliqProd + qBCProd > 0 ? t.quantidade : t.aliquota, grupo, 0, &taxa);
  grupo::Escrever(w, e.get(), t.valor, grupo);
  sum(e.get());
  return e;
}

XNodePtr TNFeXmlWriter::Gerar_PISST(int i) {
  const auto& p = FNFe.Det[i].Imposto.PISST;
  return GerarContribST(*this, true, tables::kPISST, p, p.vBc, p.pPis, p.qBCProd, p.vAliqProd, p.vPIS, IndSomaPISSTToStr(p.indSomaPISST),
                        Versao());
}

XNodePtr TNFeXmlWriter::Gerar_COFINSST(int i) {
  const auto& p = FNFe.Det[i].Imposto.COFINSST;
  return GerarContribST(*this, false, tables::kCOFINSST, p, p.vBC, p.pCOFINS, p.qBCProd, p.vAliqProd, p.vCOFINS,
                        IndSomaCOFINSSTToStr(p.indSomaCOFINSST), Versao());
}

XNodePtr TNFeXmlWriter::Gerar_ICMSUFDest(int i) {
  if (!FpGerarGrupoICMSUFDest) return nullptr;
  const auto& u = FNFe.Det[i].Imposto.ICMSUFDest;
  auto e = NewElement("ICMSUFDest");
  const grupo::TTaxa taxa{FormatoValor4ou2, PMax()};
  grupo::Escrever(*this, e.get(), tables::kICMSUFDest, u, Versao(), &taxa);
  return e;
}

XNodePtr TNFeXmlWriter::Gerar_impostoDevol(int i) {
  const auto& item = FNFe.Det[i];
  auto e = NewElement("impostoDevol");
  grupo::Escrever(*this, e.get(), tables::kImpostoDevol, item);
  grupo::Escrever(*this, e->AddChild("IPI"), tables::kImpostoDevolIPI, item);
  return e;
}

std::vector<XNodePtr> TNFeXmlWriter::Gerar_gCred(int i) {
  std::vector<XNodePtr> r;
  const auto& list = FNFe.Det[i].Prod.CredPresumido;
  const grupo::TTaxa taxa{FormatoValor4ou2, PMax()};
  for (const auto& c : list) {
    auto e = CreateElement("gCred");
    grupo::Escrever(*this, e.get(), tables::kGCred, c, 0, &taxa);
    r.push_back(std::move(e));
  }
  if (list.Count() > 4) wAlerta("I05g", "gCred", "Quantidade de Documento Fiscal", std::string(kMaxOcorr) + "4");
  return r;
}

XNodePtr TNFeXmlWriter::Gerar_obsItem(int i) {
  const auto& item = FNFe.Det[i];
  if (item.obsCont.xTexto.empty() && item.obsFisco.xTexto.empty()) return nullptr;
  auto e = NewElement("obsItem");
  auto obs = [&](const TobsItem& o, const char* tag, const char* idC, const char* idT) {
    if (!o.xTexto.empty()) writer_parts::EscreverObs(*this, e.get(), tag, o.xCampo, o.xTexto, idC, idT);
  };
  obs(item.obsCont, "obsCont", "VA03", "VA04");
  obs(item.obsFisco, "obsFisco", "VA06", "VA07");
  return e;
}

}  // namespace quinvo::nfe
