// The company settings string on a real embedded database: field order and
// forms, the 114-field string of an older table, the choice of the company
// and the switch of the tax reform.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "core/company/company_settings.h"
#include "core/schema/table_def.h"
#include "core/system/globals.h"
#include "core/tabledata/testing/test_database.h"
#include "core/text/text_routines.h"
#include "platform/base/component.h"

namespace quinvo {
namespace {

// Field number -> column of CadEmpresas, as the readers of the string count
// them; "" is a field that is always empty. Rates are marked with "%".
const char* const kOrdem[] = {
    "CodEmpresa", "RazaoSocial", "NomeFantasia", "CNPJ", "InscEstadual", "InscMunicipal", "CNAE", "UF",
    "CodUF", "Municipio", "CodMunicipio", "Endereco", "Numero", "Complemento", "Bairro", "Cep", "DDD", "Fone",
    "DDD1", "Fone1", "", "", "", "", "CaminhoLogoDanfe", "CaminhoLogoOrcPed", "", "", "", "", "Padrao",
    "SerieNFe", "AmbienteNFe", "VersaoNFe", "%AliquotaPIS", "%AliquotaCofins", "%AliquotaPISEnt",
    "%AliquotaCofinsEnt", "%AliquotaIRPJ", "%AliquotaCSLL", "RegimeTributario", "TipoEmpresa",
    "%AliquotaCredSN", "ListaServicos", "CodTribISSQN", "TributarPISCofinsST", "ExibirCSTIPI",
    "ExibirCSTPISCOFINS", "CSTPISCOFINS", "TipoDanfe", "ExpandirLogoMarca", "SelecionarCFOP",
    "QtdeCaracCodProduto", "QtdeCasasDecVLUNIT", "QtdeCasasDecQTDE", "SerieRPS", "NumeroRPS", "AmbienteNFSe",
    "ISSRetidoTomador", "CodServico", "%AliquotaCodServNFSe", "CalcularDeducao", "%AliquotaPISNFSe",
    "%AliquotaCofinsNFSe", "%AliquotaIRNFSe", "%AliquotaCSLLNFSe", "%AliquotaINSSNFSe", "TipoCredSN",
    "RegimeEspecialTributacao", "CodTributacaoMun", "", "SenhaWSPref", "UsuarioWSPref", "CaminhoLogoPref",
    "NomePref", "CaminhoSchemasPref", "", "", "", "", "AjusteTimeZone", "TributarDifalSimples",
    "%AliquotaPISISSQN", "%AliquotaCOFINSISSQN", "%AliquotaISS", "SegurancaSSL", "CertificadoDigital",
    "SenhaCert", "NumSerieCert", "DataCert", "SepararMensal", "TMFDemaisCamposDanfe", "TMFEnderecoDanfe",
    "TMFInfComplementaresDanfe", "TMFRazaoSocialDanfe", "IntervaloTentativas", "Tentativas", "TimeOut",
    "AutorizaCont", "CPFCNPJCont", "TribPISCOFINSsemICMS", "AlterarEscalaPadrao", "AlterarEscalaPadraoCCe",
    "CodigoNBS", "CodigoNCM", "CodigoIndOP", "CSTIBSCBS", "cClassTribIBSCBS", "%AliquotaIBSUF",
    "%AliquotaIBSMun", "%AliquotaCBS", "FontePadraoDFe", "GerarPDFPor", "ModeloReport", "NovaEscalaImpNFe",
    "NovaEscalaImpCCe",
};
// The tests index this list with the field number less one, so a name left out or added by mistake
// stops the build instead of shifting the expectations.
static_assert(std::size(kOrdem) == 116);

// Finds the table's definition by name, so that the generated values follow the schema's own
// columns; a missing definition throws.
const schema::TableDef& CadEmpresas() {
  for (const schema::TableDef& t : schema::AllTables())
    if (SameText(t.name, "CadEmpresas")) return t;
  throw Exception("CadEmpresas sem definição");
}

std::string Lower(std::string_view s) {
  std::string out(s);
  // The lambda takes unsigned char because tolower is undefined for negative values, which the
  // bytes of accented letters can be.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

int Largura(std::string_view tipo) {  // "Char(24)" -> 24
  size_t a = tipo.find('(');
  // For "Char(24)" the text from after the parenthesis is "24)", and stoi stops at the closing
  // one. A type without a length gives 0.
  return a == std::string_view::npos ? 0 : std::stoi(std::string(tipo.substr(a + 1)));
}

// A value of its own for every column, with the text the string must carry.
struct Valores {
  // Both maps are keyed by column name: what goes into the database, and what ExtraiCampo must
  // give back for it.
  std::map<std::string, db::Value> gravar;   // column -> value stored
  std::map<std::string, std::string> texto;  // column -> field text
};

// Numbers the columns from 1 in schema order and derives each value from that number, so a field
// read from the wrong column usually shows a different text. Dates and one-character columns share
// one value.
Valores ValoresDistintos() {
  Valores v;
  int i = 0;
  for (const schema::ColumnDef& c : CadEmpresas().columns) {
    ++i;
    std::string nome(c.name), tipo = Lower(c.type);
    if (tipo.starts_with("char") || tipo.starts_with("varchar")) {
      int w = Largura(tipo);
      // Two base-36 digits keep even the short columns apart.
      const char* d = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
      // Column 37 gives "11" (37 / 36 = 1, 37 % 36 = 1). It is stored as "11" at width 2, as "c11"
      // below width 6 and as "c37-ÇÃ" from there on; the accented letters take non-ASCII text
      // through the database as well.
      std::string code = {d[i / 36 % 36], d[i % 36]};
      std::string s = w == 1 ? "S" : w == 2 ? code : w < 6 ? "c" + code : "c" + std::to_string(i) + "-ÇÃ";
      v.gravar[nome] = db::Value(s);
      v.texto[nome] = s;
    } else if (tipo == "integer") {
      v.gravar[nome] = db::Value(1000 + i);
      v.texto[nome] = std::to_string(1000 + i);
    } else if (tipo == "float") {
      // A quarter is exact in binary, so rounding to two decimals cannot disturb the expected
      // text: column 12 stores 12.25 and must read "12,25".
      v.gravar[nome] = db::Value(i + 0.25);
      v.texto[nome] = std::to_string(i) + ",25";
    } else if (tipo == "boolean") {
      bool b = i % 2 == 0;
      v.gravar[nome] = db::Value(b);
      v.texto[nome] = b ? "True" : "False";
    } else if (tipo == "date") {
      v.gravar[nome] = db::Value(Date{2026, 5, 17});
      v.texto[nome] = "17/05/2026";
    } else if (tipo == "timestamp") {
      v.gravar[nome] = db::Value(EncodeDateTime(2026, 5, 17, 10, 30, 0));
      v.texto[nome] = "17/05/2026 10:30:00";
    } else {
      // Does not stop the test: the column gets no entry in either map, and a later texto.at() on
      // it throws.
      ADD_FAILURE() << "tipo não previsto: " << nome << " " << tipo;
    }
  }
  // Replaces the generated value, so that the mode "Padrao" finds this row as the default company.
  v.gravar["Padrao"] = db::Value("S");
  v.texto["Padrao"] = "S";
  return v;
}

// Appends one company through the table module, so MD_Tb_Cad must exist when it is called. Columns
// the table lacks are skipped, which lets the tests on reduced tables use it too.
void GravaEmpresa(const std::map<std::string, db::Value>& valores) {
  db::Table* t = MD_Tb_Cad->ZTbCadEmpresas1;
  t->Close();
  t->Open();
  t->Append();
  for (const auto& [coluna, valor] : valores)
    if (db::Field* f = t->FindField(coluna)) f->SetValue(valor);
  t->Post();
  t->Close();
}

// Counts the raw "|" characters, including those inside quoted values, so it equals the fields
// less one only when no value holds a "|".
int Separadores(const std::string& s) { return static_cast<int>(std::count(s.begin(), s.end(), '|')); }

// The loader's results live in globals that outlast a test, so each test starts with them cleared.
struct CompanyString : ::testing::Test {
  void SetUp() override {
    TextoEmpresa.clear();
    EmpresaEmitirNFReformaTrib.clear();
    ReformaTributariaVigente.clear();
    CodEmpresaAtual = 0;
  }
  void TearDown() override { TextoEmpresa.clear(); }
  // A fixed day before 2027, so that loads write nothing for companies off the normal regime,
  // whatever day the tests run.
  const Date antes_da_reforma{2026, 6, 1};
};

// Stores a different value in nearly every column and reads all the fields back by number, which
// catches a swapped, missing or extra field.
TEST_F(CompanyString, EveryFieldInItsPlace) {
  tabledata::BancoTeste banco({"CadEmpresas", "Customizacao"});
  Valores v = ValoresDistintos();
  GravaEmpresa(v.gravar);
  CarregaDadosEmpresa("Padrao", antes_da_reforma);

  // 116 fields need 115 separators; the count is exact because no generated value holds a "|".
  EXPECT_EQ(Separadores(TextoEmpresa), 115);
  // The last field, NovaEscalaImpCCe, has a value here, so a "|" at the end would mean a trailing
  // separator.
  EXPECT_NE(TextoEmpresa.back(), '|');
  for (int n = 1; n <= 116; ++n) {
    std::string coluna = kOrdem[n - 1];
    // The mark is no part of the column name and has to go before the lookup in texto.
    if (!coluna.empty() && coluna[0] == '%') coluna.erase(0, 1);
    std::string esperado = coluna.empty() ? "" : v.texto.at(coluna);
    EXPECT_EQ(ExtraiCampo(n, "|", TextoEmpresa), esperado) << "campo " << n << " (" << coluna << ")";
  }
  EXPECT_EQ(ExtraiCampo(117, "|", TextoEmpresa), "");
  // The layout the code builds from is the same table.
  ASSERT_EQ(CamposTextoEmpresa().size(), 116u);
  // Checks the forms apart from the values: a rate read as plain text could pass the loop above,
  // since a value such as 12,25 looks the same in both forms.
  for (const CampoEmpresa& c : CamposTextoEmpresa()) {
    std::string coluna = kOrdem[c.numero - 1];
    bool taxa = !coluna.empty() && coluna[0] == '%';
    EXPECT_EQ(c.forma == FormaCampoEmpresa::Aliquota, taxa) << c.numero;
    EXPECT_EQ(c.forma == FormaCampoEmpresa::Vazio, coluna.empty()) << c.numero;
  }
}

// Without NovaEscalaImpNFe the load asks for 114 fields, so the string must end at ModeloReport
// and the two dropped columns must not be looked up.
TEST_F(CompanyString, OlderTableGives114Fields) {
  tabledata::BancoTeste banco({"CadEmpresas", "Customizacao"});
  banco.Executa("alter table CadEmpresas drop NovaEscalaImpNFe");
  banco.Executa("alter table CadEmpresas drop NovaEscalaImpCCe");
  // The connection is renewed after the columns are dropped and before anything is stored or
  // loaded.
  banco.Md().Reconecta();
  Valores v = ValoresDistintos();
  v.gravar.erase("NovaEscalaImpNFe");
  v.gravar.erase("NovaEscalaImpCCe");
  GravaEmpresa(v.gravar);
  CarregaDadosEmpresa("Padrao", antes_da_reforma);

  // 114 fields, hence 113 separators.
  EXPECT_EQ(Separadores(TextoEmpresa), 113);
  EXPECT_NE(TextoEmpresa.back(), '|');
  EXPECT_EQ(ExtraiCampo(114, "|", TextoEmpresa), v.texto.at("ModeloReport"));
  EXPECT_EQ(ExtraiCampo(113, "|", TextoEmpresa), v.texto.at("GerarPDFPor"));
  // Fields past the end read as empty, so a reader of 115 or 116 gets "" on an older table.
  EXPECT_EQ(ExtraiCampo(115, "|", TextoEmpresa), "");
  EXPECT_EQ(ExtraiCampo(116, "|", TextoEmpresa), "");
}

// The length depends on NovaEscalaImpNFe alone. That column is still there, so 116 fields are
// asked for and the lookup of NovaEscalaImpCCe, field 116, raises before TextoEmpresa is assigned.
TEST_F(CompanyString, AnotherMissingColumnIsAnErrorAndKeepsTheString) {
  tabledata::BancoTeste banco({"CadEmpresas", "Customizacao"});
  banco.Executa("alter table CadEmpresas drop NovaEscalaImpCCe");
  banco.Md().Reconecta();
  GravaEmpresa({{"RazaoSocial", db::Value("EMPRESA")}, {"Padrao", db::Value("S")}});
  TextoEmpresa = "anterior";
  EXPECT_THROW(CarregaDadosEmpresa("Padrao", antes_da_reforma), Exception);
  EXPECT_EQ(TextoEmpresa, "anterior");
}

// Covers values that could break the string, such as a separator or a leading quote, the rounding
// and sign of rates, and the text that NULL gives for each kind of column.
TEST_F(CompanyString, NullsRatesAndSeparatorsInValues) {
  tabledata::BancoTeste banco({"CadEmpresas", "Customizacao"});
  GravaEmpresa({{"RazaoSocial", db::Value("ALFA | BETA LTDA")},
                {"NomeFantasia", db::Value("\"Loja\" Alfa")},
                {"CNPJ", db::Value("12.345.678/0001-95")},
                {"Padrao", db::Value("S")},
                {"AliquotaPIS", db::Value(1.65)},
                {"AliquotaCofins", db::Value(7.6)},
                {"AliquotaIRPJ", db::Value(1234.5)},
                {"AliquotaCSLL", db::Value(-3.5)},
                {"AliquotaIBSUF", db::Value(0.0)},
                {"AliquotaIBSMun", db::Value(0.125)},
                {"AliquotaCBS", db::Value(-0.001)},
                {"AliquotaISS", db::Value(12345.5)}});
  CarregaDadosEmpresa("Padrao", antes_da_reforma);

  // Field number and the exact text expected; the columns not stored above stand for the NULL
  // cases.
  struct Caso {
    int campo;
    const char* texto;
  } casos[] = {
      {2, "ALFA | BETA LTDA"},  // whole, later fields not shifted
      {3, "\"Loja\" Alfa"},
      {4, "12.345.678/0001-95"},
      {35, "1,65"},
      {36, "7,60"},
      {39, "1234,50"},  // no thousands separator
      {40, "-3,50"},
      {109, "0,00"},
      {110, "0,13"},  // half away from zero
      {111, "0,00"},  // no "-0,00"
      {85, "12345,50"},
      {37, "0,00"},  // NULL rate
      {5, ""},       // NULL text
      {9, ""},       // NULL integer
      {82, ""},      // NULL boolean
      {90, ""},      // NULL date
      {116, ""},
  };
  for (const Caso& c : casos) EXPECT_EQ(ExtraiCampo(c.campo, "|", TextoEmpresa), c.texto) << "campo " << c.campo;
  // The numbers of the fields that are empty by layout, whatever the row holds.
  for (int n : {21, 22, 23, 24, 27, 28, 29, 30, 71, 77, 78, 79, 80}) EXPECT_EQ(ExtraiCampo(n, "|", TextoEmpresa), "");
  // A lower bound, because the raw count includes the "|" inside RazaoSocial: 115 separators and
  // that one make 116.
  EXPECT_GE(Separadores(TextoEmpresa), 113);
  // Padrao comes long after the name holding "|", so finding "S" here shows that the later fields
  // kept their places.
  EXPECT_EQ(ExtraiCampo(31, "|", TextoEmpresa), "S");
}

TEST_F(CompanyString, ChoosesTheCompanyByMode) {
  tabledata::BancoTeste banco({"CadEmpresas", "Customizacao"});
  // Stored out of order, with the default neither first nor lowest, so that taking the first
  // stored row, the lowest code or the default gives 9, 5 or 7.
  for (auto [cod, padrao] : {std::pair{9, "N"}, std::pair{5, "N"}, std::pair{7, "S"}})
    GravaEmpresa({{"CodEmpresa", db::Value(cod)}, {"Padrao", db::Value(padrao)}});

  struct Caso {
    const char* modo;
    // Only the mode "CodEmpresa" looks at this; the last two cases set it to 9 to show that other
    // modes ignore it.
    int cod_atual;
    const char* esperado;
  } casos[] = {
      {"Padrao", 0, "7"},
      {"CodEmpresa", 9, "9"},
      {"CodEmpresa", 0, "5"},   // unknown code: the lowest one
      {"CodEmpresa", 42, "5"},
      {"", 9, "5"},
      {"Primeira", 9, "5"},
  };
  for (const Caso& c : casos) {
    CodEmpresaAtual = c.cod_atual;
    CarregaDadosEmpresa(c.modo, antes_da_reforma);
    EXPECT_EQ(ExtraiCampo(1, "|", TextoEmpresa), c.esperado) << c.modo << " " << c.cod_atual;
  }

  // No default company: the lowest code.
  banco.Executa("update CadEmpresas set Padrao = 'N'");
  // The search for the default fails and the load goes back to the first row by code, which is 5.
  CarregaDadosEmpresa("Padrao", antes_da_reforma);
  EXPECT_EQ(ExtraiCampo(1, "|", TextoEmpresa), "5");
  // The general query is left closed and empty.
  EXPECT_FALSE(MD->ZQyGeral->Active());
  EXPECT_TRUE(MD->ZQyGeral->SQL.Text().empty());
}

// With no row the string and the company's flag are not assigned, and the empty regime leaves only
// the date to decide. The first load falls before 2027 and changes nothing; the second, on its
// first day, turns both flags on and updates Customizacao.
TEST_F(CompanyString, NoCompanyKeepsTheStringAndStillAppliesTheReform) {
  tabledata::BancoTeste banco({"CadEmpresas", "Customizacao"});
  banco.Executa("insert into Customizacao (ExibirCSTIBSCBSISRes) values ('Não')");
  TextoEmpresa = "1|ANTERIOR";
  EmpresaEmitirNFReformaTrib = "NÃO";
  ReformaTributariaVigente = "NÃO";
  CarregaDadosEmpresa("Padrao", antes_da_reforma);
  EXPECT_EQ(TextoEmpresa, "1|ANTERIOR");
  EXPECT_EQ(EmpresaEmitirNFReformaTrib, "NÃO");
  EXPECT_EQ(ReformaTributariaVigente, "NÃO");

  CarregaDadosEmpresa("Padrao", Date{2027, 1, 1});
  EXPECT_EQ(TextoEmpresa, "1|ANTERIOR");
  EXPECT_EQ(EmpresaEmitirNFReformaTrib, "SIM");
  EXPECT_EQ(ReformaTributariaVigente, "SIM");
  // The loader closes this table again when it found it closed, so the test opens it itself to
  // read the stored value.
  MD_Tb->ZTbCustomizacao->Open();
  EXPECT_EQ(MD_Tb->ZTbCustomizacao->FieldByName("ExibirCSTIBSCBSISRes")->AsString(), "Sim");
  MD_Tb->ZTbCustomizacao->Close();
}

// Flags of the companies by code ("NULL" for a null value).
std::map<int, std::string> Marcas() {
  // Uses a query of its own on the main connection, because one case runs after the table modules
  // are gone.
  db::Query q;
  q.SetConnection(MD->ZConnection1);
  q.SQL.Add("select CodEmpresa, EmitirNFReformaTrib from CadEmpresas order by CodEmpresa");
  q.Open();
  std::map<int, std::string> out;
  // NULL gets its own word, as AsString alone would not tell it from an empty text.
  for (; !q.Eof(); q.Next())
    out[q.FieldByName("CodEmpresa")->AsInteger()] =
        q.FieldByName("EmitirNFReformaTrib")->IsNull() ? "NULL" : q.FieldByName("EmitirNFReformaTrib")->AsString();
  return out;
}

// Reads the stored value through its own query as well, for the same case without table modules.
std::string ExibirCST() {
  db::Query q;
  q.SetConnection(MD->ZConnection1);
  q.SQL.Add("select ExibirCSTIBSCBSISRes from Customizacao");
  q.Open();
  return q.FieldByName("ExibirCSTIBSCBSISRes")->AsString();
}

// Each case loads company 1 with a regime and a day, then checks the two globals, the flag stored
// for each company and the value in Customizacao. The globals can be "SIM" while nothing is
// written, as on the normal regime.
TEST_F(CompanyString, TaxReformSwitch) {
  struct Caso {
    const char* nome;
    const char* regime;
    Date hoje;
    bool sem_modulos;  // the first load of a start, before the table modules exist
    // Expected ReformaTributariaVigente; "antes" means the load did not assign it.
    const char* vigente;
    // Expected EmpresaEmitirNFReformaTrib, which takes the row's own "NÃO" when the reform does
    // not apply.
    const char* emitir;
    std::map<int, std::string> marcas;
    const char* exibir;
  };
  const std::map<int, std::string> iniciais = {{1, "NÃO"}, {2, "NULL"}, {3, "SIM"}};
  // Company 2 keeps NULL even after the marking, because the filter <> 'SIM' does not select a
  // NULL; company 1 changes and company 3 already had the value.
  const std::map<int, std::string> marcadas = {{1, "SIM"}, {2, "NULL"}, {3, "SIM"}};
  const Caso casos[] = {
      {"normal antes de 2027", "3 - REGIME NORMAL", Date{2025, 6, 1}, false, "SIM", "SIM", iniciais, "Não"},
      {"simples na véspera", "1 - SIMPLES NACIONAL", Date{2026, 12, 31}, false, "antes", "NÃO", iniciais, "Não"},
      {"simples em 2027", "1 - SIMPLES NACIONAL", Date{2027, 1, 1}, false, "SIM", "SIM", marcadas, "Sim"},
      {"excesso em 2028", "2 - SIMPLES NACIONAL-EXCESSO REC BRUTA", Date{2028, 3, 9}, false, "SIM", "SIM", marcadas,
       "Sim"},
      {"simples em 2027, primeira carga", "1 - SIMPLES NACIONAL", Date{2027, 1, 1}, true, "SIM", "SIM", marcadas,
       "Sim"},
      {"normal em 2027 não grava", "3 - REGIME NORMAL", Date{2027, 2, 1}, false, "SIM", "SIM", iniciais, "Não"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // A new database for each case, so the marks written by one case do not reach the next.
    tabledata::BancoTeste banco({"CadEmpresas", "Customizacao"});
    GravaEmpresa({{"CodEmpresa", db::Value(1)}, {"Padrao", db::Value("S")}, {"RegimeTributario", db::Value(c.regime)},
                  {"EmitirNFReformaTrib", db::Value("NÃO")}});
    GravaEmpresa({{"CodEmpresa", db::Value(2)}, {"Padrao", db::Value("N")}});
    GravaEmpresa({{"CodEmpresa", db::Value(3)}, {"Padrao", db::Value("N")}, {"EmitirNFReformaTrib", db::Value("SIM")}});
    banco.Executa("insert into Customizacao (ExibirCSTIBSCBSISRes) values ('Não')");
    // Has to come after the companies are stored, since GravaEmpresa writes through MD_Tb_Cad.
    if (c.sem_modulos) banco.SemModulosTabelas();

    // A text the loader does not produce, so an untouched global can be told from one set to "SIM"
    // or "NÃO".
    ReformaTributariaVigente = "antes";
    EmpresaEmitirNFReformaTrib = "antes";
    CarregaDadosEmpresa("Padrao", c.hoje);
    EXPECT_EQ(ReformaTributariaVigente, c.vigente);
    EXPECT_EQ(EmpresaEmitirNFReformaTrib, c.emitir);
    EXPECT_EQ(Marcas(), c.marcas);
    EXPECT_EQ(ExibirCST(), c.exibir);
    // These checks go through the table modules, which the first-load case has removed.
    if (!c.sem_modulos) {
      // The registry query keeps its own text.
      EXPECT_EQ(MD_Tb_Cad->ZQyCadEmpresas->SQL.Text(), "select * from CadEmpresas\n");
      // Found closed by the loader, so it must be closed again after the marking.
      EXPECT_FALSE(MD_Tb->ZTbCustomizacao->Active());
    }
  }
}

// The company loaded becomes the one in use: its code and its regime's CRT.
TEST_F(CompanyString, TheLoadedCompanyBecomesTheOneInUse) {
  tabledata::BancoTeste banco({"CadEmpresas", "Customizacao"});
  GravaEmpresa({{"CodEmpresa", db::Value(4)}, {"Padrao", db::Value("N")}, {"RegimeTributario", db::Value("")}});
  GravaEmpresa({{"CodEmpresa", db::Value(7)},
                {"Padrao", db::Value("S")},
                {"RegimeTributario", db::Value("2 - SIMPLES NACIONAL-EXCESSO REC BRUTA")}});
  // Starts at a value other than the expected 2, so a missing assignment would show.
  CRTEmpresa = 3;
  CarregaDadosEmpresa("Padrao", antes_da_reforma);
  AdotaEmpresaCarregada();
  EXPECT_EQ(CodEmpresaAtual, 7);
  EXPECT_EQ(CRTEmpresa, 2);

  // A company without a regime is taken as Simples Nacional.
  CodEmpresaAtual = 4;
  // Loads by code this time: company 4 is not the default, and its empty regime must give CRT 1.
  CarregaDadosEmpresa("CodEmpresa", antes_da_reforma);
  AdotaEmpresaCarregada();
  EXPECT_EQ(CodEmpresaAtual, 4);
  EXPECT_EQ(CRTEmpresa, 1);

  // A string without a company code is refused and changes nothing.
  TextoEmpresa = "|RAZAO";
  // Field 1 of "|RAZAO" is empty, so the number conversion raises before either global is
  // assigned.
  EXPECT_THROW(AdotaEmpresaCarregada(), Exception);
  EXPECT_EQ(CodEmpresaAtual, 4);
  EXPECT_EQ(CRTEmpresa, 1);
}

// Needs no database or fixture, as the function depends on its argument alone. The last two cases
// show a text that starts with a letter falling back to 1 and a digit above 3 passing through as
// it is.
TEST(CompanyRegime, CRTFromTheRegimeText) {
  struct Caso {
    const char* regime;
    int crt;
  } casos[] = {{"1 - SIMPLES NACIONAL", 1}, {"2 - SIMPLES NACIONAL-EXCESSO REC BRUTA", 2},
               {"3 - REGIME NORMAL", 3}, {"", 1}, {"REGIME", 1}, {"4", 4}};
  for (const Caso& c : casos) EXPECT_EQ(CRTDoRegime(c.regime), c.crt) << c.regime;
}

}  // namespace
}  // namespace quinvo
