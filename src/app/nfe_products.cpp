#include "app/nfe_products.h"

#include "nfe/xml/nfe_reader.h"

namespace quinvo::app {

std::vector<upgrades::ReceivedProduct> ReadReceivedProducts(const std::string& xml) {
  nfe::TNFe doc;
  nfe::TNFeXmlReader reader(&doc);
  reader.SetArquivo(xml);
  reader.LerXml();
  std::vector<upgrades::ReceivedProduct> items;
  items.reserve(doc.Det.Count());
  for (int i = 0; i < doc.Det.Count(); ++i) {
    const auto& item = doc.Det[i];
    items.push_back({item.Prod.cProd, item.Prod.xProd, static_cast<double>(item.Prod.qCom),
                     static_cast<double>(item.Prod.vUnCom), static_cast<double>(item.Prod.vProd),
                     static_cast<double>(item.Imposto.ICMSUFDest.vICMSUFDest),
                     static_cast<double>(item.Imposto.ICMSUFDest.vFCPUFDest),
                     static_cast<double>(item.Imposto.IPI.vIPI), static_cast<double>(item.Imposto.IPI.pIPI)});
  }
  return items;
}

}  // namespace quinvo::app
