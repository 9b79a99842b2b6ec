#include "sales/entry/forms/vendas1_form.h"
#include "sales/entry/forms/vendas_remove_vale_form.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/data/md.h"
#include "core/forms/overlay.h"
#include "core/quelvix/md_qw.h"
#include "platform/base/exception.h"
#include "registries/common/sql_rows.h"
#include "core/sqlite/md_sqlite.h"
#include "core/system/globals.h"
#include "platform/db/testing/fb_test_db.h"
#include "platform/base/text.h"
#include "platform/os/paths.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/stdctrls.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "sales/common/sale_slots.h"
#include "sales/common/sale_state.h"
#include "sales/common/work_item.h"
#include "core/forms/module_registry.h"
#include "core/tabledata/table_modules.h"
#include "editions/jx/md_jx.h"
#include "editions/vq/md_vq.h"
#include "editions/jx/forms/jx_forms.h"
#include "sales/common/customization.h"
#include "sales/entry/forms/vendas_ajustar_contador_form.h"
#include "sales/entry/forms/vendas_customizacao_form.h"
#include "sales/entry/forms/vendas_lanc_servicos_form.h"
#include "sales/entry/forms/vendas_produtos_form.h"
#include "sales/entry/forms/vendas_seleciona_cli_form.h"
#include "sales/entry/forms/vendas_vencimentos_form.h"
#include "sales/entry/data/client_search.h"
#include "sales/entry/data/issuer_reform_regime.h"
#include "sales/entry/sale_dialog_globals.h"
#include "sales/entry/testing/entry_fixture.h"
#include "sales/entry/testing/wizard_fixture.h"
#include "core/company/company_settings.h"
#include "sped/books/forms/manut_forms.h"
#include "support/forms/remote_support_form.h"

