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


// Builds the tax elements of one item, read by index from FNFe.Det. Gerar_ICMS picks the group
// from the CST and the issuer's regime and leaves its content to the single-phase, normal or
// Simples writer. The others follow one pattern: return null when the group does not apply,
// otherwise create the element and fill it from field tables. PIS and COFINS share one template
// and their substitution groups another, so a change there reaches both taxes. Rates take their
// format from the writer's settings, passed as a TTaxa. Gerar_IPI writes a default back into FNFe.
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

// Fills a single-phase ICMS group. These CSTs are routed here before the regime is looked at, so
// Simples issuers use the same groups.
void TNFeXmlWriter::Gerar_ICMSMono(XNode* g, const TICMS& c) {
  grupo::Escrever(*this, g, tables::kICMSOrigCST, c);
  switch (c.CST) {
    case cst02: grupo::Escrever(*this, g, tables::kICMSMono02, c); break;
    case cst15:
      grupo::Escrever(*this, g, tables::kICMSMono02, c);
      grupo::Escrever(*this, g, tables::kICMSMonoReten, c);
      // The rate reduction fields depend on the quantity base, so a zero qBCMono leaves them out.
      if (c.qBCMono != 0) grupo::Escrever(*this, g, tables::kICMSMonoRedAdRem, c);
      break;
    case cst53:
      grupo::Escrever(*this, g, tables::kICMSMonoOp, c);
      // A full deferral goes out with two decimals, since "100.0000" has eight characters and the
      // width is 7; 33.3333 keeps four. The choice is stored in a writer member and stays there
      // after this call.
      FormatoAliq4ou2 = double(c.pDif) == 100 ? tcDe2 : tcDe4;
      {
        const grupo::TTaxa taxa{FormatoAliq4ou2, 7};
        grupo::Escrever(*this, g, tables::kICMSMonoPDif, c, 0, &taxa);
      }
      grupo::Escrever(*this, g, tables::kICMSMonoDif, c);
      break;
    case cst61: grupo::Escrever(*this, g, tables::kICMSMonoRet, c); break;
    default: break;
  }
}

