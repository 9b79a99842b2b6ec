#include "support/downloads.h"

#include <openssl/evp.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/settings/installation_settings.h"
#include "platform/base/exception.h"
#include "platform/base/text.h"
#include "platform/net/http_client.h"
#include "platform/os/atomic_file.h"
#include "platform/os/paths.h"
#include "platform/os/zip_archive.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"

namespace quinvo::support {

namespace fs = std::filesystem;

namespace {

std::string Hex(const unsigned char* p, unsigned n) {
  static const char* d = "0123456789abcdef";
  std::string s;
  for (unsigned i = 0; i < n; ++i) {
    s += d[p[i] >> 4];
    s += d[p[i] & 15];
  }
  return s;
}

std::string Sha256Arquivo(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  if (!f) return {};
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  EVP_DigestInit_ex(ctx, EVP_sha256(), nullptr);
  char buf[1 << 16];
  while (f.read(buf, sizeof buf) || f.gcount() > 0) EVP_DigestUpdate(ctx, buf, static_cast<size_t>(f.gcount()));
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned n = 0;
  EVP_DigestFinal_ex(ctx, md, &n);
  EVP_MD_CTX_free(ctx);
  return Hex(md, n);
}

std::string Sha256Texto(const std::string& bytes) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned n = 0;
  EVP_Digest(bytes.data(), bytes.size(), md, &n, EVP_sha256(), nullptr);
  return Hex(md, n);
}

}  // namespace

std::string DigestoListado(const std::string& nome) {
  const std::string alvo = text::LowerAscii(nome);
  for (const std::string& item : core::LeListaConfiguracao("DigestosEsperados")) {
    auto eq = item.find('=');
    if (eq == std::string::npos) continue;
    if (text::LowerAscii(text::TrimSpace(item.substr(0, eq))) == alvo)
      return text::LowerAscii(text::TrimSpace(item.substr(eq + 1)));
  }
  return {};
}


// Files come from the store over HTTPS only; plain HTTP only when the
// installation allows it (PermiteHTTPRepositorio "S", a store on a private
// network without TLS).
void ConfereEnderecoRepositorio(const std::string& url) {
  const std::string u = text::LowerAscii(text::TrimSpace(url));
  if (u.rfind("https://", 0) == 0) return;
  if (u.rfind("http://", 0) == 0 && core::LeConfiguracao("PermiteHTTPRepositorio") == "S") return;
  throw Exception("Endereço sem HTTPS recusado: " + url);
}

void ConfereDigestoListado(const std::string& nome) {
  if (DigestoListado(nome).empty()) throw Exception("Arquivo sem resumo SHA-256 conhecido em DigestosEsperados: " + nome);
}

void ConfereConteudo(const std::string& nome, const std::string& conteudo) {
  ConfereDigestoListado(nome);
  if (!ConteudoConfere(nome, conteudo))
    throw Exception("Arquivo baixado não confere com o resumo SHA-256 esperado: " + nome);
}

std::string BaixaConteudoConferido(const std::string& url, const std::string& nome, const std::string& vazio) {
  net::HttpRequest pedido;
  pedido.url = url;
  pedido.connect_timeout_ms = 15000;
  pedido.timeout_ms = 120000;
  pedido.ca_file = core::LeConfiguracao("CARepositorio");
  net::HttpClient cliente;
  net::HttpResponse r = cliente.Perform(pedido);
  if (!r.ok()) throw Exception(r.error_text);
  if (r.status != 200) {
    char texto[64];
    std::snprintf(texto, sizeof texto, "Erro HTTP %d: ", r.status);
    throw Exception(texto + r.status_text);
  }
  if (r.body.empty()) throw Exception(vazio);
  ConfereConteudo(nome, r.body);
  return std::move(r.body);
}

namespace {

bool Termina(const std::string& s, const std::string& fim) {
  return s.size() >= fim.size() && s.compare(s.size() - fim.size(), fim.size(), fim) == 0;
}

}  // namespace

ERepositorioNaoDefinido::ERepositorioNaoDefinido()
    : Exception("O endereço do repositório de arquivos não está configurado. Peça ao suporte para informá-lo nas configurações da instalação.") {}

