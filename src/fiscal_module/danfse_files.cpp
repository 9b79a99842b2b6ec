// The NFS-e component's header goes before any Qt header (see md_comum.h).
#include "nfse/component/fisc_nfsex.h"

#include "fiscal_module/danfse_files.h"

#include <filesystem>

#include "core/settings/installation_settings.h"
#include "core/system/globals.h"
#include "core/text/text_routines.h"
#include "fiscal_module/forms/md_comum.h"
#include "platform/base/convert.h"
#include "platform/base/exception.h"
#include "platform/os/paths.h"
#include "prints/nfse/fisc_nfsex_danfse_class.h"

namespace quinvo::invoicing {

namespace fs = std::filesystem;

namespace {

constexpr const char* kSistemaPadrao = "Quinvo - Sistema de Gestão Empresarial";

std::string Campo(int n) { return ExtraiCampo(n, "|", TextoEmpresa); }

}  // namespace

void GerarDANFSeDoArquivo(const DANFSeArquivo& a) {
  if (!MD_Comum || !MD_Comum->FiscNFSeX1) throw Exception("Componente de NFS-e não disponível.");
  nfse::TFiscNFSeX& comp = *MD_Comum->FiscNFSeX1;
  if (!comp.Provider()) {
    const auto municipio = convert::TryParseInteger(Campo(11));
    if (municipio && *municipio > 0) comp.Configuracoes().Geral().SetCodigoMunicipio(static_cast<int>(*municipio));
  }
  const fs::path xml = paths::Resolve(a.xml);
  const fs::path pdf = paths::Resolve(a.pdf);
  prints::TOpcoesDANFSe o;
  o.cancelada = a.cancelada;
  o.logo = a.logo.empty() ? std::string() : paths::Resolve(a.logo).string();
  o.prefeitura = Campo(75);
  o.sistema = core::LeConfiguracao("SistemaDANFSe", kSistemaPadrao);
  // The PDF is drawn with the linked printer's switches: the logo expanded
  // exactly when field 51 is "Sim", no status.
  o.expandeLogoMarca = Campo(51) == "Sim";
  o.mostraStatus = false;
  // The linked printer's settings for the print of the loaded note.
  const auto imprime = [&] {
    if (comp.NotasFiscais().Count() == 0) return;
    if (auto* d = dynamic_cast<prints::TFiscNFSeXDANFSeClass*>(comp.DANFSE())) {
      d->SetPathPDF(pdf.parent_path().string());
      d->Logo = o.logo;
      d->Prefeitura = o.prefeitura;
      d->MostraStatus = o.mostraStatus;
      d->Cancelada = a.cancelada;
      d->ExpandeLogoMarca = o.expandeLogoMarca;
      d->Sistema = o.sistema;
    }
    if (comp.DANFSE()) comp.DANFSE()->ImprimirDANFSe(&comp.NotasFiscais().Items(0).NFSe());
  };
  if (a.imprimir && (a.previa_antes || a.so_imprimir)) {
    comp.NotasFiscais().Clear();
    if (!comp.NotasFiscais().LoadFromFile(xml.string(), a.regerar) || comp.NotasFiscais().Count() == 0)
      throw Exception("O arquivo " + xml.string() + " não contém uma NFS-e.");
    imprime();
    if (a.so_imprimir) return;
  }
  // The PDF (the mails attach it), written aside and moved over the name
  // asked for; then the print, unless it came first. The PDF's writer
  // leaves the file's note in the component's list.
  const fs::path aside = pdf.parent_path() / ".danfse";
  std::error_code ec;
  fs::remove_all(aside, ec);
  fs::create_directories(aside);
  try {
    const fs::path gerado = prints::GerarPDFDANFSe(comp, xml.string(), aside.string() + "/", o);
    fs::rename(gerado, pdf);
  } catch (...) {
    fs::remove_all(aside, ec);
    throw;
  }
  fs::remove_all(aside, ec);
  if (a.imprimir && !a.previa_antes) imprime();
}

}  // namespace quinvo::invoicing
