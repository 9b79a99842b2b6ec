#pragma once
// NFC-e QR-code texts (versions 1, 2 and 3) and the 36-character contingency
// data key printed on the DANFE.
#include <functional>
#include <string>

#include "nfe/model/nfe_classes.h"

namespace quinvo::nfe {

// Layout 4.00 keeps a QR-code version of 2 or later, else 1; older layouts 0.
TVersaoQrCode AjustarVersaoQRCode(TVersaoQrCode AVersaoQRCode, TVersaoDF AVersaoXML);

struct TParametrosQRCode {
  std::string URLBase;  // "URL-QRCode" of the services table
  int Versao = 2;       // 1, 2 or 3
  std::string IdCSC;    // six digits
  std::string CSC;
  // RSA-SHA1 signature (Base64) of a text with the certificate (version 3 off-line).
  std::function<std::string(const std::string&)> Assinar;
};

// The QR-code text of a document (key, environment, totals, digest from the model).
std::string GerarQRCode(const TNFe& nfe, const TParametrosQRCode& p);
// Versions 1 and 2 from loose values.
std::string GerarQRCode(int cUF, dfe::TFiscTipoAmbiente tpAmb, const std::string& chave, const std::string& destinatario,
                        TDateTime dhEmi, double vNF, double vICMS, const std::string& digestValue,
                        const TParametrosQRCode& p);
std::string GerarChaveContingencia(const TNFe& nfe);

}  // namespace quinvo::nfe
