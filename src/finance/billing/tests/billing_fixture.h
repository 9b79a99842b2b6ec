#pragma once
// One database for the billing suites with the tables billing reads and
// writes, emptied before each test; the program's root below
// test-output/billing (where the remittances, listings and reports land),
// the banks installed and small writers of accounts, sales and clients.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "boleto/banks/banks.h"
#include "core/company/testing/company_row.h"
#include "core/system/globals.h"
#include "finance/billing/data/single_slip.h"
#include "finance/billing/data/sql_record.h"
#include "finance/billing/slip_setup.h"
#include "fiscal_module/forms/md_comum.h"
#include "platform/base/clock.h"
#include "platform/base/text.h"
#include "platform/os/paths.h"
#include "registries/testing/registry_test.h"
#include "platform/base/testing/test_output.h"

#define QUINVO_TABELAS_COBRANCA_TESTE                                                                            \
  "ConfigBoletos", "CtrlFaturamento", "Vendas", "VendasFatura", "CadClientes", "CadClientesCob", "ContaCorrente", \
      "BOLETOSAPIWS", "ConfigBoletosAPIWS", "ConfigBoletosAPICred", "ConfigBoletosWSCred", "CadClientesContatosExt", \
      "VendasURLPagto", "ConfigPagarme", "CadEmail", "CadBancos", "PermissoesMod", "CadAtalhos", "Permissoes",     \
      "ConfigPaginaBLPI", "ConfigCorpoBLPI", "ConfigContaBLPI", "ConfigPaginaDP", "ConfigCorpoDP", "CadEmailDig",      \
      "CadEmpresas", "Customizacao"

namespace quinvo::billing::testing {

namespace fs = std::filesystem;

inline fs::path Saida(const std::string& sub = {}) {
  return quinvo::test_output::Folder(sub.empty() ? std::string("billing") : "billing/" + sub);
}

inline std::string Ler(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

inline std::vector<std::string> Linhas(const std::string& texto, const std::string& fim = "\r\n") {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < texto.size()) {
    size_t j = texto.find(fim, i);
    if (j == std::string::npos) j = texto.size();
    out.push_back(texto.substr(i, j - i));
    i = j + fim.size();
  }
  return out;
}

class CobrancaTest : public registries::testing::RegistryTest<CobrancaTest> {
 public:
  static tabledata::BancoTeste* Create() { return new tabledata::BancoTeste({QUINVO_TABELAS_COBRANCA_TESTE}); }
  static std::vector<std::string> Tables() { return {QUINVO_TABELAS_COBRANCA_TESTE}; }

 protected:
  void SetUp() override {
    RegistryTest::SetUp();
    boleto::InstalarBancos();
    paths::SetRoot(Saida());
    // The company of Empresa() stored in its row and loaded as the start-up does.
    company_testing::MantemReforma(
        [] { company_testing::GravaECarregaCampos(*MD->ZConnection1, text::Split(Empresa(), '|')); });
  }
  // The shared text-report engines outlive the test: a print hook a test set (often catching its own
  // locals) goes with it, so a later test's print never writes into a finished test's stack.
  void TearDown() override {
    if (MD_Comum) {
      MD_Comum->RDprint1->Saida = nullptr;
      MD_Comum->RDprint2->Saida = nullptr;
    }
    paths::ResetRoot();
    TextoEmpresa.clear();
  }

  // The edition of the installation (ExibirModulos, "Velquor"; empty for
  // none) stored in the settings row and loaded as the start-up does.
  static void Edicao(const std::string& exibir_modulos) {
    company_testing::GravaECarregaCustomizacaoMenu(*MD->ZConnection1,
                                                   "ExibirModulos = " + company_testing::LiteralSQL(exibir_modulos));
  }

  // A CNAB single slip of 80,00 to client 1, due 10/04/2025, on Sicoob.
  PedidoAvulso PedidoAvulsoCNAB() {
    PedidoAvulso p;
    p.CodEmpresa = 1;
    p.NumBancoCaixa = "756";
    p.Vencimento = Date{2025, 4, 10};
    p.NumeroDocumento = "AV-77";
    p.Valor = 80;
    p.Cliente = LerPagador(*MD->ZConnection1, 1);
    p.NomeSacado = "CLIENTE UM";
    p.CamposEmpresa = Empresa();
    p.NomeEmpresa = "EMPRESA MODELO LTDA";
    p.Hoje = Date{2025, 3, 14};
    p.Agora = EncodeDateTime(2025, 3, 14, 9, 30, 0);
    return p;
  }