namespace quinvo::sales::entry {
namespace {

using testing::VendasTest;
using ui::testing::Click;
using ui::testing::Fire;
using ui::testing::Type;
using vendas::VendaAtual;

using wizard_testing::WizardTest;

TEST_F(WizardTest, NewWizardStateAndCaption) {
  EXPECT_EQ(Estado(), (Botoes{false, false, true, false}));
  EXPECT_TRUE(f_->SpeedButton1->Enabled());
  const std::string fim = " | Versão NFe: 4.00";
  EXPECT_EQ(f_->Caption().substr(f_->Caption().size() - fim.size()), fim);
  EXPECT_TRUE(f_->PaginaCliente->Visible());
  Tela(f_, "Vendas1Form1");
}

// Shown, the wizard opens the banks and the NF number tables; its close
// closes them with the sales queries it used.
TEST_F(WizardTest, AConclusionAfterAFailedOneLeavesExcluirProdutoEnabled) {
  vendas::SlotsVenda& s = vendas::Slots();
  ASSERT_TRUE(s.BotoesAposFalhaGravar && s.ReiniciarPaginaCliente && s.ReiniciarBotoesAssistente);
  s.BotoesAposFalhaGravar();
  EXPECT_FALSE(f_->SpeedButton2->Enabled());
  EXPECT_TRUE(f_->SpeedButton5->Enabled());
  // An import entry on an NFS-e movement: the reset unticks the client page's
  // choices and leaves "Importação"/"Exportação" as enabled as they were.
  auto* c = f_->PaginaCliente;
  c->RadioButton1->SetChecked(true);
  c->RadioButton7->SetChecked(true);
  c->ComboBox1->SetText("NFSe");
  c->RadioButton8->SetEnabled(false);
  s.ReiniciarPaginaCliente();
  s.ReiniciarBotoesAssistente();
  EXPECT_EQ(c->ComboBox1->Text(), "SAÍDA");
  for (ui::TRadioButton* r : {c->RadioButton1, c->RadioButton2, c->RadioButton3, c->RadioButton4, c->RadioButton5,
                              c->RadioButton6, c->RadioButton7, c->RadioButton8})
    EXPECT_FALSE(r->Checked()) << r->Name();
  EXPECT_TRUE(c->RadioButton7->Enabled());
  EXPECT_FALSE(c->RadioButton8->Enabled());
  EXPECT_FALSE(f_->SpeedButton2->Visible());
  EXPECT_TRUE(f_->SpeedButton2->Enabled());
  EXPECT_FALSE(f_->SpeedButton3->Enabled());
  EXPECT_TRUE(f_->SpeedButton4->Enabled());
  EXPECT_FALSE(f_->SpeedButton5->Enabled());
}

// After an NFS-e only the caption and the buttons go back: the client page
// keeps its movement and launch type for the next service invoice.
TEST_F(WizardTest, TheResetAfterAnNFSeKeepsTheClientPage) {
  vendas::SlotsVenda& s = vendas::Slots();
  ASSERT_TRUE(s.ReiniciarBotoesAssistente);
  auto* c = f_->PaginaCliente;
  c->RadioButton2->SetChecked(true);
  c->ComboBox1->SetText("ENTRADA");
  ASSERT_EQ(c->ComboBox1->Text(), "ENTRADA");
  f_->Panel3->SetCaption("Serviços");
  f_->SpeedButton3->SetEnabled(true);
  f_->SpeedButton5->SetEnabled(true);
  s.ReiniciarBotoesAssistente();
  EXPECT_EQ(c->ComboBox1->Text(), "ENTRADA");
  EXPECT_TRUE(c->RadioButton2->Checked());
  EXPECT_EQ(f_->Panel3->Caption(), "");
  EXPECT_FALSE(f_->SpeedButton2->Visible());
  EXPECT_TRUE(f_->SpeedButton2->Enabled());
  EXPECT_FALSE(f_->SpeedButton3->Enabled());
  EXPECT_TRUE(f_->SpeedButton4->Enabled());
  EXPECT_FALSE(f_->SpeedButton5->Enabled());
}

TEST_F(WizardTest, ShowOpensTheBanksAndNumbersAndCloseClosesWhatTheWizardUsed) {
  EXPECT_TRUE(MD_Tb_Cad->ZTbCadBancos->Active());
  EXPECT_TRUE(MD_Tb->ZTbNumeroNF->Active());
  MD_Tb_Vend->ZQyVendas->SQL = "SELECT * FROM Vendas";
  MD_Tb_Vend->ZQyVendas->Open();
  ui::testing::CloseForm(f_);
  EXPECT_FALSE(MD_Tb_Cad->ZTbCadBancos->Active());
  EXPECT_FALSE(MD_Tb->ZTbNumeroNF->Active());
  EXPECT_FALSE(MD_Tb_Vend->ZQyVendas->Active());
}

// Showing the wizard reads the issuer's tax-reform regime: from 2027 (or
// with a reform switch on) a Simples Nacional company asks each item's
// activity code, and its CadEmpresasRegimeIBSCBSSN row says how it pays
// IBS and CBS; before, everything stays off.
TEST_F(WizardTest, ShowingReadsTheIssuersTaxReformRegime) {
  struct Caso {
    int crt;
    const char* modalidade;  // nullptr: no regime row
    const char* tipo;
    Date hoje;
    const char* emitir;
    RegimeReformaEmitente esperado;
  };
  const Caso casos[] = {
      {1, nullptr, "", {2026, 12, 31}, "Não", {}},
      {1, "D", "", {2026, 12, 31}, "Não", {}},
      {1, nullptr, "", {2027, 1, 4}, "SIM", {true, false, false, false, false}},
      {1, "D", "", {2027, 1, 4}, "SIM", {true, true, false, false, true}},
      // The item check's switch takes the letter as written.
      {1, "d", "", {2026, 6, 1}, "SIM", {true, true, false, false, false}},
      {2, "r", "", {2027, 1, 4}, "SIM", {true, false, false, true, false}},
      {2, "D", "", {2027, 1, 4}, "SIM", {true, false, true, false, false}},
      {3, "D", "3", {2027, 1, 4}, "SIM", {true, false, false, false, false}},
      {3, nullptr, "", {2027, 1, 4}, "SIM", {false, false, false, false, false}},
      {3, "R", "1", {2027, 1, 4}, "SIM", {false, false, false, false, false}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::to_string(c.crt) + " " + (c.modalidade ? c.modalidade : "-") + " " + c.emitir);
    Exec("DELETE FROM CadEmpresasRegimeIBSCBSSN");
    if (c.modalidade)
      Exec(std::string("INSERT INTO CadEmpresasRegimeIBSCBSSN (CodEmpresa, Modalidade, TipoRegime) VALUES (1, '") +
           c.modalidade + "', '" + c.tipo + "')");
    // Loaded on the case's day as the start-up loads it: the regime and the
    // day decide the reform switches.
    ReformaTributariaVigente.clear();
    company_testing::GravaECarregaEmpresa(
        *MD->ZConnection1,
        "RegimeTributario = '" + company_testing::RegimeDoCRT(c.crt) + "', EmitirNFReformaTrib = '" + c.emitir + "'",
        c.hoje);
    DefineHojeVenda([d = c.hoje] { return d; });
    VendaAtual.ExigeCodAtividadeSN = VendaAtual.RegimeSNDentroCRT1 = VendaAtual.RegimeSNDentroCRT2 =
        VendaAtual.RegimeSNRegular = VendaAtual.SimplesModalidadeD = true;
    auto w = std::make_unique<TVendas1Form1>(nullptr);
    w->Show();
    EXPECT_EQ(VendaAtual.ExigeCodAtividadeSN, c.esperado.ExigeCodAtividadeSN);
    EXPECT_EQ(VendaAtual.RegimeSNDentroCRT1, c.esperado.RegimeSNDentroCRT1);
    EXPECT_EQ(VendaAtual.RegimeSNDentroCRT2, c.esperado.RegimeSNDentroCRT2);
    EXPECT_EQ(VendaAtual.RegimeSNRegular, c.esperado.RegimeSNRegular);
    EXPECT_EQ(VendaAtual.SimplesModalidadeD, c.esperado.SimplesModalidadeD);
  }
  EmpresaEmitirNFReformaTrib.clear();
  ReformaTributariaVigente.clear();
}

// AVANÇAR asks the VQ edition's CRM whether this program may issue, by the
// edition the sales settings name now: a change made in "Customização"
// counts at once, though the start-up read the old one.
TEST_F(WizardTest, ForwardFollowsTheEditionOfTheSalesSettingsAsLastSaved) {
  db::testing::FbTestDatabase crm;
  crm.Connection().ExecuteDirect("create table Servicos (EmissorNFe char(1))");
  crm.Connection().ExecuteDirect("insert into Servicos (EmissorNFe) values ('R')");
  std::filesystem::create_directories(ArquivoCRMVQ().parent_path());
  std::ofstream(ArquivoCRMVQ(), std::ios::trunc)
      << "[FireBird]\nDatabase=" << crm.DatabasePath() << "\nHostName=\nUser_Name=SYSDBA\nPassword=crm\n";
  const std::string recusa = "Não será possível acessar o emissor de NFe do Sistema QUINV!";
  Ajusta("ExibirModulos = 'Nativo QUINV'");
  vendas::testing::CarregaCustomizacaoMenuGravada();  // the start-up's read
  Ajusta("ExibirModulos = 'Velquor'");                // saved later by the settings form
  Click(f_->SpeedButton4);
  EXPECT_EQ(dialogs_.LastText(), recusa);
  EXPECT_EQ(VendaAtual.PaginaVenda, 0);
  // And back: the start-up's Velquor no longer refuses once the settings say otherwise.
  vendas::testing::CarregaCustomizacaoMenuGravada();
  Ajusta("ExibirModulos = 'Nativo QUINV'");
  dialogs_.ClearLog();
  Click(f_->SpeedButton4);
  EXPECT_EQ(dialogs_.LastText(), "É necessário selecionar um CLIENTE!");
  FechaMDVQ();
  vendas::TextoCustomizacao.clear();
  TextoCustomizacaoMenu.clear();
}

TEST_F(WizardTest, RefusedClientCheckKeepsPageAndIndex) {
  Click(f_->SpeedButton4);
  EXPECT_EQ(dialogs_.LastText(), "É necessário selecionar um CLIENTE!");
  EXPECT_EQ(VendaAtual.PaginaVenda, 0);
  EXPECT_TRUE(f_->PaginaCliente->Visible());
  Type(f_->PaginaCliente->Edit1, "123");
  Fire(f_->PaginaCliente->ThrottleTimer);
  Click(f_->SpeedButton4);
  EXPECT_EQ(dialogs_.LastText(), "É necessário selecionar o TIPO DE LANÇAMENTO!");
  Exec(
      "INSERT INTO CadClientesStatus (CodCliente, Status) VALUES (123, "
      "'INATIVO')");
  Click(f_->PaginaCliente->RadioButton2);
  Click(f_->SpeedButton4);
  EXPECT_EQ(dialogs_.LastText().rfind("Este cliente está como INATIVO", 0), 0u);
  EXPECT_EQ(VendaAtual.PaginaVenda, 0);
}

// The sale's discount total is taken on leaving the item page; a move the
// item check refuses before the discount step leaves the last total.
TEST_F(WizardTest, ARefusedItemCheckKeepsTheSalesDiscountTotal) {
  EscolheCliente(Orcamento);
  Click(f_->SpeedButton4);
  vendas::ItemVendaTMP i;
  i.NumeroLanc = 1;
  i.CodGrupo = "LANCLIVRE";
  i.CodProduto = "P1";
  i.Quantidade = 1;
  i.ValorTotalItem = 10;
  i.AliquotaDescVenda = 3.005;
  vendas::AcrescentarItemTMP(*sqlite_->TbVendasItensTMP, i);
  Click(f_->SpeedButton4);
  ASSERT_EQ(VendaAtual.PaginaVenda, 2);
  EXPECT_DOUBLE_EQ(VendaAtual.TotalDescontoVenda, 3.00);
  Click(f_->SpeedButton3);
  ASSERT_EQ(VendaAtual.PaginaVenda, 1);
  db::Table& t = *sqlite_->TbVendasItensTMP;
  for (t.First(); !t.IsEmpty();) t.Delete();
  Click(f_->SpeedButton4);
  EXPECT_EQ(dialogs_.LastText(), "É necessário lançar 1 PRODUTO!");
  EXPECT_EQ(VendaAtual.PaginaVenda, 1);
  EXPECT_DOUBLE_EQ(VendaAtual.TotalDescontoVenda, 3.00);
}

// NCMs missing from the IBPT table refuse the move unless the company in
// use lets them only warn.
TEST_F(WizardTest, TheCompanysIbptSettingDecidesWhetherMissingNcmsRefuse) {
  Exec("INSERT INTO NatOperacao (CodFiscalOP, TipoOperacao) VALUES ('5.102', 'SDE')");
  EscolheCliente(NF);
  Click(f_->SpeedButton4);
  vendas::ItemVendaTMP i;
  i.NumeroLanc = 1;
  i.CodGrupo = "G";
  i.CodProduto = "P1";
  i.Quantidade = 1;
  i.CFOP = "5.102";
  i.NCM = "7318.15.00";
  i.CodSitTrib = "000";
  i.ValorTotalItem = 10;
  vendas::AcrescentarItemTMP(*sqlite_->TbVendasItensTMP, i);
  const std::string aviso = "A T E N Ç Ã O\r\rA(s) NCM(s) 73181500 não consta(m) na tabela do IBPT";
  // An empty table refuses as well.
  Click(f_->SpeedButton4);
  EXPECT_EQ(dialogs_.LastText().rfind(aviso, 0), 0u) << dialogs_.LastText();
  EXPECT_EQ(VendaAtual.PaginaVenda, 1);
  Empresa("UF = 'SP', VersaoNFe = '4.00', NumeroRPS = '7', RegimeTributario = '" + company_testing::RegimeDoCRT(3) +
          "', AvisoIBPTSemBloqueio = 'Sim'");
  dialogs_.ClearLog();
  Click(f_->SpeedButton4);
  ASSERT_FALSE(dialogs_.Texts().empty());
  EXPECT_EQ(dialogs_.Texts().front().rfind(aviso, 0), 0u);
  EXPECT_EQ(VendaAtual.PaginaVenda, 2);
}

// A sale without lines loads the item page's lists under the wait window,
// NCMs, CFOPs and units in turn, and then looks for the client's open
// launches; a list that fails to load frees the wait window, the search
// still runs, and the error reaches the user afterwards.
TEST_F(WizardTest, TheItemPageLoadsItsListsUnderTheWaitWindowBeforeTheOpenLaunches) {
  std::vector<std::string> passos;
  bool falha = false;
  vendas::Slots().RecarregarListasItens = [&](vendas::ListaItens l) {
    const char* nome = l == vendas::ListaItens::kNCMs     ? "NCM"
                       : l == vendas::ListaItens::kCFOPs  ? "CFOP"
                       : l == vendas::ListaItens::kUnidades ? "UN"
                                                           : "todas";
    passos.push_back(std::string(nome) + (core::MensagemEsperaForm1 ? "+espera" : ""));
    if (falha && l == vendas::ListaItens::kCFOPs) throw Exception("Falha ao ler as CFOPs");
  };
  vendas::Slots().CarregarLancamentoEmAberto = [&](TObject*) {
    passos.push_back(std::string("abertos") + (core::MensagemEsperaForm1 ? "+espera" : ""));
  };
  EscolheCliente(Orcamento);
  Click(f_->SpeedButton4);
  ASSERT_EQ(VendaAtual.PaginaVenda, 1);
  EXPECT_EQ(passos, (std::vector<std::string>{"NCM+espera", "CFOP+espera", "UN+espera", "abertos"}));
  // With a line the page neither reloads the lists nor searches.
  Item(1, "P1", 1);
  Click(f_->SpeedButton4);
  ASSERT_EQ(VendaAtual.PaginaVenda, 2);
  passos.clear();
  Click(f_->SpeedButton3);
  EXPECT_TRUE(passos.empty());
  // Without lines again, a list that fails.
  dialogs_.Question("todos os produtos lançados serão excluídos");
  Click(f_->SpeedButton3);
  ASSERT_EQ(VendaAtual.PaginaVenda, 0);
  falha = true;
  passos.clear();
  dialogs_.ClearLog();
  Click(f_->SpeedButton4);
  EXPECT_EQ(passos, (std::vector<std::string>{"NCM+espera", "CFOP+espera", "abertos"}));
  EXPECT_EQ(core::MensagemEsperaForm1, nullptr);
  EXPECT_EQ(dialogs_.LastText(), "Falha ao ler as CFOPs.");
  vendas::Slots().RecarregarListasItens = nullptr;
  vendas::Slots().CarregarLancamentoEmAberto = nullptr;
}

TEST_F(WizardTest, QuoteWalksToItsDetailsPage) {
  EscolheCliente(Orcamento);
  Click(f_->SpeedButton4);
  EXPECT_EQ(VendaAtual.PaginaVenda, 1);
  EXPECT_EQ(Estado(), (Botoes{true, true, true, false}));
  EXPECT_EQ(f_->Panel3->Caption(), "Código do cliente: 123 | Cliente: MERCADO CENTRAL");
  // The product picker comes with the item page, not shown.
  ASSERT_NE(VendasProdutosForm1, nullptr);
  EXPECT_EQ(VendasProdutosForm1->PaginaItens(), f_->Pagina("TVendasLancProdutosForm1"));
  EXPECT_FALSE(VendasProdutosForm1->Visible());
  Click(f_->SpeedButton4);
  EXPECT_EQ(dialogs_.LastText(), "É necessário lançar 1 PRODUTO!");
  EXPECT_EQ(VendaAtual.PaginaVenda, 1);
  Item(1, "P1", 1);
  Click(f_->SpeedButton4);
  EXPECT_EQ(VendaAtual.PaginaVenda, 2);
  EXPECT_EQ(Estado(), (Botoes{false, true, false, true}));
  ASSERT_NE(f_->Pagina("TVendasDetalhesOSPedValeForm1"), nullptr);
  EXPECT_TRUE(f_->Pagina("TVendasDetalhesOSPedValeForm1")->Visible());
}

TEST_F(WizardTest, ServiceSaleSkipsAndComesBackThroughTheInstallments) {
  Exec("INSERT INTO NumeroNF (CodEmpresa, NumeroNFSe) VALUES (1, 41)");
  EscolheCliente(NF, "NFSe");
  Click(f_->SpeedButton4);
  auto* s = dynamic_cast<TVendasLancServicosForm1*>(f_->Pagina("TVendasLancServicosForm1"));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(f_->Panel3->Caption(), "Código do cliente: 123 | Cliente: MERCADO CENTRAL | N° NF: 42 | N° RPS: 8")
      << dialogs_.LastText();
  // A service has no import or export.
  for (ui::TRadioButton* r : {f_->PaginaCliente->RadioButton7, f_->PaginaCliente->RadioButton8}) {
    EXPECT_FALSE(r->Checked()) << r->Name();
    EXPECT_FALSE(r->Enabled()) << r->Name();
  }
  Click(f_->SpeedButton4);
  EXPECT_EQ(dialogs_.LastText(), "É necessário preencher o SERVIÇO!");
  EXPECT_EQ(VendaAtual.PaginaVenda, 1);
  s->Memo1->SetText("Manutenção");
  Type(s->Edit1, "5");
  Type(s->Edit2, "200");
  Tela(s, "VendasLancServicosForm1");
  std::vector<int> ida{0, 1}, volta;
  for (int i = 0; i < 2; ++i) {
    Click(f_->SpeedButton4);
    ida.push_back(VendaAtual.PaginaVenda);
  }
  EXPECT_EQ(ida, (std::vector<int>{0, 1, 2, 4}));
  EXPECT_FALSE(f_->SpeedButton4->Enabled());
  for (int i = 0; i < 2; ++i) {
    Click(f_->SpeedButton3);
    volta.push_back(VendaAtual.PaginaVenda);
  }
  EXPECT_EQ(volta, (std::vector<int>{3, 1}));
  // Shown again, the page starts empty; what is typed then is lost on the
  // way back to the start: Cancel keeps the page and its fields, OK clears
  // them.
  EXPECT_EQ(s->Memo1->Text(), "");
  s->Memo1->SetText("Manutenção");
  Type(s->Edit2, "200");
  const std::string pergunta = "Ao voltar mais um passo, todos os dados digitados serão perdidos.";
  dialogs_.Question(pergunta).Cancel();
  Click(f_->SpeedButton3);
  EXPECT_EQ(VendaAtual.PaginaVenda, 1);
  EXPECT_EQ(s->Memo1->Text(), "Manutenção");
  EXPECT_EQ(s->Edit2->Text(), "200");
  dialogs_.Question(pergunta);
  Click(f_->SpeedButton3);
  EXPECT_EQ(VendaAtual.PaginaVenda, 0);
  EXPECT_EQ(s->Memo1->Text(), "");
  for (ui::TEdit* e : {s->Edit1, s->Edit2, s->Edit3, s->Edit4}) EXPECT_EQ(e->Text(), "") << e->Name();
  EXPECT_EQ(s->ComboBox1->Text(), "");
  EXPECT_EQ(s->ComboBox2->ItemIndex(), -1);
  // The client page starts the launch over.
  auto* c = f_->PaginaCliente;
  EXPECT_EQ(c->ComboBox1->Text(), "SAÍDA");
  for (ui::TRadioButton* r : {c->RadioButton1, c->RadioButton2, c->RadioButton3, c->RadioButton4, c->RadioButton5,
                              c->RadioButton6, c->RadioButton7, c->RadioButton8})
    EXPECT_FALSE(r->Checked()) << r->Name();
  EXPECT_TRUE(c->RadioButton7->Enabled());
  EXPECT_EQ(f_->Panel3->Caption(), "");
  dialogs_.ExpectAllUsed();
}

// The NFS-e page is made ready by its module each time the details step
// shows it, not only when it is created.
TEST_F(WizardTest, TheNFSePageStartsOverEachTimeTheDetailsStepShowsIt) {
  std::vector<ui::TForm*> preparadas;
  const auto anterior = vendas::Slots().PrepararPaginaNFSe;
  vendas::Slots().PrepararPaginaNFSe = [&preparadas](ui::TForm* p) { preparadas.push_back(p); };
  Exec("INSERT INTO NumeroNF (CodEmpresa, NumeroNFSe) VALUES (1, 41)");
  EscolheCliente(NF, "NFSe");
  Click(f_->SpeedButton4);
  auto* s = dynamic_cast<TVendasLancServicosForm1*>(f_->Pagina("TVendasLancServicosForm1"));
  ASSERT_NE(s, nullptr);
  s->Memo1->SetText("Manutenção");
  Type(s->Edit1, "5");
  Type(s->Edit2, "200");
  Tela(s, "VendasLancServicosForm1");
  Click(f_->SpeedButton4);
  Click(f_->SpeedButton4);
  ASSERT_EQ(VendaAtual.PaginaVenda, 4) << dialogs_.LastText();
  ui::TForm* pagina = f_->Pagina("TVendasWebServiceNFSeForm1");
  ASSERT_NE(pagina, nullptr);
  EXPECT_EQ(preparadas, (std::vector<ui::TForm*>{pagina}));
  Click(f_->SpeedButton3);
  ASSERT_EQ(VendaAtual.PaginaVenda, 3);
  Click(f_->SpeedButton4);
  ASSERT_EQ(VendaAtual.PaginaVenda, 4);
  EXPECT_EQ(preparadas, (std::vector<ui::TForm*>{pagina, pagina}));
  vendas::Slots().PrepararPaginaNFSe = anterior;
}

// "Lançamento por Banco" needs a bank of the bank list before the sale
// leaves the installments page; the bank chosen is what the storing reads.
TEST_F(WizardTest, ABankEntryOfTheCurrentAccountNeedsItsBank) {
  // A wizard opens the bank list afresh (closing it closes the list); the
  // bank registered before it is listed.
  if (MD_Tb_Cad) MD_Tb_Cad->ZTbCadBancos->Close();
  Exec("INSERT INTO CadBancos (NumBanco, CodBanco, Banco) VALUES (7, '341', 'ITAU AG 0001')");
  EscolheCliente(NF, "NFSe");
  Click(f_->SpeedButton4);
  auto* s = dynamic_cast<TVendasLancServicosForm1*>(f_->Pagina("TVendasLancServicosForm1"));
  ASSERT_NE(s, nullptr);
  s->Memo1->SetText("Manutenção");
  Type(s->Edit1, "5");
  Type(s->Edit2, "200");
  Click(f_->SpeedButton4);
  ASSERT_EQ(VendaAtual.PaginaVenda, 2);
  auto* v = dynamic_cast<TVendasVencimentosForm1*>(f_->Pagina("TVendasVencimentosForm1"));
  ASSERT_NE(v, nullptr);
  Click(v->RadioButton7);
  Click(f_->SpeedButton4);
  EXPECT_EQ(dialogs_.LastText(), "É necessário selecionar um banco para enviar para o conta corrente!");
  EXPECT_NE(VendaAtual.PaginaVenda, 4);
  EXPECT_TRUE(v->Visible());
  ASSERT_TRUE(ui::testing::Pick(v->DBLookupComboBox1, "ITAU AG 0001"));
  const vendas::PaginaVencimentos lida = v->Ler();
  ASSERT_TRUE(lida.Banco.has_value());
  EXPECT_EQ(lida.Banco->NumBanco, 7);
  EXPECT_EQ(lida.Banco->CodBanco, "341");
  EXPECT_EQ(lida.Banco->Banco, "ITAU AG 0001");
  Click(f_->SpeedButton4);
  EXPECT_EQ(VendaAtual.PaginaVenda, 4);
  // A free entry, or the group cleared, names no bank.
  Click(f_->SpeedButton3);
  Click(v->RadioButton8);
  EXPECT_FALSE(v->Ler().Banco.has_value());
}

// CONCLUIR of an entry invoice that references issued NF-e (a return):
// the stored sales of those NF-e lose their receivables and current-account
// entries; other sales keep theirs.
TEST_F(WizardTest, AReturnConcludedRemovesTheReceivablesOfTheSaleItReferences) {
  const std::string chave = "35240211222333000181550010000012341000012345";
  Exec("INSERT INTO VendasChaveProtNFe (NumeroVenda, ChaveAcesso) VALUES (50, '" + chave + "')");
  for (int venda : {50, 51}) {
    Exec("INSERT INTO CtrlFaturamento (NumeroVenda, NumeroCli, CodEmpresa) VALUES (" + std::to_string(venda) +
         ", 123, 1)");
    Exec("INSERT INTO ContaCorrente (NumeroVenda, CodEmpresa) VALUES (" + std::to_string(venda) + ", 1)");
  }
  sqlite_->FDConnection1->ExecuteDirect("INSERT INTO NFRef (NumeroNF, ChaveAcesso) VALUES ('1234', '" + chave + "')");
  EscolheCliente(NF, "SAÍDA");
  f_->SpeedButton5Click(f_);  // an exit invoice: nothing removed
  EXPECT_EQ(Count("CtrlFaturamento", "NumeroVenda = 50"), 1);
  ui::testing::Pick(f_->PaginaCliente->ComboBox1, "ENTRADA");
  f_->SpeedButton5Click(f_);
  EXPECT_EQ(Count("CtrlFaturamento", "NumeroVenda = 50"), 0);
  EXPECT_EQ(Count("ContaCorrente", "NumeroVenda = 50"), 0);
  EXPECT_EQ(Count("CtrlFaturamento", "NumeroVenda = 51"), 1);
  EXPECT_EQ(Count("ContaCorrente", "NumeroVenda = 51"), 1);
  sqlite_->FDConnection1->ExecuteDirect("DELETE FROM NFRef");
}

// A receipt page kept from an earlier visit whose description is empty
// comes back without its value.
TEST_F(WizardTest, AReceiptPageWithoutDescriptionComesBackWithoutItsValue) {
  EscolheCliente(Recibo);
  Click(f_->SpeedButton4);
  auto* r = dynamic_cast<TVendasLancRecibosForm1*>(f_->Pagina("TVendasLancRecibosForm1"));
  ASSERT_NE(r, nullptr);
  r->Edit1->SetText("100,00");
  Click(f_->SpeedButton3);
  ASSERT_EQ(VendaAtual.PaginaVenda, 0);
  EXPECT_EQ(r->Edit1->Text(), "100,00");
  Click(f_->SpeedButton4);
  ASSERT_EQ(VendaAtual.PaginaVenda, 1);
  EXPECT_EQ(r->Edit1->Text(), "");
  // With a description the value stays.
  r->Memo1->SetText("Conserto");
  r->Edit1->SetText("100,00");
  Click(f_->SpeedButton4);
  ASSERT_EQ(VendaAtual.PaginaVenda, 2);
  Click(f_->SpeedButton3);
  ASSERT_EQ(VendaAtual.PaginaVenda, 1);
  EXPECT_EQ(r->Edit1->Text(), "100,00");
}

// A page whose clock runs while it shows (the item page's scrolling
// reminder, the calculation page's ST notice).
class PaginaComRelogio : public ui::TForm {
 public:
  PaginaComRelogio(TComponent* o, const char* nome) : ui::TForm(o, nome, nome) {
    Timer1 = new ui::TTimer(this, "Timer1");
    Timer1->SetEnabled(false);
    OnShow = [this](TObject*) { Timer1->SetEnabled(true); };
    Created();
  }
  ui::TTimer* Timer1;
};

TEST_F(WizardTest, EachPageStopsTheClockOfThePageItLeaves) {
  Exec("INSERT INTO NatOperacao (CodFiscalOP, TipoOperacao) VALUES ('5.102', 'SDE')");
  PaginaComRelogio *itens = nullptr, *calculo = nullptr;
  vendas::Slots().CriarPaginaItens = [&itens](TComponent* o) {
    itens = new PaginaComRelogio(o, "VendasLancProdutosForm1");
    return static_cast<ui::TForm*>(itens);
  };
  core::RegistraModulo("TVendasCalcularNFeForm1", [&calculo](TComponent* o) {
    calculo = new PaginaComRelogio(o, "VendasCalcularNFeForm1");
    return static_cast<ui::TForm*>(calculo);
  });
  EscolheCliente(NF);
  Click(f_->SpeedButton4);
  ASSERT_NE(itens, nullptr);
  EXPECT_TRUE(itens->Timer1->Enabled());
  Item(1, "P1", 1);
  Click(f_->SpeedButton4);
  vendas::Slots().CriarPaginaItens = nullptr;
  core::RemoveRegistroModulo("TVendasCalcularNFeForm1");
  ASSERT_EQ(VendaAtual.PaginaVenda, 2);
  ASSERT_NE(calculo, nullptr);
  EXPECT_FALSE(itens->Timer1->Enabled());
  EXPECT_TRUE(calculo->Timer1->Enabled());
  Click(f_->SpeedButton3);
  ASSERT_EQ(VendaAtual.PaginaVenda, 1);
  EXPECT_FALSE(calculo->Timer1->Enabled());
  EXPECT_TRUE(itens->Timer1->Enabled());
  dialogs_.Question("todos os produtos lançados serão excluídos");
  Click(f_->SpeedButton3);
  ASSERT_EQ(VendaAtual.PaginaVenda, 0);
  EXPECT_FALSE(itens->Timer1->Enabled());
}

// JX: the certificate of the items returned after industrialisation is
// asked on the way to the calculation page, never for a move the item
// check refuses.
TEST_F(WizardTest, TheJxCertificateIsAskedOnlyOnceTheItemsPass) {
  Ajusta("ExibirModulos = 'JX'");
  vendas::Slots().CriarPaginaItens = [](TComponent* o) {
    auto* p = new ui::TForm(o, "VendasLancProdutosForm1", "Itens");
    (new ui::TCheckBox(p, "CheckBox2", p))->SetChecked(true);  // "Gerar Nota Fiscal"
    return p;
  };
  EscolheCliente(Orcamento);
  Click(f_->SpeedButton4);
  vendas::Slots().CriarPaginaItens = nullptr;
  vendas::ItemVendaTMP i;
  i.NumeroLanc = 1;
  i.CodGrupo = "G";
  i.CodProduto = "P1";
  i.Quantidade = 1;
  i.CFOP = "5.902";
  i.NCM = "00000000";
  i.CodSitTrib = "000";
  i.ValorTotalItem = 10;
  vendas::AcrescentarItemTMP(*sqlite_->TbVendasItensTMP, i);
  Click(f_->SpeedButton4);  // no 5.902 among the operation's CFOPs
  EXPECT_NE(dialogs_.LastText().find("A CFOP lançada no item 1 contém erro."), std::string::npos);
  ASSERT_EQ(VendaAtual.PaginaVenda, 1);
  Exec("INSERT INTO NatOperacao (CodFiscalOP, TipoOperacao) VALUES ('5.902', 'SDE')");
  dialogs_.Modal<editions::jx::TVendasCertificadoJXForm1>([](editions::jx::TVendasCertificadoJXForm1& d) {
    d.Edit1->SetText("L-77");
    d.SetModalResult(ui::mrOk);
  });
  Click(f_->SpeedButton4);
  EXPECT_EQ(VendaAtual.PaginaVenda, 2);
  dialogs_.ExpectAllUsed();
  sqlite_->TbVendasItensTMP->First();
  EXPECT_EQ(text::Trim(sqlite_->TbVendasItensTMP->FieldByName("LotePedido_JX")->AsString()), "L-77");
}

TEST_F(WizardTest, ServicePageComputesTheIss) {
  EscolheCliente(NF, "NFSe");
  Click(f_->SpeedButton4);
  auto* s = dynamic_cast<TVendasLancServicosForm1*>(f_->Pagina("TVendasLancServicosForm1"));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->ComboBox1->Items().Count(), 1);  // no secondary CNAE
  EXPECT_EQ(s->ComboBox2->Text(), "2-FEVEREIRO");
  EXPECT_EQ(s->Edit4->Text(), "2024");
  // The working year and month of the sale come from today's date.
  EXPECT_EQ(VendaAtual.AnoTrabalho, 2024);
  EXPECT_EQ(VendaAtual.MesTrabalho, 2);
  s->Edit1->SetText("");
  Type(s->Edit2, "200");
  Type(s->Edit1, "5");
  EXPECT_EQ(s->Edit3->Text(), "10");
  s->Edit2->SetText("");
  Type(s->Edit2, "200");
  EXPECT_EQ(s->Edit3->Text(), "10");
  EXPECT_DOUBLE_EQ(VendaAtual.ValorFaturarVenda, 200);
  // A rate that is no number counts as 1 %.
  Type(s->Edit1, "\b");
  EXPECT_EQ(s->Edit3->Text(), "2");
}

TEST_F(WizardTest, ReceiptNumberAndNfNumberWithoutANumberRow) {
  EscolheCliente(Recibo);
  Click(f_->SpeedButton4);
  EXPECT_EQ(VendaAtual.NumeroDocumentoVenda, "1");
  EXPECT_EQ(f_->Panel3->Caption(), "Código do cliente: 123 | Cliente: MERCADO CENTRAL | N° Recibo: 1");
  EXPECT_EQ(Count("NumeroNF", "CodEmpresa = 1"), 1);
  Click(f_->SpeedButton4);
  EXPECT_EQ(dialogs_.LastText(), "É necessário preencher a descrição do RECIBO!");
  auto* r = dynamic_cast<TVendasLancRecibosForm1*>(f_->Pagina("TVendasLancRecibosForm1"));
  ASSERT_NE(r, nullptr);
  r->Memo1->SetText("Conserto");
  r->Edit1->SetText("100,00");
  Tela(r, "VendasLancRecibosForm1");
  Click(f_->SpeedButton4);
  EXPECT_EQ(VendaAtual.PaginaVenda, 2);
  EXPECT_EQ(Estado().avancar, false);
  EXPECT_EQ(Estado().concluir, true);

  // The receipt's installments: 3 x 100,00 from 30 days on.
  auto* v = dynamic_cast<TVendasVencimentosForm1*>(f_->Pagina("TVendasVencimentosForm1"));
  ASSERT_NE(v, nullptr);
  EXPECT_TRUE(v->Visible());
  Click(v->BitBtn1);
  EXPECT_EQ(dialogs_.LastText(), "É necessário preencher a quantidade de parcelas e o vencimento da primeira parcela!");
  v->ComboBox1->SetText("30");
  v->ComboBox2->SetText("30");
  Type(v->Edit1, "3");
  Click(v->BitBtn1);
  struct Linha {
    std::string numero, vencimento, valor;
  };
  const Linha esperado[] = {
      {"1A", "16/03/2024", "33,33"}, {"1B", "15/04/2024", "33,33"}, {"1C", "15/05/2024", "33,34"}};
  ASSERT_EQ(v->StringGrid1A->RowCount(), 4);
  for (int r = 1; r <= 3; ++r) {
    EXPECT_EQ(v->StringGrid1A->Cells(2, r), esperado[r - 1].numero);
    EXPECT_EQ(v->StringGrid1A->Cells(3, r), esperado[r - 1].vencimento);
    EXPECT_EQ(v->StringGrid1A->Cells(4, r), esperado[r - 1].valor);
  }
  EXPECT_EQ(f_->LerTela().Vencimentos.Parcelas.size(), 3u);
  Tela(v, "VendasVencimentosForm1");
  // The current-account choices show their captions whole.
  EXPECT_EQ(ui::testing::CrowdedChildren(v->RadioButton7->Parent()), std::vector<std::string>{});
  for (ui::TRadioButton* r : {v->RadioButton7, v->RadioButton8})
    EXPECT_GE(r->Width(), r->Handle()->sizeHint().width()) << r->Caption();

  // An NF of a company without a number row gets "0" on page 2.
  Exec(
      "INSERT INTO NatOperacao (CodFiscalOP, TipoOperacao) VALUES ('5.102', "
      "'SDE')");
  dialogs_.Question("Ao voltar mais um passo, todos os dados digitados serão perdidos.");
  Click(f_->SpeedButton3);
  Click(f_->SpeedButton3);
  EXPECT_EQ(r->Memo1->Text(), "");
  Exec("DELETE FROM NumeroNF");
  Click(f_->PaginaCliente->RadioButton1);
  Item(1, "P1", 1);
  Click(f_->SpeedButton4);
  Click(f_->SpeedButton4);
  EXPECT_EQ(VendaAtual.PaginaVenda, 2);
  EXPECT_EQ(VendaAtual.NumeroDocumentoVenda, "0");
  EXPECT_EQ(f_->Panel3->Caption(), "Código do cliente: 123 | Cliente: MERCADO CENTRAL | N° NF: 0");
}

// The NF-e calculation page as the wizard sees it: its four calculation
// options and its clear button, which (as the page's own) turns AVANÇAR off
// until "Cálcular".
class PaginaCalculoFalsa : public ui::TForm {
 public:
  explicit PaginaCalculoFalsa(TComponent* o) : ui::TForm(o, "VendasCalcularNFeForm1", "Calcular NFe") {
    for (const char* r : {"RadioButton1", "RadioButton4", "RadioButton5", "RadioButton6"}) new ui::TRadioButton(this, r, this);
    new ui::TEdit(this, "Edit13", this);
    auto* limpar = new ui::TSpeedButton(this, "SpeedButton1", this);
    limpar->OnClick = [this](TObject*) {
      ++limpezas;
      if (auto* avancar = Owner()->Find<ui::TControl>("SpeedButton4")) avancar->SetEnabled(false);
    };
    Created();
  }
  int limpezas = 0;
};

TEST_F(WizardTest, TheCalculationPageWithNoOptionStartsClearedAndAvancarWaits) {
  Exec("INSERT INTO NatOperacao (CodFiscalOP, TipoOperacao) VALUES ('5.102', 'SDE')");
  PaginaCalculoFalsa* calculo = nullptr;
  core::RegistraModulo("TVendasCalcularNFeForm1", [&calculo](TComponent* o) {
    calculo = new PaginaCalculoFalsa(o);
    return static_cast<ui::TForm*>(calculo);
  });
  EscolheCliente(NF);
  Item(1, "P1", 1);
  Click(f_->SpeedButton4);
  Click(f_->SpeedButton4);
  ASSERT_EQ(VendaAtual.PaginaVenda, 2);
  ASSERT_NE(calculo, nullptr);
  EXPECT_EQ(calculo->limpezas, 1);
  EXPECT_FALSE(f_->SpeedButton4->Enabled());
  // The items page clears the options: back on it and on again, the
  // calculation starts over.
  calculo->Find<ui::TRadioButton>("RadioButton4")->SetChecked(true);
  Click(f_->SpeedButton3);
  ASSERT_EQ(VendaAtual.PaginaVenda, 1);
  EXPECT_FALSE(calculo->Find<ui::TRadioButton>("RadioButton4")->Checked());
  Click(f_->SpeedButton4);
  EXPECT_EQ(VendaAtual.PaginaVenda, 2);
  EXPECT_EQ(calculo->limpezas, 2);
  // The recalculation's freight of the products lands in "Valor do Frete".
  ASSERT_TRUE(vendas::Slots().EscreverValorFrete);
  vendas::Slots().EscreverValorFrete("6,50");
  EXPECT_EQ(calculo->Find<ui::TEdit>("Edit13")->Text(), "6,50");
  EXPECT_EQ(vendas::Slots().LerTelaVenda().CalculoNFe.ValorFrete, "6,50");
  core::RemoveRegistroModulo("TVendasCalcularNFeForm1");
}

// "Calcular" of an NF sale takes the discount of the NF-e calculation off
// the installments, the last one keeping the cents; an NFS-e movement or the
// JX edition leaves the whole amount.
TEST_F(WizardTest, TheNFeCalculationsDiscountComesOffTheInstallments) {
  Exec("INSERT INTO NatOperacao (CodFiscalOP, TipoOperacao) VALUES ('5.102', 'SDE')");
  PaginaCalculoFalsa* calculo = nullptr;
  core::RegistraModulo("TVendasCalcularNFeForm1", [&calculo](TComponent* o) {
    calculo = new PaginaCalculoFalsa(o);
    new ui::TEdit(calculo, "Edit15", calculo);
    return static_cast<ui::TForm*>(calculo);
  });
  EscolheCliente(NF);
  Item(1, "P1", 1);
  Click(f_->SpeedButton4);
  Click(f_->SpeedButton4);
  core::RemoveRegistroModulo("TVendasCalcularNFeForm1");
  ASSERT_EQ(VendaAtual.PaginaVenda, 2);
  ASSERT_NE(calculo, nullptr);
  calculo->Find<ui::TEdit>("Edit15")->SetText("10,01");
  f_->SpeedButton4->SetEnabled(true);
  Click(f_->SpeedButton4);
  ASSERT_EQ(VendaAtual.PaginaVenda, 3);
  auto* v = dynamic_cast<TVendasVencimentosForm1*>(f_->Pagina("TVendasVencimentosForm1"));
  ASSERT_NE(v, nullptr);
  struct Caso {
    const char* movimento;
    const char* exibir_modulos;
    const char* valores[3];
  };
  const Caso casos[] = {
      {"SAÍDA", "", {"30,00", "30,00", "29,99"}},
      {"NFSe", "", {"33,33", "33,33", "33,34"}},
      {"SAÍDA", "JX", {"33,33", "33,33", "33,34"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.movimento) + " " + c.exibir_modulos);
    Ajusta(std::string("ExibirModulos = '") + c.exibir_modulos + "'");
    f_->PaginaCliente->ComboBox1->SetText(c.movimento);
    VendaAtual.ValorFaturarVenda = 100;
    v->ComboBox1->SetText("30");
    v->ComboBox2->SetText("30");
    v->Edit1->SetText("3");
    v->Edit2->SetText("0");
    Click(v->BitBtn1);
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(v->StringGrid1A->Cells(4, r), c.valores[r - 1]) << r;
  }
}

// "Ajustar Contador Indep. p/ Ped/OS" of the wizard's menu reads the
// settings' counter field: refused while it is "2", else the dialog stores
// the number typed.
TEST_F(WizardTest, TheCounterCommandOfTheMenuFollowsTheSettings) {
  Ajusta("ContadorIndepPedOS = '2'");
  ASSERT_TRUE(Click(f_->ItemMenu("AjustarContadorIndependentePedOS1")));
  EXPECT_EQ(dialogs_.LastText(), "Não é possível acessar essa opção sem antes ajustar a customização!");
  Ajusta("ContadorIndepPedOS = '1'");
  dialogs_.Modal<TVendasAjustarContadorIndPedOSForm1>([](TVendasAjustarContadorIndPedOSForm1& d) {
    Type(d.Edit2, "150");
    Click(d.SpeedButton1);
    Click(d.PanelClose);
  });
  ASSERT_TRUE(Click(f_->ItemMenu("AjustarContadorIndependentePedOS1")));
  dialogs_.ExpectAllUsed();
  EXPECT_EQ(Value("SELECT NumeroPedOS FROM NumeroPedOSVendas"), "150");
}

// "Lista de Produtos Vendidos" tells the list it was opened by the wizard.
TEST_F(WizardTest, TheSoldProductsCommandNamesTheWizardAsTheListsOrigin) {
  OrigemListaProdVendidos.clear();
  f_->ListadeProdutosVendidos1Click(f_);
  EXPECT_EQ(OrigemListaProdVendidos, "VLP");
}

// A new sale after CANCELAR OPERAÇÃO starts with an empty calculation page
// and the registries on again.
TEST_F(WizardTest, CancelEmptiesTheCalculationPageAndSwitchesTheRegistriesOn) {
  Exec("INSERT INTO NatOperacao (CodFiscalOP, TipoOperacao) VALUES ('5.102', 'SDE')");
  PaginaCalculoFalsa* calculo = nullptr;
  core::RegistraModulo("TVendasCalcularNFeForm1", [&calculo](TComponent* o) {
    calculo = new PaginaCalculoFalsa(o);
    new ui::TEdit(calculo, "Edit7", calculo);
    new ui::TCheckBox(calculo, "CheckBox1", calculo);
    return static_cast<ui::TForm*>(calculo);
  });
  EscolheCliente(NF);
  Item(1, "P1", 1);
  Click(f_->SpeedButton4);
  Click(f_->SpeedButton4);
  core::RemoveRegistroModulo("TVendasCalcularNFeForm1");
  ASSERT_EQ(VendaAtual.PaginaVenda, 2);
  ASSERT_NE(calculo, nullptr);
  calculo->Find<ui::TEdit>("Edit7")->SetText("100,00");
  calculo->Find<ui::TCheckBox>("CheckBox1")->SetChecked(true);
  calculo->Find<ui::TRadioButton>("RadioButton4")->SetChecked(true);
  f_->ItemMenu("Ferramentas1")->SetEnabled(false);
  dialogs_.Question("Confirma o CANCELAMENTO DA OPERAÇÃO?");
  Click(f_->SpeedButton1);
  EXPECT_EQ(calculo->Find<ui::TEdit>("Edit7")->Text(), "");
  EXPECT_FALSE(calculo->Find<ui::TCheckBox>("CheckBox1")->Checked());
  EXPECT_FALSE(calculo->Find<ui::TRadioButton>("RadioButton4")->Checked());
  EXPECT_TRUE(f_->ItemMenu("Ferramentas1")->Enabled());
  EXPECT_EQ(VendaAtual.PaginaVenda, 0);
  dialogs_.ExpectAllUsed();
}

TEST_F(WizardTest, CtrlShiftF1SetsEachStagedQuantityToTheProductsStock) {
  Exec("INSERT INTO CadProdutos (CodGrupo, CodProduto, QtdeAtual) VALUES ('G', 'P1', 7.5)");
  EscolheCliente(Orcamento);
  Click(f_->SpeedButton4);
  Item(1, "P1", 3);
  Item(2, "P9", 2);  // its product is gone: the quantity stays
  auto quantidades = [this] {
    std::vector<double> q;
    for (const auto& i : vendas::LerItensTMP(*sqlite_->FDConnection1)) q.push_back(i.Quantidade);
    return q;
  };
  const std::string pergunta = "Confirma o ajuste automático na quantidade dos produtos?";
  dialogs_.Question(pergunta).Cancel();
  ui::testing::Key(f_, ui::VK_F1, {ui::ssCtrl, ui::ssShift});
  EXPECT_EQ(quantidades(), (std::vector<double>{3, 2}));
  ui::testing::Key(f_, ui::VK_F1, {ui::ssCtrl});  // both keys are needed: no question
  dialogs_.Question(pergunta);
  ui::testing::Key(f_, ui::VK_F1, {ui::ssCtrl, ui::ssShift});
  dialogs_.ExpectAllUsed();
  EXPECT_EQ(quantidades(), (std::vector<double>{7.5, 2}));
  sqlite_->TbVendasItensTMP->First();  // the grid's table shows the new quantities
  EXPECT_EQ(sqlite_->TbVendasItensTMP->FieldByName("Quantidade")->AsFloat(), 7.5);
}

// Ctrl+Shift+F12 with staged items: the voucher chosen in "Remover Vales" is
// deleted whole, the staged items go with their voucher copies (their stock
// given back) and CANCELAR OPERAÇÃO asks; its Cancel leaves the wizard on its
// page with nothing staged.
TEST_F(WizardTest, RemovingAVoucherDiscardsTheStagedItemsAndAsksToCancel) {
  Exec("INSERT INTO CadProdutos (CodGrupo, CodProduto, QtdeAtual) VALUES ('G', 'P1', 4)");
  Exec("INSERT INTO CadProdutosComp (CodGrupo, CodProduto, Baixar) VALUES ('G', 'P1', 'S')");
  Exec("INSERT INTO Vendas (NumeroVenda, CodEmpresa, NumeroCli, Situacao) VALUES (40, 1, 123, 'VL')");
  Exec("INSERT INTO VendasItens (NumeroVenda, NumeroLanc, CodGrupo, CodProduto) VALUES (40, 1, 'G', 'P1')");
  Exec("INSERT INTO VendasFatura (NumeroVenda) VALUES (40)");
  EscolheCliente(Orcamento);
  Click(f_->SpeedButton4);
  ASSERT_EQ(VendaAtual.PaginaVenda, 1);
  Item(1, "P1", 3);
  sqlite_->FDConnection1->ExecuteDirect("INSERT INTO VendasItensVLCupom (NumeroLanc) VALUES (1)");
  dialogs_.Modal<TVendasRemoveValeForm1>([](TVendasRemoveValeForm1& d) {
    Type(d.Edit1, "123");
    Click(d.BitBtn1);
    ASSERT_EQ(d.ZQuery1->RecordCount(), 1);
    Click(d.SpeedButton1);
  });
  dialogs_.Question("Confirma o CANCELAMENTO DA OPERAÇÃO?").Cancel();
  ui::testing::Key(f_, ui::VK_F12, {ui::ssCtrl, ui::ssShift});
  dialogs_.ExpectAllUsed();
  for (const char* t : {"Vendas", "VendasItens", "VendasFatura"})
    EXPECT_EQ(Value(std::string("SELECT count(*) FROM ") + t + " WHERE NumeroVenda = 40"), "0") << t;
  EXPECT_TRUE(vendas::LerItensTMP(*sqlite_->FDConnection1).empty());
  EXPECT_TRUE(registries::sql::All(*sqlite_->FDConnection1, "SELECT NumeroLanc FROM VendasItensVLCupom").empty());
  EXPECT_EQ(Estoque("P1"), "7");
  EXPECT_EQ(VendaAtual.PaginaVenda, 1);
  EXPECT_TRUE(f_->Pagina("TVendasLancProdutosForm1")->Visible());
}

TEST_F(WizardTest, CancelGivesStockBackAndClosingWaitsForIt) {
  // A stock with more than six decimals is rounded to six before the
  // quantity comes back.
  Exec(
      "INSERT INTO CadProdutos (CodGrupo, CodProduto, QtdeAtual) VALUES ('G', "
      "'P1', 10.0000004)");
  const std::string antes = Estoque("P1");
  Exec(
      "INSERT INTO CadProdutos (CodGrupo, CodProduto, QtdeAtual) VALUES ('G', "
      "'P2', 10)");
  Exec(
      "INSERT INTO CadProdutos (CodGrupo, CodProduto, QtdeAtual) VALUES ('G', "
      "'P3', 10)");
  Exec(
      "INSERT INTO CadProdutos (CodGrupo, CodProduto, QtdeAtual) VALUES ('G', "
      "'C1', 0)");
  Exec(
      "INSERT INTO CadProdutos (CodGrupo, CodProduto, QtdeAtual) VALUES ('G', "
      "'P4', 10)");
  for (const char* p : {"P1", "P2", "P3"})
    Exec(std::string("INSERT INTO CadProdutosComp (CodGrupo, CodProduto, "
                     "Baixar) VALUES ('G', '") +
         p + "', 'S')");
  Exec(
      "INSERT INTO CadProdutosComp (CodGrupo, CodProduto, Baixar) VALUES "
      "('G', 'P4', 'N')");
  Exec(
      "INSERT INTO CadProdutosBaixaExtra (CodGrupo, CodProduto, "
      "CodGrupoExtra, CodProdutoExtra, QtdeBaixar) "
      "VALUES ('G', 'P3', 'G', 'C1', 2)");
  Exec("INSERT INTO Vendas (NumeroVenda, Situacao) VALUES (50, 'PD')");
  Exec(
      "INSERT INTO VendasItens (NumeroVenda, NumeroLanc, CodGrupo, "
      "CodProduto, Quantidade) VALUES (50, 1, 'G', 'P1', 3)");
  Exec(
      "INSERT INTO VendasItens (NumeroVenda, NumeroLanc, CodGrupo, "
      "CodProduto, Quantidade) VALUES (50, 2, 'G', 'P2', 2)");
  EscolheCliente(Orcamento);
  Click(f_->SpeedButton4);
  Item(1, "P1", 3, "50|1|N|PD");  // stored, unchanged: its quantity
  Item(2, "P2", 5, "50|2|N|PD");  // stored, changed: the difference
  Item(3, "P3", 1.5);             // new: its quantity, component 2 x 1,5
  Item(4, "P4", 4);               // product without stock control

  ui::testing::CloseForm(f_);
  EXPECT_TRUE(
      dialogs_.Shown("Antes de fechar este formulário, é necessário "
                     "dar um destino aos produtos que foram "
                     "lançados na grade!"));
  EXPECT_TRUE(f_->Visible());

  dialogs_.Question("Confirma o CANCELAMENTO DA OPERAÇÃO?").Answer(ui::IDCANCEL);
  Click(f_->SpeedButton1);
  EXPECT_EQ(Estoque("P1"), antes);
  dialogs_.Question("Confirma o CANCELAMENTO DA OPERAÇÃO?");
  Click(f_->SpeedButton1);
  EXPECT_DOUBLE_EQ((*registries::sql::First(*MD->ZConnection1, "SELECT QtdeAtual FROM CadProdutos WHERE CodProduto = 'P1'"))[0].ToDouble(), 13.0);
  EXPECT_EQ(Estoque("P2"), "13");
  EXPECT_EQ(Estoque("P3"), "11,5");
  EXPECT_EQ(Estoque("C1"), "3");
  EXPECT_EQ(Estoque("P4"), "10");
  EXPECT_TRUE(sqlite_->TbVendasItensTMP->IsEmpty());
  EXPECT_EQ(VendaAtual.PaginaVenda, 0);
  EXPECT_EQ(Estado(), (Botoes{false, false, true, false}));
  // Back on the client page the item tools are off again.
  EXPECT_FALSE(f_->ItemMenu("ImportarItensdoXML1")->Enabled());
  dialogs_.ExpectAllUsed();

  // With nothing staged the wizard closes, and its close empties the work
  // tables of the lines and of the voucher copy.
  sqlite_->FDConnection1->ExecuteDirect("INSERT INTO VendasItensVLCupom (NumeroLanc) VALUES (9)");
  ui::testing::CloseForm(f_);
  EXPECT_FALSE(f_->Visible());
  EXPECT_EQ(f_->Pagina("TVendasLancProdutosForm1"), nullptr);
  EXPECT_FALSE(sqlite_->TbVendasItensTMP->Active());
  db::Query q;
  q.SetConnection(sqlite_->FDConnection1);
  q.SQL.Add("SELECT COUNT(*) FROM VendasItensVLCupom");
  q.Open();
  EXPECT_EQ(q.Fields(0)->AsInteger(), 0);
}


// CANCELAR after the issue page holds a key sets the NF-e's XML aside in
// "NaoConcluidas" beside it instead of deleting it: a send that got no answer
// may have left the only copy of an authorised document. The key is the issue
// page's, the folder the company's, with the month's folders when the company
// separates them.
TEST_F(WizardTest, CancelSetsTheNFesXmlAsideInTheCompanysFolder) {
  const auto detalhes_anterior = core::FabricaDoModulo("TVendasDetalhesNFeForm1");
  core::RegistraModulo("TVendasDetalhesNFeForm1", PaginaDetalhesNFeFalsa);
  // The issue page the NF-e module gives the wizard: its key box.
  const auto emissao_anterior = vendas::Slots().CriarPaginaNFe;
  vendas::Slots().CriarPaginaNFe = [](TComponent* o) -> ui::TForm* {
    auto* f = new ui::TForm(o, "EmissaoNFeTeste", "Emissão NFe");
    new ui::TEdit(f, "Edit3", f);
    return f;
  };
  const std::string chave = "35240212345678000190550010000000071000000070";
  const Date hoje = Date::Today();
  struct Caso {
    const char* separar;
    std::string pasta;
  };
  const std::string empresa = "C:\\Quinvo\\XMLNFe\\" + std::to_string(CodEmpresaAtual) + "_XML_PDF_NFe\\";
  const Caso casos[] = {
      {"SIM", empresa + std::to_string(hoje.year) + "\\" + std::to_string(hoje.month) + "\\"},
      {"NÃO", empresa},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.separar);
    Empresa(std::string("UF = 'SP', VersaoNFe = '4.00', SepararMensal = '") + c.separar + "'");
    const std::filesystem::path xml = paths::Resolve(c.pasta + chave + "-nfe.xml");
    std::filesystem::create_directories(xml.parent_path());
    std::ofstream(xml) << "<NFe>autorizada</NFe>";
    EscolheCliente(NF);
    Click(f_->SpeedButton4);
    ASSERT_EQ(VendaAtual.PaginaVenda, 1);
    Item(1, "P1", 2);
    VendaAtual.PaginaVenda = 4;
    VendaAtual.DirecaoNavegacao = "Voltar";
    f_->Navegar(nullptr);
    ui::TForm* d = f_->Pagina("TVendasDetalhesNFeForm1");
    ASSERT_NE(d, nullptr);
    d->Find<ui::TComboBox>("ComboBox3")->SetText("0-REMETENTE");
    d->Find<ui::TComboBox>("ComboBox4")->SetText("1-OPERAÇÃO PRESENCIAL");
    d->Find<ui::TComboBox>("ComboBox5")->SetText("01-DINHEIRO");
    d->Find<ui::TComboBox>("ComboBox7")->SetText("0-OPERAÇÃO SEM INTERMEDIADOR");
    Click(f_->SpeedButton4);
    ASSERT_EQ(VendaAtual.PaginaVenda, 5);
    ui::TForm* emissao = f_->Pagina("TVendasWebServiceNFeForm1");
    ASSERT_NE(emissao, nullptr);
    emissao->Find<ui::TEdit>("Edit3")->SetText(chave);

    dialogs_.Question("Confirma o CANCELAMENTO DA OPERAÇÃO?");
    Click(f_->SpeedButton1);
    dialogs_.ExpectAllUsed();
    EXPECT_EQ(VendaAtual.PaginaVenda, 0);
    EXPECT_FALSE(std::filesystem::exists(xml));
    const std::filesystem::path afastado = xml.parent_path() / "NaoConcluidas" / xml.filename();
    ASSERT_TRUE(std::filesystem::exists(afastado));
    std::ifstream lido(afastado);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(lido), {}), "<NFe>autorizada</NFe>");
  }
  vendas::Slots().CriarPaginaNFe = emissao_anterior;
  if (detalhes_anterior)
    core::RegistraModulo("TVendasDetalhesNFeForm1", detalhes_anterior);
  else
    core::RemoveRegistroModulo("TVendasDetalhesNFeForm1");
}


