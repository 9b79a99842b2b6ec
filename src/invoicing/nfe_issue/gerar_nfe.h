#pragma once
// The two builds of the NF-e of a sale: GerarXMLNFe (the classic document)
// and GerarXMLNFeRT (with the IBS, CBS and IS groups of the tax reform).
// A build runs the checks, then fills the one document of the NF-e
// component: identification and references, parties, items with their taxes,
// totals, transport, billing, payment and additional information, and
// chooses the signing certificate. Signing, storing, validating and sending
// are the issue page's.
#include <functional>
#include <string>

#include "invoicing/nfe_issue/venda_nfe.h"

namespace quinvo::nfe {
class TFiscNFe;
}

namespace quinvo::invoicing {

// The outcome of a build. A refusal carries its message (title "Aviso") and
// the control that gets the focus; the document may then be half filled.
struct ResultadoNFe {
  bool Gerada = false;
  std::string Mensagem;
  std::string Foco;  // "Finalidade", "NFRef" or empty
  // The company's XML folder of this document (PastaXMLEmpresa).
  std::string PastaXMLEmpresa;
  // The expiry warning of the certificate ("Certificado expira em: dd/mm/yyyy").
  std::string AvisoCertificado;
  // Running sums handed to the totals (reals).
  double TotalFCPNFe = 0, TotalFCPSTNFe = 0, TotalFCPSTRetNFe = 0, TotalICMSDesonNFe = 0, TotalICMSSN900NFe = 0,
         TotalPISNFe = 0, TotalCOFINSNFe = 0, TotalTribAproxNFe = 0, TotalTribAproxEstadualNFe = 0,
         TotalTribAproxFederalNFe = 0, TotalICMSUFDestNFe = 0, TotalICMSUFRemetNFe = 0, TotalFCPUFDestNFe = 0,
         TotalVItemNFe = 0, TotalVProdLiqNFe = 0;
  // Tax-reform sums.
  double TotalISNFe = 0, TotalBCIBSCBSNFe = 0, TotalIBSUFNFe = 0, TotalIBSMunNFe = 0, TotalIBSNFe = 0,
         TotalCBSNFe = 0, TotalDifIBSUFNFe = 0, TotalDifIBSMunNFe = 0, TotalDifCBSNFe = 0, TotalDevTribIBSUFNFe = 0,
         TotalDevTribIBSMunNFe = 0, TotalDevTribCBSNFe = 0, TotalCredPresIBSNFe = 0, TotalCredPresCBSNFe = 0,
         TotalCredPresCondSusIBSNFe = 0, TotalCredPresCondSusCBSNFe = 0, TotalIBSSNNFe = 0, TotalCBSSNNFe = 0,
         TotalIBSEstCredNFe = 0, TotalCBSEstCredNFe = 0;
  bool GerarValorItemNFe = false;
  // The item and total liquid values, written when GerarValorItemNFe is set
  // and the schema set in use declares them.
  bool GerarValorLiquidoNFe = false;
  // The item's Simples Nacional activity code, written when the schema set
  // in use declares it.
  bool GerarAtividadeSN = false;
};

// `configurar` prepares the component for one document (the fiscal data
// module's ConfiguraGeralFiscNFe); when empty only the documents are cleared.
// A build changes the staged items it rewrites (Simples Nacional codes,
// CSOSN 900 ICMS values), as the work table does.
ResultadoNFe GerarXMLNFe(VendaNFe& venda, nfe::TFiscNFe& componente, const std::function<void()>& configurar = {});
ResultadoNFe GerarXMLNFeRT(VendaNFe& venda, nfe::TFiscNFe& componente,
                           const std::function<void()>& configurar = {});

// Whether a sale is built with the tax-reform groups: one of the company's
// switches is "SIM" or the day is on or after 01/01/2027.
bool UsaReformaTributaria(const std::string& emitirNFReformaTrib, const std::string& reformaTribVigente,
                          const Date& hoje);

}  // namespace quinvo::invoicing
