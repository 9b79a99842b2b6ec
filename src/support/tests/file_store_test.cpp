// Downloads from the file store, the tax-table refreshes and the remote
// support tools, against a loopback HTTPS store and a central database of
// versions.
#include "support/tests/file_store_fixture.h"

#include <signal.h>

#include <cstdlib>

#include "core/tabledata/table_modules.h"
#include "platform/codec/codec.h"
#include "platform/net/http_client.h"

namespace quinvo::support {
namespace {

namespace fs = std::filesystem;
using namespace store_testing;

// A table file as the maker writes it: in the Windows code page.
std::string Ansi(const std::string& utf8) { return codec::Encode(utf8, codec::CodePage::Win1252); }

TEST_F(Repositorio, DownloadsReplaceTheTargetOnlyWhenCompleteAndChecked) {
  fs::path alvo = raiz.Path() / "Quinvo" / "SQLite" / "sqlite3.def";
  Publica("sqlite3.def", "EXPORTS", "sqlite3.def");
  BaixaArquivo(UrlRepositorio("/Complementos/sqlite3.def"), alvo);
  EXPECT_EQ(Read(alvo), "EXPORTS");

  const std::string url404 = UrlRepositorio("/Complementos/nao-existe.def");
  EXPECT_EQ(Erro([&] { BaixaArquivo(url404, alvo); }), "HTTP 404 ao baixar " + url404);
  Publica("vazio.def", "");
  const std::string vazio = UrlRepositorio("/Complementos/vazio.def");
  EXPECT_EQ(Erro([&] { BaixaArquivo(vazio, alvo); }), "Download vazio: " + vazio);
  EXPECT_EQ(Read(alvo), "EXPORTS");

  // No server at the address: the HTTP client's own error, nothing added.
  net::HttpRequest pedido;
  pedido.url = "https://127.0.0.1:9/Complementos/sqlite3.def";
  pedido.connect_timeout_ms = 15000;
  pedido.timeout_ms = 120000;
  const net::HttpResponse resposta = net::HttpClient().Perform(pedido);
  ASSERT_FALSE(resposta.ok());
  EXPECT_EQ(Erro([&] { BaixaArquivo(pedido.url, alvo); }), resposta.error_text);
  EXPECT_EQ(Read(alvo), "EXPORTS");

  // A target whose name a folder holds cannot take the download: it ends
  // with the finishing message and its temporary file goes.
  const fs::path ocupado = raiz.Path() / "Quinvo" / "Outra" / "sqlite3.def";
  fs::create_directories(ocupado / "dentro");
  EXPECT_EQ(Erro([&] { BaixaArquivo(UrlRepositorio("/Complementos/sqlite3.def"), ocupado); }),
            "Não foi possível finalizar o download: " + ocupado.string());
  EXPECT_FALSE(fs::exists(ocupado.string() + ".download"));
  EXPECT_TRUE(fs::is_directory(ocupado / "dentro"));

  // Programs: only the listed digest lands.
  Publica("FTPQuinvo.exe", "programa");
  fs::path exe = raiz.Path() / "Quinvo" / "FTPQuinvo.exe";
  EXPECT_NE(Erro([&] { BaixaArquivo(UrlRepositorio("/Complementos/FTPQuinvo.exe"), exe); }), "");
  Digestos(("FTPQuinvo.exe=" + std::string(64, '0')));
  EXPECT_NE(Erro([&] { BaixaArquivo(UrlRepositorio("/Complementos/FTPQuinvo.exe"), exe); }), "");
  EXPECT_FALSE(fs::exists(exe));
  // SHA-256("programa"), listed in upper case under a lower-case name.
  Digestos("outro.dll=00;ftpquinvo.exe=A1192B1ADAD4950D8AD8F0CA85B00F087A983A29BD21FF8C19EF2A8630A1D851");
  BaixaArquivo(UrlRepositorio("/Complementos/FTPQuinvo.exe"), exe);
  EXPECT_EQ(Read(exe), "programa");
  EXPECT_TRUE(ChecagemExecutavel(exe));
  std::ofstream(exe, std::ios::binary | std::ios::app) << "!";
  EXPECT_FALSE(ChecagemExecutavel(exe));
  size_t restos = 0;
  for (const auto& e : fs::directory_iterator(alvo.parent_path())) restos += e.path() != alvo;
  EXPECT_EQ(restos, 0u);
  EXPECT_EQ(NomeSimples("../../etc/passwd"), "");
  EXPECT_EQ(NomeSimples("a\\b.csv"), "");
  EXPECT_EQ(NomeSimples(" ibpt_24.csv "), "ibpt_24.csv");
}

// A temporary file left by an older download goes first; one that cannot go
// stops the download before anything is asked of the store.
TEST_F(Repositorio, AnOldTemporaryFileGoesAndALockedOneStopsTheDownload) {
  const fs::path alvo = raiz.Path() / "Quinvo" / "SQLite" / "sqlite3.def";
  Publica("sqlite3.def", "EXPORTS", "sqlite3.def");
  fs::create_directories(alvo.parent_path());
  std::ofstream(alvo.string() + ".download") << "resto";
  BaixaArquivo(UrlRepositorio("/Complementos/sqlite3.def"), alvo);
  EXPECT_EQ(Read(alvo), "EXPORTS");
  EXPECT_FALSE(fs::exists(alvo.string() + ".download"));

  // A folder with a file in it where the temporary file goes cannot be removed.
  const fs::path preso = alvo.string() + ".download";
  fs::create_directories(preso);
  std::ofstream(preso / "x") << "x";
  std::ofstream(alvo) << "velho";
  EXPECT_EQ(Erro([&] { BaixaArquivo(UrlRepositorio("/Complementos/sqlite3.def"), alvo); }),
            "Arquivo temporário bloqueado: " + preso.string());
  EXPECT_EQ(Read(alvo), "velho");

  const fs::path app = paths::Resolve("C:\\Quinvo\\FTPQuinvo.exe");
  const fs::path preso_app = app.string() + ".download";
  fs::create_directories(preso_app);
  std::ofstream(preso_app / "x") << "x";
  EXPECT_EQ(Erro([&] { BaixaAplicativo("FTPQuinvo.exe"); }),
            "Nao foi possivel remover o arquivo temporario: " + preso_app.string());
  EXPECT_FALSE(fs::exists(app));
}

TEST_F(Tabelas, IbptLoadsRatesWithTheDecimalCommaAndAFailedDownloadChangesNothing) {
  Publica("ibpt_24.csv", "01012100;SP;;0;4.2;5.5;18;0\n\"22021000\";SP;01;0;13,45;15.1;18;0\n", "ibpt_24.csv");
  Central("insert into VersaoTabelaIBPT values ('24.1.A', 'ibpt_24.csv')");
  AtualizaTabelaIBPT();
  auto rows = Linhas("select Codigo, UF, Ex, AliqNac, AliqImp, AliqEst from TabelaIBPT order by Codigo");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"01012100", "SP", "", "4,2", "5,5", "18"}));
  EXPECT_EQ(rows[1][0], "22021000");
  EXPECT_EQ(rows[1][3], "13,45");
  EXPECT_EQ(Linhas("select Versao from VersaoTabelaIBPT"), (std::vector<std::vector<std::string>>{{"24.1.A"}}));

  // Same version, table full: nothing downloaded.
  const size_t pedidos = Pedidos();
  AtualizaTabelaIBPT();
  EXPECT_EQ(Pedidos(), pedidos);

  // A new version whose file is missing: table and version as they were.
  Central("update VersaoTabelaIBPT set Versao = '25.1.A', NomeTabela = 'ibpt_25.csv'");
  AtualizaTabelaIBPT();
  EXPECT_EQ(Linhas("select Versao from VersaoTabelaIBPT"), (std::vector<std::vector<std::string>>{{"24.1.A"}}));
  EXPECT_EQ(Linhas("select Codigo from TabelaIBPT").size(), 2u);

  // A new version whose file differs from its listed digest: refused, the
  // table and version as they were, no file left in the work folder.
  Publica("ibpt_25.csv", "01012100;SP;;0;99;99;99;0\n");
  listados["ibpt_25.csv"] = Sha256("01012100;SP;;0;4.2;5.5;18;0\n");
  AplicaDigestos();
  AtualizaTabelaIBPT();
  EXPECT_EQ(Linhas("select Versao from VersaoTabelaIBPT"), (std::vector<std::vector<std::string>>{{"24.1.A"}}));
  EXPECT_EQ(Linhas("select AliqNac from TabelaIBPT where Codigo = '01012100'"),
            (std::vector<std::vector<std::string>>{{"4,2"}}));
  EXPECT_FALSE(fs::exists(paths::Resolve("C:\\Quinvo\\TMP\\ibpt_25.csv")));

  // A file name with folders is no file of the store.
  Central("update VersaoTabelaIBPT set NomeTabela = '../../segredo.csv'");
  const size_t antes = Pedidos();
  AtualizaTabelaIBPT();
  EXPECT_EQ(Pedidos(), antes);

  // An empty table is reloaded even with equal versions.
  Central("update VersaoTabelaIBPT set Versao = '24.1.A', NomeTabela = 'ibpt_24.csv'");
  banco->Executa("delete from TabelaIBPT");
  AtualizaTabelaIBPT();
  EXPECT_EQ(Linhas("select Codigo from TabelaIBPT").size(), 2u);
}

