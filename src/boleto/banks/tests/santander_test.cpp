/*
 * Checks the Santander layout mainly in its 240-column form, switching to CNAB 400 where a rule
 * differs between the two: number and barcode building, field codes, occurrence and reason tables,
 * written segments and the reading of returns. The fixture keeps the company and the title list in
 * boleto, and tests steer the layout by changing that shared object between calls. Writing turns
 * titles into text that is split into lines and compared by position; reading turns built header
 * and segment lines into titles. Several calls also store values in the title, so the order of
 * statements within a test matters.
 */
#include "boleto/banks/santander.h"
#include "boleto/banks/tests/bank_fixture.h"
#include "boleto/pix/br_code.h"
#include "boleto/testing/boleto_ws_fake.h"
#include "platform/base/text.h"
#include "platform/os/atomic_file.h"

namespace quinvo::boleto {
namespace {

using T = TFiscTipoOcorrencia;
using testing::Message;
using testing::OutputDir;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  for (std::string& l : text::Split(text::ReplaceAll(text, "\r\n", "\n"), '\n'))
    if (!l.empty()) out.push_back(l);
  return out;
}

// pos counts from 1, as the record tables do, and len counts bytes, so in UTF-8 text an accented
// letter before the field would shift it. substr throws when the line is shorter than pos - 1.
std::string At(const std::string& line, size_t pos, size_t len) { return line.substr(pos - 1, len); }

// A 240 line with texts placed at positions.
std::string Line(std::initializer_list<std::pair<size_t, std::string>> fields) {
  std::string l(240, ' ');
  // A value that fits replaces as many characters as it has, so the line stays at 240 and later
  // fields keep their place; one that ran past column 240 would make the line longer. Where two
  // fields overlap, the later one wins.
  for (const auto& [pos, value] : fields) l.replace(pos - 1, value.size(), value);
  return l;
}

class Santander : public testing::BankTest<TFiscBancoSantander> {
 protected:
  void SetUp() override {
    TFiscCedente& c = Preparar(TFiscTipoCobranca::cobSantander, EncodeDateTime(2025, 3, 14, 9, 0, 0));
    boleto.LayoutRemessa = TFiscLayoutRemessa::c240;
    c.Nome = "EMPRESA MODELO LTDA";
    c.Agencia = "1234";
    c.AgenciaDigito = "5";
    c.SetConta("13000123");  // as the billing setup sets it
    c.ContaDigito = "4";
    c.CodigoCedente = "1234567";
    c.CodigoTransmissao = "123400001234567";
    c.Modalidade = "101";
    c.Cidade = "SAO PAULO";
  }
  TFiscTitulo& Title(const std::string& nosso) {
    // 1000000 is 100.00, since amounts carry four implied decimals. The number is zero-filled
    // below to 12 positions, so Title("1") holds 000000000001. Tests use the returned reference to
    // change the title that the writer will read.
    TFiscTitulo& t = NovoTitulo(nosso, DataBoleto(2025, 4, 10), DataBoleto(2025, 3, 14), 1000000,
                                {.nome = "JOSE DA SILVA", .logradouro = "RUA A", .numero = "10", .cep = "01001-000",
                                 .cidade = "SAO PAULO", .uf = "SP"});
    t.NumeroDocumento = "NF" + nosso;
    t.SeuNumero.clear();
    t.Carteira = "101";
    t.NossoNumero = text::PadLeft(nosso, 12, '0');
    return t;
  }
  // Every line checked against its table; returns the segment letters.
  std::string Segments(const std::vector<std::string>& lines) {
    // The kind comes from the place in the file for the two headers and the two trailers, and from
    // column 14, index 13, for the lines between. Only those add a letter, so two titles with a
    // fine give PQRSPQRS.
    std::string letters;
    for (size_t i = 0; i < lines.size(); ++i) {
      const char kind = i == 0                  ? 'A'
                        : i == 1                ? 'L'
                        : i + 2 == lines.size() ? '5'
                        : i + 1 == lines.size() ? '9'
                                                : lines[i][13];
      if (i >= 2 && i + 2 < lines.size()) letters += kind;
      const auto faults = ConferirRegistroCNAB(lines[i], 240, SantanderRegistro240(kind));
      EXPECT_TRUE(faults.empty()) << "line " << i + 1 << ": " << (faults.empty() ? "" : faults[0]);
    }
    return letters;
  }
};

TEST_F(Santander, NossoNumeroDigitBarcodeAndCarteira) {
  TFiscTitulo& t = Title("12345678");
  // The digit reads the last 7 digits under CNAB 400 and all 12 under CNAB 240.
  boleto.LayoutRemessa = TFiscLayoutRemessa::c400;
  // Modulo 11 with weights from 2 upwards, starting at the right, reproduces both digits. Over
  // 2345678 the sum is 147, remainder 4, digit 7; the twelve digits add 1 times 9, giving 156,
  // remainder 2, digit 9.
  EXPECT_EQ(Layout().CalcularDigitoVerificador(t), "7");
  EXPECT_EQ(Layout().MontarCampoNossoNumero(t), "000012345678 7");
  boleto.LayoutRemessa = TFiscLayoutRemessa::c240;
  EXPECT_EQ(Layout().MontarCampoNossoNumero(t), "000012345678 9");
  // The free field is 1 + 7 + 13 + 1 + 3 = 25 digits: a 9, the beneficiary code, the number with
  // its check digit, a 0 and 101. In the barcode it runs from index 19 to the end, 19 + 25 = 44.
  EXPECT_EQ(Layout().DefineCampoLivreCodigoBarras(t), "9" "1234567" "0000123456789" "0" "101");
  // From here on the V1 setting leaves the check digit off the number, and the free field makes up
  // its 13 positions with one more zero on the left. The setting stays on for the barcode checks
  // below.
  boleto.Configuracoes.WebService.VersaoDF = "V1";
  EXPECT_EQ(Layout().MontarCampoNossoNumero(t), "000012345678");
  EXPECT_EQ(Layout().DefineCampoLivreCodigoBarras(t).substr(8, 13), "0000012345678");

  const std::string barcode = boleto.Banco().MontarCodigoBarras(t);
  ASSERT_EQ(barcode.size(), 44u);
  EXPECT_EQ(barcode.substr(0, 4), "0339");
  EXPECT_EQ(barcode.substr(19), Layout().DefineCampoLivreCodigoBarras(t));
  EXPECT_EQ(text::OnlyDigits(boleto.Banco().MontarLinhaDigitavel(barcode, &t)).size(), 47u);
  EXPECT_EQ(Layout().MontarCampoCodigoCedente(t), "1234-5/1234567");

  const struct {
    const char* before;
    const char* after;
  } carteiras[] = {{"4", "102"}, {"004", "102"}, {"5", "101"}, {"6", "201"}, {"101", "101"}, {"SR", "SR"}};
  for (const auto& c : carteiras) {
    t.Carteira = c.before;
    // Building the barcode rewrites the title's carteira: the codes 4, 5 and 6 become 102, 101 and
    // 201, and 004 is taken like 4. 101 and SR stay as they were. Code that needs the earlier
    // value has to read it before this call.
    boleto.Banco().MontarCodigoBarras(t);
    EXPECT_EQ(t.Carteira, c.after) << c.before;
  }
}

// A title registered through the bank's API without a nosso número of its
// own: the number the bank answers is the one the slip's field, its barcode
// and the remittance carry, also when the title is zeroed again later.
TEST_F(Santander, NossoNumeroReturnedByTheBankApiIsTheOneUsed) {
  TFiscTitulo& t = Title("0");
  // An empty text is stored as 12 zeros, so a title without a number shows zeros here, not an
  // empty field.
  t.SetNossoNumero("");
  ASSERT_EQ(t.NossoNumero, "000000000000");
  auto ws = std::make_unique<testing::TBoletoWSFake>();
  ws->Responder = [](const TFiscTitulo*, TFiscBoletoRetornoWS& r) {
    r.HTTPResultCode = 200;
    r.DadosRet.TituloRet.NossoNumero = "000012345678";
    return true;
  };
  boleto.DefinirBoletoWS(std::move(ws));
  EXPECT_TRUE(boleto.Enviar());

  EXPECT_EQ(Layout().MontarCampoNossoNumero(t), "000012345678 9");
  EXPECT_EQ(Layout().DefineCampoLivreCodigoBarras(t), "9" "1234567" "0000123456789" "0" "101");
  EXPECT_EQ(boleto.Banco().MontarCodigoBarras(t).substr(19), "9" "1234567" "0000123456789" "0" "101");

  // Zeroing the number again shows that the writer does not depend on what the title holds at this
  // point: it takes the number from the bank's answer and stores it back, as the last check
  // confirms.
  t.SetNossoNumero("");
  const auto lines = Write("santander-api.rem");
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[2].substr(13, 1), "P");
  EXPECT_NE(lines[2].find("0000123456789"), std::string::npos) << lines[2];
  EXPECT_EQ(t.NossoNumero, "000012345678");
}

