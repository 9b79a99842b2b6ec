// The municipal NFS-e page with a provider that answers as told.
// The NFS-e helpers come before the window toolkit (see md_comum.h).
#include "invoicing/operations/nfse/tests/screen_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <algorithm>
#include <filesystem>

#include "core/forms/overlay.h"
#include "core/system/globals.h"
#include "core/tabledata/testing/test_database.h"
#include "fiscal_module/forms/md_comum.h"
#include "invoicing/operations/nfse/forms/vendas_web_service_nfse_form.h"
#include "invoicing/operations/nfse/forms/vendas_web_service_nfse_nacional_form.h"
#include "invoicing/operations/nfse/nfse_nacional.h"
#include "platform/ui/extctrls.h"
#include "platform/net/testing/mock_server.h"
#include "platform/base/clock.h"
#include "platform/os/paths.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "invoicing/operations/nfse/tests/wizard_pages.h"
#include "registries/common/sql_rows.h"
#include "sales/common/sale_slots.h"
#include "sales/common/sale_state.h"

namespace quinvo::invoicing::operations {
namespace {

namespace fs = std::filesystem;
using nfse::testing::TProvedorFalso;
using ui::testing::ScriptedDialogs;

using test::Saida;

class NFSeMunicipalTela : public test::TelaNFSe {
 protected:
  // The notes of these screens are issued in March 2026, before the
  // Simples Nacional issuers take the tax-reform group.
  ScopedClock relogio_{EncodeDateTime(2026, 3, 10, 10, 20, 30)};
  void SetUp() override {
    Abrir(Saida("fiscal-ops/root"), {"CadClientes"});
    Empresa("3550308");
    LigarProvedorFalso();
  }
  void Empresa(const std::string& municipio) {
    std::vector<std::string> f(116);
    f[4] = "11222333000181";
    f[6] = "12345";
    f[8] = "SP";
    f[11] = municipio;
    f[41] = "1";
    f[56] = "1";
    f[57] = "41";
    f[58] = "2";
    f[76] = "C:\\Quinvo\\Schemas";
    f[87] = "1";  // the certificate named by its serial number
    f[88] = "s3nh@Cert";
    f[89] = "0A1B2C";
    TextoEmpresa.clear();
    for (size_t i = 1; i < f.size(); ++i) TextoEmpresa += (i > 1 ? "|" : "") + f[i];
  }
  // The page inside a stand-in of the wizard: the client chosen on its
  // client page, the service and the issue date on its other pages.
  void Venda(test::AssistenteNFSe& a) {
    registries::sql::Run(banco_->Conexao(),
                         "INSERT INTO CadClientes (CodCliente, Nome, CPF_CNPJ, CodMunicipio_NF, UF_NF, DDD1_NF, "
                         "Fone1_NF) VALUES (10, 'TOMADOR EXEMPLO', '99888777000166', 3518800, 'SP', '11', '55554444')");
    test::AssistenteNFSe::Cliente(10);
    a.Atividade("CNAE PRINCIPAL|6201501|0107");
    a.valor->SetText("1000,00");
    a.aliquota->SetText("2,00");
    a.iss->SetText("20,00");
    a.descricao->SetText("Suporte mensal");
    a.emissao->SetText("10/03/2026");
  }
};

TEST_F(NFSeMunicipalTela, TheChoiceListAndTheRetentionBox) {
  auto sp = std::make_unique<TVendasWebServiceNFSeForm1>(nullptr, &banco_->Conexao());
  ASSERT_EQ(sp->ComboBox1->Items().Count(), 12);
  EXPECT_EQ(sp->ComboBox1->Items()[7], "R-TRIBUTADO EM SÃO PAULO, PORÉM COM INDICAÇÃO DE IMUNIDADE OBJETIVA");
  EXPECT_EQ(sp->ComboBox1->Items()[0], "T–TRIBUTADO EM SÃO PAULO");
  sp.reset();
  Empresa("3518800");
  auto f = std::make_unique<TVendasWebServiceNFSeForm1>(nullptr, &banco_->Conexao());
  f->Show();
  ASSERT_EQ(f->ComboBox1->Items().Count(), 6);
  EXPECT_FALSE(f->SpeedButton1->Enabled());
  f->ComboBox1->SetItemIndex(0);
  f->ComboBox1Click();
  EXPECT_TRUE(f->CheckBox2->Visible());
  EXPECT_TRUE(f->SpeedButton1->Enabled());
  f->CheckBox2->SetChecked(true);
  f->ComboBox1->SetItemIndex(1);
  f->ComboBox1Click();
  EXPECT_FALSE(f->CheckBox2->Visible());
  EXPECT_FALSE(f->CheckBox2->Checked());
  EXPECT_TRUE(ui::testing::Grab(f.get(), (Saida("screens") / "VendasWebServiceNFSeForm1.png").string()));
}

TEST_F(NFSeMunicipalTela, SaoPauloNeedsItsSchemaPackage) {
  ScriptedDialogs s;
  auto f = std::make_unique<TVendasWebServiceNFSeForm1>(nullptr, &banco_->Conexao());
  f->ComboBox1->SetItemIndex(0);
  f->SpeedButton1Click();
  EXPECT_EQ(s.LastText(), "É necessário ter o pacote Schemas para emitir NFSe!");
  EXPECT_FALSE(f->SpeedButton3->Enabled());
  Empresa("3518800");
  TextoEmpresa = TextoEmpresa.substr(0, TextoEmpresa.find("|41|")) + "||" + TextoEmpresa.substr(TextoEmpresa.find("|41|") + 4);
  f->SpeedButton1Click();
  EXPECT_EQ(s.LastText().rfind("É necessário preencher a INSCRIÇÃO MUNICIPAL, SÉRIE E LOTE DO RPS", 0), 0u) << s.LastText();
}

TEST_F(NFSeMunicipalTela, ASendThatBringsAVerificationCodeLetsTheSaleConclude) {
  Empresa("3518800");
  MD_Comum->FiscNFSeX1->Configuracoes().Geral().SetCodigoMunicipio(3550308);  // the fake provider
  TProvedorFalso::consultaSitLote = true;
  TProvedorFalso::aoEmitir = [](nfse::IFiscNFSeX& o) {
    auto& s = o.WebService().ConsultaSituacao;
    s.NumeroLote = "1";
    s.Protocolo = "";
    s.CodigoVerificacao = "ABCD-1234";
  };
  ScriptedDialogs s;
  auto f = std::make_unique<TVendasWebServiceNFSeForm1>(nullptr, &banco_->Conexao());
  f->SpeedButton3Click();
  EXPECT_EQ(f->Edit3->Text(), "ABCD-1234");
  EXPECT_FALSE(f->SpeedButton3->Enabled());
  EXPECT_FALSE(f->SpeedButton1->Enabled());
  EXPECT_EQ(MD_Comum->FiscNFSeX1->Configuracoes().WebServices().Tentativas(), 6);

  // No protocol and no code: both buttons stay disabled.
  TProvedorFalso::aoEmitir = [](nfse::IFiscNFSeX& o) { o.WebService().ConsultaSituacao.CodigoVerificacao.clear(); };
  auto g = std::make_unique<TVendasWebServiceNFSeForm1>(nullptr, &banco_->Conexao());
  g->SpeedButton3Click();
  EXPECT_FALSE(g->SpeedButton1->Enabled());
  EXPECT_FALSE(g->SpeedButton3->Enabled());
  EXPECT_EQ(g->Edit3->Text(), "");
}

// "Gerar RPS" of a Ginfes company: the RPS of the sale built from the
// company, the client and the service page, the batch generated and the RPS
// file shown; "Enviar RPS" then on.
TEST_F(NFSeMunicipalTela, GeneratingTheRPSFillsTheNoteAndShowsItsFile) {
  Empresa("3518800");
  MD_Comum->FiscNFSeX1->Configuracoes().WebServices().Params.SetText(
      std::string("[3518800]\nNome=Guarulhos\nUF=SP\nProvedor=Ginfes\n") + nfse::testing::kServicosTeste);
  test::AssistenteNFSe a;
  Venda(a);
  vendas::VendaAtual.NumeroDocumentoVenda = "77";
  ScriptedDialogs s;
  auto f = std::make_unique<TVendasWebServiceNFSeForm1>(&a.assistente, &banco_->Conexao());
  f->Show();
  f->ComboBox1->SetItemIndex(0);
  f->ComboBox1Click();
  f->CheckBox2->SetChecked(true);
  f->SpeedButton1Click();
  vendas::VendaAtual.NumeroDocumentoVenda.clear();
  ASSERT_TRUE(f->SpeedButton3->Enabled()) << s.LastText();
  EXPECT_NE(std::find(TProvedorFalso::chamadas.begin(), TProvedorFalso::chamadas.end(), "GeraLote"),
            TProvedorFalso::chamadas.end());
  auto& notas = MD_Comum->FiscNFSeX1->NotasFiscais();
  ASSERT_EQ(notas.Count(), 1);
  const nfse::TNFSe& n = notas.Items(0).NFSe();
  EXPECT_EQ(n.IdentificacaoRps.Numero, "42");  // the counter of the settings + 1
  EXPECT_EQ(n.IdentificacaoRps.Serie, "1");
  EXPECT_EQ(n.Tomador.RazaoSocial, "TOMADOR EXEMPLO");
  EXPECT_EQ(n.Tomador.IdentificacaoTomador.CpfCnpj, "99888777000166");
  EXPECT_EQ(n.Tomador.Endereco.CodigoMunicipio, "3518800");
  EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorServicos, 1000.0);
  EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorIssRetido, 20.0);
  EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorLiquidoNfse, 980.0);
  // The memo shows the RPS file written under the sale's document number.
  EXPECT_NE(f->Memo1->Text().find("<Rps>42</Rps>"), std::string::npos) << f->Memo1->Text();
  EXPECT_TRUE(fs::exists(raiz_ / "TMP" / "Recibos" / "77-rps.xml"));
}

