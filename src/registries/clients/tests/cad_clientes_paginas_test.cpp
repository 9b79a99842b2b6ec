// The companion pages of the client registry form: billing and delivery
// addresses (load, store, clear, blink, CEP, F4), the companion lists, the
// withholding page, the checks on leaving the document boxes and the export.
#include <gtest/gtest.h>

#include <QTableView>
#include <QTimer>


#include <fstream>

#include <filesystem>

#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "core/data/md.h"
#include "registries/clients/forms/cad_clientes_form.h"
#include "registries/clients/forms/localizar_clientes_form.h"
#include "registries/clients/tests/client_fixture.h"
#include "registries/testing/cep_mock.h"
#include "registries/testing/pick_list_probe.h"

namespace quinvo::registries {
namespace {

using testing::ClientesTest;
using ui::testing::Click;
using ui::testing::FocusTo;
using ui::testing::ScriptedDialogs;
using ui::testing::Type;

struct ClientPagesTest : ClientesTest {
  int Grava(const std::string& nome, const std::string& cpf, const std::string& cnpj = "") {
    DadosCliente d;
    d.Nome = nome;
    d.CPF = cpf;
    d.CNPJ = cnpj;
    d.UF_NF = "SP";
    d.Endereco_NF = "AV PAULISTA";
    d.Cidade_NF = "SAO PAULO";
    d.Status = "ATIVO";
    return GravaCliente(Conn(), d, true, 0, {}).CodCliente;
  }
  TCadClientesForm1* Abre() {
    auto* f = new TCadClientesForm1(nullptr, &Conn(), Audit());
    f->Show();
    return f;
  }
  static void Pagina(ui::TPageControl* pc, ui::TTabSheet* aba) {
    pc->SetActivePage(aba);
    pc->OnChange(pc);
  }
  // Focus moved by the user, then the focus the exit check queued.
  static void Sai(ui::TControl* para) {
    FocusTo(para);
    ui::testing::Drain();
  }
  static void Fecha(TCadClientesForm1* f) {
    ui::testing::CloseForm(f);
    ui::testing::Drain();
  }
};

TEST_F(ClientPagesTest, BillingPageLoadsStoresBlinksAndIsClearedAfterTheQuestion) {
  const int cod = Grava("ANA MARIA", "123.456.789-09");
  Executa("INSERT INTO CadClientesCob (CodCliente, UF, Cep, Endereco, Cidade) VALUES (" + std::to_string(cod) +
          ", 'RJ', '20000000', 'RUA A', 'RIO')");
  ScriptedDialogs dialogs;
  auto* f = Abre();
  EXPECT_FALSE(f->Timer1->Enabled());
  Pagina(f->PageControl2, f->TabCobranca);
  EXPECT_EQ(f->EditsCob[0]->Text(), "RJ");
  EXPECT_EQ(f->EditsCob[2]->Text(), "RUA A");
  EXPECT_FALSE(f->SpeedButton4->Enabled());
  // The frame around the clear button blinks once a second while the page shows.
  ASSERT_TRUE(f->Timer1->Enabled());
  const bool antes = f->Bevel10->Visible();
  ui::testing::Fire(f->Timer1);
  EXPECT_NE(f->Bevel10->Visible(), antes);
  ui::testing::Fire(f->Timer1);
  EXPECT_EQ(f->Bevel10->Visible(), antes);

  f->EditsCob[2]->SetText("RUA B");
  Click(f->SpeedButton2);
  EXPECT_EQ(Valor("SELECT Endereco FROM CadClientesCob"), "RUA B");
  EXPECT_EQ(auditoria_.back(), "ALTEROU END. COBRANÇA - CLIENTE ANA MARIA");

  // The CEP button on this page: its own CEP box.
  testing::CepMock cep;
  f->PageControl1->SetActivePage(f->TabDadosCadastrais);
  Pagina(f->PageControl2, f->TabCobranca);
  f->EditsCob[1]->SetText("");
  Click(f->SpeedButton11);
  EXPECT_EQ(dialogs.LastText(), "Para fazer a busca do endereço, é necessário digitar o CEP do endereço de cobrança!");
  f->EditsCob[1]->SetText("99999999");
  Click(f->SpeedButton11);
  EXPECT_TRUE(dialogs.Shown("Falha ao consultar o CEP!\r\rCEP não encontrado."));
  EXPECT_EQ(f->EditsCob[2]->Text(), "RUA B");
  f->EditsCob[1]->SetText("01001000");
  Click(f->SpeedButton11);
  EXPECT_EQ(f->EditsCob[2]->Text(), "Praça da Sé");
  EXPECT_EQ(f->EditsCob[6]->Text(), "São Paulo");

  dialogs.Question("Confirma a Exclusão do Registro?").Cancel();
  Click(f->SpeedButton13);
  EXPECT_EQ(Conta("CadClientesCob"), 1);
  dialogs.Question("Confirma a Exclusão do Registro?");
  Click(f->SpeedButton13);
  EXPECT_EQ(Conta("CadClientesCob"), 0);
  EXPECT_TRUE(f->EditsCob[0]->Text().empty());
  EXPECT_EQ(auditoria_.back(), "EXCLUSÃO - ENDEREÇO COBRANÇA ANA");
  // No billing row: the clear button asks nothing and does nothing.
  const size_t linhas = auditoria_.size();
  Click(f->SpeedButton13);
  EXPECT_EQ(auditoria_.size(), linhas);

  Pagina(f->PageControl2, f->TabEnderecoNF);
  EXPECT_FALSE(f->Timer1->Enabled());
  EXPECT_TRUE(f->SpeedButton4->Enabled());
  Fecha(f);
  dialogs.ExpectAllUsed();
}

TEST_F(ClientPagesTest, DeliveryPageTakesItsDocumentsAndMunicipalityAndIsClearedWithoutAQuestion) {
  const int cod = Grava("BETO", "987.654.321-00");
  // Eleven plain digits are no formatted CPF: neither box shows them.
  Executa("INSERT INTO CadClientesEnt (CodCliente, CPF_CNPJ, Nome, UF, Cidade) VALUES (" + std::to_string(cod) +
          ", '12345678909', 'DEPOSITO', 'MG', '')");
  ScriptedDialogs dialogs;
  auto* f = Abre();
  Pagina(f->PageControl2, f->TabEntrega);
  EXPECT_EQ(f->Edit67->Text(), "DEPOSITO");
  EXPECT_EQ(f->MaskEdit5->Text(), "   .   .   -  ");
  EXPECT_EQ(f->MaskEdit6->Text(), "  .   .   /    -  ");
  EXPECT_EQ(f->EditsEnt[0]->Text(), "MG");

  // F4 here needs the delivery municipality.
  ui::testing::Key(f, ui::VK_F4);
  EXPECT_EQ(dialogs.LastText(), "É necessário preencher o município do endereço de entrega!");

  // An invalid delivery CPF is only reported.
  Type(f->MaskEdit5, "11111111112");
  FocusTo(f->Edit67);
  EXPECT_EQ(dialogs.LastText(), "CPF inválido!");
  Type(f->MaskEdit6, "11222333000181");
  EXPECT_EQ(f->MaskEdit5->Text(), "   .   .   -  ");  // the CNPJ typed empties the CPF
  f->EditsEnt[1]->SetText("30100000");
  f->EditsEnt[6]->SetText("BELO HORIZONTE");
  f->EditsEnt[7]->SetText("3106200");
  Click(f->SpeedButton2);
  EXPECT_EQ(Valor("SELECT CPF_CNPJ FROM CadClientesEnt"), "11.222.333/0001-81");
  EXPECT_EQ(Valor("SELECT CodMunicipio FROM CadClientesEnt"), "3106200");
  EXPECT_EQ(auditoria_.back(), "ALTEROU END. ENTREGA - CLIENTE BETO");
  Pagina(f->PageControl2, f->TabEntrega);
  EXPECT_EQ(f->MaskEdit6->Text(), "11.222.333/0001-81");
  std::filesystem::create_directories(Saida().parent_path() / "screens");
  EXPECT_TRUE(ui::testing::Grab(f, (Saida().parent_path() / "screens" / "CadClientesForm1-Entrega.png").string()));

  Click(f->SpeedButton14);
  EXPECT_EQ(Conta("CadClientesEnt"), 0);
  EXPECT_TRUE(f->Edit67->Text().empty());
  EXPECT_EQ(auditoria_.back(), "EXCLUSÃO - ENDEREÇO ENTREGA BETO");
  Fecha(f);
}

// Opening the form, the window answers while the salespeople and the
// carriers are listed.
TEST_F(ClientPagesTest, TheWindowAnswersWhileTheSalespeopleAndCarriersAreListed) {
  for (const char* linha : {"INSERT INTO CadVendedores (CodVendedor, Vendedor) VALUES (7, 'VITOR')",
                            "INSERT INTO CadTransportadora (CodTransportadora, Nome, Fantasia) VALUES (3, 'T', 'RAPIDO')"}) {
    SCOPED_TRACE(linha);
    Executa("DELETE FROM CadVendedores");
    Executa("DELETE FROM CadTransportadora");
    Executa(linha);
    ScriptedDialogs dialogs;
    bool atendida = false;
    QTimer::singleShot(0, [&] { atendida = true; });
    auto* f = Abre();
    EXPECT_TRUE(atendida);
    Fecha(f);
  }
}

TEST_F(ClientPagesTest, CompanionListsAddAndDeleteTheirRowsAndTheContactGridIsEditable) {
  const int cod = Grava("CARLA", "123.456.789-09");
  Executa("INSERT INTO CadVendedores (CodVendedor, Vendedor) VALUES (7, 'VITOR')");
  Executa("INSERT INTO CadTransportadora (CodTransportadora, Nome, Fantasia) VALUES (3, 'T', 'RAPIDO')");
  Executa("INSERT INTO CadCodPlanoContas (Codigo, Tipo) VALUES ('1.1.2', 'C')");
  Executa("INSERT INTO CadCodPlanoContas (Codigo, Tipo) VALUES ('2.1.1', 'F')");  // a supplier code
  ScriptedDialogs dialogs;
  auto* f = Abre();
  EXPECT_EQ(f->ComboBox2->Items().Count(), 1);
  EXPECT_EQ(f->ComboBox3->Items().Count(), 1);
  EXPECT_EQ(f->DBLookupComboBox1->Items().Count(), 1);

  Pagina(f->PageControl1, f->TabComplemento);
  EXPECT_EQ(f->PageControl3->ActivePage(), f->TabContatos);
  EXPECT_FALSE(f->SpeedButton2->Enabled());
  Click(f->BitBtn1);
  EXPECT_EQ(dialogs.LastText(), "É necessário preencher o contato e o e-mail!");
  f->Edit54->SetText("JOAO");
  f->Edit59->SetText("joao@x.com");
  Click(f->BitBtn1);
  f->Edit54->SetText("LIA");
  f->Edit59->SetText("lia@x.com");
  Click(f->BitBtn1);
  EXPECT_EQ(f->DBGrid1->RowCount(), 2);
  EXPECT_TRUE(f->Edit54->Text().empty());
  // A cell typed in the grid is stored when another client is shown.
  f->DBGrid1->SetCellText(0, 1, "COMPRAS");
  // "Enviar BL" is edited through its pick list S / N.
  EXPECT_EQ(testing::ItensDaLista(f->DBGrid1->View(), 6), (std::vector<std::string>{"S", "N"}));
  testing::EscolheNaCelula(f->DBGrid1->View(), 0, 6, "S");
  Click(f->SpeedButton6);
  EXPECT_EQ(Conta("CadClientesContatosExt", "Setor = 'COMPRAS'"), 1);
  EXPECT_EQ(Conta("CadClientesContatosExt", "Setor = 'COMPRAS' AND EnviarBL = 'S'"), 1);
  Pagina(f->PageControl1, f->TabComplemento);
  f->DBGrid1->GoToRow(1);
  dialogs.Question("Confirma a Exclusão do Registro?");
  Click(f->SpeedButton8);
  EXPECT_EQ(Conta("CadClientesContatosExt"), 1);
  EXPECT_EQ(auditoria_.back(), "EXCLUSÃO - CLIENTE CONTATO EXTRA LIA");

  // The complement page: carrier, reminder and vouchers stored with the client.
  Pagina(f->PageControl3, f->TabComplementoDados);
  EXPECT_TRUE(f->SpeedButton2->Enabled());
  f->ComboBox3->SetText("RAPIDO");
  f->Edit70->SetText("LIGAR ANTES");
  f->Edit61->SetText("3");
  f->Edit62->SetText("150,5");
  ui::testing::Pick(f->DBLookupComboBox1, "1.1.2");
  Click(f->SpeedButton2);
  EXPECT_EQ(Valor("SELECT Codigo FROM CadClientesPC"), "1.1.2");
  EXPECT_EQ(f->DBLookupComboBox1->Text(), "1.1.2");
  EXPECT_EQ(Valor("SELECT CodTransportadora FROM CadClientes"), "3");
  EXPECT_EQ(Valor("SELECT DetLembrete FROM CadClientesLemb"), "LIGAR ANTES");
  // The shown client stays as typed; shown again, the amount reads "0.00".
  EXPECT_EQ(f->Edit62->Text(), "150,5");
  EXPECT_EQ(f->PageControl3->ActivePage(), f->TabComplementoDados);
  Click(f->SpeedButton6);
  Pagina(f->PageControl1, f->TabComplemento);
  EXPECT_EQ(f->Edit62->Text(), "150,50");
  EXPECT_EQ(f->ComboBox3->Text(), "RAPIDO");
  // Back on the complement, "Gravar" waits for a sub-page to be chosen.
  EXPECT_FALSE(f->SpeedButton2->Enabled());

  Pagina(f->PageControl1, f->TabVendedores);
  f->ComboBox2->SetText("VITOR");
  f->Edit73->SetText("2,5");
  Click(f->BitBtn5);
  EXPECT_EQ(f->DBGrid4->RowCount(), 1);
  EXPECT_EQ(f->ComboBox2->Text(), "");
  EXPECT_EQ(f->Edit73->Text(), "");
  // A name no salesperson has: nothing stored, the typing stays.
  f->ComboBox2->SetText("NINGUEM");
  f->Edit73->SetText("1");
  Click(f->BitBtn5);
  EXPECT_EQ(f->ComboBox2->Text(), "NINGUEM");
  EXPECT_EQ(f->Edit73->Text(), "1");
  // A salesperson linked already is refused before the commission is read.
  f->ComboBox2->SetText("VITOR");
  f->Edit73->SetText("abc");
  Click(f->BitBtn5);
  EXPECT_EQ(dialogs.LastText(), "Vendedor já cadastrado para este cliente!");
  dialogs.Question("Confirma a Exclusão do Registro?");
  Click(f->SpeedButton12);
  EXPECT_EQ(Conta("CadClientesVendedores"), 0);
  EXPECT_EQ(auditoria_.back(), "EXCLUIU - VENDEDOR VITOR");

  Pagina(f->PageControl1, f->TabInfComerciais);
  f->PageControl4->SetActivePage(f->TabBancos);
  // A box left empty: the message alone, nothing stored.
  f->Edit63->SetText("BANCO X");
  Click(f->BitBtn2);
  EXPECT_EQ(dialogs.LastText(), "É necessário preencher todos os campos!");
  EXPECT_EQ(Conta("CadClientesCB"), 0);
  for (auto [e, v] : {std::pair{f->Edit63, "BANCO X"}, {f->Edit64, "001"}, {f->Edit65, "1234-5"}, {f->Edit66, "99-1"}})
    e->SetText(v);
  Click(f->BitBtn2);
  EXPECT_EQ(f->DBGrid2->RowCount(), 1);
  dialogs.Question("Confirma a Exclusão do Registro?");
  Click(f->SpeedButton10);
  EXPECT_EQ(Conta("CadClientesCB"), 0);
  EXPECT_EQ(auditoria_.back(), "EXCLUIU - DADOS BANCÁRIOS BANCO X");
  EXPECT_EQ(cod, f->CodClienteAtual());
  Fecha(f);
  dialogs.ExpectAllUsed();
}

// The contact and bank boxes take any length: a value longer than its column
// reaches the database, whose refusal the error box shows; nothing is stored
// and the box keeps what was typed.
TEST_F(ClientPagesTest, ContactAndBankBoxesTakeAnyLengthAndTheDatabaseRefusesWhatDoesNotFit) {
  Grava("CARLA", "123.456.789-09");
  ScriptedDialogs dialogs;
  auto* f = Abre();
  struct Caso {
    ui::TEdit* caixa;
    ui::TButton* gravar;
    const char* tabela;
  };
  const Caso casos[] = {{f->Edit54, f->BitBtn1, "CadClientesContatosExt"}, {f->Edit55, f->BitBtn1, "CadClientesContatosExt"},
                        {f->Edit56, f->BitBtn1, "CadClientesContatosExt"}, {f->Edit57, f->BitBtn1, "CadClientesContatosExt"},
                        {f->Edit58, f->BitBtn1, "CadClientesContatosExt"}, {f->Edit63, f->BitBtn2, "CadClientesCB"},
                        {f->Edit64, f->BitBtn2, "CadClientesCB"},          {f->Edit65, f->BitBtn2, "CadClientesCB"},
                        {f->Edit66, f->BitBtn2, "CadClientesCB"}};
  const std::string longo(60, '7');
  for (const Caso& c : casos) {
    const bool contato = c.gravar == f->BitBtn1;
    if (contato) {
      Pagina(f->PageControl1, f->TabComplemento);
      f->Edit54->SetText("JOAO");
      f->Edit59->SetText("joao@x.com");
    } else {
      Pagina(f->PageControl1, f->TabInfComerciais);
      f->PageControl4->SetActivePage(f->TabBancos);
      for (auto* e : {f->Edit63, f->Edit64, f->Edit65, f->Edit66}) e->SetText("1");
    }
    c.caixa->SetText("");
    FocusTo(c.caixa);
    Type(c.caixa, longo);
    EXPECT_EQ(c.caixa->Text(), longo) << c.caixa->Name();
    dialogs.ClearLog();
    Click(c.gravar);
    EXPECT_EQ(dialogs.Texts("error").size(), 1u) << c.caixa->Name();
    EXPECT_EQ(Conta(c.tabela), 0) << c.caixa->Name();
    EXPECT_EQ(c.caixa->Text(), longo) << c.caixa->Name();
  }
  Fecha(f);
}

// The boxes typed as the clerk types them keep their case; the boxes marked
// upper turn it; the scratch queries the client search used are closed and
// emptied with the form.
TEST_F(ClientPagesTest, BoxesWithoutUpperCaseKeepTheTypedTextAndClosingEmptiesTheScratchQueries) {
  Grava("CARLA", "123.456.789-09");
  ScriptedDialogs dialogs;
  auto* f = Abre();
  struct Caso {
    ui::TPageControl* pc;
    ui::TTabSheet* aba;
    ui::TPageControl* sub;
    ui::TTabSheet* sub_aba;
    ui::TControl* caixa;
    const char* esperado;
  };
  auto texto = [](ui::TControl* c) {
    auto* m = dynamic_cast<ui::TMaskEdit*>(c);
    return m ? m->Text() : static_cast<ui::TEdit*>(c)->Text();
  };
  const Caso casos[] = {
      {f->PageControl1, f->TabDadosCadastrais, f->PageControl2, f->TabEntrega, f->Edit67, "Loja Centro"},
      {f->PageControl1, f->TabDadosCadastrais, f->PageControl2, f->TabEntrega, f->MaskEdit8, "isento"},
      {f->PageControl1, f->TabComplemento, f->PageControl3, f->TabComplementoDados, f->Edit70, "Enviar boleto"},
      {f->PageControl1, f->TabComplemento, f->PageControl3, f->TabComplementoDados, f->Edit61, "12"},
      {f->PageControl1, f->TabComplemento, f->PageControl3, f->TabComplementoDados, f->Edit62, "Ana ou Rui"},
      {f->PageControl1, f->TabComplemento, f->PageControl3, f->TabComplementoDados, f->Edit60, "1,5x"},
      {f->PageControl1, f->TabComplemento, f->PageControl3, f->TabRetencao, f->Edit68, "1,5x"},
      {f->PageControl1, f->TabVendedores, nullptr, nullptr, f->Edit73, "2,5x"},
      {f->PageControl1, f->TabDadosCadastrais, f->PageControl2, f->TabEntrega, f->Edit1, "CARLA SILVA"},  // upper
  };
  for (const Caso& c : casos) {
    Pagina(c.pc, c.aba);
    if (c.sub) Pagina(c.sub, c.sub_aba);
    if (c.sub_aba == f->TabRetencao && !f->CheckBox3->Checked()) ui::testing::Tick(f->CheckBox3);
    ASSERT_TRUE(FocusTo(c.caixa)) << c.caixa->Name();
    Type(c.caixa, std::string(20, '\b'));
    Type(c.caixa, c.caixa == f->Edit1 ? "Carla Silva" : c.esperado);
    EXPECT_EQ(texto(c.caixa), c.esperado) << c.caixa->Name();
  }
  // The client search leaves its statement in the scratch query.
  dialogs.Modal<TLocalizarClientesForm1>([](TLocalizarClientesForm1& d) {
    Type(d.Edit1, "CARLA");
    Click(d.BitBtn2);
  });
  Click(f->SpeedButton5);
  ASSERT_GT(MD->ZQuery1->SQL.Count(), 0);
  Fecha(f);
  for (db::Query* q : {MD->ZQuery1, MD->ZQuery2}) {
    EXPECT_FALSE(q->Active());
    EXPECT_EQ(q->SQL.Count(), 0);
  }
}

// Storing a shown client keeps it in view: the history line goes under the
// memo and its box keeps it, so storing again writes it a second time; an
// emptied registration date takes today.
TEST_F(ClientPagesTest, StoringAShownClientKeepsItInViewWithTheHistoryLineAdded) {
  const int cod = Grava("CARLA", "123.456.789-09");
  Executa("UPDATE CadClientesDtCad SET DtCadastro = '2024-01-10'");
  ScriptedDialogs dialogs;
  auto* f = Abre();
  EXPECT_EQ(f->MaskEdit7->Text(), "10/01/2024");
  Pagina(f->PageControl1, f->TabHistorico);
  Type(f->Edit72, "ligou cobrando");
  Pagina(f->PageControl1, f->TabDadosCadastrais);
  Type(f->MaskEdit7, std::string(10, '\b'));
  Click(f->SpeedButton2);
  EXPECT_TRUE(dialogs.Shown("Gravação realizada com sucesso!"));
  EXPECT_EQ(f->Memo1->Text(), "LIGOU COBRANDO");
  EXPECT_EQ(f->Edit72->Text(), "LIGOU COBRANDO");
  EXPECT_EQ(f->MaskEdit7->Text(), "15/03/2025");
  EXPECT_EQ(Valor("SELECT DtCadastro FROM CadClientesDtCad"), "15/03/2025");
  Click(f->SpeedButton2);
  EXPECT_EQ(Valor("SELECT Historico FROM CadClientesHistorico"), "LIGOU COBRANDO\r\nLIGOU COBRANDO");
  EXPECT_EQ(cod, f->CodClienteAtual());
  Fecha(f);
}

// "Novo" after a shown client: the account chosen for that client stays out
// of the new one, whose complement page is hidden while it is entered (the
// first store writes the account of the box).
TEST_F(ClientPagesTest, NovoLeavesNoAccountOfTheClientShownBefore) {
  Executa("INSERT INTO CadCodPlanoContas (Codigo, Descricao, Tipo) VALUES ('1.1.01', 'CLIENTES', 'C')");
  const int carla = Grava("CARLA", "123.456.789-09");
  ScriptedDialogs dialogs;
  auto* f = Abre();
  Pagina(f->PageControl1, f->TabComplemento);
  Pagina(f->PageControl3, f->TabComplementoDados);
  ui::testing::Pick(f->DBLookupComboBox1, 0);
  Click(f->SpeedButton2);
  ASSERT_EQ(Conta("CadClientesPC", "CodCliente = " + std::to_string(carla)), 1);

  Pagina(f->PageControl1, f->TabDadosCadastrais);
  Click(f->SpeedButton1);
  Type(f->Edit1, "novo cliente");
  Type(f->MaskEdit3, "11222333000181");
  Type(f->EditsNF[0], "sp");
  Type(f->EditsNF[2], "avenida paulista");
  Type(f->EditsNF[6], "sao paulo");
  Click(f->SpeedButton2);
  EXPECT_EQ(Conta("CadClientes", "Nome = 'NOVO CLIENTE'"), 1);
  EXPECT_EQ(Conta("CadClientesPC"), 1);
  Fecha(f);
}

TEST_F(ClientPagesTest, WithholdingPageStoresItsRowAndTheBaseRuleDrivesTheAdjustments) {
  Grava("PREFEITURA", "", "11.222.333/0001-81");
  ScriptedDialogs dialogs;
  auto* f = Abre();
  Pagina(f->PageControl1, f->TabComplemento);
  Pagina(f->PageControl3, f->TabRetencao);
  EXPECT_FALSE(f->Panel6->Enabled());
  ui::testing::Tick(f->CheckBox3);
  EXPECT_TRUE(f->Panel6->Enabled());
  // No withholding row yet: the panel shows what an empty row holds, and
  // base 0 leaves the six adjustments unticked and disabled.
  EXPECT_EQ(f->ComboBox7->Text(), "0-VNF (VALOR DA NF) – RECOMENDADO");
  EXPECT_EQ(f->ComboBox8->Text(), "0-VNF (VALOR DA NF) – RECOMENDADO");
  for (auto* e : {f->Edit68, f->Edit74, f->Edit75, f->Edit76}) EXPECT_EQ(e->Text(), "0,00") << e->Name();
  for (auto* c : {f->CheckBox10, f->CheckBox11, f->CheckBox12, f->CheckBox13, f->CheckBox14, f->CheckBox15}) {
    EXPECT_FALSE(c->Checked()) << c->Name();
    EXPECT_FALSE(c->Enabled()) << c->Name();
  }
  ui::testing::Pick(f->ComboBox7, 0);
  EXPECT_FALSE(f->CheckBox10->Enabled());
  ui::testing::Pick(f->ComboBox7, 1);
  EXPECT_TRUE(f->CheckBox10->Enabled());
  ui::testing::Tick(f->CheckBox11);
  ui::testing::Tick(f->CheckBox16);
  f->Edit68->SetText("1,5");
  f->Edit74->SetText("x");  // not a number: 0
  ui::testing::Pick(f->ComboBox8, 2);
  ui::testing::Type(f->Memo2, "reter irrf");
  ui::testing::Type(f->Memo3, "reter csrf");
  Click(f->SpeedButton2);
  EXPECT_EQ(Conta("CadClientesRetPubl"), 1);
  EXPECT_EQ(Valor("SELECT ObsIRRF FROM CadClientesRetPubl"), "RETER IRRF");
  EXPECT_EQ(Valor("SELECT ObsCSRF FROM CadClientesRetPubl"), "RETER CSRF");
  EXPECT_EQ(Valor("SELECT BaseIRRF FROM CadClientesRetPubl"), "1");
  EXPECT_EQ(Valor("SELECT BaseCSRF FROM CadClientesRetPubl"), "2");
  EXPECT_EQ(Valor("SELECT AliqIRRF FROM CadClientesRetPubl"), "1,5000");
  EXPECT_EQ(Valor("SELECT AliqPISRET FROM CadClientesRetPubl"), "0,0000");

  // Shown again: the row back in the panel.
  Pagina(f->PageControl1, f->TabComplemento);
  Pagina(f->PageControl3, f->TabRetencao);
  EXPECT_TRUE(f->CheckBox3->Checked());
  EXPECT_EQ(f->Edit68->Text(), "1,50");
  EXPECT_TRUE(f->CheckBox11->Checked());
  EXPECT_FALSE(f->CheckBox10->Checked());
  EXPECT_TRUE(f->CheckBox16->Checked());
  EXPECT_EQ(f->ComboBox8->Text(), "2-PERSONALIZADA (VPROD) – ESCOLHA OS COMPONENTES DA BASE");
  Fecha(f);
}

TEST_F(ClientPagesTest, LeavingTheDocumentBoxesChecksThemWithoutBlockingTheStore) {
  Grava("ANA", "123.456.789-09");
  Grava("BETO", "987.654.321-00");
  ScriptedDialogs dialogs;
  auto* f = Abre();  // ANA shown, then "Novo"
  Click(f->SpeedButton1);
  // Invalid CPF: OK goes on to the UF box, Cancel back to the CPF box.
  dialogs.Question("CPF inválido. Deseja continar assim mesmo?").Cancel();
  Type(f->MaskEdit2, "11111111112");
  Sai(f->Edit1);
  EXPECT_TRUE(f->MaskEdit2->Focused());
  dialogs.Question("CPF inválido. Deseja continar assim mesmo?");
  Sai(f->Edit1);
  EXPECT_TRUE(f->EditsNF[0]->Focused());
  // A valid CPF of another client than the one shown before "Novo": the
  // message names him; ANA's own CPF gives none.
  FocusTo(f->MaskEdit2);
  f->MaskEdit2->SetText("123.456.789-09");
  Sai(f->Edit1);
  EXPECT_FALSE(dialogs.Shown("O cliente ANA já está cadastrado com este CPF!"));
  FocusTo(f->MaskEdit2);
  f->MaskEdit2->SetText("987.654.321-00");
  Sai(f->Edit1);
  EXPECT_EQ(dialogs.LastText(), "O cliente BETO já está cadastrado com este CPF!");
  EXPECT_TRUE(f->MaskEdit2->Focused());
  f->MaskEdit2->SetText("");
  // A registration invalid for the UF asks; ISENTO is never checked.
  f->MaskEdit1->SetText("123");
  dialogs.Question("Inscrição Estadual Inválida para a UF informada. Deseja continuar assim mesmo?");
  Type(f->EditsNF[0], "SP");
  Sai(f->Edit1);
  EXPECT_TRUE(f->EditsNF[1]->Focused());
  f->MaskEdit1->SetText("ISENTO");
  Sai(f->EditsNF[0]);
  Sai(f->Edit1);
  // An invalid CNPJ answered with OK still stores.
  dialogs.Question("CNPJ inválido. Deseja continar assim mesmo?");
  Type(f->MaskEdit3, "11222333000100");
  Sai(f->Edit1);
  EXPECT_TRUE(f->Edit3->Focused());
  Type(f->Edit1, "NOVA");
  Click(f->SpeedButton2);
  EXPECT_EQ(Conta("CadClientes", "CPF_CNPJ = '11.222.333/0001-00'"), 1);
  Fecha(f);
  dialogs.ExpectAllUsed();
}

// A CNPJ with letters typed by key keeps them in upper case, passes its
// check and is stored; a wrong check digit is refused naming the CNPJ and
// Cancel takes the focus back to its box.
TEST_F(ClientPagesTest, AnAlphanumericCnpjTypedByKeyIsCheckedAndStored) {
  Grava("ANA", "123.456.789-09");
  ScriptedDialogs dialogs;
  auto* f = Abre();
  Click(f->SpeedButton1);
  dialogs.Question("CNPJ inválido. Deseja continar assim mesmo?").Cancel();
  Type(f->MaskEdit3, "12abc34501de36");
  EXPECT_EQ(f->MaskEdit3->Text(), "12.ABC.345/01DE-36");
  Sai(f->Edit1);
  EXPECT_TRUE(f->MaskEdit3->Focused());
  f->MaskEdit3->SetText("");
  Type(f->MaskEdit3, "12abc34501de35");
  EXPECT_EQ(f->MaskEdit3->Text(), "12.ABC.345/01DE-35");
  Sai(f->Edit1);  // valid: no question, the focus where the user took it
  EXPECT_TRUE(f->Edit1->Focused());
  Type(f->EditsNF[0], "SP");
  Type(f->EditsNF[2], "RUA A");
  Type(f->EditsNF[6], "SAO PAULO");
  f->MaskEdit1->SetText("ISENTO");
  Type(f->Edit1, "ALFA");
  Click(f->SpeedButton2);
  EXPECT_EQ(Conta("CadClientes", "CPF_CNPJ = '12.ABC.345/01DE-35'"), 1);
  Fecha(f);
  dialogs.ExpectAllUsed();
}

TEST_F(ClientPagesTest, ExportWritesTheSpreadsheetAndSaysWhere) {
  Grava("ANA", "123.456.789-09");
  ScriptedDialogs dialogs;
  const auto arquivo = Saida() / "CadClientes-botao.xlsx";
  std::filesystem::remove(arquivo);
  TCadClientesForm1::ArquivoExportacao = [&] { return arquivo.string(); };
  auto* f = Abre();
  Click(f->SpeedButton17);
  EXPECT_TRUE(std::filesystem::exists(arquivo));
  EXPECT_EQ(dialogs.LastText(), "Arquivo criado com sucesso em C:\\Quinvo\\XLS");

  // A file that cannot be written is told as a failure, and the client
  // stays on screen.
  const auto bloqueio = Saida() / "CadClientes-bloqueio";
  std::filesystem::remove_all(bloqueio);
  { std::ofstream(bloqueio) << "x"; }
  TCadClientesForm1::ArquivoExportacao = [&] { return (bloqueio / "CadClientes.xlsx").string(); };
  Click(f->SpeedButton17);
  EXPECT_EQ(dialogs.LastText(), "Não foi possível exportar para Excel!");
  EXPECT_EQ(f->Edit1->Text(), "ANA");
  TCadClientesForm1::ArquivoExportacao = nullptr;
  std::filesystem::remove(arquivo);
  std::filesystem::remove(bloqueio);
  Fecha(f);
}

}  // namespace
}  // namespace quinvo::registries
