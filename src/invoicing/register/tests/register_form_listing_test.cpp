// The register form on a database: its opening state, the listing of a
// period into NFSaida with its totals, the cancellation event files of the
// listed NF-e, the company-type prompt, the deletion and correction of a
// sale and the commission moved to another salesperson.
#include "invoicing/register/tests/register_form_fixture.h"

#include <functional>

#include <QHeaderView>
#include <QTableView>

#include "core/data/md.h"
#include "core/forms/overlay.h"
#include "core/forms/module_registry.h"
#include "sales/entry/forms/vendas_lista_prod_vend_form.h"

namespace quinvo::invoicing::registro {
namespace {

using testing::EventoCancelamento;
using testing::kChave;
using ui::testing::ScriptedDialogs;

TEST_F(RegistroTest, OpensOnTheCurrentMonthAndRefusesEmptyFilters) {
  ScriptedDialogs dialogs;
  TNFSaidaForm1 f(nullptr);
  f.Show();
  EXPECT_EQ(f.DateTimePicker1->Text(), "01/02/2024");
  EXPECT_EQ(f.DateTimePicker2->Text(), "29/02/2024");
  EXPECT_EQ(f.ComboBox1->Text(), "N° NOTA FISCAL");
  EXPECT_EQ(f.ComboBox2->Text(), "SAÍDA");
  for (ui::TLabel* l : {f.LabelRecebido, f.LabelAReceber, f.LabelMovimentacoes, f.LabelICMS, f.LabelISS, f.ValorTipo[0]})
    EXPECT_EQ(l->Caption(), "0,00");
  EXPECT_TRUE(f.GroupBox5->Visible());  // nobody logged in, ExibirTotReceitas "Sim"
  EXPECT_EQ(f.PanelStatusBar->Caption().find("F9"), std::string::npos);
  // The title bar from the right: "X", the blank panel, "-".
  EXPECT_GT(f.PanelClose->Left(), f.PanelSpace->Left());
  EXPECT_GT(f.PanelSpace->Left(), f.PanelMinimize->Left());
  // The services grid shows a click on its titles; the goods grid does not.
  EXPECT_TRUE(f.DBGrid2->View()->horizontalHeader()->sectionsClickable());
  EXPECT_FALSE(f.DBGrid1->View()->horizontalHeader()->sectionsClickable());
  Tela(&f, "NFSaidaForm1");

  f.ComboBox2->SetText("");
  f.BitBtn1Click();
  EXPECT_EQ(dialogs.LastText(), "É necessário preencher todos os campos!");
  f.ComboBox2->SetText("SAÍDA");
  f.BitBtn1Click();
  EXPECT_EQ(dialogs.LastText(),
            "Não existe nenhuma NF emitida neste período ou não existe dados suficiente para a pesquisa!");

  // The keys on an empty register.
  struct Caso {
    ui::WORD tecla;
    const char* tipo;
    const char* mensagem;
    bool consumida;
  };
  const Caso casos[] = {{ui::VK_F2, "ENTRADA", "Função válida apenas paras os lançamentos de saída!", false},
                        {ui::VK_F2, "", "Função válida apenas paras os lançamentos de saída!", false},
                        {ui::VK_F3, "SAÍDA", "É necessário preencher um período!", false},
                        {ui::VK_F5, "SAÍDA", "Não existem registros para fazer a exclusão!", false},
                        {ui::VK_F6, "SAÍDA", "Não existe registros para fazer a exportação!", true},
                        {ui::VK_F4, "SAÍDA", "", false},
                        {ui::VK_F9, "SAÍDA", "", false}};
  for (const Caso& k : casos) {
    dialogs.ClearLog();
    f.ComboBox2->SetText(k.tipo);
    ui::WORD tecla = k.tecla;
    // F6 shows its menu even on an empty register.
    if (k.tecla == ui::VK_F6) dialogs.Modal<TNFSaidaExportarForm1>([](TNFSaidaExportarForm1& m) {
        m.Escolhe(1);
        ui::testing::Click(m.BitBtn1);
      });
    f.FormKeyDown(tecla, {});
    EXPECT_EQ(dialogs.LastText(), k.mensagem) << k.tecla;
    EXPECT_EQ(tecla == 0, k.consumida) << k.tecla;
  }
}

TEST_F(RegistroTest, ListsThePeriodWithKindsTotalsAndTheRepairedICMS) {
  ScriptedDialogs dialogs;
  Venda(1, "NF", "5.915", 100, "2024-02-01");
  Venda(2, "NF", "3102", 200, "2024-02-02");
  Venda(3, "NFD", "5102", 300, "2024-02-03");
  Venda(4, "NF", "5102", 400, "2024-02-04", ", BaseCalcICMS", ", 100");
  Exec("UPDATE Vendas SET TotalICMS = 0 WHERE NumeroVenda = 4");
  Exec("INSERT INTO VendasItens (NumeroVenda, NumeroLanc, ValorICMS, ValorTotalItem) VALUES (4, 1, 7, 200)");
  Exec("INSERT INTO VendasItens (NumeroVenda, NumeroLanc, ValorICMS, ValorTotalItem) VALUES (4, 2, 11, 200)");
  Venda(5, "NF", "5102", 999, "2024-03-01");  // outside the period
  // The same NF-e number twice: one row.
  Venda(6, "NF", "5102", 50, "2024-02-05");
  Exec("UPDATE Vendas SET NumeroNFe = 104 WHERE NumeroVenda = 6");
  Exec("INSERT INTO CtrlFaturamento (CodEmpresa, NumeroVenda, NumeroCli, VencimentoFat, Pago, ValorPagto, ValorFat) "
       "VALUES (1, 4, 5, '2024-03-10', 'S', 150, 160)");
  Exec("INSERT INTO CtrlFaturamento (CodEmpresa, NumeroVenda, NumeroCli, VencimentoFat, Pago, ValorFat) "
       "VALUES (1, 4, 5, '2024-02-20', 'N', 240)");

  TNFSaidaForm1 f(nullptr);
  f.Show();
  f.BitBtn1Click();
  EXPECT_EQ(f.Panel11->Caption(), "Qtde de NFs: 4");
  EXPECT_TRUE(f.Timer1->Enabled());
  std::map<int, LinhaNFSaida> linhas;
  for (const auto& l : LeNFSaida(*sqlite_->FDConnection1)) linhas[l.NumeroVenda] = l;
  ASSERT_EQ(linhas.size(), 4u);
  EXPECT_EQ(linhas[1].TipoNF, "REMESSA");
  EXPECT_EQ(linhas[1].CFOP, "5915");
  EXPECT_EQ(linhas[2].TipoNF, "IMPORTAÇÃO");
  EXPECT_DOUBLE_EQ(*linhas[2].ValorTotal, 210);
  EXPECT_EQ(linhas[3].TipoNF, "DENEGADA");
  EXPECT_DOUBLE_EQ(*linhas[4].ValorICMS, 18);
  EXPECT_FALSE(linhas[1].DataSaida);  // the zero date stays empty
  // The situation column holds one character.
  EXPECT_EQ(linhas[1].Situacao, "N");
  EXPECT_EQ(linhas[3].Situacao, "N");
  EXPECT_EQ(Value("SELECT TotalICMS FROM Vendas WHERE NumeroVenda = 4"), "18");
  // Movements: 100 + 300 + 400 (the import stays out); ICMS 10 + 10 + 18.
  EXPECT_EQ(f.LabelMovimentacoes->Caption(), "800,00");
  EXPECT_EQ(f.LabelICMS->Caption(), "38,00");
  EXPECT_EQ(f.LabelRecebido->Caption(), "150,00");
  EXPECT_EQ(f.LabelAReceber->Caption(), "240,00");
  EXPECT_EQ(f.ValorTipo[1]->Caption(), "100,00");  // REMESSA
  EXPECT_EQ(f.ValorTipo[4]->Caption(), "210,00");  // IMPORTAÇÃO
  EXPECT_EQ(f.ValorTipo[7]->Caption(), "300,00");  // DENEGADA
  // The blink switches the frame to the invisible shape and back on each tick.
  ASSERT_EQ(f.Bevel1->Shape(), ui::TBevelShape::bsFrame);
  ui::testing::Fire(f.Timer1);
  EXPECT_EQ(f.Bevel1->Shape(), ui::TBevelShape::bsSpacer);
  EXPECT_TRUE(f.Bevel1->Visible());
  ui::testing::Fire(f.Timer1);
  EXPECT_EQ(f.Bevel1->Shape(), ui::TBevelShape::bsFrame);
  Tela(&f, "NFSaidaForm1-listagem");

  // F7: the totals read "R$ 0,00", PIS, COFINS and the kinds stay.
  ui::WORD f7 = ui::VK_F7;
  f.FormKeyDown(f7, {});
  EXPECT_EQ(f7, 0);
  EXPECT_EQ(f.LabelMovimentacoes->Caption(), "R$ 0,00");
  EXPECT_EQ(f.ValorTipo[1]->Caption(), "100,00");
  EXPECT_FALSE(f.TemLinhas());
  f.Close();
  EXPECT_TRUE(LeNFSaida(*sqlite_->FDConnection1).empty());
}

// Another text typed into the kind box lists the exit sales of the period
// as no kind at all: no rows, zero totals, no error.
TEST_F(RegistroTest, AnotherTextInTheKindBoxQueriesTheExitSalesAndListsNothing) {
  ScriptedDialogs dialogs;
  Venda(1, "NF", "5102", 100, "2024-02-01");
  TNFSaidaForm1 f(nullptr);
  f.Show();
  f.ComboBox2->SetText("NFE");
  f.BitBtn1Click();
  EXPECT_TRUE(dialogs.Texts("message").empty());
  EXPECT_TRUE(dialogs.Texts("error").empty());
  EXPECT_TRUE(LeNFSaida(*sqlite_->FDConnection1).empty());
  EXPECT_EQ(f.Panel11->Caption(), "");
  EXPECT_EQ(f.LabelMovimentacoes->Caption(), "0,00");
  EXPECT_EQ(f.LabelAReceber->Caption(), "0,00");
  // With no exit sale in the period: the message of an empty search.
  Exec("UPDATE Vendas SET TipoNF = 'E'");
  f.BitBtn1Click();
  EXPECT_EQ(dialogs.Texts("message"),
            (std::vector<std::string>{
                "Não existe nenhuma NF emitida neste período ou não existe dados suficiente para a pesquisa!"}));
}

// The fill over the sales of the last listing lists again only what the
// work table lacks.
TEST_F(RegistroTest, TheFillOverTheLastListingAddsOnlyTheRowsMissing) {
  ScriptedDialogs dialogs;
  Venda(1, "NF", "5.915", 100, "2024-02-01");
  Venda(2, "NF", "5102", 200, "2024-02-02");
  TNFSaidaForm1 f(nullptr);
  f.Show();
  f.BitBtn1Click();
  ASSERT_EQ(f.Panel11->Caption(), "Qtde de NFs: 2");
  db::Table* lista = MD_SQLite->TbNFSaida;
  ASSERT_TRUE(lista->Locate("NumeroVenda", db::Value(1)));
  lista->Delete();
  f.CarregarNF();
  std::multiset<int> vendas;
  for (const auto& l : LeNFSaida(*sqlite_->FDConnection1)) vendas.insert(l.NumeroVenda);
  EXPECT_EQ(vendas, (std::multiset<int>{1, 2}));
  EXPECT_EQ(lista->RecordCount(), 2);
  EXPECT_EQ(f.ValorTipo[1]->Caption(), "100,00");  // REMESSA
}

// Opened from the main menu, the register lies over the main form's overlay.
// Its keys and the XML import lay an overlay of their own over the register;
// the main form's stays until the register closes.
TEST_F(RegistroTest, TheKeysLayTheirOwnOverlayOverTheRegisterAndLeaveTheMainOne) {
  ScriptedDialogs dialogs;
  Venda(1, "NF", "5102", 100, "2024-02-01");
  core::MostraTransparencia(0, 0, 600, 800);
  ui::TForm* principal = core::TransparenciaForm1;
  ASSERT_NE(principal, nullptr);
  TNFSaidaForm1 f(nullptr);
  f.Show();
  f.BitBtn1Click();
  ASSERT_TRUE(f.TemLinhas());
  int vistos = 0;
  auto confere = [&](ui::TForm& d) {
    ++vistos;
    ASSERT_NE(core::Transparencia1Form1, nullptr) << d.Name();
    EXPECT_EQ(core::Transparencia1Form1->Width(), f.Width()) << d.Name();
    EXPECT_EQ(core::Transparencia1Form1->Height(), f.Height()) << d.Name();
    EXPECT_EQ(core::Transparencia1Form1->AlphaBlendValue(), 90) << d.Name();
    EXPECT_EQ(core::TransparenciaForm1, principal) << d.Name();
    ui::testing::CloseForm(&d);
  };
  const std::pair<ui::WORD, std::function<void()>> teclas[] = {
      {ui::VK_F3, [&] { dialogs.Modal<TNFSaidaCorrecaoForm1>(confere); }},
      {ui::VK_F4, [&] { dialogs.Modal<TNFSaidaMenuRelatForm1>(confere); }},
      {ui::VK_F5, [&] { dialogs.Modal<TNFSaidaMenuOpForm1>(confere); }},
      {ui::VK_F6, [&] { dialogs.Modal<TNFSaidaExportarForm1>(confere); }},
      {0, [&] { dialogs.Modal<TNFSaidaImportarForm1>(confere); }}};
  for (const auto& [tecla, espera] : teclas) {
    SCOPED_TRACE(tecla);
    espera();
    if (tecla) {
      ui::WORD k = tecla;
      f.FormKeyDown(k, {});
    } else {
      f.ImportarXML1->Click();
    }
    EXPECT_EQ(core::Transparencia1Form1, nullptr);
    EXPECT_EQ(core::TransparenciaForm1, principal);
  }
  EXPECT_EQ(vistos, 5);
  dialogs.ExpectAllUsed();
  f.Close();
  EXPECT_EQ(core::TransparenciaForm1, principal);
  core::LiberaTransparencia();
}

// The client lookup as its own screen leaves it: the clients found in the
// main data module's first scratch query, closed with "X".
class BuscaClientes : public ui::TForm {
 public:
  explicit BuscaClientes(TComponent* o) : ui::TForm(o, "LocalizarClientesForm1", "Localiza um Cliente") { Created(); }
};

TEST_F(RegistroTest, OneClientIsTheCurrentRowTheLookupLeaves) {
  ScriptedDialogs dialogs;
  Venda(1, "NF", "5102", 100, "2024-02-01");
  Venda(2, "NF", "5102", 200, "2024-02-02");
  Exec("UPDATE Vendas SET NumeroCli = 7 WHERE NumeroVenda = 2");
  Exec("INSERT INTO CadClientes (CodCliente, Nome) VALUES (7, 'CLIENTE 2')");
  struct Registro {
    bool registrado = core::ModuloRegistrado("TLocalizarClientesForm1");
    core::FabricaModulo original = core::FabricaDoModulo("TLocalizarClientesForm1");
    Registro() { core::RegistraModulo("TLocalizarClientesForm1", [](TComponent* o) { return new BuscaClientes(o); }); }
    ~Registro() {
      if (registrado)
        core::RegistraModulo("TLocalizarClientesForm1", original);
      else
        core::RemoveRegistroModulo("TLocalizarClientesForm1");
    }
  } registro;
  TNFSaidaForm1 f(nullptr);
  f.Show();
  f.CheckBox1->SetChecked(true);
  // A search made, then "X": the client found is the one listed.
  dialogs.Modal<BuscaClientes>([](BuscaClientes& b) {
    db::Query& q = *MD->ZQuery1;
    q.Close();
    q.SQL.Clear();
    q.SQL.Add("SELECT CodCliente, Nome FROM CadClientes WHERE CodCliente = 7");
    q.Open();
    b.Close();
  });
  f.BitBtn1Click();
  EXPECT_EQ(f.Panel11->Caption(), "Qtde de NFs: 1");
  ASSERT_EQ(LeNFSaida(*sqlite_->FDConnection1).size(), 1u);
  EXPECT_EQ(LeNFSaida(*sqlite_->FDConnection1)[0].NumeroVenda, 2);
  // No search made: no client, no listing.
  dialogs.Modal<BuscaClientes>([](BuscaClientes& b) {
    MD->ZQuery1->Close();
    b.Close();
  });
  f.BitBtn1Click();
  EXPECT_EQ(dialogs.LastText(),
            "Não existe nenhuma NF emitida neste período ou não existe dados suficiente para a pesquisa!");
  dialogs.ExpectAllUsed();
}

// A settings table that misses a column of this version (a database not yet
// upgraded) fails the register's creation with the error, and leaves no
// register behind.
TEST_F(RegistroTest, ASettingsLoadThatFailsReachesTheCreatorOfTheRegister) {
  Exec("ALTER TABLE Customizacao DROP ExibirCSTIBSCBSISRes");
  struct Repoe {
    std::function<void()> faz;
    ~Repoe() { faz(); }
  } repoe{[this] { Exec("ALTER TABLE Customizacao ADD ExibirCSTIBSCBSISRes Char(3)"); }};
  std::string erro;
  try {
    TNFSaidaForm1 f(nullptr);
  } catch (const std::exception& e) {
    erro = e.what();
  }
  EXPECT_NE(erro.find("ExibirCSTIBSCBSISRes"), std::string::npos) << erro;
  EXPECT_EQ(NFSaidaForm1, nullptr);
  EXPECT_FALSE(MD_Tb->ZTbCustomizacao->Active());
}

// A settings read that fails while the register opens is shown, not taken as
// empty settings that would decide the revenue box on their own.
TEST_F(RegistroTest, ARevenueSettingThatCannotBeReadIsShownWhenTheRegisterOpens) {
  ScriptedDialogs dialogs;
  TNFSaidaForm1 f(nullptr);
  Exec("ALTER TABLE Customizacao DROP ExibirTotReceitas");
  struct Repoe {
    std::function<void()> faz;
    ~Repoe() { faz(); }
  } repoe{[this] { Exec("ALTER TABLE Customizacao ADD ExibirTotReceitas Char(3)"); }};
  f.Show();
  const std::vector<std::string> textos = dialogs.Texts("message");
  ASSERT_EQ(textos.size(), 1u);
  EXPECT_NE(textos[0].find("EXIBIRTOTRECEITAS"), std::string::npos) << textos[0];
}

// A work table that refuses its emptying when the register closes: the
// error is shown, the register stays open and that table keeps its rows;
// the next close empties every work table.
TEST_F(RegistroTest, ACloseThatCannotEmptyTheWorkTablesShowsTheErrorAndStaysOpen) {
  ScriptedDialogs dialogs;
  db::Connection& local = *sqlite_->FDConnection1;
  Venda(1, "NF", "5102", 100, "2024-02-01");
  TNFSaidaForm1 f(nullptr);
  f.Show();
  f.BitBtn1Click();
  ASSERT_EQ(LeNFSaida(local).size(), 1u);
  local.Prepare("INSERT INTO NFGrupoCFOP (CodGrupo, CodProduto, CFOP) VALUES ('1', '7', '5102')")->Execute();
  local.Prepare("CREATE TRIGGER T_APAGAR_RECUSADO BEFORE DELETE ON NFGrupoCFOP BEGIN "
                "SELECT RAISE(ABORT, 'apagar recusado'); END")->Execute();
  dialogs.ClearLog();
  ui::testing::Click(f.PanelClose);
  EXPECT_NE(dialogs.LastText().find("apagar recusado"), std::string::npos) << dialogs.LastText();
  EXPECT_TRUE(f.Visible());
  EXPECT_TRUE(f.Timer1->Enabled());
  auto linhas = [&](const char* tabela) {
    auto st = local.Prepare(std::string("SELECT count(*) FROM ") + tabela);
    st->Execute();
    std::vector<db::Value> r;
    return st->Fetch(r) ? r[0].ToInt64() : -1;
  };
  EXPECT_EQ(linhas("NFGrupoCFOP"), 1);

  local.Prepare("DROP TRIGGER T_APAGAR_RECUSADO")->Execute();
  dialogs.ClearLog();
  ui::testing::Click(f.PanelClose);
  EXPECT_EQ(dialogs.LastText(), "");
  EXPECT_FALSE(f.Visible());
  EXPECT_FALSE(f.Timer1->Enabled());
  for (const char* t : {"NFSaida", "NFSaidaCFOP", "NFGrupoCFOP"}) EXPECT_EQ(linhas(t), 0) << t;
}

// A database error in the middle of the fill: the rows written before it
// stay and show in the grid of the kind.
TEST_F(RegistroTest, ARowWrittenBeforeAnErrorOfTheFillShows) {
  ScriptedDialogs dialogs;
  Venda(1, "NF", "5102", 100, "2024-02-01");
  Venda(2, "NF", "5102", 200, "2024-02-02", ", BaseCalcICMS", ", 100");
  Exec("UPDATE Vendas SET TotalICMS = 0 WHERE NumeroVenda = 2");
  Exec("INSERT INTO VendasItens (NumeroVenda, NumeroLanc, ValorICMS, ValorTotalItem) VALUES (2, 1, 7, 200)");
  Exec("CREATE EXCEPTION E_REPARO_RECUSADO 'reparo recusado'");
  Exec("CREATE TRIGGER T_REPARO_RECUSADO FOR Vendas BEFORE UPDATE AS BEGIN "
       "IF (NEW.NumeroVenda = 2) THEN EXCEPTION E_REPARO_RECUSADO; END");
  struct Remove {
    std::function<void()> faz;
    ~Remove() { faz(); }
  } remove{[this] {
    Exec("DROP TRIGGER T_REPARO_RECUSADO");
    Exec("DROP EXCEPTION E_REPARO_RECUSADO");
  }};
  TNFSaidaForm1 f(nullptr);
  f.Show();
  f.BitBtn1Click();
  EXPECT_EQ(dialogs.LastText().rfind("Erro ao gerar a listagem: \n\n", 0), 0u) << dialogs.LastText();
  EXPECT_NE(dialogs.LastText().find("reparo recusado"), std::string::npos);
  EXPECT_TRUE(f.DBGrid1->Visible());
  EXPECT_EQ(f.DataSource1->DataSet(), sqlite_->TbNFSaida);
  ASSERT_TRUE(sqlite_->TbNFSaida->Active());
  EXPECT_EQ(sqlite_->TbNFSaida->RecordCount(), 1);
  EXPECT_EQ(sqlite_->TbNFSaida->FieldByName("NumeroVenda")->AsInteger(), 1);
}

TEST_F(RegistroTest, CancelledNFeGetItsEventFileFromTheDatabaseTheTemporaryFolderOrSEFAZ) {
  ScriptedDialogs dialogs;
  // 1: stored in the database, file missing; 2: in the temporary folder;
  // 3: only SEFAZ knows it (its answer without the namespace); 4: a key of
  // model 65, left alone; 5: SEFAZ fails.
  for (int n = 1; n <= 5; ++n) {
    Venda(n, "CPD", "5102", 10, "2024-02-0" + std::to_string(n));
    std::string k = ChaveDaVenda(n);
    if (n == 4) k.replace(20, 2, "65");
    Exec("INSERT INTO VendasChaveProtNFe (NumeroVenda, ChaveAcesso) VALUES (" + std::to_string(n) + ", '" + k + "')");
  }
  Exec("INSERT INTO VendasXMLNFeCan (NumeroVenda, XML) VALUES (1, '" + EventoCancelamento(ChaveDaVenda(1)) + "')");
  std::ofstream(pasta_.Path() / "TMP" / ("110111" + ChaveDaVenda(2) + "01-procEventoNFe.xml"), std::ios::binary)
      << EventoCancelamento(ChaveDaVenda(2));
  int consultas = 0;
  TNFSaidaForm1::ConsultaSEFAZ = [&](const std::string& chave) -> std::optional<std::string> {
    ++consultas;
    if (chave != ChaveDaVenda(3)) return std::nullopt;
    std::string e = EventoCancelamento(chave);
    const std::string ns = " xmlns=\"http://www.portalfiscal.inf.br/nfe\"";
    e.erase(e.find(ns), ns.size());
    return "<retConsSitNFe><cStat>101</cStat>" + e + "</retConsSitNFe>";
  };
  TNFSaidaForm1 f(nullptr);
  f.Show();
  f.BitBtn1Click();
  EXPECT_EQ(f.Panel11->Caption(), "Qtde de NFs: 5");
  const fs::path pasta = PastaEmpresa("2024/2");
  for (int n : {1, 2, 3}) {
    std::string lido;
    ASSERT_TRUE(LeTextoLimitado(pasta / (ChaveDaVenda(n) + "-can.xml"), lido)) << n;
    EXPECT_TRUE(ValidarEventoCancelamentoNFe(lido, ChaveDaVenda(n))) << n;
    EXPECT_EQ(Count("VendasXMLNFeCan", "NumeroVenda = " + std::to_string(n)), 1) << n;
  }
  EXPECT_FALSE(fs::exists(pasta / (ChaveDaVenda(5) + "-can.xml")));
  EXPECT_EQ(Count("VendasXMLNFeCan"), 3);
  EXPECT_EQ(consultas, 2);  // keys 3 and 5; never the NFC-e
  // A second listing finds 1 to 3 in place and asks SEFAZ again for 5 only.
  consultas = 0;
  f.BitBtn1Click();
  EXPECT_EQ(consultas, 1);
  std::map<int, LinhaNFSaida> linhas;
  for (const auto& l : LeNFSaida(*sqlite_->FDConnection1)) linhas[l.NumeroVenda] = l;
  EXPECT_EQ(linhas[1].TipoNF, "CANCELADA");
  EXPECT_EQ(linhas[1].Situacao, "C");
  EXPECT_EQ(f.ValorTipo[0]->Caption(), "50,00");
  EXPECT_EQ(f.LabelMovimentacoes->Caption(), "0,00");
}

TEST_F(RegistroTest, TheCompanyTypeIsChosenBeforeLeavingAndStoredForTheCurrentCompanyOnly) {
  ScriptedDialogs dialogs;
  Empresa("RazaoSocial = 'ACME LTDA'");
  Exec("INSERT INTO CadEmpresas (CodEmpresa, RazaoSocial) VALUES (2, 'OUTRA')");
  TTipoEmpresaForm1 f(nullptr);
  f.Show();
  EXPECT_EQ(f.Label1->Caption(),
            " No campo abaixo, selecione o tipo de empresa para\r\r ACME LTDA\r\r na qual ela realiza suas operações");
  Tela(&f, "TipoEmpresaForm1");
  ui::testing::CloseForm(&f);
  EXPECT_TRUE(f.Visible());
  EXPECT_EQ(dialogs.LastText(), "É necessário selecionar o tipo de empresa!");
  f.BitBtn1Click();
  EXPECT_TRUE(f.Visible());
  ui::testing::Pick(f.ComboBox1, "2 - COMÉRCIO");
  f.BitBtn1Click();
  EXPECT_FALSE(f.Visible());
  EXPECT_EQ(Value("SELECT TipoEmpresa FROM CadEmpresas WHERE CodEmpresa = 1"), "2 - COMÉRCIO");
  EXPECT_EQ(Value("SELECT TipoEmpresa FROM CadEmpresas WHERE CodEmpresa = 2"), "");
}

TEST_F(RegistroTest, DeletionClearsTheSaleInEveryTableOrTurnsItBackIntoAQuote) {
  ScriptedDialogs dialogs;
  Venda(1, "NF", "5102", 100, "2024-02-01");
  Venda(2, "NFSE", "5102", 50, "2024-02-02");
  Exec("UPDATE Vendas SET NumeroNFe = NULL, NumeroNFSe = 77 WHERE NumeroVenda = 2");
  for (int n : {1, 2}) {
    for (const std::string& t : TabelasDaVenda(""))
      if (t != "VendasCodFiscalOP") Exec("INSERT INTO " + t + " (NumeroVenda) VALUES (" + std::to_string(n) + ")");
    Exec("INSERT INTO CtrlFaturamento (CodEmpresa, NumeroVenda, NumeroCli) VALUES (1, " + std::to_string(n) + ", 5)");
  }
  // Another client's receivable under the same sale number stays.
  Exec("INSERT INTO CtrlFaturamento (CodEmpresa, NumeroVenda, NumeroCli) VALUES (1, 1, 6)");
  TNFSaidaForm1 f(nullptr);
  f.Show();
  f.BitBtn1Click();
  ASSERT_EQ(f.Panel11->Caption(), "Qtde de NFs: 1");

  // No choice: nothing changes, the listing is rebuilt.
  dialogs.Modal<TNFSaidaMenuOpForm1>([](TNFSaidaMenuOpForm1& m) {
    Tela(&m, "NFSaidaMenuOpForm1");
    ui::testing::Click(m.BitBtn1);
  });
  ui::WORD f5 = ui::VK_F5;
  f.FormKeyDown(f5, {});
  EXPECT_EQ(f5, 0);
  EXPECT_EQ(Count("Vendas"), 2);
  // An authorised NF-e goes like any other: no question, no audit row.
  dialogs.Modal<TNFSaidaMenuOpForm1>([](TNFSaidaMenuOpForm1& m) {
    m.Escolhe(1);
    ui::testing::Click(m.BitBtn1);
  });
  f5 = ui::VK_F5;
  f.FormKeyDown(f5, {});
  EXPECT_EQ(Count("Vendas"), 1);
  for (const std::string& t : TabelasDaVenda("")) {
    EXPECT_EQ(Count(t, "NumeroVenda = 1"), 0) << t;
    EXPECT_EQ(Count(t, "NumeroVenda = 2"), 1) << t;
  }
  EXPECT_EQ(Count("CtrlFaturamento"), 2);
  EXPECT_EQ(Count("CtrlFaturamento", "NumeroVenda = 1 AND NumeroCli = 6"), 1);
  EXPECT_EQ(Count("TabOpSistema"), 0);

  // The service turned back into a quote keeps its rows.
  f.ComboBox2->SetText("SERVIÇO");
  f.BitBtn1Click();
  ASSERT_EQ(f.Panel11->Caption(), "Qtde de NFs: 1");
  dialogs.Modal<TNFSaidaMenuOpForm1>([](TNFSaidaMenuOpForm1& m) {
    m.Escolhe(2);
    ui::testing::Click(m.BitBtn1);
  });
  f5 = ui::VK_F5;
  f.FormKeyDown(f5, {});
  EXPECT_EQ(Value("SELECT Situacao FROM Vendas WHERE NumeroVenda = 2"), "OS");
  EXPECT_EQ(Value("SELECT NumeroNFSe FROM Vendas WHERE NumeroVenda = 2"), "");
  EXPECT_EQ(Count("VendasChaveProtNFe", "NumeroVenda = 2"), 0);
  EXPECT_EQ(Count("VendasItens", "NumeroVenda = 2"), 1);
  EXPECT_EQ(Count("CtrlFaturamento", "NumeroVenda = 2"), 1);
  EXPECT_EQ(f.Panel11->Caption(), "Qtde de NFs: 0");  // a quote again: no longer listed
  dialogs.ExpectAllUsed();
}

TEST_F(RegistroTest, CorrectionRewritesTheInvoiceInOneGoAndTheRegisterKeepsTheRow) {
  ScriptedDialogs dialogs;
  Venda(1, "NF", "5102", 100, "2024-02-01");
  Venda(2, "NF", "5102", 200, "2024-02-02");
  Exec("UPDATE Vendas SET NumeroNFe = 1500 WHERE NumeroVenda = 2");
  Exec("INSERT INTO VendasFatura (IDNUMEROVENDA, NumeroVenda, NumeroFat, ValorFat) VALUES (1, 2, '1500/1', 200)");
  TNFSaidaForm1 f(nullptr);
  f.Show();
  f.BitBtn1Click();
  ASSERT_TRUE(MD_SQLite->TbNFSaida->Locate("NumeroNF", db::Value(1500)));
  // A box that does not convert shows the conversion error in the error
  // box, writes nothing and keeps the form open: the number first, then the
  // date, then the amounts (a dot that is not a thousands dot included).
  dialogs.Modal<TNFSaidaCorrecaoForm1>([&](TNFSaidaCorrecaoForm1& c) {
    EXPECT_EQ(c.Edit1->Text(), "1500");
    EXPECT_EQ(c.Edit17->Text(), "200,00");
    EXPECT_EQ(c.MaskEdit1->Text(), "02/02/2024");
    EXPECT_EQ(c.QyFatura->RecordCount(), 1);
    Tela(&c, "NFSaidaCorrecaoForm1");
    const struct {
      ui::TEdit* caixa;
      const char *texto, *erro;
    } recusas[] = {{c.Edit1, "15O1", "\"15O1\" não é um número inteiro válido."},
                   {c.Edit17, "1234.56", "\"1234.56\" não é um número válido."},
                   {c.Edit15, "abc", "\"abc\" não é um número válido."}};
    for (const auto& r : recusas) {
      const std::string antes = r.caixa->Text();
      r.caixa->SetText(r.texto);
      c.MaskEdit1->SetText("31/02/2024");
      ui::testing::Click(c.BitBtn1);
      EXPECT_EQ(dialogs.LastText(), r.caixa == c.Edit1 ? std::string(r.erro)
                                                        : std::string("\"31/02/2024\" não é uma data (dd/mm/aaaa) válida."));
      c.MaskEdit1->SetText("02/02/2024");
      ui::testing::Click(c.BitBtn1);
      if (r.caixa != c.Edit1) EXPECT_EQ(dialogs.LastText(), r.erro);
      EXPECT_TRUE(c.Visible());
      EXPECT_EQ(Value("SELECT TotalGeral FROM Vendas WHERE NumeroVenda = 2"), "200");
      r.caixa->SetText(antes);
    }
    c.Edit1->SetText("1501");
    c.Edit17->SetText("1.234,56");
    c.Edit16->SetText("");
    c.Edit19->SetText("135240000000009");
    c.Edit20->SetText(kChave);
    // The situation is typed; the box stores it in capitals.
    c.ComboBox1->SetText("");
    ui::testing::Type(c.ComboBox1, "nf");
    c.BitBtn1Click();
  });
  ui::WORD f3 = ui::VK_F3;
  f.FormKeyDown(f3, {});
  EXPECT_EQ(f3, 0);
  EXPECT_EQ(Value("SELECT TotalGeral FROM Vendas WHERE NumeroVenda = 2"), "1234,56");
  EXPECT_EQ(Value("SELECT NumeroNFe FROM Vendas WHERE NumeroVenda = 2"), "1501");
  EXPECT_EQ(Value("SELECT TotalICMS FROM Vendas WHERE NumeroVenda = 2"), "");
  EXPECT_EQ(Value("SELECT NumeroNF FROM Vendas WHERE NumeroVenda = 2"), "");
  EXPECT_EQ(Value("SELECT Situacao FROM Vendas WHERE NumeroVenda = 2"), "NF");
  EXPECT_EQ(Value("SELECT Protocolo FROM VendasChaveProtNFe WHERE NumeroVenda = 2"), "135240000000009");
  EXPECT_EQ(Count("VendasTransp", "NumeroVenda = 2"), 1);
  EXPECT_EQ(Count("Vendas"), 2);
  // The listing was rebuilt and keeps the corrected invoice current.
  EXPECT_EQ(MD_SQLite->TbNFSaida->FieldByName("NumeroNF")->AsInteger(), 1501);
  EXPECT_EQ(MD_SQLite->TbNFSaida->FieldByName("NumeroVenda")->AsInteger(), 2);
  dialogs.ExpectAllUsed();
}

// The salesperson dialog answers through its "OK" alone. Closed otherwise it
// leaves the confirmation as it was: an earlier change of the same showing
// still makes the register list again, and with no change it does not.
TEST_F(RegistroTest, ASalespersonDialogClosedWithoutOKLeavesTheConfirmationAsItWas) {
  ScriptedDialogs dialogs;
  Venda(1, "NF", "5102", 100, "2024-02-01");
  Exec("INSERT INTO CadVendedores (CodVendedor, Vendedor) VALUES (7, 'ANA')");
  TNFSaidaForm1 f(nullptr);
  f.Show();
  f.BitBtn1Click();
  struct Case {
    bool troca_antes;  // a salesperson chosen with "OK" before the dialog closed without it
    const char* nome;  // the register row's name after F3
  };
  for (Case c : {Case{true, "NOVO NOME"}, Case{false, "CLIENTE 1"}}) {
    SCOPED_TRACE(c.troca_antes);
    Exec("UPDATE Vendas SET Nome = 'CLIENTE 1' WHERE NumeroVenda = 1");
    f.BitBtn1Click();
    dialogs.Modal<TNFSaidaCorrecaoForm1>([&](TNFSaidaCorrecaoForm1& d) {
      if (c.troca_antes) {
        dialogs.Modal<sales::entry::TVendasSelecionarVendedor1Form1>(
            [](sales::entry::TVendasSelecionarVendedor1Form1& v) {
              ui::testing::Pick(v.DBLookupComboBox1, 0);
              ui::testing::Click(v.BitBtn1);
            });
        ui::testing::Click(d.SpeedButton2);
        EXPECT_EQ(d.Edit21->Text(), "ANA");
      }
      dialogs.Modal<sales::entry::TVendasSelecionarVendedor1Form1>(
          [](sales::entry::TVendasSelecionarVendedor1Form1& v) { v.Close(); });
      ui::testing::Click(d.SpeedButton2);
      // Changed behind the form: only a listing made again shows it.
      Exec("UPDATE Vendas SET Nome = 'NOVO NOME' WHERE NumeroVenda = 1");
      ui::testing::Click(d.PanelClose);
    });
    ui::WORD f3 = ui::VK_F3;
    f.FormKeyDown(f3, {});
    EXPECT_EQ(text::Trim(MD_SQLite->TbNFSaida->FieldByName("Nome")->AsString()), c.nome);
  }
  EXPECT_EQ(Count("ComissaoVend", "CodVendedor = 7"), 1);
  dialogs.ExpectAllUsed();
}

TEST_F(RegistroTest, TheCommissionMovesToAnotherSalespersonOnlyOnItsFirstRow) {
  Venda(1, "NF", "5102", 100, "2024-02-01");
  Exec("UPDATE Vendas SET TotalProd = 80 WHERE NumeroVenda = 1");
  Exec("INSERT INTO CadVendedores (CodVendedor, Vendedor) VALUES (7, 'ANA')");
  Exec("INSERT INTO CadVendedores (CodVendedor, Vendedor) VALUES (8, 'BIA')");
  Exec("INSERT INTO CadClientesVendedores (CodCliente, CodVendedor, Comissao) VALUES (5, 8, 5)");
  VendaCorrigida v = CarregaVendaCorrecao(Conn(), 1, NumeroCorrigido::NFe, 101);
  ASSERT_TRUE(v.achada);
  EXPECT_EQ(v.Vendedor, "");
  TrocaVendedor(Conn(), v, 7);
  EXPECT_EQ(Value("SELECT ValorComissao FROM ComissaoVend WHERE NumeroVenda = 1"), "4");
  v = CarregaVendaCorrecao(Conn(), 1, NumeroCorrigido::NFe, 101);
  EXPECT_EQ(v.Vendedor, "ANA");
  TrocaVendedor(Conn(), v, 8);
  EXPECT_EQ(Count("ComissaoVend"), 1);
  EXPECT_EQ(Value("SELECT CodVendedor FROM ComissaoVend WHERE NumeroVenda = 1"), "8");
  // A second commission row of the sale stays with its own salesperson.
  Exec("INSERT INTO CadVendedores (CodVendedor, Vendedor) VALUES (9, 'CIA')");
  Exec("INSERT INTO ComissaoVend (CodEmpresa, CodVendedor, NumeroVenda, NumeroCli, ValorComissao, Pago) VALUES "
       "(1, 7, 1, 5, 1, 'N')");
  v = CarregaVendaCorrecao(Conn(), 1, NumeroCorrigido::NFe, 101);
  EXPECT_EQ(v.Vendedor, "BIA");
  TrocaVendedor(Conn(), v, 9);
  EXPECT_EQ(Count("ComissaoVend", "CodVendedor = 9 AND ValorComissao = 4"), 1);
  EXPECT_EQ(Count("ComissaoVend", "CodVendedor = 7"), 1);
  Exec("DELETE FROM ComissaoVend WHERE CodVendedor = 7");
  // A second row of the first row's salesperson stays with that salesperson.
  Exec("INSERT INTO ComissaoVend (CodEmpresa, CodVendedor, NumeroVenda, NumeroCli, ValorComissao, Pago) VALUES "
       "(1, 9, 1, 5, 2, 'N')");
  v = CarregaVendaCorrecao(Conn(), 1, NumeroCorrigido::NFe, 101);
  TrocaVendedor(Conn(), v, 7);
  EXPECT_EQ(Count("ComissaoVend", "CodVendedor = 7 AND ValorComissao = 4"), 1);
  EXPECT_EQ(Count("ComissaoVend", "CodVendedor = 9 AND ValorComissao = 2"), 1);
  Exec("DELETE FROM ComissaoVend WHERE CodVendedor = 9");
  Exec("UPDATE ComissaoVend SET Pago = 'S'");
  EXPECT_TRUE(CarregaVendaCorrecao(Conn(), 1, NumeroCorrigido::NFe, 101).comissao_paga);
  // A sale with both numbers shows its NFS-e number.
  Exec("UPDATE Vendas SET NumeroNFSe = 77 WHERE NumeroVenda = 1");
  EXPECT_EQ(CarregaVendaCorrecao(Conn(), 1, NumeroCorrigido::NFe, 101).numero, "77");
  // No sale for the number: nothing to correct, nothing made.
  const VendaCorrigida nada = CarregaVendaCorrecao(Conn(), 1, NumeroCorrigido::NFe, 999);
  EXPECT_FALSE(nada.achada);
  GravaCorrecao(Conn(), nada, NumeroCorrigido::NFe, Correcao{});
  EXPECT_EQ(Count("Vendas"), 1);
}

}  // namespace
}  // namespace quinvo::invoicing::registro
