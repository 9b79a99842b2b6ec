/*
 * Covers parsing, the refusals with their exact texts, and the cache that follows the folder. The
 * parser tests work on literals; the cache test writes real tables into a temporary folder and
 * steers the lookup through QUINVO_DATA, restoring the variable and removing the folder at the
 * end.
 */
#include "platform/os/reference_table.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace quinvo::os {
namespace {

namespace fs = std::filesystem;

// Returns the error text, or an empty string when the text parses, so one EXPECT_EQ checks both
// that it was refused and why.
std::string Erro(std::string_view texto, const ReferenceLimits& l = {}) {
  try {
    ParseReferenceTable("t.tsv", texto, l);
  } catch (const ReferenceTableError& e) {
    return e.what();
  }
  return {};
}

TEST(ReferenceTable, RowsTakeTheHeadersFieldsAndBlankLinesAreSkipped) {
  // The literal is split after the byte order mark because the "a" that follows would otherwise be
  // read as another digit of the \xBF escape.
  const ReferenceRows r = ParseReferenceTable("t.tsv", "\xEF\xBB\xBF" "a\tb\tc\r\n1\t2\t3\n\n4\t5\n");
  EXPECT_EQ(r.header, (std::vector<std::string>{"a", "b", "c"}));
  ASSERT_EQ(r.rows.size(), 2u);
  EXPECT_EQ(r.rows[1], (std::vector<std::string>{"4", "5", ""}));
}

TEST(ReferenceTable, TextsPastTheCapsOrMalformedAreRefusedWithTheTablesName) {
  ReferenceLimits pequeno;
  pequeno.max_bytes = 8;
  // The text is 12 bytes long, so the size check refuses it before a line is parsed.
  EXPECT_EQ(Erro("a\tb\n1\t2\n3\t4\n", pequeno), "Tabela t.tsv: maior que 8 bytes.");
  ReferenceLimits poucas;
  poucas.max_rows = 1;
  EXPECT_EQ(Erro("a\n1\n2\n", poucas), "Tabela t.tsv: mais de 1 linhas.");
  EXPECT_EQ(Erro("a\tb\n1\t2\t3\n"), "Tabela t.tsv: linha 2 com campos demais.");
  EXPECT_EQ(Erro("\n\n"), "Tabela t.tsv: sem cabeçalho.");
  // Twenty tabs make 21 fields, past the default of 16 columns.
  EXPECT_EQ(Erro(std::string(20, '\t')), "Tabela t.tsv: colunas demais no cabeçalho.");
}

// The program's folder (QUINVO_DATA): a missing table is no error, and a
// table read once is read again only when the folder changes.
TEST(ReferenceTable, MissingTablesAreNoneAndTheCacheFollowsTheFolder) {
  char tmpl[] = "/tmp/quinvo-ref-XXXXXX";
  const fs::path a = mkdtemp(tmpl);
  const fs::path b = a / "b";
  fs::create_directories(b);
  std::ofstream(a / "x.tsv") << "k\tv\n1\tum\n";
  std::ofstream(b / "x.tsv") << "k\tv\n1\tone\n2\ttwo\n";
  const char* antes = std::getenv("QUINVO_DATA");
  const std::string guardado = antes ? antes : "";
  setenv("QUINVO_DATA", a.c_str(), 1);
  EXPECT_FALSE(ReadReferenceTable("nenhuma.tsv").has_value());
  CachedReferenceTable<std::string> t("x.tsv", 2, [](const std::vector<std::string>& f) { return f[1]; });
  EXPECT_EQ(*t.Rows(), (std::vector<std::string>{"um"}));
  setenv("QUINVO_DATA", b.c_str(), 1);
  // The file name is the same but its resolved path differs, so the cache reloads instead of
  // returning "um".
  EXPECT_EQ(*t.Rows(), (std::vector<std::string>{"one", "two"}));
  setenv("QUINVO_DATA", (a / "vazia").c_str(), 1);
  EXPECT_TRUE(t.Rows()->empty());
  CachedReferenceTable<std::string> larga("x.tsv", 3, [](const std::vector<std::string>& f) { return f[0]; });
  setenv("QUINVO_DATA", a.c_str(), 1);
  // The table has two columns and this reader asks for three; the header check throws before the
  // converter sees a row.
  EXPECT_THROW(larga.Rows(), ReferenceTableError);
  if (antes) setenv("QUINVO_DATA", guardado.c_str(), 1);
  else unsetenv("QUINVO_DATA");
  fs::remove_all(a);
}

}  // namespace
}  // namespace quinvo::os