// Going back to the client page drops the voucher copy of the discarded
// items with them: left behind, the copy would be taken as the voucher's
// coupon lines of the next launch, whose storing only writes its own copy
// when the work table holds none, and its coupon would list items no longer
// in the sale.
TEST_F(WizardTest, GoingBackToTheClientDropsTheVoucherCopyOfTheDiscardedItems) {
  auto copias = [this] {
    return registries::sql::All(*sqlite_->FDConnection1, "SELECT NumeroLanc FROM VendasItensVLCupom").size();
  };
  EscolheCliente(Orcamento);
  Click(f_->SpeedButton4);
  Item(1, "P1", 1);
  Item(2, "P2", 1);
  sqlite_->FDConnection1->ExecuteDirect("INSERT INTO VendasItensVLCupom (NumeroLanc) VALUES (1)");
  sqlite_->FDConnection1->ExecuteDirect("INSERT INTO VendasItensVLCupom (NumeroLanc) VALUES (2)");
  dialogs_.Question("todos os produtos lançados serão excluídos");
  Click(f_->SpeedButton3);
  ASSERT_EQ(VendaAtual.PaginaVenda, 0);
  EXPECT_EQ(copias(), 0u);
  dialogs_.ExpectAllUsed();
}

// Going back to the client page gives the product its own stock back, not
// the stock of its extra components, and the window handles its events
// before each item it discards.
TEST_F(WizardTest, GoingBackToTheClientGivesBackTheProductsOwnStock) {
  Exec("INSERT INTO CadProdutos (CodGrupo, CodProduto, QtdeAtual) VALUES ('G', 'P1', 10)");
  Exec("INSERT INTO CadProdutos (CodGrupo, CodProduto, QtdeAtual) VALUES ('G', 'P2', 10)");
  Exec("INSERT INTO CadProdutos (CodGrupo, CodProduto, QtdeAtual) VALUES ('G', 'C1', 0)");
  for (const char* p : {"P1", "P2"})
    Exec(std::string("INSERT INTO CadProdutosComp (CodGrupo, CodProduto, Baixar) VALUES ('G', '") + p + "', 'S')");
  Exec(
      "INSERT INTO CadProdutosBaixaExtra (CodGrupo, CodProduto, CodGrupoExtra, CodProdutoExtra, QtdeBaixar) "
      "VALUES ('G', 'P1', 'G', 'C1', 2)");
  EscolheCliente(Orcamento);
  Click(f_->SpeedButton4);
  Item(1, "P1", 3);
  Item(2, "P2", 1);
  testing::ObservaEventos observa([this] {
    return static_cast<int>(
        (*registries::sql::First(*sqlite_->FDConnection1, "SELECT COUNT(*) FROM VendasItensTMP"))[0].ToInt64());
  });
  dialogs_.Question("Ao voltar mais um passo, todos os produtos lançados serão excluídos");
  Click(f_->SpeedButton3);
  dialogs_.ExpectAllUsed();
  EXPECT_EQ(VendaAtual.PaginaVenda, 0);
  EXPECT_EQ(Estoque("P1"), "13");
  EXPECT_EQ(Estoque("P2"), "11");
  EXPECT_EQ(Estoque("C1"), "0");
  EXPECT_TRUE(observa.Viu(2));
  EXPECT_TRUE(observa.Viu(1));  // between the first item and the second
}