// Fills the group for the normal regime. The flags say which optional blocks hold data, and the
// switch then runs the tables in the order the layout wants for each CST. Reordering the runs
// reorders the XML.
void TNFeXmlWriter::Gerar_ICMSNormal(XNode* g, const TICMS& c) {
  const double versao = Versao();
  // The small tolerance keeps a version number that lands a hair below 3.10 through rounding on
  // the 3.10 side.
  const bool v4 = versao >= 4, v31 = versao >= 3.10 - 1e-9;
  // With either flag set, the matching fields are written even when their amounts are all zero.
  const bool r938 = DeveForcarTagRejeicao938(), r906 = DeveForcarTagRejeicao906();
  const int cUF = FNFe.Ide.cUF;
  const bool exigeUF = cUF == 33 || cUF == 35 || cUF == 41;
  const grupo::TTaxa taxa{FormatoValor4ou2, PMax()};
  auto run = [&](std::span<const grupo::TCampo> campos) { grupo::Escrever(*this, g, campos, c, versao, &taxa); };
  // One positive amount out of three is enough to write the whole FCP block; the flags below work
  // alike for their own blocks.
  const bool anyFCP = c.vBCFCP > 0 || c.pFCP > 0 || c.vFCP > 0;
  const bool anyFCPST = c.vBCFCPST > 0 || c.pFCPST > 0 || c.vFCPST > 0;
  const bool anyFCPDif = c.pFCPDif > 0 || c.vFCPDif > 0 || c.vFCPEfet > 0;
  const bool anyFCPSTRet = c.vBCFCPSTRet > 0 || c.pFCPSTRet > 0 || c.vFCPSTRet > 0;
  const bool anyEffective = c.pRedBCEfet > 0 || c.vBCEfet > 0 || c.pICMSEfet > 0 || c.vICMSEfet > 0;
  // Either the other state or the own-operation percentage marks a sale whose ICMS is shared
  // between states.
  const bool partition = !c.UFST.empty() || c.pBCOp != 0;

  run(tables::kICMSOrigCST);
  switch (c.CST) {
    case cst00:
      run(tables::kICMS00);
      // pFCP and vFCP, without their basis.
      if (v4 && (c.pFCP > 0 || c.vFCP > 0)) run(tables::kICMSFCP.subspan(1));
      break;
    case cst10:
    case cstPart10: {
      // CST 10 with sharing data gets the same body as cstPart10, so the own-ICMS table changes
      // and the sharing fields follow the ST block.
      const bool part = partition || c.CST == cstPart10;
      run(part ? tables::kICMS10Part : tables::kICMS00);
      if (v4 && anyFCP) run(tables::kICMSFCP);
      run(tables::kICMSST);
      if (v4 && anyFCPST) run(tables::kICMSFCPST);
      if (part) run(tables::kICMSPartilha);
      if (v4 && c.vICMSSTDeson > 0) run(tables::kICMSDesonST);
      if (c.CST == cstPart10 && v4 && c.vICMSDeson > 0) run(tables::kICMSDeson);
      break;
    }
    case cst20:
    case cstPart20:
      run(tables::kICMS20);
      if (v4 && anyFCP) run(tables::kICMSFCP);
      // The relief fields arrive with layout 3.10 for plain CST 20, but with layout 4 for its
      // shared variant.
      if (c.vICMSDeson > 0 && ((c.CST == cst20 && v31) || (c.CST == cstPart20 && v4))) run(tables::kICMSDeson);
      break;
    case cst30:
      run(tables::kICMSST);
      if (v4 && anyFCPST) run(tables::kICMSFCPST);
      if (v31 && c.vICMSDeson > 0) run(tables::kICMSDeson);
      break;
    case cst40:
    case cst41:
    case cst50:
      // From 3.10 on the group may hold nothing but origin and CST when there is no relief amount.
      if (v31) {
        if (c.vICMSDeson > 0) run(tables::kICMSDeson40);
      } else {
        // The motive only with a value.
        run(c.vICMS > 0 ? tables::kICMS40Antigo : tables::kICMS40Antigo.first(1));
      }
      break;
    case cst51: {
      // The states that require the body; modBC left out when not given.
      auto corpo = exigeUF ? tables::kICMS51UF : tables::kICMS51;
      // subspan(1) drops the leading field, so modBC must stay first in both tables.
      run(c.modBC != TDeterminacaoBaseIcms::dbiNenhum ? corpo : corpo.subspan(1));
      if (v4 && anyFCP) run(tables::kICMSFCP);
      if (v4 && anyFCPDif) run(tables::kICMSFCPDif);
      break;
    }
    case cst60:
      // Layout 2 split the retained ICMS into optional blocks; version 1 writes its one old table
      // without conditions.
      if (versao >= 2) {
        // The 938 option opens the block without amounts and also swaps in its own table. With the
        // option off and four zero amounts nothing is written here.
        if (c.vBCSTRet > 0 || c.pST > 0 || c.vICMSSubstituto > 0 || c.vICMSSTRet > 0 || r938)
          run(r938 ? tables::kICMSRetido60R938 : tables::kICMSRetido60);
        if (v4 && anyFCPSTRet) run(tables::kICMSFCPSTRet60);
        if (v4 && (anyEffective || r906)) run(tables::kICMSEfetivo);
      } else {
        run(tables::kICMS60Antigo);
      }
      break;
    case cst70:
      // CST 70 is CST 20 plus substitution: reduced own base first, then ST, each followed by its
      // FCP block, with the relief fields last.
      run(tables::kICMS20);
      if (v4 && anyFCP) run(tables::kICMSFCP70);
      run(tables::kICMSST);
      if (v4 && anyFCPST) run(tables::kICMSFCPST);
      if (versao >= 3 && c.vICMSDeson > 0) run(tables::kICMSDeson);
      if (v4 && c.vICMSSTDeson > 0) run(tables::kICMSDesonST);
      break;
    case cst90:
    case cstPart90: {
      // Both situations share this branch, and is90 guards the blocks that the shared variant does
      // not carry.
      const bool is90 = c.CST == cst90;
      // Own ICMS is optional in CST 90. The value is a separate table because the deferral fields
      // come between the rate and it.
      if (c.vBC > 0 || c.vICMS > 0) {
        run(tables::kICMS90);
        if (is90 && v4 && (c.vICMSOp > 0 || c.pDif > 0 || c.vICMSDif > 0)) run(tables::kICMS90Dif);
        run(tables::kICMSValor);
      }
      if (is90 && v4 && anyFCP) run(tables::kICMSFCPOpc);
      if (v4 && anyFCPDif) run(tables::kICMSFCPDif);
      // The ST part opens by itself, so an item can carry substitution amounts with no own ICMS.
      if (c.vBCST > 0 || c.vICMSST > 0 || c.pICMSST > 0) run(tables::kICMSST90);
      if (is90 && v4 && anyFCPST) run(tables::kICMSFCPSTOpc);
      if (v31 && c.vICMSDeson > 0) run(tables::kICMSDeson);
      if (partition || c.CST == cstPart90) run(tables::kICMSPartilha);
      if (is90 && v4 && c.vICMSSTDeson > 0) run(tables::kICMSDesonST);
      break;
    }
    case cstRep41:
    case cstRep60:
      // Retained ICMS is followed by the amounts due to the destination state, which are written
      // without a condition.
      run(r938 ? tables::kICMSRetidoSTR938 : tables::kICMSRetidoST);
      if (anyFCPSTRet) run(tables::kICMSFCPSTRetST);
      run(tables::kICMSSTDestino);
      if (anyEffective || r906) run(tables::kICMSEfetivo);
      break;
    default: break;
  }
}

