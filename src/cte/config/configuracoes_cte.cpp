/*
 * Copies, saves and reloads the settings that CT-e adds to the shared DF-e ones, and works out the
 * folders for its files. Each Assign, GravarIni and LerIni runs the base version first and then
 * handles the CT-e fields, so one call covers both levels. The INI methods take their section name
 * from fpConfiguracoes, which must therefore be set before they run. A new setting has to be added
 * to all three methods, or it is lost on a copy or a reload.
 */
#include "cte/config/configuracoes_cte.h"

#include <filesystem>
#include <system_error>

#include "platform/os/paths.h"

namespace quinvo::cte {

void TGeralConfCTe::SetModeloDF(TModeloCTe v) {
  FModeloDF = v;
  // The numeric code is derived from the model's text here, so the two fields stay in step only
  // while changes go through this setter: moCTeOS gives 67.
  FModeloDFCodigo = std::stoi(ModeloCTeToStr(v));
}

void TGeralConfCTe::Assign(const dfe::TGeralConf& Source) {
  dfe::TGeralConf::Assign(Source);
  auto* s = dynamic_cast<const TGeralConfCTe*>(&Source);
  // A Source that is only the base type still has its shared part copied; the CT-e fields then
  // keep their current values.
  if (!s) return;
  SetModeloDF(s->ModeloDF());
  VersaoDF = s->VersaoDF;
  GerargIBSCBSEgTribSN = s->GerargIBSCBSEgTribSN;
}

void TGeralConfCTe::GravarIni(dfe::TMemIniFile& ini) const {
  dfe::TGeralConf::GravarIni(ini);
  const std::string& s = fpConfiguracoes->SessaoIni();
  ini.WriteInteger(s, "ModeloDF", FModeloDF);
  ini.WriteInteger(s, "VersaoDF", VersaoDF);
  ini.WriteInteger(s, "GerargIBSCBSEgTribSN", GerargIBSCBSEgTribSN);
}

void TGeralConfCTe::LerIni(const dfe::TMemIniFile& ini) {
  dfe::TGeralConf::LerIni(ini);
  const std::string& s = fpConfiguracoes->SessaoIni();
  // An ordinal outside the enumeration keeps the current value.
  const int m = ini.ReadInteger(s, "ModeloDF", FModeloDF);
  // The range test relies on the enumerators having consecutive ordinals, with moCTe first and
  // moCTeSimp last. The cast is made only after it, and the setter also renews the numeric code.
  if (m >= moCTe && m <= moCTeSimp) SetModeloDF(static_cast<TModeloCTe>(m));
  const int v = ini.ReadInteger(s, "VersaoDF", VersaoDF);
  if (v >= ve200 && v <= ve400) VersaoDF = static_cast<TVersaoCTe>(v);
  const int g = ini.ReadInteger(s, "GerargIBSCBSEgTribSN", GerargIBSCBSEgTribSN);
  if (g >= dfe::fggNunca && g <= dfe::fggSomentegIBSCBS) GerargIBSCBSEgTribSN = static_cast<dfe::TGerargIBSCBSEgTribSN>(g);
}

void TArquivosConfCTe::Assign(dfe::TArquivosConf& Source) {
  dfe::TArquivosConf::Assign(Source);
  auto* s = dynamic_cast<TArquivosConfCTe*>(&Source);
  if (!s) return;
  EmissaoPathCTe = s->EmissaoPathCTe;
  SalvarEvento = s->SalvarEvento;
  SalvarApenasCTeProcessados = s->SalvarApenasCTeProcessados;
  NormatizarMunicipios = s->NormatizarMunicipios;
  PathCTe = s->PathCTe;
  PathInu = s->PathInu;
  PathEvento = s->PathEvento;
  PathArquivoMunicipios = s->PathArquivoMunicipios;
}

void TArquivosConfCTe::GravarIni(dfe::TMemIniFile& ini) {
  dfe::TArquivosConf::GravarIni(ini);
  const std::string& s = fpConfiguracoes->SessaoIni();
  ini.WriteBool(s, "SalvarEvento", SalvarEvento);
  ini.WriteBool(s, "SalvarApenasCTeProcessados", SalvarApenasCTeProcessados);
  ini.WriteBool(s, "EmissaoPathCTe", EmissaoPathCTe);
  ini.WriteBool(s, "NormatizarMunicipios", NormatizarMunicipios);
  ini.WriteString(s, "PathCTe", PathCTe);
  ini.WriteString(s, "PathInu", PathInu);
  ini.WriteString(s, "PathEvento", PathEvento);
  ini.WriteString(s, "PathArquivoMunicipios", PathArquivoMunicipios);
}

void TArquivosConfCTe::LerIni(const dfe::TMemIniFile& ini) {
  dfe::TArquivosConf::LerIni(ini);
  const std::string& s = fpConfiguracoes->SessaoIni();
  // The current value is passed as the default, so a key absent from the INI leaves its field
  // unchanged.
  SalvarEvento = ini.ReadBool(s, "SalvarEvento", SalvarEvento);
  SalvarApenasCTeProcessados = ini.ReadBool(s, "SalvarApenasCTeProcessados", SalvarApenasCTeProcessados);
  EmissaoPathCTe = ini.ReadBool(s, "EmissaoPathCTe", EmissaoPathCTe);
  NormatizarMunicipios = ini.ReadBool(s, "NormatizarMunicipios", NormatizarMunicipios);
  PathCTe = ini.ReadString(s, "PathCTe", PathCTe);
  PathInu = ini.ReadString(s, "PathInu", PathInu);
  PathEvento = ini.ReadString(s, "PathEvento", PathEvento);
  PathArquivoMunicipios = ini.ReadString(s, "PathArquivoMunicipios", PathArquivoMunicipios);
}

std::string TArquivosConfCTe::GetPathCTe(dfe::TDateTime Data, const std::string& CNPJ, const std::string& IE,
                                         int Modelo) {
  // The model's name, literal and model folder at once.
  std::string nome;
  switch (Modelo) {
    case 0:
      nome = fpConfiguracoes && fpConfiguracoes->Owner() ? fpConfiguracoes->Owner()->GetNomeModeloDFe() : "CTe";
      break;
    case 57: nome = "CTe"; break;
    case 64: nome = "GTVe"; break;
    case 67: nome = "CTeOS"; break;
    default: break;
  }
  // The same name serves as literal and model folder: Modelo 64 passes "GTVe" twice. A model
  // number without a case passes two empty names.
  return GetPath(PathCTe, nome, CNPJ, IE, Data, nome);
}

std::string TArquivosConfCTe::GetPathInu(dfe::TDateTime Data, const std::string& CNPJ, const std::string& IE) {
  return GetPath(PathInu, "Inu", CNPJ, IE, Data, "");
}

std::string TArquivosConfCTe::GetPathEvento(dfe::TFiscTipoEvento tipoEvento, const std::string& CNPJ,
                                            const std::string& IE, dfe::TDateTime Data) {
  std::string dir = GetPath(PathEvento, "Evento", CNPJ, IE, Data, "");
  if (AdicionarLiteral) {
    // The separator follows the style already in the path, so "/dados/Evento" gains "/" and a path
    // with a backslash gains a backslash. An empty or already terminated path gets none.
    if (!dir.empty() && dir.back() != '/' && dir.back() != '\\') dir += dir.find('\\') != std::string::npos ? "\\" : "/";
    dir += dfe::TipoEventoToNome(tipoEvento);
  }
  std::error_code ec;
  // The error_code overload keeps a failed creation from throwing; the path is returned either
  // way, so it does not prove that the folder exists.
  std::filesystem::create_directories(paths::Resolve(dir), ec);
  return dir;
}

TConfiguracoesCTe::TConfiguracoesCTe(dfe::TDFeConfigOwner* AOwner) : dfe::TConfiguracoes(AOwner, "CTe") {
  WebServices().ResourceName = "FiscCTeServicos";
}

}  // namespace quinvo::cte
