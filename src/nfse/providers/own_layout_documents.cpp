#include "nfse/providers/own_layout_documents.h"

#include "nfse/core/notas_fiscais.h"

namespace quinvo::nfse {

std::string CpfCnpjLido(const dfe::TFiscXmlNode* grupo) {
  const std::string cnpj = Texto(grupo, "Cnpj");
  return cnpj.empty() ? Texto(grupo, "Cpf") : cnpj;
}

TNotaFiscal* NotaDaNfse(IFiscNFSeX& owner, const std::string& numero) {
  return numero.empty() ? nullptr : owner.NotasFiscais().FindByNFSe(numero);
}

TNotaFiscal* NotaDoRps(IFiscNFSeX& owner, const std::string& numero) {
  return numero.empty() ? nullptr : owner.NotasFiscais().FindByRps(numero);
}

TNotaFiscal* NotaDaNfseOuDoRps(IFiscNFSeX& owner, const std::string& nfse, const std::string& rps) {
  TNotaFiscal* nota = NotaDaNfse(owner, nfse);
  return nota ? nota : NotaDoRps(owner, rps);
}

}  // namespace quinvo::nfse
