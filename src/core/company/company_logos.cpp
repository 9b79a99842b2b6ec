/*
 * Writes a company's logos from the database to fixed image files when the configured files are
 * missing. GravarLogosEmpresa reads both images, closes the query and passes each to Grava, which
 * decides whether a write is needed.
 */
#include "core/company/company_logos.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/base/exception.h"
#include "platform/db/query.h"
#include "platform/os/atomic_file.h"
#include "platform/os/paths.h"

namespace quinvo {

namespace {

bool Existe(const std::string& caminho) {
  if (caminho.empty()) return false;
  std::error_code ec;
  // With the error code overload, a path that cannot be examined counts as missing instead of
  // throwing.
  return std::filesystem::is_regular_file(paths::Resolve(caminho), ec);
}

std::string Conteudo(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  // An unreadable file gives an empty text, which never equals the non-empty image, so Grava goes
  // on to write it.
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
  // The image folder belongs to the installation: without it the write
  // fails and the print that asked for the logo stops.
  if (!os::WriteFileAtomic(alvo, imagem, os::AtomicWrite{}))
    throw Exception("Não foi possível gravar o logotipo em " + std::string(fixo) + ".");
}

}  // namespace

void GravarLogosEmpresa(db::Connection& c, int cod_empresa, const std::string& danfe, const std::string& orc_ped) {
  db::Query q;
  q.SetConnection(&c);
  q.SQL.SetText("select LogoDanfe, LogoOrcPed from CadEmpresasLogo where CodEmpresa = :CodEmpresa");
  q.ParamByName("CodEmpresa")->SetAsInteger(cod_empresa);
  q.Open();
  if (q.IsEmpty()) return;
  auto imagem = [&q](const char* coluna) {
    db::Field* f = q.FieldByName(coluna);
    // A null column becomes an empty image, which Grava ignores.
    return f->IsNull() ? std::string() : f->AsBytes();
  };
  const std::string logo_danfe = imagem("LogoDanfe");
  const std::string logo_orc_ped = imagem("LogoOrcPed");
  q.Close();
  Grava(danfe, logo_danfe, kArquivoLogoDanfe);
  Grava(orc_ped, logo_orc_ped, kArquivoLogoOrcPed);
}

}  // namespace quinvo
