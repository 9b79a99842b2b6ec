// The synthetic product listing: which CFOP goes to which section, the
// sections an administrator sees, the hidden client, and the routine on an
// embedded database through its period dialog.
#include "reports/synthetic_listing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "reports/tests/grid_lines.h"
#include "core/forms/periodo_form.h"
#include "core/settings/installation_settings.h"
#include "core/system/globals.h"
#include "core/tabledata/testing/test_database.h"
#include "platform/os/paths.h"
#include "platform/report/preview.h"
#include "platform/report/testing/machine_locale.h"
#include "platform/report/testing/page_reading.h"
#include "platform/report/testing/pdf_tools.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "reports/forms/listagem_sintetica.h"

namespace quinvo::reports {
namespace {

namespace fs = std::filesystem;
namespace t = ui::testing;

// The tests read the texts of a Brazilian machine unless they take another.
auto* const kMaquinaSintetica = ::testing::AddGlobalTestEnvironment(new report::testing::NumaMaquinaBrasileira);
using testing::PreviaTexto;

// The three functions are asked about each code, so a code that fell into two sections would show.
// 5.102 must read like 5102, an empty code counts as a sale, and 5201, 7101 and 3102 belong to
// none of the three.
TEST(ListagemSintetica, EachCfopInItsSectionOnly) {
  struct Caso {
    const char* cfop;
    bool venda, remessa, retorno;
  };
  for (const Caso& c : {Caso{"5102", true, false, false}, Caso{"5.102", true, false, false},
                        Caso{"5910", false, true, false}, Caso{"5902", false, false, true},
                        Caso{"5201", false, false, false}, Caso{"7101", false, false, false},
                        Caso{"3102", false, false, false}, Caso{"", true, false, false}}) {
    EXPECT_EQ(CfopDeVenda(c.cfop), c.venda) << c.cfop;
    EXPECT_EQ(CfopDeRemessa(c.cfop), c.remessa) << c.cfop;
    EXPECT_EQ(CfopDeRetorno(c.cfop), c.retorno) << c.cfop;
  }
}

// Six invoices whose client name and number both carry their CFOP, so a page can be searched for
// the code itself. The seventh belongs to the client that the header below names as hidden.
std::vector<NotaSintetica> Notas() {
  std::vector<NotaSintetica> out;
  for (const char* cfop : {"5102", "5910", "5902", "5201", "7101", "3102"})
    out.push_back({std::string("CLIENTE ") + cfop, cfop, cfop, "11.111.111/0001-11", {{"ITEM", 2, 10}}});
  // Its CFOP is a sale like the first one's, so only the rule for the hidden client can keep it
  // off the sales page.
  out.push_back({"OCULTO", "99", "5102", "22.222.222/0001-22", {{"ITEM", 1, 5}}});
  return out;
}

TEST(ListagemSintetica, SectionsByUserAndTheHiddenClient) {
  // The fourth value is the administrator flag, switched off further down, and the last is the
  // document of the hidden client.
  CabecalhoSintetica c{"QUINVO | Q", "01/03/2024", "31/03/2024", true, "22.222.222/0001-22"};
  report::TRDprint r;
  ListagemSintetica(r, c, Notas(), {{"P1", "PARAFUSO", 3, 15}});
  // Sales, remittances, returns and product totals, one page each in that order, read below as
  // pages 0 to 3.
  ASSERT_EQ(r.PaginaAtual(), 4);
  auto pagina = [&r](int p) {
    std::string s;
    for (int l = 1; l <= 70; ++l) s += testing::Linha(r, p, l) + "\n";
    return s;
  };
  const std::string vendas = pagina(0), remessa = pagina(1), retorno = pagina(2), produtos = pagina(3);
  EXPECT_NE(vendas.find("CLIENTE 5102 - NFe: 5102"), std::string::npos);
  EXPECT_NE(vendas.find("OCULTO"), std::string::npos);  // an administrator sees every client
  // Remittance and return codes have pages of their own. The other three are in no section and
  // must not be taken for sales.
  for (const char* fora : {"5910", "5902", "5201", "7101", "3102"}) EXPECT_EQ(vendas.find(fora), std::string::npos);
  EXPECT_NE(remessa.find("NOTAS DE REMESSA"), std::string::npos);
  EXPECT_NE(remessa.find("CLIENTE 5910"), std::string::npos);
  EXPECT_EQ(remessa.find("CLIENTE 5102"), std::string::npos);
  EXPECT_NE(retorno.find("CLIENTE 5902"), std::string::npos);
  EXPECT_NE(produtos.find("PARAFUSO"), std::string::npos);
  const fs::path p = report::testing::TestOutput("management-reports") / "grids" / "listagem-sintetica.txt";
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << r.TextoPlano();

  // Without the flag only the sales page is left. The same job object is used again, and the page
  // count of 1 shows that the listing starts it anew instead of adding to the four pages.
  c.administrador = false;
  ListagemSintetica(r, c, Notas(), {});
  EXPECT_EQ(r.PaginaAtual(), 1);
  // The hidden sale has a quantity of 1 and the listed one 2, so a total that still counted the
  // hidden one would read 3,0000.
  EXPECT_EQ(pagina(0).find("OCULTO"), std::string::npos);
  // The section total counts the listed sale only.
  EXPECT_NE(pagina(0).find("2,0000 |"), std::string::npos);
}

// On the drawn page the values printed from 78 (blanks before them up to
// the mask's ten characters) leave the separator at 77, and the product
// totals ending before 84 leave it too; a 24-character code ends before the
// separator at 19.
TEST(ListagemSintetica, WideValuesKeepTheSeparatorsOnThePage) {
  CabecalhoSintetica c{"QUINVO | Q", "01/03/2024", "31/03/2024", true, ""};
  // One value shorter than the ten characters of the mask and one that fills them: 1.234,56 has
  // eight and gets two blanks in front, 123.456,78 has ten and gets none.
  std::vector<NotaSintetica> notas = {
      {"ACME", "10", "5102", "11.111.111/0001-11", {{"A", 2, 1234.56}, {"B", 1, 123456.78}}}};
  report::TRDprint r;
  ListagemSintetica(r, c, notas, {{"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "PARAFUSO", 3, 1234.56}});
  ASSERT_EQ(r.PaginaAtual(), 4);
  using testing::DesenhoAte;
  using testing::DesenhoEm;
  EXPECT_EQ(DesenhoEm(r, 0, 8, 78), "  1.234,56");
  EXPECT_EQ(DesenhoEm(r, 0, 9, 78), "123.456,78");
  // DesenhoAte looks for the text by the column it ends at, DesenhoEm by the column it starts at.
  // The quantity has to end at 76, just before the separator.
  EXPECT_EQ(DesenhoAte(r, 0, 8, 76), "2,0000");
  // The invoice total two lines below, under its rule.
  EXPECT_EQ(DesenhoEm(r, 0, 11, 78), "124.691,34");
  for (int l : {8, 9, 11}) EXPECT_EQ(DesenhoEm(r, 0, l, 77), "|") << l;
  // The code has 26 letters and is cut after 24, so Y and Z are dropped.
  EXPECT_EQ(DesenhoEm(r, 3, 5, 1), "ABCDEFGHIJKLMNOPQRSTUVWX");
  EXPECT_EQ(DesenhoEm(r, 3, 5, 19), "|");
  EXPECT_EQ(DesenhoAte(r, 3, 5, 84), "1.234,56");
  EXPECT_EQ(DesenhoEm(r, 3, 5, 77), "|");
}

// A product whose counted items give no quantity (a value-complement item:
// quantity 0, value 50,00) prints no line, but its value stays in the
// closing totals of the product section.
TEST(ListagemSintetica, ProductsWithoutQuantityStillAddToTheClosingTotals) {
  CabecalhoSintetica c{"QUINVO | Q", "01/03/2024", "31/03/2024", true, ""};
  report::TRDprint r;
  // The product totals are handed over ready made and do not depend on the invoices: with none at
  // all an administrator still gets the four pages.
  ListagemSintetica(r, c, {}, {{"P1", "PARAFUSO", 3, 15}, {"P2", "COMPLEMENTO", 0, 50}});
  ASSERT_EQ(r.PaginaAtual(), 4);
  std::string produtos;
  for (int l = 1; l <= 70; ++l) produtos += testing::Linha(r, 3, l) + "\n";
  EXPECT_NE(produtos.find("PARAFUSO"), std::string::npos);
  EXPECT_EQ(produtos.find("COMPLEMENTO"), std::string::npos);
  // Line 5 the product, 6 the rule, 7 the totals.
  EXPECT_EQ(testing::DesenhoAte(r, 3, 7, 76), "3,0000");
  // 15 of P1 and 50 of the unprinted P2 make 65,00, while the quantity stays at P1's 3 because P2
  // adds 0.
  EXPECT_EQ(testing::DesenhoAte(r, 3, 7, 84), "65,00");
}

// The period dialog answered with March 2024.
void MarcoDe2024(t::ScriptedDialogs& s) {
  // This only queues the answer. It has to come before the call of the routine, which opens the
  // dialog, and once for each call.
  s.Modal<core::TPeriodoForm1>([](core::TPeriodoForm1& p) {
    p.MaskEdit1->SetText("01/03/2024");
    p.MaskEdit2->SetText("31/03/2024");
    p.Close();
  });
}

TEST(ListagemSintetica, TheRoutineAsksThePeriodAndListsTheInvoices) {
  tabledata::BancoTeste banco({"Vendas", "VendasItens", "VendasCodFiscalOP", "CadClientes", "CadProdutos",
                               "Permissoes"});
  CodEmpresaAtual = 1;
  // The logged user decides which sections are printed. It is a global, so a name left by another
  // test would change the result.
  UsuarioLogado.clear();
  // The company as the main window's label shows it, blanks kept.
  const std::string empresa_antes = TextoEmpresa;
  // The second and third fields are printed, joined by " | ". The blank that ends the second is
  // kept, so the expected heading has two blanks before the bar.
  TextoEmpresa = "1|QUINVO COMERCIO |QUINVO|";
  // Puts the label back on leaving the test, also when an ASSERT returns early. It holds a
  // reference, so the saved text must be declared before it and outlive it.
  struct Restaura {
    const std::string& antes;
    ~Restaura() { TextoEmpresa = antes; }
  } restaura{empresa_antes};
  banco.Executa("INSERT INTO Vendas (NumeroVenda, CodEmpresa, Nome, NumeroNFe, DataEmissao, Situacao, TipoNF) VALUES "
                "(1, 1, 'ACME', '10', '2024-03-05', 'NF', 'S')");
  // The invoice's code is stored with a dot and the item's without; the sale has to be recognised
  // with both spellings.
  banco.Executa("INSERT INTO VendasCodFiscalOP (NumeroVenda, CodFiscalOP) VALUES (1, '5.102')");
  banco.Executa("INSERT INTO VendasItens (NumeroVenda, NumeroLanc, CodGrupo, CodProduto, Descricao, Quantidade, "
                "ValorTotalItem, Emissao, CFOP) VALUES (1, 1, 'G', 'P1', 'PARAFUSO', 4, 40, '2024-03-05', '5102')");
  // A later remittance of the same product: not counted, but its line is
  // the one read last.
  banco.Executa("INSERT INTO Vendas (NumeroVenda, CodEmpresa, Nome, NumeroNFe, DataEmissao, Situacao, TipoNF) VALUES "
                "(2, 1, 'ACME', '11', '2024-03-06', 'NF', 'S')");
  banco.Executa("INSERT INTO VendasCodFiscalOP (NumeroVenda, CodFiscalOP) VALUES (2, '5.910')");
  // If this line were counted the quantity would be 13 instead of 4. Its description is still the
  // one expected in the totals, since it is read last.
  banco.Executa("INSERT INTO VendasItens (NumeroVenda, NumeroLanc, CodGrupo, CodProduto, Descricao, Quantidade, "
                "ValorTotalItem, Emissao, CFOP) VALUES (2, 2, 'G', 'P1', 'PARAFUSO BRINDE', 9, 0, '2024-03-06', "
                "'5910')");
  banco.Executa("INSERT INTO CadProdutos (IdProduto, CodGrupo, CodProduto) VALUES (1, 'G', 'P1')");
  std::vector<std::string> textos;
  t::ScriptedDialogs s;
  MarcoDe2024(s);
  PreviaTexto(s, textos);
  ImprimeListagemSinteticaProdutos();
  // No period: no listing.
  s.Modal<core::TPeriodoForm1>([](core::TPeriodoForm1& p) { p.Close(); });
  // The dialog is closed with no dates typed. No preview is queued for this run, and textos must
  // still hold just the one from the first.
  ImprimeListagemSinteticaProdutos();
  s.ExpectAllUsed();
  ASSERT_EQ(textos.size(), 1u);
  EXPECT_NE(textos[0].find("ACME - NFe: 10"), std::string::npos) << textos[0];
  EXPECT_NE(textos[0].find("Empresa: QUINVO COMERCIO  | QUINVO\n"), std::string::npos) << textos[0];
  // The search for P1 starts at this heading, so a match among the invoices above cannot stand in
  // for the one in the totals.
  const std::size_t totalizacao = textos[0].find("TOTALIZAÇÃO POR PRODUTOS");
  ASSERT_NE(totalizacao, std::string::npos);
  // The preview's texts one per line: code, bar, description, bar, quantity.
  EXPECT_NE(textos[0].find("\nP1\n|\nPARAFUSO BRINDE\n|\n4,0000\n", totalizacao), std::string::npos)
      << textos[0].substr(totalizacao);
  EXPECT_TRUE(s.Texts("message").empty());
}


// Through the menu's routine: quantities and values with the machine's
// separators, the client's name and the description as stored (a leading
// blank kept, the cut counted from the stored text's start).
TEST(ListagemSintetica, TheNumbersFollowTheMachineAndTheTextsPrintAsStored) {
  tabledata::BancoTeste banco({"Vendas", "VendasItens", "VendasCodFiscalOP", "CadClientes", "CadProdutos",
                               "Permissoes"});
  CodEmpresaAtual = 1;
  UsuarioLogado.clear();
  // The client's name starts with a blank on purpose, as do the code and description of the item
  // below.
  banco.Executa("INSERT INTO Vendas (NumeroVenda, CodEmpresa, Nome, NumeroNFe, DataEmissao, Situacao, TipoNF) VALUES "
                "(1, 1, ' ACME', '10', '2024-03-05', 'NF', 'S')");
  banco.Executa("INSERT INTO VendasCodFiscalOP (NumeroVenda, CodFiscalOP) VALUES (1, '5.102')");
  banco.Executa("INSERT INTO VendasItens (NumeroVenda, NumeroLanc, CodGrupo, CodProduto, Descricao, Quantidade, "
                "ValorTotalItem, Emissao, CFOP) VALUES (1, 1, 'G', ' P1', ' PARAFUSO', 1234.5, 1234.56, "
                "'2024-03-05', '5102')");
  // Stored with the same leading blank as in the sale's item, so the two codes are equal.
  banco.Executa("INSERT INTO CadProdutos (IdProduto, CodGrupo, CodProduto) VALUES (1, 'G', ' P1')");
  struct Caso {
    const char* maquina;
    QLocale local;
    const char* quantidade;
    const char* valor;
    // The same value as the other machine would write it, which must not appear anywhere in the
    // text.
    const char* outro;
  };
  // The quantity has four decimals and no thousands separator, the value two decimals and a
  // separator, so 1234.5 gives 1234,5000 and 1234.56 gives 1.234,56 on the Brazilian machine.
  const Caso casos[] = {
      {"brasileira", report::testing::MaquinaBrasileira(), "1234,5000", "1.234,56", "1,234.56"},
      {"americana", report::testing::MaquinaAmericana(), "1234.5000", "1,234.56", "1.234,56"},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.maquina);
    // Has to exist before the routine formats its numbers, and lasts until the end of this pass of
    // the loop.
    report::testing::LocalDaMaquina maquina(k.local);
    std::vector<std::string> textos;
    t::ScriptedDialogs s;
    MarcoDe2024(s);
    PreviaTexto(s, textos);
    ImprimeListagemSinteticaProdutos();
    s.ExpectAllUsed();
    ASSERT_EQ(textos.size(), 1u);
    const std::string& texto = textos[0];
    // The line breaks on both sides pin the whole text, so a trimmed name would not match.
    EXPECT_NE(texto.find("\n ACME - NFe: 10\n"), std::string::npos) << texto;
    EXPECT_NE(texto.find("\n PARAFUSO\n"), std::string::npos) << texto;
    EXPECT_NE(texto.find(std::string("\n") + k.quantidade + "\n"), std::string::npos) << texto;
    EXPECT_NE(texto.find(k.valor), std::string::npos) << texto;
    EXPECT_EQ(texto.find(k.outro), std::string::npos) << texto;
    const std::size_t totalizacao = texto.find("TOTALIZAÇÃO POR PRODUTOS");
    ASSERT_NE(totalizacao, std::string::npos);
    // The blanks before P1 and PARAFUSO must survive in the totals too, and the quantity follows
    // the machine there as well.
    EXPECT_NE(texto.find("\n P1\n|\n PARAFUSO\n|\n" + std::string(k.quantidade) + "\n", totalizacao),
              std::string::npos)
        << texto.substr(totalizacao);
  }
}

TEST(ListagemSintetica, TheHiddenClientSettingReachesTheRoutine) {
  const fs::path raiz = fs::temp_directory_path() / "listagem-sintetica-oculto";
  // Clears what a run that stopped before its clean-up may have left.
  fs::remove_all(raiz);
  fs::create_directories(raiz);
  // Set before the setting is written, so that writing it and the routine's later reading use the
  // same temporary root.
  paths::SetRoot(raiz);
  core::GravaConfiguracao("ClienteOcultoListagem", "11.222.333/0001-81");
  tabledata::BancoTeste banco({"Vendas", "VendasItens", "VendasCodFiscalOP", "CadClientes", "CadProdutos",
                               "Permissoes"});
  CodEmpresaAtual = 1;
  // This document equals the setting. The sales below carry only the client's number and name, so
  // the routine has to get from NumeroCli 7 to the document through this table.
  banco.Executa("INSERT INTO CadClientes (CodCliente, Nome, CPF_CNPJ) VALUES (7, 'OCULTA', '11.222.333/0001-81')");
  banco.Executa("INSERT INTO CadClientes (CodCliente, Nome, CPF_CNPJ) VALUES (8, 'VISIVEL', '44.555.666/0001-99')");
  // Sale 1 goes to client 7 as invoice 11 and sale 2 to client 8 as invoice 12, the number being a
  // 1 followed by n. Apart from that the two are alike, so only the client can make a difference.
  for (int v : {1, 2}) {
    const std::string n = std::to_string(v);
    banco.Executa("INSERT INTO Vendas (NumeroVenda, CodEmpresa, NumeroCli, Nome, NumeroNFe, DataEmissao, Situacao, "
                  "TipoNF) VALUES (" + n + ", 1, " + (v == 1 ? "7, 'OCULTA'" : "8, 'VISIVEL'") + ", '1" + n +
                  "', '2024-03-05', 'NF', 'S')");
    // No row goes into VendasCodFiscalOP in this test; the invoices must be listed as sales
    // without one.
    banco.Executa("INSERT INTO VendasItens (NumeroVenda, NumeroLanc, CodGrupo, CodProduto, Descricao, Quantidade, "
                  "ValorTotalItem, Emissao, CFOP) VALUES (" + n + ", 1, 'G', 'P1', 'PARAFUSO', 1, 10, '2024-03-05', "
                  "'5102')");
  }
  banco.Executa("INSERT INTO Permissoes (Usuario, Administrador) VALUES ('ANA', 'Não')");
  banco.Executa("INSERT INTO Permissoes (Usuario, Administrador) VALUES ('CHEFE', 'Sim')");
  std::vector<std::string> textos;
  t::ScriptedDialogs s;
  // The order matters: each run adds one preview text, so element 0 is ANA's and element 1 is
  // CHEFE's.
  for (const char* usuario : {"ANA", "CHEFE"}) {
    UsuarioLogado = usuario;
    MarcoDe2024(s);
    PreviaTexto(s, textos);
    ImprimeListagemSinteticaProdutos();
  }
  s.ExpectAllUsed();
  // The globals and the folder are put back before the checks, since a failing ASSERT leaves the
  // test at once and would skip anything after it.
  UsuarioLogado.clear();
  paths::ResetRoot();
  fs::remove_all(raiz);
  ASSERT_EQ(textos.size(), 2u);
  // The user who is not an administrator does not see the hidden client.
  EXPECT_EQ(textos[0].find("OCULTA - NFe: 11"), std::string::npos) << textos[0];
  EXPECT_NE(textos[0].find("VISIVEL - NFe: 12"), std::string::npos) << textos[0];
  // The administrator's listing shows that the invoice is in the data, so its absence from the
  // first text comes from the rule and not from a missing row.
  EXPECT_NE(textos[1].find("OCULTA - NFe: 11"), std::string::npos) << textos[1];
}

}  // namespace
}  // namespace quinvo::reports
