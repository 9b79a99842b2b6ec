// The NF-e headers come before the window toolkit, whose "emit" keyword
// would hide a field of the document.
#include "app/nfe_products.h"
#include "nfe/component/fisc_nfe.h"
#include "nfe/documents/notas_fiscais.h"

#include <filesystem>
#include <system_error>

#include "dfe/xml/fisc_xml_document.h"
#include "fiscal_module/forms/md_comum.h"
#include "platform/os/paths.h"
#include "platform/ui/application.h"

namespace quinvo::app {

namespace {

// File names are appended directly, so the trailing separator is required.
constexpr const char* kPastaTemporaria = "C:\\Quinvo\\TMP\\";

}  // namespace

std::vector<upgrades::ReceivedProduct> ReadReceivedProducts(const std::string& xml, const std::string& numero_nfe) {
  // The fiscal data module exists before the upgrade runs.
  TMD_Comum* comum = CriaMD_Comum(ui::Application);
  nfe::TFiscNFe& componente = *comum->FiscNFe1;
  const std::string arquivo = std::string(kPastaTemporaria) + numero_nfe + "-nfe.XML";
  // Shared by the normal and the failing exit. The error_code form of remove reports a missing or
  // locked file without throwing, so it cannot replace the exception being rethrown below.
  auto arruma = [&] {
    componente.EventoNFe().Evento.Clear();
    std::error_code ec;
    std::filesystem::remove(paths::Resolve(arquivo), ec);
  };
  try {
    dfe::TFiscXmlDocument& documento = *comum->XMLDocument1;
    documento.LoadFromXml(xml);
    documento.SaveToFile(paths::Resolve(arquivo).string());
    documento.Clear();

    // The component belongs to the shared data module and may hold documents from earlier use;
    // emptying the list makes Items(0) the one loaded here.
    componente.NotasFiscais().Clear();
    auto& arquivos = componente.Configuracoes().Arquivos();
    arquivos.Salvar = true;
    arquivos.SalvarEvento = true;
    arquivos.PathNFe = kPastaTemporaria;
    arquivos.PathEvento = kPastaTemporaria;
    componente.NotasFiscais().LoadFromFile(arquivo, false);

    std::vector<upgrades::ReceivedProduct> items;
    // A load that yields no document gives an empty list of products, not an error.
    if (componente.NotasFiscais().Count() > 0) {
      // A reference into the component's list, so the values are copied into items while that
      // document is still loaded.
      const auto& doc = componente.NotasFiscais().Items(0).NFe();
      items.reserve(static_cast<size_t>(doc.Det.Count()));
      for (int i = 0; i < doc.Det.Count(); ++i) {
        const auto& item = doc.Det[i];
        // The values are matched to the fields of ReceivedProduct by position. Quantity, prices
        // and taxes are all doubles, so two swapped entries would still compile.
        items.push_back({item.Prod.cProd, item.Prod.xProd, static_cast<double>(item.Prod.qCom),
                         static_cast<double>(item.Prod.vUnCom), static_cast<double>(item.Prod.vProd),
                         static_cast<double>(item.Imposto.ICMSUFDest.vICMSUFDest),
                         static_cast<double>(item.Imposto.ICMSUFDest.vFCPUFDest),
                         static_cast<double>(item.Imposto.IPI.vIPI), static_cast<double>(item.Imposto.IPI.pIPI)});
      }
    }
    arruma();
    return items;
  } catch (...) {
    arruma();
    throw;
  }
}

}  // namespace quinvo::app
