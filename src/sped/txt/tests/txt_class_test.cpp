/*
 * Pins down the text writer and the SPED validators by exact results. The formatter table compares
 * whole fields, delimiter included, so a change in rounding, padding or empty handling shows up as
 * a different text. The buffer test goes through a real temporary file and compares its bytes,
 * then reads lines back through the loader. The validator cases hold with the municipality list or
 * with the structural check alone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "sped/txt/sped_base.h"
#include "sped/txt/txt_class.h"

namespace quinvo::sped {
namespace {

// The settings the expected texts rest on: fields open with "|", amounts without a mask of their
// own get two decimals, and outer blanks are trimmed.
TFiscTXTClass Writer() {
  TFiscTXTClass w;
  w.Delimitador = "|";
  w.CurMascara = "#0.00";
  w.TrimString = true;
  return w;
}

// A failed check reaches the receiver with its values in place; a check
// that holds, or one without a receiver, says nothing.
TEST(TxtClass, ChecksReachTheReceiver) {
  TFiscTXTClass w = Writer();
  // No receiver is set yet, so this failed check must pass silently and leave nothing in the list
  // compared below.
  w.Check(false, "sem receptor");
  std::vector<std::string> got;
  w.OnError = [&](const std::string& m) { got.push_back(m); };
  w.Check(true, "(0-0000) %s", {"nada"});
  w.Check(false, "(0-0100) CONTADOR %s: O CPF \"%s\" digitado é inválido!", {"Ana", "123"});
  w.Check(false, "simples");
  EXPECT_EQ(got, (std::vector<std::string>{"(0-0100) CONTADOR Ana: O CPF \"123\" digitado é inválido!", "simples"}));
}

// Each row is a rule of its own. With mask "#" the comma is dropped: 1.5 at two decimals becomes
// "150" and fills to "00150". The same mask shows when emptiness is judged: 0.004 rounds to "000",
// which prints as such, but leaves the field empty when Nulo is set.
TEST(TxtClass, FieldFormatters) {
  TFiscTXTClass w = Writer();
  struct Case {
    std::string got, want;
  } cases[] = {
      {w.LFill("abc", 5), "|00abc"},
      {w.LFill("abcdef", 3), "|abc"},
      {w.LFill("", 0, false), "|"},
      {w.LFill("", 0, true), "|"},
      {w.LFill(int64_t{0}, 0, true), "|"},
      {w.LFill(int64_t{0}, 0, false), "|0"},
      {w.LFill(int64_t{-12}, 0, false), "|-12"},
      {w.LFill(1234.5, 0, 2), "|1234,50"},
      {w.LFill(0.0, 0, 2, true), "|"},
      {w.LFill(0.0, 0, 2, false), "|0,00"},
      {w.LFill(-12.5, 0, 2), "|-12,50"},
      {w.LFill(1.005, 0, 4, false, '0', "0.0000"), "|1,0050"},
      {w.LFill(1234567.891, 0, 2, false, '0', "#,##0.00"), "|1.234.567,89"},
      {w.LFill(-1234.5, 0, 2, false, '0', "#,##0.00"), "|-1.234,50"},
      {w.LFill(123456.0, 0, 2, false, '0', "#,##0.00"), "|123.456,00"},
      {w.LFill(2.5, 0, 2, false, '0', "#0.##"), "|2,5"},
      {w.LFill(3.0, 0, 2, false, '0', "#0.##"), "|3"},
      {w.LFill(0.25, 0, 2, false, '0', "#.00"), "|,25"},
      {w.LFill(7.0, 0, 2, false, '0', "000"), "|007"},
      {w.LFill(0.004, 0, 2, true, '0', "#"), "|"},
      {w.LFill(0.004, 0, 2, false, '0', "#"), "|000"},
      {w.LFill(1.5, 5, 2, false, '0', "#"), "|00150"},
      {w.DFill(0, 2), "|0,00"},
      {w.DFill(0, 4), "|0,0000"},
      {w.DFill(2.5, 3), "|2,500"},
      {w.DFill(2.5, 0), "|3"},
      // A field of its own decimals keeps every one of them (no detour through
      // the four decimals of a masked amount).
      {w.DFill(1.23456, 5), "|1,23456"},
      {w.DFill(0.123456, 6), "|0,123456"},
      {w.DFill(-2.0000005, 6), "|-2,000001"},
      {w.DFill(0.12499999, 2), "|0,12"},
      {w.VDFill(12.345678, 6), "|12,345678"},
      {w.LFill(1.23456, 0, 5, false, '0', "#"), "|123456"},
      {w.VDFill(std::monostate{}), "|"},
      {w.VDFill(0.0), "|0,00"},
      {w.VLFill(std::monostate{}), "|"},
      {w.VLFill(18.0), "|18,00"},
      {w.RFill("a b", 0, '?'), "|a?b"},
      {w.RFill("ab", 5, '?'), "|ab???"},
      {w.LFill(Date{2024, 3, 5}), "|05032024"},
      {w.LFill(Date{2024, 3, 5}, "mmyyyy"), "|032024"},
      {w.LFill(Date{}, "ddmmyyyy", true), "|"},
      {w.LFill(Date{}, "ddmmyyyy", false), "|30121899"},
      // Widths count characters: an accented text is filled to its width in
      // characters and cut between two of them.
      {w.LFill("AÇÚCAR", 8), "|00AÇÚCAR"},
      {w.LFill("CONCEIÇÃO", 8), "|CONCEIÇÃ"},
      {w.RFill("CAFÉ", 6, '?'), "|CAFÉ??"},
      {w.RFill("JOÃO DA CONCEIÇÃO", 16), "|JOÃO DA CONCEIÇÃ"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);

  // The message is compared inside, then the exception is thrown again so that the outer macro can
  // check its type as well.
  EXPECT_THROW(
      {
        try {
          w.VLFill(std::string("abc"));
        } catch (const EFiscTXTClassErro& e) {
          EXPECT_STREQ(e.what(), "Parâmetro \"Value\" não possui um valor numérico.");
          throw;
        }
      },
      EFiscTXTClassErro);

  TFiscTXTClass r = Writer();
  // Despite the name, the delimiter is taken out and nothing is put in its place.
  r.ReplaceDelimitador = true;
  EXPECT_EQ(r.LFill("A|B"), "|AB");
  r.ReplaceDelimitador = false;
  EXPECT_EQ(r.LFill("A|B"), "|A|B");
}

TEST(TxtClass, BufferAndFile) {
  TFiscTXTClass w = Writer();
  // A negative buffer size is stored as 0, the setting under which Add does not write to disk by
  // itself.
  w.SetLinhasBuffer(-5);
  EXPECT_EQ(w.LinhasBuffer(), 0);
  // Blank text is trimmed to nothing and refused, so Conteudo is still empty here and -1 stands
  // for "not added".
  EXPECT_EQ(w.Add("   "), -1);
  EXPECT_EQ(w.Add(""), -1);
  // The file name is checked before there is anything to write, so even an empty buffer throws.
  EXPECT_THROW(w.WriteBuffer(), EFiscTXTClassErro);

  // The process id keeps test runs going on at the same time out of each other's folder.
  auto dir = std::filesystem::temp_directory_path() / ("txt-class-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  w.SetNomeArquivo((dir / "a.txt").string());
  // Writing appends, so a file left by an earlier run under the same name would spoil the byte
  // comparison; Reset deletes it.
  w.Reset();
  // With a limit of 2 the first Add only stores its line, and the second reaches the limit, writes
  // both and empties Conteudo.
  w.SetLinhasBuffer(2);
  w.Add("|0000|ação");
  EXPECT_EQ(w.Conteudo.size(), 1u);
  w.Add("|0990|2");
  EXPECT_TRUE(w.Conteudo.empty());
  // Binary mode keeps the CR LF pairs visible on platforms that translate line ends.
  std::ifstream in(w.NomeArquivo(), std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  EXPECT_EQ(ss.str(), "|0000|a\xE7\xE3o|\r\n|0990|2|\r\n");  // CP1252, CR LF, no BOM

  TFiscTXTClass z = Writer();
  z.SetNomeArquivo((dir / "b.txt").string());
  // Add supplies the closing delimiter, so the stored line is "|X|".
  z.Add("|X");
  z.WriteBuffer();
  z.WriteBuffer();  // LinhasBuffer 0 keeps the lines: appended twice
  z.Conteudo.clear();
  z.LoadFromFile();
  EXPECT_EQ(z.Conteudo, (std::vector<std::string>{"|X|", "|X|"}));
  std::filesystem::remove_all(dir);
}

TEST(SpedValidators, Table) {
  EXPECT_TRUE(SpedValidarCodMunicipio(3550308));
  EXPECT_TRUE(SpedValidarCodMunicipio(9999999));
  // Prefix 12 is a valid state, but the digits add up to 1+4+3+8+5+3 = 24, which calls for check
  // digit 6 and not 7.
  EXPECT_FALSE(SpedValidarCodMunicipio(1234567));
  EXPECT_FALSE(SpedValidarCodMunicipio(0));
  EXPECT_TRUE(SpedValidarCodMunicipio(5300108));  // Brasília
  EXPECT_TRUE(SpedValidarCNPJ(""));
  EXPECT_TRUE(SpedValidarCPF(""));
  // An empty state is refused, whereas the empty CNPJ and CPF above count as not filled in.
  EXPECT_FALSE(SpedValidarUF(""));
  EXPECT_TRUE(SpedValidarUF("DF"));
  EXPECT_FALSE(SpedValidarCNPJ("11111111111112"));
  // A company's CNPJ with letters passes its registers' checks; a wrong
  // check digit does not.
  EXPECT_TRUE(SpedValidarCNPJ("12ABC34501DE35"));
  EXPECT_FALSE(SpedValidarCNPJ("12ABC34501DE36"));
  EXPECT_TRUE(SpedValidarCodGenero("99"));
  EXPECT_FALSE(SpedValidarCodGenero("9"));
  EXPECT_FALSE(SpedValidarClasseConsumo("06", "09"));
  EXPECT_TRUE(SpedValidarClasseConsumo("29", "80"));
  // Model 55 has no class table, so even a meaningless class is accepted.
  EXPECT_TRUE(SpedValidarClasseConsumo("55", "zz"));
  EXPECT_EQ(SpedPreencherZeros("7", 2), "07");
}

}  // namespace
}  // namespace quinvo::sped