// The IBPT rates go in as text with the decimal comma, every "." made a ",":
// an empty rate gives no value, one that is no number then stops the load
// (the table and its version as they were); the version row is the one
// there, updated.
TEST_F(Tabelas, IbptRatesAreReadAsDecimalCommaTextAndTheVersionRowIsKept) {
  Publica("ibpt_30.csv", "01012100;SP;;0;4.2;;18;0,5\n", "ibpt_30.csv");
  Central("insert into VersaoTabelaIBPT values ('30.1.A', 'ibpt_30.csv')");
  banco->Executa("insert into VersaoTabelaIBPT (Versao) values ('29.1.A')");
  const std::string idpk = Linhas("select IDPK from VersaoTabelaIBPT")[0][0];
  AtualizaTabelaIBPT();
  EXPECT_EQ(Linhas("select AliqNac, AliqImp, AliqEst, AliqMun from TabelaIBPT"),
            (std::vector<std::vector<std::string>>{{"4,2", "", "18", "0,5"}}));
  EXPECT_EQ(Linhas("select IDPK, Versao from VersaoTabelaIBPT"),
            (std::vector<std::vector<std::string>>{{idpk, "30.1.A"}}));

  Publica("ibpt_31.csv", "01012100;SP;;0;1;1;1;1\n01012200;SP;;0;x;1;1;1\n", "ibpt_31.csv");
  Central("update VersaoTabelaIBPT set Versao = '31.1.A', NomeTabela = 'ibpt_31.csv'");
  AtualizaTabelaIBPT();
  EXPECT_EQ(Linhas("select Codigo, AliqNac from TabelaIBPT"),
            (std::vector<std::vector<std::string>>{{"01012100", "4,2"}}));
  EXPECT_EQ(Linhas("select Versao from VersaoTabelaIBPT"), (std::vector<std::vector<std::string>>{{"30.1.A"}}));
}