// A national DPS issued earlier in the session leaves the national layout on
// the shared component: the municipal RPS still goes to the city's provider
// (here a city the page names no provider for: the services list gives it).
TEST_F(NFSeMunicipalTela, AnRPSAfterANationalDpsGoesToTheCitysProvider) {
  Empresa("3509502");
  auto& comp = *MD_Comum->FiscNFSeX1;
  comp.Configuracoes().WebServices().Params.SetText(std::string("[3509502]\nNome=Campinas\nUF=SP\nProvedor=Ginfes\n") +
                                                    nfse::testing::kServicosTeste);
  TNFSeNacionalDadosEmpresa nacional;
  nacional.ModoEmissao = kModoPadraoNacional;
  nacional.LayoutNFSe = nflPadraoNacionalv101;
  nacional.CodigoMunicipio = "3509502";
  ConfigurarFiscNFSeXNacional(comp, nacional);
  ASSERT_EQ(comp.Configuracoes().Geral().Provedor, nfse::proPadraoNacional);
  test::AssistenteNFSe a;
  Venda(a);
  ScriptedDialogs s;
  auto f = std::make_unique<TVendasWebServiceNFSeForm1>(&a.assistente, &banco_->Conexao());
  f->Show();
  f->ComboBox1->SetItemIndex(0);
  f->ComboBox1Click();
  f->SpeedButton1Click();
  EXPECT_TRUE(f->SpeedButton3->Enabled()) << s.LastText();
  EXPECT_NE(std::find(TProvedorFalso::chamadas.begin(), TProvedorFalso::chamadas.end(), "GeraLote"),
            TProvedorFalso::chamadas.end());
  EXPECT_EQ(comp.Configuracoes().Geral().LayoutNFSe, nfse::lnfsProvedor);
  EXPECT_EQ(comp.Configuracoes().Geral().Provedor, nfse::proGinfes);
}

