#include <gtest/gtest.h>

#include <functional>

#include "boleto/core/boleto.h"
#include "boleto/core/cnab_generic.h"
#include "boleto/testing/message.h"
#include "platform/base/text.h"
#include "platform/codec/codec.h"

namespace quinvo::boleto {
namespace {

std::string Message(const std::function<void()>& f) { return testing::MessageOf<EFiscBoleto>(f); }

// Every line of a file against the table of its record.
void ExpectRecords(const std::string& content, int width,
                   const std::vector<std::span<const TFiscCampoCNAB>>& tables) {
  std::vector<std::string> lines = text::Split(content, '\n');
  ASSERT_FALSE(lines.empty());
  ASSERT_EQ(lines.back(), "");  // CR LF after the last line too
  lines.pop_back();
  ASSERT_EQ(lines.size(), tables.size()) << content;
  for (size_t i = 0; i < lines.size(); ++i) {
    ASSERT_TRUE(lines[i].ends_with('\r')) << "line " << i + 1;
    lines[i].pop_back();
    for (const std::string& fault : ConferirRegistroCNAB(lines[i], width, tables[i]))
      ADD_FAILURE() << "line " << i + 1 << ": " << fault;
  }
}

class GenericRecords : public ::testing::Test {
 protected:
  void SetUp() override {
    boleto.Relogio = [] { return EncodeDateTime(2024, 3, 5, 14, 7, 9); };
    boleto.NomeArqRemessa = "x.rem";
    boleto.Cedente.Nome = "Ana Lima";
    boleto.Cedente.CodigoCedente = "123456";
    boleto.Cedente.CNPJCPF = "11.222.333/0001-81";
    boleto.Cedente.Agencia = "3069";
    boleto.Cedente.AgenciaDigito = "5";
    boleto.Cedente.Conta = "12345";
    boleto.Cedente.ContaDigito = "12";
    boleto.Cedente.Convenio = "987";
    boleto.CriarTituloNaLista().NumeroDocumento = "1";
    boleto.CriarTituloNaLista().NumeroDocumento = "2";
  }
  TFiscBoleto boleto;
};

// The generic layout writes no record of the titles: a remittance of it is
// refused, and its header and trailer are written by their own routines.
// The lines are held in UTF-8 and written one byte a character: positions
// are read in the bytes of the file.
std::string Bytes(const std::string& utf8) { return codec::Encode(utf8, codec::CodePage::Win1252); }
std::string Linhas(const std::vector<std::string>& linhas) {
  std::string out;
  for (const std::string& l : linhas) out += l + "\r\n";
  return out;
}
std::string Remessa400(TFiscBoleto& b, int numero) {
  std::vector<std::string> linhas;
  b.Banco().BancoClass().GerarRegistroHeader400(numero, linhas);
  b.Banco().BancoClass().GerarRegistroTrailler400(linhas);
  return Linhas(linhas);
}
// The header entry and one entry per title (empty here: the generic
// trailer counts them), as the remittance hands them to the trailer.
std::string Remessa240(TFiscBoleto& b, int numero) {
  TFiscBancoClass& layout = b.Banco().BancoClass();
  std::vector<std::string> entradas{layout.GerarRegistroHeader240(numero)};
  entradas.resize(1 + b.ListadeBoletos().size());
  std::string out = entradas.front();
  out = text::ReplaceAll(out, "\r\n", "\n");
  out = text::ReplaceAll(out, "\n", "\r\n");
  if (!out.ends_with("\r\n")) out += "\r\n";
  return out + layout.GerarRegistroTrailler240(entradas) + "\r\n";
}

TEST_F(GenericRecords, TheGenericLayoutWritesNoRemittance) {
  for (auto layout : {TFiscLayoutRemessa::c240, TFiscLayoutRemessa::c400}) {
    boleto.LayoutRemessa = layout;
    EXPECT_NE(Message([&] { boleto.MontarRemessa(1); }).find("não gera o registro dos títulos"), std::string::npos);
  }
}

TEST_F(GenericRecords, Cnab400HeaderAndTrailer) {
  boleto.LayoutRemessa = TFiscLayoutRemessa::c400;
  const std::string file = Remessa400(boleto, 12);
  ExpectRecords(file, 400, {kHeader400, kTrailler400});
  const std::string header = Bytes(file).substr(0, 400);
  EXPECT_EQ(header.substr(94, 6), "050324");
  EXPECT_EQ(header.substr(110, 7), "0000012");
  EXPECT_EQ(header.substr(46, 8), "ANA LIMA");
  EXPECT_EQ(header.substr(26, 20), "00000000000000123456");
  EXPECT_EQ(header.substr(79, 15), Bytes("NÃO DEFINIDO   "));  // the whole record upper-cased
  EXPECT_EQ(header, text::UpperAscii(header));
  EXPECT_EQ(Bytes(file).substr(402 + 394, 6), "000002");

  boleto.DataArquivo = DataBoleto(2023, 12, 31);
  EXPECT_EQ(Bytes(Remessa400(boleto, 12)).substr(94, 6), "311223");

  // Numeric fields are padded as given, never refused.
  boleto.Cedente.CodigoCedente = "12-ab";
  boleto.Cedente.Nome = "José Lima";
  const std::string outro = Bytes(Remessa400(boleto, 12));
  EXPECT_EQ(outro.substr(26, 20), text::PadLeft("12-AB", 20, '0'));
  EXPECT_EQ(outro.substr(46, 9), Bytes("JOSÉ LIMA"));
}

TEST_F(GenericRecords, Cnab240HeadersAndTrailers) {
  boleto.LayoutRemessa = TFiscLayoutRemessa::c240;
  boleto.Banco().BancoClass().LayoutVersaoArquivo = 81;
  const std::string texto = Remessa240(boleto, 7);
  ExpectRecords(texto, 240, {kHeaderArquivo240, kHeaderLote240, kTraillerLote240, kTraillerArquivo240});
  const std::string file = Bytes(texto);
  auto line = [&](int n) { return file.substr(static_cast<size_t>(n - 1) * 242, 240); };
  EXPECT_EQ(line(1).substr(143, 8), "05032024");
  EXPECT_EQ(line(1).substr(151, 6), "140709");
  EXPECT_EQ(line(1).substr(157, 6), "000007");
  EXPECT_EQ(line(1).substr(163, 3), "081");
  EXPECT_EQ(line(1).substr(18, 14), "11222333000181");
  EXPECT_EQ(line(1).substr(58, 14), "00000001234512");  // account, its digit, then the branch/account digit
  EXPECT_EQ(boleto.Cedente.DigitoVerificadorAgenciaConta, "2");
  EXPECT_EQ(line(1).substr(191, 16), "REMESSA-PRODUCAO");
  EXPECT_EQ(line(2).substr(18, 15), "011222333000181");
  EXPECT_EQ(line(3).substr(17, 6), "000008");  // 3 x 3 entries - 3, plus header and trailer
  EXPECT_EQ(line(4).substr(23, 6), "000010");
  EXPECT_EQ(boleto.Banco().BancoClass().QtdRegsLote, 0);

  // Texts as given: the names keep their case and accents.
  EXPECT_EQ(line(1).substr(72, 30), text::PadRight("Ana Lima", 30));
  EXPECT_EQ(line(1).substr(102, 30), Bytes(text::PadRight("Não definido", 30)));
  EXPECT_EQ(line(2).substr(73, 30), text::PadRight("Ana Lima", 30));

  boleto.Cedente.CNPJCPF = "11.222.333/0001-00";  // invalid: zeros in the batch header
  EXPECT_EQ(Bytes(Remessa240(boleto, 7)).substr(242 + 18, 15), std::string(15, '0'));

  // Numeric fields padded as given, never refused; the batch header's
  // branch as stored.
  boleto.Cedente.Convenio = "98A";
  boleto.Cedente.Agencia = "306-9";
  const std::string outro = Bytes(Remessa240(boleto, 7));
  EXPECT_EQ(outro.substr(32, 20), text::PadLeft("98A", 20, '0'));
  EXPECT_EQ(outro.substr(242 + 33, 20), text::PadLeft("98A", 20, '0'));
  EXPECT_EQ(outro.substr(242 + 53, 5), "306-9");
  EXPECT_EQ(outro.substr(52, 5), "03069");  // the file header takes the branch's digits
}

TEST(CnabRecord, TableAndChecker) {
  using P = TFiscPictureCNAB;
  const TFiscCampoCNAB table[] = {
      {1, 2, P::Texto, "AB"}, {3, 4, P::Numerico, nullptr, "n"}, {7, 3, P::Texto, nullptr, "t"},
      {10, 3, P::Texto, nullptr, "r"}};
  const std::string values[] = {"12345", "xy", "z"};
  const std::string line = MontarRegistroCNAB(12, table, values);
  EXPECT_EQ(line, "AB1234XY Z  ");
  EXPECT_TRUE(ConferirRegistroCNAB(line, 12, table).empty());
  EXPECT_EQ(ConferirRegistroCNAB("AB12a4XY Z  ", 12, table).size(), 1u);
  EXPECT_EQ(ConferirRegistroCNAB("XB1234XY Z  ", 12, table).size(), 1u);
  EXPECT_EQ(ConferirRegistroCNAB("AB1234xY Z  ", 12, table).size(), 1u);  // lower case in an alphanumeric field
  EXPECT_FALSE(ConferirRegistroCNAB("AB1234XY", 12, table).empty());
  // Widths count characters: an accented letter is one position, folded.
  const std::string accented[] = {"1", "ação", "é"};
  EXPECT_EQ(MontarRegistroCNAB(12, table, accented), "AB0001ACAE  ");
  const std::string fewer[] = {"1"};
  EXPECT_NE(Message([&] { MontarRegistroCNAB(12, table, fewer); }), "");
  const TFiscCampoCNAB gap[] = {{1, 2, P::Texto, "AB"}, {4, 2, P::Texto, ""}};
  EXPECT_NE(Message([&] { MontarRegistroCNAB(5, gap, {}); }), "");
}

// The fill rules of the FEBRABAN layouts, one field at a time.
TEST(CnabRecord, FillRulesOfThePictures) {
  using P = TFiscPictureCNAB;
  struct Case {
    P picture;
    int width;
    std::string value, want;  // want empty: refused
  } cases[] = {
      {P::Texto, 10, "JOSé", "JOSE      "},
      {P::Texto, 10, "SãO PAULO", "SAO PAULO "},
      {P::Texto, 12, "Conceição", "CONCEICAO   "},
      {P::Texto, 8, "ÁÉÍÓÚÂÊÔÀÜÑ", "AEIOUAEO"},
      {P::Texto, 4, "abcdef", "ABCD"},
      {P::Texto, 3, "", "   "},
      {P::Numerico, 5, "42", "00042"},
      {P::Numerico, 11, "529.982.247-25", "52998224725"},
      {P::Numerico, 15, "11.222.333/0001-81", "011222333000181"},
      {P::Numerico, 14, "52998224725", "00052998224725"},
      {P::Numerico, 3, "", "000"},
      {P::Numerico, 4, " 7 ", "0007"},
      {P::Numerico, 2, "X", ""},
      {P::Numerico, 2, "X ", ""},
      {P::Numerico, 6, "1,50", ""},
  };
  for (const auto& c : cases) {
    const TFiscCampoCNAB table[] = {{1, c.width, c.picture, nullptr, "Campo"}};
    const std::string values[] = {c.value};
    if (c.want.empty()) {
      EXPECT_EQ(Message([&] { MontarRegistroCNAB(c.width, table, values); }),
                "Campo numérico Campo (posição 1, " + std::to_string(c.width) +
                    " posições) com valor não numérico: \"" + c.value + "\"");
    } else {
      EXPECT_EQ(MontarRegistroCNAB(c.width, table, values), c.want) << c.value;
    }
  }
}

}  // namespace
}  // namespace quinvo::boleto
