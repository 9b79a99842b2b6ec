/*
 * Runs the lookup against FakeIBGE, a replacement transport that maps a path to a canned body and
 * records what was asked, so a test can check both the results and the downloads made for them.
 * Novo joins a fake to a lookup and points it at a cache file in the running test's own folder; a
 * second lookup from Novo therefore starts from what the first one wrote. The fake must be
 * declared before the lookup, because the installed fetch keeps a pointer to it. Other tests call
 * the line format, the answer reader and the state list directly, without a transport.
 */
#include "dfe/states/ibge.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/codec/compress.h"
#include "platform/os/paths.h"
#include "platform/base/testing/test_output.h"

namespace quinvo::dfe {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

const std::string kHost = "http://ibge.test";

// The 27 states, deliberately usable as unsorted input: the order is not by code (12, 27, 16,
// ...), so a search by code has to sort first.
const std::vector<std::pair<int, std::string>> kUFs = {
    {12, "AC"}, {27, "AL"}, {16, "AP"}, {13, "AM"}, {29, "BA"}, {23, "CE"}, {53, "DF"},
    {32, "ES"}, {52, "GO"}, {21, "MA"}, {51, "MT"}, {50, "MS"}, {31, "MG"}, {15, "PA"},
    {25, "PB"}, {41, "PR"}, {26, "PE"}, {22, "PI"}, {33, "RJ"}, {24, "RN"}, {43, "RS"},
    {11, "RO"}, {14, "RR"}, {42, "SC"}, {35, "SP"}, {28, "SE"}, {17, "TO"}};

// quantos must not exceed the 27 entries of kUFs. The states share one region, which is why even
// the cache line of RJ or SP ends in "SE|Sudeste" before its figures.
std::string EstadosJson(size_t quantos = 27) {
  Json a = Json::array();
  for (size_t i = 0; i < quantos; ++i) {
    const auto& [cod, uf] = kUFs[i];
    a.push_back({{"id", cod},
                 {"sigla", uf},
                 {"nome", uf == "SP" ? "São Paulo" : "Estado " + uf},
                 {"regiao", {{"id", 3}, {"sigla", "SE"}, {"nome", "Sudeste"}}}});
  }
  return a.dump();
}

// The state can be read from two places in a municipality. With soRegiaoImediata the microrregiao
// is null and the UF is found only under regiao-imediata, so a reader that knows just the first
// path would lose the state.
Json Municipio(int cod, const std::string& nome, int codUF, const std::string& uf,
               bool soRegiaoImediata = false) {
  Json ufj = {{"id", codUF}, {"sigla", uf}, {"nome", "x"}};
  Json m = {{"id", cod}, {"nome", nome}};
  if (soRegiaoImediata) {
    m["microrregiao"] = nullptr;
  } else {
    m["microrregiao"] = {{"id", 1}, {"mesorregiao", {{"id", 1}, {"UF", ufj}}}};
  }
  m["regiao-imediata"] = {{"id", 1}, {"regiao-intermediaria", {{"id", 1}, {"UF", ufj}}}};
  return m;
}

// Santos, with the lower code, comes after São Paulo, so the cache lines show whether the list was
// sorted by code. Sorocaba is the entry without a microrregiao.
Json MunicipiosSP() {
  return Json::array({Municipio(3550308, "São Paulo", 35, "SP"), Municipio(3548500, "Santos", 35, "SP"),
                      Municipio(3550407, "São Pedro", 35, "SP"),
                      Municipio(3552205, "Sorocaba", 35, "SP", true)});
}

Json MunicipiosRS() {
  return Json::array({Municipio(4318804, "São Paulo das Missões", 43, "RS"),
                      Municipio(4314902, "Porto Alegre", 43, "RS")});
}

Json MunicipiosRJ() { return Json::array({Municipio(3304557, "Rio de Janeiro", 33, "RJ")}); }

// Every answer given is also left in test-output/ibge/answers/ (the fuzz
// harness of the readers starts from them).
void GuardaResposta(const std::string& path, const std::string& corpo) {
  // The path becomes a flat file name: separators and query characters turn into "_", since a "/"
  // would name a folder. Asking the same path again overwrites the earlier copy.
  std::string nome = path;
  for (char& c : nome)
    if (c == '/' || c == '?' || c == '&' || c == '|' || c == '=') c = '_';
  const fs::path dir = quinvo::test_output::Folder("ibge/answers");
  std::ofstream(dir / (nome + ".json"), std::ios::binary) << corpo;
}

// Canned answers by path; records every URL asked.
class FakeIBGE {
 public:
  FakeIBGE() {
    routes["/api/v1/localidades/estados/"] = EstadosJson();
    routes["/api/v1/localidades/estados/35/municipios"] = MunicipiosSP().dump();
    routes["/api/v1/localidades/estados/43/municipios"] = MunicipiosRS().dump();
    routes["/api/v1/localidades/estados/33/municipios"] = MunicipiosRJ().dump();
    // The full list has 31 municipalities: 4 of SP, 2 of RS, 1 of RJ and one "Capital" for each of
    // the other 24 states. Their codes keep the state in the first two digits, e.g. 12 * 100000 +
    // 10 = 1200010.
    Json todos = MunicipiosSP();
    for (auto& m : MunicipiosRS()) todos.push_back(m);
    for (auto& m : MunicipiosRJ()) todos.push_back(m);
    for (const auto& [cod, uf] : kUFs)
      if (cod != 35 && cod != 43 && cod != 33) todos.push_back(Municipio(cod * 100000 + 10, "Capital " + uf, cod, uf));
    routes["/api/v1/localidades/municipios"] = todos.dump();
  }