// An issue date that is no date stops the generation with the converter's
// error: no RPS goes out dated 30/12/1899.
TEST_F(NFSeMunicipalTela, AnIssueDateThatIsNoDateStopsTheGeneration) {
  Empresa("3518800");
  MD_Comum->FiscNFSeX1->Configuracoes().WebServices().Params.SetText(
      std::string("[3518800]\nNome=Guarulhos\nUF=SP\nProvedor=Ginfes\n") + nfse::testing::kServicosTeste);
  test::AssistenteNFSe a;
  a.Atividade("CNAE PRINCIPAL|6201501|0107");
  a.valor->SetText("1000,00");
  a.aliquota->SetText("2,00");
  a.iss->SetText("20,00");
  a.emissao->SetText("31/02/2026");
  ScriptedDialogs s;
  auto f = std::make_unique<TVendasWebServiceNFSeForm1>(&a.assistente, &banco_->Conexao());
  f->Show();
  f->ComboBox1->SetItemIndex(0);
  f->ComboBox1Click();
  f->SpeedButton1->Click();
  EXPECT_EQ(s.LastText(), "Falha ao Gerar o RPS:\r\r\"31/02/2026\" não é uma data (dd/mm/aaaa) válida");
  EXPECT_FALSE(f->SpeedButton3->Enabled());
  EXPECT_EQ(std::find(TProvedorFalso::chamadas.begin(), TProvedorFalso::chamadas.end(), "GeraLote"),
            TProvedorFalso::chamadas.end());
}

