#pragma once
// The provider choice: which provider class a family, layout version and
// own-API switch select (one row per family, as data), and the classes this
// program builds. A class the table names but the program does not build yet
// gives no provider, as an unsupported combination does.
#include <string>
#include <string_view>

#include "nfse/core/interfaces.h"

namespace quinvo::nfse {

using TCriarProvedor = IFiscNFSeXProviderPtr (*)(IFiscNFSeX& owner);

class TFiscNFSeXProviderManager {
 public:
  // The class name of the row: the API class first when the switch is on
  // and the row has one, then the class of every version or of this
  // version; empty when none applies.
  static std::string ClasseProvedor(TnfseProvedor provedor, TVersaoNFSe versao, bool apiPropria);
  // A new provider for the component's settings, or none: a class built
  // here, then the municipal providers described as rows (nfse/providers).
  static IFiscNFSeXProviderPtr GetProvider(IFiscNFSeX& owner);
  // The factory of a class built here, or null.
  static TCriarProvedor Fabrica(std::string_view classe);
};

}  // namespace quinvo::nfse
