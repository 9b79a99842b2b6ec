/*
 * Locates, locks and reads a company's pending DPS record, and compares a confirmed note with the
 * launch in hand and with the stored sales. The lock sits on a sibling ".lock" file, and the
 * reading and checking functions do not take it themselves, so a caller that needs exclusion must
 * hold it around them. No pending record and no stored sale are ordinary results; a disagreement
 * is raised as an Exception.
 */
#include "sales/posting/data/nfse_pending.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <filesystem>
#include <fstream>

#include "platform/base/exception.h"
#include "platform/base/text.h"
#include "platform/os/paths.h"
#include "sales/posting/data/sql_rows.h"

namespace quinvo::vendas {

namespace fs = std::filesystem;

std::string ArquivoPendenciaDPS(std::string_view pasta_xml_nfe, int cod_empresa) {
  // No separator is added after the folder, so it must already end with one: "X\" and company 3
  // give "X\3_XML_PDF_NFSe_NACIONAL\DPS-pendente.json".
  return std::string(pasta_xml_nfe) + std::to_string(cod_empresa) + "_XML_PDF_NFSe_NACIONAL\\DPS-pendente.json";
}

TravaPendencia::~TravaPendencia() {
  if (fd_ < 0) return;
  ::flock(fd_, LOCK_UN);
  ::close(fd_);
}

std::unique_ptr<TravaPendencia> BloquearPendencia(const std::string& arquivo) {
  const fs::path p = paths::Resolve(arquivo + ".lock");
  std::error_code ec;
  fs::create_directories(p.parent_path(), ec);
  // The result of the creation is ignored because this test decides: a folder that was already
  // there is as good as a new one.
  if (!fs::is_directory(p.parent_path(), ec)) throw Exception("Não foi possível acessar a pasta fiscal da empresa.");
  // The DPS page and the conclusion share the lock: a second holder fails at once.
  const int fd = ::open(p.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  // flock belongs to the open file description, so a second call in this same process is refused
  // too, not only one from another process.
  if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // No TravaPendencia owns the descriptor yet, so it has to be closed by hand before raising.
    if (fd >= 0) ::close(fd);
    throw Exception(
        "Não foi possível bloquear a pendência da NFS-e. Confira a pasta fiscal ou tente novamente.");
  }
  return std::make_unique<TravaPendencia>(fd);
}

PendenciaDPS LerPendenciaDPS(const std::string& arquivo) {
  const fs::path p = paths::Resolve(arquivo);
  std::error_code ec;
  const auto tamanho = fs::file_size(p, ec);
  if (ec) throw Exception("Não foi possível ler a pendência da DPS: " + p.string());
  // Checked before the buffer is allocated; a record of exactly 4194304 bytes still passes.
  if (tamanho > kTamanhoMaximoPendencia)
    throw Exception("A pendência da DPS excede o tamanho permitido: " + p.string());
  std::ifstream f(p, std::ios::binary);
  std::string texto(static_cast<size_t>(tamanho), '\0');
  f.read(texto.data(), static_cast<std::streamsize>(texto.size()));
  const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(texto));
  if (!doc.isObject()) throw Exception("A pendência da DPS não é um registro válido: " + p.string());
  const QJsonObject o = doc.object();
  auto inteiro = [&o](const char* nome) {
    // The field may be a JSON number or a string: 42 and " 42 " both give 42, while a missing or
    // unreadable one gives 0.
    const QJsonValue v = o.value(nome);
    return v.isString() ? v.toString().trimmed().toInt() : v.toInt();
  };
  PendenciaDPS r;
  r.Cliente = inteiro("Cliente");
  r.Venda = inteiro("Venda");
  r.XMLDPS = o.value("XMLDPS").toString().toStdString();
  r.XMLDPSRetentativa = o.value("XMLDPSRetentativa").toString().toStdString();
  return r;
}

void ConferirLancamentoNacional(const std::string& arquivo, int cod_cliente, int numero_venda_em_aberto) {
  std::error_code ec;
  if (!fs::exists(paths::Resolve(arquivo), ec)) return;
  const PendenciaDPS p = LerPendenciaDPS(arquivo);
  // A record without these fields reads as client 0, launch 0, so it is refused for a real client.
  if (p.Cliente != cod_cliente || p.Venda != numero_venda_em_aberto)
    throw Exception("A pendência da DPS pertence ao cliente " + std::to_string(p.Cliente) + ", lançamento " +
                    std::to_string(p.Venda) + ".");
}

int VendaNacionalGravada(db::Connection& c, int cod_empresa, const NFSeNacionalConfirmada& nota) {
  const auto linhas = sql::Consulta(c, "SELECT v.NumeroVenda, v.NumeroNFSe FROM Vendas v JOIN VendasNFSe n ON "
                                       "n.NumeroVenda = v.NumeroVenda WHERE v.CodEmpresa = ? AND "
                                       "n.ChaveAcessoNacional = ?",
                                    {cod_empresa, nota.Chave});
  if (linhas.empty()) return 0;
  // Two sales with one key are refused rather than resolved by taking the first.
  if (linhas.size() > 1) throw Exception("Mais de uma venda registra a NFS-e de chave " + nota.Chave + ".");
  const auto& l = linhas.front();
  const std::string gravado = l[1].IsNull() ? "" : text::Trim(l[1].ToText());
  // Compared as trimmed text, not as integers: "0012" and "12" disagree, and a null stored number
  // disagrees with any filled one.
  if (gravado != text::Trim(nota.NumeroNFSe))
    throw Exception("A venda " + std::to_string(l[0].ToInt64()) + " registra a NFS-e " + gravado +
                    ", mas a NFS-e confirmada é a " + nota.NumeroNFSe + ".");
  return static_cast<int>(l[0].ToInt64());
}

}  // namespace quinvo::vendas
