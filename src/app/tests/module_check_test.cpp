// The screens the program holds, checked on the program itself: every main
// menu item, shortcut button and invoicing-hub button of a subsystem that is
// built opens a registered form, and every registered form opens through
// the menu's own path without an error box or a crash.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/tests/program_process.h"
#include "platform/db/fb_connection.h"

namespace {

namespace fs = std::filesystem;
using namespace quinvo::app::testing;

// The forms whose subsystems are not built yet: their items open the "not
// in this version" placeholder. Shorten this list as they come; a class
// here that the program registers fails the test.
const std::set<std::string> kAguardando = {};

using Linha = std::vector<std::string>;

std::vector<Linha> Linhas(const std::string& texto) {
  std::vector<Linha> out;
  std::istringstream in(texto);
  std::string l;
  while (std::getline(in, l)) {
    Linha campos;
    std::string campo;
    std::istringstream c(l);
    while (std::getline(c, campo, '\t')) campos.push_back(campo);
    if (!l.empty() && l.back() == '\t') campos.emplace_back();
    if (!campos.empty()) out.push_back(std::move(campos));
  }
  return out;
}

std::string Campo(const Linha& l, std::size_t i) { return i < l.size() ? l[i] : std::string(); }

class ProgramScreens : public ::testing::Test {
 protected:
  TempDir t;
  // The first start makes the database; with a default company in it the
  // start-up then runs its whole way before each check.
  void SetUp() override {
    ASSERT_TRUE(fs::exists(kProgram)) << kProgram;
    const Result r = RunProgram(kProgram, Env(t), t.path);
    ASSERT_EQ(r.code, 0) << r.err;
    quinvo::db::FbConnection c;
    c.Database = (t.path / "root" / "Dados" / "DADOS_Quinvo.FDB").string();
    c.Password = "masterkey";
    c.Connect();
    c.ExecuteDirect(
        "insert into CadEmpresas (CodEmpresa, RazaoSocial, NomeFantasia, CNPJ, UF, RegimeTributario, Padrao) "
        "values (1, 'EMPRESA TESTE', 'FANTASIA', '11.222.333/0001-81', 'SP', '3 - REGIME NORMAL', 'S')");
    c.Disconnect();
  }
  Result Run(std::vector<std::string> extra) {
    std::vector<std::string> env = Env(t);
    env.insert(env.end(), extra.begin(), extra.end());
    return RunProgram(kProgram, env, t.path);
  }
};

TEST_F(ProgramScreens, EveryItemOfABuiltSubsystemOpensARegisteredForm) {
  const fs::path lista = t.path / "modulos.txt";
  const Result r = Run({"QUINVO_LISTAR_MODULOS=" + lista.string()});
  ASSERT_EQ(r.code, 0) << r.err;
  const std::vector<Linha> linhas = Linhas(ReadFile(lista));
  ASSERT_FALSE(linhas.empty());
  EXPECT_EQ(linhas.back(), Linha{"fim"});

  std::set<std::string> registrados;
  for (const Linha& l : linhas)
    if (l[0] == "modulo") registrados.insert(Campo(l, 1));
  // A sample of every kind of library the program links whole.
  for (const char* c : {"TSobreForm1", "TCadClientesForm1", "TCadFornecedoresForm1", "TCadTransportadorasForm1",
                        "TMenuCadTransportadorasForm1", "TCadTransportadorasImportarForm1", "TCadEmpresasForm1", "TCadNCMForm1",
                        "TCadVendedoresForm1",
                        "TMenuCadProdutosForm1", "TLocalizarGruposForm1", "TUsuarioForm1", "TBackupForm1", "TCustomizacaoForm1",
                        "TMenuVendasForm1", "TVendas1Form1", "TVendasCalcularNFeForm1", "TMenuEmpresaForm1"})
    EXPECT_TRUE(registrados.count(c)) << c;

  // Opens a registered form, or its subsystem is on the one waiting list.
  std::set<std::string> usados;
  auto confere = [&](const std::string& onde, const std::string& classe) {
    usados.insert(classe);
    if (kAguardando.count(classe)) return;
    EXPECT_TRUE(registrados.count(classe)) << onde << " opens " << classe << ", which nobody registered";
  };
  // The classes of the items that run a routine of their own.
  std::set<std::string> rotinas;
  int menus = 0, atalhos = 0, hub = 0, paginas = 0;
  for (const Linha& l : linhas) {
    if (l[0] == "menu") {
      ++menus;
      if (Campo(l, 4) == "rotina") {
        rotinas.insert(Campo(l, 3));
        EXPECT_FALSE(kAguardando.count(Campo(l, 3)))
            << "menu \"" << Campo(l, 2) << "\" runs " << Campo(l, 3) << " now: take it off the waiting list";
        continue;
      }
      EXPECT_EQ(Campo(l, 4), "form") << Campo(l, 2);
      confere("menu \"" + Campo(l, 2) + "\"", Campo(l, 3));
    } else if (l[0] == "atalho") {
      ++atalhos;
      EXPECT_FALSE(Campo(l, 3).empty()) << "shortcut \"" << Campo(l, 1) << "\" calls " << Campo(l, 2)
                                        << ", which no menu item has";
      if (Campo(l, 5) == "rotina") continue;
      confere("shortcut \"" + Campo(l, 1) + "\"", Campo(l, 4));
    } else if (l[0] == "hub") {
      ++hub;
      confere("hub button \"" + Campo(l, 2) + "\"", Campo(l, 3));
    } else if (l[0] == "pagina") {
      ++paginas;
      EXPECT_EQ(Campo(l, 2), "sim") << "the sales wizard lacks its page " << Campo(l, 1);
    }
  }
  EXPECT_GE(menus, 50);
  EXPECT_GE(atalhos, 50);
  EXPECT_EQ(hub, 13);
  EXPECT_EQ(paginas, 2);
  // The report routines the menu names run from their items.
  for (const char* r : {"ImprimeListagemSinteticaProdutos", "ImprimeMovimentacaoEstoque"}) EXPECT_TRUE(rotinas.count(r)) << r;
  // The list only holds what is still missing and still reachable.
  for (const std::string& c : kAguardando) {
    EXPECT_FALSE(registrados.count(c)) << c << " is built now: take it off the waiting list";
    EXPECT_TRUE(usados.count(c)) << c << " is no item's class";
  }
}

TEST_F(ProgramScreens, EveryRegisteredFormOpensAndClosesWithoutAnErrorOrACrash) {
  const fs::path relatorio = t.path / "abertura.txt";
  // A run that dies names the class it was opening; the next run goes on
  // after it.
  std::vector<std::string> quebras;
  std::string apos;
  std::vector<Linha> linhas;
  for (int rodada = 0; rodada < 60; ++rodada) {
    const Result r = Run({"QUINVO_ABRIR_MODULOS=" + relatorio.string(), "QUINVO_ABRIR_MODULOS_APOS=" + apos});
    linhas = Linhas(ReadFile(relatorio));
    if (!linhas.empty() && linhas.back() == Linha{"fim"}) {
      EXPECT_EQ(r.code, 0) << r.err;
      break;
    }
    std::string aberto;
    for (const Linha& l : linhas)
      if (l[0] == "abrindo") aberto = Campo(l, 1);
    ASSERT_FALSE(aberto.empty()) << "the run died before opening anything:\n" << r.err;
    ASSERT_NE(aberto, apos) << r.err;
    const std::size_t fim = r.err.size() > 4000 ? r.err.size() - 4000 : 0;
    quebras.push_back(aberto + " (exit " + std::to_string(r.code) + "):\n" + r.err.substr(fim));
    apos = aberto;
  }
  ASSERT_FALSE(linhas.empty());
  ASSERT_EQ(linhas.back(), Linha{"fim"});

  std::vector<std::string> erros, abertos;
  std::set<std::string> ok;
  for (const Linha& l : linhas) {
    if (l[0] == "abrindo") abertos.push_back(Campo(l, 1));
    if (l[0] == "ok") ok.insert(Campo(l, 1));
    if (l[0] == "erro") erros.push_back(Campo(l, 1) + ": " + Campo(l, 2));
    // Closing the customization runs the start-up again: still no download
    // box without a file store.
    if (l[0] == "aviso") {
      EXPECT_EQ(Campo(l, 2).find("Falha ao baixar"), std::string::npos) << Campo(l, 1);
    }
  }
  EXPECT_GE(abertos.size(), 30u);
  for (const std::string& q : quebras) ADD_FAILURE() << "crashed while opening " << q;
  for (const std::string& e : erros) ADD_FAILURE() << "error box: " << e;
  // Every class opened has its outcome: ok, an error box or the crash.
  std::set<std::string> com_resultado = ok;
  for (const Linha& l : linhas)
    if (l[0] == "erro") com_resultado.insert(Campo(l, 1));
  for (const std::string& q : quebras) com_resultado.insert(q.substr(0, q.find(' ')));
  for (const std::string& c : abertos) EXPECT_TRUE(com_resultado.count(c)) << c << " has no outcome";
}

}  // namespace
