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

 protected:
  [[noreturn]] void GerarErroNaoImplementado(const std::string& NomeOperacao) const;

 private:
  dfe::TFiscTipoImpressao FTipoDANFE = dfe::tiRetrato;
  nfe::TFiscNFe* FFiscNFe = nullptr;
  TComponent* FFiscNFeComponente = nullptr;  // the same object, for the removal notice
  int FFreeNotice = 0;
};

}  // namespace quinvo::prints