// Fills the group for Simples issuers, selected by CSOSN instead of CST. The credit fields, where
// present, come after the ST and FCP blocks.
void TNFeXmlWriter::Gerar_ICMSSN(XNode* g, const TICMS& c) {
  const double versao = Versao();
  const bool v4 = versao >= 4;
  const bool r938 = DeveForcarTagRejeicao938(), r906 = DeveForcarTagRejeicao906();
  const grupo::TTaxa taxa{FormatoValor4ou2, PMax()};
  auto run = [&](std::span<const grupo::TCampo> campos) { grupo::Escrever(*this, g, campos, c, versao, &taxa); };
  // Three cases need this block at different points, so its layout and amount tests are kept in
  // one place.
  auto fcpST = [&]() {
    if (v4 && (c.vBCFCPST > 0 || c.pFCPST > 0 || c.vFCPST > 0)) run(tables::kICMSFCPST);
  };
  // For these codes the origin comes from the table that treats it as optional.
  const bool origOptional = c.CSOSN == csosn102 || c.CSOSN == csosn103 || c.CSOSN == csosn300 ||
                            c.CSOSN == csosn400 || c.CSOSN == csosn900;
  run(origOptional ? tables::kICMSOrigOpcCSOSN : tables::kICMSOrigCSOSN);
  switch (c.CSOSN) {
    case csosn101: run(tables::kICMSCredSN); break;
    case csosn201:
      run(tables::kICMSST);
      fcpST();
      run(tables::kICMSCredSN);
      break;
    case csosn202:
    case csosn203:
      run(tables::kICMSST);
      fcpST();
      break;
    case csosn500:
      // Same rule and tables as CST 60 of the normal regime, including the forced form.
      if (c.vBCSTRet > 0 || c.pST > 0 || c.vICMSSubstituto > 0 || c.vICMSSTRet > 0 || r938)
        run(r938 ? tables::kICMSRetido60R938 : tables::kICMSRetido60);
      if (v4 && (c.vBCFCPSTRet > 0 || c.pFCPSTRet > 0 || c.vFCPSTRet > 0)) run(tables::kICMSFCPSTRetSN);
      if (v4 && (c.pRedBCEfet > 0 || c.vBCEfet > 0 || c.pICMSEfet > 0 || c.vICMSEfet > 0 || r906))
        run(tables::kICMSEfetivo);
      break;
    case csosn900:
      // CSOSN 900 is the open case: own ICMS, ST and credit are tested one by one, and with no
      // amounts the group holds just origin and code.
      if (c.vBC > 0 || c.vICMS > 0) run(tables::kICMSSN900);
      if (c.vBCST > 0 || c.vICMSST > 0) run(tables::kICMSST);
      fcpST();
      if (c.pCredSN > 0) run(tables::kICMSCredSN);
      break;
    default: break;
  }
}

