#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "boleto/core/boleto.h"
#include "boleto/testing/message.h"

namespace quinvo::boleto {
namespace {

std::string Message(const std::function<void()>& f) { return testing::MessageOf<EFiscBoleto>(f); }

// A layout of bank 756 that records what it was asked to read.
class ReadingLayout : public TFiscBancoClass {
 public:
  explicit ReadingLayout(TFiscBanco* owner) : TFiscBancoClass(owner) { Numero = 756; }
  void LerRetorno240(const std::vector<std::string>& l) override { lines240 = l.size(); }
  void LerRetorno400(const std::vector<std::string>& l) override {
    lines400 = l.size();
    lidas = l;
  }
  size_t lines240 = 0, lines400 = 0;
  std::vector<std::string> lidas;
};

std::string Line240(const std::string& bank, char kind) {
  std::string l(240, ' ');
  l.replace(0, 3, bank);
  l[142] = kind;
  return l;
}

std::string Line400(const std::string& bank, const std::string& start = "02RETORNO") {
  std::string l(400, ' ');
  l.replace(0, start.size(), start);
  l.replace(76, 3, bank);
  return l;
}

class ReturnFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    auto layout = std::make_unique<ReadingLayout>(&boleto.Banco());
    reading = layout.get();
    boleto.Banco().DefinirBancoClass(std::move(layout));
  }
  std::string Read(const std::string& text) {
    return Message([&] { boleto.LerRetorno(&text); });
  }
  TFiscBoleto boleto;
  ReadingLayout* reading = nullptr;
};

TEST_F(ReturnFiles, RecognisesTheLayoutAndHandsTheLines) {
  EXPECT_EQ(Read(Line240("756", '2') + "\r\n" + Line240("756", ' ') + "\r\n"), "");
  EXPECT_EQ(reading->lines240, 2u);
  EXPECT_EQ(boleto.LayoutRemessa, TFiscLayoutRemessa::c240);
  EXPECT_EQ(Read(Line400("756") + "\n" + Line400("756", "1") + "\n" + Line400("756", "9")), "");
  EXPECT_EQ(reading->lines400, 3u);
  EXPECT_EQ(boleto.LayoutRemessa, TFiscLayoutRemessa::c400);
}

TEST_F(ReturnFiles, Refusals) {
  const std::string src = "Stream de Retorno\r\n";
  struct Case {
    std::string text;
    std::string message;
  } cases[] = {
      {Line240("756", '1'), src + "Não é um arquivo de Retorno de cobrança com layout CNAB240 válido."},
      {Line400("756", "01REMESSA"), src + "Não é um arquivo de Retorno de cobrança com layout CNAB400 válido."},
      {std::string(399, ' '), src + "Não é um arquivo de Retorno de cobrança CNAB240 ou CNAB400. Tamanho da linha inesperado."},
      {Line240("001", '2'), "Arquivo de retorno de banco diferente do Cedente"},
      {"", "O Arquivo de Retorno (Stream de Retorno)\r\nestá vazio.\r\n Não há dados para processar"},
  };
  for (const Case& c : cases) EXPECT_EQ(Read(c.text), c.message);
  EXPECT_NE(Read(std::string(kTamanhoMaximoRetorno + 1, ' ')).find("excede"), std::string::npos);
}

