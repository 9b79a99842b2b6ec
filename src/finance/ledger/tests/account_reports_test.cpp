// The current-account text reports against grids written by hand from their
// layouts, and the report menu on a test database.
#include "finance/ledger/account_reports.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include <QObject>
#include <QTimer>
#include <functional>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "core/forms/overlay.h"
#include "core/forms/periodo_form.h"
#include "core/tabledata/table_modules.h"
#include "fiscal_module/forms/md_comum.h"
#include "finance/ledger/data/account_report_data.h"
#include "finance/ledger/forms/conta_corrente_dialogs.h"
#include "finance/ledger/tests/ledger_fixture.h"
#include "finance/ledger/tests/text_lines.h"
#include "platform/base/clock.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "platform/base/testing/test_output.h"
#include "platform/os/paths.h"

namespace quinvo::finance {
namespace {

namespace fs = std::filesystem;
namespace t = ui::testing;
using testing::L;
using testing::Pos;

std::string R(int de, int ate) { return L({{de, testing::Regua(de, ate)}}); }
std::string Pagina(const std::vector<std::string>& linhas) {
  std::string s;
  for (const auto& l : linhas) s += report::StripAccents(l) + "\n";
  return s;
}
const std::initializer_list<Pos> kTitulosSimples = {{3, "VENCTO"}, {11, "|"},       {14, "N° DOC"}, {22, "|"},
                                                    {38, "DESCRICAO"}, {61, "|"}, {63, "DEBITOS"}, {72, "|"},
                                                    {74, "CREDITOS"}};

LinhaRelatorio Linha(Date lanc, Date venc, const char* doc, const char* desc, double deb, double cred, double saldo,
                     std::optional<Date> pagto = {}, double pago = 0) {
  LinhaRelatorio l;
  l.DataLanc = lanc;
  l.DataVencto = venc;
  l.DataPagto = pagto;
  l.NumDocumento = doc;
  l.Descricao = desc;
  l.Debito = deb;
  l.Credito = cred;
  l.Saldo = saldo;
  l.ValorPagto = pago;
  return l;
}

OpcoesRelConta Opcoes() {
  OpcoesRelConta o;
  o.empresa = "EMPRESA TESTE LTDA";
  o.de = "01/03/2025";
  o.ate = "31/03/2025";
  o.ordem = 2;
  return o;
}

fs::path Saida() { return quinvo::test_output::Folder("ledger"); }

// Closes the report as the menu does, keeping it, and writes its text file.
std::string Fecha(report::TRDprint& rd, const std::string& base) {
  const DateTime agora = EncodeDateTime(2025, 3, 31, 18, 5, 9);
  const fs::path arquivo = Saida() / NomeArquivoRelatorio(base, agora);
  rd.gerarTXT(arquivo.string());
  rd.Saida = [](const report::TRDprint&) {};
  rd.Fechar();
  std::ifstream in(arquivo, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  EXPECT_EQ(s.str(), rd.TextoPlano()) << "the text file is the report's grid";
  return rd.TextoPlano();
}

TEST(AccountReports, FileNamesCarryDateAndTime) {
  EXPECT_EQ(NomeArquivoRelatorio("RelatBancoAnalitico", EncodeDateTime(2025, 3, 31, 18, 5, 9)),
            "RelatBancoAnalitico31032025180509.TXT");
}

TEST(AccountReports, Consolidated) {
  BlocoBanco tudo;
  tudo.linhas = {Linha({2025, 3, 1}, {2025, 3, 5}, "123", "ALUGUEL", 150, 0, 0, Date{2025, 3, 5}, 150),
                 Linha({2025, 3, 2}, {2025, 4, 2}, "9", "VENDA", 0, 200, 0)};
  report::TRDprint rd;
  auto o = Opcoes();
  o.ordem = 2;
  GerarRelatConsolidado(rd, o, tudo);
  const std::initializer_list<Pos> titulos = {
      {1, "DT LANC."},  {9, "|"},         {10, "DT VENCTO"}, {19, "|"},         {20, "DT PAGTO"}, {28, "|"},
      {29, "N° DOCTO"}, {37, "|"},        {54, "DESCRICAO"}, {79, "|"},         {82, "DEBITOS"},  {90, "|"},
      {92, "CREDITOS"}, {101, "|"},       {103, "VL PAGO"},  {111, "|"},        {113, "JUROS"}};
  EXPECT_EQ(rd.TamanhoQteColunas, 119);
  EXPECT_EQ(rd.TamanhoQteLinhas, 50);
  EXPECT_EQ(Fecha(rd, "RelatContaCorrenteConsolidado"),
            Pagina({L({{1, "EMPRESA: EMPRESA TESTE LTDA"}}), L({{1, "RELATORIO CONSOLIDADO"}}),
                    L({{1, "Referente ao periodo de: 01/03/2025 até 31/03/2025"}}), R(1, 119), L(titulos), R(1, 119),
                    L({{1, "01/03/25"}, {9, "|"}, {10, "05/03/25"}, {19, "|"}, {20, "05/03/25"}, {28, "|"},
                       {29, "123"}, {37, "|"}, {38, "ALUGUEL"}, {79, "|"}, {82, "150,00"}, {90, "|"}, {93, "0,00"},
                       {101, "|"}, {103, "150,00"}, {110, "0,00"}}),
                    R(79, 119),
                    L({{82, "150,00"}, {90, "|"}, {93, "0,00"}, {101, "|"}, {103, "150,00"}, {110, "0,00"}}),
                    R(1, 119),
                    L({{1, "02/03/25"}, {9, "|"}, {10, "02/04/25"}, {19, "|"}, {28, "|"}, {29, "9"}, {37, "|"},
                       {38, "VENDA"}, {79, "|"}, {82, "0,00"}, {90, "|"}, {93, "200,00"}, {101, "|"}, {103, "0,00"},
                       {110, "0,00"}}),
                    R(79, 119),
                    L({{82, "0,00"}, {90, "|"}, {93, "200,00"}, {101, "|"}, {103, "0,00"}, {110, "0,00"}}),
                    R(1, 119)}));
  // An empty period still closes with one subtotal of zeros.
  GerarRelatConsolidado(rd, o, BlocoBanco{});
  const std::string vazio = Fecha(rd, "RelatContaCorrenteConsolidado");
  EXPECT_NE(vazio.find(R(79, 119) + "\n" + L({{82, "0,00"}, {90, "|"}, {93, "0,00"}, {101, "|"}, {103, "0,00"},
                                              {110, "0,00"}})),
            std::string::npos);
}

// The consolidated report queries its ledger rows after the header and its
// future entries after the last subtotal.
TEST(AccountReports, TheConsolidatedReportQueriesAsItGoes) {
  report::TRDprint rd;
  std::vector<std::string> ordem;
  ConsultaConsolidado consulta;
  consulta.lancamentos = [&] {
    ordem.push_back("lancamentos");
    EXPECT_NE(rd.TextoPlano().find("Referente ao periodo de: 01/03/2025"), std::string::npos) << rd.TextoPlano();
    return std::vector<LinhaRelatorio>{Linha({2025, 3, 1}, {2025, 3, 5}, "1", "A", 10, 0, -10)};
  };
  consulta.futuros = [&] {
    ordem.push_back("futuros");
    EXPECT_NE(rd.TextoPlano().find("10,00"), std::string::npos) << rd.TextoPlano();
    return std::vector<LinhaRelatorio>{};
  };
  GerarRelatConsolidado(rd, Opcoes(), consulta);
  EXPECT_EQ(ordem, (std::vector<std::string>{"lancamentos", "futuros"}));
}

class AccountReportMenu : public testing::LedgerDb {
 protected:
  // The reports' text copies are named by the second they are made in: a root of this process's own, so a
  // report another test of this program writes at the same second never stands in for this one's.
  void SetUp() override {
    LedgerDb::SetUp();
    empresa_ = TextoEmpresa;
    TextoEmpresa = "1|EMPRESA TESTE LTDA";
    raiz_ = Output("menu-roots") / std::to_string(::getpid());
    fs::remove_all(raiz_);
    fs::create_directories(raiz_);
    paths::SetRoot(raiz_);
  }
  void TearDown() override {
    menu_.reset();
    paths::ResetRoot();
    std::error_code ec;
    fs::remove_all(raiz_, ec);
    TextoEmpresa = empresa_;
    LedgerDb::TearDown();
  }
  // A ledger entry of the bank number, due on `venc` (launched on `lanc`).
  static void Lancamento(int banco, const char* venc, const std::string& doc, const char* desc, double deb,
                         double cred, double saldo, const char* lanc = "2025-03-01") {
    Exec("INSERT INTO ContaCorrente (NumBanco, CodBanco, Banco, CodEmpresa, DataLanc, DataVencto, NumDocumento, "
         "Descricao, Debito, Credito, Saldo, ValorPagto, Acrescimos, Pago) VALUES (" + std::to_string(banco) +
         ", '001', 'BANCO DO BRASIL', 1, '" + lanc + "', '" + venc + "', '" + doc + "', '" + desc + "', " +
         std::to_string(deb) + ", " + std::to_string(cred) + ", " + std::to_string(saldo) + ", 0, 0, 'N')");
  }
  static void Futuro(int banco, const char* lanc, const char* venc, const char* doc, const char* desc, double deb,
                     double cred, double saldo) {
    Exec("INSERT INTO ContaCorrenteFut (NumBanco, CodEmpresa, DataLanc, DataVencto, NumDocumento, Descricao, Debito, "
         "Credito, Saldo, Transferido) VALUES (" + std::to_string(banco) + ", 1, '" + lanc + "', '" + venc + "', '" +
         doc + "', '" + desc + "', " + std::to_string(deb) + ", " + std::to_string(cred) + ", " +
         std::to_string(saldo) + ", 'N')");
  }
  // The menu on the period, the order item (a text of no item is typed) and "Todos" of both HISTÓRICO
  // and TIPO unless `pago`/`lado` are given; its reports are kept instead of previewed.
  TContaCorrenteMenuImpForm1* Menu(const char* de, const char* ate, const char* ordem = "Data Vencimento",
                                   ui::TRadioButton* TContaCorrenteMenuImpForm1::*pago =
                                       &TContaCorrenteMenuImpForm1::RadioButton14,
                                   ui::TRadioButton* TContaCorrenteMenuImpForm1::*lado =
                                       &TContaCorrenteMenuImpForm1::RadioButton17) {
    if (!d_) d_ = std::make_unique<ui::testing::ScriptedDialogs>();
    menu_.reset(new TContaCorrenteMenuImpForm1(nullptr));
    TContaCorrenteMenuImpForm1* m = menu_.get();
    m->Show();
    for (report::TRDprint* e : {CriaMD_Comum(nullptr)->RDprint1, CriaMD_Comum(nullptr)->RDprint2})
      e->Saida = [this](const report::TRDprint& rd) {
        ++previas_;
        texto_ = rd.TextoPlano();
        paginas_ = rd.PaginaAtual();
      };
    t::Type(m->MaskEdit1, de);
    t::Type(m->MaskEdit2, ate);
    if (m->ComboBox1->Items().IndexOf(ordem) >= 0)
      EXPECT_TRUE(t::Pick(m->ComboBox1, ordem));
    else
      m->ComboBox1->SetText(ordem);
    EXPECT_TRUE(t::Click(m->*pago));
    EXPECT_TRUE(t::Click(m->*lado));
    return m;
  }
  // Prints the report of the ledger type (the first bank of the lookup for one bank) on the level
  // given; its text, "" when nothing was previewed.
  std::string Imprime(ui::TRadioButton* tipo, ui::TRadioButton* nivel) {
    TContaCorrenteMenuImpForm1* m = menu_.get();
    EXPECT_TRUE(t::Click(tipo));
    if (tipo == m->RadioButton1) m->DBLookupComboBox1->UserSelect(0);
    if (nivel) EXPECT_TRUE(t::Click(nivel));
    return Imprime();
  }
  std::string Imprime() {
    previas_ = 0;
    texto_.clear();
    EXPECT_TRUE(t::Click(menu_->SpeedButton1)) << d_->LastText();
    EXPECT_LE(previas_, 1);
    return texto_;
  }
  void CloseMenu() {
    if (!menu_) return;
    t::CloseForm(menu_.get());
    menu_.reset();
  }
  ~AccountReportMenu() override { CloseMenu(); }

  std::unique_ptr<ui::testing::ScriptedDialogs> d_;
  std::unique_ptr<TContaCorrenteMenuImpForm1> menu_;
  int previas_ = 0, paginas_ = 0;
  std::string texto_;

 private:
  std::string empresa_;
  fs::path raiz_;
};

// Both text-report engines of the fiscal data module keep their reports instead of previewing them.
static void SemPrevia() {
  for (report::TRDprint* e : {CriaMD_Comum(nullptr)->RDprint1, CriaMD_Comum(nullptr)->RDprint2})
    e->Saida = [](const report::TRDprint&) {};
}

// The simple free report: the block of ledger rows the selection opened,
// then, on a new page, the future entries not yet tied to a bank whose due
// date lies in the period, read by the row printer on the general query.
TEST_F(AccountReportMenu, SimpleFreeLedger) {
  Lancamento(121128, "2025-03-05", "123", "ALUGUEL", 150, 0, -150);
  Lancamento(121128, "2025-03-10", "9", "VENDA", 0, 200, 50);
  Lancamento(5, "2025-03-11", "7", "BANCO", 1000, 0, 0);  // another ledger
  Futuro(121721, "2025-03-01", "2025-04-20", "F1", "FUTURO", 30, 0, 0);
  Futuro(121721, "2025-03-01", "2025-05-20", "F2", "FORA DO PERIODO", 30, 0, 0);
  Futuro(5, "2025-03-01", "2025-04-21", "F3", "DO BANCO", 30, 0, 0);
  TContaCorrenteMenuImpForm1* m = Menu("01032025", "30042025");
  ASSERT_TRUE(t::Tick(m->CheckBox3));
  const std::string txt = Imprime(m->RadioButton3, m->RadioButton8);
  EXPECT_EQ(CriaMD_Comum(nullptr)->RDprint1->TamanhoQteColunas, 84);
  EXPECT_EQ(txt,
            Pagina({L({{1, "EMPRESA: EMPRESA TESTE LTDA"}}), L({{1, "BALANCETE FINANCEIRO - LANÇAMENTO LIVRE"}}),
                    L({{1, "TODAS AS CONTAS"}, {59, "RELAT. DE DEBITO E CREDITO"}}),
                    L({{1, "Referente ao periodo de: 01/03/2025 até 30/04/2025"}}), R(1, 84), L(kTitulosSimples),
                    R(1, 84),
                    L({{1, "05/03/2025"}, {11, "|"}, {12, "123"}, {22, "|"}, {23, "ALUGUEL"}, {61, "|"}, {62, "150,00"},
                       {72, "|"}, {73, "0,00"}}),
                    L({{1, "10/03/2025"}, {11, "|"}, {12, "9"}, {22, "|"}, {23, "VENDA"}, {61, "|"}, {62, "0,00"},
                       {72, "|"}, {73, "200,00"}})}) +
                "\f" +
                Pagina({L({{1, "LANCAMENTOS FUTUROS"}}), L(kTitulosSimples), R(1, 84), L({{52, std::string(33, '-')}}),
                        L({{53, "0,00"}, {64, "0,00"}, {75, "0,00"}}), R(1, 84),
                        L({{1, "20/04/2025"}, {11, "|"}, {12, "F1"}, {22, "|"}, {23, "FUTURO"}, {61, "|"},
                           {62, "30,00"}, {72, "|"}, {73, "0,00"}}),
                        R(62, 84), L({{62, "180,00"}, {73, "200,00"}})}));
  // The text file is the report's grid; the general query is left on the future entries.
  std::ifstream in(m->UltimoTXT, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  EXPECT_EQ(ss.str(), txt);
  EXPECT_TRUE(MD->ZQuery1->Active());
  EXPECT_NE(MD->ZQuery1->SQL.Text().find("FROM ContaCorrenteFut"), std::string::npos) << MD->ZQuery1->SQL.Text();
}

TEST_F(AccountReportMenu, SimpleBankWithoutRowsKeepsHeaderAndTotals) {
  Futuro(121721, "2025-03-02", "2025-03-20", "F1", "FUTURO", 30, 0, 0);
  TContaCorrenteMenuImpForm1* m = Menu("01032025", "31032025", "Data Vencimento",
                                       &TContaCorrenteMenuImpForm1::RadioButton13,
                                       &TContaCorrenteMenuImpForm1::RadioButton15);
  EXPECT_EQ(Imprime(m->RadioButton1, m->RadioButton8),
            Pagina({L({{1, "EMPRESA: EMPRESA TESTE LTDA"}}), "",
                    L({{1, "BALANCETE FINANCEIRO - BANCO SELECIONADO - BANCO DO BRASIL"}}), R(1, 84),
                    L({{1, "CONTAS NAO PAGAS"}, {69, "RELAT. DE DEBITO"}}), "",
                    L({{1, "Referente ao periodo de: 01/03/2025 até 31/03/2025"}}), R(61, 84),
                    L({{64, "0,00"}, {74, "0,00"}})}));
}

// Every bank: the bank table walked in its order, each bank with entries a
// block closed by its totals on a new page; only the first carries "BANCO".
TEST_F(AccountReportMenu, EveryBankKeepsTheOldTitle) {
  Exec("INSERT INTO CadBancos (NumBanco, CodBanco, Banco) VALUES (6, '033', 'SANTANDER')");
  Exec("INSERT INTO CadBancos (NumBanco, CodBanco, Banco) VALUES (7, '237', 'BRADESCO')");
  Lancamento(5, "2025-03-05", "1", "A", 10, 0, -10);
  Lancamento(7, "2025-03-06", "2", "B", 0, 5, 5);
  TContaCorrenteMenuImpForm1* m = Menu("01032025", "31032025");
  const std::string txt = Imprime(m->RadioButton2, m->RadioButton8);
  EXPECT_NE(txt.find("BALANCETE FINANCEIRO - TODOS OS BANCO\n"), std::string::npos);
  EXPECT_EQ(paginas_, 3);  // one page a bank with rows, and the last with the titles only
  const size_t fim = txt.find("BANCO 001 BANCO DO BRASIL\n");  // ends at column 84 of line 7
  ASSERT_NE(fim, std::string::npos) << txt;
  EXPECT_EQ(fim - txt.rfind('\n', fim) - 1, 59u);
  EXPECT_EQ(txt.find("SANTANDER"), std::string::npos);
  EXPECT_EQ(txt.find("BRADESCO"), std::string::npos);  // later banks carry no title
  // Each bank's totals: 10,00 for the first, 5,00 of credit for the second.
  EXPECT_NE(txt.find(L({{64, "10,00"}, {74, "0,00"}})), std::string::npos) << txt;
  EXPECT_NE(txt.find(L({{64, "0,00"}, {74, "5,00"}})), std::string::npos) << txt;
}

TEST_F(AccountReportMenu, DetailedFreeLedgerMonthSubtotals) {
  Lancamento(121128, "2025-03-05", "123", "ALUGUEL", 150, 0, -150);
  Lancamento(121128, "2025-04-05", "124", "ALUGUEL ABRIL", 150, 0, -150);
  TContaCorrenteMenuImpForm1* m = Menu("01032025", "30042025");
  const std::string txt = Imprime(m->RadioButton3, m->RadioButton9);
  EXPECT_EQ(CriaMD_Comum(nullptr)->RDprint2->TamanhoQteColunas, 120);
  // Each month ends with its subtotal, the last one too.
  const std::string sub = L({{63, "150,00"}, {73, "|"}, {78, "0,00"}, {86, "|"}, {88, "-150,00"}, {99, "|"},
                             {104, "0,00"}, {112, "|"}, {113, "0,00"}});
  size_t primeiro = txt.find(sub);
  ASSERT_NE(primeiro, std::string::npos) << txt;
  EXPECT_NE(txt.find(sub, primeiro + 1), std::string::npos);
  EXPECT_NE(txt.find(L({{1, "01/03/25"}, {9, "|"}, {10, "05/03/25"}, {18, "|"}, {27, "|"}, {28, "123"}, {36, "|"},
                        {37, "ALUGUEL"}, {60, "|"}, {63, "150,00"}, {73, "|"}, {78, "0,00"}, {86, "|"},
                        {88, "-150,00"}, {99, "|"}, {104, "0,00"}, {112, "|"}, {113, "0,00"}})),
            std::string::npos)
      << txt;
}

// The future section of the free layout breaks by month only for the date
// orders; the bank layout breaks by due month for every other order too, and
// lists the future entries under the bank's own number.
TEST_F(AccountReportMenu, DetailedFutureSectionBreaksByMonthOnlyForTheDateOrders) {
  Lancamento(5, "2025-03-05", "1", "A", 10, 0, -10);
  Lancamento(121128, "2025-03-05", "1", "A", 10, 0, -10);
  for (int banco : {121721, 5}) {
    Futuro(banco, "2025-03-02", "2025-03-20", "2", "FUTURO MARCO", 20, 0, -20);
    Futuro(banco, "2025-03-02", "2025-04-20", "3", "FUTURO ABRIL", 30, 0, -30);
  }
  Futuro(6, "2025-03-02", "2025-04-21", "4", "OUTRO BANCO", 30, 0, -30);
  struct Caso {
    const char* ordem;  // a text of no item is typed
    bool banco;
    int quebras;
  } casos[] = {{"QUALQUER", false, 0},       {"Nº Lançamento", false, 0}, {"Descrição", false, 0},
               {"Data Vencimento", false, 1}, {"Data Pagamento", false, 1}, {"QUALQUER", true, 1}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.ordem) + (c.banco ? " bank" : " free"));
    TContaCorrenteMenuImpForm1* m = Menu("01032025", "30042025", c.ordem);
    const std::string txt = Imprime(c.banco ? m->RadioButton1 : m->RadioButton3, m->RadioButton9);
    const size_t futuros = txt.find("LANCAMENTOS FUTUROS");
    ASSERT_NE(futuros, std::string::npos) << txt;
    const std::string regua = c.banco ? R(75, 119) : R(70, 120);
    int quebras = 0;
    for (size_t p = txt.find(regua, futuros); p != std::string::npos; p = txt.find(regua, p + 1)) ++quebras;
    EXPECT_EQ(quebras, c.quebras) << txt;
    size_t n = 0;
    for (size_t p = txt.find("FUTURO ", futuros); p != std::string::npos; p = txt.find("FUTURO ", p + 1)) ++n;
    EXPECT_EQ(n, 2u) << txt;  // each ledger's own two future entries
    EXPECT_EQ(txt.find("OUTRO BANCO"), std::string::npos) << txt;
    CloseMenu();
  }
}

// The detailed reports let the window repaint once per ledger row, the
// simple ones once per printed row (the future ones too): two more ledger
// rows and two more future entries add two or four passes of the event loop.
TEST_F(AccountReportMenu, TheWindowRepaintsOncePerLedgerRow) {
  // Each pass of the event loop fires a timer of no interval once.
  auto passes = [](const std::function<void()>& f) {
    QTimer timer;
    timer.setInterval(0);
    int n = 0;
    QObject::connect(&timer, &QTimer::timeout, [&n] { ++n; });
    timer.start();
    f();
    timer.stop();
    return n;
  };
  auto linhas = [](int de, int ate) {
    for (int i = de; i < ate; ++i)
      for (int banco : {5, 121128})
        Lancamento(banco, i < 2 ? "2025-03-05" : "2025-04-07", std::to_string(i), "LINHA", 10, 0, -10);
    for (int i = de; i < ate; ++i) Futuro(121721, "2025-03-02", "2025-03-20", "F", "FUTURO", 20, 0, -20);
    for (int i = de; i < ate; ++i) Futuro(5, "2025-03-02", "2025-03-20", "F", "FUTURO", 20, 0, -20);
  };
  struct Caso {
    const char* nome;
    ui::TRadioButton* TContaCorrenteMenuImpForm1::*tipo;
    ui::TRadioButton* TContaCorrenteMenuImpForm1::*nivel;
    int vezes;
  } casos[] = {
      {"free detailed", &TContaCorrenteMenuImpForm1::RadioButton3, &TContaCorrenteMenuImpForm1::RadioButton9, 2},
      {"bank detailed", &TContaCorrenteMenuImpForm1::RadioButton1, &TContaCorrenteMenuImpForm1::RadioButton9, 2},
      {"free simple", &TContaCorrenteMenuImpForm1::RadioButton3, &TContaCorrenteMenuImpForm1::RadioButton8, 4},
      {"bank simple", &TContaCorrenteMenuImpForm1::RadioButton1, &TContaCorrenteMenuImpForm1::RadioButton8, 4},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Exec("DELETE FROM ContaCorrente");
    Exec("DELETE FROM ContaCorrenteFut");
    linhas(0, 3);
    TContaCorrenteMenuImpForm1* m = Menu("01032025", "30042025");
    ASSERT_TRUE(t::Click(m->*c.tipo));
    if (c.tipo == &TContaCorrenteMenuImpForm1::RadioButton1) m->DBLookupComboBox1->UserSelect(0);
    ASSERT_TRUE(t::Click(m->*c.nivel));
    const int antes = passes([&] { EXPECT_NE(Imprime(), ""); });
    linhas(3, 5);
    const int depois = passes([&] { EXPECT_NE(Imprime(), ""); });
    EXPECT_EQ(depois - antes, c.vezes);
    CloseMenu();
  }
  // The consolidated report over rows at hand: once per ledger row.
  BlocoBanco b{"001", "BANCO DO BRASIL",
               {Linha({2025, 3, 1}, {2025, 3, 5}, "1", "A", 10, 0, -10),
                Linha({2025, 3, 2}, {2025, 3, 6}, "2", "B", 20, 0, -30),
                Linha({2025, 3, 3}, {2025, 4, 7}, "3", "C", 0, 5, -25)},
               {Linha({2025, 3, 2}, {2025, 3, 20}, "4", "FUTURO", 20, 0, -20)}};
  int vezes = 0;
  OpcoesRelConta o = Opcoes();
  o.repintar = [&] { ++vezes; };
  report::TRDprint rd;
  GerarRelatConsolidado(rd, o, b);
  EXPECT_EQ(vezes, 3);
}

TEST_F(AccountReportMenu, DetailedBankHeader) {
  Lancamento(5, "2025-03-05", "1", "A", 10, 0, -10);
  TContaCorrenteMenuImpForm1* m = Menu("01032025", "31032025");
  const std::string txt = Imprime(m->RadioButton1, m->RadioButton9);
  EXPECT_NE(txt.find("Referente ao periodo de : 01/03/2025 ate 31/03/2025"), std::string::npos);
  // The bank's title ends at column 119 of line 7.
  const size_t fim = txt.find("BANCO 001 BANCO DO BRASIL\n");
  ASSERT_NE(fim, std::string::npos) << txt;
  EXPECT_EQ(fim - txt.rfind('\n', fim) - 1, 94u);
  // A date typed in part fails in the selection's converter: its error reaches the error box,
  // the job is abandoned and nothing is previewed.
  d_->ClearLog();
  m->MaskEdit2->SetText("31/02/2025");
  EXPECT_EQ(Imprime(), "");
  EXPECT_EQ(previas_, 0);
  ASSERT_FALSE(d_->Log().empty());
  EXPECT_EQ(d_->Log().back().kind, "error");
  EXPECT_EQ(d_->Log().back().text, "\"31/02/2025\" não é uma data (dd/mm/aaaa) válida.");
  EXPECT_FALSE(CriaMD_Comum(nullptr)->RDprint2->Aberto());
  EXPECT_EQ(core::MensagemEsperaForm1, nullptr);
}

// Only the report's first block opens the ledger section: a later block (the
// next expense of the registry) that starts on the line where the first one
// did (line 7 of the bank layout, 5 of the free one) prints its rows there,
// under no title again.
TEST_F(AccountReportMenu, DetailedLaterBlockOnTheFirstBlocksLineOpensNoSection) {
  struct Caso {
    bool banco;
    std::vector<size_t> blocos;  // rows of each expense
    int linha;                   // the last row's line on page 2
    size_t titulos;
  } casos[] = {
      // 40 rows end on line 3 of page 2; their subtotal leaves line 7.
      {true, {40, 1}, 7, 2},
      // 40 rows whose subtotal ends page 1; one row on line 1 leaves line 5.
      {false, {40, 1, 1}, 5, 1},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.banco ? "bank" : "free");
    Exec("DELETE FROM ContaCorrente");
    Exec("DELETE FROM CadDespesas");
    for (size_t k = 0; k < c.blocos.size(); ++k) {
      const std::string codigo = std::to_string(k + 1);
      Exec("INSERT INTO CadDespesas (CodDespesa, Despesa) VALUES (" + codigo + ", 'DESPESA " + codigo + "')");
      for (size_t i = 0; i < c.blocos[k]; ++i)
        Lancamento(c.banco ? 5 : 121128, "2025-03-05", codigo,
                   k + 1 == c.blocos.size() && i + 1 == c.blocos[k] ? "ULTIMA" : "LINHA", 1, 0, -1);
    }
    TContaCorrenteMenuImpForm1* m = Menu("01032025", "31032025", "Data Vencimento",
                                         &TContaCorrenteMenuImpForm1::RadioButton14,
                                         &TContaCorrenteMenuImpForm1::RadioButton15);
    ASSERT_TRUE(t::Click(m->SpeedButtonDetalhes));
    ASSERT_TRUE(t::Click(c.banco ? m->RadioButton1 : m->RadioButton3));
    if (c.banco) m->DBLookupComboBox1->UserSelect(0);
    ASSERT_TRUE(t::Click(m->RadioButton9));
    ASSERT_TRUE(t::Tick(m->CheckBox1));
    ASSERT_TRUE(t::Click(m->RadioButton19));
    const std::string txt = Imprime();
    const size_t pagina2 = txt.find('\f');
    ASSERT_NE(pagina2, std::string::npos) << txt;
    ASSERT_EQ(txt.find('\f', pagina2 + 1), std::string::npos) << txt;
    const size_t ultima = txt.find("ULTIMA", pagina2);
    ASSERT_NE(ultima, std::string::npos) << txt;
    EXPECT_EQ(std::count(txt.begin() + static_cast<long>(pagina2), txt.begin() + static_cast<long>(ultima), '\n') + 1,
              c.linha)
        << txt;
    size_t titulos = 0, bancos = 0;
    for (size_t at = txt.find("DESCRICAO"); at != std::string::npos; at = txt.find("DESCRICAO", at + 1)) ++titulos;
    for (size_t at = txt.find("BANCO 001"); at != std::string::npos; at = txt.find("BANCO 001", at + 1)) ++bancos;
    EXPECT_EQ(titulos, c.titulos) << txt;
    EXPECT_EQ(bancos, c.banco ? 1u : 0u) << txt;
    CloseMenu();
  }
}

TEST_F(AccountReportMenu, SelectionAndTheMenu) {
  for (const char* v : {"(5, 1, '2025-03-05', 10, 0, 'N')", "(5, 1, '2025-03-06', 0, 20, 'S')",
                        "(5, 2, '2025-03-07', 30, 0, 'N')", "(121128, 1, '2025-03-08', 40, 0, 'N')",
                        "(5, 1, '2025-03-09', 5, 6, 'N')"})
    Exec(std::string("INSERT INTO ContaCorrente (NumBanco, CodEmpresa, DataVencto, Debito, Credito, Pago) VALUES ") + v);
  SelecaoConta s;
  s.empresa = 1;
  s.num_banco = 5;
  s.de = {2025, 3, 1};
  s.ate = {2025, 3, 31};
  s.pago = EstadoPago::NaoPagos;
  EXPECT_EQ(SelecionaLancamentos(Conn(), s).size(), 2u);  // unpaid of either side
  s.pago = EstadoPago::Todos;
  s.lado = LadoRelatorio::Creditos;
  EXPECT_EQ(SelecionaLancamentos(Conn(), s).size(), 2u);  // both sides count as a credit
  s.num_banco.reset();
  s.lado = LadoRelatorio::Todos;
  EXPECT_EQ(SelecionaLancamentos(Conn(), s).size(), 4u);  // every ledger of the company

  ui::testing::ScriptedDialogs d;
  auto* m = new TContaCorrenteMenuImpForm1(nullptr);
  m->Show();
  SemPrevia();
  // Opened on the ledger type with the bank list closed; the bank type opens
  // it, the consolidated one closes it again.
  EXPECT_TRUE(m->RadioButton1->Focused());
  EXPECT_FALSE(MD_Tb_Cad->ZTbCadBancos->Active());
  t::Click(m->RadioButton1);
  EXPECT_TRUE(MD_Tb_Cad->ZTbCadBancos->Active());
  t::Click(m->RadioButton6);
  EXPECT_FALSE(MD_Tb_Cad->ZTbCadBancos->Active());
  EXPECT_FALSE(m->RadioButton8->Enabled());
  t::Click(m->SpeedButton1);
  EXPECT_EQ(d.LastText(), "É necessário preencher o período!");
  t::Type(m->MaskEdit1, "01032025");
  t::Type(m->MaskEdit2, "31032025");
  t::Click(m->SpeedButton1);  // no order: nothing
  EXPECT_TRUE(m->UltimoTXT.empty());
  t::Pick(m->ComboBox1, "Data Vencimento");
  t::Click(m->RadioButton14);
  t::Click(m->RadioButton17);
  t::Tick(m->CheckBox3);
  // A date that does not read stops the report with the converter's error.
  m->MaskEdit2->SetText("32/03/2025");
  t::Click(m->SpeedButton1);
  ASSERT_FALSE(d.Log().empty());
  EXPECT_EQ(d.Log().back().flags & ui::MB_ICONSTOP, ui::MB_ICONSTOP) << d.LastText();
  EXPECT_NE(d.LastText().find("32/03/2025"), std::string::npos) << d.LastText();
  EXPECT_TRUE(m->UltimoTXT.empty());
  EXPECT_EQ(core::MensagemEsperaForm1, nullptr);
  m->MaskEdit2->SetText("31/03/2025");
  // The wait window was shown while the report was built and is gone when it is previewed.
  int previas = 0;
  CriaMD_Comum(nullptr)->RDprint2->Saida = [&](const report::TRDprint&) {
    EXPECT_FALSE(d.Texts("wait").empty());
    EXPECT_EQ(core::MensagemEsperaForm1, nullptr);
    ++previas;
  };
  t::Click(m->SpeedButton1);
  EXPECT_EQ(previas, 1);
  ASSERT_FALSE(m->UltimoTXT.empty());
  EXPECT_EQ(fs::path(m->UltimoTXT).filename().string().rfind("RelatContaCorrenteConsolidado", 0), 0u);
  EXPECT_TRUE(fs::exists(m->UltimoTXT));
  EXPECT_TRUE(t::Grab(m, (Output("screens") / "ContaCorrenteMenuImpForm1.png").string()));
  // A date typed in part passes the empty-mask test and fails in the converter; its error reaches
  // the error box and nothing is printed.
  m->UltimoTXT.clear();
  d.ClearLog();
  m->MaskEdit2->SetText("31/02/2025");
  t::Click(m->SpeedButton1);
  ASSERT_EQ(d.Log().size(), 1u);
  EXPECT_EQ(d.Log()[0].kind, "error");
  EXPECT_EQ(d.Log()[0].text, "\"31/02/2025\" não é uma data (dd/mm/aaaa) válida.");
  EXPECT_TRUE(m->UltimoTXT.empty());
  // The lists are the data module's; closing leaves only the revenue list open.
  EXPECT_EQ(m->DataSourceFornecedores->DataSet(), MD->ZQuery4);
  EXPECT_EQ(m->DataSourceDespesas->DataSet(), MD->ZQyCadDespesas);
  t::CloseForm(m);
  for (db::Query* q : {MD->ZQuery1, MD->ZQuery4, MD->ZQuery5}) {
    EXPECT_FALSE(q->Active());
    EXPECT_EQ(q->SQL.Text(), "");
  }
  EXPECT_FALSE(MD->ZQyCadDespesas->Active());
  EXPECT_TRUE(MD->ZQyCadReceitas->Active());
  delete m;
}

// Each report goes to the engine of its width: the simple ones (84 columns) to
// the portrait engine, the detailed and consolidated ones (119 and 120
// columns) to the landscape one.
TEST_F(AccountReportMenu, EachReportPrintsOnTheEngineOfItsWidth) {
  for (const char* banco : {"5", "121128"})
    Exec(std::string("INSERT INTO ContaCorrente (NumBanco, CodBanco, Banco, CodEmpresa, NumDocumento, Descricao, "
                     "DataVencto, Debito, Credito, Pago) VALUES (") + banco +
         ", '001', 'BANCO DO BRASIL', 1, '1', 'LUZ MARCO', '2025-03-02', 20, 0, 'N')");
  ui::testing::ScriptedDialogs d;
  auto* m = new TContaCorrenteMenuImpForm1(nullptr);
  m->Show();
  TMD_Comum& comum = *CriaMD_Comum(nullptr);
  const report::TRDprint* usado = nullptr;
  int previas = 0;
  std::string texto;
  for (report::TRDprint* e : {comum.RDprint1, comum.RDprint2})
    e->Saida = [&](const report::TRDprint& rd) {
      usado = &rd;
      ++previas;
      texto = rd.TextoPlano();
    };
  t::Type(m->MaskEdit1, "01032025");
  t::Type(m->MaskEdit2, "31032025");
  ASSERT_TRUE(t::Pick(m->ComboBox1, "Data Vencimento"));
  ASSERT_TRUE(t::Click(m->RadioButton14));
  ASSERT_TRUE(t::Click(m->RadioButton17));
  struct Caso {
    const char* nome;
    ui::TRadioButton* tipo;
    ui::TRadioButton* nivel;  // none for the consolidated report
    bool paisagem;
    int colunas;
  } casos[] = {
      {"one bank, simple", m->RadioButton1, m->RadioButton8, false, 84},
      {"one bank, detailed", m->RadioButton1, m->RadioButton9, true, 119},
      {"every bank, simple", m->RadioButton2, m->RadioButton8, false, 84},
      {"every bank, detailed", m->RadioButton2, m->RadioButton9, true, 119},
      {"free, simple", m->RadioButton3, m->RadioButton8, false, 84},
      {"free, detailed", m->RadioButton3, m->RadioButton9, true, 120},
      {"consolidated", m->RadioButton6, nullptr, true, 119},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    ASSERT_TRUE(t::Click(c.tipo));
    if (c.tipo == m->RadioButton1) m->DBLookupComboBox1->UserSelect(0);
    if (c.nivel) ASSERT_TRUE(t::Click(c.nivel));
    usado = nullptr;
    previas = 0;
    ASSERT_TRUE(t::Click(m->SpeedButton1));
    ASSERT_EQ(previas, 1) << d.LastText();
    EXPECT_EQ(usado, c.paisagem ? comum.RDprint2 : comum.RDprint1);
    EXPECT_EQ(usado->Orientacao, c.paisagem ? report::TOrientacao::poLandscape : report::TOrientacao::poPortrait);
    EXPECT_EQ(usado->TamanhoQteColunas, c.colunas);
    EXPECT_NE(texto.find("LUZ MARCO"), std::string::npos) << texto;
  }
  t::CloseForm(m);
  delete m;
}

// A report of one bank that has no entries in the period is still titled by
// the bank chosen in the lookup, on both levels of detail.
TEST_F(AccountReportMenu, OneBankWithoutEntriesIsTitledByTheChosenBank) {
  Exec("INSERT INTO CadBancos (NumBanco, CodBanco, Banco) VALUES (7, '104', 'CAIXA ECONOMICA')");
  Exec("INSERT INTO ContaCorrente (NumBanco, CodBanco, Banco, CodEmpresa, NumDocumento, Descricao, DataVencto, "
       "Debito, Credito, Pago) VALUES (5, '001', 'BANCO DO BRASIL', 1, '1', 'LUZ MARCO', '2025-03-02', 20, 0, 'N')");
  ui::testing::ScriptedDialogs d;
  auto* m = new TContaCorrenteMenuImpForm1(nullptr);
  m->Show();
  std::string texto;
  int previas = 0;
  for (report::TRDprint* e : {CriaMD_Comum(nullptr)->RDprint1, CriaMD_Comum(nullptr)->RDprint2})
    e->Saida = [&](const report::TRDprint& rd) {
      ++previas;
      texto = rd.TextoPlano();
    };
  t::Type(m->MaskEdit1, "01032025");
  t::Type(m->MaskEdit2, "31032025");
  ASSERT_TRUE(t::Pick(m->ComboBox1, "Data Vencimento"));
  ASSERT_TRUE(t::Click(m->RadioButton14));
  ASSERT_TRUE(t::Click(m->RadioButton17));
  ASSERT_TRUE(t::Click(m->RadioButton1));
  m->DBLookupComboBox1->UserSelect(1);  // BANCO DO BRASIL, CAIXA ECONOMICA
  ASSERT_EQ(m->DBLookupComboBox1->Text(), "CAIXA ECONOMICA");
  for (ui::TRadioButton* nivel : {m->RadioButton8, m->RadioButton9}) {
    SCOPED_TRACE(nivel == m->RadioButton8 ? "simple" : "detailed");
    ASSERT_TRUE(t::Click(nivel));
    previas = 0;
    ASSERT_TRUE(t::Click(m->SpeedButton1));
    ASSERT_EQ(previas, 1) << d.LastText();
    EXPECT_NE(texto.find("BALANCETE FINANCEIRO - BANCO SELECIONADO - CAIXA ECONOMICA\n"), std::string::npos) << texto;
    EXPECT_EQ(texto.find("TODOS OS BANCO"), std::string::npos) << texto;
    EXPECT_EQ(texto.find("LUZ MARCO"), std::string::npos) << texto;
  }
  t::CloseForm(m);
  delete m;
}

// The detail panel of the report menu: expense, revenue, supplier and client
// filters, each printed through the report's text copy.
TEST_F(AccountReportMenu, DetailFiltersByExpenseRevenueSupplierAndClient) {
  Exec("INSERT INTO CadDespesas (CodDespesa, Despesa) VALUES (6, 'AGUA')");
  Exec("INSERT INTO CadDespesas (CodDespesa, Despesa) VALUES (7, 'ALUGUEL')");
  Exec("INSERT INTO CadDespesas (CodDespesa, Despesa) VALUES (8, 'LUZ')");
  Exec("INSERT INTO CadReceitas (CodReceita, Receita) VALUES (9, 'SERVICOS')");
  Exec("INSERT INTO CadFornecedores (CodFornecedor, Nome) VALUES (3, 'ACME')");
  Exec("INSERT INTO CadClientes (CodCliente, Nome) VALUES (11, 'ANA')");
  Exec("INSERT INTO CadClientes (CodCliente, Nome) VALUES (12, 'BRUNO')");
  for (const char* v : {"'8', 'LUZ MARCO', '2025-03-02', 20, 0, NULL, NULL",
                        "'7', 'ALUGUEL MARCO', '2025-03-03', 10, 0, NULL, NULL",
                        "'', 'COMPRA ACME', '2025-03-04', 30, 0, 3, NULL",
                        "'9', 'VENDA ANA', '2025-03-06', 0, 40, NULL, 11",
                        "'', 'VENDA BRUNO', '2025-03-05', 0, 50, NULL, 12"})
    Exec(std::string("INSERT INTO ContaCorrente (NumBanco, CodBanco, Banco, CodEmpresa, NumDocumento, Descricao, "
                     "DataVencto, Debito, Credito, CodFornecedor, NumeroCli, Pago) VALUES (5, '001', "
                     "'BANCO DO BRASIL', 1, ") + v + ", 'N')");
  ui::testing::ScriptedDialogs d;
  auto* m = new TContaCorrenteMenuImpForm1(nullptr);
  m->Show();
  SemPrevia();
  // Collapsed as it opens; "Detalhes" shows the panel and hides it again.
  EXPECT_FALSE(m->DetalhesAbertos());
  EXPECT_FALSE(t::CanInteract(m->CheckBox1));
  const int altura = m->Height();
  ASSERT_TRUE(t::Click(m->SpeedButtonDetalhes));
  EXPECT_TRUE(m->DetalhesAbertos());
  EXPECT_GT(m->Height(), altura);
  EXPECT_TRUE(t::WholeOnScreen(m->GroupBox10));

  auto escolhe_banco = [&] {
    ASSERT_TRUE(t::Click(m->RadioButton1));
    m->DBLookupComboBox1->UserSelect(0);
  };
  // "Débitos" ticked before the ledger type opens the expense registry tick.
  ASSERT_TRUE(t::Click(m->RadioButton15));
  escolhe_banco();
  EXPECT_TRUE(m->CheckBox1->Enabled());
  EXPECT_FALSE(m->CheckBox2->Enabled());
  t::Type(m->MaskEdit1, "01032025");
  t::Type(m->MaskEdit2, "31032025");
  ASSERT_TRUE(t::Pick(m->ComboBox1, "Data Vencimento"));
  ASSERT_TRUE(t::Click(m->RadioButton14));
  ASSERT_TRUE(t::Click(m->RadioButton8));
  ASSERT_TRUE(t::Tick(m->CheckBox3));
  auto impresso = [&] {
    m->UltimoTXT.clear();
    if (!t::Click(m->SpeedButton1) || m->UltimoTXT.empty()) return std::string("(nada)");
    std::ifstream in(m->UltimoTXT, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    // The descriptions printed, in the order they stand in the text.
    const std::string txt = ss.str();
    std::vector<std::pair<size_t, std::string>> achados;
    for (const char* desc : {"LUZ MARCO", "ALUGUEL MARCO", "COMPRA ACME", "VENDA ANA", "VENDA BRUNO"})
      if (size_t at = txt.find(desc); at != std::string::npos) achados.emplace_back(at, desc);
    std::sort(achados.begin(), achados.end());
    std::string out;
    for (const auto& a : achados) out += a.second + ";";
    return out;
  };

  // The expense registry: a choice is required, then one expense or every
  // expense in the registry's order.
  ASSERT_TRUE(t::Tick(m->CheckBox1));
  EXPECT_TRUE(m->RadioButton18->Enabled());
  EXPECT_FALSE(m->RadioButton20->Enabled());
  EXPECT_FALSE(m->DBLookupComboBox3->Enabled());
  EXPECT_EQ(impresso(), "(nada)");
  EXPECT_EQ(d.LastText(), "É necessário selecionar uma despesa!");
  ASSERT_TRUE(t::Click(m->RadioButton18));
  ASSERT_TRUE(m->DBLookupComboBox2->Enabled());
  EXPECT_EQ(impresso(), "(nada)");
  EXPECT_EQ(d.LastText(), "É necessário selecionar uma despesa!");
  m->DBLookupComboBox2->UserSelect(2);  // AGUA, ALUGUEL, LUZ
  EXPECT_EQ(impresso(), "LUZ MARCO;");
  ASSERT_TRUE(t::Click(m->RadioButton19));
  EXPECT_FALSE(m->DBLookupComboBox2->Enabled());
  EXPECT_TRUE(m->DBLookupComboBox2->KeyValue().IsNull());
  EXPECT_EQ(impresso(), "ALUGUEL MARCO;LUZ MARCO;");  // by expense name, not by date
  {
    // Each expense with entries is a block of its own, each followed by the period's future
    // entries; the totals count the future entry once per block.
    Exec("INSERT INTO ContaCorrenteFut (NumBanco, CodEmpresa, DataLanc, DataVencto, NumDocumento, Descricao, Debito, "
         "Credito, Transferido) VALUES (121721, 1, '2025-03-10', '2025-04-10', 'F1', 'FUTURO ABRIL', 1, 0, 'N')");
    ASSERT_EQ(impresso(), "ALUGUEL MARCO;LUZ MARCO;");
    std::ifstream in(m->UltimoTXT, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string txt = ss.str();
    size_t vezes = 0;
    for (size_t at = txt.find("FUTURO ABRIL"); at != std::string::npos; at = txt.find("FUTURO ABRIL", at + 1)) ++vezes;
    EXPECT_EQ(vezes, 2u);
    EXPECT_LT(txt.find("FUTURO ABRIL"), txt.find("LUZ MARCO"));  // the first block's future section
    EXPECT_NE(txt.find("32,00"), std::string::npos) << txt;      // 10 + 20 + 1 + 1
    Exec("DELETE FROM ContaCorrenteFut");
  }

  // Unticked: the supplier pair.
  ASSERT_TRUE(t::Tick(m->CheckBox1, false));
  EXPECT_FALSE(m->RadioButton18->Enabled());
  ASSERT_TRUE(t::Click(m->RadioButton20));
  m->DBLookupComboBox3->UserSelect(0);
  EXPECT_EQ(impresso(), "COMPRA ACME;");
  ASSERT_TRUE(t::Click(m->RadioButton21));
  EXPECT_EQ(impresso(), "LUZ MARCO;ALUGUEL MARCO;COMPRA ACME;");
  // The supplier comes from the current row of its list, where the pick above left it: chosen
  // again with the lookup cleared by "Todos as Despesas", it still reports ACME's entries.
  ASSERT_TRUE(t::Click(m->RadioButton20));
  EXPECT_TRUE(m->DBLookupComboBox3->KeyValue().IsNull());
  EXPECT_EQ(impresso(), "COMPRA ACME;");

  // The revenue registry under "Créditos": one revenue.
  ASSERT_TRUE(t::Click(m->RadioButton16));
  ASSERT_TRUE(t::Click(m->RadioButton3));
  escolhe_banco();
  ASSERT_TRUE(m->CheckBox2->Enabled());
  ASSERT_TRUE(t::Tick(m->CheckBox2));
  ASSERT_TRUE(t::Click(m->RadioButton22));
  m->DBLookupComboBox4->UserSelect(0);
  EXPECT_EQ(impresso(), "VENDA ANA;");
  ASSERT_TRUE(t::Click(m->RadioButton23));
  EXPECT_EQ(impresso(), "VENDA ANA;");

  // Clients, on the detailed report: a client is required, then one client
  // or every client by name.
  ASSERT_TRUE(t::Tick(m->CheckBox2, false));
  ASSERT_TRUE(t::Click(m->RadioButton9));
  ASSERT_TRUE(t::Click(m->RadioButton24));
  EXPECT_EQ(impresso(), "(nada)");
  EXPECT_EQ(d.LastText(), "É necessário selecionar um cliente!");
  m->DBLookupComboBox5->UserSelect(1);  // ANA, BRUNO
  EXPECT_EQ(impresso(), "VENDA BRUNO;");
  ASSERT_TRUE(t::Click(m->RadioButton25));
  EXPECT_FALSE(m->DBLookupComboBox5->Enabled());
  EXPECT_EQ(impresso(), "VENDA ANA;VENDA BRUNO;");  // by client name, not by date
  EXPECT_TRUE(t::Grab(m, (Output("screens") / "ContaCorrenteMenuImpForm1_Detalhes.png").string()));
  t::CloseForm(m);
  delete m;
}

// "Todos as Despesas" prints each expense with entries as a block of its own:
// its own last-month subtotal and its own future section, on one bank, on
// every bank (the bank closed once, after its last block) and on the free
// ledger.
TEST_F(AccountReportMenu, EachExpenseOfTheRegistryIsABlockOfItsOwn) {
  Exec("INSERT INTO CadDespesas (CodDespesa, Despesa) VALUES (6, 'AGUA')");
  Exec("INSERT INTO CadDespesas (CodDespesa, Despesa) VALUES (7, 'LUZ')");
  for (const char* banco : {"5", "121128"})
    for (const char* v : {"'6', 'AGUA MARCO', '2025-03-02', 20", "'7', 'LUZ MARCO', '2025-03-03', 10",
                          "'7', 'LUZ MARCO 2', '2025-03-04', 5"})
      Exec(std::string("INSERT INTO ContaCorrente (NumBanco, CodBanco, Banco, CodEmpresa, NumDocumento, Descricao, "
                       "DataVencto, Debito, Credito, Pago) VALUES (") + banco + ", '001', 'BANCO DO BRASIL', 1, " + v +
           ", 0, 'N')");
  for (const char* banco : {"5", "121721"})
    Exec(std::string("INSERT INTO ContaCorrenteFut (NumBanco, CodEmpresa, DataLanc, DataVencto, NumDocumento, "
                     "Descricao, Debito, Credito, Transferido) VALUES (") + banco +
         ", 1, '2025-03-10', '2025-03-20', 'F1', 'FUTURO MARCO', 1, 0, 'N')");
  ui::testing::ScriptedDialogs d;
  auto* m = new TContaCorrenteMenuImpForm1(nullptr);
  m->Show();
  SemPrevia();
  ASSERT_TRUE(t::Click(m->SpeedButtonDetalhes));
  ASSERT_TRUE(t::Click(m->RadioButton15));
  t::Type(m->MaskEdit1, "01032025");
  t::Type(m->MaskEdit2, "31032025");
  ASSERT_TRUE(t::Pick(m->ComboBox1, "Data Vencimento"));
  ASSERT_TRUE(t::Click(m->RadioButton14));
  ASSERT_TRUE(t::Tick(m->CheckBox3));
  // The lines of the text copy equal to `linha`.
  auto conta = [](const std::string& txt, const std::string& linha) {
    size_t n = 0;
    std::istringstream in(txt);
    for (std::string l; std::getline(in, l);) n += l == linha || l == "\f" + linha;
    return n;
  };
  struct Caso {
    const char* nome;
    ui::TRadioButton* tipo;
    bool detalhado;
    std::string subtotal;  // the rule above a month's subtotal (simple: above a bank's totals)
    size_t subtotais;
  } casos[] = {
      {"one bank, detailed", m->RadioButton1, true, R(75, 119), 2},
      {"every bank, detailed", m->RadioButton2, true, R(75, 119), 2},
      {"free, detailed", m->RadioButton3, true, R(70, 120), 2},
      {"every bank, simple", m->RadioButton2, false, R(61, 84), 1},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    ASSERT_TRUE(t::Click(c.tipo));
    if (c.tipo == m->RadioButton1) m->DBLookupComboBox1->UserSelect(0);
    ASSERT_TRUE(t::Click(c.detalhado ? m->RadioButton9 : m->RadioButton8));
    ASSERT_TRUE(t::Tick(m->CheckBox1));
    ASSERT_TRUE(t::Click(m->RadioButton19));
    m->UltimoTXT.clear();
    ASSERT_TRUE(t::Click(m->SpeedButton1));
    ASSERT_FALSE(m->UltimoTXT.empty()) << d.LastText();
    std::ifstream in(m->UltimoTXT, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string txt = ss.str();
    // AGUA's block, then LUZ's, each followed by the future entry.
    const size_t agua = txt.find("AGUA MARCO"), luz = txt.find("LUZ MARCO");
    ASSERT_NE(luz, std::string::npos) << txt;
    EXPECT_LT(agua, txt.find("FUTURO MARCO")) << txt;
    EXPECT_LT(txt.find("FUTURO MARCO"), luz) << txt;
    EXPECT_NE(txt.find("FUTURO MARCO", luz), std::string::npos) << txt;
    EXPECT_EQ(conta(txt, c.subtotal), c.subtotais) << txt;
    if (c.detalhado) {
      EXPECT_EQ(conta(txt, "LANCAMENTOS FUTUROS"), 2u) << txt;
      EXPECT_EQ(conta(txt, "FIM DOS LANCAMENTOS FUTUROS"), 2u) << txt;
    }
  }
  t::CloseForm(m);
  delete m;
}

}  // namespace
}  // namespace quinvo::finance
