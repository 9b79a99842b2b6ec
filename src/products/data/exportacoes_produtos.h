#pragma once
// The files the product list writes: the pipe-separated product file the
// import reads back, the accountant's inventory list and the readjustment
// spreadsheet. Text files are CP1252 without BOM, CRLF lines, written whole
// and atomically at the end.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/base/datetime.h"

namespace quinvo::products {

// "C:\Quinvo\TXT\ProdImportacao_" + group + ".txt": every group for "TODOS",
// otherwise the one group. The group code becomes one plain file-name part.
// Nothing is written for an empty code. Returns the file written.
std::filesystem::path GerarArquivoImportacao(const std::string& grupo);
// The lines of that file (header first), UTF-8.
std::vector<std::string> LinhasArquivoImportacao(const std::string& grupo);

// "C:\Quinvo\TXT\ListaBalancoContimatic.txt": the products with stock, all
// groups.
std::filesystem::path GerarListaBalanco(const Date& hoje);
std::vector<std::string> LinhasListaBalanco(const Date& hoje);

// "C:\Quinvo\XLS\ListaReajuste.xlsx" for the group shown (`codigo`, `nome`).
std::filesystem::path GerarListaReajuste(const std::string& codigo, const std::string& nome);

// The file-name part of a group code: path separators, reserved and
// control characters become "_", and so do leading dots.
std::string ParteNomeArquivo(const std::string& grupo);
// A field of a "|"-separated line: quoted when it holds "|", a quote or a
// line break (inner quotes doubled).
std::string CampoSeparado(const std::string& campo);
// The NCM through the mask "00.00.0000" (its digits only).
std::string MascaraNCM(const std::string& ncm);

}  // namespace quinvo::products