TEST_F(Santander, FieldValues) {
  TFiscTitulo& t = Title("1");
  const struct {
    TFiscLayoutRemessa layout;
    const char* especie;
    const char* code;  // null: refused
  } especies[] = {
      {TFiscLayoutRemessa::c240, "DM", "02"},  {TFiscLayoutRemessa::c240, " DM ", "02"},
      {TFiscLayoutRemessa::c240, "02", "02"},  {TFiscLayoutRemessa::c240, "BCC", "31"},
      {TFiscLayoutRemessa::c240, "dm", nullptr}, {TFiscLayoutRemessa::c240, "LC", nullptr},
      {TFiscLayoutRemessa::c400, "DM", "01"},  {TFiscLayoutRemessa::c400, "BCC", "19"},
      {TFiscLayoutRemessa::c400, "XYZ", "XYZ"},
  };
  // Under CNAB 240 the species is trimmed but compared with its case, and an unknown one raises,
  // so dm is refused. Under CNAB 400 an unknown one such as XYZ goes through unchanged. The
  // numbers differ too: DM is 02 in the first and 01 in the second.
  for (const auto& e : especies) {
    boleto.LayoutRemessa = e.layout;
    t.EspecieDoc = e.especie;
    if (e.code)
      EXPECT_EQ(Layout().DefineEspecieDoc(t), e.code) << e.especie;
    else
      EXPECT_EQ(Message([&] { Layout().DefineEspecieDoc(t); }), "Espécie de documento informada incorretamente!");
  }

  // Protest instructions under CNAB 240.
  boleto.LayoutRemessa = TFiscLayoutRemessa::c240;
  // The four digits are the protest code, two for the days and the write-off code. With no protest
  // date they are 0, 00 and 2, and both codes are stored in the title's instructions.
  EXPECT_EQ(Layout().DefineInstrucoesProtesto(t), "0002");
  EXPECT_EQ(t.Instrucao1, "0");
  EXPECT_EQ(t.Instrucao2, "2");
  // Business days give code 2 and DiasDeProtesto gives 05, so the text is 2, 05, 2. The 7 in
  // Instrucao1 does not reach it, and an empty Instrucao2 is taken as 2; a write-off code of 5
  // raises.
  t.DataProtesto = DataBoleto(2025, 4, 20);
  t.DiasDeProtesto = 5;
  t.TipoDiasProtesto = TFiscTipoDiasIntrucao::diUteis;
  t.Instrucao1 = "7";
  t.Instrucao2 = "";
  EXPECT_EQ(Layout().DefineInstrucoesProtesto(t), "2052");
  t.Instrucao2 = "5";
  EXPECT_EQ(Message([&] { Layout().DefineInstrucoesProtesto(t); }),
            "Código de Baixa/Devolução informado incorretamente!");
  // Under CNAB 400: the days after the due date and instruction 06.
  boleto.LayoutRemessa = TFiscLayoutRemessa::c400;
  // Both instructions are emptied because they still hold values from the CNAB 240 steps. The 10
  // is 20 April less the due date, 10 April; the 5 in DiasDeProtesto plays no part here. Without a
  // protest date the days are 00.
  t.Instrucao1 = t.Instrucao2 = "";
  EXPECT_EQ(Layout().DefineInstrucoesProtesto(t), "10");
  EXPECT_EQ(t.Instrucao1, "06");
  t.DataProtesto = 0;
  EXPECT_EQ(Layout().DefineInstrucoesProtesto(t), "00");

  t.Sacado.Pessoa = TFiscPessoa::pNenhum;
  EXPECT_EQ(Layout().DefineTipoSacado(t), "00");
  // The title's own characteristic; a new title takes the beneficiary's.
  t.CaracTitulo = TFiscCaracTitulo::tcCaucionadaRapComReg;
  EXPECT_EQ(Layout().DefineCaracTitulo(t), "6");
  // Changing the company afterwards does not reach a title that already exists, because the
  // characteristic is taken when the title is created. It is only a default: the new title starts
  // with code 5 and can still be set to the kind of code 4.
  boleto.Cedente.CaracTitulo = TFiscCaracTitulo::tcVinculada;
  EXPECT_EQ(Layout().DefineCaracTitulo(t), "6");
  TFiscTitulo& novo = Title("9");
  EXPECT_EQ(Layout().DefineCaracTitulo(novo), "5");
  novo.CaracTitulo = TFiscCaracTitulo::tcDescontada;
  EXPECT_EQ(Layout().DefineCaracTitulo(novo), "4");
}

