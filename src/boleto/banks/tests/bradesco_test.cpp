/*
 * Tests a layout that writes and reads both CNAB 400 and CNAB 240, where the same code can mean
 * different things in each. Each test adds titles through Title, changes only the fields that
 * matter to it, and compares the slip or the written records by position. The records are also
 * checked against the field tables of the layout, which catches faults outside the fields named in
 * a test. For returns the path is reversed: records go through Read or straight into the layout's
 * reader, and the titles left in the component are compared. LayoutRemessa selects the code
 * tables, so a test must set it before it asks for a code.
 */
#include "boleto/banks/bradesco.h"
#include "boleto/banks/tests/bank_fixture.h"
#include "boleto/core/cnab_generic.h"
#include "platform/base/text.h"

namespace quinvo::boleto {
namespace {

using namespace testing::bank_test_names;

// The remainder of the bank's weighting (2 to 7 from the right), worked out
// apart from the layout.
int Resto(const std::string& d) {
  int soma = 0, peso = 2;
  for (auto it = d.rbegin(); it != d.rend(); ++it) {
    soma += (*it - '0') * peso;
    peso = peso == 7 ? 2 : peso + 1;
  }
  return soma % 11;
}

class Bradesco : public testing::BankTest<TFiscBancoBradesco> {
 protected:
  void SetUp() override {
    TFiscCedente& c = Preparar(TFiscTipoCobranca::cobBradesco, EncodeDateTime(2025, 3, 14, 9, 30, 15));
    c.Agencia = "3069";
    c.AgenciaDigito = "1";
    c.Conta = "1234567";
    c.ContaDigito = "8";
    c.CodigoCedente = "4567";
    // The two-argument Write below passes no remittance number, so the number is kept in the
    // fixture.
    numeroRemessa = 3;
  }
  // The setters normalise what is passed: wallet 9 is stored as 09 and number 1 as eleven digits.
  // The amount 2000000 is R$ 200,00.
  TFiscTitulo& Title(const std::string& nosso, const std::string& carteira = "9") {
    TFiscTitulo& t = NovoTitulo(nosso, DataBoleto(2025, 4, 10), DataBoleto(2025, 3, 14), 2000000,
                                {.pessoa = TFiscPessoa::pJuridica, .nome = "Comércio Exemplo",
                                 .documento = "11.444.777/0001-61", .logradouro = "Rua A", .numero = "10",
                                 .bairro = "Centro", .cep = "01001-000", .cidade = "São Paulo", .uf = "SP"});
    t.SetCarteira(carteira);
    t.SetNossoNumero(nosso);
    return t;
  }
  // Takes the target directory for each file. This overload hides the ones of the base class, so
  // the call needs the BankTest qualifier.
  std::vector<std::string> Write(const std::filesystem::path& dir, const std::string& name) {
    boleto.DirArqRemessa = dir.string();
    return BankTest::Write(name);
  }
};

TEST_F(Bradesco, CheckDigitFreeFieldAndPrintedNumber) {
  TFiscTitulo& t = Title("1");
  EXPECT_EQ(t.Carteira, "09");
  EXPECT_EQ(t.NossoNumero, "00000000001");
  EXPECT_EQ(Layout().MontarCampoNossoNumero(t), "09/00000000001-1");  // sum 65, remainder 10
  EXPECT_EQ(Layout().DefineCampoLivreCodigoBarras(t), "3069" "09" "00000000001" "1234567" "0");
  boleto.Cedente.Conta = "991234567";
  // The account starts at offset 17, after agency, wallet and number (4 + 2 + 11). A longer
  // account loses its leading characters, a shorter one is padded with zeros.
  EXPECT_EQ(Layout().DefineCampoLivreCodigoBarras(t).substr(17, 7), "1234567");
  boleto.Cedente.Conta = "12345";
  EXPECT_EQ(Layout().DefineCampoLivreCodigoBarras(t).substr(17, 7), "0012345");
  // An account keyed with its dash goes in as its last 7 characters, and
  // the slip is refused rather than carry another account.
  boleto.Cedente.Conta = "12345-6";
  EXPECT_EQ(Layout().DefineCampoLivreCodigoBarras(t).substr(17, 7), "12345-6");
  // The dash keeps the length at 44, so a check of the length alone would let this barcode
  // through; the digits have to be checked too.
  EXPECT_EQ(Message([&] { boleto.Banco().MontarCodigoBarras(t); }),
            t.Identificacao() + ": código de barras com 44 caracteres, esperados 44 dígitos");
  // Puts back an account of digits only, without which the barcode below would be refused as well.
  boleto.Cedente.Conta = "991234567";
  const std::string barras = boleto.Banco().MontarCodigoBarras(t);
  EXPECT_EQ(barras.substr(0, 3), "237");
  EXPECT_EQ(barras.size(), 44u);

  // A number whose remainder is 1 prints and goes out with "P".
  int n = 2;
  while (Resto("09" + text::PadLeft(std::to_string(n), 11, '0')) != 1) ++n;
  TFiscTitulo& p = Title(std::to_string(n));
  EXPECT_TRUE(Layout().MontarCampoNossoNumero(p).ends_with("-P"));
  // The detail is built straight from the layout, and this one entry stands where the header would
  // be in a whole remittance.
  std::vector<std::string> remessa{"header"};
  EXPECT_EQ(At(Layout().MontarRegistroTransacao400(p, remessa), 71, 12), p.NossoNumero + "P");

  // Issued by the bank: zeros stay zeros, a number keeps its digit.
  boleto.Cedente.ResponEmissao = TFiscResponEmissao::tbBancoEmite;
  std::string nosso, digito;
  TFiscTitulo& z = Title("0");
  Layout().DefineNossoNumeroEDigito(z, nosso, digito);
  // Weighted like other numbers, zero would get digit 3 (sum 63, remainder 8). In this mode it
  // keeps 0, so the whole field is zeros.
  EXPECT_EQ(nosso + digito, "000000000000");
  Layout().DefineNossoNumeroEDigito(p, nosso, digito);
  EXPECT_EQ(nosso + digito, p.NossoNumero + "P");
}

TEST_F(Bradesco, Remittance400Records) {
  TFiscTitulo& a = Title("1");
  a.MultaValorFixo = true;
  a.PercentualMulta = 5;  // R$ 5,00 on R$ 200,00
  // This date goes out as zeros at 174, although a discount value is set.
  a.DataDesconto = DataBoleto(1999, 12, 31);
  a.ValorDesconto = 1000;
  a.ValorDescontoAntDia = 1500;  // R$ 0,15 a day
  a.Sacado.Mensagem = "Aos cuidados";
  a.Mensagem = {"Primeira linha", "Não receber após", "Terceira"};
  a.Sacado.SacadoAvalista.NomeAvalista = "Avalista Exemplo";
  a.Sacado.SacadoAvalista.Logradouro = "Rua B";
  a.Sacado.SacadoAvalista.Numero = "5";
  a.Sacado.SacadoAvalista.Bairro = "Vila";
  // An incomplete postal code is filled with zeros on the right, giving 12300000 in record "7".
  a.Sacado.SacadoAvalista.CEP = "123";
  a.Sacado.SacadoAvalista.Cidade = "Campinas";
  a.Sacado.SacadoAvalista.UF = "SP";
  TFiscTitulo& b = Title("2");
  b.ValorDocumento = 3000000;
  b.CodigoMoraJuros = TFiscCodigoJuros::cjTaxaMensal;
  b.ValorMoraJuros = 3;
  b.Mensagem = {"Só uma"};
  b.DataProtesto = b.Vencimento + 5;

  const auto lines = Write(OutputDir(), "bradesco-400.rem");
  // The second and third messages give a a record "2" and its guarantor a record "7"; b has one
  // message and no guarantor, so only a detail.
  ASSERT_EQ(lines.size(), 6u);
  const char kinds[] = {'0', '1', '2', '7', '1', '9'};
  for (size_t i = 0; i < lines.size(); ++i) {
    // Header and trailer have tables of their own, the records between them are looked up by kind.
    // The explicit spans give the branches one type, which arrays of different lengths would not
    // have.
    const auto tabela = i == 0 ? std::span<const TFiscCampoCNAB>(kHeader400)
                        : i + 1 == lines.size() ? std::span<const TFiscCampoCNAB>(kTrailler400)
                                                : BradescoRegistro(kinds[i]);
    const auto faults = ConferirRegistroCNAB(lines[i], 400, tabela);
    EXPECT_TRUE(faults.empty()) << "line " << i + 1 << ": " << (faults.empty() ? "" : faults[0]);
    EXPECT_EQ(At(lines[i], 395, 6), text::PadLeft(std::to_string(i + 1), 6, '0'));
  }
  EXPECT_EQ(At(lines[0], 77, 18), "237BRADESCO       ");
  EXPECT_EQ(At(lines[0], 108, 3), " MX");
  const std::string& d = lines[1];
  // Wallet in three digits, agency in five, account in seven and its digit: 009, 03069, 1234567,
  // 8.
  EXPECT_EQ(At(d, 22, 16), "0090306912345678");
  // A fixed fine is turned into a rate: R$ 5,00 on R$ 200,00 is 2.50 %, written 0250 after the
  // flag 2.
  EXPECT_EQ(At(d, 66, 5), "20250");
  EXPECT_EQ(At(d, 71, 12), "000000000011");
  // The discount per day is in centavos, 15 for R$ 0,15.
  EXPECT_EQ(At(d, 83, 10), "0000000015");
  EXPECT_EQ(At(d, 315, 12), "AOS CUIDADOS");
  EXPECT_EQ(At(d, 174, 6), "000000");
  EXPECT_EQ(At(d, 335, 14), "PRIMEIRA LINHA");
  EXPECT_EQ(At(lines[2], 2, 80), text::PadRight("NAO RECEBER APOS", 80));
  EXPECT_EQ(a.Mensagem[1], "NAO RECEBER APOS");  // the title keeps the text as sent
  EXPECT_EQ(At(lines[3], 2, 45), text::PadRight("RUA B 5 VILA", 45));
  EXPECT_EQ(At(lines[3], 47, 8), "12300000");
  const std::string& d2 = lines[4];
  EXPECT_EQ(At(d2, 161, 13), "0000000000030");  // 3 % a month on 300.00: 0.30 a day
  // Instruction 06 and the five days up to the protest date.
  EXPECT_EQ(At(d2, 157, 4), "0605");
  // The detail is upper-cased whole, accents kept; only the message record
  // folds them, after the detail is written.
  EXPECT_EQ(At(d2, 335, 6), "SÓ UMA");
  EXPECT_EQ(At(d, 235, 16), "COMÉRCIO EXEMPLO");
}

TEST_F(Bradesco, NfeKeyWidensTheDetail) {
  TFiscTitulo& t = Title("1");
  TFiscDadosNFe& nfe = t.CriarNFeNaLista();
  nfe.ChaveNFe = "35250311222333000181550010000012341000012348";
  const auto lines = Write(OutputDir("boleto/declared"), "bradesco-400-nfe.rem");
  ASSERT_EQ(lines.size(), 3u);
  // Counted in characters, because the payer's accented name takes more bytes than characters in
  // UTF-8. The detail grows by the 44 digits of the key, while the trailer keeps its 400.
  EXPECT_EQ(text::Utf8Length(lines[1]), 444u);
  EXPECT_TRUE(ConferirRegistroCNAB(lines[1], 444, BradescoRegistro('N')).empty());
  EXPECT_EQ(At(lines[1], 401, 44), nfe.ChaveNFe);
  EXPECT_EQ(lines[2].size(), 400u);
}

TEST_F(Bradesco, Remittance240Segments) {
  boleto.LayoutRemessa = TFiscLayoutRemessa::c240;
  TFiscTitulo& a = Title("1");
  a.SeuNumero.clear();
  a.DataProtesto = a.Vencimento + 3;  // without days: no protest
  TFiscTitulo& b = Title("2");
  b.PercentualMulta = 2;
  b.DataBaixa = b.Vencimento + 10;
  b.Sacado.SacadoAvalista.CNPJCPF = "11.444.777/0001-61";
  b.CaracTitulo = TFiscCaracTitulo::tcDescontada;  // the title's own, not the beneficiary's
  a.Sacado.NomeSacado = "José da Conceição";
  const auto lines = Write(OutputDir(), "bradesco-240.rem");
  // The fine of b adds a segment R; a has none and ends with its Q.
  ASSERT_EQ(lines.size(), 9u);  // 2 headers, P Q, P Q R, 2 trailers
  std::string letras;
  for (size_t i = 2; i < 7; ++i) {
    // Offset 13 is the segment letter and offset 8 the five-digit sequence, which runs on from one
    // title to the next.
    letras += lines[i].substr(13, 1) + lines[i].substr(8, 5);
    EXPECT_TRUE(ConferirRegistroCNAB(lines[i], 240, BradescoRegistro(lines[i][13])).empty()) << i;
  }
  EXPECT_EQ(letras, "P00001Q00002P00003Q00004R00005");
  EXPECT_TRUE(ConferirRegistroCNAB(lines[0], 240, kHeaderArquivo240).empty());
  EXPECT_EQ(At(lines[0], 164, 8), "08406250");
  EXPECT_EQ(At(lines[1], 14, 3), "042");
  EXPECT_EQ(At(lines[2], 38, 20), "009" "00000" "00000000001" "1");
  // SeuNumero is empty, so the field takes the text NF-1 instead of blanks.
  EXPECT_EQ(At(lines[2], 196, 25), text::PadRight("NF-1", 25));
  // Protest code 3 with 00 days, then write-off code 2 with 000 days: the protest date alone has
  // no effect here.
  EXPECT_EQ(At(lines[2], 221, 7), "3002000");
  // The write-off date ten days after the due date gives code 1 and 010 days.
  EXPECT_EQ(At(lines[4], 221, 7), "3001010");
  EXPECT_EQ(At(lines[2], 58, 5), "11122") << "simple title, beneficiary prints";
  EXPECT_EQ(At(lines[4], 58, 1), "4");
  EXPECT_EQ(At(lines[5], 155, 15), "011444777000161");
  EXPECT_EQ(At(lines[3], 34, 40), text::PadRight("José da Conceição", 40)) << "the segments keep the case";
  EXPECT_EQ(At(lines[6], 18, 8), "00000000");
  // Code 2 for a rate, 11/04/2025 as the day after the due date, and 2.00 % in fifteen digits with
  // two decimals.
  EXPECT_EQ(At(lines[6], 66, 24), "211042025000000000000200");
  // The batch counts its own header and trailer with the five segments, hence 7.
  EXPECT_EQ(At(lines[7], 18, 6), "000007");
}

TEST_F(Bradesco, Return400) {
  const std::string header = CnabLine(400, {{1, "02RETORNO01COBRANCA"}, {27, "00000000000000004567"},
                                            {47, "EMPRESA"}, {77, "237BRADESCO"}, {95, "150325"}, {109, "00042"}});
  const std::string d1 = CnabLine(400, {{1, "1"}, {2, "02"}, {4, "11222333000181"}, {22, "009"}, {26, "3069"},
                                        {30, "12345678"}, {71, "000000000011"}, {109, "02"}, {153, "0000000020000"},
                                        {319, "P3"}});
  // Record "4" belongs to the detail before it. It carries the url at 29 and, once the test adds
  // it, the transaction id at 106.
  const std::string r4 = CnabLine(400, {{1, "4"}, {29, "pix.bradesco.com.br/qr/abc"}});
  const std::string d2 = CnabLine(400, {{1, "1"}, {71, "000000000022"}, {109, "10"}, {319, "14"}});
  const std::string trailer = CnabLine(400, {{1, "9"}});
  Read("bradesco-400.ret", SequencedCnabFile({header, d1, r4, d2, trailer}));
  ASSERT_EQ(boleto.ListadeBoletos().size(), 2u);
  const TFiscTitulo& a = *boleto.ListadeBoletos()[0];
  EXPECT_EQ(a.OcorrenciaOriginal.Tipo, T::toRetornoRegistroConfirmado);
  // Eleven of the twelve characters at 71 are read; the last is the digit, left out unless
  // LerNossoNumeroCompleto is set.
  EXPECT_EQ(a.NossoNumero, "00000000001");
  EXPECT_EQ(a.DescricaoMotivoRejeicaoComando.front(), "P3-Chave Pix Inválida");
  EXPECT_TRUE(a.QrCode.url.empty()) << "one PIX field alone changes nothing";
  std::string pix = r4;
  pix.replace(105, 5, "TXID1");
  boleto.Cedente.Cidade = "SAO PAULO";
  Read("bradesco-400.ret", SequencedCnabFile({header, d1, pix, d2, trailer}));
  EXPECT_EQ(boleto.ListadeBoletos()[0]->QrCode.txId, "TXID1");
  // A Pix code text has a mandatory city field, so it can be built only while the beneficiary has
  // a city.
  EXPECT_FALSE(boleto.ListadeBoletos()[0]->QrCode.emv.empty());
  boleto.Cedente.Cidade.clear();
  ReadFile(std::filesystem::path(::testing::TempDir()) / "bradesco-400-pix.ret",
           SequencedCnabFile({header, d1, pix, d2, trailer}));
  EXPECT_EQ(boleto.ListadeBoletos()[0]->QrCode.url, "pix.bradesco.com.br/qr/abc") << "kept without a city";
  Read("bradesco-400.ret", SequencedCnabFile({header, d1, r4, d2, trailer}));
  const TFiscTitulo& b = *boleto.ListadeBoletos()[1];
  EXPECT_EQ(b.OcorrenciaOriginal.Tipo, T::toRetornoBaixadoInstAgencia);
  // A numeric reason reaches the number form, which the bank leaves empty;
  // the letter codes (P3 above) are the bank's.
  EXPECT_EQ(b.MotivoRejeicaoComando.front(), "14");
  EXPECT_EQ(b.DescricaoMotivoRejeicaoComando.front(), "");

  boleto.LerNossoNumeroCompleto = true;
  Read("bradesco-400.ret", SequencedCnabFile({header, d1, r4, d2, trailer}));
  EXPECT_EQ(boleto.ListadeBoletos()[0]->NossoNumero, "000000000011");
  // Reading twelve characters must not leave the size changed: it is a member of the layout and
  // outlives the read, so a 12 would carry over to later numbers.
  EXPECT_EQ(Layout().TamanhoMaximoNossoNum, 11);
  std::string outro = header;
  // Offset 76 is position 77, the bank code in the header.
  outro.replace(76, 3, "341");
  boleto.LeCedenteRetorno = true;
  EXPECT_NE(Message([&] { Layout().LerRetorno400({outro, d1, trailer}); }).find("não é um arquivo de retorno do BRADESCO"),
            std::string::npos);
  EXPECT_EQ(Layout().TamanhoMaximoNossoNum, 11) << "also after a refused file";
}

TEST_F(Bradesco, Return240ThroughTheGenericReader) {
  const std::string header = CnabLine(240, {{1, "23700000"}, {18, "2"}, {19, "11222333000181"}, {143, "2"},
                                            {144, "15032025"}, {158, "000042"}});
  // Segment T carries the identification and the nominal amount, the U after it the amount
  // received; both go into one title. The second T has no U and still makes a title.
  const std::string t1 = CnabLine(240, {{1, "23700013"}, {14, "T"}, {16, "10"}, {39, "09"}, {46, "00000000001"},
                                        {58, "1"}, {59, "NF-1"}, {82, "000000000020000"}, {214, "02"}});
  const std::string u1 = CnabLine(240, {{1, "23700013"}, {14, "U"}, {78, "000000000020000"}});
  const std::string t2 = CnabLine(240, {{1, "23700013"}, {14, "T"}, {16, "20"}, {46, "00000000002"}, {58, "1"}});
  const std::string trailer = CnabLine(240, {{1, "23799999"}});
  Read("bradesco-240.ret", CnabFile({header, t1, u1, t2, trailer}));
  ASSERT_EQ(boleto.ListadeBoletos().size(), 2u);
  const TFiscTitulo& a = *boleto.ListadeBoletos()[0];
  // Occurrence 10 is a write-off in the CNAB 400 table and has no type of its own in this one.
  EXPECT_EQ(a.OcorrenciaOriginal.Tipo, T::toRetornoOutrasOcorrencias);
  EXPECT_EQ(a.NossoNumero, "00000000001");
  EXPECT_EQ(a.ValorRecebido, 2000000);
  EXPECT_EQ(a.MotivoRejeicaoComando.front(), "02");
  EXPECT_EQ(a.DescricaoMotivoRejeicaoComando.front(), "") << "the number form stays the base's";
  EXPECT_EQ(boleto.ListadeBoletos()[1]->OcorrenciaOriginal.Tipo, T::toRetornoRecebimentoInstrucaoSustarProtesto);
}

// A return saved by a program that cuts the trailing blanks of its lines
// (the trailer down to its first 8 characters) and leaves an empty line
// between two records reads as the full file.
TEST_F(Bradesco, Return240WithItsTrailingBlanksCutReadsAsTheFullFile) {
  const std::string header = CnabLine(240, {{1, "23700000"}, {18, "2"}, {19, "11222333000181"}, {143, "2"},
                                            {144, "15032025"}, {158, "000042"}});
  const std::string t1 = CnabLine(240, {{1, "23700013"}, {14, "T"}, {16, "06"}, {39, "09"}, {46, "00000000001"},
                                        {58, "1"}, {59, "NF-1"}, {82, "000000000020000"}, {214, "02"}});
  const std::string u1 = CnabLine(240, {{1, "23700013"}, {14, "U"}, {78, "000000000020000"}, {146, "17032025"}});
  const std::string trailer = CnabLine(240, {{1, "23799999"}});
  // Built by hand, since the padding is what the test takes away. The empty line falls between T
  // and U, where a reader that stopped or closed the title there would lose the amount received.
  const std::string file =
      header + "\r\n" + text::TrimRight(t1) + "\r\n\r\n" + text::TrimRight(u1) + "\r\n" + text::TrimRight(trailer) + "\r\n";
  // Makes sure the segment really got shorter; otherwise the test would pass without a cut line.
  ASSERT_LT(text::TrimRight(u1).size(), 240u);
  Read("bradesco-240-cut.ret", file);
  ASSERT_EQ(boleto.ListadeBoletos().size(), 1u);
  const TFiscTitulo& t = *boleto.ListadeBoletos()[0];
  EXPECT_EQ(t.NossoNumero, "00000000001");
  EXPECT_EQ(t.ValorDocumento, 2000000);
  EXPECT_EQ(t.ValorRecebido, 2000000);
  EXPECT_EQ(t.DataCredito, DataBoleto(2025, 3, 17));
  // Positions past the cut read as the blanks they were.
  EXPECT_EQ(t.SeuNumero, std::string(25, ' '));
  // The blank pairs after the first reason add no entries.
  EXPECT_EQ(t.MotivoRejeicaoComando, (std::vector<std::string>{"02"}));
}

TEST_F(Bradesco, CodeTables) {
  auto& l = Layout();
  boleto.LayoutRemessa = TFiscLayoutRemessa::c400;
  EXPECT_EQ(l.CodOcorrenciaToTipo(10), T::toRetornoBaixadoInstAgencia);
  // Several codes can lead to one type: 66 reads as settled, but the type goes back as 06.
  EXPECT_EQ(l.CodOcorrenciaToTipo(66), T::toRetornoLiquidado);
  EXPECT_EQ(l.TipoOcorrenciaToCod(T::toRetornoLiquidado), "06");
  EXPECT_EQ(l.TipoOcorrenciaToCod(T::toRetornoAcertoControleParticipante), "21");
  EXPECT_EQ(l.TipoOcorrenciaToDescricao(T::toRetornoOutrasOcorrencias), "02-Entrada Confirmada");
  // In CNAB 400 this instruction has no code of its own and goes out as 01; in CNAB 240 below it
  // is 07.
  EXPECT_EQ(l.TipoOcorrenciaToCodRemessa(T::toRemessaConcederDesconto), "01");
  EXPECT_EQ(l.TipoOcorrenciaToCodRemessa(T::toRemessaCancelarInstrucaoProtesto), "19");
  // The same layout object answers from the other set of tables from here on, without being
  // created again.
  boleto.LayoutRemessa = TFiscLayoutRemessa::c240;
  EXPECT_EQ(l.CodOcorrenciaToTipo(10), T::toRetornoOutrasOcorrencias);
  EXPECT_EQ(l.TipoOcorrenciaToCod(T::toRetornoAcertoControleParticipante), "41");
  EXPECT_EQ(l.TipoOcorrenciaToDescricao(l.CodOcorrenciaToTipo(20)), "46-Instrução para Cancelar Protesto Confirmada");
  EXPECT_EQ(l.TipoOcorrenciaToCodRemessa(T::toRemessaConcederDesconto), "07");
  EXPECT_EQ(l.CodOcorrenciaToTipoRemessa(22), T::toRemessaTransfCessaoCreditoIDProd10);
  EXPECT_EQ(l.CodOcorrenciaToTipoRemessa(77), T::toRemessaRegistrar);

  // A reason is looked up together with its occurrence: P3 has a text for a confirmed registration
  // but not for a settlement. Reasons without a text come back as the code and "Outros Motivos". A
  // single digit is padded first, so 1 finds 01.
  const struct {
    T tipo;
    const char* motivo;
    const char* texto;
  } casos[] = {
      {T::toRetornoRegistroConfirmado, "05", "05 - Outros Motivos"},
      {T::toRetornoRegistroConfirmado, "P3", "P3-Chave Pix Inválida"},
      {T::toRetornoLiquidado, "P3", "P3 - Outros Motivos"},
      {T::toRetornoComandoRecusado, "1", "01-Código do banco inválido"},
      {T::toRetornoAbatimentoConcedido, "P8", "P8-Alteração não Permitida - QR CODE Pago ou Cancelado"},
      {T::toRetornoBaixaRejeitada, "77", "70-Transferencia para desconto nao permitido para a carteira"},
      {T::toRetornoRegistroRecusado, "07", "Agencia\\Conta\\Digito invalido"},
      {T::toRetornoDebitoTarifas, "02", "02-Tarifa de permanência título cadastrado"},
      {T::toRetornoOcorrenciasDoSacado, "116", "116-Pagador aceita/reconhece o faturamento"},
      {T::toRetornoTituloEmSer, "01", "01 - Outros Motivos"},
  };
  // The reason is passed as text because codes such as P3 and P8 could not be given as a number.
  for (const auto& c : casos) EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(c.tipo, std::string(c.motivo)), c.texto) << c.motivo;
}

}  // namespace
}  // namespace quinvo::boleto
