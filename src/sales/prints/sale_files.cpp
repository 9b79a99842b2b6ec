/*
 * Puts finished prints on disk. The PDF and the text writer both go through Grava, which resolves
 * the path, settles the folder and replaces the file in one step, reporting failures as
 * std::runtime_error.
 */
#include "sales/prints/sale_files.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "platform/os/atomic_file.h"
#include "platform/os/paths.h"
#include "platform/report/sinks.h"

namespace quinvo::sales::prints {

namespace {

void Grava(const std::string& arquivo, const std::string& conteudo, bool cria_pasta = true) {
  const std::filesystem::path destino = paths::Resolve(arquivo);
  std::error_code ec;
  // With `cria_pasta` false `ec` stays clear, so the next check passes and the folder test after
  // it reports the missing folder.
  if (cria_pasta) std::filesystem::create_directories(destino.parent_path(), ec);
  if (ec) throw std::runtime_error("Não foi possível criar a pasta " + destino.parent_path().string() + ": " + ec.message());
  if (!std::filesystem::is_directory(destino.parent_path(), ec))
    throw std::runtime_error("A pasta " + destino.parent_path().string() + " não existe.");
  if (!os::WriteFileAtomic(destino, conteudo))
    throw std::runtime_error("Não foi possível gravar " + destino.string() + ": " + std::strerror(errno));
}

}  // namespace

void GravaPDF(const report::Document& doc, const std::string& arquivo, bool cria_pasta) {
  Grava(arquivo, report::PdfBytes(doc), cria_pasta);
}

void GravaArquivoTexto(const std::string& arquivo, const std::string& conteudo) { Grava(arquivo, conteudo); }

}  // namespace quinvo::sales::prints
