#include "nfse/providers/own_layout_documents.h"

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

}  // namespace quinvo::nfse
