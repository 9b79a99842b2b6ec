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

// The fields of each line of the file (a workbook from row 2, its number
// cells in the locale's form; a text file from its first line, each line
// split as ExtraiCampo reads it; the header skipped by its first field).
// Numbers are then read in the locale's form: "1.234" is 1234.
std::vector<std::vector<std::string>> LeArquivoImportacao(const std::filesystem::path& arquivo, bool planilha);
// Imports the lines; returns the number of products written.
int ImportaProdutos(const std::vector<std::vector<std::string>>& linhas, const OpcoesImportacao& o);

// A workbook's number cell in the locale's form: "12.5" -> "12,5"; a cell
// that already holds a comma ("1.234,5") is left as it is.
std::string NumeroDaPlanilha(const std::string& texto);

}  // namespace quinvo::products