// Each time the wizard's details step shows the page it starts over: what
// the last sale left there is gone and the taxation list is the one of the
// company's municipality.
TEST_F(NFSeMunicipalTela, TheWizardStartsThePageOverEachTime) {
  test::AssistenteNFSe a;
  auto f = std::make_unique<TVendasWebServiceNFSeForm1>(&a.assistente, &banco_->Conexao());
  f->ComboBox1->SetItemIndex(0);
  f->ComboBox1Click();
  f->SpeedButton3->SetEnabled(true);
  f->Edit1->SetText("9");
  f->Edit2->SetText("PROT-1");
  f->Edit3->SetText("ABC123");
  for (ui::TMemo* m : {f->Memo1, f->RetornoWSMun, f->RetornoErrosWS, f->WebBrowser1}) m->SetText("<resposta/>");
  for (ui::TCheckBox* c : {f->CheckBox1, f->CheckBox2, f->CheckBox3}) c->SetChecked(true);
  f->GroupBox1->SetVisible(true);
  f->PageControl1->SetActivePageIndex(0);
  Empresa("3518800");
  ASSERT_TRUE(vendas::Slots().PrepararPaginaNFSe);
  vendas::Slots().PrepararPaginaNFSe(f.get());
  for (ui::TEdit* e : {f->Edit1, f->Edit2, f->Edit3}) EXPECT_EQ(e->Text(), "") << e->Name();
  for (ui::TMemo* m : {f->Memo1, f->RetornoWSMun, f->RetornoErrosWS, f->WebBrowser1}) EXPECT_EQ(m->Text(), "") << m->Name();
  for (ui::TCheckBox* c : {f->CheckBox1, f->CheckBox2, f->CheckBox3}) EXPECT_FALSE(c->Checked()) << c->Name();
  EXPECT_FALSE(f->SpeedButton1->Enabled());
  EXPECT_FALSE(f->SpeedButton3->Enabled());
  EXPECT_TRUE(f->ComboBox1->Enabled());
  EXPECT_EQ(f->ComboBox1->ItemIndex(), -1);
  ASSERT_EQ(f->ComboBox1->Items().Count(), 6);
  EXPECT_EQ(f->ComboBox1->Items()[0], "1-TRIBUTAÇÃO NO MUNICÍPIO");
  EXPECT_FALSE(f->GroupBox1->Visible());
  EXPECT_FALSE(f->GroupBox2->Visible());
  EXPECT_EQ(f->PageControl1->ActivePageIndex(), 1);  // "XML Resposta"
}

