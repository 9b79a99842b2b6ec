#pragma once
// The product import: groups and products with their fiscal, complement,
// supplier, special-code and piece rows from a workbook or a text file
// (";"-separated, or the "|" product file the list exports). Each line
// stands or fails whole (a savepoint of the transaction of its batch of
// lines); a bad line stops the import with the database's or converter's
// error, the progress line showing its number; the lines before it stay.
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace quinvo::products {

struct OpcoesImportacao {
  // Captions of the "NÃO IMPORTAR" boxes checked ("Descrição", "QtdeAtual", ...).
  std::set<std::string> nao_importar;
  int primeira_linha = 1;  // the number of the first line (a workbook starts on row 2)
  // Called before each line with its number, group and product code.
  std::function<void(int linha, const std::string& grupo, const std::string& produto)> progresso;
};

// The fields of each line of the file (a workbook from row 2; a text file
// from its first line, the header skipped by its first field).
std::vector<std::vector<std::string>> LeArquivoImportacao(const std::filesystem::path& arquivo, bool planilha);
// Imports the lines; returns the number of products written.
int ImportaProdutos(const std::vector<std::vector<std::string>>& linhas, const OpcoesImportacao& o);

// A number as the files write it: "1234,5", "1.234,5000" or "12.5".
double NumeroImportado(const std::string& texto);

}  // namespace quinvo::products