namespace {

std::string BaseRepositorio() {
  std::string base = text::TrimSpace(core::LeConfiguracao("EnderecoRepositorio"));
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base;
}

}  // namespace

bool RepositorioDefinido() { return !BaseRepositorio().empty(); }

std::string UrlRepositorio(const std::string& caminho) {
  const std::string base = BaseRepositorio();
  if (base.empty()) throw ERepositorioNaoDefinido();
  return base + caminho;
}

void AvisaFalhaDownload(const std::exception& erro, const std::string& mensagem) {
  if (dynamic_cast<const ERepositorioNaoDefinido*>(&erro)) return;
  ui::ShowMessage(mensagem);
}

bool ExigeChecagem(const std::string& nome) {
  const std::string n = text::LowerAscii(nome);
  if (Termina(n, ".exe") || Termina(n, ".dll") || Termina(n, ".so") || n == "dll_mingw.zip") return true;
  // Programs of this platform, named by their settings, carry no extension.
  for (const std::string& p : core::LeListaConfiguracao("ProgramasVerificados"))
    if (text::LowerAscii(p) == n) return true;
  return false;
}

bool ChecagemExecutavel(const fs::path& arquivo) {
  const std::string esperado = DigestoListado(arquivo.filename().string());
  return !esperado.empty() && Sha256Arquivo(arquivo) == esperado;
}

bool ConteudoConfere(const std::string& nome, const std::string& conteudo) {
  const std::string esperado = DigestoListado(nome);
  return !esperado.empty() && Sha256Texto(conteudo) == esperado;
}

std::string NomeSimples(const std::string& nome) {
  std::string n = text::TrimSpace(nome);
  if (n.empty() || n == "." || n == "..") return {};
  for (unsigned char c : n)
    if (c < 0x20 || c == 0x7f || c == '/' || c == '\\' || c == ':') return {};
  return n;
}

namespace {

// A temporary file left by an older download of the target (its name plus
// ".download") goes before a new download starts; one that cannot go stops it.
void RemoveTemporarioAntigo(const fs::path& arquivo, const std::string& mensagem) {
  fs::path temporario = arquivo;
  temporario += ".download";
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(temporario, ec))) return;
  if (!fs::remove(temporario, ec) || ec) throw Exception(mensagem + temporario.string());
}

}  // namespace

namespace {

// Writes the whole of `bytes` into the new file `caminho` (never through a
// link, never over an existing file) and flushes it to disk.
bool GravaNovo(const fs::path& caminho, const std::string& bytes, mode_t modo) {
  const int fd = ::open(caminho.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, modo);
  if (fd < 0) return false;
  bool ok = true;
  for (size_t feito = 0; ok && feito < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + feito, bytes.size() - feito);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) feito += static_cast<size_t>(n);
  }
  ok = ok && ::fsync(fd) == 0;
  return ::close(fd) == 0 && ok;
}

}  // namespace

