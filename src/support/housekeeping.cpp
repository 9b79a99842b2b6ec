#include "support/housekeeping.h"

#include <filesystem>
#include <string>

#include "core/ktw/md_ktw.h"
#include "core/settings/installation_settings.h"
#include "core/system/machine.h"
#include "core/system/technical_log.h"
#include "platform/os/process.h"
#include "platform/base/exception.h"
#include "platform/base/text.h"
#include "platform/db/query.h"
#include "platform/os/paths.h"
#include "platform/ui/dialogs.h"
#include "support/downloads.h"

namespace quinvo::support {

namespace fs = std::filesystem;

namespace {

constexpr const char* kModelos[] = {
    "NFe\\DANFeRetrato_Basic.fr3",   "NFe\\DANFeRetrato_Basic_1.fr3", "NFe\\DANFeRetrato_Basic_2.fr3",
    "NFe\\DANFeRetrato_RTC_2.fr3",   "NFe\\DANFePaisagem_Basic.fr3",  "NFe\\DANFePaisagem_RTC_2.fr3",
    "NFe\\EVENTOS.fr3",              "NFe\\EVENTOS_1.fr3",            "Boleto.fr3",
    "NFSe\\DANFSE.fr3",
};

// Picture, and the older picture it replaces (deleted only when the picture
// was missing and is now here).
struct Imagem {
  const char* nome;
  const char* substitui;
};
constexpr Imagem kImagens[] = {
    {"arrow_left.bmp", nullptr},     {"arrow_right.bmp", nullptr},   {"ARROW1U_Red.bmp", nullptr},
    {"ARROW1U_Green.bmp", nullptr},  {"ARROW1D_Red.bmp", nullptr},   {"ARROW1D_Green.bmp", nullptr},
    {"Cute.bmp", nullptr},           {"LED3ON_Yellow.BMP", nullptr}, {"LED2ON_Green.BMP", nullptr},
    {"InicioQuinv3.png", "InicioQuinv2.jpg"}, {"MenuQuinv2.png", "MenuQuinv1.jpg"},
};

// Season's current picture: its older one.
constexpr Imagem kEstacoes[] = {
    {"MenuQuinvNatal.jpg", "MenuQuinvoNatal_1.jpg"},       {"MenuQuinvAnoNovo.jpg", "MenuQuinvoAnoNovo_1.jpg"},
    {"MenuQuinvVerao.jpg", "MenuQuinvoVerao_1.jpg"},       {"MenuQuinvPrimavera.jpg", "MenuQuinvoPrimavera_1.jpg"},
    {"MenuQuinvOutono.jpg", "MenuQuinvoOutono_1.jpg"},     {"MenuQuinvInverno.jpg", "MenuQuinvoInverno_1.jpg"},
};

// Removed first when a Kerberos client of the former database engine is here.
constexpr const char* kClienteAntigo[] = {
    "comerr32.dll", "gssapi32.dll", "msvcr71.dll", "k5sprt32.dll", "krb_32.dll", "krb5_32.dll",
    "libmySQL.dll", "libintl.dll", "libpq.dll",    "midas.dll",    "zlib1.dll",
};

constexpr const char* kRetirados[] = {
    "comerr32.dll", "DelZip190.dll", "DelZip192.dll", "gssapi32.dll", "k5sprt32.dll", "krb_32.dll",
    "libiconv-2.dll", "libmySQL.dll", "libintl-8.dll", "msvcr71.dll", "libpq73.dll", "libpq74.dll",
    "libpq80.dll", "libpq81.dll", "libssl32.dll", "msvcr100.dll", "DescompactarDLL.bat", "DelZip190.rar",
    "DarumaFrameWork.dll", "DarumaFrameWork.xml", "adtfix.log", "adscollate.adt", "adscollate.adm", "ace32.dll",
    "adslocal.cfg", "adsloc32.dll", "ansi.chr", "extend.chr", "icudt40l.dat", "aicu32.dll", "axcws32.dll",
    "Ads.ini", "adtfix.exe", "arc32.exe", "EXE\\adtfix.exe", "EXE\\arc32.exe", "CobreBemX.dll",
    "Instalar_CobreBemX.exe",
    // Retired programs and archives of the maker.
    "RAR\\VisualizadorRelatorios.rar", "EXE\\VisualizadorRelatorios.exe", "RAR\\VisualizadorDANFE.rar",
    "EXE\\VisualizadorDANFE.exe", "RAR\\BaixaPacotes.rar", "EXE\\BaixaPacotes.exe", "EXE\\MensagensQuinvo.exe",
};

fs::path Instalacao(const std::string& relativo) { return paths::Resolve("C:\\Quinvo\\" + relativo); }

bool Existe(const fs::path& p) {
  std::error_code ec;
  return fs::exists(p, ec);
}

}  // namespace

void BaixaModelosFastReport() {
  try {
    // The folders are reached through no link, as a package's are: a link
    // put there would send the models somewhere else.
    for (const char* pasta : {"", "NFe", "NFSe"}) ConfereDestinoSemLink(Instalacao(pasta));
    fs::create_directories(Instalacao("NFe"));
    fs::create_directories(Instalacao("NFSe"));
    for (const char* m : kModelos) {
      const fs::path alvo = Instalacao(m);
      if (Existe(alvo)) continue;
      try {
        BaixaArquivo(UrlRepositorio("/Complementos/FastReport/" + alvo.filename().string()), alvo);
      } catch (const std::exception&) {
        // The next start tries again.
      }
    }
  } catch (const Exception& e) {
    // The program's own reason (a link on the way) is told.
    ui::ShowMessage(std::string("Falha ao baixar arquivos do FastReport!\r\r") + e.what());
  } catch (const std::exception& e) {
    // The library's words go to the log.
    RegistraLogTecnico("downloads", e.what());
    ui::ShowMessage("Falha ao baixar arquivos do FastReport!");
  }
}

void BaixaSchemasNFe() {
  if (!Existe(Instalacao("Schemas"))) return;
  if (!MD_KTW || !MD_KTW->ZFB_CRM_KTW->Connected()) return;
  std::string versao, nome;
  {
    db::Query& q = *MD_KTW->ZQuery1;
    q.Close();
    q.SQL.Clear();
    q.SQL.Add("select first 1 Versao, NomeTabela from VersaoSchemasNFe");
    q.Open();
    if (!q.Eof()) {
      versao = NomeSimples(q.FieldByName("Versao")->AsString());
      nome = NomeSimples(q.FieldByName("NomeTabela")->AsString());
    }
    q.Close();
  }
  // Names from the central database are taken only as one plain name each.
  if (versao.empty() || nome.empty()) return;
  const fs::path pasta = Instalacao("Schemas\\" + versao);
  if (!fs::is_directory(pasta) || Existe(pasta / nome)) return;
  try {
    // The address first: without a file store the schemas in place stay.
    // The package is fetched and unpacked beside the folder; the schemas in
    // place go only when the new ones are all there.
    InstalaPacote(UrlRepositorio("/Complementos/Schemas/" + nome), pasta, nome);
  } catch (const std::exception& e) {
    AvisaFalhaDownload(e, "Falha ao baixar pacote Schemas: " + nome);
  }
}

void BaixaImagens(const std::function<void(const fs::path&)>& nova_abertura) {
  try {
    const fs::path pasta = Instalacao("Imagens");
    // The pictures are written and the old ones deleted in the folder only
    // when it is reached through no link.
    ConfereDestinoSemLink(pasta);
    fs::create_directories(pasta);
    for (const Imagem& i : kImagens) {
      const fs::path alvo = pasta / i.nome;
      if (Existe(alvo)) continue;
      try {
        BaixaArquivo(UrlRepositorio(std::string("/Complementos/") + i.nome), alvo);
      } catch (const std::exception&) {
        // Silent: the next start tries again.
      }
      if (!Existe(alvo)) continue;
      if (nova_abertura && std::string(i.nome) == "InicioQuinv3.png") nova_abertura(alvo);
      if (i.substitui) fs::remove(pasta / i.substitui);
    }
    for (const Imagem& e : kEstacoes)
      if (Existe(pasta / e.nome)) fs::remove(pasta / e.substitui);
  } catch (const Exception& e) {
    // The program's own reason (a link on the way) is told.
    ui::ShowMessage(std::string("Falha ao baixar as imagens!\r\r") + e.what());
  } catch (const std::exception& e) {
    // The library's words go to the log.
    RegistraLogTecnico("downloads", e.what());
    ui::ShowMessage("Falha ao baixar as imagens!");
  }
}

void ExcluirArquivos() {
  try {
    if (Existe(Instalacao("k5sprt32.dll")) || Existe(Instalacao("krb5_32.dll")))
      for (const char* n : kClienteAntigo) fs::remove(Instalacao(n));
    for (const char* n : kRetirados) fs::remove(Instalacao(n));
  } catch (const std::exception&) {
    ui::ShowMessage("Falha na procedure ExcluirArquivos");
  }
}

bool IniciaProgramaBackup() {
  const std::string nome = NomeSimples(core::LeConfiguracao("ProgramaBackupQuinvo", "BackupQuinvo.exe"));
  if (nome.empty()) return false;
  const fs::path arquivo = Instalacao(nome);
  std::error_code ec;
  // Checked right before every start.
  if (!fs::is_regular_file(arquivo, ec) || !ChecagemExecutavel(arquivo)) return false;
  // One copy: a backup program that already runs (started by an earlier run
  // of this program, or by hand) is left alone.
  if (ProgramaEmExecucao(arquivo)) return false;
  fs::permissions(arquivo, fs::perms::owner_exec, fs::perm_options::add, ec);
  return os::StartProgram({arquivo.string()});
}

}  // namespace quinvo::support