// The numbers of the ClassTrib file are written with the decimal comma: a
// point makes no number, which is stored as 0.
TEST_F(Tabelas, ClassTribNumbersTakeOnlyTheDecimalComma) {
  Publica("classtrib_4.csv", "000|T|000001|N|D|LC|art|RC|RI|Tipo|4.2|-1,5E1\n", "classtrib_4.csv");
  Central("insert into VersaoTabelaClassTrib values ('4.0.0', 'classtrib_4.csv')");
  AtualizaTabelaClassTrib();
  EXPECT_EQ(Linhas("select pRedIBS, pRedCBS from TabelaClassTrib"),
            (std::vector<std::vector<std::string>>{{"0,0000", "-15,0000"}}));
}

TEST_F(Tabelas, ClassTribKeepsQuotedLineBreaksAndMarksTheCurrentVersion) {
  std::string campos;
  for (int i = 13; i <= 21; ++i) campos += "|1";
  Publica("classtrib_1.csv",
          Ansi("000|Tributação integral|000001|Nome|\"Descrição com\nquebra\"|LC|art. 1|RegC|RegI|Padrão|x|12,5" +
               campos + "|01/01/2026|30/12/1899||1\n" +
               "200|Alíquota reduzida|200001|Outro|Curta|LC|art. 2|RegC|RegI|Reduzida|60|60" + campos +
               "|01/01/2026|31/12/2032|15/10/2025|0\n"),
          "classtrib_1.csv");
  Central("insert into VersaoTabelaClassTrib values ('1.0.0', 'classtrib_1.csv')");
  // A screen showing the table and its versions: the refresh loads through
  // the table module's two queries and closes them at its end.
  MD_Tb->ZQyTabelaClassTrib->Open();
  MD_Tb->ZQyVersaoTabelaClassTrib->Open();
  AtualizaTabelaClassTrib();
  EXPECT_FALSE(MD_Tb->ZQyTabelaClassTrib->Active());
  EXPECT_FALSE(MD_Tb->ZQyVersaoTabelaClassTrib->Active());
  auto rows = Linhas(
      "select CSTIBSCBS, cClassTrib, DescricaoClassTrib, pRedIBS, pRedCBS, dIniVig, dFimVig, DataAtualizacao "
      "from TabelaClassTrib order by cClassTrib");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0][0], "000");
  EXPECT_EQ(rows[0][2], "Descrição com\r\nquebra");
  EXPECT_EQ(rows[0][3], "0,0000");  // "x" is no number
  EXPECT_EQ(rows[0][4], "12,5000");
  EXPECT_EQ(rows[0][5], "01/01/2026");
  EXPECT_EQ(rows[0][6], "");       // 30/12/1899: no date
  EXPECT_EQ(rows[1][7], "15/10/2025");
  auto versoes = Linhas("select Versao, NomeTabela, TabVigente, ID from VersaoTabelaClassTrib");
  ASSERT_EQ(versoes.size(), 1u);
  EXPECT_EQ(versoes[0][2], "S");
  EXPECT_EQ(Linhas("select distinct IDVersaoTabClassTrib from TabelaClassTrib"),
            (std::vector<std::vector<std::string>>{{versoes[0][3]}}));

  const size_t pedidos = Pedidos();
  AtualizaTabelaClassTrib();  // the local list has that version: nothing downloaded
  EXPECT_EQ(Pedidos(), pedidos);
}

// A text is cut to its column's width in characters: accented letters, one
// byte each in the file, take two bytes of UTF-8 but one place in the column.
TEST_F(Tabelas, ClassTribCutsTextsToTheColumnWidthInCharacters) {
  std::string descricao;
  for (int i = 0; i < 160; ++i) descricao += "ã";
  Publica("classtrib_3.csv", Ansi("000|" + descricao + "|000001\n"), "classtrib_3.csv");
  Central("insert into VersaoTabelaClassTrib values ('3.0.0', 'classtrib_3.csv')");
  AtualizaTabelaClassTrib();
  auto rows = Linhas("select DescricaoCSTIBSCBS from TabelaClassTrib");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][0], descricao.substr(0, 2 * 150));  // the first 150 letters
}

