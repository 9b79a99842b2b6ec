#pragma once
// The NF-e operation screens against the loopback SEFAZ and SMTP doubles:
// the fiscal data module's component wired to the SEFAZ double with the
// company's certificate from the store, the company settings string, the
// schema folder where the program keeps it, a mail account on the SMTP
// double, and an NF-e authorised by the double stored with its sale.
// The NF-e helpers come before the window toolkit (see md_comum.h).
#include "nfe/testing/sefaz_fixture.h"

#include <cstdlib>
#include <fstream>
#include <memory>

#include "core/data/md.h"
#include "core/tabledata/table_modules.h"
#include "fiscal_module/forms/md_comum.h"
#include "invoicing/nfe_issue/testing/venda_fixture.h"
#include "invoicing/operations/nfe/tests/ops_fixture.h"
#include "platform/base/clock.h"
#include "platform/net/testing/mail_servers.h"
#include "support/mail_accounts.h"

namespace quinvo::invoicing::operations::test {

inline constexpr const char* kContaLoja = "loja@pecasexemplo.com.br";
inline constexpr const char* kSenhaSmtp = "s3nha-do-servidor";

class FormsNFe : public BancoOperacoesT<nfe::test::SefazBase> {
 protected:
  void SetUp() override {
    BancoOperacoesT::SetUp();
    if (IsSkipped()) return;
    setenv("QUINVO_CFG_VERIFICARINTERNETEM", sefaz_->Url("/status").c_str(), 1);
    net::testing::SmtpTestOptions o;
    o.user = kContaLoja;
    o.password = kSenhaSmtp;
    o.out = Saida("mail") / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::error_code ec;
    fs::remove_all(o.out, ec);
    smtp_ = std::make_unique<net::testing::SmtpTestServer>(o);
    CriaMD_Comum(nullptr);
    MD_Comum->DIZiRare1->CAPem = net::testing::SmtpTestServer::CaPem();
    LigaAoDuble(*MD_Comum->FiscNFe1);
    invoicing::test::PreparaCertificado(*MD_Comum->FiscNFe1);
    MD_Comum->FiscNFe1->Configuracoes().Certificados().SetDadosPFX("");
    invoicing::test::Empresa e;
    e.Campo(91, "SIM");
    TextoEmpresa = e.Texto();
    // The schema sets where the program keeps them ("4.0-V400").
    fs::create_directories(raiz_ / "Schemas");
    fs::create_directory_symlink(
        nfe::test::PastaSchemas("ops", {"nfe/v4_0", "nfe_evento_generico/v1_0", "nfe_evento_cancel/v1_0",
                                        "nfe_evento_cce/v1_0"}),
        raiz_ / "Schemas" / "V400");
  }
  void TearDown() override {
    if (MD_Comum) {
      delete MD_Comum;
      MD_Comum = nullptr;
    }
    smtp_.reset();
    unsetenv("QUINVO_CFG_VERIFICARINTERNETEM");
    TextoEmpresa.clear();
    Origem.clear();
    BancoOperacoesT::TearDown();
  }

  void RegistraContaEmail() {
    Exec("INSERT INTO CadClientes (CodCliente, Nome) VALUES (10, 'CLIENTE EXEMPLO')");
    Exec("INSERT INTO CadClientesContatosExt (CodCliente, Email) VALUES (10, 'compras@clienteexemplo.com.br')");
    db::Table& t = *MD_Tb_Cad->ZTbCadEmail;
    t.Open();
    t.Append();
    t.FieldByName("Usuario")->SetAsString(kContaLoja);
    t.FieldByName("Senha")->SetAsString(support::GuardaSenha(kSenhaSmtp));
    t.FieldByName("Email")->SetAsString(kContaLoja);
    t.FieldByName("SMTP")->SetAsString("127.0.0.1");
    t.FieldByName("PortaSMTP")->SetAsString(std::to_string(smtp_->port()));
    t.FieldByName("Autenticacao")->SetAsString("TLS");
    t.Post();
    t.Close();
  }

  // NF-e `numero` authorised by the double (issued 10/03/2026), stored on
  // the sale with its key and protocol; the key.
  std::string NFeAutorizada(int venda, int numero = 123) {
    Cenario(R"({"autorizacao": "100"})");
    nfe_->NotasFiscais().Clear();
    nfe::NotaFiscal& n = NovaNota(numero);
    // The double remembers each key's events for the whole suite: a key of
    // its own for each test.
    static int codigo = 10000000 + ::getpid() % 1000 * 1000;
    n.NFe().Ide.cNF = ++codigo;
    EXPECT_TRUE(nfe_->Enviar("9", false, true, false));
    const std::string chave = n.NumID();
    Exec("INSERT INTO VendasChaveProtNFe (NumeroVenda, ChaveAcesso, Protocolo) VALUES (?, ?, ?)",
         {venda, chave, n.NFe().procNFe.nProt});
    Exec("INSERT INTO VendasXMLNFe (NumeroVenda, XML) VALUES (?, ?)", {venda, n.XMLOriginal()});
    Cenario("{}");
    return chave;
  }

  // The month folder of an NF-e issued in March 2026.
  static std::string Pasta() { return "C:\\Quinvo\\XMLNFe\\1_XML_PDF_NFe\\2026\\3\\"; }

  // A copy of a sent or kept document under test-output/fiscal-ops/nfe.
  static void Guarda(const std::string& nome, const std::string& texto) {
    std::ofstream(Saida("nfe") / nome, std::ios::binary) << texto;
  }

  std::unique_ptr<net::testing::SmtpTestServer> smtp_;
};

}  // namespace quinvo::invoicing::operations::test