// The item check lets the window handle its events before each item.
TEST_F(WizardTest, TheItemCheckLetsTheWindowHandleItsEventsBeforeEachItem) {
  Exec(
      "INSERT INTO CadProdutosComp (CodGrupo, CodProduto, LimiteDescPermitir, LimiteDesc) "
      "VALUES ('G', 'P3', 1, 1)");
  EscolheCliente(Orcamento);
  Click(f_->SpeedButton4);
  for (int n = 1; n <= 3; ++n) {
    vendas::ItemVendaTMP i;
    i.NumeroLanc = n;
    i.CodGrupo = "G";
    i.CodProduto = "P" + std::to_string(n);
    i.Quantidade = 1;
    i.ValorTotalItem = 10;
    i.AliquotaDescVenda = 2;
    vendas::AcrescentarItemTMP(*sqlite_->TbVendasItensTMP, i);
  }
  testing::ObservaEventos observa([] { return 0; });
  Click(f_->SpeedButton4);
  // The third item's discount is refused: the check went through three
  // items, handling the window's events before each.
  EXPECT_EQ(dialogs_.LastText(), "O valor máximo limitado para desconto para o produto P3 é de: R$ 1,00");
  EXPECT_EQ(VendaAtual.PaginaVenda, 1);
  EXPECT_GE(observa.Vezes(), 3);
}