TEST_F(Santander, CodeTables) {
  const struct {
    TFiscLayoutRemessa layout;
    int code;
    T kind;
  } kinds[] = {
      {TFiscLayoutRemessa::c240, 17, T::toRetornoLiquidadoAposBaixaOuNaoRegistro},
      {TFiscLayoutRemessa::c400, 17, T::toRetornoLiquidadoEmCartorio},
      {TFiscLayoutRemessa::c240, 91, T::toRetornoConfirmacaoAlteracaoValorMinimoOuPercentual},
      {TFiscLayoutRemessa::c400, 91, T::toRetornoOutrasOcorrencias},
      {TFiscLayoutRemessa::c400, 62, T::toRetornoConfirmacaoAlteracaoValorMinimoOuPercentual},
      {TFiscLayoutRemessa::c240, 35, T::toRetornoTituloDDAReconhecidoPagador},
      {TFiscLayoutRemessa::c400, 51, T::toRetornoTituloDDAReconhecidoPagador},
      {TFiscLayoutRemessa::c240, 99, T::toRetornoOutrasOcorrencias},
  };
  // One kind can have different numbers in the two layouts: 91 under CNAB 240 is the kind that
  // CNAB 400 numbers 62, while 91 under CNAB 400 falls to the catch-all. The lookup depends on the
  // layout in boleto, so that is set before each call.
  for (const auto& k : kinds) {
    boleto.LayoutRemessa = k.layout;
    EXPECT_EQ(Layout().CodOcorrenciaToTipo(k.code), k.kind) << k.code;
  }
  const struct {
    TFiscLayoutRemessa layout;
    T kind;
    const char* code;
    const char* text;
  } codes[] = {
      {TFiscLayoutRemessa::c240, T::toRetornoRegistroConfirmado, "02", "02-Entrada Tít.Confirmada"},
      {TFiscLayoutRemessa::c400, T::toRetornoRecebimentoInstrucaoProtestar, "25", "25-Protestar Título"},
      {TFiscLayoutRemessa::c240, T::toRetornoRetiradoDeCartorio, "24", "24-Retirada de Cartório/Manutenção em Carteira"},
      {TFiscLayoutRemessa::c240, T::toRetornoTituloDDARecusadoCIP, "37", "53-Título DDA Recusado Pela CIP"},
      {TFiscLayoutRemessa::c400, T::toRetornoTituloDDARecusadoCIP, "53", "37-Título DDA Recusado Pela CIP"},
      {TFiscLayoutRemessa::c240, T::toRetornoConfirmacaoAlteracaoValorNominal, "61", ""},
  };
  for (const auto& c : codes) {
    boleto.LayoutRemessa = c.layout;
    EXPECT_EQ(Layout().TipoOcorrenciaToCod(c.kind), c.code);
    EXPECT_EQ(Layout().TipoOcorrenciaToDescricao(c.kind), c.text);
  }

  boleto.LayoutRemessa = TFiscLayoutRemessa::c240;
  EXPECT_EQ(Layout().TipoOcorrenciaToCodRemessa(T::toRemessaConcederDesconto), "10");
  EXPECT_EQ(Layout().TipoOcorrenciaToCodRemessa(T::toRemessaRegistrar), "01");
  EXPECT_EQ(Layout().CodOcorrenciaToTipoRemessa(98), T::toRemessaNaoProtestar);
  boleto.LayoutRemessa = TFiscLayoutRemessa::c400;
  EXPECT_EQ(Layout().TipoOcorrenciaToCodRemessa(T::toRemessaAlterarOutrosDados), "01");
  EXPECT_EQ(Layout().CodEspecieDocToTipo("07"), "LS");
  EXPECT_EQ(Layout().CodEspecieDocToTipo("x"), "");

  const testing::Motivo reasons[] = {
      {TFiscLayoutRemessa::c400, T::toRetornoRegistroRecusado, 23, "023 - Outros Motivos"},
      {TFiscLayoutRemessa::c400, T::toRetornoLiquidado, 92, "092-NOSSO NUMERO JA CADASTRADO"},
      {TFiscLayoutRemessa::c240, T::toRetornoBaixaAutomatica, 7, "07 - Outros Motivos"},
      {TFiscLayoutRemessa::c240, T::toRetornoRegistroRecusado, 70, ""},
      {TFiscLayoutRemessa::c240, T::toRetornoRegistroRecusado, 29, "Valor do desconto maior ou igual ao valor do titulo "},
      {TFiscLayoutRemessa::c240, T::toRetornoComandoRecusado, 10, "Carteira Inválida"},
      {TFiscLayoutRemessa::c240, T::toRetornoLiquidadoPorConta, 9, "09-Pagamento Parcial"},
      {TFiscLayoutRemessa::c240, T::toRetornoLiquidado, 10, ""},
  };
  // A reason is looked up by layout, kind and code together: code 10 means Carteira Inválida for a
  // refused command and gives an empty text for a settled title. The fallback text shows three
  // digits under CNAB 400, as in 023, and two under CNAB 240, as in 07. The blank that ends the
  // text of reason 29 is part of what is compared.
  testing::ExpectMotivos(boleto, reasons);
}

