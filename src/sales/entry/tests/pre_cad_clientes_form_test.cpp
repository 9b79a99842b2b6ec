#include "sales/entry/forms/pre_cad_clientes_form.h"

#include <gtest/gtest.h>

#include "core/data/md.h"
#include "core/forms/module_registry.h"
#include "core/system/globals.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "registries/common/sql_rows.h"
#include "registries/testing/cep_mock.h"
#include "sales/entry/tests/entry_fixture.h"

namespace quinvo::sales::entry {
namespace {

using ui::testing::Click;
using ui::testing::Type;

class PreCadastro : public testing::VendasTest {
 protected:
  void SetUp() override {
    VendasTest::SetUp();
    UsuarioLogado.clear();
    IDPKUsuarioLogado = 0;
    f_ = new TPreCadClientesForm1(nullptr);
    f_->OnClienteGravado = [this](const std::string& c) { devolvido_ = c; };
    f_->Show();
  }
  void TearDown() override {
    delete f_;
    MD->ZQyCadClientes->Close();
    UsuarioLogado.clear();
    IDPKUsuarioLogado = 0;
    VendasTest::TearDown();
  }
  ui::testing::ScriptedDialogs dialogs_;
  TPreCadClientesForm1* f_ = nullptr;
  std::string devolvido_;
};

TEST_F(PreCadastro, NewClientWithItsRowsAndTheUsersSeller) {
  EXPECT_TRUE(core::ModuloRegistrado("TPreCadClientesForm1"));  // the client page's "Pré-cadastrar cliente"
  Click(f_->SpeedButton3);
  EXPECT_EQ(dialogs_.LastText(), "É necessário preencher a Razão Social");
  Type(f_->Edit1, "mercado novo");
  Click(f_->SpeedButton3);
  EXPECT_EQ(dialogs_.LastText(), "É necessário preencher o CPF/CNPJ");
  Type(f_->Edit3, "12345678909");
  EXPECT_EQ(f_->Edit3->Text(), "123.456.789-09");
  ui::testing::FocusTo(f_->Edit5);
  EXPECT_FALSE(dialogs_.Shown("CPF inválido!"));
  Type(f_->Edit5, "sp");
  Type(f_->Edit7, "rua das flores");
  Type(f_->Edit12, "3550308");
  ui::testing::Pick(f_->ComboBox1, "9-NÃO CONTRIBUINTE");
  // The taxpayer query fills the whole registration, beyond what the box takes typed.
  f_->Edit4->SetText("110042490114");
  Exec("INSERT INTO CadVendedores (CodVendedor, Vendedor, IDPKPermissoes) VALUES (4, 'ANA', 50)");
  UsuarioLogado = "ANA";
  IDPKUsuarioLogado = 50;
  Tela(f_, "PreCadClientesForm1");
  Click(f_->SpeedButton3);
  ASSERT_EQ(Count("CadClientes"), 1);
  const std::string codigo = Value("SELECT CodCliente FROM CadClientes");
  EXPECT_EQ(devolvido_, codigo);
  EXPECT_EQ(f_->CodClienteGravado, std::stoi(codigo));
  EXPECT_EQ(Value("SELECT Tipo FROM CadClientes"), "F");
  EXPECT_EQ(Value("SELECT Nome FROM CadClientes"), "MERCADO NOVO");
  EXPECT_EQ(Value("SELECT CPF_CNPJ FROM CadClientes"), "123.456.789-09");
  EXPECT_EQ(Value("SELECT UF_NF FROM CadClientes"), "SP");
  EXPECT_EQ(Value("SELECT IndInscEstadual FROM CadClientes"), "9-NÃO CONTRIBUINTE");
  EXPECT_EQ(Value("SELECT InscEstadual FROM CadClientes"), "110042490114");
  EXPECT_EQ(Value("SELECT CodMunicipio_NF FROM CadClientes"), "3550308");
  EXPECT_EQ(Value("SELECT Status FROM CadClientesStatus"), "ATIVO");
  EXPECT_EQ(Count("CadClientesDtCad", "CodCliente = " + codigo), 1);
  EXPECT_EQ(Count("CadClientesVendedores", "CodCliente = " + codigo + " AND CodVendedor = 4"), 1);
  EXPECT_FALSE(f_->Visible());
}

TEST_F(PreCadastro, KnownDocumentAddsOnlyTheMissingRows) {
  Exec("INSERT INTO CadClientes (CodCliente, Nome, CPF_CNPJ, Tipo) VALUES (31, 'JA EXISTE', '11.222.333/0001-81', 'J')");
  Exec("INSERT INTO CadClientesStatus (CodCliente, Status) VALUES (31, 'INATIVO')");
  Type(f_->Edit1, "OUTRO NOME");
  Type(f_->Edit3, "11222333000181");
  EXPECT_EQ(f_->Edit3->Text(), "11.222.333/0001-81");
  Click(f_->SpeedButton3);
  EXPECT_EQ(Count("CadClientes"), 1);
  EXPECT_EQ(Value("SELECT Nome FROM CadClientes"), "JA EXISTE");
  EXPECT_EQ(Value("SELECT Status FROM CadClientesStatus"), "INATIVO");
  EXPECT_EQ(Count("CadClientesDtCad", "CodCliente = 31"), 1);
  EXPECT_EQ(Count("CadClientesVendedores"), 0);  // nobody logged in
  EXPECT_EQ(devolvido_, "31");
}

// The CEP lookup fills the address boxes whole; the new client takes the
// first 50 characters of the street and 24 of the district and the city,
// as their columns hold, instead of failing to be stored.
TEST_F(PreCadastro, AnAddressLongerThanItsColumnsIsStoredCut) {
  registries::testing::CepMock cep;
  const std::string rua = "Rodovia Washington Luís, Quilômetro Duzentos e Quinze, Acostamento";
  cep.Responde("13600000",
               "{\"cep\": \"13600-000\", \"logradouro\": \"" + rua +
                   "\", \"bairro\": \"Jardim das Paineiras Altas\", \"localidade\": "
                   "\"Santa Rita do Passa Quatro\", \"uf\": \"SP\", \"ibge\": \"3548203\"}");
  Type(f_->Edit6, "13600000");
  Click(f_->SpeedButton1);
  ASSERT_EQ(f_->Edit11->Text(), "Santa Rita do Passa Quatro");
  Type(f_->Edit1, "Sitio Boa Vista");
  Type(f_->Edit3, "12345678909");
  Click(f_->SpeedButton3);
  ASSERT_EQ(Count("CadClientes"), 1);
  EXPECT_EQ(Value("SELECT Endereco_NF FROM CadClientes"), "Rodovia Washington Luís, Quilômetro Duzentos e Qui");
  EXPECT_EQ(Value("SELECT Bairro_NF FROM CadClientes"), "Jardim das Paineiras Alt");
  EXPECT_EQ(Value("SELECT Cidade_NF FROM CadClientes"), "Santa Rita do Passa Quat");
  EXPECT_EQ(Value("SELECT CodMunicipio_NF FROM CadClientes"), "3548203");
}

TEST_F(PreCadastro, ChecksOfTheDocumentCepAndQuery) {
  Type(f_->Edit3, "11222333000100");
  ui::testing::FocusTo(f_->Edit5);
  EXPECT_EQ(dialogs_.LastText(), "CNPJ inválido!");
  Click(f_->SpeedButton1);
  EXPECT_EQ(dialogs_.LastText(), "É necessário preencher o CEP");
  Click(f_->SpeedButton2);
  EXPECT_EQ(dialogs_.LastText(), "É necessário preencher a UF");
  // Without the program's NF-e component the query fails with its prefix
  // and the boxes keep what they had.
  Type(f_->Edit5, "SP");
  Type(f_->Edit1, "NOME");
  Click(f_->SpeedButton2);
  EXPECT_EQ(dialogs_.LastText().rfind("Falha ao consultar o CPF/CNPJ!\r\r", 0), 0u);
  EXPECT_EQ(f_->Edit1->Text(), "NOME");
}

}  // namespace
}  // namespace quinvo::sales::entry