void BaixaArquivo(const std::string& url, const fs::path& arquivo, bool programa) {
  const fs::path pasta = arquivo.parent_path();
  std::error_code ec;
  if (!pasta.empty() && !fs::exists(pasta, ec)) {
    fs::create_directories(pasta, ec);
    if (ec) throw Exception("Não foi possível criar o diretório: " + pasta.string());
  }
  fs::path temporario = arquivo;
  temporario += ".download";
  RemoveTemporarioAntigo(arquivo, "Arquivo temporário bloqueado: ");
  const std::string nome = arquivo.filename().string();
  // Programs, libraries and the package of libraries land only with the
  // digest listed for their name. Data files (tax tables, templates,
  // pictures, schemas) come over the verified TLS connection; one whose
  // digest the installation does list is held to it.
  ConfereEnderecoRepositorio(url);
  const bool checa = programa || ExigeChecagem(nome);
  if (checa) ConfereDigestoListado(nome);
  // Whatever happens, the temporary file does not stay.
  struct Limpa {
    const fs::path& p;
    ~Limpa() {
      std::error_code e;
      fs::remove(p, e);
    }
  } limpa{temporario};
  net::HttpRequest pedido;
  pedido.url = url;
  pedido.connect_timeout_ms = 15000;
  pedido.timeout_ms = 120000;
  pedido.ca_file = core::LeConfiguracao("CARepositorio");
  net::HttpClient cliente;
  net::HttpResponse r = cliente.Perform(pedido);
  // The client's own error (no route, time-out, TLS).
  if (!r.ok()) throw Exception(r.error_text);
  // The body goes into the temporary file, with the target's permissions
  // when it replaces one.
  mode_t modo = 0644;
  if (struct stat st{}; ::lstat(arquivo.c_str(), &st) == 0 && S_ISREG(st.st_mode)) modo = st.st_mode & 07777;
  if (!GravaNovo(temporario, r.body, modo)) throw Exception("Arquivo temporário bloqueado: " + temporario.string());
  if (r.status != 200) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "HTTP %d ao baixar ", r.status);
    throw Exception(buf + url);
  }
  if (fs::file_size(temporario, ec) == 0 || ec) throw Exception("Download vazio: " + url);
  const std::string esperado = DigestoListado(nome);
  if ((checa || !esperado.empty()) && Sha256Arquivo(temporario) != esperado)
    throw Exception("Arquivo baixado não confere com o resumo SHA-256 esperado: " + nome);
  // One rename replaces an existing target.
  fs::rename(temporario, arquivo, ec);
  if (ec) throw Exception("Não foi possível finalizar o download: " + arquivo.string());
  if (const int d = ::open(pasta.empty() ? "." : pasta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); d >= 0) {
    ::fsync(d);
    ::close(d);
  }
}

void BaixaAplicativo(const std::string& nome) {
  const std::string simples = NomeSimples(nome);
  if (simples.empty()) throw Exception("Nome de aplicativo inválido: " + nome);
  const fs::path arquivo = paths::Resolve("C:\\Quinvo\\" + simples);
  std::error_code ec;
  fs::create_directories(arquivo.parent_path(), ec);
  RemoveTemporarioAntigo(arquivo, "Nao foi possivel remover o arquivo temporario: ");
  const std::string url = UrlRepositorio("/Complementos/Aplicativos/" + simples);
  ConfereEnderecoRepositorio(url);
  net::HttpRequest rq;
  rq.url = url;
  rq.connect_timeout_ms = 15000;
  rq.timeout_ms = 120000;
  rq.ca_file = core::LeConfiguracao("CARepositorio");
  net::HttpClient client;
  const net::HttpResponse rs = client.Perform(rq);
  // The client's own error (no route, time-out, TLS).
  if (!rs.ok()) throw Exception(rs.error_text);
  if (rs.status != 200) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "HTTP %d - ", rs.status);
    throw Exception(buf + rs.status_text);
  }
  if (rs.body.empty()) throw Exception("O arquivo recebido esta vazio: " + simples);
  // Always checked: a program without its listed digest never lands.
  ConfereConteudo(simples, rs.body);
  if (!os::WriteFileAtomic(arquivo, rs.body)) throw Exception(std::strerror(errno));
}

void ConfereDestinoSemLink(const fs::path& pasta) {
  if (const fs::path link = os::LinkOnTheWay(paths::Root(), pasta); !link.empty())
    throw Exception("O destino do pacote passa por um link: " + link.string());
}

void DescompactarPacote(const fs::path& zip, const fs::path& pasta) {
  const fs::path base = (pasta.has_filename() ? pasta : pasta.parent_path()).lexically_normal();
  // The folder is reached through no link: a link put on its way would send
  // the package's files somewhere else.
  ConfereDestinoSemLink(base);
  std::error_code ec;
  fs::create_directories(base, ec);
  if (!fs::is_directory(fs::symlink_status(base, ec)))
    throw Exception("Não foi possível criar a pasta: " + pasta.string());
  const fs::path lado = base.parent_path() / ("." + base.filename().string() + ".novo-" + std::to_string(::getpid()));
  struct Limpa {
    const fs::path& p;
    ~Limpa() {
      std::error_code e;
      fs::remove_all(p, e);
    }
  } limpa{lado};
  fs::remove_all(lado, ec);
  // The whole archive is read beside the folder first: a refused one leaves
  // the folder as it was.
  // The zip reader's and the move's own errors pass as they are.
  os::ZipReader leitor(zip);
  leitor.ExtractAll(lado);
  os::MoveTreeInto(lado, base);
}

