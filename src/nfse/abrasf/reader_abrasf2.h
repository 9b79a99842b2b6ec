#pragma once
// TNFSeR_ABRASFv2: an ABRASF 2.0x CompNfse (or Nfse, or a bare Rps) into the
// model. The authority's own values (ValoresNfse) are kept as it gave them.
#include "nfse/provider/writer_base.h"

namespace quinvo::nfse {

class TNFSeR_ABRASFv2 : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  bool LerXml() override;

 protected:
  void LerInfNfse(const dfe::TFiscXmlNode* inf);
  void LerDeclaracao(const dfe::TFiscXmlNode* dec);
  static std::string LerCpfCnpj(const dfe::TFiscXmlNode* n);
};

}  // namespace quinvo::nfse