// The way back to the client page gives back the product alone; CANCELAR
// gives the components back too, and drops the voucher copy of a line only
// when the sale is a voucher ("Gerar Vale").
TEST_F(WizardTest, TheWayBackGivesTheProductAloneAndCancelDropsTheVoucherCopyOfAVoucher) {
  for (const char* p : {"P1", "C1"})
    Exec(std::string("INSERT INTO CadProdutos (CodGrupo, CodProduto, QtdeAtual) VALUES ('G', '") + p + "', 10)");
  Exec("INSERT INTO CadProdutosComp (CodGrupo, CodProduto, Baixar) VALUES ('G', 'P1', 'S')");
  Exec(
      "INSERT INTO CadProdutosBaixaExtra (CodGrupo, CodProduto, CodGrupoExtra, CodProdutoExtra, QtdeBaixar) "
      "VALUES ('G', 'P1', 'G', 'C1', 2)");
  ui::TCheckBox* vale = nullptr;
  vendas::Slots().CriarPaginaItens = [&vale](TComponent* o) {
    auto* f = new ui::TForm(o, "VendasLancProdutosForm1", "Itens");
    vale = new ui::TCheckBox(f, "CheckBox5", f);
    return f;
  };
  auto copias = [this] {
    return registries::sql::All(*sqlite_->FDConnection1, "SELECT NumeroLanc FROM VendasItensVLCupom").size();
  };
  EscolheCliente(Orcamento);
  Click(f_->SpeedButton4);
  ASSERT_NE(vale, nullptr);
  Item(1, "P1", 3);
  dialogs_.Question("todos os produtos lançados serão excluídos");
  Click(f_->SpeedButton3);
  EXPECT_EQ(Estoque("P1"), "13");
  EXPECT_EQ(Estoque("C1"), "10");

  Click(f_->SpeedButton4);
  for (const bool vale_marcado : {false, true}) {
    Item(1, "P1", 1);
    sqlite_->FDConnection1->ExecuteDirect("INSERT INTO VendasItensVLCupom (NumeroLanc) VALUES (1)");
    vale->SetChecked(vale_marcado);
    dialogs_.Question("Confirma o CANCELAMENTO DA OPERAÇÃO?");
    Click(f_->SpeedButton1);
    EXPECT_EQ(copias(), vale_marcado ? 0u : 1u) << vale_marcado;
    sqlite_->FDConnection1->ExecuteDirect("DELETE FROM VendasItensVLCupom");
    Click(f_->SpeedButton4);
  }
  vendas::Slots().CriarPaginaItens = nullptr;
  EXPECT_EQ(Estoque("P1"), "15");
  EXPECT_EQ(Estoque("C1"), "14");
  dialogs_.ExpectAllUsed();
}

