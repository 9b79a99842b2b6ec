/*
 * Builds the memo texts of the DANFE from a note and the print settings, and picks the notes that
 * a print call covers. ManterinfAdProd joins the texts of one item, and
 * ManterInformacoesDadosAdicionais those of the whole note; both simply concatenate, so a part
 * with nothing to say returns an empty string and brings its own trailing separator or break
 * otherwise. NotasDaChamada comes first in a print: it swaps a note for the one read from its
 * stored XML where that works, and the result owns those read notes.
 */
#include "prints/danfe/fisc_nfe_danfe_class.h"

#include "dfe/base/access_key.h"
#include "dfe/states/uf_codes.h"
#include "dfe/validators/formatters.h"
#include "nfe/codes/conversions.h"
#include "nfe/xml/nfe_reader.h"
#include "prints/report_base/number_format.h"
#include "prints/report_base/path_text.h"

namespace quinvo::prints {

namespace {

// Guards the item methods: indexes count from 0, and one outside the list gives an empty text
// instead of a failed access.
bool ItemValido(const nfe::TNFe& n, int i) { return i >= 0 && i < n.Det.Count(); }
bool TemData(dfe::TDateTime d) { return d != dfe::TDateTime{}; }

std::string Replace(std::string s, const std::string& de, const std::string& por) {
  // An empty search text would be found at the same position for ever, so the loop below would not
  // end.
  if (de.empty()) return s;
  std::string out;
  size_t pos = 0;
  // The search goes on in the source text after the match, so a replacement that contains the
  // searched text is not replaced again.
  for (size_t at; (at = s.find(de, pos)) != std::string::npos; pos = at + de.size()) out += s.substr(pos, at - pos) + por;
  return out + s.substr(pos);
}

}  // namespace

// Leaving the custom mode clears the custom percentage, so a later return to ptPersonalizado
// starts from 0 until a new value is set.
void TFiscNFeDANFEClass::SetTributosPercentual(TPercentualTributos Value) {
  FTributosPercentual = Value;
  if (Value != ptPersonalizado) FTributosPercentualPersonalizado = 0;
}

// The mode has to be set first: in any mode but ptPersonalizado the given value is dropped and 0
// is stored.
void TFiscNFeDANFEClass::SetTributosPercentualPersonalizado(double Value) {
  FTributosPercentualPersonalizado = FTributosPercentual == ptPersonalizado ? Value : 0;
}

std::string TFiscNFeDANFEClass::ManterinfAdProd(const nfe::TNFe& aNFE, int inItem) {
  // The base class text comes first, then the approximate taxes; the specific product groups
  // follow only when their setting is on.
  std::string r = TFiscDFeDANFeReport::ManterinfAdProd(aNFE, inItem) + ManterValAprox(aNFE, inItem);
  if (ImprimeDetalhamentoEspecifico)
    r += ManterVeiculos(aNFE, inItem) + ManterMedicamentos(aNFE, inItem) + ManterRastro(aNFE, inItem) +
         ManterArma(aNFE, inItem) + ManterCombustivel(aNFE, inItem);
  return r;
}

std::string TFiscNFeDANFEClass::ManterValAprox(const nfe::TNFe& aNFE, int inItem) {
  if (!ExibeTotalTributosItem || !ItemValido(aNFE, inItem)) return "";
  const auto& item = aNFE.Det.Items(inItem);
  double v = item.Imposto.vTotTrib;
  if (v == 0) return "";
  std::string r = SeparadorDetalhamentos() + "Val Aprox Tributos: " + TextoMoeda(v);
  nfe::Currency base;
  // The percentage is taken over the item's share of the note total or over the product value
  // alone. With taxes of 30, a product of 200 and freight of 100, ptValorNF gives 30 * 100 / 300 =
  // 10, the other modes 30 * 100 / 200 = 15. The custom percentage plays no part here.
  if (FTributosPercentual == ptValorNF) {
    const auto& p = item.Prod;
    // Summing the raw values keeps the addition in the scaled units of Currency, without a detour
    // through double.
    base = nfe::Currency::FromRaw(p.vProd.Raw() + p.vFrete.Raw() + p.vOutro.Raw() + p.vSeg.Raw() +
                                  item.Imposto.IPI.vIPI.Raw() + item.Imposto.ICMS.vICMSST.Raw());
  } else {
    base = item.Prod.vProd;
  }
  // A base of zero would divide by zero, so the amount is then printed without a percentage.
  if (double(base) != 0) r += " (" + TextoMoeda(v * 100 / double(base)) + "%)";
  return r;
}

namespace {
// One printable vehicle row: the set member that switches it on, its label and the function that
// reads its value. The table's lambdas capture nothing, which is what lets them convert to this
// plain function pointer.
struct LinhaVeiculo {
  TDetVeiculo membro;
  const char* rotulo;
  std::string (*valor)(const nfe::TveicProd&);
};
// The vehicle rows, in print order.
const LinhaVeiculo kLinhasVeiculo[] = {
    {dv_tpOp, "TIPO DA OPERAÇÃO: ", [](const nfe::TveicProd& v) { return nfe::TipoOperacaoToDescricao(v.tpOP); }},
    {dv_chassi, "CHASSI: ", [](const nfe::TveicProd& v) { return v.chassi; }},
    {dv_cCor, "CÓDIGO DA COR: ", [](const nfe::TveicProd& v) { return v.cCor; }},
    {dv_xCor, "NOME DA COR: ", [](const nfe::TveicProd& v) { return v.xCor; }},
    {dv_pot, "POTÊNCIA DO MOTOR: ", [](const nfe::TveicProd& v) { return v.pot; }},
    {dv_cilin, "CILINDRADAS: ", [](const nfe::TveicProd& v) { return v.Cilin; }},
    {dv_pesoL, "PESO LÍQUIDO: ", [](const nfe::TveicProd& v) { return v.pesoL; }},
    {dv_pesoB, "PESO BRUTO: ", [](const nfe::TveicProd& v) { return v.pesoB; }},
    {dv_nSerie, "NÚMERO DE SÉRIE: ", [](const nfe::TveicProd& v) { return v.nSerie; }},
    {dv_tpComb, "COMBUSTÍVEL: ", [](const nfe::TveicProd& v) { return nfe::CombustivelVeiculoToDescricao(v.tpComb); }},
    {dv_nMotor, "NÚMERO DO MOTOR: ", [](const nfe::TveicProd& v) { return v.nMotor; }},
    {dv_CMT, "CAP. MÁX. TRAÇÃO: ", [](const nfe::TveicProd& v) { return v.CMT; }},
    {dv_dist, "DISTÂNCIA ENTRE EIXOS: ", [](const nfe::TveicProd& v) { return v.dist; }},
    {dv_anoMod, "ANO DO MODELO: ", [](const nfe::TveicProd& v) { return std::to_string(v.anoMod); }},
    {dv_anoFab, "ANO DE FABRICAÇÃO: ", [](const nfe::TveicProd& v) { return std::to_string(v.anoFab); }},
    {dv_tpPint, "TIPO DE PINTURA: ", [](const nfe::TveicProd& v) { return v.tpPint; }},
    {dv_tpVeic, "TIPO DE VEÍCULO: ", [](const nfe::TveicProd& v) { return nfe::TipoVeiculoToDescricao(v.tpVeic); }},
    {dv_espVeic, "ESPÉCIE DO VEÍCULO: ",
     [](const nfe::TveicProd& v) { return nfe::EspecieVeiculoToDescricao(v.espVeic); }},
    {dv_VIN, "VIN (CHASSI): ", [](const nfe::TveicProd& v) { return nfe::VINToDescricao(v.VIN); }},
    {dv_condVeic, "CONDIÇÃO DO VEÍCULO: ",
     [](const nfe::TveicProd& v) { return nfe::CondicaoVeiculoToDescricao(v.condVeic); }},
    {dv_cMod, "CÓDIGO MARCA MODELO: ", [](const nfe::TveicProd& v) { return v.cMod; }},
    {dv_cCorDENATRAN, "CÓDIGO COR DENATRAN: ",
     [](const nfe::TveicProd& v) { return nfe::CorDENATRANToDescricao(v.cCorDENATRAN); }},
    {dv_lota, "CAPACIDADE MÁXIMA DE LOTAÇÃO: ", [](const nfe::TveicProd& v) { return std::to_string(v.lota); }},
    {dv_tpRest, "RESTRIÇÃO: ", [](const nfe::TveicProd& v) { return nfe::RestricaoVeiculoToDescricao(v.tpRest); }},
};
}  // namespace

std::string TFiscNFeDANFEClass::ManterVeiculos(const nfe::TNFe& aNFE, int inItem) {
  if (!ItemValido(aNFE, inItem)) return "";
  const auto& v = aNFE.Det.Items(inItem).Prod.veicProd;
  // The chassis number decides whether the item counts as a vehicle; without it no row is printed,
  // whatever the other fields hold.
  if (v.chassi.empty()) return "";
  const std::string s = SeparadorDetalhamentos();
  std::string r = s;
  // Table order is print order, and DetVeiculos only filters. A selected row is printed even when
  // its value is empty, and with no row selected just the leading separator remains.
  for (const auto& l : kLinhasVeiculo)
    if (Contem(DetVeiculos, l.membro)) r += l.rotulo + l.valor(v) + s;
  return r;
}

std::string TFiscNFeDANFEClass::ManterMedicamentos(const nfe::TNFe& aNFE, int inItem) {
  if (!ItemValido(aNFE, inItem)) return "";
  const auto& meds = aNFE.Det.Items(inItem).Prod.med;
  if (meds.Count() == 0) return "";
  const std::string s = SeparadorDetalhamentos();
  std::string r = s;
  for (int i = 0; i < meds.Count(); ++i) {
    const auto& m = meds.Items(i);
    // From layout 4.00 on the group carries the ANVISA registration, and lots and dates belong to
    // the rastro group, which ManterRastro prints. Older notes have them here, each shown if
    // selected and filled in.
    if (aNFE.infNFe.Versao >= 4.0) {
      r += "Registro ANVISA " + m.cProdANVISA + s;
    } else {
      if (Contem(DetMedicamentos, dm_nLote) && !m.nLote.empty()) r += "LOTE: " + m.nLote + s;
      if (Contem(DetMedicamentos, dm_qLote) && double(m.qLote) != 0)
        r += "QTD: " + FormatarComMascara(m.qLote, ",0.000") + s;
      if (Contem(DetMedicamentos, dm_dFab) && TemData(m.dFab)) r += "FAB: " + DataCurtaMaquina(m.dFab) + s;
      if (Contem(DetMedicamentos, dm_dVal) && TemData(m.dVal)) r += "VAL: " + DataCurtaMaquina(m.dVal) + s;
    }
    // The maximum consumer price exists in both layouts, so it stands outside the version branch.
    if (Contem(DetMedicamentos, dm_vPMC) && double(m.vPMC) > 0) r += "PMC: R$" + TextoMoeda(m.vPMC) + s;
  }
  return r;
}

std::string TFiscNFeDANFEClass::ManterRastro(const nfe::TNFe& aNFE, int inItem) {
  // An empty selection returns before the leading separator is added, so no blank row appears in
  // the item.
  if (!ItemValido(aNFE, inItem) || DetRastros == 0) return "";
  const auto& l = aNFE.Det.Items(inItem).Prod.rastro;
  if (l.Count() == 0) return "";
  const std::string s = SeparadorDetalhamentos();
  std::string r = s;
  for (int i = 0; i < l.Count(); ++i) {
    const auto& x = l.Items(i);
    // Each field needs both its set member and a value; an empty text, a zero quantity or an unset
    // date drops the row together with its label.
    if (Contem(DetRastros, dr_nLote) && !x.nLote.empty()) r += "LOTE: " + x.nLote + s;
    if (Contem(DetRastros, dr_qLote) && double(x.qLote) != 0) r += "QTD: " + FormatarComMascara(x.qLote, ",0.000") + s;
    if (Contem(DetRastros, dr_dFab) && TemData(x.dFab)) r += "FAB: " + TextoData(x.dFab) + s;
    if (Contem(DetRastros, dr_dVal) && TemData(x.dVal)) r += "VAL: " + TextoData(x.dVal) + s;
    if (Contem(DetRastros, dr_cAgreg) && !x.cAgreg.empty()) r += "C.AGREGAÇÃO: " + x.cAgreg + s;
  }
  return r;
}

std::string TFiscNFeDANFEClass::ManterArma(const nfe::TNFe& aNFE, int inItem) {
  if (!ItemValido(aNFE, inItem)) return "";
  const auto& l = aNFE.Det.Items(inItem).Prod.arma;
  if (l.Count() == 0) return "";
  const std::string s = SeparadorDetalhamentos();
  std::string r = s;
  for (int i = 0; i < l.Count(); ++i) {
    const auto& a = l.Items(i);
    // Selection alone decides here: a selected field without content still prints its label.
    if (Contem(DetArmamentos, da_tpArma)) r += "TIPO DE ARMA: " + nfe::TipoArmaToDescricao(a.tpArma) + s;
    if (Contem(DetArmamentos, da_nSerie)) r += "No. SÉRIE ARMA: " + a.nSerie + s;
    if (Contem(DetArmamentos, da_nCano)) r += "No. SÉRIE CANO: " + a.nCano + s;
    if (Contem(DetArmamentos, da_descr)) r += "DESCRIÇÃO ARMA: " + a.descr + s;
  }
  return r;
}

std::string TFiscNFeDANFEClass::ManterCombustivel(const nfe::TNFe& aNFE, int inItem) {
  if (!ItemValido(aNFE, inItem)) return "";
  const auto& c = aNFE.Det.Items(inItem).Prod.comb;
  // A positive ANP product code marks the item as fuel; otherwise the CIDE and pump rows are
  // skipped too.
  if (c.cProdANP <= 0) return "";
  const std::string s = SeparadorDetalhamentos();
  std::string r = s;
  if (Contem(DetCombustiveis, dc_cProdANP)) r += "CÓD. PRODUTO ANP: " + std::to_string(c.cProdANP) + s;
  if (Contem(DetCombustiveis, dc_CODIF) && !c.CODIF.empty()) r += "AUTORIZAÇÃO/CODIF: " + c.CODIF + s;
  if (Contem(DetCombustiveis, dc_qTemp) && double(c.qTemp) > 0)
    r += "QTD. FATURADA TEMP. AMBIENTE: " + FormatarComMascara(c.qTemp, ",0.0000") + s;
  if (Contem(DetCombustiveis, dc_UFCons)) r += "UF DE CONSUMO: " + c.UFcons + s;
  // The three CIDE rows depend on a positive base quantity, so a note without CIDE does not print
  // zeros for them.
  if (double(c.CIDE.qBCProd) > 0) {
    if (Contem(DetCombustiveis, dc_qBCProd))
      r += "BASE DE CÁLCULO CIDE: " + FormatarComMascara(c.CIDE.qBCProd, ",0.0000") + s;
    if (Contem(DetCombustiveis, dc_vAliqProd))
      r += "ALÍQUOTA CIDE: " + FormatarComMascara(c.CIDE.vAliqProd, ",0.0000") + s;
    if (Contem(DetCombustiveis, dc_vCIDE)) r += "VALOR CIDE: " + TextoMoeda(c.CIDE.vCIDE) + s;
  }
  const auto& e = c.encerrante;
  // The pump readings have no member in DetCombustiveis: a positive nozzle number is enough to
  // print them. The pump number is left out when it is not positive, while the tank and both
  // readings are printed regardless.
  if (e.nBico > 0) {
    r += "ENCERRANTE" + s + "BICO: " + std::to_string(e.nBico) + s;
    if (e.nBomba > 0) r += "BOMBA: " + std::to_string(e.nBomba) + s;
    r += "TANQUE: " + std::to_string(e.nTanque) + s;
    r += "NO INÍCIO: " + FormatarComMascara(e.vEncIni, ",0.000") + s;
    r += "NO FINAL: " + FormatarComMascara(e.vEncFin, ",0.000") + s;
  }
  return r;
}

// Returns the discount as an amount, or as a percentage of unit price times quantity when
// ImprimeDescPorPercentual is on. A discount of 15 on 4 units at 50 gives 15 * 100 / 200 = 7.5. A
// factor that is zero or negative gives 0, which also avoids the division by zero.
double TFiscNFeDANFEClass::ManterVDesc(double dvDesc, double dVUnCom, double dQCom) const {
  if (!ImprimeDescPorPercentual) return dvDesc;
  if (dvDesc > 0 && dVUnCom > 0 && dQCom > 0) return dvDesc * 100 / (dVUnCom * dQCom);
  return 0;
}

std::string TFiscNFeDANFEClass::ManterDocreferenciados(const nfe::TNFe& aNFE) {
  const auto& refs = aNFE.Ide.NFref;
  if (!ExibeDadosDocReferenciados || refs.Count() == 0) return "";
  std::string r;
  // Writes a label the first time it occurs and leaves it out once the text contains it. Two NF-e
  // followed by a CT-e give "NFe Ref.:(key1), (key2), CTe Ref.:(key3)".
  auto AcrescentarReferencia = [&r](const std::string& rotulo, const std::string& valor) {
    if (r.empty()) r = rotulo;
    else if (r.find(rotulo) != std::string::npos) r += ", ";
    else r += ", " + rotulo;
    r += "(" + valor + ")";
  };
  // The tests below are independent, not alternatives: an entry with several kinds of reference
  // filled in adds one text for each.
  for (int i = 0; i < refs.Count(); ++i) {
    const auto& ref = refs.Items(i);
    if (!ref.refNFe.empty()) {
      std::string chave = dfe::RemoverPrefixoChave(ref.refNFe);
      // In the access key, state (2), year and month (4) and CNPJ (14) come before the model, so
      // it sits at offset 20. A key too short to hold it gives an empty model and falls to the NFe
      // label.
      std::string mod = chave.size() >= 22 ? chave.substr(20, 2) : "";
      AcrescentarReferencia(mod == "59" ? "CFe-SAT Ref.:" : mod == "65" ? "NFCe Ref.:" : "NFe Ref.:",
                            dfe::FormatarChaveAcesso(chave));
    }
    if (!ref.refCTe.empty())
      AcrescentarReferencia("CTe Ref.:", dfe::FormatarChaveAcesso(dfe::RemoverPrefixoChave(ref.refCTe)));
    if (ref.RefECF.modelo != nfe::TECFModRef::ECFModRefVazio)
      AcrescentarReferencia("ECF Ref.:", "modelo: " + nfe::ECFModRefToStr(ref.RefECF.modelo) + " ECF: " +
                                             ref.RefECF.nECF + " COO: " + ref.RefECF.nCOO);
    if (!ref.RefNF.CNPJ.empty())
      AcrescentarReferencia("NF Ref.:", "série: " + std::to_string(ref.RefNF.serie) + " número: " +
                                            std::to_string(ref.RefNF.nNF) + " emit: " +
                                            dfe::FiscValidador::FormatarCNPJouCPF(ref.RefNF.CNPJ) + " modelo: " +
                                            std::to_string(ref.RefNF.modelo));
    if (ref.RefNFP.nNF > 0)
      AcrescentarReferencia("NFP Ref.:", "série: " + std::to_string(ref.RefNFP.serie) + " número: " +
                                             std::to_string(ref.RefNFP.nNF) + " modelo: " + ref.RefNFP.modelo +
                                             " emit: " + dfe::FiscValidador::FormatarCNPJouCPF(ref.RefNFP.CNPJCPF) +
                                             " IE: " + ref.RefNFP.IE + " UF: " + dfe::CodigoUFToUF(ref.RefNFP.cUF));
  }
  if (!r.empty()) r += SeparadorDetalhamentos();
  return r;
}

// Normal emission has no notice and DPEC has its own with start and reason; every other emission
// type shares the general text. A missing date or reason prints as a blank so that its label keeps
// its line.
std::string TFiscNFeDANFEClass::ManterContingencia(const nfe::TNFe& aNFE) {
  const std::string b = CaractereQuebraDeLinha();
  switch (aNFE.Ide.tpEmis) {
    case dfe::teNormal:
      return "";
    case dfe::teDPEC: {
      std::string dh = TemData(aNFE.Ide.dhCont) ? DataHoraMaquina(aNFE.Ide.dhCont) : " ";
      std::string j = aNFE.Ide.xJust.empty() ? " " : aNFE.Ide.xJust;
      return "DANFE IMPRESSO EM CONTINGÊNCIA - DPEC REGULARMENTE RECEBIDA PELA RECEITA FEDERAL DO BRASIL" + b +
             "DATA/HORA INÍCIO: " + dh + b + "MOTIVO CONTINGÊNCIA: " + j + b;
    }
    default:
      return "DANFE EM CONTINGÊNCIA, IMPRESSO EM DECORRÊNCIA DE PROBLEMAS TÉCNICOS" + b;
  }
}

// Percentage of the total taxes over the products or over the note, 0 when that base is not
// positive. In the remaining mode the custom percentage is returned as set and the three arguments
// are ignored.
double TFiscNFeDANFEClass::ManterVTribPerc(double dVTotTrib, double dVProd, double dVNF) const {
  switch (FTributosPercentual) {
    case ptValorProdutos:
      return dVProd > 0 ? dVTotTrib * 100 / dVProd : 0;
    case ptValorNF:
      return dVNF > 0 ? dVTotTrib * 100 / dVNF : 0;
    default:
      return FTributosPercentualPersonalizado;
  }
}

bool TFiscNFeDANFEClass::ManterColunaDesconto(double Value) const {
  switch (ImprimeDescAcrescItem) {
    case idaiSempre:
      return true;
    case idaiNunca:
      return false;
    // The remaining setting shows the column only for a value above zero.
    default:
      return Value > 0;
  }
}

std::string TFiscNFeDANFEClass::ManterProtocolo(const nfe::TNFe& aNFE) const {
  auto t = aNFE.Ide.tpEmis;
  // Status 100 is the authorised use of the note. The protocol line is added just for these two
  // contingency types, so other notes get an empty text here.
  if ((t == dfe::teContingencia || t == dfe::teFSDA) && aNFE.procNFe.cStat == 100)
    return "PROTOCOLO DE AUTORIZAÇÃO DE USO: " + aNFE.procNFe.nProt + " " + TextoDataHora(aNFE.procNFe.dhRecbto) +
           CaractereQuebraDeLinha();
  return "";
}

std::string TFiscNFeDANFEClass::ManterSuframa(const nfe::TNFe& aNFE) const {
  if (!aNFE.Dest.ISUF.empty() && ExibeDadosInscricaoSuframa)
    return "INSCRIÇÃO SUFRAMA: " + aNFE.Dest.ISUF + CaractereQuebraDeLinha();
  return "";
}

std::string TFiscNFeDANFEClass::ManterPagamentos(const nfe::TNFe& aNFE) const {
  if (ExibeCampoDePagamento != eipAdicionais || aNFE.pag.Count() == 0) return "";
  std::string r;
  for (int i = 0; i < aNFE.pag.Count(); ++i) {
    const auto& p = aNFE.pag.Items(i);
    // The first payment opens the bracket and later ones add a comma; the bracket is closed after
    // the loop. Two payments read "Pagamento(s): (form R$value, form R$value)".
    r += (i == 0 ? "Pagamento(s): (" : ", ") + nfe::TipoPagamentoToDescricao(p.tPag, p.xPag) + " R$" + TextoMoeda(p.vPag);
  }
  return r + ")" + SeparadorDetalhamentos();
}

std::string TFiscNFeDANFEClass::ManterInformacoesDadosAdicionais(const nfe::TNFe& aNFE) {
  // The order of the calls is the order on paper, with the contingency notice last.
  std::string r = ManterProtocolo(aNFE) + ManterSuframa(aNFE) + ManterPagamentos(aNFE) + ManterDocreferenciados(aNFE) +
                  ManterInfAdFisco(aNFE) + ManterObsFisco(aNFE) + ManterProcreferenciado(aNFE) + ManterInfContr(aNFE) +
                  ManterInfCompl(aNFE) + ManterContingencia(aNFE);
  // Converting once, after joining, covers the breaks of all parts; the memo texts expect CR LF
  // between lines.
  return Replace(r, CaractereQuebraDeLinha(), "\r\n");
}

namespace {

// The note as its XML says, or null when it has none or it cannot be read.
std::unique_ptr<nfe::TNFe> LidaDoXml(nfe::NotaFiscal& nota) {
  const std::string& xml = nota.XMLOriginal();
  if (xml.empty()) return nullptr;
  auto lida = std::make_unique<nfe::TNFe>();
  try {
    nfe::TNFeXmlReader r(lida.get());
    r.SetArquivo(xml);
    r.LerXml();
  } catch (const std::exception&) {
    // A reading that fails halfway is discarded whole, so a partly filled note is never printed.
    return nullptr;
  }
  const nfe::TNFe& modelo = nota.NFe();
  if (lida->infNFe.ID != modelo.infNFe.ID) return nullptr;  // not this note's XML
  // XML stored without its protocol would print as if the note had none; status, number and date
  // then come from the note in memory.
  if (lida->procNFe.nProt.empty()) lida->procNFe = modelo.procNFe;
  return lida;
}

}  // namespace

// A given note takes precedence over the component's list; with neither, the result is empty. The
// pointers to notes read from XML stay valid only while the result's lidas holds them, so the
// result must outlive the printing.
TNotasImpressas NotasDaChamada(nfe::TFiscNFe* AComponente, nfe::TNFe* ANFe) {
  TNotasImpressas out;
  auto incluir = [&](nfe::NotaFiscal* nota, nfe::TNFe* n) {
    if (nota) {
      if (auto lida = LidaDoXml(*nota)) {
        // The pointer is taken before the move, which leaves lida null; the note itself does not
        // change its address.
        out.push_back(lida.get());
        out.lidas.push_back(std::move(lida));
        return;
      }
    }
    // Without an owner or usable XML the note in memory is printed.
    out.push_back(n);
  };
  if (ANFe) {
    nfe::NotaFiscal* dona = nullptr;
    // The owner is found by address, not by content: a copy of a listed note has no owner here and
    // is printed as passed.
    if (AComponente)
      for (int i = 0; i < AComponente->NotasFiscais().Count() && !dona; ++i)
        if (&AComponente->NotasFiscais().Items(i).NFe() == ANFe) dona = &AComponente->NotasFiscais().Items(i);
    incluir(dona, ANFe);
  } else if (AComponente) {
    for (int i = 0; i < AComponente->NotasFiscais().Count(); ++i)
      incluir(&AComponente->NotasFiscais().Items(i), &AComponente->NotasFiscais().Items(i).NFe());
  }
  return out;
}

std::string ChaveParaArquivo(const nfe::TNFe& ANFe) {
  // The prefix of the ID is removed first, so the file name part is made from the bare key.
  return ParteNomeArquivo(dfe::RemoverPrefixoChave(ANFe.infNFe.ID));
}

}  // namespace quinvo::prints
