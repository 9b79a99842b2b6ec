/*
 * Checks the bank's 240-column layout in both directions: titles are written as a remittance and
 * read back by column, and a return text built by hand is read into titles. The fixture sets up
 * the same company for each test, and that company agrees with the one in the return text, so a
 * test changes just the field it is about. Remittance tests go through the whole file or call the
 * layout for a single title's records. Return tests pass a string to LerRetorno, then look at the
 * title list and the company that the reading leaves behind.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "boleto/banks/sicoob.h"
#include "boleto/banks/tests/bank_fixture.h"
#include "platform/base/text.h"

namespace quinvo::boleto {
namespace {

using testing::OutputDir;

// Splits on CRLF and drops the separators. A final CRLF adds no empty entry, so a file of 12
// terminated records gives 12 lines; a last line without CRLF is still kept, and empty text gives
// an empty vector.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    out.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return out;
}

// Takes 1-based columns, as layouts number them, and counts bytes. A line shorter than `pos - 1`
// makes substr throw; one that ends inside the field gives a shorter string, so the comparison
// fails.
std::string At(const std::string& line, size_t pos, size_t len) { return line.substr(pos - 1, len); }

class Sicoob240 : public testing::BankTest<TFiscBancoSicoob> {
 protected:
  // The date and time set here reappear in the file header as 14032025092653. The branch, account
  // and CNPJ must stay in step with ReturnFile, because the reader compares them with the file.
  void SetUp() override {
    TFiscCedente& c = Preparar(TFiscTipoCobranca::cobBancoSicoob, EncodeDateTime(2025, 3, 14, 9, 26, 53));
    boleto.LayoutRemessa = TFiscLayoutRemessa::c240;
    c.Nome = "EMPRESA MODELO LTDA";
    c.CNPJCPF = "12.345.678/0001-95";
    c.Agencia = "3069";
    c.AgenciaDigito = "0";
    c.SetConta("12345");  // as the billing setup sets it
    c.ContaDigito = "6";
    c.CodigoCedente = "123456";
    c.Modalidade = "01";
    c.Convenio = "123456";
  }
  // `valor` counts ten-thousandths: 10000000 is 1000.00 and 2345650 is 234.565. The payer is
  // marked as a company here, yet the written type follows the length of its document, as the
  // remittance test shows.
  TFiscTitulo& Title(const std::string& nosso, TFiscMoeda valor) {
    TFiscTitulo& t = NovoTitulo(nosso, DataBoleto(2025, 4, 10), DataBoleto(2025, 3, 14), valor,
                                {.pessoa = TFiscPessoa::pJuridica, .nome = "JOSÉ DA SILVA", .logradouro = "RUA A",
                                 .numero = "10", .cep = "01001000", .cidade = "SAO PAULO", .uf = "SP"});
    t.NumeroDocumento = "NF" + nosso;
    t.SeuNumero.clear();
    t.Carteira = "1";
    t.NossoNumero = nosso;
    return t;
  }
  // Checks the records against the layout's own register descriptions. It expects four segments
  // per title, in P, Q, R, S order, in a file with a single batch.
  void ExpectSound(const std::vector<std::string>& lines) {
    static const char kKinds[] = {'A', 'L', 'P', 'Q', 'R', 'S'};
    for (size_t i = 0; i < lines.size(); ++i) {
      // With 12 lines, indexes 0 and 1 are the headers, 2 to 9 run through P, Q, R, S twice, 10 is
      // the batch trailer and 11 the file trailer. The first two indexes are tested before the
      // trailers.
      const char kind = i < 2 ? kKinds[i] : i + 2 == lines.size() ? '5' : i + 1 == lines.size() ? '9' : kKinds[2 + (i - 2) % 4];
      const auto faults = ConferirRegistroCNAB(lines[i], 240, SicoobRegistro240(kind));
      EXPECT_TRUE(faults.empty()) << "line " << i + 1 << ": " << (faults.empty() ? "" : faults[0]);
    }
  }
};

TEST_F(Sicoob240, RemittanceWithTwoTitles) {
  TFiscTitulo& a = Title("2", 10000000);
  a.ValorMoraJuros = 1.5;
  a.CodigoMoraJuros = TFiscCodigoJuros::cjValorDia;
  a.Mensagem = {"PRIMEIRA LINHA", "SEGUNDA", "TERCEIRA"};
  TFiscTitulo& b = Title("0000000", 2345650);
  b.Carteira = "9";
  b.Sacado.CNPJCPF = "11.222.333/0001-81";
  b.Sacado.Pessoa = TFiscPessoa::pFisica;
  b.Mensagem = {std::string(250, 'M')};

  boleto.DirArqRemessa = OutputDir().string();
  boleto.NomeArqRemessa = "sicoob-240.rem";
  const std::string name = boleto.GerarRemessa(7);
  EXPECT_EQ(std::filesystem::path(name).filename(), "sicoob-240.rem");
  // Binary mode keeps the CRLF pairs as written, which Lines needs to find the record ends.
  std::ifstream in(name, std::ios::binary);
  const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto lines = Lines(written);
  ASSERT_EQ(lines.size(), 12u);
  ExpectSound(lines);

  EXPECT_EQ(At(lines[0], 1, 3), "756");
  EXPECT_EQ(At(lines[0], 19, 14), "12345678000195");
  EXPECT_EQ(At(lines[0], 144, 14), "14032025092653");
  // The 7 passed to GerarRemessa appears here in six digits, and again in eight digits in the
  // batch header.
  EXPECT_EQ(At(lines[0], 158, 9), "000007081");
  EXPECT_EQ(At(lines[1], 184, 8), "00000007");
  // The record number runs on through the batch: the second title starts at 5, not at 1 again.
  for (size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(At(lines[2 + i], 9, 5), text::FitLeft(std::to_string(i + 1), 5, '0'));
    EXPECT_EQ(At(lines[2 + i], 14, 1), std::string(1, "PQRS"[i % 4]));
  }
  // Title 1: nosso número with its digit, interest written back on the title.
  EXPECT_EQ(At(lines[2], 38, 10), "0000000027");
  EXPECT_EQ(At(lines[2], 58, 1), "1");
  EXPECT_EQ(At(lines[2], 118, 1), "1");
  EXPECT_EQ(At(lines[2], 127, 15), "000000000000150");
  EXPECT_EQ(a.CodigoMora, "1");
  // No protest was asked for, so the code is 3 and the days are 00.
  EXPECT_EQ(At(lines[2], 221, 3), "300");
  EXPECT_EQ(At(lines[3], 18, 1), "1");  // 11 digits: an individual
  EXPECT_EQ(a.Sacado.Pessoa, TFiscPessoa::pFisica);
  // Segment S: the message's lines run together, cut into pieces of 40.
  EXPECT_EQ(At(lines[5], 19, 200), text::PadRight("PRIMEIRA LINHASEGUNDATERCEIRA", 200));
  // Title 2: all-zero nosso número, carteira 9 written as 1, a company payer,
  // and a 250-character message line cut into five pieces: 200 kept.
  EXPECT_EQ(At(lines[6], 38, 10), "0000000000");
  EXPECT_EQ(At(lines[6], 58, 1), "1");
  EXPECT_EQ(At(lines[7], 18, 1), "2");
  EXPECT_EQ(At(lines[9], 19, 200), std::string(200, 'M'));
  EXPECT_EQ(At(lines[9], 219, 22), std::string(22, ' '));
  // Trailers: 2 titles, 10 batch records, 12 file records, total 1234.565 (cents half to even).
  EXPECT_EQ(At(lines[10], 18, 12), "000010000002");
  // In cents the sum is 123456.5; the tie goes to the even 123456, where rounding half up would
  // give 123457.
  EXPECT_EQ(At(lines[10], 30, 17), "00000000000123456");
  EXPECT_EQ(At(lines[11], 24, 6), "000012");
}

TEST_F(Sicoob240, ReturnOccurrenceCodes) {
  using T = TFiscTipoOcorrencia;
  // 22 and 0 have no type of their own and fall back to toRetornoOutrasOcorrencias, though 22
  // comes right after the mapped 21.
  const std::pair<int, T> cases[] = {{2, T::toRetornoRegistroConfirmado}, {21, T::toRetornoRecebimentoInstrucaoProtestar},
                                     {43, T::toRetornoRecebimentoInstrucaoAlterarTipoCobranca},
                                     {98, T::toRetornoProtestado}, {99, T::toRetornoRegistroRecusado},
                                     {22, T::toRetornoOutrasOcorrencias}, {0, T::toRetornoOutrasOcorrencias}};
  for (const auto& [code, type] : cases) EXPECT_EQ(Layout().CodOcorrenciaToTipo(code), type) << code;
}

TEST_F(Sicoob240, ProtestCodes) {
  // The three characters are one digit for the kind of action and then its days. Protest takes
  // DiasDeProtesto, so 5 working days give 205; negativation takes DiasDeNegativacao, so 10 days
  // give 810. Zero days turn a protest request into 300.
  struct Case {
    TFiscCodigoNegativacao negativacao;
    int protesto;
    int negativar;
    const char* expected;
  } cases[] = {
      {TFiscCodigoNegativacao::cnProtestarCorrido, 0, 0, "300"},
      {TFiscCodigoNegativacao::cnProtestarUteis, 5, 0, "205"},
      {TFiscCodigoNegativacao::cnNegativar, 0, 10, "810"},
      {TFiscCodigoNegativacao::cnProtestarCorrido, 120, 0, "112"},
  };
  for (const Case& c : cases) {
    TFiscTitulo& t = Title("2", 10000);
    t.CodigoNegativacao = c.negativacao;
    t.DiasDeProtesto = c.protesto;
    t.DiasDeNegativacao = c.negativar;
    const auto lines = Lines(Layout().GerarRegistroTransacao240(t));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(At(lines[0], 221, 3), c.expected);
  }
}

// A return file: headers, one T with U, a U before any T, the trailers.
std::string ReturnFile() {
  // Lays each text over 240 blanks at its 1-based column. The record keeps its length only while
  // each text ends by column 240, since a longer one would make the string grow.
  auto line = [](std::initializer_list<std::pair<size_t, std::string>> fields) {
    std::string l(240, ' ');
    for (const auto& [pos, text] : fields) l.replace(pos - 1, text.size(), text);
    return l;
  };
  std::ostringstream out;
  out << line({{1, "75600000"}, {18, "2"}, {19, "12345678000195"}, {53, "03069"}, {59, "000000012345"}, {71, "6"},
               {73, "EMPRESA MODELO LTDA"}, {143, "2"}, {144, "14032025"}, {158, "000042"}})
      << "\r\n"
      << line({{1, "75600011"}, {18, "2"}, {19, "012345678000195"}, {200, "15032025"}}) << "\r\n"
      << line({{1, "75600013"}, {14, "U"}, {18, "000000000009999"}}) << "\r\n"
      << line({{1, "75600013"}, {14, "T"}, {16, "06"}, {40, "0000002"}, {58, "1"}, {59, "NF2"}, {74, "10042025"},
               {82, "000000000010000"}, {106, "SEU2"}, {133, "1"}, {138, "12345678909"}, {149, "JOSE DA SILVA"},
               {199, "000000000000250"}, {214, "0400000000"}})
      << "\r\n"
      << line({{1, "75600013"}, {14, "U"}, {18, "000000000000150"}, {78, "000000000010150"}, {138, "11042025"},
               {146, "12042025"}})
      << "\r\n"
      << line({{1, "75600015"}}) << "\r\n"
      << line({{1, "75699999"}}) << "\r\n";
  // Each record takes 242 bytes with its CRLF, so the batch header starts at offset 242; a test
  // that alters the text by offset depends on this.
  return out.str();
}

TEST_F(Sicoob240, ReadsTheReturnFile) {
  const std::string file = ReturnFile();
  {
    std::ofstream out(OutputDir() / "sicoob-240.ret", std::ios::binary);
    out << file;
  }
  // The text is read from the string. The copy on disk is closed by the inner block before this
  // point, and its name is not given to the reader.
  boleto.LerRetorno(&file);
  EXPECT_EQ(boleto.NumeroArquivo, 42);
  EXPECT_EQ(boleto.DataArquivo, DataBoleto(2025, 3, 14));
  // This date comes from columns 200-207 of the batch header, while DataArquivo comes from the
  // file header.
  EXPECT_EQ(boleto.DataCreditoLanc, DataBoleto(2025, 3, 15));
  EXPECT_EQ(boleto.Cedente.Conta, "000000012345") << "set again through the setter, which pads it";
  ASSERT_EQ(boleto.ListadeBoletos().size(), 1u);
  const TFiscTitulo& t = *boleto.ListadeBoletos()[0];
  EXPECT_EQ(t.OcorrenciaOriginal.Tipo, TFiscTipoOcorrencia::toRetornoLiquidado);
  EXPECT_EQ(t.NossoNumero, "0000002");
  EXPECT_EQ(t.Carteira, "1");
  // The document number keeps the blanks of its 15-column field, unlike SeuNumero below, which
  // comes back trimmed.
  EXPECT_EQ(t.NumeroDocumento, "NF2            ");
  EXPECT_EQ(t.Vencimento, DataBoleto(2025, 4, 10));
  // The file holds cents and the title ten-thousandths: 10000 in the file is 100.00, held as
  // 1000000.
  EXPECT_EQ(t.ValorDocumento, 1000000);
  EXPECT_EQ(t.SeuNumero, "SEU2");
  EXPECT_EQ(t.Sacado.Pessoa, TFiscPessoa::pFisica);
  EXPECT_EQ(t.Sacado.CNPJCPF, "12345678909");
  EXPECT_EQ(t.ValorDespesaCobranca, 25000);
  EXPECT_EQ(t.CodigoLiquidacao, "04");
  // The reasons field 0400000000 is read in pairs, and the zero pairs add nothing to the list.
  EXPECT_EQ(t.MotivoRejeicaoComando, std::vector<std::string>{"04"});
  EXPECT_EQ(t.DescricaoMotivoRejeicaoComando, std::vector<std::string>{"Compensação Eletrônica"});
  EXPECT_DOUBLE_EQ(t.ValorMoraJuros, 1.5);  // the U before the T was skipped
  EXPECT_EQ(t.ValorPago, 1015000);
  EXPECT_EQ(t.DataOcorrencia, DataBoleto(2025, 4, 11));
  EXPECT_EQ(t.DataCredito, DataBoleto(2025, 4, 12));
}

// Dates the title does not hold go as zeros; texts go as the title holds
// them (case and accents: the remittance's own option removes accents).
TEST_F(Sicoob240, ZeroDatesAndTextsAsHeld) {
  TFiscTitulo& t = Title("2", 10000000);
  t.Vencimento = 0;
  t.DataDocumento = 0;
  const std::string texto = Layout().GerarRegistroTransacao240(t);
  const std::string p = texto.substr(0, 240);
  EXPECT_EQ(At(p, 78, 8), "00000000");
  EXPECT_EQ(At(p, 110, 8), "00000000");
  // Segment Q starts after the 240 columns of P and its CRLF, hence 242.
  const std::string q = texto.substr(242, 240);
  // CharsAt is used because É takes two bytes in UTF-8: 13 bytes, as At counts, would end at SILV.
  EXPECT_EQ(testing::CharsAt(q, 34, 13), "JOSÉ DA SILVA");
  boleto.Cedente.Nome = "Empresa Modelo Ltda";
  EXPECT_EQ(testing::CharsAt(Layout().GerarRegistroHeader240(1), 73, 19), "Empresa Modelo Ltda");
}

// A segment W reason that is not a number is listed before its text fails.
TEST_F(Sicoob240, SegmentWReasonIsListedBeforeItsTextFails) {
  std::string file = ReturnFile();
  // The pieces fill 28 columns before XY, which puts the reason in 29-30.
  const std::string w = "75600013" + std::string(5, ' ') + "W 06" + std::string(11, ' ') + "XY";
  // The insertion point is before the CRLF that ends segment U. The new record brings its own
  // leading CRLF and the old one then closes it, so W follows the title's T and U and adds to that
  // title's reasons.
  const size_t fim = file.find("\r\n75600015");
  file.insert(fim, "\r\n" + w + std::string(240 - w.size(), ' '));
  EXPECT_EQ(testing::MessageOf<EFiscBoleto>([&] { boleto.LerRetorno(&file); }), "'XY' não é um valor inteiro válido");
  ASSERT_EQ(boleto.ListadeBoletos().size(), 1u);
  EXPECT_EQ(boleto.ListadeBoletos()[0]->MotivoRejeicaoComando, (std::vector<std::string>{"04", "XY"}));
}

TEST_F(Sicoob240, InterestCodeGoesThroughTheTitleSetter) {
  // A code the title already holds goes unchanged (the setter passes over
  // it); a title without interest gets "0" through the setter.
  TFiscTitulo& t = Title("2", 10000000);
  t.ValorMoraJuros = 1.5;
  t.CodigoMora = "5";  // as a title filled under another bank may hold it
  std::string p = Layout().GerarRegistroTransacao240(t).substr(0, 240);
  EXPECT_EQ(At(p, 118, 1), "5");
  EXPECT_EQ(At(p, 127, 15), "000000000000150");
  t.ValorMoraJuros = 0;
  p = Layout().GerarRegistroTransacao240(t).substr(0, 240);
  EXPECT_EQ(t.CodigoMora, "0");
  // The 24 columns are the code, eight for the date and fifteen for the value, all zeros without
  // interest.
  EXPECT_EQ(At(p, 118, 24), "0" + std::string(23, '0'));
}

TEST_F(Sicoob240, ReturnReadsTheCompanyThroughItsSetters) {
  // With this option the company is filled from the file, so the empty one set below is not
  // refused as a mismatch.
  boleto.LeCedenteRetorno = true;
  boleto.Cedente = TFiscCedente{};
  // The new company has replaced the one tied to this boleto, so the link is set by hand before
  // its setters run.
  boleto.Cedente.FiscBoleto = &boleto;
  const std::string file = ReturnFile();
  boleto.LerRetorno(&file);
  const TFiscCedente& c = boleto.Cedente;
  EXPECT_EQ(c.Nome, "EMPRESA MODELO LTDA");
  EXPECT_EQ(c.CNPJCPF, "12.345.678/0001-95");
  EXPECT_EQ(c.Agencia, "3069");
  // The file leaves column 58, right after the branch, blank; the digit is still expected as 0.
  EXPECT_EQ(c.AgenciaDigito, "0");
  EXPECT_EQ(c.Conta, "000000012345") << "the account setter pads it to the bank's width";
  EXPECT_EQ(c.ContaDigito, "6");
  EXPECT_EQ(boleto.ListadeBoletos().size(), 1u);

  // A document that is not valid stops the reading before any title.
  std::string bad = file;
  // Column 19 of the second record, the batch header. Only the last check digit changes, from 5 to
  // 6; the file header keeps the valid number.
  bad.replace(242 + 19 - 1, 15, "012345678000196");
  // The validator's own message.
  EXPECT_EQ(testing::MessageOf<std::exception>([&] { boleto.LerRetorno(&bad); }), "CNPJ inválido.");
  EXPECT_TRUE(boleto.ListadeBoletos().empty());
}

TEST_F(Sicoob240, ReturnOfAnotherCompanyIsRefused) {
  const std::string file = ReturnFile();
  // Each case changes one field and expects the message for that field. The account is assigned
  // directly, so it is not padded, and the message shows it joined to its digit: 99999 and 6 give
  // 999996.
  struct Case {
    std::function<void(TFiscCedente&)> change;
    const char* message;
  } cases[] = {
      {[](TFiscCedente& c) { c.Conta = "99999"; }, "Conta do arquivo 000000012345 inválida, config 999996"},
      {[](TFiscCedente& c) { c.Agencia = "4000"; }, "Agencia do arquivo 03069 inválida, config 4000"},
      {[](TFiscCedente& c) { c.CNPJCPF = "11222333000181"; }, "CNPJ\\CPF do arquivo inválido"},
  };
  for (const Case& c : cases) {
    // Restores the matching company, so that the previous case's change does not raise its message
    // again.
    SetUp();
    c.change(boleto.Cedente);
    EXPECT_EQ(testing::MessageOf<EFiscBoleto>([&] { boleto.LerRetorno(&file); }), c.message);
    EXPECT_TRUE(boleto.ListadeBoletos().empty());
  }
  std::string other = file;
  other.replace(0, 3, "001");
  boleto.NomeArqRetorno = "x.ret";
  EXPECT_NE(testing::MessageOf<EFiscBoleto>([&] { boleto.LerRetorno(&other); }), "");
}

}  // namespace
}  // namespace quinvo::boleto
