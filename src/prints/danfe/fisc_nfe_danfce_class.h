#pragma once
// TFiscNFeDANFCEClass: the settings of the NFC-e (model 65) receipt prints,
// and the text of one payment line.
#include <cstdint>
#include <string>

#include "nfe/model/nfe_classes.h"
#include "prints/danfe/fisc_nfe_danfe_class.h"

namespace quinvo::prints {

// What a payment line of the receipt says (set members, bit 0 first).
enum TDescricaoPagamento : uint8_t { icaTipo, icaBandeira, icaAutorizacao };
using TDescricaoPagamentos = uint8_t;

class TFiscNFeDANFCEClass : public TFiscDFeDANFeReport {
 public:
  explicit TFiscNFeDANFCEClass(TComponent* AOwner = nullptr) : TFiscDFeDANFeReport(AOwner) {}
  std::string ClassName() const override { return "TFiscNFeDANFCEClass"; }

  int LarguraBobina = 302;  // roll width, pixels at 96 per inch
  bool ImprimeDescAcrescItem = true;
  bool ImprimeItens = true;
  bool ImprimeQRCodeLateral = false;
  bool ImprimeLogoLateral = false;
  int EspacoFinal = 38;  // blank feed after the last line, pixels
  TDescricaoPagamentos DescricaoPagamentos = Conjunto<TDescricaoPagamentos>(icaTipo, icaBandeira);
  // Switching one on switches the other off.
  bool ImprimeEmUmaLinha() const { return FImprimeEmUmaLinha; }
  void SetImprimeEmUmaLinha(bool v);
  bool ImprimeEmDuasLinhas() const { return FImprimeEmDuasLinhas; }
  void SetImprimeEmDuasLinhas(bool v);
  // FormularioContinuo is the report base's own setting.
  bool FormatarNumeroDocumento = true;
  nfe::Currency vTroco;  // change given, 0 by default
  bool ViaConsumidor = false;

  // The payment form, card brand and authorisation the settings ask for;
  // the payment form alone when building the text fails.
  virtual std::string ManterDescricaoPagamentos(const nfe::TpagCollectionItem& aPagto) const;

 private:
  bool FImprimeEmUmaLinha = false;
  bool FImprimeEmDuasLinhas = false;
};

}  // namespace quinvo::prints
