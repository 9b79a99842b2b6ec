#pragma once
// Slips drawn with the band engine of the report layer: the standard slip
// report (lPadrao, lFatura, lPadraoEntrega, lPadraoEntrega2, lPadraoPIX:
// delivery receipts, PIX block, payer's receipt and the bank's compensation
// part with its Interleaved 2 of 5 barcode), the booklet slips (lCarne,
// lCarneA5, lTermica80mm: stub and compensation part), the top receipt
// (lReciboTopo), the detailed invoice with its mailing cover (lFaturaDetal)
// and the service invoice (lPrestaServicos).
#include "platform/report/document.h"
#include "prints/boleto/fisc_boleto_fc_class.h"

namespace quinvo::prints::boleto {

class TFiscBoletoFCFortes : public TFiscBoletoFCClass {
 public:
  void Imprimir() override;
  // The PDF of the titles into the stream; only the PDF filter prints so.
  void Imprimir(std::ostream* AStream) override;
  // The document of the titles to print (one slip per title), as every
  // output of Imprimir draws it.
  report::Document MontarDocumento();
};

}  // namespace quinvo::prints::boleto