TEST_F(WizardTest, LeavingTheNFeDetailsPageChecksItsBoxes) {
  const auto anterior = core::FabricaDoModulo("TVendasDetalhesNFeForm1");
  core::RegistraModulo("TVendasDetalhesNFeForm1", PaginaDetalhesNFeFalsa);
  EscolheCliente(NF);
  VendaAtual.PaginaVenda = 4;
  VendaAtual.DirecaoNavegacao = "Voltar";
  f_->Navegar(nullptr);
  ui::TForm* d = f_->Pagina("TVendasDetalhesNFeForm1");
  ASSERT_NE(d, nullptr);
  auto caixa = [d](const char* nome) { return d->Find<ui::TComboBox>(nome); };
  Click(f_->SpeedButton4);
  EXPECT_EQ(dialogs_.LastText(), "É necessário selecionar FRETE POR CONTA");
  EXPECT_EQ(VendaAtual.PaginaVenda, 4);
  caixa("ComboBox3")->SetText("0-REMETENTE");
  caixa("ComboBox4")->SetText("2-OPERAÇÃO NÃO PRESENCIAL, PELA INTERNET");
  caixa("ComboBox5")->SetText("01-DINHEIRO");
  Click(f_->SpeedButton4);
  EXPECT_EQ(dialogs_.LastText(), "É necessário selecionar IND. DO INTERMEDIADOR!");
  EXPECT_EQ(VendaAtual.PaginaVenda, 4);
  caixa("ComboBox7")->SetText("0-OPERAÇÃO SEM INTERMEDIADOR");
  Click(f_->SpeedButton4);
  EXPECT_EQ(VendaAtual.PaginaVenda, 5);
  if (anterior)
    core::RegistraModulo("TVendasDetalhesNFeForm1", anterior);
  else
    core::RemoveRegistroModulo("TVendasDetalhesNFeForm1");
}

