// The loopback SEFAZ fixture names a variable `emit`: it comes before the
// window headers, which bring the toolkit's keyword of that name.
#include "nfe/testing/sefaz_fixture.h"

#include "sales/entry/forms/pre_cad_clientes_form.h"

#include <gtest/gtest.h>

#include "core/data/md.h"
#include "core/forms/module_registry.h"
#include "core/company/testing/company_row.h"
#include "core/system/globals.h"
#include "dfe/ssl/dfe_ssl.h"
#include "platform/crypto/cert_store.h"
#include "platform/db/testing/fb_test_db.h"
#include "platform/os/paths.h"
#include "registries/consultation/forms/consulta_cpf_cnpj_form.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "registries/common/sql_rows.h"
#include "registries/testing/cep_mock.h"
#include "sales/entry/testing/entry_fixture.h"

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

// "Consultar CNPJ" through the program's NF-e component, wired to the
// loopback SEFAZ (which answers a registry query with one firm, "EMPRESA
// TESTE", in São Paulo, without trade name, number or complement).
class ConsultaPreCadastro : public testing::VendasTest {
 protected:
  struct Sefaz : nfe::test::SefazBase {
    void TestBody() override {}
    using SefazBase::SetUp;
    using SefazBase::SetUpTestSuite;
    using SefazBase::TearDownTestSuite;
    using SefazBase::Bytes;
    std::unique_ptr<nfe::TFiscNFe>& Componente() { return nfe_; }
    std::unique_ptr<nfe::TFiscNFe> Novo() { return NovoComponente(); }
  };
  static void SetUpTestSuite() {
    VendasTest::SetUpTestSuite();
    Sefaz::SetUpTestSuite();
  }
  static void TearDownTestSuite() {
    Sefaz::TearDownTestSuite();
    VendasTest::TearDownTestSuite();
  }
  void SetUp() override {
    VendasTest::SetUp();
    paths::SetRoot(pasta_.Path());
    sefaz_.SetUp();
    if (IsSkipped()) return;
    registries::TConsultaCPFCNPJForm::ComponenteNFe = [this] { return sefaz_.Componente().get(); };
    escolha_anterior_ = dfe::EscolhaCertificado();
    f_ = new TPreCadClientesForm1(nullptr);
    f_->Show();
  }
  void TearDown() override {
    delete f_;
    dfe::DefinirEscolhaCertificado(escolha_anterior_);
    registries::TConsultaCPFCNPJForm::ComponenteNFe = nullptr;
    TextoEmpresa.clear();
    paths::ResetRoot();
    VendasTest::TearDown();
  }
  db::testing::TempFolder pasta_{"quinvo-pre-cad-cert"};
  Sefaz sefaz_;
  dfe::TDFeSSLEscolhaCertificado escolha_anterior_;
  ui::testing::ScriptedDialogs dialogs_;
  TPreCadClientesForm1* f_ = nullptr;
};

// The company's own certificate (settings field 87 filled and not "2") goes
// by its stored password and serial; "2" or nothing lets the user pick one.
// The certificate is in the program's store; the component starts without
// one and with a wrong password: only the certificate step chosen by the
// settings makes the query reach the authority.
TEST_F(ConsultaPreCadastro, TheQueryUsesTheCertificateTheCompanysSettingsChoose) {
  auto modelo = sefaz_.Novo();
  const std::string serie = modelo->SSL().CertNumeroSerie();
  ASSERT_FALSE(serie.empty());
  crypto::PfxFolderStore(modelo->SSL().PastaDoStore())
      .Import(Sefaz::Bytes(nfe::test::Pki().Pfx(nfe::test::Pki().company(), "s3nh@Cert")), "s3nh@Cert");
  struct Caso {
    const char* modo;
    bool escolhe;
  };
  for (const Caso& c : {Caso{"1", false}, Caso{"2", true}, Caso{"", true}}) {
    SCOPED_TRACE(std::string("field 87 '") + c.modo + "'");
    std::vector<std::string> campos(95);
    campos[86] = c.modo;
    campos[87] = c.escolhe ? "senha-nao-usada" : "s3nh@Cert";
    campos[88] = c.escolhe ? "0BADC0DE" : serie;
    company_testing::GravaECarregaCampos(*MD->ZConnection1, campos);
    sefaz_.Componente() = sefaz_.Novo();
    sefaz_.Componente()->Configuracoes().Certificados().SetDadosPFX("");
    sefaz_.Componente()->Configuracoes().Certificados().SetSenha("errada");
    int escolhas = 0;
    dfe::DefinirEscolhaCertificado([&](const dfe::TListaCertificados&, const std::string&, std::string& senha) {
      ++escolhas;
      senha = "s3nh@Cert";
      return serie;
    });
    f_->Edit2->SetText("FANTASIA DIGITADA");
    f_->Edit9->SetText("SALA 2");
    f_->Edit1->SetText("");
    f_->Edit3->SetText("11.222.333/0001-81");
    f_->Edit5->SetText(" SP ");
    dialogs_.ClearLog();
    Click(f_->SpeedButton2);
    EXPECT_EQ(escolhas, c.escolhe ? 1 : 0);
    EXPECT_NE(dialogs_.LastText().rfind("Falha ao consultar", 0), 0u) << dialogs_.LastText();
    auto& cert = sefaz_.Componente()->SSL();
    EXPECT_EQ(cert.Senha(), "s3nh@Cert");
    EXPECT_EQ(cert.NumeroSerie(), serie);
    EXPECT_NE(sefaz_.Componente()->WebServices().ConsultaCadastro.DadosMsg.find("<CNPJ>11222333000181</CNPJ>"),
              std::string::npos);
    EXPECT_EQ(f_->Edit1->Text(), "EMPRESA TESTE");
    EXPECT_EQ(f_->Edit2->Text(), "FANTASIA DIGITADA");  // no trade name in the answer
    EXPECT_EQ(f_->Edit4->Text(), "110042490114");
    EXPECT_EQ(f_->Edit7->Text(), "RUA A");
    EXPECT_EQ(f_->Edit9->Text(), "SALA 2");  // no complement in the answer
    EXPECT_EQ(f_->Edit11->Text(), "SAO PAULO");
    EXPECT_EQ(f_->Edit12->Text(), "3550308");
  }
}

}  // namespace
}  // namespace quinvo::sales::entry