namespace {

// A folder of this program's own beside `base` ("." + its name + `marca` +
// the process), emptied now and removed with what it holds when the scope
// ends.
struct PastaAoLado {
  fs::path p;
  PastaAoLado(const fs::path& base, const std::string& marca)
      : p(base.parent_path() / ("." + base.filename().string() + marca + std::to_string(::getpid()))) {
    std::error_code e;
    fs::remove_all(p, e);
  }
  ~PastaAoLado() {
    std::error_code e;
    fs::remove_all(p, e);
  }
};

fs::path SemBarraFinal(const fs::path& pasta) {
  return (pasta.has_filename() ? pasta : pasta.parent_path()).lexically_normal();
}

}  // namespace

void AssentaPacote(const fs::path& baixado, const fs::path& pasta, const std::string& nome,
                   const std::string& sem_arquivos, const std::function<void()>& descompactando,
                   bool troca_soltos, bool guarda_pacote_na_falha) {
  const fs::path base = SemBarraFinal(pasta);
  ConfereDestinoSemLink(base);
  // The whole archive is read (and its names checked) before the folder
  // changes.
  std::size_t arquivos = 0;
  {
    os::ZipReader leitor(baixado);
    for (const auto& e : leitor.Entries()) arquivos += !e.directory;
  }
  if (arquivos == 0) throw Exception(sem_arquivos);
  const PastaAoLado lado(base, ".novo-");
  DescompactarPacote(baixado, lado.p);
  os::CheckTreeInto(lado.p, base);
  // Everything is in hand: the old loose files are set aside, the new ones
  // come; should that fail, the old ones come back.
  std::error_code ec;
  std::vector<std::string> antigos;
  if (troca_soltos) {
    for (fs::directory_iterator it(base, ec), fim; !ec && it != fim; it.increment(ec))
      if (!fs::is_directory(it->symlink_status()) && it->path().lexically_normal() != baixado.lexically_normal())
        antigos.push_back(it->path().filename().string());
    if (ec) throw Exception("Não foi possível ler a pasta " + base.string() + ": " + ec.message());
  }
  const PastaAoLado guardados(base, ".anterior-");
  fs::create_directory(guardados.p, ec);
  if (ec) throw Exception("Não foi possível criar a pasta: " + guardados.p.string());
  std::vector<std::string> postos_de_lado;
  auto devolve = [&] {
    std::error_code e;
    for (const std::string& n : postos_de_lado) fs::rename(guardados.p / n, base / n, e);
  };
  try {
    for (const std::string& n : antigos) {
      fs::rename(base / n, guardados.p / n, ec);
      if (ec) throw Exception("Não foi possível excluir o arquivo: " + n);
      postos_de_lado.push_back(n);
      ui::Application->ProcessMessages();
    }
    fs::rename(baixado, base / nome, ec);
    if (ec) throw Exception("Não foi possível finalizar o download.");
    if (descompactando) descompactando();
    try {
      os::MoveTreeInto(lado.p, base);
    } catch (...) {
      // The new package has taken its name: it stays unless the caller
      // wants the name free for another try.
      if (!guarda_pacote_na_falha) {
        std::error_code e2;
        fs::remove(base / nome, e2);
      }
      throw;
    }
  } catch (...) {
    devolve();
    throw;
  }
}

void InstalaPacote(const std::string& url, const fs::path& pasta, const std::string& nome,
                   const std::function<void()>& descompactando) {
  const fs::path base = SemBarraFinal(pasta);
  ConfereDestinoSemLink(base);
  const PastaAoLado baixando(base, ".baixando-");
  BaixaArquivo(url, baixando.p / nome);
  // Told when the download is complete: the rest is the unpacking.
  if (descompactando) descompactando();
  AssentaPacote(baixando.p / nome, base, nome, "O pacote ZIP não contém arquivos.");
}

}  // namespace quinvo::support