TEST_F(WizardTest, FiscalEntryKeepsTheEfdDetailsOfTheCurrentItemsCfopAndCst) {
  using sped::books::TVendasEFDFISCALForm1;
  Exec("INSERT INTO CadEmpresasSped (CodEmpresa, BlocoSpedFiscal) VALUES (1, '|0|C||||H|K||')");
  ui::TMenuItem* fiscal = f_->ItemMenu("Fiscal1");
  ASSERT_NE(fiscal, nullptr);
  EXPECT_EQ(fiscal->Caption(), "Fiscal");
  EXPECT_EQ(f_->ItemMenu("EditarIncluirEFD1")->Caption(), "Editar/Incluir EFD");
  // An item tool: off until the items page shows.
  EXPECT_FALSE(f_->ItemMenu("EditarIncluirEFD1")->Enabled());
  EscolheCliente(NF);
  Click(f_->SpeedButton4);
  // No staged item: refused, no dialog.
  Click(fiscal);
  EXPECT_EQ(dialogs_.LastText(), "É necessário lançar um produto!");
  EXPECT_EQ(Value("SELECT COUNT(*) FROM VendasItensEFDFiscal"), "0");

  Item(1, "P1", 1);
  Item(2, "P2", 1);
  Item(3, "P3", 1, "", "060");
  db::Table& itens = *sqlite_->TbVendasItensTMP;
  struct Caso {
    int lanc;            // the current staged item
    int tipo_visto;      // item type preselected
    const char* tipo;    // item type chosen ("" : closed with "X")
    const char* linhas;  // the rows afterwards: CFOP/CST/type/IPI/PIS/COFINS/movement
  } casos[] = {
      {1, -1, "4 - Produto Acabado", "5.102/000/4/53/01/01/S"},
      // Another item of the same pair sees the choices and changes the one row.
      {2, 4, "99 - Outras", "5.102/000/99/53/01/01/S"},
      // Closed with "X": nothing stored.
      {2, 11, "", "5.102/000/99/53/01/01/S"},
      // Another CST: a row of its own, nothing preselected.
      {3, -1, "0 - Mercadoria para Revenda", "5.102/000/99/53/01/01/S;5.102/060/0/53/01/01/S"},
  };
  for (const Caso& c : casos) {
    itens.Locate("NumeroLanc", db::Value(c.lanc));
    dialogs_.Modal<TVendasEFDFISCALForm1>([&](TVendasEFDFISCALForm1& d) {
      EXPECT_EQ(d.CFOPItem, "5.102") << c.lanc;
      EXPECT_EQ(d.CSTItem, c.lanc == 3 ? "060" : "000") << c.lanc;
      EXPECT_EQ(d.ComboBox1->ItemIndex(), c.tipo_visto) << c.lanc;
      if (!*c.tipo) {
        ui::testing::Pick(d.ComboBox1, "1 - Matéria-Prima");
        d.Close();
        return;
      }
      ui::testing::Pick(d.ComboBox1, c.tipo);
      ui::testing::Pick(d.ComboBox2, "53 - Saída não-tributada");
      ui::testing::Pick(d.ComboBox3, 0);
      ui::testing::Pick(d.ComboBox4, 0);
      d.CheckBox1->SetChecked(true);
      Click(d.SpeedButton1);
    });
    Click(fiscal);
    // The dialog's answer is the program-wide flag: 1 after its OK only.
    EXPECT_EQ(DialogoConfirmado, *c.tipo ? 1 : 0) << c.lanc;
    EXPECT_EQ(Value("SELECT LIST(TRIM(CFOP) || '/' || TRIM(CST) || '/' || TRIM(TipoItem) || '/' || TRIM(CSTIPI) || "
                    "'/' || TRIM(CSTPIS) || '/' || TRIM(CSTCofins) || '/' || MovFisica, ';') FROM "
                    "(SELECT * FROM VendasItensEFDFiscal ORDER BY CST)"),
              c.linhas)
        << c.lanc;
  }
  EXPECT_EQ(OrigemChamada, "VLP");
  dialogs_.ExpectAllUsed();
}

}  // namespace
}  // namespace quinvo::sales::entry

