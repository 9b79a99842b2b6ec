#include "nfse/providers/own_layout_documents.h"

#include "nfse/core/notas_fiscais.h"

namespace quinvo::nfse {

void IniciarGerador(TNFSeWClass& w) {
  w.ListaDeAlertas().Clear();
  w.Document().Clear();
  w.ConteudoTxt.clear();
}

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

}  // namespace quinvo::nfse
