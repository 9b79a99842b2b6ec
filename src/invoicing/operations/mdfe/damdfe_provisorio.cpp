// The MDF-e component's header goes before any Qt header (see md_comum.h).
#include "mdfe/component/fisc_mdfe.h"

#include "invoicing/operations/mdfe/damdfe_provisorio.h"

#include <filesystem>

#include "invoicing/operations/nfe/forms/operation_form_parts.h"
#include "platform/os/paths.h"
#include "prints/mdfe/fisc_mdfe_damdfe_rl.h"

namespace quinvo::invoicing::operations {

// Marks exclude each other in this order: cancelled wins over closed, and a missing protocol
// number counts only when neither is set. Manifest 12, both cancelled and closed, ends in "MDF-e
// 12 MDF-e CANCELADO".
std::string TextoDAMDFe(const mdfe::TManifesto& m, bool cancelada, bool encerrado) {
  std::string marca;
  if (cancelada)
    marca = "MDF-e CANCELADO";
  else if (encerrado)
    marca = "MDF-e ENCERRADO";
  else if (m.MDFe().procMDFe.nProt.empty())
    marca = "MDF-E NÃO ENVIADO PARA SEFAZ";
  std::string texto = "DAMDFE " + m.NumID() + " MDF-e " + std::to_string(m.MDFe().Ide.nMDF);
  if (!marca.empty()) texto += " " + marca;
  return texto;
}

namespace {
// A given manifest is handled alone; otherwise every one in the component is, and without a
// component nothing happens.
template <class F>
void CadaManifesto(mdfe::TFiscMDFe* comp, mdfe::TManifesto* um, F&& f) {
  if (um) return f(*um);
  if (!comp) return;
  for (int i = 0; i < comp->Manifestos().Count(); ++i) f(comp->Manifestos()[i]);
}
}  // namespace

void TDAMDFeProvisorio::ImprimirDAMDFe(mdfe::TManifesto* MDFe) {
  CadaManifesto(FiscMDFe(), MDFe, [this](mdfe::TManifesto& m) {
    ++Impressoes;
    // With several manifests the text of the last one stays, while the counter rises for each.
    UltimaImpressao = TextoDAMDFe(m, Cancelada, Encerrado);
  });
}

void TDAMDFeProvisorio::ImprimirDAMDFePDF(mdfe::TManifesto* MDFe) {
  CadaManifesto(FiscMDFe(), MDFe, [this](mdfe::TManifesto& m) {
    // An empty PathPDF falls back to the TMP folder. ArquivoPDF is set anew per manifest and ends
    // as the last file's name.
    const std::filesystem::path pasta = PathPDF.empty() ? paths::Resolve("C:\\Quinvo\\TMP") : std::filesystem::path(PathPDF);
    ArquivoPDF = (pasta / (m.NumID() + "-mdfe.pdf")).string();
    PDFProvisorio(ArquivoPDF, TextoDAMDFe(m, Cancelada, Encerrado));
  });
}

TDAMDFeProvisorio* DAMDFeDoComponente(mdfe::TFiscMDFe& comp) {
  // The cast gives nullptr for a print of another class, so callers must test the result.
  if (comp.DAMDFE()) return dynamic_cast<TDAMDFeProvisorio*>(comp.DAMDFE());
  auto* d = new TDAMDFeProvisorio(&comp);
  comp.SetDAMDFE(d);
  return d;
}

void DefineDAMDFe(mdfe::TFiscMDFe& comp, const DAMDFeOpcoes& o) {
  // The banded print is tried first because DAMDFeDoComponente would return nullptr for it. A
  // print of neither class is left untouched.
  if (auto* rl = dynamic_cast<prints::TFiscMDFeDAMDFeRL*>(comp.DAMDFE())) {
    if (o.cancelada) rl->Cancelada = *o.cancelada;
    if (o.encerrado) rl->Encerrado = *o.encerrado;
    if (o.sistema) rl->Sistema = *o.sistema;
    if (o.pasta) rl->SetPathPDF(*o.pasta);
    return;
  }
  if (auto* d = DAMDFeDoComponente(comp)) {
    if (o.cancelada) d->Cancelada = *o.cancelada;
    if (o.encerrado) d->Encerrado = *o.encerrado;
    if (o.sistema) d->Sistema = *o.sistema;
    if (o.pasta) d->PathPDF = *o.pasta;
  }
}

}  // namespace quinvo::invoicing::operations
