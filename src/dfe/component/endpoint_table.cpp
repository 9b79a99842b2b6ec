/*
 * Decides whether an address is listed as a service in the endpoint table of one document model,
 * by scanning the sections of that model.
 */
#include "dfe/component/endpoint_table.h"

#include "platform/base/text.h"

namespace quinvo::dfe {

bool EnderecoDaTabelaDeServicos(TFiscDFe& AOwner, const std::string& ModeloDFe, const std::string& URL) {
  const std::string url = text::TrimSpace(URL);
  if (url.empty() || ModeloDFe.empty()) return false;
  AOwner.LerParamsIni(true);
  const TMemIniFile& ini = AOwner.IniParams();
  // The underscore belongs to the prefix: without it "CTe" would also match the sections of
  // "CTeOS".
  const std::string prefixo = text::UpperAscii(ModeloDFe + "_");
  for (const std::string& sessao : ini.Sections()) {
    if (text::UpperAscii(sessao).rfind(prefixo, 0) != 0) continue;
    for (const std::string& chave : ini.ReadSection(sessao)) {
      const std::string k = text::UpperAscii(chave);
      if (k.rfind("URL-", 0) == 0 || k == "USAR" || k == "WSDL" || k == "SOAPACTION") continue;
      // Only surrounding blanks are ignored; the rest of the address must match exactly, case
      // included.
      if (text::TrimSpace(ini.ReadString(sessao, chave, "")) == url) return true;
    }
  }
  return false;
}

}  // namespace quinvo::dfe
