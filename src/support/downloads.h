#pragma once
// Downloads from the maker's file store (the setting EnderecoRepositorio,
// files below "/Complementos/") and the check of downloaded programs.
#include <filesystem>
#include <functional>
#include <string>

#include "platform/base/exception.h"

namespace quinvo::support {

// The installation has no file store (EnderecoRepositorio is empty): there
// is nothing to fetch from, and the downloads the program makes on its own
// (start-up support files, schemas, pictures, templates) are left out
// without a word.
class ERepositorioNaoDefinido : public Exception {
 public:
  ERepositorioNaoDefinido();
};

// Whether the setting EnderecoRepositorio holds the file store's address.
bool RepositorioDefinido();

// The file store's address of a path ("/Complementos/..."). Raises
// ERepositorioNaoDefinido when the address is not set, before anything is
// asked of the network.
std::string UrlRepositorio(const std::string& caminho);

// The box of a failed download the program made on its own: `mensagem`,
// unless the download failed only because the installation has no file
// store.
void AvisaFalhaDownload(const std::exception& erro, const std::string& mensagem);

// Downloads url into arquivo (folders created). The body goes into the
// temporary file arquivo + ".download", which replaces the target only once
// the download is complete and passed its checks; it never stays behind.
// A program or library (ExigeChecagem, or `programa`) must carry the digest
// listed for its name in DigestosEsperados; a data file is held to its digest
// only when one is listed. The address must be HTTPS (plain HTTP only with
// PermiteHTTPRepositorio "S"). Raises Exception
// on any failure: the HTTP client's own error text (no route, time-out,
// TLS), "HTTP <n> ao baixar <url>", "Download vazio: <url>",
// "Arquivo sem resumo SHA-256 conhecido em DigestosEsperados: <name>", "Arquivo baixado não
// confere com o resumo SHA-256 esperado: <name>", "Endereço sem HTTPS
// recusado: <url>".
void BaixaArquivo(const std::string& url, const std::filesystem::path& arquivo, bool programa = false);

// Fetches a support program from "/Complementos/Aplicativos/<nome>" into the
// install folder. It must carry the digest listed for its name; the target is
// replaced only by a complete, checked download, from an HTTPS address (as
// BaixaArquivo). Raises on any failure:
// "HTTP <n> - <reason>", "O arquivo recebido esta vazio: <nome>", ...
void BaixaAplicativo(const std::string& nome);

// The checks of a download: it comes over HTTPS and, where its caller asks,
// carries a digest the program holds. Each raises Exception:
// - the address is HTTPS, or plain HTTP with PermiteHTTPRepositorio "S"
//   ("Endereço sem HTTPS recusado: <url>");
void ConfereEnderecoRepositorio(const std::string& url);
// - DigestosEsperados lists a digest for the file name ("Arquivo sem resumo
//   SHA-256 conhecido em DigestosEsperados: <nome>");
void ConfereDigestoListado(const std::string& nome);
// - and the bytes carry it (that message, or "Arquivo baixado não confere
//   com o resumo SHA-256 esperado: <nome>").
void ConfereConteudo(const std::string& nome, const std::string& conteudo);
// Fetches `url` from the file store and returns its bytes once they carry
// the digest listed for `nome` (ConfereConteudo). The caller checks the
// address and the listed digest first. Raises the transport's error text,
// "Erro HTTP <n>: <status text>" for a status other than 200, and `vazio`
// for an empty answer.
std::string BaixaConteudoConferido(const std::string& url, const std::string& nome, const std::string& vazio);
// The digest listed for a file name, lower-case; empty when none is.
std::string DigestoListado(const std::string& nome);

// True when the SHA-256 of the file equals the digest listed for its file
// name in DigestosEsperados ("name=hex;name=hex", names case-insensitive).
bool ChecagemExecutavel(const std::filesystem::path& arquivo);
// The same check of bytes not yet written, against the digest listed for
// `nome`.
bool ConteudoConfere(const std::string& nome, const std::string& conteudo);
// Whether a file of this name must pass ChecagemExecutavel.
bool ExigeChecagem(const std::string& nome);

// A file name from a remote list taken as one plain name: no folders, no
// "..", no control characters. Empty when it is not one.
std::string NomeSimples(const std::string& nome);

// The folder a package lands in is reached through no symbolic link below
// the install folder; raises "O destino do pacote passa por um link: <link>".
void ConfereDestinoSemLink(const std::filesystem::path& pasta);

// Extracts every entry of the zip into a folder beside `pasta`, then moves
// the files into `pasta` (replacing), never through a link: a link on the
// way to `pasta` or inside it refuses the package, an archive with an
// unsafe entry is refused whole, and nothing of a refused one is kept.
// Raises Exception ("O destino do pacote passa por um link: ", the zip
// reader's or the move's own error).
void DescompactarPacote(const std::filesystem::path& zip, const std::filesystem::path& pasta);

// Lays a checked package `baixado` (a file outside `pasta`) into the
// existing folder `pasta` as its new contents: the package is unpacked into
// a fresh folder beside `pasta` (through DescompactarPacote) and the way of
// each of its files into `pasta` checked; only then are the loose files of
// `pasta` deleted (sub-folders stay; with `troca_soltos` false they all stay
// and the package's files replace those of their names only), the package
// itself moved in under `nome` (it marks the version installed) and its files
// moved in. A package that is no archive, holds no file (`sem_arquivos`) or is
// refused leaves `pasta` as it was. `descompactando` is told once the
// package has its name, before its files move in. A failure after that keeps
// the package under `nome` with `guarda_pacote_na_falha`, else removes it.
// Raises Exception (the zip reader's own error, `sem_arquivos`, "Não foi
// possível finalizar o download.", ...).
void AssentaPacote(const std::filesystem::path& baixado, const std::filesystem::path& pasta, const std::string& nome,
                   const std::string& sem_arquivos, const std::function<void()>& descompactando = {},
                   bool troca_soltos = true, bool guarda_pacote_na_falha = false);

// The file store's package `url` (named `nome`, with its listed digest)
// installed into the existing folder `pasta`: downloaded by BaixaArquivo
// into a fresh folder beside `pasta`, then laid in by AssentaPacote. On any
// failure `pasta` keeps what it held and the error names the reason (the
// HTTP status, the digest, the archive). `descompactando` is told when the
// download is complete and the unpacking starts.
void InstalaPacote(const std::string& url, const std::filesystem::path& pasta, const std::string& nome,
                   const std::function<void()>& descompactando = {});

}  // namespace quinvo::support