// The national page starts over each time the wizard shows it; on the issue
// step the answer view and its tabs stay as they were.
TEST_F(NFSeMunicipalTela, TheWizardStartsTheNationalPageOverEachTime) {
  ui::TForm assistente{nullptr, "Vendas1Form1", "Vendas"};
  std::vector<ui::TSpeedButton*> botoes;
  for (const char* n : {"SpeedButton1", "SpeedButton3", "SpeedButton5"})
    botoes.push_back(new ui::TSpeedButton(&assistente, n, &assistente));
  auto f = std::make_unique<TVendasWebServiceNFSeNacionalForm1>(&assistente, &banco_->Conexao());
  auto suja = [&] {
    f->SpeedButton1->SetEnabled(false);
    f->SpeedButton2->SetEnabled(false);
    f->SpeedButton3->SetEnabled(true);
    for (ui::TEdit* e : {f->Edit1, f->Edit2, f->Edit3}) e->SetText("X");
    f->Memo1->SetText("<resposta/>");
    f->WebBrowser1->SetText("<xml/>");
    for (ui::TComboBox* c : {f->ComboBox1, f->ComboBox2}) {
      c->SetItemIndex(1);
      c->SetEnabled(false);
    }
    botoes[0]->SetEnabled(false);
    botoes[1]->SetEnabled(false);
    botoes[2]->SetEnabled(true);
    f->PageControl1->SetActivePageIndex(0);
  };
  ASSERT_TRUE(vendas::Slots().PrepararPaginaNFSeNacional);
  for (bool detalhes : {true, false}) {
    suja();
    vendas::Slots().PrepararPaginaNFSeNacional(f.get(), detalhes);
    EXPECT_TRUE(f->SpeedButton1->Enabled());
    EXPECT_TRUE(f->SpeedButton2->Enabled());
    EXPECT_FALSE(f->SpeedButton3->Enabled());
    for (ui::TEdit* e : {f->Edit1, f->Edit2, f->Edit3}) EXPECT_EQ(e->Text(), "") << e->Name();
    EXPECT_EQ(f->Memo1->Text(), "");
    for (ui::TComboBox* c : {f->ComboBox1, f->ComboBox2}) {
      EXPECT_EQ(c->ItemIndex(), -1) << c->Name();
      EXPECT_TRUE(c->Enabled()) << c->Name();
    }
    EXPECT_TRUE(botoes[0]->Enabled());   // CANCELAR OPERAÇÃO
    EXPECT_TRUE(botoes[1]->Enabled());   // VOLTAR
    EXPECT_FALSE(botoes[2]->Enabled());  // CONCLUIR
    EXPECT_EQ(f->WebBrowser1->Text(), detalhes ? "" : "<xml/>");
    EXPECT_EQ(f->PageControl1->ActivePageIndex(), detalhes ? 1 : 0);
  }
  f.reset();
}

// The key query of the national page (a municipal provider adapted to the
// national standard): a DPS still in processing is asked again six times,
// ten seconds apart, then the user is told to try later.
TEST_F(NFSeMunicipalTela, ANoteStillInProcessingIsAskedSixTimesMore) {
  MD_Comum->FiscNFSeX1->Configuracoes().Geral().SetCodigoMunicipio(3550308);  // the fake provider
  int consultas = 0;
  TProvedorFalso::aoConsultarRps = [&consultas](nfse::IFiscNFSeX& o) {
    ++consultas;
    o.WebService().ConsultaNFSeporRps.Situacao = "2";
  };
  ScriptedDialogs s;
  auto f = std::make_unique<TVendasWebServiceNFSeNacionalForm1>(nullptr, &banco_->Conexao());
  f->Edit3->SetText("35503082211222333000181000000000012326030000001235");
  f->SpeedButton3Click();
  EXPECT_FALSE(f->SpeedButton3->Enabled());
  for (int i = 0; i < 10 && f->TimerConsultarDPS->Enabled(); ++i) {
    EXPECT_EQ(f->TimerConsultarDPS->Interval(), 10000);
    EXPECT_NE(core::MensagemEsperaForm1, nullptr);
    f->TimerConsultarDPSTimer();
  }
  // The wait window is freed once the query is over.
  EXPECT_EQ(core::MensagemEsperaForm1, nullptr);
  EXPECT_EQ(consultas, 7);
  EXPECT_EQ(s.LastText(),
            "A NFS-e foi enviada, mas ainda está em processamento.\r\nTente consultar novamente em alguns instantes.");
  EXPECT_TRUE(f->SpeedButton3->Enabled());
  EXPECT_FALSE(f->TimerConsultarDPS->Enabled());
}

// A query that ends at once closes the wait window that is up.
TEST_F(NFSeMunicipalTela, AQueryThatEndsClosesTheWaitWindow) {
  MD_Comum->FiscNFSeX1->Configuracoes().Geral().SetCodigoMunicipio(3550308);  // the fake provider
  TProvedorFalso::aoConsultarRps = [](nfse::IFiscNFSeX& o) { o.WebService().ConsultaNFSeporRps.Situacao = "3"; };
  ScriptedDialogs s;
  auto f = std::make_unique<TVendasWebServiceNFSeNacionalForm1>(nullptr, &banco_->Conexao());
  new core::TMensagemEsperaForm1(nullptr);
  ASSERT_NE(core::MensagemEsperaForm1, nullptr);
  f->Edit3->SetText("35503082211222333000181000000000012326030000001235");
  f->SpeedButton3Click();
  EXPECT_EQ(s.LastText(), "A consulta da DPS retornou erro.\r\nConsulte a guia RESPOSTAS.");
  EXPECT_EQ(core::MensagemEsperaForm1, nullptr);
}

}  // namespace
}  // namespace quinvo::invoicing::operations
