#pragma once
// Slips drawn with the band engine of the report layer. This version
// carries the standard slip report (lPadrao, lFatura, lPadraoEntrega,
// lPadraoEntrega2, lPadraoPIX: PIX block, payer's receipt and the bank's
// compensation part with its Interleaved 2 of 5 barcode) and the booklet
// slips (lCarne, lCarneA5, lTermica80mm: stub and compensation part). The
// top-receipt, detailed-invoice and service-invoice layouts refuse.
#include "platform/report/document.h"
#include "prints/boleto/fisc_boleto_fc_class.h"

namespace quinvo::prints::boleto {

class TFiscBoletoFCFortes : public TFiscBoletoFCClass {
 public:
  void Imprimir() override;
  // The document of the titles to print (one slip per title), as every
  // output of Imprimir draws it.
  report::Document MontarDocumento();
};

}  // namespace quinvo::prints::boleto
