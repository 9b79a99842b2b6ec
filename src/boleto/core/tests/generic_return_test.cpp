#include <gtest/gtest.h>

#include <functional>

#include "boleto/core/boleto.h"
#include "boleto/testing/message.h"

namespace quinvo::boleto {
namespace {

std::string Message(const std::function<void()>& f) { return testing::MessageOf<EFiscBoleto>(f); }

class BankLayout : public TFiscBancoClass {
 public:
  explicit BankLayout(TFiscBanco* owner) : TFiscBancoClass(owner) {
    Numero = 756;
    Nome = "BANCO TESTE";
    TamanhoCarteira = 1;
  }
  std::string CodMotivoRejeicaoToDescricao(TFiscTipoOcorrencia, int motivo) override {
    return "motivo " + std::to_string(motivo);
  }
  std::string CodMotivoRejeicaoToDescricao(TFiscTipoOcorrencia, const std::string& motivo) override {
    return "texto " + motivo;
  }
  void LerRetorno400Transacao4(TFiscTitulo* titulo, const std::string& linha) override {
    if (titulo) titulo->Mensagem.push_back(linha.substr(1, 5));
  }
};

// A 240 line with the given fields put in place (1-based positions).
std::string Line(std::initializer_list<std::pair<size_t, std::string>> fields) {
  std::string l(240, ' ');
  for (const auto& [pos, value] : fields) l.replace(pos - 1, value.size(), value);
  return l;
}

class GenericReturn240 : public ::testing::Test {
 protected:
  void SetUp() override {
    boleto.Banco().DefinirBancoClass(std::make_unique<BankLayout>(&boleto.Banco()));
    boleto.NomeArqRetorno = "ret.ret";
    // As the component sets it when it recognises a CNAB 240 file.
    boleto.LayoutRemessa = TFiscLayoutRemessa::c240;
    boleto.Cedente.CNPJCPF = "11.222.333/0001-81";
    boleto.Cedente.Agencia = "3069";
    boleto.Cedente.Conta = "0012345";
  }
  std::vector<std::string> File(std::vector<std::string> details, bool trailer = true) {
    std::vector<std::string> lines{Line({{1, "756"}, {8, "0"}, {19, "11222333000181"}, {143, "2"},
                                         {144, "05032024"}, {158, "000012"}})};
    lines.insert(lines.end(), details.begin(), details.end());
    if (trailer) lines.push_back(Line({{1, "756"}, {4, "9999"}, {8, "9"}}));
    return lines;
  }
  std::string Read(const std::vector<std::string>& lines) {
    return Message([&] { boleto.Banco().BancoClass().LerRetorno240(lines); });
  }
  TFiscBoleto boleto;
};

const std::string kT = Line({{8, "3"}, {14, "T"}, {16, "06"}, {39, "1"}, {46, "0000000027"}, {58, "1"}, {59, "DOC-1"},
                             {74, "23022025"}, {82, "000000000123456"}, {106, "SEU-1"}, {214, "0400 7"}});
const std::string kU = Line({{8, "3"}, {14, "U"}, {18, "000000000000150"}, {78, "000000000123606"},
                             {138, "24022025"}, {146, "00000000"}});

TEST_F(GenericReturn240, ReadsSegmentsTAndU) {
  ASSERT_EQ(Read(File({kU, kT, kU})), "");  // a U before any T is ignored
  EXPECT_EQ(boleto.DataArquivo, DataBoleto(2024, 3, 5));
  EXPECT_EQ(boleto.NumeroArquivo, 12);
  ASSERT_EQ(boleto.ListadeBoletos().size(), 1u);
  const TFiscTitulo& t = *boleto.ListadeBoletos()[0];
  EXPECT_EQ(t.NossoNumero, "0000000027");
  // Both as the fields hold them, blanks included.
  EXPECT_EQ(t.NumeroDocumento, "DOC-1" + std::string(10, ' '));
  EXPECT_EQ(t.SeuNumero, "SEU-1" + std::string(20, ' '));
  EXPECT_EQ(t.Carteira, "1");
  EXPECT_EQ(t.Vencimento, DataBoleto(2025, 2, 23));
  EXPECT_EQ(t.ValorDocumento, 12345600);
  EXPECT_EQ(t.ValorRecebido, 12360600);
  EXPECT_DOUBLE_EQ(t.ValorMoraJuros, 1.5);
  EXPECT_EQ(t.DataOcorrencia, DataBoleto(2025, 2, 24));
  EXPECT_EQ(t.DataCredito, 0);  // zeros leave the date unset
  // Reasons: "00" and blank pairs are skipped, the others kept as read
  // and described by their number.
  EXPECT_EQ(t.MotivoRejeicaoComando, (std::vector<std::string>{"04", " 7"}));
  EXPECT_EQ(t.DescricaoMotivoRejeicaoComando, (std::vector<std::string>{"motivo 4", "motivo 7"}));
}

TEST_F(GenericReturn240, Refusals) {
  EXPECT_NE(Read(File({kT}, false)).find("trailer"), std::string::npos);  // cut before its trailer
  // An amount that does not parse, like a blank one, reads 0.
  for (const std::string& campo : {std::string("0000000001234X6"), std::string(15, ' ')}) {
    std::string bad = kT;
    bad.replace(81, 15, campo);
    EXPECT_EQ(Read(File({bad})), "");
    EXPECT_EQ(boleto.ListadeBoletos()[0]->ValorDocumento, 0);
  }
  std::string carac = kT;
  carac.replace(57, 1, "4");
  ASSERT_EQ(Read(File({carac})), "");
  EXPECT_EQ(boleto.ListadeBoletos()[0]->CaracTitulo, TFiscCaracTitulo::tcDescontada);
  // The characteristic is a digit: a letter or a blank raises the
  // integer-conversion error itself, not a slip error.
  auto conversao = [&](const std::vector<std::string>& lines) {
    return testing::MessageOf<dfe::EConvertError>([&] { boleto.Banco().BancoClass().LerRetorno240(lines); });
  };
  carac.replace(57, 1, "X");
  EXPECT_EQ(conversao(File({carac})), "'X' não é um valor inteiro válido");
  carac.replace(57, 1, " ");
  EXPECT_EQ(conversao(File({carac})), "' ' não é um valor inteiro válido");

  std::vector<std::string> other = File({kT});
  other[0].replace(0, 3, "001");
  EXPECT_EQ(Read(other), "ret.retnão é um arquivo de retorno do BANCO TESTE");
  boleto.Cedente.CNPJCPF = "52998224725";
  EXPECT_EQ(Read(File({kT})), "CNPJ\\CPF: 11222333000181 do arquivo não corresponde aos dados do Cedente!");
}

TEST_F(GenericReturn240, OwnershipCheck) {
  TFiscBancoClass& layout = boleto.Banco().BancoClass();
  EXPECT_TRUE(layout.ValidarDadosRetorno("3069", "12345", "", false));
  boleto.Cedente.Conta = "12345";
  EXPECT_EQ(Message([&] { layout.ValidarDadosRetorno("3069", "0012345", "", false); }),
            "Agencia: 3069 \\ Conta: 0012345 do arquivo não correspondem aos dados do Cedente!");
  boleto.Cedente.CodigoCedente = "0012345";
  EXPECT_TRUE(layout.ValidarDadosRetorno("03069", "12345", "", true));
  boleto.LeCedenteRetorno = true;
  EXPECT_TRUE(layout.ValidarDadosRetorno("1", "2", "3", true));
}

// With the beneficiary taken from the file, its branch and account digits
// come from positions 58 and 71 of the header; the CNAB 400 layout has no
// such positions and says so.
TEST_F(GenericReturn240, BeneficiaryDigitsFromTheHeader) {
  boleto.LeCedenteRetorno = true;
  std::vector<std::string> lines = File({kT});
  lines[0].replace(52, 19, "030695000001234567");
  lines[0].replace(70, 1, "8");
  ASSERT_EQ(Read(lines), "");
  EXPECT_EQ(boleto.Cedente.Agencia, "03069");
  EXPECT_EQ(boleto.Cedente.AgenciaDigito, "5");
  EXPECT_EQ(boleto.Cedente.Conta, "000001234567");
  EXPECT_EQ(boleto.Cedente.ContaDigito, "8");
  // A blank digit is taken as the file has it.
  lines[0].replace(57, 1, " ");
  lines[0].replace(70, 1, " ");
  ASSERT_EQ(Read(lines), "");
  EXPECT_EQ(boleto.Cedente.AgenciaDigito, " ");
  EXPECT_EQ(boleto.Cedente.ContaDigito, " ");

  TFiscBancoClass& layout = boleto.Banco().BancoClass();
  boleto.LayoutRemessa = TFiscLayoutRemessa::c400;
  EXPECT_EQ(Message([&] { layout.DefinePosicaoAgenciaDigiretorno(); }),
            "Método DefinePosicaoAgenciaDigiretorno  não implementado CNAB400!");
  EXPECT_EQ(Message([&] { layout.DefinePosicaoContaDigitoRetorno(); }),
            "Método DefinePosicaoContaDigitoRetorno  não implementado CNAB400!");
}

// A 400 line with the given fields put in place (1-based positions).
std::string Line400(std::initializer_list<std::pair<size_t, std::string>> fields) {
  std::string l(400, ' ');
  for (const auto& [pos, value] : fields) l.replace(pos - 1, value.size(), value);
  return l;
}

class GenericReturn400 : public GenericReturn240 {
 protected:
  void SetUp() override {
    GenericReturn240::SetUp();
    boleto.LayoutRemessa = TFiscLayoutRemessa::c400;
    boleto.Cedente.CodigoCedente = "4711";
    boleto.Banco().BancoClass().TamanhoConta = 7;
  }
  std::string Header() {
    return Line400({{1, "02RETORNO"}, {27, "00000000000000004711"}, {47, "EMPRESA"}, {77, "756"},
                    {95, "050324"}, {109, "00042"}, {380, "060324"}});
  }
  // A type 1 detail: occurrence, reasons at 319 and the acceptance flag at 295.
  std::string Detail(const std::string& ocorrencia, const std::string& motivos, const std::string& aceite = " ") {
    return Line400({{1, "102"},
                    {4, "11222333000181"},
                    {22, "1"},
                    {26, "3069"},
                    {30, "0012345"},
                    {37, "6"},
                    {38, "SEU-1"},
                    {71, "0000000027"},
                    {109, ocorrencia},
                    {111, "060324DOC-1"},
                    {147, "2302250000000123456"},
                    {166, "0013069"},
                    {176, "0000000000250"},
                    {254, "0000000123606"},
                    {267, "0000000000150"},
                    {295, aceite},
                    {296, "070324"},
                    {319, motivos}});
  }
  std::string Read(const std::vector<std::string>& lines) {
    return Message([&] { boleto.Banco().BancoClass().LerRetorno400(lines); });
  }
  std::string Trailer() { return Line400({{1, "9"}}); }
};

TEST_F(GenericReturn400, ReadsDetailsAndTheirReasons) {
  const std::vector<std::string> lines{Header(),
                                       Detail("06", "04  00AB"),
                                       Line400({{1, "4"}, {2, "EXTRA"}}),
                                       Detail("03", ""),
                                       Detail("19", "", "A"),
                                       Detail("19", "", "X"),
                                       Line400({{1, "7"}}),
                                       Trailer()};
  ASSERT_EQ(Read(lines), "");
  EXPECT_EQ(boleto.NumeroArquivo, 42);
  EXPECT_EQ(boleto.DataArquivo, DataBoleto(2024, 3, 5));
  EXPECT_EQ(boleto.DataCreditoLanc, DataBoleto(2024, 3, 6));
  EXPECT_EQ(boleto.Cedente.TipoInscricao, TFiscPessoa::pJuridica);
  ASSERT_EQ(boleto.ListadeBoletos().size(), 4u);
  const TFiscTitulo& t = *boleto.ListadeBoletos()[0];
  EXPECT_EQ(t.NossoNumero, "0000000027");
  EXPECT_EQ(t.Carteira, "1");
  EXPECT_EQ(t.NumeroDocumento, "DOC-1     ");
  EXPECT_EQ(t.Vencimento, DataBoleto(2025, 2, 23));
  EXPECT_EQ(t.ValorDocumento, 12345600);
  EXPECT_EQ(t.ValorRecebido, 12360600);
  EXPECT_EQ(t.ValorPago, 12360600);
  EXPECT_EQ(t.ValorDespesaCobranca, 25000);
  EXPECT_DOUBLE_EQ(t.ValorMoraJuros, 1.5);
  EXPECT_EQ(t.Liquidacao.Banco, 1);
  EXPECT_EQ(t.Liquidacao.Agencia, "3069");
  EXPECT_EQ(t.DataCredito, DataBoleto(2024, 3, 7));
  EXPECT_EQ(t.Mensagem, std::vector<std::string>{"EXTRA"});  // the type 4 line went to its title
  EXPECT_EQ(t.MotivoRejeicaoComando, (std::vector<std::string>{"04", "AB"}));
  EXPECT_EQ(t.DescricaoMotivoRejeicaoComando, (std::vector<std::string>{"motivo 4", "texto AB"}));
  const struct {
    size_t title;
    const char* code;
    const char* text;
  } first[] = {{1, "00", "Sem Motivo"}, {2, "A", "A - Aceito"}, {3, "X", "D - Desprezado"}};
  for (const auto& f : first) {
    const TFiscTitulo& u = *boleto.ListadeBoletos()[f.title];
    EXPECT_EQ(u.MotivoRejeicaoComando, std::vector<std::string>{f.code}) << f.title;
    EXPECT_EQ(u.DescricaoMotivoRejeicaoComando, std::vector<std::string>{f.text}) << f.title;
  }
}

TEST_F(GenericReturn400, Refusals) {
  std::vector<std::string> lines{Header(), Detail("06", ""), Trailer()};
  lines[0].replace(76, 3, "001");
  EXPECT_EQ(Read(lines), "ret.retnão é um arquivo de retorno do BANCO TESTE");
  lines[0] = Header();
  EXPECT_NE(Read({lines[0], lines[1]}).find("trailer"), std::string::npos);
  boleto.Cedente.CodigoCedente = "4712";
  EXPECT_EQ(Read(lines), "Código da Empresa do arquivo inválido");
  boleto.Cedente.CodigoCedente = "4711";
  boleto.Cedente.Conta = "99";
  EXPECT_EQ(Read(lines), "Agencia: 3069 \\ Conta: 0012345 do arquivo não correspondem aos dados do Cedente!");
  boleto.LeCedenteRetorno = true;
  ASSERT_EQ(Read(lines), "");
  EXPECT_EQ(boleto.Cedente.Conta, "0012345");
  EXPECT_EQ(boleto.Cedente.ContaDigito, "6");
  EXPECT_EQ(boleto.Cedente.CNPJCPF, "11.222.333/0001-81");  // through the beneficiary's setter
  EXPECT_EQ(boleto.Cedente.Nome, "EMPRESA");
  // A document of the file that does not validate leaves the beneficiary's.
  lines[1].replace(3, 14, "11222333000199");
  ASSERT_EQ(Read(lines), "");
  EXPECT_EQ(boleto.Cedente.CNPJCPF, "11.222.333/0001-81");
}

TEST_F(GenericReturn400, AmountsThatDoNotParseReadZero) {
  std::string d = Detail("06", "");
  d.replace(152, 13, "00000001234X6");
  ASSERT_EQ(Read({Header(), d, Trailer()}), "");
  EXPECT_EQ(boleto.ListadeBoletos()[0]->ValorDocumento, 0);
  EXPECT_EQ(boleto.ListadeBoletos()[0]->ValorRecebido, 12360600);
}

// The file's texts become the program's: a file in the system code page
// and one saved as UTF-8 give the same title, a character the code page
// lacks becoming "?"; the program's own texts are left as they are.
TEST_F(GenericReturn400, TheFilesTextsBecomeTheProgramsText) {
  boleto.Cedente.Nome = "AÇÚCAR LTDA";
  auto arquivo = [&](const std::string& seuNumero) {
    std::string d = Detail("06", "");
    d.replace(37, 25, seuNumero + std::string(25 - 5, ' '));
    return Header() + "\r\n" + d + "\r\n" + Trailer() + "\r\n";
  };
  const std::string esperado = "JOÃO?" + std::string(20, ' ');
  for (const std::string& texto : {arquivo("JO\xC3O?"), arquivo("JO\xC3\x83O\xC5\x81")}) {
    ASSERT_EQ(Message([&] { boleto.LerRetorno(&texto); }), "");
    ASSERT_EQ(boleto.ListadeBoletos().size(), 1u);
    const TFiscTitulo& t = *boleto.ListadeBoletos()[0];
    EXPECT_EQ(t.SeuNumero, esperado);
    EXPECT_EQ(t.NumeroDocumento, "DOC-1     ");  // the positions after the name hold
    EXPECT_EQ(t.ValorDocumento, 12345600);
    EXPECT_EQ(boleto.Cedente.Nome, "AÇÚCAR LTDA");
  }
  // The beneficiary taken from the file.
  boleto.LeCedenteRetorno = true;
  std::string h = Header();
  h.replace(46, 9, "S\xC3O PAULO");
  const std::string texto = h + "\r\n" + Detail("06", "") + "\r\n" + Trailer();
  ASSERT_EQ(Message([&] { boleto.LerRetorno(&texto); }), "");
  EXPECT_EQ(boleto.Cedente.Nome, "SÃO PAULO");
}

// A reason code is kept as the file has it: one that is not all digits
// ("4 ") is looked up by its text, a blank pair after the first is "00" and
// adds nothing.
TEST_F(GenericReturn400, ReasonCodesAsTheFileHasThem) {
  ASSERT_EQ(Read({Header(), Detail("06", "4 0700  X "), Trailer()}), "");
  const TFiscTitulo& t = *boleto.ListadeBoletos()[0];
  EXPECT_EQ(t.MotivoRejeicaoComando, (std::vector<std::string>{"4 ", "07", "X "}));
  EXPECT_EQ(t.DescricaoMotivoRejeicaoComando, (std::vector<std::string>{"texto 4 ", "motivo 7", "texto X "}));
}

}  // namespace
// A file whose header document does not validate, read with the
// beneficiary taken from the file, stops with the validator's own error.
TEST(GenericReturn240Document, AHeaderDocumentThatDoesNotValidateRaisesTheValidatorsError) {
  TFiscBoleto boleto;
  boleto.Banco().DefinirBancoClass(std::make_unique<BankLayout>(&boleto.Banco()));
  boleto.LeCedenteRetorno = true;
  std::string esperado;
  try {
    TFiscCedente outro;
    outro.SetCNPJCPF("11222333000100");
  } catch (const std::exception& e) {
    esperado = e.what();
  }
  ASSERT_FALSE(esperado.empty());
  const std::vector<std::string> lines{Line({{1, "756"}, {8, "0"}, {19, "11222333000100"}, {143, "2"}}), kT,
                                       Line({{1, "756"}, {4, "9999"}, {8, "9"}})};
  try {
    boleto.Banco().BancoClass().LerRetorno240(lines);
    FAIL() << "the reading went on";
  } catch (const std::exception& e) {
    EXPECT_EQ(std::string(e.what()), esperado);
  }
}

}  // namespace quinvo::boleto
