#pragma once
// The tax-reform DANFE (IBS, CBS and IS beside ICMS and IPI) drawn straight
// into a PDF by the band kit: one A4 page whose geometry follows the
// orientation, grey title bars, labelled fields in rows of width fractions
// and an item grid of rate and value pairs with dot leaders. Figures come
// from the tax-reform data provider.
#include <memory>
#include <string>

#include "prints/danfe/danfe_fpdf.h"
#include "prints/danfe/danfe_rtc.h"
#include "prints/danfe/fpdf_kit.h"

namespace quinvo::prints {

class TNFeDANFeFPDFRTC : public fpdf::TFPDFReport {
 public:
  // "NFe não informada" without a note.
  TNFeDANFeFPDFRTC(const nfe::TNFe* ANFe, TFiscNFeDANFEClass* ADANFEClassOwner);

  void StartReport() override;

  std::string MensagemRodape;
  bool ExibeEAN = false;

  TFiscNFeDANFEClass& DANFEClassOwner() const { return *FDANFEClassOwner; }
  TNFeUtilsFPDF& NFeUtils() const { return *FNFeUtils; }
  const TFiscNFeDANFeRTC& RTC() const { return *FRTC; }
  const nfe::TNFe& NFe() const { return *FNFe; }
  const std::string& Logo() const { return FLogo; }
  bool Paisagem() const { return FPaisagem; }

  // Geometry by orientation (portrait / landscape).
  double AlturaLinha() const { return FPaisagem ? 5.5 : 7; }
  double AlturaTitulo() const { return FPaisagem ? 4.5 : 5; }
  double AlturaIdentificacao() const { return FPaisagem ? 26 : 32; }
  double FonteValor() const { return FPaisagem ? 7 : 8; }
  double FonteRotulo() const { return FPaisagem ? 5 : 5.5; }
  double MargemRotulo() const { return 0.2; }
  double DeslocamentoValor() const { return FPaisagem ? 0.5 : 0; }
  double TamanhoQRCode() const { return FPaisagem ? 22 : 32; }

  // ide.nNF (formatted when FormatarNumeroDocumento) and the series "001".
  std::string NumeroNF() const;
  std::string SerieNF() const;

 private:
  const nfe::TNFe* FNFe;
  TFiscNFeDANFEClass* FDANFEClassOwner;
  std::unique_ptr<TFiscNFeDANFeRTC> FRTC;
  std::unique_ptr<TNFeUtilsFPDF> FNFeUtils;
  std::string FLogo;
  bool FPaisagem = false;
  bool FInicializado = false;
};

}  // namespace quinvo::prints
