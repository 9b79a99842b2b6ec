// "2-SELEÇÃO NÃO AUTOMÁTICA" as the program wires it: the NF-e build asks
// the user for the certificate in the chooser over the installation's store,
// which refuses what cannot sign, and an empty store or a cancelled choice
// say what to do.
// The NF-e build comes before the window toolkit, whose "emit" keyword would
// hide a field of the document.
#include "invoicing/nfe_issue/gerar_nfe.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/shell_wiring.h"
#include "fiscal_module/company_certificate.h"
#include "fiscal_module/forms/certificate_picker_form.h"
#include "invoicing/nfe_issue/testing/venda_fixture.h"
#include "platform/crypto/cert_store.h"
#include "platform/db/testing/fb_test_db.h"
#include "platform/os/paths.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "platform/base/testing/test_output.h"

namespace quinvo {
namespace {

using invoicing::TCertificatePickerForm;
using ui::testing::Click;
using ui::testing::ScriptedDialogs;

struct CertificateChoice : ::testing::Test {
  db::testing::TempFolder raiz{"quinvo-certificate-choice"};
  nfe::TFiscNFe comp;
  void SetUp() override {
    paths::SetRoot(raiz.Path());
    shell::RegistraInicioShell();
    comp.Configuracoes().Geral().SetSSLLib(dfe::libWinCrypt);
  }
  void TearDown() override { paths::ResetRoot(); }
  // The build of a sale of a company that picks its certificate at each use.
  invoicing::ResultadoNFe Gera() {
    invoicing::test::Empresa e;
    e.Campo(87, "2");
    e.Campo(88, "");
    e.Campo(89, "");
    invoicing::VendaNFe v = invoicing::test::Venda(e);
    v.Agora = NowLocal();
    return invoicing::GerarXMLNFe(v, comp);
  }
  std::string Falha() {
    try {
      Gera();
    } catch (const std::exception& e) {
      return e.what();
    }
    return "(gerada)";
  }
};

TEST_F(CertificateChoice, TheUserPicksACertificateThatCanSign) {
  invoicing::test::PreparaCertificado(comp);
  invoicing::test::InstalaCertificadoVencido();

  ScriptedDialogs s;
  s.Modal<TCertificatePickerForm>([&](TCertificatePickerForm& f) {
    EXPECT_EQ(f.Caption(), "Selecione um Certificado");
    EXPECT_EQ(f.Label1->Caption(), "Selecione o Certificado que deseja utilizar:");
    ASSERT_EQ(f.StringGrid1->RowCount(), 3);
    int valido = 0, velho = 0;
    for (int r = 1; r <= 2; ++r) (f.StringGrid1->Cells(0, r).find("VENCIDA") != std::string::npos ? velho : valido) = r;
    ASSERT_TRUE(valido && velho);
    EXPECT_EQ(f.StringGrid1->Cells(1, valido), "11222333000181");
    const std::filesystem::path telas = quinvo::test_output::Folder("screens");
    EXPECT_TRUE(ui::testing::Grab(&f, (telas / "CertificatePickerForm.png").string()));
    // An expired certificate is refused.
    f.StringGrid1->SetRow(velho);
    f.Edit1->SetText("1234");
    Click(f.ButtonOK);
    EXPECT_NE(s.LastText().find("O certificado escolhido venceu em "), std::string::npos) << s.LastText();
    EXPECT_NE(s.LastText().find(invoicing::kOndeNumeroSerieCertificado), std::string::npos);
    EXPECT_EQ(f.ModalResult(), ui::mrNone);
    // So is a password that does not open the file.
    f.StringGrid1->SetRow(valido);
    f.Edit1->SetText("errada");
    Click(f.ButtonOK);
    EXPECT_NE(s.LastText().find("A senha informada não abre o certificado escolhido."), std::string::npos);
    EXPECT_EQ(f.ModalResult(), ui::mrNone);
    f.Edit1->SetText(invoicing::test::kSenhaCertificado);
    Click(f.ButtonOK);
    EXPECT_EQ(f.ModalResult(), ui::mrOk);
  });
  const auto r = Gera();
  EXPECT_TRUE(r.Gerada) << r.Mensagem;
  s.ExpectAllUsed();
  EXPECT_TRUE(comp.SSL().CertificadoLido());
  EXPECT_TRUE(crypto::PfxFolderStore(paths::Sub("Certificados") / "My")
                  .FindBySerial(comp.SSL().CertNumeroSerie())
                  .has_value());
  EXPECT_EQ(comp.SSL().CertCNPJ(), "11222333000181");
  // The chosen certificate signs the document.
  comp.NotasFiscais().Assinar();
  EXPECT_NE(comp.NotasFiscais().Items(0).XMLAssinado().find("<SignatureValue>"), std::string::npos);
}

TEST_F(CertificateChoice, AnEmptyStoreOrACancelledChoiceSaysWhatToDo) {
  {
    // Nothing installed: no dialog, the message says where to install it.
    ScriptedDialogs s;
    const std::string m = Falha();
    EXPECT_NE(m.find("Nenhum certificado digital está instalado na pasta de certificados ("), std::string::npos) << m;
    EXPECT_NE(m.find(invoicing::kOndeNumeroSerieCertificado), std::string::npos) << m;
  }
  invoicing::test::PreparaCertificado(comp);
  ScriptedDialogs s;
  s.Modal<TCertificatePickerForm>([](TCertificatePickerForm& f) { f.ButtonCancelar->Click(); });
  const std::string m = Falha();
  EXPECT_NE(m.find("Nenhum certificado digital foi escolhido para assinar."), std::string::npos) << m;
  EXPECT_NE(m.find("Nº Série Certificado"), std::string::npos) << m;
  s.ExpectAllUsed();
}

}  // namespace
}  // namespace quinvo
