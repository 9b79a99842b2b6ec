#pragma once
// TFiscNFeDANFEClass: the settings every NF-e (model 55) DANFE printer
// shares, and the builders of the item details and of the additional
// information text.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "prints/report_base/pdf_names.h"
#include "prints/report_base/fisc_dfe_danfe_report.h"

namespace quinvo::prints {

enum TImprimirUnidQtdeValor : uint8_t { iuComercial, iuTributavel, iuComercialETributavel };
enum TImprimeDescAcrescItem : uint8_t { idaiSempre, idaiNunca, idaiComValor };
enum TPosRecibo : uint8_t { prCabecalho, prRodape, prEsquerda };
enum TPosReciboLayout : uint8_t { prlPadrao, prlBarra };
enum TPercentualTributos : uint8_t { ptValorProdutos, ptValorNF, ptPersonalizado };
enum TInformacoesDePagamento : uint8_t { eipNunca, eipAdicionais, eipQuadro };

// Set members, bit 0 first.
enum TDetVeiculo : uint8_t {
  dv_tpOp, dv_chassi, dv_cCor, dv_xCor, dv_pot, dv_cilin, dv_pesoL, dv_pesoB, dv_nSerie, dv_tpComb, dv_nMotor, dv_CMT,
  dv_dist, dv_anoMod, dv_anoFab, dv_tpPint, dv_tpVeic, dv_espVeic, dv_VIN, dv_condVeic, dv_cMod, dv_cCorDENATRAN,
  dv_lota, dv_tpRest
};
enum TDetMedicamento : uint8_t { dm_nLote, dm_qLote, dm_dFab, dm_dVal, dm_vPMC };
enum TDetArmamento : uint8_t { da_tpArma, da_nSerie, da_nCano, da_descr };
enum TDetCombustivel : uint8_t {
  dc_cProdANP, dc_CODIF, dc_qTemp, dc_UFCons, dc_CIDE, dc_qBCProd, dc_vAliqProd, dc_vCIDE
};
enum TDetRastro : uint8_t { dr_nLote, dr_qLote, dr_dFab, dr_dVal, dr_cAgreg };
using TDetVeiculos = uint32_t;
using TDetMedicamentos = uint8_t;
using TDetArmamentos = uint8_t;
using TDetCombustiveis = uint8_t;
using TDetRastros = uint8_t;
template <class Set, class E>
constexpr bool Contem(Set s, E e) { return (s >> e) & 1u; }
template <class Set, class... E>
constexpr Set Conjunto(E... e) { return static_cast<Set>(((Set{1} << e) | ... | Set{0})); }

class TFiscNFeDANFEClass : public TFiscDFeDANFeReport {
 public:
  explicit TFiscNFeDANFEClass(TComponent* AOwner = nullptr) : TFiscDFeDANFeReport(AOwner) {}
  std::string ClassName() const override { return "TFiscNFeDANFEClass"; }

  TImprimirUnidQtdeValor ImprimeValor = iuComercial;
  bool ImprimeDescPorPercentual = false;
  bool ImprimeDetalhamentoEspecifico = true;
  TImprimeDescAcrescItem ImprimeDescAcrescItem = idaiSempre;
  TPosRecibo PosCanhoto = prCabecalho;
  TPosReciboLayout PosCanhotoLayout = prlPadrao;
  bool ExibeResumoCanhoto = true;
  std::string TextoResumoCanhoto;
  bool ExibeCampoFatura = true;
  bool ExibeDadosISSQN = false;
  bool ExibeDadosDocReferenciados = true;
  bool ExibeDadosInscricaoSuframa = true;
  TDetVeiculos DetVeiculos =
      Conjunto<TDetVeiculos>(dv_chassi, dv_xCor, dv_nSerie, dv_tpComb, dv_nMotor, dv_anoMod, dv_anoFab);
  TDetMedicamentos DetMedicamentos = Conjunto<TDetMedicamentos>(dm_nLote, dm_qLote, dm_dFab, dm_dVal, dm_vPMC);
  TDetArmamentos DetArmamentos = Conjunto<TDetArmamentos>(da_tpArma, da_nSerie, da_nCano, da_descr);
  TDetCombustiveis DetCombustiveis = Conjunto<TDetCombustiveis>(dc_cProdANP, dc_CODIF, dc_qTemp, dc_UFCons, dc_CIDE,
                                                                dc_qBCProd, dc_vAliqProd, dc_vCIDE);
  TDetRastros DetRastros = Conjunto<TDetRastros>(dr_nLote, dr_qLote, dr_dFab, dr_dVal, dr_cAgreg);
  TPercentualTributos TributosPercentual() const { return FTributosPercentual; }
  void SetTributosPercentual(TPercentualTributos Value);
  double TributosPercentualPersonalizado() const { return FTributosPercentualPersonalizado; }
  void SetTributosPercentualPersonalizado(double Value);
  bool ExpandirDadosAdicionaisAuto = false;
  TInformacoesDePagamento ExibeCampoDePagamento = eipNunca;
  bool Etiqueta = false;
  bool FormatarNumeroDocumento = true;
  bool ExibeCampoDuplicata = true;
  bool LogoemCima = false;

  std::string ManterinfAdProd(const nfe::TNFe& aNFE, int inItem) override;
  virtual std::string ManterVeiculos(const nfe::TNFe& aNFE, int inItem);
  virtual std::string ManterMedicamentos(const nfe::TNFe& aNFE, int inItem);
  virtual std::string ManterArma(const nfe::TNFe& aNFE, int inItem);
  virtual std::string ManterCombustivel(const nfe::TNFe& aNFE, int inItem);
  virtual std::string ManterRastro(const nfe::TNFe& aNFE, int inItem);
  virtual double ManterVDesc(double dvDesc, double dVUnCom, double dQCom) const;
  virtual std::string ManterDocreferenciados(const nfe::TNFe& aNFE);
  virtual std::string ManterContingencia(const nfe::TNFe& aNFE);
  virtual double ManterVTribPerc(double dVTotTrib, double dVProd, double dVNF) const;
  virtual std::string ManterValAprox(const nfe::TNFe& aNFE, int inItem);

  bool ManterColunaDesconto(double Value) const;
  std::string ManterProtocolo(const nfe::TNFe& aNFE) const;
  std::string ManterSuframa(const nfe::TNFe& aNFE) const;
  std::string ManterPagamentos(const nfe::TNFe& aNFE) const;
  // The text of the additional-information block, line ends as CR LF.
  std::string ManterInformacoesDadosAdicionais(const nfe::TNFe& aNFE);

 private:
  TPercentualTributos FTributosPercentual = ptValorProdutos;
  double FTributosPercentualPersonalizado = 0;
};

// The notes one print call outputs: the given note only, else every note
// loaded in the component. A note of the component that has its XML is
// printed from that XML read again (what is printed is what the document
// says: the texts as written, the totals the writer worked out), keeping
// the protocol the component holds when the XML has none.
struct TNotasImpressas : std::vector<nfe::TNFe*> {
  std::vector<std::unique_ptr<nfe::TNFe>> lidas;
};
TNotasImpressas NotasDaChamada(nfe::TFiscNFe* AComponente, nfe::TNFe* ANFe);

// The note's key without prefix, letters and digits only (a read document
// cannot lead the file out of the folder).
std::string ChaveParaArquivo(const nfe::TNFe& ANFe);

}  // namespace quinvo::prints
