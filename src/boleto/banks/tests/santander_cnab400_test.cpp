/*
 * Drives the Santander layout through CNAB 400 in both directions. Titles built in memory are
 * written as a remittance whose records are checked position by position, and hand-built return
 * lines are read back and compared with the titles and company data that result. One fixture
 * prepares the company and adds titles to boleto, the object shared by writer, reader and
 * expectations; a derived fixture adds builders for return records. Whole-file cases go through
 * GerarRemessa or LerRetorno, while narrower ones call Layout() directly. Layout and account must
 * be in place before either call, because the expected positions are built from them.
 */
#include "boleto/banks/santander.h"
#include "boleto/banks/tests/bank_fixture.h"
#include "boleto/pix/br_code.h"
#include "platform/os/atomic_file.h"

namespace quinvo::boleto {
namespace {

using testing::CharsAt;
using testing::Message;
using testing::OutputDir;
using T = TFiscTipoOcorrencia;

std::string Line(std::initializer_list<std::pair<size_t, std::string>> fields) {
  return testing::CnabLine(400, fields);
}

class Santander400 : public testing::BankTest<TFiscBancoSantander> {
 protected:
  void SetUp() override {
    TFiscCedente& c = Preparar(TFiscTipoCobranca::cobSantander, EncodeDateTime(2025, 3, 14, 9, 0, 0));
    boleto.LayoutRemessa = TFiscLayoutRemessa::c400;
    c.Agencia = "1234";
    c.AgenciaDigito = "5";
    // SetConta stores the account zero-filled to 11 digits, 00013000123, which is the form the
    // return reader compares with; a plain assignment to Conta would skip that.
    c.SetConta("13000123");  // as the billing setup sets it
    c.ContaDigito = "4";
    c.CodigoCedente = "1234567";
    c.CodigoTransmissao = "12340000123";  // shorter than its 20 positions
    c.Cidade = "SAO PAULO";
  }
  // Amounts carry four implied decimals, so 12345650 is 1234.5650 and 10000 is 1.00. The reference
  // points at the title held in boleto's list, so what a test changes through it is what the
  // writer sees, and what the writer stores in the title is visible to the test.
  TFiscTitulo& Title() {
    TFiscTitulo& t = NovoTitulo("1", DataBoleto(2025, 4, 10), DataBoleto(2025, 3, 14),
                                12345650,  // R$ 1.234,565: half to even gives 123456 cents
                                testing::NaRuaA("01001-000", "Sao Paulo", "sp", "Centro"));
    t.NumeroDocumento = "NF1";
    t.SeuNumero = "seu1";
    t.Carteira = "101";
    t.NossoNumero = "000012345678";
    return t;
  }
  // Every line checked against its record table; returns the record kinds.
  std::string Records(const std::vector<std::string>& lines) {
    // The first line is taken as kind 0 whatever it holds and is judged by that table; later lines
    // supply their own kind. A result such as 0129 therefore gives the order of the records as
    // well as their number.
    std::string kinds;
    for (size_t i = 0; i < lines.size(); ++i) {
      const char kind = i == 0 ? '0' : lines[i][0];
      kinds += kind;
      const auto faults = ConferirRegistroCNAB(lines[i], 400, SantanderRegistro400(kind));
      EXPECT_TRUE(faults.empty()) << "line " << i + 1 << ": " << (faults.empty() ? "" : faults[0]);
      EXPECT_EQ(CharsAt(lines[i], 395, 6), text::PadLeft(std::to_string(i + 1), 6, '0')) << "line " << i + 1;
    }
    return kinds;
  }
};

TEST_F(Santander400, RemittanceOfOneTitle) {
  TFiscTitulo& t = Title();
  // The amounts set here reappear below with two implied decimals: the fine 2.5 as 0250, the
  // interest 1.25 as 125, the discount 50000 as 500 and the rebate 200 as 2.
  t.PercentualMulta = 2.5;
  t.DataMulta = DataBoleto(2025, 4, 11);
  t.ValorMoraJuros = 1.25;
  t.DataProtesto = DataBoleto(2025, 4, 20);  // ten days after the due date
  t.ValorDesconto = 50000;
  t.ValorAbatimento = 200;

  boleto.NomeArqRemessa = "santander-400.rem";
  bool crlf = false;
  const auto lines = testing::ReadCnabLines(boleto.GerarRemessa(12), &crlf);
  EXPECT_TRUE(crlf);
  ASSERT_EQ(Records(lines), "0129");

  const std::string& h = lines[0];
  EXPECT_EQ(CharsAt(h, 1, 26), "01REMESSA01COBRANCA       ");
  EXPECT_EQ(CharsAt(h, 27, 20), "00000000012340000123");  // zeros on the left
  EXPECT_EQ(CharsAt(h, 47, 30), text::PadRight("EMPRESA MODELO LTDA", 30));
  EXPECT_EQ(CharsAt(h, 77, 40), "033SANTANDER      140325" + std::string(16, '0'));  // number 12 not written

  const struct {
    size_t pos, len;
    std::string want;
  } detail[] = {
      {1, 17, "10211222333000181"},
      {18, 20, "12340000123000000000"},  // zeros on the right
      {38, 25, text::PadRight("SEU1", 25)},
      {63, 8, "23456787"},  // last seven digits and their digit
      {71, 6, "000000"},    // no rebate date
      {77, 6, " 40250"},
      {102, 6, "110425"},
      {108, 3, "501"},  // carteira 101 issued by the client: code 5, entry
      {111, 10, text::PadRight("NF1", 10)},
      {121, 19, "100425" "0000000123456"},
      {140, 8, "03312345"},  // collecting agency of carteira 5
      {148, 3, "01N"},
      {151, 10, "140325" "0600"},  // protest instruction 06 stored in the first instruction
      {161, 13, "0000000000125"},
      {174, 6, "000000"},
      {180, 39, "0000000000500" "0000000000000" "0000000000002"},
      {219, 16, "0100012345678909"},
      {235, 40, "JOSé DA SILVA" + std::string(27, ' ')},  // only a to z upper-cased
      {275, 40, text::PadRight("RUA A 10", 40)},
      {315, 12, text::PadRight("CENTRO", 12)},
      {327, 25, "01001000" + text::PadRight("SAO PAULO", 15) + "SP"},
      {382, 4, " I34"},
      {392, 3, "10 "},
  };
  // Some rows are derived. The 34 that ends at position 385 is the account's last digit, 3, and
  // its check digit, 4. The 10 at 392 is 20 April less 10 April. The address row at 327 is 8
  // positions of postcode, 15 of city and 2 of state.
  for (const auto& f : detail) EXPECT_EQ(CharsAt(lines[1], f.pos, f.len), f.want) << "at " << f.pos;
  // The writer changes the title: a protest date makes it store instruction 06 in Instrucao1,
  // which the test did not set, so writing a remittance has side effects on the list.
  EXPECT_EQ(t.Instrucao1, "06");

  const std::string& m = lines[2];
  EXPECT_EQ(CharsAt(m, 18, 20), "00000000012340000123");
  EXPECT_EQ(CharsAt(m, 48, 2) + CharsAt(m, 100, 2) + CharsAt(m, 152, 2), "010202");
  EXPECT_EQ(CharsAt(m, 50, 50), std::string(50, ' '));
  EXPECT_EQ(CharsAt(m, 383, 3), "I34");

  EXPECT_EQ(CharsAt(lines[3], 1, 20), "9000004" "0000000123456");
  EXPECT_EQ(CharsAt(lines[3], 21, 374), std::string(374, '0'));
}

// Dates the title does not hold go as zeros.
TEST_F(Santander400, ZeroDatesGoAsZeros) {
  std::vector<std::string> lines;
  TFiscTitulo& t = Title();
  t.Vencimento = 0;
  t.DataDocumento = 0;
  // Calling the transaction writer alone leaves out the header, so the detail record is lines[0];
  // position 121 holds the due date and 151 the issue date.
  Layout().GerarRegistroTransacao400(t, lines);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(CharsAt(lines[0], 121, 6), "000000");
  EXPECT_EQ(CharsAt(lines[0], 151, 6), "000000");
}

TEST_F(Santander400, SpeciesOutsideTheListGoesAsTheTitleHoldsIt) {
  // Each call of Title() adds another title, so these two lines make two titles. The first species
  // is not found and goes through as XY, upper-cased; DS is found and becomes 06. A title takes a
  // detail and a message record here, which puts the second detail at lines[3].
  Title().EspecieDoc = "xy";
  Title().EspecieDoc = "DS";
  const auto lines = testing::ReadCnabLines(boleto.GerarRemessa(1));
  ASSERT_EQ(Records(lines), "01212" "9");
  EXPECT_EQ(CharsAt(lines[1], 148, 3), "XYN");
  EXPECT_EQ(CharsAt(lines[3], 148, 3), "06N");
}

TEST_F(Santander400, PixRecordMessagesAndTotals) {
  TFiscCedente& c = boleto.Cedente;
  c.PIX.TipoChavePIX = TFiscPIXTipoChave::tchEmail;
  c.PIX.Chave = "pix@empresa.com.br";
  c.CodigoTransmissao = "12345678901234567890";  // exactly 20: the same in every record
  TFiscTitulo& a = Title();
  a.QrCode.txId = "tx123";
  a.TipoPagamento = TTipo_Pagamento::tpAceita_Qualquer_Valor;
  // Messages go three to a record. Entries 4 and 5 are empty but the sixth is not, so a second
  // record is written with its first slot blank and SEXTA in its third.
  a.Mensagem = {"Não receber após", "dois", "três", "", "", "Sexta", "Sétima"};
  TFiscTitulo& b = Title();
  b.ValorDocumento = 10000;
  b.Mensagem = {"um", "", "", "", "", ""};  // 4 to 6 empty: one message record

  boleto.NomeArqRemessa = "santander-400-pix.rem";
  const auto lines = testing::ReadCnabLines(boleto.GerarRemessa(1));
  ASSERT_EQ(Records(lines), "01822" "182" "9");

  const std::string& pix = lines[2];
  EXPECT_EQ(CharsAt(pix, 1, 43), "801002" "0000000123456" "00000" "0000000123456" "00000" "4");
  // The key and the TxId keep their case: it is part of what they are.
  EXPECT_EQ(CharsAt(pix, 44, 77), text::PadRight("pix@empresa.com.br", 77));
  EXPECT_EQ(CharsAt(pix, 121, 35), text::PadRight("tx123", 35));
  EXPECT_EQ(CharsAt(lines[3], 50, 50), text::PadRight("NAO RECEBER APOS", 50));
  EXPECT_EQ(CharsAt(lines[3], 154, 50), text::PadRight("TRES", 50));
  EXPECT_EQ(CharsAt(lines[4], 50, 50), std::string(50, ' '));
  EXPECT_EQ(CharsAt(lines[4], 154, 50), text::PadRight("SEXTA", 50));  // the seventh is not sent
  EXPECT_EQ(CharsAt(lines[4], 18, 20), "12345678901234567890");
  EXPECT_EQ(CharsAt(lines[1], 18, 20), "12345678901234567890");
  EXPECT_EQ(CharsAt(lines[6], 2, 2), "03");  // default payment kind: no divergent amount
  EXPECT_EQ(CharsAt(lines[8], 1, 20), "9000009" "0000000123556");

  // A second remittance starts its total again.
  boleto.ListadeBoletos().erase(boleto.ListadeBoletos().begin());
  const auto again = testing::ReadCnabLines(boleto.GerarRemessa(2));
  // Only the title of 1.00 is left; a total carried over from the first run would read 123656.
  EXPECT_EQ(CharsAt(again.back(), 8, 13), "0000000000100");
}

TEST_F(Santander400, CarteiraCodeFollowsWhoIssues) {
  const struct {
    TFiscResponEmissao emissao;
    const char* carteira;
    const char* want;  // 108 and the collecting agency 143-147
  } cases[] = {
      {TFiscResponEmissao::tbBancoEmite, "101", "1" "00000"},
      {TFiscResponEmissao::tbBancoEmite, "005", "1" "00000"},
      {TFiscResponEmissao::tbCliEmite, "005", "5" "12345"},
      {TFiscResponEmissao::tbBancoEmite, "201", "6" "00000"},
      {TFiscResponEmissao::tbCliEmite, "004", "4" "00000"},
      {TFiscResponEmissao::tbCliEmite, "", "0" "00000"},
      {TFiscResponEmissao::tbCliEmite, "301", "3" "00000"},
  };
  TFiscTitulo& t = Title();
  for (const auto& k : cases) {
    // The code depends on the carteira together with who issues: 005 gives 1 when the bank issues
    // and 5 when the client does. Of the codes in the table, 5 alone brings an agency, 1234 plus
    // digit 5; the others leave zeros there.
    boleto.Cedente.ResponEmissao = k.emissao;
    t.Carteira = k.carteira;
    std::vector<std::string> lines;
    Layout().GerarRegistroTransacao400(t, lines);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(CharsAt(lines[0], 108, 1) + CharsAt(lines[0], 143, 5), k.want) << k.carteira;
  }
}

// Builders for a return that matches the fixture's company. Detail splits the account 013000123
// into 01300012 after the agency and a final 3 at position 384, next to its digit 4, so a test
// that changes the account has to change both places.
class Santander400Return : public Santander400 {
 protected:
  std::string Header(const std::string& banco = "033") {
    return Line({{1, "02RETORNO01COBRANCA"}, {47, "EMPRESA DO ARQUIVO"}, {77, banco + "SANTANDER"},
                 {95, "140325"}, {109, "123456789"}, {392, "042000001"}});
  }
  // rejeicao begins at 135 with a two-digit flag followed by reasons of three digits, so "01012
  // 034" means flag 01, reason 012, a blank slot and reason 034. credito is the credit date as
  // day, month and two-digit year.
  std::string Detail(const std::string& ocorrencia, const std::string& rejeicao, const std::string& credito) {
    return Line({{1, "102"},
                 {4, "11222333000181"},
                 {18, "123401300012"},
                 {38, "SEU1"},
                 {63, "23456787"},
                 {108, "5"},
                 {109, ocorrencia},
                 {111, "150325NF1"},
                 {135, rejeicao},
                 {147, "100425"},
                 {153, "0000000123456"},
                 {174, "070000000000250"},
                 {189, "0000000000100"},
                 {202, "0000000000150"},
                 {215, "0000000000001"},
                 {228, "0000000000002"},
                 {241, "0000000000003"},
                 {254, "0000000123471"},
                 {267, "0000000000050"},
                 {280, "0000000000004"},
                 {294, "N"},
                 {296, credito},
                 {302, "JOSE DA SILVA"},
                 {384, "34"}});
  }
  std::string Pix(const std::string& url) { return Line({{1, "2"}, {3, url}, {80, "TXID0001"}}); }
  std::string Trailer() { return Line({{1, "9"}}); }
};

TEST_F(Santander400Return, ReadsCompanyTitlesReasonsAndPix) {
  // A Pix record belongs to the title read before it. The first one has none and is dropped, the
  // second goes to the title of occurrence 03, and the record of kind 7 does not disturb what
  // follows.
  const std::string file =
      testing::CnabFile({Header(), Pix("pix.banco.com.br/qr/v2/orfao"),  // no title yet: skipped
                         Detail("03", "01012   034", "160325"), Pix("pix.banco.com.br/qr/v2/abc"),
                         Line({{1, "7"}}), Detail("06", "", "000000"), Trailer()});
  const std::string name = (OutputDir() / "santander-400.ret").string();
  ASSERT_TRUE(os::WriteFileAtomic(name, file));
  boleto.CriarTituloNaLista();  // the list is replaced
  boleto.NomeArqRetorno = name;
  boleto.LerRetorno();

  const TFiscCedente& c = boleto.Cedente;
  EXPECT_EQ(c.Nome, "EMPRESA DO ARQUIVO");
  EXPECT_EQ(c.CNPJCPF, "11.222.333/0001-81");
  EXPECT_EQ(c.TipoInscricao, TFiscPessoa::pJuridica);
  // The read replaces the agency digit 5 from SetUp with 0. The account is put together from
  // positions 22 to 29 and 384, then zero-filled to 11.
  EXPECT_EQ(c.Agencia + "-" + c.AgenciaDigito, "1234-0");
  EXPECT_EQ(c.Conta + "-" + c.ContaDigito, "00013000123-4");
  EXPECT_EQ(c.CodigoCedente, "123456789");
  EXPECT_EQ(boleto.DataArquivo, DataBoleto(2025, 3, 14));
  EXPECT_EQ(boleto.DataCreditoLanc, DataBoleto(2025, 3, 14));
  EXPECT_EQ(boleto.NumeroArquivo, 42);

  ASSERT_EQ(boleto.ListadeBoletos().size(), 2u);
  const TFiscTitulo& t = *boleto.ListadeBoletos()[0];
  EXPECT_EQ(t.SeuNumero, text::PadRight("SEU1", 25));
  // The last of the eight characters, 7, is the check digit and is dropped; 2345678 is then
  // zero-filled to 12. The field has room for seven digits of the number, so a longer one such as
  // 12345678 does not come back whole.
  EXPECT_EQ(t.NossoNumero, "000002345678");
  EXPECT_EQ(t.Carteira, "005");
  EXPECT_EQ(t.OcorrenciaOriginal.Tipo, T::toRetornoRegistroRecusado);
  EXPECT_EQ(t.MotivoRejeicaoComando, (std::vector<std::string>{"012", "034"}));
  EXPECT_EQ(t.DescricaoMotivoRejeicaoComando,
            (std::vector<std::string>{"012 - Outros Motivos", "034 - Outros Motivos"}));
  EXPECT_EQ(t.DataOcorrencia, DataBoleto(2025, 3, 15));
  EXPECT_EQ(t.NumeroDocumento, text::PadRight("NF1", 10));
  EXPECT_EQ(t.Vencimento, DataBoleto(2025, 4, 10));
  EXPECT_EQ(t.EspecieDoc, "LS");
  const struct {
    TFiscMoeda got, want;
  } amounts[] = {{t.ValorDocumento, 12345600}, {t.ValorDespesaCobranca, 25000}, {t.ValorOutrasDespesas, 10000},
                 {t.ValorIOF, 100},            {t.ValorAbatimento, 200},        {t.ValorDesconto, 300},
                 {t.ValorRecebido, 12347100},  {t.ValorOutrosCreditos, 400}};
  for (const auto& a : amounts) EXPECT_EQ(a.got, a.want);
  EXPECT_DOUBLE_EQ(t.ValorMoraJuros, 2.0);  // the two interest fields add up
  EXPECT_EQ(t.Aceite, TFiscAceiteTitulo::atNao);
  EXPECT_EQ(t.DataCredito, DataBoleto(2025, 3, 16));
  EXPECT_EQ(t.Sacado.NomeSacado, text::PadRight("JOSE DA SILVA", 36));
  EXPECT_EQ(t.QrCode.txId, "TXID0001");
  TFiscBRCode decoded;
  decoded.SetAsString(t.QrCode.emv);
  EXPECT_EQ(decoded.URL(), "pix.banco.com.br/qr/v2/abc");

  const TFiscTitulo& u = *boleto.ListadeBoletos()[1];
  EXPECT_EQ(u.OcorrenciaOriginal.Tipo, T::toRetornoLiquidado);
  EXPECT_TRUE(u.MotivoRejeicaoComando.empty());  // no rejection flag
  EXPECT_EQ(u.DataCredito, 0);
  EXPECT_TRUE(u.QrCode.emv.empty());

  // With the complete number the digit comes too.
  boleto.LerNossoNumeroCompleto = true;
  const std::string complete = testing::CnabFile({Header(), Detail("02", "", ""), Trailer()});
  boleto.LerRetorno(&complete);
  EXPECT_EQ(boleto.ListadeBoletos()[0]->NossoNumero, "000023456787");
}

// A short agency in the file is stored zero-filled, as the company's setter
// keeps it.
TEST_F(Santander400Return, ShortAgencyIsStoredZeroFilled) {
  // SetAgencia fills 123 to 0123, so the blank-led agency in the file has to be filled the same
  // way before the comparison, or the return would be refused as another company's.
  boleto.Cedente.SetAgencia("123");
  std::string detail = Detail("02", "", "");
  detail.replace(17, 4, " 123");
  const std::string file = testing::CnabFile({Header(), detail, Trailer()});
  boleto.LerRetorno(&file);
  EXPECT_EQ(boleto.Cedente.Agencia, "0123");
  EXPECT_EQ(boleto.Cedente.Conta, "00013000123");
  EXPECT_EQ(boleto.ListadeBoletos().size(), 1u);
}

TEST_F(Santander400Return, Refusals) {
  boleto.NomeArqRetorno = "ret.ret";
  boleto.CriarTituloNaLista();
  EXPECT_EQ(Message([&] { Layout().LerRetorno400({Header("341"), Trailer()}); }),
            "ret.retnão é um arquivo de retorno do BANCO SANTANDER");
  EXPECT_NE(Message([&] { Layout().LerRetorno400({Header(), Detail("02", "", "")}); }).find("trailer"),
            std::string::npos);

  // An account that only ends like the company's is another company's.
  boleto.Cedente.SetConta("99000000123");
  std::string outra = Detail("02", "", "");
  outra.replace(21, 8, "00000012");
  outra.replace(383, 1, "3");
  EXPECT_EQ(Message([&] { Layout().LerRetorno400({Header(), outra, Trailer()}); }),
            "Agencia: 1234 \\ Conta: 00000000123 do arquivo não correspondem aos dados do Cedente!");

  // Another account: refused before the list or the company change.
  boleto.Cedente.Conta = "99999999";
  EXPECT_NE(Message([&] { Layout().LerRetorno400({Header(), Detail("02", "", ""), Trailer()}); })
                .find("não correspondem"),
            std::string::npos);
  EXPECT_EQ(boleto.ListadeBoletos().size(), 1u);
  EXPECT_EQ(boleto.Cedente.Nome, "Empresa Modelo Ltda");

  // Read into the company, an invalid document raises after the name is
  // stored, leaving the kind and the title list as they were.
  boleto.LeCedenteRetorno = true;
  boleto.Cedente.TipoInscricao = TFiscPessoa::pFisica;
  std::string invalid = Detail("02", "", "");
  invalid.replace(3, 14, "11222333000180");
  EXPECT_NE(Message([&] { Layout().LerRetorno400({Header(), invalid, Trailer()}); }).find("CNPJ"), std::string::npos);
  EXPECT_EQ(boleto.ListadeBoletos().size(), 1u);
  EXPECT_EQ(boleto.Cedente.TipoInscricao, TFiscPessoa::pFisica);
  EXPECT_EQ(boleto.Cedente.Nome, "EMPRESA DO ARQUIVO");

  // A return without titles leaves the company's account and document.
  boleto.LeCedenteRetorno = false;
  // Reads are compared with the company again, and the last one below does contain a detail
  // record, so the matching account has to be back.
  boleto.Cedente.SetConta("13000123");
  Layout().LerRetorno400({Header(), Trailer()});
  EXPECT_TRUE(boleto.ListadeBoletos().empty());
  EXPECT_EQ(boleto.Cedente.Conta, "00013000123");
  EXPECT_EQ(boleto.Cedente.CNPJCPF, "11.222.333/0001-81");
  EXPECT_EQ(boleto.Cedente.Nome, "EMPRESA DO ARQUIVO");

  // Amounts that are not numbers read as 0, the interest's two parts too.
  std::string bad = Detail("06", "", "");
  // replace() counts from 0: index 152 is position 153, the title's amount, and index 201 is
  // position 202, the first of the two interest fields.
  bad.replace(152, 13, "00000001234X6");
  bad.replace(201, 13, "0000000000X50");
  Layout().LerRetorno400({Header(), bad, Trailer()});
  ASSERT_EQ(boleto.ListadeBoletos().size(), 1u);
  EXPECT_EQ(boleto.ListadeBoletos()[0]->ValorDocumento, 0);
  EXPECT_DOUBLE_EQ(boleto.ListadeBoletos()[0]->ValorMoraJuros, 0.5);  // 0 + 0,50
}

}  // namespace
}  // namespace quinvo::boleto
