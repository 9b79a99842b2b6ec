// The document counters and the installments after them: the counters dialog,
// the number menu, the installments made again and the numbers in use.
#include "sales/posting/tests/posting_database_fixture.h"

namespace quinvo::vendas {
namespace {

using namespace testing;

TEST(NumeroNotaFiscal, TheTabsOfTheCountersDialogFollowTheSale) {
  struct Caso {
    const char* nome;
    PaginaClienteVenda cliente;
    bool gerar_nf;
    AbasNumeroNF abas;
  };
  auto pagina = [](const char* movimento, int lancamento) {
    PaginaClienteVenda c;
    c.Movimento = movimento;
    c.LancamentoNotaFiscal = lancamento == 1;
    c.LancamentoOrcamento = lancamento == 2;
    c.LancamentoRecibo = lancamento == 5;
    c.ComplementoICMSIPI = lancamento == 6;
    return c;
  };
  const Caso casos[] = {
      {"NF-e", pagina("SAÍDA", 1), false, {true, false, false}},
      {"NFS-e", pagina("NFSe Nacional", 1), false, {false, true, false}},
      {"complement", pagina("ENTRADA", 6), false, {true, false, false}},
      {"quote with NF ticked, NFS-e", pagina("NFSe", 2), true, {false, true, false}},
      {"receipt", pagina("SAÍDA", 5), false, {false, false, true}},
      {"quote", pagina("SAÍDA", 2), false, {true, false, false}},
  };
  for (const Caso& c : casos) EXPECT_EQ(AbasDoMenuNumeroNF(c.cliente, c.gerar_nf), c.abas) << c.nome;
  EXPECT_EQ(CabecalhoAssistente(0, 10, "JOSÉ", 58), "Código do cliente: 10 | Cliente: JOSÉ | N° NF: 58");
  EXPECT_EQ(CabecalhoAssistente(135, 10, "JOSÉ", 58), "N° Venda 135 | Código do cliente: 10 | Cliente: JOSÉ | N° NF: 58");
}

TEST_F(PostingDatabaseTest, TheNumberMenuBringsTheSaleUpToDateWithTheCounters) {
  Executa("INSERT INTO NumeroNF (CodEmpresa, NumeroNF, NumeroNFSe, NumeroNFSeNacional) VALUES (1, 57, 7, 30)");
  ClienteAtual10();
  TelaVenda tela;
  tela.Cliente.Movimento = "NFSe Nacional";
  tela.Cliente.LancamentoNotaFiscal = true;
  tela.Cliente.TextoBusca = "JOSÉ";
  Slots().LerTelaVenda = [tela] { return tela; };
  std::string cabecalho;
  int avancos = 0;
  Slots().DefinirCabecalhoAssistente = [&](const std::string& t) { cabecalho = t; };
  Slots().AvancarAssistente = [&](TObject*) { ++avancos; };
  VendaAtual.PaginaVenda = 3;
  ui::testing::ScriptedDialogs s;
  std::vector<bool> abas;
  Slots().MostrarContadoresNF = [&](bool sefaz, bool prefeitura, bool recibo) { abas = {sefaz, prefeitura, recibo}; };
  AbrirNumeroNotaFiscal(nullptr);
  EXPECT_EQ(abas, (std::vector<bool>{false, true, false}));
  EXPECT_EQ(VendaAtual.NumeroDocumentoVenda, "31");
  EXPECT_EQ(VendaAtual.PaginaVenda, 2);
  EXPECT_EQ(avancos, 1);
  EXPECT_EQ(cabecalho, "Código do cliente: 10 | Cliente: JOSÉ DA SILVA LTDA | N° NF: 31");
  // A logged user without the module is refused before the dialog.
  UsuarioLogado = "ANA";
  SenhaUsuarioLogado = "x";
  EXPECT_THROW(AbrirNumeroNotaFiscal(nullptr), EAbort);
  EXPECT_EQ(s.LastText(), "Usuário não autorizado!");
  UsuarioLogado.clear();
  SenhaUsuarioLogado.clear();
  Slots().LerTelaVenda = nullptr;
  Slots().DefinirCabecalhoAssistente = nullptr;
  Slots().AvancarAssistente = nullptr;
  Slots().MostrarContadoresNF = nullptr;
}

// A receipt has no NF movement: the wizard still steps back and sets up its
// page again, the header keeps its text and the receipt counter is checked.
TEST_F(PostingDatabaseTest, TheNumberMenuWithoutAMovementStillChecksTheCounter) {
  Executa("INSERT INTO NumeroNF (CodEmpresa, NumeroNF, NumeroRec) VALUES (1, 57, 10)");
  Executa("INSERT INTO Vendas (NumeroVenda, CodEmpresa, NumeroNF, Situacao, Status) VALUES (4, 1, 12, 'RC', 3)");
  ClienteAtual10();
  RegistrarRotinasPostagem();
  TelaVenda tela;
  tela.Cliente.LancamentoRecibo = true;
  tela.Cliente.Movimento.clear();  // no movement chosen
  tela.Cliente.TextoBusca = "JOSÉ";
  Slots().LerTelaVenda = [tela] { return tela; };
  std::string cabecalho = "antes";
  int avancos = 0;
  Slots().DefinirCabecalhoAssistente = [&](const std::string& t) { cabecalho = t; };
  Slots().AvancarAssistente = [&](TObject*) { ++avancos; };
  Slots().MostrarContadoresNF = [](bool, bool, bool) {};
  VendaAtual.PaginaVenda = 3;
  VendaAtual.NumeroDocumentoVenda = "11";
  OrigemChamada = "VLP";
  ui::testing::ScriptedDialogs s;
  AbrirNumeroNotaFiscal(nullptr);
  EXPECT_EQ(VendaAtual.PaginaVenda, 2);
  EXPECT_EQ(avancos, 1);
  EXPECT_EQ(VendaAtual.NumeroDocumentoVenda, "11");
  EXPECT_EQ(cabecalho, "antes");
  EXPECT_EQ(OrigemChamada, "V1");
  EXPECT_TRUE(s.Shown("A T E N Ç Ã O\r\rExiste um intervalo na numeração do recibo\r\rN° do último RECIBO emitido = 12"));
  Slots().LerTelaVenda = nullptr;
  Slots().DefinirCabecalhoAssistente = nullptr;
  Slots().AvancarAssistente = nullptr;
  Slots().MostrarContadoresNF = nullptr;
}

// Called from elsewhere than the wizard or the NF-e build, the counter check
// only puts the counters table back on the company's row, freshly read.
TEST_F(PostingDatabaseTest, TheCounterCheckOfAnotherCallerOnlyRepositionsTheCounters) {
  Executa("INSERT INTO NumeroNF (CodEmpresa, NumeroNF) VALUES (1, 57)");
  Executa("INSERT INTO NumeroNF (CodEmpresa, NumeroNF) VALUES (2, 90)");
  Executa("INSERT INTO Vendas (NumeroVenda, CodEmpresa, NumeroNFe, Situacao, Status) VALUES (1, 1, 60, 'NF', 1)");
  std::unique_ptr<TMD_Tb> tabelas(MD_Tb ? nullptr : new TMD_Tb(nullptr, &banco_->Conexao()));
  db::Table& contadores = *MD_Tb->ZTbNumeroNF;
  contadores.Open();
  contadores.Locate("CodEmpresa", db::Value(2));
  Executa("UPDATE NumeroNF SET NumeroNF = 58 WHERE CodEmpresa = 1");
  RegistrarRotinasPostagem();
  ui::testing::ScriptedDialogs s;
  OrigemChamada = "VLP";
  Slots().ConferirContadorNF();
  EXPECT_EQ(contadores.FieldByName("CodEmpresa")->AsInteger(), 1);
  EXPECT_EQ(contadores.FieldByName("NumeroNF")->AsInteger(), 58);
  EXPECT_TRUE(s.Texts("message").empty());
  // From the wizard the same counter is told to lag behind the last NF-e.
  OrigemChamada = "V1";
  Slots().ConferirContadorNF();
  EXPECT_TRUE(s.Shown("A T E N Ç Ã O\r\rExiste um intervalo na numeração da nota fiscal\r\rN° da última NFe emitida = 60"));
  contadores.Close();
}

TEST_F(PostingDatabaseTest, InstallmentsMadeAgainFromTheNFTotalAddUpToIt) {
  EntradaGradeParcelas base;
  base.vencimento = Date{2024, 1, 5};
  base.intervalo_dias = "30";
  base.numero_documento = "58";
  base.descontos = "5,00";  // ignored: the NF total is already net
  struct Caso {
    const char* nome;
    const char* total;
    int n;
    const char* entrada;
    std::vector<std::string> valores;
  };
  const std::vector<Caso> casos = {
      {"three of 100", "100,00", 3, "0", {"33,33", "33,33", "33,34"}},
      {"a residue below zero", "200,00", 3, "0", {"66,67", "66,67", "66,66"}},
      {"less the down payment", "100,00", 2, "10", {"45,00", "45,00"}},
      {"thousands", "1.234,57", 2, "", {"617,29", "617,28"}},
      {"one", "99,99", 1, "0", {"99,99"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    EntradaGradeParcelas e = base;
    e.entrada = c.entrada;
    const GradeParcelas g = ParcelasDoTotalNF(c.total, c.n, e);
    std::vector<std::string> valores;
    for (const ParcelaGrade& p : g.parcelas) valores.push_back(p.Valor);
    EXPECT_EQ(valores, c.valores);
    EXPECT_EQ(g.parcelas.front().Numero, "58A");
    EXPECT_EQ(g.parcelas.front().Vencimento, "05/01/2024");
  }
  EXPECT_TRUE(ParcelasDoTotalNF("100,00", 0, base).parcelas.empty());
  EXPECT_ANY_THROW(ParcelasDoTotalNF("cem", 2, base));
}

// The wizard reads `tela` as an NF launch of 100,00 and goes no further.
void LeNotaDeCem(TelaVenda& tela) {
  tela.Cliente.LancamentoNotaFiscal = true;
  tela.CalculoNFe.TotalNota = "100,00";
  Slots().LerTelaVenda = [&tela] { return tela; };
  Slots().AvancarAssistente = nullptr;
}

TEST_F(PostingDatabaseTest, AfterTheCounterChangedTheInstallmentsAndTheClientFollow) {
  Executa("INSERT INTO NumeroNF (CodEmpresa, NumeroNF) VALUES (1, 57)");
  Executa("INSERT INTO CadClientes (CodCliente, Nome) VALUES (10, 'JOSÉ DA SILVA LTDA')");
  Executa("INSERT INTO CadClientes (CodCliente, Nome) VALUES (11, 'MARIA')");
  db::Query& cliente = *MD->ZQyCadClientes;
  cliente.Close();
  cliente.SQL.SetText("select * from CadClientes where CodCliente = 11");  // left by a registry dialog
  cliente.Open();
  sales::entry::CodClienteSelecionado = 10;
  TelaVenda tela;
  LeNotaDeCem(tela);
  sales::entry::TVendasVencimentosForm1 v(nullptr);
  v.StringGrid1A->SetRowCount(4);
  for (int r = 1; r <= 3; ++r) {
    v.StringGrid1A->SetCells(2, r, "41" + LetraParcela(r));
    v.StringGrid1A->SetCells(3, r, r == 1 ? "05/02/2024" : "01/01/2000");
    v.StringGrid1A->SetCells(4, r, "30,00");
  }
  v.ComboBox2->SetText("30");
  VendaAtual.PaginaVenda = 3;
  VendaAtual.QtdeParcelas = 3;
  AbrirNumeroNotaFiscal(nullptr);
  EXPECT_EQ(VendaAtual.NumeroDocumentoVenda, "58");
  EXPECT_EQ(cliente.FieldByName("CodCliente")->AsInteger(), 10);
  // The grid's own first due date and interval, the new number, values of the NF total.
  std::vector<std::string> linhas;
  for (int r = 1; r < v.StringGrid1A->RowCount(); ++r)
    linhas.push_back(v.StringGrid1A->Cells(2, r) + " " + v.StringGrid1A->Cells(3, r) + " " +
                     v.StringGrid1A->Cells(4, r));
  EXPECT_EQ(linhas, (std::vector<std::string>{"58A 05/02/2024 33,33", "58B 06/03/2024 33,33",
                                               "58C 05/04/2024 33,34"}));
  EXPECT_EQ(VendaAtual.QtdeParcelas, 3);
  EXPECT_EQ(OrigemChamada, "VV");

  // With "Qtde. Parcelas" filled the page's own "Calcular" runs.
  VendaAtual.PaginaVenda = 3;
  VendaAtual.ValorFaturarVenda = 90;
  v.Edit1->SetText("2");
  v.ComboBox1->SetText("30");
  Executa("UPDATE NumeroNF SET NumeroNF = 70");
  AbrirNumeroNotaFiscal(nullptr);
  ASSERT_EQ(v.StringGrid1A->RowCount(), 3);
  EXPECT_EQ(v.StringGrid1A->Cells(2, 2), "71B");
  EXPECT_EQ(v.StringGrid1A->Cells(4, 2), "45,00");

  // No count and no installments yet: the page loads again what a stored
  // launch holds (none here, so the grid is only reset).
  v.Edit1->SetText("");
  v.Edit2->SetText("5");
  VendaAtual.QtdeParcelas = 0;
  AbrirNumeroNotaFiscal(nullptr);
  EXPECT_EQ(v.StringGrid1A->RowCount(), 2);
  EXPECT_EQ(v.StringGrid1A->Cells(2, 1), "");
  EXPECT_EQ(v.Edit2->Text(), "0");

  // Nobody chosen on the client page: the client query stays as it was.
  sales::entry::CodClienteSelecionado = 0;
  cliente.Close();
  cliente.SQL.SetText("select * from CadClientes where CodCliente = 11");
  cliente.Open();
  LocalizarCliente();
  EXPECT_EQ(cliente.FieldByName("CodCliente")->AsInteger(), 11);
  Slots().LerTelaVenda = nullptr;
}

// "Calcular" of the installments page keeps due dates off weekends when the
// sales setting says so, and lets them fall anywhere otherwise.
TEST_F(PostingDatabaseTest, CalcularMovesDueDatesOffWeekendsBySetting) {
  const std::string antes = TextoCustomizacao;
  MD->ZQyCadClientes->Close();  // no client: no billing weekday
  VendaAtual.ValorFaturarVenda = 100;
  VendaAtual.NumeroDocumentoVenda = "12";
  sales::entry::TVendasVencimentosForm1 v(nullptr);
  v.MaskEdit1->SetText("02/02/2024");  // a Friday
  v.Edit1->SetText("2");
  v.ComboBox1->SetText("1");  // the first due date, Saturday 03/02
  v.ComboBox2->SetText("7");
  v.Edit2->SetText("0");
  auto linhas = [&v] {
    std::vector<std::string> l;
    for (int r = 1; r < v.StringGrid1A->RowCount(); ++r)
      l.push_back(v.StringGrid1A->Cells(2, r) + " " + v.StringGrid1A->Cells(3, r) + " " + v.StringGrid1A->Cells(4, r));
    return l;
  };
  TextoCustomizacao = "|||Nunca cair no final de semana|";
  v.BitBtn1Click(nullptr);
  EXPECT_EQ(linhas(), (std::vector<std::string>{"12A 05/02/2024 50,00", "12B 12/02/2024 50,00"}));
  TextoCustomizacao = "|||Qualquer dia|";
  v.BitBtn1Click(nullptr);
  EXPECT_EQ(linhas(), (std::vector<std::string>{"12A 03/02/2024 50,00", "12B 10/02/2024 50,00"}));
  TextoCustomizacao = antes;
}

// Puts a text into an edit or a combo box as a paste does.
void Cola(ui::TControl* caixa, const std::string& texto) {
  if (auto* e = dynamic_cast<ui::TEdit*>(caixa)) e->SetText(texto);
  if (auto* c = dynamic_cast<ui::TComboBox*>(caixa)) c->SetText(texto);
}

// After the counter changed, an installments page whose boxes hold letters
// is refused with the box named, its grid left as it was.
TEST_F(PostingDatabaseTest, AfterTheCounterChangedLettersInTheInstallmentBoxesAreRefused) {
  Executa("INSERT INTO NumeroNF (CodEmpresa, NumeroNF) VALUES (1, 57)");
  TelaVenda tela;
  LeNotaDeCem(tela);
  sales::entry::TVendasVencimentosForm1 v(nullptr);
  struct Caso {
    ui::TControl* caixa;
    const char* texto;
    const char* legenda;
  };
  const Caso casos[] = {{v.Edit2, "dez", "\"Entrada em R$\""},
                        {v.ComboBox1, "30d", "\"1° Vencimento\""},
                        {v.ComboBox2, "mês", "\"Intervalo de Dias\""}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.texto);
    v.StringGrid1A->SetRowCount(2);
    v.StringGrid1A->SetCells(2, 1, "41A");
    v.StringGrid1A->SetCells(3, 1, "");
    v.ComboBox1->SetText("30");
    v.ComboBox2->SetText("30");
    v.Edit2->SetText("0");
    Cola(c.caixa, c.texto);
    VendaAtual.PaginaVenda = 3;
    VendaAtual.QtdeParcelas = 1;
    try {
      AbrirNumeroNotaFiscal(nullptr);
      ADD_FAILURE() << "accepted";
    } catch (const ConversionError& e) {
      EXPECT_NE(std::string(e.what()).find(std::string("\"") + c.texto + "\" não é"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.legenda), std::string::npos) << e.what();
    }
    EXPECT_EQ(v.StringGrid1A->Cells(2, 1), "41A");
    EXPECT_EQ(VendaAtual.QtdeParcelas, 1);
  }
  Slots().LerTelaVenda = nullptr;
}

TEST_F(PostingDatabaseTest, InvoiceNumbersInUseAndCountersBehind) {
  Executa("INSERT INTO Vendas (NumeroVenda, CodEmpresa, NumeroNFe, NumeroNF, Situacao, Status) VALUES (1, 1, 57, 3, 'NF', 1)");
  Executa("INSERT INTO Vendas (NumeroVenda, CodEmpresa, NumeroNFe, NumeroNF, Situacao, Status) VALUES (2, 1, 60, 4, 'NF', 1)");
  Executa("INSERT INTO Vendas (NumeroVenda, CodEmpresa, NumeroNFe, Situacao, Status) VALUES (3, 2, 58, 'NF', 1)");
  Executa("INSERT INTO Vendas (NumeroVenda, CodEmpresa, NumeroNF, Situacao, Status) VALUES (4, 1, 12, 'RC', 3)");
  db::Connection& c = banco_->Conexao();
  // The last number named: the highest NF-e in production, that same sale's
  // NumeroNF under homologation; another environment stops without a text.
  const struct {
    const char* ambiente;
    const char* final;
  } ambientes[] = {{"1 - PRODUÇÃO", "Nº da última NFe emitida: 60"},
                   {"2 - HOMOLOGAÇÃO", "Nº da última NFe emitida: 4"},
                   {"", "Nº da última NFe emitida: 4"}};
  for (const auto& a : ambientes) {
    const auto em_uso = NumeroNFeEmUso(c, 1, "57", a.ambiente);
    ASSERT_TRUE(em_uso) << a.ambiente;
    EXPECT_TRUE(em_uso->starts_with("A T E N Ç Ã O\r\rFoi detectado um salto na numeração da NFe.")) << a.ambiente;
    EXPECT_TRUE(em_uso->ends_with(a.final)) << a.ambiente << ": " << *em_uso;
  }
  EXPECT_EQ(NumeroNFeEmUso(c, 1, "57", "3 - OUTRO"), std::string());
  EXPECT_FALSE(NumeroNFeEmUso(c, 1, "58", "1 - PRODUÇÃO"));  // another company's number

  Executa("INSERT INTO NumeroNF (CodEmpresa, NumeroNF, NumeroRec) VALUES (1, 58, 10)");
  EXPECT_EQ(ConferirContadorNF(c, 1, false, "SAÍDA"),
            "A T E N Ç Ã O\r\rExiste um intervalo na numeração da nota fiscal\r\rN° da última NFe emitida = 60");
  EXPECT_EQ(ConferirContadorNF(c, 1, true, ""),
            "A T E N Ç Ã O\r\rExiste um intervalo na numeração do recibo\r\rN° do último RECIBO emitido = 12");
  Executa("UPDATE NumeroNF SET NumeroNF = 60, NumeroRec = 12");
  EXPECT_FALSE(ConferirContadorNF(c, 1, false, "SAÍDA"));
  EXPECT_FALSE(ConferirContadorNF(c, 1, true, ""));
}

}  // namespace
}  // namespace quinvo::vendas
