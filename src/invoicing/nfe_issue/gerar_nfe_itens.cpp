// The item loop of the NF-e build: product data, ICMS by CST or CSOSN, the
// interstate DIFAL, IPI, II, PIS, COFINS, ISSQN, the approximate tax and the
// item value fields.
#include <algorithm>
#include <cmath>

#include "core/text/text_routines.h"
#include "invoicing/nfe_issue/build_parts.h"
#include "platform/base/convert.h"
#include "platform/base/number.h"
#include "platform/base/text.h"

namespace quinvo::invoicing::build {

namespace {

using nfe::Currency;

double RoundHalfEven2(double x) { return RoundHalfEven(x, 2); }

// Exact text comparison: "6" and "06" are different entries, so callers list both spellings where
// both can occur.
bool Um(std::string_view valor, std::initializer_list<std::string_view> lista) {
  return std::find(lista.begin(), lista.end(), valor) != lista.end();
}

// A share of a total over n items, in cents as the document carries it; the
// last one takes what is left (never below zero), so the shares add up to
// the total as written.
struct Rateio {
  double total = 0;
  int n = 0;
  // Running sum of the shares handed out so far; it is what lets the last share be computed as a
  // remainder.
  double dado = 0;
  // Call it once per item, in ascending index order, on the same object: the last index takes
  // total - dado, which is right only when the earlier shares were already taken. Example: 10.00
  // over 3 items with parte 3.333 gives 3.33, 3.33 and then 10.00 - 6.66 = 3.34.
  double Parte(int indice, double parte) {
    double p = indice == n - 1 ? total - dado : parte;
    p = std::max(0.0, std::round(p * 100) / 100);
    dado += p;
    return p;
  }
};

// The last three digits of the accepted CFOPs; CFOPSN900 checks the leading digit apart from them.
const std::initializer_list<std::string_view> kCFOPsSN900 = {"201", "202", "208", "209", "210", "410", "411",
                                                             "412", "413", "503", "553", "555", "556", "660",
                                                             "661", "662", "913", "918", "919", "921", "949"};

// Expects the dotted form: "5.202" has five characters, a dot in second place, the leading digit 5
// and "202" in the list, so it matches, while "5202" does not. The 404 ending is accepted for
// groups 5 and 6 alone, which is why it stands outside the list.
bool CFOPSN900(const std::string& cfop) {
  if (cfop == "5.404" || cfop == "6.404") return true;
  if (cfop.size() != 5 || cfop[1] != '.') return false;
  if (!Um(cfop.substr(0, 1), {"1", "2", "5", "6"})) return false;
  return Um(cfop.substr(2), kCFOPsSN900);
}

// Text that is no number counts as 0; a number outside 0 to 3 leaves modBC as it was, so the cast
// never produces a value beyond the range tested.
void ModBC(const ItemVendaNFe& it, nfe::TICMS& icms) {
  auto n = convert::TryParseInteger(Trim(it.modBC_NFe));
  int k = n ? static_cast<int>(*n) : 0;
  if (k >= 0 && k <= 3) icms.modBC = static_cast<nfe::TDeterminacaoBaseIcms>(k);
}

// Works as ModBC does, but text that is no number counts as 4 and the accepted range is 0 to 5.
void ModBCST(const ItemVendaNFe& it, nfe::TICMS& icms) {
  auto n = convert::TryParseInteger(Trim(it.modBCST_NFe));
  int k = n ? static_cast<int>(*n) : 4;
  if (k >= 0 && k <= 5) icms.modBCST = static_cast<nfe::TDeterminacaoBaseIcmsST>(k);
}

// The IPI CST of the item for the movement: entries 00 to 05 and 49, exits 50
// to 55 and 99; a text that is no number gives 49 or 50.
void CSTIPIPorMovimento(const ItemVendaNFe& it, const std::string& movimento, nfe::TIPI& ipi) {
  auto n = convert::TryParseInteger(Trim(it.CSTIPI_NFe));
  // -1 means "write nothing": it remains for a movement that is neither of the two texts below and
  // is also the result for a number outside the movement's list.
  int k = -1;
  if (movimento == "ENTRADA") k = n ? (Um(std::to_string(*n), {"0", "1", "2", "3", "4", "5", "49"}) ? int(*n) : -1) : 49;
  if (movimento == "SAÍDA")
    k = n ? (Um(std::to_string(*n), {"50", "51", "52", "53", "54", "55", "99"}) ? int(*n) : -1) : 50;
  if (k < 0) return;
  // The number is padded back to two digits for the converter, so an item text of "5" or "05" on
  // an entry becomes "05".
  std::string cod = (k < 10 ? "0" : "") + std::to_string(k);
  bool ok = false;
  auto cst = nfe::StrToCstIpi(ok, cod);
  if (ok) ipi.CST = cst;
}

}  // namespace

// Adds one Det entry per sale item and fills it in a fixed order: product, shares of the sale's
// amounts, ICMS, DIFAL, other taxes, approximate tax and last the item value. The steps talk to
// each other through det, the item and CodSitTribItem, and they add to the note totals in r, so
// moving one changes what the later ones read.
void Construcao::Itens() {
  int n = static_cast<int>(v.Itens.size());
  double despesas = Num(v.DespesasAcessorias);
  double frete = Num(v.ValorFrete), seguro = Num(v.ValorSeguro), desconto = Num(v.Descontos);
  double totalProdutos = convert::TryParseFloat(Trim(v.ValorTotalProdutos)).value_or(1.0);
  // Checked before the loop, so the refusal comes before any item is added; the discount is later
  // divided by this total.
  if (desconto > 0 && totalProdutos == 0)
    throw Recusa{"Não é possível ratear o desconto: o Valor Total dos Produtos está zerado!", ""};
  // These live across the whole loop because each one remembers what it has already given out.
  // With no items the loop does not run, so the divisions by n inside it are not reached.
  Rateio rFrete{frete, n}, rSeguro{seguro, n}, rDespesas{despesas, n}, rDesconto{desconto, n};
  for (int i = 0; i < n; ++i) {
    if (v.ProcessarMensagens) v.ProcessarMensagens();
    // A reference, not a copy: ICMSSimples writes the computed ICMS back into the sale's own item.
    ItemVendaNFe& it = v.Itens[static_cast<size_t>(i)];
    auto& det = nfe->Det.New();
    // Must come first, because the discount share and the tax bases below read the vProd that it
    // sets.
    Produto(it, det, i);
    auto& p = det.Prod;
    // With UsarFreteProduto the freight was already taken from the item in Produto, and the equal
    // split must not replace it.
    if (!v.UsarFreteProduto) p.vFrete = rFrete.Parte(i, frete / n);
    p.vSeg = rSeguro.Parte(i, seguro / n);
    if (rt) AtividadeSimples(it, p);
    // Zeroed after Produto and before the taxes. From here on anything based on vProd sees 0, so
    // the Complemento branches of the tax methods take their amounts from the item line or from
    // the sale's totals.
    if (v.Complemento) {
      p.qCom = 0;
      p.qTrib = 0;
      p.vUnCom = 0;
      p.vProd = 0;
      p.vUnTrib = 0;
    }
    // A returned item's value is its product value (replaced by the item
    // value fields when they are written).
    if (Devolucao()) det.vItem = p.vProd;
    // The discount is split by product value, not equally: 10.00 over items of 30.00 and 70.00
    // gives 3.00 to the first and the remaining 7.00 to the second.
    if (desconto > 0 && !v.Complemento)
      p.vDesc = rDesconto.Parte(i, RoundHalfEven2(desconto * static_cast<double>(p.vProd) / totalProdutos));
    // Freight and expenses have to be in place before the taxes run, since the CSOSN 900 base and
    // the PIS and COFINS base can include vFrete and vOutro.
    p.vOutro = rDespesas.Parte(i, despesas / n);
    p.IndTot = RemoveCaracteresEspeciais(it.CFOP) == "5933" ? nfe::TIndicadorTotal::itNaoSomaTotalNFe
                                                           : nfe::TIndicadorTotal::itSomaTotalNFe;
    // Taxes, in their order.
    CodSitTribItem = RemoveCaracteresEspeciais(it.CodSitTrib);
    // CodSitTribItem has just been set for this item and is read by the ICMS, DIFAL and
    // approximate tax methods. CRT 2 and 3 read it as a CST, CRT 1 as a CSOSN; another CRT gets
    // neither ICMS nor DIFAL. Difal follows the ICMS because it takes its base from the ICMS
    // group.
    if (v.CRT == 2 || v.CRT == 3) {
      ICMSNormal(it, det);
      Difal(it, det);
    } else if (v.CRT == 1) {
      ICMSSimples(it, det);
      Difal(it, det);
    }
    // Runs after the ICMS: the PIS and COFINS base may subtract vICMS, and their ST variant
    // depends on the CST or CSOSN chosen there.
    OutrosTributos(it, det);
    if (!it.xPed.empty()) p.xPed = it.xPed;
    if (!it.nItemPed.empty()) p.nItemPed = it.nItemPed;
    if (!it.infAdProd.empty()) det.infAdProd = it.infAdProd;
    Aproximado(it, det);
    if (rt) ReformaItem(it, det);
    // In the tax-reform build an entry with CFOP 1604 skips ValoresItem, so its vItem is not
    // recalculated and nothing is added to TotalVItemNFe.
    bool entrada1604 = nfe->Ide.tpNF == dfe::tnEntrada && p.CFOP == "1604";
    if (r.GerarValorItemNFe && !(rt && entrada1604)) ValoresItem(det);
    // Advanced at the end, because Produto writes the current number as nItem. It is a member and
    // is not reset here, so numbering carries on from the value it had before the call.
    ++NumeroItemNFe;
  }
}

// Copies the item's product data and rounds quantities and prices to the configured decimals. It
// also fills the fuel, import and return groups when they apply. It sets vProd before discount,
// complement or taxes touch it.
void Construcao::Produto(ItemVendaNFe& it, nfe::TDetCollectionItem& det, int /*indice*/) {
  auto& p = det.Prod;
  p.nItem = NumeroItemNFe;
  // A code starting with "LANCLIVRE-" is replaced by the item's entry number; rfind with position
  // 0 is a prefix test.
  p.cProd = it.CodProduto.rfind("LANCLIVRE-", 0) == 0 ? std::to_string(it.NumeroLanc) : it.CodProduto;
  // "SEM GTIN" is the text the NF-e layout takes for a product without a barcode, so the field is
  // not left empty. The taxed unit gets the same code.
  p.cEAN = it.CodBarras.empty() ? "SEM GTIN" : it.CodBarras;
  p.cEANTrib = p.cEAN;
  p.xProd = it.Descricao;
  p.NCM = RemoveCaracteresEspeciais(it.NCM);
  p.CEST = RemoveCaracteresEspeciais(it.CEST);
  // The manufacturer's CNPJ goes along with the scale indicator: when the indicator is empty,
  // CNPJFab is not written even if the item has one.
  if (!it.indEscala.empty()) {
    if (it.indEscala == "S") p.indEscala = nfe::TIndEscala::ieRelevante;
    if (it.indEscala == "N") p.indEscala = nfe::TIndEscala::ieNaoRelevante;
    p.CNPJFab = RemoveCaracteresEspeciais(it.CNPJFab);
  }
  p.cBenef = RemoveCaracteresEspeciais(it.cBenef);
  p.CFOP = RemoveCaracteresEspeciais(it.CFOP);
  p.uCom = it.Unidade;
  p.qCom = Abnt(it.Quantidade, CasasQtde());
  p.vUnCom = Abnt(it.ValorUnitItem, CasasVlUnit());
  p.vProd = Abnt(it.ValorTotalItem, CasasVlTot());
  // Unit, quantity and unit price of the taxed side fall back to the commercial ones one by one,
  // with empty or 0 meaning "not given". An item with only its own taxed quantity still uses the
  // commercial unit and price.
  p.uTrib = it.UnidadeTrib.empty() ? it.Unidade : it.UnidadeTrib;
  p.qTrib = Abnt(it.QuantidadeTrib == 0 ? it.Quantidade : it.QuantidadeTrib, CasasQtde());
  p.vUnTrib = Abnt(it.ValorUnitItemTrib == 0 ? it.ValorUnitItem : it.ValorUnitItemTrib, CasasVlUnit());
  if (v.UsarFreteProduto) p.vFrete = Abnt(it.ValorFreteItem, 2);
  // Fuel.
  if (Um(it.CFOP, {"5.655", "5.656", "6.655", "6.656"}) && v.PerguntaDoisCampos) {
    // Asked once for each item with one of these CFOPs, which are compared in dotted form. When
    // the dialog returns no answer the fuel group is left untouched.
    auto resp = v.PerguntaDoisCampos("Combustível", "Cód. Produto ANP:", "Descrição ANP:");
    if (resp) {
      p.comb.cProdANP = static_cast<int>(Int(resp->first));
      p.comb.descANP = resp->second;
      p.comb.qTemp = Abnt(it.Quantidade, CasasQtde());
      p.comb.UFcons = v.Cliente.UF_NF;
    }
  }
  // Import declaration.
  if (v.Importacao) {
    // The count includes the item itself, so it is at least 1 and can serve as the addition number
    // when none was typed.
    int mesmoNCM = static_cast<int>(
        std::count_if(v.Itens.begin(), v.Itens.end(), [&](const ItemVendaNFe& o) { return o.NCM == it.NCM; }));
    p.EXTIPI = it.EXTIPI_Imp;
    auto& di = p.DI.New();
    di.nDi = it.NumDoc_Imp;
    // A date that does not parse leaves the field as it was instead of stopping the build; the
    // clearance date below is handled the same way.
    auto d1 = convert::TryParseDate(Trim(it.DataDoc_Imp));
    if (d1) di.dDi = MakeDateTime(*d1);
    di.xLocDesemb = it.LocalDesemb_Imp;
    di.UFDesemb = it.UFDesemb_Imp;
    auto d2 = convert::TryParseDate(Trim(it.DataDesemb_Imp));
    if (d2) di.dDesemb = MakeDateTime(*d2);
    // The codes start at 1 and the enumeration at 0, hence the minus 1: code 7 becomes value 6. A
    // code outside the range leaves the field unset; the import form below follows the same
    // pattern.
    long long via = Int(Codigo(it.ViaTransporte_Imp));
    if (via >= 1 && via <= 13) di.tpViaTransp = static_cast<nfe::TTipoViaTransp>(via - 1);
    long long forma = Int(Codigo(it.FormaImportacao_Imp));
    if (forma >= 1 && forma <= 3) di.tpIntermedio = static_cast<nfe::TTipoIntermedio>(forma - 1);
    // The third party's data is written for these two forms alone, and here the full text is
    // compared rather than the code, so changing the wording of the options breaks this test.
    if (it.FormaImportacao_Imp == "2-POR CONTA E ORDEM" || it.FormaImportacao_Imp == "3-POR ENCOMENDA") {
      di.CNPJ = Emp(4);
      di.UFTerceiro = Emp(8);
    }
    di.cExportador = it.CodExportador_Imp;
    auto& adi = di.adi.New();
    // An addition number that is not one stops the build with the converter's error.
    adi.nAdicao = Trim(it.nAdicao_Imp).empty()
                      ? mesmoNCM
                      : static_cast<int>(convert::ParseInteger(Trim(it.nAdicao_Imp), "nAdicao_Imp"));
    adi.nSeqAdi = it.NumeroLanc;
    // Without a manufacturer code the product code stands in, so the field is filled either way as
    // long as the item has a code.
    adi.cFabricante = Trim(it.cFabricante_Imp).empty() ? it.CodProduto : it.cFabricante_Imp;
    adi.vDescDI = 0;
  }
  // Return of goods: the returned document per item.
  if (Devolucao()) {
    p.indBemMovelUsado = nfe::TindBemMovelUsado::ibmuNenhum;
    auto& ref = det.DFeReferenciado.New();
    ref.chaveAcesso = it.ChaveAcessoDFeRef;
    ref.nItem = it.ItemDFeRef;
  }
}

// ---- ICMS ------------------------------------------------------------------

namespace {

// The ICMS pieces shared by the CST and CSOSN branches. It holds references to the builder, the
// item and the ICMS group, so it is made anew for each item and must not outlive them. The FCP
// pieces also add to the note totals: calling one twice for an item counts it twice.
struct Regras {
  Construcao& c;
  const ItemVendaNFe& it;
  nfe::TICMS& icms;
  // AliquotaDescVenda is used as an amount of money here, not as a rate: a vProd of 100 with 10 in
  // that field gives 90.
  double LiquidoItem(const nfe::TDetCollectionItem& det) const {
    return static_cast<double>(det.Prod.vProd) - it.AliquotaDescVenda;
  }
  // Call it after vBC has its final value, since that is the base it copies. A base of 1000 at 2%
  // gives 20, which is also added to the note total.
  void FCP() {
    if (it.AliquotaFCP > 0) {
      icms.vBCFCP = icms.vBC;
      icms.pFCP = it.AliquotaFCP;
      icms.vFCP = icms.pFCP * icms.vBC / 100;
      c.r.TotalFCPNFe += icms.vFCP;
    }
  }
  // Uses the same item rate as FCP but on vBCST, so ST, or whatever else fills vBCST, has to come
  // first.
  void FCPST() {
    if (it.AliquotaFCP > 0) {
      icms.vBCFCPST = icms.vBCST;
      icms.pFCPST = it.AliquotaFCP;
      icms.vFCPST = icms.pFCPST * icms.vBCST / 100;
      c.r.TotalFCPSTNFe += icms.vFCPST;
    }
  }
  void ST() {
    icms.vBCST = it.BaseICMSST;
    icms.pICMSST = it.AliquotaICMSST;
    icms.vICMSST = it.ValorICMSST;
  }
  void DesonST() {
    if (it.vICMSSTDeson > 0) {
      icms.vICMSSTDeson = it.vICMSSTDeson;
      // With a relieved ST amount the reason must be a number, otherwise the converter's error
      // stops the build. A number other than 3, 9 or 12 writes the amount without setting a
      // reason.
      long long m = convert::ParseInteger(Trim(it.motDesICMSST), "motDesICMSST");
      if (m == 3) icms.motDesICMSST = nfe::TMotivoDesoneracaoICMS::mdiProdutorAgropecuario;
      if (m == 9) icms.motDesICMSST = nfe::TMotivoDesoneracaoICMS::mdiOutros;
      if (m == 12) icms.motDesICMSST = nfe::TMotivoDesoneracaoICMS::mdiOrgaoFomento;
    }
  }
  void FCPDif() {
    icms.pFCPDif = it.pFCPDif;
    icms.vFCPDif = it.vFCPDif;
    icms.vFCPEfet = it.vFCPEfet;
  }
  // Text without a number gives mdiOutros, while a number the converter does not know leaves the
  // reason as it was.
  void Motivo() {
    std::string cod = Trim(Codigo(it.MotDesICMS_NFe));
    auto n = convert::TryParseInteger(cod);
    if (!n) {
      icms.motDesICMS = nfe::TMotivoDesoneracaoICMS::mdiOutros;
      return;
    }
    bool ok = false;
    auto m = nfe::StrToMotivoDesoneracaoICMS(ok, std::to_string(*n));
    if (ok) icms.motDesICMS = m;
  }
  // Does nothing without a previously withheld amount. The base is the net item value and is set
  // before the FCP part, which copies it; the same base and amount are repeated in the destination
  // fields.
  void RetidoST(const nfe::TDetCollectionItem& det) {
    if (it.ValorICMSRetAntComp > 0) {
      icms.vBCSTRet = LiquidoItem(det);
      icms.vICMSSTRet = it.ValorICMSRetAntComp;
      if (it.AliquotaICMSFCPRetAntComp > 0) {
        icms.pST = it.AliquotaICMSFCPRetAntComp;
        icms.vBCFCPSTRet = icms.vBCSTRet;
        icms.pFCPSTRet = it.AliquotaICMSFCPRetAntComp;
        icms.vFCPSTRet = icms.pFCPSTRet * icms.vBCSTRet / 100;
        c.r.TotalFCPSTRetNFe += icms.vFCPSTRet;
      }
      icms.vBCSTDest = LiquidoItem(det);
      icms.vICMSSTDest = it.ValorICMSRetAntComp;
    }
  }
  // Emp(68) chooses the source of the rate: empty or "1 - FIXO" uses the fixed rate in Emp(43),
  // any other text asks for the rate by CFOP. When neither source yields a rate the credit fields
  // stay untouched. Example: a base of 200 at 1.25% gives a credit of 2.50.
  void Credito(const nfe::TDetCollectionItem& det, double base) {
    std::string tipo = c.Emp(68);
    if (!tipo.empty() && tipo != "1 - FIXO") {
      double aliq = c.v.AliquotaCredSNPorCFOP ? c.v.AliquotaCredSNPorCFOP(it.CFOP) : 0;
      if (aliq > 0) {
        icms.pCredSN = Abnt(aliq, 2);
        icms.vCredICMSSN = aliq * base / 100;
      }
    } else if (!c.Emp(43).empty()) {
      double aliq = Num(c.Emp(43));
      icms.pCredSN = aliq;
      icms.vCredICMSSN = aliq * base / 100;
    }
    (void)det;
  }
};

}  // namespace

// Reads the code as one origin digit plus a two-digit CST: "060" is origin 0 and CST 60. A code
// shorter than three characters leaves cst empty, so the CST becomes cstVazio and none of the
// branches below writes values.
void Construcao::ICMSNormal(ItemVendaNFe& it, nfe::TDetCollectionItem& det) {
  auto& icms = det.Imposto.ICMS;
  Regras g{*this, it, icms};
  const std::string& cod = CodSitTribItem;
  if (cod.size() >= 1 && cod[0] >= '0' && cod[0] <= '8') icms.orig = static_cast<dfe::TOrigemMercadoria>(cod[0] - '0');
  std::string cst = cod.size() >= 3 ? cod.substr(1, 2) : std::string();
  dfe::TCSTIcms valor = dfe::cstVazio;
  if (Um(cst, {"00", "10", "20", "30", "40", "41", "50", "51", "60", "70", "90"})) dfe::TryStrToCSTICMS(cst, valor);
  icms.CST = valor;
  ModBC(it, icms);
  if (Um(cst, {"10", "20", "30", "70", "90"})) ModBCST(it, icms);
  // Suspension holds back the issuer's own ICMS. CST 10 and 70 still write their ST fields,
  // whereas CST 51 and 90 skip their whole group.
  bool suspenso = v.SuspensaoICMS;
  double liquido = g.LiquidoItem(det);
  auto desoneracao = [&] {
    if (ClienteDesonerado()) {
      // The relieved amount is worked out from quantity times unit price less the discount, not
      // from vProd: 10 units at 20.00 without discount at 12% give 24.00.
      double d = ArredTexto(it.AliquotaICMSVenda * (it.Quantidade * it.ValorUnitItem - it.AliquotaDescVenda) / 100);
      icms.vICMSDeson = d;
      r.TotalICMSDesonNFe += static_cast<double>(icms.vICMSDeson);
      icms.motDesICMS = nfe::TMotivoDesoneracaoICMS::mdiSuframa;
    }
    g.Motivo();
  };
  // With a zero rate a CST 00 item keeps only the origin, the CST and the base mode. Inside, the
  // first case that applies wins: DIFAL values prepared for the item, suspension (which writes
  // nothing), complement, import, then the calculated base.
  if (cst == "00" && it.AliquotaICMSVenda > 0) {
    if (v.DifalNaoContribuinteCST00) {
      // When the option is on but the item has no prepared values, no base or ICMS is written; the
      // code does not fall back to the calculation below.
      if (it.DIFALCST00) {
        icms.vBC = it.DIFALCST00->BaseCalcICMS;
        icms.pICMS = it.DIFALCST00->AliquotaICMS;
        icms.vICMS = it.DIFALCST00->ValorICMS;
      }
    } else if (suspenso) {
    } else if (v.Complemento) {
      icms.vBC = it.ValorTotalItem;
      icms.pICMS = it.AliquotaICMSVenda;
      icms.vICMS = icms.pICMS * icms.vBC / 100;
    } else if (v.Importacao) {
      icms.vBC = it.BaseCalcICMS_Imp;
      icms.pICMS = it.AliquotaICMSVenda;
      icms.vICMS = it.ValorICMS_Imp;
      g.FCP();
    } else {
      // The sale's freight, IPI or expenses are spread equally over the CST 00 items; the minimum
      // of 1 keeps the division defined when the count is 0.
      int nCST00 = std::max(1, v.QtdeItensCST00);
      double base = 0;
      using C = VendaNFe::Calculo;
      // The option tests are separate ifs that each overwrite base, so the last one switched on
      // wins: expenses over freight taxes over freight. Example for a final consumer: net 100,
      // freight 30, no IPI and 3 items give 100 + 30 / 3 = 110. A calculation type outside these
      // branches leaves the base at 0.
      if (v.TipoCalculo == C::ConsumidorFinal) {
        base = liquido + it.ValorIPIVenda;
        if (v.FreteBaseConsumo) base = liquido + (Num(v.ValorFrete) + v.ValorTotalIPINFe) / nCST00;
        if (v.ImpostosFreteBase) base = liquido + (v.ValorICMSFrete + v.ValorIPIFrete + v.ValorTotalIPINFe) / nCST00;
        if (v.DespesasBaseICMS) base = liquido + (Num(v.DespesasAcessorias) + v.ValorTotalIPINFe) / nCST00;
      } else if (v.TipoCalculo == C::Industrializacao || v.TipoCalculo == C::SubstituicaoTributaria) {
        // Same options as for the final consumer, but the IPI stays out of the base.
        base = liquido;
        if (v.FreteBaseConsumo) base = liquido + Num(v.ValorFrete) / nCST00;
        if (v.ImpostosFreteBase) base = liquido + (v.ValorICMSFrete + v.ValorIPIFrete) / nCST00;
        if (v.DespesasBaseICMS) base = liquido + Num(v.DespesasAcessorias) / nCST00;
      }
      icms.vBC = base;
      icms.pICMS = it.AliquotaICMSVenda;
      icms.vICMS = ArredTexto(icms.pICMS * icms.vBC / 100);
      g.FCP();
    }
  } else if (cst == "10") {
    if (!suspenso) {
      icms.vBC = v.FreteBaseICMSItem + liquido;
      icms.pICMS = it.AliquotaICMSVenda;
      icms.vICMS = icms.pICMS * icms.vBC / 100;
    }
    // ST goes before FCPST because that one copies vBCST; in the same way FCP relies on the vBC
    // set above.
    g.ST();
    g.FCP();
    g.FCPST();
    g.DesonST();
    g.FCPDif();
  } else if (cst == "20") {
    // Three sources for the amounts: a complement uses the sale's complementary base and computes
    // the tax, an ordinary sale copies the item's reduced base and value, and an import copies its
    // import amounts. FCP then works on whichever base was written.
    if (!suspenso) {
      if (v.Complemento) {
        icms.vBC = v.BaseCalculoComplemento;
        icms.pICMS = it.AliquotaICMSVenda;
        icms.vICMS = icms.pICMS * icms.vBC / 100;
      } else if (!v.Importacao) {
        icms.pRedBC = it.AliquotaICMSRedVenda;
        icms.vBC = it.BaseICMSRedVenda;
        icms.pICMS = it.AliquotaICMSVenda;
        icms.vICMS = it.ValorICMSRedVenda;
        g.Motivo();
      } else {
        icms.vBC = it.BaseCalcICMS_Imp;
        icms.pICMS = it.AliquotaICMSVenda;
        icms.vICMS = it.ValorICMS_Imp;
      }
      g.FCP();
    }
    desoneracao();
    g.RetidoST(det);
  } else if (cst == "30") {
    g.ST();
    g.Motivo();
    g.FCPST();
  } else if (cst == "40" || cst == "50") {
    desoneracao();
  } else if (cst == "41") {
    desoneracao();
    g.RetidoST(det);
  } else if (cst == "51") {
    // Without a rate, or under suspension, the item goes out with its CST but without base, tax,
    // FCP or deferral amounts.
    if (it.AliquotaICMSVenda > 0 && !suspenso) {
      icms.pRedBC = it.AliquotaICMSRedVenda;
      icms.vBC = liquido;
      icms.pICMS = it.AliquotaICMSVenda;
      icms.vICMS = it.ValorICMSVenda;
      g.FCP();
      g.DesonST();
      g.FCPDif();
    }
  } else if (cst == "60") {
    g.RetidoST(det);
  } else if (cst == "70") {
    if (!suspenso) {
      icms.pRedBC = it.AliquotaICMSRedVenda;
      icms.vBC = it.BaseICMSRedVenda;
      icms.pICMS = it.AliquotaICMSVenda;
      icms.vICMS = it.ValorICMSRedVenda;
    }
    g.ST();
    g.FCP();
    g.FCPST();
    g.DesonST();
    g.FCPDif();
    g.Motivo();
  } else if (cst == "90") {
    if (!suspenso) {
      icms.vBC = liquido;
      icms.pICMS = it.AliquotaICMSVenda;
      icms.vICMS = it.ValorICMSVenda;
      g.ST();
      // The FCP goes to one side only: to the own ICMS when the item has no ST amount, to the ST
      // when it has one. ST has already run, so vBCST is ready for FCPST.
      if (it.AliquotaFCP > 0) {
        if (it.ValorICMSST == 0) g.FCP();
        if (it.ValorICMSST > 0) g.FCPST();
      }
      g.Motivo();
      g.DesonST();
      g.FCPDif();
    }
  }
}

// Fills the ICMS group of a CRT 1 issuer. Three characters are a bare CSOSN with national origin;
// four are an origin digit plus the CSOSN, so "1102" means origin 1 and CSOSN 102. A code that is
// not recognised becomes csosnVazio and no branch below runs.
void Construcao::ICMSSimples(ItemVendaNFe& it, nfe::TDetCollectionItem& det) {
  auto& icms = det.Imposto.ICMS;
  Regras g{*this, it, icms};
  const std::string& cod = CodSitTribItem;
  std::string csosn;
  if (cod.size() == 3) {
    icms.orig = dfe::oeNacional;
    csosn = cod;
  } else if (cod.size() == 4) {
    if (cod[0] >= '0' && cod[0] <= '8') icms.orig = static_cast<dfe::TOrigemMercadoria>(cod[0] - '0');
    if (cod[0] >= '0' && cod[0] <= '7') csosn = cod.substr(1);
  }
  // 910 and 920 are accepted as input codes but go into the document as 900.
  if (csosn == "910" || csosn == "920") csosn = "900";
  if (!Um(csosn, {"101", "102", "103", "201", "202", "203", "300", "400", "500", "900"})) csosn.clear();
  dfe::TCSOSNIcms valor = dfe::csosnVazio;
  if (!csosn.empty()) dfe::TryStrToCSOSNIcms(csosn, valor);
  icms.CSOSN = valor;
  // liquido starts from vProd, which is 0 in a complement, while liquidoLinha starts from the
  // item's own line total and keeps its value there.
  double liquido = g.LiquidoItem(det);
  double liquidoLinha = it.ValorTotalItem - it.AliquotaDescVenda;
  // The tax-reform build gives the first credit only with a fixed rate typed.
  bool credito = !rt || !Emp(43).empty();
  if (csosn == "101") {
    if (!ClienteDesonerado() && credito) g.Credito(det, liquido);
  } else if (csosn == "201" || csosn == "202" || csosn == "203") {
    // An ordinary item brings its own ST amounts. A complement takes base and value from the
    // sale's fields, and its rate from the item or, when that is 0, from the callback. Both ways
    // fill vBCST before FCPST reads it.
    ModBCST(it, icms);
    if (!v.Complemento) {
      g.ST();
      if (!v.FreteBaseDebitandoDesc && !ClienteDesonerado() && credito) g.Credito(det, liquido);
    } else {
      icms.vBCST = Num(v.BaseICMSST);
      double aliq = it.AliquotaICMSVenda > 0 ? it.AliquotaICMSVenda
                                             : (v.AliquotaCalcSBTrib ? v.AliquotaCalcSBTrib(it.AliquotaICMSVenda) : 0);
      icms.pICMSST = aliq;
      icms.vICMSST = Num(v.ValorICMSST);
    }
    g.FCPST();
    // CSOSN 201 settles its credit here, after the common step above. It does so even where that
    // step was skipped, and it overwrites the rate or value written there.
    if (csosn == "201") {
      std::string tipo = Emp(68);
      if (!tipo.empty() && tipo != "1 - FIXO") {
        g.Credito(det, liquido);
      } else {
        // The fixed rate on the credit base of every CSOSN 201 item; each
        // item takes its own part.
        double aliq = Num(Emp(43));
        icms.pCredSN = aliq;
        if (aliq > 0) icms.vCredICMSSN = aliq * liquido / 100;
      }
    }
  } else if (csosn == "500") {
    // Close to Regras::RetidoST but not interchangeable with it: here pST is written even when the
    // rate is 0, and the destination fields are not filled.
    if (it.ValorICMSRetAntComp > 0) {
      icms.vBCSTRet = liquido;
      icms.pST = it.AliquotaICMSFCPRetAntComp;
      icms.vICMSSTRet = it.ValorICMSRetAntComp;
      if (it.AliquotaICMSFCPRetAntComp > 0) {
        icms.vBCFCPSTRet = icms.vBCSTRet;
        icms.pFCPSTRet = it.AliquotaICMSFCPRetAntComp;
        icms.vFCPSTRet = icms.pFCPSTRet * icms.vBCSTRet / 100;
        r.TotalFCPSTRetNFe += icms.vFCPSTRet;
      }
    }
  } else if (csosn == "900") {
    auto& p = det.Prod;
    // it.CFOP is passed in its dotted form because CFOPSN900 requires the dot; p.CFOP has already
    // been through RemoveCaracteresEspeciais.
    if (CFOPSN900(it.CFOP)) {
      ModBC(it, icms);
      if (!v.Cliente.IndInscEstadual.empty() && v.Cliente.IndInscEstadual[0] == '1') {
        bool consumo = v.TipoCalculo == VendaNFe::Calculo::ConsumidorFinal || v.STConsumo;
        bool st = v.TipoCalculo == VendaNFe::Calculo::SubstituicaoTributaria;
        // The first option that is on decides, unlike in CST 00 where the last one does. The
        // FreteBaseICMSST case uses the full line total plus freight, without taking off the
        // discount or adding IPI.
        auto baseOpcoes = [&](bool comIPI) {
          double ipi = comIPI ? it.ValorIPIVenda : 0;
          if (v.FreteBaseICMSST) return it.ValorTotalItem + static_cast<double>(p.vFrete);
          if (v.DespesasBaseICMS) return liquidoLinha + static_cast<double>(p.vOutro) + ipi;
          if (v.FreteBaseConsumo) return liquidoLinha + static_cast<double>(p.vFrete) + ipi;
          return liquidoLinha + ipi;
        };
        // Uses the ST base and value held by the sale rather than the item's. It does not touch
        // vBC or vICMS.
        auto stTela = [&] {
          icms.vBCST = Num(v.BaseICMSST);
          icms.pICMSST = it.AliquotaICMSVenda;
          icms.vICMSST = Num(v.ValorICMSST);
        };
        // First pass for calculations that are not for consumption: the item's stored amounts. The
        // reduced base is tested last so that it replaces the one set just above. The second pass
        // further down may overwrite these values.
        if (!consumo) {
          if (v.Complemento)
            icms.vBC = Num(v.BaseICMS);
          else if (it.ValorICMSVenda > 0)
            icms.vBC = liquidoLinha;
          if (it.AliquotaICMSRedVenda > 0) icms.vBC = it.BaseICMSRedVenda;
          icms.pRedBC = it.AliquotaICMSRedVenda;
          icms.pICMS = it.AliquotaICMSVenda;
          icms.vICMS = it.ValorICMSVenda;
        }
        if (consumo) {
          if (!st) {
            icms.vBC = baseOpcoes(true);
            icms.pICMS = it.AliquotaICMSVenda;
            icms.vICMS = icms.pICMS * icms.vBC / 100;
          } else {
            stTela();
          }
          // The ICMS written to the document is put back on the sale's item and handed to the
          // callback for saving, so that both hold the same amount.
          it.ValorICMSVenda = icms.vICMS;
          if (v.GravarValorICMSVenda) v.GravarValorICMSVenda(it);
        } else if (v.TipoCalculo == VendaNFe::Calculo::Industrializacao || !v.STConsumo) {
          // A stored reduced value has priority. Otherwise the tax is recalculated without IPI in
          // the base, except for the ST calculation, which keeps the amounts of the first pass and
          // adds the sale's ST fields.
          if (it.ValorICMSRedVenda != 0) {
            icms.pRedBC = it.AliquotaICMSRedVenda;
            icms.vBC = it.BaseICMSRedVenda;
            icms.pICMS = it.AliquotaICMSVenda;
            icms.vICMS = it.ValorICMSRedVenda;
          } else if (!st) {
            icms.vBC = baseOpcoes(false);
            icms.pICMS = it.AliquotaICMSVenda;
            icms.vICMS = icms.pICMS * icms.vBC / 100;
          }
          if (st) stTela();
          it.ValorICMSVenda = icms.vICMS;
          if (v.GravarValorICMSVenda) v.GravarValorICMSVenda(it);
        }
      }
      r.TotalICMSSN900NFe += static_cast<double>(icms.vICMS);
    }
    // Group 3 is not accepted by CFOPSN900, so this import's ICMS comes from here alone and does
    // not enter TotalICMSSN900NFe.
    if (it.CFOP == "3.101") {
      ModBC(it, icms);
      icms.vBC = it.BaseCalcICMS_Imp;
      icms.pICMS = it.AliquotaICMSVenda;
      icms.vICMS = it.ValorICMS_Imp;
    }
    ModBCST(it, icms);
    // Placed before FCPST near the end of this branch, which takes its base from vBCST.
    if (it.ValorICMSST > 0) g.ST();
    if (it.ValorICMSRetAntComp > 0) {
      icms.vBCSTRet = liquido;
      icms.vICMSSTRet = it.ValorICMSRetAntComp;
    }
    if (!ClienteDesonerado() && !Emp(43).empty()) g.Credito(det, liquido);
    g.FCPST();
    g.DesonST();
    g.FCPDif();
    // The IPI of a CSOSN 900 item, as the normal regime writes it (without
    // the complement's zeroing).
    if (!Devolucao() && it.AliquotaIPIVenda > 0) {
      // OutrosTributos writes the IPI group only for CRT 2 and 3 or for imports, so an ordinary
      // sale of a CRT 1 issuer gets it here. Returns are left out because their IPI goes into
      // vIPIDevol.
      det.Imposto.IPI.cEnq = it.cEnqIPI_NFe;
      CSTIPIPorMovimento(it, v.Movimento, det.Imposto.IPI);
      if (v.LancamentoNF || v.Importacao || v.GerarNotaFiscal) det.Imposto.IPI.vBC = liquido;
      // Comes after the net base on purpose: in a complement the sale's IPI total replaces it.
      if (v.Complemento) det.Imposto.IPI.vBC = v.ValorTotalIPINFe;
      IPIValor(it, det);
    }
  }
}

// ---- DIFAL -----------------------------------------------------------------

void Construcao::Difal(ItemVendaNFe& it, nfe::TDetCollectionItem& det) {
  // Applies to CFOPs starting with 6, final-consumer calculation and a customer marked as
  // non-contributor; the indicator is compared by its full text. rfind with position 0 looks at
  // the first character alone, so an empty CFOP also returns here.
  if (v.NaoTributarDifal || it.CFOP.rfind('6', 0) != 0 || !ConsumidorFinalCalc() ||
      v.Cliente.IndInscEstadual != "9-NÃO CONTRIBUINTE")
    return;
  bool simples = v.CRT == 1;
  // A CRT 1 issuer takes part only when Emp(82) holds exactly "True"; the others need an ICMS
  // amount on the item.
  if (simples && Emp(82) != "True") return;
  if (!simples && !(it.ValorICMSVenda > 0)) return;
  auto& icms = det.Imposto.ICMS;
  auto& d = det.Imposto.ICMSUFDest;
  // The interstate rates of the item.
  const AliquotasDifalNFe a =
      v.CalcularAliquotaICMSInterestadual ? v.CalcularAliquotaICMSInterestadual(CodSitTribItem) : AliquotasDifalNFe{};
  const double interna = a.AliquotaInternaUFDestino, inter = a.AliquotaICMSInterestadual;
  const double diferenca = a.DiferencaAliquotasICMS;
  const double partDest = a.PercentualPartilhaDestino, partRemet = a.PercentualPartilhaRemetente;
  // The standard result. valorDifal is the whole difference and is divided by the two shares:
  // 60.00 with 100% for the destination and 0% for the sender gives 60.00 and 0. The FCP is
  // calculated apart, on the base passed in.
  auto padrao = [&](double valorDifal, double baseFCP) {
    d.pFCPUFDest = AliquotaFCPUFDestino;
    d.pICMSUFDest = interna;
    d.pICMSInter = inter;
    d.pICMSInterPart = partDest;
    d.vFCPUFDest = d.pFCPUFDest * baseFCP / 100;
    d.vICMSUFDest = valorDifal * partDest / 100;
    d.vICMSUFRemet = valorDifal * partRemet / 100;
  };
  // Call it once per item and after the group is complete, as it adds the amounts found there to
  // the note totals.
  auto soma = [&] {
    r.TotalICMSUFDestNFe += d.vICMSUFDest;
    r.TotalICMSUFRemetNFe += d.vICMSUFRemet;
    r.TotalFCPUFDestNFe += d.vFCPUFDest;
  };
  if (simples) {
    const std::string& cod = CodSitTribItem;
    // A CSOSN 201, 202 or 203, with or without the origin digit, uses the ST base; the others use
    // the item's line total.
    const bool st = (cod.size() == 3 && Um(cod, {"201", "202", "203"})) ||
                    (cod.size() == 4 && cod[0] >= '0' && cod[0] <= '8' && Um(cod.substr(1), {"201", "202", "203"}));
    d.vBCUFDest = st ? static_cast<double>(icms.vBCST) : it.ValorTotalItem;
    d.vBCFCPUFDest = d.vBCUFDest;
    // With one of the benefit options on, a CRT 1 item gets only the two bases and adds nothing to
    // the totals.
    if (!v.DifalComBeneficio && !v.DifalSemBeneficio) {
      padrao(diferenca * static_cast<double>(det.Prod.vProd) / 100, d.vBCUFDest);
      soma();
    }
    return;
  }
  // CST 30 and 70 take the ST base, the other CSTs the own ICMS base. Both depend on ICMSNormal
  // having run for this item.
  d.vBCUFDest = (icms.CST == dfe::cst30 || icms.CST == dfe::cst70) ? icms.vBCST : icms.vBC;
  d.vBCFCPUFDest = d.vBCUFDest;
  double valorDifal = diferenca * static_cast<double>(icms.vBC) / 100;
  if (!v.DifalComBeneficio && !v.DifalSemBeneficio) {
    padrao(valorDifal, d.vBCFCPUFDest);
    soma();
    return;
  }
  const std::string& uf = v.Cliente.UF_NF;
  double adic = Num(AdicionalAliquotaPrev);
  double base = 0, valorInter = 0;
  double vProd = det.Prod.vProd;
  // First step of the benefit calculation: for MG and RJ it only prepares base and valorInter,
  // while GO and SC write their result at once. Example for MG: rate 18 and additional 2 give x =
  // 16 / 20 = 0.8, so a vProd of 800 becomes a base of 1000.
  if (uf == "MG") {
    double x = (it.AliquotaICMSVenda - adic) / (adic + it.AliquotaICMSVenda);
    // Equal rates make x zero, and the next step divides by it, so the build is refused with the
    // item's number in the message.
    if (x == 0) throw Recusa{"A alíquota do ICMS do item " + std::to_string(it.NumeroLanc) +
                                 " é igual à alíquota adicional informada: não é possível calcular o Difal!",
                             ""};
    base = vProd / x;
    valorInter = Num(AliquotaInterestadualDigitada) * base / 100;
  } else if (uf == "RJ") {
    base = vProd;
    valorInter = Num(AliquotaInterestadualDigitada) * vProd / 100;
  } else if (uf == "GO" || uf == "SC") {
    // Here a typed rate that is no number stops the build. Example: line total 1000, interstate
    // rate 12 and typed rate 17 give p = 120, base = 880, q = 1060.24 and rr = 180.24, so the
    // destination gets 60.24 and the sender 0.
    double digitada = convert::ParseFloat(Trim(AliquotaInterestadualDigitada), "Alíquota Interestadual");
    double p = it.ValorTotalItem * inter / 100;
    base = it.ValorTotalItem - p;
    double q = base / 0.83;
    double rr = digitada * q / 100;
    d.pFCPUFDest = AliquotaFCPUFDestino;
    d.pICMSUFDest = digitada;
    d.pICMSInter = inter;
    d.pICMSInterPart = partDest;
    d.vFCPUFDest = d.pFCPUFDest * d.vBCFCPUFDest / 100;
    d.vICMSUFDest = std::fabs(rr - p);
    d.vICMSUFRemet = 0;
  }
  if (v.DifalSemBeneficio) {
    if (uf == "MG") {
      // Continuing the MG example with a base of 1000 and a typed rate of 12: q is 200, valorInter
      // 120 and rr 80; the additional s is 20, which leaves 60 for the destination.
      double q = (adic + it.AliquotaICMSVenda) * base / 100;
      double rr = q - valorInter;
      double s = adic * base / 100;
      d.pFCPUFDest = AliquotaFCPUFDestino;
      d.pICMSUFDest = Num(AliquotaInterestadualDigitada);
      d.pICMSInter = inter;
      d.pICMSInterPart = partDest;
      d.vFCPUFDest = d.pFCPUFDest * d.vBCFCPUFDest / 100;
      d.vICMSUFDest = rr - s;
      d.vICMSUFRemet = valorDifal * partRemet / 100;
    } else if (uf == "RJ") {
      // For RJ both bases are replaced by the product value. Half of valorInter is then shared
      // out: 1000 at 12% is 120, so 60 is divided between destination and sender.
      d.vBCUFDest = base;
      d.vBCFCPUFDest = base;
      d.pFCPUFDest = AliquotaFCPUFDestino;
      d.pICMSUFDest = it.AliquotaICMSVenda;
      d.pICMSInter = inter;
      d.pICMSInterPart = partDest;
      d.vICMSUFDest = valorInter / 2 * partDest / 100;
      d.vICMSUFRemet = valorInter / 2 * partRemet / 100;
      d.vFCPUFDest = base * AliquotaFCPUFDestino / 100;
    }
  }
  soma();
}

// ---- IPI, II, PIS, COFINS, ISSQN -------------------------------------------

void Construcao::IPIValor(ItemVendaNFe& it, nfe::TDetCollectionItem& det) {
  // Shared by the CSOSN 900 branch and OutrosTributos, and writes only the rate and the value; CST
  // and base are left to the caller.
  auto& ipi = det.Imposto.IPI;
  double liquido = static_cast<double>(det.Prod.vProd) - it.AliquotaDescVenda;
  int comIPI = std::max(1, v.QtdeItensComIPI);
  ipi.pIPI = it.AliquotaIPIVenda;
  // The IPI on freight is split equally over the items with IPI, so an item IPI of 10.00 with 6.00
  // of freight IPI over 3 items gives 12.00.
  double valor = Abnt(it.ValorIPIVenda, 2);
  if (v.ValorIPIFrete > 0 && it.AliquotaIPIVenda > 0) valor += v.ValorIPIFrete / comIPI;
  ipi.vIPI = valor;
  // With this setting the IPI is derived from the net value, and the amount computed above is
  // discarded. At 10% the factor f is 0.9, so a net value of 90 gives 90 / 0.9 - 90 = 10. A rate
  // of 100% makes f zero and is refused before the division.
  if (Cust(2) == "Sim" && it.AliquotaIPIVenda > 0.001) {
    double f = (100 - it.AliquotaIPIVenda) / 100;
    if (f == 0) throw Recusa{"A alíquota de IPI de 100% do item " + std::to_string(it.NumeroLanc) +
                                 " não permite calcular o IPI incluso no preço!",
                             ""};
    if (v.ValorIPIFrete > 0)
      ipi.vIPI = v.ValorIPIFrete / comIPI + (liquido / f - liquido);
    else
      ipi.vIPI = ArredTexto(liquido / f - liquido);
  }
}

namespace {

bool CSTPISCOFINSValido(long long n) {
  return (n >= 1 && n <= 9) || (n >= 49 && n <= 56) || (n >= 60 && n <= 67) || (n >= 70 && n <= 75) || n == 98 ||
         n == 99;
}

// One code serves both taxes. It is padded to two digits for the converters, so 8 becomes "08"; a
// code outside the valid ranges changes neither CST.
void DefineCSTPISCOFINS(nfe::TImposto& imp, long long n) {
  if (!CSTPISCOFINSValido(n)) return;
  std::string cod = (n < 10 ? "0" : "") + std::to_string(n);
  dfe::TCSTPis p;
  dfe::TCSTCofins c;
  if (dfe::TryStrToCSTPIS(cod, p)) imp.PIS.CST = p;
  if (dfe::TryStrToCSTCOFINS(cod, c)) imp.COFINS.CST = c;
}

// Removes every occurrence. parte must not be empty: an empty text is found each time and the loop
// would not end.
std::string Remove(std::string s, const std::string& parte) {
  for (size_t p; (p = s.find(parte)) != std::string::npos;) s.erase(p, parte.size());
  return s;
}

}  // namespace

// Runs after the ICMS and before ValoresItem, which sums what is written here. Each group has its
// own condition, so an item may leave with several of them or with none.
void Construcao::OutrosTributos(ItemVendaNFe& it, nfe::TDetCollectionItem& det) {
  auto& imp = det.Imposto;
  auto& p = det.Prod;
  double liquido = static_cast<double>(p.vProd) - it.AliquotaDescVenda;
  // IPI of the normal regime and of imports.
  if (v.CRT == 2 || v.CRT == 3 || v.Importacao) {
    imp.IPI.cEnq = it.cEnqIPI_NFe;
    CSTIPIPorMovimento(it, v.Movimento, imp.IPI);
    // The base is written only in one of these three modes and with a rate; CST, framing code,
    // rate and value are written regardless.
    if ((v.LancamentoNF || v.Importacao || v.GerarNotaFiscal) && it.AliquotaIPIVenda > 0) imp.IPI.vBC = liquido;
    if (v.Complemento && it.AliquotaIPIVenda > 0) imp.IPI.vBC = v.ValorTotalIPINFe;
    IPIValor(it, det);
    if (v.Complemento) {
      if (it.ValorICMSVenda > 0) {
        imp.IPI.vBC = 0;
        imp.IPI.pIPI = 0;
        imp.IPI.vIPI = 0;
      }
      if (it.AliquotaIPIVenda > 0) imp.IPI.vIPI = v.ValorTotalIPINFe;
    }
  }
  // Returned IPI of a Simples Nacional issuer.
  if (v.CRT == 1 && Devolucao()) {
    det.vIPIDevol = Abnt(it.ValorIPIVenda, 2) + v.ValorIPIFrete;
    det.pDevol = it.AliquotaIPIVenda;
  }
  // Import tax.
  if (v.Importacao) {
    // The customs expenses and the IOF are written as zero; the tax itself is the item's import
    // amount and is not calculated here.
    imp.II.vBc = liquido;
    imp.II.vDespAdu = 0;
    imp.II.vII = it.ValorII_Imp;
    imp.II.vIOF = 0;
  }
  // The sale's CFOP classification of the item, then its PIS and COFINS.
  if (v.ClassificarCFOPItem) v.ClassificarCFOPItem(it);
  // The field is split by "|" into the CST, the PIS rate and the COFINS rate, for example
  // "1|PIS=2|COFINS=8". Fields are counted from 1.
  std::string cstTexto = ExtraiCampo(1, "|", it.CSTPISCOFINS_NFe);
  if (v.Complemento) {
    imp.PIS.CST = dfe::pis08;
    imp.COFINS.CST = dfe::cof08;
  } else {
    // Default for a CRT 1 item without a CST of its own: 8, unless Emp(48) is "AUT", in which case
    // Emp(49) supplies the code, or nothing is set when it is empty.
    if (v.CRT == 1 && it.CSTPISCOFINS_NFe.empty()) {
      if (Emp(48) != "AUT") {
        DefineCSTPISCOFINS(imp, 8);
      } else if (!Emp(49).empty()) {
        DefineCSTPISCOFINS(imp, Int(Emp(49), 8));
      }
    }
    if (!it.CSTPISCOFINS_NFe.empty()) DefineCSTPISCOFINS(imp, Int(cstTexto));
    // Items whose own text has one of these codes keep the CST and get no base, rate or value. An
    // empty text passes this test, so a CST that came from the defaults is dealt with by semValor
    // below.
    if (!Um(cstTexto, {"6", "06", "7", "07", "8", "08", "9", "09", "70", "71", "72", "73", "74"})) {
      // The setting is stored as the item chosen ("SIM" / "NÃO"): a "N"
      // keeps the ICMS inside the base, whatever its case.
      const std::string semICMS = Trim(Emp(101));
      bool icmsFora = semICMS.empty() || (semICMS[0] != 'N' && semICMS[0] != 'n');
      double base = static_cast<double>(p.vProd) - it.AliquotaDescVenda;
      // With vProd 1000, no discount and 180 of ICMS the base becomes 820; freight and expenses
      // are added afterwards if the option is on.
      if (icmsFora) base -= static_cast<double>(imp.ICMS.vICMS);
      if (v.IncluirFretePISCOFINS) base += static_cast<double>(p.vFrete) + static_cast<double>(p.vOutro);
      // The item's own rate comes first, and an empty text or "0" counts as not given. Then the
      // company setting for the movement applies; with any other movement there is no result, and
      // the group keeps the rate it had.
      auto aliquota = [&](int campo, const std::string& prefixo, int saida, int entrada) -> std::optional<double> {
        std::string t = Remove(ExtraiCampo(campo, "|", it.CSTPISCOFINS_NFe), prefixo);
        if (!t.empty() && t != "0") return Num(t);
        if (v.Movimento == "SAÍDA") return Num(Emp(saida));
        if (v.Movimento == "ENTRADA") return Num(Emp(entrada));
        return std::nullopt;
      };
      auto pPIS = aliquota(2, "PIS=", 35, 37);
      auto pCOF = aliquota(3, "COFINS=", 36, 38);
      auto semValor = [](int cst) { return cst >= 4 && cst <= 9; };
      // Read back from the CST actually set, not from the item's text, so defaults and rejected
      // codes are treated according to what the document carries.
      int cst = static_cast<int>(Int(dfe::CSTPISToStr(imp.PIS.CST)));
      // The CRT decides whether the CST or the CSOSN is looked at, because only one of them was
      // filled for this item.
      bool temST = (v.CRT != 1 && (imp.ICMS.CST == dfe::cst10 || imp.ICMS.CST == dfe::cst30 ||
                                   imp.ICMS.CST == dfe::cst70)) ||
                   (v.CRT == 1 && (imp.ICMS.CSOSN == dfe::csosn201 || imp.ICMS.CSOSN == dfe::csosn202 ||
                                   imp.ICMS.CSOSN == dfe::csosn203 || imp.ICMS.CSOSN == dfe::csosn900));
      bool st = (Emp(46).empty() || Emp(46) == "SIM") && temST;
      // One rule for both: base, rate, value, zero base without value, and
      // the ST variant when the ICMS carries tax substitution.
      auto grupo = [&](auto& vBC, auto& aliq, auto& valor, std::optional<double> p, int codigo,
                       double& total, auto& stBC, auto& stAliq, auto& stValor) {
        // The parameter p is the rate and hides the outer product reference. Example: a base of
        // 1000 at 2% gives 20; for CST 4 to 9 rate and value become 0.
        vBC = base;
        if (p) aliq = *p;
        if (!semValor(codigo)) {
          valor = vBC * aliq / 100;
        } else {
          aliq = 0;
          valor = 0;
        }
        // A group without value must not carry a base. This is why the ST variant below starts
        // again from base and not from vBC.
        if (static_cast<double>(valor) == 0) vBC = 0;
        total += valor;
        if (st) {
          stBC = base;
          if (p) stAliq = *p;
          stValor = stBC * stAliq / 100;
        }
      };
      grupo(imp.PIS.vBC, imp.PIS.pPIS, imp.PIS.vPIS, pPIS, cst, r.TotalPISNFe, imp.PISST.vBc,
            imp.PISST.pPis, imp.PISST.vPIS);
      int cstC = static_cast<int>(Int(dfe::CSTCOFINSToStr(imp.COFINS.CST)));
      grupo(imp.COFINS.vBC, imp.COFINS.pCOFINS, imp.COFINS.vCOFINS, pCOF, cstC, r.TotalCOFINSNFe,
            imp.COFINSST.vBC, imp.COFINSST.pCOFINS, imp.COFINSST.vCOFINS);
    }
  }
  // ISSQN of service CFOPs.
  std::string cfop = RemoveCaracteresEspeciais(it.CFOP);
  // Service CFOPs are matched without the dot. The same municipality code is used for the taxable
  // event and for the service.
  if (cfop == "5933" || cfop == "6933") {
    auto& s = imp.ISSQN;
    s.vBC = it.ValorTotalItem;
    s.vAliq = Num(Emp(85));
    s.vISSQN = it.ValorISSQN;
    s.cMunFG = static_cast<int>(Int(Emp(11)));
    s.cMun = s.cMunFG;
    s.cListServ = it.CodListaServISSQN;
    s.vISSRet = it.ValorISSQN;
    // Codes 1 to 7 map to an enumeration that starts at 0; another number leaves the field unset.
    if (it.IndExigISS >= 1 && it.IndExigISS <= 7) s.indISS = static_cast<nfe::TindISS>(it.IndExigISS - 1);
    s.cPais = 1058;
    s.indIncentivo = dfe::iiNao;
    s.cSitTrib = nfe::TISSQNcSitTrib::ISSQNcSitTribNORMAL;
  }
}

// Estimates the state and federal tax burden of the item from the rates of its NCM. It needs the
// discounted product value and CodSitTribItem, and adds to three note totals.
void Construcao::Aproximado(ItemVendaNFe& it, nfe::TDetCollectionItem& det) {
  const std::string& cod = CodSitTribItem;
  // The length tells how to read the code: three characters are origin plus CST ("040") or a bare
  // CSOSN ("300"), four are origin plus CSOSN ("0300"). Exempt items return early and add nothing
  // to the totals.
  auto isento = [&] {
    if (cod.size() == 3 && cod[0] >= '0' && cod[0] <= '8' && Um(cod.substr(1), {"40", "41", "50"})) return true;
    if (cod.size() == 3 && Um(cod, {"300", "400"})) return true;
    if (cod.size() == 4 && cod[0] >= '0' && cod[0] <= '8' && Um(cod.substr(1), {"300", "400"})) return true;
    return false;
  };
  if (isento()) return;
  std::optional<AliquotasIBPT> aliq;
  if (v.IBPT) {
    // An NCM without rates falls back to the entry "0"; if that is missing too, a default-made set
    // of rates is used.
    aliq = v.IBPT(ApenasNumeros(it.NCM));
    if (!aliq) aliq = v.IBPT("0");
  }
  AliquotasIBPT a = aliq.value_or(AliquotasIBPT{});
  double liquido = static_cast<double>(det.Prod.vProd) - it.AliquotaDescVenda;
  double estadual = 0, federal = 0;
  // The first character is an origin only in these two layouts. In a bare CSOSN such as "102" the
  // 1 is part of the code, so that case uses the national rate without looking at it.
  bool regraOrigem = (cod.size() == 4 && v.CRT == 1) || (cod.size() == 3 && (v.CRT == 2 || v.CRT == 3));
  if (regraOrigem) {
    char o = cod[0];
    // These origins use the national federal rate and the group below the import rate; the state
    // rate is the same for both.
    if (Um(std::string(1, o), {"0", "3", "4", "5", "8"})) {
      estadual = liquido * a.AliqEst / 100;
      federal = liquido * a.AliqNac / 100;
    } else if (Um(std::string(1, o), {"1", "2", "6", "7"})) {
      estadual = liquido * a.AliqEst / 100;
      federal = liquido * a.AliqImp / 100;
    }
  } else {
    estadual = liquido * a.AliqEst / 100;
    federal = liquido * a.AliqNac / 100;
  }
  if (nfe->Ide.indFinal == nfe::TConsumidorFinal::cfConsumidorFinal && v.TributarVlAproxTrib)
    det.Imposto.vTotTrib = ArredTexto(estadual + federal);
  // The totals grow even when vTotTrib is not written to the item. Each sum goes through
  // ArredTexto separately, so the state and federal totals need not add up exactly to the combined
  // one.
  r.TotalTribAproxNFe += ArredTexto(estadual + federal);
  r.TotalTribAproxEstadualNFe += ArredTexto(estadual);
  r.TotalTribAproxFederalNFe += ArredTexto(federal);
}

// Has to run after all the taxes of the item, since it only adds up what they left in det. It
// writes the net product value and the item's total value.
void Construcao::ValoresItem(nfe::TDetCollectionItem& det) {
  auto& p = det.Prod;
  auto& imp = det.Imposto;
  // Each amount passes through Abnt with 2 decimals before it is added, so the sums use the
  // rounded amounts and not the raw results.
  auto a = [](double x) { return Abnt(x, 2); };
  // Excludes complements, whose quantity was zeroed, and keeps the division by qCom below defined.
  if (static_cast<double>(p.qCom) > 0) {
    double liquido = a(p.vProd) - a(imp.ISSQN.vISSQN);
    // For CFOPs starting with 3 only the ISSQN is taken off; for the others the ICMS, FCP, DIFAL,
    // PIS and COFINS go too.
    if (p.CFOP.rfind('3', 0) != 0)
      liquido -= a(imp.ICMS.vICMS) + a(imp.ICMS.vICMSMono) + a(imp.ICMS.vFCP) + a(imp.ICMSUFDest.vICMSUFDest) +
                 a(imp.ICMSUFDest.vICMSUFRemet) + a(imp.ICMSUFDest.vFCPUFDest) + a(imp.PIS.vPIS) +
                 a(imp.COFINS.vCOFINS);
    if (liquido > 0 && r.GerarValorLiquidoNFe) {
      // Example: vProd 100 less ICMS 18, PIS 2 and COFINS 8 leaves 72, which over 8 units is 9.00
      // each. If the unit value comes out as 0, the net product value and its total are not
      // written.
      p.vUnComLiq = Abnt(liquido / p.qCom, 10);
      if (p.vUnComLiq > 0) {
        p.vProdLiq = liquido;
        r.TotalVProdLiqNFe += liquido;
      }
    }
  }
  // Example: product 100, discount 10, freight 5 and IPI 4.50 give 99.50. The own ICMS, PIS and
  // COFINS are not added; only the amounts charged on top of the price are, with the conditional
  // ones following below.
  double item = a(p.vProd) - a(p.vDesc) + a(p.vFrete) + a(p.vSeg) + a(p.vOutro) + a(imp.II.vII) + a(imp.IPI.vIPI);
  if (imp.ICMS.indDeduzDeson == dfe::tieSim) item -= a(imp.ICMS.vICMSDeson);
  // In a direct-billing vehicle sale the ST amounts, the withheld single-phase ICMS, the ST FCP
  // and the returned IPI stay out of the item value.
  if (p.veicProd.tpOP != nfe::TTipoOperacao::toFaturamentoDireto)
    item += a(imp.ICMS.vICMSST) + a(imp.ICMS.vICMSMonoReten) + a(imp.ICMS.vFCPST) + a(det.vIPIDevol);
  if (imp.PISST.indSomaPISST == nfe::TIndSomaPISST::ispPISSTCompoe) item += a(imp.PISST.vPIS);
  if (imp.COFINSST.indSomaCOFINSST == nfe::TIndSomaCOFINSST::iscCOFINSSTCompoe) item += a(imp.COFINSST.vCOFINS);
  // The reform taxes enter the item value only for notes issued from 1 January 2027 on; for
  // earlier dates they may be present in the item without changing its total.
  if (rt && DatePart(nfe->Ide.dEmi) >= Date{2027, 1, 1})
    item += a(imp.IBSCBS.gIBSCBS.vIBS) + a(imp.IBSCBS.gIBSCBS.gCBS.vCBS) + a(imp.ISel.vIS);
  // Replaces the value a returned item received in the loop, and the note total grows by what was
  // actually stored.
  det.vItem = item;
  r.TotalVItemNFe += det.vItem;
}

}  // namespace quinvo::invoicing::build
