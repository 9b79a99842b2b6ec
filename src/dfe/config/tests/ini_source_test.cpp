/*
 * Drives the INI loader through one entry point that accepts either INI text or a file path.
 * Literal text checks escape decoding, then files in a private temporary folder check a normal
 * load, the size limit and a missing path. Failures are compared by their full message.
 */
#include "dfe/config/ini_source.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "dfe/base/exception.h"

namespace quinvo::dfe {
namespace {

namespace fs = std::filesystem;

// Returns the message of the refusal, or an empty string when loading succeeds, so an unexpected
// success fails the comparison. Other exception types pass through and fail the test.
std::string Erro(const std::string& fonte) {
  try {
    CarregarIniTextoOuArquivo(fonte);
  } catch (const EFiscDFeException& e) {
    return e.what();
  }
  return {};
}

TEST(IniSource, TextEscapesFilesAndTheirBounds) {
  // "\xHH" in a value is that character; an unfinished escape stays.
  const TMemIniFile ini = CarregarIniTextoOuArquivo("[A]\nobs=linha 1\\x0D\\x0Alinha 2\\x4\ncru=\\x\n");
  EXPECT_EQ(ini.ReadString("A", "obs"), "linha 1\r\nlinha 2\\x4");
  EXPECT_EQ(ini.ReadString("A", "cru"), "\\x");

  // The process id keeps concurrent runs out of each other's folder.
  const fs::path dir = fs::temp_directory_path() / ("ini_source_test_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path bom = dir / "bom.ini", grande = dir / "grande.ini";
  // The unnamed stream closes at the end of this statement, so the content is on disk before the
  // load below.
  std::ofstream(bom) << "[B]\nx=1\n";
  EXPECT_EQ(CarregarIniTextoOuArquivo(bom.string()).ReadInteger("B", "x", 0), 1);
  // Larger than any INI: refused before it is read (a sparse file).
  std::ofstream(grande).close();
  fs::resize_file(grande, kMaxIniBytes + 1);
  EXPECT_EQ(Erro(grande.string()), "Arquivo: " + grande.string() + " maior que o máximo de " +
                                       std::to_string(kMaxIniBytes) + " bytes.");
  EXPECT_EQ(Erro((dir / "falta.ini").string()), "Arquivo: " + (dir / "falta.ini").string() + " não encontrado.");
  EXPECT_EQ(Erro("   "), "String INI informada não é válida.");
  fs::remove_all(dir);
}

}  // namespace
}  // namespace quinvo::dfe
