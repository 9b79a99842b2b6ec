/*
 * Writes a company's two logos from CadEmpresasLogo to fixed files for when the configured logo
 * file does not exist. GravarLogosEmpresa reads both images and passes each to Grava, which
 * decides whether a write is needed.
 */
#include "sales/posting/data/company_logos.h"

#include <fstream>
#include <sstream>

#include "platform/base/exception.h"
#include "platform/os/atomic_file.h"
#include "platform/os/paths.h"
#include "sales/posting/data/sql_rows.h"

namespace quinvo::vendas {

namespace {

bool Existe(const std::string& caminho) {
  if (caminho.empty()) return false;
  // With the error code, a path that cannot be examined counts as missing instead of throwing.
  std::error_code ec;
  return std::filesystem::is_regular_file(paths::Resolve(caminho), ec);
}

std::string Conteudo(const std::filesystem::path& p) {
  // Binary mode keeps the bytes unchanged for the comparison in Grava.
  std::ifstream f(p, std::ios::binary);
  if (!f) return {};
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

void Grava(const std::string& configurado, const std::string& imagem, const char* fixo) {
  if (imagem.empty() || Existe(configurado)) return;
  const std::filesystem::path alvo = paths::Resolve(fixo);
  std::error_code ec;
  // An identical file is left alone, so repeated calls do not rewrite it.
  if (std::filesystem::is_regular_file(alvo, ec) && Conteudo(alvo) == imagem) return;
  if (!os::WriteFileAtomic(alvo, imagem, os::AtomicWrite{}))
    throw Exception("Não foi possível gravar o logotipo em " + std::string(fixo) + ".");
}

std::string Imagem(const db::Value& v) {
  if (v.IsNull()) return {};
  return v.kind() == db::Value::Kind::Bytes ? v.GetBytes().data : v.ToText();
}

}  // namespace

void GravarLogosEmpresa(db::Connection& c, int cod_empresa, const std::string& danfe, const std::string& orc_ped) {
  const auto l = sql::Primeira(c, "SELECT LogoDanfe, LogoOrcPed FROM CadEmpresasLogo WHERE CodEmpresa = ?", {cod_empresa});
  if (!l) return;
  const std::string logo_danfe = Imagem((*l)[0]);
  const std::string logo_orc_ped = Imagem((*l)[1]);
  // A failed write throws here, and the second logo is then not tried.
  Grava(danfe, logo_danfe, kArquivoLogoDanfe);
  Grava(orc_ped, logo_orc_ped, kArquivoLogoOrcPed);
}

}  // namespace quinvo::vendas
