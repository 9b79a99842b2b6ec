/*
 * Fills, copies and reads the NF-e settings declared in the header. The setters normalise what
 * they store, and both Assign methods copy the base part first and the NF-e part only when the
 * source is of the same derived type. The path methods choose a folder setting and a model name
 * and leave the composing of the path to the inherited GetPath.
 */
#include "nfe/documents/configuracoes_nfe.h"

#include <cctype>
#include <filesystem>
#include <string>

#include "nfe/codes/conversions.h"
#include "platform/base/text.h"
#include "platform/os/paths.h"

namespace quinvo::nfe {

// The numeric code is derived here, so model and code change together. ModeloDFToStr must give a
// number, since std::stoi throws on other text.
void TGeralConfNFe::SetModeloDF(TModeloDF v) {
  FModeloDF = v;
  FModeloDFCodigo = std::stoi(ModeloDFToStr(v));
}

void TGeralConfNFe::SetIdCSC(const std::string& v) {
  // A fresh object given an empty id therefore keeps it empty instead of storing "000000".
  if (v == FIdCSC) return;
  // An integer (of 32 bits) written with at least six digits; anything else is 0.
  long long n = 0;
  // Eighteen digits at most always fit a long long, so std::stoll cannot overflow. "1" becomes
  // "000001", "1234567" stays as it is, and "12a" or "3000000000" becomes "000000".
  bool ok = !v.empty() && v.size() <= 18;
  for (char c : v) ok = ok && std::isdigit(static_cast<unsigned char>(c));
  if (ok) n = std::stoll(v);
  if (n > 2147483647LL) n = 0;
  char buf[24];
  std::snprintf(buf, sizeof buf, "%06lld", n);
  FIdCSC = buf;
}

void TGeralConfNFe::SetCSC(const std::string& v) {
  if (v == FCSC) return;
  FCSC = text::Trim(v, " \t\r\n");
}

void TGeralConfNFe::Assign(const dfe::TGeralConf& Source) {
  dfe::TGeralConf::Assign(Source);
  auto* s = dynamic_cast<const TGeralConfNFe*>(&Source);
  if (!s) return;
  // Going through the setter also refreshes FModeloDFCodigo.
  SetModeloDF(s->ModeloDF());
  VersaoDF = s->VersaoDF;
  AtualizarXMLCancelado = s->AtualizarXMLCancelado;
  SetIdCSC(s->IdCSC());
  SetCSC(s->CSC());
  VersaoQRCode = s->VersaoQRCode;
  CamposFatObrigatorios = s->CamposFatObrigatorios;
  ForcarGerarTagRejeicao938 = s->ForcarGerarTagRejeicao938;
  ForcarGerarTagRejeicao906 = s->ForcarGerarTagRejeicao906;
  GerargIBSCBSEgTribSN = s->GerargIBSCBSEgTribSN;
}

void TArquivosConfNFe::Assign(dfe::TArquivosConf& Source) {
  dfe::TArquivosConf::Assign(Source);
  auto* s = dynamic_cast<TArquivosConfNFe*>(&Source);
  if (!s) return;
  EmissaoPathNFe = s->EmissaoPathNFe;
  SalvarEvento = s->SalvarEvento;
  SalvarApenasNFeProcessadas = s->SalvarApenasNFeProcessadas;
  NormatizarMunicipios = s->NormatizarMunicipios;
  PathNFe = s->PathNFe;
  PathInu = s->PathInu;
  PathEvento = s->PathEvento;
  PathArquivoMunicipios = s->PathArquivoMunicipios;
}

std::string TArquivosConfNFe::GetPathNFe(TDateTime Data, const std::string& CNPJ, const std::string& IE,
                                         int Modelo) {
  std::string m;
  // Without a model number the owner names the model, with "NFe" when there is no owner or its
  // name is empty. A number other than 0, 55 or 65 leaves the name empty.
  if (Modelo == 0) {
    m = fpConfiguracoes && fpConfiguracoes->Owner() ? fpConfiguracoes->Owner()->GetNomeModeloDFe() : "NFe";
    if (m.empty()) m = "NFe";
  } else if (Modelo == 55) {
    m = "NFe";
  } else if (Modelo == 65) {
    m = "NFCe";
  }
  return GetPath(PathNFe, m, CNPJ, IE, Data, m);
}

std::string TArquivosConfNFe::GetPathEvento(dfe::TFiscTipoEvento tipoEvento, const std::string& CNPJ,
                                            const std::string& IE, TDateTime Data) {
  std::string m = fpConfiguracoes && fpConfiguracoes->Owner() ? fpConfiguracoes->Owner()->GetNomeModeloDFe() : "";
  std::string dir = GetPath(PathEvento, "Evento", CNPJ, IE, Data, m);
  if (AdicionarLiteral) {
    // The separator follows the spelling already used in the path: a backslash if it holds one,
    // otherwise a slash.
    if (!dir.empty() && dir.back() != '/' && dir.back() != '\\') dir += dir.find('\\') != std::string::npos ? "\\" : "/";
    dir += dfe::TipoEventoToNome(tipoEvento);
    // The folder is created on a best-effort basis: ec is not looked at, and the caller gets the
    // path as spelled, not the resolved one.
    std::error_code ec;
    std::filesystem::create_directories(paths::Resolve(dir), ec);
  }
  return dir;
}

std::string TArquivosConfNFe::GetPathInu(const std::string& CNPJ, const std::string& IE, int AModelo) {
  std::string m = AModelo == 55 ? "NFe" : AModelo == 65 ? "NFCe" : "";
  return GetPath(PathInu, "Inu", CNPJ, IE, {}, m);
}

TConfiguracoesNFe::TConfiguracoesNFe(dfe::TDFeConfigOwner* AOwner) : dfe::TConfiguracoes(AOwner, "NFe") {
  WebServices().ResourceName = "DEZoDIzEzavozud";
}

}  // namespace quinvo::nfe
