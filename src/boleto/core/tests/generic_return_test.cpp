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

const std::string kT = Line({{8, "3"}, {14, "T"}, {16, "06"}, {39, "1"}, {46, "0000000027"}, {59, "DOC-1"},
                             {74, "23022025"}, {82, "000000000123456"}, {106, "SEU-1"}});
const std::string kU = Line({{8, "3"}, {14, "U"}, {18, "000000000000150"}, {78, "000000000123606"},
                             {138, "24022025"}, {146, "00000000"}});

TEST_F(GenericReturn240, ReadsSegmentsTAndU) {
  ASSERT_EQ(Read(File({kU, kT, kU})), "");  // a U before any T is ignored
  EXPECT_EQ(boleto.DataArquivo, DataBoleto(2024, 3, 5));
  EXPECT_EQ(boleto.NumeroArquivo, 12);
  ASSERT_EQ(boleto.ListadeBoletos().size(), 1u);
  const TFiscTitulo& t = *boleto.ListadeBoletos()[0];
  EXPECT_EQ(t.NossoNumero, "0000000027");
  EXPECT_EQ(t.NumeroDocumento, "DOC-1");
  EXPECT_EQ(t.SeuNumero, "SEU-1");
  EXPECT_EQ(t.Carteira, "1");
  EXPECT_EQ(t.Vencimento, DataBoleto(2025, 2, 23));
  EXPECT_EQ(t.ValorDocumento, 12345600);
  EXPECT_EQ(t.ValorRecebido, 12360600);
  EXPECT_DOUBLE_EQ(t.ValorMoraJuros, 1.5);
  EXPECT_EQ(t.DataOcorrencia, DataBoleto(2025, 2, 24));
  EXPECT_EQ(t.DataCredito, 0);  // zeros leave the date unset
}

TEST_F(GenericReturn240, Refusals) {
  EXPECT_NE(Read(File({kT}, false)).find("trailer"), std::string::npos);  // cut before its trailer
  std::string bad = kT;
  bad.replace(81, 15, "0000000001234X6");
  EXPECT_EQ(Read(File({bad})), "Valor inválido na linha 2, posição 82: \"0000000001234X6\"");
  std::string blank = kT;
  blank.replace(81, 15, std::string(15, ' '));
  EXPECT_EQ(Read(File({blank})), "");
  EXPECT_EQ(boleto.ListadeBoletos()[0]->ValorDocumento, 0);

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

}  // namespace
}  // namespace quinvo::boleto