namespace quinvo::sales::entry {
namespace {

// The editions' entries of the wizard's menu: offered in their edition only,
// and opening their screens.
TEST_F(WizardTest, TheEditionsMenuEntriesOpenTheirScreens) {
  const char* jx[] = {"CapturaClickCadCalibracao", "CapturaClickCadMetrologista", "CapturaClickDetalhesOS", "CapturaClickDetalhesCalibracao"};
  for (const char* n : jx) EXPECT_FALSE(f_->ItemMenu(n)->Visible()) << n;
  EXPECT_FALSE(f_->ItemMenu("CapturaClickCertificadoQuelvix")->Visible());
  delete f_;
  Ajusta("ExibirModulos = 'JX'");
  f_ = new TVendas1Form1(nullptr);
  f_->Show();
  for (const char* n : jx) EXPECT_TRUE(f_->ItemMenu(n)->Visible()) << n;
  // Eleven registries; the edition's two sit after the banks and after the ICMS by state.
  ui::TMenuItem* cadastros = f_->MainMenu1->Items()->Items(1);
  EXPECT_EQ(cadastros->Count(), 11);
  EXPECT_EQ(f_->ItemMenu("CapturaClickCadCalibracao")->MenuIndex(), f_->ItemMenu("CadastrodeBancos1")->MenuIndex() + 1);
  EXPECT_EQ(f_->ItemMenu("CapturaClickCadMetrologista")->MenuIndex(),
            f_->ItemMenu("CadastrodeICMSporUF1")->MenuIndex() + 1);
  dialogs_.Modal("CadCalibracaoForm1", [](ui::TForm& c) { c.Close(); });
  Click(f_->ItemMenu("CapturaClickCadCalibracao"));
  dialogs_.Modal("CadMetrologistaForm1", [](ui::TForm& c) { c.Close(); });
  Click(f_->ItemMenu("CapturaClickCadMetrologista"));
  Click(f_->ItemMenu("CapturaClickDetalhesOS"));
  Click(f_->ItemMenu("CapturaClickDetalhesCalibracao"));
  EXPECT_EQ(dialogs_.Texts("message"),
            (std::vector<std::string>{"É necessário lançar um produto!", "É necessário lançar um produto!"}));
  dialogs_.ExpectAllUsed();
  delete f_;
  Ajusta("ExibirModulos = 'Quelvix'");
  f_ = new TVendas1Form1(nullptr);
  f_->Show();
  EXPECT_TRUE(f_->ItemMenu("CapturaClickCertificadoQuelvix")->Visible());
  EXPECT_FALSE(f_->ItemMenu("CapturaClickDetalhesOS")->Visible());
  // Rows left in the work table do not count while the wizard has not shown
  // its items page: the certificate says so instead of doing nothing.
  Item(1, "7", 1);
  dialogs_.ClearLog();
  Click(f_->ItemMenu("CapturaClickCertificadoQuelvix"));
  EXPECT_EQ(dialogs_.Texts("message"), (std::vector<std::string>{"É necessário lançar um produto!"}));
  // Closed while the edition is on, the wizard frees its certificate module.
  sqlite_->TbVendasItensTMP->Close();
  f_->Close();
  EXPECT_EQ(MD_QW, nullptr);
  delete f_;
  f_ = nullptr;
  vendas::TextoCustomizacao.clear();
  delete MD_JX;
}

}  // namespace
}  // namespace quinvo::sales::entry