TEST_F(Santander, Remittance240Segments) {
  TFiscTitulo& a = Title("1");
  // 0.004 is above zero but 0.00 at two decimals, so segment P carries code 3 with a zero date and
  // value. Deciding by the raw value would write an interest code with an amount of nothing.
  a.ValorMoraJuros = 0.004;  // nothing at two decimals: no interest
  a.EspecieDoc = "BCC";
  a.NumeroDocumento = "NUMERO-DOCUMENTO-LONGO";
  a.Sacado.SacadoAvalista.Pessoa = TFiscPessoa::pJuridica;
  a.Sacado.SacadoAvalista.CNPJCPF = "11.222.333/0001-81";
  a.Sacado.SacadoAvalista.NomeAvalista = "AVALISTA";
  TFiscTitulo& b = Title("2");
  b.DataBaixa = DataBoleto(2025, 4, 25);

  boleto.DirArqRemessa = OutputDir().string();
  boleto.NomeArqRemessa = "santander-240.rem";
  std::ifstream in(boleto.GerarRemessa(3), std::ios::binary);
  const auto lines = Lines(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
  ASSERT_EQ(lines.size(), 10u);
  // Every record keeps its table, the guarantor's punctuated CNPJ included.
  std::string letters;
  for (size_t i = 0; i < lines.size(); ++i) {
    const char kind = i == 0 ? 'A' : i == 1 ? 'L' : i == 8 ? '5' : i == 9 ? '9' : lines[i][13];
    if (i >= 2 && i < 8) letters += kind;
    const auto faults = ConferirRegistroCNAB(lines[i], 240, SantanderRegistro240(kind));
    EXPECT_TRUE(faults.empty()) << "line " << i + 1 << ": " << (faults.empty() ? "" : faults[0]);
  }
  EXPECT_EQ(letters, "PQSPQS");

  EXPECT_EQ(At(lines[0], 17, 16), "2011222333000181");
  EXPECT_EQ(At(lines[0], 33, 15), "123400001234567");
  EXPECT_EQ(At(lines[0], 103, 15), "BANCO SANTANDER");
  EXPECT_EQ(At(lines[0], 144, 8), "14032025");
  EXPECT_EQ(At(lines[0], 158, 9), "000003040");
  EXPECT_EQ(At(lines[1], 14, 3), "030");
  EXPECT_EQ(At(lines[1], 184, 16), "0000000314032025");

  const std::string& p = lines[2];
  EXPECT_EQ(At(p, 9, 9), "00001P 01");
  EXPECT_EQ(At(p, 18, 25), "1234" "5" "013000123" "4" "013000123" "4");
  EXPECT_EQ(At(p, 45, 13), "0000000000019");
  EXPECT_EQ(At(p, 58, 3), "121");
  EXPECT_EQ(At(p, 63, 15), "NUMERO-DOCUMENT");
  EXPECT_EQ(At(p, 78, 8), "00000000");  // BCC has no due date
  EXPECT_EQ(At(p, 107, 3), "31N");
  EXPECT_EQ(At(p, 118, 24), "3" "00000000" "000000000000000");
  EXPECT_EQ(At(p, 221, 9), "0002" "0" "00" "00");
  EXPECT_EQ(At(lines[3], 18, 16), "1000012345678909");
  EXPECT_EQ(At(lines[3], 129, 8), "01001000");
  EXPECT_EQ(At(lines[3], 154, 16), "2011222333000181");  // digits only, whole
  EXPECT_EQ(At(lines[5], 9, 5), "00004");  // the second title numbers from 4
  EXPECT_EQ(At(lines[5], 226, 2), "15");   // write-off 15 days after the due date
  EXPECT_EQ(At(lines[7], 9, 5), "00006");
  // The batch trailer counts the batch header, the six segments and itself, 8; the file trailer
  // counts one batch and all ten lines.
  EXPECT_EQ(At(lines[8], 18, 6), "000008");
  EXPECT_EQ(At(lines[9], 18, 12), "000001000010");
}

TEST_F(Santander, HeadersPutAShortTransmissionCodeRightAlignedWithBlanks) {
  boleto.LayoutRemessa = TFiscLayoutRemessa::c240;
  boleto.Cedente.CodigoTransmissao = "12340000123";
  Title("1");
  boleto.DirArqRemessa = OutputDir().string();
  boleto.NomeArqRemessa = "santander-240-curto.rem";
  std::ifstream in(boleto.GerarRemessa(3), std::ios::binary);
  const auto lines = Lines(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
  ASSERT_GE(lines.size(), 2u);
  // Eleven characters in fifteen positions leave four blanks on the left. CNAB 400 fills the same
  // code with zeros, so the two layouts cannot share the padding.
  EXPECT_EQ(At(lines[0], 33, 15), "    12340000123");
  EXPECT_EQ(At(lines[1], 54, 15), "    12340000123");
}

TEST_F(Santander, SegmentsByMovementFineAndPix) {
  auto remessa = [&] { return Lines(boleto.MontarRemessa(1).Conteudo); };
  for (int i = 0; i < 10; ++i) Title(std::to_string(i + 1)).PercentualMulta = 2;
  auto lines = remessa();
  EXPECT_EQ(Segments(lines).substr(0, 8), "PQRSPQRS");
  EXPECT_EQ(At(lines[6], 9, 5), "00005");
  // Ten titles of four segments make 40; with its header and trailer the batch has 42 lines, and
  // with the file's own two the total is 44.
  EXPECT_EQ(At(lines[lines.size() - 2], 18, 6), "000042");
  EXPECT_EQ(At(lines.back(), 24, 6), "000044");
  EXPECT_EQ(At(lines[4], 66, 24), "2" "00000000" "000000000000200");
  // Written again, and with a title's detail asked out of order in between:
  // each title keeps the numbers of its place in the list.
  Layout().GerarRegistroTransacao240(*boleto.ListadeBoletos()[7]);
  EXPECT_EQ(remessa(), lines);
  // The fourth title follows three titles of four segments, so it starts at 3 x 4 + 1 = 13 even
  // when it is asked for alone.
  EXPECT_EQ(At(Layout().GerarRegistroTransacao240(*boleto.ListadeBoletos()[3]), 9, 5), "00013");

  boleto.ListadeBoletos().clear();
  boleto.Cedente.PIX = {TFiscPIXTipoChave::tchEmail, "pix@empresa.com.br"};
  TFiscTitulo& t = Title("1");
  t.PercentualMulta = 2;
  t.QrCode.txId = "TX123";
  t.Mensagem = {"UM", "DOIS", "TRES", "QUATRO"};
  lines = remessa();
  // The company's Pix key adds the Y. lines[4] is R, with messages 1 and 2 from column 100,
  // lines[5] is Y, and lines[6] is S, with messages 3 and 4 from column 19; each message takes 40
  // columns.
  EXPECT_EQ(Segments(lines), "PQRYS");
  EXPECT_EQ(At(lines[5], 81, 20), "4pix@empresa.com.br ");
  EXPECT_EQ(At(lines[5], 159, 6), "TX123 ");
  EXPECT_EQ(At(lines[4], 100, 44), text::PadRight("UM", 40) + "DOIS");
  EXPECT_EQ(At(lines[6], 19, 46), text::PadRight("TRES", 40) + "QUATRO");

  t.OcorrenciaOriginal.Tipo = T::toRemessaBaixar;  // a write-off: P alone
  lines = remessa();
  EXPECT_EQ(Segments(lines), "P");
  EXPECT_EQ(At(lines[2], 9, 9), "00001P 02");
}

// Segment P's nosso número always carries its digit and leaves the
// carteira alone; a date the title does not hold goes as zeros; the
// interest value is in cents unless its code is "2" (the layout's
// decimals); a negative fine writes no segment R.
TEST_F(Santander, SegmentPNumberDatesAndInterest) {
  TFiscTitulo& t = Title("12345678");
  t.Carteira = "4";
  t.Vencimento = 0;
  t.DataDocumento = 0;
  t.ValorMoraJuros = 1.2345;
  t.DataMoraJuros = DataBoleto(2025, 4, 11);
  boleto.Configuracoes.WebService.VersaoDF = "V1";  // the printed field has no digit
  // Three decimals apply to interest code 2, where 1.2345 gives 1234; under code 1 the value stays
  // at two decimals and gives 123. The substr keeps the first 240 characters, segment P, of a text
  // that holds the title's segments one after another.
  Layout().CasasDecimaisMoraJuros = 3;
  t.CodigoMora = "1";
  std::string p = Layout().GerarRegistroTransacao240(t).substr(0, 240);
  EXPECT_EQ(At(p, 45, 13), "0000" "12345678" + Layout().CalcularDigitoVerificador(t));
  EXPECT_EQ(t.Carteira, "4") << "the printed field's carteira change is not the writer's";
  EXPECT_EQ(At(p, 78, 8), "00000000");
  EXPECT_EQ(At(p, 110, 8), "00000000");
  EXPECT_EQ(At(p, 118, 24), "1" "11042025" "000000000000123");
  t.CodigoMora = "2";
  p = Layout().GerarRegistroTransacao240(t).substr(0, 240);
  EXPECT_EQ(At(p, 118, 24), "2" "11042025" "000000000001234");

  t.PercentualMulta = -1;
  const std::string texto = Layout().GerarRegistroTransacao240(t);
  EXPECT_EQ(texto.find("R 01"), std::string::npos);
}

class SantanderReturn : public Santander {
 protected:
  // Column 33 starts the agency 1234 with digit 5, then the account 013000123 with digit 4, five
  // zeros and the nine-digit company code at 53. Agency and account agree with the fixture's
  // company, without which an ordinary read is refused.
  std::string Header() {
    return Line({{1, "03300000"}, {17, "2011222333000181"}, {33, "12345013000123400000001234567"},
                 {73, "EMPRESA DO ARQUIVO"}, {143, "214032025"}, {158, "000042"}});
  }
  std::string SegT(const std::string& ocorrencia, const std::string& nosso, const std::string& motivos) {
    return Line({{1, "03300013"}, {9, "00001T "}, {16, ocorrencia}, {41, nosso}, {54, "1NF1"},
                 {70, "10042025000000000010000"}, {101, "SEU1"}, {128, "1000012345678909JOSE"},
                 {194, "000000000000250"}, {209, motivos}});
  }
  std::string SegU() {
    return Line({{1, "03300013"}, {9, "00002U "}, {18, "000000000000150"}, {78, "000000000010150"},
                 {93, "000000000010000"}, {138, "1104202512042025"}});
  }
  std::string SegY(const std::string& url) {
    return Line({{1, "03300013"}, {9, "00003Y "}, {18, "03"}, {82, url}, {159, "TXID0001"}});
  }
  std::string Trailer() { return Line({{1, "03399999"}}); }
  std::string File(std::initializer_list<std::string> lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\r\n";
    return out;
  }
};

TEST_F(SantanderReturn, ReadsSegmentsTUAndY) {
  // Segments U and Y complete the title opened by the last T. The first U comes before any T and
  // is dropped; the second T has neither and still makes a title. The batch header is passed over.
  const std::string file =
      File({Header(), Line({{1, "03300011"}}), SegU(), SegT("03", "0000000000016", "08  00x 11"), SegU(),
            SegY("pix.banco.com.br/qr/v2/abc"), SegT("06", "000000000002", "04"), Trailer()});
  const std::string name = (OutputDir() / "santander-240.ret").string();
  ASSERT_TRUE(os::WriteFileAtomic(name, file));
  boleto.NomeArqRetorno = name;
  boleto.LerRetorno();

  EXPECT_EQ(boleto.DataArquivo, DataBoleto(2025, 3, 14));
  EXPECT_EQ(boleto.NumeroArquivo, 42);
  EXPECT_EQ(boleto.Cedente.Nome, "EMPRESA DO ARQUIVO" + std::string(12, ' '));  // the 30 positions as read
  EXPECT_EQ(boleto.Cedente.Conta, "00013000123");
  EXPECT_EQ(boleto.Cedente.CodigoCedente, "001234567");
  ASSERT_EQ(boleto.ListadeBoletos().size(), 2u);
  const TFiscTitulo& t = *boleto.ListadeBoletos()[0];
  EXPECT_EQ(t.NossoNumero, "000000000001");
  EXPECT_EQ(t.Carteira, "001");
  EXPECT_EQ(t.OcorrenciaOriginal.Tipo, T::toRetornoRegistroRecusado);
  // The reasons are read in pairs of characters: 08, blank, 00, x with a blank, and 11. Blank, 00
  // and what is not a number are left out, and the rest keep their order.
  EXPECT_EQ(t.MotivoRejeicaoComando, (std::vector<std::string>{"08", "11"}));
  EXPECT_EQ(t.DescricaoMotivoRejeicaoComando[0], "Nosso numero invalido");
  EXPECT_EQ(t.NumeroDocumento, "NF1            ");
  EXPECT_EQ(t.Vencimento, DataBoleto(2025, 4, 10));
  EXPECT_EQ(t.ValorDocumento, 1000000);
  EXPECT_EQ(t.Sacado.Pessoa, TFiscPessoa::pFisica);
  EXPECT_EQ(t.Sacado.CNPJCPF, "12345678909");
  EXPECT_EQ(t.Sacado.NomeSacado, "JOSE");
  EXPECT_EQ(t.ValorDespesaCobranca, 25000);
  EXPECT_DOUBLE_EQ(t.ValorMoraJuros, 1.5);  // the U before the first T was skipped
  EXPECT_EQ(t.ValorPago, 1015000);
  EXPECT_EQ(t.DataCredito, DataBoleto(2025, 4, 12));
  EXPECT_EQ(t.QrCode.url, "pix.banco.com.br/qr/v2/abc");
  EXPECT_EQ(t.QrCode.txId, "TXID0001");
  TFiscBRCode decoded;
  decoded.SetAsString(t.QrCode.emv);
  EXPECT_EQ(decoded.URL(), "pix.banco.com.br/qr/v2/abc");
  EXPECT_EQ(decoded.MerchantCity(), "SAO PAULO");
  const TFiscTitulo& u = *boleto.ListadeBoletos()[1];
  EXPECT_EQ(u.OcorrenciaOriginal.Tipo, T::toRetornoLiquidado);
  EXPECT_EQ(u.DescricaoMotivoRejeicaoComando, std::vector<std::string>{"04-Compensação eletrônica"});
  EXPECT_EQ(Layout().TamanhoMaximoNossoNum, 12);

  boleto.LerNossoNumeroCompleto = true;
  const std::string complete = File({Header(), SegT("02", "1234567890123", ""), Trailer()});
  boleto.LerRetorno(&complete);
  EXPECT_EQ(boleto.ListadeBoletos()[0]->NossoNumero, "1234567890123");
  EXPECT_EQ(Layout().TamanhoMaximoNossoNum, 12);
}

// A short agency in the file is stored zero-filled, as the company's setter
// keeps it.
TEST_F(SantanderReturn, ShortAgencyIsStoredZeroFilled) {
  boleto.Cedente.SetAgencia("123");
  std::string header = Header();
  header.replace(32, 4, " 123");
  const std::string file = File({header, SegT("06", "1", ""), Trailer()});
  boleto.LerRetorno(&file);
  EXPECT_EQ(boleto.Cedente.Agencia, "0123");
  EXPECT_EQ(boleto.Cedente.AgenciaDigito, "5");
  EXPECT_EQ(boleto.Cedente.Conta, "00013000123");
  EXPECT_EQ(boleto.ListadeBoletos().size(), 1u);
}

TEST_F(SantanderReturn, Refusals) {
  boleto.NomeArqRetorno = "ret.ret";
  std::vector<std::string> other{Header(), Trailer()};
  other[0].replace(0, 3, "341");
  EXPECT_EQ(Message([&] { Layout().LerRetorno240(other); }),
            "ret.retnão é um arquivo de retorno do banco\r\nBANCO SANTANDER");
  EXPECT_NE(Message([&] { Layout().LerRetorno240({Header(), SegT("02", "1", "")}); }).find("trailer"),
            std::string::npos);
  boleto.Cedente.Agencia = "9999";
  boleto.CriarTituloNaLista();
  EXPECT_NE(Message([&] { Layout().LerRetorno240({Header(), Trailer()}); }).find("não correspondem"),
            std::string::npos);
  EXPECT_EQ(boleto.ListadeBoletos().size(), 1u);  // refused before the list was cleared

  // Read into the company, an invalid document raises and changes nothing.
  boleto.LeCedenteRetorno = true;
  boleto.Cedente.TipoInscricao = TFiscPessoa::pFisica;
  std::string invalid = Header();
  invalid.replace(18, 14, "11222333000180");
  EXPECT_NE(Message([&] { Layout().LerRetorno240({invalid, Trailer()}); }).find("CNPJ"), std::string::npos);
  EXPECT_EQ(boleto.ListadeBoletos().size(), 1u);
  EXPECT_EQ(boleto.Cedente.TipoInscricao, TFiscPessoa::pFisica);
  EXPECT_EQ(boleto.Cedente.CNPJCPF, "11.222.333/0001-81");
  EXPECT_EQ(boleto.Cedente.Agencia, "9999");
  boleto.LeCedenteRetorno = false;

  // An amount that is not a number reads as 0.
  std::string bad = SegT("06", "1", "");
  bad.replace(77, 15, "00000000001000X");
  boleto.Cedente.Agencia = "1234";
  Layout().LerRetorno240({Header(), bad, Trailer()});
  ASSERT_EQ(boleto.ListadeBoletos().size(), 1u);
  EXPECT_EQ(boleto.ListadeBoletos()[0]->ValorDocumento, 0);

  // An account that only ends like the company's is another company's.
  std::string outra = Header();
  // Columns 38 to 46 become 000000123, the same nine digits that end 99000000123; the zero-filled
  // 00000000123 is what differs.
  outra.replace(37, 9, "000000123");
  boleto.Cedente.SetConta("99000000123");
  EXPECT_EQ(Message([&] { Layout().LerRetorno240({outra, Trailer()}); }),
            "Agencia: 1234 \\ Conta: 00000000123 do arquivo não correspondem aos dados do Cedente!");
}

}  // namespace
}  // namespace quinvo::boleto
