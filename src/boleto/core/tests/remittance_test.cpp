/*
 * Checks how a bank remittance is built, named and written, using small layouts whose output is
 * easy to predict. The fixture gives each test its own folder path, a fixed clock and a filled-in
 * beneficiary; the tests then add titles and generate. GerarRemessa writes a file and returns its
 * path, GerarRemessaStream fills a stream, and MontarRemessa gives the text alone. The folder does
 * not exist when a test begins, which the file names and the no-file checks rely on.
 */
#include <gtest/gtest.h>

#include "boleto/testing/message.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "boleto/core/boleto.h"

namespace quinvo::boleto {
namespace {

namespace fs = std::filesystem;

std::string Message(const std::function<void()>& f) { return testing::MessageOf<EFiscBoleto>(f); }

// Binary mode keeps the CR LF pairs as written, which the exact comparisons need. A file that
// cannot be opened reads as empty text.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A CNAB 400 layout writing one line per title with the payer's name.
class NameLayout : public TFiscBancoClass {
 public:
  using TFiscBancoClass::TFiscBancoClass;
  void GerarRegistroHeader400(int n, std::vector<std::string>& r) override { r.push_back("0HEADER" + std::to_string(n)); }
  void GerarRegistroTransacao400(TFiscTitulo& t, std::vector<std::string>& r) override {
    r.push_back("1" + t.Sacado.NomeSacado);
  }
  void GerarRegistroTrailler400(std::vector<std::string>& r) override { r.push_back("9TRAILER"); }
  std::string GerarRegistroHeader240(int) override { return "H1\r\nH2"; }
  std::string GerarRegistroTransacao240(TFiscTitulo& t) override { return "P" + t.NumeroDocumento + "\r\nQ"; }
  // The number counts the entries of r, not lines of text: a header and two titles give 3,
  // although each of them holds two lines.
  std::string GerarRegistroTrailler240(std::vector<std::string>& r) override {
    return "T" + std::to_string(r.size()) + "\r\nF";
  }
};

class Remittance : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::path(::testing::TempDir()) / ("boleto-rem-" + std::string(
        ::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Files left by an earlier run would take names of the day and shift the expected sequence
    // numbers.
    fs::remove_all(folder);
    boleto.DirArqRemessa = folder.string();
    // With the date held at 1 March, names begin with cb0103, day before month, and a two-digit
    // sequence follows.
    boleto.Relogio = [] { return EncodeDateTime(2024, 3, 1, 10, 30); };
    boleto.Banco().DefinirBancoClass(std::make_unique<NameLayout>(&boleto.Banco()));
    TFiscCedente& c = boleto.Cedente;
    c.Nome = "EMPRESA MODELO LTDA";
    c.Agencia = "3069";
    c.AgenciaDigito = "0";
    c.Conta = "12345";
    c.ContaDigito = "6";
  }
  TFiscTitulo& Title(const std::string& doc, const std::string& payer) {
    TFiscTitulo& t = boleto.CriarTituloNaLista();
    t.NumeroDocumento = doc;
    t.Sacado.NomeSacado = payer;
    return t;
  }
  fs::path folder;
  TFiscBoleto boleto;
};

TEST_F(Remittance, EmptyListRaisesAndWritesNothing) {
  EXPECT_EQ(Message([&] { boleto.GerarRemessa(1); }), "Lista de Boletos está vazia");
  EXPECT_FALSE(fs::exists(folder));
}

TEST_F(Remittance, Cnab400LinesEndWithCrLfAndNamesFollowTheDay) {
  Title("1", "JOAO");
  Title("2", "MARIA");
  const std::string first = boleto.GerarRemessa(12);
  EXPECT_EQ(fs::path(first).filename(), "cb010301.rem");
  EXPECT_EQ(ReadFile(first), "0HEADER12\r\n1JOAO\r\n1MARIA\r\n9TRAILER\r\n");
  const std::string second = boleto.GerarRemessa(13);
  EXPECT_EQ(fs::path(second).filename(), "cb010302.rem");
  EXPECT_EQ(fs::path(second).parent_path(), folder);

  boleto.NomeArqRemessa = "fixo.rem";
  EXPECT_EQ(boleto.GerarRemessa(14), (folder / "fixo.rem").string());
}

// Into a stream: the same text, the name the file would have, no file; a
// refused remittance leaves the stream as it was.
TEST_F(Remittance, IntoAStreamGivesTheTextAndTheNameWithoutAFile) {
  std::ostringstream vazio;
  EXPECT_EQ(Message([&] { boleto.GerarRemessaStream(1, vazio); }), "Lista de Boletos está vazia");
  EXPECT_TRUE(vazio.str().empty());
  Title("1", "JOAO");
  std::ostringstream out;
  EXPECT_EQ(boleto.GerarRemessaStream(12, out), (folder / "cb010301.rem").string());
  EXPECT_EQ(out.str(), "0HEADER12\r\n1JOAO\r\n9TRAILER\r\n");
  EXPECT_FALSE(fs::exists(folder / "cb010301.rem"));
  // An empty account refuses the remittance even though a title is present.
  boleto.Cedente.Conta.clear();
  std::ostringstream semConta;
  EXPECT_EQ(Message([&] { boleto.GerarRemessaStream(13, semConta); }), "Conta não informada");
  EXPECT_TRUE(semConta.str().empty());
}

TEST_F(Remittance, Cnab240JoinsSegments) {
  boleto.LayoutRemessa = TFiscLayoutRemessa::c240;
  Title("7", "A");
  Title("8", "B");
  // Each piece the layout returns is closed with CR LF, and the break inside a piece stays, so
  // header, two titles and trailer make eight lines.
  EXPECT_EQ(boleto.MontarRemessa(1).Conteudo, "H1\r\nH2\r\nP7\r\nQ\r\nP8\r\nQ\r\nT3\r\nF\r\n");
}

TEST_F(Remittance, EveryNameOfTheDayUsedRaisesNamingTheFolder) {
  fs::create_directories(folder);
  // Sequences 01 to 99 use up the two digits, which leaves no free name for the day.
  for (int n = 1; n <= 99; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "cb0103%02d.rem", n);
    std::ofstream(folder / name) << "x";
  }
  Title("1", "JOAO");
  const std::string msg = Message([&] { boleto.GerarRemessa(1); });
  EXPECT_NE(msg.find(folder.string()), std::string::npos) << msg;
}

TEST_F(Remittance, CharacterOutsideWin1252) {
  Title("1", "JOAO");
  Title("55", "ZOË \xE2\x82\xAC \xF0\x9F\x98\x80");  // ë and € exist in WIN1252, the emoji does not
  // The system's code page holds ë and €; what it cannot hold becomes "?".
  EXPECT_EQ(ReadFile(boleto.GerarRemessa(1)), "0HEADER1\r\n1JOAO\r\n1ZO\xCB \x80 ?\r\n9TRAILER\r\n");

  boleto.RemoveAcentosArqRemessa = true;  // transliterated instead
  const std::string name = boleto.GerarRemessa(1);
  // Ë becomes E and the euro sign a blank, which makes three blanks with its neighbours. The path
  // comes from the return value because the first file still holds sequence 01.
  EXPECT_EQ(ReadFile(name), "0HEADER1\r\n1JOAO\r\n1ZOE   ?\r\n9TRAILER\r\n");
}

// A CNAB 400 layout whose title records carry their place in the file and
// the start of the line before them, as the layouts that number records by
// the lines written and read back the previous record do.
class PreviousLineLayout : public NameLayout {
 public:
  using NameLayout::NameLayout;
  void GerarRegistroTransacao400(TFiscTitulo& t, std::vector<std::string>& r) override {
    // The header is already in r at the first title, so back() has a line to read. With one line
    // there the title is record 2 and quotes "0HE"; it adds two lines, so the next title is record
    // 4 and quotes "2JO".
    r.push_back("1" + std::to_string(r.size() + 1) + "<" + r.back().substr(0, 3));
    r.push_back("2" + t.Sacado.NomeSacado);
  }
};

TEST_F(Remittance, TitleRecordsSeeEveryLineBeforeThemAndTheLastOne) {
  boleto.Banco().DefinirBancoClass(std::make_unique<PreviousLineLayout>(&boleto.Banco()));
  Title("1", "JOAO");
  Title("2", "MARIA");
  Title("3", "ANA");
  EXPECT_EQ(boleto.MontarRemessa(4).Conteudo,
            "0HEADER4\r\n12<0HE\r\n2JOAO\r\n14<2JO\r\n2MARIA\r\n16<2MA\r\n2ANA\r\n9TRAILER\r\n");
}

}  // namespace
}  // namespace quinvo::boleto
