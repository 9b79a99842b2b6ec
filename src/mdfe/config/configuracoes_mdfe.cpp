/*
 * Copies the MDF-e settings between configuration objects and builds the storage folders for
 * manifests and events. Both Assign methods let the base copy its part first, then add the fields
 * declared here; the folder methods pass their configured root to the base GetPath.
 */
#include "mdfe/config/configuracoes_mdfe.h"

#include <filesystem>

#include "platform/os/paths.h"

namespace quinvo::mdfe {

void TGeralConfMDFe::Assign(const dfe::TGeralConf& Source) {
  dfe::TGeralConf::Assign(Source);
  // A source of another settings type leaves VersaoDF as it was.
  if (auto* s = dynamic_cast<const TGeralConfMDFe*>(&Source)) VersaoDF = s->VersaoDF;
}

void TArquivosConfMDFe::Assign(dfe::TArquivosConf& Source) {
  dfe::TArquivosConf::Assign(Source);
  auto* s = dynamic_cast<TArquivosConfMDFe*>(&Source);
  if (!s) return;
  EmissaoPathMDFe = s->EmissaoPathMDFe;
  SalvarEvento = s->SalvarEvento;
  SalvarApenasMDFeProcessados = s->SalvarApenasMDFeProcessados;
  NormatizarMunicipios = s->NormatizarMunicipios;
  PathMDFe = s->PathMDFe;
  PathEvento = s->PathEvento;
  PathArquivoMunicipios = s->PathArquivoMunicipios;
}

std::string TArquivosConfMDFe::GetPathMDFe(const std::string& CNPJ, const std::string& IE, dfe::TDateTime Data) {
  return GetPath(PathMDFe, "MDFe", CNPJ, IE, Data, "MDFe");
}

std::string TArquivosConfMDFe::GetPathEvento(dfe::TFiscTipoEvento tipoEvento, const std::string& CNPJ,
                                             const std::string& IE, dfe::TDateTime Data) {
  // The owner's model name is used when there is one; without a configuration or owner, or with an
  // empty name, "MDFe" stands in.
  std::string m = fpConfiguracoes && fpConfiguracoes->Owner() ? fpConfiguracoes->Owner()->GetNomeModeloDFe() : "";
  if (m.empty()) m = "MDFe";
  std::string dir = GetPath(PathEvento, "Evento", CNPJ, IE, Data, m);
  if (AdicionarLiteral) {
    // The separator follows the path's own style: "C:\ev" gains "\", "/srv/ev" gains "/". An empty
    // dir gets none, so the result stays relative.
    if (!dir.empty() && dir.back() != '/' && dir.back() != '\\') dir += dir.find('\\') != std::string::npos ? "\\" : "/";
    dir += dfe::TipoEventoToNome(tipoEvento);
    std::error_code ec;
    // With ec passed, a failed creation does not throw and the path is still returned, in its
    // unresolved form.
    std::filesystem::create_directories(paths::Resolve(dir), ec);
  }
  return dir;
}

TConfiguracoesMDFe::TConfiguracoesMDFe(dfe::TDFeConfigOwner* AOwner) : dfe::TConfiguracoes(AOwner, "MDFe") {
  WebServices().ResourceName = "FiscMDFeServicos";
}

}  // namespace quinvo::mdfe
