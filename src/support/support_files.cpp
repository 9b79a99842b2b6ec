#include "support/support_files.h"

#include <filesystem>
#include <string>
#include <vector>

#include "core/settings/installation_settings.h"
#include "core/system/technical_log.h"
#include "fiscal_module/forms/md_comum.h"
#include "platform/os/paths.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "support/downloads.h"

namespace quinvo::support {

namespace fs = std::filesystem;

namespace {

#ifdef _WIN32
constexpr bool kWindows = true;
#else
constexpr bool kWindows = false;
#endif

enum class Condicao {
  Falta,          // the target does not exist
  FaltaOuVazio,   // missing or 0 bytes
  FaltaOuTamanho, // missing or of another size than `tamanho`
  GrupoOpenSSL,   // only while msvcr120.dll is being restored: every one
                  // when it was there with 0 bytes, the missing ones when
                  // it was missing
};

struct Linha {
  const char* alvo;          // below C:\Quinvo\ (for programs: its folder)
  const char* caminho;       // in the file store (for programs: its folder)
  const char* falha;
  Condicao condicao = Condicao::Falta;
  std::uintmax_t tamanho = 0;
  bool windows = false;      // a Windows client library
  bool com_erro = false;     // the message adds two CRs and the error's text
  const char* configuracao = nullptr;  // program: setting naming its file
  const char* programa = nullptr;      // program: default file name
  const char* falha_extracao = nullptr;
  std::vector<const char*> extrai_em = {};  // package: folders, in order
};

const std::vector<Linha>& Linhas() {
  static const std::vector<Linha> l = {
      {"Imagens Boletos\\ImagensBoletosBMP.zip", "/Complementos/ImagensBoletosBMP.zip",
       "Falha ao baixar ImagensBoletosBMP.zip", Condicao::Falta, 0, false, false, nullptr, nullptr,
       "Falha ao descompactar ImagensBoletosBMP.zip", {"C:\\Quinvo\\Imagens Boletos\\"}},
      {"SQLite\\sqlite3.def", "/Complementos/SQLite/sqlite3.def", "Falha ao baixar sqlite3.def", Condicao::Falta, 0, true},
      {"SQLite\\sqlite3.dll", "/Complementos/SQLite/sqlite3.dll", "Falha ao baixar sqlite3.dll", Condicao::Falta, 0, true},
      {"Firebird\\fbclient.dll", "/Complementos/Firebird/fbclient.dll", "Falha ao baixar fbclient.dll", Condicao::Falta, 0, true},
      {"Firebird\\firebird.msg", "/Complementos/Firebird/firebird.msg", "Falha ao baixar firebird.msg", Condicao::Falta, 0, true},
      {"Firebird\\msvcp100.dll", "/Complementos/Firebird/msvcp100.dll", "Falha ao baixar msvcp100.dll", Condicao::Falta, 0, true},
      {"Firebird\\msvcr100.dll", "/Complementos/Firebird/msvcr100.dll", "Falha ao baixar msvcr100.dll", Condicao::Falta, 0, true},
      {"Firebird\\WOW64\\fbclient.dll", "/Complementos/Firebird/WOW64/fbclient.dll", "Falha ao baixar WOW64\\fbclient.dll", Condicao::Falta, 0, true},
      {"Firebird\\WOW64\\firebird.msg", "/Complementos/Firebird/WOW64/firebird.msg", "Falha ao baixar WOW64\\firebird.msg", Condicao::Falta, 0, true},
      {"Firebird\\WOW64\\msvcp100.dll", "/Complementos/Firebird/WOW64/msvcp100.dll", "Falha ao baixar WOW64\\msvcp100.dll", Condicao::Falta, 0, true},
      {"Firebird\\WOW64\\msvcr100.dll", "/Complementos/Firebird/WOW64/msvcr100.dll", "Falha ao baixar WOW64\\msvcr100.dll", Condicao::Falta, 0, true},
      {"Firebird_5_0\\fbclient.dll", "/Complementos/Firebird_5_0/fbclient.dll", "Falha ao baixar fbclient.dll", Condicao::Falta, 0, true},
      {"Firebird_5_0\\firebird.conf", "/Complementos/Firebird_5_0/firebird.conf", "Falha ao baixar firebird.conf", Condicao::Falta, 0, true},
      {"Firebird_5_0\\firebird.msg", "/Complementos/Firebird_5_0/firebird.msg", "Falha ao baixar firebird.msg", Condicao::Falta, 0, true},
      {"Firebird_5_0\\msvcp140.dll", "/Complementos/Firebird_5_0/msvcp140.dll", "Falha ao baixar msvcp140.dll", Condicao::Falta, 0, true},
      {"Firebird_5_0\\vcruntime140.dll", "/Complementos/Firebird_5_0/vcruntime140.dll", "Falha ao baixar vcruntime140.dll", Condicao::Falta, 0, true},
      {"Firebird_5_0\\zlib1.dll", "/Complementos/Firebird_5_0/zlib1.dll", "Falha ao baixar zlib1.dll", Condicao::Falta, 0, true},
      {"Firebird_5_0\\WOW64\\fbclient.dll", "/Complementos/Firebird_5_0/WOW64/fbclient.dll", "Falha ao baixar WOW64\\fbclient.dll", Condicao::Falta, 0, true},
      {"Firebird_5_0\\WOW64\\firebird.conf", "/Complementos/Firebird_5_0/WOW64/firebird.conf", "Falha ao baixar WOW64\\firebird.conf", Condicao::Falta, 0, true},
      {"Firebird_5_0\\WOW64\\firebird.msg", "/Complementos/Firebird_5_0/WOW64/firebird.msg", "Falha ao baixar \\WOW64\\firebird.msg", Condicao::Falta, 0, true},
      {"Firebird_5_0\\WOW64\\msvcp140.dll", "/Complementos/Firebird_5_0/WOW64/msvcp140.dll", "Falha ao baixar WOW64\\msvcp140.dll", Condicao::Falta, 0, true},
      {"Firebird_5_0\\WOW64\\vcruntime140.dll", "/Complementos/Firebird_5_0/WOW64/vcruntime140.dll", "Falha ao baixar WOW64\\vcruntime140.dll", Condicao::Falta, 0, true},
      {"Firebird_5_0\\WOW64\\zlib1.dll", "/Complementos/Firebird_5_0/WOW64/zlib1.dll", "Falha ao baixar WOW64\\zlib1.dll", Condicao::Falta, 0, true},
      {"libxmlsec.dll", "/Complementos/DLL/libxmlsec.dll", "Falha ao baixar libxmlsec.dll", Condicao::Falta, 0, true},
      {"msvcr120.dll", "/Complementos/DLL/msvcr120.dll", "Falha ao baixar msvcr120.dll", Condicao::FaltaOuVazio, 0, true},
      {"libeay32.dll", "/Complementos/DLL/libeay32.dll", "Falha ao baixar libeay32.dll", Condicao::GrupoOpenSSL, 0, true},
      {"ssleay32.dll", "/Complementos/DLL/ssleay32.dll", "Falha ao baixar ssleay32.dll", Condicao::GrupoOpenSSL, 0, true},
      {"NFe\\MinGW\\DLL_MinGW.zip", "/Complementos/DLL/DLL_MinGW/DLL_MinGW.zip", "Falha ao baixar DLL_MinGW.zip",
       Condicao::Falta, 0, true, false, nullptr, nullptr, "Falha ao descompactar DLL_MinGW.zip",
       {"C:\\Quinvo\\", "C:\\Windows\\SysWOW64\\", "C:\\Windows\\System32\\"}},
      {"libexslt.dll", "/Complementos/DLL/libexslt.dll", "Falha ao baixar libexslt.dll", Condicao::Falta, 0, true, true},
      {"libxml2.dll", "/Complementos/DLL/libxml2.dll", "Falha ao baixar libxml2.dll", Condicao::FaltaOuTamanho, 1141248, true, true},
      {"libxslt.dll", "/Complementos/DLL/libxslt.dll", "Falha ao baixar libxslt.dll", Condicao::FaltaOuTamanho, 290816, true, true},
      {"libiconv.dll", "/Complementos/DLL/libiconv.dll", "Falha ao baixar libiconv.dll", Condicao::FaltaOuTamanho, 956928, true, true},
      {"", "/Complementos/Aplicativos/", "Falha ao baixar BackupQuinvo.exe", Condicao::Falta, 0, false, false,
       "ProgramaBackupQuinvo", "BackupQuinvo.exe"},
      {"", "/Complementos/Aplicativos/", "Falha ao baixar FTPQuinvo.exe", Condicao::Falta, 0, false, false,
       "ProgramaFTPQuinvo", "FTPQuinvo.exe"},
      {"EXE\\", "/Complementos/Aplicativos/", "Falha ao baixar rustdesk_13.8.exe", Condicao::FaltaOuVazio, 0, false,
       false, "ProgramaRustDesk", "rustdesk_13.8.exe"},
      {"EXE\\", "/Complementos/Aplicativos/", "Falha ao baixar Supremo.exe", Condicao::FaltaOuVazio, 0, false, false,
       "ProgramaSupremo", "Supremo_41.exe"},
  };
  return l;
}

fs::path Instalacao(const std::string& relativo) { return paths::Resolve("C:\\Quinvo\\" + relativo); }

// Size of a file; -1 when it is not there.
std::intmax_t Tamanho(const fs::path& p) {
  std::error_code ec;
  if (!fs::exists(p, ec)) return -1;
  const auto n = fs::file_size(p, ec);
  return ec ? -1 : static_cast<std::intmax_t>(n);
}

// What msvcr120.dll was at the start of the check: -1 missing, else its size.
bool Vale(const Linha& l, const fs::path& alvo, std::intmax_t msvcr120) {
  const std::intmax_t n = Tamanho(alvo);
  switch (l.condicao) {
    case Condicao::Falta: return n < 0;
    case Condicao::FaltaOuVazio: return n <= 0;
    case Condicao::FaltaOuTamanho: return n != static_cast<std::intmax_t>(l.tamanho);
    case Condicao::GrupoOpenSSL: return msvcr120 == 0 || (msvcr120 < 0 && n < 0);
  }
  return false;
}

void EsquemasMDFe() {
  const fs::path pasta = Instalacao("Schemas\\MDFe\\v300");
  std::error_code ec;
  if (!fs::is_directory(pasta, ec) || fs::exists(pasta / "SchemasMDFev301.zip", ec)) return;
  // The schemas in place go only when the new package is downloaded and
  // unpacked whole beside the folder ("SchemasMDSet300.zip" with them).
  bool baixado = false;
  try {
    // The address first: without a file store the schemas in place stay.
    InstalaPacote(UrlRepositorio("/Complementos/SchemasMDFe/SchemasMDFev301.zip"), pasta, "SchemasMDFev301.zip",
                  [&] { baixado = true; });
  } catch (const std::exception& e) {
    // The message alone; the reason goes to the technical log.
    const char* falha = baixado ? "Falha ao descompactar SchemasMDFev301.zip" : "Falha ao baixar SchemasMDFev301.zip";
    RegistraLogTecnico("downloads", std::string(falha) + ": " + e.what());
    AvisaFalhaDownload(e, falha);
  }
}

}  // namespace

void BaixaArquivosSuporte() { BaixaArquivosSuporte(kWindows); }

void BaixaArquivosSuporte(bool bibliotecas_windows) {
  if (MD_Comum) {
    delete MD_Comum;
    MD_Comum = nullptr;
  }
  // msvcr120.dll of 0 bytes makes its two companions come again too; a
  // missing one brings those of them that are missing. A healthy one leaves
  // the group alone.
  const std::intmax_t msvcr120 = Tamanho(Instalacao("msvcr120.dll"));
  for (const Linha& l : Linhas()) {
    if (l.windows && !bibliotecas_windows) continue;
    std::string relativo = l.alvo;
    std::string caminho = l.caminho;
    if (l.configuracao) {
      // A name from a setting is taken only as one plain file name.
      const std::string nome = NomeSimples(core::LeConfiguracao(l.configuracao, l.programa));
      if (nome.empty()) continue;
      relativo += nome;
      caminho += nome;
    }
    const fs::path alvo = Instalacao(relativo);
    if (!Vale(l, alvo, msvcr120)) continue;
    try {
      // Every file's folder, a program's as a package's, is reached through
      // no link: one that is refuses the file with the row's message, the
      // reason in the technical log.
      ConfereDestinoSemLink(alvo.parent_path());
    } catch (const std::exception& e) {
      RegistraLogTecnico("downloads", std::string(l.falha) + ": " + e.what());
      ui::ShowMessage(l.falha);
      continue;
    }
    try {
      BaixaArquivo(UrlRepositorio(caminho), alvo, l.configuracao != nullptr);
    } catch (const std::exception& e) {
      AvisaFalhaDownload(e, l.com_erro ? std::string(l.falha) + "\r\r" + e.what() : std::string(l.falha));
      continue;
    }
    if (l.extrai_em.empty()) continue;
    try {
      for (const char* pasta : l.extrai_em) DescompactarPacote(alvo, paths::Resolve(pasta));
    } catch (const std::exception& e) {
      // The package's presence marks it installed: one that did not unpack
      // goes, so that the next start fetches it again.
      std::error_code ec;
      fs::remove(alvo, ec);
      RegistraLogTecnico("downloads", std::string(l.falha_extracao) + ": " + e.what());
      ui::ShowMessage(l.falha_extracao);
    }
  }
  EsquemasMDFe();
  CriaMD_Comum(ui::Application);
}

}  // namespace quinvo::support