// Writes IPI for model 55 notes that are not in the simplified print form. A taxed item gets
// IPITrib with its amounts, a non-taxed one gets IPINT with the CST alone.
XNodePtr TNFeXmlWriter::Gerar_IPI(int i) {
  auto& ipi = FNFe.Det[i].Imposto.IPI;
  // A range test on the enum, so it depends on the order in which the TCstIpi values are declared.
  bool naoTrib = (ipi.CST >= TCstIpi::ipi01 && ipi.CST <= TCstIpi::ipi55);
  if (FNFe.Ide.modelo != 55 || FNFe.Ide.tpImp == tiSimplificadoTipo2) return nullptr;
  if (!Opcoes().GerarTagIPIparaNaoTributado && naoTrib) return nullptr;
  // ipi00 is also what an untouched record may hold, so it counts as no IPI when the framing code
  // and all amounts are empty.
  if (ipi.cEnq.empty() && ipi.CST == TCstIpi::ipi00 && ipi.vBC == 0 && ipi.qUnid == 0 && ipi.vUnid == 0 &&
      ipi.pIPI == 0 && ipi.vIPI == 0)
    return nullptr;
  auto e = NewElement("IPI");
  if (Versao() < 4) grupo::Escrever(*this, e.get(), tables::kIPIClEnq, ipi);
  grupo::Escrever(*this, e.get(), tables::kIPISelo, ipi);
  // Must come after the test above, which reads an empty cEnq as a sign of no data. The default is
  // stored in the document, not just written.
  if (ipi.cEnq.empty()) ipi.cEnq = "999";
  grupo::Escrever(*this, e.get(), tables::kIPICEnq, ipi);
  if (naoTrib) {
    grupo::Escrever(*this, e->AddChild("IPINT"), tables::kIPICST, ipi);
    return e;
  }
  // Unit taxation wins when both kinds of data are present: a vBC of 100 with 10 units at 0.50
  // raises the alert and the fields by unit are written.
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

// Writes import duty when it has an amount or when the operation is an import by its CFOP.
XNodePtr TNFeXmlWriter::Gerar_II(int i) {
  const auto& item = FNFe.Det[i];
  const auto& ii = item.Imposto.II;
  // rfind with position 0 tests the first character alone. CFOP "3102" keeps the group even with
  // zero amounts, while "5102" with zero amounts, or an empty CFOP, returns null.
  if (ii.vBc <= 0 && ii.vDespAdu <= 0 && ii.vII <= 0 && ii.vIOF <= 0 && item.Prod.CFOP.rfind('3', 0) != 0)
    return nullptr;
  auto e = NewElement("II");
  grupo::Escrever(*this, e.get(), tables::kII, ii);
  return e;
}

// Writes the service tax when one of its values, the municipality or the service code is filled.
// The fields after the service code differ by layout: a tax situation in version 2, the kISSQNItem
// table from 3.10 on.
XNodePtr TNFeXmlWriter::Gerar_ISSQN(int i) {
  const auto& s = FNFe.Det[i].Imposto.ISSQN;
  if (!(s.vBC > 0 || s.vAliq > 0 || s.vISSQN > 0 || s.cMunFG >= 1 || !s.cListServ.empty())) return nullptr;
  bool v31 = Versao() >= 3.10 - 1e-9;
  auto e = NewElement("ISSQN");
  const grupo::TTaxa taxa{FormatoValor4ou2, PMax()};
  grupo::Escrever(*this, e.get(), tables::kISSQNValores, s, 0, &taxa);
  if (!ValidarCodigoMunicipio(s.cMunFG)) wAlerta("U05", "cMunFG", "Código do Município FG", "Conteúdo inválido");
  // The service code: "nn.nn" from layout 3.10 on, its digits before.
  grupo::Escrever(*this, e.get(), v31 ? tables::kISSQNListaServ : tables::kISSQNListaServAnterior, s);
  std::string numero;
  // The number is built for the check alone; the field itself has already been written from
  // cListServ.
  if (v31) {
    // "nn.nn": characters 1-2 and 4-5, whatever the text holds there.
    numero = s.cListServ.substr(0, 2) + (s.cListServ.size() > 3 ? s.cListServ.substr(3, 2) : std::string());
  } else {
    numero = s.cListServ;
  }
  if (Opcoes().ValidarListaServicos && !s.cListServ.empty()) {
    int n = 0;
    // stoi throws on text without leading digits and on overflow; both become 0 and go on to the
    // check, so a bad code cannot stop the writing of the note.
    try {
      n = std::stoi(numero);
    } catch (...) {
      n = 0;
    }
    if (!ValidarCodigoListaServico(n))
      wAlerta("U06", "cListServ", "Lista Prestação de Serviços", "Conteúdo inválido");
  }
  if (Versao() >= 2 && Versao() < 3) grupo::Escrever(*this, e.get(), tables::kISSQNSitTrib, s);
  if (!v31) return e;
  grupo::Escrever(*this, e.get(), tables::kISSQNItem, s);
  return e;
}

namespace {
// The group names and the alert of PIS and COFINS; their fields are in
// their tables.
struct ContribNames {
  // Both taxes go through the same code, so their tags, alert id and message are held as data. The
  // order of the members matters, as the two constants below are filled by position.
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
  // Must come before stoi, which throws on an empty text.
  if (code.empty()) return nullptr;
  int cst = std::stoi(code);
  // Outside model 55 a group without amounts is dropped, unless its CST is one that stands without
  // them: on model 65, CST 01 with zeros returns null, while CST 07 still gets its group.
  if (modelo != 55 && vBC == 0 && rate == 0 && value == 0 && qBCProd == 0 && vAliqProd == 0 &&
      !((cst >= 4 && cst <= 9) || cst == 49 || cst == 99))
    return nullptr;
  // The parameter grupo hides the namespace of that name, yet grupo:: still finds the namespace
  // because lookup before :: ignores variables. Width 7 leaves room for the longer rate format, 5
  // for the shorter.
  const grupo::TTaxa taxa{w.FormatoValor4ou2, w.FpUsar_tcDe4 ? 7 : 5};
  auto e = w.NewElement(n.group);
  // Opens the inner group and runs its tables in the order given, so each branch below reads as
  // CST, basis, value.
  auto escrever = [&](const char* nome, std::initializer_list<std::span<const grupo::TCampo>> runs) {
    auto* g = e->AddChild(nome);
    for (auto campos : runs) grupo::Escrever(w, g, campos, grupo, 0, &taxa);
  };
  // The CST fixes the group: 1 and 2 by rate, 3 by quantity, 4 to 9 without tax, and the rest,
  // such as 49 or 99, under other operations.
  if (cst == 1 || cst == 2) {
    escrever(n.aliq, {t.cst, t.aliquota, t.valor});
  } else if (cst == 3) {
    escrever(n.qtde, {t.cst, t.quantidade, t.valor});
  } else if (cst >= 4 && cst <= 9) {
    escrever(n.nt, {t.cst});
  } else {
    // A base of 100 at 1.65 together with 10 units at 0.50 raises the alert, and the quantity
    // fields are then written instead of base and rate.
    if (rate + vBC > 0 && vAliqProd + qBCProd > 0) w.wAlerta(n.idOutr, n.outr, "Grupo PIS outras operações", n.conflict);
    escrever(n.outr, {t.cst, vAliqProd + qBCProd > 0 ? t.quantidade : t.aliquota, t.valor});
  }
  return e;
}

// The switch on the writer comes first, so a disabled group is left out whatever its CST;
// Gerar_COFINS does the same with its own switch.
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
  // Unlike plain PIS and COFINS there is no CST here, so the amounts alone tell whether the group
  // exists.
  if (vBC <= 0 && rate <= 0 && qBCProd <= 0 && vAliqProd <= 0 && value <= 0) return nullptr;
  const char* group = pis ? "PISST" : "COFINSST";
  const char* L = pis ? "R" : "T";
  // The two groups number their fields alike and differ in the letter: "07" becomes R07 for PIS
  // and T07 for COFINS.
  auto id = [L](const char* n) { return std::string(L) + n; };
  if (rate + vBC > 0 && vAliqProd + qBCProd > 0)
    w.wAlerta(id("01"), group, pis ? "Grupo PIS outras operações" : "Grupo de COFINS Substituição Tributária",
              pis ? kPIS.conflict : kCOFINS.conflict);
  // Tells whether the ST value counts in the note total. It exists from layout 4 on and is left
  // out when the indicator has no text.
  auto sum = [&](XNode* e) {
    if (versao >= 4 && !indSoma.empty())
      e->AppendChild(w.AddNode(tcStr, id("07"), pis ? "indSomaPISST" : "indSomaCOFINSST", 1, 1, 1, indSoma,
                          pis ? "Indica se o valor do PIS ST compõe o valor total da NF-e"
                              : "Indica se o valor da COFINS ST compõe o valor total da NF-e"));
  };
  // A value alone passes the first test but stops here: with a value of 10 and neither base, rate
  // nor quantity, the group is not written.
  if (vAliqProd + qBCProd <= 0 && rate + vBC <= 0) return nullptr;
  const grupo::TTaxa taxa{w.FormatoValor4ou2, w.FpUsar_tcDe4 ? 7 : 5};
  auto e = w.NewElement(group);
  // Quantity again takes precedence over base and rate. The value table follows without the rate
  // format, which concerns the basis fields.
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

// Has no test of the amounts: Gerar_Imposto calls it when pICMSInterPart is above zero, and the
// switch here can still suppress it.
XNodePtr TNFeXmlWriter::Gerar_ICMSUFDest(int i) {
  if (!FpGerarGrupoICMSUFDest) return nullptr;
  const auto& u = FNFe.Det[i].Imposto.ICMSUFDest;
  auto e = NewElement("ICMSUFDest");
  const grupo::TTaxa taxa{FormatoValor4ou2, PMax()};
  grupo::Escrever(*this, e.get(), tables::kICMSUFDest, u, Versao(), &taxa);
  return e;
}

// Expects a returned percentage above zero, which Gerar_Det tests. The IPI child is created
// without a condition.
XNodePtr TNFeXmlWriter::Gerar_impostoDevol(int i) {
  const auto& item = FNFe.Det[i];
  auto e = NewElement("impostoDevol");
  grupo::Escrever(*this, e.get(), tables::kImpostoDevol, item);
  grupo::Escrever(*this, e->AddChild("IPI"), tables::kImpostoDevolIPI, item);
  return e;
}

// Returns detached nodes, one for each presumed credit, and leaves it to Gerar_Prod to place them
// among the product fields. An empty list gives an empty vector.
std::vector<XNodePtr> TNFeXmlWriter::Gerar_gCred(int i) {
  std::vector<XNodePtr> r;
  const auto& list = FNFe.Det[i].Prod.CredPresumido;
  const grupo::TTaxa taxa{FormatoValor4ou2, PMax()};
  for (const auto& c : list) {
    auto e = CreateElement("gCred");
    grupo::Escrever(*this, e.get(), tables::kGCred, c, 0, &taxa);
    r.push_back(std::move(e));
  }
  // A fifth credit is still returned with the others; the limit of 4 only raises the alert.
  if (list.Count() > 4) wAlerta("I05g", "gCred", "Quantidade de Documento Fiscal", std::string(kMaxOcorr) + "4");
  return r;
}

// Joins the taxpayer's and the tax authority's remarks on the item. The text decides: a field name
// without text does not open the group, and null is returned when both texts are empty.
XNodePtr TNFeXmlWriter::Gerar_obsItem(int i) {
  const auto& item = FNFe.Det[i];
  if (item.obsCont.xTexto.empty() && item.obsFisco.xTexto.empty()) return nullptr;
  auto e = NewElement("obsItem");
  // Tests each remark again, since the group may have been opened by the other one.
  auto obs = [&](const TobsItem& o, const char* tag, const char* idC, const char* idT) {
    if (!o.xTexto.empty()) writer_parts::EscreverObs(*this, e.get(), tag, o.xCampo, o.xTexto, idC, idT);
  };
  obs(item.obsCont, "obsCont", "VA03", "VA04");
  obs(item.obsFisco, "obsFisco", "VA06", "VA07");
  return e;
}

}  // namespace quinvo::nfe
