#pragma once
// TFiscDFeDANFeReport: the abstract printer of NF-e and NFC-e documents.
// Fixes the print entry points every DANFE printer overrides, links the
// printer to the NF-e component (both ways) and chooses the separated PDF
// folder from the document being printed.
#include <string>

#include "dfe/codes/conversions.h"
#include "nfe/documents/danfe_link.h"
#include "nfe/component/fisc_nfe.h"
#include "prints/report_base/fisc_dfe_report.h"

namespace quinvo::prints {

enum TLeiauteDANFE : uint8_t { ldPadrao, ldReformaTributaria };
enum TFiscTributos : uint8_t { trbNenhum, trbNormal, trbSeparadamente };
enum TinfAdcProd : uint8_t { infNenhum, infDescricao, infSeparadamente };
enum TValorLiquido : uint8_t { TVLFrete, TVLDesconto, TVLOutros, TVLSeguros };
// A set of TValorLiquido, one bit per member.
using TValorLiquidoFlag = uint8_t;
constexpr TValorLiquidoFlag Flag(TValorLiquido v) { return static_cast<TValorLiquidoFlag>(1u << v); }
constexpr TValorLiquidoFlag kTodosValoresLiquidos = 0x0F;

// Amounts of the printed documents: ",0.00" with Brazilian separators.
std::string TextoMoeda(double Valor);
// Day, month and year joined by "/" (empty for no date); with the time.
std::string TextoData(dfe::TDateTime Data);
std::string TextoDataHora(dfe::TDateTime Data);

class TFiscDFeDANFeReport : public TFiscDFeReport, public nfe::IFiscNFeDANFe {
 public:
  explicit TFiscDFeDANFeReport(TComponent* AOwner = nullptr);
  ~TFiscDFeDANFeReport() override;

  std::string ClassName() const override { return "TFiscDFeDANFeReport"; }

  // Only a TFiscNFe is accepted ("FiscDANFE.NFE deve ser do tipo TFiscNFe");
  // the component is made to point back to this printer, and the link is
  // dropped when the component is destroyed.
  nfe::TFiscNFe* FiscNFe() const override { return FFiscNFe; }
  void SetFiscNFe(TComponent* Value) override;

  dfe::TFiscTipoImpressao TipoDANFE() const override { return FTipoDANFE; }
  virtual void SetTipoDANFE(dfe::TFiscTipoImpressao Value) { FTipoDANFE = Value; }
  std::string ArquivoPDF() const override { return TFiscDFeReport::ArquivoPDF(); }
  int IndexImpressaoIndividual() const override { return TFiscDFeReport::IndexImpressaoIndividual(); }
  void SetIndexImpressaoIndividual(int Value) override { TFiscDFeReport::SetIndexImpressaoIndividual(Value); }

  bool QuebraLinhaEmDetalhamentos = true;
  bool ImprimeTotalLiquido = false;
  TFiscTributos ImprimeTributos = trbNormal;
  bool ExibeICMSDesoneradoComoDesconto = false;
  bool ExibeTotalTributosItem = false;
  TinfAdcProd ExibeInforAdicProduto = infDescricao;
  bool ImprimeCodigoEan = false;
  bool ImprimeCodigoProduto = true;
  bool ImprimeInfContr = true;
  bool ImprimeNomeFantasia = false;
  bool ImprimeXPedNItemPed = false;

  std::string Protocolo;   // printed instead of the document's protocol when set
  bool Cancelada = false;  // the layouts print the cancelled mark
  double vTribFed = 0, vTribEst = 0, vTribMun = 0;
  std::string FonteTributos, ChaveTributos;
  TLeiauteDANFE LeiauteDANFE = ldPadrao;

