/*
 * Keeps a pending DPS as a JSON object in a file and reads it back. GravarPendencia turns the
 * record into ASCII text and either replaces the file or creates it only if none exists;
 * LerPendencia accepts nothing but a JSON object of limited size. The field readers then take
 * single values from that object and raise the same error as a malformed file when a type is
 * wrong. DPSDoEnvio works on the text of a request instead and answers with an empty string when
 * it finds no usable DPS.
 */
#include "invoicing/operations/nfse/data/dps_pending_record.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "nfse/national/packing.h"
#include "platform/base/exception.h"
#include "platform/os/atomic_file.h"
#include "platform/os/paths.h"

namespace quinvo::invoicing::operations {

namespace fs = std::filesystem;

namespace {

// 8 MiB, or 8,388,608 bytes; LerPendencia checks it before reserving memory for the content.
constexpr size_t kTamanhoMaximo = 8u << 20;
constexpr const char* kInvalido = "O registro da DPS pendente está inválido.";

[[noreturn]] void ErroSistema(const std::string& o_que) {
  throw Exception(o_que + ": " + std::generic_category().message(errno));
}

// The record in plain ASCII: the library escapes what lies above 127 as
// \uXXXX and the control characters partly by their short forms, which are
// written here as \uXXXX too.
std::string TextoDoRegistro(const nlohmann::json& registro) {
  const std::string t = registro.dump(-1, ' ', true);
  std::string r;
  r.reserve(t.size());
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i] != '\\' || i + 1 >= t.size()) {
      r += t[i];
      continue;
    }
    // Takes the backslash and the character after it as one pair. A backslash followed by the
    // letter n is dumped as two backslashes and n: the pair is copied whole and the n stays a
    // letter, not a line feed.
    const char c = t[++i];
    const char* curto = nullptr;
    switch (c) {
      case 'b': curto = "\\u0008"; break;
      case 'f': curto = "\\u000c"; break;
      case 'n': curto = "\\u000a"; break;
      case 'r': curto = "\\u000d"; break;
      case 't': curto = "\\u0009"; break;
      default: break;
    }
    if (curto) {
      r += curto;
    } else {
      r += '\\';
      r += c;
    }
  }
  return r;
}

}  // namespace

nlohmann::json LerPendencia(const std::string& arquivo) {
  const fs::path p = paths::Resolve(arquivo);
  std::error_code ec;
  const auto tamanho = fs::file_size(p, ec);
  if (ec) throw Exception("Não foi possível ler " + p.string() + ": " + ec.message());
  if (tamanho > kTamanhoMaximo) throw Exception(kInvalido);
  std::ifstream f(p, std::ios::binary);
  std::string t(static_cast<size_t>(tamanho), '\0');
  f.read(t.data(), static_cast<std::streamsize>(t.size()));
  nlohmann::json j = nlohmann::json::parse(t, nullptr, false);
  // The field readers search by key, so an array or a bare value is refused here even when it is
  // valid JSON.
  if (j.is_discarded() || !j.is_object()) throw Exception(kInvalido);
  return j;
}

void GravarPendencia(const std::string& arquivo, const nlohmann::json& registro, bool substituir) {
  const fs::path alvo = paths::Resolve(arquivo);
  // Built before any file is touched: dump throws on text that is not valid UTF-8, and the disk
  // then stays as it was.
  const std::string bytes = TextoDoRegistro(registro);
  if (substituir) {
    if (!os::WriteFileAtomic(alvo, bytes)) ErroSistema("Não foi possível gravar " + alvo.string());
    return;
  }
  // A new record: written aside, flushed, then linked under its name, which
  // fails when the record exists.
  const fs::path temp = os::CreateTemporaryBeside(alvo);
  if (temp.empty()) ErroSistema("Não foi possível gravar " + alvo.string());
  // Runs on every way out, exceptions included. After a successful link it removes only the
  // temporary name; the data stays under alvo.
  struct Remove {
    fs::path p;
    ~Remove() {
      std::error_code ec;
      fs::remove(p, ec);
    }
  } remove{temp};
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) ErroSistema("Não foi possível gravar " + alvo.string());
  size_t feito = 0;
  // write may take fewer bytes than asked for, so feito advances by what was written, and a call
  // interrupted by a signal is repeated.
  while (feito < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + feito, bytes.size() - feito);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ::close(fd);
      ErroSistema("Não foi possível gravar " + alvo.string());
    }
    feito += static_cast<size_t>(n);
  }
  // Flushed before the link, so the final name never points to content that is still only in
  // memory.
  if (::fsync(fd) != 0) {
    ::close(fd);
    ErroSistema("Não foi possível gravar " + alvo.string());
  }
  ::close(fd);
  if (::link(temp.c_str(), alvo.c_str()) != 0) ErroSistema("Não foi possível gravar " + alvo.string());
  // The new name lives in the directory, which needs its own flush to survive a power loss.
  const int dir = ::open(alvo.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

// Absent and null both give an empty string; any other type than text is an error.
std::string TextoPendencia(const nlohmann::json& r, const char* chave) {
  const auto it = r.find(chave);
  if (it == r.end() || it->is_null()) return {};
  if (!it->is_string()) throw Exception(kInvalido);
  return it->get<std::string>();
}

// Stricter than TextoPendencia: absent or null is an error, though an empty string still passes.
std::string TextoObrigatorio(const nlohmann::json& r, const char* chave) {
  const auto it = r.find(chave);
  if (it == r.end() || !it->is_string()) throw Exception(kInvalido);
  return it->get<std::string>();
}

// Only JSON integers pass; 5.0 and "5" are refused.
long long NumeroObrigatorio(const nlohmann::json& r, const char* chave) {
  const auto it = r.find(chave);
  if (it == r.end() || !it->is_number_integer()) throw Exception(kInvalido);
  return it->get<long long>();
}

std::string DPSDoEnvio(const std::string& envio) {
  const nlohmann::json j = nlohmann::json::parse(envio, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return {};
  const auto it = j.find("dpsXmlGZipB64");
  if (it == j.end() || !it->is_string() || it->get<std::string>().empty()) return {};
  try {
    return nfse::DescompactarBase64(it->get<std::string>());
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace quinvo::invoicing::operations