// The busy screens: the splash around a table that loads (none when the
// version is at hand), the IBPT progress form with one step a line.
TEST_F(Tabelas, RefreshesShowTheirBusyScreensAndFreeThem) {
  int mostradas = 0, liberadas = 0;
  DefineTelaOcupada({[&] { ++mostradas; }, [&] { ++liberadas; }});
  Publica("classtrib_2.csv", Ansi("000|Tributação integral|000001\n"), "classtrib_2.csv");
  Central("insert into VersaoTabelaClassTrib values ('2.0.0', 'classtrib_2.csv')");
  AtualizaTabelaClassTrib();
  EXPECT_EQ(mostradas, 1);
  EXPECT_EQ(liberadas, 1);
  AtualizaTabelaClassTrib();  // version at hand: no screen
  EXPECT_EQ(mostradas, 1);
  // Two versions the local list lacks: the screen for each, freed after each.
  Publica("classtrib_5.csv", Ansi("000|Tributação integral|000001\n"), "classtrib_5.csv");
  Central("insert into VersaoTabelaClassTrib values ('5.0.0', 'classtrib_5.csv')");
  Central("insert into VersaoTabelaClassTrib values ('5.1.0', 'classtrib_5.csv')");
  Central("delete from VersaoTabelaClassTrib where Versao = '2.0.0'");
  int abertas = 0, maior = 0;
  DefineTelaOcupada({[&] { maior = std::max(maior, ++abertas); ++mostradas; }, [&] { --abertas; ++liberadas; }});
  AtualizaTabelaClassTrib();
  EXPECT_EQ(mostradas, 3);
  EXPECT_EQ(liberadas, 3);
  EXPECT_EQ(maior, 1);
  EXPECT_EQ(Linhas("select Versao, TabVigente from VersaoTabelaClassTrib"),
            (std::vector<std::vector<std::string>>{{"5.1.0", "S"}}));
  DefineTelaOcupada({[&] { ++mostradas; }, [&] { ++liberadas; }});

  // An empty line is a line too: a row of its own and a step of the bar.
  Publica("ibpt_26.csv", "01012100;SP;;0;4.2;5.5;18;0\r\n01012200;SP;;0;4.2;5.5;18;0\r\n\r\n01012300;SP;;0;1;1;1;0\r\n",
          "ibpt_26.csv");
  Central("insert into VersaoTabelaIBPT values ('26.1.A', 'ibpt_26.csv')");
  std::string rotulo;
  int maximo = -1;
  bool barra1 = false, barra2 = true;
  QTimer::singleShot(0, [&] {
    ASSERT_NE(core::TelaAbertura1Form1, nullptr);
    rotulo = core::TelaAbertura1Form1->Label5->Caption();
    maximo = core::TelaAbertura1Form1->ProgressBar1->Max();
    barra1 = core::TelaAbertura1Form1->ProgressBar1->Visible();
    barra2 = core::TelaAbertura1Form1->ProgressBar2->Visible();
  });
  const int liberadas_antes = liberadas;
  MD_Tb->ZQyTabelaIBPT->Open();
  AtualizaTabelaIBPT();
  EXPECT_FALSE(MD_Tb->ZQyTabelaIBPT->Active());
  EXPECT_FALSE(MD_Tb->ZQyVersaoTabelaIBPT->Active());
  EXPECT_EQ(rotulo, "Atualizando tabela IBPT...");
  EXPECT_EQ(maximo, 4);
  EXPECT_TRUE(barra1);
  EXPECT_FALSE(barra2);
  EXPECT_EQ(core::TelaAbertura1Form1, nullptr);
  EXPECT_EQ(liberadas, liberadas_antes + 1);  // the splash goes before the progress form
  EXPECT_EQ(Linhas("select Codigo from TabelaIBPT").size(), 4u);
  DefineTelaOcupada({});
}

// The central tables name each newly published version's file, which the
// installation's digest list cannot know: the refreshes of the start-up fetch
// it over the verified connection all the same. A program without its listed
// digest is still refused.
TEST_F(Tabelas, ANewlyPublishedTableFileLoadsWithoutAListedDigest) {
  Digestos("outro.dll=" + std::string(64, '0'));
  Publica("classtrib_9.csv", Ansi("000|Tributação integral|000001\n"));
  Central("insert into VersaoTabelaClassTrib values ('9.0.0', 'classtrib_9.csv')");
  Publica("ibpt_40.csv", "01012100;SP;;0;4.2;5.5;18;0\n");
  Central("insert into VersaoTabelaIBPT values ('40.1.A', 'ibpt_40.csv')");
  AtualizaTabelaClassTrib();
  AtualizaTabelaIBPT();
  EXPECT_EQ(Linhas("select Versao, TabVigente from VersaoTabelaClassTrib"),
            (std::vector<std::vector<std::string>>{{"9.0.0", "S"}}));
  EXPECT_EQ(Linhas("select cClassTrib from TabelaClassTrib"), (std::vector<std::vector<std::string>>{{"000001"}}));
  EXPECT_EQ(Linhas("select Versao from VersaoTabelaIBPT"), (std::vector<std::vector<std::string>>{{"40.1.A"}}));
  EXPECT_EQ(Linhas("select AliqNac from TabelaIBPT"), (std::vector<std::vector<std::string>>{{"4,2"}}));

  Publica("BackupQuinvo.exe", "programa");
  const fs::path exe = paths::Resolve("C:\\Quinvo\\BackupQuinvo.exe");
  const size_t pedidos = Pedidos();
  EXPECT_EQ(Erro([&] { BaixaArquivo(UrlRepositorio("/Complementos/BackupQuinvo.exe"), exe); }),
            "Arquivo sem resumo SHA-256 conhecido em DigestosEsperados: BackupQuinvo.exe");
  EXPECT_EQ(Pedidos(), pedidos);
  EXPECT_FALSE(fs::exists(exe));
}

TEST_F(Tabelas, PresumedCreditsLoadAllOrNothingAndCstsAsRead) {
  Central("insert into VersaoTabelaCredPres values ('1', 'credpres_1.csv')");
  Central("insert into VersaoTabelaCredPres values ('2', 'credpres_2.csv')");
  Publica("credpres_1.csv", "1|Antigo|art|1|0|0|1|1|0,1|0,2|a|b|c|d\n", "credpres_1.csv");
  AtualizaTabelaCredPres();  // the second file is missing: nothing at all
  EXPECT_TRUE(Linhas("select cCredPres from TabelaCredPres").empty());
  EXPECT_TRUE(Linhas("select Versao from VersaoTabelaCredPres").empty());
  Publica("credpres_2.csv", Ansi("01|\"Crédito\npresumido\"|art. 447|x|1|0|1|1|0,5|0,5|a|b|c|d\n"), "credpres_2.csv");
  AtualizaTabelaCredPres();
  auto rows = Linhas("select cCredPres, Descricao, ApropriaViaNF, ApropriaViaEvento from TabelaCredPres");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"01", "Crédito\r\npresumido", "0", "1"}));
  EXPECT_EQ(Linhas("select Versao, TabVigente from VersaoTabelaCredPres"),
            (std::vector<std::vector<std::string>>{{"2", "S"}}));

  Publica("cst.csv", Ansi("\"000\"|Tributação integral|1|0|0|0|0|0|0|0\n200|Alíquota reduzida|1|0|1||0|0|0|1\n"),
          "cst.csv");
  Central("insert into VersaoTabelaCSTIBSCBS values ('2025.1', 'cst.csv')");
  AtualizaTabelaCSTIBSCBS();
  auto cst = Linhas("select CSTIBSCBS, DescricaoCSTIBSCBS, ind_gRed, ind_gDif, ind_RedutorBC from TabelaCSTIBSCBS "
                    "order by CSTIBSCBS");
  ASSERT_EQ(cst.size(), 2u);
  EXPECT_EQ(cst[0], (std::vector<std::string>{"000", "Tributação integral", "0", "0", "0"}));
  EXPECT_EQ(cst[1], (std::vector<std::string>{"200", "Alíquota reduzida", "1", "", "1"}));
  EXPECT_EQ(Linhas("select Versao from VersaoTabelaCSTIBSCBS"),
            (std::vector<std::vector<std::string>>{{"2025.1"}}));
  const size_t pedidos = Pedidos();
  AtualizaTabelaCSTIBSCBS();
  EXPECT_EQ(Pedidos(), pedidos);
}