  // Print entry points; the base raises "<operation> não implementado em: <class>".
  void ImprimirDANFE(nfe::TNFe* ANFe) override;
  // Cancelada is on for the one ImprimirDANFE call, and off afterwards even on error.
  void ImprimirDANFECancelado(nfe::TNFe* ANFe) override;
  void ImprimirDANFEResumido(nfe::TNFe* ANFe) override;
  void ImprimirDANFEPDF(nfe::TNFe* ANFe) override;
  void ImprimirDANFEPDF(std::string& AStream, nfe::TNFe* ANFe) override;
  void ImprimirDANFEResumidoPDF(nfe::TNFe* ANFe) override;
  void ImprimirDANFEResumidoPDF(std::string& AStream, nfe::TNFe* ANFe) override;
  void ImprimirEVENTO(nfe::TNFe* ANFe) override;
  void ImprimirEVENTOPDF(nfe::TNFe* ANFe) override;
  void ImprimirEVENTOPDF(std::string& AStream, nfe::TNFe* ANFe) override;
  void ImprimirINUTILIZACAO(nfe::TNFe* ANFe) override;
  void ImprimirINUTILIZACAOPDF(nfe::TNFe* ANFe) override;
  void ImprimirINUTILIZACAOPDF(std::string& AStream, nfe::TNFe* ANFe) override;
  virtual void ImprimirCupomVerde(const std::string& QRCode, const std::string& MsgRodape);

  // The folder of the note being output (FIndexImpressaoIndividual), by the
  // NF-e component's file settings: issuer, date, model.
  std::string SepararPathPDF(const std::string& aPath) override;

  // The line-break mark of the NF-e texts: the component's QuebradeLinha, else "|".
  std::string CaractereQuebraDeLinha() const;
  // CR LF when QuebraLinhaEmDetalhamentos, else " - ".
  virtual std::string SeparadorDetalhamentos() const;

  // Text builders: the exact texts the layouts print for fields of the
  // note. They never raise: an invalid item index gives an empty text.
  virtual std::string ManterCodigo(const std::string& scEAN, const std::string& scProd) const;
  virtual std::string ManterCodigoXProd(const std::string& scProd, const std::string& sXProd) const;
  virtual std::string ManterNomeImpresso(const std::string& sXNome, const std::string& sXFant) const;
  virtual std::string ManterUnidades(const std::string& sUCom, const std::string& sUTrib) const;
  virtual std::string ManterQuantidades(double dQCom, double dQTrib);
  virtual std::string ManterValoresUnitarios(double dVCom, double dVTrib);
  virtual std::string ManterInfAdFisco(const nfe::TNFe& ANFe) const;
  virtual std::string TrataDocumento(const std::string& sCNPJCPF) const;
  virtual std::string ManterinfAdProd(const nfe::TNFe& aNFE, int inItem);
  virtual std::string ManterXPedNItemPed(const nfe::TNFe& aNFE, int inItem) const;
  virtual std::string ManterInfCompl(const nfe::TNFe& ANFe) const;
  virtual std::string ManterInfContr(const nfe::TNFe& ANFe) const;
  virtual std::string ManterObsFisco(const nfe::TNFe& ANFe) const;
  virtual std::string ManterProcreferenciado(const nfe::TNFe& ANFe) const;
  virtual std::string ManterVprod(double dVProd, double dvDesc) const;
  virtual std::string ManterCst(nfe::TCRT dCRT, dfe::TCSOSNIcms dCSOSN, dfe::TCSTIcms dCST) const;
  virtual std::string ManterdvTotTrib(double dvTotTrib) const;
  // xProd followed by the item's additional information and order data.
  std::string ManterXProd(const nfe::TNFe& aNFE, int inItem);

  // Value calculations of the layouts.
  double CalcularValorLiquidoItem(const nfe::TNFe& ANFe, int inItem, TValorLiquidoFlag AValores) const;
  double CalcularValorLiquidoItem(const nfe::TNFe& ANFe, int inItem) const;
  double CalcularValorDescontoItem(const nfe::TNFe& ANFe, int inItem) const;
  double CalcularValorDescontoTotal(const nfe::TNFe& ANFe) const;

 protected:
  [[noreturn]] void GerarErroNaoImplementado(const std::string& NomeOperacao) const;

 private:
  dfe::TFiscTipoImpressao FTipoDANFE = dfe::tiRetrato;
  nfe::TFiscNFe* FFiscNFe = nullptr;
  TComponent* FFiscNFeComponente = nullptr;  // the same object, for the removal notice
  int FFreeNotice = 0;
};

}  // namespace quinvo::prints