// A record longer than the layout's refuses the file, naming the line,
// before the layout reads any of it. A shorter one (its trailing blanks cut,
// an empty line) is handed on filled with blanks to the layout's length.
TEST_F(ReturnFiles, RecordsLongerThanTheLayoutRefuseTheFileShorterOnesAreFilled) {
  const std::string src = "Stream de Retorno\r\n";
  reading->lines240 = 0;
  EXPECT_EQ(Read(Line240("756", '2') + "\r\n" + Line240("756", ' ') + "\r\n" + Line240("756", ' ') + "x\r\n"),
            src + "A linha 3 do arquivo de retorno tem 241 caracteres; o layout CNAB240 exige 240.");
  EXPECT_EQ(reading->lines240, 0u);
  // Blanks past the layout's length are no field: the line is read.
  EXPECT_EQ(Read(Line240("756", '2') + "\r\n" + Line240("756", ' ') + "  \r\n"), "");
  EXPECT_EQ(reading->lines240, 2u);
  reading->lines240 = 0;

  const std::string detalhe = Line400("756", "1");
  EXPECT_EQ(Read(Line400("756") + "\r\n" + detalhe.substr(0, 380) + "\r\n\r\n" + "9"), "");
  ASSERT_EQ(reading->lidas.size(), 4u);
  for (const std::string& l : reading->lidas) EXPECT_EQ(l.size(), 400u);
  EXPECT_EQ(reading->lidas[1], detalhe);
  EXPECT_EQ(reading->lidas[2], std::string(400, ' '));
  EXPECT_EQ(reading->lidas[3], "9" + std::string(399, ' '));

  // Lines of blanks and end-of-file marks after the last record are no
  // record; a name written in UTF-8 is taken back to the one-byte characters
  // the positions count.
  EXPECT_EQ(Read(Line400("756") + "\r\n" + detalhe + "\r\n\x1a\r\n  \r\n"), "");
  EXPECT_EQ(reading->lines400, 2u);
  std::string acentuado = detalhe;
  acentuado.replace(10, 4, "JO\xC3\x83O");  // "JOÃO" in UTF-8: one byte longer
  EXPECT_EQ(Read(Line400("756") + "\r\n" + acentuado), "");
  EXPECT_EQ(reading->lines400, 2u);
  // The header has the layout's length, the detail does not: the file is
  // decoded all the same, or every field after the name would be read one
  // position late.
  std::string umByte = detalhe;
  umByte.replace(10, 4, "JO\xC3O");
  EXPECT_EQ(reading->lidas[1], umByte);
  // An empty first line is of no layout's length.
  EXPECT_EQ(Read("\r\n" + Line400("756")),
            src + "Não é um arquivo de Retorno de cobrança CNAB240 ou CNAB400. Tamanho da linha inesperado.");
}

TEST_F(ReturnFiles, AnotherBankWithLeCedenteRetornoSwitchesTheSelector) {
  boleto.LeCedenteRetorno = true;
  EXPECT_EQ(Read(Line240("336", '2')), "Banco 336 não suportado nesta versão");
  EXPECT_EQ(boleto.Banco().TipoCobranca(), TFiscTipoCobranca::cobBancoC6);
  EXPECT_EQ(Read(Line240("999", '2')), "Erro ao configurar o tipo de cobrança.\r\nNúmero do Banco inválido: 999");
  // The bank code is read as the platform reads a whole number: blanks
  // around it are let go, anything else is the conversion's error.
  EXPECT_EQ(Read(Line240(" 41", '2')), "Banco 41 não suportado nesta versão");
  EXPECT_EQ(boleto.Banco().TipoCobranca(), TFiscTipoCobranca::cobBanrisul);
  EXPECT_EQ(Read(Line240("4X1", '2')), "'4X1' não é um valor inteiro válido");
}

// A layout that stops after its first title: the title read so far stays,
// its text the program's.
class FailingLayout : public TFiscBancoClass {
 public:
  explicit FailingLayout(TFiscBanco* owner) : TFiscBancoClass(owner) { Numero = 756; }
  void LerRetorno400(const std::vector<std::string>& l) override {
    Boleto().CriarTituloNaLista().Sacado.NomeSacado = l[1].substr(10, 4);
    throw EFiscBoleto("falhou");
  }
};

TEST_F(ReturnFiles, TitlesReadBeforeAFailureHoldTheProgramsText) {
  boleto.Banco().DefinirBancoClass(std::make_unique<FailingLayout>(&boleto.Banco()));
  std::string detalhe = Line400("756", "1");
  detalhe.replace(10, 4, "JO\xC3O");
  EXPECT_EQ(Read(Line400("756") + "\r\n" + detalhe), "falhou");
  ASSERT_EQ(boleto.ListadeBoletos().size(), 1u);
  EXPECT_EQ(boleto.ListadeBoletos()[0]->Sacado.NomeSacado, "JOÃO");
}

TEST_F(ReturnFiles, FileLookup) {
  EXPECT_EQ(Message([&] { boleto.LerRetorno(); }), "NomeArqRetorno deve ser informado.");
  const auto folder = std::filesystem::path(::testing::TempDir()) / "boleto-ret";
  std::filesystem::remove_all(folder);  // a clean folder on every run
  std::filesystem::create_directories(folder);
  boleto.DirArqRetorno = folder.string();
  boleto.NomeArqRetorno = "r.ret";
  EXPECT_EQ(Message([&] { boleto.LerRetorno(); }), "Arquivo não encontrado:\r\n" + (folder / "r.ret").string());
  std::ofstream(folder / "r.ret", std::ios::binary) << Line240("756", '2') << "\r\n";
  EXPECT_EQ(Message([&] { boleto.LerRetorno(); }), "");
  EXPECT_EQ(reading->lines240, 1u);
}

}  // namespace
}  // namespace quinvo::boleto