  // The company settings string: name, CNPJ, state, city, street, number,
  // district, CEP and the phone fields.
  static std::string Empresa() {
    std::vector<std::string> f(120);
    f[0] = "1";
    f[1] = "EMPRESA MODELO LTDA";
    f[3] = "12345678000195";
    f[7] = "SP";
    f[9] = "SAO PAULO";
    f[11] = "RUA DAS FLORES";
    f[12] = "100";
    f[14] = "CENTRO";
    f[15] = "01001000";
    f[16] = "11";
    f[17] = "3333-4444";
    f[18] = "11";
    f[19] = "3333-4444";
    std::string s;
    for (size_t i = 0; i < f.size(); ++i) s += (i ? "|" : "") + f[i];
    return s;
  }

  // A Sicoob account of company 1 with remittances below remessa/<conta>.
  int Conta(const std::string& conta = "12345", const std::string& agrupar = "Não", int num_remessa = 10,
            const std::string& layout = "240", const std::string& banco = "756", const std::string& proximo = "1",
            const std::string& fim = "999999", const std::string& associar = "N", const std::string& api = "N") {
    return registries::sql::Insert(
        Conn(), "ConfigBoletos",
        {{"CodEmpresa", 1},
         {"NumBanco", banco},
         {"Agencia", "3069"},
         {"DigitoAg", "0"},
         {"ContaCorrente", conta},
         {"DigitoCC", "6"},
         {"CodigoCedente", "123456"},
         {"Convenio", "123456"},
         {"Modalidade", "01"},
         {"Aceite", "NÃO"},
         {"Carteira", "1"},
         {"Cedente", "EMPRESA MODELO LTDA"},
         {"CPF_CNPJ", "12.345.678/0001-95"},
         {"AssociarNNNF", associar},
         {"NossoNumeroInicio", "1"},
         {"NossoNumeroFim", fim},
         {"NossoNumeroProximo", proximo},
         {"Layout", layout},
         {"NumRemessa", num_remessa},
         {"TipoCarteira", "COM REGISTRO"},
         {"CaminhoRemessa", "C:\\Quinvo\\remessa\\" + conta},
         {"AgruparRemessa", agrupar},
         {"UsarAPIWS", api},
         {"CodigoMoraJuros", "Isento"},
         {"PercentualMulta", 2.0},
         {"LayoutVersaoArquivo", 0}},
        "IDPK");
  }

  void Cliente(int cod, const std::string& nome, const std::string& doc = "123.456.789-09") {
    registries::sql::Insert(Conn(), "CadClientes",
                            {{"CodCliente", cod},
                             {"Nome", nome},
                             {"Tipo", doc.size() > 14 ? "J" : "F"},
                             {"CPF_CNPJ", doc},
                             {"Endereco_NF", "RUA A"},
                             {"Numero_NF", "10"},
                             {"Bairro_NF", "CENTRO"},
                             {"Cidade_NF", "SAO PAULO"},
                             {"UF_NF", "SP"},
                             {"Cep_NF", "01001000"},
                             {"CadastroDDA", "N"}});
  }

  // A stored NF-e sale with its installments and their slip receivables.
  void Venda(int numero, int nfe, int cliente, const std::vector<double>& parcelas, const std::string& cobranca = "B") {
    registries::sql::Insert(Conn(), "Vendas",
                            {{"NumeroVenda", numero},
                             {"CodEmpresa", 1},
                             {"NumeroCli", cliente},
                             {"Nome", "CLIENTE " + std::to_string(cliente)},
                             {"NumeroNFe", nfe},
                             {"Situacao", "NF"},
                             {"TotalGeral", 0.0}});
    for (size_t i = 0; i < parcelas.size(); ++i) {
      const std::string fat = std::to_string(nfe) + static_cast<char>('A' + i);
      const Date venc{2025, 4, static_cast<int>(10 + i)};
      registries::sql::Insert(Conn(), "VendasFatura",
                              {{"NumeroVenda", numero}, {"NumeroFat", fat}, {"VencimentoFat", venc}, {"ValorFat", parcelas[i]}});
      registries::sql::Insert(Conn(), "CtrlFaturamento",
                              {{"NumeroVenda", numero},
                               {"NumeroCli", cliente},
                               {"CodEmpresa", 1},
                               {"Cobranca", cobranca},
                               {"Emissao", Date{2025, 3, 14}},
                               {"NumeroFat", fat},
                               {"VencimentoFat", venc},
                               {"ValorFat", parcelas[i]},
                               {"Pago", "N"}});
    }
  }

  ScopedClock relogio_{EncodeDateTime(2025, 3, 14, 9, 30, 0)};
};

}  // namespace quinvo::billing::testing