  // The lambda reads routes and fail through this at call time, so a test may change either after
  // the lookup was built.
  TFiscIBGEFetch Fetch() {
    return [this](const std::string& url, const std::vector<std::string>& headers) {
      // Throws before the path is recorded: an attempted download shows as an exception, not as an
      // entry in paths.
      if (fail) throw quinvo::Exception("sem rede");
      EXPECT_EQ(url.rfind(kHost, 0), 0u) << url;
      const std::string path = url.substr(kHost.size());
      paths.push_back(path);
      lastHeaders = headers;
      auto it = routes.find(path);
      // A path without a route answers 404, so erasing a route is how a test provokes an HTTP
      // error.
      if (it == routes.end()) return TFiscIBGEResposta{404, "not found", "text/html"};
      GuardaResposta(path, it->second);
      return TFiscIBGEResposta{200, it->second, "application/json;charset=UTF-8"};
    };
  }

  int Count(const std::string& path) const {
    int n = 0;
    for (const auto& p : paths)
      if (p == path) ++n;
    return n;
  }

  std::map<std::string, std::string> routes;
  std::vector<std::string> paths;
  std::vector<std::string> lastHeaders;
  bool fail = false;
};

class IBGETest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder carries the test's name and is emptied first, so neither another test nor an
    // aborted earlier run can leave a cache file that changes the number of downloads.
    dir_ = quinvo::test_output::Folder() /
           ("ibge_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    cache_ = (dir_ / "FiscIBGE.txt").string();
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::unique_ptr<TFiscIBGE> Novo(FakeIBGE& fake) {
    auto ibge = std::make_unique<TFiscIBGE>();
    ibge->Host = kHost;
    ibge->SetCacheArquivo(cache_);
    ibge->SetFetch(fake.Fetch());
    return ibge;
  }

  // Gives an empty list when the file does not exist, so a comparison of lines also fails on a
  // cache that was never written.
  std::vector<std::string> CacheLines() const {
    std::ifstream in(cache_);
    std::vector<std::string> lines;
    std::string l;
    while (std::getline(in, l)) lines.push_back(l);
    return lines;
  }

  fs::path dir_;
  std::string cache_;
};

TEST_F(IBGETest, LookupByCodeLoadsOnlyThatState) {
  FakeIBGE fake;
  auto ibge = Novo(fake);
  int buscas = 0;
  ibge->SetOnBuscaEfetuada([&](quinvo::TObject*) { ++buscas; });

  ASSERT_EQ(ibge->BuscarPorCodigo(3550308), 1);
  EXPECT_EQ(ibge->Cidades().Objects(0).Municipio(), "São Paulo");
  EXPECT_EQ(ibge->Cidades().Objects(0).UF(), "SP");
  EXPECT_EQ(ibge->Cidades().Objects(0).CodUF(), 35);
  // The state comes from the code, 3550308 / 100000 = 35. The lookup needs the state list to check
  // that code and then asks for the municipalities of 35 alone.
  EXPECT_EQ(fake.paths, (std::vector<std::string>{"/api/v1/localidades/estados/",
                                                  "/api/v1/localidades/estados/35/municipios"}));
  EXPECT_EQ(ibge->ListaCidades().Count(), 4);

  // the state is loaded: no new download; a city of the state that is not
  // listed finds nothing
  EXPECT_EQ(ibge->BuscarPorCodigo(3552205), 1);
  EXPECT_EQ(ibge->Cidades().Objects(0).UF(), "SP");  // read from regiao-imediata
  EXPECT_EQ(ibge->BuscarPorCodigo(3599999), 0);
  // a code of six digits names its state by its first two digits as well
  EXPECT_EQ(ibge->BuscarPorCodigo(355030), 0);
  EXPECT_EQ(fake.paths.size(), 2u);
  // The event fires once per lookup, also when nothing is found: the four calls so far returned 1,
  // 1, 0 and 0.
  EXPECT_EQ(buscas, 4);

  EXPECT_EQ(ibge->BuscarPorUF(" sp "), 4);
  EXPECT_EQ(ibge->UFToCodUF("rj"), 33);
  // An unknown UF gives -1 here, while ObterCidades raises an exception for the same text.
  EXPECT_EQ(ibge->UFToCodUF("XX"), -1);

  // the cache: the state line, then its municipalities by code
  EXPECT_EQ(CacheLines(), (std::vector<std::string>{
                              "35|SP|São Paulo|SE|Sudeste|0|0",
                              "3548500|Santos|35|SP|0|0",
                              "3550308|São Paulo|35|SP|0|0",
                              "3550407|São Pedro|35|SP|0|0",
                              "3552205|Sorocaba|35|SP|0|0",
                          }));
}

TEST_F(IBGETest, ErrorsOfTheLookups) {
  FakeIBGE fake;
  auto ibge = Novo(fake);
  struct Case {
    std::function<void()> call;
    std::string msg;
  };
  // Both lengths of code lead to state 10, which is not in the list: 1000001 / 100000 = 10 with
  // seven digits and 100001 / 10000 = 10 with six. The name and UF cases show that blanks are
  // trimmed before the check, as " ZZ " is reported as "ZZ".
  const std::vector<Case> cases = {
      {[&] { ibge->BuscarPorCodigo(1000001); }, "Código da UF: 10 inválido"},
      {[&] { ibge->BuscarPorCodigo(100001); }, "Código da UF: 10 inválido"},
      {[&] { ibge->BuscarPorCodigo(0); }, "Código do Município deve ser informado"},
      {[&] { ibge->ObterCidades(std::string_view("XX")); }, "UF: XX inválida"},
      {[&] { ibge->BuscarPorNome("   "); }, "Nome do Município deve ser informado"},
      {[&] { ibge->BuscarPorNome("Santos", " ZZ "); }, "UF ZZ não encontrada"},
      {[&] { ibge->SalvarCidades(std::string("  "), true); }, "Nome do Arquivo não informado"},
  };
  for (const auto& c : cases) {
    // EFiscIBGEHTTPError does not derive from EFiscIBGEException, so a transport error in place of
    // the expected validation error escapes this catch and fails the test.
    try {
      c.call();
      ADD_FAILURE() << "no exception for " << c.msg;
    } catch (const EFiscIBGEException& e) {
      EXPECT_EQ(e.Message(), c.msg);
    }
  }
  // an HTTP answer outside 200-299 raises its own error
  fake.routes.erase("/api/v1/localidades/estados/33/municipios");
  // The states are already in memory from the cases above, so the request that meets the 404 is
  // the one for the municipalities of 33.
  EXPECT_THROW(ibge->BuscarPorcUF(33), EFiscIBGEHTTPError);

  // With no states in memory SalvarCache raises an error instead of writing a file.
  TFiscIBGE vazio;
  vazio.SetCacheArquivo(cache_);
  try {
    vazio.SalvarCache();
    ADD_FAILURE();
  } catch (const EFiscIBGEException& e) {
    EXPECT_EQ(e.Message(), "Tabelas de UF não está na memória");
  }
}

TEST_F(IBGETest, SearchByName) {
  FakeIBGE fake;
  auto ibge = Novo(fake);
  ibge->SetIgnorarCaixaEAcentos(true);

  // A search that is not exact matches by prefix: "sao paulo" also finds "sao paulo das missoes".
  // Results come in key order, so the shorter key is first.
  EXPECT_EQ(ibge->BuscarPorNome("Sao Paulo", "", false), 2);
  EXPECT_EQ(fake.Count("/api/v1/localidades/municipios"), 1);
  EXPECT_EQ(ibge->Cidades().Objects(0).CodMunicipio(), 3550308);
  EXPECT_EQ(ibge->Cidades().Objects(1).CodMunicipio(), 4318804);

  EXPECT_EQ(ibge->BuscarPorNome("SAO PAULO", "", true), 1);
  EXPECT_EQ(ibge->Cidades().Objects(0).Municipio(), "São Paulo");

  // The UF filters the matches: SP has two names beginning with "sao", and neither may be counted
  // for RS.
  EXPECT_EQ(ibge->BuscarPorNome("sao", "RS", false), 1);
  EXPECT_EQ(ibge->Cidades().Objects(0).UF(), "RS");
  EXPECT_EQ(ibge->BuscarPorNome("são paulo", "RS", true), 0);  // only SP has it exactly
  // Find without Exact returns the first entry not less than the key. For "zzz" that is Count(),
  // which must not be used as an index; for "sao pb" it is a real entry whose key must still be
  // compared with the prefix.
  EXPECT_EQ(ibge->BuscarPorNome("zzz", "", false), 0);       // after the last name
  EXPECT_EQ(ibge->BuscarPorNome("sao pb", "", false), 0);    // "sao pedro" follows
  // One download of the full list serves all these searches, including those limited to a state.
  EXPECT_EQ(fake.Count("/api/v1/localidades/municipios"), 1);

  // without the option the key is the name itself
  auto exato = Novo(fake);
  exato->SetCacheArquivo("");
  // Here the key keeps case and accents, so "São P" matches São Paulo and São Pedro, while "sao
  // paulo" matches nothing.
  EXPECT_EQ(exato->BuscarPorNome("São P", "SP", false), 2);
  EXPECT_EQ(exato->BuscarPorNome("sao paulo", "SP", false), 0);
  // switching the option rebuilds the keys of the lists in memory
  exato->SetIgnorarCaixaEAcentos(true);
  // Keys built under the old setting would still hold "São Paulo" and give 0. Missões matches the
  // prefix too but belongs to RS, hence 1.
  EXPECT_EQ(exato->BuscarPorNome("sao paulo", "SP", false), 1);
}

TEST_F(IBGETest, CacheServesTheNextInstance) {
  {
    FakeIBGE fake;
    auto ibge = Novo(fake);
    // Loading the municipalities writes the cache as well; no SalvarCache call is needed.
    ibge->ObterCidades();
    ASSERT_TRUE(fs::exists(cache_));
  }
  FakeIBGE offline;
  // From here a download attempt throws, so the lookups below can succeed only from the cache
  // file.
  offline.fail = true;
  auto ibge = Novo(offline);
  EXPECT_EQ(ibge->BuscarPorCodigo(4314902), 1);
  EXPECT_EQ(ibge->Cidades().Objects(0).Municipio(), "Porto Alegre");
  EXPECT_EQ(ibge->BuscarPorNome("Rio", "RJ"), 1);
  // The 27 states less SP, RS and RJ, which have named municipalities, leave 24 capitals.
  EXPECT_EQ(ibge->BuscarPorNome("Capital", ""), 24);
  EXPECT_EQ(ibge->ListaUFs().Count(), 27);
  EXPECT_TRUE(offline.paths.empty());
}

TEST_F(IBGETest, PartialCacheDownloadsTheStatesAndKeepsItsOwn) {
  {
    std::ofstream out(cache_);
    // Two of these lines are unusable: one has a single field, the other has the seven fields of a
    // state but letters where the figures belong. Reading must go on past them, as Santos comes
    // last; its area also has a decimal comma.
    out << "35|SP|São Paulo|SE|Sudeste|248219.481|46024937\n"
        << "3550308|São Paulo|35|SP|1521.11|12325232\n"
        << "line that does not parse\n"
        << "99|XX|bad|x|y|z|w\n"
        << "3548500|Santos|35|SP|281,033|433656\n";
  }
  FakeIBGE fake;
  auto ibge = Novo(fake);
  ibge->ObterUFs();
  // A cache with one state does not count as the full list, so the states are still downloaded.
  EXPECT_EQ(fake.Count("/api/v1/localidades/estados/"), 1);
  ASSERT_EQ(ibge->ListaUFs().Count(), 27);
  // The download replaces the state records, so the mark that SP has its municipalities must be
  // carried over; without it the lookup of Santos would download SP again. Find by code may
  // reorder the list, so its index is used at once and not kept.
  EXPECT_TRUE(ibge->ListaUFs().Objects(ibge->ListaUFs().Find(35)).CidadesCarregadas());
  EXPECT_FALSE(ibge->ListaUFs().Objects(ibge->ListaUFs().Find(33)).CidadesCarregadas());
  EXPECT_EQ(ibge->ListaCidades().Count(), 2);

  EXPECT_EQ(ibge->BuscarPorCodigo(3548500), 1);
  EXPECT_DOUBLE_EQ(ibge->Cidades().Objects(0).Area(), 281.033);
  EXPECT_EQ(ibge->Cidades().Objects(0).Populacao(), 433656);
  EXPECT_EQ(fake.Count("/api/v1/localidades/estados/35/municipios"), 0);

  EXPECT_EQ(ibge->BuscarPorcUF(33), 1);
  EXPECT_EQ(fake.Count("/api/v1/localidades/estados/33/municipios"), 1);
  const auto lines = CacheLines();
  // RJ and its one municipality, then SP and its two. States whose municipalities are not loaded
  // get no line, although all 27 are in memory.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "33|RJ|Estado RJ|SE|Sudeste|0|0");
  // The state's figures are back to 0 because its record was read anew from the service. The
  // municipalities were not downloaded again and keep theirs, with the decimal comma now written
  // as a point.
  EXPECT_EQ(lines[2], "35|SP|São Paulo|SE|Sudeste|0|0");
  EXPECT_EQ(lines[3], "3548500|Santos|35|SP|281.033|433656");
}

TEST_F(IBGETest, CacheExpiry) {
  struct Case {
    int dias;
    bool baixa;
  };
  for (const Case c : {Case{31, true}, Case{29, false}}) {
    {
      FakeIBGE fake;
      auto ibge = Novo(fake);
      ibge->ObterCidades();
    }
    // The extra hour keeps the age clear of a day boundary: 31 days and 1 h is past the limit of
    // 30 days, 29 days and 1 h is within it.
    fs::last_write_time(cache_, fs::file_time_type::clock::now() - std::chrono::hours(24 * c.dias + 1));
    // A new fake starts with no recorded paths, so the count below covers the second lookup alone.
    FakeIBGE fake;
    auto ibge = Novo(fake);
    ibge->SetCacheDiasValidade(30);
    ibge->ObterCidades();
    EXPECT_EQ(fake.Count("/api/v1/localidades/municipios"), c.baixa ? 1 : 0) << c.dias;
    // Holds in both cases: a valid file is kept, and an expired one is written again after the
    // download.
    EXPECT_TRUE(fs::exists(cache_));
  }
}

TEST_F(IBGETest, CacheEvents) {
  FakeIBGE fake;
  auto ibge = Novo(fake);
  int gravacoes = 0;
  ibge->SetOnGravarCache([&](quinvo::TStrings& linhas, bool& tratado) {
    ++gravacoes;
    EXPECT_GT(linhas.Count(), 0);
    // Setting tratado means the handler has stored the lines itself, so the lookup must not write
    // the file.
    tratado = true;
  });
  ibge->BuscarPorcUF(35);
  EXPECT_EQ(gravacoes, 1);
  EXPECT_FALSE(fs::exists(cache_));

  FakeIBGE outro;
  auto lido = Novo(outro);
  lido->SetOnLerCache([](quinvo::TStrings& linhas, bool& tratado) {
    linhas.Add("43|RS|Rio Grande do Sul|S|Sul|0|0");
    linhas.Add("4314902|Porto Alegre|43|RS|0|0");
    tratado = true;
  });
  EXPECT_EQ(lido->BuscarPorNome("Porto", "RS"), 1);
  // The state line followed by its municipality marks RS as loaded, so its municipalities are not
  // requested. Requests for the list of states are not checked here.
  EXPECT_EQ(outro.Count("/api/v1/localidades/estados/43/municipios"), 0);

  // lines the event gives without taking the reading over are read as well
  // when there is no cache file
  FakeIBGE terceiro;
  auto semArquivo = Novo(terceiro);
  // Guards the premise of the case: the handler leaves tratado false, and the lines must count
  // even though no file can supply any.
  ASSERT_FALSE(fs::exists(cache_));
  semArquivo->SetOnLerCache([](quinvo::TStrings& linhas, bool&) {
    linhas.Add("43|RS|Rio Grande do Sul|S|Sul|0|0");
    linhas.Add("4314902|Porto Alegre|43|RS|0|0");
  });
  EXPECT_EQ(semArquivo->BuscarPorNome("Porto", "RS"), 1);
  EXPECT_EQ(terceiro.Count("/api/v1/localidades/estados/43/municipios"), 0);
}

TEST_F(IBGETest, BareCacheNameLivesInTheProgramFolder) {
  // Must come before the first lookup, because the bare name is resolved against the program
  // folder when the cache is used.
  paths::SetRoot(dir_ / "root");
  FakeIBGE fake;
  auto ibge = Novo(fake);
  ibge->SetCacheArquivo("FiscIBGE.txt");
  ibge->BuscarPorcUF(35);
  // The property has changed from the bare name to the full one, so code that compares it with
  // what was set must expect that.
  EXPECT_EQ(fs::path(ibge->CacheArquivo()), paths::ExeDir() / "FiscIBGE.txt");
  EXPECT_TRUE(fs::exists(paths::ExeDir() / "FiscIBGE.txt"));

  // A Windows path is translated through paths: the file ends up in the TMP folder under the root
  // set above.
  ibge->SetCacheArquivo("C:\\Quinvo\\TMP\\ibge.txt");
  ibge->SalvarCache();
  EXPECT_TRUE(fs::exists(paths::Sub("TMP") / "ibge.txt"));

  const std::string copia = (dir_ / "copia.txt").string();
  // Without Overwrite the first call succeeds because the file is new; the same call again must
  // raise an error and leave the copy alone.
  ibge->SalvarCidades(copia, false);
  try {
    ibge->SalvarCidades(copia, false);
    ADD_FAILURE();
  } catch (const EFiscIBGEException& e) {
    EXPECT_EQ(e.Message(), "Arquivo " + copia + " já existente");
  }
  ibge->SalvarCidades(copia, true);
  // The root belongs to paths and not to the fixture; left in place it would point later tests to
  // a folder that TearDown removes.
  paths::ResetRoot();
}

TEST_F(IBGETest, Figures) {
  FakeIBGE fake;
  auto ibge = Novo(fake);
  // 30 municipalities of RJ: the figures go 25 at a time
  Json rj = Json::array();
  // Steps of 10 keep the codes distinct after the last digit is dropped, since the figures name
  // municipalities by six digits: 3300100 becomes 330010 and 3300110 becomes 330011.
  for (int i = 0; i < 30; ++i) rj.push_back(Municipio(3300100 + i * 10, "Cidade " + std::to_string(i), 33, "RJ"));
  fake.routes["/api/v1/localidades/estados/33/municipios"] = rj.dump();
  std::string lote1, lote2;
  // Builds the two expected URLs: 25 codes, then the remaining 5, in seven digits and with a "|"
  // after each, the last included. A different batch size or separator would meet a 404.
  for (int i = 0; i < 30; ++i) (i < 25 ? lote1 : lote2) += std::to_string(3300100 + i * 10) + "|";
  const std::string base = "/api/v1/pesquisas/indicadores/29167|29171/resultados/";
  // The area has two years and the value of 2022 is the one taken. Codes and values appear both as
  // text and as numbers, and the population 1234.9 is cut to 1234, not rounded.
  Json fig = Json::array({{{"id", 29167},
                           {"res", Json::array({{{"localidade", "330010"},
                                                 {"res", {{"2010", "10.5"}, {"2022", "12.25"}}}},
                                                {{"localidade", "999999"}, {"res", {{"2022", "1"}}}},
                                                // no municipality's code: more than six digits
                                                {{"localidade", 885206812}, {"res", {{"2022", "2"}}}}})}},
                          {{"id", 29171},
                           {"res", Json::array({{{"localidade", 330010}, {"res", {{"2022", 1234.9}}}},
                                                // a population no whole number holds reads as none
                                                {{"localidade", 330011}, {"res", {{"2022", 1e40}}}}})}}});
  fake.routes[base + lote1] = fig.dump();
  fake.routes[base + lote2] = "[]";
  ibge->ObterEstatisticasCidadesUF(33);
  EXPECT_EQ(fake.Count(base + lote1), 1);
  EXPECT_EQ(fake.Count(base + lote2), 1);
  EXPECT_EQ(fake.lastHeaders, (std::vector<std::string>{"Accept-Encoding: deflate, gzip"}));
  ASSERT_EQ(ibge->BuscarPorCodigo(3300100), 1);
  EXPECT_DOUBLE_EQ(ibge->Cidades().Objects(0).Area(), 12.25);
  EXPECT_EQ(ibge->Cidades().Objects(0).Populacao(), 1234);
  ASSERT_EQ(ibge->BuscarPorCodigo(3300110), 1);
  EXPECT_EQ(ibge->Cidades().Objects(0).Populacao(), 0);
  EXPECT_EQ(ibge->CacheArquivo(), cache_);  // restored after the batches
  bool achou = false;
  for (const auto& l : CacheLines()) achou = achou || l == "3300100|Cidade 0|33|RJ|12.25|1234";
  EXPECT_TRUE(achou);

  std::string ids;
  // The ids are taken from the list in its present order, because searches sort it in place and
  // the route must match the requested URL character by character.
  for (int i = 0; i < 27; ++i) {
    char b[8];
    std::snprintf(b, sizeof b, "%02d", ibge->ListaUFs().Objects(i).CodUF());
    ids += std::string(b) + "|";
  }
  // a failed batch restores the cache file name too
  fake.routes.erase(base + lote2);
  // The first batch succeeds and the second meets the 404, so the name has to be restored while
  // the exception is on its way out.
  EXPECT_THROW(ibge->ObterEstatisticasCidadesUF(std::string_view("RJ")), EFiscIBGEHTTPError);
  EXPECT_EQ(ibge->CacheArquivo(), cache_);

  fake.routes["/api/v1/pesquisas/indicadores/48980|48985/resultados/" + ids] =
      Json::array({{{"id", 48980}, {"res", Json::array({{{"localidade", "33"}, {"res", {{"2022", "43750.425"}}}}})}},
                   {{"id", 48985}, {"res", Json::array({{{"localidade", "33"}, {"res", {{"2022", "16054524"}}}}})}}})
          .dump();
  ibge->ObterEstatisticasUF();
  const auto& uf = ibge->ListaUFs().Objects(ibge->ListaUFs().Find(33));
  EXPECT_DOUBLE_EQ(uf.Area(), 43750.425);
  EXPECT_EQ(uf.Populacao(), 16054524);
}

TEST(IBGELines, AsStringRoundTripAndErrors) {
  TFiscIBGECidade c;
  // Reading accepts a decimal comma, writing uses a point: 1521,11 comes back as 1521.11. A line
  // one field short is refused below.
  c.SetAsString("3550308|São Paulo|35|SP|1521,11|12325232");
  EXPECT_EQ(c.AsString(), "3550308|São Paulo|35|SP|1521.11|12325232");
  EXPECT_THROW(c.SetAsString("3550308|São Paulo|35|SP|1521.11"), EFiscIBGEException);
  TFiscIBGEUF uf;
  try {
    uf.SetAsString("35|SP");
    ADD_FAILURE();
  } catch (const EFiscIBGEException& e) {
    EXPECT_EQ(e.Message(), "Linha de UF inválida: 35|SP");
  }
  // A list works without an owning lookup, and index 0 of an empty one raises an exception.
  TFiscIBGECidades lista;
  EXPECT_THROW(lista.Objects(0), quinvo::Exception);
  EXPECT_EQ(FiscIBGESemAcentoMinusculo("São Paulo das Missões"), "sao paulo das missoes");
  EXPECT_EQ(FiscIBGESemAcentoMinusculo("Olho d'Água"), "olho d'agua");
}

// windowBits selects the wrapper zlib writes: 15 + 16 gives gzip, 15 gives zlib and -15 a bare
// deflate stream, as a ZIP entry holds.
std::string Deflate(const std::string& data, int windowBits) {
  z_stream zs{};
  deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
  // compressBound allows for the zlib wrapper; the 64 extra bytes leave room for the longer gzip
  // one, so a single deflate call with Z_FINISH can complete the stream.
  std::string out(compressBound(static_cast<uLong>(data.size())) + 64, '\0');
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  zs.avail_in = static_cast<uInt>(data.size());
  zs.next_out = reinterpret_cast<Bytef*>(out.data());
  zs.avail_out = static_cast<uInt>(out.size());
  deflate(&zs, Z_FINISH);
  out.resize(zs.total_out);
  deflateEnd(&zs);
  return out;
}

TEST(IBGEAnswers, CompressedAndCodePageBodies) {
  const std::string json = "[{\"nome\":\"São Paulo\"}]";
  struct Case {
    std::string body;
    std::string want;
    std::string content_type = "application/json;charset=UTF-8";
  };
  // ZIP with one deflated entry named "a"
  const std::string raw = Deflate(json, -15);
  // A local header with its sizes and checksum left at zero and no central directory after the
  // data, so the end of the entry can be found only from the deflate stream. The pieces are built
  // with explicit lengths because a zero byte would otherwise end the text.
  std::string zip = std::string("PK\x03\x04", 4) + std::string(4, '\0') + std::string("\x08\x00", 2) +
                    std::string(16, '\0') + std::string("\x01\x00\x00\x00", 4) + "a" + raw;
  // The packing is recognised from the bytes, the character set from the content type. Without a
  // UTF-8 label the bytes C3 A3 are two characters of the code page and become C3 83 C2 A3, even
  // if they would be valid UTF-8; with the label but invalid bytes, E3 is read as "ã".
  const std::vector<Case> cases = {
      {json, json},
      {Deflate(json, 15 + 16), json},  // gzip
      {Deflate(json, 15), json},       // zlib
      {zip, json},
      {"S\xE3o Paulo", "São Paulo"},  // not UTF-8: Windows code page
      // an answer that does not say it is UTF-8 is read as the Windows code page
      {"S\xC3\xA3o", "S\xC3\x83\xC2\xA3o", "application/json"},
      {Deflate("S\xC3\xA3o", 15 + 16), "S\xC3\x83\xC2\xA3o", "application/octet-stream"},
      {"S\xC3\xA3o", "S\xC3\xA3o", "application/json; charset=\"utf-8\""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TFiscIBGE::LerRespostaTexto({200, c.body, c.content_type}), c.want) << c.content_type;
}

// A malformed answer raises the JSON reader's own error; the lists keep
// what they held.
TEST_F(IBGETest, MalformedAnswerRaisesTheReadersError) {
  FakeIBGE fake;
  fake.routes["/api/v1/localidades/estados/"] = "[{\"id\": 35,";
  auto ibge = Novo(fake);
  EXPECT_THROW(ibge->ObterUFs(), nlohmann::json::parse_error);
  EXPECT_EQ(ibge->ListaUFs().Count(), 0);
  // a body with a gzip signature that does not unpack: the unpacker's error
  EXPECT_THROW(TFiscIBGE::LerRespostaTexto({200, std::string("\x1f\x8b\x08\x00garbage", 12), "application/json"}),
               codec::CompressError);
}

// Codes the answer gives as numbers no code can be read as 0, as a text
// that is no number does (a huge float once ran into undefined behaviour).
TEST(IBGEAnswers, CodesOutsideThirtyTwoBitsReadAsZero) {
  struct Case {
    const char* id;
    int32_t want;
  };
  // 4294967331 is 2^32 + 35 and -4294967261 is -2^32 + 35: cut to 32 bits, both would pass for
  // SP's code 35. The expected 0 shows that the range is checked first; 2147483647 is the largest
  // value kept.
  const Case cases[] = {
      {"35", 35},          {"35.0", 35},        {"\"35\"", 35},        {"2.22222e+76", 0},
      {"-2.5e+40", 0},     {"4294967331", 0},   {"-4294967261", 0},    {"18446744073709551615", 0},
      {"2147483647", 2147483647},
  };
  for (const auto& c : cases) {
    TFiscIBGEUFs ufs;
    ufs.AddFromJSonStr(std::string("[{\"id\":") + c.id + ",\"sigla\":\"SP\"}]");
    // An entry with an unusable code stays in the list with code 0, and the absent name and region
    // are accepted.
    ASSERT_EQ(ufs.Count(), 1) << c.id;
    EXPECT_EQ(ufs.Objects(0).CodUF(), c.want) << c.id;
  }
}

}  // namespace
}  // namespace quinvo::dfe