TEST_F(Repositorio, RemoteToolStartsWhenValidAndIsFetchedWhenEmpty) {
  ui::testing::ScriptedDialogs s;
  const fs::path marca = raiz.Path() / "iniciou";
  const std::string script = "#!/bin/sh\ntouch '" + marca.string() + "'\n";
  setenv("QUINVO_CFG_PROGRAMARUSTDESK", "rustdesk.sh", 1);
  Digestos(("rustdesk.sh=" + Sha256(script)));
  auto espera = [&] {
    for (int i = 0; i < 100 && !fs::exists(marca); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return fs::exists(marca);
  };
  const fs::path ferramenta = paths::Resolve("C:\\Quinvo\\EXE\\") / "rustdesk.sh";

  // Empty: fetched from the store, then started.
  fs::create_directories(ferramenta.parent_path());
  std::ofstream(ferramenta).close();
  Publica("Aplicativos_rustdesk.sh", script);
  // Closed by its "X" with RustDesk checked: once the form has closed, the
  // tool is fetched and started, and the form is freed.
  bool iniciou_com_o_form_aberto = true;
  s.Modal<TMenuConexaoRemotaForm1>([&](TMenuConexaoRemotaForm1& f) {
    testing::Screenshot(&f);
    EXPECT_FALSE(f.RadioButton1->Checked() || f.RadioButton2->Checked() || f.RadioButton3->Checked());
    f.RadioButton3->SetChecked(true);
    ui::testing::Click(f.PanelClose);
    iniciou_com_o_form_aberto = fs::exists(marca) || Read(ferramenta) == script;
  });
  AbrirConexaoRemota();
  s.ExpectAllUsed();
  EXPECT_FALSE(iniciou_com_o_form_aberto);
  EXPECT_TRUE(espera());
  EXPECT_EQ(Read(ferramenta), script);
  EXPECT_EQ(MenuConexaoRemotaForm1, nullptr);

  // Closed with nothing checked: nothing else happens.
  s.ClearLog();
  s.Modal<TMenuConexaoRemotaForm1>([](TMenuConexaoRemotaForm1& f) { ui::testing::Click(f.SpeedButton1); });
  AbrirConexaoRemota();
  s.ExpectAllUsed();
  EXPECT_TRUE(s.Texts("message").empty()) << s.LastText();

  // Valid: started at once, nothing fetched.
  fs::remove(marca);
  const size_t pedidos = Pedidos();
  IniciaFerramentaRemota(3);
  EXPECT_TRUE(espera());
  EXPECT_EQ(Pedidos(), pedidos);

  // Changed since: not started.
  fs::remove(marca);
  std::ofstream(ferramenta, std::ios::app) << "rm -rf /\n";
  IniciaFerramentaRemota(3);
  EXPECT_EQ(s.LastText(), "Aplicativo para conexão não encontrado!");
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(fs::exists(marca));

  // Missing and not in the store: the tool's message; nothing checked: nothing.
  IniciaFerramentaRemota(1);
  EXPECT_EQ(s.LastText(), "Falha ao baixar AnyDesk.exe");
  s.ClearLog();
  IniciaFerramentaRemota(0);
  EXPECT_TRUE(s.Log().empty());
}

struct Atualizacao : Repositorio {
  db::testing::FbTestDatabase central;
  std::unique_ptr<tabledata::BancoTeste> banco;
  void SetUp() override {
    Repositorio::SetUp();
    banco = std::make_unique<tabledata::BancoTeste>(std::initializer_list<std::string_view>{"CadEmpresas"});
    banco->Executa("insert into CadEmpresas (CodEmpresa, RazaoSocial, CNPJ, Padrao) values (1, 'ABC', "
                   "'11.222.333/0001-81', 'S')");
    auto& c = central.Connection();
    c.ExecuteDirect("create table cadclientes (codcliente integer, cpfcnpj varchar(20), atualizar_bd_quinv boolean)");
    c.ExecuteDirect("create table forcaratual (codcliente integer, localhost varchar(60), dataatual timestamp, "
                    "motivo varchar(200))");
    setenv("QUINVO_CFG_BANCOCENTRAL", central.DatabasePath().c_str(), 1);
    setenv("QUINVO_CFG_PROGRAMAQUINVONOVO", "quinvo-novo.sh", 1);
    setenv("QUINVO_CFG_PROGRAMAQUINVO", "quinvo.sh", 1);
    CriaMD_KTW(nullptr);
    CriaMD_Comum(nullptr);
    TForcarAtualizacaoForm1::EncerraPrograma = [this] { ++encerrou; };
  }
  void TearDown() override {
    TForcarAtualizacaoForm1::EncerraPrograma = encerra_do_programa;
    ProcuraJanela = ProcuraJanelaDoAtualizador;
    delete MD_Comum;
    delete MD_KTW;
    banco.reset();
    unsetenv("QUINVO_CFG_PROGRAMAQUINVONOVO");
    unsetenv("QUINVO_CFG_PROGRAMAQUINVO");
    Repositorio::TearDown();
  }
  int encerrou = 0;
  // The program's own end, put back after each test.
  const std::function<void()> encerra_do_programa = TForcarAtualizacaoForm1::EncerraPrograma;
};

TEST_F(Atualizacao, JustificationWayAndTheCheckedProgramOfTheContingencyWay) {
  ui::testing::ScriptedDialogs s;
  auto* f = new TForcarAtualizacaoForm1(nullptr);
  f->Show();
  testing::Screenshot(f);
  f->Edit1->SetText("ABCDEFGHIJKLMN");  // 14
  ui::testing::Click(f->SpeedButton1);
  EXPECT_EQ(s.LastText(), "É necessário digitar no mínimo 15 caracteres na justificativa!");
  f->Edit1->SetText(std::string(15, ' '));
  ui::testing::Click(f->SpeedButton1);
  EXPECT_EQ(s.LastText(), "É necessário selecionar o tipo de atualização!");

  // Standard way, a customer the central database does not hold: nothing visible.
  f->Edit1->SetText("PROBLEMA NA EMISSAO DE NFE");
  f->RadioButton1->SetChecked(true);
  s.ClearLog();
  ui::testing::Click(f->SpeedButton1);
  EXPECT_TRUE(s.Log().empty()) << s.LastText();

  // Contingency: a program whose digest is not listed never lands.
  const fs::path marca = raiz.Path() / "reiniciou";
  const std::string novo = "#!/bin/sh\ntouch '" + marca.string() + "'\n";
  Publica("Aplicativos_quinvo-novo.sh", novo);
  std::ofstream(paths::ExeDir() / "quinvo.sh") << "antigo";
  f->RadioButton2->SetChecked(true);
  ui::testing::Click(f->SpeedButton1);
  EXPECT_EQ(s.LastText().rfind("Não foi possível atualizar este aplicativo.\r\n", 0), 0u) << s.LastText();
  EXPECT_FALSE(fs::exists(paths::ExeDir() / "quinvo-novo.sh"));
  EXPECT_EQ(Read(paths::ExeDir() / "quinvo.sh"), "antigo");
  EXPECT_EQ(encerrou, 0);

  // Listed: renamed over the installed program, started, and the program ends.
  Digestos(("quinvo-novo.sh=" + Sha256(novo)));
  ui::testing::Click(f->SpeedButton1);
  EXPECT_EQ(Read(paths::ExeDir() / "quinvo.sh"), novo);
  EXPECT_FALSE(fs::exists(paths::ExeDir() / "quinvo-novo.sh"));
  EXPECT_EQ(encerrou, 1);
  for (int i = 0; i < 100 && !fs::exists(marca); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_TRUE(fs::exists(marca));
  delete f;
}

TEST_F(Atualizacao, StandardWayMarksTheCustomerAndStartsTheCheckedUpdater) {
  ui::testing::ScriptedDialogs s;
  auto& c = central.Connection();
  c.ExecuteDirect("create table cadmaquinas (codcliente integer, nomepc varchar(60), atualizar_aplicativo boolean, "
                  "aplicativo varchar(20), tipo_quinv varchar(20))");
  c.ExecuteDirect("insert into cadclientes values (77, '11222333000181', false)");
  c.ExecuteDirect("insert into cadmaquinas (codcliente, nomepc) values (77, 'CAIXA01')");
  DefineNomeComputador("CAIXA01");
  const fs::path marca = raiz.Path() / "atualizador";
  const std::string script = "#!/bin/sh\ntouch '" + marca.string() + "'\n";
  setenv("QUINVO_CFG_PROGRAMAFTPQUINVO", "ftpquinvo.sh", 1);
  Digestos(("ftpquinvo.sh=" + Sha256(script)));
  Publica("Aplicativos_ftpquinvo.sh", script);
  // The updater's window shows (the desktop's answer): its handle is kept
  // and the menu ends the program.
  std::vector<std::string> procuradas;
  ProcuraJanela = [&](const std::string& classe, const std::string& titulo) -> std::intptr_t {
    procuradas.push_back(classe + "|" + titulo);
    return 42;
  };
  auto* f = new TForcarAtualizacaoForm1(nullptr);
  f->Show();
  f->Edit1->SetText("SISTEMA TRAVANDO NA VENDA");
  f->RadioButton1->SetChecked(true);
  ui::testing::Click(f->SpeedButton1);
  EXPECT_EQ(JanelaAtualizadorFTP, 42) << s.LastText();
  EXPECT_EQ(procuradas, (std::vector<std::string>{"TApplication|FTP Quinvo"}));
  for (int i = 0; i < 100 && !fs::exists(marca); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_TRUE(fs::exists(marca));
  db::Query q;
  q.SetConnection(&c);
  q.SQL.Add("select (select atualizar_bd_quinv from cadclientes), (select motivo from forcaratual), "
            "(select localhost from forcaratual), (select tipo_quinv from cadmaquinas) from rdb$database");
  q.Open();
  EXPECT_TRUE(q.Fields(0)->AsBoolean());
  EXPECT_EQ(q.Fields(1)->AsString(), "SISTEMA TRAVANDO NA VENDA");
  EXPECT_EQ(q.Fields(2)->AsString(), "CAIXA01");
  EXPECT_EQ(q.Fields(3)->AsString(), "QUINV_FB");
  q.Close();
  const std::string ini = Read(paths::Resolve("C:\\Quinvo\\TMP\\QuinvLocalHost.ini"));
  EXPECT_NE(ini.find("pc=CAIXA01"), std::string::npos) << ini;
  EXPECT_NE(ini.find("atualizar_quinv=S"), std::string::npos) << ini;
  ui::testing::Drain();
  delete ForcarAtualizacaoForm1;

  // An updater whose window does not show (the program's own lookup: no
  // running child of that name, a script runs as its shell): the warning,
  // and the program goes on.
  ProcuraJanela = ProcuraJanelaDoAtualizador;
  f = new TForcarAtualizacaoForm1(nullptr);
  f->Show();
  f->Edit1->SetText("SISTEMA TRAVANDO NA VENDA");
  f->RadioButton1->SetChecked(true);
  s.ClearLog();
  ui::testing::Click(f->SpeedButton1);
  EXPECT_EQ(JanelaAtualizadorFTP, 0);
  EXPECT_EQ(s.LastText().rfind("A T E N Ç Ã O!\r\rO processo de atualização do Sistema QUINV foi interrompido.", 0),
            0u)
      << s.LastText();
  EXPECT_FALSE(f->Visible()) << "the form closes and the program keeps running";
  DefineNomeComputador("");
  unsetenv("QUINVO_CFG_PROGRAMAFTPQUINVO");
  ui::testing::Drain();
  delete ForcarAtualizacaoForm1;
}

TEST_F(Repositorio, UpdateDownloadRaisesItsOwnMessagesAndLeavesTheTarget) {
  const fs::path alvo = paths::Resolve("C:\\Quinvo\\ftp-quinvo");
  fs::create_directories(alvo.parent_path());
  std::ofstream(alvo) << "velho";
  const std::string url = UrlRepositorio("/Complementos/Aplicativos/ftp-quinvo");
  EXPECT_EQ(Erro([&] { BaixaArquivoAtualizacao(url, alvo.string()); }), "Falha HTTP 404 ao baixar " + url);
  Publica("Aplicativos_ftp-quinvo", "");
  EXPECT_EQ(Erro([&] { BaixaArquivoAtualizacao(url, alvo.string()); }), "Arquivo recebido está vazio: " + url);
  Publica("Aplicativos_ftp-quinvo", "novo");
  EXPECT_EQ(Erro([&] { BaixaArquivoAtualizacao(url, alvo.string()); }),
            "Arquivo sem resumo SHA-256 conhecido em DigestosEsperados: ftp-quinvo");
  EXPECT_EQ(Read(alvo), "velho");
  EXPECT_FALSE(fs::exists(alvo.string() + ".download"));  // the refused download is gone
  // An old temporary file of the target goes; the checked download replaces it.
  std::ofstream(alvo.string() + ".download") << "resto";
  setenv("QUINVO_CFG_DIGESTOSESPERADOS", ("ftp-quinvo=" + Sha256("novo")).c_str(), 1);
  BaixaArquivoAtualizacao(url, alvo.string());
  EXPECT_EQ(Read(alvo), "novo");
  EXPECT_FALSE(fs::exists(alvo.string() + ".download"));

  // Plain HTTP is refused unless the installation allows it; nothing is asked.
  std::string http = url;
  http.replace(0, http.find("://"), "http");
  const size_t antes = Pedidos();
  EXPECT_EQ(Erro([&] { BaixaArquivoAtualizacao(http, alvo.string()); }), "Endereço sem HTTPS recusado: " + http);
  EXPECT_EQ(Pedidos(), antes);
  EXPECT_EQ(Read(alvo), "novo");
  setenv("QUINVO_CFG_PERMITEHTTPREPOSITORIO", "S", 1);
  EXPECT_NE(Erro([&] { BaixaArquivoAtualizacao(http, alvo.string()); }), "Endereço sem HTTPS recusado: " + http);
  unsetenv("QUINVO_CFG_PERMITEHTTPREPOSITORIO");
}

TEST_F(Repositorio, WithoutAFileStoreAddressTheDownloadsOfTheStartUpStayQuiet) {
  ui::testing::ScriptedDialogs dialogs;
  auto q = [&](const std::string& rel) { return paths::Resolve("C:\\Quinvo\\" + rel); };
  unsetenv("QUINVO_CFG_ENDERECOREPOSITORIO");
  EXPECT_FALSE(RepositorioDefinido());
  EXPECT_THROW(UrlRepositorio("/Complementos/x"), ERepositorioNaoDefinido);
  // MDF-e schemas already in place stay when there is nothing to fetch.
  fs::create_directories(q("Schemas\\MDFe\\v300"));
  std::ofstream(q("Schemas\\MDFe\\v300\\mdfe_v3.00.xsd")) << "<xs:schema/>";
  BaixaArquivosSuporte(false);
  BaixaImagens();
  BaixaModelosFastReport();
  EXPECT_TRUE(dialogs.Texts().empty()) << dialogs.LastText();
  EXPECT_EQ(Pedidos(), 0u);
  EXPECT_TRUE(fs::exists(q("Schemas\\MDFe\\v300\\mdfe_v3.00.xsd")));
  EXPECT_NE(MD_Comum, nullptr);
  // A store that does not answer is still reported.
  setenv("QUINVO_CFG_ENDERECOREPOSITORIO", store->Url("/path").c_str(), 1);
  BaixaArquivosSuporte(false);
  EXPECT_TRUE(dialogs.Shown("Falha ao baixar ImagensBoletosBMP.zip"));
  delete MD_Comum;
}


TEST_F(Repositorio, TemplatesAndPicturesFetchOnlyWhatIsMissingAndOldFilesGo) {
  auto q = [&](const std::string& rel) { return paths::Resolve("C:\\Quinvo\\" + rel); };
  ui::testing::ScriptedDialogs dialogs;
  Publica("FastReport_DANFeRetrato_Basic.fr3", "modelo novo", "DANFeRetrato_Basic.fr3");
  Publica("FastReport_Boleto.fr3", "boleto", "Boleto.fr3");
  fs::create_directories(q("NFSe"));
  std::ofstream(q("NFSe\\DANFSE.fr3")) << "modelo local";
  BaixaModelosFastReport();
  EXPECT_EQ(Read(q("NFe\\DANFeRetrato_Basic.fr3")), "modelo novo");
  EXPECT_EQ(Read(q("Boleto.fr3")), "boleto");
  EXPECT_EQ(Read(q("NFSe\\DANFSE.fr3")), "modelo local");
  EXPECT_FALSE(fs::exists(q("NFe\\EVENTOS.fr3")));  // missing in the store: silent
  const size_t pedidos = Pedidos();
  for (const char* m : {"NFe\\DANFeRetrato_Basic_1.fr3", "NFe\\DANFeRetrato_Basic_2.fr3", "NFe\\DANFeRetrato_RTC_2.fr3",
                        "NFe\\DANFePaisagem_Basic.fr3", "NFe\\DANFePaisagem_RTC_2.fr3", "NFe\\EVENTOS.fr3",
                        "NFe\\EVENTOS_1.fr3"})
    std::ofstream(q(m)) << "x";
  BaixaModelosFastReport();
  EXPECT_EQ(Pedidos(), pedidos);

  // The new start picture replaces the old one; a menu picture already
  // present keeps the old one; a season's current picture drops its older one.
  fs::create_directories(q("Imagens"));
  for (const char* n : {"InicioQuinv2.jpg", "MenuQuinv1.jpg", "MenuQuinv2.png", "MenuQuinvNatal.jpg",
                        "MenuQuinvoNatal_1.jpg", "MenuQuinvoVerao_1.jpg"})
    std::ofstream(q(std::string("Imagens\\") + n)) << "x";
  Publica("InicioQuinv3.png", "png", "InicioQuinv3.png");
  BaixaImagens();
  EXPECT_EQ(Read(q("Imagens\\InicioQuinv3.png")), "png");
  EXPECT_FALSE(fs::exists(q("Imagens\\InicioQuinv2.jpg")));
  EXPECT_TRUE(fs::exists(q("Imagens\\MenuQuinv1.jpg")));
  EXPECT_FALSE(fs::exists(q("Imagens\\MenuQuinvoNatal_1.jpg")));
  EXPECT_TRUE(fs::exists(q("Imagens\\MenuQuinvoVerao_1.jpg")));

  // Cleanup: the former client files go only with their Kerberos library.
  for (const char* n : {"zlib1.dll", "DelZip190.dll", "EXE\\adtfix.exe", "fbclient.dll"}) {
    fs::create_directories(q(n).parent_path());
    std::ofstream(q(n)) << "x";
  }
  ExcluirArquivos();
  EXPECT_TRUE(fs::exists(q("zlib1.dll")));
  EXPECT_FALSE(fs::exists(q("DelZip190.dll")));
  EXPECT_FALSE(fs::exists(q("EXE\\adtfix.exe")));
  std::ofstream(q("krb5_32.dll")) << "x";
  ExcluirArquivos();
  EXPECT_FALSE(fs::exists(q("zlib1.dll")));
  EXPECT_FALSE(fs::exists(q("krb5_32.dll")));
  EXPECT_TRUE(fs::exists(q("fbclient.dll")));
  EXPECT_TRUE(dialogs.Log().empty());
}

TEST_F(Repositorio, BackupProgramStartsOnlyWhenItPassesTheCheck) {
  const fs::path marca = raiz.Path() / "iniciado";
  const fs::path programa = paths::Resolve("C:\\Quinvo\\BackupQuinvo.exe");
  EXPECT_FALSE(IniciaProgramaBackup());  // missing
  fs::create_directories(programa.parent_path());
  const std::string script = "#!/bin/sh\ntouch '" + marca.string() + "'\n";
  std::ofstream(programa, std::ios::binary) << script;
  EXPECT_FALSE(IniciaProgramaBackup());  // no digest listed
  Digestos(("BackupQuinvo.exe=" + Sha256(script)));
  EXPECT_FALSE(fs::exists(marca));
  ASSERT_TRUE(IniciaProgramaBackup());
  for (int i = 0; i < 200 && !fs::exists(marca); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
  EXPECT_TRUE(fs::exists(marca));
}

// A backup program that already runs is not started a second time.
TEST_F(Repositorio, BackupProgramThatRunsIsNotStartedAgain) {
  const fs::path marca = raiz.Path() / "iniciados";
  const fs::path programa = paths::Resolve("C:\\Quinvo\\BackupQuinvo.exe");
  fs::create_directories(programa.parent_path());
  // Writes its process id, then stays up for a while; ended, it ends its sleep.
  const std::string script = "#!/bin/sh\ntrap 'kill $! 2>/dev/null; exit 0' TERM\necho $$ >> '" + marca.string() +
                             "'\nsleep 30 &\nwait\n";
  std::ofstream(programa, std::ios::binary) << script;
  Digestos(("BackupQuinvo.exe=" + Sha256(script)));
  ASSERT_TRUE(IniciaProgramaBackup());
  std::string ids;
  for (int i = 0; i < 200 && ids.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
    ids = Read(marca);
  }
  ASSERT_FALSE(ids.empty());
  const pid_t pid = static_cast<pid_t>(std::atol(ids.c_str()));
  EXPECT_FALSE(IniciaProgramaBackup());
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(Read(marca), ids);  // one start only
  ::kill(pid, SIGTERM);
  for (int i = 0; i < 200 && ProgramaEmExecucao(programa); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
  EXPECT_FALSE(ProgramaEmExecucao(programa));
  ASSERT_TRUE(IniciaProgramaBackup());  // ended: it starts again
  for (int i = 0; i < 200 && Read(marca) == ids; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
  const std::string todos = Read(marca);
  ASSERT_GT(todos.size(), ids.size());
  ::kill(static_cast<pid_t>(std::atol(todos.c_str() + ids.size())), SIGTERM);
}

}  // namespace
}  // namespace quinvo::support
