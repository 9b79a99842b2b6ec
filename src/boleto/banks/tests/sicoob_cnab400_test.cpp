/*
 * Checks the 400-character Sicoob layout in both directions: titles built by the fixture are
 * written as a remittance and compared field by field, and return files composed here as text are
 * read back into titles and company data. Expected values are given by character position counted
 * from 1, as in the bank's record layout. The return fixture extends the remittance fixture, so
 * the same company data is the starting point for both, and tests on the reading can tell what a
 * file changed. The last test leaves the files aside and checks the code tables alone.
 */
#include <cstdlib>

#include "boleto/banks/sicoob.h"
#include "boleto/banks/tests/bank_fixture.h"
#include "platform/base/text.h"
#include "platform/codec/codec.h"
#include "platform/os/atomic_file.h"

namespace quinvo::boleto {
namespace {

using testing::At;
using testing::Message;
using testing::OutputDir;

// The lines of a written file, decoded so positions count characters.
std::vector<std::string> ReadLines(const std::string& name) {
  bool crlf = false;
  std::vector<std::string> lines = testing::ReadCnabLines(name, &crlf);
  // EXPECT, not ASSERT: a fatal assertion can only be used in a function returning void, and this
  // one returns the lines.
  EXPECT_TRUE(crlf);
  return lines;
}

// A text blank-filled to `n` characters.
std::string Pad(const std::string& s, size_t n) {
  size_t chars = 0;
  // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted, so "São" is 4 bytes
  // but 3 characters. Padding by size() would leave accented texts short.
  for (unsigned char c : s) chars += (c & 0xC0) != 0x80;
  // The text must not be longer than n: the subtraction is unsigned and would wrap to a huge
  // count.
  return s + std::string(n - chars, ' ');
}

// A 400-character return line of blanks with texts placed at positions.
std::string Line(std::initializer_list<std::pair<size_t, std::string>> fields) {
  return testing::CnabLine(400, fields);
}

class Sicoob400 : public testing::BankTest<TFiscBancoSicoob> {
 protected:
  // Sets up a natural person as beneficiary, with an account of ten digits and a modality of one,
  // so the records must cut the first to eight and fill the second to 01.
  void SetUp() override {
    TFiscCedente& c = Preparar(TFiscTipoCobranca::cobBancoSicoob, EncodeDateTime(2024, 3, 5, 10, 0, 0));
    boleto.LayoutRemessa = TFiscLayoutRemessa::c400;
    c.Nome = "Ana Lima";
    c.CNPJCPF = "123.456.789-09";
    c.TipoInscricao = TFiscPessoa::pFisica;
    c.Agencia = "3069";
    c.AgenciaDigito = "5";
    c.Conta = "1234567890";
    c.ContaDigito = "1";
    c.CodigoCedente = "123456";
    c.Modalidade = "1";
  }
  // Amounts are held in ten-thousandths: 12345650 is 1234.5650, which has to be rounded to reach
  // the cents of the file. The title belongs to the component; the tests change it through the
  // reference before generating.
  TFiscTitulo& Title(const std::string& nosso) {
    // R$ 1.234,565: half to even gives 123456.
    TFiscTitulo& t = NovoTitulo(nosso, DataBoleto(2024, 4, 10), DataBoleto(2024, 3, 5), 12345650,
                                {.pessoa = TFiscPessoa::pJuridica, .documento = "11.222.333/0001-81",
                                 .logradouro = "Rua A", .numero = "10", .bairro = "Centro", .cep = "01001000",
                                 .cidade = "São Paulo", .uf = "SP"});
    t.NumeroDocumento = "NF" + nosso;
    // The blanks at both ends are deliberate: the remittance must write the trimmed "SEU2" at
    // position 38.
    t.SeuNumero = " SEU" + nosso + " ";
    t.Carteira = "1";
    t.NossoNumero = nosso;
    return t;
  }
  void ExpectSound(const std::vector<std::string>& lines) {
    for (size_t i = 0; i < lines.size(); ++i) {
      // The place in the file decides the expected kind: first line header, last line trailer, the
      // rest details. The first line is tested first, so a file of one line would be checked as a
      // header.
      const char kind = i == 0 ? '0' : i + 1 == lines.size() ? '9' : '1';
      // Checks each line against the bank's field description for its kind. Only the first fault
      // of a line is printed, but the loop goes on, so several bad lines are reported in one run.
      const auto faults = ConferirRegistroCNAB(lines[i], 400, SicoobRegistro400(kind));
      EXPECT_TRUE(faults.empty()) << "line " << i + 1 << ": " << (faults.empty() ? "" : faults[0]);
    }
  }
};

// Two titles give four lines: header, two details, trailer. The first title has interest, fine,
// messages and protest days but no discount; the second takes the other branches, such as the
// unknown kind of payer and a discount with its date.
TEST_F(Sicoob400, RemittanceRecords) {
  TFiscTitulo& a = Title("2");
  // Both rates go out at 161 with four decimals in six digits each: 2.5 becomes 025000 and the
  // fine of 2 becomes 020000.
  a.ValorMoraJuros = 2.5;
  a.PercentualMulta = 2;
  // The field at 352 has 40 characters. The first text takes 22 once trimmed, so 18 of the second
  // fit, up to "APÓS 3", and the third has no room.
  a.Mensagem = {" PAGAR ATÉ O VENCIMENTO ", "NÃO RECEBER APÓS 30 DIAS", "TERCEIRA"};
  a.DiasDeProtesto = 5;
  // This movement is 34 in the 400 layout, the last two digits of the "20134" expected at 106.
  a.OcorrenciaOriginal.Tipo = TFiscTipoOcorrencia::toRemessaBaixaporPagtoDiretoCedente;
  TFiscTitulo& b = Title("1");
  b.Sacado.Pessoa = TFiscPessoa::pOutras;
  b.EspecieDoc = "X";
  b.Aceite = TFiscAceiteTitulo::atSim;
  b.DataDesconto = DataBoleto(2024, 4, 1);
  b.ValorDesconto = 1000000;
  // An installment of 0 is written as 01, the two digits after the nosso número and its digit at
  // 75.
  b.Parcela = 0;
  b.CarteiraEnvio = TFiscCarteiraEnvio::tceBanco;

  boleto.DirArqRemessa = OutputDir().string();
  boleto.NomeArqRemessa = "sicoob-400.rem";
  // The remittance number 12 comes back in the header as 0000012, right after the date.
  // GerarRemessa returns the name of the file it wrote, which is what gets read.
  const auto lines = ReadLines(boleto.GerarRemessa(12));
  ASSERT_EQ(lines.size(), 4u);
  ExpectSound(lines);

  const std::string& h = lines[0];
  // Upper case in the letters a to z only: accented letters go as they are.
  EXPECT_EQ(At(h, 1, 19), "01REMESSA01COBRANÇA");
  EXPECT_EQ(At(h, 27, 14), "30695000123456");
  EXPECT_EQ(At(h, 47, 30), std::string(22, ' ') + "ANA LIMA");  // right-aligned
  EXPECT_EQ(At(h, 95, 13), "0503240000012");

  const std::string& d = lines[1];
  // One row for each stretch of the first detail; a stretch may cover several fields or part of
  // the next. The row at 63 is the number filled to eleven digits, its check digit 7 and
  // installment 01; the row at 392 is the protest days, a blank and the line number.
  const struct {
    size_t pos, len;
    std::string want;
  } detail[] = {
      {2, 16, "01   12345678909"},  // a CPF right-aligned with blanks
      {18, 14, "30695345678901"},   // the last 8 digits of a longer account
      {38, 25, Pad("SEU2", 25)},
      {63, 14, "000000000027" "01"},
      {106, 5, "20134"},  // client issues, modality, movement of a direct payment
      {111, 10, Pad("NF2", 10)},
      {121, 6, "100424"},
      {127, 13, "0000000123456"},
      {140, 9, "756306950"},
      {148, 2, "01"},
      {150, 1, "0"},
      {157, 4, "0000"},
      {161, 12, "025000020000"},
      {173, 1, "2"},
      {174, 19, "000000" "0000000000000"},  // no discount
      {193, 1, "9"},
      {219, 16, "0211222333000181"},
      {235, 40, Pad("JOSé DA SILVA", 40)},  // only a to z upper-cased
      {275, 37, Pad("RUA A 10", 37)},
      {312, 15, Pad("CENTRO", 15)},
      {327, 8, "01001000"},
      {335, 17, Pad("SãO PAULO", 15) + "SP"},
      {352, 40, "PAGAR ATÉ O VENCIMENTONÃO RECEBER APÓS 3"},  // the trimmed lines run together
      {392, 9, "05 000002"},
  };
  for (const auto& f : detail) EXPECT_EQ(At(d, f.pos, f.len), f.want) << "at " << f.pos;

  const std::string& e = lines[2];
  // Compared with number 2, whose weighted sum is 213, number 1 takes 3 off: 210 mod 11 is 1, and
  // 11 - 1 = 10 does not fit one digit, so 0 is written.
  EXPECT_EQ(At(e, 63, 14), "000000000010" "01");  // digit 0: remainder 1
  // The one-letter kind is filled to two characters, and the 1 after it is the acceptance set on
  // this title; the first title has 0 there.
  EXPECT_EQ(At(e, 148, 3), "X 1");
  // The discount of 1000000 ten-thousandths is 100.00, written as 10000 cents in 13 digits after
  // its date.
  EXPECT_EQ(At(e, 173, 20), "1" "010424" "0000000010000");
  EXPECT_EQ(At(e, 219, 2), "99");
  EXPECT_EQ(At(e, 395, 6), "000003");
  EXPECT_EQ(At(lines[3], 395, 6), "000004");
}

TEST_F(Sicoob400, DetailRefusals) {
  std::vector<std::string> lines;
  TFiscTitulo& t = Title("2");
  t.Carteira.clear();
  // The refusal comes before anything is appended, so the caller's list of lines stays as it was.
  EXPECT_EQ(Message([&] { Layout().GerarRegistroTransacao400(t, lines); }), "Carteira Inválida.\r\n");
  EXPECT_TRUE(lines.empty());

  // The complete nosso número has no digit: the number alone fills 63-74.
  t.Carteira = "1";
  t.NossoNumero = "12345678";
  Layout().LayoutVersaoArquivo = 810;
  Layout().GerarRegistroTransacao400(t, lines);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(At(lines[0], 63, 12), "000012345678");
}

class Sicoob400Return : public Sicoob400 {
 protected:
  // Header of a return: the company code at 32, the company name at 47, the bank at 77, then the
  // file date and the number 42 from 95.
  std::string Header() {
    return Line({{1, "02RETORNO01COBRANCA"}, {32, "00123456"}, {47, "EMPRESA MODELO"}, {77, "756BANCOOBCED"},
                 {95, "0503240000042"}});
  }
  // Detail of a return with the three parts the tests vary: the number from 67, the occurrence at
  // 109 and the credit date at 176. The amounts are in cents and mostly differ from one another,
  // so a field read from the wrong position shows up as a wrong value.
  std::string Detail(const std::string& nosso, const std::string& ocorrencia, const std::string& credito) {
    return Line({{1, "102"},
                 {4, "11222333000181"},
                 {18, "30695"},
                 {23, "345678901"},
                 {38, " SEU2"},
                 {67, nosso},
                 {107, "01"},
                 {109, ocorrencia},
                 {111, "060324NF2"},
                 {147, "1004240000000123456"},
                 {176, credito},
                 {182, "0000250"},
                 {189, "0000000000100"},
                 {215, "0000000000001"},
                 {228, "0000000000002"},
                 {241, "0000000000003"},
                 {254, "0000000123706"},
                 {267, "0000000000150"},
                 {280, "0000000000004"},
                 {395, "000002"}});
  }
  // The line number 000009 is the same however long the file is, so these tests also show that the
  // reader does not depend on it.
  std::string Trailer() { return Line({{1, "9"}, {395, "000009"}}); }
  std::string File(std::initializer_list<std::string> lines) { return testing::CnabFile(lines); }
};

TEST_F(Sicoob400Return, ReadsTitlesFromTheFile) {
  // The first number carries its digit, 0000002 and 7; the second has seven characters and a blank
  // where the digit would be.
  const std::string file = File({Header(), Detail("00000027", "06", "070324"),
                                 Line({{1, "7"}, {395, "000003"}}),  // other record kinds are skipped
                                 Detail("0000001", "02", "000000"), Trailer()});
  const std::string name = (OutputDir() / "sicoob-400.ret").string();
  ASSERT_TRUE(os::WriteFileAtomic(name, file));
  boleto.CriarTituloNaLista();  // the list is replaced
  boleto.NomeArqRetorno = name;
  boleto.LerRetorno();

  EXPECT_EQ(boleto.DataArquivo, DataBoleto(2024, 3, 5));
  EXPECT_EQ(boleto.NumeroArquivo, 42);
  // The date at 111 of the details, 6 March, and not the file date of 5 March in the header.
  EXPECT_EQ(boleto.DataCreditoLanc, DataBoleto(2024, 3, 6));
  EXPECT_EQ(boleto.Cedente.Nome, "Ana Lima");  // company data neither read nor compared
  ASSERT_EQ(boleto.ListadeBoletos().size(), 2u);
  const TFiscTitulo& t = *boleto.ListadeBoletos()[0];
  // Texts are taken at their full width without trimming: 5 characters and 20 blanks make up the
  // 25 of the field, and the document number below keeps its ten.
  EXPECT_EQ(t.SeuNumero, " SEU2" + std::string(20, ' '));
  EXPECT_EQ(t.NossoNumero, "0000002");
  EXPECT_EQ(t.Carteira, "1");
  EXPECT_EQ(t.OcorrenciaOriginal.Tipo, TFiscTipoOcorrencia::toRetornoLiquidado);
  EXPECT_EQ(t.DataOcorrencia, DataBoleto(2024, 3, 6));
  EXPECT_EQ(t.NumeroDocumento, "NF2       ");
  EXPECT_EQ(t.Vencimento, DataBoleto(2024, 4, 10));
  EXPECT_EQ(t.DataCredito, DataBoleto(2024, 3, 7));
  // Cents in the file times 100 give the stored amount: 0000250 at 182 is 2.50, held as 25000.
  // Interest is the exception, a double, and is compared apart.
  const struct {
    TFiscMoeda got, want;
  } amounts[] = {{t.ValorDocumento, 12345600}, {t.ValorDespesaCobranca, 25000}, {t.ValorOutrasDespesas, 10000},
                 {t.ValorIOF, 100},            {t.ValorAbatimento, 200},        {t.ValorDesconto, 300},
                 {t.ValorRecebido, 12370600},  {t.ValorOutrosCreditos, 400}};
  for (const auto& a : amounts) EXPECT_EQ(a.got, a.want);
  EXPECT_DOUBLE_EQ(t.ValorMoraJuros, 1.5);
  EXPECT_EQ(boleto.ListadeBoletos()[1]->DataCredito, 0);  // "000000" leaves it
  EXPECT_EQ(boleto.ListadeBoletos()[1]->OcorrenciaOriginal.Tipo, TFiscTipoOcorrencia::toRetornoRegistroConfirmado);
}

// Dates the title does not hold go as zeros.
TEST_F(Sicoob400, ZeroDatesGoAsZeros) {
  std::vector<std::string> lines;
  TFiscTitulo& t = Title("2");
  // Zero means no date. Formatted as a day it would come out as 30/12/1899, so the writer has to
  // treat it apart.
  t.Vencimento = 0;
  t.DataDocumento = 0;
  Layout().GerarRegistroTransacao400(t, lines);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(At(lines[0], 121, 6), "000000");
  EXPECT_EQ(At(lines[0], 151, 6), "000000");
}

// A file of a header and a trailer gives the company its code and name
// from the header and leaves the rest of the company as it is.
TEST_F(Sicoob400Return, HeaderOnlyFileGivesTheCompanyCodeAndName) {
  boleto.LeCedenteRetorno = true;
  const std::string file = File({Header(), Trailer()});
  // A title is put in the list first, so finding it empty afterwards proves that even a file
  // without details replaces the list.
  boleto.CriarTituloNaLista();
  // Passing a pointer reads the content from the string instead of from a named file.
  boleto.LerRetorno(&file);
  EXPECT_TRUE(boleto.ListadeBoletos().empty());
  EXPECT_EQ(boleto.Cedente.CodigoCedente, "00123456");
  EXPECT_EQ(boleto.Cedente.Nome, "EMPRESA MODELO");
  // Agency and document stand in the detail lines, so with no detail there is nothing to replace
  // them with.
  EXPECT_EQ(boleto.Cedente.Agencia, "3069");
  EXPECT_EQ(text::OnlyDigits(boleto.Cedente.CNPJCPF), "12345678909");
}

TEST_F(Sicoob400Return, CompanyDataAndCompleteNossoNumero) {
  boleto.LeCedenteRetorno = true;
  // With the complete number on, the eight characters at 67 are all number; otherwise the last is
  // dropped as a digit, as in 00000027 read as 0000002.
  boleto.LerNossoNumeroCompleto = true;
  const std::string file = File({Header(), Detail("12345678", "06", "000000"), Trailer()});
  boleto.LerRetorno(&file);
  EXPECT_EQ(boleto.Cedente.CodigoCedente, "00123456");
  EXPECT_EQ(boleto.Cedente.Nome, "EMPRESA MODELO");
  // The document, agency and account go through their setters.
  EXPECT_EQ(boleto.Cedente.CNPJCPF, "11.222.333/0001-81");
  EXPECT_EQ(boleto.Cedente.Agencia, "3069");
  EXPECT_EQ(boleto.Cedente.AgenciaDigito, "5");
  // The file has 345678901 at 23: the last character is the account digit and the other eight are
  // zero-filled to twelve.
  EXPECT_EQ(boleto.Cedente.Conta, "000034567890");
  EXPECT_EQ(boleto.Cedente.ContaDigito, "1");
  EXPECT_EQ(boleto.Cedente.TipoInscricao, TFiscPessoa::pJuridica);
  ASSERT_EQ(boleto.ListadeBoletos().size(), 1u);
  EXPECT_EQ(boleto.ListadeBoletos()[0]->NossoNumero, "12345678");
  EXPECT_EQ(Layout().LayoutVersaoArquivo, 81);  // the version is back
}

TEST_F(Sicoob400Return, InvalidCompanyDocumentStopsTheReading) {
  boleto.LeCedenteRetorno = true;
  std::string detail = Detail("0000002", "06", "000000");
  detail.replace(4 - 1, 14, "11222333000180");  // a wrong check digit
  const std::string file = File({Header(), detail, Trailer()});
  // The validator's own message.
  EXPECT_EQ(testing::MessageOf<std::exception>([&] { boleto.LerRetorno(&file); }), "CNPJ inválido.");
  EXPECT_TRUE(boleto.ListadeBoletos().empty()) << "no title of the file is read";
  // The company keeps its kind and document.
  EXPECT_EQ(boleto.Cedente.TipoInscricao, TFiscPessoa::pFisica);
  EXPECT_EQ(text::OnlyDigits(boleto.Cedente.CNPJCPF), "12345678909");

  // A company with a CPF (kind 01) has it checked as a CPF.
  std::string cpf = Detail("0000002", "06", "000000");
  cpf.replace(2 - 1, 2, "01");
  cpf.replace(4 - 1, 14, "00012345678909");
  const std::string pessoa = File({Header(), cpf, Trailer()});
  // The same component reads a good file after the refusal. The 14 positions hold the CPF with
  // three zeros in front, and only its eleven digits are kept.
  boleto.LerRetorno(&pessoa);
  EXPECT_EQ(boleto.Cedente.TipoInscricao, TFiscPessoa::pFisica);
  EXPECT_EQ(text::OnlyDigits(boleto.Cedente.CNPJCPF), "12345678909");
  EXPECT_EQ(boleto.ListadeBoletos().size(), 1u);
}

TEST_F(Sicoob400Return, Refusals) {
  boleto.NomeArqRetorno = "ret.txt ";
  const std::string notReturn = File({Line({{1, "02REMESSA"}, {77, "756"}}), Trailer()});
  // The component's own check names the layout; the layout's reader the bank.
  EXPECT_NE(Message([&] { boleto.LerRetorno(&notReturn); }).find("layout CNAB400"), std::string::npos);
  std::vector<std::string> lines{Line({{1, "02REMESSA"}}), Trailer()};
  // Calling the layout's reader directly goes round the component's check, which would otherwise
  // refuse the file first.
  EXPECT_EQ(Message([&] { Layout().LerRetorno400(lines); }), "ret.txt não é um arquivo de retorno do SICOOB");

  std::string bad = Detail("0000002", "06", "000000");
  // Only the document amount at 153 is spoiled; the amount received at 254 must still be read, so
  // one bad field does not cost the title.
  bad.replace(153 - 1, 13, "00000001234X6");
  // An amount that is not a number reads as 0.
  const std::string badAmount = File({Header(), bad, Trailer()});
  boleto.LerRetorno(&badAmount);
  ASSERT_EQ(boleto.ListadeBoletos().size(), 1u);
  EXPECT_EQ(boleto.ListadeBoletos()[0]->ValorDocumento, 0);
  EXPECT_EQ(boleto.ListadeBoletos()[0]->ValorRecebido, 12370600);

  // A file that ends without its trailer is refused as incomplete.
  const std::string cut = File({Header(), Detail("0000002", "06", "000000")});
  EXPECT_NE(Message([&] { boleto.LerRetorno(&cut); }).find("sem o registro trailer"), std::string::npos);

  const std::string empty = File({Header(), Trailer()});
  boleto.CriarTituloNaLista();
  boleto.LerRetorno(&empty);
  EXPECT_TRUE(boleto.ListadeBoletos().empty());
}

TEST(SicoobCodes, OccurrencesMovementsAndReasons) {
  InstalarBancos();
  TFiscBoleto boleto;
  // This second selector value leads to the same class as cobBancoSicoob; the cast to a reference
  // throws std::bad_cast if it does not.
  boleto.Banco().SetTipoCobranca(TFiscTipoCobranca::cobBancoob);
  auto& b = dynamic_cast<TFiscBancoSicoob&>(boleto.Banco().BancoClass());
  using T = TFiscTipoOcorrencia;

  // Codes 19 and 21 both read as the protest instruction, so the way back can give only one of
  // them, 19.
  EXPECT_EQ(b.CodOcorrenciaToTipo(19), T::toRetornoRecebimentoInstrucaoProtestar);
  EXPECT_EQ(b.CodOcorrenciaToTipo(21), T::toRetornoRecebimentoInstrucaoProtestar);
  EXPECT_EQ(b.CodOcorrenciaToTipo(22), T::toRetornoOutrasOcorrencias);
  EXPECT_EQ(b.CodOcorrenciaToTipo(99), T::toRetornoRegistroRecusado);
  // From type to code and text. A type may have a code with an empty text, and a type without a
  // row falls back on 02 in both functions.
  const struct {
    T tipo;
    const char* codigo;
    const char* descricao;
  } codes[] = {
      {T::toRetornoRecebimentoInstrucaoProtestar, "19", "19-CONFIRMAÇÃO INSTRUÇÃO PROTESTO"},
      {T::toRetornoBaixaTransferenciaParaDesconto, "07", ""},
      {T::toRetornoDebitoCustasAntecipadas, "98", "98-DESPESAS DE CUSTAS ANTECIPADAS"},
      {T::toRetornoEnderecoSacadoAlterado, "22", "22-ALTERAÇÃO DE ENDEREÇO SACADO"},
      {T::toRetornoChequeDevolvido, "02", "02-CONFIRMAÇÃO ENTRADA TÍTULO"},  // no row: the default
  };
  for (const auto& c : codes) {
    EXPECT_EQ(b.TipoOcorrenciaToCod(c.tipo), c.codigo);
    EXPECT_EQ(b.TipoOcorrenciaToDescricao(c.tipo), c.descricao);
  }

  // The movement depends on the layout as well as the type: granting a discount is 07 in the 240
  // layout but has no code of its own in the 400, where it goes as 01.
  const struct {
    T tipo;
    const char* c400;
    const char* c240;
  } movements[] = {{T::toRemessaRegistrar, "01", "01"},
                   {T::toRemessaConcederDesconto, "01", "07"},
                   {T::toRemessaAlterarNumeroControle, "08", "01"},
                   {T::toRemessaAlterarDadosPagador, "12", "23"},
                   {T::toRemessaBaixaporPagtoDiretoCedente, "34", "01"}};
  for (const auto& m : movements) {
    EXPECT_EQ(SicoobCodigoMovimento(m.tipo, TFiscLayoutRemessa::c400), m.c400);
    EXPECT_EQ(SicoobCodigoMovimento(m.tipo, TFiscLayoutRemessa::c240), m.c240);
  }
  EXPECT_EQ(b.CodOcorrenciaToTipoRemessa(31), T::toRemessaOutrasOcorrencias);
  EXPECT_EQ(b.CodOcorrenciaToTipoRemessa(7), T::toRemessaRegistrar);

  // The reason is looked up under its occurrence type. A number without a row is shown with its
  // first two digits, so 150 gives "15 - Outros Motivos", while 105 has a text of its own.
  const struct {
    T tipo;
    int motivo;
    const char* texto;
  } reasons[] = {
      {T::toRetornoRegistroRecusado, 9, "Nosso Número Duplicado"},
      {T::toRetornoRegistroRecusado, 105, "Registro Rejeitado – Título já Liquidado"},
      {T::toRetornoRegistroRecusado, 90, "90 - Outros Motivos"},
      {T::toRetornoRegistroRecusado, 150, "15 - Outros Motivos"},
      {T::toRetornoLiquidado, 16, "16 - Outros Motivos"},
      {T::toRetornoLiquidado, 4, "Compensação Eletrônica"},
      {T::toRetornoLiquidado, 7, "Após Feriado Local"},
      {T::toRetornoTransferenciaCarteira, 5, "Compensação Convencional"},
      {T::toRetornoDebitoTarifas, 20, "Tarifa Sobre Emissão de Boleto de Pagamento Pré-Emitido pelo Banco"},
      {T::toRetornoBaixaSolicitada, 1, ""},
  };
  for (const auto& r : reasons) EXPECT_EQ(b.CodMotivoRejeicaoToDescricao(r.tipo, r.motivo), r.texto) << r.motivo;
}

}  // namespace
}  // namespace quinvo::boleto
